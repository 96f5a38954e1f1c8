/*
 * Ships a single pouch, itself a numbered row of ProdutoIndividual, from one stock point to
 * another. Product, number and origin taken from the header identify that row in every step: the
 * availability check, the confirmation, the reversal and the receipt. The pouch stays at the
 * origin while in transit, and only Receber changes its stock point.
 */
#include "RemessaMalote.h"

#include "EstoqueComum.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

namespace remessaMaloteModelo {

// The pouch's number as its row keeps it; a number that is not one matches no row.
Variant numeroMalote(const QString& s)
{
    // Spaces around the number are dropped, so " 1234 " gives 1234, while "12A" or an empty text
    // gives -1.
    bool ok = false;
    const long long n = s.trimmed().toLongLong(&ok);
    return ok ? Variant(n) : Variant(-1LL);
}

} // namespace remessaMaloteModelo

using remessaMaloteModelo::numeroMalote;

// These four columns are the ones bindsMalote and Receber read from the header through Coluna.
TOperacoesRemessaMalote::TOperacoesRemessaMalote(SqlConnection& Conexao)
    : TBaseOperacoesRemessa(Conexao, "RemessaMalote",
                            "Seccionamento_Id_Origem, Seccionamento_Id_Destino, Produto_Id, NumeroMalote")
{
}

// A trip id of 0 counts as not filled in. The comparison ignores case, so "ÔNIBUS" with trip 0
// fails too, while another kind of shipment passes with or without a trip. An empty result means
// the header passes.
std::optional<TFalhaCampo> TOperacoesRemessaMalote::VerificarCabecalho(const QString& TipoEnvio, int Viagem_Id)
{
    if (TipoEnvio.compare(QStringLiteral("Ônibus"), Qt::CaseInsensitive) == 0 && Viagem_Id == 0)
        return TFalhaCampo{QStringLiteral("Viagem_Id"), Format(estoque::SCampoEmBranco, {QStringLiteral("Viagem")})};
    return std::nullopt;
}

SqlBinds TOperacoesRemessaMalote::bindsMalote(const TCabecalhoRemessa& c)
{
    return {{"Produto", c.Coluna("Produto_Id").toInt()},
            {"Numero", numeroMalote(c.Coluna("NumeroMalote").toString())},
            {"Origem", c.Coluna("Seccionamento_Id_Origem").toInt()}};
}

// Being used rules out only a consumable product: a pouch with Consumivel 0 and Utilizado 1 may
// travel again, one with Consumivel 1 and Utilizado 1 may not. This is a check ahead of time
// without a lock; transitar repeats the same conditions when it writes, so the two must be changed
// together.
bool TOperacoesRemessaMalote::MaloteDisponivel(int RemessaMalote_Id)
{
    return !KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM ProdutoIndividual
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
         WHERE ProdutoIndividual.Produto_Id = :Produto AND ProdutoIndividual.Numero = :Numero
           AND ProdutoIndividual.Seccionamento_Id = :Origem AND ProdutoIndividual.Pessoa_Id_Funcionario IS NULL
           AND ProdutoIndividual.Destruido = 0 AND ProdutoIndividual.EmTransito = 0
           AND NOT (Produto.Consumivel <> 0 AND ProdutoIndividual.Utilizado <> 0)
         LIMIT 1)"),
                     bindsMalote(lerCabecalho(RemessaMalote_Id, false)))
                .isNull();
}

// No row updated means the pouch is not free, and the raised error stops the confirmation.
void TOperacoesRemessaMalote::transitar(int, const TCabecalhoRemessa& c)
{
    // The availability's conditions in the update: a pouch another shipment took is not free.
    if (KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
           SET ProdutoIndividual.EmTransito = 1
         WHERE ProdutoIndividual.Produto_Id = :Produto AND ProdutoIndividual.Numero = :Numero
           AND ProdutoIndividual.Seccionamento_Id = :Origem AND ProdutoIndividual.Pessoa_Id_Funcionario IS NULL
           AND ProdutoIndividual.Destruido = 0 AND ProdutoIndividual.EmTransito = 0
           AND NOT (Produto.Consumivel <> 0 AND ProdutoIndividual.Utilizado <> 0))"),
                  bindsMalote(c))
        < 1)
        RaiseError(estoque::SMaloteIndisponivel);
}

// Touches the pouch only while it is in transit at the origin, so one already received elsewhere
// is not affected.
void TOperacoesRemessaMalote::liberar(int, const TCabecalhoRemessa& c)
{
    KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual SET EmTransito = 0
         WHERE Produto_Id = :Produto AND Numero = :Numero AND Seccionamento_Id = :Origem AND EmTransito = 1)"),
              bindsMalote(c));
}

void TOperacoesRemessaMalote::Receber(int RemessaMalote_Id)
{
    SqlTransaction tx(FConexao);
    const TCabecalhoRemessa c = lerCabecalho(RemessaMalote_Id, true);
    // Checked on the header just read under the lock, so of two workstations receiving the same
    // shipment the second finds it already received.
    verificarEmTransito(c);
    SqlBinds binds = bindsMalote(c);
    binds.push_back({"Destino", c.Coluna("Seccionamento_Id_Destino").toInt()});
    if (KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual SET Seccionamento_Id = :Destino, EmTransito = 0
         WHERE Produto_Id = :Produto AND Numero = :Numero AND Seccionamento_Id = :Origem AND EmTransito = 1)"),
                  binds)
        < 1)
        RaiseError(estoque::SAlteradosNoServidor);
    // Stamped only after the pouch has moved and before the commit, so a header marked as received
    // always goes with a pouch at its destination.
    RegistrarRecebimento(RemessaMalote_Id);
    tx.commit();
}
