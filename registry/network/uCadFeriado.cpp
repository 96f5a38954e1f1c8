/*
 * Edits one record at a time on a single page and keeps its date fields consistent with its type.
 * The type drives everything: a change in the combo box or in the data row ends in habilitarDatas,
 * which opens the matching boxes, and dsMestreBeforePost applies the same split to the values when
 * the row is saved. The state is chosen by typing or by search, and both ways fill its id, code
 * and name. FormCreate links the page to the data set before Preparar describes the fields and
 * opens it.
 */
#include "uCadFeriado.h"

#include "KyConnect.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRedeFormularios.h"

namespace {

// These texts are compared with the stored Tipo, so they must stay equal to the Items of cbxTipo,
// whose order in turn gives the indexes that habilitarDatas expects.
const QString STipoFixo = QStringLiteral("Fixo");
const QString STipoMovel = QStringLiteral("Móvel");

} // namespace

TFCadFeriado::TFCadFeriado(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadFeriado"));
    setWindowTitle(QStringLiteral("Feriados"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Feriados", .Subtitle = "Informe os dados dos feriados.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 10,
             .Items = {"Fixo", "Móvel"}, .Style = csDropDownList, .OnChange = [this](QObject*) { cbxTipoChange(); }, .Into = &cbxTipo},
            {.Kind = ckEdit, .Name = "edtDia", .Field = "Dia", .Caption = "Dia", .Width = 5, .Beside = true, .Into = &edtDia},
            {.Kind = ckEdit, .Name = "edtMes", .Field = "Mes", .Caption = "Mês", .Width = 5, .Beside = true, .Into = &edtMes},
            {.Kind = ckDatePicker, .Name = "dtpDataMovel", .Field = "DataMovel", .Caption = "Data", .Width = 12,
             .Beside = true, .Into = &dtpDataMovel},
            {.Kind = ckComboEdit, .Name = "edtUF_Sigla", .Field = "UF_Sigla", .Caption = "UF", .Width = 6,
             .OnButtonClick = [this](QObject*) { edtUF_SiglaButtonClick(); }, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtUF_Nome", .Field = "UF_Nome", .Caption = "Nome da UF", .Beside = true,
             .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Loading another row changes Tipo without any action on the combo box, so the date boxes are
    // also set from the data.
    KyConnect(dtsMestre, &DataSource::dataChange, this, [this](Field*) { dtsMestreDataChange(); });
}

void TFCadFeriado::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFCadFeriado::Preparar()
{
    TFBaseAssDB::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The key Id is never null, so the filter below loads no row at first. UF comes through a LEFT
    // JOIN because a holiday may have no state; UF_Id is the column that gets saved, while
    // UF_Sigla is there to type it.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Feriado", .Joins = "LEFT JOIN UF ON UF.Id = Feriado.UF_Id",
                                   .Filter = "Feriado.Id IS NULL", .Order = "Feriado.Id"}, {
        {.FieldName = "Id", .Origin = "Feriado.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Feriado.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .Flags = editado},
        {.FieldName = "Tipo", .Origin = "Feriado.Tipo", .DataType = ftString, .DefaultValue = "Fixo",
         .Flags = editado | ffRequired},
        {.FieldName = "Dia", .Origin = "Feriado.Dia", .DataType = ftSmallint, .Flags = editado, .MinValue = 1,
         .MaxValue = 31},
        {.FieldName = "Mes", .Origin = "Feriado.Mes", .DataType = ftSmallint, .DisplayLabel = "Mês", .Flags = editado,
         .MinValue = 1, .MaxValue = 12},
        {.FieldName = "DataMovel", .Origin = "Feriado.DataMovel", .DataType = ftDate, .DisplayLabel = "Data",
         .Flags = editado},
        {.FieldName = "UF_Id", .Origin = "Feriado.UF_Id", .DataType = ftInteger, .Flags = editado | ffHide},
        {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
         .Flags = TKyMetaFieldFlags{}, .OnSetText = [this](Field&, const QString& texto) {
             GetEvento().UFSetText(*dsMestre, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"),
                                   QStringLiteral("UF_Nome"), QString(), texto);
         }},
        {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "Nome da UF",
         .Flags = ffReadOnly},
    });
    // clang-format on
    dsMestre->BeforePost = [this](DataSet&) { dsMestreBeforePost(); };
    // Comes after the BeforePost assignment, so the date check applies from the first row.
    dsMestre->Open();
}

// An index other than 0 or 1 disables all three boxes, so no date can be entered until a type is
// chosen.
void TFCadFeriado::habilitarDatas(int Tipo)
{
    edtDia->setEnabled(Tipo == 0);
    edtMes->setEnabled(Tipo == 0);
    dtpDataMovel->setEnabled(Tipo == 1);
}

void TFCadFeriado::cbxTipoChange()
{
    habilitarDatas(cbxTipo->ItemIndex());
}

void TFCadFeriado::dtsMestreDataChange()
{
    // A data change can arrive while the data set is closed or before its fields exist, and
    // FieldByName needs the field to be there.
    if (!dsMestre->Active() || !dsMestre->FindField(QStringLiteral("Tipo")))
        return;
    const QString tipo = dsMestre->FieldByName(QStringLiteral("Tipo")).AsString();
    // Turns the stored text into the combo index, ignoring case: "FIXO" gives 0, "móvel" gives 1,
    // and an empty or unknown text gives -1.
    habilitarDatas(tipo.compare(STipoFixo, Qt::CaseInsensitive) == 0    ? 0
                   : tipo.compare(STipoMovel, Qt::CaseInsensitive) == 0 ? 1
                                                                        : -1);
}

void TFCadFeriado::dsMestreBeforePost()
{
    // Dia, Mes and DataMovel carry no ffRequired, since which of them is needed depends on Tipo.
    // This lambda does that check and names the field by its label.
    const auto exigir = [this](const char* campo) {
        Field& f = dsMestre->FieldByName(QLatin1String(campo));
        if (f.IsNull())
            RaiseFieldError(&f, QStringLiteral("O campo '%1' não pode ficar em branco.").arg(f.DisplayLabel()));
    };
    const auto limpar = [this](const char* campo) { dsMestre->FieldByName(QLatin1String(campo)).Clear(); };
    // The required fields are tested before anything is cleared, so an error leaves the other
    // values in place. Example: "Fixo" with day 25, month 12 and a date left from an earlier
    // choice is saved with DataMovel null.
    if (dsMestre->FieldByName(QStringLiteral("Tipo")).AsString().compare(STipoFixo, Qt::CaseInsensitive) == 0) {
        exigir("Dia");
        exigir("Mes");
        limpar("DataMovel");
    } else {
        // Every type other than "Fixo" lands here and is handled as a movable holiday.
        exigir("DataMovel");
        limpar("Dia");
        limpar("Mes");
    }
}

void TFCadFeriado::edtUF_SiglaButtonClick()
{
    TUF u;
    if (!GetBusca().UF(u))
        return;
    // Writes the id together with the two display columns, so the code and name on screen match
    // the UF_Id that is saved.
    ForcarEscolha(*dsMestre, {{"UF_Id", Variant(u.Id)}, {"UF_Sigla", Variant(u.Sigla)}, {"UF_Nome", Variant(u.Nome)}});
}

void TFCadFeriado::navMestreLocalizarClick()
{
    TFeriado f;
    // A picked holiday with id 12 gives the filter "Feriado.Id = 12", in place of the one that
    // matches nothing.
    if (GetBusca().Feriado(f, false))
        Filtrar(dsMestre, QStringLiteral("Feriado.Id = ") + QString::number(f.Id));
}

TFCadFeriado* ExibirCadFeriado()
{
    return ShowForm<TFCadFeriado>(nullptr);
}
