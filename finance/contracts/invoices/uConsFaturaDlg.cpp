/*
 * Lists invoices by the typed parameters and prints the marked ones. The first wizard page is read
 * into a filter; advancing, or the navigator's "Atualizar", runs the query and copies its rows
 * into a client dataset shown in the grid. Marking and printing work on that copy, so a refresh
 * that finds rows also clears the marks. The printing step picks a report for each marked invoice
 * from its type and from the detailed or summarised form chosen once for the whole run.
 */
#include "uConsFaturaDlg.h"

#include "ConsultaFatura.h"
#include "Contratos.h"
#include "KyDB.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "Requisicoes.h"
#include "uBusca.h"
#include "uContratoDigitado.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"

namespace consFaturaDlg {

// Field name of the mark column; it must equal the literal in the field list given to Criar.
const QString SSelecao = QStringLiteral("Selecao");
// Shared by the typed contract number and by the contract search, so that both accept the same
// types. A type added here reaches both.
const QStringList STiposConsulta = {STipoTerceiros, STipoPassagemRequisitada, STipoVendasParceiros};

} // namespace consFaturaDlg

// Builds dataset, pages and wiring in that order. The controls exist only after MontarPagina has
// filled the members, so linking codes or adding navigator buttons earlier would use null
// pointers.
TFConsFaturaDlg::TFConsFaturaDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsFaturaDlg"));
    setWindowTitle(QStringLiteral("Faturas"));
    resize(900, 560);
    cdsFaturas = new TKyClientDataSet(this);
    cdsFaturas->setObjectName(QStringLiteral("cdsFaturas"));
    dtsFaturas = new TKyDataSource(cdsFaturas, this);
    dtsFaturas->setObjectName(QStringLiteral("dtsFaturas"));
    // All columns but the mark are read-only for the user. Consultar fills them by name, so a
    // renamed query column has to be renamed here as well.
    cdsFaturas->Criar({{"Selecao", ftBoolean, 0, "*", 2},
                       {"Id", ftInteger, 0, "Id", 8, coSomenteLeitura},
                       {"Numero", ftInteger, 0, "Número", 8, coSomenteLeitura},
                       {"DataFatura", ftDate, 0, "Faturado em", 10, coSomenteLeitura},
                       {"Situacao", ftString, 30, "Situação", 10, coSomenteLeitura},
                       {"Contrato_id", ftInteger, 0, "Contrato", 5, coSomenteLeitura},
                       {"Cliente_Nome", ftString, 50, "Cliente", 35, coSomenteLeitura},
                       {"Empresa_Nome", ftString, 30, "Empresa", 6, coSomenteLeitura},
                       {"PlanoPagto_Descricao", ftString, 30, "Plano", 10, coSomenteLeitura},
                       {"TipoDocumento_Descricao", ftString, 30, "Tipo de documento", 20, coSomenteLeitura},
                       {"ValorFatura", ftCurrency, 0, "Valor da fatura", 13, coSomenteLeitura},
                       {"Faturamento", ftString, 20, "Tipo de faturamento", 25, coSomenteLeitura},
                       {"TipoFatura", ftString, 20, "Tipo de fatura", 25, coSomenteLeitura}});
    cdsFaturas->FieldByName(QStringLiteral("ValorFatura")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Row description of a read-only box left out of the tab order, as its content comes from the
    // contract lookup and not from typing. The built control is stored through the last argument.
    const auto leitura = [](const char* nome, const char* rotulo, int largura, bool aoLado, TKyEdit** membro) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = largura,
                            .Beside = aoLado,
                            .ReadOnly = true,
                            .TabStop = false,
                            .Into = membro};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para a consulta e clique em Avançar. ", .Rows = {
            {.Kind = ckEdit, .Name = "edtFatura_Id", .Caption = "Fatura ID", .Width = 10, .Into = &edtFatura_Id},
            {.Kind = ckEdit, .Name = "edtNumero", .Caption = "Número", .Width = 10, .Beside = true, .Into = &edtNumero},
            {.Kind = ckComboEdit, .Name = "edtCliente_Id", .Caption = "Cliente", .Width = 8,
             .Beside = true, .DataType = dtInteger,
             .Into = &edtCliente_Id},
            {.Kind = ckEdit, .Name = "edtCliente_Nome", .Beside = true, .ReadOnly = true, .TabStop = false,
             .Into = &edtCliente_Nome},
            {.Kind = ckGroup, .Name = "grpContrato", .Caption = "  Contrato  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Caption = "Número", .Width = 10,
                 .DataType = dtInteger, .Into = &edtContrato_Numero},
                leitura("edtContrato_Id", "Identificação", 8, true, &edtContrato_Id),
                leitura("edtContrato_AprovadoEm", "Aprovado em", 18, true, &edtContrato_AprovadoEm),
                leitura("edtContrato_AprovadoPor", "Aprovado por", 0, true, &edtContrato_AprovadoPor),
                leitura("edtContrato_Cliente_Id", "Cliente", 8, false, &edtContrato_Cliente_Id),
                leitura("edtContrato_Cliente_Nome", nullptr, 0, true, &edtContrato_Cliente_Nome),
                leitura("edtContrato_Empresa_Id", "Empresa", 8, true, &edtContrato_Empresa_Id),
                leitura("edtContrato_Empresa_Nome", nullptr, 0, true, &edtContrato_Empresa_Nome),
            }},
            {.Kind = ckRadioGroup, .Name = "rgpSituacao", .Caption = "Situação da fatura  ",
             .Items = {"Aprovada", "Pendente", "Cancelada", "Todas"}, .Default = 0, .Columns = 4,
             .Into = &rgpSituacao},
            {.Kind = ckRadioGroup, .Name = "rgpTipoFatura", .Caption = "  Tipo de fatura  ",
             .Items = {"Todas", "Passagem requisitada", "Atendimento à terceiros", "Atendimento à parceiros"},
             .Default = 0, .Columns = 4, .Into = &rgpTipoFatura},
            {.Kind = ckGroup, .Name = "grpEmissao", .Caption = " Data da emissão ", .Rows = {
                {.Kind = ckDatePicker, .Name = "dtpInicial", .Caption = "Inicial", .Width = 12, .Into = &dtpInicial},
                {.Kind = ckDatePicker, .Name = "dtpFinal", .Caption = "Final", .Width = 12, .Beside = true,
                 .Into = &dtpFinal},
            }},
        }});
    // Kept only as a local: it is needed just to add the buttons below, once the page has been
    // built and has filled it in.
    TKywwDBNavigator* nav = nullptr;
    pagFaturas = MontarPagina(this, {.Name = "pagFaturas", .Title = "Faturas",
        .Subtitle = "Exibe as faturas que obedeçam aos parâmetros.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsFaturas,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navFaturas", .Buttons = {nbsCustom}, .Into = &nav},
            {.Kind = ckGrid, .Name = "grdFaturas", .Into = &grdFaturas},
        }});
    // clang-format on
    LigarCodigo(edtCliente_Id, {edtCliente_Nome}, ligacaoCodigo::Cliente("Cliente não cadastrado ou indisponível: %s"));
    // The typed number under the user's sectors, as the search offers them; of several, the first.
    LigarCodigo(edtContrato_Numero,
                {edtContrato_Numero, edtContrato_Id, edtContrato_AprovadoEm, edtContrato_AprovadoPor,
                 edtContrato_Cliente_Id, edtContrato_Cliente_Nome, edtContrato_Empresa_Id, edtContrato_Empresa_Nome},
                LigacaoContratoDigitado({.Tipos = consFaturaDlg::STiposConsulta,
                                         .Campos = {"Numero", "Id", "AprovadoEm", "AprovadoPor_Nome", "Cliente_Id",
                                                    "Cliente_Nome", "Empresa_Id", "Empresa_Nome"},
                                         .Buscar = []() -> std::optional<int> {
                                             TContrato c;
                                             // The search fills c by reference; nullopt reports
                                             // that no contract was taken, so the Id of an
                                             // unfilled record is never used.
                                             if (!GetBusca().Contrato(c, consFaturaDlg::STiposConsulta, QString()))
                                                 return std::nullopt;
                                             return c.Id;
                                         },
                                         .Varios = TVariosContratos::Primeiro}));
    nav->AddButton(QStringLiteral("navTodos"), QStringLiteral("Todos"))->OnClick = [this](QObject*) { Marcar(true); };
    nav->AddButton(QStringLiteral("navNenhum"), QStringLiteral("Nenhum"))->OnClick = [this](QObject*) {
        Marcar(false);
    };
    // Runs the search again without leaving the page, with the parameters as they now stand on the
    // first page.
    nav->AddButton(QStringLiteral("navAtualizar"), QStringLiteral("Atualizar"))->OnClick = [this](QObject*) {
        Consultar();
    };
    nav->AddButton(QStringLiteral("navImprimir"), QStringLiteral("Imprimir"))->OnClick = [this](QObject*) {
        Imprimir();
    };
    grdFaturas->setBooleanFields(grdFaturas->BooleanFields() << consFaturaDlg::SSelecao);
    // Marks can be edited, but the user cannot add or remove rows; those come only from Consultar.
    grdFaturas->setExOptions(grdFaturas->ExOptions() >> dgAllowInsert >> dgAllowDelete);
}

TFiltroConsultaFatura TFConsFaturaDlg::Filtro() const
{
    // The position follows the items of rgpSituacao: 0 gives "Aprovada", 3 ("Todas") gives an
    // empty string. Reordering the items means reordering this list.
    static const QStringList situacoes = {QStringLiteral("Aprovada"), QStringLiteral("Pendente"),
                                          QStringLiteral("Cancelada"), QString()};
    // Here "Todas" comes first, so the empty string is at 0, and 2 ("Atendimento à terceiros")
    // gives STipoTerceiros. The order differs from STiposConsulta, so one list cannot replace the
    // other.
    static const QStringList tipos = {QString(), STipoPassagemRequisitada, STipoTerceiros, STipoVendasParceiros};
    TFiltroConsultaFatura f;
    f.Id = edtFatura_Id->Text();
    f.Numero = edtNumero->Text();
    // Blank or non-numeric text turns into 0 for client and contract, while invoice Id and number
    // above go on as the text typed.
    f.Cliente_Id = edtCliente_Id->Text().trimmed().toInt();
    f.Contrato_Id = edtContrato_Id->Text().trimmed().toInt();
    // An index outside the list, such as -1 for no choice, makes value() return an empty string,
    // the same as "Todas".
    f.Situacao = situacoes.value(rgpSituacao->ItemIndex());
    f.TipoContrato = tipos.value(rgpTipoFatura->ItemIndex());
    f.DataInicial = dtpInicial->Date();
    f.DataFinal = dtpFinal->Date();
    return f;
}

void TFConsFaturaDlg::Consultar()
{
    // Uses the connection ConnectionLeitura, whereas Imprimir gives the reports Connection.
    const auto q = ConsultarFaturas(DM->ConnectionLeitura, Filtro());
    // Checked before the list is emptied, so the message appears while the rows of the previous
    // search are still in place.
    if (q->IsEmpty())
        RaiseInfo(SMsgNenhumRegistro);
    // Holds the controls still until the method ends. The cursor is not restored because the rows
    // are replaced; First puts it at the top.
    const DisabledControls quieto(*cdsFaturas);
    cdsFaturas->EmptyDataSet();
    for (q->First(); !q->Eof(); q->Next()) {
        cdsFaturas->Append();
        cdsFaturas->FieldByName(consFaturaDlg::SSelecao).setAsBoolean(false);
        // Copies by column name, whatever the query's column order. ForceValue is used because
        // these fields are read-only, unlike the mark, which is set in the normal way.
        for (int i = 0; i < q->FieldCount(); ++i)
            cdsFaturas->ForceValue(q->FieldAt(i).FieldName(), q->FieldAt(i).Value());
        cdsFaturas->Post();
    }
    cdsFaturas->First();
}

void TFConsFaturaDlg::Marcar(bool Todos)
{
    // The loop ends past the last row, so the guard is asked to bring the cursor back to where the
    // user was.
    const DisabledControls quieto(*cdsFaturas, DisabledControls::RestoreCursor);
    for (cdsFaturas->First(); !cdsFaturas->Eof(); cdsFaturas->Next()) {
        cdsFaturas->Edit();
        cdsFaturas->FieldByName(consFaturaDlg::SSelecao).setAsBoolean(Todos);
        cdsFaturas->Post();
    }
}

// Asks for the form of the report, then for confirmation, and prints each marked invoice that has
// a report. The result holds one entry per printed invoice, so two invoices with the same report
// give its number twice; it is empty when the user declines or nothing is marked.
QList<int> TFConsFaturaDlg::Imprimir()
{
    // Posts a mark still being edited, so that an invoice ticked just before the click is printed
    // too.
    if (cdsFaturas->IsEditing())
        cdsFaturas->Post();
    int escolha = 0;
    // Cancelling this choice does not stop the printing: it falls back to 0, the detailed report.
    // Stopping is the job of the confirmation that follows.
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Escolha um tipo de impressão"),
                                   {QStringLiteral("&Fatura detalhada"), QStringLiteral("&Fatura resumida")}, escolha))
        escolha = 0;
    QList<int> impressos;
    if (MessageDlgDef(QStringLiteral("Confirma a impressão das faturas abaixo relacionadas?"), mtConfirmation,
                      {mbYes, mbNo}, mbYes)
        != mrYes)
        return impressos;
    // Created only after the confirmation, and local, so it goes away on leaving the method by any
    // path, an exception included.
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde a impressão dos documentos..."));
    const DisabledControls quieto(*cdsFaturas, DisabledControls::RestoreCursor);
    for (cdsFaturas->First(); !cdsFaturas->Eof(); cdsFaturas->Next()) {
        if (!cdsFaturas->FieldByName(consFaturaDlg::SSelecao).AsBoolean())
            continue;
        // The second argument is true for the summarised report, index 1 of the choice above. A
        // result of 0 means there is no report to run for that type, and the invoice is skipped
        // without a message.
        const int rel = RelatorioFatura(cdsFaturas->FieldByName(QStringLiteral("TipoFatura")).AsString(), escolha == 1);
        if (rel == 0)
            continue;
        // A new client for each invoice, so no parameter or setting carries over from the one
        // before.
        TRSClientZeos rs;
        rs.setConnection(&DM->Connection);
        rs.setRelatorio(rel);
        rs.setVisualizar(false);
        // Confirmation is requested only for the first report that runs, as the list is still
        // empty then. With three marked invoices of which the first has no report, the second asks
        // and the third does not.
        rs.setConfirmacao(impressos.isEmpty());
        rs.ParamByName("Id").setAsInteger(cdsFaturas->FieldByName(QStringLiteral("Id")).AsInteger());
        rs.Execute();
        // Added after Execute, so an invoice whose report throws is not counted as printed.
        impressos << rel;
    }
    return impressos;
}

void TFConsFaturaDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base call, which receives ToPage by reference and may change it. The
    // query runs after the base has handled the move, and only when going from the parameters to
    // the list.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagFaturas;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        Consultar();
}

TFConsFaturaDlg* ExibirConsFaturaDlg()
{
    return ShowForm<TFConsFaturaDlg>(nullptr);
}
