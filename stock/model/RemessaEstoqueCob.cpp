/*
 * Sends numbered forms from a stock point to a collector and receives them at the destination
 * stock point. Confirming puts the free numbers in transit under the collector's name, or under no
 * one's while he is unknown; NomearCobrador can fill him in later, on the header and on the
 * travelling numbers alike. The receipt insists on a named collector, then moves the numbers to
 * the destination and clears their holder. Until that receipt the numbers stay at the origin stock
 * point, which is how the reversal, the naming and the receipt find them.
 */
#include "RemessaEstoqueCob.h"

#include "EstoqueComum.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

// The columns listed here are the ones the methods below read from the header through Coluna; a
// method that needs another one has to have it added to this list.
TOperacoesRemessaCob::TOperacoesRemessaCob(SqlConnection& Conexao)
    : TBaseOperacoesRemessa(Conexao, "RemessaEstoqueCob", "Seccionamento_Id_Origem, Pessoa_Id_Cobrador")
{
}

// One trip is enough to pass; a shipment with none is refused.
void TOperacoesRemessaCob::verificarAntesDosItens(int RemessaEstoqueCob_Id)
{
    if (KyScalar(FConexao,
                 QStringLiteral("SELECT 1 FROM RemessaEstoqueCobViagem WHERE RemessaEstoqueCob_Id = :Id LIMIT 1"),
                 {{"Id", RemessaEstoqueCob_Id}})
            .isNull())
        RaiseError(estoque::SFaltaViagens);
}

QString TOperacoesRemessaCob::sqlDisponivel() const
{
    return QStringLiteral(R"(Func_QtdProdutoDisponivel_Cobrador(RemessaEstoqueCobItem.Produto_Id, Produto.Consumivel,
                                                  RemessaEstoqueCobItem.NumeroInicial,
                                                  RemessaEstoqueCobItem.NumeroFinal,
                                                  RemessaEstoqueCob.Seccionamento_Id_Origem))");
}

std::int64_t TOperacoesRemessaCob::transitarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c)
{
    // The collector's availability in the update itself: nothing taken since the checks.
    SqlBinds binds = estoque::BindsFaixa(Faixa);
    // May be null while no collector is named, hence the explicit ftInteger. The numbers then
    // travel with EmTransito = 1 and no holder, the very state NomearCobrador searches for.
    binds.push_back({"Cobrador", c.Coluna("Pessoa_Id_Cobrador"), ftInteger});
    binds.push_back({"Origem", c.Coluna("Seccionamento_Id_Origem").toInt()});
    return KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual
           SET EmTransito = 1, Pessoa_Id_Funcionario = :Cobrador
         WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
           AND Seccionamento_Id = :Origem AND Pessoa_Id_Funcionario IS NULL
           AND Utilizado = 0 AND Cancelado = 0 AND Destruido = 0 AND EmTransito = 0 AND Extraviado = 0)"),
                     binds);
}

// The holder is deliberately not part of the condition: the collector may have been named at the
// confirmation, named later or not at all. Setting him to NULL restores the earlier state, since
// the confirmation takes only numbers without a holder.
void TOperacoesRemessaCob::liberarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c)
{
    SqlBinds binds = estoque::BindsFaixa(Faixa);
    binds.push_back({"Origem", c.Coluna("Seccionamento_Id_Origem").toInt()});
    KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual
           SET EmTransito = 0, Pessoa_Id_Funcionario = NULL
         WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
           AND Seccionamento_Id = :Origem AND EmTransito = 1)"),
              binds);
}

// False for an id that does not exist as well as for a shipment with a collector. Read without the
// lock, so the answer may be outdated by the time it is used; NomearCobrador checks again for
// itself.
bool TOperacoesRemessaCob::SemCobrador(int RemessaEstoqueCob_Id)
{
    const TCabecalhoRemessa c = lerCabecalho(RemessaEstoqueCob_Id, false);
    return c.Existe && c.Coluna("Pessoa_Id_Cobrador").isNull();
}

// Header, audit entry and numbers change in one transaction, so an error at any step leaves the
// shipment without a collector. The order of the checks decides the message: a received shipment
// that already names a collector reports that it cannot be altered, not that it was received.
void TOperacoesRemessaCob::NomearCobrador(int RemessaEstoqueCob_Id, int Pessoa_Id_Cobrador)
{
    SqlTransaction tx(FConexao);
    const TCabecalhoRemessa c = lerCabecalho(RemessaEstoqueCob_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Coluna("Pessoa_Id_Cobrador").isNull())
        RaiseError(estoque::SNaoPermitidoAlterar);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    // The audit call takes its keys from a query, so the single shipment id is wrapped in a SELECT
    // that returns just that one key.
    KyAuditarAlteracaoEmLote(FConexao, QStringLiteral("RemessaEstoqueCob"), QStringLiteral("Pessoa_Id_Cobrador"),
                             ftInteger, QString::number(Pessoa_Id_Cobrador),
                             QStringLiteral("SELECT :KyRemessa AS Chave"), {{"KyRemessa", RemessaEstoqueCob_Id}});
    // Conditional on none named, behind the lock, so a second workstation names no one.
    if (KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE RemessaEstoqueCob SET Pessoa_Id_Cobrador = :Cobrador
         WHERE Id = :Id AND Pessoa_Id_Cobrador IS NULL AND DataRecebimento IS NULL)"),
                  {{"Cobrador", Pessoa_Id_Cobrador}, {"Id", RemessaEstoqueCob_Id}})
        != 1)
        RaiseError(estoque::SAlteradosNoServidor);
    // A shipment still pending holds no numbers yet; a confirmed one's in transit pass to him.
    estoque::PorFaixa(FConexao, sqlFaixas(), RemessaEstoqueCob_Id, [&](const DataSet& f) {
        // Only travelling numbers without a holder are touched. No refusal message is passed here,
        // unlike in the receipt, because a pending shipment rightly updates no rows.
        SqlBinds binds = estoque::BindsFaixa(f);
        binds.push_back({"Cobrador", Pessoa_Id_Cobrador});
        binds.push_back({"Origem", c.Coluna("Seccionamento_Id_Origem").toInt()});
        return KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET Pessoa_Id_Funcionario = :Cobrador
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Origem AND EmTransito = 1 AND Pessoa_Id_Funcionario IS NULL)"),
                         binds);
    });
    tx.commit();
}

// The base's refusals come first, so their messages take precedence over the missing collector.
void TRecebimentoRemessaCob::VerificarRemessa(int Remessa_Id)
{
    TBaseRecebimentoRemessa::VerificarRemessa(Remessa_Id);
    if (KyScalar(FConexao, QStringLiteral("SELECT Pessoa_Id_Cobrador FROM RemessaEstoqueCob WHERE Id = :Id"),
                 {{"Id", Remessa_Id}})
            .isNull())
        RaiseError(QStringLiteral("É obrigatório informar o cobrador para receber esta remessa."));
}

// Opens no transaction of its own. Each range must still be in transit at the origin; passing
// SAlteradosNoServidor makes a range that has changed since then refuse the receipt. One update
// changes stock point, holder and transit mark together, so no number is ever at the destination
// still marked as travelling.
void TRecebimentoRemessaCob::MovimentarNumeros(int Remessa_Id)
{
    estoque::PorFaixa(
        FConexao, QStringLiteral(R"(
        SELECT RemessaEstoqueCobItem.Produto_Id, RemessaEstoqueCobItem.NumeroInicial, RemessaEstoqueCobItem.NumeroFinal,
               RemessaEstoqueCob.Seccionamento_Id_Origem, RemessaEstoqueCob.Seccionamento_Id_Destino
          FROM RemessaEstoqueCobItem
          JOIN RemessaEstoqueCob ON RemessaEstoqueCob.Id = RemessaEstoqueCobItem.RemessaEstoqueCob_Id
         WHERE RemessaEstoqueCobItem.RemessaEstoqueCob_Id = :Id
         ORDER BY RemessaEstoqueCobItem.Id)"),
        Remessa_Id,
        [this](const DataSet& f) {
            // The collector is not compared here: VerificarRemessa has the task of requiring one,
            // and the numbers are recognised by origin and transit alone.
            SqlBinds binds = estoque::BindsFaixa(f);
            binds.push_back({"Destino", f.FieldByName("Seccionamento_Id_Destino").AsInteger()});
            binds.push_back({"Origem", f.FieldByName("Seccionamento_Id_Origem").AsInteger()});
            return KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET Seccionamento_Id = :Destino, Pessoa_Id_Funcionario = NULL, EmTransito = 0
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Origem AND EmTransito = 1)"),
                             binds);
        },
        estoque::SAlteradosNoServidor);
}
