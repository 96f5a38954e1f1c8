/*
 * Edits the list of systems directly in a grid, with the description as the only column the user
 * fills in. The constructor builds the page, and FormCreate then calls Preparar, which describes
 * the table and opens it.
 */
#include "uCadSistema.h"

#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "uLayoutPagina.h"

TFCadSistema::TFCadSistema(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadSistema"));
    setWindowTitle(QStringLiteral("Sistemas"));
    resize(600, 420);
    MontarPagina(this, {.Name = "pagMestre", .Title = "Sistemas", .Subtitle = "Cadastro e manutenção de sistemas."});
    // The whole table is listed, with no filter to narrow it, so the search button has no use
    // here.
    navMestreLocalizar->setVisible(false);
}

void TFCadSistema::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

// The id is flagged as key and read-only, so it is not typed. The description is required and
// keeps history on both insert and change.
void TFCadSistema::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe({.TableName = "Sistema", .Order = "Sistema.Id"},
                                  {
                                      {.FieldName = "Id",
                                       .Origin = "Sistema.Id",
                                       .DataType = ftInteger,
                                       .DisplayLabel = "Ident.",
                                       .DisplayWidth = 10,
                                       .Flags = ffKey | ffReadOnly},
                                      {.FieldName = "Descricao",
                                       .Origin = "Sistema.Descricao",
                                       .DataType = ftString,
                                       .DisplayLabel = "Descrição",
                                       .DisplayWidth = 58,
                                       .Flags = ffInsert | ffModify | ffHistory | ffRequired},
                                  });
    // Opened last, as the dataset needs its table and fields described first.
    dsMestre->Open();
}

TFCadSistema* ExibirCadSistema()
{
    return ShowForm<TFCadSistema>(nullptr);
}
