/*
 * Answers HTTP/1.1 requests on a local port, plain or over TLS, for tests of client code. A
 * connection's bytes gather in m_pending until a whole request is there; it is then parsed, stored
 * in m_requests and announced by requestReceived, and Responder, or m_response when none is set,
 * gives the answer. A connection gets at most one answer and is then closed. Everything runs from
 * socket signals, so the thread's event loop must be turning while a client waits.
 */
#include "KyHttpTestPeer.h"

#include "KyTestDb.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

// The first header of that name wins, in any letter case. An absent header and an empty one both
// give an empty array; hasHeader tells them apart.
QByteArray KyHttpTestPeer::Request::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return QByteArray();
}

bool KyHttpTestPeer::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

KyHttpTestPeer::KyHttpTestPeer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &KyHttpTestPeer::onConnection);
    // Port 0 lets the system pick a free port, which port() reports afterwards.
    m_server->listen(QHostAddress::LocalHost, 0);
}

KyHttpTestPeer::KyHttpTestPeer(const Tls& tls, QObject* parent) : QObject(parent), m_tls(true)
{
    auto* server = new QSslServer(this);
    QFile certificado(tls.Certificado);
    QFile chave(tls.Chave);
    if (certificado.open(QIODevice::ReadOnly) && chave.open(QIODevice::ReadOnly)) {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(QSslCertificate(&certificado, QSsl::Pem));
        // The key file must hold an elliptic-curve key in PEM form; one of another kind would load
        // as a null key.
        c.setPrivateKey(QSslKey(&chave, QSsl::Ec, QSsl::Pem));
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(c);
    }
    m_server = server;
    // A connection is handed over once its handshake is done; one whose handshake fails never is.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &KyHttpTestPeer::onConnection);
    m_server->listen(QHostAddress::LocalHost, 0);
}

QString KyHttpTestPeer::AutoridadeTeste()
{
    return KyTestDb::sourceDir() + QStringLiteral("/testing/https-teste-ca.crt");
}

KyHttpTestPeer::Tls KyHttpTestPeer::CertificadoTeste()
{
    const QString base = KyTestDb::sourceDir() + QStringLiteral("/testing/https-teste");
    return {base + QStringLiteral(".crt"), base + QStringLiteral(".key")};
}

KyHttpTestPeer::Tls KyHttpTestPeer::CertificadoNaoConfiavel()
{
    const QString base = KyTestDb::sourceDir() + QStringLiteral("/testing/smtp-teste");
    return {base + QStringLiteral(".crt"), base + QStringLiteral(".key")};
}

KyHttpTestPeer::~KyHttpTestPeer() = default;

quint16 KyHttpTestPeer::port() const
{
    return m_server->isListening() ? m_server->serverPort() : 0;
}

QString KyHttpTestPeer::baseUrl() const
{
    return (m_tls ? QStringLiteral("https://127.0.0.1:%1") : QStringLiteral("http://127.0.0.1:%1")).arg(port());
}

void KyHttpTestPeer::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void KyHttpTestPeer::onReadyRead(QTcpSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end()) {
        // The connection's request was already taken, so whatever still arrives is read and
        // dropped.
        socket->readAll();
        return;
    }
    QByteArray& data = it.value();
    data += socket->readAll();
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return;

    Request request;
    request.head = data.left(end);
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n": with end at 40 and a Content-Length of 10, 54 bytes
    // must be in. Without that header the length stays 0 and the headers alone complete the
    // request.
    if (data.size() < end + 4 + length)
        return;
    request.body = data.mid(end + 4, length);
    // data refers into this entry and must not be used from here on; request holds its own copies.
    m_pending.erase(it);

    m_requests.append(request);
    // A directly connected slot runs before the answer is chosen, so a Responder it sets already
    // serves this request.
    emit requestReceived(int(m_requests.size() - 1));
    const Response response = Responder ? Responder(request) : m_response;
    // A stalled request leaves the socket open without a byte of answer, so the client waits until
    // one side closes.
    if (response.stall)
        return;

    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto& [n, v] : response.headers)
        answer += n + ": " + v + "\r\n";
    // A 204 or 304 carries no body and no length.
    const bool comCorpo = response.status != 204 && response.status != 304;
    // The length is sent even when omitBody holds the body back: a 10-byte body is then announced
    // as 10 with nothing after the headers.
    if (comCorpo)
        answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    if (comCorpo && !response.omitBody)
        answer += response.body;
    socket->write(answer);
    // The socket closes only after the bytes written above have gone out.
    socket->disconnectFromHost();
}
