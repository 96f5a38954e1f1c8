/*
 * Edits the table of ticket refund types directly in a grid. FormCreate links the dataset events
 * and then calls Preparar, which describes the columns and opens the dataset; the open fills the
 * pick list, and each post passes through the upper-casing of the description.
 */
#include "uCadDevolvePassagemTipo.h"

#include "uEvento.h"
#include "uLayoutPagina.h"

TFCadDevolvePassagemTipo::TFCadDevolvePassagemTipo(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadDevolvePassagemTipo"));
    setWindowTitle(QStringLiteral("Tipos de devolução de passagens"));
    resize(640, 420);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Tipos de devolução de passagens",
                        .Subtitle = "Cadastro e manutenção de tipos de devolução de passagens."});
    // Whatever is typed into the grid reaches its cell in upper case.
    Grid->setCharCase(ecUpperCase);
}

// The handlers are linked before Preparar because it ends by opening the dataset: linked
// afterwards, the AfterOpen of that first open would be missed and Agencia would have no pick
// list.
void TFCadDevolvePassagemTipo::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    FEventos.Ligar(dsMestre->AfterOpen, [this](DataSet&) { dsMestreAfterOpen(); });
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { dsMestreBeforePost(); });
    Preparar();
}

void TFCadDevolvePassagemTipo::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Shared by the two editable columns; Id is left out of it, being key and read-only. Agencia
    // is stored as an integer, 0 by default, and converted to and from text by the two TEvento
    // handlers, so its valid characters are just the letters of "Sim" and "Não" in both cases.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "DevolucaoPassagemTipo", .Order = "DevolucaoPassagemTipo.Id"},
        {
            {.FieldName = "Id", .Origin = "DevolucaoPassagemTipo.Id", .DataType = ftInteger,
             .DisplayLabel = "Ident.", .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "DevolucaoPassagemTipo.Descricao", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Descrição", .DisplayWidth = 55, .Flags = editado},
            {.FieldName = "Agencia", .Origin = "DevolucaoPassagemTipo.Agencia", .DataType = ftInteger,
             .DisplayLabel = "Aplica-se à agência", .DisplayWidth = 15, .DefaultValue = 0, .Flags = editado,
             .ValidChars = "SIMsimNAOnaoÃã",
             .OnGetText = std::bind_front(&TEvento::BooleanGetText, &GetEvento()),
             .OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento())},
        });
    // clang-format on
    dsMestre->Open();
}

void TFCadDevolvePassagemTipo::dsMestreAfterOpen()
{
    Grid->SetPickList(QStringLiteral("Agencia"), {QStringLiteral("Sim"), QStringLiteral("Não")});
}

// The grid's upper case covers only what is typed there; this covers a description set by any
// other route. A null is left null, so the required-field rule still sees it as missing.
void TFCadDevolvePassagemTipo::dsMestreBeforePost()
{
    Field& d = dsMestre->FieldByName("Descricao");
    if (!d.IsNull())
        d.setAsString(d.AsString().toUpper());
}

TFCadDevolvePassagemTipo* ExibirCadDevolvePassagemTipo()
{
    return ShowForm<TFCadDevolvePassagemTipo>(nullptr);
}
