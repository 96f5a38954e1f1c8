#pragma once

// The progress callback of a download: the transfer reports to it as bytes arrive.

#include <QPointer>
#include <QProgressBar>

#include <QtGlobal>

#include <functional>

class TBindStatusCallback {
public:
    using TOnProgressStatus =
        std::function<void(TBindStatusCallback& Sender, qint64 ProgressMax, qint64 ProgressPosition)>;

    QProgressBar* ProgressBar() const { return FProgressBar; }
    void setProgressBar(QProgressBar* Bar) { FProgressBar = Bar; }

    TOnProgressStatus OnProgressStatus;

    // One report of the transfer: with a progress bar, its maximum follows ulProgressMax and its
    // position ulProgress; then OnProgressStatus. Always answers that the transfer goes on.
    bool OnProgress(qint64 ulProgress, qint64 ulProgressMax, int StatusCode, const QString& StatusText);

private:
    QPointer<QProgressBar> FProgressBar;
};
