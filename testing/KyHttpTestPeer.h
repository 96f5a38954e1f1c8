#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A programmable HTTP/1.1 peer on 127.0.0.1 for tests of outgoing calls: it keeps every request
// whole (method, target, headers in the order sent, body by Content-Length) and answers each one
// with the response the test set, then closes the connection. With stall set it reads requests
// but never answers. It runs on the thread's event loop, so a client waiting in a local event
// loop of the same thread is served. Given a certificate and key it speaks HTTPS instead (TLS on
// every connection, no client certificate asked).
class KyHttpTestPeer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        QByteArray target;
        Headers headers;
        QByteArray body;
        // The request line and header lines as sent.
        QByteArray head;
        // The value of the first header of that name (names compare without case); empty when
        // absent.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
    };

    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        Headers headers; // besides Content-Length and Connection, which the peer writes
        QByteArray body;
        // Content-Length says the body's size but the body is not sent (an answer to HEAD).
        bool omitBody = false;
        bool stall = false;
    };

    // PEM files of the certificate the peer presents and of its private key.
    struct Tls {
        QString Certificado;
        QString Chave;
    };

    explicit KyHttpTestPeer(QObject* parent = nullptr);
    explicit KyHttpTestPeer(const Tls& tls, QObject* parent = nullptr);
    ~KyHttpTestPeer() override;

    // The authority of the tests (testing/https-teste-ca.crt), the certificate it issued for
    // 127.0.0.1 and localhost with its key, and a certificate for the same names that it did not
    // issue (self-signed). Made for the tests alone.
    static QString AutoridadeTeste();
    static Tls CertificadoTeste();
    static Tls CertificadoNaoConfiavel();

    // 0 when the peer could not listen.
    quint16 port() const;
    // "http://127.0.0.1:<port>", or "https://..." over TLS.
    QString baseUrl() const;
    // The answer to every request from now on.
    void setResponse(Response response) { m_response = std::move(response); }
    // When set, it answers each request instead of the response set.
    std::function<Response(const Request&)> Responder;
    const QList<Request>& requests() const { return m_requests; }

signals:
    // A whole request came (its index in requests()), before the answer is written.
    void requestReceived(int index);

private:
    void onConnection();
    void onReadyRead(QTcpSocket* socket);

    QTcpServer* m_server;
    bool m_tls = false;
    Response m_response;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
