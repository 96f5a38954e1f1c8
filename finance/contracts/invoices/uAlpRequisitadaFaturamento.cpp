/*
 * Screen for the invoices of a contract's requested vouchers: it gathers the vouchers, works out
 * the value, applies the client's credits, approves the invoice, keeps its receivable titles and
 * prints it. The constructor builds the wizard pages and wires the events, Preparar describes the
 * SQL of the datasets, and FormCreate opens the master with no invoice until a filter picks one.
 * Most changes end in AtualizarValorFatura, which recalculates the invoice, rereads the master
 * record and repaints the totals panel. Credits live in two places, those linked in the database
 * and those in Creditos awaiting approval, and Credito() adds the two. Two free functions at the
 * end open the screen on an existing invoice or on one just generated.
 */
#include "uAlpRequisitadaFaturamento.h"

#include "Contratos.h"
#include "DataModule.h"
#include "Faturas.h"
#include "ImpressaoFaturaAlp.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "ParcelasContaReceber.h"
#include "Requisicoes.h"
#include "TextPrint.h"
#include "uAbridores.h"
#include "uBaseFat.h"
#include "uBilhetes.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uContContasRecDlg.h"
#include "uContratoDigitado.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"
#include "uRSImprimirZeos.h"
#include "uRepasseTitulos.h"
#include "uServicos.h"

#include <QAction>
#include <QMenu>

namespace alpFaturamento {

// Flags of the columns the user's work writes on insert and on edit, with history. ValorFatura is
// described without ffHistory, so its recalculations stay outside this set.
const TKyMetaFieldFlags kAuditado = ffInsert | ffModify | ffHistory;

// Compares situation texts without regard to case: "PENDENTE" equals "Pendente". Spaces and
// accents still count, so "Pendente " with a trailing space is another text.
bool mesmo(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace alpFaturamento

// The order matters here: the details come first because the pages take their data sources, then
// the pages, whose .Into entries fill the widget pointers, and only then the lines that use those
// pointers.
TFAlpRequisitadaFaturamento::TFAlpRequisitadaFaturamento(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FAlpRequisitadaFaturamento"));
    setWindowTitle(QStringLiteral("Faturamento de requisições por ALP"));
    // The form deletes itself when closed, so a pointer returned by the opening functions at the
    // end is valid only until then, and nobody else may delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(780, 560);
    // The vouchers hang from the invoice by RequisitadaFatura_Id, while the titles and the
    // differences use Fatura_Id. The names must match the columns described for each dataset.
    dsItens = CriarDetalhe("Itens", dtsItens, QStringLiteral("RequisitadaFatura_Id"));
    dsTitulos = CriarDetalhe("Titulos", dtsTitulos, QStringLiteral("Fatura_Id"));
    dsDiferencas = CriarDetalhe("Diferencas", dtsDiferencas, QStringLiteral("Fatura_Id"));
    // Builds a display row bound to a field of the page's source. A null caption is for a field
    // that completes the one at its left, as the user's name does next to the approval moment.
    const auto leitura = [](const char* nome, const char* campo, const char* rotulo, int largura, bool aoLado) {
        return LinhaLeitura(
            {.Kind = ckEdit, .Name = nome, .Field = campo, .Caption = rotulo, .Width = largura, .Beside = aoLado});
    };
    // Builds a display row with no field: these values are not columns of a dataset, so the box
    // stays as it is until atualizarPainel writes to it through the pointer stored in membro.
    const auto painel = [](const char* nome, const char* rotulo, const char* formato, bool aoLado, TKyEdit** membro) {
        return LinhaLeitura({.Kind = ckEdit,
                             .Name = nome,
                             .Caption = rotulo,
                             .Width = 12,
                             .Beside = aoLado,
                             .DataType = dtCurrency,
                             .DisplayFormat = formato,
                             .Into = membro});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Geração de fatura de alp requisitada.",
        .Rows = {
            leitura("edtId", "Id", "Ident.", 8, false),
            leitura("edtNumero", "Numero", "Número", 8, true),
            {.Kind = ckDatePicker, .Name = "dtpDataFatura", .Field = "DataFatura", .Caption = "Data da fatura",
             .Width = 12, .Beside = true},
            leitura("edtSituacao", "Situacao", "Situação", 10, true),
            leitura("edtValorFatura", "ValorFatura", "Valor da fatura", 12, true),
            leitura("edtAprovadaEm", "AprovadaEm", "Aprovação", 18, false),
            leitura("edtNomeUsuario", "NomeUsuario", nullptr, 0, true),
            leitura("edtCanceladaEm", "CanceladaEm", "Cancelamento", 12, false),
            leitura("edtCanceladaPor", "CanceladaPor", nullptr, 20, true),
            leitura("edtCanceladaObs", "CanceladaObs", nullptr, 0, true),
            {.Kind = ckGroup, .Name = "grpContrato", .Caption = "  Contrato  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Field = "Contrato_Numero", .Caption = "Número",
                 .Width = 10, .OnButtonClick = [this](QObject*) { edtContrato_NumeroButtonClick(); },
                 .Into = &edtContrato_Numero},
                leitura("edtContrato_Id", "Contrato_Id", "Identificação", 8, true),
                // The contract's approval is a moment: its date and its time.
                leitura("edtContrato_AprovadoEm", "Contrato_AprovadoEm", "Aprovado em", 18, true),
                leitura("edtContrato_AprovadoPor", "Contrato_AprovadoPor", "Aprovado por", 0, true),
                leitura("edtContrato_Cliente_Id", "Contrato_Cliente_Id", "Cliente", 8, false),
                leitura("edtContrato_Cliente_Nome", "Contrato_Cliente_Nome", nullptr, 0, true),
                leitura("edtContrato_Empresa_Id", "Contrato_Empresa_Id", "Empresa", 8, false),
                leitura("edtContrato_Empresa_Nome", "Contrato_Empresa_Nome", nullptr, 0, true),
                leitura("edtContrato_Acrescimo", "Contrato_Acrescimo", "Acréscimo", 9, false),
                leitura("edtContrato_TipoAcrescimo", "Contrato_TipoAcrescimo", nullptr, 8, true),
                leitura("edtContrato_Desconto", "Contrato_Desconto", "Desconto", 9, true),
                leitura("edtContrato_TipoDesconto", "Contrato_TipoDesconto", nullptr, 8, true),
                leitura("edtContrato_TaxaAgenciamento", "Contrato_TaxaAgenciamento", "Tx. agenciamento", 10, true),
            }},
            {.Kind = ckGroup, .Name = "grpPagamento", .Caption = "  Pagamento  ", .Rows = {
                leitura("edtPlanoPagto_Id", "PlanoPagto_Id", "Plano de pagamento", 6, false),
                leitura("edtPlanoPagto_Descricao", "PlanoPagto_Descricao", nullptr, 0, true),
                leitura("edtTipoDocumento_Id", "TipoDocumento_Id", "Tipo de documento", 6, true),
                leitura("edtTipoDocumento_Descricao", "TipoDocumento_Descricao", nullptr, 0, true),
            }},
        }});
    // The page pointer is kept because AssistenteActivePageChanging compares the destination with
    // it to recalculate the invoice on entry. In the panel, Desconto and Acréscimo carry a percent
    // format, so FTotais must hand them over as rates, not as amounts of money.
    pagItens = MontarPagina(this, {.Name = "pagItens", .Title = "Alp requisitada",
        .Subtitle = "Alps que irão compor a fatura.", .Source = dtsItens, .Rows = {
            {.Kind = ckNavigator, .Name = "navItens", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel,
                                                                  nbsRefresh}},
            LinhaBotao({.Name = "btnVisualizarItens", .Caption = "Vizualizar ítens", .Beside = true,
                        .Into = &btnVisualizarItens},
                       [this] { btnVisualizarItensClick(); }),
            LinhaBotao({.Name = "btnIncluirCredito", .Caption = "Incluir crédito", .Beside = true,
                        .Into = &btnIncluirCredito},
                       [this] { IncluirCredito(); }),
            LinhaBotao({.Name = "btnExcluirCredito", .Caption = "Excluir crédito", .Beside = true,
                        .Into = &btnExcluirCredito},
                       [this] { ExcluirCredito(false); }),
            {.Kind = ckGrid, .Name = "grdItens", .Into = &grdItens},
            painel("edtTotalFatura", "Total da fatura", "#,##0.00", false, &edtTotalFatura),
            painel("edtDesconto", "Desconto", "#,##0.00%", true, &edtDesconto),
            painel("edtAcrescimo", "Acréscimo", "#,##0.00%", true, &edtAcrescimo),
            painel("edtSubTotal", "Sub-total", "#,##0.00", true, &edtSubTotal),
            painel("edtAgenciamento", "Agenciamento", "#,##0.00", true, &edtAgenciamento),
            painel("edtCredito", "Crédito", "#,##0.00", false, &edtCredito),
            painel("edtTaxaEmbarque", "Taxa de Embarque", "#,##0.00", true, &edtTaxaEmbarque),
            painel("edtSeguro", "Seguro", "#,##0.00", true, &edtSeguro),
            painel("edtTotalReter", "Total a reter", "#0.00", true, &edtTotalReter),
            painel("edtComissao", "Comissão", "#0.00", true, &edtComissao),
        }});
    // The titles are not typed here: btnAlterar and btnDiferencaTitulo lead to the routines that
    // change them, each after checking that the invoice is pending.
    pagTitulos = MontarPagina(this, {.Name = "pagTitulos", .Title = "Contas a receber",
        .Subtitle = "Promove a geração de títulos de contas a receber referente ao contrato", .Source = dtsTitulos,
        .Rows = {
            leitura("edtTitulosPlano", "PlanoPagto_Descricao", "Plano de pagamento", 0, false),
            LinhaBotao({.Name = "btnAlterar", .Caption = "&Alterar", .Into = &btnAlterar},
                       [this] { btnAlterarClick(); }),
            LinhaBotao({.Name = "btnAtualizarTitulos", .Caption = "Atualizar", .Beside = true},
                       [this] { dsTitulos->Refresh(); }),
            LinhaBotao({.Name = "btnMenuTitulos", .Caption = "Menu", .Beside = true, .Into = &btnMenuTitulos}, [this] {
                // popTitulos is created further down, after the pages. That works because the
                // lambda captures this and reads the member at the click, not when the button is
                // built. The menu opens at the button's lower left corner.
                popTitulos->exec(btnMenuTitulos->mapToGlobal(QPoint(0, btnMenuTitulos->height())));
            }),
            LinhaBotao({.Name = "btnDiferencaTitulo", .Caption = "Acréscimos ou descontos do título", .Beside = true,
                        .Into = &btnDiferencaTitulo},
                       [this] { btnDiferencaTituloClick(); }),
            {.Kind = ckGrid, .Name = "grdTitulos", .Into = &grdTitulos},
        }});
    pagDiferencas = MontarPagina(this, {.Name = "pagDiferencas", .Title = "Diferenças",
        .Subtitle = "Acréscimos ou descontos aplicados aos títulos da fatura.", .Source = dtsDiferencas, .Rows = {
            {.Kind = ckGrid, .Name = "grdDiferencas", .Into = &grdDiferencas},
        }});
    // clang-format on
    grdTitulos->setReadOnly(true);
    // Grids for reading only, like the one of the titles: an edit made in the cell would go round
    // the checks made by the buttons' methods.
    grdDiferencas->setReadOnly(true);
    // The ellipsis button of the Alp_Id column raises OnEditButtonClick, which the handler below
    // turns into the voucher search. The column also accepts an id typed by hand, which follows
    // the dataset's own path through BeforeUpdate.
    grdItens->SetButtonStyle(QStringLiteral("Alp_Id"), cbsEllipsis);
    // The key "AbrirAlp" is looked up again in btnVisualizarItensClick, so both places must use
    // the same text.
    VincularServico<IAbrirAlp>(btnVisualizarItens, QStringLiteral("AbrirAlp"));
    FEventosAlp.Ligar(grdItens, &TDBGrid::OnEditButtonClick, [this](TDBGrid&) {
        try {
            buscarAlp();
        } catch (...) {
            // The search and the inclusion report refusals by throwing. They are caught here and
            // shown, because Qt does not support an exception leaving an event handler.
            HandleControlException();
        }
    });
    // Needs the pointers filled by the .Into entries of pagItens, so it cannot move above that
    // page.
    for (TKyEdit* e : {edtTotalFatura, edtDesconto, edtAcrescimo, edtSubTotal, edtAgenciamento, edtCredito,
                       edtTaxaEmbarque, edtSeguro, edtTotalReter, edtComissao})
        e->setAlignment(TAlignment::Right);

    // The form is the menu's parent, so Qt destroys the menu and its action along with it.
    popTitulos = new QMenu(this);
    popTitulos->setObjectName(QStringLiteral("popTitulos"));
    mniImprimirRecibo = popTitulos->addAction(QStringLiteral("Imprimir recibo"));
    mniImprimirRecibo->setObjectName(QStringLiteral("mniImprimirRecibo"));
    FEventosAlp.Conectar(mniImprimirRecibo, &QAction::triggered, this, [this] { mniImprimirReciboClick(); });

    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // The approve, cancel and return commands are kept in members because vincularAcoes hands them
    // to the shared routine that follows the invoice's situation.
    mniAprovarFatura = AdicionarComandoMenu("mniAprovarFatura", "Aprovar fatura", [this] { mniAprovarFaturaClick(); });
    mniCancelarFatura =
        AdicionarComandoMenu("mniCancelarFatura", "Cancelar fatura", [this] { mniCancelarFaturaClick(); });
    mniImprimir = AdicionarComandoMenu("mniImprimir", "Imprimir", [this] { ImprimirFatura(); });
    mniVoltarPendente =
        AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
    popMestre->insertSeparator(mniSepAjuda);

    // Only a pending invoice is changed; its vouchers and titles likewise.
    LigarMestreFatura(
        FEventosAlp, *dsMestre, FMestreEmAtualizacao, [this] { VerificarSituacao(); },
        [](SqlConnection& c, int id) {
            // Clears what hangs from the invoice with this id. The item rows are deleted, but the
            // credit rows are only detached: they are the client's credits, and deleting them
            // would lose the amount instead of leaving it free for another invoice.
            KyExecSQL(c, QStringLiteral("DELETE FROM RequisitadaFaturaItem WHERE RequisitadaFatura_Id = :Id"),
                      {{"Id", id}});
            KyExecSQL(c,
                      QStringLiteral("UPDATE RequisitadaFaturaCredito SET Fatura_Id = NULL"
                                     " WHERE Fatura_Id = :Id"),
                      {{"Id", id}});
        });
    // The check sits in the Before events so that an exception from it stops the insertion, edit
    // or deletion before the dataset changes state.
    FEventosAlp.Ligar(dsItens, &DataSet::BeforeInsert, [this](DataSet&) { VerificarSituacao(); });
    FEventosAlp.Ligar(dsItens, &DataSet::BeforeEdit, [this](DataSet&) { VerificarSituacao(); });
    FEventosAlp.Ligar(dsItens, &DataSet::BeforeDelete, [this](DataSet&) { VerificarSituacao(); });
    // A voucher typed by id goes through the checks of one picked in the search, in the post's
    // own transaction.
    FEventosAlp.Ligar(dsItens->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        // A deletion has no voucher to validate. For an insertion or an edit the item's own id
        // goes along with the voucher's, so that the check can tell this row from the other items.
        if (kind != ukDelete)
            VerificarAlpFatura(*dsItens->Connection(), FaturaAtual(),
                               dsItens->FieldByName(QStringLiteral("Alp_Id")).AsInteger(),
                               dsItens->FieldByName(QStringLiteral("Id")).AsInteger());
    });
    // The refresh comes first because number, requisition, operation date and value are read-only
    // columns brought by joins and a subexpression: after typing just the voucher's id, the row
    // gets them only when read again. The total is then recalculated from the stored items.
    FEventosAlp.Ligar(dsItens, &DataSet::AfterPost, [this](DataSet&) {
        dsItens->Refresh();
        AtualizarValorFatura();
    });
    // A voucher taken off frees the credits offered against the former total.
    FEventosAlp.Ligar(dsItens, &DataSet::AfterDelete, [this](DataSet&) {
        // With true, ExcluirCredito asks nothing and skips its own recalculation, which is left to
        // the next line and so happens once.
        ExcluirCredito(true);
        AtualizarValorFatura();
    });
    // Runs whenever the master's data changes, including a move to another invoice, so the
    // commands follow the record on screen.
    FEventosAlp.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) { vincularAcoes(); });
}

TFAlpRequisitadaFaturamento::~TFAlpRequisitadaFaturamento() = default;

void TFAlpRequisitadaFaturamento::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // Each page names its dataset and the actions the wizard takes on it. The master has no open
    // or close action since it is opened below and stays open across pages; the differences have
    // no post because their grid is for reading.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItens, {dsItens}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagTitulos, {dsTitulos}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagDiferencas, {dsDiferencas}, {paOpen, paClose});
    // Preparar must come before Open, since the SELECT is made from the metadata described there.
    // The first filter, "Fatura.Id IS NULL", matches no stored invoice, so the screen starts empty
    // and Filtrar later replaces it.
    Preparar();
    dsMestre->Open();
}

// Describes the columns, joins and order of the four datasets. The computed expressions are held
// in local byte arrays because .Origin takes a plain character pointer: the arrays must stay alive
// while Describe reads them.
void TFAlpRequisitadaFaturamento::Preparar()
{
    using namespace alpFaturamento;
    TFBaseAssDBMap::Preparar();
    // Text typed in Contrato_Numero is not stored as it is: it goes to ContratoSetText, which
    // looks for the contract and sets the invoice's fields from it.
    const auto contrato = [this](Field&, const QString& texto) { ContratoSetText(texto); };
    // Sum of the vouchers' values, correlated with the invoice of the outer row. With vouchers of
    // 100.00 and 250.50 it gives 350.50; with none, SUM returns null and IFNULL makes it 0.
    const QByteArray subTotal = QStringLiteral("(SELECT IFNULL(SUM(%1), 0) FROM RequisitadaFaturaItem SubItem WHERE"
                                               " SubItem.RequisitadaFatura_Id = Fatura.Id)")
                                    .arg(SqlValorAlp(QStringLiteral("SubItem.ALP_Id")))
                                    .toUtf8();
    // The same value expression as in the subtotal, now on the item's own column, so the Valor
    // column of the grid adds up to SubTotalFatura. Change both together.
    const QByteArray valorItem = SqlValorAlp(QStringLiteral("RequisitadaFaturaItem.ALP_Id")).toUtf8();
    // Sums an expression over every ticket line of every voucher on the invoice. The inner join
    // gives one row per item and line, so a voucher without lines adds nothing, and an invoice
    // without items gives 0.
    const auto linhas = [](const char* expr) {
        return QStringLiteral("(SELECT IFNULL(SUM(%1), 0) FROM RequisitadaFaturaItem SomaItem JOIN AlpPassagem"
                              " SomaLinha ON SomaLinha.ALP_Id = SomaItem.ALP_Id WHERE SomaItem.RequisitadaFatura_Id ="
                              " Fatura.Id)")
            .arg(QLatin1String(expr))
            .toUtf8();
    };
    // Tax per ticket times quantity, added line by line. Lines of 2 tickets at 5.00 and 3 at 4.00
    // give 10.00 + 12.00 = 22.00. The inner IFNULL makes a line with no tax count as 0, and the
    // insurance below follows the same rule.
    const QByteArray taxa = linhas("SomaLinha.Quantidade * IFNULL(SomaLinha.TaxaEmbarque, 0)");
    const QByteArray seguro = linhas("SomaLinha.Quantidade * IFNULL(SomaLinha.Seguro, 0)");
    const QByteArray quantidade = linhas("SomaLinha.Quantidade");
    // In the description that follows, FaturaCancel is joined by the highest ID among the
    // invoice's cancellations: joining them all would repeat the invoice once for each time it was
    // cancelled. Usuarios is joined three times under different aliases, for who approved the
    // contract, who approved the invoice and who cancelled it. Columns from these joins are for
    // reading; the subtotal, tax, insurance, credit and quantity are computed at each read, so
    // they go stale until the record is refreshed.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Fatura",
        .Joins = "LEFT JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id"
                 " LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente"
                 " LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa"
                 " LEFT JOIN Usuarios UsuarioContrato ON UsuarioContrato.IdUser = Contrato.Usuario_Id_AprovadoPor"
                 " LEFT JOIN FaturaCancel ON FaturaCancel.ID = (SELECT MAX(c.ID) FROM FaturaCancel c"
                 "   WHERE c.Fatura_Id = Fatura.Id)"
                 " LEFT JOIN Usuarios UsuarioCancel ON UsuarioCancel.IdUser = FaturaCancel.Usuario_Id"
                 " LEFT JOIN TipoDocumento ON TipoDocumento.Id = Fatura.TipoDocumento_Id"
                 " LEFT JOIN PlanoPagto ON PlanoPagto.Id = Fatura.PlanoPagto_Id"
                 " LEFT JOIN Usuarios UsuarioFatura ON UsuarioFatura.IdUser = Fatura.Usuario_Id_AprovadoPor",
        .Filter = "Fatura.Id IS NULL", .Order = "Fatura.Id, Contrato.Id"}, {
        {.FieldName = "Id", .Origin = "Fatura.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Numero", .Origin = "Fatura.Numero", .DataType = ftInteger, .Flags = kAuditado},
        {.FieldName = "DataFatura", .Origin = "Fatura.DataFatura", .DataType = ftDate, .DefaultValue = "{Date}",
         .Flags = kAuditado},
        {.FieldName = "ValorFatura", .Origin = "Fatura.ValorTotal", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DefaultValue = 0, .Flags = ffInsert | ffModify},
        {.FieldName = "SubTotalFatura", .Origin = subTotal.constData(), .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Total", .Flags = ffReadOnly},
        {.FieldName = "TaxaEmbarque", .Origin = taxa.constData(), .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Taxa de Embarque", .Flags = ffReadOnly},
        {.FieldName = "Seguro", .Origin = seguro.constData(), .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Seguro", .Flags = ffReadOnly},
        {.FieldName = "RequisitadaFaturaCredito_Valor",
         .Origin = "(SELECT IFNULL(SUM(RequisitadaFaturaCredito.Valor), 0) FROM RequisitadaFaturaCredito WHERE"
                   " RequisitadaFaturaCredito.Fatura_Id = Fatura.Id)",
         .DataType = ftCurrency, .Flags = ffReadOnly},
        {.FieldName = "QtdPassagemRequisitada", .Origin = quantidade.constData(), .DataType = ftInteger,
         .Flags = ffReadOnly},
        {.FieldName = "Situacao", .Origin = "Fatura.StatusFatura", .DataType = ftString, .DefaultValue = "Pendente",
         .Flags = kAuditado},
        {.FieldName = "Contrato_Id", .Origin = "Fatura.Contrato_Id", .DataType = ftInteger, .Flags = kAuditado},
        {.FieldName = "Contrato_Tipo", .Origin = "Contrato.TipoContrato", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Contrato_Numero", .Origin = "Contrato.Numero", .DataType = ftInteger,
         .DisplayLabel = "Contrato", .Flags = ffRequired, .OnSetText = contrato},
        {.FieldName = "Contrato_Responsavel_Id", .Origin = "Contrato.Seccionamento_Id_Responsavel",
         .DataType = ftInteger, .Flags = ffHide},
        {.FieldName = "Contrato_AprovadoEm", .Origin = "Contrato.AprovadoEm", .DataType = ftDate,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_AprovadoPor", .Origin = "UsuarioContrato.Nome", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_Acrescimo", .Origin = "Contrato.Acrescimo", .DataType = ftFloat,
         .DisplayFormat = "#,##0.00%", .Flags = ffReadOnly},
        {.FieldName = "Contrato_Desconto", .Origin = "Contrato.Desconto", .DataType = ftFloat,
         .DisplayFormat = "#,##0.00%", .Flags = ffReadOnly},
        {.FieldName = "Contrato_TipoAcrescimo", .Origin = "Contrato.TipoAcrescimo", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_TipoDesconto", .Origin = "Contrato.TipoDesconto", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_TaxaAgenciamento", .Origin = "Contrato.TaxaAgenciamento", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .Flags = ffReadOnly},
        {.FieldName = "Contrato_Cliente_Id", .Origin = "Cliente.Id", .DataType = ftInteger, .Flags = ffReadOnly},
        {.FieldName = "Contrato_Cliente_Nome", .Origin = "Cliente.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do cliente", .Flags = ffReadOnly},
        {.FieldName = "Contrato_Empresa_Id", .Origin = "Empresa.Id", .DataType = ftInteger, .Flags = ffReadOnly},
        {.FieldName = "Contrato_Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString,
         .DisplayLabel = "Descrição da empresa", .Flags = ffReadOnly},
        {.FieldName = "PlanoPagto_Id", .Origin = "Fatura.PlanoPagto_Id", .DataType = ftInteger, .Flags = kAuditado},
        {.FieldName = "PlanoPagto_Descricao", .Origin = "PlanoPagto.Descricao", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "TipoDocumento_Id", .Origin = "Fatura.TipoDocumento_Id", .DataType = ftInteger,
         .Flags = kAuditado},
        {.FieldName = "TipoDocumento_Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Usuario_Id_AprovadoPor", .Origin = "Fatura.Usuario_Id_AprovadoPor", .DataType = ftInteger,
         .DisplayLabel = "Aprovado por", .Flags = kAuditado},
        {.FieldName = "NomeUsuario", .Origin = "UsuarioFatura.Nome", .DataType = ftString,
         .DisplayLabel = "Aprovado por", .Flags = ffReadOnly},
        {.FieldName = "AprovadaEm", .Origin = "Fatura.AprovadoEm", .DataType = ftDateTime,
         .DisplayLabel = "Aprovado em", .Flags = kAuditado},
        {.FieldName = "CanceladaPor", .Origin = "UsuarioCancel.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "CanceladaEm", .Origin = "FaturaCancel.DataCancel", .DataType = ftDate, .Flags = ffReadOnly},
        {.FieldName = "CanceladaObs", .Origin = "FaturaCancel.Obs", .DataType = ftString, .Flags = ffReadOnly},
    });
    // Alp.Numero is text, and the CAST sorts it as a number: "9" comes before "10", where text
    // order would put "10" first. The left joins keep an item in the list even if its voucher or
    // requisition is not found. RequisitadaFatura_Id is written on insert only, so an edit does
    // not move an item to another invoice.
    dsItens->Metadata().Describe({.TableName = "RequisitadaFaturaItem",
        .Joins = "LEFT JOIN Alp ON Alp.Id = RequisitadaFaturaItem.ALP_Id"
                 " LEFT JOIN Requisicao ON Requisicao.Id = Alp.Requisicao_Id",
        .Order = "CAST(Alp.Numero AS UNSIGNED)"}, {
        {.FieldName = "Id", .Origin = "RequisitadaFaturaItem.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "RequisitadaFatura_Id", .Origin = "RequisitadaFaturaItem.RequisitadaFatura_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffHistory | ffHide},
        {.FieldName = "Alp_Id", .Origin = "RequisitadaFaturaItem.ALP_Id", .DataType = ftInteger,
         .DisplayLabel = "Identificação", .DisplayWidth = 15, .Flags = kAuditado | ffRequired},
        {.FieldName = "Alp_Numero", .Origin = "Alp.Numero", .DataType = ftString, .DisplayLabel = "Nº alp",
         .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Requisicao_Numero", .Origin = "Requisicao.NumeroManual", .DataType = ftString,
         .DisplayLabel = "Nº requisição", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Alp_Operacao", .Origin = "Alp.DataOperacao", .DataType = ftDate, .DisplayLabel = "Operação",
         .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Valor", .Origin = valorItem.constData(), .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .DisplayWidth = 12, .Flags = ffReadOnly},
    });
    DescreverTitulosFatura(*dsTitulos, *dsDiferencas);
    // clang-format on
}

// Id of the invoice on screen, or 0 when the master is closed, empty or holds a new record not yet
// saved. The other methods take 0 as "no stored invoice" before going to the database.
int TFAlpRequisitadaFaturamento::FaturaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Credit counted in the invoice: the sum linked in the database, as last read into dsMestre, plus
// the sum of Creditos. With 80.00 linked and 50.00 offered it gives 130.00. A credit must not be
// in both places at once, or it counts twice.
Currency TFAlpRequisitadaFaturamento::Credito() const
{
    const Currency vinculado =
        FaturaAtual() > 0 ? dsMestre->FieldByName(QStringLiteral("RequisitadaFaturaCredito_Valor")).AsCurrency()
                          : Currency();
    return vinculado + SomaCreditos(Creditos);
}

void TFAlpRequisitadaFaturamento::vincularAcoes()
{
    VincularAcoesFatura(mniAprovarFatura, mniCancelarFatura, mniVoltarPendente);
    // The differences of a title are changed in the titles registry, when the user may open it.
    btnDiferencaTitulo->setVisible(static_cast<bool>(Abridor(QStringLiteral("ExibirCadContaReceber"))));
}

// The flag goes along so that the shared check can tell a change by the user from the screen's own
// refresh of the master in AtualizarValorFatura.
void TFAlpRequisitadaFaturamento::VerificarSituacao()
{
    VerificarFaturaPendenteTela(*dsMestre, FaturaAtual(), FMestreEmAtualizacao);
}

// Common path for a number typed in the field and for one picked in the search. Only contracts of
// the type STipoPassagemRequisitada are passed as acceptable.
void TFAlpRequisitadaFaturamento::ContratoSetText(const QString& Texto)
{
    ContratoFaturaSetText(*dsMestre, Texto, {STipoPassagemRequisitada});
}

void TFAlpRequisitadaFaturamento::edtContrato_NumeroButtonClick()
{
    TContrato c;
    // The search is limited to approved contracts of this type. Leaving it without a choice
    // returns before the invoice enters edit mode, so nothing is changed.
    if (!GetBusca().Contrato(c, STipoPassagemRequisitada, SContratoAprovado))
        return;
    // The fields can only be set with the record in edit or insert mode. Edit is skipped if one is
    // already on, and otherwise it raises the master's events and their checks.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    ContratoSetText(QString::number(c.Numero));
}

void TFAlpRequisitadaFaturamento::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base goes first because ToPage is a reference that it may change: the comparison below
    // must look at the page that will really open.
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagItens && FaturaAtual() > 0)
        AtualizarValorFatura();
}

// Recalculates the stored invoice with the current credit and shows the result. The record is
// reread after the calculation and before the panel is painted, because atualizarPainel takes
// ValorFatura and Situacao from dsMestre. It does nothing for an invoice not yet saved.
void TFAlpRequisitadaFaturamento::AtualizarValorFatura()
{
    const int id = FaturaAtual();
    if (id <= 0)
        return;
    FTotais = AtualizarValorFaturaAlp(*dsMestre->Connection(), id, Credito());
    // The former value is kept and put back, rather than setting false, so that a call made while
    // the master is already being updated does not switch the flag off for the outer one.
    const bool mestre = FMestreEmAtualizacao;
    FMestreEmAtualizacao = true;
    dsMestre->RefreshRecord();
    FMestreEmAtualizacao = mestre;
    atualizarPainel();
}

// Paints the panel from three sources: the stored ValorFatura, Credito() and FTotais. It
// calculates no totals itself, so the caller must have filled FTotais for this same invoice
// beforehand.
void TFAlpRequisitadaFaturamento::atualizarPainel()
{
    edtTotalFatura->setAsCurrency(dsMestre->FieldByName(QStringLiteral("ValorFatura")).AsCurrency());
    edtDesconto->setAsCurrency(FTotais.Desconto);
    edtAcrescimo->setAsCurrency(FTotais.Acrescimo);
    edtSubTotal->setAsCurrency(FTotais.SubTotal);
    edtAgenciamento->setAsCurrency(FTotais.Agenciamento);
    edtCredito->setAsCurrency(Credito());
    edtTaxaEmbarque->setAsCurrency(FTotais.TaxaEmbarque);
    edtSeguro->setAsCurrency(FTotais.Seguro);
    edtTotalReter->setAsCurrency(FTotais.Retencao.TotalReter);
    edtComissao->setAsCurrency(FTotais.Retencao.Comissao);
    // The credit can be taken off from here only while the invoice is pending and there is an
    // amount to take off.
    const bool pendente =
        alpFaturamento::mesmo(dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), SFaturaPendente);
    btnExcluirCredito->setEnabled(pendente && Credito() > Currency());
}

// Offers the client's credits to a pending invoice and leaves the panel filled in every case. That
// is why opening or locating an invoice also calls it, even for one already approved, which gets
// the totals without an offer.
void TFAlpRequisitadaFaturamento::IncluirCredito()
{
    const int id = FaturaAtual();
    if (id <= 0)
        return;
    if (alpFaturamento::mesmo(dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), SFaturaPendente)) {
        // The offer receives the invoice's client and its subtotal, the sum of the vouchers as
        // last read into dsMestre.
        const QList<TCreditoFaturaAlp> oferecidos = OferecerCreditos(
            *dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Contrato_Cliente_Id")).AsInteger(),
            dsMestre->FieldByName(QStringLiteral("SubTotalFatura")).AsCurrency());
        if (!oferecidos.isEmpty()) {
            // The new choice replaces the former list instead of adding to it, so accepting the
            // offer twice does not count a credit twice. The recalculation must come after, since
            // it reads Creditos.
            Creditos = oferecidos;
            AtualizarValorFatura();
            return;
        }
    }
    // Reached when the invoice is not pending or no credit was chosen: the totals are only worked
    // out for the panel, and the master record is not reread.
    FTotais = CalcularTotaisFaturaAlp(*dsMestre->Connection(), id, Credito());
    atualizarPainel();
}

// Takes the credits off the invoice, both the linked ones and those in Creditos. Automatico is
// true when a voucher was deleted: no question is asked, and the caller does the recalculation.
void TFAlpRequisitadaFaturamento::ExcluirCredito(bool Automatico)
{
    const int id = FaturaAtual();
    if (id <= 0)
        return;
    // The situation is read from the database and not from dsMestre, so an approval made at
    // another workstation since the record was loaded is noticed.
    if (alpFaturamento::mesmo(SituacaoFatura(*dsMestre->Connection(), id), SFaturaAprovada))
        RaiseError(SMsgFaturaJaConfirmada);
    // The default button is No, and any answer other than Yes leaves the credits as they are.
    if (!Automatico
        && MessageDlgDef(QStringLiteral("Deseja excluir o valor do crédito aplicado ao total da fatura agora?"),
                         mtWarning, {mbYes, mbNo}, mbNo)
               != mrYes)
        return;
    DesvincularCreditos(*dsMestre->Connection(), id, Creditos);
    Creditos.clear();
    if (!Automatico)
        AtualizarValorFatura();
    btnExcluirCredito->setEnabled(false);
}

// Adds a voucher straight to the database, without passing through dsItens. Its AfterPost does not
// run, so the refresh of the grid and the recalculation are repeated here. The two checks come
// first because the routine needs an invoice that exists and has no changes waiting to be saved.
void TFAlpRequisitadaFaturamento::IncluirAlp(int Alp_Id)
{
    VerificarRegistro();
    VerificarSalvar();
    IncluirAlpFatura(*dsMestre->Connection(), FaturaAtual(), Alp_Id);
    dsItens->Refresh();
    AtualizarValorFatura();
}

void TFAlpRequisitadaFaturamento::buscarAlp()
{
    if (!BuscaNaColuna(*grdItens, "Alp_Id"))
        return;
    TAlpRequisitada a;
    const int contrato = dsMestre->FieldByName(QStringLiteral("Contrato_Id")).AsInteger();
    // Only vouchers whose requisition belongs to the invoice's contract are listed. The condition
    // is built from an integer, so no typed text enters the SQL.
    if (!GetBusca().AlpRequisitada(a, QStringLiteral(" Requisicao.Contrato_Id = ") + QString::number(contrato), false))
        return;
    // IncluirAlp inserts its own row. The one the user had open in the grid is dropped first, or
    // it would remain as a second, half-filled item.
    if (dsItens->IsEditing())
        dsItens->Cancel();
    IncluirAlp(a.Id);
}

void TFAlpRequisitadaFaturamento::btnVisualizarItensClick()
{
    if (!dsItens->Active() || dsItens->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    // With no implementation registered for the service the pointer is null and the click has no
    // effect.
    if (const auto abrir = TServico<IAbrirAlp>::Implementacao(QStringLiteral("AbrirAlp")))
        abrir->AbrirAlp(dsItens->FieldByName(QStringLiteral("Alp_Id")).AsString());
}

void TFAlpRequisitadaFaturamento::navMestreLocalizarClick()
{
    TFatura f;
    if (!GetBusca().RequisitadaFatura(f, QStringLiteral("Contrato.TipoContrato = 'Passagem Requisitada' ")))
        return;
    // The credits still waiting belong to the invoice being left: kept, Credito() would add them
    // to the next one. Cancelling the search returns above and keeps them.
    Creditos.clear();
    Filtrar(dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(f.Id));
    if (FaturaAtual() > 0)
        IncluirCredito();
}

void TFAlpRequisitadaFaturamento::mniAprovarFaturaClick()
{
    // The shared routine gets the two parts that are specific here: the check of the situation and
    // the approval itself, which returns the ids of the titles.
    AprovarFaturaTela(
        *this, [this] { VerificarSituacao(); },
        [this] {
            const QList<int> titulos =
                AprovarFaturaAlp(*dsMestre->Connection(), FaturaAtual(),
                                 GetSession().GetAsInteger(QStringLiteral("Usuario_Id")), Creditos);
            // Cleared only once the approval has returned: if it throws, the list is still there
            // for another attempt. After it, Credito() must count the credits by the invoice's
            // link alone.
            Creditos.clear();
            return titulos;
        });
}

void TFAlpRequisitadaFaturamento::mniCancelarFaturaClick()
{
    CancelarFaturaTela(*this, FaturaAtual());
}

void TFAlpRequisitadaFaturamento::mniVoltarPendenteClick()
{
    VoltarFaturaPendenteTela(*this, FaturaAtual());
}

void TFAlpRequisitadaFaturamento::btnAlterarClick()
{
    // A record must exist, be pending and have nothing unsaved, in that order, before its titles
    // are changed in the database.
    VerificarRegistro();
    VerificarSituacao();
    VerificarSalvar();
    AlterarTitulosFatura(*dsMestre, *dsTitulos, FaturaAtual());
}

void TFAlpRequisitadaFaturamento::btnDiferencaTituloClick()
{
    // The differences are opened only while the invoice is pending, like every other change to its
    // titles.
    VerificarSituacao();
    AbrirDiferencaTitulo(*dsTitulos);
}

// Asks for the company and the printer, builds the pages in memory and shows the preview. Pending
// edits are saved first because the pages are read from the database and would otherwise differ
// from the screen.
void TFAlpRequisitadaFaturamento::ImprimirFatura()
{
    VerificarSalvar();
    TKyEditDlg dlg;
    dlg.setTitle(QStringLiteral("Empresa para cabeçalho da fatura"));
    dlg.setCaption(QStringLiteral("Código da empresa:"));
    dlg.setMaxLength(100);
    dlg.setRequired(false);
    dlg.setTrimText(true);
    dlg.setEditWidth(80);
    // A code of no company, "00000" or a cancelled question: the contract's company heads it.
    Variant empresa = Variant::null();
    if (dlg.Execute() && !dlg.Value().trimmed().isEmpty()) {
        // The code is compared and searched with five digits: "12" becomes "00012", and "0"
        // becomes "00000", which stands for no company and skips the query.
        const QString codigo = StrZero(dlg.Value().trimmed(), 5);
        if (codigo != QLatin1String("00000"))
            empresa = KyScalar(*dsMestre->Connection(),
                               QStringLiteral("SELECT Pessoa_Id FROM PessoaEmpresa WHERE Codigo = :Codigo"),
                               {{"Codigo", codigo}});
    }
    if (FaturaAtual() <= 0)
        RaiseError(SMsgNenhumRegistro);
    // Giving up on the printer setup ends the printing with a message, before any data is read.
    if (!TextPrinterSetup(QStringLiteral("Configurar impressora"), this))
        RaiseError(QStringLiteral("Impressão cancelada pelo usuário..."));
    TextJob job;
    {
        // The block limits the life of the waiting window: its destructor runs before the preview
        // opens, also when the assembly throws. The job is declared outside because the preview
        // needs it.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        // A code that no company has brings back no value. It is normalized to null, the value
        // that makes the assembly use the contract's company. The clock is read once, so all the
        // pages show the same moment.
        MontarImpressaoFaturaAlp(job, *dsMestre->Connection(), FaturaAtual(),
                                 empresa.isNullOrUnassigned() ? Variant::null() : empresa,
                                 QDateTime::currentDateTime());
    }
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Fatura");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

// Prints the receipt of the title on the current row of the grid, headed by the contract's
// company. It needs an invoice on screen and at least one title, and reads both ids from the
// datasets as they are positioned.
void TFAlpRequisitadaFaturamento::mniImprimirReciboClick()
{
    if (FaturaAtual() <= 0 || !dsTitulos->Active() || dsTitulos->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    TRSClientZeos rs;
    rs.setConnection(dsMestre->Connection());
    rs.setRelatorio(23);
    rs.ParamByName("ContaReceber_Id").setAsInteger(dsTitulos->FieldByName(QStringLiteral("Id")).AsInteger());
    rs.ParamByName("Empresa_Id").setAsInteger(dsMestre->FieldByName(QStringLiteral("Contrato_Empresa_Id")).AsInteger());
    rs.Execute();
}

// Opens the screen with no parent, and the form frees itself on closing. An empty id opens it
// without an invoice. Text that is not a number becomes 0 in toInt, and if that filter finds no
// row IncluirCredito returns at once.
TFAlpRequisitadaFaturamento* AbrirAlpRequisitadaFaturamento(const QString& Fatura_Id)
{
    auto* f = CreateForm<TFAlpRequisitadaFaturamento>(nullptr);
    if (!Fatura_Id.trimmed().isEmpty()) {
        f->Filtrar(f->dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(Fatura_Id.trimmed().toInt()));
        f->IncluirCredito();
    }
    f->show();
    return f;
}

// Generates an invoice from the contract's vouchers and opens it on the vouchers page. The
// generation comes before the form is created, so a failure there leaves no empty window behind.
TFAlpRequisitadaFaturamento* GerarFaturaAlpTela(int Contrato_Id, const QList<int>& Alps)
{
    TFaturaAlpGerada g;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde, gerando fatura..."));
        g = GerarFaturaAlp(DM->Connection, Contrato_Id, Alps);
    }
    auto* f = CreateForm<TFAlpRequisitadaFaturamento>(nullptr);
    f->Filtrar(f->dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(g.Fatura_Id));
    // Creditos must be set after the filter and before the page change: entering pagItens
    // recalculates the invoice, and that calculation adds this list. The generation already
    // brought the credits, so IncluirCredito is not called and no second offer appears.
    f->Creditos = g.Creditos;
    f->Assistente->setActivePage(f->pagItens);
    f->show();
    return f;
}
