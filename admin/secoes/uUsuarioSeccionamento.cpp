/*
 * Sets which sections and section groups are linked to a user, with the user chosen on the first
 * wizard page and the two lists kept on the others. Leaving the first page turns the login into an
 * id, which is stored in FUsuario_Id and in the Usuario_Id parameter of both datasets. The
 * parameter filters what the lists show, and the stored id is written into new rows, so the two
 * have to change together. Sections are edited in their grid, while a group is picked from a
 * search and posted at once.
 */
#include "uUsuarioSeccionamento.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "KyZDataSet.h"
#include "SecoesLote.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

namespace {

// Reuses the parameter when it exists, since this runs once from Preparar and again whenever a
// user is chosen; the Add is for the first call.
void usuarioDoDataSet(TKyZDataSet& ds, int id)
{
    Param* p = ds.Params().FindParam(QStringLiteral("Usuario_Id"));
    if (!p)
        p = &ds.Params().Add(QStringLiteral("Usuario_Id"));
    p->setValue(id);
}

} // namespace

TFUsuarioSeccionamento::TFUsuarioSeccionamento(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FUsuarioSeccionamento"));
    setWindowTitle(QStringLiteral("Seccionamentos do usuário"));
    pagMestre->setTitle(QStringLiteral("Usuário"));
    pagMestre->setSubtitle(QStringLiteral("Informe o usuário e clique em Avançar para informar os seccionamentos."));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = LinhasCodigoNome({.Name = "edtUsuario", .Caption = "Usuário",
        .Width = 20, .OnButtonClick = [this](QObject*) { edtUsuarioButtonClick(); }, .CharCase = ecUpperCase,
        .OnValidate = [this](QObject*) {
            // Shows the name for the typed login and decides nothing. Whether the login is
            // accepted is settled when the page is left, with the same Tipo = 'U' condition.
            edtUsuarioNome->setText(
                KyScalar(DM->Connection, QStringLiteral("SELECT Nome FROM Usuarios WHERE Tipo = 'U' AND Login = :Login"),
                         {{"Login", edtUsuario->Text()}})
                    .toString());
        },
        .Into = &edtUsuario}, "edtUsuarioNome", &edtUsuarioNome)});
    // clang-format on

    auto conjunto = [this](const char* nome, TKyZDataSet*& ds, TKyDataSource*& dts) {
        // The pointers come in by reference, so this assignment sets the form's own members. The
        // name passed gets a prefix for each object: "Grupos" gives dsGrupos and dtsGrupos.
        // Without a data module the dataset is left with no connection.
        ds = new TKyZDataSet(this);
        ds->setObjectName(QLatin1String("ds") + QLatin1String(nome));
        dts = new TKyDataSource(ds, this);
        dts->setObjectName(QLatin1String("dts") + QLatin1String(nome));
        if (DM)
            ds->setConnection(&DM->Connection);
    };
    // Both pairs must exist before the pages below are built, because MontarPagina is handed the
    // data source pointers.
    conjunto("Seccionamentos", dsSeccionamentos, dtsSeccionamentos);
    conjunto("Grupos", dsGrupos, dtsGrupos);
    // A local is enough: the grid is set up in this constructor and no handler refers to it later.
    TKyDBGrid* grdGrupos = nullptr;
    // clang-format off
    pagSeccionamentos = MontarPagina(this, {.Name = "pagSeccionamentos", .Title = "Seccionamentos",
        .Subtitle = "Informe os seccionamentos permitidos ao usuário.", .Source = dtsSeccionamentos,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navSeccionamentos",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdSeccionamentos", .Into = &grdSeccionamentos},
        }});
    pagGrupos = MontarPagina(this, {.Name = "pagGrupos", .Title = "Grupos",
        .Subtitle = "Grupos de seccionamentos vinculados a usuário.", .Source = dtsGrupos,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navGrupos", .Buttons = {nbsInsert, nbsDelete, nbsRefresh},
             .Into = &navGrupos},
            {.Kind = ckGrid, .Name = "grdGrupos", .Into = &grdGrupos},
        }});
    // clang-format on
    grdSeccionamentos->OnEditButtonClick = [this](TDBGrid&) { grdSeccionamentosEditButtonClick(); };
    // A group link is never typed or changed in place. It is added through the search or deleted,
    // which is why this navigator has no edit, post or cancel button.
    grdGrupos->setReadOnly(true);
    navGrupos->Button(nbsInsert)->OnClick = [this](QObject*) { navGruposNovoClick(); };
}

void TFUsuarioSeccionamento::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // Both lists are opened, closed and posted through their page links; nothing here or in
    // Preparar opens them directly, as no user is known yet.
    FPageLinks->Add(pagSeccionamentos, {dsSeccionamentos}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagGrupos, {dsGrupos}, {paOpen, paClose, paPost});
    Preparar();
}

void TFUsuarioSeccionamento::Preparar()
{
    TFBaseAssMap::Preparar();
    dsSeccionamentos->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsSeccionamentos->Metadata().Describe(
        {.TableName = "UsuarioSeccionamento",
         .Joins = "JOIN Seccionamento ON Seccionamento.Id = UsuarioSeccionamento.Seccionamento_Id",
         .ConstFilter = "UsuarioSeccionamento.Usuario_Id = :Usuario_Id", .Order = "Seccionamento.Codigo"},
        {
            {.FieldName = "Id", .Origin = "UsuarioSeccionamento.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Usuario_Id", .Origin = "UsuarioSeccionamento.Usuario_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffHide | ffHistory},
            {.FieldName = "Seccionamento_Id", .Origin = "UsuarioSeccionamento.Seccionamento_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffHide | ffHistory},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 // The call without place columns is used, since this grid shows the section's
                 // code and name alone.
                 GetEvento().SeccionamentoSetText(*dsSeccionamentos, QStringLiteral("Seccionamento_Id"),
                     QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"), text, false);
             }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .DisplayWidth = 40, .Flags = ffReadOnly},
        });
    dsGrupos->setIdField(QStringLiteral("Id"));
    // The description comes from the joined group table and is read-only; the row itself stores
    // just the user and the group.
    dsGrupos->Metadata().Describe(
        {.TableName = "UsuarioGrupoSeccionamento",
         .Joins = "JOIN GrupoSeccionamento ON GrupoSeccionamento.Id = UsuarioGrupoSeccionamento.GrupoSeccionamento_Id",
         .ConstFilter = "UsuarioGrupoSeccionamento.Usuario_Id = :Usuario_Id", .Order = "GrupoSeccionamento.Descricao"},
        {
            {.FieldName = "Id", .Origin = "UsuarioGrupoSeccionamento.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Usuario_Id", .Origin = "UsuarioGrupoSeccionamento.Usuario_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffHide | ffHistory},
            {.FieldName = "GrupoSeccionamento_Id", .Origin = "UsuarioGrupoSeccionamento.GrupoSeccionamento_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffHide | ffHistory},
            {.FieldName = "GrupoSeccionamento_Descricao", .Origin = "GrupoSeccionamento.Descricao",
             .DataType = ftString, .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = ffReadOnly},
        });
    // clang-format on
    for (TKyZDataSet* ds : {dsSeccionamentos, dsGrupos}) {
        // The parameter starts at 0, the value that the page change treats as no user found, and
        // gets a real id once a login is accepted.
        usuarioDoDataSet(*ds, 0);
        // The id is read when a row is begun, not when this handler is set, so new rows follow a
        // later change of user. The column is hidden in both grids, and this handler is what fills
        // it.
        ds->OnNewRecord = [this](DataSet& d) { d.FieldByName(QStringLiteral("Usuario_Id")).setAsInteger(FUsuario_Id); };
    }
    dsSeccionamentos->AfterOpen = [this](DataSet&) {
        grdSeccionamentos->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
}

// Accepts or refuses the user when the first page is left, and points both lists at the accepted
// one. Moves between the other two pages go straight to the base method.
void TFUsuarioSeccionamento::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    if (Assistente->activePage() == pagMestre && ToPage != pagMestre) {
        // Validation comes first so that the name beside the login is brought up to date before
        // the text is read and checked.
        edtUsuario->Validate();
        const QString login = edtUsuario->Text();
        if (login.isEmpty())
            RaiseControlErrorFmt(edtUsuario, QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {QStringLiteral("Usuário")});
        // The login is looked up again on leaving the page, because the search button and the
        // typed entry both leave just the text behind. An id of 0 stands for no match.
        const int id =
            KyScalar(DM->Connection, QStringLiteral("SELECT IdUser FROM Usuarios WHERE Tipo = 'U' AND Login = :Login"),
                     {{"Login", login}})
                .toInt();
        if (id == 0)
            RaiseControlErrorFmt(edtUsuario, QStringLiteral("Usuário não cadastrado ou indisponível: %s"), {login});
        // Reached only with a valid id, as both checks above raise. If user 12 was chosen before
        // and an unknown login is typed, FUsuario_Id and both parameters stay at 12. They are set
        // before the base method runs, so anything it opens already reads the new user.
        FUsuario_Id = id;
        for (TKyZDataSet* ds : {dsSeccionamentos, dsGrupos})
            usuarioDoDataSet(*ds, id);
    }
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
}

// Puts the picked login and name in the edits but does not keep the id;
// AssistenteActivePageChanging finds it from the login. A cancelled search leaves both edits
// alone.
void TFUsuarioSeccionamento::edtUsuarioButtonClick()
{
    TUsuario u;
    if (!GetBusca().Usuario(u, QStringLiteral("Usuarios.Tipo = 'U'")))
        return;
    edtUsuario->setText(u.Login);
    edtUsuarioNome->setText(u.Nome);
}

void TFUsuarioSeccionamento::grdSeccionamentosEditButtonClick()
{
    // The result is ignored because nothing more has to be filled after a pick: unlike the group
    // form, this grid has no place columns. The row stays unposted until the user saves it or the
    // page link does.
    EscolherSecao(*dsSeccionamentos, QStringLiteral("Seccionamento_Id"), QStringLiteral("Seccionamento_Codigo"),
                  QStringLiteral("Seccionamento_Nome"));
}

void TFUsuarioSeccionamento::navGruposNovoClick()
{
    // The navigator has begun the new row; the group picked fills it and it is saved at once.
    TGrupoSeccionamento g;
    // Without a pick, the row begun by the navigator has no group, so it is cancelled rather than
    // left pending in the grid.
    if (!GetBusca().GrupoSeccionamento(g)) {
        dsGrupos->Cancel();
        return;
    }
    // The id is what gets stored; the description is set too so that the row shows its group
    // without being read again. The user's id was already put in by OnNewRecord, so the row is
    // complete for the post.
    dsGrupos->ForceValue(QStringLiteral("GrupoSeccionamento_Id"), Variant(g.Id));
    dsGrupos->ForceValue(QStringLiteral("GrupoSeccionamento_Descricao"), Variant(g.Descricao));
    dsGrupos->Post();
}

TFUsuarioSeccionamento* ExibirUsuarioSeccionamento()
{
    return ShowForm<TFUsuarioSeccionamento>(nullptr);
}
