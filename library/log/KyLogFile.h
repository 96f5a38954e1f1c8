#pragma once

// The text log: stamped lines appended to a text file, in the code page of the system's files
// (Windows-1252) with CR LF line ends. It writes exactly what the caller passes, so callers keep
// passwords and other secrets out of their messages.

#include <QObject>
#include <QString>

class TKyLogFile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
public:
    explicit TKyLogFile(QObject* AOwner = nullptr);

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& Value) { m_fileName = Value; }

    // Appends Msg split at its line breaks, each part trimmed and empty parts dropped: the first
    // as "dd/mm/yyyy hh:nn:ss" (the workstation clock), a blank and the part; every further part
    // indented by 20 blanks. A message with no non-empty part writes nothing (the file is still
    // created). Raises EInOutError when the file cannot be written.
    void Write(const QString& Msg);
    static void ClassWrite(const QString& FileName, const QString& Msg);

private:
    QString m_fileName;
};
