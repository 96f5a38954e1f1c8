/*
 * Lets the user search the system log in a two-page wizard: search parameters kept in a one-record
 * memory data set, then a grid of matching rows with a memo for the current row's text. FormCreate
 * calls Preparar, which creates the fields, fills the two lists and opens the record. Going from
 * the first page to the second runs Buscar through AssistenteActivePageChanging; it posts the
 * record, copies it into a filter and opens the query. The form owns that query in m_resultado
 * while grid and memo read it through dtsResultado, so the two must change together.
 */
#include "uConsLogSistema.h"

#include "DataModule.h"
#include "FerramentasComum.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KywwDBDateTimePicker.h"
#include "KyZQuery.h"
#include "LogsSistema.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

namespace {

const QString SSeccionamentoNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");

} // namespace

TFConsLogSistema::TFConsLogSistema(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsLogSistema"));
    setWindowTitle(QStringLiteral("Consultar log do sistema"));
    resize(800, 560);
    cdsParametros = new TKyClientDataSet(this);
    cdsParametros->setObjectName(QStringLiteral("cdsParametros"));
    dtsParametros = new TKyDataSource(cdsParametros, this);
    dtsParametros->setObjectName(QStringLiteral("dtsParametros"));
    // Has no data set until the first successful search; Buscar attaches the query.
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros necessários e clique em avançar.", .Source = dtsParametros,
        .Rows = {
            {.Kind = ckComboBox, .Name = "cbxSistema", .Field = "Sistema", .Caption = "Sistema", .Width = 30,
             .Style = csDropDownList, .Into = &cbxSistema},
            {.Kind = ckComboBox, .Name = "cbxOperacao", .Field = "Operacao", .Caption = "Operação", .Width = 40,
             .Style = csDropDownList, .Into = &cbxOperacao},
            {.Kind = ckEdit, .Name = "edtTexto", .Field = "Texto", .Caption = "Texto contendo"},
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamento_CodigoButtonClick(); }, .StrZero = 4},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtSeccionamentoAdm_Codigo", .Field = "SeccionamentoAdm_Codigo",
             .Caption = "Seccionamento administrativo", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamentoAdm_CodigoButtonClick(); }, .StrZero = 4},
            {.Kind = ckEdit, .Name = "edtSeccionamentoAdm_Nome", .Field = "SeccionamentoAdm_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpData", .Caption = " Data da operação ", .Width = 34, .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Field = "DataInicial", .Caption = "Data inicial",
                 .Width = 12, .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Field = "DataFinal", .Caption = "Data final",
                 .Width = 12, .Beside = true},
            }},
        }});
    // The page is kept in a member because AssistenteActivePageChanging compares against it. It
    // offers only Back and Cancel, so a new search starts by returning to the parameters.
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Detalhes do resultado gerado a partir dos parâmetros informados anteriormente.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsResultado,
        .Rows = {
            {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado},
            {.Kind = ckMemo, .Name = "mmoTexto", .Field = "Texto", .ReadOnly = true, .Lines = 6},
        }});
    // clang-format on
    grdResultado->setReadOnly(true);
}

// Defined here and not in the header, where TKyZReadOnlyQuery is only forward-declared: the
// unique_ptr needs the complete type to delete the query.
TFConsLogSistema::~TFConsLogSistema() = default;

void TFConsLogSistema::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // Buscar also posts the record itself when it is still being edited, so the filter does not
    // depend on this link's post action.
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    Preparar();
}

void TFConsLogSistema::Preparar()
{
    // The fields have to exist before the handlers below can be set and before Append. Their names
    // are the ones the controls were given in the constructor.
    cdsParametros->Criar({{"Sistema", ftString, 50},
                          {"Operacao", ftString, 100},
                          {"Texto", ftString, 255},
                          {"Seccionamento_Codigo", ftString, 10},
                          {"Seccionamento_Nome", ftString, 100},
                          {"SeccionamentoAdm_Codigo", ftString, 10},
                          {"SeccionamentoAdm_Nome", ftString, 100},
                          {"DataInicial", ftDate},
                          {"DataFinal", ftDate}});
    // Both combo boxes are drop-down lists that take no typed text, so the blank entry at the top
    // is how the user clears a choice.
    cbxSistema->setItems(ValoresLogSistema(DM->Connection, QStringLiteral("Sistema")));
    cbxOperacao->setItems(ValoresLogSistema(DM->Connection, QStringLiteral("Operacao")));

    // A typed section code: the name of the section, or of the administrative one, or a refusal.
    cdsParametros->FieldByName("Seccionamento_Codigo").OnSetText = [](Field& f, const QString& texto) {
        const QString codigo = CodigoSeccionamento(texto);
        const QString nome = DM->Seccionamento_Nome(codigo, false);
        // Checked before anything is stored: a refused code leaves the previous code and name in
        // the record. An empty code passes, which lets the user clear the field.
        if (!codigo.isEmpty() && nome.isEmpty())
            RaiseErrorFmt(SSeccionamentoNaoCadastrado, {codigo});
        f.setAsString(codigo);
        f.dataSet()->FieldByName("Seccionamento_Nome").setAsString(nome);
    };
    cdsParametros->FieldByName("SeccionamentoAdm_Codigo").OnSetText = [](Field& f, const QString& texto) {
        const QString codigo = CodigoSeccionamento(texto);
        QString nome;
        // An empty code skips the query and clears the name as well. Otherwise only a section
        // marked Administrativo matches, so the code of an ordinary section is refused here even
        // though the section exists.
        if (!codigo.isEmpty()) {
            const Variant v = KyScalar(DM->Connection, QStringLiteral(R"(
                SELECT Seccionamento.Nome FROM Seccionamento
                 WHERE Seccionamento.Administrativo AND Seccionamento.Codigo = :Codigo)"),
                                       {{"Codigo", codigo}});
            // A null result is what tells that no row was found. An empty but non-null name is
            // therefore accepted here, whereas the handler above treats an empty name as not
            // found.
            if (v.isNullOrUnassigned())
                RaiseErrorFmt(SSeccionamentoNaoCadastrado, {codigo});
            nome = v.toString();
        }
        f.setAsString(codigo);
        f.dataSet()->FieldByName("SeccionamentoAdm_Nome").setAsString(nome);
    };
    // Leaves the record open for input; it stays the only one, and later changes edit it in place.
    cdsParametros->Append();
    // Today's operations: the page opens with a period its own check accepts.
    cdsParametros->FieldByName("DataInicial").setAsDateTime(TDateTime::today());
    cdsParametros->FieldByName("DataFinal").setAsDateTime(TDateTime::today());
}

void TFConsLogSistema::edtSeccionamento_CodigoButtonClick()
{
    TSeccionamento s;
    // Nothing is touched when the search returns no section, so the code and name already entered
    // stay.
    if (!GetBusca().Seccionamento(s, false))
        return;
    // Buscar posts the record, so after returning from the results it is no longer in edit and has
    // to be reopened before its fields are written.
    if (!cdsParametros->IsEditing())
        cdsParametros->Edit();
    // Code and name come from the same section found, so the pair agrees without another lookup by
    // code.
    cdsParametros->FieldByName("Seccionamento_Codigo").setAsString(s.Codigo);
    cdsParametros->FieldByName("Seccionamento_Nome").setAsString(s.Nome);
}

void TFConsLogSistema::edtSeccionamentoAdm_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().SeccionamentoAdm(s, false))
        return;
    // As for the other section, the record may have been posted by an earlier search.
    if (!cdsParametros->IsEditing())
        cdsParametros->Edit();
    cdsParametros->FieldByName("SeccionamentoAdm_Codigo").setAsString(s.Codigo);
    cdsParametros->FieldByName("SeccionamentoAdm_Nome").setAsString(s.Nome);
}

void TFConsLogSistema::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base class runs, since it receives ToPage by reference and could change
    // it. Only the step from parameters to result counts.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagResultado;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Runs while the page is still changing: an error raised by Buscar leaves this method before
    // the change is complete.
    if (avancando)
        Buscar();
}

void TFConsLogSistema::Buscar()
{
    // Values still being entered must be posted before they are read into the filter.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const DataSet& p = *cdsParametros;
    TFiltroLogSistema f;
    f.Sistema = p.FieldByName("Sistema").AsString();
    f.Operacao = p.FieldByName("Operacao").AsString();
    f.TextoContendo = p.FieldByName("Texto").AsString().trimmed();
    f.Seccionamento_Codigo = p.FieldByName("Seccionamento_Codigo").AsString().trimmed();
    f.SeccionamentoAdm_Codigo = p.FieldByName("SeccionamentoAdm_Codigo").AsString().trimmed();
    f.DataInicial = DataDoCampo(p.FieldByName("DataInicial"));
    f.DataFinal = DataDoCampo(p.FieldByName("DataFinal"));
    if (!PeriodoLogSistemaValido(f.DataInicial, f.DataFinal))
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));

    // Held in a local until it is known to have rows. A refused period or an empty result raises
    // first, so the previous query stays attached and owned.
    auto resultado = BuscarLogSistema(DM->Connection, f);
    if (resultado->IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));
    SetFieldsDisplay(*resultado, {{"Nome", "Usuário", 30},
                                  {"Sistema", "Sistema", 10},
                                  {"DataOperacao", "Data operação", 10},
                                  {"HoraOperacao", "Hora operação", 10},
                                  {"Operacao", "Operação", 20},
                                  {"Texto", "Texto", 50},
                                  {"Seccionamento_Nome", "Seccionamento", 40},
                                  {"SeccionamentoAdm_Nome", "Seccionamento adm.", 40}});
    // The grid shows the text on one line; the memo below it shows its lines.
    resultado->FieldByName("Texto").OnGetText = [](Field& f, QString& texto, bool exibicao) {
        // The pair is replaced before the single characters, otherwise one line break would count
        // twice: "a\r\nb" becomes "a b" in the grid, not "a" and "b" with two spaces between. For
        // the memo, every kind of break ends up as a single "\n".
        texto = f.AsString();
        if (exibicao) {
            texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        } else {
            texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
    };
    // The source moves to the new query before the assignment below destroys the old one; in the
    // opposite order it would point to a deleted query for a moment. Moving the unique_ptr does
    // not move the query, so the pointer given here stays valid.
    dtsResultado->setDataSet(resultado.get());
    m_resultado = std::move(resultado);
}

TFConsLogSistema* ExibirConsLogSistema()
{
    return ShowForm<TFConsLogSistema>(nullptr);
}
