/*
 * Keeps the parameter classifications on a one-page form and guards their deletion. FormCreate
 * links the page and calls Preparar, which describes the table, attaches the delete check and
 * opens the data. The locate button narrows the form to one classification chosen in the search.
 * The delete check is a free function that needs just a connection and an id.
 */
#include "uCadParemetroClassificacao.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

TFCadParemetroClassificacao::TFCadParemetroClassificacao(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadParemetroClassificacao"));
    setWindowTitle(QStringLiteral("Classificação de parâmetros"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Classificação de parâmetros",
        .Subtitle = "Cadastro e manutenção das classificações para os parâmetros do sistema.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição"},
            {.Kind = ckCheckBox, .Name = "chkDisponivelUsuario", .Field = "DisponivelUsuario",
             .Caption = "Permitir alteração por usuário"},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    navMestreMenu->setVisible(false);
}

// The link that posts the page's dataset is made before Preparar opens it.
void TFCadParemetroClassificacao::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// The id is read-only here, unlike the one of the parameter types. A new classification starts
// with DisponivelUsuario at 1, so it permits changes by users unless the box is cleared.
void TFCadParemetroClassificacao::Preparar()
{
    TFBaseAssDB::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "ParametroClassificacao", .Order = "ParametroClassificacao.ID"}, {
        {.FieldName = "Id", .Origin = "ParametroClassificacao.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "ParametroClassificacao.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .Flags = ffInsert | ffModify | ffRequired | ffHistory},
        {.FieldName = "DisponivelUsuario", .Origin = "ParametroClassificacao.DisponivelUsuario", .DataType = ftInteger,
         .DisplayLabel = "Permitir alteração por usuário", .DefaultValue = 1, .Flags = ffInsert | ffModify | ffHistory},
    });
    // clang-format on
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Inserts and changes skip the check, since they take no classification away from a
        // parameter.
        if (kind == ukDelete)
            VerificarClassificacaoEmUso(*dsMestre->Connection(),
                                        dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
    };
    dsMestre->Open();
}

// A search that ends without a choice keeps the current filter. Choosing id 4 filters by
// "ParametroClassificacao.Id = 4".
void TFCadParemetroClassificacao::navMestreLocalizarClick()
{
    TParametroClassificacao c;
    if (GetBusca().ParametroClassificacao(c))
        Filtrar(dsMestre, QStringLiteral("ParametroClassificacao.Id = ") + QString::number(c.Id));
}

void VerificarClassificacaoEmUso(SqlConnection& Conexao, int Classificacao_Id)
{
    // One row is enough to refuse, so LIMIT 1 spares reading the others: ten parameters give the
    // same answer as one.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT ParametroClassificacao_ID FROM Parametro WHERE  ParametroClassificacao_ID = :Codigo LIMIT 1 FOR UPDATE)"),
                         {{"Codigo", Classificacao_Id}});
    // Raised from BeforeUpdate, the error comes before the row is deleted.
    if (!q->IsEmpty())
        RaiseError(QStringLiteral("Atenção! Essa classificação está no cadastro de parâmetros. Verificar e desvincular "
                                  "antes de continuar a exclusão"));
}

TFCadParemetroClassificacao* ExibirCadParemetroClassificacao()
{
    return ShowForm<TFCadParemetroClassificacao>(nullptr);
}
