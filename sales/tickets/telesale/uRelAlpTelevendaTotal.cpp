/*
 * Runs a wizard that asks for an issuing agency, an issue period, a situation and a flag for
 * returned items, then shows the matching rows with two totals and can print them. The parameters
 * live in a single record of an in-memory dataset, which Filtro posts, checks and turns into the
 * plain filter the loader takes. Entering the result page triggers the load, and the totals are
 * computed from the loaded rows and kept in a one-row dataset of their own. Printing works on the
 * same loaded rows, so it reflects the last load and not parameters changed since then.
 */
#include "uRelAlpTelevendaTotal.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"

namespace relAlpTelevendaTotalTela {

// Filtro fills the placeholder with the caption of the blank date field.
const QString SEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
// The placeholder receives the code after padding, so a typed 12 is reported as 0012.
const QString SNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponivel: %s");

} // namespace relAlpTelevendaTotalTela

// The three dataset and source pairs are created before the pages because the page descriptions
// take the sources as values; a source still null at that point would leave the controls unbound.
TFRelAlpTelevendaTotal::TFRelAlpTelevendaTotal(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = WizardButtonKind;
    setObjectName(QStringLiteral("FRelAlpTelevendaTotal"));
    setWindowTitle(QStringLiteral("Relatório de totalização de Televendas"));
    resize(900, 500);
    // Takes both pointers by reference and fills the members; the suffix gives the object names,
    // so "Totais" yields cdsTotais and dtsTotais.
    const auto criar = [this](const char* nome, TKyClientDataSet*& cds, TKyDataSource*& dts) {
        cds = new TKyClientDataSet(this);
        cds->setObjectName(QLatin1String("cds") + QLatin1String(nome));
        dts = new TKyDataSource(cds, this);
        dts->setObjectName(QLatin1String("dts") + QLatin1String(nome));
    };
    criar("Parametros", cdsParametros, dtsParametros);
    criar("Resultado", cdsResultado, dtsResultado);
    criar("Totais", cdsTotais, dtsTotais);
    // Results and totals are only displayed, so a keystroke in a bound control must not put their
    // datasets into edit mode.
    dtsResultado->setAutoEdit(false);
    dtsTotais->setAutoEdit(false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros necessários para consulta.", .Source = dtsParametros, .Rows = {
            {.Kind = ckComboEdit, .Name = "edtAgenciaEmitente_Codigo", .Field = "AgenciaEmitente_Codigo",
             .Caption = "Agência emitente", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtAgenciaEmitente_CodigoButtonClick(); }, .StrZero = 4,
             .Into = &edtAgenciaEmitente_Codigo},
            {.Kind = ckEdit, .Name = "edtAgenciaEmitente_Nome", .Field = "AgenciaEmitente_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpDataEmissao", .Caption = " Data emissão ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataEmissao_Inicial", .Field = "DataEmissao_Inicial",
                 .Caption = "Inicial", .Width = 12, .Into = &edtDataEmissao_Inicial},
                {.Kind = ckDatePicker, .Name = "edtDataEmissao_Final", .Field = "DataEmissao_Final", .Caption = "Final",
                 .Width = 12, .Beside = true, .Into = &edtDataEmissao_Final},
            }},
            {.Kind = ckRadioGroup, .Name = "rdgSituacao", .Field = "Situacao", .Caption = " Situação: ",
             .Items = {"Todas", "Normal"}},
            {.Kind = ckCheckBox, .Name = "chkDevolvidas", .Field = "Devolvidas", .Caption = "Mostrar devolvidas"},
        }});
    // The returned page is kept because AssistenteActivePageChanging compares against it to decide
    // when to load. The two total fields override the page's source with dtsTotais, since the
    // totals are not columns of the result.
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado", .Subtitle = "Resultado da consulta.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsResultado,
        .Rows = {
            {.Kind = ckButton, .Name = "navResultadoImprimir", .Caption = "Imprimir",
             .OnChange = [this](QObject*) { navResultadoImprimirClick(); }},
            {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado},
            {.Kind = ckEdit, .Name = "edtTotalEmissao", .Field = "TotalEmissao", .Caption = "Total emissão",
             .Width = 14, .ReadOnly = true, .TabStop = false, .Source = dtsTotais},
            {.Kind = ckEdit, .Name = "edtTotalPassagens", .Field = "TotalPassagens", .Caption = "Total passagens",
             .Width = 14, .Beside = true, .ReadOnly = true, .TabStop = false, .Source = dtsTotais},
        }});
    // clang-format on
    grdResultado->setReadOnly(true);
}

TFRelAlpTelevendaTotal::~TFRelAlpTelevendaTotal() = default;

void TFRelAlpTelevendaTotal::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    Preparar();
}

// Builds the fields of the three datasets and opens the parameter record with its defaults: today
// for both dates, all situations, returned items off. The fields must exist before the handler,
// the defaults and the display formats can be attached to them.
void TFRelAlpTelevendaTotal::Preparar()
{
    cdsParametros->Criar({{"AgenciaEmitente_Codigo", ftString, 10, "Agência emitente"},
                          {"AgenciaEmitente_Nome", ftString, 100, "Nome"},
                          {"DataEmissao_Inicial", ftDate, 0, "Data de emissão inicial"},
                          {"DataEmissao_Final", ftDate, 0, "Data de emissão final"},
                          {"Situacao", ftString, 10, "Situação"},
                          {"Devolvidas", ftInteger, 0, "Mostrar devolvidas"}});
    cdsParametros->FieldByName("AgenciaEmitente_Codigo").OnSetText = [this](Field&, const QString& t) {
        AgenciaSetText(t);
    };
    // The record is left unposted here; Filtro posts it if it is still being edited.
    cdsParametros->Append();
    const TDateTime hoje = TDateTime::today();
    cdsParametros->FieldByName("DataEmissao_Inicial").setAsDateTime(hoje);
    cdsParametros->FieldByName("DataEmissao_Final").setAsDateTime(hoje);
    cdsParametros->FieldByName("Situacao").setAsString(QStringLiteral("Todas"));
    cdsParametros->FieldByName("Devolvidas").setAsInteger(0);
    PrepararAlpTelevendaTotal(*cdsResultado);
    cdsTotais->Criar(
        {{"TotalEmissao", ftCurrency, 0, "Total emissão"}, {"TotalPassagens", ftCurrency, 0, "Total passagens"}});
    for (const char* f : {"TotalEmissao", "TotalPassagens"})
        cdsTotais->FieldByName(f).setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Handles text typed into the agency code: normalizes it, looks up the name and stores both, so
// code and name change together.
void TFRelAlpTelevendaTotal::AgenciaSetText(const QString& Texto)
{
    DataSet& p = *cdsParametros;
    QString codigo = Texto.trimmed();
    // Pads purely numeric codes, so 12 becomes 0012, while a code with a letter stays as typed.
    // The empty check matters because an empty text also equals its own digits and would be padded
    // instead of reaching the clearing branch below.
    if (!codigo.isEmpty() && OnlyDigits(codigo) == codigo)
        codigo = StrZero(codigo, 4);
    if (codigo.isEmpty()) {
        p.FieldByName("AgenciaEmitente_Codigo").Clear();
        p.FieldByName("AgenciaEmitente_Nome").Clear();
        return;
    }
    const Variant nome = KyScalar(
        DM->Connection, QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo"), {{"Codigo", codigo}});
    // Raised before either field is assigned, so an unknown code leaves the previous agency and
    // name in place.
    if (nome.isNull())
        RaiseErrorFmt(relAlpTelevendaTotalTela::SNaoCadastrado, {codigo});
    p.FieldByName("AgenciaEmitente_Codigo").setAsString(codigo);
    p.FieldByName("AgenciaEmitente_Nome").setAsString(nome.toString());
}

// The search supplies both code and name, so both are stored directly; a cancelled search leaves
// the record untouched.
void TFRelAlpTelevendaTotal::edtAgenciaEmitente_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // The record may already have been posted by an earlier visit to the result page, so it has to
    // be reopened before assigning.
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName("AgenciaEmitente_Codigo").setAsString(s.Codigo);
    cdsParametros->FieldByName("AgenciaEmitente_Nome").setAsString(s.Nome);
}

// Turns the parameter record into the loader's filter. Both dates are required and a blank one
// raises an error tied to its control; the agency may stay empty.
TFiltroAlpTelevendaTotal TFRelAlpTelevendaTotal::Filtro()
{
    using namespace relAlpTelevendaTotalTela;
    // Posting comes first so that the checks below read the record with its pending edits stored.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const DataSet& p = *cdsParametros;
    if (p.FieldByName("DataEmissao_Inicial").IsNull())
        RaiseControlErrorFmt(edtDataEmissao_Inicial, SEmBranco, {QStringLiteral("Data de emissão inicial")});
    if (p.FieldByName("DataEmissao_Final").IsNull())
        RaiseControlErrorFmt(edtDataEmissao_Final, SEmBranco, {QStringLiteral("Data de emissão final")});
    TFiltroAlpTelevendaTotal f;
    f.DataInicial = p.FieldByName("DataEmissao_Inicial").AsDateTime();
    f.DataFinal = p.FieldByName("DataEmissao_Final").AsDateTime();
    f.Agencia_Codigo = p.FieldByName("AgenciaEmitente_Codigo").AsString().trimmed();
    // Any value other than exactly "Normal", including the default "Todas", leaves this
    // restriction off.
    f.SomenteNormal = p.FieldByName("Situacao").AsString() == QLatin1String("Normal");
    f.MostrarDevolvidas = p.FieldByName("Devolvidas").AsInteger() == 1;
    return f;
}

// Loads the result when the wizard is about to enter the result page from another one; going back
// and forward again therefore repeats the query with the current parameters.
void TFRelAlpTelevendaTotal::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // The base class receives the target by reference and may change it, so the test below looks
    // at the page it settled on.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage != pagResultado || daPagina == pagResultado)
        return;
    // Validated before the wait window appears and the old rows are dropped: a blank date raises
    // here and the previous result stays intact.
    const TFiltroAlpTelevendaTotal f = Filtro();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // Detached while the rows are replaced, so the grid does not follow each change of the
    // dataset.
    grdResultado->setDataSource(nullptr);
    cdsResultado->EmptyDataSet();
    CarregarAlpTelevendaTotal(DM->Connection, f, *cdsResultado);
    const TTotaisAlpTelevenda t = TotalizarAlpTelevenda(*cdsResultado);
    // Emptied before appending so the dataset holds just the one row the total fields display.
    cdsTotais->EmptyDataSet();
    cdsTotais->Append();
    cdsTotais->FieldByName("TotalEmissao").setAsCurrency(t.Emissao);
    cdsTotais->FieldByName("TotalPassagens").setAsCurrency(t.Passagens);
    cdsTotais->Post();
    // Attached again, the grid takes its columns from the result's fields.
    grdResultado->setDataSource(dtsResultado);
}

void TFRelAlpTelevendaTotal::navResultadoImprimirClick()
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(RelatorioAlpTelevendaTotal);
    rs.setDataSet(cdsResultado);
    rs.Execute();
}

TFRelAlpTelevendaTotal* ExibirRelAlpTelevendaTotal()
{
    return ShowForm<TFRelAlpTelevendaTotal>(nullptr);
}

// Publishes the screen under a name, so callers such as a menu can open it without knowing its
// class.
void RegistrarRelAlpTelevendaTotal()
{
    RegistrarAbridor(QStringLiteral("ExibirRelAlpTelevendaTotal"), [] { ExibirRelAlpTelevendaTotal(); });
}
