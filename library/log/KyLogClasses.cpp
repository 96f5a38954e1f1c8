/*
 * Sends JSON text messages over one WebSocket connection. Each network step starts asynchronously,
 * and KyLogWait then turns the thread's events until the outcome is known. Log builds the
 * envelope, reuses the open connection while it still serves the current address, and otherwise
 * goes through Connect. m_connectedUrl is set only after a completed handshake and cleared with
 * the socket, so it tells which address the live socket belongs to. A failed connection or send
 * leaves no socket behind, and the next message starts afresh.
 */
#include "KyLogClasses.h"

#include "Exception.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

// The nested loop delivers the thread's other events too, so code of the caller can be entered
// again from here. A condition that already holds returns without starting a loop.
bool KyLogWait(const std::function<bool()>& Done, int TimeoutMs, const std::atomic_bool* Stop)
{
    auto stopped = [Stop] { return Stop && Stop->load(); };
    if (Done() || stopped())
        return Done();
    const QDeadlineTimer deadline(TimeoutMs);
    QEventLoop loop;
    QTimer tick;
    // Done is polled, so a met condition, the stop flag or the deadline is noticed about 20 ms
    // late at worst while the loop runs freely.
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (Done() || stopped() || deadline.hasExpired())
            loop.quit();
    });
    tick.start();
    loop.exec();
    // Done decides, not the reason for leaving: a condition met in the tick in which the time ran
    // out still counts.
    return Done();
}

QString JsonString(const QString& Text)
{
    QString out;
    out.reserve(Text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : Text) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

TKyLog::TKyLog(const std::atomic_bool* Stop) : m_stop(Stop) {}

TKyLog::~TKyLog()
{
    drop();
}

bool TKyLog::Connected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

QString TKyLog::Envelope(const QString& Type, const QString& Value)
{
    return QStringLiteral("{\"service\":\"log\",\"msg\":{\"type\":") + JsonString(Type) + QStringLiteral(",\"msg\":")
           + Value + QStringLiteral("}}");
}

void TKyLog::drop()
{
    if (m_socket) {
        // abort closes at once, without waiting for a closing handshake.
        m_socket->abort();
        // Deleted later so that a signal being delivered never meets a deleted socket.
        m_socket.release()->deleteLater();
    }
    m_connectedUrl.clear();
}

void TKyLog::Connect(const QString& URL)
{
    drop();
    const QUrl url(URL);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))
        throw Exception(QStringLiteral("Protocolo não permitido para o websocket."));
    m_socket = std::make_unique<QWebSocket>();
    QWebSocket* socket = m_socket.get();
    // Set by the error signal to end the wait early; a refused connection would otherwise hold the
    // thread for the full 10000 ms.
    bool failed = false;
    // Certificate errors are never ignored: the socket aborts the handshake on them.
    const auto onError = QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error),
                                          socket, [&failed](QAbstractSocket::SocketError) { failed = true; });
    socket->open(url);
    const bool connected = KyLogWait([&] { return failed || socket->state() == QAbstractSocket::ConnectedState; },
                                     ConnectTimeoutMs, m_stop);
    // The handler refers to a local variable, so it must be gone before this method returns, while
    // the socket lives on.
    QObject::disconnect(onError);
    if (!connected || failed || socket->state() != QAbstractSocket::ConnectedState) {
        drop();
        return;
    }
    m_connectedUrl = URL;
}

void TKyLog::Log(const QString& Msg)
{
    Log(QStringLiteral("text"), Msg);
}

void TKyLog::Log(const QString& Type, const QString& Value)
{
    const QString message = Envelope(Type, Value);
    if (m_wsAddr.isEmpty())
        return;
    // Takes in what the connection received meanwhile (a close by the server, above all), so a
    // connection that has ended is not used; reading a frame takes a second round of events.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The address may have changed since the last message; a live socket to the former one is
    // replaced.
    if (!Connected() || m_connectedUrl != m_wsAddr)
        Connect(m_wsAddr);
    if (!Connected())
        return;
    QWebSocket* socket = m_socket.get();
    qint64 written = 0;
    const auto counter =
        QObject::connect(socket, &QWebSocket::bytesWritten, socket, [&written](qint64 n) { written += n; });
    socket->sendTextMessage(message);
    socket->flush();
    const bool sent = KyLogWait([&] { return written > 0 || socket->state() != QAbstractSocket::ConnectedState; },
                                SendTimeoutMs, m_stop);
    QObject::disconnect(counter);
    // A lost connection also ends the wait with sent true, hence the separate test of written.
    if (!sent || written == 0) {
        // A connection that no longer writes is dropped; the next message connects again.
        drop();
        return;
    }
    // A message that was dropped or not written leaves the earlier value in place.
    m_lastMessage = message;
}
