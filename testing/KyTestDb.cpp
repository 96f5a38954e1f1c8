#include "KyTestDb.h"

#include "SqlTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <signal.h>

namespace {

KyTestDb* g_instance = nullptr;
bool g_binaryLog = false;
bool g_seedsOnly = false;

bool tryRunScript(const QStringList& args, QString& output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(KyTestDb::sourceDir() + QStringLiteral("/scripts/dbserver"), args);
    // No limit of its own: the script bounds its waits on the server, and a template being made by
    // another program of a busy run is waited for however long it takes.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "scripts/dbserver %s failed\n", qPrintable(args.join(QLatin1Char(' '))));
        return false;
    }
    output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

// A new folder for a server under the temp folder. One that cannot be made (a full disk) ends the
// run: an empty path would name the working folder, which a failed start then removes.
QString folderForServer(const QString& prefix)
{
    QTemporaryDir dir(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    if (!dir.isValid() || dir.path().isEmpty()) {
        std::fprintf(stderr, "KyTestDb: no folder for the test server under %s: %s\n", qPrintable(QDir::tempPath()),
                     qPrintable(dir.errorString()));
        std::abort();
    }
    dir.setAutoRemove(false);
    return dir.path();
}

QString runScript(const QStringList& args)
{
    QString output;
    if (!tryRunScript(args, output))
        std::abort();
    return output;
}

class DbEnvironment : public ::testing::Environment {
public:
    void TearDown() override { KyTestDb::shutdown(); }
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new DbEnvironment);
    return true;
}();

// Where the seeded rows are kept while the server runs; not one of the system's schemas.
const QString EsquemaSementes = QStringLiteral("kyteste_sementes");

// A base table of the system's schemas, quoted for a statement.
struct Tabela {
    QString esquema;
    QString nome;
    QString sql() const { return QStringLiteral("`%1`.`%2`").arg(esquema, nome); }
};

// The first column of every row of a statement, as text.
QStringList primeiraColuna(SqlConnection& c, const QString& sql)
{
    SqlRunInfo info;
    const auto r = c.run(sql, {}, info);
    QStringList out;
    for (int i = 0; r && i < r->rowCount(); ++i)
        out << r->value(i, 0).toString();
    return out;
}

// Every row written, updated or deleted on the server, and every statement that can change rows
// without counting them (TRUNCATE, DDL): while the sum stands still, no table changed. With it,
// the triggers created so far.
struct Escritas {
    std::int64_t soma = -1;
    std::int64_t gatilhos = -1;
};

Escritas escritas(SqlConnection& c)
{
    SqlRunInfo info;
    const auto r = c.run(QStringLiteral(R"(
        SELECT SUM(VARIABLE_VALUE), SUM(IF(VARIABLE_NAME = 'COM_CREATE_TRIGGER', VARIABLE_VALUE, 0))
          FROM information_schema.GLOBAL_STATUS
         WHERE VARIABLE_NAME IN ('HANDLER_WRITE', 'HANDLER_UPDATE', 'HANDLER_DELETE', 'COM_TRUNCATE',
                                 'COM_DROP_TABLE', 'COM_ALTER_TABLE', 'COM_CREATE_TABLE', 'COM_RENAME_TABLE',
                                 'COM_CREATE_TRIGGER', 'COM_DROP_TRIGGER', 'COM_CREATE_INDEX', 'COM_DROP_INDEX',
                                 'COM_CREATE_PROCEDURE', 'COM_DROP_PROCEDURE', 'COM_CREATE_FUNCTION',
                                 'COM_DROP_FUNCTION'))"),
                         {}, info);
    return {r->value(0, 0).toString().toLongLong(), r->value(0, 1).toString().toLongLong()};
}

// The triggers of the system's schemas, quoted for a statement.
QStringList gatilhos(SqlConnection& c, const QString& esquemas)
{
    return primeiraColuna(c, QStringLiteral(R"(
        SELECT CONCAT('`', TRIGGER_SCHEMA, '`.`', TRIGGER_NAME, '`')
          FROM information_schema.TRIGGERS
         WHERE TRIGGER_SCHEMA IN (%1))")
                                 .arg(esquemas));
}

// The base tables of the schemas, as they stand now (the program may have created some).
std::vector<Tabela> tabelas(SqlConnection& c, const QString& esquemas)
{
    SqlRunInfo info;
    const auto r = c.run(QStringLiteral(R"(
        SELECT TABLE_SCHEMA, TABLE_NAME
          FROM information_schema.TABLES
         WHERE TABLE_SCHEMA IN (%1) AND TABLE_TYPE = 'BASE TABLE')")
                             .arg(esquemas),
                         {}, info);
    std::vector<Tabela> out;
    for (int i = 0; r && i < r->rowCount(); ++i)
        out.push_back({r->value(i, 0).toString(), r->value(i, 1).toString()});
    return out;
}

// The columns a row of the table is written with (generated ones are computed again), quoted.
QString colunasGravaveis(SqlConnection& c, const Tabela& t)
{
    return primeiraColuna(c, QStringLiteral(R"(
        SELECT GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY ORDINAL_POSITION)
          FROM information_schema.COLUMNS
         WHERE TABLE_SCHEMA = %1 AND TABLE_NAME = %2 AND IS_GENERATED = 'NEVER')")
                                 .arg(c.QuotedString(t.esquema), c.QuotedString(t.nome)))
        .value(0);
}

// The stored procedures and functions of the system's schemas, as "PROCEDURE `s`.`n`".
QStringList rotinas(SqlConnection& c, const QString& esquemas)
{
    return primeiraColuna(c, QStringLiteral(R"(
        SELECT CONCAT(ROUTINE_TYPE, ' `', ROUTINE_SCHEMA, '`.`', ROUTINE_NAME, '`')
          FROM information_schema.ROUTINES
         WHERE ROUTINE_SCHEMA IN (%1))")
                                 .arg(esquemas));
}

// The shape of the system's schemas: columns, keys and indexes, and the bodies of the routines
// and triggers named (those db/ made), in one text that changes with any of them.
QString impressaoDoEsquema(SqlConnection& c, const QString& esquemas, const QStringList& rotinas,
                           const QStringList& gatilhos)
{
    const auto lista = [&c](const QStringList& nomes) {
        QStringList q;
        for (const QString& n : nomes)
            q << c.QuotedString(n);
        return q.isEmpty() ? QStringLiteral("''") : q.join(QLatin1Char(','));
    };
    c.ExecuteDirect(QStringLiteral("SET SESSION group_concat_max_len = 1073741824"));
    return primeiraColuna(c, QStringLiteral(R"(
        SELECT CONCAT_WS(' ',
          (SELECT MD5(GROUP_CONCAT(CONCAT_WS(' ', TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE,
                                             IS_NULLABLE, COLUMN_DEFAULT, EXTRA, GENERATION_EXPRESSION)
                                   ORDER BY TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION))
             FROM information_schema.COLUMNS WHERE TABLE_SCHEMA IN (%1)),
          (SELECT MD5(GROUP_CONCAT(CONCAT_WS(' ', CONSTRAINT_SCHEMA, TABLE_NAME, CONSTRAINT_NAME, UPDATE_RULE,
                                             DELETE_RULE, REFERENCED_TABLE_NAME) ORDER BY 1))
             FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA IN (%1)),
          (SELECT MD5(GROUP_CONCAT(CONCAT_WS(' ', TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME,
                                             NON_UNIQUE) ORDER BY 1))
             FROM information_schema.STATISTICS WHERE TABLE_SCHEMA IN (%1)),
          (SELECT MD5(GROUP_CONCAT(CONCAT_WS(' ', ROUTINE_SCHEMA, ROUTINE_NAME, MD5(ROUTINE_DEFINITION)) ORDER BY 1))
             FROM information_schema.ROUTINES
            WHERE CONCAT(ROUTINE_TYPE, ' `', ROUTINE_SCHEMA, '`.`', ROUTINE_NAME, '`') IN (%2)),
          (SELECT MD5(GROUP_CONCAT(CONCAT_WS(' ', TRIGGER_SCHEMA, TRIGGER_NAME, ACTION_ORDER, MD5(ACTION_STATEMENT))
                                   ORDER BY 1))
             FROM information_schema.TRIGGERS
            WHERE CONCAT('`', TRIGGER_SCHEMA, '`.`', TRIGGER_NAME, '`') IN (%3))))")
                                 .arg(esquemas, lista(rotinas), lista(gatilhos)))
        .value(0);
}

// The tables that hold at least one row, in one statement that reads one row of each at most.
std::vector<Tabela> comLinhas(SqlConnection& c, const std::vector<Tabela>& todas)
{
    QStringList sondas;
    for (std::size_t i = 0; i < todas.size(); ++i)
        sondas << QStringLiteral("(SELECT %1 FROM %2 LIMIT 1)").arg(i).arg(todas[i].sql());
    std::vector<Tabela> out;
    if (sondas.isEmpty())
        return out;
    for (const QString& i : primeiraColuna(c, sondas.join(QStringLiteral(" UNION ALL "))))
        out.push_back(todas[std::size_t(i.toInt())]);
    return out;
}

// The tables of many rows (by the server's estimate), quoted, with their AUTO_INCREMENT counters
// (empty for a table without one).
std::map<QString, QString> grandes(SqlConnection& c, const QString& esquemas)
{
    SqlRunInfo info;
    const auto r = c.run(QStringLiteral(R"(
        SELECT CONCAT('`', TABLE_SCHEMA, '`.`', TABLE_NAME, '`'), IFNULL(AUTO_INCREMENT, '')
          FROM information_schema.TABLES
         WHERE TABLE_SCHEMA IN (%1) AND TABLE_TYPE = 'BASE TABLE' AND TABLE_ROWS >= 1000)")
                             .arg(esquemas),
                         {}, info);
    std::map<QString, QString> out;
    for (int i = 0; r && i < r->rowCount(); ++i)
        out[r->value(i, 0).toString()] = r->value(i, 1).toString();
    return out;
}

// Empties a table of many rows by TRUNCATE, its counter set back where it stood: a DELETE leaves
// every row marked for the purge, and the rows put back after it (the demo's) pay for that several
// times over. False when another connection's transaction holds the table: a DELETE does then.
bool truncar(SqlConnection& c, const QString& tabela, const QString& contador)
{
    bool feito = true;
    try {
        c.ExecuteDirect(QStringLiteral("SET SESSION lock_wait_timeout = 2"));
        c.ExecuteDirect(QStringLiteral("TRUNCATE TABLE ") + tabela);
    } catch (const std::exception&) {
        feito = false;
    }
    c.ExecuteDirect(QStringLiteral("SET SESSION lock_wait_timeout = 20"));
    if (feito && !contador.isEmpty())
        c.ExecuteDirect(QStringLiteral("ALTER TABLE %1 AUTO_INCREMENT = %2").arg(tabela, contador));
    return feito;
}

} // namespace

// The reference rows db/ seeds, copied once at the server's start, and what the last reset left.
struct KyTestDb::Sementes {
    struct Copia {
        Tabela tabela;
        QString copia;
        // The columns a row is written with (generated ones are computed again).
        QString colunas;
        QString soma;
    };
    std::unique_ptr<SqlConnection> conexao;
    QString esquemas;
    std::vector<Copia> copias;
    QStringList gatilhos;
    QStringList rotinas;
    // The tables with a generated column, quoted.
    QStringList geradas;
    // The schemas' shape as db/ made them: the kept demo goes back only onto that shape.
    QString impressao;
    // The counts after the last reset; a sum of -1 when another connection wrote during it.
    Escritas escritas;

    QString somas() const
    {
        QStringList t;
        for (const Copia& c : copias)
            t << c.tabela.sql();
        return QStringLiteral("CHECKSUM TABLE ") + t.join(QStringLiteral(", "));
    }
};

void KyTestDb::useBinaryLog()
{
    if (g_instance && !g_binaryLog) {
        std::fprintf(stderr, "KyTestDb::useBinaryLog: the test server already runs without its binary log\n");
        std::abort();
    }
    g_binaryLog = true;
}

void KyTestDb::startWithSeedsOnly()
{
    if (g_instance && g_instance->m_origem != g_instance->m_template) {
        std::fprintf(stderr, "KyTestDb::startWithSeedsOnly: the test server already started with the demo\n");
        std::abort();
    }
    g_seedsOnly = true;
}

KyTestDb& KyTestDb::instance()
{
    (void)registered;
    if (!g_instance)
        g_instance = new KyTestDb;
    return *g_instance;
}

void KyTestDb::shutdown()
{
    delete g_instance;
    g_instance = nullptr;
}

KyTestDb::KyTestDb()
{
    const QString tmpl = runScript({QStringLiteral("prepare"), buildDir() + QStringLiteral("/dbtemplate")});
    m_template = tmpl;
    // A server that holds the demo already (scripts/test-dates makes one for each moment it runs)
    // spares the program its first load; the template otherwise.
    const QString comDemo = qEnvironmentVariable("KY_TEST_DEMO_DATA");
    m_origem = !g_seedsOnly && !comDemo.isEmpty() && QFile::exists(comDemo + QStringLiteral("/ready")) ? comDemo : tmpl;
    // The free port is released before the server binds it, so another process starting at the
    // same moment can take it; the start is then tried again on a new port in a new directory.
    for (int tentativa = 1;; ++tentativa) {
        m_dir = folderForServer(QStringLiteral("kytest"));
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            m_port = probe.serverPort();
        }
        QStringList args = {QStringLiteral("start"),   m_dir,
                            QStringLiteral("--from"),  m_origem,
                            QStringLiteral("--port"),  QString::number(m_port),
                            QStringLiteral("--watch"), QString::number(QCoreApplication::applicationPid())};
        if (g_binaryLog)
            args << QStringLiteral("--binlog");
        if (tryRunScript(args, m_socket))
            break;
        QString ignorada;
        tryRunScript({QStringLiteral("stop"), m_dir, QStringLiteral("--discard")}, ignorada);
        QDir(m_dir).removeRecursively();
        if (tentativa == 3)
            std::abort();
    }
    QFile credentials(m_dir + QStringLiteral("/credentials"));
    if (credentials.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(credentials.readAll()).split(QLatin1Char('\n'));
        m_user = lines.value(0).trimmed();
        m_password = lines.value(1).trimmed();
    }
    QFile financeiro(m_dir + QStringLiteral("/credentials-financeiro"));
    if (financeiro.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(financeiro.readAll()).split(QLatin1Char('\n'));
        m_financeiroUser = lines.value(0).trimmed();
        m_financeiroPassword = lines.value(1).trimmed();
    }
    QFile reportCredentials(m_dir + QStringLiteral("/credentials-relatorio"));
    if (reportCredentials.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(reportCredentials.readAll()).split(QLatin1Char('\n'));
        m_reportUser = lines.value(0).trimmed();
        m_reportPassword = lines.value(1).trimmed();
    }

    m_sementes = std::make_unique<Sementes>();
    SqlConnection& c = conexaoReset();
    if (m_origem != tmpl) {
        lerSementes();
        return;
    }
    // The server holds exactly what db/ made: the rows found now are the seeded ones.
    QStringList esquemas;
    for (const QString& e : primeiraColuna(c, QStringLiteral(R"(
            SELECT SCHEMA_NAME
              FROM information_schema.SCHEMATA
             WHERE SCHEMA_NAME NOT IN ('mysql', 'sys', 'information_schema', 'performance_schema'))")))
        esquemas << c.QuotedString(e);
    m_sementes->esquemas = esquemas.join(QLatin1Char(','));
    c.ExecuteDirect(QStringLiteral("CREATE DATABASE ") + EsquemaSementes);
    for (const Tabela& t : comLinhas(c, tabelas(c, m_sementes->esquemas))) {
        const QString colunas = colunasGravaveis(c, t);
        const QString copia = QStringLiteral("%1.semente%2").arg(EsquemaSementes).arg(m_sementes->copias.size());
        c.ExecuteDirect(QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3").arg(copia, colunas, t.sql()));
        m_sementes->copias.push_back({t, copia, colunas, QString()});
    }
    if (!m_sementes->copias.empty()) {
        SqlRunInfo info;
        const auto somas = c.run(m_sementes->somas(), {}, info);
        for (int i = 0; i < somas->rowCount(); ++i)
            m_sementes->copias[std::size_t(i)].soma = somas->value(i, 1).toString();
    }
    m_sementes->gatilhos = gatilhos(c, m_sementes->esquemas);
    m_sementes->rotinas = rotinas(c, m_sementes->esquemas);
    m_sementes->geradas = primeiraColuna(c, QStringLiteral(R"(
        SELECT DISTINCT CONCAT('`', TABLE_SCHEMA, '`.`', TABLE_NAME, '`')
          FROM information_schema.COLUMNS
         WHERE IS_GENERATED = 'ALWAYS' AND TABLE_SCHEMA IN (%1))")
                                                .arg(m_sementes->esquemas));
    m_sementes->impressao = impressaoDoEsquema(c, m_sementes->esquemas, m_sementes->rotinas, m_sementes->gatilhos);
    m_sementes->escritas = escritas(c);
    m_escritasIniciais = m_sementes->escritas.soma;
}

KyTestDb::~KyTestDb()
{
    m_replica.reset();
    m_sementes.reset();
    stop();
}

KyTestReplica& KyTestDb::replica()
{
    if (!g_binaryLog) {
        std::fprintf(stderr, "KyTestDb::replica: the test server runs without its binary log (useBinaryLog)\n");
        std::abort();
    }
    if (!m_replica)
        m_replica.reset(new KyTestReplica(*this));
    return *m_replica;
}

// ---- The replica

namespace {

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

KyTestReplica::KyTestReplica(KyTestDb& primary) : m_primary(primary)
{
    m_dir = folderForServer(QStringLiteral("kytest-replica"));
    m_port = freePort();
    startServer();
}

KyTestReplica::~KyTestReplica()
{
    QString ignorada;
    tryRunScript({QStringLiteral("stop"), m_dir, QStringLiteral("--discard")}, ignorada);
}

void KyTestReplica::startServer()
{
    // A port taken meanwhile by another process is given up for a new one.
    for (int tentativa = 1;; ++tentativa) {
        if (tryRunScript({QStringLiteral("replica"), m_dir, QStringLiteral("--primary"), m_primary.m_dir,
                          QStringLiteral("--from"), m_primary.m_origem, QStringLiteral("--port"),
                          QString::number(m_port), QStringLiteral("--watch"),
                          QString::number(QCoreApplication::applicationPid())},
                         m_socket)) {
            m_running = true;
            return;
        }
        if (tentativa == 3)
            std::abort();
        m_port = freePort();
    }
}

void KyTestReplica::stopServer()
{
    runScript({QStringLiteral("stop"), m_dir});
    m_running = false;
}

SqlConnectionParams KyTestReplica::params(const QString& database) const
{
    SqlConnectionParams p;
    p.socket = m_socket;
    p.user = QStringLiteral("root");
    p.database = database;
    return p;
}

SqlConnectionParams KyTestReplica::tcpParams(const QString& database) const
{
    SqlConnectionParams p = m_primary.tcpParams(database);
    p.port = m_port;
    return p;
}

void KyTestReplica::exec(const QString& sql) const
{
    SqlConnection c;
    c.setParams(params());
    c.Connect();
    c.ExecuteDirect(sql);
}

bool KyTestReplica::waitCaughtUp(int timeoutMs) const
{
    const auto primaria = m_primary.connect();
    SqlRunInfo info;
    const QString posicao = primaria->run(QStringLiteral("SELECT @@gtid_binlog_pos"), {}, info)->value(0, 0).toString();
    // The wait may outlast the connection's read timeout (a bench's million rows applied on a loaded
    // machine): the connection waits as long as the wait is allowed to.
    SqlConnectionParams p = params();
    p.readTimeoutSeconds = std::max(p.readTimeoutSeconds, timeoutMs / 1000 + 60);
    SqlConnection c;
    c.setParams(p);
    c.Connect();
    const auto r = c.run(QStringLiteral("SELECT MASTER_GTID_WAIT(%1, %2)")
                             .arg(c.QuotedString(posicao))
                             .arg(std::max(1, timeoutMs) / 1000.0, 0, 'f', 3),
                         {}, info);
    return r->value(0, 0).toString() == QLatin1String("0");
}

void KyTestReplica::pauseApplying() const
{
    exec(QStringLiteral("STOP SLAVE SQL_THREAD"));
}

void KyTestReplica::resumeApplying() const
{
    exec(QStringLiteral("START SLAVE SQL_THREAD"));
}

namespace {

// The CPU seconds the server of dir has used, from /proc (0 when it cannot be read).
double segundosDoServidor(const QString& dir)
{
    QFile pid(dir + QStringLiteral("/server.pid"));
    if (!pid.open(QIODevice::ReadOnly))
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.readAll().trimmed())));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray linha = stat.readAll();
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    return campos.size() > 12 ? (campos[11].toDouble() + campos[12].toDouble()) / 100.0 : 0;
}

} // namespace

void KyTestDb::stop()
{
    // scripts/test-dates adds what each area's server cost to what the program itself cost.
    if (!m_dir.isEmpty() && qEnvironmentVariableIsSet("KY_TEST_SERVER_CPU"))
        std::printf("[ SERVER   ] %.2f CPU seconds\n", segundosDoServidor(m_dir));
    if (!m_dir.isEmpty())
        runScript({QStringLiteral("stop"), m_dir, QStringLiteral("--discard")});
    m_dir.clear();
}

// The demo as db/demo loads it at one hour of the server's clock is kept beside the template
// (each table's rows as the server writes them out, the triggers and routines to make again), so
// that the other loads of that hour, in this program or another, put back the tables that differ
// instead of applying db/ again.
namespace {

const QString FimDeInstrucao = QStringLiteral("\n-- fim da instrução\n");

QString horaDoServidor(SqlConnection& c)
{
    return primeiraColuna(c, QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d_%H')")).value(0);
}

// The statement that makes the trigger or routine again as it stands now, after a line with the
// schema it is made in (the statement names its table and itself without one) and one with the
// SQL mode it was made under (it runs under that mode).
QString instrucaoDe(SqlConnection& c, const QString& esquema, const QString& tipoENome)
{
    SqlRunInfo info;
    const auto r = c.run(QStringLiteral("SHOW CREATE ") + tipoENome, {}, info);
    // The second and third columns hold the mode and the statement for triggers and routines alike.
    const QString sql = r->value(0, 2).toString();
    return esquema + QLatin1Char('\n') + r->value(0, 1).toString() + QLatin1Char('\n')
           + (sql.startsWith(QLatin1String("CREATE ")) ? QStringLiteral("CREATE OR REPLACE ") + sql.mid(7) : sql);
}

} // namespace

void KyTestDb::loadDemo()
{
    SqlConnection& c = conexaoReset();
    const QString hora = horaDoServidor(c);
    // Nothing written since this hour's demo was loaded (nor any schema changed): it stands as it
    // was, and the tests that only read it share one load.
    if (m_demoHora == hora && escritas(c).soma == m_demoEscritas)
        return;
    const bool fresco = escritas(c).soma == m_escritasIniciais;
    const QString pasta = m_template + QStringLiteral("/demo/") + hora;
    // A folder kept before the definitions' prints were kept beside its statements is not used.
    const auto guardada = [&] {
        return QFile::exists(pasta + QStringLiteral("/tabelas"))
               && QFile::exists(pasta + QStringLiteral("/definicoes"));
    };
    // A schema a test changed is made again by db/load, as on an operator's database.
    const bool esquemaDoDb =
        impressaoDoEsquema(c, m_sementes->esquemas, m_sementes->rotinas, m_sementes->gatilhos) == m_sementes->impressao;
    bool posta = esquemaDoDb && guardada() && restaurarDemo(pasta);
    if (!posta) {
        // One program loads and keeps the demo of the hour while the others wait to put it back;
        // a load that is not to be kept holds no one up.
        QDir().mkpath(m_template + QStringLiteral("/demo"));
        QLockFile trava(pasta + QStringLiteral(".lock"));
        trava.setStaleLockTime(0);
        // Kept only from a server nothing was written on yet: its rows then take the ids a first load
        // gives on a new server (counters are not rewound), which tests and report test values name.
        bool guardar = esquemaDoDb && fresco && !guardada();
        if (guardar) {
            trava.lock();
            // Kept meanwhile by the program that held the lock: put back, the lock let go first.
            if (guardada()) {
                trava.unlock();
                guardar = false;
                posta = restaurarDemo(pasta);
            }
        }
        if (!posta) {
            reset();
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(sourceDir() + QStringLiteral("/db/load"),
                    {QStringLiteral("--socket=") + m_socket, QStringLiteral("--demo")});
            if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                std::fprintf(stderr, "db/load --demo failed\n");
                std::abort();
            }
            // A load that crossed the hour holds rows of both: it is neither kept nor reused.
            if (horaDoServidor(c) != hora) {
                m_demoHora.clear();
                return;
            }
            if (guardar && !guardada())
                guardarDemo(pasta);
        }
    }
    m_demoHora = hora;
    m_demoEscritas = escritas(c).soma;
}

namespace {

const QString SemSoma = QStringLiteral("-");

// The CHECKSUM TABLE of each table, in the order given (0 for an empty one). A table with a
// generated column gets none: the server's checksum of the same rows differs from table to table
// there, so such a table always counts as changed.
QStringList somasDe(SqlConnection& c, const std::vector<Tabela>& t, const QStringList& geradas)
{
    QStringList nomes, out;
    for (const Tabela& x : t)
        nomes << x.sql();
    if (nomes.isEmpty())
        return out;
    SqlRunInfo info;
    const auto r = c.run(QStringLiteral("CHECKSUM TABLE ") + nomes.join(QStringLiteral(", ")), {}, info);
    for (int i = 0; i < r->rowCount(); ++i)
        out << (geradas.contains(nomes.value(i), Qt::CaseInsensitive) ? SemSoma : r->value(i, 1).toString());
    return out;
}

// The kept demo folders beyond the newest ones go (a year of moments would fill the disk); one a
// program still reads from fails its restore, and that program loads the demo the long way.
void esquecerDemosAntigas(const QString& pastaDasDemos)
{
    const QFileInfoList pastas = QDir(pastaDasDemos).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    for (qsizetype i = 40; i < pastas.size(); ++i) {
        QDir(pastas[i].filePath()).removeRecursively();
        QFile::remove(pastas[i].filePath() + QStringLiteral(".lock"));
    }
}

} // namespace

namespace {

// Each trigger of the schemas in the order each table fires them, and each routine, with a text
// that changes with anything of its definition: a kept demo puts back only those that differ.
struct Definicao {
    QString tabela; // the trigger's table, quoted; empty for a routine
    QString nome;   // "`s`.`n`" of a trigger, "PROCEDURE `s`.`n`" of a routine
    QString impressao;
};

std::vector<Definicao> definicoes(SqlConnection& c, const QString& esquemas)
{
    SqlRunInfo info;
    std::vector<Definicao> out;
    const auto g = c.run(QStringLiteral(R"(
        SELECT CONCAT('`', EVENT_OBJECT_SCHEMA, '`.`', EVENT_OBJECT_TABLE, '`'),
               CONCAT('`', TRIGGER_SCHEMA, '`.`', TRIGGER_NAME, '`'),
               CONCAT_WS('|', ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER, MD5(ACTION_STATEMENT), SQL_MODE,
                         DEFINER)
          FROM information_schema.TRIGGERS
         WHERE TRIGGER_SCHEMA IN (%1)
         ORDER BY EVENT_OBJECT_SCHEMA, EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER)")
                             .arg(esquemas),
                         {}, info);
    for (int i = 0; g && i < g->rowCount(); ++i)
        out.push_back({g->value(i, 0).toString(), g->value(i, 1).toString(), g->value(i, 2).toString()});
    const auto r = c.run(QStringLiteral(R"(
        SELECT CONCAT(type, ' `', db, '`.`', name, '`'),
               MD5(CONCAT_WS('|', param_list, returns, body, sql_mode, definer, security_type, sql_data_access,
                             is_deterministic, comment))
          FROM mysql.proc
         WHERE db IN (%1))")
                             .arg(esquemas),
                         {}, info);
    for (int i = 0; r && i < r->rowCount(); ++i)
        out.push_back({QString(), r->value(i, 0).toString(), r->value(i, 1).toString()});
    return out;
}

} // namespace

void KyTestDb::guardarDemo(const QString& pasta)
{
    SqlConnection& c = conexaoReset();
    const QString nova = QStringLiteral("%1.nova-%2").arg(pasta).arg(QCoreApplication::applicationPid());
    QDir(nova).removeRecursively();
    QDir().mkpath(nova);
    // Each table holding rows: its rows in a file of its own, and in the index its columns and its
    // checksum, by which a later load finds the tables a test changed.
    const std::vector<Tabela> cheias = comLinhas(c, tabelas(c, m_sementes->esquemas));
    const QStringList somas = somasDe(c, cheias, m_sementes->geradas);
    QStringList indice;
    for (std::size_t i = 0; i < cheias.size(); ++i) {
        const Tabela& t = cheias[i];
        const QString colunas = colunasGravaveis(c, t);
        c.ExecuteDirect(QStringLiteral("SELECT %1 FROM %2 INTO OUTFILE %3 CHARACTER SET binary")
                            .arg(colunas, t.sql(), c.QuotedString(QStringLiteral("%1/%2.txt").arg(nova).arg(i))));
        indice << QStringList{t.esquema, t.nome, colunas, somas.value(qsizetype(i))}.join(QLatin1Char('\t'));
    }
    // Every trigger goes while rows go back (the rows they would write are among them), and comes
    // back as it stands now, the demo's own among them, in the order each table fires them; the
    // demo's routines are made again.
    // Beside each statement, in the same order, the table it fires on and what it stands as.
    QStringList ddl, impressoes;
    for (const Definicao& d : definicoes(c, m_sementes->esquemas)) {
        if (d.tabela.isEmpty() && m_sementes->rotinas.contains(d.nome))
            continue;
        ddl << instrucaoDe(c, d.nome.section(QLatin1Char('`'), 1, 1),
                           d.tabela.isEmpty() ? d.nome : QStringLiteral("TRIGGER ") + d.nome);
        impressoes << QStringList{d.tabela, d.nome, d.impressao}.join(QLatin1Char('\t'));
    }
    auto gravar = [&](const QString& nome, const QString& texto) {
        QFile f(nova + QLatin1Char('/') + nome);
        if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.flush()) {
            std::fprintf(stderr, "KyTestDb: the demo could not be kept in %s\n", qPrintable(nova));
            std::abort();
        }
    };
    gravar(QStringLiteral("ddl"), ddl.join(FimDeInstrucao));
    gravar(QStringLiteral("definicoes"), impressoes.join(QLatin1Char('\n')));
    // Last: the index is what says the folder is whole.
    gravar(QStringLiteral("tabelas"), indice.join(QLatin1Char('\n')));
    // One kept meanwhile by another program stays; one of the older form goes.
    if (!QDir().rename(nova, pasta)) {
        if (!QFile::exists(pasta + QStringLiteral("/definicoes")))
            QDir(pasta).removeRecursively();
        if (!QDir().rename(nova, pasta))
            QDir(nova).removeRecursively();
    }
    esquecerDemosAntigas(QFileInfo(pasta).path());
}

bool KyTestDb::restaurarDemo(const QString& pasta)
{
    auto ler = [&](const QString& nome) {
        QFile f(pasta + QLatin1Char('/') + nome);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QStringList indice = ler(QStringLiteral("tabelas")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList ddl = ler(QStringLiteral("ddl")).split(FimDeInstrucao, Qt::SkipEmptyParts);
    const QStringList impressoes = ler(QStringLiteral("definicoes")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (indice.isEmpty() || impressoes.size() != ddl.size())
        return false;
    struct Guardada {
        int arquivo;
        QString colunas;
        QString soma;
    };
    std::map<QString, Guardada> guardadas;
    for (int i = 0; i < indice.size(); ++i) {
        const QStringList campos = indice[i].split(QLatin1Char('\t'));
        guardadas[Tabela{campos.value(0), campos.value(1)}.sql()] = {i, campos.value(2), campos.value(3)};
    }
    SqlConnection& c = conexaoReset();
    // Only the tables whose checksum differs from the kept one go back: after a test that changed
    // a few rows of the demo, a few tables.
    const std::vector<Tabela> todas = tabelas(c, m_sementes->esquemas);
    auto diferentes = [&](bool semSoma) {
        std::vector<const Tabela*> out;
        const QStringList somas = somasDe(c, todas, m_sementes->geradas);
        for (std::size_t i = 0; i < todas.size(); ++i) {
            const auto g = guardadas.find(todas[i].sql());
            const QString soma = somas.value(qsizetype(i));
            if (soma == SemSoma ? semSoma : soma != (g == guardadas.end() ? QStringLiteral("0") : g->second.soma))
                out.push_back(&todas[i]);
        }
        return out;
    };
    try {
        const std::vector<const Tabela*> mudadas = diferentes(true);
        // A table's triggers go while its rows go back (they would fire on them), and when they
        // differ from the kept ones; they come back as kept, in the order the table fires them.
        // A routine of the demo is made again only when it differs.
        std::map<QString, QStringList> agora, guardados;
        std::map<QString, QString> rotinasAgora;
        const std::vector<Definicao> atuais = definicoes(c, m_sementes->esquemas);
        for (const Definicao& d : atuais) {
            if (d.tabela.isEmpty())
                rotinasAgora[d.nome] = d.impressao;
            else
                agora[d.tabela] << d.nome + QLatin1Char('\t') + d.impressao;
        }
        for (const QString& linha : impressoes)
            if (const QString tabela = linha.section(QLatin1Char('\t'), 0, 0); !tabela.isEmpty())
                guardados[tabela] << linha.section(QLatin1Char('\t'), 1);
        std::set<QString> refazer;
        for (const Tabela* t : mudadas)
            refazer.insert(t->sql());
        for (const auto& [tabela, lista] : agora)
            if (guardados[tabela] != lista)
                refazer.insert(tabela);
        for (const auto& [tabela, lista] : guardados)
            if (agora[tabela] != lista)
                refazer.insert(tabela);
        for (const Definicao& d : atuais)
            if (!d.tabela.isEmpty() && refazer.count(d.tabela))
                c.ExecuteDirect(QStringLiteral("DROP TRIGGER ") + d.nome);
        {
            const std::map<QString, QString> muitas = grandes(c, m_sementes->esquemas);
            std::set<QString> truncadas;
            for (const Tabela* t : mudadas)
                if (const auto g = muitas.find(t->sql()); g != muitas.end() && truncar(c, t->sql(), g->second))
                    truncadas.insert(t->sql());
            SqlTransaction tx(c);
            for (const Tabela* t : mudadas) {
                if (!truncadas.count(t->sql()))
                    c.ExecuteDirect(QStringLiteral("DELETE FROM ") + t->sql());
                const auto g = guardadas.find(t->sql());
                if (g != guardadas.end())
                    c.ExecuteDirect(
                        QStringLiteral("LOAD DATA INFILE %1 INTO TABLE %2 CHARACTER SET binary (%3)")
                            .arg(c.QuotedString(QStringLiteral("%1/%2.txt").arg(pasta).arg(g->second.arquivo)),
                                 t->sql(), g->second.colunas));
            }
            tx.commit();
        }
        const QString modo = primeiraColuna(c, QStringLiteral("SELECT @@SESSION.sql_mode")).value(0);
        for (qsizetype i = 0; i < ddl.size(); ++i) {
            const QString tabela = impressoes[i].section(QLatin1Char('\t'), 0, 0);
            if (tabela.isEmpty() ? rotinasAgora[impressoes[i].section(QLatin1Char('\t'), 1, 1)]
                                       == impressoes[i].section(QLatin1Char('\t'), 2)
                                 : !refazer.count(tabela))
                continue;
            const QString& d = ddl[i];
            c.ExecuteDirect(QStringLiteral("USE `%1`").arg(d.section(QLatin1Char('\n'), 0, 0)));
            c.ExecuteDirect(QStringLiteral("SET SESSION sql_mode = ")
                            + c.QuotedString(d.section(QLatin1Char('\n'), 1, 1)));
            c.ExecuteDirect(d.section(QLatin1Char('\n'), 2));
        }
        c.ExecuteDirect(QStringLiteral("SET SESSION sql_mode = ") + c.QuotedString(modo));
        c.ExecuteDirect(QStringLiteral("USE qbx"));
        // Every table as kept, or the demo is loaded the long way.
        if (const auto ainda = diferentes(false); !ainda.empty())
            throw std::runtime_error(qPrintable(
                QStringLiteral("%1 differs from the kept rows after putting them back").arg(ainda.front()->sql())));
    } catch (const std::exception& e) {
        // db/load makes every trigger and routine again: the demo is loaded the long way.
        std::fprintf(stderr, "KyTestDb: the kept demo of %s could not be put back (%s)\n", qPrintable(pasta), e.what());
        return false;
    }
    return true;
}

void KyTestDb::guardarServidorComDemo(const QString& pasta)
{
    loadDemo();
    // A load that crossed the hour is neither kept nor given to the programs of the moment.
    if (m_demoHora.isEmpty()) {
        std::fprintf(stderr, "KyTestDb: the demo's load crossed the hour; no server is kept\n");
        std::exit(1);
    }
    SqlConnection& c = conexaoReset();
    // What the programs that start from this data cannot find again once the demo stands beside
    // the seeded rows: which rows were seeded, and what db/ itself made.
    c.ExecuteDirect(QStringLiteral("CREATE TABLE %1.copias (ordem INT PRIMARY KEY, esquema VARCHAR(64), nome "
                                   "VARCHAR(64), copia VARCHAR(64), colunas TEXT, soma VARCHAR(32))")
                        .arg(EsquemaSementes));
    c.ExecuteDirect(QStringLiteral("CREATE TABLE %1.estado (chave VARCHAR(16), ordem INT, valor LONGTEXT, "
                                   "PRIMARY KEY (chave, ordem))")
                        .arg(EsquemaSementes));
    QStringList copias;
    for (std::size_t i = 0; i < m_sementes->copias.size(); ++i) {
        const Sementes::Copia& s = m_sementes->copias[i];
        copias << QStringLiteral("(%1, %2, %3, %4, %5, %6)")
                      .arg(i)
                      .arg(c.QuotedString(s.tabela.esquema), c.QuotedString(s.tabela.nome), c.QuotedString(s.copia),
                           c.QuotedString(s.colunas), c.QuotedString(s.soma));
    }
    if (!copias.isEmpty())
        c.ExecuteDirect(QStringLiteral("INSERT INTO %1.copias VALUES ").arg(EsquemaSementes)
                        + copias.join(QLatin1Char(',')));
    QStringList estado;
    const auto item = [&](const char* chave, const QStringList& valores) {
        for (qsizetype i = 0; i < valores.size(); ++i)
            estado << QStringLiteral("('%1', %2, %3)").arg(QLatin1String(chave)).arg(i).arg(c.QuotedString(valores[i]));
    };
    item("esquemas", {m_sementes->esquemas});
    item("gatilho", m_sementes->gatilhos);
    item("rotina", m_sementes->rotinas);
    item("gerada", m_sementes->geradas);
    item("impressao", {m_sementes->impressao});
    item("hora", {m_demoHora});
    c.ExecuteDirect(QStringLiteral("INSERT INTO %1.estado VALUES ").arg(EsquemaSementes)
                    + estado.join(QLatin1Char(',')));
    m_sementes->conexao.reset();
    m_replica.reset();
    if (qEnvironmentVariableIsSet("KY_TEST_SERVER_CPU"))
        std::printf("[ SERVER   ] %.2f CPU seconds\n", segundosDoServidor(m_dir));
    runScript({QStringLiteral("stop"), m_dir});
    // Made beside the folder and renamed into it, so that a folder that is there is whole.
    const QString nova = pasta + QStringLiteral(".nova");
    QDir(nova).removeRecursively();
    QDir().mkpath(nova);
    bool feito = QDir().rename(m_dir + QStringLiteral("/data"), nova + QStringLiteral("/data"));
    for (const char* nome : {"credentials", "credentials-financeiro", "credentials-relatorio"})
        feito = feito
                && QFile::copy(m_dir + QLatin1Char('/') + QLatin1String(nome),
                               nova + QLatin1Char('/') + QLatin1String(nome));
    QFile pronta(nova + QStringLiteral("/ready"));
    feito = feito && pronta.open(QIODevice::WriteOnly) && QDir().rename(nova, pasta);
    QDir(m_dir).removeRecursively();
    m_dir.clear();
    if (!feito) {
        QDir(nova).removeRecursively();
        std::fprintf(stderr, "KyTestDb: the server with the demo could not be kept in %s\n", qPrintable(pasta));
        std::exit(1);
    }
}

void KyTestDb::lerSementes()
{
    SqlConnection& c = conexaoReset();
    SqlRunInfo info;
    const auto copias = c.run(
        QStringLiteral("SELECT esquema, nome, copia, colunas, soma FROM %1.copias ORDER BY ordem").arg(EsquemaSementes),
        {}, info);
    for (int i = 0; i < copias->rowCount(); ++i)
        m_sementes->copias.push_back({{copias->value(i, 0).toString(), copias->value(i, 1).toString()},
                                      copias->value(i, 2).toString(),
                                      copias->value(i, 3).toString(),
                                      copias->value(i, 4).toString()});
    const auto estado = c.run(
        QStringLiteral("SELECT chave, valor FROM %1.estado ORDER BY chave, ordem").arg(EsquemaSementes), {}, info);
    for (int i = 0; i < estado->rowCount(); ++i) {
        const QString chave = estado->value(i, 0).toString();
        const QString valor = estado->value(i, 1).toString();
        if (chave == QLatin1String("esquemas"))
            m_sementes->esquemas = valor;
        else if (chave == QLatin1String("gatilho"))
            m_sementes->gatilhos << valor;
        else if (chave == QLatin1String("rotina"))
            m_sementes->rotinas << valor;
        else if (chave == QLatin1String("gerada"))
            m_sementes->geradas << valor;
        else if (chave == QLatin1String("impressao"))
            m_sementes->impressao = valor;
        else if (chave == QLatin1String("hora"))
            m_demoHora = valor;
    }
    // The demo stands, its triggers among db/'s: the first reset empties the tables and drops them.
    m_sementes->escritas = {-1, -1};
    // Rows stand on it already: a demo loaded on this server is never kept for the others.
    m_escritasIniciais = -1;
    m_demoEscritas = escritas(c).soma;
}

SqlConnectionParams KyTestDb::params(const QString& database) const
{
    SqlConnectionParams p;
    p.socket = m_socket;
    p.user = QStringLiteral("root");
    p.database = database;
    return p;
}

SqlConnectionParams KyTestDb::tcpParams(const QString& database) const
{
    SqlConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = m_port;
    p.user = m_user;
    p.password = m_password;
    p.database = database;
    return p;
}

SqlConnectionParams KyTestDb::financeiroParams() const
{
    SqlConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = m_port;
    p.user = m_financeiroUser;
    p.password = m_financeiroPassword;
    p.database = QStringLiteral("quarvo");
    return p;
}

SqlConnectionParams KyTestDb::reportParams(const QString& database) const
{
    SqlConnectionParams p = tcpParams(database);
    p.user = m_reportUser;
    p.password = m_reportPassword;
    return p;
}

void KyTestDb::grantReports() const
{
    runScript({QStringLiteral("grant-reports"), m_dir});
}

std::unique_ptr<SqlConnection> KyTestDb::connect(const QString& database) const
{
    auto c = std::make_unique<SqlConnection>();
    c->setParams(params(database));
    c->Connect();
    return c;
}

namespace {

// Whether every thread of the process has stopped: a stop signal is delivered asynchronously.
bool allThreadsStopped(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || line.mid(close + 2, 1) != "T")
            return false;
    }
    return !ids.isEmpty();
}

void signalServer(const QString& dir, int signal)
{
    // The server writes its own pid file; the start script's is the fallback.
    for (const char* name : {"/mysqld.pid", "/server.pid"}) {
        QFile f(dir + QLatin1String(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const pid_t pid = pid_t(f.readAll().trimmed().toLongLong());
        if (pid <= 0 || ::kill(pid, signal) != 0)
            continue;
        if (signal == SIGSTOP) {
            QElapsedTimer waited;
            waited.start();
            while (!allThreadsStopped(pid) && waited.elapsed() < 10000)
                QThread::msleep(5);
        }
        return;
    }
    ADD_FAILURE() << "no server process to signal in " << dir.toStdString();
}

} // namespace

void KyTestDb::suspendServer() const
{
    signalServer(m_dir, SIGSTOP);
}

void KyTestDb::resumeServer() const
{
    signalServer(m_dir, SIGCONT);
}

SqlConnection& KyTestDb::conexaoReset()
{
    auto& c = m_sementes->conexao;
    if (!c || !c->Ping()) {
        c = connect();
        // A lock held by a test's open transaction fails the reset instead of stalling the run.
        c->ExecuteDirect(QStringLiteral(
            "SET SESSION foreign_key_checks = 0, innodb_lock_wait_timeout = 20, lock_wait_timeout = 20"));
    }
    return *c;
}

void KyTestDb::reset()
{
    SqlConnection& c = conexaoReset();
    const Escritas antes = escritas(c);
    if (antes.soma == m_sementes->escritas.soma)
        return;
    m_demoHora.clear();
    // A trigger a test left (one that refuses a DELETE, say) would fire on the reset and on the
    // tests after it.
    if (antes.gatilhos != m_sementes->escritas.gatilhos)
        for (const QString& g : gatilhos(c, m_sementes->esquemas))
            if (!m_sementes->gatilhos.contains(g))
                c.ExecuteDirect(QStringLiteral("DROP TRIGGER ") + g);
    std::vector<const Sementes::Copia*> mudadas;
    if (!m_sementes->copias.empty()) {
        SqlRunInfo info;
        const auto somas = c.run(m_sementes->somas(), {}, info);
        for (int i = 0; i < somas->rowCount(); ++i)
            if (somas->value(i, 1).toString() != m_sementes->copias[std::size_t(i)].soma)
                mudadas.push_back(&m_sementes->copias[std::size_t(i)]);
    }
    const std::vector<Tabela> cheias = comLinhas(c, tabelas(c, m_sementes->esquemas));
    const std::map<QString, QString> muitas = grandes(c, m_sementes->esquemas);
    std::int64_t nossas = 0;
    std::vector<const Tabela*> apagar;
    for (const Tabela& t : cheias) {
        const bool semeada = std::any_of(m_sementes->copias.begin(), m_sementes->copias.end(),
                                         [&](const auto& s) { return s.tabela.sql() == t.sql(); });
        if (semeada)
            continue;
        const auto g = muitas.find(t.sql());
        const std::int64_t antesDela = g == muitas.end() ? 0 : escritas(c).soma;
        if (g != muitas.end() && truncar(c, t.sql(), g->second))
            nossas += escritas(c).soma - antesDela;
        else
            apagar.push_back(&t);
    }
    SqlTransaction tx(c);
    for (const Tabela* t : apagar)
        nossas += c.ExecuteDirect(QStringLiteral("DELETE FROM ") + t->sql());
    for (const Sementes::Copia* s : mudadas) {
        nossas += c.ExecuteDirect(QStringLiteral("DELETE FROM ") + s->tabela.sql());
        nossas += c.ExecuteDirect(
            QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(s->tabela.sql(), s->colunas, s->copia));
    }
    tx.commit();
    // Another connection writing meanwhile makes the next reset look again.
    Escritas depois = escritas(c);
    if (depois.soma != antes.soma + nossas)
        depois.soma = -1;
    m_sementes->escritas = depois;
}

void KyTestDb::exec(const QStringList& statements, const QString& database) const
{
    // A fixture's statements (a bench's million rows among them) may run for minutes on a loaded
    // machine: they wait as long as they take, where the program's connections keep its timeouts.
    SqlConnectionParams p = params(database);
    p.readTimeoutSeconds = 3600;
    p.writeTimeoutSeconds = 3600;
    SqlConnection c;
    c.setParams(p);
    c.Connect();
    for (const QString& s : statements) {
        try {
            c.ExecuteDirect(s);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "KyTestDb::exec: %s\n  in: %s\n", e.what(), qPrintable(s.left(400)));
            throw;
        }
    }
}
