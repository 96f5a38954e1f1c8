/*
 * Moves numbered forms between an agency's own stock and its agents by updating ranges of
 * ProdutoIndividual rows, where a null agent stands for the agency itself. One query,
 * SFaixasAgente, gives the confirmation, the reversal and the receipt each item's range with the
 * agency and both agents. Confirming marks the numbers in transit while they stay with the origin
 * holder, reversing clears the mark, and the receipt hands them to the destination holder. The
 * automatic filling works earlier, replacing the items of a shipment that is still pending.
 */
#include "RemessaEstoqueAgente.h"

#include "EstoqueComum.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace remessaAgenteModelo {

// The items with the header's agency and agents, for the writes range by range.
const QString SFaixasAgente = QStringLiteral(R"(
        SELECT RemessaEstoqueAgenteItem.Produto_Id, RemessaEstoqueAgenteItem.NumeroInicial,
               RemessaEstoqueAgenteItem.NumeroFinal, RemessaEstoqueAgente.Seccionamento_Id,
               RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem, RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
          FROM RemessaEstoqueAgenteItem
          JOIN RemessaEstoqueAgente ON RemessaEstoqueAgente.Id = RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id
         WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :Id
         ORDER BY RemessaEstoqueAgenteItem.Id)");

// A null agent has to stay null on its way to the SQL: AsInteger alone would yield a number, which
// the null-safe comparison with the holder would not match to stock held by no one.
Variant pessoaOuNulo(const DataSet& q, const char* campo)
{
    const Field& f = q.FieldByName(campo);
    return f.IsNull() ? Variant() : Variant(f.AsInteger());
}

// Shared by the confirmation and the reversal, so both address the same numbers: the item's range,
// the agency and the origin holder. Origem carries an explicit ftInteger because a null Variant
// has no type of its own.
SqlBinds bindsAgentes(const DataSet& f)
{
    SqlBinds binds = estoque::BindsFaixa(f);
    binds.push_back({"Secao", f.FieldByName("Seccionamento_Id").AsInteger()});
    binds.push_back({"Origem", pessoaOuNulo(f, "Pessoa_Id_AgenteOrigem"), ftInteger});
    return binds;
}

} // namespace remessaAgenteModelo

using namespace remessaAgenteModelo;

// No extra header columns are asked for here, since the range query already brings the agency and
// both agents with every item.
TOperacoesRemessaAgente::TOperacoesRemessaAgente(SqlConnection& Conexao)
    : TBaseOperacoesRemessa(Conexao, "RemessaEstoqueAgente")
{
}

// Only an SQL expression, not a whole query: the statement it is placed in must have
// RemessaEstoqueAgenteItem, RemessaEstoqueAgente and Produto in scope under these very names.
QString TOperacoesRemessaAgente::sqlDisponivel() const
{
    return QStringLiteral(R"(Func_QtdProdutoDisponivel_Agente(RemessaEstoqueAgenteItem.Produto_Id, Produto.Consumivel,
                                                RemessaEstoqueAgenteItem.NumeroInicial,
                                                RemessaEstoqueAgenteItem.NumeroFinal,
                                                RemessaEstoqueAgente.Seccionamento_Id,
                                                RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem,
                                                RemessaEstoqueAgente.Pessoa_Id_AgenteDestino))");
}

QString TOperacoesRemessaAgente::sqlFaixas() const
{
    return SFaixasAgente;
}

// Returns how many numbers were put in transit. For a range 101 to 150 the full count is 50, both
// ends included; if one of them is already in transit, the update returns 49. The operator <=>
// also matches when both sides are null, so a shipment leaving the agency's own stock finds its
// rows, which a plain = would miss. With no destination agent the last conditions are left out, so
// used and cancelled numbers can go back to the agency.
std::int64_t TOperacoesRemessaAgente::transitarFaixa(const DataSet& Faixa, const TCabecalhoRemessa&)
{
    // The availability function's conditions in the update itself: a number taken by another
    // shipment after the checks leaves the count short and nothing stays written.
    return KyExecSQL(FConexao,
                     QStringLiteral(R"(
        UPDATE ProdutoIndividual
           SET EmTransito = 1
         WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
           AND Seccionamento_Id = :Secao AND Pessoa_Id_Funcionario <=> :Origem
           AND EmTransito = 0 AND Destruido = 0 AND Extraviado = 0)")
                         + (Faixa.FieldByName("Pessoa_Id_AgenteDestino").IsNull()
                                ? QString()
                                : QStringLiteral(" AND Utilizado = 0 AND Cancelado = 0")),
                     bindsAgentes(Faixa));
}

// The holder was not changed by the confirmation, so clearing EmTransito is enough to give the
// numbers back to the origin. The test on EmTransito = 1 leaves alone rows of the range that are
// not travelling.
void TOperacoesRemessaAgente::liberarFaixa(const DataSet& Faixa, const TCabecalhoRemessa&)
{
    KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual
           SET EmTransito = 0
         WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
           AND Seccionamento_Id = :Secao AND Pessoa_Id_Funcionario <=> :Origem AND EmTransito = 1)"),
              bindsAgentes(Faixa));
}

TFaixasRemessaAuto TOperacoesRemessaAgente::PreencherAutomatico(int RemessaEstoqueAgente_Id, TOpcaoImpressos Opcao,
                                                                const QDate& DataInicial, const QDate& DataFinal,
                                                                const std::function<void()>& Passo)
{
    const auto h = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Seccionamento.Codigo, RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
          FROM RemessaEstoqueAgente
          JOIN Seccionamento ON Seccionamento.Id = RemessaEstoqueAgente.Seccionamento_Id
         WHERE RemessaEstoqueAgente.Id = :Id)"),
                               {{"Id", RemessaEstoqueAgente_Id}});
    // The filling needs an origin agent: a shipment leaving the agency's own stock is refused with
    // the same message as an unknown id.
    if (h->IsEmpty() || h->FieldByName("Pessoa_Id_AgenteOrigem").IsNull())
        RaiseError(estoque::SNenhumRegistro);
    // An early refusal, ahead of the selection. It does not replace the check under the lock
    // below, because another workstation may confirm the shipment while the selection runs.
    VerificarNaoConfirmada(RemessaEstoqueAgente_Id);
    TParametrosRemessaAuto p;
    p.Origem_Codigo = h->FieldByName("Codigo").AsString();
    p.Agente_Id = h->FieldByName("Pessoa_Id_AgenteOrigem").AsInteger();
    p.Opcao = Opcao;
    p.DataInicial = DataInicial;
    p.DataFinal = DataFinal;
    // Selected before anything is deleted: finding nothing keeps the items as they were.
    const TFaixasRemessaAuto faixas = TSelecaoRemessaAuto(FConexao).Selecionar(p, Passo);
    if (faixas.empty())
        RaiseError(estoque::SNenhumRegistro);

    SqlTransaction tx(FConexao);
    // From here the header is locked and its state read afresh, so the items cannot be replaced
    // under a shipment confirmed in the meantime.
    verificarPendente(lerCabecalho(RemessaEstoqueAgente_Id, true));
    KyExecSQL(FConexao, QStringLiteral("DELETE FROM RemessaEstoqueAgenteItem WHERE RemessaEstoqueAgente_Id = :Id"),
              {{"Id", RemessaEstoqueAgente_Id}});
    KyMultiInsert ins(FConexao, QStringLiteral("INSERT INTO RemessaEstoqueAgenteItem (RemessaEstoqueAgente_Id,"
                                               " Produto_Id, NumeroInicial, NumeroFinal)"));
    for (const TFaixaRemessaAuto& f : faixas) {
        // Passo may raise to cancel. The commit is then never reached, so the deletion above is
        // undone along with the rows already added.
        if (Passo)
            Passo();
        ins.Add({RemessaEstoqueAgente_Id, f.Produto_Id, Variant(f.NumeroInicial), Variant(f.NumeroFinal)});
    }
    // Sent before the commit, so that the deletion and the new items take effect together.
    ins.Send();
    tx.commit();
    return faixas;
}

// True as soon as one item qualifies. If the receiver's lowest free number is 500 and the item
// starts at 301, then 500 > 301 and the answer is true; with a lowest of 200 it is false. A
// receiver with no free number of the product gives a null MIN, the comparison is not true and the
// item does not count.
bool TRecebimentoRemessaAgente::PossuiNumeracaoSuperior(int Remessa_Id)
{
    // The receiver's lowest free number of each product against the item's first number.
    return !KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM RemessaEstoqueAgenteItem
          JOIN RemessaEstoqueAgente ON RemessaEstoqueAgente.Id = RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id
         WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :Id
           AND RemessaEstoqueAgente.Pessoa_Id_AgenteDestino IS NOT NULL
           AND (SELECT MIN(ProdutoIndividual.Numero)
                  FROM ProdutoIndividual
                 WHERE ProdutoIndividual.Produto_Id = RemessaEstoqueAgenteItem.Produto_Id
                   AND ProdutoIndividual.Seccionamento_Id = RemessaEstoqueAgente.Seccionamento_Id
                   AND ProdutoIndividual.Pessoa_Id_Funcionario = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
                   AND ProdutoIndividual.Utilizado = 0 AND ProdutoIndividual.Cancelado = 0
                   AND ProdutoIndividual.EmTransito = 0 AND ProdutoIndividual.Destruido = 0
                   AND ProdutoIndividual.Extraviado = 0) > RemessaEstoqueAgenteItem.NumeroInicial
         LIMIT 1)"),
                     {{"Id", Remessa_Id}})
                .isNull();
}

void TRecebimentoRemessaAgente::MovimentarNumeros(int Remessa_Id)
{
    estoque::PorFaixa(
        FConexao, SFaixasAgente, Remessa_Id,
        [this](const DataSet& f) {
            SqlBinds binds = estoque::BindsFaixa(f);
            // A null destination agent is written as it is, which leaves the numbers with no
            // holder, in the agency's own stock.
            binds.push_back({"Destino", pessoaOuNulo(f, "Pessoa_Id_AgenteDestino"), ftInteger});
            binds.push_back({"Secao", f.FieldByName("Seccionamento_Id").AsInteger()});
            binds.push_back({"Origem", pessoaOuNulo(f, "Pessoa_Id_AgenteOrigem"), ftInteger});
            return KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET Pessoa_Id_Funcionario = :Destino, EmTransito = 0
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Secao AND Pessoa_Id_Funcionario <=> :Origem AND EmTransito = 1)"),
                             binds);
        },
        estoque::SAlteradosNoServidor);
}
