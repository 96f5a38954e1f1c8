// The binding of a statement's named values: a multi-row INSERT of 10,000 values against the same
// statement with 10, timed per value. The statement is parsed, its values bound by name and then
// taken in the order of its markers, as a run does before it reaches the server; linear binding
// keeps the time per value flat from the small statement to the large one.
#include "Params.h"
#include "SqlQuery.h"
#include "SqlText.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct TComando {
    QString sql;
    SqlBinds binds;
};

// Rows of two values, each under a name of its own, as the multi-row insert builds them.
TComando Comando(int valores)
{
    TComando c;
    QStringList linhas;
    for (int i = 0; i < valores; i += 2) {
        const char* a = KeptBindName("V" + QByteArray::number(i));
        const char* b = KeptBindName("V" + QByteArray::number(i + 1));
        c.binds.push_back({a, i});
        c.binds.push_back({b, QStringLiteral("texto")});
        linhas << QStringLiteral("(:%1, :%2)").arg(QLatin1String(a), QLatin1String(b));
    }
    c.sql = QStringLiteral("INSERT INTO Linha (Numero, Texto) VALUES ") + linhas.join(QStringLiteral(", "));
    return c;
}

// Every marker finds the value bound under its name, checked once before timing.
bool Exato(const TComando& c)
{
    SqlReadOnlyQuery q;
    q.setSQL(c.sql);
    q.bind(c.binds);
    if (q.params().Count() != int(c.binds.size()))
        return false;
    for (const SqlBind& b : c.binds)
        if (!q.ParamByName(b.name).Value().sameValue(b.value))
            return false;
    const QStringList ordem = parseNamedParams(c.sql).names;
    const std::vector<const Param*> enviados = q.markerParams();
    if (enviados.size() != std::size_t(ordem.size()))
        return false;
    for (qsizetype i = 0; i < ordem.size(); ++i)
        if (enviados[std::size_t(i)] != &q.ParamByName(ordem[i]))
            return false;
    return true;
}

void BM_BindByName(benchmark::State& state)
{
    const TComando c = Comando(int(state.range(0)));
    if (!Exato(c)) {
        state.SkipWithError("a marker lost its value");
        return;
    }
    for (auto _ : state) {
        SqlReadOnlyQuery q;
        q.setSQL(c.sql);
        q.bind(c.binds);
        std::size_t tipos = 0;
        for (const Param* p : q.markerParams())
            tipos += std::size_t(p->DataType());
        benchmark::DoNotOptimize(tipos);
    }
    state.counters["por_valor"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Keeps each run's time per value, for the line comparing the large statement with the small one.
class PorValorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the runs; the other aggregates are no time.
        for (const Run& r : runs) {
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !mediana)
                continue;
            if (auto it = r.counters.find("por_valor"); it != r.counters.end())
                porValor[r.run_name.args] = it->second.value;
        }
    }
    std::map<std::string, double> porValor;
};

} // namespace

BENCHMARK(BM_BindByName)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PorValorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double pequeno = reporter.porValor["10"], grande = reporter.porValor["10000"];
    if (pequeno > 0 && grande > 0)
        std::printf("Binding of 10,000 values: %.2f us a value, %.2fx a value of 10 (goal: within 2x)\n", grande * 1e6,
                    grande / pequeno);
    benchmark::Shutdown();
    return 0;
}
