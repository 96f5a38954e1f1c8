// The connection console's operations over 1,000 marked connections (two stretches each, one
// situation row each): "Confirmar" (lock, stretch check, update) and "Alterar a situação" (lock,
// current-situation check, insert) against the bare per-row UPDATEs and INSERTs of prepared
// statements in one transaction over Connector/C.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "ConsultaConexao.h"
#include "DataModule.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "ModuloBench.h"

#include <QApplication>
#include <QList>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int Conexoes = 1000;

void prepararDados()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (1, '0001', 'ORIGEM', 1),"
                       " (2, '0002', 'MEIO', 1), (3, '0003', 'DESTINO', 1)"),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, Confirmado) VALUES"
                       " (1, 1, '2030-01-01', '08:00', 1), (2, 2, '2030-01-01', '14:00', 1)"),
        QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado, DataSaida) SELECT seq, 0, 0,"
                       " '2030-01-01' FROM seq_1_to_%1")
            .arg(Conexoes),
        QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                       " Seccionamento_Id_Final) SELECT seq, 1, 1, 2 FROM seq_1_to_%1 UNION ALL SELECT seq, 2, 2, 3"
                       " FROM seq_1_to_%1")
            .arg(Conexoes),
        QStringLiteral("INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                       " HoraRegistro, Usuario_Id) SELECT seq, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME, 7"
                       " FROM seq_1_to_%1")
            .arg(Conexoes),
        QStringLiteral("ANALYZE TABLE HorarioConexao, HorarioConexaoTrecho, HorarioConexaoSituacao"),
    });
}

QList<int> todas()
{
    QList<int> ids;
    for (int i = 1; i <= Conexoes; ++i)
        ids << i;
    return ids;
}

void pendentes()
{
    KyExecSQL(DM->Connection, QStringLiteral("UPDATE HorarioConexao SET Confirmado = 0"));
}

void falhar(MYSQL* m)
{
    std::fprintf(stderr, "%s\n", mysql_error(m));
    std::abort();
}

void BM_Confirmar_Sistema(benchmark::State& state)
{
    const QList<int> ids = todas();
    for (auto _ : state) {
        state.PauseTiming();
        pendentes();
        state.ResumeTiming();
        if (ConfirmarConexoes(DM->Connection, ids).size() != Conexoes)
            std::abort();
    }
}

void BM_Confirmar_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    {
        Bare update(m, "UPDATE HorarioConexao SET Confirmado = 1 WHERE Id = ?");
        for (auto _ : state) {
            state.PauseTiming();
            pendentes();
            state.ResumeTiming();
            if (mysql_query(m, "START TRANSACTION") != 0)
                falhar(m);
            for (int i = 1; i <= Conexoes; ++i)
                update.run({std::to_string(i)});
            if (mysql_query(m, "COMMIT") != 0)
                falhar(m);
        }
    }
    mysql_close(m);
}

// Each run appends the other situation, so none is already current.
void BM_Situacao_Sistema(benchmark::State& state)
{
    const QList<int> ids = todas();
    bool bloquear = true;
    for (auto _ : state) {
        const QString s = bloquear ? QStringLiteral("Bloqueada") : QStringLiteral("Normal");
        bloquear = !bloquear;
        if (IncluirSituacaoConexoes(DM->Connection, ids, s, QStringLiteral("LOTE"), 7).size() != Conexoes)
            std::abort();
    }
    // The next case starts again from "Normal" everywhere.
    if (!bloquear)
        IncluirSituacaoConexoes(DM->Connection, ids, QStringLiteral("Normal"), QStringLiteral("LOTE"), 7);
}

void BM_Situacao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    {
        Bare insert(m, "INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                       " HoraRegistro, Usuario_Id) VALUES (?, ?, 'LOTE', CURRENT_DATE, CURRENT_TIME, 7)");
        bool bloquear = true;
        for (auto _ : state) {
            const std::string s = bloquear ? "Bloqueada" : "Normal";
            bloquear = !bloquear;
            if (mysql_query(m, "START TRANSACTION") != 0)
                falhar(m);
            for (int i = 1; i <= Conexoes; ++i)
                insert.run({std::to_string(i), s});
            if (mysql_query(m, "COMMIT") != 0)
                falhar(m);
        }
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    for (const char* nome : {"BM_Confirmar_Sistema", "BM_Confirmar_Bare"})
        benchmark::RegisterBenchmark(nome,
                                     std::string(nome).ends_with("Bare") ? BM_Confirmar_Bare : BM_Confirmar_Sistema)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    for (const char* nome : {"BM_Situacao_Sistema", "BM_Situacao_Bare"})
        benchmark::RegisterBenchmark(nome, std::string(nome).ends_with("Bare") ? BM_Situacao_Bare : BM_Situacao_Sistema)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [caso, texto] : {std::pair{"Confirmar", "UPDATEs"}, std::pair{"Situacao", "INSERTs"}}) {
        const double sistema = reporter.time(std::string("BM_") + caso + "_Sistema");
        const double bare = reporter.time(std::string("BM_") + caso + "_Bare");
        if (sistema > 0 && bare > 0)
            std::printf("%s over %d connections: %.1f ms, %.2fx the bare per-row %s in one transaction (goal: within"
                        " 2x)\n",
                        caso, Conexoes, sistema, sistema / bare, texto);
    }
    KyTestDb::shutdown();
    return 0;
}
