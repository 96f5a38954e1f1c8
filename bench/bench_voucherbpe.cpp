// The voucher and BP-e statement over a year of the operator's volume (VolumeDemonstrativos.h, with
// its sales; a fifth of the tickets made BP-e): the Voucher and the Fiscal pages of one month and
// the Voucher page with both dates empty over the 1,000,000 tickets, each against today's
// statement (the same pages with the ticket and sale routines called on every row instead of
// written in, the card items read by four subqueries a row) and, for the month, against the same SELECT with the
// payment tables replaced by one grouped join of the sale's payments, the lists checked equal first. Goals: a month's
// page at least 3x faster than today's statement and within 10 s, within 3x of its join; the page without dates (a
// year) within 30 s.
#include "BenchSupport.h"
#include "DemoVoucherBPe.h"
#include "DemoVoucherBPeSql.h"
#include "KyDBClient.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"
#include "uKitDemonstrativo.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

using namespace volumeDemonstrativos;
using namespace voucherBPe;

TParametros Marco()
{
    TParametros p;
    p.DataInicial = QStringLiteral("01/03/2030");
    p.DataFinal = QStringLiteral("31/03/2030");
    return p;
}

// The page's statement with the payer's amounts read from one grouped join of the sale's payments
// instead of the grouped tables of every payment record (the baseline: the least a set-based
// read of the payments costs; this volume's payers are all sales, whose payments are all rows of
// VendaPagamento, and no sale has card items, so the lists are the same).
QString ComJuncao(QString Sql)
{
    const QString tipo = QStringLiteral("IF(Alp.Id IS NOT NULL, 'ALP', 'Venda')");
    for (const auto& [id, venda] : {std::pair{"IFNULL(Alp.Id, Venda.Id)", "Venda.Id"},
                                    std::pair{"IFNULL(Alp.Id, Consulta.Venda_Id)", "Consulta.Venda_Id"}})
        Sql.replace(
            sql::JuncoesPagamento(tipo, QLatin1String(id)),
            QStringLiteral(
                "\n  LEFT JOIN (SELECT Venda_Id, SUM(IF(Tipo = 'Dinheiro', Valor, NULL)) AS Dinheiro,"
                " SUM(IF(Tipo = 'PIX', Valor, NULL)) AS PIX, SUM(IF(Tipo = 'Cartão de crédito', Valor, NULL))"
                " AS Credito, SUM(IF(Tipo = 'Cartão de débito', Valor, NULL)) AS Debito, SUM(IF(Tipo ="
                " 'Pontos', Valor, NULL)) AS Pontos, SUM(IF(Tipo = 'Carteira digital', Valor, NULL)) AS"
                " Carteira FROM qbx.VendaPagamento GROUP BY Venda_Id) AS Pagamentos ON Pagamentos.Venda_Id = %1")
                .arg(QLatin1String(venda)));
    using sql::TForma;
    for (bool total : {false, true}) {
        for (const auto& [forma, coluna] :
             {std::pair{TForma::Dinheiro, "Pagamentos.Dinheiro"}, std::pair{TForma::PIX, "Pagamentos.PIX"},
              std::pair{TForma::Credito, "Pagamentos.Credito"}, std::pair{TForma::Debito, "Pagamentos.Debito"},
              std::pair{TForma::Pontos, "IFNULL(Pagamentos.Pontos, 0)"},
              std::pair{TForma::Carteira, "Pagamentos.Carteira"}, std::pair{TForma::Parcelas, "NULL"}})
            Sql.replace(sql::ValorPagamento(forma, total), QLatin1String(coluna));
    }
    return Sql;
}

// Today's statement: the page's own with the routines called where it writes them in, the card
// items read by a subquery each, and no temporary table kept in memory past the server's size.
QString Hoje(QString Sql)
{
    const QString tipo = QStringLiteral("IF(Alp.Id IS NOT NULL, 'ALP', 'Venda')"),
                  id = QStringLiteral("IFNULL(Alp.Id, Venda.Id)");
    const QString itens = QStringLiteral("FROM qbx.VendaPagamento vp JOIN qbx.VendaPagamentoItem vi"
                                         " ON vi.VendaPagamento_Id = vp.Id WHERE vp.Venda_Id = Venda.Id");
    Sql.replace(sql::JuncoesCartao(), QString());
    Sql.replace(QStringLiteral("COALESCE(PrimeiroCartao.EstabelecimentoCodigo,"),
                QStringLiteral("COALESCE((SELECT vi.EstabelecimentoCodigo %1 ORDER BY vi.Id LIMIT 1),").arg(itens));
    Sql.replace(QStringLiteral("CartaoVenda.Autorizacao AS"),
                QStringLiteral("(SELECT GROUP_CONCAT(vi.AutorizacaoCodigo ORDER BY vi.Id) %1) AS").arg(itens));
    Sql.replace(QStringLiteral("CartaoVenda.Gateway AS"),
                QStringLiteral("(SELECT CASE GROUP_CONCAT(vi.Gateway ORDER BY vi.Id) WHEN 'paymentcielo' THEN 'Cielo'"
                               " WHEN 'paymentpaymee' THEN 'Paymee' ELSE GROUP_CONCAT(vi.Gateway ORDER BY vi.Id)"
                               " END %1) AS")
                    .arg(itens));
    Sql.replace(QStringLiteral("UPPER(CartaoVenda.Operadora) AS"),
                QStringLiteral("(SELECT UPPER(GROUP_CONCAT(vi.Operadora ORDER BY vi.Id)) %1) AS").arg(itens));
    Sql.replace(QStringLiteral("CartaoVenda.Operadora AS"),
                QStringLiteral("(SELECT (GROUP_CONCAT(vi.Operadora ORDER BY vi.Id)) %1) AS").arg(itens));
    Sql.replace(QStringLiteral("max_heap_table_size=268435456, tmp_table_size=268435456, "), QString());
    Sql.replace(sql::QtdItensJuncao(tipo, id), QStringLiteral("qbx.Func_QtdItensPorTipo(%1, %2)").arg(tipo, id));
    Sql.replace(sql::QtdItens(tipo, id), QStringLiteral("qbx.Func_QtdItensPorTipo(%1, %2)").arg(tipo, id));
    Sql.replace(sql::TotalPassagens(tipo, id),
                QStringLiteral("qbx.Func_VendaValorTotalPassagens(%1, %2)").arg(tipo, id));
    Sql.replace(sql::TotalVoucherJuncao(tipo), QStringLiteral("qbx.Func_VendaValorTotalVoucher(%1, %2)").arg(tipo, id));
    Sql.replace(sql::TotalVoucher(tipo, id), QStringLiteral("qbx.Func_VendaValorTotalVoucher(%1, %2)").arg(tipo, id));
    Sql.replace(sql::JuncoesTotalVoucher(tipo, id), QString());
    Sql.replace(QStringLiteral("derived_merge=off,split_materialized=off"), QStringLiteral("derived_merge=off"));
    for (const char* ticket : {"s.Passagem_Id_Principal", "Voucher.Id"})
        Sql.replace(sql::PassagemValor(QLatin1String(ticket)),
                    QStringLiteral("qbx.Func_PassagemValor(%1)").arg(QLatin1String(ticket)));
    for (const char* alias :
         {"rv_m", "rq_a", "rt_m", "rp_m", "TotalVendaBPe", "CartaoVenda", "PrimeiroCartao", "max_heap_table_size"})
        if (Sql.contains(QLatin1String(alias))) {
            std::fprintf(stderr, "today's statement left %s in place\n", alias);
            std::abort();
        }
    return Sql;
}

enum class TLado { Pagina, Hoje, Juncao };

QString Lado(const QString& Sql, TLado L)
{
    return L == TLado::Pagina ? Sql : L == TLado::Hoje ? Hoje(Sql) : ComJuncao(Sql);
}

int FLinhas[2] = {0, 0};

// The page as the form loads it: its statement on the read connection, one list row per row.
void Pagina(benchmark::State& state, TPagina P, TLado L)
{
    TKyClientDataSet lista;
    CriarCampos(P, lista, true);
    for (auto _ : state) {
        lista.EmptyDataSet();
        for (const TConsulta& c : Consultas(P, Marco()))
            FLinhas[P == TPagina::BPe] =
                CarregarDemonstrativo(DM->ConnectionLeitura, Lado(c.Sql, L), c.Binds, {},
                                      [&](const DataSet& q) { AnexarLinha(P, c.Parte, q, lista); });
    }
}

// The list's rows, each one's fields' texts joined, as digests in order: what two sides must
// agree on (digests, since the page without dates lists 600,000 rows).
std::vector<QByteArray> Linhas(TKyClientDataSet& Lista)
{
    std::vector<QByteArray> r;
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
        QString linha;
        for (const auto& f : Lista.Fields())
            linha += f->AsString() + QLatin1Char('|');
        r.push_back(QCryptographicHash::hash(linha.toUtf8(), QCryptographicHash::Sha1));
    }
    std::sort(r.begin(), r.end());
    return r;
}

// Every row of the page as the list holds it, for checking that the sides give the same list
// before they are timed (empty when the join was not put in place of the page's payment tables).
std::vector<QByteArray> Conteudo(TPagina P, TLado L)
{
    TKyClientDataSet lista;
    CriarCampos(P, lista, true);
    for (const TConsulta& c : Consultas(P, Marco())) {
        if (L == TLado::Juncao && ComJuncao(c.Sql).contains(QLatin1String("TEFVenda")))
            return {};
        CarregarDemonstrativo(DM->ConnectionLeitura, Lado(c.Sql, L), c.Binds, {},
                              [&](const DataSet& q) { AnexarLinha(P, c.Parte, q, lista); });
    }
    return Linhas(lista);
}

void BM_Voucher_Pagina(benchmark::State& s)
{
    Pagina(s, TPagina::Voucher, TLado::Pagina);
}
void BM_Voucher_Hoje(benchmark::State& s)
{
    Pagina(s, TPagina::Voucher, TLado::Hoje);
}
void BM_Voucher_Juncao(benchmark::State& s)
{
    Pagina(s, TPagina::Voucher, TLado::Juncao);
}
void BM_Fiscal_Pagina(benchmark::State& s)
{
    Pagina(s, TPagina::BPe, TLado::Pagina);
}
void BM_Fiscal_Hoje(benchmark::State& s)
{
    Pagina(s, TPagina::BPe, TLado::Hoje);
}
void BM_Fiscal_Juncao(benchmark::State& s)
{
    Pagina(s, TPagina::BPe, TLado::Juncao);
}

// The Voucher page with both dates empty on one side, run once: its list's rows and seconds.
std::pair<std::vector<QByteArray>, double> SemDatas(TLado L)
{
    TParametros semDatas;
    TKyClientDataSet lista;
    CriarCampos(TPagina::Voucher, lista, true);
    QElapsedTimer t;
    t.start();
    for (const TConsulta& c : Consultas(TPagina::Voucher, semDatas))
        CarregarDemonstrativo(DM->ConnectionLeitura, Lado(c.Sql, L), c.Binds, {},
                              [&](const DataSet& q) { AnexarLinha(TPagina::Voucher, c.Parte, q, lista); });
    const double segundos = t.elapsed() / 1000.0;
    return {Linhas(lista), segundos};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar(true);
    GerarVendas();
    KyTestDb::instance().exec(
        EmFatias(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Modelo = 'BPE' WHERE Id BETWEEN :De AND :Ate AND Id % 5 = 0"),
                 Passagens)
        << QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50"));
    TDM dm;
    // The page without dates reads every ticket, which on a loaded machine may outlast the
    // connections' read timeout: the bench waits for it, to tell how long.
    for (TKyZConnection* c : {&dm.Connection, &dm.ConnectionLeitura}) {
        SqlConnectionParams p = KyTestDb::instance().params();
        p.readTimeoutSeconds = 3600;
        c->setParams(p);
        c->Connect();
    }
    for (TPagina p : {TPagina::Voucher, TPagina::BPe}) {
        const std::vector<QByteArray> pagina = Conteudo(p, TLado::Pagina), hoje = Conteudo(p, TLado::Hoje),
                                      juncao = Conteudo(p, TLado::Juncao);
        if (pagina != hoje || pagina != juncao || pagina.empty()) {
            std::fprintf(stderr, "page %d: %zu rows, %zu with today's statement, %zu with the join, or they differ\n",
                         int(p), pagina.size(), hoje.size(), juncao.size());
            return 1;
        }
    }
    for (const auto& [nome, funcao] :
         {std::pair{"BM_Voucher_Pagina", &BM_Voucher_Pagina}, std::pair{"BM_Voucher_Hoje", &BM_Voucher_Hoje},
          std::pair{"BM_Voucher_Juncao", &BM_Voucher_Juncao}, std::pair{"BM_Fiscal_Pagina", &BM_Fiscal_Pagina},
          std::pair{"BM_Fiscal_Hoje", &BM_Fiscal_Hoje}, std::pair{"BM_Fiscal_Juncao", &BM_Fiscal_Juncao}})
        benchmark::RegisterBenchmark(nome, funcao)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [pagina, programa, hoje, juncao, linhas] :
         {std::tuple{"Voucher", "BM_Voucher_Pagina", "BM_Voucher_Hoje", "BM_Voucher_Juncao", FLinhas[0]},
          std::tuple{"Fiscal", "BM_Fiscal_Pagina", "BM_Fiscal_Hoje", "BM_Fiscal_Juncao", FLinhas[1]}}) {
        const double r = reporter.time(programa), h = reporter.time(hoje), j = reporter.time(juncao);
        if (r > 0 && h > 0 && j > 0)
            std::printf("%s page, one month (%d rows): %.0f ms (goal: within 10,000 ms), %.2fx faster than today's"
                        " statement (%.0f ms; goal: at least 3x), %.2fx the grouped join of the payments (goal:"
                        " within 3x)\n",
                        pagina, linhas, r, h / r, h, r / j);
    }
    // Both dates empty: every ticket ever sold that the page's conditions admit, on each side once,
    // today's statement first; the two lists must agree.
    const auto [hoje, segundosHoje] = SemDatas(TLado::Hoje);
    const auto [pagina, segundos] = SemDatas(TLado::Pagina);
    if (pagina != hoje) {
        std::fprintf(stderr, "the page without dates listed %zu rows, today's statement %zu, or they differ\n",
                     pagina.size(), hoje.size());
        return 1;
    }
    std::printf("Voucher page with both dates empty over %d tickets: %zu rows in %.1f s (goal: within 30 s), %.2fx"
                " faster than today's statement (%.1f s; goal: at least 3x)\n",
                Passagens, pagina.size(), segundos, segundosHoje / segundos, segundosHoje);
    KyTestDb::shutdown();
    return 0;
}
