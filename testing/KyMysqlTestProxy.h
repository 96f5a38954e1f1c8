#pragma once

#include "SqlConnection.h"

#include <atomic>
#include <memory>
#include <thread>

// A loopback relay between a client and the test server, in a thread of its own, for tests of a
// connection lost at the worst moment: armed, it hands the client's next COMMIT to the server,
// waits for the server's answer (so the transaction is committed there) and then drops the
// client's connection without passing the answer on. The client sees its COMMIT fail with a lost
// connection. One client at a time; a client that connects again is relayed as before. Armed the
// other ways, it drops the connection in place of handing the COMMIT on (the server rolls back), or
// drops the answer and then takes no connection again (the client cannot read back what stood).
//
//     KyMysqlTestProxy proxy;
//     conn.setParams(proxy.params());
//     conn.Connect();
//     proxy.PerderRespostaDoProximoCommit();
class KyMysqlTestProxy {
public:
    KyMysqlTestProxy();
    ~KyMysqlTestProxy();
    KyMysqlTestProxy(const KyMysqlTestProxy&) = delete;
    KyMysqlTestProxy& operator=(const KyMysqlTestProxy&) = delete;

    // The test server's TCP parameters with the relay's port.
    SqlConnectionParams params(const QString& database = QStringLiteral("qbx")) const;
    void PerderRespostaDoProximoCommit() { m_armado = PerderResposta; }
    void PerderConexaoDepoisDoProximoCommit() { m_armado = PerderDepois; }
    void PerderConexaoAntesDoProximoCommit() { m_armado = PerderAntes; }
    void PerderRespostaDoProximoCommitESairDoAr() { m_armado = PerderRespostaESair; }
    // COMMITs whose answer was dropped so far.
    int CommitsPerdidos() const { return m_perdidos; }
    // Connections closed after a COMMIT's answer so far.
    int ConexoesPerdidasDepoisDoCommit() const { return m_perdidasDepois; }

private:
    void correr();

    std::atomic<quint16> m_porta{0};
    enum Armado { Nada, PerderResposta, PerderDepois, PerderAntes, PerderRespostaESair };
    std::atomic<Armado> m_armado{Nada};
    std::atomic<bool> m_parar{false};
    std::atomic<int> m_perdidos{0};
    std::atomic<int> m_perdidasDepois{0};
    std::thread m_fio;
};
