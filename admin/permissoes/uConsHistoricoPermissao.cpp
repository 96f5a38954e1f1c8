/*
 * Asks for a period, a user, a profile and a menu item or action, then shows the matching rights
 * history on a second wizard page. Going forward from the first page runs BuscarDados before the
 * base class handles the change. The name edits double as validity marks: a validation blanks the
 * name first and fills it only on a match, and BuscarDados ignores a user or profile whose name is
 * blank. The form owns the query, and the grid reaches it through dtsHistorico.
 */
#include "uConsHistoricoPermissao.h"

#include "DataModule.h"
#include "DateTime.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyComCtrls.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Permissoes.h"
#include "uBusca.h"
#include "uConsMYSQL.h"
#include "uLayoutPagina.h"

#include <QVBoxLayout>

// The parameter page comes from the base class and is only filled here; the result page is created
// by hand. LinhasCodigoNome pairs each code edit with its name edit, whose text later decides
// whether the code counts.
TFConsHistoricoPermissao::TFConsHistoricoPermissao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsHistoricoPermissao"));
    setWindowTitle(QStringLiteral("Consultar histórico de permissões de usuário"));
    resize(860, 560);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Entre com os parâmetros e clique em avançar"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        LinhasPeriodo({.Kind = ckDateTimePicker, .Name = "edtDataInicial", .Width = 10, .Into = &edtDataInicial},
                      {.Kind = ckDateTimePicker, .Name = "edtDataFinal", .Width = 10, .Into = &edtDataFinal}),
        LinhasCodigoNome({.Name = "edtUsuario", .Caption = "Usuário", .Width = 16,
                          .OnButtonClick = [this](QObject*) { edtUsuarioButtonClick(); }, .CharCase = ecUpperCase,
                          .StrZero = 4, .OnValidate = [this](QObject*) { edtUsuarioValidate(); }, .Into = &edtUsuario},
                         "edtUsuarioNome", &edtUsuarioNome),
        LinhasCodigoNome({.Name = "edtPerfil", .Caption = "Perfil", .Width = 16,
                          .OnButtonClick = [this](QObject*) { edtPerfilButtonClick(); }, .CharCase = ecUpperCase,
                          .StrZero = 4, .OnValidate = [this](QObject*) { edtPerfilValidate(); }, .Into = &edtPerfil},
                         "edtPerfilNome", &edtPerfilNome),
        {{.Kind = ckEdit, .Name = "edtMenuAcao", .Caption = "Menu/Ação", .Into = &edtMenuAcao}},
    })});
    // clang-format on

    pagHistorico = new WizardPage(Assistente);
    pagHistorico->setObjectName(QStringLiteral("pagHistorico"));
    pagHistorico->setTitle(QStringLiteral("Histórico"));
    pagHistorico->setSubtitle(QStringLiteral("Resultado obtido através dos parâmetros informados."));
    // A result to read: back to the parameters or close, nothing to conclude.
    pagHistorico->setVisibleButtons({TKyJvWizardButtonKind::Back, TKyJvWizardButtonKind::Cancel});
    // Starts without a dataset; BuscarDados attaches one once a search has found rows.
    dtsHistorico = new TKyDataSource(nullptr, this);
    grdHistorico = new TKyDBGrid(pagHistorico);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setReadOnly(true);
    grdHistorico->setDataSource(dtsHistorico);
    auto* l = new QVBoxLayout(pagHistorico);
    l->setContentsMargins(8, 64, 8, 8);
    l->addWidget(grdHistorico);
}

// Defined here rather than in the header because destroying m_historico needs the complete query
// type, which the header only declares by name.
TFConsHistoricoPermissao::~TFConsHistoricoPermissao() = default;

void TFConsHistoricoPermissao::edtUsuarioValidate()
{
    // Id and name are cleared before the lookup, so an emptied or unknown login cannot leave the
    // previous user in the filter.
    FUsuario_Id = 0;
    edtUsuarioNome->setText(QString());
    const QString login = edtUsuario->Text();
    if (login.isEmpty())
        return;
    // Users and profiles share this table; the Tipo condition keeps a profile's login from being
    // accepted as a user.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT IdUser, Nome FROM Usuarios WHERE Tipo = 'U' AND Login = :Login"),
                         {{"Login", login}});
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Usuário não localizado para o login informado: ") + login);
    FUsuario_Id = q->FieldByName("IdUser").AsInteger();
    edtUsuarioNome->setText(q->FieldByName("Nome").AsString());
}

// No id is kept for the profile, since the typed code is itself the IdUser. BuscarDados parses the
// edit again and uses the name only as proof that the code was found.
void TFConsHistoricoPermissao::edtPerfilValidate()
{
    edtPerfilNome->setText(QString());
    const QString codigo = edtPerfil->Text();
    if (codigo.isEmpty())
        return;
    // Text that is not a number, such as "12a", skips the query and ends in the same message as an
    // unknown code.
    const std::optional<int> id = TryStrToInt(codigo);
    const QString nomePerfil =
        id ? KyScalar(DM->Connection, QStringLiteral("SELECT Nome FROM Usuarios WHERE Tipo = 'P' AND IdUser = :IdUser"),
                      {{"IdUser", *id}})
                 .toString()
           : QString();
    if (nomePerfil.isEmpty())
        RaiseError(QStringLiteral("Perfil não localizado para o código informado: ") + codigo);
    edtPerfilNome->setText(nomePerfil);
}

void TFConsHistoricoPermissao::edtUsuarioButtonClick()
{
    TUsuario u;
    if (!GetBusca().Usuario(u, QStringLiteral("Usuarios.Tipo = 'U'")))
        return;
    edtUsuario->setText(u.Login);
    // The search supplies only the login; the validation is called directly to set FUsuario_Id and
    // the name from it.
    edtUsuarioValidate();
}

void TFConsHistoricoPermissao::edtPerfilButtonClick()
{
    TPerfis p;
    if (!GetBusca().Perfis(p))
        return;
    // The search result already holds both code and name, so no second lookup is made.
    edtPerfil->setText(QString::number(p.Id));
    edtPerfilNome->setText(p.Nome);
}

void TFConsHistoricoPermissao::BuscarDados()
{
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    TFiltroHistoricoPermissao f;
    f.DataInicial = TDateTime::fromQDate(edtDataInicial->date());
    f.DataFinal = TDateTime::fromQDate(edtDataFinal->date());
    // An id counts only while its name is shown; 0 leaves the condition out. With both names
    // blank, the history of every user and profile in the period is searched.
    f.Usuario_Id = edtUsuarioNome->Text().isEmpty() ? 0 : FUsuario_Id;
    f.Perfil_Id = edtPerfilNome->Text().isEmpty() ? 0 : TryStrToInt(edtPerfil->Text()).value_or(0);
    f.MenuAcao = edtMenuAcao->Text();
    auto q = BuscarHistoricoPermissao(DM->Connection, f);
    // Closed before the result is checked, so the wait window is gone when the "nothing found"
    // message is raised.
    espera.Close();
    // Raised before the data source is touched, so an empty search leaves the earlier result
    // attached.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    SetFieldDisplay(*q, QStringLiteral("AlteradoPor"), QStringLiteral("Alterado por"), 35, QString());
    SetFieldDisplay(*q, QStringLiteral("Operacao"), QStringLiteral("Operação"), 15, QString());
    SetFieldDisplay(*q, QStringLiteral("DataOperacao"), QStringLiteral("Data operação"), 10, QString());
    SetFieldDisplay(*q, QStringLiteral("HoraOperacao"), QStringLiteral("Hora operação"), 10, QString());
    SetFieldDisplay(*q, QStringLiteral("UsuarioAlterado"), QStringLiteral("Usuario/Perfil"), 50, QString());
    q->FieldByName("Entidade").setVisible(false);
    q->FieldByName("Atributo").setVisible(false);
    // The order matters: the data source moves to the new query before the assignment destroys the
    // old one, so the grid is never left on a deleted dataset. The move hands over ownership
    // without changing the address given here.
    dtsHistorico->setDataSet(q.get());
    m_historico = std::move(q);
}

void TFConsHistoricoPermissao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Only the step from parameters to result searches; going back does not. An exception from
    // BuscarDados skips the base handler below.
    if (Assistente->activePage() == pagMestre && ToPage == pagHistorico)
        BuscarDados();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
}

void TFConsHistoricoPermissao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base class sees the key first and may change it, as Key is a reference. Setting it to 0
    // afterwards marks F2 as used.
    TFBaseAssMap::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_F2) {
        Key = 0;
        ExibirConsSQL();
    }
}

TFConsHistoricoPermissao* ExibirConsHistoricoPermissao()
{
    return ShowForm<TFConsHistoricoPermissao>(nullptr);
}
