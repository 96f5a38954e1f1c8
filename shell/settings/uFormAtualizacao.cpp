/*
 * Runs the update from the start-up check to the restart. ExecutarVerificacaoAtualizacao compares
 * the published version with the running one and opens the dialog; showing it starts a timer that
 * calls Baixar, which fetches the package and then its signature before Instalar hands both to
 * InstalarPacoteAtualizacao. The download's callbacks feed the progress widgets and the history
 * file. FOcupado holds off a second download or a close while work is running. Falhou is the
 * common exit for errors and leaves the window ready for a retry or a close. The package name must
 * be set before the timer fires.
 */
#include "uFormAtualizacao.h"

#include "Formats.h"
#include "KyDownloadTS.h"
#include "KyMessages.h"
#include "OsFile.h"
#include "uPacoteAtualizacao.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <limits>

namespace {

const QColor Teal(0x00, 0x80, 0x80);

// The size is in pixels, not points, so the text keeps its fit in the fixed geometry whatever the
// screen's DPI.
QFont fonte(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* rotulo(QWidget* parent, const QString& text, const QFont& font, const QColor& color)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

TformAtualizacao::TformAtualizacao(const std::function<QString()>& UrlBase, TAtualizacaoContexto Contexto,
                                   QWidget* parent)
    : QDialog(parent), FContexto(std::move(Contexto))
{
    setObjectName(QStringLiteral("formAtualizacao"));
    setWindowTitle(QStringLiteral("Baixando atualização"));
    setFont(fonte(QStringLiteral("Tahoma"), 11));
    setFixedSize(411, 209);

    pnlLogo = new QFrame(this);
    pnlLogo->setObjectName(QStringLiteral("pnlLogo"));
    pnlLogo->setGeometry(0, 0, 411, 57);
    // A child widget does not paint its palette's window colour unless this is on, so the white
    // set below would not show.
    pnlLogo->setAutoFillBackground(true);
    QPalette branco = pnlLogo->palette();
    branco.setColor(QPalette::Window, Qt::white);
    pnlLogo->setPalette(branco);
    lblSituacao = rotulo(pnlLogo, QStringLiteral("Sistema de atualização"), fonte(QStringLiteral("Tahoma"), 21), Teal);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    lblSituacao->setGeometry(8, 3, 395, 26);
    lblSituacao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbSistema = rotulo(pnlLogo, QStringLiteral("Tramela ZoriDiruvi"), fonte(QStringLiteral("Tahoma"), 21, true), Teal);
    lbSistema->setObjectName(QStringLiteral("lbSistema"));
    lbSistema->setGeometry(8, 28, 395, 26);
    lbSistema->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mmHistorico = new QPlainTextEdit(pnlLogo);
    mmHistorico->setObjectName(QStringLiteral("mmHistorico"));
    // Kept hidden: it only gathers the history text loaded by FormShow and the lines added during
    // a download.
    mmHistorico->setVisible(false);

    lbDownload = rotulo(this, QStringLiteral("0,0%"), fonte(QStringLiteral("Arial"), 35, true), Teal);
    lbDownload->setObjectName(QStringLiteral("lbDownload"));
    lbDownload->setGeometry(136, 60, 268, 65);
    lbDownload->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lbStatus = new QLabel(QStringLiteral("Clique em baixar..."), this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->move(8, 109);
    lbStatus->setMinimumWidth(300);

    pgBar = new QProgressBar(this);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    pgBar->setGeometry(8, 125, 396, 33);
    pgBar->setTextVisible(false);
    pgBar->setValue(0);

    btnBaixar = new QPushButton(QStringLiteral("Baixar"), this);
    btnBaixar->setObjectName(QStringLiteral("btnBaixar"));
    btnBaixar->setGeometry(250, 161, 75, 25);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them.
    btnBaixar->setAutoDefault(false);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setGeometry(329, 161, 75, 25);
    btnFechar->setAutoDefault(false);

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setGeometry(0, 190, 411, 19);
    Status->setSizeGripEnabled(false);
    for (int largura : {150, 50}) {
        auto* painel = new QLabel(Status);
        painel->setFixedWidth(largura);
        Status->addWidget(painel);
    }

    TimerBaixar = new QTimer(this);
    TimerBaixar->setObjectName(QStringLiteral("TimerBaixar"));
    TimerBaixar->setInterval(500);

    connect(TimerBaixar, &QTimer::timeout, this, &TformAtualizacao::TimerBaixarTimer);
    connect(btnBaixar, &QPushButton::clicked, this, &TformAtualizacao::btnBaixarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TformAtualizacao::btnFecharClick);

    // FormCreate
    FUrlAtualizacao = UrlBase ? UrlBase() : QString();
    FPastaUpdate = PastaUpdateAtualizacao(FContexto.PastaPrograma);
    QDir().mkpath(FPastaUpdate);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect tela = screen->geometry();
        // On a 1920 x 1080 screen this gives x = 1920 - 411 - 10 = 1499 and y = 1080 - 209 - 55 =
        // 816. The fixed size must already be set for width() and height() to be right.
        move(tela.width() - width() - 10, tela.height() - height() - 55);
    }
}

TformAtualizacao::~TformAtualizacao() = default;

void TformAtualizacao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TformAtualizacao::FormShow()
{
    // The download begins by itself one timer interval after the window is shown, without a click
    // on the button.
    TimerBaixar->start();
    QFile historico(ArquivoHistoricoAtualizacao(FContexto.PastaPrograma));
    // With no history file yet, the text simply stays empty.
    if (historico.open(QIODevice::ReadOnly | QIODevice::Text))
        mmHistorico->setPlainText(QString::fromUtf8(historico.readAll()));
}

void TformAtualizacao::TimerBaixarTimer()
{
    // A QTimer repeats by default; without the stop it would call Baixar every 500 ms and retry a
    // failed download unasked.
    TimerBaixar->stop();
    Baixar();
}

void TformAtualizacao::btnBaixarClick()
{
    Baixar();
}

void TformAtualizacao::btnFecharClick()
{
    if (!FBaixado)
        reject();
    else
        Instalar();
}

// Escape and the title bar's close button also arrive here through QDialog, so the busy check
// covers them too. FFalhou picks the result code, from which ExecutarVerificacaoAtualizacao
// decides whether the program ends.
void TformAtualizacao::reject()
{
    if (FOcupado)
        return;
    done(FFalhou ? mrAbort : mrCancel);
}

void TformAtualizacao::Baixar()
{
    if (FOcupado)
        return;
    FOcupado = true;
    FFalhou = false;
    btnBaixar->setEnabled(false);
    // The name comes from the published version and goes into both a URL and a local path, so it
    // is checked before either is built.
    if (!NomePacoteValido(FArquivoZip)) {
        Falhou(QStringLiteral("Nome de pacote de atualização inválido: %1").arg(FArquivoZip));
        return;
    }
    const QString destino = Destino();
    const QString origem = FUrlAtualizacao + QLatin1Char('/') + FArquivoZip;

    TKyDownload download;
    download.setTempoLimite(FContexto.TempoLimite);
    download.setTransporteTeste(FContexto.TransporteTeste);
    // The callbacks capture this, which is sound because the download object is local and does not
    // outlive the call.
    download.OnDownloadStart = [this](TKyDownload&, qint64 size) { DownloadStart(size); };
    download.OnProgress = [this](TKyDownload&, qint64 max, qint64 position, double) {
        DownloadProgress(max, position);
    };
    download.OnDownloadEnd = [this](TKyDownload&) { DownloadEnd(); };
    pgBar->setVisible(true);
    // A retry reuses the window, so the clock, the byte count and the pending history lines start
    // afresh on each attempt.
    FRelogio.start();
    Tempo = 0;
    FInicioRecebido = false;
    FRecebidos = 0;
    FLinhasHistorico.clear();
    try {
        if (!download.DownloadFile(origem, destino)) {
            Falhou(
                QStringLiteral("Não foi possível baixar a atualização %1: %2").arg(FArquivoZip, download.LastError()));
            return;
        }
        // The signature travels beside the package.
        TKyDownload assinatura;
        // This second transfer sets no callbacks: the bar, the percentage and the history describe
        // the package alone.
        assinatura.setTempoLimite(FContexto.TempoLimite);
        assinatura.setTransporteTeste(FContexto.TransporteTeste);
        if (!assinatura.DownloadFile(origem + QStringLiteral(".sig"), destino + QStringLiteral(".sig"))) {
            // A package without its signature cannot be installed, so it is not left in the update
            // folder.
            QFile::remove(destino);
            Falhou(QStringLiteral("Não foi possível baixar a assinatura da atualização %1: %2")
                       .arg(FArquivoZip, assinatura.LastError()));
            return;
        }
    } catch (const Exception& e) {
        QFile::remove(destino);
        Falhou(e.message());
        return;
    }
    FBaixado = true;
    Instalar();
}

void TformAtualizacao::DownloadStart(qint64 FileSize)
{
    // QProgressBar counts in int, so a size of 3000000000 bytes is held at 2147483647 instead of
    // wrapping to a negative maximum.
    pgBar->setMaximum(int(qMin<qint64>(FileSize, std::numeric_limits<int>::max())));
    // Taken when the size arrives, so DownloadEnd can leave the time spent connecting out of the
    // duration. Without this report Tempo stays 0 and the whole time counts.
    Tempo = FRelogio.elapsed();
    FInicioRecebido = true;
    const QString linha = QString::number(FileSize);
    mmHistorico->appendPlainText(linha);
    FLinhasHistorico.append(linha);
}

void TformAtualizacao::DownloadProgress(qint64 ProgressMax, qint64 ProgressPosition)
{
    const int maximo = int(qMin<qint64>(ProgressMax, std::numeric_limits<int>::max()));
    if (maximo != pgBar->maximum())
        pgBar->setMaximum(maximo);
    // A report with no bytes yet keeps the labels and the last count as they were.
    if (ProgressPosition <= 0)
        return;
    FRecebidos = ProgressPosition;
    // Limited to the bar's maximum because QProgressBar ignores a value outside its range.
    pgBar->setValue(int(qMin<qint64>(ProgressPosition, pgBar->maximum())));
    lbStatus->setText(QStringLiteral("Baixando...") + RetornaKiloBytes(double(ProgressPosition)));
    const QString porcentagem = RetornaPorcentagem(double(ProgressPosition), double(ProgressMax));
    setWindowTitle(QStringLiteral("Download em ... ") + porcentagem);
    lbDownload->setText(porcentagem);
}

void TformAtualizacao::DownloadEnd()
{
    pgBar->setValue(0);
    setWindowTitle(QStringLiteral("Finalizado em..."));
    // With the start seen at 200 ms and the end at 3200 ms, this formats 3000 / 1000 = 3 seconds.
    const QString segundos = FormatFloat(QStringLiteral("0.#"), double(FRelogio.elapsed() - Tempo) / 1000.0);
    lbStatus->setText(QStringLiteral("Download ") + QStringLiteral("Finalizado em...") + segundos
                      + QStringLiteral(" seg."));
    pgBar->setVisible(false);
    FBaixado = true;
    // A transfer that never told its size still leaves its two lines.
    if (!FInicioRecebido) {
        // The last position reported stands in for the size, so each download adds a size line and
        // then a duration line.
        const QString linha = QString::number(FRecebidos);
        mmHistorico->appendPlainText(linha);
        FLinhasHistorico.append(linha);
    }
    mmHistorico->appendPlainText(segundos);
    FLinhasHistorico.append(segundos);
    // Appended, not rewritten from the window's copy: a second download in the same window keeps
    // the earlier lines.
    // The lines go in one write, checked: the disk taking only part of them leaves none, and says so.
    QByteArray linhas;
    for (const QString& linha : std::as_const(FLinhasHistorico))
        linhas += linha.toUtf8() + '\n';
    QFile historico(ArquivoHistoricoAtualizacao(FContexto.PastaPrograma));
    QString erro;
    // Trouble with the history file only warns; the update itself goes on.
    if (!historico.open(QIODevice::WriteOnly | QIODevice::Append))
        WarningMsg(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2.")
                       .arg(QDir::toNativeSeparators(historico.fileName()), historico.errorString()));
    else if (!osAppendWhole(historico, linhas, erro))
        WarningMsg(erro);
    // Emptied whether or not the write worked, so these lines are not written again by a later
    // download.
    FLinhasHistorico.clear();
    mmHistorico->clear();
}

void TformAtualizacao::Instalar()
{
    FOcupado = true;
    TInstalacaoAtualizacao instalacao;
    try {
        instalacao = InstalarPacoteAtualizacao(FContexto, Destino(), Destino() + QStringLiteral(".sig"));
    } catch (const Exception& e) {
        // InstalarPacoteAtualizacao deletes the package and its signature even when it refuses
        // them, so a retry has to download both again.
        Falhou(e.message());
        return;
    }
    // Set before the restart is tried: the files are already replaced, so the running program must
    // end even if the new one cannot be started.
    FInstalado = true;
    FOcupado = false;
    if (!FContexto.Reiniciar || !FContexto.Reiniciar(FContexto.ArquivoPrograma, instalacao.BackupPrograma))
        ErrorMsg(QStringLiteral(
            "A atualização foi instalada, mas o programa não pôde ser iniciado de novo. Inicie-o outra vez."));
    done(mrOk);
}

void TformAtualizacao::Falhou(const QString& Mensagem)
{
    // The state is put back before the message is shown. Enabling btnFechar matters because the
    // start-up check opens the window with it disabled; clearing FBaixado makes that button close
    // the window instead of installing.
    FOcupado = false;
    FBaixado = false;
    FFalhou = true;
    pgBar->setVisible(false);
    btnBaixar->setEnabled(true);
    btnFechar->setEnabled(true);
    ErrorMsg(Mensagem);
}

QString TformAtualizacao::RetornaKiloBytes(double ValorAtual)
{
    return FormatFloat(QStringLiteral("0.000 KBs"), ValorAtual / 1024.0 / 1024.0);
}

QString TformAtualizacao::RetornaPorcentagem(double ValorAtual, double ValorMaximo)
{
    // An unknown size gives no share.
    if (ValorMaximo <= 0)
        return FormatFloat(QStringLiteral("0%"), 0.0);
    // For 50 of 200 bytes the value formatted is 50 * 100 / 200 = 25.
    return FormatFloat(QStringLiteral("0%"), ValorAtual * 100.0 / ValorMaximo);
}

bool ExecutarVerificacaoAtualizacao(const TFonteAtualizacao& Fonte, const TAtualizacaoContexto& Contexto,
                                    const std::function<void(const QString& Versao)>& GuardarVersao, QWidget* parent)
{
    try {
        if (!Fonte.VersaoPublicada)
            return false;
        const TVersaoPublicada versao = Fonte.VersaoPublicada();
        if (versao.ArquivoZip.isEmpty() || versao.NumeroVersao.isEmpty())
            return false;
        // Called before the comparison, so the published version is handed over even when no
        // update is needed.
        if (GuardarVersao)
            GuardarVersao(versao.NumeroVersao);
        TFileVersion publicada;
        StrToVersion(versao.NumeroVersao, publicada);
        if (!VersaoMaisNova(publicada, Contexto.VersaoPrograma))
            return false;
        TformAtualizacao form(Fonte.UrlBase, Contexto, parent);
        form.setArquivoZip(versao.ArquivoZip);
        form.btnFechar->setEnabled(false);
        // The title bar keeps its close button, so the window can still be closed through reject
        // while btnFechar is disabled.
        form.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                            | Qt::WindowCloseButtonHint);
        const int resultado = form.exec();
        // Instalado is asked first because it holds whatever the result code is. After a failure
        // reject gives mrAbort, so this returns false and the program goes on.
        return form.Instalado() || resultado == mrCancel;
    } catch (const std::exception&) {
        return false;
    }
}
