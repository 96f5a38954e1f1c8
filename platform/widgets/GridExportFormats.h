#pragma once

// What the grid export's file formats share, inside the platform's widgets: the writer each
// format implements, the buffered output that raises on the first failure, and the texts as the
// formats need them. One file per format writes it (GridExportTxt.cpp ... GridExportXlsx.cpp);
// GridExport.cpp reads the cells and hands them to the writer of the format asked for.

#include "GridExport.h"
#include "OsFile.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace gridexport {

inline const QString SheetName = QStringLiteral("Plan1");

[[noreturn]] void writeFailed(const QString& fileName, const QString& reason);

// Buffered writing to a device, raising on the first failure.
class Output {
public:
    Output(QIODevice& device, QString fileName) : m_device(device), m_fileName(std::move(fileName)) {}
    // Into a temporary file, past its buffer, each write checked there.
    Output(QFile& scratch, QString fileName) : m_device(scratch), m_scratch(&scratch), m_fileName(std::move(fileName))
    {
    }
    ~Output() = default;

    Output& operator<<(const QByteArray& bytes)
    {
        m_buffer.append(bytes);
        if (m_buffer.size() >= 64 * 1024)
            flush();
        return *this;
    }
    Output& operator<<(const char* text) { return *this << QByteArray(text); }
    Output& operator<<(const QString& text) { return *this << text.toUtf8(); }
    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        if (m_scratch) {
            if (const QString cause = osAppendAll(*m_scratch, m_buffer); !cause.isEmpty())
                writeFailed(m_fileName, cause);
        } else if (m_device.write(m_buffer) != m_buffer.size()) {
            writeFailed(m_fileName, m_device.errorString());
        }
        m_buffer.clear();
    }

private:
    QIODevice& m_device;
    QFile* m_scratch = nullptr;
    QString m_fileName;
    QByteArray m_buffer;
};

// A spreadsheet cell holds at most 32,767 characters; a surrogate pair is not split.
QString sheetText(const QString& text);
// A line of the text file stays one line and its columns stay apart.
QString plainText(const QString& text);
QString htmlText(const QString& text);
// The text without the characters XML cannot carry: controls other than tab and line breaks,
// U+FFFE, U+FFFF and surrogates that are not a pair.
QString xmlCharacters(const QString& text);
// Escaped for XML text and attributes; characters XML cannot carry are left out.
QString xmlText(const QString& text);
QByteArray numberText(double value);
// "yyyy-mm-ddThh:nn:ss.zzz" of a serial; a time alone sits on the spreadsheets' day zero.
QByteArray isoDateTime(double serial);

// The light background of every other row (the HTML and SYLK files).
constexpr int AlternateBackground = 0xF0F0F0;
QString htmlColor(int rgb);

class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    virtual void header(const std::vector<GridExportColumn>& columns) = 0;
    virtual void row(int row, const std::vector<GridExportCell>& cells) = 0;
    virtual void finish() = 0;
};

std::unique_ptr<SheetWriter> textWriter(QIODevice& device, const QString& fileName);
std::unique_ptr<SheetWriter> htmlWriter(QIODevice& device, const QString& fileName, const GridExportSheet& sheet);
std::unique_ptr<SheetWriter> sylkWriter(QIODevice& device, const QString& fileName, const GridExportSheet& sheet);
std::unique_ptr<SheetWriter> xmlWriter(QIODevice& device, const QString& fileName);
std::unique_ptr<SheetWriter> xlsWriter(QIODevice& device, const QString& fileName);
// The workbook written by the library to path, named fileName in its errors.
std::unique_ptr<SheetWriter> xlsxWriter(const QString& path, const QString& fileName, const QString& sheetName,
                                        std::function<bool(int)> boldHeader);

} // namespace gridexport
