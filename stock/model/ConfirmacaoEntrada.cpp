/*
 * Confirms a stock entry by turning its items' number ranges into one ProdutoIndividual row per
 * number and stamping the header. Verificar raises an error for an unfit header, while the three
 * list methods only read and return ranges through a shared reader. Confirmar locks the header,
 * repeats the header checks and the search for stored numbers, then inserts, updates the inventory
 * where a parameter asks, stamps and audits in one transaction. It returns stored numbers as a
 * list and raises other failures, so callers must look at the result as well as catch. It does not
 * consult the package and ticket lists.
 */
#include "ConfirmacaoEntrada.h"

#include "ChavePassagem.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "uParametro.h"

#include <algorithm>

namespace {

// Starts with a line break so that it can follow any select list directly. The inner join drops an
// item whose product row is missing, and each query adds its own WHERE on the entry.
const QString SItensEntrada = QStringLiteral(R"(
          FROM EntradaEstoqueItem
          JOIN Produto ON Produto.Id = EntradaEstoqueItem.Produto_Id)");

// Runs a query whose only bind is the entry's Id and copies its rows in query order. NumeroInicial
// and NumeroFinal must be in the select list, while the text columns may be absent.
TItensConfirmacao lerItens(SqlConnection& c, const QString& sql, int id)
{
    const auto q = KyOpenQuery(c, sql, {{"Id", id}});
    TItensConfirmacao r;
    for (q->First(); !q->Eof(); q->Next()) {
        // The item queries select no Empresa, Modelo or Serie, unlike the ticket query, so a
        // missing column becomes an empty string instead of an error.
        const auto texto = [&](const char* nome) {
            const Field* f = q->FindField(QLatin1String(nome));
            return f ? f->AsString() : QString();
        };
        r.push_back({texto("Codigo"), texto("Descricao"), texto("Empresa"), texto("Modelo"), texto("Serie"),
                     q->FieldByName("NumeroInicial").AsInt64(), q->FieldByName("NumeroFinal").AsInt64()});
    }
    return r;
}

} // namespace

TConfirmacaoEntrada::TConfirmacaoEntrada(SqlConnection& Conexao) : FConexao(Conexao) {}

// Runs without a lock, so its answer can be out of date by the time the user confirms; Confirmar
// tests the same conditions again on the locked row.
void TConfirmacaoEntrada::Verificar(int EntradaEstoque_Id)
{
    // ComItens is a column rather than a join, so an entry without items still returns its row and
    // gets its own message instead of the one for a missing entry.
    const auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT EntradaEstoque.Confirmada,
               EXISTS(SELECT 1 FROM EntradaEstoqueItem WHERE EntradaEstoqueItem.EntradaEstoque_Id = EntradaEstoque.Id)
                 AS ComItens
          FROM EntradaEstoque
         WHERE EntradaEstoque.Id = :Id)"),
                               {{"Id", EntradaEstoque_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    if (q->FieldByName("Confirmada").AsInteger() != 0)
        RaiseError(estoque::SJaConfirmado);
    if (q->FieldByName("ComItens").AsInteger() == 0)
        RaiseError(estoque::SSemItens);
}

// Lists the items whose range breaks a package, by the shared SQL rule over the package's quantity
// and divisibility. The inner join on Embalagem leaves out products that have no package.
TItensConfirmacao TConfirmacaoEntrada::ForaDePacotesInteiros(int EntradaEstoque_Id)
{
    return lerItens(FConexao,
                    QStringLiteral(R"(
        SELECT Produto.Codigo, Produto.Descricao, EntradaEstoqueItem.NumeroInicial, EntradaEstoqueItem.NumeroFinal)")
                        + SItensEntrada + QStringLiteral(R"(
          JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id
         WHERE EntradaEstoqueItem.EntradaEstoque_Id = :Id
           AND )")
                        + estoque::SqlForaDePacotesInteiros(QStringLiteral("EntradaEstoqueItem.NumeroInicial"),
                                                            QStringLiteral("EntradaEstoqueItem.NumeroFinal"),
                                                            QStringLiteral("Embalagem.Quantidade"),
                                                            QStringLiteral("Embalagem.Divisivel"))
                        + QStringLiteral(R"(
         ORDER BY EntradaEstoqueItem.Id)"),
                    EntradaEstoque_Id);
}

// Lists each item that has at least one number already stored for its product, whichever entry or
// stock point holds it. The row carries the item's whole range, not the numbers that collide: an
// item 1 to 500 with only 37 stored comes back once, as 1 to 500.
TItensConfirmacao TConfirmacaoEntrada::NumerosExistentes(int EntradaEstoque_Id)
{
    return lerItens(FConexao,
                    QStringLiteral(R"(
        SELECT Produto.Codigo, Produto.Descricao, EntradaEstoqueItem.NumeroInicial, EntradaEstoqueItem.NumeroFinal)")
                        + SItensEntrada + QStringLiteral(R"(
         WHERE EntradaEstoqueItem.EntradaEstoque_Id = :Id
           AND EXISTS(SELECT 1
                        FROM ProdutoIndividual
                       WHERE ProdutoIndividual.Produto_Id = EntradaEstoqueItem.Produto_Id
                         AND ProdutoIndividual.Numero BETWEEN EntradaEstoqueItem.NumeroInicial
                                                          AND EntradaEstoqueItem.NumeroFinal)
         ORDER BY EntradaEstoqueItem.Id)"),
                    EntradaEstoque_Id);
}

// Lists the tickets already registered inside the items' ranges, joined into consecutive runs.
// Within an item, the ticket number minus its row number stays constant while numbers follow each
// other: 100, 101 and 105 give 99, 99 and 102, hence the runs 100 to 101 and 105 to 105. Ordering
// by the text key numbers the rows correctly only because the keys are zero-filled. Grouping by
// item keeps runs of different items apart.
TItensConfirmacao TConfirmacaoEntrada::PassagensRegistradas(int EntradaEstoque_Id)
{
    // The stored keys are zero-filled numbers of ten digits: the range compared as text stays on
    // the ticket key's index.
    return lerItens(FConexao,
                    QStringLiteral(R"(
        SELECT Bilhetes.Codigo, Bilhetes.Descricao, Bilhetes.Empresa, Bilhetes.Modelo, Bilhetes.Serie,
               MIN(Bilhetes.Numero) AS NumeroInicial, MAX(Bilhetes.Numero) AS NumeroFinal
          FROM (SELECT EntradaEstoqueItem.Id AS Item_Id, Produto.Codigo, Produto.Descricao,
                       PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie,
                       CAST(MVDQA50.Bilhete AS UNSIGNED) AS Numero,
                       CAST(MVDQA50.Bilhete AS UNSIGNED)
                         - ROW_NUMBER() OVER (PARTITION BY EntradaEstoqueItem.Id ORDER BY MVDQA50.Bilhete) AS Ilha)")
                        + SItensEntrada
                        + QStringLiteral(R"(
                  JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
                  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
                  JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
                  JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
                  JOIN RoDaz.MVDQA50
                    ON MVDQA50.Codigo = %1
                   AND MVDQA50.Modelo = %2
                   AND MVDQA50.Serie = %3
                   AND MVDQA50.Bilhete BETWEEN %4 AND %5
                 WHERE EntradaEstoqueItem.EntradaEstoque_Id = :Id
                   AND ProdutoImpresso.Tipo = 'Passagem') AS Bilhetes
         GROUP BY Bilhetes.Item_Id, Bilhetes.Ilha, Bilhetes.Codigo, Bilhetes.Descricao, Bilhetes.Empresa,
                  Bilhetes.Modelo, Bilhetes.Serie
         ORDER BY Bilhetes.Item_Id, MIN(Bilhetes.Numero))")
                              .arg(SqlChavePassagemEmpresa(QStringLiteral("PessoaEmpresa.Codigo")),
                                   SqlChavePassagemModelo(QStringLiteral("ModeloImpresso.Codigo")),
                                   SqlChavePassagemSerie(QStringLiteral("SerieImpresso.Codigo")),
                                   SqlChavePassagemBilhete(QStringLiteral("EntradaEstoqueItem.NumeroInicial")),
                                   SqlChavePassagemBilhete(QStringLiteral("EntradaEstoqueItem.NumeroFinal"))),
                    EntradaEstoque_Id);
}

// Confirmada is true only after the commit; otherwise Existentes holds the items that stopped it.
// Passo, when given, is called after each insert step with the transaction still open and the
// header locked, so slow work there keeps other workstations waiting.
TConfirmacaoEntrada::TResultado TConfirmacaoEntrada::Confirmar(int EntradaEstoque_Id,
                                                               const std::function<void()>& Passo)
{
    // Must be opened before the locking read, since FOR UPDATE holds the row only until its
    // transaction ends.
    SqlTransaction tx(FConexao);
    // The entry under lock: a second workstation waits here and then finds it confirmed.
    const auto entrada = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Confirmada, Seccionamento_Id
          FROM EntradaEstoque
         WHERE Id = :Id
           FOR UPDATE)"),
                                     {{"Id", EntradaEstoque_Id}});
    if (entrada->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    if (entrada->FieldByName("Confirmada").AsInteger() != 0)
        RaiseError(estoque::SJaConfirmado);
    const int secao = entrada->FieldByName("Seccionamento_Id").AsInteger();
    const QString secaoCodigo =
        KyScalar(FConexao, QStringLiteral("SELECT Codigo FROM Seccionamento WHERE Id = :Id"), {{"Id", secao}})
            .toString();

    TResultado r;
    // The lock covers this entry's header only, so another entry can still store the same numbers
    // after this search; the duplicate key handler below deals with that case. Nothing has been
    // written yet, so returning here leaves the entry as it was.
    r.Existentes = NumerosExistentes(EntradaEstoque_Id);
    if (!r.Existentes.empty())
        return r;
    const QString gerarInventario = TParametro(&FConexao).AsString(QStringLiteral("SeccGeraInventarioEstoque"));
    // The test for an empty code is needed because QString::contains finds an empty string in any
    // text, which would turn the inventory on for a stock point without a code.
    const bool inventario = !secaoCodigo.isEmpty() && gerarInventario.contains(secaoCodigo);

    // Numerado decides only whether the inventory procedure runs; the numbers are inserted for
    // every item.
    struct Item {
        int Produto_Id;
        long long Inicial, Final;
        bool Numerado;
    };
    std::vector<Item> itens;
    {
        const auto q = KyOpenQuery(FConexao,
                                   QStringLiteral(R"(
            SELECT EntradaEstoqueItem.Produto_Id, EntradaEstoqueItem.NumeroInicial, EntradaEstoqueItem.NumeroFinal,
                   Produto.Numerado)") + SItensEntrada
                                       + QStringLiteral(R"(
             WHERE EntradaEstoqueItem.EntradaEstoque_Id = :Id
             ORDER BY EntradaEstoqueItem.Id)"),
                                   {{"Id", EntradaEstoque_Id}});
        for (q->First(); !q->Eof(); q->Next())
            itens.push_back({q->FieldByName("Produto_Id").AsInteger(), q->FieldByName("NumeroInicial").AsInt64(),
                             q->FieldByName("NumeroFinal").AsInt64(), q->FieldByName("Numerado").AsInteger() != 0});
    }
    // Without this an entry with no items would be stamped as confirmed with no numbers in stock.
    if (itens.empty())
        RaiseError(estoque::SSemItens);

    // Every number of an item in a few set-based statements, the numbers drawn from the server's
    // sequence tables rather than built, sent and parsed as rows of text. The bounds are integers
    // the program computed.
    try {
        for (const Item& item : itens)
            for (long long de = item.Inicial; de <= item.Final; de += NumerosPorPasso) {
                // Both bounds are inclusive, hence the minus one, and the last step is cut at the
                // item's end. With a step of 1000, a range 1 to 2500 is inserted as 1 to 1000,
                // 1001 to 2000 and 2001 to 2500.
                const long long ate = std::min(item.Final, de + NumerosPorPasso - 1);
                // The bounds are part of the sequence table's name, which cannot be a bind, so
                // they go into the text while the other values are bound.
                KyExecSQL(FConexao,
                          QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, EntradaEstoque_Id, "
                                         "Seccionamento_Id, Numero) SELECT :Produto_Id, :Entrada_Id, :Secao_Id, seq"
                                         " FROM seq_%1_to_%2")
                              .arg(de)
                              .arg(ate),
                          {{"Produto_Id", item.Produto_Id}, {"Entrada_Id", EntradaEstoque_Id}, {"Secao_Id", secao}});
                if (Passo)
                    Passo();
            }
    } catch (const ESqlError& e) {
        // Only a duplicate key inside a transaction opened here is turned into a list. When the
        // transaction belongs to the caller, undoing it is not this method's decision, so the
        // error goes up.
        if (e.ErrorCode() != ErrorDuplicateKey || !tx.owns())
            throw;
        // Another entry's numbers were stored after the check: this one's rows go and its items
        // that meet them are listed, read past the other's commit.
        tx.rollback();
        r.Existentes = NumerosExistentes(EntradaEstoque_Id);
        // No stored number explains the duplicate, as when two items of this same entry overlap,
        // so the original error is raised rather than a refusal with an empty list.
        if (r.Existentes.empty())
            throw;
        return r;
    }

    // Runs after all the inserts and inside the same transaction, once per item with its full
    // range rather than per step.
    if (inventario)
        for (const Item& item : itens)
            if (item.Numerado)
                KyExecSQL(FConexao,
                          QStringLiteral("CALL Proc_SeccionamentoInventario('Entrada', :Seccionamento_Id, :Produto_Id,"
                                         " :NumeroInicial, :NumeroFinal)"),
                          {{"Seccionamento_Id", secao},
                           {"Produto_Id", item.Produto_Id},
                           {"NumeroInicial", Variant(item.Inicial)},
                           {"NumeroFinal", Variant(item.Final)}});

    // The server's moment, read once, stamps the entry and dates nothing else.
    const TDateTime agora = KyScalar(FConexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    KyExecSQL(FConexao,
              QStringLiteral("UPDATE EntradaEstoque SET Confirmada = 1, DataEntrada = :Data, HoraEntrada = :Hora"
                             " WHERE Id = :Id"),
              {{"Data", agora.datePart(), ftDate}, {"Hora", agora.timePart(), ftTime}, {"Id", EntradaEstoque_Id}});
    // The audit calls take the keys as a query with its binds; this one yields just the entry's Id
    // and serves all three fields.
    const QString chave = QStringLiteral("SELECT :KyEntrada AS Chave");
    const SqlBinds binds = {{"KyEntrada", EntradaEstoque_Id}};
    const QString entidade = QStringLiteral("EntradaEstoque");
    // The audit is written before the commit, so the stamp and its trail are stored together. The
    // values are the same ones given to the UPDATE, as text, with date and time taken from the
    // single reading of the clock.
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"), chave,
                             binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("DataEntrada"), ftDate, DateToStr(agora), chave, binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("HoraEntrada"), ftTime, TimeToStr(agora), chave, binds);
    tx.commit();
    // Set after the commit, so a commit that raises an error never leaves a result that says
    // confirmed.
    r.Confirmada = true;
    return r;
}
