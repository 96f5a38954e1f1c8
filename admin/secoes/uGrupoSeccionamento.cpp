/*
 * Maintains section groups on two wizard pages, the groups on the first and the sections of the
 * current group on the second. The item dataset is a detail of the group dataset and borrows its
 * connection, so deletes and bulk additions that touch both run on the same connection. Sections
 * enter a group by typed code, by the search button in the code cell, or a whole state at a time
 * through AdicionarSecoes. The constructor builds pages and links, and FormCreate then registers
 * the datasets with their pages before Preparar describes them and opens the groups.
 */
#include "uGrupoSeccionamento.h"

#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "SecoesLote.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QScopeGuard>

TFGrupoSeccionamento::TFGrupoSeccionamento(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FGrupoSeccionamento"));
    setWindowTitle(QStringLiteral("Grupos de seccionamentos"));
    TKyDBGrid* grdGrupos = nullptr;
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Principal",
                        .Subtitle = "Cadastro e manutenção de grupos de seccionamentos.",
                        .Rows = {{.Kind = ckGrid, .Name = "grdGrupos", .Into = &grdGrupos}}});
    // The groups are browsed in the grid, so the four record-moving buttons of the first page are
    // hidden.
    for (TKywwNavButton* b : {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo})
        b->setVisible(false);
    // On the first page this leads from the group clicked to its sections.
    connect(grdGrupos, &QAbstractItemView::doubleClicked, this, [this] { Assistente->selectNextPage(); });

    dsItens = new TKyZDataSet(this);
    dsItens->setObjectName(QStringLiteral("dsItens"));
    dtsItens = new TKyDataSource(dsItens, this);
    dtsItens->setObjectName(QStringLiteral("dtsItens"));
    // The detail link limits dsItens to rows whose GrupoSeccionamento_Id equals the current
    // group's Id. With group 7 current, the second page lists the items of group 7.
    dsItens->setMasterSource(dtsMestre);
    dsItens->setMasterFields(QStringLiteral("Id"));
    dsItens->setDetailFields(QStringLiteral("GrupoSeccionamento_Id"));
    // clang-format off
    pagSeccionamentos = MontarPagina(this, {.Name = "pagSeccionamentos", .Title = "Seccionamentos",
        .Subtitle = "Cadastro e manutenção de seccionamentos que compõem o grupo.", .Source = dtsItens,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navItens",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &navItens},
            {.Kind = ckGrid, .Name = "grdItens", .Into = &grdItens},
        }});
    // clang-format on
    grdItens->OnEditButtonClick = [this](TDBGrid&) { grdItensEditButtonClick(); };
    // These two buttons act on the whole list of the current group, unlike the standard ones
    // beside them, which act on one row.
    navItensPorUF = navItens->AddButton(QStringLiteral("navItensPorUF"), QStringLiteral("Por UF"));
    navItensPorUF->setHint(QStringLiteral("Adicionar seccionamentos \r\npor unidade federativa"));
    navItensPorUF->OnClick = [this](QObject*) { navItensPorUFClick(); };
    navItensLimpar = navItens->AddButton(QStringLiteral("navItensLimpar"), QStringLiteral("Limpar"));
    navItensLimpar->setHint(QStringLiteral("Excluir todos os \r\nseccionamentos"));
    navItensLimpar->OnClick = [this](QObject*) { navItensLimparClick(); };
}

void TFGrupoSeccionamento::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The groups are linked for posting alone because Preparar opens them itself; the items are
    // also opened and closed through their page link.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagSeccionamentos, {dsItens}, {paOpen, paClose, paPost});
    // Comes after the links because it ends by opening dsMestre.
    Preparar();
}

void TFGrupoSeccionamento::Preparar()
{
    TFBaseAssDBMap::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "GrupoSeccionamento", .Order = "GrupoSeccionamento.Id"}, {
        {.FieldName = "Id", .Origin = "GrupoSeccionamento.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "GrupoSeccionamento.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = ffInsert | ffModify | ffRequired | ffHistory},
    });
    // The shared connection matters: deleting a group removes its items inside the delete's
    // transaction, and that holds only while both datasets use one connection.
    dsItens->setConnection(dsMestre->Connection());
    dsItens->setIdField(QStringLiteral("Id"));
    // The joins are inner ones that run from the item through section, locality and state to
    // country. An item for which a link in that chain is missing would not appear in the grid.
    // Only the item's own columns carry insert flags; the joined ones are for display and for
    // entering the code.
    dsItens->Metadata().Describe(
        {.TableName = "GrupoSeccionamentoItem",
         .Joins = "JOIN Seccionamento ON Seccionamento.Id = GrupoSeccionamentoItem.Seccionamento_Id "
                  "JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id "
                  "JOIN UF ON UF.Id = Localidade.UF_Id JOIN Pais ON Pais.Id = UF.Pais_Id",
         .Order = "Seccionamento.Codigo"},
        {
            {.FieldName = "Id", .Origin = "GrupoSeccionamentoItem.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "GrupoSeccionamento_Id", .Origin = "GrupoSeccionamentoItem.GrupoSeccionamento_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Seccionamento_Id", .Origin = "GrupoSeccionamentoItem.Seccionamento_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 // A typed code is resolved here into the section's id, name and place columns.
                 // The search button makes the same call after a pick, so both ways of entry fill
                 // the same fields.
                 GetEvento().SeccionamentoSetText(*dsItens, QStringLiteral("Seccionamento_Id"),
                     QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                     QStringLiteral("Localidade_Nome"), QStringLiteral("UF_Sigla"), QStringLiteral("Pais_Nome"), text,
                     false);
             }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .DisplayWidth = 30, .Flags = ffReadOnly},
            {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
             .DisplayWidth = 3, .Flags = ffReadOnly},
            {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString,
             .DisplayLabel = "Localidade", .DisplayWidth = 20, .Flags = ffReadOnly},
            {.FieldName = "Pais_Nome", .Origin = "Pais.Nome", .DataType = ftString, .DisplayLabel = "País",
             .DisplayWidth = 20, .Flags = ffReadOnly},
        });
    // clang-format on
    // The group's sections go with it, in the delete's transaction.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Inserts and changes of a group pass through without touching its items.
        if (kind == ukDelete)
            ExcluirTudo({dsItens});
    };
    // Set when the items open, since this method opens the groups only. The ellipsis is the way
    // from the code cell to the section search.
    dsItens->AfterOpen = [this](DataSet&) {
        grdItens->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
    // Opened last, once the fields and handlers of both datasets are in place.
    dsMestre->Open();
}

// Fills the current item from the section search. The pick itself sets id, code and name; the
// second call starts from the code just stored in the row and adds locality, state and country. A
// cancelled search returns before either step and leaves the row as it was.
void TFGrupoSeccionamento::grdItensEditButtonClick()
{
    if (!EscolherSecao(*dsItens, QStringLiteral("Seccionamento_Id"), QStringLiteral("Seccionamento_Codigo"),
                       QStringLiteral("Seccionamento_Nome")))
        return;
    // The place columns shown beside the code come from the section as it is stored.
    GetEvento().SeccionamentoSetText(
        *dsItens, QStringLiteral("Seccionamento_Id"), QStringLiteral("Seccionamento_Codigo"),
        QStringLiteral("Seccionamento_Nome"), QStringLiteral("Localidade_Nome"), QStringLiteral("UF_Sigla"),
        QStringLiteral("Pais_Nome"), dsItens->FieldByName(QStringLiteral("Seccionamento_Codigo")).AsString(), false);
}

void TFGrupoSeccionamento::navItensPorUFClick()
{
    // A row still being edited is dealt with first, because the list is read again from the
    // database at the end.
    VerificarSalvar({dsItens});
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    const int grupo = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    grdItens->setUpdatesEnabled(false);
    // Runs on success, on error and on cancel alike. It is declared after espera, so it is
    // destroyed first and can still close the dialog. The grid is enabled and the dialog closed
    // before the reopen, so an error while reading cannot leave the page frozen or the dialog
    // showing.
    auto restaurar = qScopeGuard([&] {
        grdItens->setUpdatesEnabled(true);
        espera.Close();
        // The grid shows what the database holds: all of the state, or none of it.
        if (dsItens->Active())
            dsItens->ReOpen();
    });
    // The counts passed to the callback are not used; the call refreshes the dialog between
    // blocks. An exception leaving it ends AdicionarSecoes before its commit, and the guard then
    // reloads the list.
    const TResultadoSecoes r =
        AdicionarSecoes(*dsItens->Connection(), ListaSecoesGrupo(), grupo, TFiltroSeccionamentos::DaUF(uf.Id),
                        [&](int, int) { espera.Update(true); });
    // Tests the sections selected, not those added. A state with 30 sections that are all in the
    // group gives 30 and 0 and ends quietly; a state without sections raises the message.
    if (r.Selecionadas == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
}

// Empties the current group after a confirmation, in a transaction of its own, so a failure
// halfway does not leave part of the list deleted.
void TFGrupoSeccionamento::navItensLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    SqlTransaction tx(*dsItens->Connection());
    try {
        ExcluirTudo({dsItens});
        tx.commit();
    } catch (...) {
        // The rollback precedes the reopen so that the grid reads the restored rows; the other
        // order would show the list as the failed delete had left it. The error then goes on to
        // the caller.
        tx.rollback();
        if (dsItens->Active())
            dsItens->ReOpen();
        throw;
    }
}

TFGrupoSeccionamento* ExibirGrupoSeccionamento()
{
    return ShowForm<TFGrupoSeccionamento>(nullptr);
}
