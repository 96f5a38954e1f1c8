/*
 * Edits a table of codes and descriptions in a grid. The base class receives the table, titles and
 * help page from its derived class, and FormCreate prepares and opens the dataset;
 * TFCadModeloImpresso adds only its own values and object name.
 */
#include "uCadModeloImpresso.h"

#include "KyFormUtils.h"

// FTabela keeps the pointer, not a copy, and Preparar reads it later, so Tabela must outlive the
// form, as a string literal does.
TFCadCodigoImpresso::TFCadCodigoImpresso(QWidget* AOwner, const char* Tabela, const char* Titulo, const char* SubTitulo,
                                         int ContextoAjudaPagina)
    : TFBaseAssDBGrid(AOwner), FTabela(Tabela)
{
    setWindowTitle(QString::fromUtf8(Titulo));
    resize(520, 420);
    pagMestre->setTitle(QString::fromUtf8(Titulo));
    pagMestre->setSubtitle(QString::fromUtf8(SubTitulo));
    pagMestre->setHelpContext(ContextoAjudaPagina);
}

void TFCadCodigoImpresso::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadCodigoImpresso::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Shared by both editable columns: neither may be left empty, and changes to them go to the
    // history.
    const TKyMetaFieldFlags exigido = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe(
        {.TableName = FTabela, .Order = "Codigo"},
        {
            {.FieldName = "Id", .DataType = ftInteger, .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Codigo",
             .DataType = ftString,
             .DisplayLabel = "Código",
             .DisplayWidth = 10,
             .Flags = exigido},
            {.FieldName = "Descricao",
             .DataType = ftString,
             .DisplayLabel = "Descrição",
             .DisplayWidth = 40,
             .Flags = exigido},
        });
    dsMestre->Open();
}

TFCadModeloImpresso::TFCadModeloImpresso(QWidget* AOwner)
    : TFCadCodigoImpresso(AOwner, "ModeloImpresso", "Modelos de impresso", "Cadastro de modelos de impresso.", 149)
{
    setObjectName(QStringLiteral("FCadModeloImpresso"));
}

TFCadModeloImpresso* ExibirCadModeloImpresso()
{
    return ShowForm<TFCadModeloImpresso>(nullptr);
}
