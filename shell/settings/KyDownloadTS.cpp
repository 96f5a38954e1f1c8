/*
 * Fetches one address into a file, holding the caller in a local event loop until the transfer
 * ends. DownloadFile checks the address, then the reply's handlers write the chunks, vet redirects
 * and watch for silence; a handler that finds a failure records its text and aborts, which ends
 * the loop. Progress travels from the reply through FBSC to ProgressStatus, which derives the
 * start and speed reports. The counters for these are reset on each call, so one object serves one
 * transfer at a time.
 */
#include "KyDownloadTS.h"

#include "Exception.h"
#include "Formats.h"
#include "OsFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QTimer>

namespace {

// Leaves out any user name and password in the address, since the result goes into error texts.
QString endereco(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace

// Judges the first address and each redirect target alike, so a redirect cannot lead where a
// direct request would be refused.
bool UrlDownloadPermitida(const QUrl& Url, bool TransporteTeste)
{
    if (!Url.isValid())
        return false;
    const QString scheme = Url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !Url.host().isEmpty();
    if (!TransporteTeste)
        return false;
    if (scheme == QLatin1String("file"))
        return Url.isLocalFile();
    if (scheme == QLatin1String("http")) {
        const QString host = Url.host().toLower();
        // The whole name is compared: "localhost.example" does not pass. host() gives an IPv6
        // address without its brackets, hence "::1".
        return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
    }
    return false;
}

TKyDownload::TKyDownload(QObject* parent) : QObject(parent)
{
    FBSC.OnProgressStatus = [this](TBindStatusCallback&, qint64 max, qint64 position) {
        ProgressStatus(max, position);
    };
}

TKyDownload::~TKyDownload() = default;

bool TKyDownload::DownloadFile(const QString& Source, const QString& Dest)
{
    return DownloadFile(Source, Dest, nullptr);
}

bool TKyDownload::DownloadFile(const QString& Source, const QString& Dest, QProgressBar* Progress)
{
    FLastError.clear();
    FBSC.setProgressBar(Progress);
    if (Progress)
        Progress->setValue(0);
    FClock.start();
    FStartTime = FPreviousTickCount = 0;
    FPreviousBytesRead = 0;
    FStarted = false;

    const QUrl url(Source);
    if (!UrlDownloadPermitida(url, FTransporteTeste))
        throw Exception(QStringLiteral("Endereço de download não permitido (somente https): %1").arg(endereco(url)));

    // Received bytes go to a file of their own, checked as they are written, until the transfer is
    // complete and the file whole on the disk.
    OsSaveFile out(Dest);
    if (!out.open(QIODevice::WriteOnly)) {
        FLastError = out.errorString();
        return false;
    }

    // Declared before the manager: the reply (the manager's child) and its handlers go first.
    QString falha;
    QTimer limite;
    limite.setSingleShot(true);
    limite.setInterval(FTempoLimite);
    QEventLoop loop;

    QNetworkAccessManager manager;
    // Each redirect waits until redirectAllowed is emitted, which lets the handler below check the
    // target first.
    manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* reply = manager.get(request);
    connect(&limite, &QTimer::timeout, reply, [&] {
        falha = QStringLiteral("tempo esgotado sem resposta (%1 s)")
                    .arg(FormatFloat(QStringLiteral("0.#"), FTempoLimite / 1000.0));
        reply->abort();
    });
    connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& destino) {
        // A relative target becomes a full address here, for the check needs its scheme and host.
        const QUrl novo = url.resolved(destino);
        if (UrlDownloadPermitida(novo, FTransporteTeste)) {
            emit reply->redirectAllowed();
        } else {
            falha = QStringLiteral("redirecionado para um endereço não permitido: %1").arg(endereco(novo));
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // Restarts the countdown, so the limit measures silence and not the whole duration: with
        // 30000 ms, a chunk every 20 s keeps a long transfer alive.
        limite.start();
        const QByteArray chunk = reply->readAll();
        if (out.write(chunk) != chunk.size()) {
            falha = out.errorString();
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        limite.start();
        FBSC.OnProgress(received, total < 0 ? 0 : total, 0, QString());
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limite.start();
    // A reply that has already finished would not emit the signal again, and the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec();
    limite.stop();

    if (falha.isEmpty() && reply->error() == QNetworkReply::NoError) {
        const QByteArray rest = reply->readAll();
        if (out.write(rest) != rest.size())
            falha = out.errorString();
    }
    // Some transports (local files) report no progress: the whole size is reported at the end.
    if (falha.isEmpty() && reply->error() == QNetworkReply::NoError && out.size() != FPreviousBytesRead)
        FBSC.OnProgress(out.size(), out.size(), 0, QString());
    // A file: address has no status and skips this test. It comes before the general error, so a
    // missing page reads "HTTP 404".
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (falha.isEmpty() && status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        falha = QStringLiteral("HTTP %1").arg(status.toInt());
    if (falha.isEmpty() && reply->error() != QNetworkReply::NoError)
        falha = reply->errorString();
    if (falha.isEmpty() && !out.commit())
        falha = out.errorString();
    if (!falha.isEmpty()) {
        out.cancelWriting();
        FLastError = falha;
        return false;
    }
    if (OnDownloadEnd)
        OnDownloadEnd(*this);
    return true;
}

void TKyDownload::ProgressStatus(qint64 ProgressMax, qint64 ProgressPosition)
{
    if (!OnProgress)
        return;
    // An unknown size arrives as 0, so the start waits for the first report with a size and is
    // announced once per transfer.
    if (!FStarted && ProgressMax > 0) {
        FStarted = true;
        if (OnDownloadStart)
            OnDownloadStart(*this, ProgressMax);
    }
    const qint64 agora = FClock.elapsed();
    const qint64 decorrido = agora - FPreviousTickCount;
    const qint64 novos = ProgressPosition - FPreviousBytesRead;
    // Kilobytes since the previous report over the seconds between them: 51200 new bytes in 500 ms
    // give 50 / 0.5 = 100. No elapsed time or no new bytes give 0, which also avoids dividing by
    // zero.
    const double speed = (decorrido <= 0 || novos <= 0) ? 0.0 : double(novos) / 1024.0 / (double(decorrido) / 1000.0);
    FPreviousBytesRead = ProgressPosition;
    FPreviousTickCount = agora;
    OnProgress(*this, ProgressMax, ProgressPosition, speed);
}
