#pragma once

// The update window: downloads the package named by the version table from the update base
// address into the program's "Update" folder, with its signature, shows the progress, installs it
// and restarts the program. A failed download or a refused package is told and leaves the running
// program as it was.

#include "uAtualizacao.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

class TformAtualizacao : public QDialog {
    Q_OBJECT
public:
    // Reads the base address through UrlBase (which raises "Parametro não configurado: %s" when
    // the parameter is missing), creates the "Update" folder and places the window at the lower
    // right of the screen.
    TformAtualizacao(const std::function<QString()>& UrlBase, TAtualizacaoContexto Contexto, QWidget* parent = nullptr);
    ~TformAtualizacao() override;

    QString ArquivoZip() const { return FArquivoZip; }
    void setArquivoZip(const QString& Value) { FArquivoZip = Value; }

    // Downloads the package and its signature, then installs it.
    void Baixar();
    static QString RetornaKiloBytes(double ValorAtual);
    static QString RetornaPorcentagem(double ValorAtual, double ValorMaximo);

    // The download's reports.
    void DownloadStart(qint64 FileSize);
    void DownloadProgress(qint64 ProgressMax, qint64 ProgressPosition);
    void DownloadEnd();

    bool Baixado() const { return FBaixado; }
    // The package was installed and the restart requested: the running program must end.
    bool Instalado() const { return FInstalado; }

    // Closing: ignored while a download or installation runs; after a failure the window closes
    // with mrAbort (the program goes on with its present version), otherwise with mrCancel.
    void reject() override;

    QFrame* pnlLogo;
    QLabel* lblSituacao;
    QLabel* lbSistema;
    QPlainTextEdit* mmHistorico;
    QLabel* lbDownload;
    QLabel* lbStatus;
    QProgressBar* pgBar;
    QPushButton* btnBaixar;
    QPushButton* btnFechar;
    QStatusBar* Status;
    QTimer* TimerBaixar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void TimerBaixarTimer();
    void btnBaixarClick();
    void btnFecharClick();
    void Instalar();
    void Falhou(const QString& Mensagem);
    QString Destino() const { return FPastaUpdate + FArquivoZip; }

    TAtualizacaoContexto FContexto;
    bool FBaixado = false;
    bool FInstalado = false;
    bool FOcupado = false;
    bool FFalhou = false;
    bool FInicioRecebido = false;
    qint64 FRecebidos = 0;
    QElapsedTimer FRelogio;
    qint64 Tempo = 0;
    QString FUrlAtualizacao;
    QString FArquivoZip;
    QString FPastaUpdate;
    QStringList FLinhasHistorico; // lines of the present download not yet in the history file
};

// The update check of the start-up: reads the published version; when both its texts are set,
// hands the version text to GuardarVersao and, when it is newer than the running program
// (VersaoMaisNova), shows the update window modally with "&Fechar" disabled. True when the program
// must end (the update was installed, or the window was closed with Cancel). Any error of the
// check is passed over: the program goes on with its present version.
bool ExecutarVerificacaoAtualizacao(const TFonteAtualizacao& Fonte, const TAtualizacaoContexto& Contexto,
                                    const std::function<void(const QString& Versao)>& GuardarVersao,
                                    QWidget* parent = nullptr);
