// The passengers per schedule statement over a year of the operator's volume
// (VolumeDemonstrativos.h, 1,000,000 tickets of 70,000 trips), as the screen computes it into its
// lists, each case against the bare SELECT it rests on run once by a bare client, rows discarded:
//   - the default options, one query for the year: within 1.5x of its SELECT;
//   - the same read a day at a time (QntDiasUDemoPasHorario 0): within 2x of the single query;
//   - every option: within 3x of the set-based SELECTs of the same columns (the statement's and the
//     grouped km-sold query, read once each).
#include "BenchSupport.h"
#include "DemoPasHorario.h"
#include "KyDBClient.h"
#include "KyDB.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>

#include <algorithm>
#include <cstring>

namespace {

using namespace volumeDemonstrativos;

TParametrosDemoPasHorario Parametros(bool Todas)
{
    TParametrosDemoPasHorario p;
    p.DataInicial = TDateTime::fromDate(2030, 1, 1);
    p.DataFinal = TDateTime::fromDate(2030, 12, 31);
    if (Todas) {
        p.CalcularIAPHorario = p.CalcularIAPViagem = p.CalcularKmVendidoRodado = true;
        p.CalcularKmVendidaKmMaximoOferta = p.CalcularPoltronasLivre = true;
    }
    return p;
}

// The SQL with its bound values written in, for the bare client.
std::string SqlLiteral(QString sql, std::vector<SqlBind> binds)
{
    std::sort(binds.begin(), binds.end(),
              [](const SqlBind& a, const SqlBind& b) { return std::strlen(a.name) > std::strlen(b.name); });
    for (const SqlBind& b : binds) {
        const QString valor = b.value.type() == Variant::Type::String
                                  ? QLatin1Char('\'') + b.value.toString() + QLatin1Char('\'')
                                  : b.value.toString();
        sql.replace(QLatin1Char(':') + QLatin1String(b.name), valor);
    }
    return sql.toStdString();
}

std::string SqlAno(bool Todas)
{
    const TParametrosDemoPasHorario p = Parametros(Todas);
    SqlBinds b;
    const QString sql = SqlDemoPasHorario(p, b);
    b.push_back({"FiltroDataInicial", QStringLiteral("2030-01-01")});
    b.push_back({"FiltroDataFinal", QStringLiteral("2030-12-31")});
    return SqlLiteral(sql, b);
}

void Calcular(benchmark::State& state, bool Todas, int Dias)
{
    TKyClientDataSet horario, viagem;
    PrepararDemoPasHorario(horario, viagem);
    for (auto _ : state)
        CalcularDemonstrativo(DM->ConnectionLeitura, Parametros(Todas), Dias, horario, viagem);
    if (horario.RecordCount() != Linhas * (HorariosPorLinha + 1) + 1) {
        std::fprintf(stderr, "passengers: %d rows\n", horario.RecordCount());
        std::abort();
    }
}

void BM_PasHorario_Padrao(benchmark::State& state)
{
    Calcular(state, false, 1000);
}
void BM_PasHorario_Padrao_Bare(benchmark::State& state)
{
    const std::string sql = SqlAno(false);
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}
void BM_PasHorario_PorDia(benchmark::State& state)
{
    Calcular(state, false, 0);
}
void BM_PasHorario_Todas(benchmark::State& state)
{
    Calcular(state, true, 1000);
}
void BM_PasHorario_Todas_Bare(benchmark::State& state)
{
    const std::string sql = SqlAno(true);
    SqlBinds b;
    // The query first: its binds are written while it is built.
    const QString sqlKm = SqlKmVendido(Parametros(true), QString(), QString(), std::nullopt,
                                       TDateTime::fromDate(2030, 1, 1), TDateTime::fromDate(2030, 12, 31), b);
    const std::string km = SqlLiteral(sqlKm, b);
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
        benchmark::DoNotOptimize(bareFetch(m, km.c_str()));
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar(true);
    // What the statement reads beside the volume: every trip and schedule with its situation row,
    // as the trip generation writes it, and a seat map of 44 seats on the schedules.
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) SELECT v.Id, 'Normal',"
                       " v.DataSaida FROM Viagem v"
                       " WHERE NOT EXISTS (SELECT 1 FROM ViagemSituacao s WHERE s.Viagem_Id = v.Id)"),
        QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao)"
                       " SELECT Id, 'Normal', '2029-01-01' FROM Horario"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'MAPA BENCH')"),
        QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_44"),
        QStringLiteral("UPDATE Horario SET VizoPoltrona_Id = 1"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, ViagemSituacao, HorarioSituacao"),
    });
    TDM dm;
    conectarModuloBench(dm);
    const BenchPair pares[] = {
        {"BM_PasHorario_Padrao", BM_PasHorario_Padrao, "BM_PasHorario_Padrao_Bare", BM_PasHorario_Padrao_Bare,
         "Passengers per schedule, a year, default options: %.0f ms, %.2fx its bare SELECT (goal: within 1.5x)\n"},
        {"BM_PasHorario_PorDia", BM_PasHorario_PorDia, "BM_PasHorario_Padrao", BM_PasHorario_Padrao,
         "Passengers per schedule, a year read a day at a time: %.0f ms, %.2fx the single query (goal: within 2x)\n"},
        {"BM_PasHorario_Todas", BM_PasHorario_Todas, "BM_PasHorario_Todas_Bare", BM_PasHorario_Todas_Bare,
         "Passengers per schedule, a year, every option: %.0f ms, %.2fx the set-based SELECTs (goal: within 3x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
