/*
 * Edits document types directly in a grid. FormCreate calls Preparar, which describes the table's
 * fields, hooks AfterOpen and opens the dataset; the hook then gives two columns their pick lists.
 * Text typed or shown in some columns passes through the shared TEvento handlers on its way to or
 * from the field.
 */
#include "uCadTipoDocumento.h"

#include "KyFormUtils.h"
#include "uEvento.h"

#include <functional>

TFCadTipoDocumento::TFCadTipoDocumento(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadTipoDocumento"));
    setWindowTitle(QStringLiteral("Tipos de documentos"));
    setHelpContext(29);
    resize(620, 420);
    pagMestre->setTitle(QStringLiteral("Tipos de documentos"));
    pagMestre->setSubtitle(QStringLiteral("Cadastro e manutenção de tipos de documentos."));
}

void TFCadTipoDocumento::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadTipoDocumento::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The handlers bound below keep this pointer, so the TEvento object has to outlive the
    // dataset's use of them.
    TEvento* evento = &GetEvento();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "TipoDocumento", .Order = "Ativo DESC"}, {
        {.FieldName = "Id", .DataType = ftInteger, .DisplayWidth = 10, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .DataType = ftString, .DisplayLabel = "Descrição", .DisplayWidth = 35,
         .Flags = editado | ffRequired},
        {.FieldName = "Validacao", .DataType = ftString, .Alignment = faLeft, .DisplayLabel = "Validação",
         .DisplayWidth = 15, .Flags = editado,
         .OnSetText = std::bind_front(&TEvento::TipoDoctoValidacaoSetText, evento)},
        {.FieldName = "Ativo", .DataType = ftInteger, .Alignment = faLeft, .DisplayLabel = "Ativo?", .DisplayWidth = 7,
         .DefaultValue = 1, .Flags = editado | ffRequired,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, evento)},
        {.FieldName = "CodigoQUARVO", .DataType = ftInteger, .DisplayLabel = "Código no QUARVO", .DisplayWidth = 14,
         .Flags = editado},
    });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) { dsMestreAfterOpen(); };
    // AfterOpen has to be assigned before this call, or the first opening would leave the columns
    // without pick lists. Sorting by Ativo descending puts 1 ahead of 0.
    dsMestre->Open();
}

void TFCadTipoDocumento::dsMestreAfterOpen()
{
    // The names must match the FieldName entries in Preparar. Ativo is an integer field, so a
    // picked Sim or Não goes through BooleanSetText.
    Grid->SetPickList(QStringLiteral("Validacao"), {QStringLiteral("Cheque"), QStringLiteral("Boleto")});
    Grid->SetPickList(QStringLiteral("Ativo"), {QStringLiteral("Sim"), QStringLiteral("Não")});
}

TFCadTipoDocumento* ExibirCadTipoDocumento()
{
    return ShowForm<TFCadTipoDocumento>(nullptr);
}
