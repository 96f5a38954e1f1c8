#pragma once

// The e-mail composer: a subject, a plain-text body and attached files sent by the logged-in user
// to each checked recipient in turn, one message each, with every recipient's outcome listed; and
// the recipient dialog.

#include "uBase.h"
#include "uBaseDlg.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TKyEdit;

class TFEnviarEmailDlg : public TFBase {
    Q_OBJECT
public:
    explicit TFEnviarEmailDlg(QWidget* AOwner = nullptr);

    QTabWidget* pgcPrincipal = nullptr;
    QWidget* tabDestinatarios = nullptr;
    QWidget* tabMensagem = nullptr;
    QWidget* tabAnexos = nullptr;
    QWidget* tabResultado = nullptr;
    QTreeWidget* lvwDestinatarios = nullptr;
    QTreeWidget* lvwAnexos = nullptr;
    QTreeWidget* lvwResultado = nullptr;
    QPushButton* btnAdicionarDestinatario = nullptr;
    QPushButton* btnRemoverDestinatario = nullptr;
    QPushButton* btnAlterarDestinatario = nullptr;
    QPushButton* btnTodos = nullptr;
    QPushButton* btnNenhum = nullptr;
    QPushButton* btnAdicionarAnexo = nullptr;
    QPushButton* btnRemoverAnexo = nullptr;
    TKyEdit* edtAssunto = nullptr;
    QPlainTextEdit* mmoMensagem = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* pgbProgresso = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnParar = nullptr;
    QPushButton* btnConfigurar = nullptr;
    QPushButton* btnFechar = nullptr;

    // An entry checked and selected (also what the openers add).
    QTreeWidgetItem* AdicionarDestinatario(const QString& Nome, const QString& Endereco);
    void AdicionarAnexo(const QString& Arquivo);
    bool Enviando() const { return m_enviando; }

    void btnAdicionarDestinatarioClick();
    void btnAlterarDestinatarioClick();
    void btnRemoverDestinatarioClick();
    void btnAdicionarAnexoClick();
    void btnRemoverAnexoClick();
    // The checks of the send in order, then one message per recipient.
    void btnEnviarClick();
    void btnPararClick();
    void btnConfigurarClick();
    void AtualizarControles();

    void FormCloseQuery(bool& CanClose) override;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void ligar(QPushButton* Botao, void (TFEnviarEmailDlg::*Acao)());
    void marcarTodos(bool Marcar);

    bool m_enviando = false;
};

class TFDestEmailDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFDestEmailDlg(QWidget* AOwner = nullptr);

    TKyEdit* edtNome = nullptr;
    TKyEdit* edtEndereco = nullptr;

    void FormCloseQuery(bool& CanClose) override;
};

// The recipient dialog on the texts given: True and the texts (trimmed) on OK.
bool ExecutarDestEmailDlg(QString& Nome, QString& Endereco);

// The composer, shown modally and freed when it closes: empty; with one recipient (when either
// text is given); with recipients given as "name<TAB>address", every one checked; and with the
// subject and the body as well.
void ExecutarEnviarEmailDlg();
void ExecutarEnviarEmailDlg(const QString& Nome, const QString& Endereco);
void ExecutarEnviarEmailDlg(const QStringList& Destinatarios);
void ExecutarEnviarEmailDlg(const QStringList& Destinatarios, const QString& Assunto, const QString& Mensagem);
