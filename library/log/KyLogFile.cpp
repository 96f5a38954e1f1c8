#include "KyLogFile.h"

#include "KyCodePage.h"
#include "KySysUtils.h"
#include "OsFile.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Blanks and control characters off both ends.
QString trimmedPart(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

TKyLogFile::TKyLogFile(QObject* AOwner) : QObject(AOwner) {}

void TKyLogFile::Write(const QString& Msg)
{
    QStringList parts;
    for (const QString& line : Msg.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const QString part = trimmedPart(line);
        if (!part.isEmpty())
            parts.append(part);
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EInOutError(
            QStringLiteral("Não foi possível abrir o arquivo de log \"%1\": %2").arg(m_fileName, file.errorString()));
    if (parts.isEmpty())
        return;
    // The stamp's separators are fixed: the file reads the same whatever the process formats.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QString text;
    for (qsizetype i = 0; i < parts.size(); ++i)
        text += (i == 0 ? stamp : QString(stamp.size(), QLatin1Char(' '))) + QLatin1Char(' ') + parts[i]
                + QStringLiteral("\r\n");
    // A line the disk takes only part of is cut off again, so that the next one starts whole.
    QString erro;
    if (!osAppendWhole(file, StringToWin1252(text), erro))
        throw EInOutError(erro);
}

void TKyLogFile::ClassWrite(const QString& FileName, const QString& Msg)
{
    TKyLogFile log;
    log.SetFileName(FileName);
    log.Write(Msg);
}
