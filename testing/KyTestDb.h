#pragma once

#include "SqlConnection.h"

#include <QString>

#include <memory>

// The private MariaDB server of one test executable: started from a prepared template holding the
// schema and routines of db/ on first use, stopped at exit. If the executable dies, a watcher
// kills the server and removes its directory.
class KyTestDb {
public:
    static KyTestDb& instance();
    // Stops the server if it was started (called once at the end of the run).
    static void shutdown();
    // The project's source folder and the build folder the tests were built in (no trailing slash).
    static QString sourceDir();
    static QString buildDir();

    // Root over the socket.
    SqlConnectionParams params(const QString& database = QStringLiteral("qbx")) const;
    // The program's account over the loopback port, as workstation settings would give it.
    SqlConnectionParams tcpParams(const QString& database = QStringLiteral("qbx")) const;
    int port() const { return m_port; }
    const QString& programUser() const { return m_user; }
    const QString& programPassword() const { return m_password; }
    std::unique_ptr<SqlConnection> connect(const QString& database = QStringLiteral("qbx")) const;
    const QString& socketPath() const { return m_socket; }
    const QString& directory() const { return m_dir; }

    // Stops the server's process (SIGSTOP) until resumeServer: its connections stay open but
    // nothing answers, as with a hung server or a cut network.
    void suspendServer() const;
    void resumeServer() const;

    // Applies db/demo (with db/schema and db/routines again, all idempotent) to this server: for
    // the test executables that exercise the demo operator's rows.
    void loadDemo() const;

    // Runs statements on a connection of its own (each one separately).
    void exec(const QStringList& statements, const QString& database = QStringLiteral("qbx")) const;

private:
    KyTestDb();
    ~KyTestDb();
    void stop();

    QString m_dir;
    QString m_socket;
    int m_port = 0;
    QString m_user;
    QString m_password;
};
