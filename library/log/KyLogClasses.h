#pragma once

// The WebSocket side of the telemetry: the message envelope and one client connection. Used by
// the log thread only (every object here belongs to the thread that created it).

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QWebSocket;

// Runs the calling thread's events until Done holds, TimeoutMs have passed or *Stop is set;
// returns Done(). Every network step of the telemetry waits through it.
bool KyLogWait(const std::function<bool()>& Done, int TimeoutMs, const std::atomic_bool* Stop);

// Text as a JSON string (quotes, backslashes and control characters escaped).
QString JsonString(const QString& Text);

class TKyLog {
public:
    static constexpr int ConnectTimeoutMs = 10000;
    static constexpr int SendTimeoutMs = 10000;

    // Stop, when given, ends every wait at once.
    explicit TKyLog(const std::atomic_bool* Stop = nullptr);
    ~TKyLog();
    TKyLog(const TKyLog&) = delete;
    TKyLog& operator=(const TKyLog&) = delete;

    void SetWSAddr(const QString& Value) { m_wsAddr = Value; }
    bool Connected() const;
    const QString& LastMessage() const { return m_lastMessage; }

    // {"service":"log","msg":{"type":Type,"msg":Value}}; Value is JSON already.
    static QString Envelope(const QString& Type, const QString& Value);

    // Opens the connection; raises "Protocolo não permitido para o websocket." for a scheme other
    // than ws and wss. A refused or timed-out connection leaves Connected() false. With wss the
    // server's certificate must be valid.
    void Connect(const QString& URL);
    // Sends Msg with the type "text".
    void Log(const QString& Msg);
    // Sends the envelope of Type and Value when an address is set (otherwise drops it), first
    // connecting when there is no live connection to that address.
    void Log(const QString& Type, const QString& Value);

private:
    void drop();

    const std::atomic_bool* m_stop;
    QString m_wsAddr;
    QString m_connectedUrl;
    QString m_lastMessage;
    std::unique_ptr<QWebSocket> m_socket;
};
