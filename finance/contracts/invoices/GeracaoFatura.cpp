/*
 * Finds the contracts of one type that are due for invoicing, prices what they owe and bills them
 * in one run. ContratosAFaturar and RequisicoesAFaturar read the candidates for a list, both built
 * on the eligibility rule in sqlElegiveis, so contract totals and requisition rows come from the
 * same set. GerarFaturas runs the contract search again under locks, numbers and inserts the
 * invoices, reads their ids back, then adds the items and the titles whose amounts DividirParcelas
 * splits. The order matters: locks before reading, invoices before the rows that carry their ids,
 * and the commit last.
 */
#include "GeracaoFatura.h"

#include "Contratos.h"
#include "Faturas.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

#include <QHash>
#include <QMap>

#include <set>

namespace geracaoFatura {

const QString SHistoricoGerado = QStringLiteral("Título gerado automaticamente.");

// The eligible requisitions of the due contracts of the type :Tipo (the ids of a contract list
// when given): normal, checked, on no invoice that is not cancelled, and old enough under "A cada
// x dias"; juncao joins more tables to each (Elegivel, ContratoElegivel) and fim ends the statement.
QString sqlElegiveis(const QString& contratos, const QString& colunas = QStringLiteral("Elegivel.Id"),
                     const QString& juncao = {}, const QString& fim = {})
{
    // The four texts go into a single arg call, which replaces the markers in one pass, so a
    // percent sign inside an inserted text is not taken for a marker. An empty contratos drops the
    // contract filter and the whole type is searched. An invoice with a null status still holds
    // its requisition, since null is compared as an empty text. Only the "A cada x dias" age is
    // tested here; the fixed date and the day of the month are tested in ContratosAFaturar.
    return QStringLiteral(R"(SELECT %2 FROM Requisicao AS Elegivel
  JOIN Contrato AS ContratoElegivel ON ContratoElegivel.Id = Elegivel.Contrato_Id%3
 WHERE ContratoElegivel.TipoContrato = :Tipo AND ContratoElegivel.StatusContrato IN ('Aprovado', 'Finalizado')
   %1
   AND Elegivel.Situacao = 'Normal' AND Elegivel.Conferida = 1
   AND NOT EXISTS (SELECT 1 FROM FaturaItem JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id
                    WHERE FaturaItem.Requisicao_Id = Elegivel.Id AND IFNULL(Fatura.StatusFatura, '') <> 'Cancelada')
   AND (IFNULL(ContratoElegivel.OpcaoFaturamento, '') <> 'A cada x dias'
        OR DATEDIFF(NOW(), Elegivel.DataEmissao) >= IFNULL(ContratoElegivel.DiasFatRequisicao, 0))%4)")
        .arg(contratos.isEmpty() ? QString()
                                 : QStringLiteral("AND ContratoElegivel.Id IN (") + contratos + QLatin1Char(')'),
             colunas, juncao, fim);
}

// Each due contract's requisitions summed in one pass over them and their items, by the value rule
// of SqlValoresRequisicoes: a requisition with items is worth its items and the agency fee per unit,
// one without them its tickets (looked up only for those); their count and ids, in id order and
// ended by a '.'. The ids are held to 512 characters, which keeps the derived table in memory (a
// longer text is a BLOB there, and the table goes to disk): a list cut short lacks its '.'.
QString sqlValoresContratos(const QString& contratos)
{
    // The item join repeats a requisition once per item, hence DISTINCT in the count and in the id
    // list, while the sum needs every row. With a fee of 1.00, items of 3 × 10.00 and 2 × 5.00 add
    // (30 + 3) + (10 + 2) = 45.00. A requisition without items gives a single row with a null
    // ValorItem.Id, so its ticket value is added exactly once.
    static const QString colunas =
        QStringLiteral("Elegivel.Contrato_Id,\n  SUM(IF(ValorItem.Id IS NULL, ")
        + SqlValorRequisicaoSemItens(QStringLiteral("Elegivel.Id"))
        + QStringLiteral(", ValorItem.Valor * ValorItem.Quantidade"
                         " + ValorItem.Quantidade * IFNULL(ContratoElegivel.TaxaAgenciamento, 0))) AS Valor,"
                         "\n  COUNT(DISTINCT Elegivel.Id) AS NRequisicoes,"
                         "\n  CAST(CONCAT(GROUP_CONCAT(DISTINCT Elegivel.Id ORDER BY Elegivel.Id), '.') AS CHAR(512))"
                         " AS Requisicoes");
    // It has to be a LEFT JOIN: an inner one would drop the requisitions without items, and with
    // them their value and their place in the count.
    return sqlElegiveis(
        contratos, colunas,
        QStringLiteral("\n  LEFT JOIN RequisicaoItem AS ValorItem ON ValorItem.Requisicao_Id = Elegivel.Id"),
        QStringLiteral("\n GROUP BY Elegivel.Contrato_Id"));
}

// Ids written in as whole numbers: a run of thousands of contracts goes without a marker and a
// bound value each (a statement of thousands of parameters).
template <typename Ids> QString listaIds(const Ids& ids)
{
    // An empty collection gives an empty text, which sqlElegiveis reads as "no contract filter"
    // but which would be a syntax error inside a bare IN (). Callers that write the IN themselves
    // must have at least one id.
    QString r;
    r.reserve(qsizetype(ids.size()) * 8);
    for (const int id : ids) {
        if (!r.isEmpty())
            r += QStringLiteral(", ");
        r += QString::number(id);
    }
    return r;
}

// N × M / D rounded to a whole number, halves away from zero (D > 0).
std::int64_t produtoArredondado(std::int64_t N, std::int64_t M, std::int64_t D)
{
    // The product of two 64-bit numbers can pass 64 bits, so it is held in 128 until the division
    // has brought it down.
    const __int128 p = __int128(N) * M;
    const __int128 q = p / D;
    const __int128 r = p % D;
    // Division truncates toward zero and the remainder takes the sign of p, so its size is
    // compared with half of D. For 5 / 2, q is 2 and r is 1, 2 × 1 >= 2, giving 3; for -5 / 2, q
    // is -2 and the result is -3.
    if (2 * (r < 0 ? -r : r) >= D)
        return std::int64_t(p < 0 ? q - 1 : q + 1);
    return std::int64_t(q);
}

} // namespace geracaoFatura

// One row per due contract, ordered by client name, priced from its eligible requisitions; a
// contract with none falls out through the join with Req. "Data Fixa" is due once one of its dates
// has passed and "Dia x de cada mês" once the day is reached, while "A cada x dias" depends on the
// age of each requisition. Percentages of a type other than "Fatura" count as 0: requisitions of
// 1000.00 with 10% increase and 5% discount, both "Fatura", give 1000 × 1.10 × 0.95 = 1045.00.
std::vector<TContratoAFaturar> ContratosAFaturar(SqlConnection& Conexao, const TFiltroGeracaoFatura& Filtro)
{
    // A blank filter is bound as null, which the ":X IS NULL OR" conditions take as no
    // restriction. Tipo is used both in the outer query and in the subquery of eligible
    // requisitions, and the two must agree.
    SqlBinds binds = {{"Tipo", Filtro.Tipo},
                      {"Empresa", Filtro.Empresa_Codigo.trimmed().isEmpty() ? Variant::null()
                                                                            : Variant(Filtro.Empresa_Codigo.trimmed())},
                      {"Responsavel", Filtro.Responsavel_Codigo.trimmed().isEmpty()
                                          ? Variant::null()
                                          : Variant(Filtro.Responsavel_Codigo.trimmed())},
                      {"Cliente", Filtro.Cliente_Id > 0 ? Variant(Filtro.Cliente_Id) : Variant::null()}};
    const QString contratos = geracaoFatura::listaIds(Filtro.Contratos);
    // "Data fixa" is compared as the database compares text, without regard to letter case.
    const QString sql = QStringLiteral(R"(SELECT Contrato.Id AS Contrato_Id, Contrato.Numero AS Contrato_Numero,
       Contrato.TipoContrato AS Contrato_Tipo, CAST(Contrato.TipoContrato AS UNSIGNED) AS TipoOrdem,
       Cliente.Id AS Cliente_Id, Cliente.NomeUsual AS Cliente_Nome, Empresa.Id AS Empresa_Id,
       PessoaEmpresa.Codigo AS Empresa_Codigo, Contrato.Seccionamento_Id_Responsavel AS Responsavel_Id,
       PlanoPagto.Id AS PlanoPagto_Id, PlanoPagto.Descricao AS PlanoPagto_Descricao,
       TipoDocumento.Id AS TipoDocumento_Id, TipoDocumento.Descricao AS TipoDocumento_Descricao,
       ROUND(Req.Valor
             * ((IF(Contrato.TipoAcrescimo = 'Fatura', CAST(IFNULL(Contrato.Acrescimo, 0) AS DECIMAL(9,4)), 0) + 100) / 100)
             * ((100 - IF(Contrato.TipoDesconto = 'Fatura', CAST(IFNULL(Contrato.Desconto, 0) AS DECIMAL(9,4)), 0)) / 100),
             2) AS Valor_Fatura,
       Contrato.OpcaoFaturamento, Req.NRequisicoes, Req.Requisicoes
  FROM Contrato
  JOIN Pessoa AS Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  JOIN Pessoa AS Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id AND IFNULL(PessoaEmpresa.Codigo, '') <> ''
  JOIN PlanoPagto ON PlanoPagto.Id = Contrato.PlanoPagto_Id
  JOIN Seccionamento AS Responsavel ON Responsavel.Id = Contrato.Seccionamento_Id_Responsavel
  JOIN TipoDocumento ON TipoDocumento.Id = Contrato.TipoDocumento_Id
  JOIN (%1) AS Req ON Req.Contrato_Id = Contrato.Id
 WHERE Contrato.TipoContrato = :Tipo AND Contrato.StatusContrato IN ('Aprovado', 'Finalizado')
   AND IFNULL(Contrato.OpcaoFaturamento, '') <> ''
   AND (:Empresa IS NULL OR PessoaEmpresa.Codigo = :Empresa)
   AND (:Responsavel IS NULL OR Responsavel.Codigo = :Responsavel)
   AND (:Cliente IS NULL OR Cliente.Id = :Cliente)
   AND ((Contrato.OpcaoFaturamento = 'Data Fixa'
         AND EXISTS (SELECT 1 FROM FatDataFixa WHERE FatDataFixa.Contrato_Id = Contrato.Id
                        AND FatDataFixa.DataFaturamento <= NOW()))
     OR (Contrato.OpcaoFaturamento = 'Dia x de cada mês'
         AND EXISTS (SELECT 1 FROM FatDiaMes WHERE FatDiaMes.Contrato_Id = Contrato.Id
                        AND FatDiaMes.Dia <= DAYOFMONTH(CURRENT_DATE)))
     OR Contrato.OpcaoFaturamento = 'A cada x dias')
 ORDER BY Cliente.NomeUsual, Contrato.Id)")
                            .arg(geracaoFatura::sqlValoresContratos(contratos));
    const auto q = KyOpenQuery(Conexao, sql, binds);
    std::vector<TContratoAFaturar> r;
    const auto s = [&q](const char* c) { return q->FieldByName(QLatin1String(c)).AsString(); };
    const auto i = [&q](const char* c) { return q->FieldByName(QLatin1String(c)).AsInteger(); };
    const Field& nRequisicoes = q->FieldByName(QStringLiteral("NRequisicoes"));
    const Field& requisicoes = q->FieldByName(QStringLiteral("Requisicoes"));
    for (q->First(); !q->Eof(); q->Next()) {
        const QString lista = requisicoes.AsString();
        std::vector<int> ids;
        // "12,15." gives 12 and 15. Without the closing point the last id may be cut in the
        // middle, so none is taken: ids stays empty while NRequisicoes keeps the real count, and
        // GerarFaturas recognises the cut list by that difference.
        if (lista.endsWith(QLatin1Char('.')))
            for (const QStringView id : QStringView(lista).chopped(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                ids.push_back(id.toInt());
        r.push_back({.Contrato_Id = i("Contrato_Id"),
                     .Contrato_Numero = i("Contrato_Numero"),
                     .Contrato_Tipo = s("Contrato_Tipo"),
                     .TipoOrdem = i("TipoOrdem"),
                     .Cliente_Id = i("Cliente_Id"),
                     .Cliente_Nome = s("Cliente_Nome"),
                     .Empresa_Id = i("Empresa_Id"),
                     .Empresa_Codigo = s("Empresa_Codigo"),
                     .Responsavel_Id = i("Responsavel_Id"),
                     .PlanoPagto_Id = i("PlanoPagto_Id"),
                     .PlanoPagto_Descricao = s("PlanoPagto_Descricao"),
                     .TipoDocumento_Id = i("TipoDocumento_Id"),
                     .TipoDocumento_Descricao = s("TipoDocumento_Descricao"),
                     .Valor_Fatura = q->FieldByName(QStringLiteral("Valor_Fatura")).AsCurrency(),
                     .OpcaoFaturamento = s("OpcaoFaturamento"),
                     .Requisicoes = std::move(ids),
                     .NRequisicoes = nRequisicoes.AsInteger()});
    }
    return r;
}

// The requisitions behind the contract totals, each with its own value before the invoice
// percentages. The fixed date and the day of the month are not tested here, so the ids passed in
// decide which contracts appear; an empty Contratos lists the eligible requisitions of the whole
// type. The number falls back to NumeroManual when Numero is null or empty.
std::vector<TRequisicaoAFaturar> RequisicoesAFaturar(SqlConnection& Conexao, const QString& Tipo,
                                                     const QList<int>& Contratos)
{
    SqlBinds binds = {{"Tipo", Tipo}};
    const QString contratos = geracaoFatura::listaIds(Contratos);
    const auto q = KyOpenQuery(Conexao,
                               QStringLiteral(R"(SELECT Valores.Requisicao_Id, Valores.Contrato_Id,
       IFNULL(NULLIF(Requisicao.Numero, ''), Requisicao.NumeroManual) AS Numero, Requisicao.DataEmissao,
       Valores.Valor, Requisicao.Situacao
  FROM (%1) AS Valores JOIN Requisicao ON Requisicao.Id = Valores.Requisicao_Id
 ORDER BY Valores.Contrato_Id, Valores.Requisicao_Id)")
                                   .arg(SqlValoresRequisicoes(geracaoFatura::sqlElegiveis(contratos))),
                               binds);
    std::vector<TRequisicaoAFaturar> r;
    // Fields are read by position, so this order must follow the columns of the SELECT above.
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({.Requisicao_Id = q->FieldAt(0).AsInteger(),
                     .Contrato_Id = q->FieldAt(1).AsInteger(),
                     .Numero = q->FieldAt(2).AsString(),
                     .Emissao = q->FieldAt(3).AsDateTime().toQDate(),
                     .Valor = q->FieldAt(4).AsCurrency(),
                     .Situacao = q->FieldAt(5).AsString()});
    return r;
}

// Splits the total by percentages into whole cents that add up exactly to it. Each share is
// rounded on its own and the first one takes the difference: 100.00 by three times 33.33 gives
// 33.33 each, 99.99 together, so the result is 33.34, 33.33, 33.33. Percentages that do not reach
// 100 also leave the rest on the first share. No percentages give no shares.
std::vector<Currency> DividirParcelas(Currency Total, const std::vector<Currency>& Percentuais)
{
    std::vector<Currency> r;
    if (Percentuais.empty())
        return r;
    // Rounded first, so that the difference given to the first share is itself in whole cents.
    const Currency total = Total.rounded(2);
    Currency soma;
    // Share × total / 100 in cents, halves away from zero.
    const std::int64_t centavo = Currency::Scale / 100;
    for (const Currency& p : Percentuais) {
        // Both raw values carry the factor Scale, and the divisor removes it along with the
        // percent, leaving cents: 33.33% of 100.00 comes out as 3333.
        const std::int64_t centavos =
            geracaoFatura::produtoArredondado(p.raw(), total.raw(), Currency::Scale * 100 * centavo);
        r.push_back(Currency::fromRaw(centavos * centavo));
        soma += r.back();
    }
    // Must come after the loop, when soma holds all the rounded shares; it is what makes the
    // titles match the invoice total.
    r.front() += total - soma;
    return r;
}

// Bills the given contracts and returns the ids of the new invoices in the order of Contratos. A
// contract that is no longer due is left out without an error, so the result can be shorter than
// the request.
QList<int> GerarFaturas(SqlConnection& Conexao, const QString& Tipo, const QList<int>& Contratos,
                        const std::function<void()>& Passo)
{
    QList<int> faturas;
    // Stops here because an empty list would mean every contract of the type to ContratosAFaturar.
    if (Contratos.isEmpty())
        return faturas;
    SqlTransaction tx(Conexao);
    // The contracts' requisitions locked first, so that a workstation billing one of them by hand
    // waits, and the lists below read them as they now stand.
    KyOpenQuery(Conexao, QStringLiteral("SELECT MAX(Id) FROM Requisicao WHERE Contrato_Id IN (%1) FOR UPDATE")
                             .arg(geracaoFatura::listaIds(Contratos)));
    const std::vector<TContratoAFaturar> candidatos = ContratosAFaturar(
        Conexao, {.Tipo = Tipo, .Empresa_Codigo = {}, .Responsavel_Codigo = {}, .Contratos = Contratos});
    // In the order given, those still due.
    QHash<int, const TContratoAFaturar*> porId;
    // porId and aFaturar point into candidatos, which must stay alive and unchanged until the end
    // of the run.
    for (const TContratoAFaturar& c : candidatos)
        porId.insert(c.Contrato_Id, &c);
    std::vector<const TContratoAFaturar*> aFaturar;
    for (int id : Contratos)
        if (const TContratoAFaturar* c = porId.value(id, nullptr)) {
            aFaturar.push_back(c);
            // Taken out once used, so an id given twice is billed once: 7, 3, 7 gives invoices for
            // 7 and 3.
            porId.remove(id);
        }
    // Nothing has been written at this point; the commit ends the transaction and with it the
    // requisition locks.
    if (aFaturar.empty()) {
        tx.commit();
        return faturas;
    }
    QList<int> ids;
    std::set<int> planos;
    for (const TContratoAFaturar* c : aFaturar) {
        ids << c->Contrato_Id;
        planos.insert(c->PlanoPagto_Id);
    }
    // The requisitions of each contract, by id (their values are in the candidates' totals): as
    // the candidates' statement listed them, unless a list came back cut short.
    QMap<int, std::vector<int>> requisicoes;
    bool inteiras = true;
    for (const TContratoAFaturar* c : aFaturar) {
        // A single incomplete list is enough to read all of them again, for example 0 ids against
        // a count of 120.
        inteiras = inteiras && int(c->Requisicoes.size()) == c->NRequisicoes;
        requisicoes.insert(c->Contrato_Id, c->Requisicoes);
    }
    if (!inteiras) {
        // Emptied first, since the rows below are appended and the lists that came whole would
        // otherwise hold their requisitions twice.
        requisicoes.clear();
        SqlBinds binds = {{"Tipo", Tipo}};
        const QString lista = geracaoFatura::listaIds(ids);
        const auto q =
            KyOpenQuery(Conexao,
                        geracaoFatura::sqlElegiveis(lista, QStringLiteral("Elegivel.Id, Elegivel.Contrato_Id"))
                            + QStringLiteral(" ORDER BY Elegivel.Id"),
                        binds);
        for (q->First(); !q->Eof(); q->Next())
            requisicoes[q->FieldAt(1).AsInteger()].push_back(q->FieldAt(0).AsInteger());
    }
    // One instalment of a payment plan: the days from the invoice date to the due date and its
    // percentage of the total.
    struct TParcelaPlano {
        int Prazo = 0;
        Currency Percentual;
    };
    QHash<int, std::vector<TParcelaPlano>> parcelas;
    {
        // The order by NParcela is kept in each list, and it decides the title suffix and which
        // instalment receives the rounding difference.
        const auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT PlanoPagto_Id, Prazo, PercentualPagamento FROM"
                                                           " PlanoPagtoParcelas WHERE PlanoPagto_Id IN (%1) ORDER BY"
                                                           " PlanoPagto_Id, NParcela")
                                                .arg(geracaoFatura::listaIds(planos)));
        for (q->First(); !q->Eof(); q->Next())
            parcelas[q->FieldAt(0).AsInteger()].push_back({q->FieldAt(1).AsInteger(), q->FieldAt(2).AsCurrency()});
    }

    // The invoices of the run numbered together: the type's lock taken once, the next numbers
    // given in the contracts' order, after the highest of the type's series as it now stands.
    const std::int64_t n = std::int64_t(aFaturar.size());
    // Writing the row named after the type makes two runs of the same type wait for each other,
    // while other types go on. The maximum is a locking read because a plain SELECT under
    // repeatable read could answer from the transaction's older snapshot and miss numbers
    // committed since.
    const KyNumbering numeracao{
        .lock = QStringLiteral(
            "INSERT INTO BloqueioNumeracao (Nome) VALUES (:Nome) ON DUPLICATE KEY UPDATE Nome = VALUES(Nome)"),
        .lockBinds = {{"Nome", QStringLiteral("Fatura:") + Tipo}},
        .maximum = QStringLiteral("SELECT MAX(Numero) FROM Fatura WHERE TipoNumeracao = :Tipo LOCK IN SHARE MODE"),
        .maximumBinds = {{"Tipo", Tipo}},
        .taken = {},
        .takenBinds = {},
        .first = 1,
        .attempts = 3,
    };
    // The run's rows hold no secret: they go as literals, which the server takes several times
    // faster than thousands of markers and the program builds without a bound value each.
    const std::int64_t primeiro = KyNextNumber(Conexao, numeracao, [&](std::int64_t numero) {
        // Created inside the callback, so each call starts without rows and builds them from the
        // number it receives. The room of 8 values per row exceeds the 6 each row adds: 10
        // invoices use 60 of 88.
        KyMultiInsert linhas(Conexao,
                             QStringLiteral("INSERT INTO Fatura (Numero, TipoNumeracao, DataFatura, ValorTotal,"
                                            " StatusFatura, Contrato_Id, PlanoPagto_Id, TipoDocumento_Id)"),
                             {}, {.values = std::size_t(n) * 8 + 8, .bytes = std::size_t(64) << 20, .literals = true});
        for (std::int64_t k = 0; k < n; ++k) {
            // Contract k gets numero + k; from 15, three contracts take 15, 16 and 17. The titles
            // below rebuild the same number from primeiro + k, so both loops must walk aFaturar in
            // the same order.
            const TContratoAFaturar* c = aFaturar[std::size_t(k)];
            linhas.Add({Variant(static_cast<long long>(numero + k)), Tipo, c->Valor_Fatura, c->Contrato_Id,
                        c->PlanoPagto_Id, c->TipoDocumento_Id},
                       QStringLiteral("(%1, %2, CURRENT_DATE, %3, 'Pendente', %4, %5, %6)"));
        }
        // Sent before the callback returns, because the invoices are looked up by number right
        // after it.
        linhas.Send();
    });
    QHash<int, int> faturaDoContrato;
    {
        // The database gives the invoice ids, and the items and titles need them, so they are read
        // back by type and number range, both ends included: from 15 with three invoices, 15 to
        // 17. The contract can serve as key because each one has a single invoice in the run.
        const auto q = KyOpenQuery(Conexao,
                                   QStringLiteral("SELECT Id, Contrato_Id FROM Fatura WHERE TipoNumeracao = :Tipo AND"
                                                  " Numero BETWEEN :De AND :Ate"),
                                   {{"Tipo", Tipo},
                                    {"De", Variant(static_cast<long long>(primeiro))},
                                    {"Ate", Variant(static_cast<long long>(primeiro + n - 1))}});
        for (q->First(); !q->Eof(); q->Next())
            faturaDoContrato.insert(q->FieldAt(1).AsInteger(), q->FieldAt(0).AsInteger());
    }

    KyMultiInsert itens(Conexao, QStringLiteral("INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id)"), {},
                        {.literals = true});
    KyMultiInsert titulos(
        Conexao,
        QStringLiteral("INSERT INTO ContaReceber (Contrato_Id, Fatura_Id, Seccionamento_Id_Responsavel,"
                       " Pessoa_Id_Cliente, TipoDocumento_Id, Numero, DataLancamento,"
                       " DataVencimento, Valor, Historico, Ativo)"),
        {}, {.literals = true});
    // The markers follow the order of the values in titulos.Add below. Titles are born with Ativo
    // 0 and become active when AprovarFatura approves the invoice; an instalment of 30 days falls
    // due 30 days after the current date.
    const QString modeloTitulo =
        QStringLiteral("(%1, %2, %3, %4, %5, %6, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL %7 DAY), %8, %9, 0)");
    for (std::int64_t k = 0; k < n; ++k) {
        const TContratoAFaturar* c = aFaturar[std::size_t(k)];
        const int fatura = faturaDoContrato.value(c->Contrato_Id);
        for (int r : requisicoes.value(c->Contrato_Id))
            itens.Add({fatura, r});
        // A plan without instalments gives an empty list here: the invoice keeps its items and
        // gets no titles.
        const std::vector<TParcelaPlano>& plano = parcelas[c->PlanoPagto_Id];
        std::vector<Currency> percentuais;
        for (const TParcelaPlano& p : plano)
            percentuais.push_back(p.Percentual);
        // Split from the same Valor_Fatura stored as the invoice's ValorTotal, so the titles add
        // up to it, which approval requires. There is one value per instalment, so index p serves
        // both lists.
        const std::vector<Currency> valores = DividirParcelas(c->Valor_Fatura, percentuais);
        // The same form as NumeroPadraoFatura: type position 2 and number 15 give "2.15", and its
        // titles are "2.15-1", "2.15-2" and so on.
        const QString padrao = QString::number(c->TipoOrdem) + QLatin1Char('.') + QString::number(primeiro + k);
        for (std::size_t p = 0; p < plano.size(); ++p)
            titulos.Add({c->Contrato_Id, fatura, c->Responsavel_Id, c->Cliente_Id, c->TipoDocumento_Id,
                         padrao + QLatin1Char('-') + QString::number(p + 1), plano[p].Prazo, valores[p],
                         geracaoFatura::SHistoricoGerado},
                        modeloTitulo);
        faturas << fatura;
        // Reports progress once per contract, before the final sends and the commit, so a step
        // counted here is not yet a stored invoice.
        if (Passo)
            Passo();
    }
    // The last rows may still be waiting in the two inserts; both must be sent before the commit
    // so that invoices, items and titles are stored together.
    itens.Send();
    titulos.Send();
    tx.commit();
    return faturas;
}
