// From process start to the data module connected with the system parameters readable, against a
// process that only makes a bare Connector/C connection to the same server. Both are this very
// program started again (same libraries to load), so the difference is the start-up's own work.
#include "Alternado.h"
#include "BenchSupport.h"
#include "DataModule.h"
#include "DataProtection.h"
#include "KyAppInit.h"
#include "KyTestDb.h"
#include "uConfigLocal.h"
#include "uParametro.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

QString g_program;
QString g_settings;
QString g_keyFile;

// The moment the child got there, on the clock the parent started it by; what follows (the
// program's life, its end) is not measured.
void reached()
{
    std::printf("%lld\n", (long long)std::chrono::steady_clock::now().time_since_epoch().count());
    std::fflush(stdout);
}

// The child that starts like the program: formats, application object, data module.
int childProgram(int argc, char** argv)
{
    KyAppInit();
    QApplication app(argc, argv);
    setDataProtectionKeyFile(QString::fromLocal8Bit(argv[3]));
    SetConfigLocalFileName(QString::fromLocal8Bit(argv[2]));
    TDM dm;
    dm.DataModuleCreate();
    const QString url = GetParametro().AsString(QStringLiteral("UrlBaseAtualizacaoRetaguarda"));
    if (!dm.Connection.Connected() || !dm.ConnectionLeitura.Connected() || url.isEmpty())
        return 1;
    reached();
    return 0;
}

int childBare(char** argv)
{
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const bool ok = mysql_real_connect(m, "127.0.0.1", argv[2], argv[3], "qbx", unsigned(std::atoi(argv[4])), nullptr,
                                       CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS);
    if (ok)
        reached();
    mysql_close(m);
    return ok ? 0 : 1;
}

// The milliseconds from starting the child to its reaching the point, or a negative value when it
// failed (its errors printed).
double childMilliseconds(const QStringList& args)
{
    QProcess p;
    const auto start = std::chrono::steady_clock::now();
    p.start(g_program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", p.readAllStandardError().constData());
        return -1;
    }
    const long long there = p.readAllStandardOutput().trimmed().toLongLong();
    return double(there - start.time_since_epoch().count()) * 1e-6;
}

// Both starts in turns: each side a mean of process starts in a block of its own let a burst of
// the shared machine's load fall on one side alone.
void BM_Startup(benchmark::State& state)
{
    const KyTestDb& db = KyTestDb::instance();
    const QStringList program{QStringLiteral("--child-program"), g_settings, g_keyFile};
    const QStringList bare{QStringLiteral("--child-bare"), db.programUser(), db.programPassword(),
                           QString::number(db.port())};
    bool failed = false;
    const auto side = [&failed](const QStringList& args) {
        const double ms = failed ? 0 : childMilliseconds(args);
        failed = failed || ms < 0;
        return std::max(ms, 0.0);
    };
    alternateSides(
        state, "Startup", [&] { return side(program); }, [&] { return side(bare); });
    if (failed)
        state.SkipWithError("the child failed");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child-program") == 0)
        return childProgram(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--child-bare") == 0)
        return childBare(argv);

    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_program = QCoreApplication::applicationFilePath();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    g_settings = dir.filePath(QStringLiteral("retaguarda.ini"));
    g_keyFile = dir.filePath(QStringLiteral("key"));
    {
        // The workstation settings of the child, its password protected with the child's key.
        setDataProtectionKeyFile(g_keyFile);
        SetConfigLocalFileName(g_settings);
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        const TConexaoConfig c{p.host, p.database, p.port, p.user, p.password};
        GetConfigLocal().setConexaoPadrao(TServidor::Principal, c);
        GetConfigLocal().setConexaoPadrao(TServidor::Leitura, c);
        SetConfigLocalFileName(QString());
    }
    KyTestDb::instance().exec(
        {QStringLiteral("DELETE FROM Parametro WHERE Nome LIKE '%AtualizacaoRetaguarda'"),
         QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('UrlBaseAtualizacaoRetaguarda', 'https://x'),"
                        " ('NomeArquivoZipAtualizacaoRetaguarda', 'pacote.zip')")});
    registerAlternated("BM_Startup", BM_Startup);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printAlternated(reporter, "Startup",
                    "start-up to the data module connected: %.1f ms, %.3fx of a bare connect (goal: within 1.5x)\n");
    KyTestDb::shutdown();
    return 0;
}
