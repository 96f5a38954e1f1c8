/*
 * Shows the rows of TraducaoFK in an editable grid form. The constructor lays out the page, then
 * FormCreate runs the base's work and Preparar, which describes the fields of dsMestre and opens
 * it. The overload that takes a key reuses the plain one and leaves a new row pending, for the
 * user to complete and post.
 */
#include "uCadTraducaoFK.h"

#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "uLayoutPagina.h"

TFCadTraducaoFK::TFCadTraducaoFK(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadTraducaoFK"));
    setWindowTitle(QStringLiteral("Tradução de chaves-estrangeiras"));
    resize(729, 461);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Tradução de chaves-estrangeiras",
                        .Subtitle = "Cadastro e manutenção dos nomes das tabelas mestre e detalhe para tradução de "
                                    "mensagens de erro devido à violação de chaves-estrangeiras."});
}

void TFCadTraducaoFK::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadTraducaoFK::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // Shared by the three text columns: each can be typed in new and existing rows and must be
    // filled, while Id is a read-only key.
    const TKyMetaFieldFlags texto = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->Metadata().Describe(
        {.TableName = "TraducaoFK", .Order = "Chave"},
        {
            {.FieldName = "Id", .DataType = ftInteger, .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Chave", .DataType = ftString, .DisplayWidth = 30, .Flags = texto},
            {.FieldName = "Mestre", .DataType = ftString, .DisplayWidth = 30, .Flags = texto},
            {.FieldName = "Detalhe", .DataType = ftString, .DisplayWidth = 30, .Flags = texto},
        });
    // Opening comes last because the key field, table and order must be set by then.
    dsMestre->Open();
}

TFCadTraducaoFK* ExibirCadTraducaoFK()
{
    return ShowForm<TFCadTraducaoFK>(nullptr);
}

TFCadTraducaoFK* ExibirCadTraducaoFK(const QString& Chave)
{
    TFCadTraducaoFK* form = ExibirCadTraducaoFK();
    // Append needs the dataset open, as Preparar leaves it. Only Chave is filled here; Mestre and
    // Detalhe, both required, are left to the user.
    form->dsMestre->Append();
    form->dsMestre->FieldByName(QStringLiteral("Chave")).setAsString(Chave);
    return form;
}
