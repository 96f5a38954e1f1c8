/*
 * Maintains stock entries and their numbered items and confirms them. FormCreate calls Preparar,
 * which describes the header dsMestre and the detail dsItem and hooks their events: edits pass
 * through VerificarAlterar, which refuses a confirmed entry, and items through dsItemBeforePost,
 * which checks their number range. Confirmation runs in mniConfirmarClick, where three checks come
 * before the actual confirming and the items that fail are shown by listar. After confirmation,
 * the validity and AIDF number can still change by separate paths that avoid the guards on dsItem.
 */
#include "uEntradaEstoque.h"

#include "ConfirmacaoEntrada.h"
#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "uBusca.h"
#include "uCadAIDF.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uCodigosEstoque.h"

#include <QAction>
#include <QMenu>

#include <limits>

namespace entradaEstoque {

const QString SIntervaloDuplicado = QStringLiteral("O intervalo informado está duplicado.");
// The placeholder receives the display label of the field at fault.
const QString SValorInvalido = QStringLiteral("Valor inválido no campo '%s'");
const QString SForaDaEmbalagem = QStringLiteral("O intervalo informado não corresponde a embalagem ou bloco completo.");
// Used at two points of the confirmation: for the check made beforehand, and for the numbers that
// Confirmar itself reports as existing.
const QString SJaNoSistema = QStringLiteral("Os impressos já estão no sistema com numeração no intervalo informado.");
const QString SNoArquivoDePassagens =
    QStringLiteral("Os impressos abaixo já estão registrados no arquivo de passagens.");

// For columns that are saved both on insert and on change. The entry's date, time and confirmed
// state do not use it: they carry ffInsert alone with ffReadOnly, so they are written with the new
// row and not by later edits here.
constexpr TKyMetaFieldFlags kGravadoEntrada = ffInsert | ffModify | ffHistory;

} // namespace entradaEstoque

using namespace entradaEstoque;

TFEntradaEstoque::TFEntradaEstoque(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FEntradaEstoque"));
    setWindowTitle(QStringLiteral("Entrada de estoque"));
    setMinimumSize(760, 480);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Informe os dados da entrada de estoque.",
        .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 14, .Beside = true},
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamento_CodigoButtonClick(); }, .StrZero = 4},
            LinhaLeitura({.Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome",
                .Caption = "Nome do seccionamento", .Beside = true}),
            {.Kind = ckComboEdit, .Name = "edtFornecedor_Id", .Field = "Fornecedor_Id", .Caption = "Fornecedor",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtFornecedor_IdButtonClick(); }},
            LinhaLeitura({.Name = "edtFornecedor_Nome", .Field = "Fornecedor_Nome", .Caption = "Nome do fornecedor",
                .Beside = true}),
            LinhaLeitura({.Name = "edtDataEntrada", .Field = "DataEntrada", .Caption = "Data da entrada", .Width = 11}),
            LinhaLeitura({.Name = "edtHoraEntrada", .Field = "HoraEntrada", .Caption = "Hora da entrada",
                .Width = 9, .Beside = true}),
            LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
                .Beside = true}),
            {.Kind = ckGroup, .Name = "grpEstorno", .Caption = " Estorno ", .Rows = {
                LinhaLeitura({.Name = "edtEstorno_Data", .Field = "Estorno_Data", .Caption = "Data do estorno",
                    .Width = 11}),
                LinhaLeitura({.Name = "edtEstorno_Hora", .Field = "Estorno_Hora", .Caption = "Hora do estorno",
                    .Width = 9, .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Usuario", .Field = "Estorno_Usuario",
                    .Caption = "Usuário que estornou", .Beside = true}),
                LinhaLeitura({.Name = "edtEstorno_Obs", .Field = "Estorno_Obs", .Caption = "Motivo do estorno"}),
            }},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // QMenu inserts before the given action, so with mniSepAjuda as the anchor each new separator
    // or submenu lands after the earlier ones and above the help block. Reordering these calls
    // reorders the menu.
    popMestre->insertSeparator(mniSepAjuda);
    mniManutencaoAIDF =
        AdicionarComandoMenu("mniManutencaoAIDF", "Manutenção do número AIDF", [this] { mniManutencaoAIDFClick(); });
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    popMestre->insertSeparator(mniSepAjuda);
    mniRelatorios = new QMenu(QStringLiteral("Relatórios"), popMestre);
    mniRelatorios->setObjectName(QStringLiteral("mniRelatorios"));
    popMestre->insertMenu(mniSepAjuda, mniRelatorios);
    // The report's opener is given as text, so the compiler will not notice if that function is
    // renamed.
    mniRelEntradasEstoque =
        InserirItemAbridor(mniRelatorios, nullptr, "mniRelEntradasEstoque", QStringLiteral("Entradas de estoque"),
                           QStringLiteral("ExibirRelEntradasEstoque"));
    // The menu state is worked out each time the menu is about to show, since the state of the
    // action it follows can change while the form is open.
    FEventos.Conectar(popMestre, &QMenu::aboutToShow, this, [this] { AtualizarMenu(); });

    // Creates the detail and its data source, which the items page needs, so it has to come before
    // MontarPagina.
    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("EntradaEstoque_Id"));
    TKywwDBNavigator* navItem = nullptr;
    pagItens = MontarPagina(this, {.Name = "pagItens",
                                   .Title = "Itens",
                                   .Subtitle = "Informe os itens que compõem a entrada de estoque.",
                                   .Source = dtsItem,
                                   .Rows = {{.Kind = ckNavigator,
                                             .Name = "navItem",
                                             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                             .Into = &navItem},
                                            {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}}});
    // navItem and grdItem are filled by MontarPagina through Into, so the extra button and the
    // grid handler can be attached only after that call.
    navItemAlterarValidade = BotaoNavegador(navItem, {.Name = "navItemAlterarValidade",
                                                      .Caption = "Alterar data validade",
                                                      .Icon = QStyle::SP_FileDialogDetailedView,
                                                      .OnClick = [this] { navItemAlterarValidadeClick(); }});
    grdItem->OnEditButtonClick = [this](TDBGrid&) { grdItemEditButtonClick(); };
}

// The base goes first, then the page links, then Preparar, which opens the header. The items
// dataset is opened and closed along with its page, which is why other methods test
// dsItem->Active() before they use it.
void TFEntradaEstoque::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItens, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes both datasets and hooks their events before the header is opened at the end, so that
// the first open already has the field texts, filters and guards in place.
void TFEntradaEstoque::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    const auto data = [](Field& f, const QString& texto) { GetEvento().DataSetText(f, texto); };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The starting filter matches no row, so the form opens empty and a search fills it. The
    // supplier and reversal tables are left joins, so an entry that was never reversed still
    // appears, with its reversal fields blank.
    dsMestre->Metadata().Describe(
        {.TableName = "EntradaEstoque",
         .Joins = "JOIN Seccionamento ON Seccionamento.Id = EntradaEstoque.Seccionamento_Id"
                  " LEFT JOIN Pessoa AS Fornecedor ON Fornecedor.Id = EntradaEstoque.Pessoa_Id_Fornecedor"
                  " LEFT JOIN EstornoEntradaEstoque ON EstornoEntradaEstoque.EntradaEstoque_Id = EntradaEstoque.Id"
                  " LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = EstornoEntradaEstoque.Usuario_Id",
         .Filter = "EntradaEstoque.Id IS NULL", .Order = "EntradaEstoque.Id"},
        {
            {.FieldName = "Id", .Origin = "EntradaEstoque.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Numero", .Origin = "EntradaEstoque.Numero", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Número", .Flags = kGravadoEntrada | ffRequired},
            {.FieldName = "Seccionamento_Id", .Origin = "EntradaEstoque.Seccionamento_Id", .DataType = ftInteger,
             .Flags = kGravadoEntrada | ffHide},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Seccionamento", .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // What is stored is Seccionamento_Id; the code and name come from the joined
                 // table. The typed code therefore has to set all three columns together, or the
                 // screen would show one section and save another.
                 GetEvento().SeccionamentoAdmSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                                     QStringLiteral("Seccionamento_Codigo"),
                                                     QStringLiteral("Seccionamento_Nome"), texto, true);
             }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome do seccionamento", .Flags = ffReadOnly},
            {.FieldName = "Fornecedor_Id", .Origin = "EntradaEstoque.Pessoa_Id_Fornecedor", .DataType = ftInteger,
             .DisplayLabel = "Fornecedor", .Flags = kGravadoEntrada | ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // Here the typed value is the supplier's id itself, so there is just the name to
                 // fill in beside it.
                 GetEvento().FornecedorSetText(*dsMestre, QStringLiteral("Fornecedor_Id"),
                                               QStringLiteral("Fornecedor_Nome"), texto);
             }},
            {.FieldName = "Fornecedor_Nome", .Origin = "Fornecedor.Nome", .DataType = ftString, .Size = 150,
             .DisplayLabel = "Nome do fornecedor", .Flags = ffReadOnly},
            {.FieldName = "DataEntrada", .Origin = "EntradaEstoque.DataEntrada", .DataType = ftDate,
             .DisplayLabel = "Data da entrada", .DefaultValue = "{Date}", .Flags = ffInsert | ffReadOnly | ffHistory},
            {.FieldName = "HoraEntrada", .Origin = "EntradaEstoque.HoraEntrada", .DataType = ftTime,
             .DisplayLabel = "Hora da entrada", .DefaultValue = "{Time}", .Flags = ffInsert | ffReadOnly | ffHistory,
             .OnGetText = hora},
            {.FieldName = "Confirmada", .Origin = "EntradaEstoque.Confirmada", .DataType = ftInteger,
             .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = ffInsert | ffReadOnly | ffHistory,
             .OnGetText = simNao},
            {.FieldName = "Estorno_Data", .Origin = "EstornoEntradaEstoque.DataEstorno", .DataType = ftDate,
             .DisplayLabel = "Data do estorno", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Hora", .Origin = "EstornoEntradaEstoque.HoraEstorno", .DataType = ftTime,
             .DisplayLabel = "Hora do estorno", .Flags = ffReadOnly, .OnGetText = hora},
            {.FieldName = "Estorno_Obs", .Origin = "EstornoEntradaEstoque.Obs", .DataType = ftString, .Size = 50,
             .DisplayLabel = "Motivo do estorno", .Flags = ffReadOnly},
            {.FieldName = "Estorno_Usuario", .Origin = "UsuarioEstorno.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Usuário que estornou", .Flags = ffReadOnly},
        });
    // Kept in the constant filter, apart from the filter that a search sets, so that finding an
    // entry by id does not lift the restriction by section.
    dsMestre->Metadata().setConstFilter(DM->FiltroSetor(QStringLiteral("EntradaEstoque.Seccionamento_Id")));

    // No filter is given here, as the link to the header was set by CriarDetalhe through
    // EntradaEstoque_Id. Quantidade and ValorTotal have no origin in the database: they are ffCalc
    // fields filled by calcularItem. The left joins keep pouches in the list, which have no
    // printed-form row.
    dsItem->Metadata().Describe(
        {.TableName = "EntradaEstoqueItem",
         .Joins = "JOIN Produto ON Produto.Id = EntradaEstoqueItem.Produto_Id"
                  " LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                  " LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                  " LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id"
                  " LEFT JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id",
         .Order = "EntradaEstoqueItem.Id"},
        {
            {.FieldName = "Id", .Origin = "EntradaEstoqueItem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "EntradaEstoque_Id", .Origin = "EntradaEstoqueItem.EntradaEstoque_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Produto_Id", .Origin = "EntradaEstoqueItem.Produto_Id", .DataType = ftInteger,
             .Flags = kGravadoEntrada | ffHide},
            {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) { produtoSetText(texto); }},
            {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 30, .Flags = ffReadOnly},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Empresa", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "Modelo_Codigo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Modelo", .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "Serie_Codigo", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Série", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "NumeroInicial", .Origin = "EntradaEstoqueItem.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = "Nº inicial", .DisplayWidth = 8, .Flags = kGravadoEntrada | ffRequired},
            {.FieldName = "NumeroFinal", .Origin = "EntradaEstoqueItem.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DisplayWidth = 8, .Flags = kGravadoEntrada | ffRequired},
            {.FieldName = "Quantidade", .DataType = ftInteger, .DisplayFormat = "#,##0", .DisplayLabel = "Quantidade",
             .DisplayWidth = 7, .Flags = ffCalc | ffReadOnly},
            {.FieldName = "ValorUnitario", .Origin = "EntradaEstoqueItem.ValorUnitario", .DataType = ftCurrency,
             .DisplayLabel = "Unitário", .DisplayWidth = 10, .Flags = kGravadoEntrada | ffRequired},
            {.FieldName = "ValorTotal", .DataType = ftCurrency, .DisplayFormat = "#,##0.00##", .DisplayLabel = "Total",
             .DisplayWidth = 10, .Flags = ffCalc | ffReadOnly},
            {.FieldName = "DataValidade", .Origin = "EntradaEstoqueItem.DataValidade", .DataType = ftDate,
             .DisplayLabel = "Validade", .DisplayWidth = 10, .Flags = kGravadoEntrada, .OnSetText = data},
            {.FieldName = "NumeroAIDF", .Origin = "EntradaEstoqueItem.NumeroAIDF", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Nº da AIDF", .DisplayWidth = 15, .Flags = kGravadoEntrada},
        });
    // clang-format on
    dsItem->AfterOpen = [this](DataSet&) { grdItem->SetButtonStyle(QStringLiteral("Produto_Codigo"), cbsEllipsis); };
    // The calculated columns are not stored, so they depend on this handler being linked before
    // the items are opened.
    FEventos.Ligar(dsItem->OnCalcFields, [this](DataSet&) { calcularItem(); });

    // The pending state is read again before every change, and again under the entry's lock in
    // the write's own transaction.
    const auto guarda = [this](DataSet&) { VerificarAlterar(); };
    // The same check as guarda with the signature that BeforeUpdate needs. It is repeated at write
    // time because the entry may have been confirmed by someone else after the edit began.
    const auto guardaNaGravacao = [this](DataSet&, TUpdateKind) { VerificarAlterar(); };
    FEventos.Ligar(dsMestre->BeforeEdit, guarda);
    FEventos.Ligar(dsMestre->BeforeUpdate, guardaNaGravacao);
    // An entry goes with its items, in the delete's transaction.
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        // The check must come before ExcluirTudo, otherwise the items of a confirmed entry would
        // be on their way out before the refusal.
        VerificarAlterar();
        ExcluirTudo({dsItem});
    });
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        // A new entry starts at the session's section when it is an administrative one.
        const int secao = GetSession().GetAsInteger(QStringLiteral("Seccionamento_Id"));
        // The condition on Administrativo is in the query, so a session whose section is of
        // another kind, or has no row, gives an empty result and the new entry starts without a
        // section.
        const auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
            SELECT Id, Codigo, Nome FROM Seccionamento WHERE Id = :Id AND Administrativo)"),
                                   {{"Id", secao}});
        if (q->IsEmpty())
            return;
        // Id, code and name are set together, as the code and name are joined columns that would
        // otherwise stay blank until the row is read again.
        dsMestre->ForceValue(QStringLiteral("Seccionamento_Id"), q->FieldByName("Id").Value());
        dsMestre->ForceValue(QStringLiteral("Seccionamento_Codigo"), q->FieldByName("Codigo").Value());
        dsMestre->ForceValue(QStringLiteral("Seccionamento_Nome"), q->FieldByName("Nome").Value());
    });
    // Changing an item counts as changing its entry, so inserts, edits and deletes of items go
    // through the same guard as the header. The guard looks at the header's entry, not at the
    // item.
    for (TKyZDataSet* ds : {dsItem}) {
        FEventos.Ligar(ds->BeforeInsert, guarda);
        FEventos.Ligar(ds->BeforeEdit, guarda);
        FEventos.Ligar(ds->BeforeDelete, guarda);
        FEventos.Ligar(ds->BeforeUpdate, guardaNaGravacao);
    }
    // The range rules run on each post, for new items and changed ones alike, before anything is
    // written.
    FEventos.Ligar(dsItem->BeforePost, [this](DataSet&) { dsItemBeforePost(); });
    dsMestre->Open();
}

// Gives 0 when there is no stored entry: dataset closed, empty, or on a new row not yet posted.
// Callers use 0 to mean that nothing can be confirmed or guarded yet.
int TFEntradaEstoque::entradaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

// Raises an error if the current entry is already confirmed. It asks the database rather than
// dsMestre, because the value on screen may be older than a confirmation made from another
// session. An entry still being inserted passes, since it has no stored state.
void TFEntradaEstoque::VerificarAlterar()
{
    const int id = entradaAtual();
    if (id == 0)
        return;
    SqlConnection& c = *dsMestre->Connection();
    // A row lock lasts until its transaction ends, so it is asked for only when one is open.
    // During a write it keeps the entry from being confirmed between this check and the end of the
    // write; before an edit it is a plain read.
    const QString trava = c.InTransaction() ? QStringLiteral(" FOR UPDATE") : QString();
    const int confirmada =
        KyScalar(c, QStringLiteral("SELECT Confirmada FROM EntradaEstoque WHERE Id = :Id") + trava, {{"Id", id}})
            .toInt();
    if (confirmada == 0)
        return;
    // The screen shows the entry as it is stored now.
    if (dsMestre->State() == TDataSetState::dsBrowse && !c.InTransaction())
        dsMestre->RefreshRecord();
    // The error stops the event that called the guard, so the edit, insert, delete or write does
    // not go on.
    RaiseError(estoque::SJaConfirmado);
}

// Looks up the typed product code and fills the product columns of the current item. The condition
// is in parentheses so that its OR stays one unit beside other conditions.
void TFEntradaEstoque::produtoSetText(const QString& Texto)
{
    // A printed form needs its printed-form data; a pouch has none.
    ProdutoItemSetText(*dsItem, Texto, QStringLiteral("Modelo_Codigo"), QStringLiteral("Serie_Codigo"),
                       "(ProdutoImpresso.Id IS NOT NULL OR Produto.Tipo = 'Malote')");
}

// Fills the two calculated columns from the item's range and unit price. It runs while the user is
// still typing, so incomplete or reversed ranges must be tolerated here; dsItemBeforePost is what
// rejects them.
void TFEntradaEstoque::calcularItem()
{
    TKyZDataSet& ds = *dsItem;
    const Field& inicial = ds.FieldByName("NumeroInicial");
    const Field& final = ds.FieldByName("NumeroFinal");
    Field& quantidade = ds.FieldByName("Quantidade");
    Field& total = ds.FieldByName("ValorTotal");
    // With either end missing there is no quantity, so both results are left blank instead of
    // showing a misleading number.
    if (inicial.IsNull() || final.IsNull()) {
        quantidade.Clear();
        total.Clear();
        return;
    }
    // Both ends belong to the range: 101 to 200 is 200 - 101 + 1 = 100 units. The arithmetic is
    // 64-bit because the full integer range plus one would not fit in 32 bits.
    const long long q = final.AsInt64() - inicial.AsInt64() + 1;
    quantidade.setAsInt64(q);
    const Currency unitario = ds.FieldByName("ValorUnitario").AsCurrency();
    // A zero quantity or price leaves the total blank. Otherwise 100 units at 0.25 give 25.00.
    if (q == 0 || unitario == Currency())
        total.Clear();
    else
        total.setAsCurrency(unitario * Currency(std::int64_t(q)));
}

// Validates an item before it is saved, in this order: the range against its limits, the validity
// against the entry date, and then overlap with the entry's other items. The first failure raises
// an error tied to the field at fault and the post stops.
void TFEntradaEstoque::dsItemBeforePost()
{
    TKyZDataSet& ds = *dsItem;
    Field& inicial = ds.FieldByName("NumeroInicial");
    const long long ini = inicial.AsInt64();
    const long long fin = ds.FieldByName("NumeroFinal").AsInt64();
    // A pouch is numbered from 1 on; a printed form within its valid range.
    long long primeiro = 1, ultimo = std::numeric_limits<int>::max();
    // A model code marks a printed form, whose limits depend on company, model and series. Without
    // one the limits stay at 1 and the largest int.
    if (!ds.FieldByName("Modelo_Codigo").AsString().isEmpty()) {
        const TIntervaloInteiro faixa = DM->ImpressoIntervalo(ds.FieldByName("Empresa_Codigo").AsString(),
                                                              ds.FieldByName("Modelo_Codigo").AsString(),
                                                              ds.FieldByName("Serie_Codigo").AsString());
        primeiro = faixa.NumeroInicial;
        ultimo = faixa.NumeroFinal;
    }
    // Both ends must lie within the limits and may be equal, which is a range of one number. With
    // limits 1 to 999, 500 to 500 passes, while 0 to 10, 990 to 1000 and 20 to 10 are refused.
    if (!(ini >= primeiro && fin <= ultimo && fin >= ini))
        RaiseFieldError(&inicial, estoque::SIntervaloInvalido);
    // The validity is optional. When given, it is compared by day without the time, so a validity
    // on the entry date itself is accepted.
    Field& validade = ds.FieldByName("DataValidade");
    if (!validade.IsNull()
        && validade.AsDateTime().datePart() < dsMestre->FieldByName("DataEntrada").AsDateTime().datePart())
        RaiseFieldErrorFmt(&validade, SValorInvalido, {validade.DisplayLabel()});
    // A changed item must not be found as a duplicate of itself, so its own id is left out of the
    // count. A new item has no stored id yet and uses 0.
    const int id = ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName("Id").AsInteger();
    // Two ranges overlap when each starts no later than the other ends. With 101 to 200 stored,
    // 150 to 250 is caught, since 101 <= 250 and 200 >= 150, while 201 to 300 is not, since 200 >=
    // 201 is false. The count covers the same product in the same entry; numbers used in other
    // entries are looked at on confirmation.
    const bool duplicado = KyScalar(*ds.Connection(), QStringLiteral(R"(
        SELECT COUNT(*)
          FROM EntradaEstoqueItem
         WHERE EntradaEstoque_Id = :Entrada
           AND Produto_Id = :Produto
           AND Id <> :Id
           AND NumeroInicial <= :NumeroFinal
           AND NumeroFinal >= :NumeroInicial)"),
                                    {{"Entrada", dsMestre->FieldByName("Id").AsInteger()},
                                     {"Produto", ds.FieldByName("Produto_Id").AsInteger()},
                                     {"Id", id},
                                     {"NumeroInicial", Variant(ini)},
                                     {"NumeroFinal", Variant(fin)}})
                               .toInt()
                           > 0;
    if (duplicado)
        RaiseFieldError(&inicial, SIntervaloDuplicado);
}

// Makes the menu item follow the state of actManutencaoAIDF. If that action is not found, the item
// is hidden and disabled.
void TFEntradaEstoque::AtualizarMenu()
{
    const QAction* aidf = DM->ActionList.Action(QStringLiteral("actManutencaoAIDF"));
    mniManutencaoAIDF->setVisible(aidf && aidf->isVisible());
    mniManutencaoAIDF->setEnabled(aidf && aidf->isVisible() && aidf->isEnabled());
}

void TFEntradaEstoque::navMestreLocalizarClick()
{
    TEntradaEstoque e;
    // A cancelled search leaves the current filter, and so the entry on screen, as it was.
    if (GetBusca().EntradaEstoque(e))
        Filtrar(dsMestre, QStringLiteral("EntradaEstoque.Id = ") + QString::number(e.Id));
}

void TFEntradaEstoque::edtSeccionamento_CodigoButtonClick()
{
    TSeccionamento s;
    // The pick fills the same three columns as typing the code does, so the stored id and the
    // displayed code and name stay in step.
    if (GetBusca().SeccionamentoAdm(s, true))
        PreencherDaBusca(*dsMestre, {{"Seccionamento_Id", Variant(s.Id)},
                                     {"Seccionamento_Codigo", Variant(s.Codigo)},
                                     {"Seccionamento_Nome", Variant(s.Nome)}});
}

void TFEntradaEstoque::edtFornecedor_IdButtonClick()
{
    TFornecedor f;
    if (GetBusca().Fornecedor(f, true))
        PreencherDaBusca(*dsMestre, {{"Fornecedor_Id", Variant(f.Id)}, {"Fornecedor_Nome", Variant(f.Nome)}});
}

// Opens the product search from the grid's ellipsis button. The column is tested first, so on
// another column the search window does not open.
void TFEntradaEstoque::grdItemEditButtonClick()
{
    TProduto p;
    if (!BuscaNaColuna(*grdItem, "Produto_Codigo") || !GetBusca().Produto(p, QString()))
        return;
    // setText needs the row in edit state; on a confirmed entry the guard on BeforeEdit raises its
    // error here, before the product changes.
    dsItem->EnsureEditing();
    // The pick passes the typed code's checks.
    dsItem->FieldByName("Produto_Codigo").setText(p.Codigo);
}

void TFEntradaEstoque::mniManutencaoAIDFClick()
{
    // The state is worked out again and tested, so the command obeys the action's current
    // permission even if the menu was last refreshed earlier.
    AtualizarMenu();
    if (!mniManutencaoAIDF->isEnabled())
        return;
    VerificarRegistro();
    ExecutarCadAIDF(entradaAtual());
    // The dialog writes through its own dataset, so the items shown here are stale until read
    // again. They may be closed if their page is not open.
    if (dsItem->Active())
        dsItem->RefreshAll();
}

// Shows the given items in an error window under the reason Motivo. Returns false without showing
// anything when there are none, and true after showing them. Passagens selects the wider column
// set, which adds company, model and series.
bool TFEntradaEstoque::listar(const std::vector<TItemConfirmacao>& Itens, int Largura, int Altura,
                              const QString& Motivo, bool Passagens)
{
    if (Itens.empty())
        return false;
    using I = TItemConfirmacao;
    // Each entry gives a column's name, type, size, label and width and the member it is read
    // from. The tables are static, so they are built once, on first use.
    static const TKyColunasLista<I> passagens{
        {"Codigo", ftString, 20, "Código", 6, &I::Codigo},
        {"Descricao", ftString, 100, "Descrição", 30, &I::Descricao},
        {"Empresa", ftString, 10, "Empresa", 6, &I::Empresa},
        {"Modelo", ftString, 10, "Modelo", 10, &I::Modelo},
        {"Serie", ftString, 5, "Série", 5, &I::Serie},
        {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8, &I::NumeroInicial},
        {"NumeroFinal", ftLargeint, 0, "Nº final", 8, &I::NumeroFinal},
    };
    static const TKyColunasLista<I> outros{
        {"Codigo", ftString, 20, "Código", 8, &I::Codigo},
        {"Descricao", ftString, 100, "Descrição", 40, &I::Descricao},
        {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8, &I::NumeroInicial},
        {"NumeroFinal", ftLargeint, 0, "Nº final", 8, &I::NumeroFinal},
    };
    // The rows are copied into an in-memory dataset because the window shows a dataset, not a
    // vector.
    TKyClientDataSet lista;
    (Passagens ? passagens : outros).Carregar(lista, Itens);
    MsgDadosErro(&lista, Largura, Altura, Motivo);
    return true;
}

// Confirms the current entry. The three listings before Confirmar are early refusals that show the
// user which items are wrong; each one ends the method with the entry unconfirmed. Their order
// matters to the user, since just the first kind of problem found is shown.
void TFEntradaEstoque::mniConfirmarClick()
{
    VerificarRegistro();
    const int id = entradaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    TConfirmacaoEntrada confirmacao(*dsMestre->Connection());
    // Checked before the question, so that the user is not asked about an entry that cannot be
    // confirmed.
    confirmacao.Verificar(id);
    // No is the default button, so pressing Enter by habit does not confirm the entry.
    if (MessageDlgDef(estoque::SConfirmarRegistro, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // Checked again, because the entry may have changed while the question was open.
    confirmacao.Verificar(id);
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(estoque::SAguardeProcessando);
    // The wait window is closed before any list or error appears, so that it does not stay over
    // them.
    const auto fechar = [&espera] { espera.Close(); };
    if (const auto itens = confirmacao.ForaDePacotesInteiros(id); !itens.empty()) {
        fechar();
        listar(itens, 500, 300, SForaDaEmbalagem, false);
        return;
    }
    if (const auto itens = confirmacao.NumerosExistentes(id); !itens.empty()) {
        fechar();
        listar(itens, 450, 300, SJaNoSistema, false);
        return;
    }
    if (const auto itens = confirmacao.PassagensRegistradas(id); !itens.empty()) {
        fechar();
        listar(itens, 600, 300, SNoArquivoDePassagens, true);
        return;
    }
    TConfirmacaoEntrada::TResultado r;
    try {
        // The callback lets the wait window refresh while the work is going on, and its cancel
        // button is the one enabled above.
        r = confirmacao.Confirmar(id, [&espera] { espera.Update(true); });
    } catch (...) {
        // On an error the wait window goes away, an open edit is cancelled and the entry is read
        // again, so the screen shows the stored state. The rethrow leaves the reporting of the
        // error to the caller.
        fechar();
        if (dsMestre->IsEditing())
            dsMestre->Cancel();
        dsMestre->RefreshRecord();
        throw;
    }
    fechar();
    dsMestre->RefreshRecord();
    // The numbers can be taken between the check above and the confirming, so Confirmar may still
    // return without having confirmed. The numbers it found are then listed as in that earlier
    // check.
    if (!r.Confirmada)
        listar(r.Existentes, 450, 300, SJaNoSistema, false);
}

// Changes the validity of the current item, also on a confirmed entry. Without permission, a
// stored entry or an item to act on, it returns without a message.
void TFEntradaEstoque::navItemAlterarValidadeClick()
{
    if (!DM->ActionList.Permitido("actAlterarValidade") || entradaAtual() == 0 || !dsItem->Active()
        || dsItem->IsEmpty())
        return;
    TDateTime data = dsItem->FieldByName("DataValidade").AsDateTime();
    // An item without a validity offers today's date as the starting value. Nothing is saved
    // unless the dialog is accepted.
    if (data.isZero())
        data = TDateTime::today();
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Alterar data de caixa"), QStringLiteral("Data"), data))
        return;
    // Through a dataset of its own: the item of a confirmed entry keeps every other column.
    TKyZDataSet item;
    // dsItem cannot be used for this write, because its BeforeEdit and BeforeUpdate guards raise
    // an error once the entry is confirmed. This dataset has no such guards, and its description
    // has no writable column besides DataValidade.
    item.setConnection(dsItem->Connection());
    item.setIdField(QStringLiteral("Id"));
    item.Metadata().Describe(
        {.TableName = "EntradaEstoqueItem", .Filter = "EntradaEstoqueItem.Id = :Item_Id"},
        {{.FieldName = "Id", .Origin = "EntradaEstoqueItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
         {.FieldName = "DataValidade",
          .Origin = "EntradaEstoqueItem.DataValidade",
          .DataType = ftDate,
          .DisplayLabel = "Validade",
          .Flags = kGravadoEntrada}});
    // The parameter is named in the filter, so it needs its value before Open. It limits the
    // dataset to the one item selected in the grid.
    item.Params().Add(QStringLiteral("Item_Id")).setValue(dsItem->FieldByName("Id").Value());
    item.Open();
    // The item may have been deleted since the grid was loaded, in which case there is nothing to
    // edit.
    if (item.IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    item.Edit();
    // The time part is dropped, as the column holds a date.
    item.FieldByName("DataValidade").setAsDateTime(data.datePart());
    item.Post();
    // The change was saved outside dsItem, so the grid shows the old date until this reads the
    // items again.
    dsItem->RefreshAll();
}

// Shows one entry read-only in a query window. It takes the id and DM's connection and uses none
// of the form's datasets, so it does not depend on which entry the form has current. The left
// joins let the entry appear even when its section or supplier row is not found.
void TFEntradaEstoque::ClassDetalhesEntradaEstoque(int EntradaEstoque_Id, const QString& Titulo,
                                                   const QString& SubTitulo)
{
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral(R"(
        SELECT EntradaEstoque.Id, EntradaEstoque.Numero, EntradaEstoque.DataEntrada, EntradaEstoque.HoraEntrada,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento,
               CONCAT(Fornecedor.Id, ' - ', Fornecedor.Nome) AS Fornecedor,
               )") + estoque::SqlUsuarioConfirmacao("EntradaEstoque", QStringLiteral("EntradaEstoque.Id"))
                                   + QStringLiteral(R"( AS Usuario
          FROM EntradaEstoque
          LEFT JOIN Seccionamento ON Seccionamento.Id = EntradaEstoque.Seccionamento_Id
          LEFT JOIN Pessoa AS Fornecedor ON Fornecedor.Id = EntradaEstoque.Pessoa_Id_Fornecedor
         WHERE EntradaEstoque.Id = :Id)"),
                               {{"Id", EntradaEstoque_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    // The names on the left must match the columns and aliases of the query above; the texts on
    // the right are the labels shown to the user.
    estoque::RotularCampos(*q, {{"Id", "Id"},
                                {"Numero", "Número"},
                                {"DataEntrada", "Data entrada"},
                                {"HoraEntrada", "Hora entrada"},
                                {"Seccionamento", "Seccionamento"},
                                {"Fornecedor", "Fornecedor"},
                                {"Usuario", "Usuário entrada"}});
    ConsultaRegistroDlg(q.get(), 400, 300, Titulo, SubTitulo);
}

TFEntradaEstoque* ExibirEntradaEstoque()
{
    return ShowForm<TFEntradaEstoque>(nullptr);
}
