/*
 * Form that shows one user read-only and lets the operator maintain the list of profiles that user
 * may delegate. The constructor builds the two pages and links dsPerfis to the master as its
 * detail; Preparar then describes both datasets and opens the master on no user. Locating a user
 * refilters the master, and the detail rows follow through IdUser. A profile is entered by typing
 * in the Perfil_id cell or through its ellipsis button, and both ways work on the id together with
 * the displayed name.
 */
#include "uCadPerfilDelegavel.h"

#include "KyDBGrid.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

// Only widgets, datasets and handlers are set up here; connection and field descriptions wait for
// Preparar.
TFCadPerfilDelegavel::TFCadPerfilDelegavel(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadPerfilDelegavel"));
    setWindowTitle(QStringLiteral("Cadastro de Perfis Delegáveis"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Usuário", .Subtitle = "Localizar Usuário",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtIdUser", .Field = "IdUser", .Caption = "ID User", .Width = 8, .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtLogin", .Field = "Login", .Caption = "Login", .Width = 20, .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtPerfil", .Field = "Perfil_Nome", .Caption = "Perfil", .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtSeccionamento", .Field = "Seccionamento_Nome", .Caption = "Seccionamento",
             .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtEmail", .Field = "Email", .Caption = "E-mail", .ReadOnly = true},
            {.Kind = ckCheckBox, .Name = "chkAtivo", .Field = "Ativo", .Caption = "Ativo", .ReadOnly = true},
            {.Kind = ckCheckBox, .Name = "chkNaoExpirarSenha", .Field = "NaoExpirarSenha", .Caption = "Não expirar senha",
             .ReadOnly = true},
        }});
    // clang-format on
    for (TKywwNavButton* b : {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo, navMestreNovo,
                              navMestreAlterar, navMestreExcluir, navMestreSalvar, navMestreAtualizar, navMestreMenu})
        b->setVisible(false);
    // With the other listed master buttons hidden, locating is the way to choose a user, since
    // this form does not edit the user's own row.
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    dsPerfis = new TKyZDataSet(this);
    dsPerfis->setObjectName(QStringLiteral("dsPerfis"));
    dtsPerfis = new TKyDataSource(dsPerfis, this);
    dtsPerfis->setObjectName(QStringLiteral("dtsPerfis"));
    // Master and detail are joined by IdUser and Usuario_id: with user 12 on the master, the grid
    // holds the rows whose Usuario_id is 12.
    dsPerfis->setMasterSource(dtsMestre);
    dsPerfis->setMasterFields(QStringLiteral("IdUser"));
    dsPerfis->setDetailFields(QStringLiteral("Usuario_id"));
    // clang-format off
    pagPerfis = MontarPagina(this, {.Name = "pagPerfis", .Title = "Perfis Delegáveis",
        .Subtitle = "Cadastrar Perfis Delegáveis", .Source = dtsPerfis,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navPerfis",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdPerfis", .Into = &grdPerfis},
        }});
    // clang-format on
    grdPerfis->OnEditButtonClick = [this](TDBGrid&) { grdPerfisEditButtonClick(); };
}

void TFCadPerfilDelegavel::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The constructor has already made the page and the dataset, so both can be linked here; the
    // link covers opening, closing and posting.
    FPageLinks->Add(pagPerfis, {dsPerfis}, {paOpen, paClose, paPost});
    Preparar();
}

void TFCadPerfilDelegavel::Preparar()
{
    // The base preparation comes first, because the lines below configure dsMestre further and
    // take its connection for the detail.
    TFBaseAssDBMap::Preparar();
    dsMestre->setIdField(QStringLiteral("IdUser"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Usuarios",
         .Joins = "LEFT JOIN Usuarios Perfil ON Perfil.IdUser = Usuarios.Perfil "
                  "LEFT JOIN Seccionamento ON Seccionamento.Id = Usuarios.Seccionamento_Id",
         .Filter = "Usuarios.IdUser=0"},
        {
            {.FieldName = "IdUser", .Origin = "Usuarios.IdUser", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Login", .Origin = "Usuarios.Login", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Perfil_Nome", .Origin = "Perfil.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
             .Flags = ffReadOnly},
            {.FieldName = "Email", .Origin = "Usuarios.Email", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Ativo", .Origin = "Usuarios.Ativo", .DataType = ftInteger, .Flags = ffReadOnly},
            {.FieldName = "NaoExpirarSenha", .Origin = "Usuarios.NaoExpirarSenha", .DataType = ftInteger,
             .Flags = ffReadOnly},
        });
    dsPerfis->setConnection(dsMestre->Connection());
    dsPerfis->setIdField(QStringLiteral("Id"));
    // Usuarios is joined twice, since users and profiles share that table: once for the row's user
    // and once, as Perfil, for the delegated profile. The left joins keep a row whose profile is
    // not found, with an empty name. Usuario_id is written on insert but not on a later edit, so a
    // row stays with its user, whereas Perfil_id may be changed and is required.
    dsPerfis->Metadata().Describe(
        {.TableName = "UsuariosPerfisDelegaveis",
         .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = UsuariosPerfisDelegaveis.Usuario_id "
                  "LEFT JOIN Usuarios Perfil ON Perfil.IdUser = UsuariosPerfisDelegaveis.Perfil_id"},
        {
            {.FieldName = "Id", .Origin = "UsuariosPerfisDelegaveis.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Usuario_id", .Origin = "UsuariosPerfisDelegaveis.Usuario_id", .DataType = ftInteger,
             .Flags = ffInsert | ffHide | ffHistory},
            {.FieldName = "Perfil_id", .Origin = "UsuariosPerfisDelegaveis.Perfil_id", .DataType = ftInteger,
             .DisplayLabel = "Id", .DisplayWidth = 8, .Flags = ffInsert | ffModify | ffHistory | ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 // Typed text is handed to the shared profile handler along with the names of both
                 // fields, so the id and the shown name can be kept in step.
                 GetEvento().PerfilSetText(*dsPerfis, QStringLiteral("Perfil_id"), QStringLiteral("Perfil_Nome"),
                                           QString(), text, true);
             }},
            {.FieldName = "Perfil_Nome", .Origin = "Perfil.Nome", .DataType = ftString, .DisplayLabel = "Nome do perfil",
             .DisplayWidth = 40, .Flags = ffReadOnly},
        });
    // clang-format on
    dsPerfis->AfterOpen = [this](DataSet&) { grdPerfis->SetButtonStyle(QStringLiteral("Perfil_id"), cbsEllipsis); };
    // Opening comes last, once the fields, the detail's connection and its AfterOpen handler are
    // in place. The initial filter IdUser=0 matches nobody, because ids start at 1, so the form
    // comes up empty until a user is located.
    dsMestre->Open();
}

void TFCadPerfilDelegavel::navMestreLocalizarClick()
{
    TUsuario u;
    // Tipo = 'U' restricts the search to users, as profiles lie in the same table. A cancelled
    // search leaves the current user on screen; choosing user 12 sets the filter "Usuarios.IdUser
    // = 12".
    if (GetBusca().Usuario(u, QStringLiteral("Usuarios.Tipo = 'U'")))
        Filtrar(dsMestre, QStringLiteral("Usuarios.IdUser = ") + QString::number(u.Id));
}

void TFCadPerfilDelegavel::grdPerfisEditButtonClick()
{
    TPerfis p;
    if (!GetBusca().Perfis(p))
        return;
    // Edit is called only from browse state; a row already being inserted or edited keeps its
    // state, so choosing a profile for a new row does not disturb the insert.
    if (dsPerfis->State() == TDataSetState::dsBrowse)
        dsPerfis->Edit();
    // Perfil_id is the value that is stored. Perfil_Nome comes from the join and is read-only, so
    // it is forced as well to make the grid show the chosen name beside the new id.
    dsPerfis->ForceValue(QStringLiteral("Perfil_id"), Variant(p.Id));
    dsPerfis->ForceValue(QStringLiteral("Perfil_Nome"), Variant(p.Nome));
}

TFCadPerfilDelegavel* ExibirCadPerfilDelegavel()
{
    return ShowForm<TFCadPerfilDelegavel>(nullptr);
}
