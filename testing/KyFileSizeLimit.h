#pragma once

#include <QtGlobal>

// The process's file-size limit at Bytes for the object's life, with SIGXFSZ ignored: a write past
// it fails with EFBIG after the part that fits, as on a full disk or an exhausted quota. The
// earlier limit and signal handling come back after. Only for the write under test: a server or
// program started meanwhile would inherit the limit.
class KyFileSizeLimit {
public:
    explicit KyFileSizeLimit(qint64 Bytes);
    ~KyFileSizeLimit();
    KyFileSizeLimit(const KyFileSizeLimit&) = delete;
    KyFileSizeLimit& operator=(const KyFileSizeLimit&) = delete;

private:
    quint64 m_earlier = 0;
    void (*m_handler)(int) = nullptr;
};

// The limits every writer is tried at: one byte, and the middle and end of a small file's first
// kilobyte.
inline constexpr qint64 KyFileSizeLimits[] = {1, 500, 1000};

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>

// Every file of Folder (hidden ones too, so a temporary file left behind shows) with its bytes.
std::map<QString, QByteArray> KyFilesIn(const QString& Folder);

// What every writer's test checks: under each of KyFileSizeLimits, Write (which writes its file of
// more than a kilobyte into Folder, over an earlier one or not) fails and returns the error it
// raised or reported (empty when it claimed success); the error gives the disk's cause, and Folder
// holds exactly what it held before, the earlier file whole and nothing beside it.
void KyExpectRefusedOnAFullDisk(const QString& Folder, const std::function<QString()>& Write);
