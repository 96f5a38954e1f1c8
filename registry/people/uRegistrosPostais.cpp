/*
 * Builds three registry forms over postal tables: community post boxes, large users and
 * operational units. Each constructor lays out the wizard pages, then FormCreate links the pages
 * to their datasets and calls Preparar, which describes the fields and opens the master on a
 * filter that matches no record, so a form starts empty until a search picks one. The address
 * fields share free helpers that keep each id and the name beside it in step, whether the id is
 * typed or chosen in a search. Two of the forms add a detail dataset of number ranges, which
 * follows the master's Id and is deleted ahead of it.
 */
#include "uRegistrosPostais.h"

#include "LugaresComum.h"
#include "KyDB.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

namespace {

using K = TKyJvWizardButtonKind;

// The field can be filled on insert and on edit, and its changes go to the history. Used alone it
// marks an optional field, as with LocalidadeLogradouro_Id; kExigido adds the obligation to fill
// it.
const TKyMetaFieldFlags kEditado = ffInsert | ffModify | ffHistory;
const TKyMetaFieldFlags kExigido = kEditado | ffRequired;

// Names the helpers below look fields up by. The large-user and operational-unit masters both
// describe their columns under these names, which is what lets one set of helpers serve both. The
// page rows and the Describe calls repeat the same names as literals, so a rename has to reach
// those too.
const QString kLocalidade_Id = QStringLiteral("Localidade_Id");
const QString kLocalidade_Nome = QStringLiteral("Localidade_Nome");
const QString kBairro_Id = QStringLiteral("LocalidadeBairro_Id_Inicial");
const QString kBairro_Nome = QStringLiteral("Bairro_Nome");
const QString kLogradouro_Id = QStringLiteral("LocalidadeLogradouro_Id");
const QString kLogradouro_Nome = QStringLiteral("Logradouro_Nome");

// The district and the street belong to the locality: a new locality leaves neither.
void limparBairroLogradouro(TKyZDataSet* ds)
{
    // Ids and names are emptied together, since a name left without its id would show a district
    // or street the record no longer has. The dataset must have all four fields, so the community
    // post box form, which describes none of them, must not get here.
    ds->ForceValue(kBairro_Id, Variant());
    ds->ForceValue(kBairro_Nome, Variant());
    ds->ForceValue(kLogradouro_Id, Variant());
    ds->ForceValue(kLogradouro_Nome, Variant());
}

// A typed district or street id is kept even when it is not of the record's locality; only its
// name beside it tells whether it is.
void codigoDaLocalidadeSetText(TKyZDataSet* ds, Field& campo, const QString& campoNome, const QString& sql,
                               const char* parametro, const QString& text)
{
    // Blank text, including only spaces, counts as clearing the field: the id and the name both
    // become null and no query runs.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        ds->ForceValue(campo, Variant());
        ds->ForceValue(campoNome, Variant());
        return;
    }
    bool ok = false;
    // toInt refuses trailing letters and numbers outside the int range, so "45" gives 45 while
    // "45a" leaves ok false and takes the branch below.
    const int id = t.toInt(&ok);
    if (!ok) {
        // The field's own conversion says what is wrong with the text.
        campo.setAsString(t);
        return;
    }
    // The query matches the link row's id and the record's current locality together. With
    // locality 7 and " 45 " typed, it binds 45 and 7, and a row 45 that belongs to locality 8
    // yields no name. The parametro text must equal the placeholder in sql, without its colon. The
    // locality therefore has to be filled in before the district or street for a name to be found.
    const Variant nome =
        KyScalar(*ds->Connection(), sql, {{parametro, id}, {"Localidade_Id", ds->FieldByName(kLocalidade_Id).Value()}});
    // The id is stored whatever the query found, and the name is overwritten every time, so a name
    // from an earlier id cannot remain beside the new one.
    ds->ForceValue(campo, id);
    ds->ForceValue(campoNome, nome);
}

// The id looked up is that of the LocalidadeBairro row, which ties a district to a locality, and
// not Bairro.Id. The same district name can thus stand under several localities with different
// ids.
const QString kSqlBairro = QStringLiteral(
    "SELECT Bairro.Nome FROM LocalidadeBairro JOIN Bairro ON Bairro.Id = LocalidadeBairro.Bairro_Id WHERE "
    "LocalidadeBairro.Id = :LocalidadeBairro_Id AND LocalidadeBairro.Localidade_Id = :Localidade_Id");
// Same shape as kSqlBairro: the id is that of the LocalidadeLogradouro row, and the name comes
// from Logradouro through it.
const QString kSqlLogradouro = QStringLiteral("SELECT Logradouro.Nome FROM LocalidadeLogradouro JOIN Logradouro ON "
                                              "Logradouro.Id = LocalidadeLogradouro.Logradouro_Id "
                                              "WHERE LocalidadeLogradouro.Id = :LocalidadeLogradouro_Id AND "
                                              "LocalidadeLogradouro.Localidade_Id = :Localidade_Id ");

// Handler body for a typed locality. comBairro is false for a master without district and street
// fields, and true for the other two.
void localidadeSetText(TKyZDataSet* ds, const QString& text, bool comBairro)
{
    // The shared event code turns the text into the locality's id and name. The clearing comes
    // after it, so if this call throws, the district and street stay as they were. It does not
    // compare old and new ids: typing the same locality again also empties them.
    GetEvento().LocalidadeSetText(*ds, kLocalidade_Id, kLocalidade_Nome, text);
    if (comBairro)
        limparBairroLogradouro(ds);
}

void buscarLocalidade(TKyZDataSet* ds, bool comBairro)
{
    // The search is the left operand, so it runs in either mode; only the clearing depends on
    // comBairro. When the search returns false, the district and street are left alone.
    if (BuscarLocalidadeNoRegistro(*ds) && comBairro)
        limparBairroLogradouro(ds);
}

int localidadeAtual(TKyZDataSet* ds)
{
    // Read from the record at the moment of the click, so the district and street searches are
    // limited to the locality now on screen, even if it has not been posted yet.
    return ds->FieldByName(kLocalidade_Id).AsInteger();
}

void buscarBairro(TKyZDataSet* ds)
{
    TLocalidadeBairro dados;
    // Returning before EnsureEditing matters: a search that ends without a choice must not put the
    // record into edit mode.
    if (!GetBusca().LocalidadeBairroPorLocalidade(dados, localidadeAtual(ds), true))
        return;
    ds->EnsureEditing();
    // dados.Id goes into the field joined to LocalidadeBairro.Id, so it must be the id of the link
    // row. The name is set along with it because Bairro_Nome comes from a join and would otherwise
    // keep the old district's name on screen.
    ds->ForceValue(kBairro_Id, dados.Id);
    ds->ForceValue(kBairro_Nome, dados.Bairro_Nome);
}

void buscarLogradouro(TKyZDataSet* ds)
{
    TLocalidadeLogradouro dados;
    // Works like buscarBairro: nothing in the record is touched unless a street was chosen, and
    // then the id and name change together.
    if (!GetBusca().LocalidadeLogradouroPorLocalidade(dados, localidadeAtual(ds)))
        return;
    ds->EnsureEditing();
    ds->ForceValue(kLogradouro_Id, dados.Id);
    ds->ForceValue(kLogradouro_Nome, dados.Logradouro_Nome);
}

void ligarTextosEndereco(TKyZDataSet* ds)
{
    // The fields are looked up in the metadata, so Describe must have run on this dataset first;
    // both callers do this between Describe and Open. The handlers capture only the dataset
    // pointer and take the field names and SQL from the constants above.
    TKyMetadata& md = ds->Metadata();
    md.FieldByName(kLocalidade_Id).OnSetText = [ds](Field&, const QString& text) { localidadeSetText(ds, text, true); };
    md.FieldByName(kBairro_Id).OnSetText = [ds](Field& f, const QString& text) {
        codigoDaLocalidadeSetText(ds, f, kBairro_Nome, kSqlBairro, "LocalidadeBairro_Id", text);
    };
    md.FieldByName(kLogradouro_Id).OnSetText = [ds](Field& f, const QString& text) {
        codigoDaLocalidadeSetText(ds, f, kLogradouro_Nome, kSqlLogradouro, "LocalidadeLogradouro_Id", text);
    };
}

// The range dataset of a master, filled through its link to the master's Id.
TKyZDataSet* criarFaixa(TFBaseAssDB* form, TKyDataSource*& fonte, const QString& campoMestre)
{
    // Both the dataset and its data source are owned by the form, which frees them. The form's
    // master dataset and source must already exist, as the connection and the link are taken from
    // them here.
    auto* ds = new TKyZDataSet(form);
    ds->setObjectName(QStringLiteral("dsFaixa"));
    // Sharing the master's connection is what lets excluirFaixas delete the ranges within the
    // master's own delete transaction.
    ds->setConnection(form->dsMestre->Connection());
    ds->setIdField(QStringLiteral("Id"));
    // Master-detail link: the master's Id selects the rows whose campoMestre has that value. With
    // master Id 12, only ranges holding 12 in that column are shown. campoMestre must be the same
    // field name that descreverFaixa later gives the dataset.
    ds->setMasterSource(form->dtsMestre);
    ds->setMasterFields(QStringLiteral("Id"));
    ds->setDetailFields(campoMestre);
    // fonte is a reference to the form's dtsFaixa member, so the member is set before the
    // constructor goes on to build the page that uses it as its source.
    fonte = new TKyDataSource(ds, form);
    fonte->setObjectName(QStringLiteral("dtsFaixa"));
    return ds;
}

// The rows of the ranges' page: the master's name, the navigator and the grid.
std::vector<TKyLayoutRow> linhasFaixa(TKyDataSource* mestre, const char* rotulo)
{
    // clang-format off
    return {
        {.Kind = ckEdit, .Name = "edtNomeFaixa", .Field = "Nome", .Caption = rotulo, .ReadOnly = true, .TabStop = false,
         .Source = mestre},
        {.Kind = ckNavigator, .Name = "navFaixa", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
        {.Kind = ckGrid, .Name = "grdFaixa"},
    };
    // clang-format on
}

// The controls of a large user or an operational unit, top to bottom.
std::vector<TKyLayoutRow> linhasEndereco(TNotifyEvent localidade, TNotifyEvent logradouro, TNotifyEvent bairro,
                                         const char* rotuloBairro)
{
    // clang-format off
    return {
        {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 10, .ReadOnly = true, .TabStop = false},
        {.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Field = "Localidade_Id", .Caption = "Localidade", .Width = 10,
         .OnButtonClick = localidade, .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtLocalidade_Nome", .Field = "Localidade_Nome", .Beside = true, .ReadOnly = true,
         .TabStop = false, .CharCase = ecUpperCase},
        {.Kind = ckComboEdit, .Name = "edtLogradouro_Id", .Field = "LocalidadeLogradouro_Id", .Caption = "Logradouro",
         .Width = 10, .OnButtonClick = logradouro, .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtLogradouro_Nome", .Field = "Logradouro_Nome", .Beside = true, .ReadOnly = true,
         .TabStop = false, .CharCase = ecUpperCase},
        {.Kind = ckComboEdit, .Name = "edtBairro_Id", .Field = "LocalidadeBairro_Id_Inicial", .Caption = rotuloBairro,
         .Width = 10, .OnButtonClick = bairro, .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtBairro_Nome", .Field = "Bairro_Nome", .Beside = true, .ReadOnly = true,
         .TabStop = false, .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtEndereco", .Field = "Endereco", .Caption = "Endereço", .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtCEP", .Field = "CEP", .Caption = "CEP", .Width = 10, .CharCase = ecUpperCase},
    };
    // clang-format on
}

// Field rows of the ranges of a master, under the master's link column.
void descreverFaixa(TKyZDataSet* ds, const char* tabela, const char* juncao, const char* ordem, const char* origemId,
                    const char* campoMestre, const char* origemMestre, const char* origemInicial,
                    const char* origemFinal, int largura)
{
    // The two range tables differ only in names and column width, so the fields are described once
    // here. The master column may be written on insert but not on modify: a range is tied to its
    // master when created and is not moved to another by an edit. Both ends of the range are
    // required.
    ds->Metadata().Describe(
        {.TableName = tabela, .Joins = juncao, .Order = ordem},
        {
            {.FieldName = "Id", .Origin = origemId, .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = campoMestre,
             .Origin = origemMestre,
             .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "NumeroInicial",
             .Origin = origemInicial,
             .DataType = ftInteger,
             .DisplayLabel = "Número inicial",
             .DisplayWidth = largura,
             .Flags = kExigido},
            {.FieldName = "NumeroFinal",
             .Origin = origemFinal,
             .DataType = ftInteger,
             .DisplayLabel = "Número final",
             .DisplayWidth = largura,
             .Flags = kExigido},
        });
}

// Runs inside the master's delete transaction, so a refused master delete keeps its ranges.
void excluirFaixas(TFBaseAssDB* form, TKyZDataSet* faixa)
{
    // The commit is reached only when ExcluirTudo returns normally. If it throws, the exception
    // passes through BeforeDelete to the code deleting the master.
    SqlTransaction tx(*form->dsMestre->Connection());
    form->ExcluirTudo({faixa});
    tx.commit();
}

} // namespace

// ---- Community post boxes

TFCaixaPostalComunitaria::TFCaixaPostalComunitaria(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCaixaPostalComunitaria"));
    setWindowTitle(QStringLiteral("Caixas postais comunitárias"));
    // Comes before the pages are built, because the range page takes dtsFaixa as its source and
    // would otherwise receive a null pointer.
    dsFaixa = criarFaixa(this, dtsFaixa, QStringLiteral("CaixaPostalComunitaria_Id"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Dados principais de caixa postal comunitária.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 10, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Field = "Localidade_Id", .Caption = "Localidade",
             .Width = 10, .OnButtonClick = [this](QObject*) { edtLocalidade_IdButtonClick(); },
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtLocalidade_Nome", .Field = "Localidade_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtEndereco", .Field = "Endereco", .Caption = "Endereço", .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtCEP", .Field = "CEP", .Caption = "CEP", .Width = 10, .CharCase = ecUpperCase},
        }});
    // The page's source is dtsFaixa, which the navigator and the grid use, while the name row
    // overrides it with the master's source to show which box the ranges belong to.
    pagFaixa = MontarPagina(this, {.Name = "pagFaixa", .Title = "Faixa",
        .Subtitle = "Faixa de numeração por caixa postal comunitária",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsFaixa,
        .Rows = linhasFaixa(dtsMestre, "Caixa postal comunitária")});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Deleting the box triggers the removal of its ranges first, as they refer to it through
    // CaixaPostalComunitaria_Id.
    dsMestre->BeforeDelete = [this](DataSet&) { dsMestreBeforeDelete(); };
}

void TFCaixaPostalComunitaria::FormCreate()
{
    // The base form's own creation goes first, then the page links, and Preparar last, so the
    // links are registered before the master is opened.
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The range dataset's link also carries paOpen and paClose, unlike the master's. Preparar
    // opens only the master itself; the ranges are left to this page link.
    FPageLinks->Add(pagFaixa, {dsFaixa}, {paOpen, paClose, paPost});
    Preparar();
}

void TFCaixaPostalComunitaria::Preparar()
{
    // The filter "Id IS NULL" on the key column matches no stored box, so opening brings the field
    // structure without loading the table. navMestreLocalizarClick later hands Filtrar a condition
    // for a single Id.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "CaixaPostalComunitaria",
         .Joins = "JOIN Localidade ON Localidade.Id = CaixaPostalComunitaria.Localidade_Id ",
         .Filter = "CaixaPostalComunitaria.Id IS NULL", .Order = "CaixaPostalComunitaria.Nome"},
        {
            {.FieldName = "Id", .Origin = "CaixaPostalComunitaria.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Localidade_Id", .Origin = "CaixaPostalComunitaria.Localidade_Id", .DataType = ftInteger,
             .DisplayLabel = "Localidade", .Flags = kExigido},
            {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Nome", .Origin = "CaixaPostalComunitaria.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = kExigido},
            {.FieldName = "Endereco", .Origin = "CaixaPostalComunitaria.Endereco", .DataType = ftString,
             .DisplayLabel = "Endereço", .Flags = kExigido},
            {.FieldName = "CEP", .Origin = "CaixaPostalComunitaria.CEP", .DataType = ftString, .DisplayLabel = "CEP",
             .Flags = kExigido},
        });
    // clang-format on
    dsMestre->Metadata().FieldByName(kLocalidade_Id).OnSetText = [this](Field&, const QString& text) {
        // false because this master has no district or street to empty; with true, the helper
        // would look for fields that Describe did not declare.
        localidadeSetText(dsMestre, text, false);
    };
    // The ranges are ordered by their first number, which is why NumeroInicial appears twice among
    // the arguments: once as the order and once as the field's origin.
    descreverFaixa(dsFaixa, "CaixaPostalComunitariaFaixa",
                   "JOIN CaixaPostalComunitaria ON CaixaPostalcomunitaria.Id = "
                   "CaixaPostalComunitariaFaixa.CaixaPostalComunitaria_Id ",
                   "CaixaPostalComunitariaFaixa.NumeroInicial", "CaixaPostalComunitariaFaixa.Id",
                   "CaixaPostalComunitaria_Id", "CaixaPostalComunitariaFaixa.CaixaPostalComunitaria_Id",
                   "CaixaPostalComunitariaFaixa.NumeroInicial", "CaixaPostalComunitariaFaixa.NumeroFinal", 20);
    // Opened last, when the fields, the locality handler and the detail's description are all in
    // place.
    dsMestre->Open();
}

void TFCaixaPostalComunitaria::navMestreLocalizarClick()
{
    // Nothing changes if the search is given up. A choice with Id 12 filters the master to
    // "CaixaPostalComunitaria.Id = 12"; the ranges follow through the master link.
    TCaixaPostalComunitaria dados;
    if (GetBusca().CaixaPostalComunitaria(dados))
        Filtrar(dsMestre, QStringLiteral("CaixaPostalComunitaria.Id = ") + QString::number(dados.Id));
}

void TFCaixaPostalComunitaria::edtLocalidade_IdButtonClick()
{
    // The same choice as in the typed locality: this master has no district or street to clear.
    buscarLocalidade(dsMestre, false);
}

void TFCaixaPostalComunitaria::dsMestreBeforeDelete()
{
    excluirFaixas(this, dsFaixa);
}

// ---- Large users of postcodes

TFGrandeUsuario::TFGrandeUsuario(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FGrandeUsuario"));
    setWindowTitle(QStringLiteral("Grandes usuários de CEP"));
    // A single page with no Next or Back buttons set, since large users have no ranges. The
    // handlers go in the order locality, street, district, matching the parameters of
    // linhasEndereco; all have the same type, so the compiler would not notice a swap.
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Principal",
                        .Subtitle = "Dados principais de grande usuário CEP.",
                        .Rows = linhasEndereco([this](QObject*) { edtLocalidade_IdButtonClick(); },
                                               [this](QObject*) { edtLogradouro_IdButtonClick(); },
                                               [this](QObject*) { edtBairro_IdButtonClick(); }, "Bairro inicial")});
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFGrandeUsuario::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFGrandeUsuario::Preparar()
{
    // The street is optional, so its two tables are joined with LEFT JOIN: an inner join would
    // hide every large user without a street. Locality and district are required fields, so inner
    // joins suit them. As in the other registries, the starting filter matches no record.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "GrandeUsuarioCEP",
         .Joins = "JOIN Localidade ON Localidade.Id = GrandeUsuarioCEP.Localidade_Id JOIN LocalidadeBairro ON "
                  "LocalidadeBairro.Id = GrandeUsuarioCEP.LocalidadeBairro_Id_Inicial JOIN Bairro ON Bairro.Id = "
                  "LocalidadeBairro.Bairro_Id LEFT JOIN LocalidadeLogradouro ON LocalidadeLogradouro.Id = "
                  "GrandeUsuarioCEP.LocalidadeLogradouro_Id LEFT JOIN Logradouro ON Logradouro.Id = "
                  "LocalidadeLogradouro.Logradouro_Id ",
         .Filter = "GrandeUsuarioCEP.Id IS NULL", .Order = "GrandeUsuarioCEP.Nome"},
        {
            {.FieldName = "Id", .Origin = "GrandeUsuarioCEP.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Localidade_Id", .Origin = "GrandeUsuarioCEP.Localidade_Id", .DataType = ftInteger,
             .DisplayLabel = "Localidade", .Flags = kExigido},
            {.FieldName = "LocalidadeBairro_Id_Inicial", .Origin = "GrandeUsuarioCEP.LocalidadeBairro_Id_Inicial",
             .DataType = ftInteger, .DisplayLabel = "Bairro inicial", .Flags = kExigido | ffHide},
            {.FieldName = "Nome", .Origin = "GrandeUsuarioCEP.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = kExigido},
            {.FieldName = "Endereco", .Origin = "GrandeUsuarioCEP.Endereco", .DataType = ftString,
             .DisplayLabel = "Endereço", .Flags = kExigido},
            {.FieldName = "CEP", .Origin = "GrandeUsuarioCEP.CEP", .DataType = ftString, .DisplayLabel = "CEP",
             .Flags = kExigido},
            {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Logradouro_Nome", .Origin = "Logradouro.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Bairro_Nome", .Origin = "Bairro.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "LocalidadeLogradouro_Id", .Origin = "GrandeUsuarioCEP.LocalidadeLogradouro_Id",
             .DataType = ftInteger, .Flags = kEditado | ffHide},
        });
    // clang-format on
    ligarTextosEndereco(dsMestre);
    // Opening comes after ligarTextosEndereco, so typed ids already go through the handlers from
    // the first record on.
    dsMestre->Open();
}

void TFGrandeUsuario::navMestreLocalizarClick()
{
    // The filter replaces the empty start with the one large user chosen; the Id is a number, so
    // it needs no quoting in the condition.
    TGrandeUsuarioCEP dados;
    if (GetBusca().GrandeUsuarioCEP(dados))
        Filtrar(dsMestre, QStringLiteral("GrandeUsuarioCEP.Id = ") + QString::number(dados.Id));
}

void TFGrandeUsuario::edtLocalidade_IdButtonClick()
{
    // true, because this record's district and street depend on the locality: choosing another one
    // here empties both, just as typing it does.
    buscarLocalidade(dsMestre, true);
}

void TFGrandeUsuario::edtLogradouro_IdButtonClick()
{
    buscarLogradouro(dsMestre);
}

void TFGrandeUsuario::edtBairro_IdButtonClick()
{
    buscarBairro(dsMestre);
}

// ---- Postal operational units

TFUnidadeOperacionalCEP::TFUnidadeOperacionalCEP(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FUnidadeOperacionalCEP"));
    setWindowTitle(QStringLiteral("Unidades operacionais dos correios"));
    // Same order as in the community post box form: the range dataset and its source must exist
    // before the page that shows them. Its link column is UnidadeOperacionalCEP_Id, the name
    // Preparar gives the field.
    dsFaixa = criarFaixa(this, dtsFaixa, QStringLiteral("UnidadeOperacionalCEP_Id"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Dados principais de unidade operacional dos correios.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = linhasEndereco([this](QObject*) { edtLocalidade_IdButtonClick(); },
                               [this](QObject*) { edtLogradouro_IdButtonClick(); },
                               [this](QObject*) { edtBairro_IdButtonClick(); }, "Bairro Inicial")});
    pagFaixa = MontarPagina(this, {.Name = "pagFaixa", .Title = "Faixa",
        .Subtitle = "Faixa de números para unidade operacional CEP.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsFaixa,
        .Rows = linhasFaixa(dtsMestre, "Nome unidade operacional")});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // The unit's ranges point at it, so they are deleted before the unit's own row.
    dsMestre->BeforeDelete = [this](DataSet&) { dsMestreBeforeDelete(); };
}

void TFUnidadeOperacionalCEP::FormCreate()
{
    // Base creation, then page links, then Preparar, which opens the master; the ranges get their
    // opening and closing from the page link.
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagFaixa, {dsFaixa}, {paOpen, paClose, paPost});
    Preparar();
}

void TFUnidadeOperacionalCEP::Preparar()
{
    // Same joins as the large users: locality and district required, street optional and therefore
    // LEFT JOIN, so units without a street are still found. The field names equal those of the
    // large users, which ligarTextosEndereco depends on.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "UnidadeOperacionalCEP",
         .Joins = "JOIN Localidade ON Localidade.Id = UnidadeOperacionalCEP.Localidade_Id JOIN LocalidadeBairro ON "
                  "LocalidadeBairro.Id = UnidadeOperacionalCEP.LocalidadeBairro_Id_Inicial JOIN Bairro ON Bairro.Id = "
                  "LocalidadeBairro.Bairro_Id LEFT JOIN LocalidadeLogradouro ON LocalidadeLogradouro.Id = "
                  "UnidadeOperacionalCEP.LocalidadeLogradouro_Id LEFT JOIN Logradouro ON Logradouro.Id = "
                  "LocalidadeLogradouro.Logradouro_Id ",
         .Filter = "UnidadeOperacionalCEP.Id IS NULL", .Order = "UnidadeOperacionalCEP.Nome"},
        {
            {.FieldName = "Id", .Origin = "UnidadeOperacionalCEP.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Localidade_Id", .Origin = "UnidadeOperacionalCEP.Localidade_Id", .DataType = ftInteger,
             .DisplayLabel = "Localidade", .Flags = kExigido},
            {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Logradouro_Nome", .Origin = "Logradouro.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Bairro_Nome", .Origin = "Bairro.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Nome", .Origin = "UnidadeOperacionalCEP.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = kExigido},
            {.FieldName = "Endereco", .Origin = "UnidadeOperacionalCEP.Endereco", .DataType = ftString,
             .DisplayLabel = "Endereço", .Flags = kExigido},
            {.FieldName = "CEP", .Origin = "UnidadeOperacionalCEP.CEP", .DataType = ftString, .DisplayLabel = "CEP",
             .Flags = kExigido},
            {.FieldName = "LocalidadeLogradouro_Id", .Origin = "UnidadeOperacionalCEP.LocalidadeLogradouro_Id",
             .DataType = ftInteger, .Flags = kEditado | ffHide},
            {.FieldName = "LocalidadeBairro_Id_Inicial", .Origin = "UnidadeOperacionalCEP.LocalidadeBairro_Id_Inicial",
             .DataType = ftInteger, .DisplayLabel = "Bairro inicial", .Flags = kExigido | ffHide},
        });
    // clang-format on
    ligarTextosEndereco(dsMestre);
    // Unlike the community boxes, the unit's range table is not named after its master: the rows
    // are in CaixaPostalFaixa and refer to the unit through UnidadeOperacionalCEP_Id. That name
    // must match the one passed to criarFaixa in the constructor, or the master link has no field
    // to work on.
    descreverFaixa(
        dsFaixa, "CaixaPostalFaixa",
        "JOIN UnidadeOperacionalCEP ON UnidadeOperacionalCEP.Id = CaixaPostalFaixa.UnidadeOperacionalCEP_Id ",
        "CaixaPostalFaixa.NumeroInicial", "CaixaPostalFaixa.Id", "UnidadeOperacionalCEP_Id",
        "CaixaPostalFaixa.UnidadeOperacionalCEP_Id", "CaixaPostalFaixa.NumeroInicial", "CaixaPostalFaixa.NumeroFinal",
        30);
    dsMestre->Open();
}

void TFUnidadeOperacionalCEP::navMestreLocalizarClick()
{
    // Only a confirmed choice changes the filter, so giving up the search leaves the current unit
    // on screen.
    TUnidadeOperacionalCEP dados;
    if (GetBusca().UnidadeOperacionalCEP(dados))
        Filtrar(dsMestre, QStringLiteral("UnidadeOperacionalCEP.Id = ") + QString::number(dados.Id));
}

void TFUnidadeOperacionalCEP::edtLocalidade_IdButtonClick()
{
    // Clears the district and street when a new locality is chosen, as both ids refer to link rows
    // of the previous locality.
    buscarLocalidade(dsMestre, true);
}

void TFUnidadeOperacionalCEP::edtLogradouro_IdButtonClick()
{
    buscarLogradouro(dsMestre);
}

void TFUnidadeOperacionalCEP::edtBairro_IdButtonClick()
{
    buscarBairro(dsMestre);
}

void TFUnidadeOperacionalCEP::dsMestreBeforeDelete()
{
    // If removing the ranges throws, the exception leaves this handler before the unit's own
    // delete goes on.
    excluirFaixas(this, dsFaixa);
}

// ---- Openers

TFCaixaPostalComunitaria* ExibirCaixaPostalComunitaria()
{
    return ShowForm<TFCaixaPostalComunitaria>(nullptr);
}

TFGrandeUsuario* ExibirGrandeUsuario()
{
    return ShowForm<TFGrandeUsuario>(nullptr);
}

TFUnidadeOperacionalCEP* ExibirUnidadeOperacionalCEP()
{
    return ShowForm<TFUnidadeOperacionalCEP>(nullptr);
}

void RegistrarRegistrosPostais()
{
    // Each wrapper drops the form pointer the opener returns. The quoted names are what the
    // openers are registered under, so renaming a function does not change them and they must be
    // kept in step with whoever asks for them.
    RegistrarAbridor(QStringLiteral("ExibirCaixaPostalComunitaria"), [] { ExibirCaixaPostalComunitaria(); });
    RegistrarAbridor(QStringLiteral("ExibirGrandeUsuario"), [] { ExibirGrandeUsuario(); });
    RegistrarAbridor(QStringLiteral("ExibirUnidadeOperacionalCEP"), [] { ExibirUnidadeOperacionalCEP(); });
}
