/*
 * Edits one vehicle at a time on a form page rather than in a grid. The constructor builds the
 * controls, and FormCreate links the page to the dataset and calls Preparar, which describes the
 * fields and opens the dataset with no record. A search from the navigator then filters it down to
 * the chosen vehicle. Related records are set by typing a code, handled by the fields' OnSetText,
 * or by a button that runs a search and writes the result. Whenever the data source reports a
 * change, the fields owned by an import are locked or unlocked for the current record.
 */
#include "uCadVeiculo.h"

#include "KyConnect.h"
#include "KyDateTime.h"
#include "KyFormUtils.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <functional>

namespace {

// What an outside import owns of a vehicle.
const char* const CamposImportados[] = {"Codigo", "Placa", "Situacao", "Sanitario",
                                        "Som",    "Video", "Frigobar", "ArCondicionado"};

} // namespace

// Qt runs slots in the order they were connected, so the lock handler is connected before
// MontarPagina builds the controls; the other way round, a control could show a record with the
// former record's lock. Each Field named in the page must exist in the description made by
// Preparar. The Situacao list is closed, so its items need to include the field's default, Normal.
TFCadVeiculo::TFCadVeiculo(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadVeiculo"));
    setWindowTitle(QStringLiteral("Veículos"));
    // The lock follows the record before its controls show it.
    KyConnect(dtsMestre, &DataSource::dataChange, this, [this](Field*) { dtsMestreDataChange(); });
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Veículos", .Subtitle = "Informe os dados do veículo.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Identificação", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCodigo", .Field = "Codigo", .Caption = "Código", .Width = 8, .Beside = true},
            {.Kind = ckEdit, .Name = "edtPlaca", .Field = "Placa", .Caption = "Placa", .Width = 10, .Beside = true},
            {.Kind = ckEdit, .Name = "edtAnoChassi", .Field = "AnoChassi", .Caption = "Ano do chassi", .Width = 8,
             .Beside = true},
            {.Kind = ckComboBox, .Name = "cbxSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 18,
             .Beside = true, .Items = {"Normal", "Vendido", "Sucateado", "Urbano desativado"},
             .Style = csDropDownList},
            {.Kind = ckComboEdit, .Name = "edtTipoVeiculo_Id", .Field = "TipoVeiculo_Id", .Caption = "Tipo veículo",
             .Width = 8, .OnButtonClick = EventoDe(this, &TFCadVeiculo::edtTipoVeiculo_IdButtonClick)},
            {.Kind = ckEdit, .Name = "edtTipoVeiculo_Descricao", .Field = "TipoVeiculo_Descricao",
             .Caption = "Nome tipo veículo", .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo",
             .Caption = "Código da empresa", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFCadVeiculo::edtEmpresa_CodigoButtonClick), .StrZero = 5},
            {.Kind = ckEdit, .Name = "edtEmpresa_Nome", .Field = "Empresa_Nome", .Caption = "Nome da empresa",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtVizoPoltrona_Id", .Field = "VizoPoltrona_Id", .Caption = "Vizo poltronas",
             .Width = 8, .OnButtonClick = EventoDe(this, &TFCadVeiculo::edtVizoPoltrona_IdButtonClick)},
            {.Kind = ckEdit, .Name = "edtVizoPoltrona_Descricao", .Field = "VizoPoltrona_Descricao",
             .Caption = "Descrição vizo poltronas", .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtVizoPoltrona_Poltronas", .Field = "VizoPoltrona_Poltronas",
             .Caption = "Quant. poltronas", .Width = 8, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpAcessorios", .Caption = " Acessórios ", .Rows = {
                {.Kind = ckCheckBox, .Name = "chkSanitario", .Field = "Sanitario", .Caption = "Sanitário"},
                {.Kind = ckCheckBox, .Name = "chkSom", .Field = "Som", .Caption = "Som", .Beside = true},
                {.Kind = ckCheckBox, .Name = "chkVideo", .Field = "Video", .Caption = "Vídeo", .Beside = true},
                {.Kind = ckCheckBox, .Name = "chkFrigobar", .Field = "Frigobar", .Caption = "Frigobar", .Beside = true},
                {.Kind = ckCheckBox, .Name = "chkArCondicionado", .Field = "ArCondicionado",
                 .Caption = "Ar condicionado"},
                {.Kind = ckCheckBox, .Name = "chkUSB", .Field = "USB", .Caption = "Tomada USB", .Beside = true},
                {.Kind = ckCheckBox, .Name = "chkWIFI", .Field = "WIFI", .Caption = "WIFI", .Beside = true},
                {.Kind = ckCheckBox, .Name = "chkLumitela", .Field = "Lumitela", .Caption = "Serviço de streaming",
                 .Beside = true},
            }},
            {.Kind = ckCheckBox, .Name = "chkTerceirizado", .Field = "Terceirizado", .Caption = "Veículo terceirizado"},
            {.Kind = ckCheckBox, .Name = "chkEncomendas", .Field = "Encomendas", .Caption = "Veículo de encomendas",
             .Beside = true},
            {.Kind = ckCheckBox, .Name = "chkTelemetria", .Field = "Telemetria", .Caption = "Veículo com telemetria",
             .Beside = true},
            {.Kind = ckEdit, .Name = "edtDadosImportados", .Field = "DadosImportados", .Caption = "Dados importados",
             .Width = 8, .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFCadVeiculo::FormCreate()
{
    TFBaseAssDB::FormCreate();
    // Ties the page to dsMestre with the paPost action, and does so before Preparar opens the
    // dataset.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFCadVeiculo::Preparar()
{
    TFBaseAssDB::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // BooleanGetText is bound to this pointer below, so the TEvento object must outlive the
    // dataset's use of it.
    TEvento* evento = &GetEvento();
    // The filter asks for a null key, which no stored vehicle has, so opening loads nothing
    // instead of the whole fleet. Pessoa is an inner join: a vehicle whose company has no Pessoa
    // row is not found, whereas a missing type, seat layout or company code only leaves its
    // columns without joined data. The year limit runs from 1950 to the current year as read here,
    // so a form left open over New Year keeps the old one. DadosImportados defaults to 0 and
    // carries no modify flag, so a vehicle entered here starts unlocked.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Veiculo",
         .Joins = "LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Veiculo.TipoVeiculo_Id "
                  "JOIN Pessoa ON Pessoa.Id = Veiculo.Pessoa_Id_Empresa "
                  "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id "
                  "LEFT JOIN VizoPoltrona ON VizoPoltrona.Id = Veiculo.VizoPoltrona_Id",
         .Filter = "Veiculo.Id IS NULL", .Order = "Veiculo.Id"}, {
        {.FieldName = "Id", .Origin = "Veiculo.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Codigo", .Origin = "Veiculo.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .Flags = editado | ffRequired, .ValidChars = "0123456789"},
        {.FieldName = "Placa", .Origin = "Veiculo.Placa", .DataType = ftString, .DisplayLabel = "Placa",
         .Flags = editado | ffRequired, .EditMask = ">lll-0a00;1; "},
        {.FieldName = "AnoChassi", .Origin = "Veiculo.AnoChassi", .DataType = ftSmallint,
         .DisplayLabel = "Ano do chassi", .Flags = editado, .MinValue = 1950, .MaxValue = double(CurrentYear())},
        {.FieldName = "Situacao", .Origin = "Veiculo.Situacao", .DataType = ftString, .DisplayLabel = "Situação",
         .DefaultValue = "Normal", .Flags = editado | ffRequired},
        {.FieldName = "TipoVeiculo_Id", .Origin = "Veiculo.TipoVeiculo_Id", .DataType = ftInteger,
         .DisplayLabel = "Tipo veículo", .Flags = editado,
         .OnSetText = [this](Field& f, const QString& texto) {
             // Looks the typed text up as an Id in TipoVeiculo and has Descricao_Empresa put in
             // the field beside it, the same column the join reads. The last text is the message
             // for a type that cannot be used, with %d standing for its number.
             GetEvento().LookupSetText(f, dsMestre->FieldByName("TipoVeiculo_Descricao"), QStringLiteral("Id"),
                                       QStringLiteral("Descricao_Empresa"), QStringLiteral("TipoVeiculo"), QString(),
                                       texto, QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"));
         }},
        {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
         .DisplayLabel = "Nome tipo veículo", .Flags = ffReadOnly},
        {.FieldName = "VizoPoltrona_Id", .Origin = "Veiculo.VizoPoltrona_Id", .DataType = ftInteger,
         .DisplayLabel = "Vizo poltronas", .Flags = editado,
         .OnSetText = [this](Field&, const QString& texto) {
             // Takes the description and the seat count along with the id, since both are
             // read-only on the page and come from the database only when a record is loaded. The
             // count is a subquery over VizoPoltronaItem: a layout with 46 items shows 46, and a
             // vehicle without a layout shows 0.
             GetEvento().VizoPoltronaSetText(*dsMestre, QStringLiteral("VizoPoltrona_Id"),
                                             QStringLiteral("VizoPoltrona_Descricao"),
                                             QStringLiteral("VizoPoltrona_Poltronas"), texto);
         }},
        {.FieldName = "VizoPoltrona_Descricao", .Origin = "VizoPoltrona.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição vizo poltronas", .Flags = ffReadOnly},
        {.FieldName = "VizoPoltrona_Poltronas",
         .Origin = "(SELECT COUNT(*) FROM VizoPoltronaItem WHERE VizoPoltrona_Id = VizoPoltrona.Id)",
         .DataType = ftInteger, .DisplayLabel = "Quant. poltronas", .Flags = ffReadOnly},
        {.FieldName = "Empresa_Id", .Origin = "Veiculo.Pessoa_Id_Empresa", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Empresa_Codigo", .Origin = "IFNULL(CAST(PessoaEmpresa.Codigo AS CHAR), \"000000\")",
         .DataType = ftString, .DisplayLabel = "Código da empresa", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // The company is typed as a code, yet the column with the insert and modify flags is
             // the hidden Empresa_Id, so the handler gets id, code and name together. A company
             // without a PessoaEmpresa row shows the code 000000 through the IFNULL in the field's
             // Origin.
             GetEvento().EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                        QStringLiteral("Empresa_Nome"), texto);
         }},
        {.FieldName = "Empresa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .DisplayLabel = "Nome da empresa",
         .Flags = ffReadOnly},
        {.FieldName = "Sanitario", .Origin = "Veiculo.Sanitario", .DataType = ftSmallint, .DisplayLabel = "Sanitário",
         .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Som", .Origin = "Veiculo.Som", .DataType = ftSmallint, .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Video", .Origin = "Veiculo.Video", .DataType = ftSmallint, .DisplayLabel = "Vídeo",
         .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Frigobar", .Origin = "Veiculo.Frigobar", .DataType = ftSmallint, .DefaultValue = 0,
         .Flags = editado},
        {.FieldName = "ArCondicionado", .Origin = "Veiculo.ArCondicionado", .DataType = ftSmallint,
         .DisplayLabel = "Ar condicionado", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "USB", .Origin = "Veiculo.USB", .DataType = ftSmallint, .DisplayLabel = "Tomada USB",
         .DefaultValue = 0, .Flags = editado},
        {.FieldName = "WIFI", .Origin = "Veiculo.WIFI", .DataType = ftSmallint, .DisplayLabel = "WIFI",
         .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Lumitela", .Origin = "Veiculo.Lumitela", .DataType = ftSmallint,
         .DisplayLabel = "Serviço de streaming", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Encomendas", .Origin = "Veiculo.Encomendas", .DataType = ftSmallint,
         .DisplayLabel = "Veículo de encomendas", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Terceirizado", .Origin = "Veiculo.Terceirizado", .DataType = ftSmallint,
         .DisplayLabel = "Veículo terceirizado", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Telemetria", .Origin = "Veiculo.Telemetria", .DataType = ftSmallint,
         .DisplayLabel = "Veículo com telemetria", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "DadosImportados", .Origin = "Veiculo.DadosImportados", .DataType = ftInteger,
         .Alignment = faLeft, .DefaultValue = 0, .Flags = ffInsert | ffReadOnly | ffHide,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, evento)},
    });
    // clang-format on
    dsMestre->Open();
}

// Sets the lock both ways on each change, because the same field objects serve one record after
// another. After an imported vehicle with DadosImportados 1, moving to one with 0 makes the eight
// fields editable again. Fields outside the list, such as USB, WIFI or the vehicle type, are not
// touched and stay editable on imported vehicles too.
void TFCadVeiculo::dtsMestreDataChange()
{
    // The signal can arrive while the dataset is closed, when there is no record whose flag could
    // be read.
    if (!dsMestre->Active())
        return;
    const bool importado = dsMestre->FieldByName(QStringLiteral("DadosImportados")).AsInteger() != 0;
    // Each name in the list must match a FieldName in Preparar; a field added to the import has to
    // be added to the list as well, or users could overwrite it here.
    for (const char* campo : CamposImportados)
        dsMestre->FieldByName(QLatin1String(campo)).setReadOnly(importado);
}

void TFCadVeiculo::edtTipoVeiculo_IdButtonClick()
{
    TTipoVeiculo tipo;
    // A search without a result returns before EnsureEditing, so the vehicle is not put into edit
    // mode for nothing. The other search buttons of this form keep the same order.
    if (!GetBusca().TipoVeiculo(tipo, false))
        return;
    dsMestre->EnsureEditing();
    dsMestre->ForceValue(QStringLiteral("TipoVeiculo_Id"), Variant(tipo.Id));
    // The name comes from the join and is not read again while the record is being edited, so it
    // is written along with the id; otherwise the page would show the former type's name.
    dsMestre->ForceValue(QStringLiteral("TipoVeiculo_Descricao"), Variant(tipo.Descricao));
}

// Picks the company from the general search of persons, since Empresa_Id is the Pessoa_Id_Empresa
// column and points to Pessoa.
void TFCadVeiculo::edtEmpresa_CodigoButtonClick()
{
    TPessoa pessoa;
    if (!GetBusca().Pessoa(pessoa, false))
        return;
    dsMestre->EnsureEditing();
    // This hidden id is the value that links the vehicle to its company; the code and name after
    // it serve the two visible controls. Writing only those would show a new company while the
    // vehicle still belonged to the old one.
    dsMestre->ForceValue(QStringLiteral("Empresa_Id"), Variant(pessoa.Id));
    dsMestre->ForceValue(QStringLiteral("Empresa_Codigo"), Variant(pessoa.CodigoEmpresa));
    dsMestre->ForceValue(QStringLiteral("Empresa_Nome"), Variant(pessoa.NomeUsual));
}

void TFCadVeiculo::edtVizoPoltrona_IdButtonClick()
{
    TVizoPoltrona vizo;
    if (!GetBusca().VizoPoltrona(vizo))
        return;
    // Editing has to start before the first value is written, as the three writes below change the
    // current record.
    dsMestre->EnsureEditing();
    dsMestre->ForceValue(QStringLiteral("VizoPoltrona_Id"), Variant(vizo.Id));
    dsMestre->ForceValue(QStringLiteral("VizoPoltrona_Descricao"), Variant(vizo.Descricao));
    // The search result brings its own seat count, which stands in for the subquery's value until
    // the record is loaded again.
    dsMestre->ForceValue(QStringLiteral("VizoPoltrona_Poltronas"), Variant(vizo.Poltronas));
}

// This search is the way a stored vehicle gets onto the page, as the dataset opens empty. If
// nothing is chosen, the current filter and record stay as they are.
void TFCadVeiculo::navMestreLocalizarClick()
{
    TVeiculo veiculo;
    // The id is qualified with its table because the joined tables have an Id too, and a bare name
    // would be ambiguous in the query. Choosing vehicle 42 gives the filter Veiculo.Id = 42, which
    // matches at most one record.
    if (GetBusca().Veiculo(veiculo, QString(), false))
        Filtrar(dsMestre, QStringLiteral("Veiculo.Id = ") + QString::number(veiculo.Id));
}

// A newly created window shows no vehicle until the user searches for one; the function takes no
// id, so a caller cannot ask for a given vehicle here.
TFCadVeiculo* ExibirCadVeiculo()
{
    return ShowForm<TFCadVeiculo>(nullptr);
}
