/*
 * Maintains the types of additional fare in a single grid over one table. The constructor only
 * builds the window and its page; FormCreate then calls Preparar, which describes the fields to
 * dsMestre and opens it, so the rows are there when the form appears.
 */
#include "uCadTipoAdicionalTarifa.h"

#include "uEvento.h"
#include "uLayoutPagina.h"

TFCadTipoAdicionalTarifa::TFCadTipoAdicionalTarifa(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadTipoAdicionalTarifa"));
    setWindowTitle(QStringLiteral("Tipos de tarifas adicionais"));
    resize(600, 420);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Tipos de tarifas adicionais",
                        .Subtitle = "Cadastro e manutenção de tipos de tarifas adicionais."});
}

void TFCadTipoAdicionalTarifa::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

// The description must be complete before Open, which uses it. Seguro is an integer edited as
// yes/no text: the handlers of the shared TEvento convert both ways, and ValidChars admits just
// the letters of SIM and NÃO in either case. The handlers keep a pointer to that TEvento, so it
// must outlive the dataset.
void TFCadTipoAdicionalTarifa::Preparar()
{
    // clang-format off
    TFBaseAssDBGrid::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe(
        {.TableName = "TipoAdicionalTarifa", .Order = "Descricao"},
        {
            {.FieldName = "Id", .Origin = "TipoAdicionalTarifa.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "TipoAdicionalTarifa.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .Flags = editado},
            {.FieldName = "Seguro", .Origin = "TipoAdicionalTarifa.Seguro", .DataType = ftInteger,
             .DisplayLabel = "Seguro", .Flags = editado, .ValidChars = "SIMsimNAOnaoÃã",
             .OnGetText = std::bind_front(&TEvento::BooleanGetText, &GetEvento()),
             .OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento())},
        });
    // clang-format on
    dsMestre->Open();
}

TFCadTipoAdicionalTarifa* ExibirCadTipoAdicionalTarifa()
{
    return ShowForm<TFCadTipoAdicionalTarifa>(nullptr);
}
