/*
 * Sets up a single-grid editor over the table EncomendaEmbalagem. The constructor sets the texts
 * and the grid's boolean column; FormCreate runs the base class's set-up and then Preparar, which
 * describes the fields and opens the dataset.
 */
#include "uformCadEncomendaEmbalagem.h"

#include "KyFormUtils.h"

TformCadEncomendaEmbalagem::TformCadEncomendaEmbalagem(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("formCadEncomendaEmbalagem"));
    setWindowTitle(QStringLiteral("Cadastro de embalagens para encomenda express"));
    resize(680, 420);
    pagMestre->setTitle(QStringLiteral("Embalagens"));
    pagMestre->setSubtitle(QStringLiteral("Cadastro e manutenção de embalagens e percentuais para encomenda express."));
    // Ativo is an integer field; this entry makes the grid treat it as a boolean, with 1 for
    // active and 0 for inactive.
    Grid->setBooleanFields({QStringLiteral("Ativo=1,0")});
}

void TformCadEncomendaEmbalagem::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TformCadEncomendaEmbalagem::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Every field but the hidden key is written on insert and update and must have a value. Ativo
    // defaults to 0, so a new packaging model stays inactive until the user marks it.
    const TKyMetaFieldFlags exigido = ffInsert | ffModify | ffRequired;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "EncomendaEmbalagem"}, {
        {.FieldName = "Id", .Origin = "EncomendaEmbalagem.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Modelo", .Origin = "EncomendaEmbalagem.Modelo", .DataType = ftString, .DisplayLabel = "Modelo",
         .DisplayWidth = 10, .Flags = exigido},
        {.FieldName = "Descricao", .Origin = "EncomendaEmbalagem.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .DisplayWidth = 58, .Flags = exigido},
        {.FieldName = "Percentual", .Origin = "EncomendaEmbalagem.Percentual", .DataType = ftFloat,
         .DisplayFormat = "00.00", .DisplayLabel = "Percentual (%)", .DisplayWidth = 15, .Flags = exigido},
        {.FieldName = "Ativo", .Origin = "EncomendaEmbalagem.Ativo", .DataType = ftInteger, .DisplayLabel = "Ativo?",
         .DisplayWidth = 8, .DefaultValue = 0, .Flags = exigido},
    });
    // clang-format on
    dsMestre->Open();
}

TformCadEncomendaEmbalagem* ExibirFormCadEncomendaEmbalagem()
{
    return ShowForm<TformCadEncomendaEmbalagem>(nullptr);
}
