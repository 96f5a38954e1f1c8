/*
 * Builds a one-page form to keep the parameter types, each an id and a description. FormCreate
 * links the page to the dataset and calls Preparar, which describes the table and opens it. Each
 * state change of the dataset then decides whether the id can be typed.
 */
#include "uCadParametroTipo.h"

#include "KyDBCtrls.h"
#include "uLayoutPagina.h"

TCadParametroTipo::TCadParametroTipo(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("CadParametroTipo"));
    setWindowTitle(QStringLiteral("Tipos de parâmetros"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Tipos de parâmetros",
        .Subtitle = "Cadastro e manutenção de tipos de parâmetros do sistema.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição"},
        }});
    // clang-format on
    navMestreAtualizar->setVisible(false);
    navMestreMenu->setVisible(false);
}

// The page is linked for posting before Preparar opens the dataset.
void TCadParametroTipo::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// Id carries ffInsert but not ffModify, so the dataset holds the same rule as the id's editor:
// given on insert, fixed afterwards. The description may change and is kept in the history.
void TCadParametroTipo::Preparar()
{
    TFBaseAssDB::Preparar();
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "ParametroTipo", .Order = "ParametroTipo.ID"}, {
        {.FieldName = "Id", .Origin = "ParametroTipo.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffInsert | ffRequired},
        {.FieldName = "Descricao", .Origin = "ParametroTipo.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .Flags = ffInsert | ffModify | ffRequired | ffHistory},
    });
    // clang-format on
    dsMestre->Open();
}

void TCadParametroTipo::dtsMestreStateChange()
{
    TFBaseAssDB::dtsMestreStateChange();
    // The id is given once, as the type is inserted; it never changes after.
    edtId->setReadOnly(dsMestre->State() != TDataSetState::dsInsert);
}

TCadParametroTipo* ExibirCadParametroTipo()
{
    return ShowForm<TCadParametroTipo>(nullptr);
}
