/*
 * Displays and prints HTML in two windows: a modal dialog for text already in memory, and a window
 * for a page downloaded from an address. Both use the same browser widget setup and print routine.
 * For a web page, ExecutarConsultaWeb checks the address, the download waits in a local event
 * loop, and the resulting text goes into the browser before the window is shown. Download failures
 * come back as HTML too, so the view has a single path for pages and messages.
 */
#include "uRelatorioHtmlDlg.h"

#include "Ferramentas.h"
#include "KyConnect.h"
#include "KyMessages.h"
#include "KySysUtils.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

QTextBrowser* navegador(QWidget* parent)
{
    auto* b = new QTextBrowser(parent);
    b->setObjectName(QStringLiteral("Navegador"));
    // Nothing is followed or fetched from the page: it is only shown.
    b->setOpenLinks(false);
    b->setOpenExternalLinks(false);
    return b;
}

void imprimir(QTextBrowser* b)
{
    // Cancelling the print dialog ends here, before any printer object is created.
    if (!ExecutePrintDialog())
        return;
    QPrinter impressora;
    b->print(&impressora);
}

bool enderecoPermitido(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
}

} // namespace

TRelatorioHtmlDlg::TRelatorioHtmlDlg(QWidget* AOwner) : TFBaseAss(AOwner)
{
    setObjectName(QStringLiteral("RelatorioHtmlDlg"));
    setWindowTitle(QStringLiteral("Visualização"));
    Navegador = navegador(pagMestre);
    auto* l = new QVBoxLayout(pagMestre);
    l->setContentsMargins(0, 64, 0, 0);
    l->addWidget(Navegador);
    pagMestre->setVisibleButtons({WizardButtonKind::Finish});
    // The wizard's Finish button takes the role of the print button, the only one this page shows.
    Assistente->button(WizardButtonKind::Finish)->setText(QStringLiteral("&Imprimir"));
    pagMestre->onFinishButtonClick = [this](bool& stop) {
        // Printing must not end the dialog, so the wizard's usual finish is held back before
        // Imprimir runs.
        stop = true;
        KyGuarded([this] { Imprimir(); });
    };
}

void TRelatorioHtmlDlg::Mostrar(const QString& Html, const QString& Titulo, const QString& Subtitulo)
{
    setWindowTitle(Titulo.isEmpty() ? QStringLiteral("Visualização") : Titulo);
    pagMestre->setTitle(Titulo);
    pagMestre->setSubtitle(Subtitulo);
    // The header is hidden only when both texts are empty. With just a subtitle it is shown, while
    // the window caption falls back to the default.
    pagMestre->header()->setVisible(!Titulo.isEmpty() || !Subtitulo.isEmpty());
    Navegador->setHtml(Html);
}

void TRelatorioHtmlDlg::FormShow()
{
    TFBaseAss::FormShow();
    // Set after the base class's own show handling, so that this geometry is applied last.
    setGeometry(GeometriaRelatorioHtml(WorkAreaRect()));
}

void TRelatorioHtmlDlg::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base class sees the key first and may change it through the reference; the test below
    // uses what it leaves.
    TFBaseAss::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Escape) {
        // Zero marks the key as consumed, so it is not handled again once the dialog is closing.
        Key = 0;
        setModalResult(mrCancel);
    }
}

void TRelatorioHtmlDlg::Imprimir()
{
    imprimir(Navegador);
}

void ExecutarRelatorioHtmlDlg(const QString& Html, const QString& Titulo, const QString& Subtitulo)
{
    // CreateForm hands over ownership, so the dialog is destroyed when the modal call returns or
    // if something throws.
    std::unique_ptr<TRelatorioHtmlDlg> dlg(CreateForm<TRelatorioHtmlDlg>());
    dlg->Mostrar(Html, Titulo, Subtitulo);
    dlg->ShowModal();
}

TFConsultaWeb::TFConsultaWeb(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FConsultaWeb"));
    setWindowTitle(QStringLiteral("Visualização"));
    resize(800, 600);
    auto* barra = new QHBoxLayout;
    auto* btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    barra->addWidget(btnImprimir);
    barra->addWidget(btnFechar);
    barra->addStretch();
    Navegador = navegador(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(barra);
    l->addWidget(Navegador, 1);
    KyConnect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { Close(); });
}

// Downloads a page synchronously and always returns displayable text. Addresses and error messages
// are escaped because the caller passes the result to setHtml.
QString BaixarPaginaWeb(const QString& Endereco, int TempoLimite)
{
    const QUrl url(Endereco);
    if (!enderecoPermitido(url))
        return QStringLiteral("Endereço não permitido: %1").arg(Endereco.toHtmlEscaped());
    // Declared before the reply so that it is destroyed after it: the manager is the reply's
    // parent and would otherwise delete an object the unique_ptr also owns.
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    // In milliseconds, and counted as time without any data moving, not as a limit on the whole
    // download. On expiry the reply is aborted and still emits finished, which ends the wait
    // below.
    pedido.setTransferTimeout(TempoLimite);
    // Redirects stay on http and https.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // Events keep being processed during the wait, so the interface stays responsive and other
    // code of the program can run before this returns.
    espera.exec();
    // HTTP failures such as 404 count as errors here too, so the message is shown in place of the
    // body the server sent.
    if (resposta->error() != QNetworkReply::NoError)
        return QStringLiteral("<p>") + resposta->errorString().toHtmlEscaped() + QStringLiteral("</p>");
    return QString::fromUtf8(resposta->readAll());
}

void TFConsultaWeb::Navegar(const QString& Endereco)
{
    Navegador->setHtml(BaixarPaginaWeb(Endereco));
}

void TFConsultaWeb::Imprimir()
{
    imprimir(Navegador);
}

void ExecutarConsultaWeb(const QString& Endereco, const QString& Titulo)
{
    // Checked before the window exists, so a refused address raises an error instead of opening a
    // view with a message. BaixarPaginaWeb tests again because Navegar can also be called
    // directly.
    if (!enderecoPermitido(QUrl(Endereco)))
        RaiseErrorFmt(QStringLiteral("Endereço não permitido: %s"), {Endereco});
    std::unique_ptr<TFConsultaWeb> dlg(CreateForm<TFConsultaWeb>());
    if (!Titulo.isEmpty())
        dlg->setWindowTitle(Titulo);
    // The download finishes before the window appears, so the user first sees it with the page or
    // the failure message in place.
    dlg->Navegar(Endereco);
    dlg->ShowModal();
}
