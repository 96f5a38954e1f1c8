// The voucher and BP-e statement over a year of the operator's volume (VolumeDemonstrativos.h, with
// its sales; a fifth of the tickets made BP-e): the Voucher and the Fiscal pages of one month, each
// ticket's payment forms read through the sale-value routines (up to fourteen calls a row),
// against the same SELECT with the payment-form routines replaced by one grouped join of the
// sale's payments, in one run; goal: each page within 3x of its join. And the Voucher page with
// both dates empty over the 1,000,000 tickets, once: it must finish (and stays cancelable row by
// row, as the loader is).
#include "BenchSupport.h"
#include "DemoVoucherBPe.h"
#include "KyDBClient.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"
#include "uKitDemonstrativo.h"

#include <QApplication>
#include <QElapsedTimer>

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

// The page's statement with the payment-form routines read from one grouped join of the sale's
// payments instead (the baseline: what a set-based form of the routines would cost).
QString ComJuncao(QString Sql)
{
    const QString pagador = QStringLiteral("(IF(Alp.Id IS NOT NULL, 'ALP', 'Venda'), IFNULL(Alp.Id, Venda.Id))");
    for (const auto& [rotina, coluna] :
         {std::pair{"Func_VendaValor_Dinheiro", "Dinheiro"}, std::pair{"Func_VendaValor_PIX_Total", "PIX"},
          std::pair{"Func_VendaValor_PIX", "PIX"}, std::pair{"Func_VendaValor_CartaoCredito_Total", "Credito"},
          std::pair{"Func_VendaValor_CartaoCredito", "Credito"},
          std::pair{"Func_VendaValor_CartaoDebito_Total", "Debito"},
          std::pair{"Func_VendaValor_CartaoDebito", "Debito"}, std::pair{"Func_VendaValor_Pontos", "Pontos"},
          std::pair{"Func_VendaValor_CarteiraDigital", "Carteira"}})
        Sql.replace(QStringLiteral("qbx.") + QLatin1String(rotina) + pagador,
                    QStringLiteral("Pagamentos.") + QLatin1String(coluna));
    const QString juncao = QStringLiteral(
        "\n  LEFT JOIN (SELECT Venda_Id, SUM(IF(Tipo = 'Dinheiro', Valor, NULL)) AS Dinheiro,"
        " SUM(IF(Tipo = 'PIX', Valor, NULL)) AS PIX, SUM(IF(Tipo = 'Cartão de crédito', Valor, NULL)) AS Credito,"
        " SUM(IF(Tipo = 'Cartão de débito', Valor, NULL)) AS Debito, SUM(IF(Tipo = 'Pontos', Valor, NULL)) AS Pontos,"
        " SUM(IF(Tipo = 'Carteira digital', Valor, NULL)) AS Carteira FROM qbx.VendaPagamento GROUP BY Venda_Id)"
        " AS Pagamentos ON Pagamentos.Venda_Id = Venda.Id\n WHERE TRUE");
    Sql.replace(Sql.indexOf(QStringLiteral("\n WHERE TRUE")), 12, juncao);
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

void BM_Voucher_Rotinas(benchmark::State& s)
{
    Pagina(s, TPagina::Voucher, false);
}
void BM_Voucher_Juncao(benchmark::State& s)
{
    Pagina(s, TPagina::Voucher, true);
}
void BM_Fiscal_Rotinas(benchmark::State& s)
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
    // A page's statement over this volume, a row's fourteen routines each, outlasts the
    // connections' read timeout on a loaded machine: the bench waits for it, to tell how long.
    for (TKyZConnection* c : {&dm.Connection, &dm.ConnectionLeitura}) {
        SqlConnectionParams p = KyTestDb::instance().params();
        p.readTimeoutSeconds = 3600;
        c->setParams(p);
        c->Connect();
    }
    for (const auto& [nome, funcao] :
         {std::pair{"BM_Voucher_Rotinas", &BM_Voucher_Rotinas}, std::pair{"BM_Voucher_Juncao", &BM_Voucher_Juncao},
          std::pair{"BM_Fiscal_Rotinas", &BM_Fiscal_Rotinas}, std::pair{"BM_Fiscal_Juncao", &BM_Fiscal_Juncao}})
        benchmark::RegisterBenchmark(nome, funcao)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(2)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [pagina, rotinas, juncao, linhas] :
         {std::tuple{"Voucher", "BM_Voucher_Rotinas", "BM_Voucher_Juncao", FLinhas[0]},
          std::tuple{"Fiscal", "BM_Fiscal_Rotinas", "BM_Fiscal_Juncao", FLinhas[1]}}) {
        const double r = reporter.time(rotinas), j = reporter.time(juncao);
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
