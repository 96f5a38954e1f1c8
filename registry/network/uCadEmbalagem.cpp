/*
 * Edits one table in a grid and checks the quantity before a row is saved. Preparar, run from
 * FormCreate after the base class, describes the fields, hooks dsMestreBeforePost to the data set
 * and only then opens it. No row can therefore be posted before the check is in place.
 */
#include "uCadEmbalagem.h"

#include "KyFormUtils.h"
#include "KyMessages.h"

TFCadEmbalagem::TFCadEmbalagem(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadEmbalagem"));
    setWindowTitle(QStringLiteral("Embalagens"));
    setHelpContext(58);
    resize(560, 420);
    pagMestre->setTitle(QStringLiteral("Embalagens"));
    pagMestre->setSubtitle(QStringLiteral(
        "Embalagens que são usadas no controle de impressos, que podem ser bloco, caixa, etc. Para cada embalagem é "
        "definida a quantidade de unidades do impresso que a compõe."));
    pagMestre->setHelpContext(148);
    // Divisivel is an integer column treated as a yes/no value, 1 for yes and 0 for no; a new row
    // starts at 1.
    Grid->setBooleanFields({QStringLiteral("Divisivel=1,0")});
}

void TFCadEmbalagem::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadEmbalagem::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    const TKyMetaFieldFlags exigido = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Embalagem", .Order = "Descricao"}, {
        {.FieldName = "Id", .DataType = ftInteger, .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .DataType = ftString, .DisplayLabel = "Descrição", .DisplayWidth = 45,
         .Flags = exigido},
        {.FieldName = "Quantidade", .DataType = ftInteger, .DisplayWidth = 10, .Flags = exigido},
        {.FieldName = "Divisivel", .DataType = ftInteger, .DisplayLabel = "Divisível?", .DisplayWidth = 10,
         .DefaultValue = 1, .Flags = exigido},
    });
    // clang-format on
    dsMestre->BeforePost = [this](DataSet&) { dsMestreBeforePost(); };
    dsMestre->Open();
}

void TFCadEmbalagem::dsMestreBeforePost()
{
    Field& quantidade = dsMestre->FieldByName(QStringLiteral("Quantidade"));
    // Null is let through here because ffRequired covers it. So 0 and -5 raise the error, which
    // stops the post, and 1 is the lowest value accepted.
    if (!quantidade.IsNull() && quantidade.AsInteger() <= 0)
        RaiseFieldErrorFmt(&quantidade, QStringLiteral("Valor inválido no campo '%s'"), {QStringLiteral("Quantidade")});
}

TFCadEmbalagem* ExibirCadEmbalagem()
{
    return ShowForm<TFCadEmbalagem>(nullptr);
}
