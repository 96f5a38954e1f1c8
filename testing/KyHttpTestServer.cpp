#include "KyHttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

KyHttpTestServer::KyHttpTestServer(QString folder, QObject* parent)
    : QObject(parent), m_folder(QDir(folder).absolutePath()), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &KyHttpTestServer::onConnection);
    m_server->listen(QHostAddress::LocalHost, 0);
}

KyHttpTestServer::~KyHttpTestServer() = default;

quint16 KyHttpTestServer::port() const
{
    return m_server->isListening() ? m_server->serverPort() : 0;
}

QString KyHttpTestServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void KyHttpTestServer::onConnection()
{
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

void KyHttpTestServer::onReadyRead(QTcpSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    it.value() += socket->readAll();
    const qsizetype end = it.value().indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray head = it.value().left(end);
    m_pending.erase(it);

    const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray method = line.value(0);
    const QByteArray target = line.value(1);
    m_requests.append(QString::fromLatin1(target));
    m_heads.append(head);
    if (m_stall)
        return;

    const QString path = QUrl::fromPercentEncoding(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
    const QString file = QDir::cleanPath(m_folder + QLatin1Char('/') + path);
    const bool inside = file.startsWith(m_folder + QLatin1Char('/')) && !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    QFile f(file);
    QByteArray response;
    if ((method == "GET" || method == "HEAD") && inside && QFileInfo(file).isFile() && f.open(QIODevice::ReadOnly)) {
        const QByteArray body = f.readAll();
        response = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        if (method == "GET")
            response += body;
    } else {
        const QByteArray body = "not found\n";
        response = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    socket->write(response);
    socket->disconnectFromHost();
}
