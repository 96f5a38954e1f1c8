/*
 * Collects the filters of a pass report on a one-page wizard and runs the stored report with them.
 * The filters live in one record of cdsParametros, which the page edits through dtsParametros; the
 * constructor builds the controls, and Preparar must then create the fields and the record they
 * show. A person enters the record by a typed id, resolved in DefinirPessoa, or by a search
 * button, and both paths write id and name together. Imprimir posts that record, checks the
 * period, writes the log entry and passes on only the filters that narrow the result.
 */
#include "uRelPessoaPasse.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KywwDBDateTimePicker.h"
#include "PessoaPasse.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"
#include "uRegistros.h"

#include <QScopeGuard>

namespace relPessoaPasse {

const int kRelatorio = 165;
const QString SSistema = QStringLiteral("Tramela ZoriDiruvi");
// Must match the first items of the cbxTipo and cbxSituacao lists exactly: Preparar stores these
// two as defaults and Imprimir compares against them to leave the filter out.
const QString STodos = QStringLiteral("Todos");
const QString STodas = QStringLiteral("Todas");

// A person typed by id: its name beside it, or the refusal; an empty id clears both.
void DefinirPessoa(TKyClientDataSet& ds, const QString& campoId, const QString& campoNome, const QString& texto,
                   bool soJuridica)
{
    const QString id = texto.trimmed();
    if (id.isEmpty()) {
        ds.ForceValue(campoId, Variant::null());
        ds.ForceValue(campoNome, Variant::null());
        return;
    }
    // The lookup precedes any write, so a refused id leaves the record's previous id and name in
    // place.
    const std::optional<QStringList> nome = soJuridica ? ProcurarInstituicaoPasse(id) : ProcurarBeneficiarioPasse(id);
    if (!nome)
        RaiseErrorFmt(QString::fromUtf8(soJuridica ? SMsgInstituicaoPasse : SMsgBeneficiarioPasse), {id});
    // The raise above must not return, since nome is dereferenced here. If the list is empty,
    // value(0) gives an empty name.
    ds.ForceValue(campoId, Variant(id.toInt()));
    ds.ForceValue(campoNome, nome->value(0));
}

} // namespace relPessoaPasse

TFRelPessoaPasse::TFRelPessoaPasse(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelPessoaPasse"));
    setWindowTitle(QStringLiteral("Relatório de passes"));
    cdsParametros = new TKyClientDataSet(this);
    cdsParametros->setObjectName(QStringLiteral("cdsParametros"));
    dtsParametros = new TKyDataSource(cdsParametros, this);
    dtsParametros->setObjectName(QStringLiteral("dtsParametros"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Relatório de passes",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel}, .Source = dtsParametros,
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtInstituicao_Id", .Field = "Instituicao_Id", .Caption = "Instituição",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtInstituicao_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtInstituicao_Nome", .Field = "Instituicao_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtBeneficiario_Id", .Field = "Beneficiario_Id", .Caption = "Beneficiário",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtBeneficiario_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtBeneficiario_Nome", .Field = "Beneficiario_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 15,
             .Items = {"Todos", "Normal", "Deficiente"}, .Style = csDropDownList},
            {.Kind = ckComboBox, .Name = "cbxSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 15,
             .Beside = true, .Items = {"Todas", "Normal", "Bloqueado", "Cancelado"}, .Style = csDropDownList},
            {.Kind = ckGroup, .Name = "grpEmissao", .Caption = "  Emissão  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Field = "DataInicial", .Caption = "Data inicial",
                 .Width = 12, .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Field = "DataFinal", .Caption = "Data final",
                 .Width = 12, .Beside = true, .Into = &edtDataFinal},
            }},
        }});
    // clang-format on
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };
}

TFRelPessoaPasse::~TFRelPessoaPasse() = default;

void TFRelPessoaPasse::FormCreate()
{
    TFBaseAss::FormCreate();
    Preparar();
}

void TFRelPessoaPasse::Preparar()
{
    using namespace relPessoaPasse;
    TFBaseAss::Preparar();
    // Cleared first so that running Preparar again does not define each field twice.
    cdsParametros->FieldDefs().Clear();
    cdsParametros->FieldDefs().Add(QStringLiteral("Instituicao_Id"), ftInteger);
    cdsParametros->FieldDefs().Add(QStringLiteral("Instituicao_Nome"), ftString, 150);
    cdsParametros->FieldDefs().Add(QStringLiteral("Beneficiario_Id"), ftInteger);
    cdsParametros->FieldDefs().Add(QStringLiteral("Beneficiario_Nome"), ftString, 150);
    cdsParametros->FieldDefs().Add(QStringLiteral("Tipo"), ftString, 20);
    cdsParametros->FieldDefs().Add(QStringLiteral("Situacao"), ftString, 20);
    cdsParametros->FieldDefs().Add(QStringLiteral("DataInicial"), ftDate);
    cdsParametros->FieldDefs().Add(QStringLiteral("DataFinal"), ftDate);
    cdsParametros->CreateDataSet();
    // Attached after CreateDataSet, when the fields exist. Typed text goes through DefinirPessoa
    // instead of a plain assignment, so an id always arrives with its name or is refused.
    cdsParametros->FieldByName(QStringLiteral("Instituicao_Id")).OnSetText = [this](Field&, const QString& texto) {
        DefinirPessoa(*cdsParametros, QStringLiteral("Instituicao_Id"), QStringLiteral("Instituicao_Nome"), texto,
                      true);
    };
    cdsParametros->FieldByName(QStringLiteral("Beneficiario_Id")).OnSetText = [this](Field&, const QString& texto) {
        DefinirPessoa(*cdsParametros, QStringLiteral("Beneficiario_Id"), QStringLiteral("Beneficiario_Nome"), texto,
                      false);
    };
    // Read-only to typing, so a name cannot drift from its id; the code that resolves a person
    // writes it with ForceValue.
    for (const char* nome : {"Instituicao_Nome", "Beneficiario_Nome"})
        cdsParametros->FieldByName(QLatin1String(nome)).setReadOnly(true);
    // Starts the single record. Only the two lists need a default; ids and dates stay null, which
    // Imprimir reads as no filter.
    cdsParametros->Append();
    cdsParametros->FieldByName(QStringLiteral("Tipo")).setAsString(STodos);
    cdsParametros->FieldByName(QStringLiteral("Situacao")).setAsString(STodas);
}

void TFRelPessoaPasse::edtInstituicao_IdButtonClick()
{
    // The first call makes the search and the second runs it. Without a choice the current id and
    // name stay as they are.
    const std::optional<TKyEscolhaCodigo> e = BuscarInstituicaoPasse()();
    if (!e)
        return;
    // ForceValue does not go through OnSetText, or DefinirPessoa would call itself without end;
    // the chosen code is therefore stored without a second lookup.
    cdsParametros->ForceValue(QStringLiteral("Instituicao_Id"), e->Codigo);
    cdsParametros->ForceValue(QStringLiteral("Instituicao_Nome"), e->Colunas.value(0));
}

void TFRelPessoaPasse::edtBeneficiario_IdButtonClick()
{
    const std::optional<TKyEscolhaCodigo> e = BuscarBeneficiarioPasse()();
    if (!e)
        return;
    cdsParametros->ForceValue(QStringLiteral("Beneficiario_Id"), e->Codigo);
    cdsParametros->ForceValue(QStringLiteral("Beneficiario_Nome"), e->Colunas.value(0));
}

void TFRelPessoaPasse::Imprimir()
{
    using namespace relPessoaPasse;
    // Posted so that the value still being typed reaches its field; the record is edited again
    // for the next print.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    // Runs on every way out from here on, including the exception for a bad period, so the page
    // gets an editable record back.
    auto reeditar = qScopeGuard([this] {
        if (cdsParametros->Active() && !cdsParametros->IsEditing())
            cdsParametros->Edit();
    });
    const auto campo = [this](const char* nome) -> Field& { return cdsParametros->FieldByName(QLatin1String(nome)); };
    // Compared only when both dates are given; a single date leaves the other side open. From 10
    // May to 9 May is refused, while 10 May to 10 May passes.
    if (!campo("DataInicial").IsNull() && !campo("DataFinal").IsNull()
        && campo("DataFinal").AsDateTime() < campo("DataInicial").AsDateTime())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
    // Placed between the period check and the report: a refused period leaves no entry, while a
    // report that fails in Execute already has one.
    DM->LogSistemaLGPD(0, SSistema, QStringLiteral("LGPD - Visualizou o relatório"), windowTitle());

    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(kRelatorio);
    // A parameter is set only for a filter in use, so the report has to read an unset one as no
    // restriction. With Tipo "Normal", Situacao "Todas" and no ids or dates, only TipoPasse is
    // sent.
    if (const QString tipo = campo("Tipo").AsString(); !tipo.isEmpty() && tipo != STodos)
        rs.ParamByName("TipoPasse").setAsString(tipo);
    if (const QString situacao = campo("Situacao").AsString(); !situacao.isEmpty() && situacao != STodas)
        rs.ParamByName("SituacaoPasse").setAsString(situacao);
    if (!campo("Instituicao_Id").IsNull())
        rs.ParamByName("Instituicao_Id").setAsString(campo("Instituicao_Id").AsString());
    if (!campo("Beneficiario_Id").IsNull())
        rs.ParamByName("Beneficiario_Id").setAsInteger(campo("Beneficiario_Id").AsInteger());
    if (!campo("DataInicial").IsNull())
        rs.ParamByName("EmissaoDataInicial").setAsDate(campo("DataInicial").AsDateTime());
    if (!campo("DataFinal").IsNull())
        rs.ParamByName("EmissaoDataFinal").setAsDate(campo("DataFinal").AsDateTime());
    rs.Execute();
}

TFRelPessoaPasse* ExibirRelPessoaPasse()
{
    return ShowForm<TFRelPessoaPasse>(nullptr);
}
