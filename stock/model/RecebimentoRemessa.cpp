/*
 * Receives a stock shipment: cuts its item ranges into runs of equal lost state for display and
 * later, in one transaction, checks them again, copies the items, moves the numbers and stamps the
 * header. The runs from CarregarItens go out to the caller and come back to Receber, which loads
 * them anew and refuses when the two lists differ. The base builds its table names from FTabela
 * and leaves the moving of numbers to each kind, while the state checks and the stamp go through a
 * TBaseOperacoesRemessa made for the call. The RemessaEstoque kind also writes the destination's
 * ledger where a parameter asks for it.
 */
#include "RecebimentoRemessa.h"

#include "EstoqueComum.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "RemessaEstoque.h"
#include "SqlTransaction.h"

#include <set>

// FConexao is a reference and FTabela keeps the bare pointer, so the connection and the name's
// characters must outlive the object; a string literal does. The name is spliced into SQL text, so
// it has to be a fixed table name.
TBaseRecebimentoRemessa::TBaseRecebimentoRemessa(SqlConnection& Conexao, const QString& SeccDestino_Codigo,
                                                 const char* Tabela)
    : FConexao(Conexao), FSeccDestino_Codigo(SeccDestino_Codigo), FTabela(Tabela)
{
}

QString TBaseRecebimentoRemessa::SqlItens() const
{
    const QString tabela = QLatin1String(FTabela);
    // The arg call fills %1 only in the literal, since the two helpers already return finished
    // text. An override has to keep the bind :Remessa_Id, which CarregarItens supplies, and a
    // fixed item order, because Receber compares two loads position by position.
    return estoque::SqlColunasItem(tabela) + estoque::SqlJuncoesItem(tabela)
           + QStringLiteral(R"(
         WHERE %1Item.%1_Id = :Remessa_Id
         ORDER BY %1Item.Id)")
                 .arg(tabela);
}

void TBaseRecebimentoRemessa::VerificarRemessa(int Remessa_Id)
{
    // Inside the receipt's transaction the lock keeps a second receipt or a reversal waiting.
    TBaseOperacoesRemessa(FConexao, FTabela).VerificarEmTransito(Remessa_Id);
}

void TBaseRecebimentoRemessa::GravarItensRecebidos(int Remessa_Id)
{
    // The rows come from the item table, not from the runs shown: an item displayed as three runs
    // still gives one row, its lost numbers included.
    KyExecSQL(FConexao,
              QStringLiteral(R"(
        INSERT INTO %1ItemRec (%1Item_Id, NumeroInicial, NumeroFinal)
        SELECT Id, NumeroInicial, NumeroFinal
          FROM %1Item
         WHERE %1_Id = :Id
         ORDER BY Id)")
                  .arg(QLatin1String(FTabela)),
              {{"Id", Remessa_Id}});
}

void TBaseRecebimentoRemessa::RegistrarRecebimento(int Remessa_Id)
{
    TBaseOperacoesRemessa(FConexao, FTabela).RegistrarRecebimento(Remessa_Id);
}

TFaixasRecebimento TBaseRecebimentoRemessa::CarregarItens(int Remessa_Id)
{
    TFaixasRecebimento r;
    const auto itens = KyOpenQuery(FConexao, SqlItens(), {{"Remessa_Id", Remessa_Id}});
    // Looked up once for all rows; it is null when the kind's statement has no DataValidade
    // column, and the runs then keep an invalid QDate.
    const Field* validade = itens->FindField(QStringLiteral("DataValidade"));
    // Only an item with a lost number has more than one run: the others are one run, not lost.
    std::set<int> comExtraviados;
    {
        const QString tabela = QLatin1String(FTabela);
        const auto q = KyOpenQuery(FConexao,
                                   QStringLiteral(R"(
        SELECT Id
          FROM %1Item
         WHERE %1_Id = :Remessa_Id AND Func_QtdProdutoExtraviado(Produto_Id, NumeroInicial, NumeroFinal) > 0)")
                                       .arg(tabela),
                                   {{"Remessa_Id", Remessa_Id}});
        for (q->First(); !q->Eof(); q->Next())
            comExtraviados.insert(q->FieldByName("Id").AsInteger());
    }
    // The numbers of the range where the lost state changes from the one before (the first run
    // takes the state of the range's first number, not lost when it has no row): one query per
    // item with a lost number, whose rows are the runs' first numbers.
    const auto mudancas = KyReadQuery(FConexao, QStringLiteral(R"(
        SELECT Mudanca.Numero, Mudanca.Estado
          FROM (SELECT Numero, Extraviado <> 0 AS Estado,
                       COALESCE(LAG(Extraviado <> 0) OVER (ORDER BY Numero), Primeiro.Estado) AS Anterior
                  FROM ProdutoIndividual
                  JOIN (SELECT COALESCE((SELECT Extraviado <> 0 FROM ProdutoIndividual
                                          WHERE Produto_Id = :Produto AND Numero = :Inicial), 0) AS Estado) AS Primeiro
                 WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final) AS Mudanca
         WHERE Mudanca.Estado <> Mudanca.Anterior
         ORDER BY Mudanca.Numero)"));
    for (itens->First(); !itens->Eof(); itens->Next()) {
        TFaixaRecebimento base;
        base.Id = itens->FieldByName("Id").AsInteger();
        base.Produto_Id = itens->FieldByName("Produto_Id").AsInteger();
        base.Codigo = itens->FieldByName("Codigo").AsString();
        base.Descricao = itens->FieldByName("Descricao").AsString();
        base.Empresa = itens->FieldByName("Empresa").AsString();
        base.Modelo = itens->FieldByName("Modelo").AsString();
        base.Serie = itens->FieldByName("Serie").AsString();
        if (validade && !validade->IsNull())
            base.DataValidade = validade->AsDateTime().toQDate();
        const long long a = itens->FieldByName("NumeroInicial").AsInt64();
        const long long f = itens->FieldByName("NumeroFinal").AsInt64();
        if (!comExtraviados.contains(base.Id)) {
            base.NumeroInicial = a;
            base.NumeroFinal = f;
            base.Extraviado = false;
            r.push_back(std::move(base));
            continue;
        }
        // The statement is prepared once and bound again for each item with a lost number; it has
        // to be closed before the next item's turn.
        mudancas->bind({{"Produto", base.Produto_Id}, {"Inicial", Variant(a)}, {"Final", Variant(f)}});
        mudancas->Open();
        // The first run's state is the opposite of the first change's (the range's own when none).
        bool s = mudancas->IsEmpty() ? KyScalar(FConexao,
                                                QStringLiteral("SELECT Extraviado FROM ProdutoIndividual"
                                                               " WHERE Produto_Id = :P AND Numero = :N"),
                                                {{"P", base.Produto_Id}, {"N", Variant(a)}})
                                               .toInt()
                                           != 0
                                     : mudancas->FieldByName("Estado").AsInteger() == 0;
        // inicio is the first number of the run still open and s its state. For 100 to 109 with
        // 103 and 104 lost, the rows are 103 (lost) and 105 (not lost), so s starts as not lost
        // and the runs come out as 100-102, 103-104 lost and 105-109.
        long long inicio = a;
        // Copies base instead of moving it, as one item may close several runs; inicio is captured
        // by reference, so each call sees its current value.
        const auto fechar = [&](long long fim, bool estado) {
            TFaixaRecebimento faixa = base;
            faixa.NumeroInicial = inicio;
            faixa.NumeroFinal = fim;
            faixa.Extraviado = estado;
            r.push_back(std::move(faixa));
        };
        for (mudancas->First(); !mudancas->Eof(); mudancas->Next()) {
            const long long n = mudancas->FieldByName("Numero").AsInt64();
            // A change on the open run's own first number would close an empty run ending at n -
            // 1, before its start; then only the state is replaced.
            if (n > inicio)
                fechar(n - 1, s);
            s = mudancas->FieldByName("Estado").AsInteger() != 0;
            inicio = n;
        }
        mudancas->Close();
        // No change row marks the end of the range, so the last run is closed here. With no
        // changes at all this is the item's only run, from a to f.
        fechar(f, s);
    }
    return r;
}

// Serves both as the check before the receipt and as the first step of Receber. The tests on the
// list come first, so an empty or wholly lost selection is refused without a query; a single run
// that is not lost is enough to go on.
void TBaseRecebimentoRemessa::VerificarSelecao(int Remessa_Id, const TFaixasRecebimento& Mostradas)
{
    if (Remessa_Id <= 0 || Mostradas.empty())
        RaiseError(estoque::SNenhumRegistro);
    bool disponivel = false;
    for (const TFaixaRecebimento& f : Mostradas)
        disponivel = disponivel || !f.Extraviado;
    if (!disponivel)
        RaiseError(estoque::SNenhumDisponivel);
    VerificarRemessa(Remessa_Id);
}

void TBaseRecebimentoRemessa::Receber(int Remessa_Id, const TFaixasRecebimento& Mostradas)
{
    // Opened before the checks because the header's lock lasts only as long as the transaction; a
    // refusal further down leaves without reaching the commit.
    SqlTransaction tx(FConexao);
    VerificarSelecao(Remessa_Id, Mostradas);
    // Compares every field of every run, in order, so Mostradas must be the full list from
    // CarregarItens, neither filtered nor sorted. If 103 was marked lost after 100-109 was shown
    // as one run, the new load has three runs and the receipt is refused.
    if (CarregarItens(Remessa_Id) != Mostradas)
        RaiseError(estoque::SAlteradosNoServidor);
    if (PossuiNumeracaoSuperior(Remessa_Id))
        RaiseError(QStringLiteral("Você já possui uma remessa de estoque do mesmo produto!\rO Número do bilhete à "
                                  "receber é menor que o seu atual disponível!"));
    GravarItensRecebidos(Remessa_Id);
    MovimentarNumeros(Remessa_Id);
    RegistrarRecebimento(Remessa_Id);
    tx.commit();
}

QString TRecebimentoRemessaEstoque::SqlItens() const
{
    // The left joins keep items whose product has no company, model or series. An inner join would
    // hide them from the runs, although MovimentarNumeros would still move their numbers.
    return QStringLiteral(R"(
        SELECT RemessaEstoqueItem.Id, RemessaEstoqueItem.Produto_Id, Produto.Codigo, Produto.Descricao,
               PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie,
               RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal, RemessaEstoqueItem.DataValidade
          FROM RemessaEstoqueItem
          JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE RemessaEstoqueItem.RemessaEstoque_Id = :Remessa_Id
         ORDER BY RemessaEstoqueItem.Id)");
}

void TRecebimentoRemessaEstoque::MovimentarNumeros(int Remessa_Id)
{
    const auto itens = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT RemessaEstoqueItem.Produto_Id, RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal,
               RemessaEstoque.Seccionamento_Id_Destino
          FROM RemessaEstoqueItem
          JOIN RemessaEstoque ON RemessaEstoque.Id = RemessaEstoqueItem.RemessaEstoque_Id
         WHERE RemessaEstoqueItem.RemessaEstoque_Id = :Id
         ORDER BY RemessaEstoqueItem.Id)"),
                                   {{"Id", Remessa_Id}});
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const long long inicial = itens->FieldByName("NumeroInicial").AsInt64();
        const long long final_ = itens->FieldByName("NumeroFinal").AsInt64();
        // EmTransito = 1 in the condition makes each matched row a changed one, so the count is
        // exactly the numbers this item took out of transit. The origin is replaced by the
        // destination only here; until the receipt the numbers still belong to the origin.
        const std::int64_t n = KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET Seccionamento_Id = :Destino, EmTransito = 0
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final AND EmTransito = 1)"),
                                         {{"Destino", itens->FieldByName("Seccionamento_Id_Destino").AsInteger()},
                                          {"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                                          {"Inicial", Variant(inicial)},
                                          {"Final", Variant(final_)}});
        // Both ends belong to the range: 100 to 109 must give 10. A count of 9 means a number is
        // missing or no longer in transit, and the error undoes the items already moved along with
        // the receipt copy.
        if (n != final_ - inicial + 1)
            RaiseError(estoque::SAlteradosNoServidor);
    }
}

void TRecebimentoRemessaEstoque::RegistrarRecebimento(int Remessa_Id)
{
    // The stamp goes first, so a shipment already received is refused before any ledger entry is
    // made.
    TBaseRecebimentoRemessa::RegistrarRecebimento(Remessa_Id);
    TOperacoesRemessa remessa(FConexao);
    if (remessa.GeraInventario(FSeccDestino_Codigo)) {
        const int destino =
            KyScalar(FConexao, QStringLiteral("SELECT Seccionamento_Id_Destino FROM RemessaEstoque WHERE Id = :Id"),
                     {{"Id", Remessa_Id}})
                .toInt();
        // The entry goes to the destination read from the shipment's header; FSeccDestino_Codigo
        // only decides whether there is one. The matching exit of the origin was written at
        // confirmation.
        remessa.GerarInventario(Remessa_Id, QStringLiteral("Entrada"), destino);
    }
}
