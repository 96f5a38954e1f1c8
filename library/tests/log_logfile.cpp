/*
 * Writes log messages to a file in a temporary folder and compares the raw bytes read back. The
 * fixture gives each test its own folder and a logger pointed at a file inside it, so tests share
 * no state. Between them the tests pin the line layout, the character encoding, and what is left
 * on disk after a failed write.
 */
#include "KyFileSizeLimit.h"
#include "KyLogFile.h"
#include "KySysUtils.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a test that
// cares about the difference must check existence itself.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_log.SetFileName(m_dir.filePath(QStringLiteral("Retaguarda.log")));
    }

    QTemporaryDir m_dir;
    TKyLogFile m_log;
};

TEST_F(LogFile, FirstLineStampedFurtherLinesIndentedByTheStampWidth)
{
    // The stamp holds whole seconds only. Starting at 10:00:05.300, this gives 10:00:04.300, later
    // cut to 10:00:04.000, so a stamp of 10:00:05 falls inside the range.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    m_log.Write(QStringLiteral("admin: Login\r\n  efetuado  \n\nno setor 0001\r"));
    const QDateTime after = QDateTime::currentDateTime();

    const QByteArray text = readFile(m_log.FileName());
    static const QRegularExpression line(
        QStringLiteral("^(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d) admin: Login\\r\\n"));
    // Latin-1 maps one byte to one character, which lets the match length serve as a byte offset
    // into the text below.
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(text));
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    const QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, after);
    // The stamp takes 19 characters and the space after it one more, hence 20 blanks.
    const QByteArray blanks(20, ' ');
    EXPECT_EQ(text.mid(m.capturedLength()), blanks + "efetuado\r\n" + blanks + "no setor 0001\r\n");
}

TEST_F(LogFile, AMessageOfBlanksWritesNothingButCreatesTheFile)
{
    m_log.Write(QStringLiteral("  \r\n \n\t \r"));
    EXPECT_TRUE(QFileInfo::exists(m_log.FileName()));
    EXPECT_EQ(readFile(m_log.FileName()), QByteArray());
    m_log.Write(QString());
    EXPECT_EQ(readFile(m_log.FileName()), QByteArray());
}

TEST_F(LogFile, LinesAreAppendedInTheSystemCodePage)
{
    m_log.Write(QStringLiteral("um"));
    TKyLogFile::ClassWrite(m_log.FileName(), QString::fromUtf8("Operação"));
    // Two lines ending in CR LF split into three pieces: each line keeps its CR and the last piece
    // is empty.
    const QList<QByteArray> lines = readFile(m_log.FileName()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(" um\r"));
    EXPECT_TRUE(lines[1].endsWith(" Opera\xE7\xE3o\r"));
    EXPECT_EQ(lines[2], QByteArray());
}

// A disk that takes only part of a line: the write raises in words and the cut part is taken off
// again, so the earlier lines stand as they were and the next line starts on its own.
TEST_F(LogFile, ALineTheDiskTakesOnlyPartOfIsCutOffAndRaises)
{
    m_log.Write(QStringLiteral("anterior"));
    const QByteArray antes = readFile(m_log.FileName());
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        QString erro;
        {
            // At least one byte past the current size, so there is room for part of the new line.
            // The inner block ends the limit before the file is read back.
            KyFileSizeLimit limitado(std::max<qint64>(limite, antes.size() + 1));
            try {
                m_log.Write(QString(1200, QLatin1Char('x')));
            } catch (const EInOutError& e) {
                erro = e.message();
            }
        }
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": o arquivo passou do"
                                                   " tamanho")
                                        .arg(m_log.FileName())))
            << erro.toStdString();
        EXPECT_EQ(readFile(m_log.FileName()), antes);
    }
    m_log.Write(QStringLiteral("seguinte"));
    const QList<QByteArray> lines = readFile(m_log.FileName()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith(" seguinte\r"));
}

TEST_F(LogFile, AFolderThatDoesNotExistRaises)
{
    // Setting the name must not raise; the error is expected from the write.
    m_log.SetFileName(m_dir.filePath(QStringLiteral("missing/Retaguarda.log")));
    EXPECT_THROW(m_log.Write(QStringLiteral("x")), EInOutError);
}

} // namespace
