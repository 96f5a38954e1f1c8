#include "KyTestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <signal.h>

namespace {

KyTestDb* g_instance = nullptr;

bool tryRunScript(const QStringList& args, QString& output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(KyTestDb::sourceDir() + QStringLiteral("/scripts/dbserver"), args);
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "scripts/dbserver %s failed\n", qPrintable(args.join(QLatin1Char(' '))));
        return false;
    }
    output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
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

} // namespace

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
    // The free port is released before the server binds it, so another process starting at the
    // same moment can take it; the start is then tried again on a new port in a new directory.
    for (int tentativa = 1;; ++tentativa) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kytest-XXXXXX"));
        dir.setAutoRemove(false);
        m_dir = dir.path();
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            m_port = probe.serverPort();
        }
        if (tryRunScript({QStringLiteral("start"), m_dir, QStringLiteral("--from"), tmpl, QStringLiteral("--port"),
                          QString::number(m_port), QStringLiteral("--watch"),
                          QString::number(QCoreApplication::applicationPid())},
                         m_socket))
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
}

KyTestDb::~KyTestDb()
{
    stop();
}

void KyTestDb::stop()
{
    if (!m_dir.isEmpty())
        runScript({QStringLiteral("stop"), m_dir, QStringLiteral("--discard")});
    m_dir.clear();
}

void KyTestDb::loadDemo() const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(sourceDir() + QStringLiteral("/db/load"),
            {QStringLiteral("--socket=") + m_socket, QStringLiteral("--demo")});
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "db/load --demo failed\n");
        std::abort();
    }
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

void KyTestDb::exec(const QStringList& statements, const QString& database) const
{
    auto c = connect(database);
    for (const QString& s : statements)
        c->ExecuteDirect(s);
}
