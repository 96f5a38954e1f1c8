/*
 * Builds a wizard that goes from a parameter page to a statement of requisitioned-ticket sales per
 * month, and from a month to its tickets. Leaving the first page runs the checks, and entering the
 * second computes the rows and loads them into cdsDemo, which feeds the grid through dtsDemo. The
 * two buttons take the month from the current cdsDemo row and read the filter again from the
 * parameter controls, so statement and ticket list rest on the same inputs. The hidden Quebra
 * field ties the parts together: 0 marks a month and 1 the total row, and the sorting, the
 * painting and the buttons all depend on it.
 */
#include "uDemoVendaPasRequisitada.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDemonstrativosVenda.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

namespace demoVendaPasRequisitada {

const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SAgenciaNaoCadastrada = QStringLiteral("Agência não cadastrada ou indisponível: %s");
const QString SPeriodoInvalido = QStringLiteral("Período inválido.");
const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
const QString SNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SSubtituloDetalhes = QStringLiteral("Detalhes do demonstrativo das vendas de passagens requisitadas.");

// Ties each dataset field to a member of the row struct; the same table creates the fields and
// later fills them. Quebra and Mes are hidden from the user but must stay: the index, the total
// row's colours and the choice of month look them up by name.
const TKyColunasLista<TLinhaDemoRequisitada> colunasDemo{
    {"Quebra", ftInteger, 0, "Quebra", 4, &TLinhaDemoRequisitada::Quebra, coOculto | coSomenteLeitura},
    {"Mes", ftInteger, 0, "Mes", 6, &TLinhaDemoRequisitada::Mes, coOculto | coSomenteLeitura},
    {"MesNome", ftString, 15, "Mês", 12, &TLinhaDemoRequisitada::MesNome, coSomenteLeitura},
    {"Quantidade", ftInteger, 0, "Quantidade", 14, &TLinhaDemoRequisitada::Quantidade, coSomenteLeitura},
    {"TotalEmitido", ftCurrency, 0, "Emitido", 14, &TLinhaDemoRequisitada::TotalEmitido, coSomenteLeitura, "#,##0.00"},
    {"TotalFaturado", ftCurrency, 0, "Faturado", 14, &TLinhaDemoRequisitada::TotalFaturado, coSomenteLeitura,
     "#,##0.00"},
    {"TotalFaturadoAcrescimo", ftCurrency, 0, "Faturado acresc.", 14, &TLinhaDemoRequisitada::TotalFaturadoAcrescimo,
     coSomenteLeitura, "#,##0.00"},
    {"TotalFaturadoDesconto", ftCurrency, 0, "Faturado descto.", 14, &TLinhaDemoRequisitada::TotalFaturadoDesconto,
     coSomenteLeitura, "#,##0.00"},
    {"TotalFaturadoRecebido", ftCurrency, 0, "Faturado recebido", 14, &TLinhaDemoRequisitada::TotalFaturadoRecebido,
     coOculto | coSomenteLeitura, "#,##0.00"},
    {"TotalFaturadoAReceber", ftCurrency, 0, "Faturado a receber", 14, &TLinhaDemoRequisitada::TotalFaturadoAReceber,
     coOculto | coSomenteLeitura, "#,##0.00"},
    {"TotalAFaturar", ftCurrency, 0, "A faturar", 14, &TLinhaDemoRequisitada::TotalAFaturar, coSomenteLeitura,
     "#,##0.00"},
};

} // namespace demoVendaPasRequisitada

TFDemoVendaPasRequisitada::TFDemoVendaPasRequisitada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDemoVendaPasRequisitada"));
    setWindowTitle(QStringLiteral("Demonstrativo das vendas de passagens requisitadas"));
    resize(900, 560);
    cdsDemo = new TKyClientDataSet(this);
    cdsDemo->setObjectName(QStringLiteral("cdsDemo"));
    dtsDemo = new TKyDataSource(cdsDemo, this);
    dtsDemo->setObjectName(QStringLiteral("dtsDemo"));
    // Typing in the grid must not put the dataset into edit mode, since the statement is only for
    // reading.
    dtsDemo->setAutoEdit(false);
    demoVendaPasRequisitada::colunasDemo.Criar(*cdsDemo);
    // Quebra comes first so that the total closes the list: rows (0, 3) and (0, 11) sort ahead of
    // a row with Quebra 1, whatever its Mes. The fields must already exist, so this follows Criar.
    cdsDemo->setIndexFieldNames(QStringLiteral("Quebra;Mes"));
    // Wraps an action without arguments in the callback shape the layout rows expect, dropping the
    // sender.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Demonstrativo das vendas de passagens requisitadas.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8, .StrZero = 4,
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 8,
                              .CharCase = ecUpperCase, .MaxLength = 2, .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                           .Into = &edtDataFinal}),
            LinhasCodigoNome({.Name = "edtCliente_Id", .Caption = "Cliente", .Width = 8,
                              .DataType = dtInteger,
                              .Into = &edtCliente_Id},
                             "edtCliente_Nome", &edtCliente_Nome),
        })});
    // The last page offers no Next or Finish: from here the user can only go back to the
    // parameters or close.
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Demonstrativo das vendas de passagens requisitadas.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsDemo,
        .Rows = {
            {.Kind = ckGrid, .Name = "grdDemo", .Into = &grdDemo},
            {.Kind = ckButton, .Name = "btnPassagensAFaturar", .Caption = "Passagens a faturar", .Width = 20,
             .OnChange = evento([this] { ExibirPassagens(false); }), .Into = &btnPassagensAFaturar},
            {.Kind = ckButton, .Name = "btnPassagensFaturadas", .Caption = "Passagens faturadas", .Width = 20,
             .Beside = true, .OnChange = evento([this] { ExibirPassagens(true); }), .Into = &btnPassagensFaturadas},
        }});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Seccionamento(true));
    // Controls are matched by position with the values the lookup returns; the null slot skips the
    // first value, so that the name lands in edtUF_Nome.
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome}, ligacaoCodigo::UF());
    LigarCodigo(edtCliente_Id, {edtCliente_Nome}, ligacaoCodigo::Cliente("Cliente não cadastrado ou indisponível: %s"));
    grdDemo->setReadOnly(true);
    // The >> operator takes options out of the set, so the grid can neither append nor delete
    // rows.
    grdDemo->setExOptions(grdDemo->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    // The total row in white on black.
    FEventos.Ligar(grdDemo, &TDBGrid::OnDrawColumnCell,
                   [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
                       // Rows below 0 hold no record, and a selected cell keeps its selection
                       // colours. Quebra is read for the row being painted, not for the dataset's
                       // current record, which would colour every row alike.
                       if (cel.row < 0 || grade.ShowSelection(estado)
                           || cdsDemo->ViewValue(cel.row, cdsDemo->FieldByName("Quebra")).toInt() != 1)
                           return;
                       cel.brushColor = Qt::black;
                       cel.fontColor = Qt::white;
                       // The cell is drawn again here because changing the brush and font colours
                       // alone would not repaint it.
                       grade.DefaultDrawColumnCell(cel, coluna, estado);
                   });
    // The lists open in the sales statements' details dialog, once it is registered.
    VincularServico<IDemoVendaPasDetalhes>(btnPassagensAFaturar);
    VincularServico<IDemoVendaPasDetalhes>(btnPassagensFaturadas);
}

void TFDemoVendaPasRequisitada::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // The session's agency; another only for those who may see every section.
    edtAgencia_Codigo->setText(GetSession().GetAsString("Seccionamento_Codigo"));
    // Code and name come from the session as a pair, so the code is marked as validated without a
    // lookup.
    edtAgencia_Nome->setText(GetSession().GetAsString("Seccionamento_Nome"));
    edtAgencia_Codigo->setValidated(true);
    // Without this permission the field stays locked on the session's own agency, which then
    // limits the statement through Filtro.
    edtAgencia_Codigo->setEnabled(DM->ActionList.Permitido("actDemoVendaPas_SeccVinculo"));
}

void TFDemoVendaPasRequisitada::FormShow()
{
    TFBaseAssMap::FormShow();
    // Today is only a default for an empty date, so a period already entered survives when the
    // form is shown again.
    const TDateTime hoje = TDateTime::fromQDate(QDate::currentDate());
    if (edtDataInicial->Date().isZero())
        edtDataInicial->setDate(hoje);
    if (edtDataFinal->Date().isZero())
        edtDataFinal->setDate(hoje);
}

TFiltroDemoRequisitada TFDemoVendaPasRequisitada::Filtro() const
{
    // The client counts only if its lookup produced a name. With "12" typed but no name found,
    // Cliente_Id is 0, the same value as for a blank field.
    return {.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed(),
            .Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
            .UF_Sigla = edtUF_Sigla->Text().trimmed(),
            .Inicial = edtDataInicial->Date().toQDate(),
            .Final = edtDataFinal->Date().toQDate(),
            .Cliente_Id = edtCliente_Nome->Text().isEmpty() ? 0 : edtCliente_Id->Text().trimmed().toInt()};
}

void TFDemoVendaPasRequisitada::VerificarParametros()
{
    using namespace demoVendaPasRequisitada;
    // The lookup has to run first, because the checks below take an empty name beside a filled
    // code as the sign of an unknown agency. A blank agency passes unless the user is restricted
    // to a sector.
    edtAgencia_Codigo->Validate();
    const QString agencia = edtAgencia_Codigo->Text().trimmed();
    if (agencia.isEmpty() && DM->RestringirSetor())
        RaiseControlErrorFmt(edtAgencia_Codigo, SCampoEmBranco, {QStringLiteral("Agência")});
    if (!agencia.isEmpty() && edtAgencia_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtAgencia_Codigo, SAgenciaNaoCadastrada, {agencia});
    // These three may be left blank, so they only go through their own lookup validation.
    for (TKyComboEdit* e : {edtEmpresa_Codigo, edtUF_Sigla, edtCliente_Id})
        e->Validate();
    if (edtDataInicial->Date().isZero())
        RaiseControlErrorFmt(edtDataInicial, SCampoEmBranco, {QStringLiteral("Data inicial")});
    if (edtDataFinal->Date().isZero())
        RaiseControlErrorFmt(edtDataFinal, SCampoEmBranco, {QStringLiteral("Data final")});
    // Only the calendar days are compared, so a time of day cannot spoil a one-day period: 10
    // March to 10 March passes, while 10 March to 9 March is refused on the start date.
    if (edtDataFinal->Date().datePart() < edtDataInicial->Date().datePart())
        RaiseControlError(edtDataInicial, SPeriodoInvalido);
}

void TFDemoVendaPasRequisitada::GerarDemonstrativo()
{
    const TFiltroDemoRequisitada filtro = Filtro();
    // The grid is detached while the rows are replaced, so it does not follow each insertion, and
    // it is attached again once the list is complete. Emptying the dataset before computing also
    // keeps an earlier statement from remaining if the run is interrupted.
    dtsDemo->setDataSet(nullptr);
    cdsDemo->EmptyDataSet();
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(demoVendaPasRequisitada::SAguarde);
    const std::vector<TLinhaDemoRequisitada> linhas = CalcularDemoVendaPasRequisitada(DM->ConnectionLeitura, filtro);
    // A Cancel pressed while the rows were computed stops before they are shown.
    if (!linhas.empty())
        espera.Update(true);
    demoVendaPasRequisitada::colunasDemo.Preencher(*cdsDemo, linhas);
    dtsDemo->setDataSet(cdsDemo);
}

void TFDemoVendaPasRequisitada::ExibirPassagens(bool Faturadas)
{
    using namespace demoVendaPasRequisitada;
    // The month comes from the current row, so there must be one, and it must be a month. The
    // total row has Quebra 1 and belongs to no single month, so the buttons do nothing there.
    if (!cdsDemo->Active() || cdsDemo->IsEmpty() || cdsDemo->FieldByName("Quebra").AsInteger() != 0)
        return;
    const int mes = cdsDemo->FieldByName("Mes").AsInteger();
    // Declared outside the lambda so that the open query outlives the wait window and can be
    // handed to the details dialog.
    std::unique_ptr<TKyZReadOnlyQuery> lista;
    AguardarDemonstrativo({.Texto = SAguarde}, [&](TKyWaitDlg& espera) {
        lista = AbrirPassagensDemoRequisitada(DM->ConnectionLeitura, Filtro(), mes, Faturadas);
        // Gives a Cancel pressed during the query its effect before the details open.
        espera.Update(true);
    });
    if (lista->IsEmpty())
        RaiseInfo(SNenhumRegistro);
    // The query is still owned here and is freed on return, so the dialog may use it only during
    // this call.
    ExibirDemoVendaPasDetalhes(*lista, 790, 470, false, false, SSubtituloDetalhes, QStringLiteral("Demonstrativo"));
}

void TFDemoVendaPasRequisitada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is read before the base handler runs. ToPage is a reference that the
    // base may change, so it is tested afterwards.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (daPagina == pagMestre && ToPage != pagMestre)
        VerificarParametros();
    // Runs after the checks, so a raised error keeps the statement from being computed on bad
    // parameters. Going back and forward again computes it anew, which picks up changed
    // parameters.
    if (ToPage == pagDemo && daPagina != pagDemo)
        GerarDemonstrativo();
}

TFDemoVendaPasRequisitada* ExibirDemoVendaPasRequisitada()
{
    return TFBase::ClassExibir<TFDemoVendaPasRequisitada>();
}
