// The bus back-office ticket-office record written for 100,000 rows of sold tickets with BP-e
// values and a split payment, then encoded as the file's bytes. Needs no server.
#include "BenchSupport.h"
#include "DateTime.h"
#include "GlobusBilheteria.h"
#include "KyDBClient.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Linhas = 100000;

TKyClientDataSet& dados()
{
    static TKyClientDataSet d;
    if (d.Active())
        return d;
    globus::CriarDadosBilheteria(d);
    for (int i = 0; i < Linhas; ++i) {
        d.Append();
        d.FieldByName("DataVenda").setAsDateTime(TDateTime::fromDate(2026, 11, 1 + i % 30));
        d.FieldByName("HoraVenda").setAsDateTime(TDateTime::fromTime(6 + i % 16, i % 60));
        d.FieldByName("Bilhete_Numero").setAsString(QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')));
        d.FieldByName("Ordem").setAsInteger(1);
        d.FieldByName("Bilhete_Situacao").setAsString(QStringLiteral("Normal"));
        d.FieldByName("Bilhete_Tipo").setAsString(QStringLiteral("01"));
        d.FieldByName("Modelo_Codigo").setAsString(QStringLiteral("BPE"));
        d.FieldByName("Tarifa").setAsCurrency(Currency::fromRaw(std::int64_t(8000 + i % 500) * 100));
        d.FieldByName("Passageiro_Nome").setAsString(QStringLiteral("JOÃO DA SILVA %1").arg(i));
        d.FieldByName("FormaPagamento").setAsString(QStringLiteral("DHCC"));
        d.FieldByName("ValorAcerto").setAsString(QStringLiteral("00000000040,0000000000040,00"));
        d.FieldByName("Percentual").setAsString(QStringLiteral("050050"));
        d.FieldByName("Parcelas").setAsString(QStringLiteral("01"));
        d.FieldByName("BPeChaveAcesso")
            .setAsString(QStringLiteral("4126120000000000000063001%1").arg(i, 19, 10, QLatin1Char('0')));
        d.FieldByName("BPeValorPago").setAsCurrency(Currency::fromRaw(std::int64_t(8000) * 100));
        d.Post();
    }
    return d;
}

void BM_RegistroBilheteria(benchmark::State& state)
{
    TKyClientDataSet& d = dados();
    for (auto _ : state) {
        QStringList linhas;
        globus::GerarRegistroBilheteria(d, linhas, {});
        benchmark::DoNotOptimize(globus::ArquivoGlobus(linhas));
    }
}

} // namespace

BENCHMARK(BM_RegistroBilheteria)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    dados();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double registro = reporter.time("BM_RegistroBilheteria");
    if (registro > 0)
        std::printf("ticket-office records of 100,000 rows with their file bytes: %.0f ms (goal with the"
                    " derivation: under 2,000 ms)\n",
                    registro);
    return 0;
}
