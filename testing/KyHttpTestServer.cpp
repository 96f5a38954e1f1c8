/*
 * Answers a test's HTTP requests with the files of one folder. The constructor gives m_peer a
 * function that passes each request to answer(), which records it first and then chooses between
 * stalling, a file and a 404. Sockets and framing stay in the peer.
 */
#include "KyHttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

KyHttpTestServer::KyHttpTestServer(QString folder, QObject* parent)
    : QObject(parent), m_folder(QDir(folder).absolutePath())
{
    m_peer.Responder = [this](const KyHttpTestPeer::Request& request) { return answer(request); };
}

KyHttpTestServer::~KyHttpTestServer() = default;

KyHttpTestPeer::Response KyHttpTestServer::answer(const KyHttpTestPeer::Request& request)
{
    const QByteArray& target = request.target;
    m_requests.append(QString::fromLatin1(target));
    m_heads.append(request.head);
    KyHttpTestPeer::Response response;
    if (m_stall) {
        response.stall = true;
        return response;
    }
    // The query is cut before decoding, so an encoded question mark stays in the name:
    // "/a%3Fb?x=1" asks for "/a?b".
    const QString path =
        QUrl::fromPercentEncoding(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
    const QString file = QDir::cleanPath(m_folder + QLatin1Char('/') + path);
    // The slash keeps folder "/t/a" from matching "/t/ab/f". A ".." part is refused even where the
    // cleaned path would stay inside.
    const bool inside =
        file.startsWith(m_folder + QLatin1Char('/')) && !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    QFile f(file);
    const QByteArray& method = request.method;
    if ((method == "GET" || method == "HEAD") && inside && QFileInfo(file).isFile() && f.open(QIODevice::ReadOnly)) {
        response.headers = {{"Content-Type", "application/octet-stream"}};
        response.body = f.readAll();
        response.omitBody = method == "HEAD";
    } else {
        response.status = 404;
        response.reason = "Not Found";
        response.headers = {{"Content-Type", "text/plain"}};
        response.body = "not found\n";
    }
    return response;
}
