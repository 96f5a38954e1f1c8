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

#include <map>

// Every file of Folder (hidden ones too, so a temporary file left behind shows) with its bytes.
std::map<QString, QByteArray> KyFilesIn(const QString& Folder);
