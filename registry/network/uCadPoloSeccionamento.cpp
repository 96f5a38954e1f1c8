/*
 * Builds the pole registry form: a grid of poles on the first page and, on the second, the grid of
 * sections that make up the current pole. The constructor lays out pages and buttons, FormCreate
 * links the pages to their datasets, and Preparar then describes the tables, attaches the dataset
 * handlers and opens the master. A section reaches dsItem by a typed code, by the search behind
 * the ellipsis button, or in bulk for a state. The bulk paths work on the database directly and
 * then re-read dsItem, so pending edits have to be settled before the addition starts.
 */
#include "uCadPoloSeccionamento.h"

#include "EstruturaComercial.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "SecoesLote.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QScopeGuard>

namespace cadPolo {

// Marks the stored columns that go into inserts, updates and the history. The columns that come
// from the joins leave these flags out: they are there to be shown, and writing them would touch a
// table other than the one being edited.
const TKyMetaFieldFlags kPoloGravado = ffInsert | ffModify | ffHistory;

} // namespace cadPolo

TFCadPoloSeccionamento::TFCadPoloSeccionamento(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadPoloSeccionamento"));
    setWindowTitle(QStringLiteral("Polo"));
    setMinimumSize(760, 460);
    // The poles are listed in a grid, where the user moves between rows directly, so the buttons
    // that step through records are hidden.
    for (TKywwNavButton* b : {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo})
        b->setVisible(false);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Polo",
                        .Subtitle = "Cadastro e manutenção de polo.",
                        .Rows = {{.Kind = ckGrid, .Name = "grdMestre", .Into = &grdMestre}}});
    grdMestre->setCharCase(ecUpperCase);
    grdMestre->OnEditButtonClick = [this](TDBGrid&) { grdMestreEditButtonClick(); };

    // CriarDetalhe also sets dtsItem, which the page below takes as its Source by value. The
    // detail therefore has to be created before the page is built.
    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("Polo_Id"));
    TKywwDBNavigator* navItem = nullptr;
    pagItem = MontarPagina(this, {.Name = "pagItem",
                                  .Title = "Seccionamentos",
                                  .Subtitle = "Cadastro e manutenção de seccionamentos que compõem o polo.",
                                  .Source = dtsItem,
                                  .Rows = {{.Kind = ckNavigator,
                                            .Name = "navItem",
                                            .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                            .Into = &navItem},
                                           {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}}});
    grdItem->OnEditButtonClick = [this](TDBGrid&) { grdItemEditButtonClick(); };
    // The extra buttons go on the navigator that MontarPagina has just returned through Into;
    // before that call navItem is still null.
    navItemUF = BotaoNavegador(navItem, {.Name = "navItemUF",
                                         .Caption = "Por UF",
                                         .Icon = QStyle::SP_FileDialogListView,
                                         .Hint = "Adicionar seccionamentos por unidade federativa",
                                         .OnClick = [this] { navItemUFClick(); }});
    navItemLimpar = BotaoNavegador(navItem, {.Name = "navItemLimpar",
                                             .Caption = "Limpar",
                                             .Icon = QStyle::SP_TrashIcon,
                                             .Hint = "Excluir todos os seccionamentos",
                                             .OnClick = [this] { navItemLimparClick(); }});
}

// The links are in place before Preparar opens the master. The master's page is linked for posting
// only, since Preparar opens that dataset itself, while the item page is also linked for opening
// and closing.
void TFCadPoloSeccionamento::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

void TFCadPoloSeccionamento::Preparar()
{
    using namespace cadPolo;
    TFBaseAssDBMap::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    dsItem->setRefreshType(rtAll);
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Polo",
         .Joins = "JOIN CEEM ON CEEM.Id = Polo.CEEM_Id JOIN Regiao ON Regiao.Id = CEEM.Regiao_Id",
         .Order = "Polo.Id"}, {
        {.FieldName = "Id", .Origin = "Polo.Id", .DataType = ftInteger, .DisplayLabel = "Ident.", .DisplayWidth = 7,
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Polo.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .DisplayWidth = 30, .Flags = kPoloGravado | ffRequired},
        {.FieldName = "CEEM_Id", .Origin = "Polo.CEEM_Id", .DataType = ftInteger, .DisplayLabel = "CEEM",
         .Flags = kPoloGravado | ffHide | ffRequired},
        {.FieldName = "CEEM_Codigo", .Origin = "CEEM.Codigo", .DataType = ftInteger, .DisplayLabel = "CEEM",
         .DisplayWidth = 10, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // The user types a code, but the column saved is CEEM_Id. The shared handler gets the
             // names of all four CEEM fields so that the key and the texts shown beside it change
             // together.
             GetEvento().CEEMSetText(*dsMestre, QStringLiteral("CEEM_Id"), QStringLiteral("CEEM_Codigo"),
                                     QStringLiteral("CEEM_Descricao"), QStringLiteral("CEEM_Regiao"), texto);
         }},
        {.FieldName = "CEEM_Descricao", .Origin = "CEEM.Descricao", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "CEEM_Regiao", .Origin = "Regiao.Nome", .DataType = ftString, .DisplayLabel = "Região",
         .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // Polo_Id carries ffInsert without ffModify: a row gets its pole when it is inserted, and a
    // later edit can change the section but not move the row to another pole.
    dsItem->Metadata().Describe(
        {.TableName = "PoloSeccionamento",
         .Joins = "JOIN Seccionamento ON Seccionamento.Id = PoloSeccionamento.Seccionamento_Id"
                  " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                  " JOIN UF ON UF.Id = Localidade.UF_Id JOIN Pais ON Pais.Id = UF.Pais_Id",
         .Order = "PoloSeccionamento.Id"}, {
        {.FieldName = "Id", .Origin = "PoloSeccionamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Polo_Id", .Origin = "PoloSeccionamento.Polo_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Id", .Origin = "PoloSeccionamento.Seccionamento_Id", .DataType = ftInteger,
         .Flags = kPoloGravado | ffReadOnly | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 7, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // As with the CEEM code, the typed text is only a way to find the section.
             // Seccionamento_Id is what gets stored, and the name, locality, state and country
             // follow it for display.
             GetEvento().SeccionamentoSetText(*dsItem, QStringLiteral("Seccionamento_Id"),
                                              QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                              QStringLiteral("Localidade_Nome"), QStringLiteral("UF_Sigla"),
                                              QStringLiteral("Pais_Nome"), texto, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .DisplayWidth = 70, .Flags = ffReadOnly},
        {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF", .DisplayWidth = 5,
         .Flags = ffReadOnly},
        {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Pais_Nome", .Origin = "Pais.Nome", .DataType = ftString, .Flags = ffReadOnly | ffHide},
    });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) { grdMestre->SetButtonStyle(QStringLiteral("CEEM_Codigo"), cbsEllipsis); };
    // The pole goes with its sections, in the delete's transaction.
    dsMestre->BeforeDelete = [this](DataSet&) { ExcluirTudo({dsItem}); };
    // The ellipsis style is applied in AfterOpen, so it is set again at every opening of the
    // dataset.
    dsItem->AfterOpen = [this](DataSet&) {
        grdItem->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
    // Inside the save's transaction, so that the check and the write go together.
    dsItem->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A delete cannot put a section in a second pole, so it skips the check. For other saves
        // the row's own Id goes along with the section: if row 12 changes from section 5 to
        // section 8, the check receives 12 and 8, and can leave row 12 itself out.
        if (kind != ukDelete)
            VerificarPoloSeccionamento(*dsItem->Connection(), dsItem->FieldByName(QStringLiteral("Id")).Value(),
                                       dsItem->FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger());
    };
    // Opening comes last, once the fields and handlers above are set; otherwise the first
    // AfterOpen would be missed and the CEEM column would start without its button.
    dsMestre->Open();
}

void TFCadPoloSeccionamento::AdicionarSeccionamentos(int UF_Id)
{
    // The pole is read once, before the wait window appears, so the whole addition goes to the
    // pole that was current when it began.
    const int polo = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.setConfirmCancel(false);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    // The grid stays disabled while the sections are being added, so its rows cannot be edited in
    // the meantime.
    grdItem->setEnabled(false);
    // The guard runs on normal return and when an exception leaves the function, so the grid is
    // enabled again in both cases. It is declared after espera and so destroyed before it, which
    // keeps the captured window alive while the guard closes it.
    auto restaurar = qScopeGuard([&] {
        grdItem->setEnabled(true);
        espera.Close();
        // What the database holds now, whether the addition went through or not.
        if (dsItem->Active())
            dsItem->RefreshAll();
    });
    // The callback ignores both numbers it is given and just updates the wait window.
    AdicionarSeccionamentosPolo(*dsItem->Connection(), polo, UF_Id, [&](int, int) { espera.Update(true); });
}

void TFCadPoloSeccionamento::navItemUFClick()
{
    // Settles a pending row before the search opens, because the addition ends by re-reading
    // dsItem from the database.
    VerificarSalvar({dsItem});
    TUF uf;
    if (GetBusca().UF(uf))
        AdicionarSeccionamentos(uf.Id);
}

void TFCadPoloSeccionamento::navItemLimparClick()
{
    // "No" is the default button, and an answer other than Yes leaves the list untouched.
    if (MessageDlgDef(QStringLiteral("Deseja excluir todos registros?"), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // Every row goes, or none: a failure half-way shows the list as the database kept it.
    SqlTransaction tx(*dsItem->Connection());
    try {
        // The same call empties the list when a pole is deleted, but there it runs inside the
        // delete's transaction. Here no delete of the pole surrounds it, so the function opens its
        // own.
        ExcluirTudo({dsItem});
        tx.commit();
    } catch (...) {
        // The rollback has to come before the refresh. If the 12th of 30 rows fails, the 11
        // deletions already made are undone first, and the re-read then shows all 30 rows.
        tx.rollback();
        if (dsItem->Active())
            dsItem->RefreshAll();
        // Passes the original error on to the caller after the grid has been brought back in line
        // with the database.
        throw;
    }
}

void TFCadPoloSeccionamento::grdMestreEditButtonClick()
{
    // The search opens only when the button belongs to the CEEM_Codigo column, because && stops at
    // the first false. If either condition fails, the row is not changed.
    TCEEM ceem;
    if (BuscaNaColuna(*grdMestre, "CEEM_Codigo") && GetBusca().CEEM(ceem))
        PreencherDaBusca(*dsMestre, {{"CEEM_Id", Variant(ceem.Id)},
                                     {"CEEM_Codigo", Variant(ceem.Codigo)},
                                     {"CEEM_Descricao", Variant(ceem.Descricao)},
                                     {"CEEM_Regiao", Variant(ceem.Regiao)}});
}

void TFCadPoloSeccionamento::grdItemEditButtonClick()
{
    // Fills the stored key together with every joined column of the row, including the hidden
    // locality and country, so that the texts do not go on describing the section chosen before.
    TSeccionamento s;
    if (BuscaNaColuna(*grdItem, "Seccionamento_Codigo") && GetBusca().Seccionamento(s, false))
        PreencherDaBusca(*dsItem, {{"Seccionamento_Id", Variant(s.Id)},
                                   {"Seccionamento_Codigo", Variant(s.Codigo)},
                                   {"Seccionamento_Nome", Variant(s.Nome)},
                                   {"Localidade_Nome", Variant(s.Localidade_Nome)},
                                   {"UF_Sigla", Variant(s.UF)},
                                   {"Pais_Nome", Variant(s.Pais)}});
}

TFCadPoloSeccionamento* ExibirCadPoloSeccionamento()
{
    return ShowForm<TFCadPoloSeccionamento>(nullptr);
}
