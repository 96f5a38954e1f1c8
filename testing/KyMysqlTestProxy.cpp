/*
 * Relays MySQL traffic between one client and the test server, and cuts the connection around a
 * COMMIT when armed. A single thread owns the listening socket and both ends, and takes turns
 * reading each. Client bytes are split into packets so that a COMMIT can be recognised, while
 * server bytes pass through unparsed. The test's thread talks to it only through atomics: the
 * armed mode, the stop flag, the port and the counters.
 */
#include "KyMysqlTestProxy.h"

#include "KyTestDb.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <future>

namespace {

// Longest wait on one side before the other gets its turn, so it also bounds the delay added to a
// packet.
constexpr int EsperaMs = 5;

// The client's packets as the protocol frames them: three bytes of length, one of sequence.
bool proximoPacote(QByteArray& buffer, QByteArray& pacote)
{
    if (buffer.size() < 4)
        return false;
    // The length is little-endian and leaves out the four header bytes. A COMMIT query starts 07
    // 00 00: one command byte and six letters, so 11 bytes are taken in all.
    const int tamanho = int(quint8(buffer[0])) | int(quint8(buffer[1])) << 8 | int(quint8(buffer[2])) << 16;
    if (buffer.size() < 4 + tamanho)
        return false;
    pacote = buffer.left(4 + tamanho);
    buffer.remove(0, 4 + tamanho);
    return true;
}

bool ehCommit(const QByteArray& pacote)
{
    // COM_QUERY (3) with the statement's text.
    return pacote.size() > 4 && quint8(pacote[4]) == 3 && pacote.mid(5).trimmed().toUpper() == "COMMIT";
}

} // namespace

// Returns only once the thread has stored its port, so params() is usable at once. The sockets are
// created inside the thread because they must be used where they live.
KyMysqlTestProxy::KyMysqlTestProxy()
{
    std::promise<void> pronto;
    auto ouvindo = pronto.get_future();
    m_fio = std::thread([this, &pronto] {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        m_porta = servidor.serverPort();
        pronto.set_value();
        while (!m_parar) {
            // The short timeout lets the loop notice m_parar while no client comes.
            if (!servidor.waitForNewConnection(50))
                continue;
            std::unique_ptr<QTcpSocket> cliente(servidor.nextPendingConnection());
            QTcpSocket banco;
            banco.connectToHost(QHostAddress::LocalHost, KyTestDb::instance().tcpParams().port);
            if (!banco.waitForConnected(5000))
                continue;
            QByteArray doCliente;
            while (!m_parar && cliente->state() == QAbstractSocket::ConnectedState
                   && banco.state() == QAbstractSocket::ConnectedState) {
                if (cliente->bytesAvailable() > 0 || cliente->waitForReadyRead(EsperaMs)) {
                    doCliente += cliente->readAll();
                    QByteArray pacote;
                    bool perdido = false;
                    while (proximoPacote(doCliente, pacote)) {
                        // This COMMIT is never written to the server; the abort below ends its
                        // session with the transaction still open.
                        if (m_armado == PerderAntes && ehCommit(pacote)) {
                            m_armado = Nada;
                            ++m_perdidos;
                            perdido = true;
                            break;
                        }
                        banco.write(pacote);
                        banco.flush();
                        if (m_armado != Nada && ehCommit(pacote)) {
                            // The server commits and answers; the answer goes nowhere, or on
                            // to the client before the connection closes.
                            banco.waitForReadyRead(5000);
                            const QByteArray resposta = banco.readAll();
                            // Reads the mode and disarms in one step, so one arming affects one
                            // COMMIT and the next connection is relayed normally.
                            const Armado armado = m_armado.exchange(Nada);
                            // Ends both loops; the listening socket is destroyed with the thread's
                            // function, so later connections are refused.
                            if (armado == PerderRespostaESair)
                                m_parar = true;
                            if (armado == PerderDepois) {
                                cliente->write(resposta);
                                cliente->flush();
                                cliente->waitForBytesWritten(5000);
                                ++m_perdidasDepois;
                            } else {
                                ++m_perdidos;
                            }
                            perdido = true;
                            break;
                        }
                    }
                    if (perdido) {
                        // Closed in order, so an answer passed on is read before the end.
                        cliente->disconnectFromHost();
                        if (cliente->state() != QAbstractSocket::UnconnectedState)
                            cliente->waitForDisconnected(1000);
                        banco.abort();
                        break;
                    }
                }
                if (banco.bytesAvailable() > 0 || banco.waitForReadyRead(EsperaMs)) {
                    cliente->write(banco.readAll());
                    cliente->flush();
                }
            }
        }
    });
    ouvindo.wait();
}

// The thread uses members of this object, so it must have finished before they are destroyed.
KyMysqlTestProxy::~KyMysqlTestProxy()
{
    m_parar = true;
    m_fio.join();
}

SqlConnectionParams KyMysqlTestProxy::params(const QString& database) const
{
    SqlConnectionParams p = KyTestDb::instance().tcpParams(database);
    p.port = m_porta;
    return p;
}
