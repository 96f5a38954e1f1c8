/*
 * Edits the modules in a grid, each with the system it belongs to. The system can be typed as an
 * id or picked through the cell's button, and both ways set the id together with the description
 * shown beside it. Only the id is stored in the module; the description comes from the joined
 * table.
 */
#include "uCadModulo.h"

#include "Field.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

TFCadModulo::TFCadModulo(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadModulo"));
    setWindowTitle(QStringLiteral("Modulos"));
    resize(640, 420);
    MontarPagina(this, {.Name = "pagMestre", .Title = "Modulos", .Subtitle = "Cadastro e manutenção de modulos."});
    navMestreLocalizar->setVisible(false);
    Grid->OnEditButtonClick = [this](TDBGrid&) { GridEditButtonClick(); };
    // The column's button is set again after each open, once the dataset's fields are there.
    dsMestre->AfterOpen = [this](DataSet&) { Grid->SetButtonStyle(QStringLiteral("Sistema_Id"), cbsEllipsis); };
}

void TFCadModulo::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

// The left join keeps a module in the grid even when its system is not found. No filter is set, so
// the whole table is listed.
void TFCadModulo::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    const TKyMetaFieldFlags exigido = ffInsert | ffModify | ffHistory | ffRequired;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Modulo", .Joins = "LEFT JOIN Sistema ON Sistema.Id = Modulo.Sistema_Id", .Order = "Modulo.Id"}, {
        {.FieldName = "Id", .Origin = "Modulo.Id", .DataType = ftInteger, .DisplayLabel = "Ident.", .DisplayWidth = 10,
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Sistema_Id", .Origin = "Modulo.Sistema_Id", .DataType = ftInteger, .DisplayLabel = "Sistema",
         .DisplayWidth = 10, .Flags = exigido,
         .OnSetText = [](Field& f, const QString& texto) {
             // Looks the typed text up as an id of Sistema and hands over the description field to
             // be filled along with it; the last argument is the message for an id not found.
             GetEvento().LookupSetText(f, f.dataSet()->FieldByName("Sistema_Descricao"), QStringLiteral("Id"),
                                       QStringLiteral("Descricao"), QStringLiteral("Sistema"), QString(), texto,
                                       QStringLiteral("Sistema não cadastrado ou indisponível: %d"));
         }},
        {.FieldName = "Sistema_Descricao", .Origin = "Sistema.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição do sistema", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Modulo.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .DisplayWidth = 40, .Flags = exigido},
    });
    // clang-format on
    dsMestre->Open();
}

void TFCadModulo::GridEditButtonClick()
{
    TSistema sistema;
    if (!GetBusca().Sistema(sistema))
        return;
    // A row already being inserted or edited is kept as it is, so picking a system does not
    // disturb what was typed in it.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    dsMestre->ForceValue(QStringLiteral("Sistema_Id"), sistema.Id);
    // The description is a read-only joined column, so it is forced here for the grid to show the
    // new system before the row is read again.
    dsMestre->ForceValue(QStringLiteral("Sistema_Descricao"), sistema.Descricao);
}

TFCadModulo* ExibirCadModulo()
{
    return ShowForm<TFCadModulo>(nullptr);
}
