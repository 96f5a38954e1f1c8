/*
 * Builds one SQL query over printed ticket forms from interchangeable text fragments and folds its
 * ordered rows into ranges of consecutive numbers. Both public functions choose a date test, put
 * it into the ticket and write-off conditions, wrap the result in the common stock query and hand
 * it to the range builder. The fragments are tied together by table aliases and named binds, so
 * renaming an alias or a bind in one place means changing it in the others.
 */
#include "ItensPendentes.h"

#include "ChavePassagem.h"
#include "DataModuleImpressoSql.h"
#include "KyQuery.h"
#include "SqlConnection.h"

namespace itensPendentes {

// The forms of one section's stock, used or cancelled and not in transit, with the codes the
// ranges show; %1 is the further condition, ordered so that consecutive numbers meet.
QString ConsultaFormas(const QString& Condicao)
{
    // Faixas reads these columns by position, 0 to 5, so their order is part of the contract. The
    // .arg binds only to the last literal, leaving the shared joins untouched, and the parentheses
    // around %1 keep an OR in the condition from escaping the agency and transit tests.
    return QStringLiteral("SELECT Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,"
                          " PessoaEmpresa.Codigo AS Empresa_Codigo, TRIM(ModeloImpresso.Codigo) AS Modelo_Codigo,"
                          " TRIM(SerieImpresso.Codigo) AS Serie_Codigo, ProdutoIndividual.Numero"
                          " FROM ProdutoIndividual JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id")
           + SProdutoImpressoJoins
           + QStringLiteral(" JOIN Seccionamento Estoque ON Estoque.Id = ProdutoIndividual.Seccionamento_Id"
                            " WHERE ProdutoImpresso.Tipo = 'Passagem' AND Estoque.Codigo = :Agencia"
                            " AND (ProdutoIndividual.Utilizado = 1 OR ProdutoIndividual.Cancelado = 1)"
                            " AND COALESCE(ProdutoIndividual.EmTransito, 0) = 0 AND (%1)"
                            " ORDER BY Produto.Codigo, PessoaEmpresa.Codigo, ModeloImpresso.Codigo,"
                            " SerieImpresso.Codigo, ProdutoIndividual.Numero")
                 .arg(Condicao);
}

// The ticket of the legacy record printed on the form, sold in the period of %1.
QString Utilizada(const QString& Periodo)
{
    // Periodo brings its own operator and binds, as in "Venda <= :Limite". EXISTS yields the form
    // once however many tickets match.
    return QStringLiteral("ProdutoIndividual.Utilizado = 1 AND EXISTS (SELECT 1 FROM RoDaz.MVDQA50 Passagem"
                          " WHERE Passagem.Codigo = PessoaEmpresa.Codigo AND Passagem.Modelo = %1"
                          " AND Passagem.Serie = %2 AND Passagem.Bilhete = %3 AND Passagem.Venda %4)")
        .arg(SqlChavePassagemModelo(QStringLiteral("ModeloImpresso.Codigo")),
             SqlChavePassagemSerie(QStringLiteral("SerieImpresso.Codigo")),
             SqlChavePassagemBilhete(QStringLiteral("ProdutoIndividual.Numero")), Periodo);
}

// A confirmed write-off for cancelling that covers the form, never reversed, dated as %1.
QString BaixadaCancelada(const QString& Periodo, const QString& Secao)
{
    // A write-off item from 100 to 150 covers form 120 of the same product. Secao is placed right
    // after the date test, so a text given there must begin with AND.
    return QStringLiteral("ProdutoIndividual.Cancelado = 1 AND EXISTS (SELECT 1 FROM BaixaEstoque Baixa"
                          " JOIN BaixaEstoqueItem BaixaItem ON BaixaItem.BaixaEstoque_Id = Baixa.Id"
                          " WHERE Baixa.Confirmada = 1 AND Baixa.Motivo = 'Cancelamento'"
                          " AND BaixaItem.Produto_Id = ProdutoIndividual.Produto_Id"
                          " AND ProdutoIndividual.Numero BETWEEN BaixaItem.NumeroInicial AND BaixaItem.NumeroFinal"
                          " AND Baixa.DataBaixa %1 %2 AND NOT EXISTS (SELECT 1 FROM EstornoBaixaEstoque Estorno"
                          " WHERE Estorno.BaixaEstoque_Id = Baixa.Id))")
        .arg(Periodo, Secao);
}

// Needs the rows in ConsultaFormas order, since each is compared with the last range only. Numbers
// 101, 102, 105 give 101-102 and 105-105; no rows give an empty vector.
std::vector<TFaixaImpresso> Faixas(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds, bool MesmoProduto)
{
    std::vector<TFaixaImpresso> faixas;
    auto q = KyOpenQuery(Conexao, Sql, Binds);
    for (q->First(); !q->Eof(); q->Next()) {
        const qint64 numero = q->FieldAt(5).AsInt64();
        const QString produto = q->FieldAt(0).AsString();
        if (!faixas.empty() && faixas.back().NumeroFinal + 1 == numero
            && (!MesmoProduto || faixas.back().Produto_Codigo == produto)) {
            // Only the end moves: the range keeps the product, company, model and series of its
            // first form.
            faixas.back().NumeroFinal = numero;
            continue;
        }
        faixas.push_back({produto, q->FieldAt(1).AsString(), q->FieldAt(2).AsString(), q->FieldAt(3).AsString(),
                          q->FieldAt(4).AsString(), numero, numero});
    }
    return faixas;
}

} // namespace itensPendentes

using namespace itensPendentes;

std::vector<TFaixaImpresso> ItensEmPoderDoAgente(SqlConnection& Conexao, const QString& Agencia,
                                                 const QString& CodigoZVD, TDateTime De, TDateTime Ate)
{
    const QString periodo = QStringLiteral("BETWEEN :De AND :Ate");
    // The agent code resolves to the employee row with the lowest Id, then to every person sharing
    // that row's Codigo; an unknown code matches no form. Utilizado = 0 makes a form both used and
    // cancelled count through its ticket alone.
    const QString condicao =
        QStringLiteral("ProdutoIndividual.Pessoa_Id_Funcionario IN (SELECT Detentor.Pessoa_Id FROM PessoaFuncionario"
                       " Detentor WHERE Detentor.Codigo = (SELECT Agente.Codigo FROM PessoaFuncionario Agente"
                       " WHERE Agente.CodigoZVD = :CodigoZVD ORDER BY Agente.Id LIMIT 1)) AND ((%1) OR"
                       " (ProdutoIndividual.Utilizado = 0 AND %2))")
            .arg(Utilizada(periodo), BaixadaCancelada(periodo, QString()));
    return Faixas(Conexao, ConsultaFormas(condicao),
                  {{"Agencia", Agencia.trimmed()}, {"CodigoZVD", CodigoZVD.trimmed()}, {"De", De}, {"Ate", Ate}},
                  false);
}

std::vector<TFaixaImpresso> ItensNaoConferidos(SqlConnection& Conexao, const QString& Empresa, const QString& Agencia,
                                               TDateTime Limite)
{
    const QString periodo = QStringLiteral("<= :Limite");
    // Here a form both used and cancelled can qualify by either branch, and the write-off must
    // belong to the section whose stock holds the form.
    const QString condicao =
        QStringLiteral("PessoaEmpresa.Codigo = :Empresa AND ((%1) OR (%2))")
            .arg(Utilizada(periodo),
                 BaixadaCancelada(periodo,
                                  QStringLiteral("AND Baixa.Seccionamento_Id = ProdutoIndividual.Seccionamento_Id")));
    // With true, product A ending at 200 and product B starting at 201 stay two ranges.
    return Faixas(Conexao, ConsultaFormas(condicao),
                  {{"Agencia", Agencia.trimmed()}, {"Empresa", Empresa.trimmed()}, {"Limite", Limite}}, true);
}
