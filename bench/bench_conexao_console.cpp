// The connection console's operations over 1,000 marked connections (two stretches each, one
// situation row each): "Confirmar" (lock, stretch check, update) and "Alterar a situação" (lock,
// current-situation check, insert) against the same rows written bare over Connector/C in one
// transaction: one UPDATE over the ids, one multi-row INSERT; the two sides of a case take turns.
#include "Alternado.h"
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

std::string UpdateBare()
{
    std::string update = "UPDATE HorarioConexao SET Confirmado = 1 WHERE Id IN (";
    for (int i = 1; i <= Conexoes; ++i)
        update += (i > 1 ? "," : "") + std::to_string(i);
    return update + ")";
}

// Both sides in turns (Alternado.h): run one after the other, in series of half a second, a side's
// median moved by half with the load of the moment (1.65x to 3.08x the bare side from one run to
// the next). The program confirms the marked connections with one UPDATE over their ids, which is
// the bare side, in one transaction: a bare UPDATE a row (1,000 statements) was no baseline of it.
void BM_Confirmar(benchmark::State& state)
{
    const QList<int> ids = todas();
    MYSQL* m = bareConnect("qbx");
    const std::string update = UpdateBare();
    alternateSides(
        state, "BM_Confirmar",
        [&] {
            pendentes();
            return millisecondsOf([&] {
                if (ConfirmarConexoes(DM->Connection, ids).size() != Conexoes)
                    std::abort();
            });
        },
        [&] {
            pendentes();
            return millisecondsOf([&] {
                executar(m, "START TRANSACTION");
                executar(m, update, Conexoes);
                executar(m, "COMMIT");
            });
        });
    mysql_close(m);
}

// Each run, of either side, appends the other situation, so none is already current; the bare side
// appends the program's rows as one multi-row INSERT in one transaction.
void BM_Situacao(benchmark::State& state)
{
    const QList<int> ids = todas();
    MYSQL* m = bareConnect("qbx");
    bool bloquear = true;
    const auto proxima = [&bloquear] {
        const bool b = bloquear;
        bloquear = !bloquear;
        return b;
    };
    alternateSides(
        state, "BM_Situacao",
        [&] {
            const QString s = proxima() ? QStringLiteral("Bloqueada") : QStringLiteral("Normal");
            return millisecondsOf([&] {
                if (IncluirSituacaoConexoes(DM->Connection, ids, s, QStringLiteral("LOTE"), 7).size() != Conexoes)
                    std::abort();
            });
        },
        [&] {
            const std::string s = proxima() ? "Bloqueada" : "Normal";
            std::string insert = "INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                                 " HoraRegistro, Usuario_Id) VALUES ";
            for (int i = 1; i <= Conexoes; ++i)
                insert +=
                    (i > 1 ? ",(" : "(") + std::to_string(i) + ", '" + s + "', 'LOTE', CURRENT_DATE, CURRENT_TIME, 7)";
            return millisecondsOf([&] {
                executar(m, "START TRANSACTION");
                executar(m, insert, Conexoes);
                executar(m, "COMMIT");
            });
        });
    mysql_close(m);
    // Two runs an iteration leave "Normal" current for the next case.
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
    registerAlternated("BM_Confirmar", BM_Confirmar);
    registerAlternated("BM_Situacao", BM_Situacao);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printAlternated(reporter, "BM_Confirmar",
                    "Confirmar over 1000 connections: %.1f ms, %.2fx the bare UPDATE over the ids in one transaction"
                    " (goal: within 2x)\n");
    printAlternated(reporter, "BM_Situacao",
                    "Situacao over 1000 connections: %.1f ms, %.2fx the bare multi-row INSERT in one transaction"
                    " (goal: within 2x)\n");
    KyTestDb::shutdown();
    return 0;
}
