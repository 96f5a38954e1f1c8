#include "KyBindStatusTS.h"

#include <algorithm>
#include <limits>

namespace {

// A progress bar counts in int; sizes beyond it are shown clamped.
int barValue(qint64 v)
{
    return int(std::clamp<qint64>(v, 0, std::numeric_limits<int>::max()));
}

} // namespace

bool TBindStatusCallback::OnProgress(qint64 ulProgress, qint64 ulProgressMax, int, const QString&)
{
    if (FProgressBar) {
        if (FProgressBar->maximum() < 0 || FProgressBar->maximum() != barValue(ulProgressMax))
            FProgressBar->setMaximum(barValue(ulProgressMax));
        FProgressBar->setValue(barValue(ulProgress));
    }
    if (OnProgressStatus)
        OnProgressStatus(*this, ulProgressMax, ulProgress);
    return true;
}
