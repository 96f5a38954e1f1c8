// The agency voucher screen: its pages and the datasets behind them.

#include "uAlpAgencia.h"

#include "AgenciaAlp.h"
#include "uConsHorarioDlg.h"
#include "AlpModelo.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KywwDBDateTimePicker.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uRelAlpAgenciaTotal.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>

#include <algorithm>

// Named, not anonymous: the library is compiled in batches of files.
namespace telaAlp {

// The money mask keeps a leading zero and two decimals, so 0.5 still shows its zero and both
// decimal places. It is a plain C string because the field definitions take const char*, and a
// literal outlives any definition that points at it.
const char* const SMoeda = "#,##0.00";
// As in Delphi masks, mm is the month and nn the minutes; keep the two apart when changing the
// format.
const char* const SDataHora = "dd/mm/yyyy hh:nn";

// The model hands its SQL over as QString, while a field definition wants a const char* origin.
// The bytes returned belong to the QByteArray, so callers keep it in a named local for as long as
// its constData() is in use. A character outside Latin-1 does not survive the conversion, so
// expressions passed here have to stay within that set.
QByteArray latin(const QString& s)
{
    return s.toLatin1();
}

// A read-only text column of a derived value.
TKyMetaFieldDef derivado(const char* nome, const QByteArray& origem, TFieldType tipo, const char* rotulo = nullptr,
                         int largura = 0)
{
    // The definition borrows the buffer of origem instead of copying it: the caller's QByteArray
    // must stay alive and unchanged until the definition has been handed to Describe. Only a
    // currency column gets a mask here; the other types keep a null format. With the default
    // arguments the column carries neither a heading nor a width of its own.
    return {.FieldName = nome,
            .Origin = origem.constData(),
            .DataType = tipo,
            .DisplayFormat = tipo == ftCurrency ? SMoeda : nullptr,
            .DisplayLabel = rotulo,
            .DisplayWidth = largura,
            .Flags = ffReadOnly};
}

// A section's code and name in one column, newest section of the code.
QByteArray secaoDoCodigo(const char* coluna)
{
    // A scalar subquery may return one row at most, and a code can belong to more than one
    // section, hence the descending Id with LIMIT 1. Code 0012 named Centro gives "0012 - Centro";
    // a code with no section gives NULL, which shows as a blank cell. The column name is pasted
    // into the SQL as it stands, so it must be a column written in this code and not a typed
    // value.
    return QByteArray(
               "(SELECT CONCAT(Secao.Codigo, ' - ', Secao.Nome) FROM Seccionamento AS Secao WHERE Secao.Codigo = ")
           + coluna + " ORDER BY Secao.Id DESC LIMIT 1)";
}

} // namespace telaAlp

// Construction builds widgets and datasets but opens nothing. FormCreate comes afterwards, because
// it links the page pointers that criarPaginas fills, and Preparar then describes the fields,
// attaches the events and opens the master.
TFAlpAgencia::TFAlpAgencia(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FAlpAgencia"));
    setWindowTitle(QStringLiteral("ALP - Autorização para Liberação de Passagem"));
    setBorderStyle(bsSingle);
    setBorderIcons(biSystemMenu | biMinimize);
    resize(684, 497);
    // Finish confirms the voucher and the screen stays open on it.
    Assistente->button(WizardButtonKind::Finish)->setText(QStringLiteral("Confirmar"));
    Assistente->button(WizardButtonKind::Finish)->setModalResult(0);
    // The handler is what does the confirming, since the button's zero modal result no longer ends
    // a modal loop by itself.
    Assistente->onFinishButtonClick = [this] { AssistenteFinishButtonClick(); };
    criarPaginas();
    // The fixed border would cut the main page's client and collector rows with this platform's
    // fonts: the form takes at least what its pages need.
    const QSize minimo = minimumSizeHint();
    // The base height is only ever raised here, and the new value is then used for the resize.
    // With a base of 497 and pages needing 720 by 530, the form becomes 720 by 530; with smaller
    // pages it keeps the size set above. The minimum is meaningful only after criarPaginas,
    // because before it the layout has no rows to measure.
    FAlturaBase = std::max(FAlturaBase, minimo.height());
    resize(std::max(width(), minimo.width()), FAlturaBase);
}

TFAlpAgencia::~TFAlpAgencia()
{
    // Deleted by hand before the base destructor runs. Deleting a null pointer does nothing, so a
    // screen that never created this window needs no test, and the pointer is cleared so that code
    // running during the rest of the teardown does not find a dangling one.
    delete FConsHorario;
    FConsHorario = nullptr;
}

// Builds the pages, then the widgets that hang from them. A detail dataset is created just before
// the page that shows it, because CriarDetalhe is given the same data source that MontarPagina
// then takes as the page's Source. Keep that order when adding a page, and keep the navigator
// buttons, warning labels and menu commands after the pages, since they use the pointers filled on
// the way.
void TFAlpAgencia::criarPaginas()
{
    // The pages' own grids and the issued tickets' navigator, set up once the pages stand.
    TKyDBGrid* grdValidade = nullptr;
    // These grids are kept in locals because nothing outside this method needs them: they are
    // captured through Into, made read-only in the loop below and from then on live as children of
    // their pages.
    TKyDBGrid* grdContestada = nullptr;
    TKyDBGrid* grdDevolucao = nullptr;
    TKyDBGrid* grdContraPartida = nullptr;
    TKyDBGrid* grdContraPartidaManual = nullptr;
    TKywwDBNavigator* navEmitida = nullptr;
    // clang-format off
    // The other pages and the confirmation are reached from the main page's own buttons.
    using K = WizardButtonKind;
    // Into names the member that receives the built control; a row without it can later be reached
    // only through its object name. The collector's three edits start bound to the typed fields
    // (DoctoAlp, NomeAlp, TelefoneAlp), which matches the Digitado default of TVerificacaoAlp.
    // AplicarLigacaoColetor moves them to the registered person's fields when the binding changes,
    // so the field names given here are a starting state and not a fixed one.
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Informe os dados principais da ALP",
        .VisibleButtons = {K::Next, K::Finish, K::Cancel}, .EnabledButtons = {K::Next, K::Finish, K::Cancel},
        .Rows = {
            {.Kind = ckComboBox, .Name = "cbxInformatizada", .Field = "Informatizada", .Caption = "Informatizada",
             .Width = 8, .Items = {"SIM", "NÃO"}, .Style = csDropDownList, .Into = &cbxInformatizada},
            {.Kind = ckEdit, .Name = "edtTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 12, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtEmissor", .Field = "Emissor", .Caption = "Emissor", .Width = 10, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 10, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDataOperacao", .Field = "DataOperacao", .Caption = "Data operação",
             .Width = 12, .Into = &edtDataOperacao},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro", .Caption = "Data/hora registro",
             .Width = 17, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCheckin", .Field = "Checkin", .Caption = "Checkin", .Width = 17, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDataValidade", .Field = "DataValidade", .Caption = "Validade", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtAgenciaEmitente_Codigo", .Field = "AgenciaEmitente_Codigo",
             .Caption = "Agência emitente", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFAlpAgencia::edtAgenciaEmitente_CodigoButtonClick), .StrZero = 4,
             .Into = &edtAgenciaEmitente_Codigo},
            {.Kind = ckEdit, .Name = "edtAgenciaEmitente_Nome", .Field = "AgenciaEmitente_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtAgenteEmitente_Codigo", .Field = "AgenteEmitente_Codigo",
             .Caption = "Agente emitente", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFAlpAgencia::edtAgenteEmitente_CodigoButtonClick),
             .Into = &edtAgenteEmitente_Codigo},
            {.Kind = ckEdit, .Name = "edtAgenteEmitente_Nome", .Field = "AgenteEmitente_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtAgenciaDestino_Codigo", .Field = "AgenciaDestino_Codigo",
             .Caption = "Agência destino", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFAlpAgencia::edtAgenciaDestino_CodigoButtonClick), .StrZero = 4,
             .Into = &edtAgenciaDestino_Codigo},
            {.Kind = ckEdit, .Name = "edtAgenciaDestino_Nome", .Field = "AgenciaDestino_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpCliente", .Caption = " Dados do cliente ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtPessoa_CPFCNPJ_Cliente", .Field = "Pessoa_CPFCNPJ_Cliente",
                 .Caption = "CPF/CNPJ cliente", .Width = 20,
                 .OnButtonClick = EventoDe(this, &TFAlpAgencia::edtPessoa_CPFCNPJ_ClienteButtonClick),
                 .Into = &edtPessoa_CPFCNPJ_Cliente},
                {.Kind = ckEdit, .Name = "edtPessoa_Nome_Cliente", .Field = "Pessoa_Nome_Cliente", .Caption = "Nome",
                 .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtPessoa_Telefone_Cliente", .Field = "Pessoa_Telefone_Cliente",
                 .Caption = "Telefone", .Width = 15, .Beside = true, .ReadOnly = true, .TabStop = false}}},
            {.Kind = ckGroup, .Name = "grpColetor", .Caption = "  Dados do responsável pela retirada da passagem  ",
             .Rows = {
                {.Kind = ckComboEdit, .Name = "edtColetorDocumento", .Field = "PessoaPassageiro_DoctoAlp",
                 .Caption = "CPF/CNPJ", .Width = 20, .OnButtonClick = EventoDe(this, &TFAlpAgencia::edtColetorDocumentoButtonClick), .Into = &edtColetorDocumento},
                {.Kind = ckEdit, .Name = "edtColetorNome", .Field = "PessoaPassageiro_NomeAlp",
                 .Caption = "Nome do Passageiro", .Beside = true, .Into = &edtColetorNome},
                {.Kind = ckEdit, .Name = "edtColetorTelefone", .Field = "PessoaPassageiro_TelefoneAlp",
                 .Caption = "Telefone", .Width = 15, .Beside = true, .Into = &edtColetorTelefone}}},
        }});

    // The last argument is the detail's column that holds the voucher's id. It must also be among
    // the fields described in prepararDetalhes, where it is flagged for insert so that a new
    // manual form is stored with its voucher.
    dsAlpManual = CriarDetalhe("AlpManual", dtsAlpManual, QStringLiteral("Alp_Id"));
    // The only navigator built here with the standard insert, edit and delete buttons: the manual
    // form is entered directly on its page. The company's name and the confirming user are filled
    // by the code and by the joins, so both are read-only and left out of the Tab order.
    pagAlpManual = MontarPagina(this, {.Name = "pagAlpManual", .Title = "ALP Manual", .Subtitle = "Dados da ALP Manual",
        .Source = dtsAlpManual, .Rows = {
            {.Kind = ckNavigator, .Name = "navAlpManual",
             .Buttons = {nbsInsert, nbsEdit, nbsDelete, nbsPost, nbsCancel, nbsRefresh}},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = EventoDe(this, &TFAlpAgencia::edtEmpresa_CodigoButtonClick)},
            {.Kind = ckEdit, .Name = "edtEmpresa_NomeUsual", .Field = "Empresa_NomeUsual", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtManualModelo", .Field = "Modelo", .Caption = "Modelo", .Width = 8},
            {.Kind = ckEdit, .Name = "edtManualSerie", .Field = "Serie", .Caption = "Série", .Width = 8, .Beside = true},
            {.Kind = ckEdit, .Name = "edtManualNumero", .Field = "Numero", .Caption = "Número", .Width = 10,
             .Beside = true},
            {.Kind = ckEdit, .Name = "edtUsuarioConfirmacao_Nome", .Field = "UsuarioConfirmacao_Nome",
             .Caption = "Usuário", .ReadOnly = true, .TabStop = false},
        }});

    // The itinerary lines hang from the voucher, and the reservations below hang in turn from one
    // line.
    dsAlpPassagem = CriarDetalhe("AlpPassagem", dtsAlpPassagem, QStringLiteral("ALP_Id"));
    dsAlpPassagemReserva = CriarDetalhe("AlpPassagemReserva", dtsAlpPassagemReserva, QStringLiteral("AlpPassagem_Id"));
    // The reservations carry the line's id, not the voucher's, so their master is the line
    // dataset. Moving to another line in the upper grid then brings up that line's reservations.
    // Without this change of master, AlpPassagem_Id would be matched against a record of the wrong
    // table.
    dsAlpPassagemReserva->setMasterSource(dtsAlpPassagem);
    // The navigator offers post, cancel and refresh but neither insert nor delete, so lines are
    // not created or removed through its standard buttons. The reservations group names its own
    // Source on the navigator and on the grid, because the page's Source is the line dataset and
    // would otherwise be used for both.
    pagItinerarios = MontarPagina(this, {.Name = "pagItinerarios", .Title = "Itinerários",
        .Subtitle = "Informe o(s) itinerário(s) da ALP.", .Source = dtsAlpPassagem, .Rows = {
            {.Kind = ckNavigator, .Name = "navAlpPassagem", .Buttons = {nbsPost, nbsCancel, nbsRefresh},
             .Into = &navAlpPassagem},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
            {.Kind = ckGroup, .Name = "grpReservas", .Caption = "Reservas", .Rows = {
                {.Kind = ckNavigator, .Name = "navAlpPassagemReserva", .Buttons = {nbsRefresh},
                 .Source = dtsAlpPassagemReserva, .Into = &navAlpPassagemReserva},
                {.Kind = ckGrid, .Name = "grdPassagemReserva", .Lines = 5, .Source = dtsAlpPassagemReserva,
                 .Into = &grdPassagemReserva}}},
        }});

    // The closing page edits the same voucher record as the main page, through dtsMestre, so a
    // value typed here is pending on the master until that is posted. FormCreate therefore links
    // the page to dsMestre instead of a detail. The expense, the cash date and the totals are
    // read-only here; the first two have their own buttons for being changed.
    pagFechamento = MontarPagina(this, {.Name = "pagFechamento", .Title = "Fechamento",
        .Subtitle = "Informa os dados para efetuar o fechamento da ALP", .Source = dtsMestre, .Rows = {
            {.Kind = ckDatePicker, .Name = "edtDataCaixa", .Field = "DataCaixa", .Caption = "Data caixa", .Width = 12,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDevolucao_DataOperacao", .Field = "Devolucao_DataOperacao",
             .Caption = "Devolução", .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtValorDinheiro", .Field = "ValorDinheiro", .Caption = "Dinheiro", .Width = 12,
             .Into = &edtValorDinheiro},
            {.Kind = ckEdit, .Name = "edtTotalPassagens", .Field = "TotalPassagens", .Caption = "Passagens",
             .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtValorDespesa", .Field = "ValorDespesa", .Caption = "Despesa", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtValorDesconto", .Field = "ValorDesconto", .Caption = "Descontos",
             .Width = 12, .OnButtonClick = EventoDe(this, &TFAlpAgencia::edtValorDescontoButtonClick),
             .Into = &edtValorDesconto},
            {.Kind = ckEdit, .Name = "edtTotal", .Field = "Total", .Caption = "Total geral", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckButton, .Name = "btnAlterarDataCaixa", .Caption = "Alterar data caixa",
             .OnChange = EventoDe(this, &TFAlpAgencia::btnAlterarDataCaixaClick), .Into = &btnAlterarDataCaixa},
            {.Kind = ckButton, .Name = "btnAlterarTaxaDespesa", .Caption = "Alterar tx. depesa", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnAlterarTaxaDespesaClick), .Into = &btnAlterarTaxaDespesa},
            {.Kind = ckMemo, .Name = "memObs", .Field = "Obs", .Caption = "Observações", .Lines = 4},
        }});

    // The validity history is a list that is read and not edited: the navigator has a refresh
    // button alone, and a new date goes through the button beside it. The rows' order, newest
    // first, comes from the dataset's description.
    dsAlpValidade = CriarDetalhe("AlpValidade", dtsAlpValidade, QStringLiteral("ALP_Id"));
    pagValidade = MontarPagina(this, {.Name = "pagValidade", .Title = "Validade", .Subtitle = "Dados da validade da ALP.",
        .Source = dtsAlpValidade, .Rows = {
            {.Kind = ckNavigator, .Name = "navAlpValidade", .Buttons = {nbsRefresh}},
            {.Kind = ckButton, .Name = "btnProrrogarValidade", .Caption = "Prorrogar validade",
             .Hint = "Prorroga data de validade para  emissão da contra partida", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnProrrogarValidadeClick), .Into = &btnProrrogarValidade},
            {.Kind = ckGrid, .Name = "grdValidade", .Into = &grdValidade}}});

    // The contest's rows are shown for information. The command that contests a purchase is in the
    // popup menu, and the page itself offers a refresh and nothing else.
    dsAlpContestada = CriarDetalhe("AlpContestada", dtsAlpContestada, QStringLiteral("ALP_Id"));
    pagContestada = MontarPagina(this, {.Name = "pagContestada", .Title = "Contestada",
        .Subtitle = "Informações da contestação.", .Source = dtsAlpContestada, .Rows = {
            {.Kind = ckNavigator, .Name = "navAlpContestada", .Buttons = {nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdContestada", .Into = &grdContestada}}});

    // The return is displayed and not typed here. Its two buttons cover the issuing agency and the
    // cash date, the corrections offered from this page, while the return itself starts from the
    // popup menu.
    dsAlpDevolucao = CriarDetalhe("AlpDevolucao", dtsAlpDevolucao, QStringLiteral("ALP_Id"));
    pagDevolucao = MontarPagina(this, {.Name = "pagDevolucao", .Title = "Devolução",
        .Subtitle = "Dados da devoluçã da ALP.", .Source = dtsAlpDevolucao, .Rows = {
            {.Kind = ckNavigator, .Name = "navAlpDevolucao", .Buttons = {nbsRefresh}},
            {.Kind = ckButton, .Name = "btnDevolucaoAgenciaEmitente", .Caption = "Agência emitente", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnDevolucaoAgenciaEmitenteClick), .Into = &btnDevolucaoAgenciaEmitente},
            {.Kind = ckButton, .Name = "btnDevolucaoDataCaixa", .Caption = "Data caixa", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnDevolucaoDataCaixaClick), .Into = &btnDevolucaoDataCaixa},
            {.Kind = ckGrid, .Name = "grdDevolucao", .Into = &grdDevolucao}}});

    // Three datasets serve this page. dsAlpContraPartida holds the counter-entry record,
    // dsAlpContraPartidaManual the printed form that goes with it, and dsConsContraPartida the
    // wider joined list that the upper grid shows.
    dsAlpContraPartida = CriarDetalhe("AlpContraPartida", dtsAlpContraPartida, QStringLiteral("ALP_Id"));
    dsAlpContraPartidaManual =
        CriarDetalhe("AlpContraPartidaManual", dtsAlpContraPartidaManual, QStringLiteral("ALPContraPartida_Id"));
    // The manual form is keyed by the counter-entry's id, so it needs dtsAlpContraPartida as its
    // master. The voucher's own id would be compared with ALPContraPartida_Id, which is the key of
    // a different table.
    dsAlpContraPartidaManual->setMasterSource(dtsAlpContraPartida);
    dsConsContraPartida = CriarDetalhe("ConsContraPartida", dtsConsContraPartida, QStringLiteral("ALP_Id"));
    // The page's Source is the joined list, which also feeds the upper grid and the refresh
    // button. The manual grid names its own Source and so follows dsAlpContraPartida instead of
    // the row selected above it. The five buttons start their operations through methods of the
    // form; none of the columns in either grid is typed into.
    pagContraPartida = MontarPagina(this, {.Name = "pagContraPartida", .Title = "Contra partida",
        .Subtitle = "Dados da contra partida da ALP.", .Source = dtsConsContraPartida, .Rows = {
            {.Kind = ckNavigator, .Name = "navAlpContraPartida", .Buttons = {nbsRefresh}},
            {.Kind = ckButton, .Name = "btnContraPartidaGerar", .Caption = "Gerar", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnContraPartidaGerarClick), .Into = &btnContraPartidaGerar},
            {.Kind = ckButton, .Name = "btnContraPartidaAgenciaEmitente", .Caption = "Agência emitente", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnContraPartidaAgenciaEmitenteClick),
             .Into = &btnContraPartidaAgenciaEmitente},
            {.Kind = ckButton, .Name = "btnContraPartidaDataOperacao", .Caption = "Data operação", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnContraPartidaDataOperacaoClick),
             .Into = &btnContraPartidaDataOperacao},
            {.Kind = ckButton, .Name = "btnContraPartidaDataCaixa", .Caption = "Data caixa", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnContraPartidaDataCaixaClick), .Into = &btnContraPartidaDataCaixa},
            {.Kind = ckButton, .Name = "btnContraPartidaExcluir", .Caption = "Excluir", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpAgencia::btnContraPartidaExcluirClick), .Into = &btnContraPartidaExcluir},
            {.Kind = ckGrid, .Name = "grdContraPartida", .Lines = 4, .Into = &grdContraPartida},
            {.Kind = ckGroup, .Name = "grpContraPartidaManual", .Caption = "Contra partida manual", .Rows = {
                {.Kind = ckGrid, .Name = "grdContraPartidaManual", .Lines = 3, .Source = dtsAlpContraPartidaManual,
                 .Into = &grdContraPartidaManual}}},
        }});

    // ALP_Id is not a column of the link table: the description takes it from the joined itinerary
    // line. The grid shows a single visible column that joins company, model, series and number
    // with CONCAT_WS, which skips NULL parts, so a link whose ticket row cannot be found is still
    // listed, with an empty text.
    dsAlpPassagemEmitida = CriarDetalhe("AlpPassagemEmitida", dtsAlpPassagemEmitida, QStringLiteral("ALP_Id"));
    pagPassagens = MontarPagina(this, {.Name = "pagPassagens", .Title = "Passagens",
        .Subtitle = "Dados da passagem emitida.", .Source = dtsAlpPassagemEmitida, .Rows = {
            {.Kind = ckNavigator, .Name = "navAlpPassagemEmitida", .Buttons = {nbsRefresh}, .Into = &navEmitida},
            {.Kind = ckGrid, .Name = "grdPassagemEmitida", .Into = &grdPassagemEmitida}}});
    // clang-format on

    for (TKyDBGrid* g : {grdPassagemReserva, grdValidade, grdContestada, grdDevolucao, grdContraPartida,
                         grdContraPartidaManual, grdPassagemEmitida})
        g->setReadOnly(true);

    // The issued tickets: linked through the ticket dialog, unlinked with the right, and opened in
    // the ticket detail while ticket management offers it.
    navPassagemNovo = navEmitida->InsertButton(QStringLiteral("navPassagemNovo"), QStringLiteral("Novo"),
                                               style()->standardIcon(QStyle::SP_FileIcon), nbsRefresh);
    // Refresh is the navigator's one standard button, so it is the reference against which both
    // Novo and Excluir are inserted. Novo runs a method of the form in place of a dataset insert,
    // because a link needs a ticket that was looked up and checked first.
    navPassagemNovo->OnClick = [this](QObject*) { navPassagemNovoClick(); };
    navPassagemExcluir = navEmitida->InsertButton(QStringLiteral("navPassagemExcluir"), QStringLiteral("Excluir"),
                                                  style()->standardIcon(QStyle::SP_TrashIcon), nbsRefresh);
    navPassagemExcluir->OnClick = [this](QObject*) {
        // With the dataset closed or without a ticket the click does nothing. Otherwise the
        // current row of AlpPassagemEmitida goes, which is the link; the ticket is merely joined
        // to it and is not the table being deleted from.
        if (dsAlpPassagemEmitida->Active() && !dsAlpPassagemEmitida->IsEmpty())
            dsAlpPassagemEmitida->Delete();
    };
    navPassagemDetalhes = navEmitida->AddButton(QStringLiteral("navPassagemDetalhes"), QStringLiteral("Detalhes"),
                                                style()->standardIcon(QStyle::SP_FileDialogInfoView));
    navPassagemDetalhes->OnClick = [this](QObject*) { navPassagemDetalhesClick(); };
    VincularServico<IDetalhePassagem>(static_cast<QAbstractButton*>(navPassagemDetalhes));
    // The labels follow the issued tickets through two signals: stateChange covers opening,
    // closing and editing, and dataChange covers moving to another row or new contents. With
    // either one missing they could describe the previous state. Passing this as the context ends
    // both connections when the form is destroyed.
    connect(dtsAlpPassagemEmitida, &DataSource::stateChange, this, [this] { AtualizarRotulos(); });
    connect(dtsAlpPassagemEmitida, &DataSource::dataChange, this, [this] { AtualizarRotulos(); });

    // The contest on the main page; the web-refund warning under the wizard, on every page.
    lblContestada = new QLabel(QStringLiteral("Está compra foi contestada pela operadora de crédito"), pagMestre);
    // Created hidden, as are the two refund warnings below: the form has no voucher yet, and a
    // visible label would state something about a record that is not there.
    lblContestada->setObjectName(QStringLiteral("lblContestada"));
    lblContestada->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblContestada->setVisible(false);
    // Added after the page's rows, so that it stands under the collector's group.
    layMestre->addWidget(lblContestada);
    // The stretch has to come last: it takes the spare height and keeps the rows and the label
    // together at the top when the form is taller than the page needs.
    layMestre->addStretch(1);
    // The cast gives null when the form's layout is not a vertical box. The loop below tests for
    // it before adding the labels, which would in that case still exist as children of the form
    // but have no place in a layout.
    auto* formulario = qobject_cast<QVBoxLayout*>(layout());
    lblEstornoSite = new QLabel(QStringLiteral("ATENÇÃO: Existe estorno de passagem no site para esta ALP. "), this);
    lblEstornoSite->setObjectName(QStringLiteral("lblEstornoSite"));
    lblEstornoImpressao =
        new QLabel(QStringLiteral("Não é permitido a impressão de passagem que tenha sido estornada."), this);
    lblEstornoImpressao->setObjectName(QStringLiteral("lblEstornoImpressao"));
    // Both labels share the look and the starting state. They belong to the form and not to a
    // page, which is what keeps them in view while the wizard moves on; the side margins of 8
    // pixels hold the text off the window's edge.
    for (QLabel* l : {lblEstornoSite, lblEstornoImpressao}) {
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        l->setContentsMargins(8, 0, 8, 0);
        l->setVisible(false);
        if (formulario)
            formulario->addWidget(l);
    }

    // Called at this point because the line grid, its navigator and the itinerary page were filled
    // in by the MontarPagina calls above and are null before them.
    criarLinhas();

    // The search button of the master navigator is pointed at this screen's own search, since the
    // voucher is looked up by its own rules and not by the generic search of a registry.
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // The registry's own views of all records and typed filters have no place on one voucher.
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL}) {
        // Hiding takes the command out of the menu; disabling it as well means that no shortcut or
        // call to trigger can still run it.
        a->setVisible(false);
        a->setEnabled(false);
    }
    // The after-sale and support commands, around the receipt's print.
    const auto comando = [this](const char* nome, const char* texto, void (TFAlpAgencia::*h)()) {
        // The inner lambda copies both the form's pointer and the method pointer. It has to,
        // because it runs at a later click, when comando and its arguments are long gone;
        // capturing h by reference would leave it pointing into a finished call.
        return AdicionarComandoMenu(nome, texto, [this, h] { (this->*h)(); });
    };
    // The pointers returned are kept in members so that the commands can be shown, hidden or
    // enabled later by the state of the voucher. The first argument also names the action, so keep
    // it equal to the member when adding a command.
    mniDevolver = comando("mniDevolver", "Devolver", &TFAlpAgencia::mniDevolverClick);
    mniImprimirDevolucao =
        comando("mniImprimirDevolucao", "Imprimir devolução", &TFAlpAgencia::mniImprimirDevolucaoClick);
    mniAlterarOrigem = comando("mniAlterarOrigem", "Alterar origem", &TFAlpAgencia::mniAlterarOrigemClick);
    mniAlterarDestino = comando("mniAlterarDestino", "Alterar destino", &TFAlpAgencia::mniAlterarDestinoClick);
    mniVoltarPendente =
        comando("mniVoltarPendente", "Voltar pendente/Confirmar", &TFAlpAgencia::mniVoltarPendenteClick);
    mniContestarCompra = comando("mniContestarCompra", "Contestar compra", &TFAlpAgencia::mniContestarCompraClick);
    // Added directly and not through comando, because this command has a shortcut and the helper
    // takes none. QKeySequence receives the modifier and the key combined in one value, which
    // makes it the single stroke Ctrl+P and not two strokes in a row.
    mniImprimir = AdicionarComandoMenu(
        "mniImprimir", "Imprimir", [this] { mniImprimirClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    mniHistorico = comando("mniHistorico", "Histórico", &TFAlpAgencia::mniHistoricoClick);
    mniComprovante = comando("mniComprovante", "Comprovante", &TFAlpAgencia::mniComprovanteClick);
    // A submenu consists of two objects: the QMenu itself and the action that stands for it in the
    // parent menu. They get different object names, so that a search by name can tell the menu
    // from its entry.
    mniRelatorios = new QMenu(QStringLiteral("Relatórios"), popMestre);
    mniRelatorios->setObjectName(QStringLiteral("mniRelatorios"));
    mniRelatorios->menuAction()->setObjectName(QStringLiteral("mniRelatoriosItem"));
    // insertMenu places the entry before the action given, which puts the reports just above the
    // separator of the help items.
    popMestre->insertMenu(mniSepAjuda, mniRelatorios);
    // Visibility in the parent menu belongs to the entry's action, not to the QMenu. The entry
    // starts hidden, and its report action is created all the same.
    mniRelatorios->menuAction()->setVisible(false);
    mniTotalPorAgencia = mniRelatorios->addAction(QStringLiteral("Total por agência"));
    mniTotalPorAgencia->setObjectName(QStringLiteral("mniTotalPorAgencia"));
    // The lambda captures nothing: the report covers agencies as a whole and takes no argument
    // from the open voucher. The form is given as context so that the connection ends with it.
    KyConnect(mniTotalPorAgencia, &QAction::triggered, this, [] { ExibirRelAlpAgenciaTotal(); });
}

// Tells the page links which datasets belong to which page and what is done with them as the user
// moves through the wizard, then prepares the data. The base version runs first, since the links
// are added to an object that this method uses without creating it. Preparar comes last, so that
// the links are complete before the first dataset opens.
void TFAlpAgencia::FormCreate()
{
    TFBaseAssDB::FormCreate();
    // The master is linked for posting alone. Preparar opens it and it must stay open across the
    // pages, because every detail depends on its current record.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagAlpManual, {dsAlpManual}, {paOpen, paClose, paPost});
    // The lines are listed before their reservations, the master ahead of its detail, so that
    // opening in this order finds a current line to follow. The same reasoning puts the
    // counter-entry before its manual form further down.
    FPageLinks->Add(pagItinerarios, {dsAlpPassagem, dsAlpPassagemReserva}, {paOpen, paClose, paPost});
    // Same dataset as the main page, so leaving the closing page posts the voucher and does not
    // close it.
    FPageLinks->Add(pagFechamento, {dsMestre}, {paPost});
    // No post is requested here: the fields of the validity history are described as read-only, so
    // there is never a typed change to store.
    FPageLinks->Add(pagValidade, {dsAlpValidade}, {paOpen, paClose});
    FPageLinks->Add(pagContestada, {dsAlpContestada}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagDevolucao, {dsAlpDevolucao}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagContraPartida, {dsAlpContraPartida, dsAlpContraPartidaManual, dsConsContraPartida},
                    {paOpen, paClose, paPost});
    FPageLinks->Add(pagPassagens, {dsAlpPassagemEmitida}, {paOpen, paClose, paPost});
    Preparar();
}

// The order matters. The descriptions give the datasets their fields and SQL, the events are
// attached next, and the master is opened last, when its first open already runs with fields and
// handlers in place. The details are not opened here; their page links ask for that when their
// page is used.
void TFAlpAgencia::Preparar()
{
    TFBaseAssDB::Preparar();
    prepararMestre();
    prepararDetalhes();
    ligarEventos();
    // The master's filter is "Alp.Id IS NULL" on the key column, so this opens an empty dataset:
    // the screen starts without a voucher and waits for a search or a new one instead of loading
    // the whole table.
    dsMestre->Open();
    // Run once by hand, because the change handler of Informatizada covers only later changes to
    // the field. Without these calls the controls would keep the state they were built in until
    // the user touched something.
    AtualizarInformatizada();
    AtualizarRotulos();
}

// Describes the voucher record. The agencies and the agent are inner joins, so a voucher is listed
// only when all three exist; the client and the collector are left joins and may be missing. A
// person's document comes from the natural person's row when there is one, else from the legal
// person's: with a ClienteFisica row the CPF shows, without it the CNPJ. What is stored for a
// person or an agency is the hidden Id field; the code, document and name beside it come from
// joined tables.
void TFAlpAgencia::prepararMestre()
{
    using namespace telaAlp;
    // Fields with these flags are written on insert and on update and enter the change history. A
    // joined column such as AgenciaEmitente_Codigo must not have them, since it belongs to another
    // table; its text handler sets the matching Id field, which does have them.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Origin is a raw pointer, so these six expressions are held in locals that live to the end of
    // the method, past the Describe call that reads them. A new derived column needs the same
    // treatment.
    const QByteArray totalPassagens = latin(alpModelo::SqlTotalPassagens());
    const QByteArray total = latin(alpModelo::SqlTotal());
    const QByteArray qtdItinerario = latin(alpModelo::SqlQtdItinerario());
    const QByteArray estornoSite = latin(alpModelo::SqlEstornoSite());
    const QByteArray checkin = latin(alpModelo::SqlCheckin());
    const QByteArray devolucao = latin(alpModelo::SqlDevolucaoDataOperacao());
    // The last argument, which tells display text from edit text, is ignored on purpose of having
    // one wording: Informatizada and Confirmada read the same in both cases. InformatizadaSetText
    // is the way back from the typed text to the number.
    const auto simNao = [](Field& f, QString& texto, bool) { texto = agenciaAlp::SimNao(f); };
    // One handler serves both document fields, PessoaPassageiro_CPFCNPJ and
    // PessoaPassageiro_DoctoAlp, because either may be the one bound to the edit at the moment of
    // typing. The rules tell them apart by the field they are handed.
    const auto coletor = [this](Field& f, const QString& t) {
        // The rules run at once and write the fields; only the effect on the controls is
        // postponed. If they refuse the document the exception leaves here, nothing is queued, and
        // both the binding and the focus stay as they were.
        const TFocoColetor foco = Verificacao.ColetorDocumentoSetText(f, t);
        // The edit that typed the document is still writing it: the binding changes once it is done.
        QMetaObject::invokeMethod(
            this,
            [this, foco] {
                // The binding comes before the focus, because it decides which field an edit shows
                // and whether name and telephone can be typed at all. It is applied whether or not
                // it changed. The focus moves for Documento and Nome and stays put for Manter. The
                // call is queued with the form as its target, so it is dropped if the form is
                // destroyed before the event loop reaches it.
                AplicarLigacaoColetor();
                if (foco == TFocoColetor::Documento)
                    edtColetorDocumento->setFocus();
                else if (foco == TFocoColetor::Nome)
                    edtColetorNome->setFocus();
            },
            Qt::QueuedConnection);
    };
    // The key field identifies the voucher for the details and for rereading the record. It is
    // described below as read-only, since the number comes from the database and is not typed.
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Params().Add(QStringLiteral("Filtro_Alp_Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Alp",
        .Joins = "LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente "
                 "LEFT JOIN PessoaFisica AS ClienteFisica ON ClienteFisica.Pessoa_Id = Cliente.Id "
                 "LEFT JOIN PessoaJuridica AS ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id "
                 "LEFT JOIN Pessoa AS Coletor ON Coletor.Id = Alp.Pessoa_Id_Destino "
                 "LEFT JOIN PessoaFisica AS ColetorFisica ON ColetorFisica.Pessoa_Id = Coletor.Id "
                 "LEFT JOIN PessoaJuridica AS ColetorJuridica ON ColetorJuridica.Pessoa_Id = Coletor.Id "
                 "JOIN Pessoa AS Agente ON Agente.Id = Alp.Pessoa_Id_AgenteEmitente "
                 "LEFT JOIN PessoaFuncionario AS AgenteFuncionario ON AgenteFuncionario.Pessoa_Id = Agente.Id "
                 "JOIN Seccionamento AS AgenciaEmitente ON AgenciaEmitente.Id = Alp.Seccionamento_Id_AgenciaEmitente "
                 "JOIN Seccionamento AS AgenciaDestino ON AgenciaDestino.Id = Alp.Seccionamento_Id_AgenciaDestino",
        .Filter = "Alp.Id IS NULL", .Order = "Alp.Informatizada, Alp.Numero"}, {
        {.FieldName = "Id", .Origin = "Alp.Id", .DataType = ftInteger, .DisplayLabel = "Id", .Flags = ffKey | ffReadOnly},
        {.FieldName = "Tipo", .Origin = "Alp.Tipo", .DataType = ftString, .DisplayLabel = "Tipo",
         .Flags = ffInsert | ffRequired},
        {.FieldName = "Emissor", .Origin = "Alp.Emissor", .DataType = ftString, .DisplayLabel = "Emissor",
         .DefaultValue = "Dorvale", .Flags = ffInsert | ffRequired},
        {.FieldName = "Informatizada", .Origin = "Alp.Informatizada", .DataType = ftInteger,
         .DisplayLabel = "Informatizada", .DefaultValue = 1, .Flags = editado | ffRequired,
         .OnChange = [this](Field&) {
             // Runs at the moment the value changes and not at the post, so the user sees the
             // right pages while still filling in the voucher. The state that depends on the field
             // is brought up to date first, then the pages are enabled, and the labels come last
             // because they describe the result.
             AtualizarInformatizada();
             HabilitarPaginas();
             AtualizarRotulos();
         },
         .OnGetText = simNao,
         .OnSetText = [](Field& f, const QString& t) { agenciaAlp::InformatizadaSetText(f, t); }},
        {.FieldName = "Numero", .Origin = "Alp.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
         .Flags = ffReadOnly},
        {.FieldName = "Confirmada", .Origin = "Alp.Confirmada", .DataType = ftInteger, .DisplayLabel = "Confirmada?",
         .Flags = ffReadOnly, .OnGetText = simNao},
        {.FieldName = "Idoso", .Origin = "Alp.Idoso", .DataType = ftInteger, .DefaultValue = 0,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Checkin", .Origin = checkin.constData(), .DataType = ftDateTime, .DisplayFormat = SDataHora,
         .DisplayLabel = "Checkin", .Flags = ffReadOnly},
        {.FieldName = "DataOperacao", .Origin = "Alp.DataOperacao", .DataType = ftDate, .DisplayLabel = "Data operação",
         .Flags = editado | ffRequired},
        {.FieldName = "DataRegistro", .Origin = "Alp.DataRegistro", .DataType = ftDate, .Flags = ffInsert | ffHide},
        {.FieldName = "HoraRegistro", .Origin = "Alp.HoraRegistro", .DataType = ftTime, .Flags = ffInsert | ffHide},
        {.FieldName = "DataHoraRegistro", .DataType = ftDateTime, .DisplayFormat = SDataHora,
         .DisplayLabel = "Data/hora registro", .Flags = ffCalc | ffReadOnly},
        {.FieldName = "AgenciaEmitente_Id", .Origin = "Alp.Seccionamento_Id_AgenciaEmitente", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "AgenciaEmitente_Codigo", .Origin = "AgenciaEmitente.Codigo", .DataType = ftString,
         .DisplayLabel = "Agência emitente", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) { agenciaAlp::AgenciaEmitenteSetText(*dsMestre, t); }},
        {.FieldName = "AgenciaEmitente_Nome", .Origin = "AgenciaEmitente.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da agência emitente", .Flags = ffReadOnly},
        {.FieldName = "AgenciaDestino_Id", .Origin = "Alp.Seccionamento_Id_AgenciaDestino", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "AgenciaDestino_Codigo", .Origin = "AgenciaDestino.Codigo", .DataType = ftString,
         .DisplayLabel = "Agência destino", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) { agenciaAlp::AgenciaDestinoSetText(*dsMestre, t); }},
        {.FieldName = "AgenciaDestino_Nome", .Origin = "AgenciaDestino.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da agência destino", .Flags = ffReadOnly},
        {.FieldName = "AgenteEmitente_Id", .Origin = "Alp.Pessoa_Id_AgenteEmitente", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "AgenteEmitente_Codigo", .Origin = "AgenteFuncionario.Codigo", .DataType = ftString,
         .DisplayLabel = "Agente emitente", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) { agenciaAlp::AgenteEmitenteSetText(*dsMestre, t); }},
        {.FieldName = "AgenteEmitente_Nome", .Origin = "Agente.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome do agente emitente", .Flags = ffReadOnly},
        {.FieldName = "Pessoa_CPFCNPJ_Cliente", .Origin = "IF(ClienteFisica.Id IS NOT NULL, ClienteFisica.CPF, ClienteJuridica.CNPJ)",
         .DataType = ftString, .DisplayLabel = "CPF/CNPJ cliente", .Flags = ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { Verificacao.ClienteCPFCNPJSetText(*f.dataSet(), t); }},
        {.FieldName = "Pessoa_Id_Cliente", .Origin = "Alp.Pessoa_Id_Cliente", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Pessoa_Nome_Cliente", .Origin = "Cliente.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .Flags = ffReadOnly},
        {.FieldName = "Pessoa_Telefone_Cliente", .Origin = "Cliente.Telefone1", .DataType = ftString,
         .DisplayLabel = "Telefone", .Flags = ffReadOnly},
        {.FieldName = "PessoaPassageiro_CPFCNPJ", .Origin = "IF(ColetorFisica.Id IS NOT NULL, ColetorFisica.CPF, ColetorJuridica.CNPJ)",
         .DataType = ftString, .DisplayLabel = "CPF/CNPJ", .Flags = 0, .OnSetText = coletor},
        {.FieldName = "PessoaPassageiro_Id", .Origin = "Alp.Pessoa_Id_Destino", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "PessoaPassageiro_Nome", .Origin = "Coletor.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do Passageiro", .Flags = ffReadOnly},
        {.FieldName = "PessoaPassageiro_Telefone", .Origin = "Coletor.Telefone1", .DataType = ftString,
         .DisplayLabel = "Telefone", .Flags = ffReadOnly},
        {.FieldName = "PessoaPassageiro_DoctoAlp", .Origin = "Alp.Pessoa_Docto_Destino", .DataType = ftString,
         .DisplayLabel = "CPF/CNPJ", .Flags = editado, .OnSetText = coletor},
        {.FieldName = "PessoaPassageiro_NomeAlp", .Origin = "Alp.Pessoa_Nome_Destino", .DataType = ftString,
         .DisplayLabel = "Nome do Passageiro", .Flags = editado},
        {.FieldName = "PessoaPassageiro_TelefoneAlp", .Origin = "Alp.Pessoa_Telefone_Destino", .DataType = ftString,
         .DisplayLabel = "Telefone", .Flags = editado},
        {.FieldName = "DataValidade", .Origin = "Alp.DataValidade", .DataType = ftDate, .DisplayLabel = "Validade",
         .Flags = ffInsert},
        {.FieldName = "Devolucao_DataOperacao", .Origin = devolucao.constData(), .DataType = ftDate,
         .DisplayLabel = "Devolução", .Flags = ffReadOnly},
        {.FieldName = "DataCaixa", .Origin = "Alp.DataCaixa", .DataType = ftDate, .DisplayLabel = "Data caixa",
         .Flags = ffReadOnly},
        {.FieldName = "ValorDespesa", .Origin = "Alp.ValorDespesa", .DataType = ftCurrency, .DisplayFormat = SMoeda,
         .DisplayLabel = "Despesa", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "TotalPassagens", .Origin = totalPassagens.constData(), .DataType = ftCurrency,
         .DisplayFormat = SMoeda, .DisplayLabel = "Passagens", .Flags = ffReadOnly},
        {.FieldName = "Total", .Origin = total.constData(), .DataType = ftCurrency, .DisplayFormat = SMoeda,
         .DisplayLabel = "Total geral", .Flags = ffReadOnly},
        {.FieldName = "ValorDinheiro", .Origin = "Alp.ValorDinheiro", .DataType = ftCurrency, .DisplayFormat = SMoeda,
         .DisplayLabel = "Dinheiro", .DefaultValue = 0, .Flags = editado,
         .OnSetText = [](Field& f, const QString& t) { f.setAsCurrency(agenciaAlp::DinheiroDoTexto(t)); }},
        {.FieldName = "ValorDesconto", .Origin = "Alp.ValorDesconto", .DataType = ftCurrency, .DisplayFormat = SMoeda,
         .DisplayLabel = "Descontos", .DefaultValue = 0, .Flags = editado,
         .OnSetText = [](Field& f, const QString& t) {
             // The fare total comes from the same record and goes along with the typed text, so
             // the discount is judged against this voucher's own fares. TotalPassagens is derived
             // by SQL: it holds what the database computed when the record was read, which is why
             // changed lines have to be reflected in the master before a discount is typed.
             const Currency passagens = f.dataSet()->FieldByName(QStringLiteral("TotalPassagens")).AsCurrency();
             f.setAsCurrency(agenciaAlp::DescontoDoTexto(t, passagens));
         }},
        {.FieldName = "Obs", .Origin = "Alp.Obs", .DataType = ftString, .DisplayLabel = "Observações",
         .Flags = ffInsert | ffModify},
        {.FieldName = "QtdItinerario", .Origin = qtdItinerario.constData(), .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Contestada", .Origin = "Alp.Contestada", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "EstornoSite", .Origin = estornoSite.constData(), .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
    });
    // clang-format on
}

// Describes the details of the voucher: table, joins, order and fields. Most joins are left joins,
// so that a history row still appears when its user, agent or agency cannot be found. Columns
// needed by the code but not by the user carry ffHide. A detail can be filtered by its master only
// if the linking column is described, which is why each description includes one even though it is
// never shown.
void TFAlpAgencia::prepararDetalhes()
{
    using namespace telaAlp;
    // In the manual form the stored reference is ProdutoIndividual_Id; company, model, series and
    // number are reached through the joins from it. Typing any of those four goes through
    // ManualSetText, which works out the individual item from them. The agency is asked for inside
    // each handler, so the check uses the agency the voucher has at the time of typing and not the
    // one it had when this ran. The confirming user defaults to the one logged in.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // clang-format off
    dsAlpManual->Metadata().Describe({.TableName = "AlpManual",
        .Joins = "LEFT JOIN ProdutoIndividual ON ProdutoIndividual.Id = AlpManual.ProdutoIndividual_Id "
                 "LEFT JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id "
                 "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa "
                 "LEFT JOIN Pessoa AS Empresa ON Empresa.Id = PessoaEmpresa.Pessoa_Id "
                 "LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id "
                 "LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id "
                 "LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id "
                 "LEFT JOIN Usuarios AS UsuarioConfirmacao ON UsuarioConfirmacao.IdUser = AlpManual.Usuario_Id_Confirmacao",
        .Order = "AlpManual.Id"}, {
        {.FieldName = "Id", .Origin = "AlpManual.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Alp_Id", .Origin = "AlpManual.Alp_Id", .DataType = ftInteger, .Flags = ffInsert | ffHide},
        {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .DisplayLabel = "Empresa",
         .Flags = ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { TVerificacaoAlp::ManualSetText(f, t, agenciaEmitente()); }},
        {.FieldName = "Empresa_NomeUsual", .Origin = "Empresa.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        {.FieldName = "Modelo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString, .DisplayLabel = "Modelo",
         .Flags = ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { TVerificacaoAlp::ManualSetText(f, t, agenciaEmitente()); }},
        {.FieldName = "Serie", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .DisplayLabel = "Série",
         .Flags = ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { TVerificacaoAlp::ManualSetText(f, t, agenciaEmitente()); }},
        {.FieldName = "Numero", .Origin = "ProdutoIndividual.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
         .Flags = ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { TVerificacaoAlp::ManualSetText(f, t, agenciaEmitente()); }},
        {.FieldName = "ProdutoIndividual_Id", .Origin = "AlpManual.ProdutoIndividual_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Usuario_Id_Confirmacao", .Origin = "AlpManual.Usuario_Id_Confirmacao", .DataType = ftInteger,
         .DefaultValue = "{KySession.Usuario_Id}", .Flags = editado | ffHide},
        {.FieldName = "UsuarioConfirmacao_Nome", .Origin = "UsuarioConfirmacao.Nome", .DataType = ftString,
         .DisplayLabel = "Usuário", .Flags = ffReadOnly},
    });

    // The lines as they stand, with their derived fare parts; the line editing comes with its page.
    const QByteArray adicional = latin(alpModelo::SqlAdicional());
    // The derived parts of a line's price. The three discounts are read as separate columns, and
    // the limit discount also has its type in a hidden one. As in the master, the locals keep the
    // bytes alive until Describe has read the pointers.
    const QByteArray descRecurso = latin(alpModelo::SqlDescontoRecurso());
    const QByteArray descEfetivo = latin(alpModelo::SqlDescontoEfetivo());
    const QByteArray descLimite = latin(alpModelo::SqlDescontoLimite());
    const QByteArray descLimiteTipo = latin(alpModelo::SqlDescontoLimiteTipo());
    const QByteArray totalLinha = latin(alpModelo::SqlTotalLinha());
    const QByteArray empresa = latin(alpModelo::SqlEmpresa());
    const QByteArray totalBus = latin(alpModelo::SqlTotalBus());
    const QByteArray credito = latin(alpModelo::SqlExistePessoaCredito());
    const auto moeda = [](const char* nome, const char* origem, const char* rotulo, int largura) {
        // Gives the money columns of a line one format and one set of flags. The origin is a plain
        // pointer, so it accepts both a column literal such as AlpPassagem.Seguro and the text of
        // a derived expression held in a local above.
        return TKyMetaFieldDef{.FieldName = nome, .Origin = origem, .DataType = ftCurrency, .DisplayFormat = SMoeda,
                               .DisplayLabel = rotulo, .DisplayWidth = largura, .Flags = ffReadOnly};
    };
    // Boarding and alighting come from AlpPassagemRecurso, so a line without a row there shows
    // them blank; the grid keeps one row per line as long as a line has at most one such row.
    // Tarifa combines ffReadOnly with ffModify: it is closed to typing, yet a value set by code is
    // written on post and enters the history. DescontoLimite has no flags at all, so it can be
    // typed but is left out of the line's own update.
    dsAlpPassagem->Metadata().Describe({.TableName = "AlpPassagem",
        .Joins = "LEFT JOIN Viagem ON Viagem.Id = AlpPassagem.Viagem_Id "
                 "LEFT JOIN Seccionamento AS Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem "
                 "LEFT JOIN Seccionamento AS Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino "
                 "LEFT JOIN AlpPassagemRecurso ON AlpPassagemRecurso.AlpPassagem_Id = AlpPassagem.Id "
                 "LEFT JOIN Seccionamento AS Embarque ON Embarque.Id = AlpPassagemRecurso.Seccionamento_Id_Embarque "
                 "LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Id = AlpPassagemRecurso.Seccionamento_Id_Desembarque",
        .Order = "AlpPassagem.Id"}, {
        {.FieldName = "Id", .Origin = "AlpPassagem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALP_Id", .Origin = "AlpPassagem.ALP_Id", .DataType = ftInteger, .Flags = ffInsert | ffHide},
        {.FieldName = "Quantidade", .Origin = "AlpPassagem.Quantidade", .DataType = ftInteger,
         .DisplayLabel = "Quantidade", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Origem_Id", .Origin = "AlpPassagem.Seccionamento_Id_Origem", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Origem",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Destino_Id", .Origin = "AlpPassagem.Seccionamento_Id_Destino", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .DisplayLabel = "Destino",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Embarque_Id", .Origin = "AlpPassagemRecurso.Seccionamento_Id_Embarque", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Embarque_Codigo", .Origin = "Embarque.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Embarque_Nome", .Origin = "Embarque.Nome", .DataType = ftString, .DisplayLabel = "Embarque",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Desembarque_Id", .Origin = "AlpPassagemRecurso.Seccionamento_Id_Desembarque",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Desembarque_Codigo", .Origin = "Desembarque.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Desembarque_Nome", .Origin = "Desembarque.Nome", .DataType = ftString,
         .DisplayLabel = "Desembarque", .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Viagem_Id", .Origin = "AlpPassagem.Viagem_Id", .DataType = ftInteger,
         .DisplayLabel = "Id da Viagem", .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Tarifa", .Origin = "AlpPassagem.Tarifa", .DataType = ftCurrency, .DisplayFormat = SMoeda,
         .DisplayLabel = "Tarifa", .DisplayWidth = 8, .Flags = ffReadOnly | ffModify | ffHistory},
        moeda("Adicional", adicional.constData(), "Adicional", 8),
        moeda("Seguro", "AlpPassagem.Seguro", "Seguro", 8),
        moeda("TaxaEmbarque", "AlpPassagem.TaxaEmbarque", "Tx. embarque", 8),
        moeda("DescontoRecurso", descRecurso.constData(), "Desc. recurso", 13),
        moeda("DescontoEfetivo", descEfetivo.constData(), "Desc. efetivo", 13),
        // Typed (or computed by its button) and checked by the limit rule; written as the line's
        // "Limite" row after the line's post.
        {.FieldName = "DescontoLimite", .Origin = descLimite.constData(), .DataType = ftCurrency,
         .DisplayFormat = SMoeda, .DisplayLabel = "Desc. limite", .DisplayWidth = 13, .Flags = 0,
         .OnSetText = [this](Field& f, const QString& t) { DescontoLimiteSetText(f, t); }},
        moeda("Total", totalLinha.constData(), "Total", 8),
        derivado("Empresa", empresa, ftString, "Empresa", 15),
        {.FieldName = "DescontoLimite_Tipo", .Origin = descLimiteTipo.constData(), .DataType = ftString,
         .Flags = ffHide},
        {.FieldName = "TotalBus", .Origin = totalBus.constData(), .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "ExistePessoaCredito", .Origin = credito.constData(), .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
    });

    // The ticket row stores section codes and not ids, so the sections cannot be reached by a join
    // on Id. Each of these five is a subquery that looks the code up for every ticket listed,
    // which is acceptable for the few reservations of one line.
    const QByteArray origem = secaoDoCodigo("Bilhete.CodOrig");
    const QByteArray destino = secaoDoCodigo("Bilhete.CodDes");
    const QByteArray embarque = secaoDoCodigo("Bilhete.CodEmb");
    const QByteArray desembarque = secaoDoCodigo("Bilhete.Desemb");
    const QByteArray agencia = secaoDoCodigo("Bilhete.Agencia");
    // Takes the expression by reference and passes on its pointer, so it must be given one of the
    // named locals above and not a temporary meant to outlive the call.
    const auto secao = [](const char* nome, const QByteArray& o, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = nome, .Origin = o.constData(), .DataType = ftString,
                               .DisplayLabel = rotulo, .DisplayWidth = 20, .Flags = ffReadOnly};
    };
    // The inner join leaves out a reservation whose ticket row is gone. Codigo falls back to
    // Empresa when it is NULL or empty, since IFNULL turns both into ''. Sentido reads "Ida" for
    // '1' and "Volta" for anything else, NULL included. Situacao translates N and C and passes
    // other letters through, so a new status shows as its raw letter. Departure and expiry are
    // each put together from a date and a time column, and a NULL in either makes the whole value
    // NULL.
    dsAlpPassagemReserva->Metadata().Describe({.TableName = "AlpPassagemReserva",
        .Joins = "JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = AlpPassagemReserva.MVDQA50_Id",
        .Order = "AlpPassagemReserva.Id"}, {
        {.FieldName = "Id", .Origin = "AlpPassagemReserva.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "AlpPassagem_Id", .Origin = "AlpPassagemReserva.AlpPassagem_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "MVDQA50_Id", .Origin = "AlpPassagemReserva.MVDQA50_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Codigo", .Origin = "IF(IFNULL(Bilhete.Codigo, '') = '', Bilhete.Empresa, Bilhete.Codigo)",
         .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Modelo", .Origin = "TRIM(Bilhete.Modelo)", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Serie", .Origin = "TRIM(Bilhete.Serie)", .DataType = ftString, .DisplayLabel = "Série",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Numero", .Origin = "Bilhete.Bilhete", .DataType = ftString, .DisplayLabel = "Número",
         .DisplayWidth = 11, .Flags = ffReadOnly},
        {.FieldName = "Saida", .Origin = "TIMESTAMP(Bilhete.Saida, Bilhete.HorInic)", .DataType = ftDateTime,
         .DisplayFormat = SDataHora, .DisplayLabel = "Saída", .DisplayWidth = 16, .Flags = ffReadOnly},
        {.FieldName = "Sentido", .Origin = "IF(Bilhete.Sentido = '1', 'Ida', 'Volta')", .DataType = ftString,
         .DisplayLabel = "Sentido", .DisplayWidth = 6, .Flags = ffReadOnly},
        secao("Origem", origem, "Origem"),
        secao("Destino", destino, "Destino"),
        secao("Embarque", embarque, "Embarque"),
        secao("Desembarque", desembarque, "Desembarque"),
        secao("Agencia", agencia, "Agência"),
        {.FieldName = "ExpiraEm", .Origin = "TIMESTAMP(Bilhete.Viagem, Bilhete.HorPart)", .DataType = ftDateTime,
         .DisplayFormat = SDataHora, .DisplayLabel = "Expira em", .DisplayWidth = 16, .Flags = ffReadOnly},
        {.FieldName = "Situacao",
         .Origin = "CASE Bilhete.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' ELSE Bilhete.SitBilh END",
         .DataType = ftString, .DisplayLabel = "Situação", .DisplayWidth = 10, .Flags = ffReadOnly},
    });

    // The newest extension stands on the first row. Date and time alone may tie for two records
    // made within the same second, so the Id settles the order: of two rows stamped alike, the one
    // with the higher Id comes first. No field is flagged for insert or update, so this dataset
    // displays the history and does not write it.
    dsAlpValidade->Metadata().Describe({.TableName = "AlpValidade",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = AlpValidade.Usuario_Id",
        .Order = "AlpValidade.DataRegistro DESC, AlpValidade.HoraRegistro DESC, AlpValidade.Id DESC"}, {
        {.FieldName = "Id", .Origin = "AlpValidade.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALP_Id", .Origin = "AlpValidade.ALP_Id", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "DataRegistro", .Origin = "AlpValidade.DataRegistro", .DataType = ftDate,
         .DisplayLabel = "Data registro", .DisplayWidth = 15, .Flags = ffReadOnly},
        {.FieldName = "HoraRegistro", .Origin = "AlpValidade.HoraRegistro", .DataType = ftTime,
         .DisplayLabel = "Hora registro", .DisplayWidth = 15, .Flags = ffReadOnly},
        {.FieldName = "DataValidade", .Origin = "AlpValidade.DataValidade", .DataType = ftDate,
         .DisplayLabel = "Data validade", .DisplayWidth = 15, .Flags = ffReadOnly},
        {.FieldName = "Usuario_Id", .Origin = "AlpValidade.Usuario_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Usuario_Login", .Origin = "Usuarios.Login", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 35, .Flags = ffReadOnly},
    });

    // The table is spelled ALPContestada in the name, the join and the columns alike. MySQL may
    // compare table names and aliases by case, depending on the server's system, so the spelling
    // has to stay the same in all of them.
    dsAlpContestada->Metadata().Describe({.TableName = "ALPContestada",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = ALPContestada.Usuario_Id",
        .Order = "ALPContestada.Id"}, {
        {.FieldName = "Id", .Origin = "ALPContestada.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALP_Id", .Origin = "ALPContestada.ALP_Id", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "DataHoraRegistro", .Origin = "ALPContestada.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayFormat = SDataHora, .DisplayLabel = "Data/hora registro", .DisplayWidth = 16, .Flags = ffReadOnly},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Motivo", .Origin = "ALPContestada.Motivo", .DataType = ftString, .DisplayLabel = "Motivo",
         .DisplayWidth = 40, .Flags = ffReadOnly},
    });

    // The agent's name comes from Pessoa and the code from PessoaFuncionario, so a person without
    // an employee row still shows a name with a blank code. CobrarValorDespesa is turned into text
    // by the query: 1 gives SIM, while 0 and NULL both give NÃO. Being an expression and not the
    // column itself, it could not be written back, which suits a description whose fields are
    // read-only throughout.
    dsAlpDevolucao->Metadata().Describe({.TableName = "AlpDevolucao",
        .Joins = "LEFT JOIN Pessoa AS DevolucaoAgente ON DevolucaoAgente.Id = AlpDevolucao.Pessoa_Id_AgenteEmitente "
                 "LEFT JOIN PessoaFuncionario AS DevolucaoFuncionario ON DevolucaoFuncionario.Pessoa_Id = DevolucaoAgente.Id "
                 "LEFT JOIN Seccionamento AS DevolucaoAgencia ON DevolucaoAgencia.Id = AlpDevolucao.Seccionamento_Id_AgenciaEmitente "
                 "LEFT JOIN Usuarios ON Usuarios.IdUser = AlpDevolucao.Usuario_Id",
        .Order = "AlpDevolucao.Id"}, {
        {.FieldName = "Id", .Origin = "AlpDevolucao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALP_Id", .Origin = "AlpDevolucao.ALP_Id", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "DataOperacao", .Origin = "AlpDevolucao.DataOperacao", .DataType = ftDate,
         .DisplayLabel = "Data operação", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "DataRegistro", .Origin = "AlpDevolucao.DataRegistro", .DataType = ftDate,
         .DisplayLabel = "Data registro", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "HoraRegistro", .Origin = "AlpDevolucao.HoraRegistro", .DataType = ftTime,
         .DisplayLabel = "Hora registro", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "DataCaixa", .Origin = "AlpDevolucao.DataCaixa", .DataType = ftDate, .DisplayLabel = "Data caixa",
         .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Agencia_Codigo", .Origin = "DevolucaoAgencia.Codigo", .DataType = ftString,
         .DisplayLabel = "Agência", .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Agencia_Nome", .Origin = "DevolucaoAgencia.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da agência", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Agente_Codigo", .Origin = "DevolucaoFuncionario.Codigo", .DataType = ftString,
         .DisplayLabel = "Agente", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Agente_Nome", .Origin = "DevolucaoAgente.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome do agente", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Usuario_Login", .Origin = "Usuarios.Login", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "CobrarValorDespesa", .Origin = "IF(AlpDevolucao.CobrarValorDespesa = 1, 'SIM', 'NÃO')",
         .DataType = ftString, .DisplayLabel = "Cobrar despesa", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "CodigoDevolucao", .Origin = "AlpDevolucao.CodigoDevolucao", .DataType = ftInteger,
         .DisplayLabel = "Código devolução", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "AlpDevolucao.Obs", .DataType = ftString, .DisplayLabel = "Motivo",
         .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "ComprovanteTEF", .Origin = "AlpDevolucao.ComprovanteTEF", .DataType = ftString,
         .DisplayLabel = "Comprovante TEF", .DisplayWidth = 30, .Flags = ffReadOnly},
    });

    // The plain counter-entry record. Its Id is what the manual form's ALPContraPartida_Id is
    // matched against, so the field must stay described although it is hidden. The listing dataset
    // that follows reads the same table again under further joins; its manual-form joins are left
    // joins, so a computerised counter-entry is listed too, with company, model, series and number
    // blank.
    dsAlpContraPartida->Metadata().Describe({.TableName = "AlpContraPartida",
        .Joins = "LEFT JOIN Pessoa AS ContraAgente ON ContraAgente.Id = AlpContraPartida.Pessoa_Id_AgenteEmitente "
                 "LEFT JOIN PessoaFuncionario AS ContraFuncionario ON ContraFuncionario.Pessoa_Id = ContraAgente.Id "
                 "LEFT JOIN Seccionamento AS ContraAgencia ON ContraAgencia.Id = AlpContraPartida.Seccionamento_Id_AgenciaEmitente",
        .Order = "AlpContraPartida.Id"}, {
        {.FieldName = "Id", .Origin = "AlpContraPartida.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALP_Id", .Origin = "AlpContraPartida.ALP_Id", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Informatizada", .Origin = "IF(AlpContraPartida.Informatizada = 1, 'SIM', 'NÃO')",
         .DataType = ftString, .DisplayLabel = "Informatizada", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "DataOperacao", .Origin = "AlpContraPartida.DataOperacao", .DataType = ftDate,
         .DisplayLabel = "Data operação", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "DataRegistro", .Origin = "AlpContraPartida.DataRegistro", .DataType = ftDate,
         .DisplayLabel = "Data registro", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "HoraRegistro", .Origin = "AlpContraPartida.HoraRegistro", .DataType = ftTime,
         .DisplayLabel = "Hora registro", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "DataCaixa", .Origin = "AlpContraPartida.DataCaixa", .DataType = ftDate,
         .DisplayLabel = "Data caixa", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Agencia_Codigo", .Origin = "ContraAgencia.Codigo", .DataType = ftString,
         .DisplayLabel = "Agência", .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Agencia_Nome", .Origin = "ContraAgencia.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da agência", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Agente_Codigo", .Origin = "ContraFuncionario.Codigo", .DataType = ftString,
         .DisplayLabel = "Agente", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Agente_Nome", .Origin = "ContraAgente.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome do agente", .DisplayWidth = 20, .Flags = ffReadOnly},
    });

    // The counter-entry as the page lists it: who made it where, how, when, and its printed form.
    dsConsContraPartida->Metadata().Describe({.TableName = "AlpContraPartida",
        .Joins = "JOIN Alp AS ContraAlp ON ContraAlp.Id = AlpContraPartida.ALP_Id "
                 "LEFT JOIN Pessoa AS ContraAgente ON ContraAgente.Id = AlpContraPartida.Pessoa_Id_AgenteEmitente "
                 "LEFT JOIN Seccionamento AS ContraAgencia ON ContraAgencia.Id = AlpContraPartida.Seccionamento_Id_AgenciaEmitente "
                 "LEFT JOIN AlpContraPartidaManual AS ContraManual ON ContraManual.ALPContraPartida_Id = AlpContraPartida.Id "
                 "LEFT JOIN Usuarios AS ContraUsuario ON ContraUsuario.IdUser = ContraManual.Usuario_Id_Confirmacao "
                 "LEFT JOIN ProdutoIndividual AS ContraForm ON ContraForm.Id = ContraManual.ProdutoIndividual_Id "
                 "LEFT JOIN Produto AS ContraProduto ON ContraProduto.Id = ContraForm.Produto_Id "
                 "LEFT JOIN PessoaEmpresa AS ContraEmpresa ON ContraEmpresa.Pessoa_Id = ContraProduto.Pessoa_Id_Empresa "
                 "LEFT JOIN ProdutoImpresso AS ContraImpresso ON ContraImpresso.Produto_Id = ContraProduto.Id "
                 "LEFT JOIN ModeloImpresso AS ContraModelo ON ContraModelo.Id = ContraImpresso.ModeloImpresso_Id "
                 "LEFT JOIN SerieImpresso AS ContraSerie ON ContraSerie.Id = ContraImpresso.SerieImpresso_Id",
        .Order = "AlpContraPartida.Id"}, {
        {.FieldName = "Id", .Origin = "AlpContraPartida.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALP_Id", .Origin = "AlpContraPartida.ALP_Id", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Agente_Id", .Origin = "AlpContraPartida.Pessoa_Id_AgenteEmitente", .DataType = ftInteger,
         .DisplayLabel = "Agente", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Agente_Nome", .Origin = "ContraAgente.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome do agente", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Agencia_Codigo", .Origin = "ContraAgencia.Codigo", .DataType = ftString,
         .DisplayLabel = "Agência", .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Agencia_Nome", .Origin = "ContraAgencia.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da agência", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Informatizada", .Origin = "IF(AlpContraPartida.Informatizada = 1, 'SIM', 'NÃO')",
         .DataType = ftString, .DisplayLabel = "Informatizada", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "DataOperacao", .Origin = "AlpContraPartida.DataOperacao", .DataType = ftDate,
         .DisplayLabel = "Data operação", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "DataRegistro", .Origin = "AlpContraPartida.DataRegistro", .DataType = ftDate,
         .DisplayLabel = "Data registro", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "DataCaixa", .Origin = "AlpContraPartida.DataCaixa", .DataType = ftDate,
         .DisplayLabel = "Data caixa", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Usuario_Login", .Origin = "ContraUsuario.Login", .DataType = ftString,
         .DisplayLabel = "Usuário", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Alp_Numero", .Origin = "ContraAlp.Numero", .DataType = ftInteger, .DisplayLabel = "Número ALP",
         .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "Empresa_Codigo", .Origin = "ContraEmpresa.Codigo", .DataType = ftString,
         .DisplayLabel = "Empresa", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Modelo", .Origin = "ContraModelo.Codigo", .DataType = ftString, .DisplayLabel = "Modelo",
         .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Serie", .Origin = "ContraSerie.Codigo", .DataType = ftString, .DisplayLabel = "Série",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Numero", .Origin = "ContraForm.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
         .DisplayWidth = 10, .Flags = ffReadOnly},
    });

    // The path to the printed key starts at the individual item, which holds the number. Its
    // product leads to the company on one side and, through ProdutoImpresso, to the model and the
    // series on the other. The joins are left joins, so a missing link in this chain blanks the
    // columns behind it and does not hide the row. The user shown is the one who confirmed the
    // form.
    dsAlpContraPartidaManual->Metadata().Describe({.TableName = "AlpContraPartidaManual",
        .Joins = "LEFT JOIN ProdutoIndividual ON ProdutoIndividual.Id = AlpContraPartidaManual.ProdutoIndividual_Id "
                 "LEFT JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id "
                 "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa "
                 "LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id "
                 "LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id "
                 "LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id "
                 "LEFT JOIN Usuarios ON Usuarios.IdUser = AlpContraPartidaManual.Usuario_Id_Confirmacao",
        .Order = "AlpContraPartidaManual.Id"}, {
        {.FieldName = "Id", .Origin = "AlpContraPartidaManual.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALPContraPartida_Id", .Origin = "AlpContraPartidaManual.ALPContraPartida_Id",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString,
         .DisplayLabel = "Empresa", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Modelo", .Origin = "ModeloImpresso.Codigo", .DataType = ftString, .DisplayLabel = "Modelo",
         .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Serie", .Origin = "SerieImpresso.Codigo", .DataType = ftString, .DisplayLabel = "Série",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Numero", .Origin = "ProdutoIndividual.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
         .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 20, .Flags = ffReadOnly},
    });

    // An issued ticket hangs from the voucher through its line; the voucher's id is the line's.
    dsAlpPassagemEmitida->Metadata().Describe({.TableName = "AlpPassagemEmitida",
        .Joins = "JOIN AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id "
                 "LEFT JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = AlpPassagemEmitida.MVDQA50_Id",
        .Order = "AlpPassagemEmitida.Id"}, {
        {.FieldName = "Id", .Origin = "AlpPassagemEmitida.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALP_Id", .Origin = "AlpPassagem.ALP_Id", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "AlpPassagem_Id", .Origin = "AlpPassagemEmitida.AlpPassagem_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "MVDQA50_Id", .Origin = "AlpPassagemEmitida.MVDQA50_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Empresa", .Origin = "Bilhete.Codigo", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Modelo", .Origin = "TRIM(Bilhete.Modelo)", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Serie", .Origin = "TRIM(Bilhete.Serie)", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Bilhete", .Origin = "Bilhete.Bilhete", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "DetalhesPassagem",
         .Origin = "CONCAT_WS('   ', Bilhete.Codigo, Bilhete.Modelo, Bilhete.Serie, Bilhete.Bilhete)",
         .DataType = ftString, .DisplayLabel = "Detalhes da passagem", .DisplayWidth = 84, .Flags = ffReadOnly},
    });
    // clang-format on
}
