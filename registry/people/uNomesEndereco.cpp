/*
 * Maintains the names that addresses are built from: districts, streets and street types, one
 * table per form. In each form FormCreate runs the base's setup and then Preparar, which describes
 * the fields and opens dsMestre last. The district and street forms start on a filter that matches
 * no row, and navMestreLocalizarClick replaces it with the Id picked in a search. The street types
 * are loaded whole into a grid and put in upper case before each post.
 */
#include "uNomesEndereco.h"

#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

namespace {

// Shared by the name columns of all three tables, so a change here reaches every form in the file.
// It makes the abbreviated district name required too, not only the full one.
const TKyMetaFieldFlags kNomeExigidoEnd = ffInsert | ffModify | ffHistory | ffRequired;

} // namespace

// ---- District names

TFBairro::TFBairro(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    // The edits put typed text in upper case through CharCase. Their .Field names must match the
    // FieldName entries in Preparar, since the two are joined by text alone.
    setObjectName(QStringLiteral("FBairro"));
    setWindowTitle(QStringLiteral("Nomes de bairro"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Nomes de bairro", .Subtitle = "Dados principais de bairros.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 10, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtNomeAbreviado", .Field = "NomeAbreviado", .Caption = "Nome abreviado",
             .CharCase = ecUpperCase},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFBairro::FormCreate()
{
    TFBaseAssDB::FormCreate();
    // Only paPost is linked: Preparar opens dsMestre itself, so the page has no opening or closing
    // to do.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// Bairro.Id is the key and is not null, so the starting filter returns no row and the form opens
// without reading the whole list. The description must be complete before Open, which builds on
// it.
void TFBairro::Preparar()
{
    TFBaseAssDB::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe(
        {.TableName = "Bairro", .Filter = "Bairro.Id IS NULL", .Order = "Bairro.Nome"},
        {
            {.FieldName = "Id", .Origin = "Bairro.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Nome",
             .Origin = "Bairro.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome",
             .Flags = kNomeExigidoEnd},
            {.FieldName = "NomeAbreviado",
             .Origin = "Bairro.NomeAbreviado",
             .DataType = ftString,
             .DisplayLabel = "Nome abreviado",
             .Flags = kNomeExigidoEnd},
        });
    dsMestre->Open();
}

// Picking district 7 filters by "Bairro.Id = 7" and shows that row alone. When the search returns
// false the previous filter stays.
void TFBairro::navMestreLocalizarClick()
{
    TBairro dados;
    if (GetBusca().Bairro(dados, false))
        Filtrar(dsMestre, QStringLiteral("Bairro.Id = ") + QString::number(dados.Id));
}

// ---- Street names

TFLogradouro::TFLogradouro(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FLogradouro"));
    setWindowTitle(QStringLiteral("Nomes de logradouro"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Nomes de logradouro",
        .Subtitle = "Dados principais de logradouros.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 10, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .CharCase = ecUpperCase},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFLogradouro::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// Follows TFBairro::Preparar, with the same filter that matches nothing, but without an
// abbreviated name.
void TFLogradouro::Preparar()
{
    TFBaseAssDB::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe(
        {.TableName = "Logradouro", .Filter = "Logradouro.Id IS NULL", .Order = "Logradouro.Nome"},
        {
            {.FieldName = "Id", .Origin = "Logradouro.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Nome",
             .Origin = "Logradouro.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome",
             .Flags = kNomeExigidoEnd},
        });
    dsMestre->Open();
}

// The filter is raw SQL text, so its table name must stay the TableName given in Preparar.
void TFLogradouro::navMestreLocalizarClick()
{
    TLogradouro dados;
    if (GetBusca().Logradouro(dados, false))
        Filtrar(dsMestre, QStringLiteral("Logradouro.Id = ") + QString::number(dados.Id));
}

// ---- Street types

TFTipoLogradouro::TFTipoLogradouro(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FTipoLogradouro"));
    setWindowTitle(QStringLiteral("Tipos de logradouro"));
    // No rows are listed because the types are edited in Grid, with the fields described in
    // Preparar; that is why those fields carry a DisplayWidth and the ones of the other two forms
    // do not.
    MontarPagina(
        this,
        {.Name = "pagMestre", .Title = "Tipos de logradouro", .Subtitle = "Dados principaís de tipo de logradouro."});
    // Covers what is typed in the grid; values that reach the record by another way are caught by
    // BeforePost in Preparar.
    Grid->setCharCase(ecUpperCase);
}

// Adds no page link of its own, unlike the two name forms.
void TFTipoLogradouro::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFTipoLogradouro::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // With no Filter, Open reads the whole table, ordered by description.
    dsMestre->Metadata().Describe({.TableName = "TipoLogradouro", .Order = "TipoLogradouro.Descricao"},
                                  {
                                      {.FieldName = "Id",
                                       .Origin = "TipoLogradouro.Id",
                                       .DataType = ftInteger,
                                       .DisplayLabel = "Id",
                                       .DisplayWidth = 8,
                                       .Flags = ffKey | ffReadOnly},
                                      {.FieldName = "Descricao",
                                       .Origin = "TipoLogradouro.Descricao",
                                       .DataType = ftString,
                                       .DisplayLabel = "Descrição",
                                       .DisplayWidth = 50,
                                       .Flags = kNomeExigidoEnd},
                                  });
    // The types are kept in upper case whatever reached the record.
    dsMestre->BeforePost = [](DataSet& d) { UpperCaseFields(d); };
    // Opened after BeforePost is set, so no record can be posted without passing through it.
    dsMestre->Open();
}

// ---- Openers

TFBairro* ExibirBairro()
{
    return ShowForm<TFBairro>(nullptr);
}

TFLogradouro* ExibirLogradouro()
{
    return ShowForm<TFLogradouro>(nullptr);
}

TFTipoLogradouro* ExibirTipoLogradouro()
{
    return ShowForm<TFTipoLogradouro>(nullptr);
}
