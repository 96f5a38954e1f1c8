// Deleting a pending discount rule with 700 detail rows (600 list rows of six lists, 20 sale-date
// frequencies with 40 periods of which 10 cancelled, 40 situations) through the discount registry's
// delete, against the set DELETEs of the same rows in one transaction on bare Connector/C.
#include "BenchSupport.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "uCadDesconto.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Frequency f owns the periods 2f - 1 and 2f, so 20 frequencies give 40 periods. The ten
// cancellations in prepararRegra() go to the periods 4, 8 up to 40, so a smaller count here would
// leave some of them without a period.
constexpr int Frequencias = 20;

// The rule 1 and everything that hangs on it, written again before each deletion.
void prepararRegra()
{
    // Every id is written in, so the tables must be empty of the last rule before this runs;
    // conferir() makes sure of that at the end of each iteration. Periods pair up by (seq + 1) DIV
    // 2: the periods 3 and 4 both give frequency 2. With the link rows and the rule itself this
    // writes 771 rows: 1 + 600 + 20 + 20 + 40 + 40 + 10 + 40.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Desconto (Id, Descricao, Percentagem, Tipo, Confirmado) VALUES"
                       " (1, 'BENCH', 10, 'Efetivo', 0)"),
        QStringLiteral(
            "INSERT INTO DescontoLinha (Desconto_Id, Linha_Id, Tipo) SELECT 1, seq, 'REGRA' FROM seq_1_to_200"),
        QStringLiteral("INSERT INTO DescontoCategoria (Desconto_Id, TipoVeiculo_Id) SELECT 1, seq FROM seq_1_to_100"),
        QStringLiteral("INSERT INTO DescontoItinerario (Desconto_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final,"
                       " Percentagem) SELECT 1, seq, seq + 1, 5 FROM seq_1_to_100"),
        QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) SELECT 1, seq, 10"
                       " FROM seq_1_to_100"),
        QStringLiteral("INSERT INTO DescontoAgencia (Desconto_Id, Seccionamento_Id_Agencia) SELECT 1, seq"
                       " FROM seq_1_to_50"),
        QStringLiteral("INSERT INTO DescontoFuncionario (Desconto_Id, Pessoa_Id_Funcionario) SELECT 1, seq"
                       " FROM seq_1_to_50"),
        QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                       " SELECT seq, 1, 1, 1, 1, 1, 1, 1, 'IGNORAR' FROM seq_1_to_%1")
            .arg(Frequencias),
        QStringLiteral("INSERT INTO DescontoFrequencia (Desconto_Id, Frequencia_Id) SELECT 1, seq FROM seq_1_to_%1")
            .arg(Frequencias),
        QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, ObsInicial) SELECT seq,"
                       " DATE_ADD('2030-01-01', INTERVAL seq DAY), 'BENCH' FROM seq_1_to_%1")
            .arg(2 * Frequencias),
        QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) SELECT (seq + 1) DIV 2, seq"
                       " FROM seq_1_to_%1")
            .arg(2 * Frequencias),
        QStringLiteral("INSERT INTO VigenciaCancel (Vigencia_Id, Usuario_Id, DataCancel, HoraCancel, Obs) SELECT"
                       " seq * 4, 7, '2030-01-01', '08:00', 'BENCH' FROM seq_1_to_10"),
        QStringLiteral("INSERT INTO DescontoSituacao (Desconto_Id, Situacao, Obs, DataSituacao, HoraSituacao,"
                       " Usuario_Id) SELECT 1, 'Normal', 'BENCH', '2030-01-01', '08:00', 7 FROM seq_1_to_40"),
    });
}

// What is left of the rule in its tables.
int restantes()
{
    // Whole tables are counted, with no filter by rule, so that a frequency or a period whose link
    // row is already gone still shows up. This holds only while the rule is the sole content of
    // these tables.
    return KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT (SELECT COUNT(*) FROM Desconto) + (SELECT COUNT(*) FROM DescontoLinha)
             + (SELECT COUNT(*) FROM DescontoCategoria) + (SELECT COUNT(*) FROM DescontoItinerario)
             + (SELECT COUNT(*) FROM DescontoPoltrona) + (SELECT COUNT(*) FROM DescontoAgencia)
             + (SELECT COUNT(*) FROM DescontoFuncionario) + (SELECT COUNT(*) FROM DescontoFrequencia)
             + (SELECT COUNT(*) FROM Frequencia) + (SELECT COUNT(*) FROM FrequenciaVigencia)
             + (SELECT COUNT(*) FROM Vigencia) + (SELECT COUNT(*) FROM VigenciaCancel)
             + (SELECT COUNT(*) FROM DescontoSituacao))"))
        .toInt();
}

// Both sides call this with the clock stopped. A deletion that leaves rows ends the program, since
// its time could not be compared and the next prepararRegra() would meet the old ids.
void conferir(const char* lado)
{
    if (restantes() != 0) {
        std::fprintf(stderr, "the %s deletion left %d rows\n", lado, restantes());
        std::abort();
    }
}

// Set by main() once the module is connected, before runPairs() starts the benchmarks that use it.
TFCadDesconto* g_cadastro = nullptr;

void BM_Excluir_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        prepararRegra();
        // The rule was written again under the same id, so the registry is filtered anew on it;
        // with the clock still stopped, the measured time is that of Delete() alone.
        g_cadastro->Filtrar(g_cadastro->dsMestre, QStringLiteral("Desconto.Id = 1"));
        state.ResumeTiming();
        g_cadastro->dsMestre->Delete();
        state.PauseTiming();
        conferir("registry's");
        state.ResumeTiming();
    }
}

// For statements that return no rows only: no result is fetched here, and an unread one would make
// the next call on the connection fail.
void executar(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
}

void BM_Excluir_Bare(benchmark::State& state)
{
    // One connection serves every iteration and is opened before the loop, so connecting is not
    // timed.
    MYSQL* m = bareConnect("qbx");
    // The order matters from the seventh statement on. Cancellations are found through
    // FrequenciaVigencia and DescontoFrequencia, so they go while both links stand; the periods go
    // next, together with their links, and the frequencies after them. Deleting DescontoFrequencia
    // earlier would leave the joins with nothing to match, and the periods would stay behind.
    static const char* const exclusoes[] = {
        "DELETE FROM DescontoLinha WHERE Desconto_Id = 1",
        "DELETE FROM DescontoCategoria WHERE Desconto_Id = 1",
        "DELETE FROM DescontoItinerario WHERE Desconto_Id = 1",
        "DELETE FROM DescontoPoltrona WHERE Desconto_Id = 1",
        "DELETE FROM DescontoAgencia WHERE Desconto_Id = 1",
        "DELETE FROM DescontoFuncionario WHERE Desconto_Id = 1",
        "DELETE VigenciaCancel FROM VigenciaCancel JOIN FrequenciaVigencia ON FrequenciaVigencia.Vigencia_Id ="
        " VigenciaCancel.Vigencia_Id JOIN DescontoFrequencia ON DescontoFrequencia.Frequencia_Id ="
        " FrequenciaVigencia.Frequencia_Id WHERE DescontoFrequencia.Desconto_Id = 1",
        "DELETE FrequenciaVigencia, Vigencia FROM FrequenciaVigencia JOIN Vigencia ON Vigencia.Id ="
        " FrequenciaVigencia.Vigencia_Id JOIN DescontoFrequencia ON DescontoFrequencia.Frequencia_Id ="
        " FrequenciaVigencia.Frequencia_Id WHERE DescontoFrequencia.Desconto_Id = 1",
        "DELETE DescontoFrequencia, Frequencia FROM DescontoFrequencia JOIN Frequencia ON Frequencia.Id ="
        " DescontoFrequencia.Frequencia_Id WHERE DescontoFrequencia.Desconto_Id = 1",
        "DELETE FROM DescontoSituacao WHERE Desconto_Id = 1",
        "DELETE FROM Desconto WHERE Id = 1",
    };
    for (auto _ : state) {
        state.PauseTiming();
        prepararRegra();
        state.ResumeTiming();
        // The eleven deletions share one transaction, so a single commit is paid for, and it falls
        // inside the measured time.
        executar(m, "START TRANSACTION");
        for (const char* sql : exclusoes)
            executar(m, sql);
        executar(m, "COMMIT");
        state.PauseTiming();
        // The count is read through the module's connection, which sees the deletion only after
        // the COMMIT above.
        conferir("bare");
        state.ResumeTiming();
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is built, so the variable has to be set
    // before that; the registry's form then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    // The form needs the QApplication and the connected module, so it is made after both.
    g_cadastro = ExibirCadDesconto();
    // The text takes two numbers in this order: the registry's time in milliseconds and its ratio
    // to the bare side.
    const BenchPair pares[] = {{"BM_Excluir_Sistema", BM_Excluir_Sistema, "BM_Excluir_Bare", BM_Excluir_Bare,
                                "Deleting a pending discount rule with 700 detail rows through the registry"
                                " %.3f ms, %.3fx the set DELETEs in one transaction (goal: within 3x)\n"}};
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
