#pragma once

// Downloads one address to a file, reporting progress, start and end. Only https addresses are
// fetched (the test transport adds file: and http: on this machine); a transfer that receives
// nothing for the time limit ends as a failure.

#include "KyBindStatusTS.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QProgressBar;

// Whether the download may fetch Url: https with a host; with TransporteTeste also file: and
// http: to 127.0.0.1, ::1 or localhost.
bool UrlDownloadPermitida(const QUrl& Url, bool TransporteTeste);

class TKyDownload : public QObject {
    Q_OBJECT
public:
    using TOnDownloadStart = std::function<void(TKyDownload& Sender, qint64 FileSize)>;
    using TOnProgress =
        std::function<void(TKyDownload& Sender, qint64 ProgressMax, qint64 ProgressPosition, double DownloadSpeed)>;
    using TOnDownloadEnd = std::function<void(TKyDownload& Sender)>;

    explicit TKyDownload(QObject* parent = nullptr);
    ~TKyDownload() override;

    // Fetches Source afresh (no cached copy) into Dest, waiting for the end while the event loop
    // runs. True on success (Dest then holds the whole content); False on any failure of the
    // transfer, with LastError telling why and Dest untouched. An address that may not be fetched
    // raises Exception.
    bool DownloadFile(const QString& Source, const QString& Dest);
    bool DownloadFile(const QString& Source, const QString& Dest, QProgressBar* Progress);

    TOnDownloadStart OnDownloadStart;
    TOnProgress OnProgress; // kilobytes per second since the previous report
    TOnDownloadEnd OnDownloadEnd;

    int TempoLimite() const { return FTempoLimite; }
    void setTempoLimite(int Milliseconds) { FTempoLimite = Milliseconds; }
    bool TransporteTeste() const { return FTransporteTeste; }
    void setTransporteTeste(bool Value) { FTransporteTeste = Value; }
    QString LastError() const { return FLastError; }

private:
    void ProgressStatus(qint64 ProgressMax, qint64 ProgressPosition);

    TBindStatusCallback FBSC;
    QElapsedTimer FClock;
    qint64 FStartTime = 0;
    qint64 FPreviousTickCount = 0;
    qint64 FPreviousBytesRead = 0;
    bool FStarted = false;
    int FTempoLimite = 30000;
    bool FTransporteTeste = false;
    QString FLastError;
};
