/*
 * Edits customer classes on one page bound to dsMestre, and registers by name the openers that
 * other code can call. The constructor lays out the controls, whose field names must match those
 * Preparar describes. FormCreate then links the page to the dataset and calls Preparar, which
 * describes the query and opens it with no record selected. From there the search button narrows
 * the same dataset to one class.
 */
#include "uClassificacaoCliente.h"

#include "uAbridores.h"
#include "uAcessoAuditoriaLogLGPD.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uMenuPrincipal.h"
#include "uServicos.h"

#include <memory>

namespace classificacaoCliente {

// Shared by the four editable fields; Id takes the key and read-only flags instead.
const TKyMetaFieldFlags kClasseExigida = ffInsert | ffModify | ffHistory | ffRequired;

// The main menu reaches the audit access test through the shell's services.
class TAcessoAuditoriaLGPD : public IAcessoAuditoriaLGPD {
public:
    // The leading :: reaches the global function. Without it the name would resolve to this
    // method, which would call itself without end.
    bool PossuiAcessoAuditoriaLGPD() override { return ::PossuiAcessoAuditoriaLGPD(); }
};

} // namespace classificacaoCliente

TFCadClassificacaoCliente::TFCadClassificacaoCliente(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadClassificacaoCliente"));
    setWindowTitle(QStringLiteral("Classificação de clientes"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Classificação de clientes",
        .Subtitle = "Cadastro e manutenção de classificações que serão usadas para clientes.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 10, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição"},
            {.Kind = ckEdit, .Name = "edtJurosMensal", .Field = "JurosMensal", .Caption = "Juros mensal", .Width = 12},
            {.Kind = ckEdit, .Name = "edtCarenciaDias", .Field = "CarenciaDias", .Caption = "Carência (dias)",
             .Width = 12},
            {.Kind = ckCheckBox, .Name = "chkBloqueiaVPrazo", .Field = "BloqueiaVPrazo",
             .Caption = "Bloquear vendas a prazo"},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

// The page is linked to dsMestre, with paPost as its one action, before Preparar opens the
// dataset.
void TFCadClassificacaoCliente::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// The table is read under the alias Classificacao, which the origins, order and filters use, so
// UpdateTable repeats the bare table name for writing. The initial filter asks for a null key,
// which no stored class has, so the form opens empty. BloqueiaVPrazo starts at 0 in a new record.
void TFCadClassificacaoCliente::Preparar()
{
    TFBaseAssDB::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "PessoaClassificacaoCliente Classificacao", .UpdateTable = "PessoaClassificacaoCliente",
         .Filter = "Classificacao.Id IS NULL", .Order = "Classificacao.Id"},
        {
            {.FieldName = "Id", .Origin = "Classificacao.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "Classificacao.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .Flags = classificacaoCliente::kClasseExigida},
            {.FieldName = "JurosMensal", .Origin = "Classificacao.JurosMensal", .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00%", .DisplayLabel = "Juros mensal", .Flags = classificacaoCliente::kClasseExigida},
            {.FieldName = "CarenciaDias", .Origin = "Classificacao.CarenciaDias", .DataType = ftInteger,
             .DisplayLabel = "Carência (dias)", .Flags = classificacaoCliente::kClasseExigida},
            {.FieldName = "BloqueiaVPrazo", .Origin = "Classificacao.BloqueiaVPrazo", .DataType = ftInteger,
             .DisplayLabel = "Bloquear vendas a prazo", .DefaultValue = 0, .Flags = classificacaoCliente::kClasseExigida},
        });
    // clang-format on
    dsMestre->Open();
}

// A cancelled search leaves the current record in place. Otherwise the filter must use the alias
// set in Preparar: for Id 7 it reads "Classificacao.Id = 7".
void TFCadClassificacaoCliente::navMestreLocalizarClick()
{
    TClassificacaoCliente dados;
    if (GetBusca().ClassificacaoCliente(dados, false))
        Filtrar(dsMestre, QStringLiteral("Classificacao.Id = ") + QString::number(dados.Id));
}

TFCadClassificacaoCliente* ExibirCadClassificacaoCliente()
{
    return ShowForm<TFCadClassificacaoCliente>(nullptr);
}

// Callers find the openers by these exact strings, so renaming one here breaks its callers. The
// lambdas drop the form pointer ExibirCadClassificacaoCliente returns, and the access test object
// is handed over to the service registry, which owns it.
void RegistrarClassificacaoParceirosLGPD()
{
    RegistrarAbridor(QStringLiteral("ExibirCadClassificacaoCliente"), [] { ExibirCadClassificacaoCliente(); });
    RegistrarAbridor(QStringLiteral("ExibirAcessoAuditoriaLogLGPD"), [] { ExibirAcessoAuditoriaLogLGPD(); });
    TServico<IAcessoAuditoriaLGPD>::Registrar(std::make_unique<classificacaoCliente::TAcessoAuditoriaLGPD>());
}
