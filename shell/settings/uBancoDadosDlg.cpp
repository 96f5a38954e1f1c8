/*
 * Shows a wizard with one page for each of three MySQL connections, tests what is typed there and
 * stores it. The constructor builds the pages from one table, and m_paginas holds their boxes by
 * server, so the same handlers serve the three pages. FormShow fills the boxes from the local
 * configuration; ValoresPagina reads them back for the tests and for saving. Closing with Ok runs
 * FormCloseQuery, which tests the three connections before it stores any, while "Definir como
 * padrão" tests and stores its own page at once.
 */
#include "uBancoDadosDlg.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyZConnection.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace {

using K = TKyJvWizardButtonKind;

// The slot of a server in m_paginas and in the values read at closing. The constructor reads slots
// 0, 1 and 2 by number, so the two must change together.
int indice(TServidor servidor)
{
    switch (servidor) {
    case TServidor::Leitura: return 1;
    case TServidor::Vizo: return 2;
    default: return 0;
    }
}

// A labelled box at (left, top) of the page, its caption above it.
template <typename T>
T* caixa(WizardPage* page, const QString& name, const QString& caption, int left, int top, int width)
{
    auto* edit = new T(page);
    edit->setObjectName(name);
    edit->setLabelPos(poTopLeft);
    edit->setLabelCaption(caption);
    edit->setGeometry(left, top, width, edit->height());
    edit->AdjustLabel();
    return edit;
}

QPushButton* botao(WizardPage* page, const QString& name, const QString& caption, int left, int top, int width)
{
    auto* button = new TKyButton(caption, page);
    button->setObjectName(name);
    // An auto-default button takes over Enter while it has the focus; this leaves Enter to the
    // wizard's default button.
    button->setAutoDefault(false);
    button->setGeometry(left, top, width, 25);
    return button;
}

} // namespace

// Tries the values on a connection of its own, so the program's open connections are not touched.
// Nothing is returned: a failure reaches the caller as an exception, and a plain return means the
// server answered.
void TestarConexaoBancoDados(const TConexaoConfig& conexao)
{
    TKyZConnection teste;
    SqlConnectionParams p = conexao.Aplicar(teste.params());
    // Drops any socket path the parameters carry, so that it cannot stand in for the server and
    // port being tested.
    p.socket.clear();
    teste.setParams(p);
    TAmpulheta hourglass;
    teste.Connect();
    teste.Disconnect();
}

TFBancoDadosDlg::TFBancoDadosDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setWindowTitle(QStringLiteral("Configuração do banco de dados"));
    setBorderStyle(bsDialog);
    resize(520, 303);
    Vizo->setFixedWidth(130);
    Assistente->button(K::Finish)->setText(QStringLiteral("Ok"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("Cancelar"));

    pagSQLLeitura = new WizardPage(Assistente);
    pagSQLLeitura->setObjectName(QStringLiteral("pagSQLLeitura"));
    pagSQLVizo = new WizardPage(Assistente);
    pagSQLVizo->setObjectName(QStringLiteral("pagSQLVizo"));

    struct Pagina {
        WizardPage* page;
        const char* name;
        const char* title;
        const char* subtitle;
        TServidor servidor;
    };
    // pagMestre already exists at this point and supplies the header fonts, so the two pages
    // created above look like it.
    for (const Pagina& p :
         {Pagina{pagMestre, "SQL", "MySQL", "Configuração do banco de dados MySQL principal.", TServidor::Principal},
          Pagina{pagSQLLeitura, "SQLLeitura", "MySQL leitura", "Configuração da base de dados MySQL para leitura.",
                 TServidor::Leitura},
          Pagina{pagSQLVizo, "SQLVizo", "MySQL Vizo", "Configuração da base de dados MySQL Vizo de viagem.",
                 TServidor::Vizo}}) {
        p.page->header()->setHeaderHeight(50);
        p.page->header()->title()->setFont(pagMestre->header()->title()->font());
        p.page->header()->subtitle()->setFont(pagMestre->header()->subtitle()->font());
        p.page->setTitle(QString::fromUtf8(p.title));
        p.page->setSubtitle(QString::fromUtf8(p.subtitle));
        p.page->setVisibleButtons({K::Back, K::Next, K::Finish, K::Cancel});
        p.page->setEnabledButtons({K::Back, K::Next, K::Finish, K::Cancel});
        m_paginas[indice(p.servidor)] = criarPagina(p.page, QString::fromLatin1(p.name), p.servidor);
    }

    // These members are second names for the widgets in m_paginas, not copies, so either way
    // reaches the same box.
    const TPagina& principal = m_paginas[0];
    edtSQLServidor = principal.servidor;
    edtSQLBanco = principal.banco;
    edtSQLPorta = principal.porta;
    edtSQLUsuario = principal.usuario;
    edtSQLSenha = principal.senha;
    btnSQLTestar = principal.testar;
    btnSQLDefinirComoPadrao = principal.definirComoPadrao;
    const TPagina& leitura = m_paginas[1];
    edtSQLLeituraServidor = leitura.servidor;
    edtSQLLeituraBanco = leitura.banco;
    edtSQLLeituraPorta = leitura.porta;
    edtSQLLeituraUsuario = leitura.usuario;
    edtSQLLeituraSenha = leitura.senha;
    btnSQLLeituraTestar = leitura.testar;
    btnSQLLeituraDefinirComoPadrao = leitura.definirComoPadrao;
    const TPagina& vizo = m_paginas[2];
    edtSQLVizoServidor = vizo.servidor;
    edtSQLVizoBanco = vizo.banco;
    edtSQLVizoPorta = vizo.porta;
    edtSQLVizoUsuario = vizo.usuario;
    edtSQLVizoSenha = vizo.senha;
    btnSQLVizoTestar = vizo.testar;
    btnSQLVizoDefinirComoPadrao = vizo.definirComoPadrao;

    // The trace file sits on the first page between "Testar" and "Definir como padrão".
    edtSQLMonitor = caixa<TKyComboEdit>(pagMestre, QStringLiteral("edtSQLMonitor"),
                                        QStringLiteral("Salvar comandos em"), 15, 185, 361);
    edtSQLMonitor->OnButtonClick = [this](QObject*) { edtSQLMonitorButtonClick(); };
    // A path, kept as typed.
    edtSQLMonitor->setCodeText(false);
    // The box was created after both buttons and would come last in the tab order; these two calls
    // put it between them, matching its place on the page.
    setTabOrder(btnSQLTestar, edtSQLMonitor);
    setTabOrder(edtSQLMonitor, btnSQLDefinirComoPadrao);

    setActiveControl(edtSQLServidor);
}

// Places one page's boxes and buttons. The name goes into each object name: "SQLVizo" gives
// "edtSQLVizoServidor" and "btnSQLVizoTestar".
TFBancoDadosDlg::TPagina TFBancoDadosDlg::criarPagina(WizardPage* page, const QString& nome, TServidor servidor)
{
    TPagina p;
    p.pagina = page;
    p.servidor =
        caixa<TKyEdit>(page, QStringLiteral("edt%1Servidor").arg(nome), QStringLiteral("Servidor"), 15, 85, 130);
    p.banco =
        caixa<TKyEdit>(page, QStringLiteral("edt%1Banco").arg(nome), QStringLiteral("Banco de dados"), 155, 85, 130);
    p.porta = caixa<TKyEdit>(page, QStringLiteral("edt%1Porta").arg(nome), QStringLiteral("Porta"), 295, 85, 80);
    p.porta->setDataType(dtInteger);
    p.usuario = caixa<TKyEdit>(page, QStringLiteral("edt%1Usuario").arg(nome), QStringLiteral("Usuário"), 15, 135, 130);
    p.senha = caixa<TKyPassEdit>(page, QStringLiteral("edt%1Senha").arg(nome), QStringLiteral("Senha"), 155, 135, 130);
    p.testar = botao(page, QStringLiteral("btn%1Testar").arg(nome), QStringLiteral("Testar"), 295, 133, 80);
    p.definirComoPadrao = botao(page, QStringLiteral("btn%1DefinirComoPadrao").arg(nome),
                                QStringLiteral("Definir como padrão"), 245, 220, 130);
    KyConnect(p.testar, &QPushButton::clicked, this, [this, servidor] { btnTestarClick(servidor); });
    KyConnect(p.definirComoPadrao, &QPushButton::clicked, this,
              [this, servidor] { btnDefinirComoPadraoClick(servidor); });
    return p;
}

const TFBancoDadosDlg::TPagina& TFBancoDadosDlg::pagina(TServidor servidor) const
{
    return m_paginas[indice(servidor)];
}

// Reads the boxes as they stand, saved or not, so a test covers what the user has just typed.
TConexaoConfig TFBancoDadosDlg::ValoresPagina(TServidor servidor) const
{
    const TPagina& p = pagina(servidor);
    TConexaoConfig c;
    c.Servidor = p.servidor->Text();
    c.Banco = p.banco->Text();
    c.Porta = p.porta->AsInteger();
    c.Usuario = p.usuario->Text();
    c.Senha = p.senha->Text();
    return c;
}

void TFBancoDadosDlg::TestarConexao(TServidor servidor) const
{
    TestarConexaoBancoDados(ValoresPagina(servidor));
}

void TFBancoDadosDlg::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Assistente->setActivePage(pagMestre);
}

void TFBancoDadosDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    // The dialog may come up before any main window of the program exists.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued, this runs after the show handler has returned to the event loop, and is
            // dropped if the dialog is destroyed first.
            raise();
            activateWindow();
        },
        Qt::QueuedConnection);
    // Called directly so the first page gets its default button without waiting for a page change.
    AssistenteActivePageChanged();

    TConfigLocal& config = GetConfigLocal();
    for (TServidor s : {TServidor::Principal, TServidor::Leitura, TServidor::Vizo}) {
        const TConexaoConfig c = config.Conexao(s);
        const TPagina& p = pagina(s);
        p.servidor->setText(c.Servidor);
        p.banco->setText(c.Banco);
        p.porta->setAsInteger(c.Porta);
        p.usuario->setText(c.Usuario);
        p.senha->setText(c.Senha);
    }
    edtSQLMonitor->setText(config.SQLMonitor());
}

void TFBancoDadosDlg::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    // Set after the base handler so that this choice prevails: Enter confirms with Ok on whichever
    // page is shown.
    Assistente->SetDefaultButton(K::Finish);
}

void TFBancoDadosDlg::btnTestarClick(TServidor servidor)
{
    TestarConexao(servidor);
    InfoMsg(QStringLiteral("Conexão estabelecida com sucesso."));
}

void TFBancoDadosDlg::btnDefinirComoPadraoClick(TServidor servidor)
{
    // Read once, so the values stored are exactly those tested. They are stored right away, even
    // if the dialog is then cancelled.
    const TConexaoConfig c = ValoresPagina(servidor);
    TestarConexaoBancoDados(c);
    GetConfigLocal().setConexaoPadrao(servidor, c);
}

void TFBancoDadosDlg::edtSQLMonitorButtonClick()
{
    QFileDialog dlg(this);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // The trace file is created by the first traced statement: a new name may be typed.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    dlg.setNameFilters({QStringLiteral("Arquivos de texto (*.txt)"), QStringLiteral("Todos arquivos (*.*)")});
    if (!edtSQLMonitor->Text().isEmpty())
        dlg.selectFile(edtSQLMonitor->Text());
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        edtSQLMonitor->setText(dlg.selectedFiles().constFirst());
}

void TFBancoDadosDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    // Only a close with Ok saves; cancelling, or a refusal by the base class, ends here.
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Every value is read and every connection answers before the first key is written; an
    // error keeps the dialog open with nothing saved.
    const TServidor servidores[] = {TServidor::Principal, TServidor::Leitura, TServidor::Vizo};
    TConexaoConfig valores[3];
    for (TServidor s : servidores)
        valores[indice(s)] = ValoresPagina(s);
    // Pages the user never opened are tested too, so one unreachable server blocks the saving of
    // the other two.
    for (TServidor s : servidores)
        TestarConexaoBancoDados(valores[indice(s)]);

    TConfigLocal& config = GetConfigLocal();
    for (TServidor s : servidores)
        config.setConexao(s, valores[indice(s)]);
    // The path is stored as typed, but blanks alone switch tracing off.
    const QString monitor = edtSQLMonitor->Text();
    config.setSQLMonitor(monitor);
    // Without a data module only the setting is stored; with one, tracing is switched during this
    // run as well.
    if (DM)
        DM->setSQLMonitorAtivo(!monitor.trimmed().isEmpty());
    WarningMsg(
        QStringLiteral("Esta alteração terá efeito a partir da próxima vez\rem que este programa for iniciado."));
}

bool ExecutarBancoDadosDlg()
{
    std::unique_ptr<TFBancoDadosDlg> dlg(CreateForm<TFBancoDadosDlg>());
    // The result is read before dlg is destroyed. mrOk means FormCloseQuery let the dialog close,
    // so the settings are already stored.
    return dlg->ShowModal() == mrOk;
}
