#include "GridExport.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "Exception.h"
#include "Formats.h"
#include "OsFile.h"
#include "XlsWriter.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryFile>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

const QString SheetName = QStringLiteral("Plan1");
// Rows between two calls of the progress handler.
constexpr int ProgressEvery = 128;
// Integers beyond this no longer fit a spreadsheet's double exactly: they go as text.
constexpr double ExactIntegerLimit = 9007199254740992.0; // 2^53
// The first serial the spreadsheets count as the same day as our dates (1 March 1900); earlier
// days differ by one because of their leap day of 1900, so they go as text.
constexpr double FirstSheetDate = 61.0;

[[noreturn]] void writeFailed(const QString& fileName, const QString& reason)
{
    throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(fileName, reason));
}

// A moment's serial as the spreadsheets read it: whole milliseconds (what their readers keep), and
// never below the moment, so a reader that cuts to the second instead of rounding shows the same
// second (09:39:00 is not shown as 09:38:59).
double sheetSerial(double value)
{
    const double ms = std::round(value * 86400000.0);
    if (!std::isfinite(ms) || ms <= 0 || ms > 9e15)
        return value;
    double d = ms / 86400000.0;
    // d * 86400000 >= ms, in exact integers: d = m * 2^(e - 53).
    int e = 0;
    const auto m = static_cast<unsigned __int128>(std::ldexp(std::frexp(d, &e), 53));
    const unsigned __int128 left = m * 86400000u;
    const int shift = 53 - e;
    const auto whole = static_cast<unsigned __int128>(ms);
    const bool below = shift >= 0 ? left < (whole << shift) : (left << -shift) < whole;
    if (below)
        d = std::nextafter(d, HUGE_VAL);
    return d;
}

// ---- The file written aside and moved into place when whole ----

class AsideFile {
public:
    explicit AsideFile(const QString& target) : m_file(target)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            writeFailed(m_file.fileName(), m_file.errorString());
    }

    QString target() const { return m_file.fileName(); }
    QIODevice& device() { return m_file; }
    // For the library that writes the workbook by name.
    QString tempPath() const { return m_file.temporaryFileName(); }

    // The workbook the library wrote is whole when the zip's closing record ends it (the library
    // writes no comment after it).
    void adoptZip()
    {
        QFile written(tempPath());
        if (!written.open(QIODevice::ReadOnly) || written.size() < 22 || !written.seek(written.size() - 22)
            || !written.read(4).startsWith("PK\x05\x06"))
            writeFailed(target(), QStringLiteral("a planilha não foi gravada inteira no disco"));
        m_file.adoptWritten();
    }

    void commit()
    {
        if (!m_file.commit())
            writeFailed(target(), m_file.errorString());
    }

private:
    OsSaveFile m_file;
};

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

// ---- Texts ----

// A spreadsheet cell holds at most 32,767 characters; a surrogate pair is not split.
QString sheetText(const QString& text)
{
    if (text.size() <= XlsWriter::MaxTextLength)
        return text;
    QString cut = text.left(XlsWriter::MaxTextLength);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// A line of the text file stays one line and its columns stay apart.
QString plainText(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : s) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return s;
}

QString htmlText(const QString& text)
{
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    s.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    s.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return s;
}

// The text without the characters XML cannot carry: controls other than tab and line breaks,
// U+FFFE, U+FFFF and surrogates that are not a pair.
QString xmlCharacters(const QString& text)
{
    // Most texts hold none of them and are kept as they are.
    const auto carried = [](char16_t u) {
        return u >= 0x20 ? u < 0xD800 || (u > 0xDFFF && u < 0xFFFE) : u == u'\t' || u == u'\n' || u == u'\r';
    };
    if (std::all_of(text.begin(), text.end(), [&](QChar c) { return carried(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        out += c;
    }
    return out;
}

// Escaped for XML text and attributes; characters XML cannot carry are left out.
QString xmlText(const QString& text)
{
    QString out;
    const QString chars = xmlCharacters(text);
    out.reserve(chars.size());
    for (const QChar c : chars) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\r': out += QLatin1String("&#13;"); break;
        case u'\n': out += QLatin1String("&#10;"); break;
        case u'\t': out += QLatin1String("&#9;"); break;
        default: out += c; break;
        }
    }
    return out;
}

QByteArray numberText(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// The text of numberText without allocating: the library's shortest form is the same below 1e16
// (beyond it the library writes an integer's every digit), and a negative zero is "0" as there.
class ShortestNumber {
public:
    const char* operator()(double value)
    {
        if (value == 0)
            return "0";
        if (!(std::fabs(value) < 1e16)) {
            m_large = numberText(value);
            return m_large.constData();
        }
        const auto end = std::to_chars(m_text, m_text + sizeof m_text - 1, value).ptr;
        *end = '\0';
        return m_text;
    }

private:
    char m_text[64];
    QByteArray m_large;
};

// "yyyy-mm-ddThh:nn:ss.zzz" of a serial; a time alone sits on the spreadsheets' day zero.
QByteArray isoDateTime(double serial)
{
    const TDateTime::Parts p = TDateTime(serial).decode();
    const bool timeOnly = serial >= 0 && serial < 1;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", timeOnly ? 1899 : p.year,
                  timeOnly ? 12 : p.month, timeOnly ? 31 : p.day, p.hour, p.minute, p.second, p.msec);
    return QByteArray(buf);
}

// ---- Number formats ----

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'y':
    case u'm':
    case u'd':
    case u'h':
    case u'n':
    case u's':
    case u'z':
    case u't':
    case u'c':
    case u'a': return true;
    default: return false;
    }
}

QString quoted(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('"'));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString dateFormatCode(const QString& fmt, int depth);

QString dateFormatCode(const QString& fmt, int depth)
{
    if (depth > 2)
        return {};
    const FormatSettings& fs = formatSettings();
    QString out;
    char last = 0;
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype close = fmt.indexOf(c, i + 1);
            if (close < 0)
                close = n;
            out += quoted(fmt.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (!isDateLetter(c)) {
            if (c.isLetterOrNumber())
                out += QLatin1Char('\\');
            out += c;
            ++i;
            continue;
        }
        const char token = char(c.toUpper().unicode());
        qsizetype j = i + 1;
        while (j < n && fmt[j].toUpper() == c.toUpper())
            ++j;
        const int count = int(j - i);
        switch (token) {
        case 'Y': out += count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'M':
            if (last == 'H' && count <= 2) {
                out += QString(count, QLatin1Char('m'));
                last = 'N';
                i = j;
                continue;
            }
            out += QString(std::min(count, 4), QLatin1Char('m'));
            break;
        case 'D':
            if (count <= 4)
                out += QString(count, QLatin1Char('d'));
            else
                out += dateFormatCode(count == 5 ? fs.shortDateFormat : fs.longDateFormat, depth + 1);
            break;
        case 'H': out += count == 1 ? QStringLiteral("h") : QStringLiteral("hh"); break;
        case 'N': out += count == 1 ? QStringLiteral("m") : QStringLiteral("mm"); break;
        case 'S': out += count == 1 ? QStringLiteral("s") : QStringLiteral("ss"); break;
        case 'Z': out += count == 1 ? QStringLiteral("0") : QStringLiteral("000"); break;
        case 'T': out += dateFormatCode(count == 1 ? fs.shortTimeFormat : fs.longTimeFormat, depth + 1); break;
        case 'C':
            out += dateFormatCode(fs.shortDateFormat, depth + 1) + QLatin1Char(' ')
                   + dateFormatCode(fs.longTimeFormat, depth + 1);
            break;
        case 'A':
            if (fmt.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("AM/PM");
                j = i + 5;
            } else if (fmt.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("A/P");
                j = i + 3;
            } else if (fmt.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("AM/PM");
                j = i + 4;
            } else {
                out += QStringLiteral("\\") + c;
                j = i + 1;
            }
            break;
        default: break;
        }
        last = token;
        i = j;
    }
    return out;
}

QString numberFormatCode(const QString& fmt)
{
    QString out;
    const qsizetype n = fmt.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype close = fmt.indexOf(c, i + 1);
            if (close < 0)
                close = n;
            out += quoted(fmt.mid(i + 1, close - i - 1));
            i = close;
            continue;
        }
        if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < n
            && (fmt[i + 1] == QLatin1Char('+') || fmt[i + 1] == QLatin1Char('-'))) {
            out += QLatin1Char('E');
            out += fmt[++i];
            continue;
        }
        switch (c.unicode()) {
        case u'0':
        case u'#':
        case u'.':
        case u',':
        case u';': out += c; break;
        default:
            // Everything else is shown as it is (a "%" too: our values are already percentages).
            out += QLatin1Char('\\');
            out += c;
        }
    }
    return out;
}

// ---- Reading the cells ----

// The view's own text of a number or a date.
QString delegateText(const QVariant& value)
{
    static QStyledItemDelegate delegate;
    return delegate.displayText(value, QLocale());
}

// Cells of any model, from its display role. Display texts of numbers and dates are made only
// for the formats that write them.
class ModelReader {
public:
    ModelReader(const QAbstractItemModel& model, bool withText)
        : m_model(model), m_withText(withText), m_date(dateFormatCode(formatSettings().shortDateFormat, 0)),
          m_dateTime(dateFormatCode(QStringLiteral("c"), 0)), m_time(dateFormatCode(formatSettings().longTimeFormat, 0))
    {
    }

    GridExportCell operator()(int row, int column) const
    {
        GridExportCell cell;
        const QVariant v = m_model.data(m_model.index(row, column), Qt::DisplayRole);
        if (!v.isValid() || v.isNull())
            return cell;
        if (v.metaType().id() == QMetaType::QString) {
            cell.text = v.toString();
            cell.kind = cell.text.isEmpty() ? GridExportCell::Empty : GridExportCell::Text;
            return cell;
        }
        if (!typed(v, cell) || m_withText)
            cell.text = delegateText(v);
        if (cell.kind == GridExportCell::Empty && !cell.text.isEmpty())
            cell.kind = GridExportCell::Text;
        return cell;
    }

private:
    bool typed(const QVariant& v, GridExportCell& cell) const
    {
        double serial = 0;
        const QString* format = nullptr;
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d) || std::fabs(d) > ExactIntegerLimit)
                return false;
            cell.kind = GridExportCell::Number;
            cell.number = d;
            return true;
        }
        case QMetaType::QDate:
            serial = TDateTime::fromQDate(v.toDate()).value();
            format = &m_date;
            break;
        case QMetaType::QDateTime:
            serial = TDateTime::fromQDateTime(v.toDateTime()).value();
            format = &m_dateTime;
            break;
        case QMetaType::QTime:
            cell.kind = GridExportCell::DateTime;
            cell.number = sheetSerial(TDateTime::fromQTime(v.toTime()).value());
            cell.format = m_time;
            return true;
        default: return false;
        }
        if (serial < FirstSheetDate)
            return false;
        cell.kind = GridExportCell::DateTime;
        cell.number = sheetSerial(serial);
        cell.format = *format;
        return true;
    }

    const QAbstractItemModel& m_model;
    bool m_withText;
    QString m_date, m_dateTime, m_time;
};

// The typed value of a field at a row, when its type has one and no handler makes its text.
bool typedFieldValue(Field& field, int row, const QString& format, GridExportCell& cell)
{
    const TFieldType type = field.DataType();
    if (field.OnGetText || !(isNumericType(type) || isDateTimeType(type)))
        return false;
    const Variant v = field.dataSet()->ViewValue(row, field);
    if (v.isNullOrUnassigned() || v.type() == Variant::Type::String)
        return false;
    try {
        if (isNumericType(type)) {
            const double d = v.toDouble();
            if (!std::isfinite(d) || (isIntegerType(type) && std::fabs(d) > ExactIntegerLimit))
                return false;
            cell.kind = GridExportCell::Number;
            cell.number = d;
            if (v.type() == Variant::Type::Currency)
                cell.decimal = v.toCurrency().toString().toLatin1();
        } else {
            double serial = v.toDateTime().value();
            if (type == ftTime)
                serial = TDateTime(serial).timePart().value();
            else if (serial < FirstSheetDate)
                return false;
            cell.kind = GridExportCell::DateTime;
            cell.number = sheetSerial(serial);
        }
    } catch (const EConvertError&) {
        return false;
    }
    cell.format = format;
    return true;
}

GridExportCell fieldCell(Field& field, int row, const QString& format, bool withText)
{
    GridExportCell cell;
    if (!field.dataSet())
        return cell;
    if (!typedFieldValue(field, row, format, cell) || withText)
        cell.text = field.dataSet()->ViewText(row, field, true);
    if (cell.kind == GridExportCell::Empty && !cell.text.isEmpty())
        cell.kind = GridExportCell::Text;
    return cell;
}

std::vector<GridExportColumn> allColumns(const QAbstractItemModel& model)
{
    std::vector<GridExportColumn> columns;
    for (int c = 0; c < model.columnCount(); ++c)
        columns.push_back({c, model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()});
    return columns;
}

// ---- The formats ----

class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    virtual void header(const std::vector<GridExportColumn>& columns) = 0;
    virtual void row(int row, const std::vector<GridExportCell>& cells) = 0;
    virtual void finish() = 0;
};

class TextWriter : public SheetWriter {
public:
    TextWriter(QIODevice& device, const QString& fileName) : m_out(device, fileName) {}
    void header(const std::vector<GridExportColumn>& columns) override
    {
        QString line;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i)
                line += QLatin1Char('\t');
            line += plainText(columns[i].caption);
        }
        m_out << line << "\r\n";
    }
    void row(int, const std::vector<GridExportCell>& cells) override
    {
        QString line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                line += QLatin1Char('\t');
            line += plainText(cells[i].text);
        }
        m_out << line << "\r\n";
    }
    void finish() override { m_out.flush(); }

private:
    Output m_out;
};

// The light background of every other row.
constexpr int AlternateBackground = 0xF0F0F0;

QString htmlColor(int rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

class HtmlWriter : public SheetWriter {
public:
    HtmlWriter(QIODevice& device, const QString& fileName, const GridExportSheet& sheet)
        : m_out(device, fileName), m_sheet(sheet)
    {
        m_out << "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>"
              << htmlText(sheet.title.isEmpty() ? QFileInfo(fileName).completeBaseName() : sheet.title)
              << "</title>\r\n</head>\r\n<body>\r\n"
              << QStringLiteral("<table border=\"%1\" cellspacing=\"0\" cellpadding=\"2\">\r\n").arg(sheet.htmlBorder);
        if (!sheet.title.isEmpty())
            m_out << "<caption><b>" << htmlText(sheet.title) << "</b></caption>\r\n";
    }
    void header(const std::vector<GridExportColumn>& columns) override
    {
        m_columns = int(columns.size());
        QString line = QStringLiteral("<thead>\r\n<tr>");
        for (const GridExportColumn& c : columns)
            line += QStringLiteral("<th>") + htmlText(c.caption) + QStringLiteral("</th>");
        m_out << line << "</tr>\r\n</thead>\r\n<tbody>\r\n";
    }
    void row(int row, const std::vector<GridExportCell>& cells) override
    {
        QString line = QStringLiteral("<tr>");
        for (const GridExportCell& c : cells) {
            line += QStringLiteral("<td");
            if (c.kind == GridExportCell::Number || c.kind == GridExportCell::DateTime)
                line += QStringLiteral(" align=\"right\"");
            const int fundo = c.background >= 0                       ? c.background
                              : m_sheet.alternateRows && row % 2 == 1 ? AlternateBackground
                                                                      : -1;
            if (fundo >= 0)
                line += QStringLiteral(" bgcolor=\"%1\"").arg(htmlColor(fundo));
            line += QLatin1Char('>');
            QString texto = htmlText(c.text);
            if (c.textColor >= 0)
                texto = QStringLiteral("<font color=\"%1\">%2</font>").arg(htmlColor(c.textColor), texto);
            if (c.bold)
                texto = QStringLiteral("<b>") + texto + QStringLiteral("</b>");
            line += texto + QStringLiteral("</td>");
        }
        m_out << line << "</tr>\r\n";
    }
    void finish() override
    {
        m_out << "</tbody>\r\n";
        if (!m_sheet.footer.isEmpty())
            m_out << QStringLiteral("<tfoot>\r\n<tr><td colspan=\"%1\">").arg(qMax(1, m_columns))
                  << htmlText(m_sheet.footer) << "</td></tr>\r\n</tfoot>\r\n";
        m_out << "</table>\r\n</body>\r\n</html>\r\n";
        m_out.flush();
    }

private:
    Output m_out;
    GridExportSheet m_sheet;
    int m_columns = 0;
};

// The SYLK spreadsheet text: records of one line each, fields after ";" and a letter. Its texts
// are Latin-1 with every ";" doubled and no line break; the fonts (P;E: normal and bold), the
// number formats (P;P) and the colours (a palette of the colours used, P;C) come first, so the
// cells go to a buffer until every style is known.
class SylkWriter : public SheetWriter {
public:
    SylkWriter(QIODevice& device, const QString& fileName, const GridExportSheet& sheet)
        : m_out(device, fileName), m_sheet(sheet)
    {
    }
    void header(const std::vector<GridExportColumn>& columns) override
    {
        m_columns = int(columns.size());
        if (!m_sheet.title.isEmpty())
            text(m_y++, 1, m_sheet.title, true, -1, -1);
        for (std::size_t i = 0; i < columns.size(); ++i)
            text(m_y, int(i) + 1, columns[i].caption, true, -1, -1);
        ++m_y;
    }
    void row(int row, const std::vector<GridExportCell>& cells) override
    {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const GridExportCell& c = cells[i];
            const int fundo = c.background >= 0                       ? c.background
                              : m_sheet.alternateRows && row % 2 == 1 ? AlternateBackground
                                                                      : -1;
            const int x = int(i) + 1;
            if (c.kind == GridExportCell::Number || c.kind == GridExportCell::DateTime) {
                const QByteArray valor = c.kind == GridExportCell::Number && !c.decimal.isEmpty()
                                             ? c.decimal
                                             : QByteArray::number(c.number, 'g', 15);
                style(m_y, x, c.bold, c.textColor, fundo, c.format);
                m_cells += "C;Y" + QByteArray::number(m_y) + ";X" + QByteArray::number(x) + ";K" + valor + "\r\n";
            } else {
                text(m_y, x, c.text, c.bold, c.textColor, fundo);
            }
        }
        ++m_y;
    }
    void finish() override
    {
        if (!m_sheet.footer.isEmpty())
            text(m_y++, 1, m_sheet.footer, false, -1, -1);
        m_out << "ID;PKY\r\n";
        for (const QString& f : m_formats)
            m_out << "P;P" << latin(f) << "\r\n";
        m_out << "P;EArial;M200\r\nP;EArial;M200;SB\r\n";
        for (int c : m_colors)
            m_out << QStringLiteral("P;C%1").arg(htmlColor(c).mid(1)).toLatin1() << "\r\n";
        m_out << "B;Y" << QByteArray::number(qMax(1, m_y - 1)) << ";X" << QByteArray::number(qMax(1, m_columns))
              << "\r\n";
        m_out << m_cells << "E\r\n";
        m_out.flush();
    }

private:
    static QByteArray latin(QString s)
    {
        s.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (QChar& c : s)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        s.replace(QLatin1Char(';'), QLatin1String(";;"));
        return s.toLatin1();
    }
    int indexOf(std::vector<int>& list, int value)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == value)
                return int(i);
        list.push_back(value);
        return int(list.size()) - 1;
    }
    // F record of a cell: its number format, its font (M0 normal, M1 bold), text colour and
    // background by palette index.
    void style(int y, int x, bool bold, int textColor, int background, const QString& format)
    {
        QByteArray f = "F;Y" + QByteArray::number(y) + ";X" + QByteArray::number(x);
        if (!format.isEmpty()) {
            int i = int(m_formats.indexOf(format));
            if (i < 0) {
                m_formats << format;
                i = int(m_formats.size()) - 1;
            }
            f += ";P" + QByteArray::number(i);
        }
        f += bold ? ";SM1" : ";SM0";
        if (textColor >= 0)
            f += ";L" + QByteArray::number(indexOf(m_colors, textColor));
        if (background >= 0)
            f += ";B" + QByteArray::number(indexOf(m_colors, background));
        m_cells += f + "\r\n";
    }
    void text(int y, int x, const QString& value, bool bold, int textColor, int background)
    {
        style(y, x, bold, textColor, background, QString());
        if (value.isEmpty())
            return;
        m_cells += "C;Y" + QByteArray::number(y) + ";X" + QByteArray::number(x) + ";K\"" + latin(value) + "\"\r\n";
    }

    Output m_out;
    GridExportSheet m_sheet;
    int m_columns = 0;
    int m_y = 1;
    QStringList m_formats;
    std::vector<int> m_colors;
    QByteArray m_cells;
};

// The XML spreadsheet: its styles come before the sheet, so the rows go to a temporary file
// until every number format is known.
class XmlWriter : public SheetWriter {
public:
    XmlWriter(QIODevice& device, const QString& fileName) : m_device(device), m_fileName(fileName)
    {
        if (!m_body.open())
            writeFailed(fileName, m_body.errorString());
        m_out = std::make_unique<Output>(m_body, fileName);
    }
    void header(const std::vector<GridExportColumn>& columns) override
    {
        QString line = QStringLiteral("   <Row>\r\n");
        for (const GridExportColumn& c : columns) {
            line += QStringLiteral("    <Cell ss:StyleID=\"Cabecalho\"><Data ss:Type=\"String\">") + xmlText(c.caption)
                    + QStringLiteral("</Data></Cell>\r\n");
        }
        *m_out << line << "   </Row>\r\n";
    }
    void row(int, const std::vector<GridExportCell>& cells) override
    {
        QByteArray line = "   <Row>\r\n";
        bool skipped = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const GridExportCell& c = cells[i];
            if (c.kind == GridExportCell::Empty) {
                skipped = true;
                continue;
            }
            line += "    <Cell";
            if (skipped)
                line += " ss:Index=\"" + QByteArray::number(qulonglong(i + 1)) + '"';
            skipped = false;
            if (!c.format.isEmpty())
                line += " ss:StyleID=\"" + styleOf(c.format) + '"';
            switch (c.kind) {
            case GridExportCell::Number:
                line += "><Data ss:Type=\"Number\">" + (c.decimal.isEmpty() ? numberText(c.number) : c.decimal);
                break;
            case GridExportCell::DateTime: line += "><Data ss:Type=\"DateTime\">" + isoDateTime(c.number); break;
            default: line += "><Data ss:Type=\"String\">" + xmlText(c.text).toUtf8();
            }
            line += "</Data></Cell>\r\n";
        }
        line += "   </Row>\r\n";
        *m_out << line;
    }
    void finish() override
    {
        m_out->flush();
        Output out(m_device, m_fileName);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
               " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
               " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
               " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
               " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n"
               " <Styles>\r\n"
               "  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\r\n   <Alignment ss:Vertical=\"Bottom\"/>\r\n  "
               "</Style>\r\n"
               "  <Style ss:ID=\"Cabecalho\">\r\n   <Font ss:Bold=\"1\"/>\r\n  </Style>\r\n";
        for (qsizetype i = 0; i < m_formats.size(); ++i) {
            out << "  <Style ss:ID=\"s" << QByteArray::number(i + 1) << "\">\r\n   <NumberFormat ss:Format=\""
                << xmlText(m_formats[i]) << "\"/>\r\n  </Style>\r\n";
        }
        out << " </Styles>\r\n <Worksheet ss:Name=\"" << SheetName << "\">\r\n  <Table>\r\n";
        out.flush();
        if (!m_body.seek(0))
            writeFailed(m_fileName, m_body.errorString());
        while (!m_body.atEnd()) {
            const QByteArray chunk = m_body.read(1 << 20);
            if (chunk.isEmpty())
                writeFailed(m_fileName, m_body.errorString());
            out << chunk;
        }
        out << "  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n";
        out.flush();
    }

private:
    QByteArray styleOf(const QString& format)
    {
        qsizetype i = m_formats.indexOf(format);
        if (i < 0) {
            m_formats << format;
            i = m_formats.size() - 1;
        }
        return 's' + QByteArray::number(i + 1);
    }

    QIODevice& m_device;
    QString m_fileName;
    QTemporaryFile m_body;
    std::unique_ptr<Output> m_out;
    QStringList m_formats;
};

class XlsSheetWriter : public SheetWriter {
public:
    XlsSheetWriter(QIODevice& device, const QString& fileName)
        : m_device(device), m_fileName(fileName), m_book(SheetName)
    {
    }
    void header(const std::vector<GridExportColumn>& columns) override
    {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].caption.isEmpty())
                m_book.writeText(0, int(i), columns[i].caption, true);
        }
    }
    void row(int row, const std::vector<GridExportCell>& cells) override
    {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const GridExportCell& c = cells[i];
            if (c.kind == GridExportCell::Number || c.kind == GridExportCell::DateTime)
                m_book.writeNumber(row + 1, int(i), c.number, c.format);
            else if (c.kind == GridExportCell::Text)
                m_book.writeText(row + 1, int(i), c.text);
        }
    }
    void finish() override
    {
        try {
            m_book.finish(m_device);
        } catch (const EInOutError& e) {
            writeFailed(m_fileName, e.message());
        }
    }

private:
    QIODevice& m_device;
    QString m_fileName;
    XlsWriter m_book;
};

// Between libxlsxwriter and the file of a constant-memory sheet's rows, writing the numbers' own
// digits. The library writes 16 significant digits, too few for some doubles (0.30000000000000004,
// most moments) and for a money value's own digits, so every number goes to the library as a
// negative zero, which it writes "<v>-0</v>" and nothing else can, and its text waits here in
// the order written; the stream puts each text in place of each "-0" as the rows go by, before
// the sheet is compressed. A row's cells come out in the order of their columns, as written.
class ExactNumbersStream {
public:
    static constexpr double Marker = -0.0;

    // A stream over `inner`, which it closes; null when the system gives none. `numbers` is the
    // stream's until it is closed, then null. `failed` is set when a write fails or the library's
    // rows are not as told above.
    static FILE* open(FILE* inner, ExactNumbersStream*& numbers, bool& failed)
    {
        auto* self = new ExactNumbersStream(inner, numbers, failed);
        const cookie_io_functions_t io{&ExactNumbersStream::read, &ExactNumbersStream::write, &ExactNumbersStream::seek,
                                       &ExactNumbersStream::close};
        FILE* stream = fopencookie(self, "w+", io);
        if (!stream) {
            self->m_inner = nullptr;
            delete self;
            return nullptr;
        }
        // The library's rows come in blocks of this size.
        setvbuf(stream, nullptr, _IOFBF, 1 << 16);
        numbers = self;
        return stream;
    }

    // The text of the next number written as the marker.
    void push(const char* text)
    {
        m_texts.append(text);
        m_texts.push_back('\0');
    }

private:
    static constexpr char Cell[] = "<v>-0</v>";
    static constexpr std::size_t CellSize = sizeof Cell - 1;

    ExactNumbersStream(FILE* inner, ExactNumbersStream*& owner, bool& failed)
        : m_inner(inner), m_owner(owner), m_failed(failed)
    {
    }
    ~ExactNumbersStream()
    {
        if (m_inner)
            std::fclose(m_inner);
    }

    bool put(const char* data, std::size_t size) { return size == 0 || std::fwrite(data, 1, size, m_inner) == size; }

    // Writes what can be written of `data`; returns how much of its end is left for the next
    // block (the beginning of a marker's cell).
    std::size_t convert(const char* data, std::size_t size, bool last)
    {
        std::size_t from = 0;
        for (;;) {
            const auto* m = static_cast<const char*>(memmem(data + from, size - from, Cell, CellSize));
            if (!m) {
                std::size_t keep = 0;
                if (!last)
                    for (std::size_t k = std::min(CellSize - 1, size - from); k > 0 && !keep; --k)
                        if (std::memcmp(data + size - k, Cell, k) == 0)
                            keep = k;
                if (!put(data + from, size - from - keep))
                    m_failed = true;
                return keep;
            }
            const std::size_t at = std::size_t(m - data);
            if (m_next >= m_texts.size()) { // a marker without its number: the library wrote otherwise
                m_failed = true;
                return 0;
            }
            const char* text = m_texts.data() + m_next;
            const std::size_t length = std::strlen(text);
            if (!put(data + from, at - from + 3) || !put(text, length) || !put("</v>", 4))
                m_failed = true;
            m_next += length + 1;
            from = at + CellSize;
        }
    }

    bool drain()
    {
        if (!m_pending.empty()) {
            convert(m_pending.data(), m_pending.size(), true);
            m_pending.clear();
        }
        compact();
        return !m_failed;
    }

    // The texts written are dropped now and then.
    void compact()
    {
        if (m_next > (1u << 16) && m_next * 2 > m_texts.size()) {
            m_texts.erase(0, m_next);
            m_next = 0;
        }
    }

    static ssize_t write(void* cookie, const char* data, std::size_t size)
    {
        auto* self = static_cast<ExactNumbersStream*>(cookie);
        if (self->m_pending.empty()) {
            const std::size_t keep = self->convert(data, size, false);
            self->m_pending.assign(data + size - keep, keep);
        } else {
            self->m_pending.append(data, size);
            const std::size_t keep = self->convert(self->m_pending.data(), self->m_pending.size(), false);
            self->m_pending.erase(0, self->m_pending.size() - keep);
        }
        self->compact();
        return self->m_failed ? -1 : ssize_t(size);
    }
    static ssize_t read(void* cookie, char* data, std::size_t size)
    {
        auto* self = static_cast<ExactNumbersStream*>(cookie);
        const std::size_t n = std::fread(data, 1, size, self->m_inner);
        return n == 0 && std::ferror(self->m_inner) ? -1 : ssize_t(n);
    }
    static int seek(void* cookie, off64_t* offset, int whence)
    {
        auto* self = static_cast<ExactNumbersStream*>(cookie);
        // The library rewinds the rows to copy them and reads no failure of it: a short write of
        // the rows' file fails the export here.
        if (!self->drain() || std::fflush(self->m_inner) != 0 || fseeko64(self->m_inner, *offset, whence) != 0) {
            self->m_failed = true;
            return -1;
        }
        *offset = ftello64(self->m_inner);
        return *offset < 0 ? -1 : 0;
    }
    static int close(void* cookie)
    {
        auto* self = static_cast<ExactNumbersStream*>(cookie);
        const bool drained = self->drain();
        const int closed = std::fclose(self->m_inner);
        self->m_inner = nullptr;
        self->m_owner = nullptr;
        delete self;
        return drained && closed == 0 ? 0 : EOF;
    }

    FILE* m_inner;
    std::string m_pending;
    // The numbers' texts, each ended by a NUL, from m_next on still to be written.
    std::string m_texts;
    std::size_t m_next = 0;
    ExactNumbersStream*& m_owner;
    bool& m_failed;
};

class XlsxWriter : public SheetWriter {
public:
    XlsxWriter(const QString& path, const QString& fileName, const QString& sheetName,
               std::function<bool(int)> boldHeader)
        : m_fileName(fileName), m_boldHeader(std::move(boldHeader))
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!m_book)
            writeFailed(fileName, QStringLiteral("libxlsxwriter"));
        m_sheet = workbook_add_worksheet(m_book, (sheetName.isEmpty() ? SheetName : sheetName).toUtf8().constData());
        if (!m_sheet)
            writeFailed(fileName, QStringLiteral("libxlsxwriter"));
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        // The sheet's rows go through the stream that writes the numbers' digits.
        FILE* rows = m_sheet->optimize_tmpfile;
        FILE* exact = rows ? ExactNumbersStream::open(rows, m_numbers, m_numbersFailed) : nullptr;
        if (!exact)
            writeFailed(fileName, QStringLiteral("libxlsxwriter"));
        m_sheet->optimize_tmpfile = exact;
        m_sheet->file = exact;
        m_rows = exact;
    }
    ~XlsxWriter() override
    {
        // After a failure or a cancel the workbook is dropped without being written; the library
        // leaves its rows' file open then.
        if (m_book) {
            if (m_sheet->optimize_tmpfile)
                std::fclose(m_sheet->optimize_tmpfile);
            lxw_workbook_free(m_book);
        }
    }
    void header(const std::vector<GridExportColumn>& columns) override
    {
        for (std::size_t i = 0; i < columns.size(); ++i)
            check(worksheet_write_string(m_sheet, 0, lxw_col_t(i),
                                         sheetText(xmlCharacters(columns[i].caption)).toUtf8().constData(),
                                         !m_boldHeader || m_boldHeader(int(i)) ? m_bold : nullptr));
    }
    void row(int row, const std::vector<GridExportCell>& cells) override
    {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const GridExportCell& c = cells[i];
            const auto r = lxw_row_t(row + 1);
            const auto col = lxw_col_t(i);
            if (c.kind == GridExportCell::Number || c.kind == GridExportCell::DateTime) {
                // Its own digits (a money value's) or those that read back the same double.
                m_numbers->push(c.decimal.isEmpty() ? m_number(c.number) : c.decimal.constData());
                check(worksheet_write_number(m_sheet, r, col, ExactNumbersStream::Marker, formatOf(i, c.format)));
            } else if (c.kind == GridExportCell::Text)
                check(worksheet_write_string(m_sheet, r, col, sheetText(xmlCharacters(c.text)).toUtf8().constData(),
                                             nullptr));
        }
    }
    void finish() override
    {
        lxw_workbook* book = m_book;
        m_book = nullptr;
        errno = 0;
        const lxw_error closed = workbook_close(book);
        const int cause = errno;
        // A workbook that fails before its sheet is copied is freed with the rows' file open.
        if (m_numbers)
            std::fclose(m_rows);
        // The library names its failures in English; the system's cause, when it left one, says it.
        if (closed != LXW_NO_ERROR && cause != 0)
            writeFailed(m_fileName, osFileErrorCause(cause));
        check(closed);
        if (m_numbersFailed)
            writeFailed(m_fileName, QStringLiteral("as linhas da planilha não puderam ser gravadas"));
    }

private:
    // The format of a column's number is most often the one of the row before's.
    lxw_format* formatOf(std::size_t column, const QString& code)
    {
        if (column >= m_lastFormats.size())
            m_lastFormats.resize(column + 1);
        auto& [lastCode, last] = m_lastFormats[column];
        if (!last || lastCode != code) {
            lastCode = code;
            last = formatOf(code);
        }
        return last;
    }
    lxw_format* formatOf(const QString& code)
    {
        if (code.isEmpty())
            return nullptr;
        auto it = m_formats.find(code);
        if (it == m_formats.end()) {
            lxw_format* f = workbook_add_format(m_book);
            format_set_num_format(f, code.toUtf8().constData());
            it = m_formats.emplace(code, f).first;
        }
        return it->second;
    }
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            writeFailed(m_fileName, QStringLiteral("a biblioteca de planilhas recusou a gravação (%1)")
                                        .arg(QString::fromUtf8(lxw_strerror(error))));
    }

    QString m_fileName;
    ShortestNumber m_number;
    ExactNumbersStream* m_numbers = nullptr; // closed with the rows' file by the library
    FILE* m_rows = nullptr;
    bool m_numbersFailed = false;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    std::function<bool(int)> m_boldHeader;
    std::map<QString, lxw_format*> m_formats;
    std::vector<std::pair<QString, lxw_format*>> m_lastFormats;
};

void checkLimits(GridExportFormat format, int rows, int columns)
{
    if (format == GridExportFormat::Xls && (rows + 1 > XlsWriter::MaxRows || columns > XlsWriter::MaxColumns)) {
        throw Exception(QStringLiteral("A grade tem %1 registros e %2 colunas; o formato do Excel 97-2003 (.xls) "
                                       "comporta até %3 registros e %4 colunas. Exporte em .xlsx.")
                            .arg(rows)
                            .arg(columns)
                            .arg(XlsWriter::MaxRows - 1)
                            .arg(XlsWriter::MaxColumns));
    }
    if (format == GridExportFormat::Xlsx && (rows + 1 > LXW_ROW_MAX || columns > LXW_COL_MAX)) {
        throw Exception(QStringLiteral("A grade tem %1 registros e %2 colunas; o formato do Excel (.xlsx) "
                                       "comporta até %3 registros e %4 colunas.")
                            .arg(rows)
                            .arg(columns)
                            .arg(LXW_ROW_MAX - 1)
                            .arg(LXW_COL_MAX));
    }
}

} // namespace

GridExportFormat GridExportFormatOf(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        return GridExportFormat::Xlsx;
    if (ext == QLatin1String("xls"))
        return GridExportFormat::Xls;
    if (ext == QLatin1String("xml"))
        return GridExportFormat::Xml;
    if (ext == QLatin1String("txt"))
        return GridExportFormat::Txt;
    if (ext == QLatin1String("html"))
        return GridExportFormat::Html;
    return GridExportFormat::None;
}

QString SpreadsheetNumberFormat(const QString& displayFormat, TFieldType type)
{
    if (isDateTimeType(type)) {
        if (!displayFormat.isEmpty())
            return dateFormatCode(displayFormat, 0);
        const FormatSettings& fs = formatSettings();
        if (type == ftDate)
            return dateFormatCode(fs.shortDateFormat, 0);
        if (type == ftTime)
            return dateFormatCode(fs.longTimeFormat, 0);
        return dateFormatCode(QStringLiteral("c"), 0);
    }
    if (!displayFormat.isEmpty())
        return numberFormatCode(displayFormat);
    if (type == ftCurrency) {
        // As a money field shows itself: the symbol, a blank and the amount.
        const FormatSettings& fs = formatSettings();
        const QString amount =
            QStringLiteral("#,##0")
            + (fs.currencyDecimals > 0 ? QLatin1Char('.') + QString(fs.currencyDecimals, QLatin1Char('0')) : QString());
        const QString symbol = quoted(fs.currencyString);
        return symbol + QStringLiteral("\\ ") + amount + QLatin1Char(';') + symbol + QStringLiteral("\\ -") + amount;
    }
    return {};
}

GridExportCell GridExportFieldCell(Field& field, int row)
{
    return fieldCell(field, row, SpreadsheetNumberFormat(field.DisplayFormat(), field.DataType()), true);
}

std::vector<GridExportColumn> GridExportColumnsOf(const QTableView& view)
{
    std::vector<GridExportColumn> columns;
    const QAbstractItemModel* model = view.model();
    const QHeaderView* header = view.horizontalHeader();
    if (!model)
        return columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || view.isColumnHidden(logical))
            continue;
        columns.push_back({logical, model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString()});
    }
    return columns;
}

bool ExportGrid(const GridExportSource& source, const QString& fileName, const GridExportProgress& progress,
                const GridExportSheet& sheet)
{
    return ExportGrid(source, fileName, GridExportFormatOf(fileName), progress, sheet);
}

bool ExportGrid(const GridExportSource& source, const QString& fileName, GridExportFormat format,
                const GridExportProgress& progress, const GridExportSheet& sheet)
{
    if (format == GridExportFormat::None || !source.model)
        return false;
    const QAbstractItemModel& model = *source.model;
    const std::vector<GridExportColumn> columns = source.columns ? *source.columns : allColumns(model);
    const bool mapped = source.rowCount >= 0 && source.modelRow && source.extra;
    const int rows = source.rowCount >= 0 && (source.cell || mapped) ? source.rowCount : model.rowCount();
    checkLimits(format, rows, int(columns.size()));

    // The typed formats need the display text only of cells that are not numbers or dates.
    const bool withText =
        format == GridExportFormat::Txt || format == GridExportFormat::Html || format == GridExportFormat::Sylk;
    std::function<GridExportCell(int, int)> read = source.cell;
    if (!read) {
        if (const auto* dsModel = qobject_cast<const DataSetModel*>(&model)) {
            std::map<int, QString> formats; // per field, worked out once
            read = [dsModel, withText, formats, generic = ModelReader(model, withText)](int row, int column) mutable {
                Field* f = dsModel->fieldAt(column);
                if (!f)
                    return generic(row, column);
                auto it = formats.find(f->index());
                if (it == formats.end())
                    it = formats.emplace(f->index(), SpreadsheetNumberFormat(f->DisplayFormat(), f->DataType())).first;
                return fieldCell(*f, row, it->second, withText);
            };
        } else {
            read = ModelReader(model, withText);
        }
    }
    if (mapped)
        read = [base = std::move(read), &source](int row, int column) {
            const int m = source.modelRow(row);
            return m >= 0 ? base(m, column) : source.extra(row, column);
        };

    AsideFile file(fileName);
    std::unique_ptr<SheetWriter> writer;
    switch (format) {
    case GridExportFormat::Xlsx:
        writer = std::make_unique<XlsxWriter>(file.tempPath(), file.target(), sheet.name, sheet.boldHeader);
        break;
    case GridExportFormat::Xls: writer = std::make_unique<XlsSheetWriter>(file.device(), file.target()); break;
    case GridExportFormat::Xml: writer = std::make_unique<XmlWriter>(file.device(), file.target()); break;
    case GridExportFormat::Txt: writer = std::make_unique<TextWriter>(file.device(), file.target()); break;
    case GridExportFormat::Html: writer = std::make_unique<HtmlWriter>(file.device(), file.target(), sheet); break;
    case GridExportFormat::Sylk: writer = std::make_unique<SylkWriter>(file.device(), file.target(), sheet); break;
    case GridExportFormat::None: return false;
    }

    writer->header(columns);
    std::vector<GridExportCell> cells(columns.size());
    for (int r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            cells[c] = read(r, columns[c].column);
        writer->row(r, cells);
        if (progress && (r + 1) % ProgressEvery == 0)
            progress(r + 1, rows);
    }
    writer->finish();
    writer.reset();
    if (format == GridExportFormat::Xlsx)
        file.adoptZip();
    if (progress)
        progress(rows, rows);
    file.commit();
    return true;
}
