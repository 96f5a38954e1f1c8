/*
 * Runs the telemetry worker thread against small servers on the loopback address and checks which
 * JSON frames arrive, in what order and over how many connections. Messages are queued with their
 * arguments, the worker turns them into text frames, and the log server stores them for
 * comparison. The servers live in the test thread, so they make progress only while that thread
 * processes events, which is why the tests wait through a polling helper. Further tests cover the
 * JSON text and the bounded queue without a thread, and the process-wide logging calls.
 */
#include "KyLogThreading.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the test thread's events until Done holds; false after a generous timeout.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        // A short event loop of 10 ms per round instead of a sleep: the servers' signals are
        // delivered in this thread and would stand still if it were blocked.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more, so a condition met during the last round counts even if the deadline has
    // passed by then.
    return done();
}

// The log server: a WebSocket server on the loopback address keeping every text frame.
class LogServer {
public:
    LogServer() : m_server(QStringLiteral("log"), QWebSocketServer::NonSecureMode)
    {
        // Port 0 lets the system pick a free port; url() reads the chosen one back, so tests do
        // not collide over a fixed number.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* peer = m_server.nextPendingConnection()) {
                ++connections;
                // Ties the socket's lifetime to the server.
                peer->setParent(&m_server);
                QObject::connect(peer, &QWebSocket::textMessageReceived, [this, peer](const QString& text) {
                    frames.append(text);
                    if (closeAfterEachFrame)
                        peer->close();
                });
                QObject::connect(peer, &QWebSocket::disconnected, [this] { ++disconnections; });
            }
        });
    }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1/log").arg(m_server.serverPort()); }

    QStringList frames;
    int connections = 0;
    int disconnections = 0;
    // Read when a frame arrives, so a test can set it any time before the first message.
    bool closeAfterEachFrame = false;

private:
    // Declared last and therefore destroyed first: a signal sent while the sockets go down still
    // finds the counters and the frame list alive.
    QWebSocketServer m_server;
};

// A plain-text HTTP service answering every GET with Reply.
class EchoServer {
public:
    explicit EchoServer(QByteArray reply) : m_reply(std::move(reply))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* peer = m_server.nextPendingConnection()) {
                peer->setParent(&m_server);
                QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] {
                    m_request += peer->readAll();
                    // A request may arrive in several pieces. The blank line ends the headers, and
                    // a GET has no body, so that is the point to answer.
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    m_request.clear();
                    peer->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                                + QByteArray::number(m_reply.size()) + "\r\n\r\n" + m_reply);
                    // Closes only after the pending reply has been written, which matches the
                    // Connection: close header.
                    peer->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_reply;
    QByteArray m_request;
};

// Builds the expected frame with the same functions the program uses. Comparing against it
// therefore proves delivery and order, while the exact text is pinned by the literals in the
// TelemetryText test.
QString formFrame(const char* name, const char* caption, int width, int height)
{
    return TKyLog::Envelope(
        QStringLiteral("form_create"),
        TKyLogger::FormCreateBody(QString::fromUtf8(name), QString::fromUtf8(caption), width, height));
}

class Telemetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loopback connections must not be sent through a proxy configured on the machine.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        ASSERT_TRUE(m_thread.WSAddr().isEmpty());
    }
    // The arguments are positional: name, caption, width, height. The JSON lists height before
    // width, so swapping the two here would go unnoticed until the frames are compared.
    void queueForm(const char* name, const char* caption, int width, int height)
    {
        m_thread.Queue(
            TLogMethod::LogMethodFormCreate,
            {Variant(QString::fromUtf8(name)), Variant(QString::fromUtf8(caption)), Variant(width), Variant(height)});
    }

    // Declared before the thread, so the server outlives it when the fixture is destroyed.
    LogServer m_server;
    TLogThread m_thread;
};

TEST(TelemetryText, EnvelopeAndBodiesInTheServersMemberOrder)
{
    EXPECT_EQ(
        TKyLog::Envelope(QStringLiteral("application_name"), TKyLogger::ApplicationNameBody(QStringLiteral("QBX_TS"))),
        QStringLiteral(R"({"service":"log","msg":{"type":"application_name","msg":"QBX_TS"}})"));
    EXPECT_EQ(formFrame("FPrincipal", "Vendas \"PDV\" \\ C:\\\n\t\x01", 800, 600),
              QStringLiteral(
                  R"({"service":"log","msg":{"type":"form_create","msg":)"
                  R"({"name":"FPrincipal","caption":"Vendas \"PDV\" \\ C:\\\n\t\u0001","height":600,"width":800}}})"));
    const QJsonDocument doc = QJsonDocument::fromJson(formFrame("F", "a\"b", 1, 2).toUtf8());
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(doc[QStringLiteral("msg")][QStringLiteral("msg")][QStringLiteral("caption")].toString(),
              QStringLiteral("a\"b"));
    // The body goes into the envelope as it is, here as an object and not as a quoted string. A
    // body function must therefore return finished JSON, quotes included.
    EXPECT_EQ(TKyLog::Envelope(QStringLiteral("text"), QStringLiteral(R"({"a":1})")),
              QStringLiteral(R"({"service":"log","msg":{"type":"text","msg":{"a":1}}})"));
}

TEST(TelemetryQueue, KeepsTheNewestItemsUpToItsLimit)
{
    TSafeLinkedList list;
    // With 1005 items and a limit of 1000, items 0 to 4 are pushed out from the front. The oldest
    // one left is 5, and taking it leaves 999.
    for (int i = 0; i < 1005; ++i)
        list.Add(TRun{TLogMethod::LogMethodMsg, {Variant(i)}}, 1000);
    EXPECT_EQ(list.Count(), 1000);
    EXPECT_EQ(list.Current().Args.at(0), Variant(5));
    TRun run;
    ASSERT_TRUE(list.Take(run));
    EXPECT_EQ(run.Args.at(0), Variant(5));
    EXPECT_EQ(list.Count(), 999);
}

TEST_F(Telemetry, FramesArriveInTheOrderQueued)
{
    m_thread.SetWSAddr(m_server.url());
    m_thread.start();
    m_thread.Queue(TLogMethod::LogMethodApplicationName, {Variant(QStringLiteral("QBX_TS"))});
    queueForm("FPrincipal", "Retaguarda", 1024, 300);
    queueForm("FVenda", "Venda de passagens", 800, 600);
    queueForm("FCliente", "Cliente \"VIP\"", 640, 480);
    ASSERT_TRUE(waitUntil([&] { return m_server.frames.size() >= 4; }));
    EXPECT_EQ(m_server.frames,
              QStringList({
                  QStringLiteral(R"({"service":"log","msg":{"type":"application_name","msg":"QBX_TS"}})"),
                  formFrame("FPrincipal", "Retaguarda", 1024, 300),
                  formFrame("FVenda", "Venda de passagens", 800, 600),
                  formFrame("FCliente", "Cliente \"VIP\"", 640, 480),
              }));
    // All four frames travelled over a single connection, so the worker keeps it open between
    // messages.
    EXPECT_EQ(m_server.connections, 1);
    EXPECT_EQ(m_thread.LastError(), QString());
}

TEST_F(Telemetry, WorkerSurvivesAnAddressThatIsNoWebSocketAndDeliversLaterMessages)
{
    // An http address is turned down because of its scheme, so it does not matter whether anything
    // listens on that port.
    m_thread.SetWSAddr(QStringLiteral("http://127.0.0.1:1/log"));
    m_thread.start();
    queueForm("FPerdido", "Perdido", 1, 1);
    // Handled also counts a message that could not be sent. The test relies on the error being
    // stored by the time the count goes up.
    ASSERT_TRUE(waitUntil([&] { return m_thread.Handled() == 1; }));
    EXPECT_EQ(m_thread.LastError(), QString::fromUtf8("Protocolo não permitido para o websocket."));

    m_thread.SetWSAddr(m_server.url());
    queueForm("FVenda", "Venda", 800, 600);
    ASSERT_TRUE(waitUntil([&] { return !m_server.frames.isEmpty(); }));
    // Only the second message arrives: the failed one is not kept and sent again once the address
    // is valid.
    EXPECT_EQ(m_server.frames, QStringList({formFrame("FVenda", "Venda", 800, 600)}));
    EXPECT_TRUE(m_thread.isRunning());
}

TEST_F(Telemetry, MessagesWithoutAnAddressOrWithARefusedConnectionAreDropped)
{
    // No address is set yet, so the first message is counted as handled without being sent.
    m_thread.start();
    queueForm("FSemEndereco", "x", 1, 1);
    ASSERT_TRUE(waitUntil([&] { return m_thread.Handled() == 1; }));

    // Nothing listens on the port of a server that was closed.
    std::unique_ptr<QTcpServer> closed = std::make_unique<QTcpServer>();
    // Listening for a moment yields a port number that was free, and closing the server again
    // makes connections to it be refused.
    ASSERT_TRUE(closed->listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed->serverPort();
    closed.reset();
    m_thread.SetWSAddr(QStringLiteral("ws://127.0.0.1:%1/log").arg(port));
    queueForm("FRecusado", "x", 1, 1);
    ASSERT_TRUE(waitUntil([&] { return m_thread.Handled() == 2; }));

    m_thread.SetWSAddr(m_server.url());
    queueForm("FEntregue", "x", 1, 1);
    ASSERT_TRUE(waitUntil([&] { return !m_server.frames.isEmpty(); }));
    EXPECT_EQ(m_server.frames, QStringList({formFrame("FEntregue", "x", 1, 1)}));
    // A delivery leaves no error behind, even though the message before it met a refused
    // connection.
    EXPECT_EQ(m_thread.LastError(), QString());
}

TEST_F(Telemetry, AConnectionTheServerClosedIsOpenedAgain)
{
    m_server.closeAfterEachFrame = true;
    m_thread.SetWSAddr(m_server.url());
    m_thread.start();
    queueForm("F1", "um", 1, 1);
    ASSERT_TRUE(waitUntil([&] { return m_server.frames.size() == 1; }));
    // The closing handshake has ended once the server sees the connection gone.
    ASSERT_TRUE(waitUntil([&] { return m_server.disconnections == 1; }));
    // Queued only after the close is complete. Sent earlier, the frame could go into the
    // connection that is just ending, and the test would depend on timing.
    queueForm("F2", "dois", 1, 1);
    ASSERT_TRUE(waitUntil([&] { return m_server.frames.size() == 2; }));
    EXPECT_EQ(m_server.frames.at(1), formFrame("F2", "dois", 1, 1));
    // The second connection shows that the worker noticed the close and connected again for the
    // new message.
    EXPECT_EQ(m_server.connections, 2);
}

TEST_F(Telemetry, NewUserTakesThePublicAddressOnlyFromAReplyThatIsOne)
{
    // The first service answers with status 200 but with a page, so only the content can tell that
    // it is no address. The second sends a real one followed by a newline, which must not reach
    // the frame.
    EchoServer page("<html>erro 503</html>");
    EchoServer echo("203.0.113.7\n");
    // The service list is static and shared by the whole process, so it is saved here and put back
    // below.
    const QStringList saved = TKyLogger::PublicAddressServices();
    TKyLogger::SetPublicAddressServices({page.url(), echo.url()});
    m_thread.SetWSAddr(m_server.url());
    m_thread.start();
    // Positional again, but with the height before the width: user 12, sector 0001, 768 high, 1366
    // wide, 24 bits.
    m_thread.Queue(TLogMethod::LogMethodNewUser,
                   {Variant(12), Variant(QStringLiteral("0001")), Variant(768), Variant(1366), Variant(24)});
    const bool arrived = waitUntil([&] { return !m_server.frames.isEmpty(); });
    // Restored before the assertion, because a failing ASSERT returns at once and would leave
    // later tests with these addresses.
    TKyLogger::SetPublicAddressServices(saved);
    ASSERT_TRUE(arrived);

    const QString frame = m_server.frames.at(0);
    // Compared as fixed text only up to the language; the values after it depend on the machine
    // running the test.
    EXPECT_TRUE(frame.startsWith(QStringLiteral(
        R"({"service":"log","msg":{"type":"new_user","msg":{"usuario_id":12,"seccionamento_codigo":"0001",)"
        R"("ips_locais":null,"ip_publico":"203.0.113.7","tela_altura":768,"tela_largura":1366,"cores_tela_bits":24,"idioma":")")))
        << frame.toStdString();
    EXPECT_TRUE(frame.endsWith(QStringLiteral(R"(,"os":"Windows server 2018"}}})"))) << frame.toStdString();
    // The remaining members, in order.
    qsizetype at = 0;
    for (const char* key : {"\"idioma\":", "\"memoria_gb\":", "\"tem_bateria\":", "\"computador\":{\"nome\":",
                            "\"usuario\":", "\"cpu\":", "\"os\":"}) {
        // Each search starts at the previous key, so a member that is missing (-1) or out of order
        // fails the comparison.
        const qsizetype next = frame.indexOf(QString::fromLatin1(key), at);
        EXPECT_GT(next, at) << key;
        at = next;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(frame.toUtf8());
    ASSERT_TRUE(doc.isObject());
    const QJsonObject body = doc[QStringLiteral("msg")][QStringLiteral("msg")].toObject();
    // The default of -1 makes a missing or non-numeric member fail as well.
    EXPECT_GE(body[QStringLiteral("memoria_gb")].toInteger(-1), 0);
    EXPECT_TRUE(body[QStringLiteral("tem_bateria")].isBool());
    EXPECT_FALSE(body[QStringLiteral("computador")][QStringLiteral("nome")].toString().isEmpty());
}

TEST_F(Telemetry, NewUserWithoutAnyAddressReplyHasAnEmptyPublicAddress)
{
    EchoServer page("not an address");
    EchoServer shortForm("10.1");
    const QStringList saved = TKyLogger::PublicAddressServices();
    TKyLogger::SetPublicAddressServices({page.url(), shortForm.url()});
    m_thread.SetWSAddr(m_server.url());
    m_thread.start();
    // Screen height, width and colour depth are left out; the frame must be sent all the same.
    m_thread.Queue(TLogMethod::LogMethodNewUser, {Variant(1), Variant(QStringLiteral("0002"))});
    const bool arrived = waitUntil([&] { return !m_server.frames.isEmpty(); });
    TKyLogger::SetPublicAddressServices(saved);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(m_server.frames.at(0).contains(QStringLiteral(R"("ip_publico":"",)")));
}

TEST_F(Telemetry, StopEndsAWorkerWaitingForAConnection)
{
    // Accepts the connection but never answers the handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    m_thread.SetWSAddr(QStringLiteral("ws://127.0.0.1:%1/log").arg(silent.serverPort()));
    m_thread.start();
    queueForm("F", "x", 1, 1);
    // A pending connection shows that the worker has got through to the server and is now waiting
    // for a handshake that will not come.
    ASSERT_TRUE(waitUntil([&] { return silent.hasPendingConnections(); }));
    m_thread.Stop();
    // Waits without a time limit, so a Stop that failed to interrupt the handshake would show up
    // as a hanging test.
    m_thread.wait();
    EXPECT_TRUE(m_thread.isFinished());
}

// Uses the free functions and the worker they share across the process, not a thread owned by the
// test.
TEST(TelemetryCalls, TheProcessThreadSendsWhatTheSystemQueues)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    LogServer server;
    SetWSAddr(server.url());
    LogApplicationName(QStringLiteral("QBX_TS"));
    // A null form must add no frame. It sits between two names, so a stray frame would take the
    // second place in the list and break the comparison.
    LogFormCreate(nullptr);
    LogApplicationName(QStringLiteral("QBX_TS 2"));
    const bool arrived = waitUntil([&] { return server.frames.size() >= 2; });
    // Clears the shared address before the assertion can return and before the local server is
    // destroyed.
    SetWSAddr(QString());
    ASSERT_TRUE(arrived);
    EXPECT_EQ(server.frames,
              QStringList({QStringLiteral(R"({"service":"log","msg":{"type":"application_name","msg":"QBX_TS"}})"),
                           QStringLiteral(R"({"service":"log","msg":{"type":"application_name","msg":"QBX_TS 2"}})")}));
}

} // namespace
