// The tele-sale screen: its pages, its popup and the datasets behind them.

#include "uAlpTeleVenda.h"

#include "AgenciaAlp.h"
#include "AlpModelo.h"
#include "KyControlKeys.h"
#include "KyControls.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KywwDBDateTimePicker.h"
#include "TeleVenda.h"
#include "uAbridores.h"
#include "uConsHorarioDlg.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>

#include <algorithm>

// Named, not anonymous: the library is compiled in batches of files.
namespace telaTeleVenda {

// Given to the currency fields of the master and the detail lists, so that they display alike.
const char* const SMoeda = "#,##0.00";
// Minutes are written nn because mm already stands for the month; seven minutes past two in the
// afternoon shows as 14:07.
const char* const SDataHora = "dd/mm/yyyy hh:nn";

// Field definitions take plain character pointers, while the shared SQL fragments are QStrings.
// Keep the returned array in a named variable for as long as its constData() is in use. Characters
// outside Latin-1 do not survive the conversion, so the fragments must stay within it.
QByteArray tvLatin(const QString& s)
{
    return s.toLatin1();
}

// A section's code and name in one column, the newest section of the code.
QByteArray tvSecaoDoCodigo(const char* coluna)
{
    // A scalar subquery rather than a join: several sections may share a code, and a join would
    // then repeat the ticket's row. Ordering by Id downwards with LIMIT 1 picks one; of ids 12 and
    // 40 with the same code, 40 gives the name. An unknown code yields NULL and the ticket stays
    // listed. The argument is pasted into the SQL as it is, so it must be a column of the
    // enclosing query, such as Bilhete.CodOrig.
    return QByteArray(
               "(SELECT CONCAT(Secao.Codigo, ' - ', Secao.Nome) FROM Seccionamento AS Secao WHERE Secao.Codigo = ")
           + coluna + " ORDER BY Secao.Id DESC LIMIT 1)";
}

// Short form for a column that is only displayed. Currency gets the money format by itself and
// other types get none, which is why the two date-time columns of the reservations, needing their
// own format, are written out in full. The extra flags are added to ffReadOnly and never replace
// it; link ids pass ffHide this way.
TKyMetaFieldDef tvSomenteLeitura(const char* nome, const char* origem, TFieldType tipo, const char* rotulo = nullptr,
                                 int largura = 0, TKyMetaFieldFlags extra = 0)
{
    return {.FieldName = nome,
            .Origin = origem,
            .DataType = tipo,
            .DisplayFormat = tipo == ftCurrency ? SMoeda : nullptr,
            .DisplayLabel = rotulo,
            .DisplayWidth = largura,
            .Flags = ffReadOnly | extra};
}

} // namespace telaTeleVenda

// Builds the widgets only. The datasets get their fields, events and first Open later, through
// FormCreate and Preparar, so nothing here may count on a record being present. The pages come
// before the size adjustment because their contents decide the smallest usable window.
TFAlpTeleVenda::TFAlpTeleVenda(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FAlpTeleVenda"));
    setWindowTitle(QStringLiteral("Televenda"));
    // A fixed border and no maximise button: the user cannot enlarge the window, so it has to be
    // big enough from the start.
    setBorderStyle(bsSingle);
    setBorderIcons(biSystemMenu | biMinimize);
    resize(760, 540);
    // Finish confirms the tele-sale with its card payment; the screen stays open on it.
    Assistente->button(WizardButtonKind::Finish)->setText(QStringLiteral("Confirmar"));
    Assistente->button(WizardButtonKind::Finish)->setModalResult(0);
    Assistente->onFinishButtonClick = [this] { ConfirmarTelevenda(); };
    criarPaginas();
    criarMenu();
    // Asked for only now that pages and menu exist. Each side takes the larger value: a hint of
    // 820 by 500 against the 760 by 540 set above gives 820 by 540, so larger fonts do not cut the
    // pages off.
    const QSize minimo = minimumSizeHint();
    resize(std::max(width(), minimo.width()), std::max(height(), minimo.height()));
}

// Runs before the base class destructor, while this screen's members are still whole. Deleting a
// null pointer does nothing, so a screen without that dialog closes by the same path.
TFAlpTeleVenda::~TFAlpTeleVenda()
{
    delete FConsHorario;
    FConsHorario = nullptr;
}

// Describes each page as data and lets MontarPagina create its controls. A control needed later is
// handed back through Into, either to a member or to a local used at the end of this method. A
// detail dataset is created just before the page that shows it, because the page description
// already names its data source. Beside puts a control on the row of the one before it. The Field
// names must match those declared in prepararMestre and prepararDetalhes, which run later.
void TFAlpTeleVenda::criarPaginas()
{
    // The refund date on the main page, shown red, and the validity page's grid.
    TKywwDBDateTimePicker* dataDevolucao = nullptr;
    TKyDBGrid* grdValidade = nullptr;
    // The three navigators are needed only until criarItinerarios receives them below, so they are
    // locals and not members.
    TKywwDBNavigator* navItinerarios = nullptr;
    TKywwDBNavigator* navReserva = nullptr;
    TKywwDBNavigator* navPassagem = nullptr;
    using K = WizardButtonKind;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Informe os principais dados da Televenda.",
        .VisibleButtons = {K::Next, K::Finish, K::Cancel}, .EnabledButtons = {K::Next, K::Finish, K::Cancel},
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 10, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDataOperacao", .Field = "DataOperacao", .Caption = "Data da operação",
             .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDataValidade", .Field = "DataValidade", .Caption = "Validade",
             .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data/hora de registro", .Width = 17, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtAgenciaEmitente_Codigo", .Field = "AgenciaEmitente_Codigo",
             .Caption = "Emitente", .Width = 8, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtAgenciaEmitente_Nome", .Field = "AgenciaEmitente_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtAgenteEmitente_Codigo", .Field = "AgenteEmitente_Codigo",
             .Caption = "Agente emitente", .Width = 8, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtAgenteEmitente_Nome", .Field = "AgenteEmitente_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDevolucao_DataOperacao", .Field = "Devolucao_DataOperacao",
             .Caption = "Devolução", .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false,
             .Into = &dataDevolucao},
            {.Kind = ckComboEdit, .Name = "edtAgenciaDestino_Codigo", .Field = "AgenciaDestino_Codigo",
             .Caption = "Destino", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFAlpTeleVenda::edtAgenciaDestino_CodigoButtonClick), .StrZero = 4,
             .Into = &edtAgenciaDestino_Codigo},
            {.Kind = ckEdit, .Name = "edtAgenciaDestino_Nome", .Field = "AgenciaDestino_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpCliente", .Caption = "  Dados do cliente  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtPessoa_Nome_Cliente", .Field = "Pessoa_Nome_Cliente", .Caption = "Nome",
                 .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtPessoa_Telefone_Cliente", .Field = "Pessoa_Telefone_Cliente",
                 .Caption = "Telefone", .Width = 15, .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckComboEdit, .Name = "edtPessoa_CPFCNPJ_Cliente", .Field = "Pessoa_CPFCNPJ_Cliente",
                 .Caption = "CPF/CNPJ", .Width = 20,
                 .OnButtonClick = EventoDe(this, &TFAlpTeleVenda::edtPessoa_CPFCNPJ_ClienteButtonClick),
                 .Into = &edtPessoa_CPFCNPJ_Cliente},
                {.Kind = ckComboEdit, .Name = "edtPessoa_eMail_Cliente", .Field = "Pessoa_eMail_Cliente",
                 .Caption = "E-mail", .OnButtonClick = EventoDe(this, &TFAlpTeleVenda::edtPessoa_eMail_ClienteButtonClick),
                 .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtPessoa_eMail_Cliente}}},
            {.Kind = ckGroup, .Name = "grpColetor", .Caption = "  Dados do responsável pela retirada da passagem  ",
             .Rows = {
                {.Kind = ckEdit, .Name = "edtPessoaPassageiro_Nome", .Field = "PessoaPassageiro_Nome", .Caption = "Nome",
                 .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtPessoaPassageiro_Telefone", .Field = "PessoaPassageiro_Telefone",
                 .Caption = "Telefone", .Width = 15, .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckComboEdit, .Name = "edtPessoaPassageiro_CPFCNPJ", .Field = "PessoaPassageiro_CPFCNPJ",
                 .Caption = "CPF", .Width = 20,
                 .OnButtonClick = EventoDe(this, &TFAlpTeleVenda::edtPessoaPassageiro_CPFCNPJButtonClick),
                 .Into = &edtPessoaPassageiro_CPFCNPJ}}},
            {.Kind = ckEdit, .Name = "edtEmissor", .Field = "Emissor", .Caption = "Emissor", .Width = 12,
             .ReadOnly = true, .TabStop = false},
        }});

    // The last argument names the detail's field that links it to its master, and it must be
    // spelled as in that dataset's own field list. The lists differ: Alp_Id for the itinerary,
    // AlpPassagem_Id for the reservations, ALP_Id for the other details.
    dsItinerario = CriarDetalhe("Itinerario", dtsItinerario, QStringLiteral("Alp_Id"));
    dsReserva = CriarDetalhe("Reserva", dtsReserva, QStringLiteral("AlpPassagem_Id"));
    // Moves the reservations one level down: they hang from the itinerary line and not from the
    // tele-sale. Selecting another line therefore changes the reservations shown, and their link
    // field holds a line id. Left on the tele-sale, that field would be compared with the wrong
    // kind of id.
    dsReserva->setMasterSource(dtsItinerario);
    // The page's Source serves the controls that name none, here the first navigator and grid. The
    // reservations group names its own, otherwise its grid would repeat the itinerary lines. The
    // itinerary navigator is given post, cancel and refresh but no insert or delete button, and
    // the reservations can only be refreshed.
    pagItinerario = MontarPagina(this, {.Name = "pagItinerario", .Title = "Itinerário",
        .Subtitle = "Informe o(s) itinerário(s) da Televenda.", .Source = dtsItinerario, .Rows = {
            {.Kind = ckNavigator, .Name = "navItinerarios", .Buttons = {nbsPost, nbsCancel, nbsRefresh},
             .Into = &navItinerarios},
            {.Kind = ckGrid, .Name = "grdItinerarios", .Into = &grdItinerarios},
            {.Kind = ckGroup, .Name = "grpReservas", .Caption = "Reservas", .Rows = {
                {.Kind = ckNavigator, .Name = "navReserva", .Buttons = {nbsRefresh}, .Source = dtsReserva,
                 .Into = &navReserva},
                {.Kind = ckGrid, .Name = "grdReserva", .Lines = 5, .Source = dtsReserva, .Into = &grdReserva}}},
        }});

    // Shows the same master record as the first page, so an edit begun on either belongs to one
    // pending change. The remarks and the service protocol take typing; the cash date is read-only
    // here and is changed through the button beside it, and the total is computed by SQL.
    pagFechamento = MontarPagina(this, {.Name = "pagFechamento", .Title = "Fechamento",
        .Subtitle = "Informa os dados para efetuar o fechamento da Televenda.", .Source = dtsMestre, .Rows = {
            {.Kind = ckEdit, .Name = "edtTotalPassagens", .Field = "TotalPassagens", .Caption = "Total passagens",
             .Width = 12, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDataCaixa", .Field = "DataCaixa", .Caption = "Data caixa", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckButton, .Name = "btnAlterarDataCaixa", .Caption = "Alterar data caixa", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpTeleVenda::btnAlterarDataCaixaClick), .Into = &btnAlterarDataCaixa},
            {.Kind = ckMemo, .Name = "memObs", .Field = "Obs", .Caption = "Observações", .Lines = 4},
            {.Kind = ckEdit, .Name = "edtAgenciaVirtualProtocolo", .Field = "AgenciaVirtualProtocolo",
             .Caption = "Protocolo atendimento ( 1 - Vendas com recurso, 2 - Vendas reprovadas e 3 - Carrinho "
                        "abandonado ) "},
        }});

    // The pages of the confirmation's after-sale: their lists read-only, their commands below them.
    dsContraPartida = CriarDetalhe("ContraPartida", dtsContraPartida, QStringLiteral("ALP_Id"));
    // Every field is read-only, as the counter-entry is changed through the five buttons and not
    // by editing the dataset. That is also why FormCreate links this page for opening and closing
    // but not for posting.
    pagContraPartida = MontarPagina(this, {.Name = "pagContraPartida", .Title = "Contra partida",
        .Subtitle = "Detalhes da confirmação da contra partida.", .Source = dtsContraPartida, .Rows = {
            {.Kind = ckEdit, .Name = "edtContraPartida_Informatizada", .Field = "Informatizada",
             .Caption = "Informatizada", .Width = 8, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtContraPartida_Numero", .Field = "Numero", .Caption = "Número", .Width = 10,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtContraPartida_DataOperacao", .Field = "DataOperacao",
             .Caption = "Data operação", .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtContraPartida_DataRegistro", .Field = "DataRegistro",
             .Caption = "Data registro", .Width = 12, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtContraPartida_HoraRegistro", .Field = "HoraRegistro",
             .Caption = "Hora registro", .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtContraPartida_DataCaixa", .Field = "DataCaixa", .Caption = "Data caixa",
             .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtContraPartida_AgenteEmitente_Id", .Field = "AgenteEmitente_Id",
             .Caption = "Agente emitente", .Width = 8, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtContraPartida_AgenteEmitente_Nome", .Field = "AgenteEmitente_Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtContraPartida_AgenciaEmitente_Codigo", .Field = "AgenciaEmitente_Codigo",
             .Caption = "Agência emitente", .Width = 8, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtContraPartida_AgenciaEmitente_Nome", .Field = "AgenciaEmitente_Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckButton, .Name = "btnContraPartidaGerar", .Caption = "Gerar",
             .OnChange = EventoDe(this, &TFAlpTeleVenda::btnContraPartidaGerarClick), .Into = &btnContraPartidaGerar},
            {.Kind = ckButton, .Name = "btnContraPartidaAgenciaEmitente", .Caption = "Agência emitente",
             .Beside = true, .OnChange = EventoDe(this, &TFAlpTeleVenda::btnContraPartidaAgenciaEmitenteClick),
             .Into = &btnContraPartidaAgenciaEmitente},
            {.Kind = ckButton, .Name = "btnContraPartidaDataOperacao", .Caption = "Data operação", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpTeleVenda::btnContraPartidaDataOperacaoClick),
             .Into = &btnContraPartidaDataOperacao},
            {.Kind = ckButton, .Name = "btnContraPartidaDataCaixa", .Caption = "Data caixa", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpTeleVenda::btnContraPartidaDataCaixaClick), .Into = &btnContraPartidaDataCaixa},
            {.Kind = ckButton, .Name = "btnContraPartidaExcluir", .Caption = "Excluir", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpTeleVenda::btnContraPartidaExcluirClick), .Into = &btnContraPartidaExcluir},
        }});

    // The refund's details follow the same pattern as the counter-entry, with two commands for
    // what may be corrected afterwards. The refund date on the main page does not come from this
    // dataset but from a column of the master, so it shows even while this one is closed.
    dsDevolucao = CriarDetalhe("Devolucao", dtsDevolucao, QStringLiteral("ALP_Id"));
    pagDevolucao = MontarPagina(this, {.Name = "pagDevolucao", .Title = "Devolução",
        .Subtitle = "Detalhes da devolução.", .Source = dtsDevolucao, .Rows = {
            {.Kind = ckEdit, .Name = "edtDevolucao_Motivo", .Field = "Motivo", .Caption = "Motivo", .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDevolucao_DataCaixa", .Field = "DataCaixa", .Caption = "Data caixa",
             .Width = 12, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDevolucao_AgenciaEmitente_Codigo", .Field = "AgenciaEmitente_Codigo",
             .Caption = "Agência emitente da devolução", .Width = 8, .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDevolucao_AgenciaEmitente_Nome", .Field = "AgenciaEmitente_Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDevolucao_Agente_Id", .Field = "Agente_Id", .Caption = "Agente emitente",
             .Width = 8, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDevolucao_Agente_Nome", .Field = "Agente_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDevolucao_Usuario_Nome", .Field = "Usuario_Nome", .Caption = "Usuário",
             .Width = 15, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDevolucao_DataOperacao", .Field = "DataOperacao",
             .Caption = "Data operação", .Width = 12, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtDevolucao_DataRegistro", .Field = "DataRegistro",
             .Caption = "Data registro", .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDevolucao_HoraRegistro", .Field = "HoraRegistro", .Caption = "Hora registro",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckButton, .Name = "btnDevolucaoAgenciaEmitente", .Caption = "Agência emitente",
             .OnChange = EventoDe(this, &TFAlpTeleVenda::btnDevolucaoAgenciaEmitenteClick),
             .Into = &btnDevolucaoAgenciaEmitente},
            {.Kind = ckButton, .Name = "btnDevolucaoDataCaixa", .Caption = "Data caixa", .Beside = true,
             .OnChange = EventoDe(this, &TFAlpTeleVenda::btnDevolucaoDataCaixaClick), .Into = &btnDevolucaoDataCaixa},
        }});

    // One row for each issued ticket of all the tele-sale's lines together, unlike the
    // reservations, which are shown line by line.
    dsPassagem = CriarDetalhe("Passagem", dtsPassagem, QStringLiteral("ALP_Id"));
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagens",
        .Subtitle = "Detalhes da passagem emitida.", .Source = dtsPassagem, .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCancel}, .Into = &navPassagem},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem}}});

    // The grid lists past extensions, newest first by the dataset's order. The button is the way
    // to add one, since the grid is made read-only below and the master writes its validity only
    // on insert.
    dsValidade = CriarDetalhe("Validade", dtsValidade, QStringLiteral("ALP_Id"));
    pagValidade = MontarPagina(this, {.Name = "pagValidade", .Title = "Validade",
        .Subtitle = "Dados da prorrogação de validade da televenda.", .Source = dtsValidade, .Rows = {
            {.Kind = ckButton, .Name = "btnProrrogarValidade", .Caption = "Prorrogar validade",
             .Hint = "Prorroga data de validade para  emissão da contra partida",
             .OnChange = EventoDe(this, &TFAlpTeleVenda::btnProrrogarValidadeClick), .Into = &btnProrrogarValidade},
            {.Kind = ckGrid, .Name = "grdValidade", .Into = &grdValidade}}});
    // clang-format on

    // The e-mail is changed only through its dialog: the button stays while the text is read-only.
    edtPessoa_eMail_Cliente->setButtonVisible(true);
    // The itinerary grid is left out on purpose: its limit discount has no read-only flag and a
    // text handler of its own, so the user has to be able to type there.
    for (TKyDBGrid* g : {grdReserva, grdPassagem, grdValidade})
        g->setReadOnly(true);
    // The pointer was filled by the main page's Into, so this must come after that page is built.
    dataDevolucao->setStyleSheet(QStringLiteral("color: red;"));

    // Comes after the pages because it works on navigators and grids that they have just created.
    criarItinerarios(navItinerarios, navReserva, navPassagem);

    // The base screen's buttons for a new record and for searching are sent to the tele-sale's own
    // commands here.
    navMestreNovo->OnClick = [this](QObject*) { navMestreNovoClick(); };
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

// Adds the tele-sale's commands to the popup that the base screen already made. Handlers are only
// attached here; which commands the user may run is settled when Preparar calls AplicarPermissoes.
void TFAlpTeleVenda::criarMenu()
{
    // The registry's own views of all records and typed filters have no place on one tele-sale.
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL}) {
        // Hiding takes the entry off the menu; disabling also keeps the action from being
        // triggered in another way, such as by a shortcut.
        a->setVisible(false);
        a->setEnabled(false);
    }
    // Wraps a member function so that the entries below need only a name, a caption and a method.
    // The inner lambda copies the method pointer, because the stored callback is run long after
    // this helper's parameters are gone.
    const auto comando = [this](const char* nome, const char* texto, void (TFAlpTeleVenda::*h)()) {
        return AdicionarComandoMenu(nome, texto, [this, h] { (this->*h)(); });
    };
    mniDevolver = comando("mniDevolver", "Devolver", &TFAlpTeleVenda::mniDevolverClick);
    mniDevolucaoPosterior =
        comando("mniDevolucaoPosterior", "Devolução posterior", &TFAlpTeleVenda::mniDevolucaoPosteriorClick);
    mniImprimirDevolucao = comando("mniImprimirDevolucao", "Imprimir devolução", &TFAlpTeleVenda::ImprimirDevolucao);
    mniAlterarOrigem = comando("mniAlterarOrigem", "Alterar origem", &TFAlpTeleVenda::mniAlterarOrigemClick);
    mniAlterarDestino = comando("mniAlterarDestino", "Alterar destino", &TFAlpTeleVenda::mniAlterarDestinoClick);
    mniVoltarPendente =
        comando("mniVoltarPendente", "Voltar pendente/Confirmar", &TFAlpTeleVenda::mniVoltarPendenteClick);
    mniContestarCompra = comando("mniContestarCompra", "Contestar compra", &TFAlpTeleVenda::mniContestarCompraClick);
    mniClonarAlpWeb = comando("mniClonarAlpWeb", "Clonar ALP WEB", &TFAlpTeleVenda::ClonarAlpWeb);
    // Added without the helper because it also carries a shortcut, Ctrl+P, for which the helper
    // has no parameter.
    mniImprimir = AdicionarComandoMenu(
        "mniImprimir", "Imprimir", [this] { ImprimirRecibo(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    mniHistorico = comando("mniHistorico", "Histórico", &TFAlpTeleVenda::mniHistoricoClick);
    // The totals report is offered while its screen is in the program, and the submenu with it.
    mniRelatorios = new QMenu(QStringLiteral("Relatórios"), popMestre);
    mniRelatorios->setObjectName(QStringLiteral("mniRelatorios"));
    // A submenu and the action that shows it in its parent are two Qt objects, so each gets its
    // own name and can be looked up separately.
    mniRelatorios->menuAction()->setObjectName(QStringLiteral("mniRelatoriosItem"));
    // Placed before the help separator so that the help entries remain at the end of the popup.
    popMestre->insertMenu(mniSepAjuda, mniRelatorios);
    mniRelatorioTotalizacao =
        InserirItemAbridor(mniRelatorios, nullptr, "mniRelatorioTotalizacao",
                           QStringLiteral("Relatório de totalização"), QStringLiteral("ExibirRelAlpTelevendaTotal"));
    // The same opener name as on the item above. Tying only the item would leave an empty submenu
    // behind whenever the report screen is absent, so a change of the name has to be made in both
    // places.
    VincularAbridor(mniRelatorios->menuAction(), QStringLiteral("ExibirRelAlpTelevendaTotal"));
}

// The base runs first because the page links are used straight afterwards. Each link tells which
// datasets a page handles and what is done with them, and all of them are in place before Preparar
// opens the master.
void TFAlpTeleVenda::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master is only posted by its pages, never opened or closed by them: Preparar opens it
    // once and it has to stay open as the source of every detail. The closing page further down
    // gets the same treatment, as it edits the same record.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The lines and their reservations are opened with the page and closed with it, so a detail is
    // queried only when it is looked at. The itinerary is named before the reservations that
    // depend on it. Posting is included because the limit discount can be edited in the grid.
    FPageLinks->Add(pagItinerario, {dsItinerario, dsReserva}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagFechamento, {dsMestre}, {paPost});
    // No posting for this page, nor for the refund and validity pages: their fields are read-only
    // and their changes go through buttons.
    FPageLinks->Add(pagContraPartida, {dsContraPartida}, {paOpen, paClose});
    FPageLinks->Add(pagDevolucao, {dsDevolucao}, {paOpen, paClose});
    FPageLinks->Add(pagPassagem, {dsPassagem}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagValidade, {dsValidade}, {paOpen, paClose});
    Preparar();
}

// The order matters. The field descriptions supply the SQL and the fields, the events are attached
// to those, and only then is the master opened, so that its first load already passes through the
// handlers. Permissions come last, when the screen is complete and the master is open.
void TFAlpTeleVenda::Preparar()
{
    TFBaseAssDBMap::Preparar();
    prepararMestre();
    prepararDetalhes();
    ligarEventos();
    dsMestre->Open();
    AplicarPermissoes();
}

// Where the user types a code, the code field has the text handler and no write flag, while the
// matching id field has the write flags: the code is for people, the id is what the Alp row
// stores. Client and collector use left joins, so a tele-sale lacking either is still shown; agent
// and both agencies use inner joins and must exist. New records get the type 'Televenda', the
// value by which the filter here and the totals report pick tele-sales.
void TFAlpTeleVenda::prepararMestre()
{
    using namespace telaTeleVenda;
    // The usual set for a column of the Alp row that is written on insert and update and kept in
    // the change history. Fields that leave ffHistory out, such as the remarks, are written
    // without it. The validity has ffInsert alone, so an update of this dataset never touches it.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // These arrays own the SQL text that the field definitions point to, so they are named locals
    // that live past the Describe call. The fragments come from alpModelo, which keeps the derived
    // values in one place instead of repeating their SQL on the screen.
    const QByteArray totalPassagens = tvLatin(alpModelo::SqlTotalPassagens());
    const QByteArray qtdItinerario = tvLatin(alpModelo::SqlQtdItinerario());
    const QByteArray devolucao = tvLatin(alpModelo::SqlDevolucaoDataOperacao());
    // Changes the displayed text only: null shows blank, 1 shows SIM and any other number NÃO. The
    // field keeps its integer, which is what the rules read, for example the elderly test in
    // TeleVenda.
    const auto simNao = [](Field& f, QString& texto, bool) {
        texto = f.IsNull() ? QString() : (f.AsInteger() == 1 ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    };
    dsMestre->setIdField(QStringLiteral("Id"));
    // The filter described below asks for a null Alp.Id, which no stored row has, since it is the
    // key. The first Open therefore succeeds with an empty master, and the screen waits for a
    // tele-sale to be created or located instead of loading the whole table.
    dsMestre->Params().Add(QStringLiteral("Filtro_Alp_Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Alp",
        .Joins = "LEFT JOIN Pessoa AS PessoaCliente ON PessoaCliente.Id = Alp.Pessoa_Id_Cliente "
                 "LEFT JOIN PessoaFisica AS PessoaFisicaCliente ON PessoaFisicaCliente.Pessoa_Id = PessoaCliente.Id "
                 "LEFT JOIN PessoaJuridica AS PessoaJuridicaCliente ON PessoaJuridicaCliente.Pessoa_Id = PessoaCliente.Id "
                 "LEFT JOIN Pessoa AS PessoaPassageiro ON PessoaPassageiro.Id = Alp.Pessoa_Id_Destino "
                 "LEFT JOIN PessoaFisica AS PessoaFisicaPassageiro ON PessoaFisicaPassageiro.Pessoa_Id = PessoaPassageiro.Id "
                 "LEFT JOIN PessoaJuridica AS PessoaJuridicaPassageiro ON PessoaJuridicaPassageiro.Pessoa_Id = PessoaPassageiro.Id "
                 "JOIN Pessoa AS PessoaAgente ON PessoaAgente.Id = Alp.Pessoa_Id_AgenteEmitente "
                 "JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = PessoaAgente.Id "
                 "JOIN Seccionamento AS AgenciaEmitente ON AgenciaEmitente.Id = Alp.Seccionamento_Id_AgenciaEmitente "
                 "JOIN Seccionamento AS AgenciaDestino ON AgenciaDestino.Id = Alp.Seccionamento_Id_AgenciaDestino "
                 "LEFT JOIN AlpManual ON AlpManual.Alp_Id = Alp.Id "
                 "LEFT JOIN ProdutoIndividual ON ProdutoIndividual.Id = AlpManual.ProdutoIndividual_Id",
        .Filter = "Alp.Id IS NULL AND Alp.Tipo = \"Televenda\"", .Order = "Alp.Numero"}, {
        {.FieldName = "Id", .Origin = "Alp.Id", .DataType = ftInteger, .DisplayLabel = "Id", .Flags = ffKey | ffReadOnly},
        {.FieldName = "Tipo", .Origin = "Alp.Tipo", .DataType = ftString, .DisplayLabel = "Tipo",
         .DefaultValue = "Televenda", .Flags = ffInsert | ffModify | ffRequired},
        {.FieldName = "Emissor", .Origin = "Alp.Emissor", .DataType = ftString, .DisplayLabel = "Emissor",
         .DefaultValue = "Dorvale", .Flags = ffInsert | ffModify | ffRequired},
        {.FieldName = "Informatizada", .Origin = "Alp.Informatizada", .DataType = ftInteger,
         .DisplayLabel = "Informatizada", .DefaultValue = 1, .Flags = ffInsert | ffModify | ffRequired},
        {.FieldName = "Numero", .Origin = "Alp.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
         .Flags = editado},
        {.FieldName = "Idoso", .Origin = "Alp.Idoso", .DataType = ftInteger, .DisplayLabel = "Idoso",
         .DefaultValue = 0, .Flags = editado, .OnGetText = simNao},
        {.FieldName = "DataOperacao", .Origin = "Alp.DataOperacao", .DataType = ftDate,
         .DisplayLabel = "Data da operação", .Flags = ffInsert | ffModify | ffRequired},
        {.FieldName = "DataRegistro", .Origin = "Alp.DataRegistro", .DataType = ftDate,
         .DefaultValue = "{KySession.SQLDate}", .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "HoraRegistro", .Origin = "Alp.HoraRegistro", .DataType = ftTime,
         .DefaultValue = "{KySession.SQLTime}", .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "DataHoraRegistro", .DataType = ftDateTime, .DisplayFormat = SDataHora,
         .DisplayLabel = "Data/hora de registro", .Flags = ffCalc | ffReadOnly},
        {.FieldName = "Confirmada", .Origin = "Alp.Confirmada", .DataType = ftInteger, .DisplayLabel = "Confirmada?",
         .DefaultValue = 0, .Flags = editado, .OnGetText = simNao},
        {.FieldName = "AgenciaEmitente_Codigo", .Origin = "AgenciaEmitente.Codigo", .DataType = ftString,
         .DisplayLabel = "Agência emitente", .DefaultValue = "{KySession.Seccionamento_Codigo}", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) { agenciaAlp::AgenciaEmitenteSetText(*dsMestre, t); }},
        {.FieldName = "AgenciaEmitente_Id", .Origin = "Alp.Seccionamento_Id_AgenciaEmitente", .DataType = ftInteger,
         .DefaultValue = "{KySession.Seccionamento_Id}", .Flags = editado | ffRequired | ffHide},
        {.FieldName = "AgenciaEmitente_Nome", .Origin = "AgenciaEmitente.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da agência emitente", .DefaultValue = "{KySession.Seccionamento_Nome}",
         .Flags = ffReadOnly},
        {.FieldName = "AgenciaDestino_Codigo", .Origin = "AgenciaDestino.Codigo", .DataType = ftString,
         .DisplayLabel = "Agência destino", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) { agenciaAlp::AgenciaDestinoSetText(*dsMestre, t); }},
        {.FieldName = "AgenciaDestino_Id", .Origin = "Alp.Seccionamento_Id_AgenciaDestino", .DataType = ftInteger,
         .Flags = editado | ffRequired | ffHide},
        {.FieldName = "AgenciaDestino_Nome", .Origin = "AgenciaDestino.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da agência destino", .Flags = ffReadOnly},
        {.FieldName = "AgenteEmitente_Codigo", .Origin = "PessoaFuncionario.Codigo", .DataType = ftString,
         .DisplayLabel = "Agente emitente", .DefaultValue = "{KySession.Funcionario_Codigo}", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) { agenciaAlp::AgenteEmitenteSetText(*dsMestre, t); }},
        {.FieldName = "AgenteEmitente_Id", .Origin = "Alp.Pessoa_Id_AgenteEmitente", .DataType = ftInteger,
         .DisplayLabel = "Agente emitente", .DefaultValue = "{KySession.Funcionario_Id}",
         .Flags = editado | ffRequired | ffHide},
        {.FieldName = "AgenteEmitente_Nome", .Origin = "PessoaAgente.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do agente emitente", .Flags = ffReadOnly},
        {.FieldName = "Pessoa_CPFCNPJ_Cliente",
         .Origin = "IF(PessoaCliente.Tipo = 'Fisica', PessoaFisicaCliente.CPF, PessoaJuridicaCliente.CNPJ)",
         .DataType = ftString, .DisplayLabel = "CPF/CNPJ cliente", .Flags = ffRequired | ffHistory,
         .OnSetText = [this](Field& f, const QString& t) { Verificacao.ClienteCPFCNPJSetText(*f.dataSet(), t); }},
        {.FieldName = "Pessoa_Id_Cliente", .Origin = "Alp.Pessoa_Id_Cliente", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Contestada", .Origin = "Alp.Contestada", .DataType = ftInteger, .DisplayLabel = "Contestada",
         .DefaultValue = 0, .Flags = editado, .OnGetText = simNao},
        {.FieldName = "Pessoa_Nome_Cliente", .Origin = "PessoaCliente.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .Flags = ffReadOnly},
        {.FieldName = "Pessoa_Telefone_Cliente", .Origin = "PessoaCliente.Telefone1", .DataType = ftString,
         .DisplayLabel = "Telefone", .Flags = ffReadOnly},
        {.FieldName = "Pessoa_eMail_Cliente", .Origin = "PessoaCliente.eMail", .DataType = ftString,
         .DisplayLabel = "E-mail", .Flags = 0},
        {.FieldName = "PessoaPassageiro_CPFCNPJ", .Origin = "PessoaFisicaPassageiro.CPF", .DataType = ftString,
         .DisplayLabel = "CPF do responsável pela retirada da passagem", .Flags = ffHistory,
         .OnSetText = [this](Field& f, const QString& t) {
             // The rule fills or clears the collector's fields and answers whether a person
             // resulted. Only then is the record saved: clearing the CPF, or declining to register
             // somebody, returns false and leaves the record in edit. An invalid CPF or a refused
             // age throws, so the save is not reached either.
             if (televenda::ColetorCPFSetText(Verificacao, *f.dataSet(), t))
                 gravarColetor();
         }},
        {.FieldName = "PessoaPassageiro_Id", .Origin = "Alp.Pessoa_Id_Destino", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "PessoaPassageiro_Nome", .Origin = "PessoaPassageiro.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .Flags = ffReadOnly},
        {.FieldName = "PessoaPassageiro_Telefone", .Origin = "PessoaPassageiro.Telefone1", .DataType = ftString,
         .DisplayLabel = "Telefone", .Flags = ffReadOnly},
        {.FieldName = "PessoaPassageiro_DoctoAlp", .Origin = "Alp.Pessoa_Docto_Destino", .DataType = ftString,
         .DisplayLabel = "CPF/CNPJ passageiro", .Flags = editado | ffHide},
        {.FieldName = "PessoaPassageiro_NomeAlp", .Origin = "Alp.Pessoa_Nome_Destino", .DataType = ftString,
         .DisplayLabel = "Nome passageiro", .Flags = editado | ffHide},
        {.FieldName = "PessoaPassageiro_TelefoneAlp", .Origin = "Alp.Pessoa_Telefone_Destino", .DataType = ftString,
         .DisplayLabel = "Telefone passageiro", .Flags = editado | ffHide},
        {.FieldName = "DataValidade", .Origin = "Alp.DataValidade", .DataType = ftDate, .DisplayLabel = "Validade",
         .Flags = ffInsert},
        {.FieldName = "DataCaixa", .Origin = "Alp.DataCaixa", .DataType = ftDate, .DisplayLabel = "Data caixa",
         .Flags = editado},
        {.FieldName = "ValorDespesa", .Origin = "Alp.ValorDespesa", .DataType = ftCurrency, .DisplayFormat = SMoeda,
         .DisplayLabel = "Despesa", .DefaultValue = 0, .Flags = ffInsert | ffModify},
        {.FieldName = "TotalPassagens", .Origin = totalPassagens.constData(), .DataType = ftCurrency,
         .DisplayFormat = SMoeda, .DisplayLabel = "Total passagens", .Flags = ffReadOnly},
        // Not shown here: the cash stays what the tele-sale was created with, within its bounds.
        {.FieldName = "ValorDinheiro", .Origin = "Alp.ValorDinheiro", .DataType = ftCurrency, .DisplayFormat = SMoeda,
         .DisplayLabel = "Dinheiro", .DefaultValue = 0, .Flags = ffInsert | ffModify,
         .OnSetText = [](Field& f, const QString& t) { f.setAsCurrency(agenciaAlp::DinheiroDoTexto(t)); }},
        {.FieldName = "Total", .DataType = ftCurrency, .DisplayFormat = SMoeda, .DisplayLabel = "Total",
         .Flags = ffCalc | ffReadOnly},
        {.FieldName = "Obs", .Origin = "Alp.Obs", .DataType = ftString, .DisplayLabel = "Observações",
         .Flags = ffInsert | ffModify},
        {.FieldName = "Devolucao_DataOperacao", .Origin = devolucao.constData(), .DataType = ftDate,
         .DisplayLabel = "Devolução", .Flags = ffReadOnly},
        {.FieldName = "QtdItinerario", .Origin = qtdItinerario.constData(), .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "AgenciaVirtualProtocolo", .Origin = "Alp.AgenciaVirtualProtocolo", .DataType = ftString,
         .DisplayLabel = "Protocolo atendimento", .Flags = editado,
         .OnSetText = [](Field& f, const QString& t) {
             // Blank input is stored as null and not as text of spaces, so a tele-sale without a
             // protocol looks the same whether it was never typed or was erased. Otherwise the
             // ends are trimmed: a 2 typed with spaces around it is stored as 2.
             if (t.trimmed().isEmpty())
                 f.Clear();
             else
                 f.setAsString(t.trimmed());
         }},
    });
    // clang-format on
}

// Describes the six detail datasets before any page opens them. Their link fields are selected
// even when hidden, because the master-detail link named in criarPaginas needs them. The itinerary
// uses left joins throughout, so a line without a trip or without a resource row still appears; it
// counts on at most one AlpPassagemRecurso row per line, since a second would show the line twice.
void TFAlpTeleVenda::prepararDetalhes()
{
    using namespace telaTeleVenda;
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    // Six computed columns of the line. Held in named arrays because the definitions only point
    // into them. Total uses the same expression that TotalItinerarios sums for the credit limit,
    // so the grid and the limit warning agree.
    const QByteArray adicional = tvLatin(alpModelo::SqlAdicional());
    const QByteArray descRecurso = tvLatin(alpModelo::SqlDescontoRecurso());
    const QByteArray descEfetivo = tvLatin(alpModelo::SqlDescontoEfetivo());
    const QByteArray descLimite = tvLatin(alpModelo::SqlDescontoLimite());
    const QByteArray descLimiteTipo = tvLatin(alpModelo::SqlDescontoLimiteTipo());
    const QByteArray totalLinha = tvLatin(alpModelo::SqlTotalLinha());
    // The itinerary's money columns differ only in name, SQL, caption, width and flags. Fare,
    // insurance and boarding fee are real columns of AlpPassagem and pass write flags along with
    // the read-only one; the insurance has only ffInsert, so it is written once with the new line.
    // The computed columns pass none, because there is no column behind them to write.
    const auto moeda = [](const char* nome, const char* origem, const char* rotulo, int largura,
                          TKyMetaFieldFlags extra = 0) {
        return TKyMetaFieldDef{.FieldName = nome,
                               .Origin = origem,
                               .DataType = ftCurrency,
                               .DisplayFormat = SMoeda,
                               .DisplayLabel = rotulo,
                               .DisplayWidth = largura,
                               .Flags = ffReadOnly | extra};
    };
    // clang-format off
    dsItinerario->Metadata().Describe({.TableName = "AlpPassagem",
        .Joins = "LEFT JOIN Viagem ON Viagem.Id = AlpPassagem.Viagem_Id "
                 "LEFT JOIN Seccionamento AS Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem "
                 "LEFT JOIN Seccionamento AS Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino "
                 "LEFT JOIN AlpPassagemRecurso ON AlpPassagemRecurso.AlpPassagem_Id = AlpPassagem.Id "
                 "LEFT JOIN Seccionamento AS Embarque ON Embarque.Id = AlpPassagemRecurso.Seccionamento_Id_Embarque "
                 "LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Id = AlpPassagemRecurso.Seccionamento_Id_Desembarque",
        .Order = "AlpPassagem.Id"}, {
        {.FieldName = "Id", .Origin = "AlpPassagem.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Alp_Id", .Origin = "AlpPassagem.Alp_Id", .DataType = ftInteger, .Flags = ffInsert | ffHide},
        {.FieldName = "Quantidade", .Origin = "AlpPassagem.Quantidade", .DataType = ftInteger,
         .DisplayLabel = "Quantidade", .DisplayWidth = 8, .Flags = auditado | ffRequired | ffReadOnly, .MinValue = 1,
         .MaxValue = 50},
        {.FieldName = "Seccionamento_Id_Origem", .Origin = "AlpPassagem.Seccionamento_Id_Origem", .DataType = ftInteger,
         .Flags = auditado | ffHide | ffRequired},
        {.FieldName = "Origem_codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 6, .Flags = ffReadOnly | ffRequired},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Origem",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Id_Destino", .Origin = "AlpPassagem.Seccionamento_Id_Destino",
         .DataType = ftInteger, .Flags = auditado | ffHide | ffRequired},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 6, .Flags = ffReadOnly | ffRequired},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .DisplayLabel = "Destino",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Id_Embarque", .Origin = "AlpPassagemRecurso.Seccionamento_Id_Embarque",
         .DataType = ftInteger, .Flags = ffHide},
        {.FieldName = "Embarque_Codigo", .Origin = "Embarque.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 6, .Flags = ffReadOnly | ffRequired},
        {.FieldName = "Embarque_Nome", .Origin = "Embarque.Nome", .DataType = ftString, .DisplayLabel = "Embarque",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Id_Desembarque", .Origin = "AlpPassagemRecurso.Seccionamento_Id_Desembarque",
         .DataType = ftInteger, .Flags = ffHide | ffRequired},
        {.FieldName = "Desembarque_Codigo", .Origin = "Desembarque.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 6, .Flags = ffReadOnly | ffRequired},
        {.FieldName = "Desembarque_Nome", .Origin = "Desembarque.Nome", .DataType = ftString,
         .DisplayLabel = "Desembarque", .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Viagem_Id", .Origin = "AlpPassagem.Viagem_Id", .DataType = ftInteger,
         .DisplayLabel = "Id da Viagem", .Flags = ffInsert | ffHide | ffHistory},
        moeda("Tarifa", "AlpPassagem.Tarifa", "Tarifa", 8, ffInsert | ffModify | ffHistory),
        moeda("Adicional", adicional.constData(), "Adicional", 8),
        moeda("Seguro", "AlpPassagem.Seguro", "Seguro", 8, ffInsert),
        moeda("TaxaEmbarque", "AlpPassagem.TaxaEmbarque", "Tx. embarque", 8, ffInsert | ffModify | ffHistory),
        moeda("DescontoRecurso", descRecurso.constData(), "Desc. recurso", 13),
        moeda("DescontoEfetivo", descEfetivo.constData(), "Desc. efetivo", 13),
        // Typed (or computed by its button) and checked by the limit rule; written as the line's
        // "Limite" row after the line's post.
        {.FieldName = "DescontoLimite", .Origin = descLimite.constData(), .DataType = ftCurrency,
         .DisplayFormat = SMoeda, .DisplayLabel = "Desc. limite", .DisplayWidth = 13, .Flags = ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { DescontoLimiteSetText(f, t); }},
        {.FieldName = "DescontoLimite_Tipo", .Origin = descLimiteTipo.constData(), .DataType = ftString,
         .Flags = ffHide},
        moeda("Total", totalLinha.constData(), "Total", 8),
    });

    // The ticket table holds section codes, not ids, so each of its five places is resolved by its
    // own subquery on the code. The arrays have to stay alive until the reservations have been
    // described, as the definitions point into them.
    const QByteArray origem = tvSecaoDoCodigo("Bilhete.CodOrig");
    const QByteArray destino = tvSecaoDoCodigo("Bilhete.CodDes");
    const QByteArray embarque = tvSecaoDoCodigo("Bilhete.CodEmb");
    const QByteArray desembarque = tvSecaoDoCodigo("Bilhete.Desemb");
    const QByteArray agencia = tvSecaoDoCodigo("Bilhete.CodAgExt");
    // Takes the SQL by reference and returns a definition pointing into it, so the array passed in
    // must outlive the result. All five columns get the same width of 20.
    const auto secao = [](const char* nome, const QByteArray& o, const char* rotulo) {
        return tvSomenteLeitura(nome, o.constData(), ftString, rotulo, 20);
    };
    // The inner join lists a reservation only together with its ticket row. Departure and expiry
    // are each stored as a date and a time; TIMESTAMP adds them up, so a day and 08:30 become that
    // day at 08:30, and a null in either part gives a null. Situation N shows as Normal and C as
    // Cancelada, while any other code is shown as it is. Cancelled reservations are not filtered
    // out, so the list can be longer than the count of active ones.
    dsReserva->Metadata().Describe({.TableName = "AlpPassagemReserva",
        .Joins = "JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = AlpPassagemReserva.MVDQA50_Id",
        .Order = "AlpPassagemReserva.Id"}, {
        {.FieldName = "Id", .Origin = "AlpPassagemReserva.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "AlpPassagem_Id", .Origin = "AlpPassagemReserva.AlpPassagem_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        tvSomenteLeitura("MVDQA50_Id", "AlpPassagemReserva.MVDQA50_Id", ftInteger, nullptr, 0, ffHide),
        tvSomenteLeitura("Codigo", "Bilhete.Codigo", ftString, "Código", 0, ffHide),
        tvSomenteLeitura("Modelo", "TRIM(Bilhete.Modelo)", ftString, "Modelo", 0, ffHide),
        tvSomenteLeitura("Serie", "TRIM(Bilhete.Serie)", ftString, "Série", 6),
        tvSomenteLeitura("Bilhete", "Bilhete.Bilhete", ftString, "Número", 11),
        {.FieldName = "DataHoraSaida", .Origin = "TIMESTAMP(Bilhete.Saida, Bilhete.HorInic)", .DataType = ftDateTime,
         .DisplayFormat = SDataHora, .DisplayLabel = "Saída", .DisplayWidth = 16, .Flags = ffReadOnly},
        tvSomenteLeitura("Sentido", "IF(Bilhete.Sentido = '1', 'Ida', 'Volta')", ftString, "Sentido", 6),
        secao("Origem", origem, "Origem"),
        secao("Destino", destino, "Destino"),
        secao("Embarque", embarque, "Embarque"),
        secao("Desembarque", desembarque, "Desembarque"),
        tvSomenteLeitura("Passageiro_Nome", "Bilhete.NomePass", ftString, "Passageiro", 25),
        tvSomenteLeitura("Passageiro_Telefone", "Bilhete.Fone", ftString, "Telefone", 14),
        tvSomenteLeitura("Passageiro_Identidade", "Bilhete.NumDoc", ftString, "Identidade", 14),
        tvSomenteLeitura("Passageiro_OrgaoExpedidor", "Bilhete.OrgExp", ftString, "Org. exp.", 8),
        secao("Agencia", agencia, "Agência"),
        {.FieldName = "DataHoraExpira", .Origin = "TIMESTAMP(Bilhete.Viagem, Bilhete.HorPart)", .DataType = ftDateTime,
         .DisplayFormat = SDataHora, .DisplayLabel = "Expira em", .DisplayWidth = 16, .Flags = ffReadOnly},
        tvSomenteLeitura("Situacao",
                       "CASE Bilhete.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' ELSE Bilhete.SitBilh END",
                       ftString, "Situação", 10),
    });

    // An issued ticket hangs from the tele-sale through its line; the tele-sale's id is the line's.
    dsPassagem->Metadata().Describe({.TableName = "ALPPassagemEmitida",
        .Joins = "LEFT JOIN ALPPassagem ON ALPPassagem.Id = ALPPassagemEmitida.ALPPassagem_Id "
                 "LEFT JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = ALPPassagemEmitida.MVDQA50_Id",
        .Order = "ALPPassagemEmitida.Id"}, {
        {.FieldName = "Id", .Origin = "ALPPassagemEmitida.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ALPPassagem_Id", .Origin = "ALPPassagemEmitida.ALPPassagem_Id", .DataType = ftInteger,
         .DisplayLabel = "Passagem Id", .Flags = auditado | ffHide | ffRequired},
        {.FieldName = "ALP_Id", .Origin = "ALPPassagem.ALP_Id", .DataType = ftInteger, .Flags = ffHide},
        {.FieldName = "MVDQA50_Id", .Origin = "ALPPassagemEmitida.MVDQA50_Id", .DataType = ftInteger,
         .DisplayLabel = "MVDQA50 Id", .Flags = auditado | ffHide | ffRequired},
        tvSomenteLeitura("Empresa", "Bilhete.Codigo", ftString, nullptr, 0, ffHide),
        tvSomenteLeitura("Modelo", "TRIM(Bilhete.Modelo)", ftString, nullptr, 0, ffHide),
        tvSomenteLeitura("Serie", "TRIM(Bilhete.Serie)", ftString, nullptr, 0, ffHide),
        tvSomenteLeitura("Bilhete", "Bilhete.Bilhete", ftString, nullptr, 0, ffHide),
        tvSomenteLeitura("Detalhes",
                       "CONCAT_WS('   ', TRIM(Bilhete.Codigo), TRIM(Bilhete.Modelo), TRIM(Bilhete.Serie), "
                       "TRIM(Bilhete.Bilhete))",
                       ftString, "Detalhes da passagem", 84),
    });

    // The sale, the agent and the agency are inner joins, so each must exist for the entry to
    // show. From AlpContraPartidaManual onwards the joins are left ones and depend on each other:
    // the form leads to its product, and the product to company, model and series. An entry
    // without that manual row still appears, with user, company, model, series and form number
    // empty. Numero is the tele-sale's own number, not one of the counter-entry.
    dsContraPartida->Metadata().Describe({.TableName = "AlpContraPartida",
        .Joins = "JOIN Alp AS ContraAlp ON ContraAlp.Id = AlpContraPartida.ALP_Id "
                 "JOIN Pessoa AS ContraAgente ON ContraAgente.Id = AlpContraPartida.Pessoa_Id_AgenteEmitente "
                 "JOIN Seccionamento AS ContraAgencia ON ContraAgencia.Id = AlpContraPartida.Seccionamento_Id_AgenciaEmitente "
                 "LEFT JOIN AlpContraPartidaManual AS ContraManual ON ContraManual.ALPContraPartida_Id = AlpContraPartida.Id "
                 "LEFT JOIN Usuarios AS ContraUsuario ON ContraUsuario.IdUser = ContraManual.Usuario_Id_Confirmacao "
                 "LEFT JOIN ProdutoIndividual AS ContraForm ON ContraForm.Id = ContraManual.ProdutoIndividual_Id "
                 "LEFT JOIN Produto AS ContraProduto ON ContraProduto.Id = ContraForm.Produto_Id "
                 "LEFT JOIN PessoaEmpresa AS ContraEmpresa ON ContraEmpresa.Pessoa_Id = ContraProduto.Pessoa_Id_Empresa "
                 "LEFT JOIN ProdutoImpresso AS ContraImpresso ON ContraImpresso.Produto_Id = ContraProduto.Id "
                 "LEFT JOIN ModeloImpresso AS ContraModelo ON ContraModelo.Id = ContraImpresso.ModeloImpresso_Id "
                 "LEFT JOIN SerieImpresso AS ContraSerie ON ContraSerie.Id = ContraImpresso.SerieImpresso_Id",
        .Order = "AlpContraPartida.Id"}, {
        {.FieldName = "Id", .Origin = "AlpContraPartida.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        tvSomenteLeitura("ALP_Id", "AlpContraPartida.ALP_Id", ftInteger, nullptr, 0, ffHide),
        tvSomenteLeitura("AgenteEmitente_Id", "AlpContraPartida.Pessoa_Id_AgenteEmitente", ftInteger, "Agente emitente"),
        tvSomenteLeitura("AgenteEmitente_Nome", "ContraAgente.Nome", ftString, "Nome do agente"),
        tvSomenteLeitura("AgenciaEmitente_Codigo", "ContraAgencia.Codigo", ftString, "Agência emitente"),
        tvSomenteLeitura("AgenciaEmitente_Nome", "ContraAgencia.Nome", ftString, "Nome da agência"),
        tvSomenteLeitura("Informatizada", "IF(AlpContraPartida.Informatizada = 1, 'SIM', 'NÃO')", ftString,
                       "Informatizada"),
        tvSomenteLeitura("DataOperacao", "AlpContraPartida.DataOperacao", ftDate, "Data operação"),
        tvSomenteLeitura("DataRegistro", "AlpContraPartida.DataRegistro", ftDate, "Data registro"),
        tvSomenteLeitura("HoraRegistro", "AlpContraPartida.HoraRegistro", ftTime, "Hora registro"),
        tvSomenteLeitura("Login", "ContraUsuario.Login", ftString, "Usuário"),
        tvSomenteLeitura("Numero", "ContraAlp.Numero", ftInteger, "Número"),
        tvSomenteLeitura("DataCaixa", "AlpContraPartida.DataCaixa", ftDate, "Data caixa"),
        tvSomenteLeitura("Empresa", "ContraEmpresa.Codigo", ftString, "Empresa"),
        tvSomenteLeitura("Modelo", "ContraModelo.Codigo", ftString, "Modelo"),
        tvSomenteLeitura("Serie", "ContraSerie.Codigo", ftString, "Série"),
        tvSomenteLeitura("Impresso_Numero", "ContraForm.Numero", ftInteger, "Número do impresso"),
    });

    // Inner joins throughout: a refund is shown only if its sale, agent, agency and user all
    // exist. The reason shown on the page is the refund's Obs column, and the field named
    // Usuario_Nome holds the user's login. All the fields are read-only, so corrections go through
    // the page's two buttons.
    dsDevolucao->Metadata().Describe({.TableName = "AlpDevolucao",
        .Joins = "JOIN Alp AS DevolucaoAlp ON DevolucaoAlp.Id = AlpDevolucao.ALP_Id "
                 "JOIN Pessoa AS DevolucaoAgente ON DevolucaoAgente.Id = AlpDevolucao.Pessoa_Id_AgenteEmitente "
                 "JOIN Seccionamento AS DevolucaoAgencia ON DevolucaoAgencia.Id = AlpDevolucao.Seccionamento_Id_AgenciaEmitente "
                 "JOIN Usuarios AS DevolucaoUsuario ON DevolucaoUsuario.IdUser = AlpDevolucao.Usuario_Id",
        .Order = "AlpDevolucao.Id"}, {
        {.FieldName = "Id", .Origin = "AlpDevolucao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        tvSomenteLeitura("ALP_Id", "AlpDevolucao.ALP_Id", ftInteger, nullptr, 0, ffHide),
        tvSomenteLeitura("DataCaixa", "AlpDevolucao.DataCaixa", ftDate, "Data caixa"),
        tvSomenteLeitura("DataOperacao", "AlpDevolucao.DataOperacao", ftDate, "Data operação"),
        tvSomenteLeitura("DataRegistro", "AlpDevolucao.DataRegistro", ftDate, "Data registro"),
        tvSomenteLeitura("HoraRegistro", "AlpDevolucao.HoraRegistro", ftTime, "Hora registro"),
        tvSomenteLeitura("Motivo", "AlpDevolucao.Obs", ftString, "Motivo"),
        tvSomenteLeitura("Agente_Id", "AlpDevolucao.Pessoa_Id_AgenteEmitente", ftInteger, "Agente emitente"),
        tvSomenteLeitura("Agente_Nome", "DevolucaoAgente.Nome", ftString, "Nome do agente"),
        tvSomenteLeitura("AgenciaEmitente_Codigo", "DevolucaoAgencia.Codigo", ftString, "Agência emitente da devolução"),
        tvSomenteLeitura("AgenciaEmitente_Nome", "DevolucaoAgencia.Nome", ftString, "Nome da agência"),
        tvSomenteLeitura("Usuario_Id", "AlpDevolucao.Usuario_Id", ftInteger, nullptr, 0, ffHide),
        tvSomenteLeitura("Usuario_Nome", "DevolucaoUsuario.Login", ftString, "Usuário"),
    });

    // Newest first by date, then by time; the id decides between extensions registered in the same
    // second, the higher one coming first, so the order stays the same from one refresh to the
    // next. The left join keeps an extension in the list when its user is no longer found, with
    // the login empty.
    dsValidade->Metadata().Describe({.TableName = "AlpValidade",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = AlpValidade.Usuario_Id",
        .Order = "AlpValidade.DataRegistro DESC, AlpValidade.HoraRegistro DESC, AlpValidade.Id DESC"}, {
        {.FieldName = "Id", .Origin = "AlpValidade.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        tvSomenteLeitura("ALP_Id", "AlpValidade.ALP_Id", ftInteger, nullptr, 0, ffHide),
        tvSomenteLeitura("DataRegistro", "AlpValidade.DataRegistro", ftDate, "Data registro", 15),
        tvSomenteLeitura("HoraRegistro", "AlpValidade.HoraRegistro", ftTime, "Hora registro", 15),
        tvSomenteLeitura("DataValidade", "AlpValidade.DataValidade", ftDate, "Data validade", 15),
        tvSomenteLeitura("Usuario_Id", "AlpValidade.Usuario_Id", ftInteger, "Usuário Id", 10, ffHide),
        tvSomenteLeitura("Usuario_Login", "Usuarios.Login", ftString, "Usuário", 35),
    });
    // clang-format on
}
