/*
 * Asks for the parameters on a first wizard page and shows the totals per agency on a second. The
 * parameters live in a one-row in-memory dataset that Preparar fills with defaults and the
 * controls edit. Moving to the result page makes AssistenteActivePageChanging call Filtro, which
 * posts and checks that row and turns it into the filter for the query. The agency code reaches
 * the row either typed, through AgenciaSetText, or picked in the search window.
 */
#include "uRelAlpAgenciaTotal.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

TFRelAlpAgenciaTotal::TFRelAlpAgenciaTotal(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = WizardButtonKind;
    setObjectName(QStringLiteral("FRelAlpAgenciaTotal"));
    setWindowTitle(QStringLiteral("Relatório de ALP por agência"));
    resize(700, 440);
    // FontePagina also fills in the dataset pointers, null until here, which the pages and later
    // Preparar rely on.
    dtsParametros = FontePagina(this, "Parametros", cdsParametros);
    dtsResultado = FontePagina(this, "Resultado", cdsResultado, false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Informe os parâmetros necessários para consulta.", .Source = dtsParametros, .Rows = {
            {.Kind = ckGroup, .Name = "grpDataEmissao", .Caption = " Data emissão ", .Rows = {
                {.Kind = ckDatePicker, .Name = "dtpDataInicial", .Field = "DataInicial", .Caption = "Inicial",
                 .Width = 12, .Into = &dtpDataInicial},
                {.Kind = ckDatePicker, .Name = "dtpDataFinal", .Field = "DataFinal", .Caption = "Final", .Width = 12,
                 .Beside = true, .Into = &dtpDataFinal},
            }},
            {.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Field = "Agencia_Codigo", .Caption = "Agência emitente",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtAgencia_CodigoButtonClick(); }, .StrZero = 4,
             .Into = &edtAgencia_Codigo},
            {.Kind = ckEdit, .Name = "edtAgencia_Nome", .Field = "Agencia_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false, .CharCase = ecUpperCase},
            {.Kind = ckCheckBox, .Name = "chkMostrarDevolvidas", .Field = "MostrarDevolvidas",
             .Caption = "Mostrar devolvidas"},
            {.Kind = ckRadioGroup, .Name = "rgpSituacao", .Field = "Situacao", .Caption = " Situação: ",
             .Items = {"Todas", "Confirmadas"}},
        }});
    // The result page is the last step, so it offers only Back and Cancel; going back and forward
    // again runs the query anew.
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Rerultado", .Subtitle = "Resultado da consulta.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsResultado,
        .Rows = {{.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    // clang-format on
    grdResultado->setReadOnly(true);
}

TFRelAlpAgenciaTotal::~TFRelAlpAgenciaTotal() = default;

void TFRelAlpAgenciaTotal::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // The link ties the parameters' post to the first page; Filtro still posts by itself if the
    // row is in edit when it is called.
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    Preparar();
}

void TFRelAlpAgenciaTotal::Preparar()
{
    cdsParametros->Criar({{"DataInicial", ftDate, 0, "Inicial"},
                          {"DataFinal", ftDate, 0, "Final"},
                          {"Agencia_Codigo", ftString, 10, "Agência emitente"},
                          {"Agencia_Nome", ftString, 100, "Nome"},
                          {"MostrarDevolvidas", ftInteger, 0, "Mostrar devolvidas"},
                          {"Situacao", ftString, 15, "Situação"}});
    // The handler is attached once Criar has made the fields, and before the row can be typed
    // into.
    cdsParametros->FieldByName("Agencia_Codigo").OnSetText = [this](Field&, const QString& t) { AgenciaSetText(t); };
    // This appended row is the only one; it stays in edit while the defaults are written and the
    // user changes them.
    cdsParametros->Append();
    const TDateTime hoje = TDateTime::today();
    cdsParametros->FieldByName("DataInicial").setAsDateTime(hoje);
    cdsParametros->FieldByName("DataFinal").setAsDateTime(hoje);
    cdsParametros->FieldByName("MostrarDevolvidas").setAsInteger(0);
    cdsParametros->FieldByName("Situacao").setAsString(QStringLiteral("Todas"));
    PrepararAlpAgenciaTotal(*cdsResultado);
}

void TFRelAlpAgenciaTotal::AgenciaSetText(const QString& Texto)
{
    DataSet& p = *cdsParametros;
    QString codigo = Texto.trimmed();
    // Only a code made wholly of digits is padded: " 12 " becomes "0012", while "A12" stays as
    // typed. The empty test comes first because an empty text equals its own digits and would be
    // padded as a code.
    if (!codigo.isEmpty() && OnlyDigits(codigo) == codigo)
        codigo = StrZero(codigo, 4);
    // A blank code is valid: Filtro passes it on as an empty agency, which means all of them.
    if (codigo.isEmpty()) {
        p.FieldByName("Agencia_Codigo").Clear();
        p.FieldByName("Agencia_Nome").Clear();
        return;
    }
    // The name is looked up before either field is written, so a refused code leaves the previous
    // code and name in place.
    const QString nome = DM->Seccionamento_Nome(codigo, false);
    if (nome.isEmpty())
        RaiseErrorFmt(QStringLiteral("Seccionamento não cadastrado ou indisponivel: %s"), {codigo});
    p.FieldByName("Agencia_Codigo").setAsString(codigo);
    p.FieldByName("Agencia_Nome").setAsString(nome.toUpper());
}

void TFRelAlpAgenciaTotal::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // The picked agency is written straight to the fields, so the row must be in edit first and
    // the name has to be set here as well.
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName("Agencia_Codigo").setAsString(s.Codigo);
    cdsParametros->FieldByName("Agencia_Nome").setAsString(s.Nome.toUpper());
}

TFiltroAlpAgenciaTotal TFRelAlpAgenciaTotal::Filtro()
{
    // Posting first brings the last values into the row, so that the checks below see what the
    // query will use.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const DataSet& p = *cdsParametros;
    const QString embranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    QWidget* inicial = dtpDataInicial;
    if (p.FieldByName("DataInicial").IsNull())
        RaiseControlErrorFmt(inicial, embranco, {QStringLiteral("Inicial")});
    if (p.FieldByName("DataFinal").IsNull())
        RaiseControlErrorFmt(dtpDataFinal, embranco, {QStringLiteral("Final")});
    TFiltroAlpAgenciaTotal f;
    f.DataInicial = p.FieldByName("DataInicial").AsDateTime();
    f.DataFinal = p.FieldByName("DataFinal").AsDateTime();
    // Equal dates pass and give a one-day period; only a final date before the initial one is
    // refused.
    if (f.DataFinal < f.DataInicial)
        RaiseControlError(inicial, QStringLiteral("Período inválido."));
    f.Agencia_Codigo = p.FieldByName("Agencia_Codigo").AsString().trimmed();
    f.MostrarDevolvidas = p.FieldByName("MostrarDevolvidas").AsInteger() == 1;
    // The text must match the radio group's item exactly; any other value, such as "Todas", leaves
    // the filter off.
    f.SomenteConfirmadas = p.FieldByName("Situacao").AsString() == QLatin1String("Confirmadas");
    return f;
}

void TFRelAlpAgenciaTotal::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // ToPage is tested after the base class has run, because it is passed by reference and may
    // have been changed there. The query belongs to the arrival on the result page alone.
    if (ToPage != pagResultado || daPagina == pagResultado)
        return;
    // Filtro comes before the grid is touched, so a parameter it refuses leaves the previous
    // result whole.
    const TFiltroAlpAgenciaTotal f = Filtro();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    grdResultado->setDataSource(nullptr);
    cdsResultado->EmptyDataSet();
    CarregarAlpAgenciaTotal(DM->ConnectionLeitura, f, *cdsResultado);
    // Attached again, the grid takes its columns from the result's fields.
    grdResultado->setDataSource(dtsResultado);
}

TFRelAlpAgenciaTotal* ExibirRelAlpAgenciaTotal()
{
    return ShowForm<TFRelAlpAgenciaTotal>(nullptr);
}
