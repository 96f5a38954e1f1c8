/*
 * Edits one trip of a charter contract as a single row in memory. Preparar loads the record into
 * cdsViagem, the controls work on its fields, and Viagem builds a record back from them. Field
 * events carry the dependencies: a typed origin or destination looks up the distance, a distance
 * other than 0 changes Km, and a changed Km or IdaVolta recalculates Valor. That calculation reads
 * ValorKm and Cortesia, so Preparar sets them before it touches the row.
 * ExecutarViagemEspecialViagensDlg runs the whole sequence and changes the caller's record only
 * after OK.
 */
#include "uViagemEspecialViagensDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <memory>

namespace viagemDlg {

// The return leg's fields, which IdaVoltaChange switches together. DestinationDescricao and the
// outbound fields are not here because they are required for one-way trips too.
const char* const SRetorno[] = {"DataVolta", "HorarioVolta", "ViaVolta"};

} // namespace viagemDlg

// Creates the dataset, hooks its field events and builds the page last, because the page's rows
// name those fields and take dtsViagem as their source.
TFViagemEspecialViagensDlg::TFViagemEspecialViagensDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FViagemEspecialViagensDlg"));
    setWindowTitle(QStringLiteral("Viagem especial"));
    resize(760, 560);
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    // The name, description and category columns are read-only to the user: they accompany the id
    // before them and are filled by lookups.
    cdsViagem->Criar({{"Origem_Id", ftInteger, 0, "Localidade", 8},
                      {"Origem_Nome", ftString, 60, nullptr, 30, coSomenteLeitura},
                      {"DescricaoOrigem", ftString, 50, "Local de embarque", 30},
                      {"ViaIda", ftString, 50, "Via na ida", 30},
                      {"DataViagem", ftDate, 0, "Data viagem", 10},
                      {"HorarioIda", ftString, 5, "Horário", 5},
                      {"Destino_Id", ftInteger, 0, "Localidade", 8},
                      {"Destino_Nome", ftString, 60, nullptr, 30, coSomenteLeitura},
                      {"DescricaoDestino", ftString, 50, "Local de desembarque", 30},
                      {"ViaVolta", ftString, 50, "Via na volta", 30},
                      {"DataVolta", ftDate, 0, "Data viagem", 10},
                      {"HorarioVolta", ftString, 5, "Horário", 5},
                      {"IdaVolta", ftInteger, 0, "Viagem ida e volta?", 2},
                      {"Disposicao", ftInteger, 0, "Veículo à disposição?", 2},
                      {"TipoVeiculo_Id", ftInteger, 0, "Tipo", 8},
                      {"TipoVeiculo_Descricao", ftString, 60, nullptr, 30, coSomenteLeitura},
                      {"TipoVeiculo_Categoria", ftString, 5, nullptr, 5, coSomenteLeitura},
                      {"AnoFabricacao", ftInteger, 0, "Ano fab.", 6},
                      {"Poltronas", ftInteger, 0, "Poltronas", 6},
                      {"Intermediaria_Id", ftInteger, 0, "Localidade", 8},
                      {"Intermediaria_Nome", ftString, 60, nullptr, 30, coSomenteLeitura},
                      {"Km", ftCurrency, 0, "Km Ida", 10},
                      {"Valor", ftCurrency, 0, "Valor da viagem completa", 12}});
    // The return fields are missing from this list because their need depends on IdaVolta. Seats,
    // year of manufacture and the place passed through may stay empty.
    for (const char* campo : {"Origem_Id", "DescricaoOrigem", "ViaIda", "DataViagem", "HorarioIda", "Destino_Id",
                              "DescricaoDestino", "TipoVeiculo_Id", "Km", "Valor"})
        cdsViagem->FieldByName(QLatin1String(campo)).setRequired(true);
    cdsViagem->FieldByName(QStringLiteral("Km")).setDisplayFormat(QStringLiteral("#,##0.0"));
    // Shows two to four decimals: 2.5 gets two places, while 2.1234 keeps all four.
    cdsViagem->FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00##"));
    // Times are kept as five-character text such as 08:30, the form that Preparar writes and
    // Viagem parses as HH:mm.
    cdsViagem->FieldByName(QStringLiteral("HorarioIda")).setEditMask(QStringLiteral("99:99;1;_"));
    cdsViagem->FieldByName(QStringLiteral("HorarioVolta")).setEditMask(QStringLiteral("99:99;1;_"));
    // id and nome are captured as bare pointers. That holds because the calls below pass string
    // literals, which last as long as the program; a temporary string's buffer would not.
    const auto localidade = [this](const char* id, const char* nome) {
        cdsViagem->FieldByName(QLatin1String(id)).OnSetText = [this, id, nome](Field&, const QString& texto) {
            // The id has to be in the row before the distance is looked up, since BuscarDistancia
            // takes both places from the dataset and not from the text.
            GetEvento().LocalidadeSetText(*cdsViagem, QLatin1String(id), QLatin1String(nome), texto);
            BuscarDistancia();
        };
    };
    localidade("Origem_Id", "Origem_Nome");
    localidade("Destino_Id", "Destino_Nome");
    cdsViagem->FieldByName(QStringLiteral("Intermediaria_Id")).OnSetText = [this](Field&, const QString& texto) {
        GetEvento().LocalidadeSetText(*cdsViagem, QStringLiteral("Intermediaria_Id"),
                                      QStringLiteral("Intermediaria_Nome"), texto);
    };
    cdsViagem->FieldByName(QStringLiteral("TipoVeiculo_Id")).OnSetText = [this](Field&, const QString& texto) {
        GetEvento().TipoVeiculoSetText(*cdsViagem, QStringLiteral("TipoVeiculo_Id"),
                                       QStringLiteral("TipoVeiculo_Descricao"), QStringLiteral("TipoVeiculo_Categoria"),
                                       texto);
    };
    // Pricing hangs on the field's change event, so a typed distance and one set by
    // BuscarDistancia through setAsCurrency recalculate Valor in the same way.
    cdsViagem->FieldByName(QStringLiteral("Km")).OnChange = [this](Field&) { Precificar(); };
    cdsViagem->FieldByName(QStringLiteral("IdaVolta")).OnChange = [this](Field&) { IdaVoltaChange(); };
    dtsViagem = new TKyDataSource(cdsViagem, this);
    dtsViagem->setObjectName(QStringLiteral("dtsViagem"));

    // Makes the click handler of a search button for one pair of id and name fields. Leaving the
    // search without a choice changes nothing.
    const auto buscaLocalidade = [this](const char* id, const char* nome) {
        return [this, id, nome](QObject*) {
            TLocalidade l;
            if (!GetBusca().Localidade(l))
                return;
            // The row must be in edit state before its fields are written, and a click on the
            // button does not by itself put it there.
            if (!cdsViagem->IsEditing())
                cdsViagem->Edit();
            // ForceValue writes the picked id without going through the field's OnSetText, so the
            // place is not looked up a second time. It also reaches the name field, which is
            // read-only to the user.
            cdsViagem->ForceValue(QLatin1String(id), Variant(l.Id));
            cdsViagem->ForceValue(QLatin1String(nome), Variant(l.Nome));
            BuscarDistancia();
        };
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Contrato de viagem especial", .Subtitle = "Viagens do contrato",
        .Source = dtsViagem, .Rows = {
            {.Kind = ckGroup, .Name = "grpOrigem", .Caption = "  Origem  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtOrigem_Id", .Field = "Origem_Id", .Caption = "Localidade", .Width = 8,
                 .OnButtonClick = buscaLocalidade("Origem_Id", "Origem_Nome")},
                LinhaLeitura({.Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Beside = true}),
                {.Name = "edtDescricaoOrigem", .Field = "DescricaoOrigem", .Caption = "Local de embarque", .Width = 30},
                {.Name = "edtViaIda", .Field = "ViaIda", .Caption = "Via na ida", .Width = 30, .Beside = true},
                {.Kind = ckDatePicker, .Name = "dtpDataViagem", .Field = "DataViagem", .Caption = "Data viagem",
                 .Width = 12},
                {.Name = "edtHorarioIda", .Field = "HorarioIda", .Caption = "Horário", .Width = 6, .Beside = true},
            }},
            {.Kind = ckGroup, .Name = "grpDestino", .Caption = "  Destino  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtDestino_Id", .Field = "Destino_Id", .Caption = "Localidade",
                 .Width = 8, .OnButtonClick = buscaLocalidade("Destino_Id", "Destino_Nome")},
                LinhaLeitura({.Name = "edtDestino_Nome", .Field = "Destino_Nome", .Beside = true}),
                {.Name = "edtDescricaoDestino", .Field = "DescricaoDestino", .Caption = "Local de desembarque",
                 .Width = 30},
                {.Name = "edtViaVolta", .Field = "ViaVolta", .Caption = "Via na volta", .Width = 30, .Beside = true},
                {.Kind = ckDatePicker, .Name = "dtpDataVolta", .Field = "DataVolta", .Caption = "Data viagem",
                 .Width = 12},
                {.Name = "edtHorarioVolta", .Field = "HorarioVolta", .Caption = "Horário", .Width = 6, .Beside = true},
                {.Kind = ckCheckBox, .Name = "chkIdaVolta", .Field = "IdaVolta", .Caption = "Viagem ida e volta?",
                 .Beside = true},
            }},
            {.Kind = ckGroup, .Name = "grpVeiculo", .Caption = "  Veículo  ", .Rows = {
                {.Kind = ckCheckBox, .Name = "chkDisposicao", .Field = "Disposicao",
                 .Caption = "Veículo à disposição?"},
                {.Kind = ckComboEdit, .Name = "edtTipoVeiculo_Id", .Field = "TipoVeiculo_Id", .Caption = "Tipo",
                 .Width = 8, .OnButtonClick = [this](QObject*) {
                     TTipoVeiculo t;
                     if (!GetBusca().TipoVeiculo(t, false))
                         return;
                     // Same steps as for a place: edit state first, then id and description
                     // written together so that they describe the same type. No distance is
                     // involved, so none is looked up.
                     if (!cdsViagem->IsEditing())
                         cdsViagem->Edit();
                     cdsViagem->ForceValue(QStringLiteral("TipoVeiculo_Id"), Variant(t.Id));
                     cdsViagem->ForceValue(QStringLiteral("TipoVeiculo_Descricao"), Variant(t.Descricao));
                 }},
                LinhaLeitura({.Name = "edtTipoVeiculo_Descricao", .Field = "TipoVeiculo_Descricao", .Beside = true}),
                {.Name = "edtAnoFabricacao", .Field = "AnoFabricacao", .Caption = "Ano fab.", .Width = 6},
                {.Name = "edtPoltronas", .Field = "Poltronas", .Caption = "Poltronas", .Width = 6, .Beside = true},
            }},
            {.Kind = ckGroup, .Name = "grpIntermediaria", .Caption = "  Passando por  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtIntermediaria_Id", .Field = "Intermediaria_Id",
                 .Caption = "Localidade", .Width = 8,
                 .OnButtonClick = buscaLocalidade("Intermediaria_Id", "Intermediaria_Nome")},
                LinhaLeitura({.Name = "edtIntermediaria_Nome", .Field = "Intermediaria_Nome", .Beside = true}),
            }},
            {.Name = "edtKm", .Field = "Km", .Caption = "Km Ida", .Width = 10},
            {.Name = "edtValor", .Field = "Valor", .Caption = "Valor da viagem completa", .Width = 14, .Beside = true},
        }});
    // clang-format on
}

// Loads the record into a fresh row. ValorKm and Cortesia come first because Precificar reads them
// as soon as a field event calls it.
void TFViagemEspecialViagensDlg::Preparar(const TViagemEspecialViagem& Viagem, Currency AValorKm, bool ACortesia)
{
    ValorKm = AValorKm;
    Cortesia = ACortesia;
    // Leaves a single row, still being inserted. It stays unposted while the user works on it, and
    // FormCloseQuery posts it on OK.
    cdsViagem->EmptyDataSet();
    cdsViagem->Append();
    // An id of 0 or below becomes null, so that a required field such as Origem_Id counts as not
    // filled in instead of holding the number 0.
    const auto id = [](int v) { return v > 0 ? Variant(v) : Variant::null(); };
    // Fetches the text shown beside an id, with no query when the id is 0 or below. A table or
    // column name cannot be a bound parameter, so both are put into the SQL with arg and must stay
    // literals as in the list below; the id is bound.
    const auto nome = [](const char* tabela, const char* coluna, int id) {
        return id > 0 ? KyScalar(
                   DM->Connection,
                   QStringLiteral("SELECT %1 FROM %2 WHERE Id = :Id").arg(QLatin1String(coluna), QLatin1String(tabela)),
                   {{"Id", id}})
                      : Variant::null();
    };
    // Dates and times that are not valid become null, which Viagem turns back into invalid ones. A
    // year or seat count of 0 also becomes null, so its edit is blank. IdaVolta is not in the
    // list, as it is set after the loop.
    const std::pair<const char*, Variant> valores[] = {
        {"Origem_Id", id(Viagem.Localidade_Id_Origem)},
        {"Origem_Nome", nome("Localidade", "Nome", Viagem.Localidade_Id_Origem)},
        {"DescricaoOrigem", Variant(Viagem.DescricaoOrigem)},
        {"ViaIda", Variant(Viagem.ViaIda)},
        {"DataViagem",
         Viagem.DataViagem.isValid() ? Variant(TDateTime::fromQDate(Viagem.DataViagem)) : Variant::null()},
        {"HorarioIda",
         Viagem.HorarioIda.isValid() ? Variant(Viagem.HorarioIda.toString(QStringLiteral("HH:mm"))) : Variant::null()},
        {"Destino_Id", id(Viagem.Localidade_Id_Destino)},
        {"Destino_Nome", nome("Localidade", "Nome", Viagem.Localidade_Id_Destino)},
        {"DescricaoDestino", Variant(Viagem.DescricaoDestino)},
        {"ViaVolta", Variant(Viagem.ViaVolta)},
        {"DataVolta", Viagem.DataVolta.isValid() ? Variant(TDateTime::fromQDate(Viagem.DataVolta)) : Variant::null()},
        {"HorarioVolta", Viagem.HorarioVolta.isValid() ? Variant(Viagem.HorarioVolta.toString(QStringLiteral("HH:mm")))
                                                       : Variant::null()},
        {"Disposicao", Variant(Viagem.Disposicao ? 1 : 0)},
        {"TipoVeiculo_Id", id(Viagem.TipoVeiculo_Id)},
        {"TipoVeiculo_Descricao", nome("TipoVeiculo", "Descricao_Empresa", Viagem.TipoVeiculo_Id)},
        {"AnoFabricacao", Viagem.AnoFabricacao > 0 ? Variant(Viagem.AnoFabricacao) : Variant::null()},
        {"Poltronas", Viagem.Poltronas > 0 ? Variant(Viagem.Poltronas) : Variant::null()},
        {"Intermediaria_Id", id(Viagem.Localidade_Id_Intermediaria)},
        {"Intermediaria_Nome", nome("Localidade", "Nome", Viagem.Localidade_Id_Intermediaria)},
        {"Km", Variant(Viagem.Km)},
        {"Valor", Variant(Viagem.Valor)},
    };
    for (const auto& [campo, valor] : valores)
        cdsViagem->ForceValue(QLatin1String(campo), valor);
    // Set last, so that the return boxes follow it without repricing what was stored.
    cdsViagem->ForceValue(QStringLiteral("IdaVolta"), Variant(Viagem.IdaVolta ? 1 : 0));
    IdaVoltaChange();
    // Keeps the user from typing a value for a courtesy trip. Precificar can still write it,
    // because it uses ForceValue.
    cdsViagem->FieldByName(QStringLiteral("Valor")).setReadOnly(Cortesia);
}

// The reverse of Preparar, reading the row's current values. Names and descriptions are not read
// back, since the ids stand for them, and Id is not set because the row has no field for it.
TViagemEspecialViagem TFViagemEspecialViagensDlg::Viagem() const
{
    const auto f = [this](const char* campo) -> Field& { return cdsViagem->FieldByName(QLatin1String(campo)); };
    // A null date gives QDate(), which is invalid, so an empty return date is not mistaken for a
    // real day.
    const auto data = [&f](const char* campo) { return f(campo).IsNull() ? QDate() : f(campo).AsDateTime().toQDate(); };
    // Text that does not parse gives an invalid QTime: 08:30 becomes half past eight, while an
    // empty field gives no time at all.
    const auto hora = [&f](const char* campo) {
        return QTime::fromString(f(campo).AsString(), QStringLiteral("HH:mm"));
    };
    TViagemEspecialViagem v;
    v.TipoVeiculo_Id = f("TipoVeiculo_Id").AsInteger();
    v.Poltronas = f("Poltronas").AsInteger();
    v.AnoFabricacao = f("AnoFabricacao").AsInteger();
    v.Disposicao = f("Disposicao").AsInteger() == 1;
    v.Localidade_Id_Origem = f("Origem_Id").AsInteger();
    v.DescricaoOrigem = f("DescricaoOrigem").AsString();
    v.ViaIda = f("ViaIda").AsString();
    v.DataViagem = data("DataViagem");
    v.HorarioIda = hora("HorarioIda");
    v.IdaVolta = f("IdaVolta").AsInteger() == 1;
    v.Localidade_Id_Destino = f("Destino_Id").AsInteger();
    v.DescricaoDestino = f("DescricaoDestino").AsString();
    v.ViaVolta = f("ViaVolta").AsString();
    v.DataVolta = data("DataVolta");
    v.HorarioVolta = hora("HorarioVolta");
    v.Localidade_Id_Intermediaria = f("Intermediaria_Id").AsInteger();
    v.Km = f("Km").AsCurrency();
    v.Valor = f("Valor").AsCurrency();
    return v;
}

// Replaces Valor with the one calculated from the current Km, rate, round trip and courtesy. A
// value typed by hand therefore lasts only until Km or IdaVolta changes again.
void TFViagemEspecialViagensDlg::Precificar()
{
    // Outside edit state the row is only being shown, so nothing is recalculated.
    if (!cdsViagem->IsEditing())
        return;
    cdsViagem->ForceValue(
        QStringLiteral("Valor"),
        Variant(ValorViagemEspecial(cdsViagem->FieldByName(QStringLiteral("Km")).AsCurrency(), ValorKm,
                                    cdsViagem->FieldByName(QStringLiteral("IdaVolta")).AsInteger() == 1, Cortesia)));
}

// Called after a place changes, with the new id already in the row. The result goes to Km, and
// from there to Valor through Km's change event.
void TFViagemEspecialViagensDlg::BuscarDistancia()
{
    const int origem = cdsViagem->FieldByName(QStringLiteral("Origem_Id")).AsInteger();
    const int destino = cdsViagem->FieldByName(QStringLiteral("Destino_Id")).AsInteger();
    // Both ends are needed: with origin 12 and the destination still blank, the method returns
    // here and Km keeps what it had.
    if (origem <= 0 || destino <= 0)
        return;
    const Currency km = DistanciaLocalidades(DM->Connection, origem, destino);
    // Has to precede the write to Km: Precificar, which that write triggers, does nothing unless
    // the row is being edited.
    if (!cdsViagem->IsEditing())
        cdsViagem->Edit();
    // No route: the km becomes 0 and the value stays as it was.
    if (km == Currency())
        cdsViagem->ForceValue(QStringLiteral("Km"), Variant(km));
    else
        cdsViagem->FieldByName(QStringLiteral("Km")).setAsCurrency(km);
}

// Makes the return date, time and route required and editable for a round trip, and optional and
// read-only otherwise. It changes these flags only; what the fields already hold is not cleared.
void TFViagemEspecialViagensDlg::IdaVoltaChange()
{
    const bool idaVolta = cdsViagem->FieldByName(QStringLiteral("IdaVolta")).AsInteger() == 1;
    for (const char* campo : viagemDlg::SRetorno) {
        Field& f = cdsViagem->FieldByName(QLatin1String(campo));
        f.setRequired(idaVolta);
        f.setReadOnly(!idaVolta);
    }
    // The round trip is one of the inputs of the price, so a change of it recalculates Valor just
    // as a change of Km does.
    Precificar();
}

// Posts the row only when the base agrees to close and the result is OK. Post is where the
// required fields are enforced, including those IdaVoltaChange switched on; after a cancel the row
// is dropped with the dialog.
void TFViagemEspecialViagensDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (CanClose && ModalResult() == mrOk && cdsViagem->IsEditing())
        cdsViagem->Post();
}

// The caller's record is replaced only after OK and keeps its values after a cancel. The
// unique_ptr destroys the dialog on either return.
bool ExecutarViagemEspecialViagensDlg(TViagemEspecialViagem& Viagem, Currency ValorKm, bool Cortesia)
{
    std::unique_ptr<TFViagemEspecialViagensDlg> dlg(CreateForm<TFViagemEspecialViagensDlg>());
    dlg->Preparar(Viagem, ValorKm, Cortesia);
    if (dlg->ShowModal() != mrOk)
        return false;
    // Viagem() builds a new record without the Id, so it is saved and put back. Example: editing
    // trip 42 saves 42 here, the assignment overwrites the whole record, and the next line
    // restores 42, so the trip keeps its identity.
    const int id = Viagem.Id;
    Viagem = dlg->Viagem();
    Viagem.Id = id;
    return true;
}
