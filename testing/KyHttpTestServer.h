#pragma once

#include "KyHttpTestPeer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// A small HTTP/1.1 server on 127.0.0.1 for tests: answers GET and HEAD with the files of one
// folder (200 with Content-Length, one request per connection, then it closes), 404 for anything
// else, never a path outside the folder. It runs on the thread's event loop, so a client waiting
// in a local event loop of the same thread is served. With stall set it accepts connections and
// reads requests but never answers.
class KyHttpTestServer : public QObject {
    Q_OBJECT
public:
    explicit KyHttpTestServer(QString folder, QObject* parent = nullptr);
    ~KyHttpTestServer() override;

    // 0 when the server could not listen.
    quint16 port() const { return m_peer.port(); }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const { return m_peer.baseUrl(); }
    void setStall(bool stall) { m_stall = stall; }
    // Request targets in the order they came ("/pacote.zip").
    const QStringList& requests() const { return m_requests; }
    // The whole head of each request (request line and header lines), in the same order.
    const QList<QByteArray>& requestHeads() const { return m_heads; }

private:
    KyHttpTestPeer::Response answer(const KyHttpTestPeer::Request& request);

    QString m_folder;
    KyHttpTestPeer m_peer;
    bool m_stall = false;
    QStringList m_requests;
    QList<QByteArray> m_heads;
};
