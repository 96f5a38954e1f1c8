// The connection console's operations over 1,000 marked connections (two stretches each, one
// situation row each): "Confirmar" (lock, stretch check, update) and "Alterar a situação" (lock,
// current-situation check, insert) against the same rows written bare over Connector/C in one
// transaction: one UPDATE over the ids, one multi-row INSERT.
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

void executar(MYSQL* m, const std::string& sql, long long esperadas = -1)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%.200s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    if (esperadas >= 0 && (long long)mysql_affected_rows(m) != esperadas) {
        std::fprintf(stderr, "%.200s: %lld rows, %lld expected\n", sql.c_str(), (long long)mysql_affected_rows(m),
                     esperadas);
        std::abort();
    }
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

// The rows and columns the program writes, in its one statement and transaction and no more: the
// program confirms the marked connections with one UPDATE over their ids, so a bare UPDATE a row
// (1,000 statements) was no baseline of it.
void BM_Confirmar_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    std::string update = "UPDATE HorarioConexao SET Confirmado = 1 WHERE Id IN (";
    for (int i = 1; i <= Conexoes; ++i)
        update += (i > 1 ? "," : "") + std::to_string(i);
    update += ")";
    for (auto _ : state) {
        state.PauseTiming();
        pendentes();
        state.ResumeTiming();
        executar(m, "START TRANSACTION");
        executar(m, update, Conexoes);
        executar(m, "COMMIT");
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

// The situation rows the program appends, as one multi-row INSERT in one transaction.
void BM_Situacao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    bool bloquear = true;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string s = bloquear ? "Bloqueada" : "Normal";
        bloquear = !bloquear;
        std::string insert = "INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                             " HoraRegistro, Usuario_Id) VALUES ";
        for (int i = 1; i <= Conexoes; ++i)
            insert +=
                (i > 1 ? ",(" : "(") + std::to_string(i) + ", '" + s + "', 'LOTE', CURRENT_DATE, CURRENT_TIME, 7)";
        state.ResumeTiming();
        executar(m, "START TRANSACTION");
        executar(m, insert, Conexoes);
        executar(m, "COMMIT");
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    // Ten runs a repetition: an even number, so that the situation cases leave "Normal" current for
    // whichever runs next.
    for (const auto& [nome, f] :
         {std::pair{"BM_Confirmar_Sistema", &BM_Confirmar_Sistema}, std::pair{"BM_Confirmar_Bare", &BM_Confirmar_Bare},
          std::pair{"BM_Situacao_Sistema", &BM_Situacao_Sistema}, std::pair{"BM_Situacao_Bare", &BM_Situacao_Bare}})
        benchmark::RegisterBenchmark(nome, f)->Apply(interleavedSide)->Iterations(10);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [caso, texto] :
         {std::pair{"Confirmar", "UPDATE over the ids"}, std::pair{"Situacao", "multi-row INSERT"}}) {
        const double sistema = reporter.time(std::string("BM_") + caso + "_Sistema");
        const double bare = reporter.time(std::string("BM_") + caso + "_Bare");
        if (sistema > 0 && bare > 0)
            std::printf("%s over %d connections: %.1f ms, %.2fx the bare %s in one transaction (goal: within"
                        " 2x)\n",
                        caso, Conexoes, sistema, sistema / bare, texto);
    }
    KyTestDb::shutdown();
    return 0;
}
