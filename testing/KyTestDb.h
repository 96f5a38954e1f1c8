#pragma once

#include "SqlConnection.h"

#include <QString>

#include <cstdint>
#include <memory>

class KyTestReplica;

// The private MariaDB server of one test executable: started from a prepared template holding the
// schema and routines of db/ on first use, stopped at exit. If the executable dies, a watcher
// kills the server and removes its directory.
class KyTestDb {
public:
    static KyTestDb& instance();
    // The server writes its binary log, so that a replica can follow it: asked before the server
    // starts (the first instance()), by the test programs that run a replica.
    static void useBinaryLog();
    // The server starts holding db/'s seeded rows alone, even where the run offers one with the
    // demo loaded (KY_TEST_DEMO_DATA): asked before the server starts, by the tests that compare
    // what a reset leaves with what the server held at its start.
    static void startWithSeedsOnly();
    // A replica of this server on loopback (MariaDB's replication by GTID, a server and directory of
    // its own), started on first use and stopped with this server. The server must write its
    // binary log.
    KyTestReplica& replica();
    // Stops the server if it was started (called once at the end of the run).
    static void shutdown();
    // The project's source folder and the build folder the tests were built in (no trailing slash).
    static QString sourceDir();
    static QString buildDir();

    // Root over the socket.
    SqlConnectionParams params(const QString& database = QStringLiteral("qbx")) const;
    // The program's account over the loopback port, as workstation settings would give it.
    SqlConnectionParams tcpParams(const QString& database = QStringLiteral("qbx")) const;
    // The finance system's stand-in (tools/financeiro) over the loopback port, with its own account.
    SqlConnectionParams financeiroParams() const;
    int port() const { return m_port; }
    const QString& programUser() const { return m_user; }
    const QString& programPassword() const { return m_password; }
    std::unique_ptr<SqlConnection> connect(const QString& database = QStringLiteral("qbx")) const;
    // The reports' account over the loopback port (db/accounts/reports.sql): reads the report
    // schemas without their secret columns, nothing more.
    SqlConnectionParams reportParams(const QString& database = QStringLiteral("qbx")) const;
    const QString& reportUser() const { return m_reportUser; }
    const QString& reportPassword() const { return m_reportPassword; }
    // Grants the reports' account again, for the tables a test created after the start.
    void grantReports() const;
    // The reports' account as a data module takes it from the workstation settings (the read
    // server over the loopback port).
    template <class Dados> Dados reportAccount() const
    {
        return {QStringLiteral("127.0.0.1"), QStringLiteral("qbx"), m_port, m_reportUser, m_reportPassword};
    }
    const QString& socketPath() const { return m_socket; }
    const QString& directory() const { return m_dir; }

    // Stops the server's process (SIGSTOP) until resumeServer: its connections stay open but
    // nothing answers, as with a hung server or a cut network.
    void suspendServer() const;
    void resumeServer() const;

    // Applies db/demo (with db/schema and db/routines again, all idempotent) to this server: for
    // the test suites that exercise the demo operator's rows. It starts from reset(): the demo's
    // idempotent inserts would keep the rows of any test that ran before in the same program.
    // The first load of an hour of the server's clock is kept beside the template; the later ones
    // of that hour, in any test program of the build, put those rows back.
    void loadDemo();
    // How loadDemo keeps the demo as it stands in a new folder, and puts it back from one (false
    // when the folder holds none); public for the reset's own tests.
    void guardarDemo(const QString& pasta);
    bool restaurarDemo(const QString& pasta);
    // Loads the demo and leaves this server's data, stopped, in pasta, for the programs that run
    // at the same moment to start from (KY_TEST_DEMO_DATA): they find the demo and the seeded rows
    // as this program had them. The server is gone afterwards.
    void guardarServidorComDemo(const QString& pasta);

    // Runs statements on a connection of its own (each one separately).
    void exec(const QStringList& statements, const QString& database = QStringLiteral("qbx")) const;

    // Empties every table of the schemas db/ creates, foreign-key checks off, and puts back the
    // reference rows db/ itself seeds as the server had them at its start (also after loadDemo):
    // a test resets, then inserts what it needs. Only the tables that hold rows are emptied, and
    // nothing is done when nothing was written since the last reset. Triggers a test created go;
    // the temporary tables of other connections and the routines are left alone.
    // AUTO_INCREMENT counters are not rewound, as a DELETE leaves them (rewinding one is DDL, tens
    // of milliseconds a table): a test that relies on an id gives it in its INSERT or reads back
    // the one it got.
    void reset();

private:
    struct Sementes;
    friend class KyTestReplica;

    KyTestDb();
    ~KyTestDb();
    void stop();

    SqlConnection& conexaoReset();
    // The seeded rows' bookkeeping as guardarServidorComDemo left it in the server's data.
    void lerSementes();

    QString m_dir;
    QString m_socket;
    int m_port = 0;
    QString m_user;
    QString m_password;
    QString m_financeiroUser;
    QString m_financeiroPassword;
    QString m_reportUser;
    QString m_reportPassword;
    QString m_template;
    // What the server's data was copied from: the template, or a data folder with the demo.
    QString m_origem;
    std::unique_ptr<Sementes> m_sementes;
    // The hour of the demo loaded last and the server's count of writes just after it.
    QString m_demoHora;
    std::int64_t m_demoEscritas = -1;
    // The server's count of writes once it started: nothing was written on it while it stands.
    std::int64_t m_escritasIniciais = -1;
    std::unique_ptr<KyTestReplica> m_replica;
};

// The replica of a test server: read-only for the program's account, so that a statement the
// program sends it to write fails instead of writing there.
class KyTestReplica {
public:
    ~KyTestReplica();
    // Root over the socket.
    SqlConnectionParams params(const QString& database = QStringLiteral("qbx")) const;
    // The program's account over the loopback port, as a workstation's read-server settings give it.
    SqlConnectionParams tcpParams(const QString& database = QStringLiteral("qbx")) const;
    int port() const { return m_port; }
    const QString& directory() const { return m_dir; }

    // Waits until the replica has applied everything the primary wrote so far (its GTID
    // position); false when timeoutMs passed first.
    bool waitCaughtUp(int timeoutMs = 10000) const;
    // Holds the applying of what the primary writes (the replica still receives it), and lets it
    // go on again.
    void pauseApplying() const;
    void resumeApplying() const;
    // Stops the replica's server, and starts it again where it stopped.
    void stopServer();
    void startServer();
    bool running() const { return m_running; }
    // Runs a statement as root on the replica (its own settings; nothing the program writes).
    void exec(const QString& sql) const;

private:
    friend class KyTestDb;
    explicit KyTestReplica(KyTestDb& primary);

    KyTestDb& m_primary;
    QString m_dir;
    QString m_socket;
    int m_port = 0;
    bool m_running = false;
};
