/*
 * Turns a grid into a file in one of six formats. ExportGrid settles the columns and the row
 * count, checks them against the format's limits, and builds a single `read` function that yields
 * a typed cell from the caller's own function, a dataset field or the model's display role. A
 * format writer then takes the header and one row of cells at a time. Output goes to an AsideFile,
 * and the target is replaced only by the commit at the very end, so an exception on the way leaves
 * it as it was. Values that a spreadsheet could not hold faithfully fall back to text, and display
 * formats are translated into spreadsheet number format codes.
 */
#include "GridExport.h"
#include "GridExportFormats.h"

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

// Rows between two calls of the progress handler.
constexpr int ProgressEvery = 128;
// Integers beyond this no longer fit a spreadsheet's double exactly: they go as text.
constexpr double ExactIntegerLimit = 9007199254740992.0; // 2^53
// The first serial the spreadsheets count as the same day as our dates (1 March 1900); earlier
// days differ by one because of their leap day of 1900, so they go as text.
constexpr double FirstSheetDate = 61.0;

// A moment's serial as the spreadsheets read it: whole milliseconds (what their readers keep), and
// never below the moment, so a reader that cuts to the second instead of rounding shows the same
// second (09:39:00 is not shown as 09:38:59).
double sheetSerial(double value)
{
    // Rounding to whole milliseconds first removes the noise of the day fraction: 09:39:00 becomes
    // 34740000 ms. Zero, negative, non-finite and huge values are returned unchanged; the bound of
    // 9e15 also keeps ms below 2^53, where a double holds integers exactly.
    const double ms = std::round(value * 86400000.0);
    if (!std::isfinite(ms) || ms <= 0 || ms > 9e15)
        return value;
    double d = ms / 86400000.0;
    // d * 86400000 >= ms, in exact integers: d = m * 2^(e - 53).
    int e = 0;
    // The division may have rounded down, and multiplying back in doubles would round again and
    // hide it. So the 53-bit mantissa is taken as an integer and multiplied in 128 bits: the
    // product stays under 2^80. frexp fills `e` here, so `shift` can be worked out only
    // afterwards.
    const auto m = static_cast<unsigned __int128>(std::ldexp(std::frexp(d, &e), 53));
    const unsigned __int128 left = m * 86400000u;
    const int shift = 53 - e;
    const auto whole = static_cast<unsigned __int128>(ms);
    const bool below = shift >= 0 ? left < (whole << shift) : (left << -shift) < whole;
    // One step up is enough, because a correctly rounded quotient is less than one step away from
    // the true one.
    if (below)
        d = std::nextafter(d, HUGE_VAL);
    return d;
}

// ---- The file written aside and moved into place when whole ----

class AsideFile {
public:
    explicit AsideFile(const QString& target) : m_file(target)
    {
        // Opening in the constructor makes a target that cannot be written fail before any cell is
        // read.
        if (!m_file.open(QIODevice::WriteOnly))
            gridexport::writeFailed(m_file.fileName(), m_file.errorString());
    }

    QString target() const { return m_file.fileName(); }
    QIODevice& device() { return m_file; }
    // For the library that writes the workbook by name.
    QString tempPath() const { return m_file.temporaryFileName(); }

    // The workbook the library wrote is whole when the zip's closing record ends it (the library
    // writes no comment after it).
    void adoptZip()
    {
        // The closing record is 22 bytes long when it carries no comment, so its signature must
        // sit exactly 22 bytes before the end. A file cut short, by a full disk for instance, has
        // other bytes there. The check must come after the library has closed the file and before
        // commit.
        QFile written(tempPath());
        if (!written.open(QIODevice::ReadOnly) || written.size() < 22 || !written.seek(written.size() - 22)
            || !written.read(4).startsWith("PK\x05\x06"))
            gridexport::writeFailed(target(), QStringLiteral("a planilha não foi gravada inteira no disco"));
        m_file.adoptWritten();
    }

    void commit()
    {
        if (!m_file.commit())
            gridexport::writeFailed(target(), m_file.errorString());
    }

private:
    OsSaveFile m_file;
};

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

// Wraps a literal for a format code. Inner double quotes are dropped, since one would end the
// literal early: a"b becomes "ab".
QString quoted(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('"'));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString dateFormatCode(const QString& fmt, int depth);

// Translates a date display format into a spreadsheet code, one run of equal letters at a time,
// ignoring case. "dd/mm/yyyy hh:nn" gives "dd/mm/yyyy hh:mm": the runs of d, m, y and h pass as
// they are, the slashes, blank and colon are copied, and the n of minutes becomes m. The letters
// that stand for a configured format (c, t, and five or more d) are expanded by calling itself one
// level deeper.
QString dateFormatCode(const QString& fmt, int depth)
{
    // A configured format may itself contain c or t, even naming itself; the depth limit ends such
    // a loop with an empty piece instead of endless recursion.
    if (depth > 2)
        return {};
    const FormatSettings& fs = formatSettings();
    QString out;
    // The last token read. Literals leave it alone, so the colon in "hh:mm" does not hide that the
    // m follows an hour; a run of three or more m is still a month name.
    char last = 0;
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote without its partner takes the rest of the format as literal text; `i` then
            // passes `n` and ends the loop.
            qsizetype close = fmt.indexOf(c, i + 1);
            if (close < 0)
                close = n;
            out += quoted(fmt.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // Letters and digits that are no token are escaped, because the spreadsheet could read
        // them as codes of its own; punctuation goes through unescaped.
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
        // Spreadsheets use m for both months and minutes and tell them apart by the hours or
        // seconds next to it.
        case 'N': out += count == 1 ? QStringLiteral("m") : QStringLiteral("mm"); break;
        case 'S': out += count == 1 ? QStringLiteral("s") : QStringLiteral("ss"); break;
        case 'Z': out += count == 1 ? QStringLiteral("0") : QStringLiteral("000"); break;
        case 'T': out += dateFormatCode(count == 1 ? fs.shortTimeFormat : fs.longTimeFormat, depth + 1); break;
        case 'C':
            out += dateFormatCode(fs.shortDateFormat, depth + 1) + QLatin1Char(' ')
                   + dateFormatCode(fs.longTimeFormat, depth + 1);
            break;
        case 'A':
            // The whole marker is compared from its first letter, and `j` is moved past it, so the
            // m of "am/pm" is never taken for a month. The length of the run counted above does
            // not matter here; a lone "a" is escaped and only that letter is consumed.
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
            // Stops on the closing quote, not after it, since the loop's own increment steps over
            // it.
            i = close;
            continue;
        }
        // E is an exponent only when a sign follows. The sign is consumed here, as the switch
        // below would escape it; the zeros after it are copied as digits on the next turns.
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
    // The three date codes are worked out once here rather than for each cell, so later changes to
    // the format settings do not reach a reader already made.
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
        // A string stays text even if it looks like a number, so codes such as "007" keep their
        // zeros.
        if (v.metaType().id() == QMetaType::QString) {
            cell.text = v.toString();
            cell.kind = cell.text.isEmpty() ? GridExportCell::Empty : GridExportCell::Text;
            return cell;
        }
        // typed() must run first and in both modes, since it fills the kind, the value and the
        // format. The display text is added when the value could not be typed or the format writes
        // texts.
        if (!typed(v, cell) || m_withText)
            cell.text = delegateText(v);
        if (cell.kind == GridExportCell::Empty && !cell.text.isEmpty())
            cell.kind = GridExportCell::Text;
        return cell;
    }

private:
    // Returns false without touching the cell, which leaves the kind Empty; the caller relies on
    // that to turn the cell into Text once it has a display text.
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
        // A time alone is a fraction of a day, such as 0.5 for noon, so it must skip the check on
        // the first date below, which it would never pass.
        case QMetaType::QTime:
            cell.kind = GridExportCell::DateTime;
            cell.number = sheetSerial(TDateTime::fromQTime(v.toTime()).value());
            cell.format = m_time;
            return true;
        default: return false;
        }
        // Dates count from 30/12/1899: 28 February 1900 is 60 here but 59 to the spreadsheets,
        // while 1 March 1900 is 61 to both.
        if (serial < FirstSheetDate)
            return false;
        cell.kind = GridExportCell::DateTime;
        cell.number = sheetSerial(serial);
        cell.format = *format;
        return true;
    }

    // Held by reference, so the model must outlive the reader and its copies.
    const QAbstractItemModel& m_model;
    bool m_withText;
    QString m_date, m_dateTime, m_time;
};

// The typed value of a field at a row, when its type has one and no handler makes its text.
bool typedFieldValue(Field& field, int row, const QString& format, GridExportCell& cell)
{
    const TFieldType type = field.DataType();
    // A handler may show something unrelated to the stored value, so such a field is exported by
    // its text.
    if (field.OnGetText || !(isNumericType(type) || isDateTimeType(type)))
        return false;
    const Variant v = field.dataSet()->ViewValue(row, field);
    if (v.isNullOrUnassigned() || v.type() == Variant::Type::String)
        return false;
    try {
        if (isNumericType(type)) {
            const double d = v.toDouble();
            // The limit applies to integer types alone: their digits matter one by one, as in long
            // codes, while a fractional value is already approximate.
            if (!std::isfinite(d) || (isIntegerType(type) && std::fabs(d) > ExactIntegerLimit))
                return false;
            cell.kind = GridExportCell::Number;
            cell.number = d;
            // The exact digits go along with the double, for formats that can write them without
            // binary rounding.
            if (v.type() == Variant::Type::Currency)
                cell.decimal = v.toCurrency().toString().toLatin1();
        } else {
            double serial = v.toDateTime().value();
            // Drops any date part: 44000.5 in a time field is written as 0.5. Other types keep the
            // date and must reach the first day both calendars share.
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
    // Follows the same order as ModelReader: the typed value first, then the text if it is missing
    // or wanted. A field without a dataset gives an empty cell.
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

void checkLimits(GridExportFormat format, int rows, int columns)
{
    // The added row is the header, so the most records allowed is one less than the sheet's rows,
    // and the messages give that figure. For .xlsx, a sheet of 1048576 rows takes 1048575 records.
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

// The field's own display format wins. Without one, dates and times take the configured formats,
// money gets a code built from the currency settings, and other types return an empty code, the
// general format.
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
    // Walks the positions on screen and maps each to its model column, so columns the user has
    // moved are exported in the order seen.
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
    // Reading by mapped rows needs all three parts. A row count with neither `cell` nor the full
    // mapping is ignored in favour of the model's, since nothing could read rows past the model's
    // end.
    const bool mapped = source.rowCount >= 0 && source.modelRow && source.extra;
    const int rows = source.rowCount >= 0 && (source.cell || mapped) ? source.rowCount : model.rowCount();
    // Must stay ahead of AsideFile, so that a grid too large is refused before any file is opened.
    checkLimits(format, rows, int(columns.size()));

    // The typed formats need the display text only of cells that are not numbers or dates.
    const bool withText =
        format == GridExportFormat::Txt || format == GridExportFormat::Html || format == GridExportFormat::Sylk;
    std::function<GridExportCell(int, int)> read = source.cell;
    if (!read) {
        if (const auto* dsModel = qobject_cast<const DataSetModel*>(&model)) {
            std::map<int, QString> formats; // per field, worked out once
            // The lambda is mutable because it fills its own copy of `formats` as fields first
            // appear. A column without a field is read from the display role by `generic`.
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

    // Declared before the writer, so on an exception the writer, which may use its device, is
    // destroyed first.
    AsideFile file(fileName);
    std::unique_ptr<gridexport::SheetWriter> writer;
    switch (format) {
    case GridExportFormat::Xlsx:
        // This writer gets a path, since its library opens the file by name; the others write to
        // the open device.
        writer = gridexport::xlsxWriter(file.tempPath(), file.target(), sheet.name, sheet.boldHeader);
        break;
    case GridExportFormat::Xls: writer = gridexport::xlsWriter(file.device(), file.target()); break;
    case GridExportFormat::Xml: writer = gridexport::xmlWriter(file.device(), file.target()); break;
    case GridExportFormat::Txt: writer = gridexport::textWriter(file.device(), file.target()); break;
    case GridExportFormat::Html: writer = gridexport::htmlWriter(file.device(), file.target(), sheet); break;
    case GridExportFormat::Sylk: writer = gridexport::sylkWriter(file.device(), file.target(), sheet); break;
    case GridExportFormat::None: return false;
    }

    writer->header(columns);
    std::vector<GridExportCell> cells(columns.size());
    for (int r = 0; r < rows; ++r) {
        // The row buffer is reused, but each cell is assigned whole, so nothing of the previous
        // row remains.
        for (std::size_t c = 0; c < columns.size(); ++c)
            cells[c] = read(r, columns[c].column);
        writer->row(r, cells);
        // With 300 rows the handler is called at 128 and 256 here, and at 300 after the loop.
        if (progress && (r + 1) % ProgressEvery == 0)
            progress(r + 1, rows);
    }
    writer->finish();
    // The writer is destroyed before the file is checked, so nothing it still holds can touch the
    // file afterwards.
    writer.reset();
    if (format == GridExportFormat::Xlsx)
        file.adoptZip();
    // Called before the commit because the handler may throw to cancel: even at this last call the
    // old file is still in place.
    if (progress)
        progress(rows, rows);
    file.commit();
    return true;
}
