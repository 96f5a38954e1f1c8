// GEROT over a year of the operator's volume (VolumeDemonstrativos.h) with its tickets of the
// differentiated categories on a 44-seat map: the report for three months as the screen opens it
// (the statement through the data layer, the query's rows and captions), against its inner SELECT
// (one row per departure, stretch and category) run by a bare client, its rows discarded.
// Goal: within 2x. A run of a side is some 20-40 s and the set-up minutes: one run a repetition,
// three repetitions a side unless --repeticoes=N says otherwise.
#include "BenchSupport.h"
#include "KyDB.h"
#include "ModuloBench.h"
#include "RelGerot.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>

namespace {

using namespace volumeDemonstrativos;

void Completar()
{
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANÁ', 1), (2, 'SC', 'SC', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT Id, Nome, IF(Id < 8, 1, 2) FROM Seccionamento"),
        QStringLiteral("UPDATE Seccionamento SET Localidade_Id = Id"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (3, '03', 'LEITO', 'LEITO'), (4, '04', 'SEMI LEITO', 'SEMI'), (5, '05', 'EXECUTIVO', 'EXEC')"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ANTT')"),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (3, 1, 3),"
                       " (4, 1, 4), (5, 1, 5)"),
        QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo)"
                       " SELECT l.Id, v.Id, CONCAT('12-', l.Codigo, '-0', v.Id) FROM Linha l CROSS JOIN"
                       " VeiculoPoderConcedente v"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'MAPA 44')"),
        QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_44"),
        QStringLiteral("UPDATE Horario SET VizoPoltrona_Id = 1"),
        // Tickets of the three differentiated categories, on different stretches.
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET Categ = ELT(1 + Id % 3, '03', '04', '05'),"
                       " CodDes = LPAD(2 + Id % 14, 4, '0'), Modelo = '       BPE'"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, Viagem, Horario"),
    });
}

const char* const Inicial = "20300101";
const char* const Final = "20300331";

void BM_Gerot_Sistema(benchmark::State& state)
{
    int linhas = 0;
    for (auto _ : state) {
        auto q = AbrirRelGerot(DM->Connection, 2030, 1, 3);
        linhas = q->RecordCount();
    }
    if (linhas == 0) {
        std::fprintf(stderr, "gerot: no rows\n");
        std::abort();
    }
    state.counters["linhas"] = linhas;
}

void BM_Gerot_Bare(benchmark::State& state)
{
    QString sql = SqlRelGerotPassagens();
    sql.replace(QStringLiteral(":DataViagem_Inicial"), QStringLiteral("'%1'").arg(QLatin1String(Inicial)));
    sql.replace(QStringLiteral(":DataViagem_Final"), QStringLiteral("'%1'").arg(QLatin1String(Final)));
    const std::string texto = sql.toStdString();
    benchBareFetch(state, texto.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int repeticoes = repeticoesDaLinha(argc, argv, 3);
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar(true);
    Completar();
    TDM dm;
    conectarModuloBench(dm);
    benchmark::RegisterBenchmark("BM_Gerot_Sistema", BM_Gerot_Sistema)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repeticoes)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_Gerot_Bare", BM_Gerot_Bare)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repeticoes)
        ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_Gerot_Sistema"), bare = reporter.time("BM_Gerot_Bare");
    if (sistema > 0 && bare > 0)
        std::printf(
            "GEROT for three months over %d tickets: %.0f ms (goal: within 10 s, %s), %.2fx the bare inner SELECT"
            " (goal: within 2x)\n",
            Passagens, sistema, sistema <= 10000 ? "met" : "not met", sistema / bare);
    KyTestDb::shutdown();
    return 0;
}
