/*
 * Shows the student entities in an editable grid. Creating the form runs Preparar, which describes
 * the table's fields to the master data set and then opens it, so the rows are there when the form
 * appears. The field descriptions set what the user may change.
 */
#include "uCadEntidadeEstudantil.h"

#include "uLayoutPagina.h"

TFCadEntidadeEstudantil::TFCadEntidadeEstudantil(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadEntidadeEstudantil"));
    setWindowTitle(QStringLiteral("Entidades estudantis"));
    resize(720, 420);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Entidade estudantil",
                        .Subtitle = "Cadastro e manutenção de entidades estudantis."});
    // Entity names are kept in upper case, whatever is typed into the grid.
    Grid->setCharCase(ecUpperCase);
}

void TFCadEntidadeEstudantil::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    // Runs after the base's FormCreate, because Preparar relies on the grid and data set being in
    // place.
    Preparar();
}

void TFCadEntidadeEstudantil::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Shared by both name fields: they can be given on insert, changed later and must be filled
    // in. Id gets other flags, as it is the read-only key.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "EntidadeEstudantil", .Order = "Id"},
        {
            {.FieldName = "Id", .Origin = "EntidadeEstudantil.Id", .DataType = ftInteger, .DisplayLabel = "Código",
             .DisplayWidth = 10, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Nome", .Origin = "EntidadeEstudantil.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .DisplayWidth = 75, .Flags = editado},
            {.FieldName = "NomeUsual", .Origin = "EntidadeEstudantil.NomeUsual", .DataType = ftString,
             .DisplayLabel = "Nome usual", .DisplayWidth = 18, .Flags = editado},
        });
    // clang-format on
    dsMestre->Open();
}

TFCadEntidadeEstudantil* ExibirCadEntidadeEstudantil()
{
    return ShowForm<TFCadEntidadeEstudantil>(nullptr);
}
