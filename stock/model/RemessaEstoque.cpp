/*
 * Adds to the shared shipment engine what is particular to a shipment between two stock points:
 * the header's rules, the replacement of its items, the check for used numbers, the moves in and
 * out of transit and the ledger calls. The base's confirmation and reversal reach transitarFaixa
 * and liberarFaixa range by range, then aposConfirmar or aposEstornar, which lead through
 * inventariar to the origin's ledger. A number in transit keeps its origin and only has EmTransito
 * set. GeraInventario and GerarInventario also serve the receipt, for the destination.
 */
#include "RemessaEstoque.h"

#include "EstoqueComum.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "uParametro.h"

// The column list is what the base reads with the header under the lock. transitarFaixa and
// inventariar ask for Seccionamento_Id_Origem by name, and Coluna gives NULL for a column left out
// here.
TOperacoesRemessa::TOperacoesRemessa(SqlConnection& Conexao)
    : TBaseOperacoesRemessa(Conexao, "RemessaEstoque", "Seccionamento_Id_Origem, Seccionamento_Id_Destino")
{
}

// Returns the first refusal with the field to focus, or nullopt when the header is accepted.
// Permission, lot number and an administrative origin are demanded only of a shipment to a depot.
std::optional<TFalhaCampo> TOperacoesRemessa::VerificarCabecalho(const QString& Origem_Codigo,
                                                                 const QString& Destino_Codigo, const QString& Lote,
                                                                 bool PodeEnviarDeposito)
{
    if (Origem_Codigo == Destino_Codigo)
        return TFalhaCampo{QStringLiteral("Origem_Codigo"),
                           QStringLiteral("'Origem' e 'Destino' não podem ser iguais.")};
    const QString tipo = KyScalar(FConexao, QStringLiteral("SELECT Tipo FROM Seccionamento WHERE Codigo = :Codigo"),
                                  {{"Codigo", Destino_Codigo}})
                             .toString();
    // Any destination type other than a depot ends the check here as accepted; letter case is
    // ignored.
    if (tipo.compare(QStringLiteral("Depósito"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (!PodeEnviarDeposito)
        return TFalhaCampo{QStringLiteral("Destino_Codigo"),
                           QStringLiteral("Usuário sem permissão para enviar remessa de estoque para depósito.")};
    if (Lote.trimmed().isEmpty())
        return TFalhaCampo{QStringLiteral("Lote"), Format(estoque::SCampoEmBranco, {QStringLiteral("Nº do lote")})};
    const Variant adm =
        KyScalar(FConexao, QStringLiteral("SELECT Administrativo FROM Seccionamento WHERE Codigo = :Codigo"),
                 {{"Codigo", Origem_Codigo}});
    if (adm.toInt() == 0)
        return TFalhaCampo{QStringLiteral("Origem_Codigo"),
                           Format(QStringLiteral("O seccionamento %s não é administrativo."), {Origem_Codigo})};
    return std::nullopt;
}

TItensRemessa TOperacoesRemessa::ComUtilizados(int RemessaEstoque_Id)
{
    // A garage or department of the administration takes used forms back; any other place not.
    const Variant isento = KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM RemessaEstoque
          JOIN Seccionamento ON Seccionamento.Id = RemessaEstoque.Seccionamento_Id_Destino
         WHERE RemessaEstoque.Id = :Id AND Seccionamento.Administrativo <> 0
           AND Seccionamento.Tipo IN ('Garagem', 'Departamento'))"),
                                    {{"Id", RemessaEstoque_Id}});
    // A row means the destination is exempt, so there is nothing to list, whatever the items hold.
    if (!isento.isNull())
        return {};
    // The text goes between the helper's columns and its joins, hence the leading comma. Used
    // numbers are counted against the shipment's origin, whose column comes from the header those
    // joins bring in.
    TItensRemessa itens = lerItens(sqlColunasItem() + QStringLiteral(R"(,
               Func_QtdProdutoUtilizado(RemessaEstoqueItem.Produto_Id, RemessaEstoqueItem.NumeroInicial,
                                        RemessaEstoqueItem.NumeroFinal, RemessaEstoque.Seccionamento_Id_Origem)
                   AS QtdOutra)") + sqlJuncoesItem()
                                       + QStringLiteral(" WHERE RemessaEstoqueItem.RemessaEstoque_Id = :Id"
                                                        " ORDER BY RemessaEstoqueItem.Id"),
                                   RemessaEstoque_Id);
    // One item with used numbers returns the whole list: counts of 0, 3 and 0 give all three
    // items, and the caller tells them apart by QtdOutra. An empty result means no refusal.
    for (const TItemRemessa& i : itens)
        if (i.QtdOutra > 0)
            return itens;
    return {};
}

bool TOperacoesRemessa::GeraInventario(const QString& Seccionamento_Codigo)
{
    // An empty code has to be ruled out first, because a search for empty text succeeds in any
    // string and would turn the ledger on.
    return !Seccionamento_Codigo.isEmpty()
           && TParametro(&FConexao)
                  .AsString(QStringLiteral("SeccGeraInventarioEstoque"))
                  .contains(Seccionamento_Codigo);
}

// Calls the procedure once per item whose product is numbered; other products are left out by the
// statement. It opens no transaction, so when called from a receipt, confirmation or reversal its
// effects stand or fall with that operation.
void TOperacoesRemessa::GerarInventario(int RemessaEstoque_Id, const QString& Tipo, int Seccionamento_Id)
{
    const auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT RemessaEstoqueItem.Produto_Id, RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal
          FROM RemessaEstoqueItem
          JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
         WHERE RemessaEstoqueItem.RemessaEstoque_Id = :Id AND Produto.Numerado <> 0
         ORDER BY RemessaEstoqueItem.Id)"),
                               {{"Id", RemessaEstoque_Id}});
    for (q->First(); !q->Eof(); q->Next())
        KyExecSQL(FConexao,
                  QStringLiteral("CALL Proc_SeccionamentoInventario(:Tipo, :Seccionamento_Id, :Produto_Id,"
                                 " :NumeroInicial, :NumeroFinal)"),
                  {{"Tipo", Tipo},
                   {"Seccionamento_Id", Seccionamento_Id},
                   {"Produto_Id", q->FieldByName("Produto_Id").AsInteger()},
                   {"NumeroInicial", Variant(q->FieldByName("NumeroInicial").AsInt64())},
                   {"NumeroFinal", Variant(q->FieldByName("NumeroFinal").AsInt64())}});
}

bool TOperacoesRemessa::DestinoNaoInformatizado(int RemessaEstoque_Id)
{
    return KyScalar(FConexao, QStringLiteral(R"(
        SELECT Seccionamento.Informatizado
          FROM RemessaEstoque
          JOIN Seccionamento ON Seccionamento.Id = RemessaEstoque.Seccionamento_Id_Destino
         WHERE RemessaEstoque.Id = :Id)"),
                    {{"Id", RemessaEstoque_Id}})
               .toInt()
           == 0;
}

void TOperacoesRemessa::SubstituirItens(int RemessaEstoque_Id, const std::vector<TFaixa>& Faixas,
                                        const std::function<void()>& Passo)
{
    SqlTransaction tx(FConexao);
    // The lock comes before the delete: a confirmation on another workstation has either finished,
    // and is refused here, or waits until the new items are in place.
    verificarPendente(lerCabecalho(RemessaEstoque_Id, true));
    KyExecSQL(FConexao, QStringLiteral("DELETE FROM RemessaEstoqueItem WHERE RemessaEstoque_Id = :Id"),
              {{"Id", RemessaEstoque_Id}});
    // The old items are already gone, so each range is checked only against those inserted before
    // it. For one product, 100-109 followed by 105-120 fails at the second, and without the commit
    // the old items remain. An empty Faixas leaves the shipment without items.
    for (const TFaixa& f : Faixas) {
        // Runs before each range is written; an exception thrown from it also leaves before the
        // commit.
        if (Passo)
            Passo();
        VerificarItem(RemessaEstoque_Id, 0, f.Produto_Id, f.NumeroInicial, f.NumeroFinal);
        KyExecSQL(FConexao, QStringLiteral(R"(
            INSERT INTO RemessaEstoqueItem (RemessaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)
            VALUES (:Remessa, :Produto, :Inicial, :Final))"),
                  {{"Remessa", RemessaEstoque_Id},
                   {"Produto", f.Produto_Id},
                   {"Inicial", Variant(f.NumeroInicial)},
                   {"Final", Variant(f.NumeroFinal)}});
    }
    tx.commit();
}

QString TOperacoesRemessa::sqlDisponivel() const
{
    // Only an expression, placed by the base in its own item query, so it may name just the tables
    // that query joins: the item, Produto and the header.
    return QStringLiteral(R"(Func_QtdProdutoDisponivel_Agencia(RemessaEstoqueItem.Produto_Id, Produto.Consumivel,
                                                 RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal,
                                                 RemessaEstoque.Seccionamento_Id_Origem))");
}

std::int64_t TOperacoesRemessa::transitarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c)
{
    // Each range goes in transit only where every one of its numbers is still free at the origin:
    // a number another shipment took after the checks leaves the count short.
    SqlBinds binds = estoque::BindsFaixa(Faixa);
    binds.push_back({"Origem", c.Coluna("Seccionamento_Id_Origem").toInt()});
    // The result is the count the base compares with the range's size: if one number of 100 to 109
    // is already in transit, 9 rows change instead of 10 and the confirmation is refused.
    return KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual
           SET EmTransito = 1
         WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
           AND Seccionamento_Id = :Origem AND EmTransito = 0)"),
                     binds);
}

// Clearing the flag is enough to give the numbers back, since confirmation never changed their
// Seccionamento_Id.
void TOperacoesRemessa::liberarFaixa(const DataSet& Faixa, const TCabecalhoRemessa&)
{
    // Item by item, each range on the numbers' key.
    KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual
           SET EmTransito = 0
         WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final AND EmTransito = 1)"),
              estoque::BindsFaixa(Faixa));
}

void TOperacoesRemessa::inventariar(int RemessaEstoque_Id, const QString& Tipo, const TCabecalhoRemessa& c)
{
    const int origem = c.Coluna("Seccionamento_Id_Origem").toInt();
    const QString codigo =
        KyScalar(FConexao, QStringLiteral("SELECT Codigo FROM Seccionamento WHERE Id = :Id"), {{"Id", origem}})
            .toString();
    // The setting lists codes while the procedure takes an id, which is why the origin's code is
    // read first.
    if (GeraInventario(codigo))
        GerarInventario(RemessaEstoque_Id, Tipo, origem);
}

void TOperacoesRemessa::aposConfirmar(int Id, const TCabecalhoRemessa& c)
{
    // Runs once the numbers are in transit: they leave the origin now, while the destination's
    // entry waits for the receipt.
    inventariar(Id, QStringLiteral("Saída"), c);
}

void TOperacoesRemessa::aposEstornar(int Id, const TCabecalhoRemessa& c)
{
    // An entry at the origin offsets the exit written at confirmation. The destination needs
    // nothing, because a shipment already received cannot be reversed.
    inventariar(Id, QStringLiteral("Entrada"), c);
}
