#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Every error of the system is an exception whose message is the text the user reads.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Ends an operation without any message (the user cancelled, or the message was already shown).
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// Ends an operation as any error does, with a message that informs rather than warns (a search
// that found nothing): shown as information, not as an error.
class EInformation : public Exception {
public:
    using Exception::Exception;
};

// A text that does not convert to the requested type.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be read or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// Misuse of a dataset or field (unknown field, wrong state, required value missing, ...).
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};
