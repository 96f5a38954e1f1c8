// The voucher and BP-e statement over a year of the operator's volume (VolumeDemonstrativos.h, with
// its sales; a fifth of the tickets made BP-e): the Voucher and the Fiscal pages of one month, each
// ticket's payment forms read from the grouped tables of every payment record the sale-value
// routines read, against the same SELECT with those replaced by one grouped join of the sale's
// payments, the lists checked equal first, in one run; goal: each page within 3x of its join. And the Voucher page with
// both dates empty over the 1,000,000 tickets, once: it must finish (and stays cancelable row by
// row, as the loader is).
#include "BenchSupport.h"
#include "DemoVoucherBPe.h"
#include "DemoVoucherBPeSql.h"
#include "KyDBClient.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"
#include "uKitDemonstrativo.h"

#include <QApplication>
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

int FLinhas[2] = {0, 0};

// The page as the form loads it: its statement on the read connection, one list row per row.
void Pagina(benchmark::State& state, TPagina P, bool Juncao)
{
    TKyClientDataSet lista;
    CriarCampos(P, lista, true);
    for (auto _ : state) {
        lista.EmptyDataSet();
        for (const TConsulta& c : Consultas(P, Marco()))
            FLinhas[P == TPagina::BPe] =
                CarregarDemonstrativo(DM->ConnectionLeitura, Juncao ? ComJuncao(c.Sql) : c.Sql, c.Binds, {},
                                      [&](const DataSet& q) { AnexarLinha(P, c.Parte, q, lista); });
    }
}

// Every row of the page as the list holds it, its fields' texts joined, for checking that the
// page and the join give the same list before either is timed (empty when the join was not put
// in place of the page's payment tables).
std::vector<QString> Conteudo(TPagina P, bool Juncao)
{
    TKyClientDataSet lista;
    CriarCampos(P, lista, true);
    for (const TConsulta& c : Consultas(P, Marco())) {
        if (Juncao && ComJuncao(c.Sql).contains(QLatin1String("TEFVenda")))
            return {};
        CarregarDemonstrativo(DM->ConnectionLeitura, Juncao ? ComJuncao(c.Sql) : c.Sql, c.Binds, {},
                              [&](const DataSet& q) { AnexarLinha(P, c.Parte, q, lista); });
    }
    std::vector<QString> r;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        QString linha;
        for (const auto& f : lista.Fields())
            linha += f->AsString() + QLatin1Char('|');
        r.push_back(std::move(linha));
    }
    std::sort(r.begin(), r.end());
    return r;
}

void BM_Voucher_Pagina(benchmark::State& s)
{
    Pagina(s, TPagina::Voucher, false);
}
void BM_Voucher_Juncao(benchmark::State& s)
{
    Pagina(s, TPagina::Voucher, true);
}
void BM_Fiscal_Pagina(benchmark::State& s)
{
    Pagina(s, TPagina::BPe, false);
}
void BM_Fiscal_Juncao(benchmark::State& s)
{
    Pagina(s, TPagina::BPe, true);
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
        const std::vector<QString> pagina = Conteudo(p, false), juncao = Conteudo(p, true);
        if (pagina != juncao || pagina.empty()) {
            std::fprintf(stderr, "page %d: %zu rows, %zu with the join, or they differ\n", int(p), pagina.size(),
                         juncao.size());
            return 1;
        }
    }
    for (const auto& [nome, funcao] :
         {std::pair{"BM_Voucher_Pagina", &BM_Voucher_Pagina}, std::pair{"BM_Voucher_Juncao", &BM_Voucher_Juncao},
          std::pair{"BM_Fiscal_Pagina", &BM_Fiscal_Pagina}, std::pair{"BM_Fiscal_Juncao", &BM_Fiscal_Juncao}})
        benchmark::RegisterBenchmark(nome, funcao)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [pagina, programa, juncao, linhas] :
         {std::tuple{"Voucher", "BM_Voucher_Pagina", "BM_Voucher_Juncao", FLinhas[0]},
          std::tuple{"Fiscal", "BM_Fiscal_Pagina", "BM_Fiscal_Juncao", FLinhas[1]}}) {
        const double r = reporter.time(programa), j = reporter.time(juncao);
        if (r > 0 && j > 0)
            std::printf("%s page, one month (%d rows): %.0f ms, %.2fx the grouped join of the payments (goal: within"
                        " 3x)\n",
                        pagina, linhas, r, r / j);
    }
    // Both dates empty: every ticket ever sold that the page's conditions admit.
    TParametros semDatas;
    TKyClientDataSet lista;
    CriarCampos(TPagina::Voucher, lista, true);
    QElapsedTimer t;
    t.start();
    int linhas = 0;
    for (const TConsulta& c : Consultas(TPagina::Voucher, semDatas))
        linhas += CarregarDemonstrativo(DM->ConnectionLeitura, c.Sql, c.Binds, {},
                                        [&](const DataSet& q) { AnexarLinha(TPagina::Voucher, c.Parte, q, lista); });
    std::printf("Voucher page with both dates empty over %d tickets: %d rows in %.1f s\n", Passagens, linhas,
                t.elapsed() / 1000.0);
    KyTestDb::shutdown();
    return 0;
}
