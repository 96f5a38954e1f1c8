#include "TextPrint.h"

#include "Accents.h"
#include "Characters.h"
#include "OsFile.h"
#include "OsPrint.h"
#include "PagedOutput.h"
#include "WorkAhead.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPrinterInfo>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <optional>
#include <thread>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char ESC = 0x1B;

// Characters per inch of each pitch of a ticket page (condensed is 17.14 on the printer).
double cpi(TextPitch p)
{
    switch (p) {
    case TextPitch::Expanded: return 5;
    case TextPitch::Cpi12: return 12;
    case TextPitch::Cpi17: return 17.14;
    case TextPitch::Cpi20: return 20;
    case TextPitch::Normal: break;
    }
    return 10;
}

// The printer pitch a ticket page's pitch is printed in (expanded is double-width pica).
int printerPitch(TextPitch p)
{
    switch (p) {
    case TextPitch::Cpi12: return 12;
    case TextPitch::Cpi17: return 17;
    case TextPitch::Cpi20: return 20;
    case TextPitch::Normal:
    case TextPitch::Expanded: break;
    }
    return 10;
}

bool isPrinterPitch(int cpi)
{
    return cpi == 10 || cpi == 12 || cpi == 17 || cpi == 20;
}

QByteArray pitchCodes(int cpi, bool doubleWidth)
{
    // Pica, condensed off and double width off first, so every pitch starts from the same state.
    QByteArray b = QByteArray() + ESC + 'P' + char(0x12) + ESC + 'W' + char(0);
    switch (cpi) {
    case 12: b += QByteArray() + ESC + 'M'; break;
    case 17: b += char(0x0F); break;
    case 20: b += QByteArray() + ESC + 'M' + char(0x0F); break;
    default: break;
    }
    if (doubleWidth)
        b += QByteArray() + ESC + 'W' + char(1);
    return b;
}

QByteArray emphasisCodes(bool bold, bool italic, bool underline)
{
    return QByteArray() + ESC + (bold ? 'E' : 'F') + ESC + (italic ? '4' : '5') + ESC + '-' + char(underline ? 1 : 0);
}

QByteArray encode(const QString& text)
{
    // Control characters in a text would be taken as printer commands.
    QString plain = text;
    for (QChar& c : plain)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    QStringEncoder pc850("IBM850");
    QByteArray bytes = pc850.isValid() ? QByteArray(pc850(plain)) : plain.toLatin1();
    // A character the table lacks comes out as the substitute control code: a "?" as on screen.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return bytes;
}

// The plain letter of an accented Latin-1 letter (or of a capital Y with diaeresis); any other
// character as it is.
char16_t plainLetter(char16_t u)
{
    static constexpr char latin[] = "AAAAAA?CEEEEIIII?NOOOOO??UUUUY??aaaaaa?ceeeeiiii?nooooo??uuuuy?y";
    if (u == 376)
        return u'Y';
    if (u < 192 || u > 255 || latin[u - 192] == '?')
        return u;
    return char16_t(latin[u - 192]);
}

// Whether a job's text is kept as given: no control characters, which would break a text file's
// lines or reach a printer as commands, and each character in one code unit.
bool jobTextPlain(QStringView text)
{
    // Printable ASCII is told apart in one pass the compiler can vectorise; other characters are
    // looked at again.
    const auto* d = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    bool outside = false;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time: (c - 0x20) unsigned below 0x5F, as a signed compare.
    const __m128i bias = _mm_set1_epi16(short(0x20 + 0x8000));
    const __m128i limit = _mm_set1_epi16(short(0x5E - 0x8000));
    __m128i any = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        any = _mm_or_si128(any, _mm_cmpgt_epi16(_mm_sub_epi16(v, bias), limit));
    }
    if (i < n && n >= 8) {
        // The last characters in one more load of the eight that end the text.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + n - 8));
        any = _mm_or_si128(any, _mm_cmpgt_epi16(_mm_sub_epi16(v, bias), limit));
        i = n;
    }
    outside = _mm_movemask_epi8(any) != 0;
#endif
    for (; i < n; ++i)
        outside |= char16_t(d[i] - 0x20) >= 0x5F;
    if (!outside)
        return true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = d[i];
        if (u < 0x20 || u == 0x7F || (u & 0xF800) == 0xD800)
            return false;
    }
    return true;
}

// A job's text as it is kept when jobTextPlain says it is not: blanks for the control
// characters, and each character in one code unit, so that a column is a code unit wherever a
// line is cut or measured (a character beyond the basic plane, which no text printer has, is one
// U+FFFD, as is a half of one cut off before it came).
QString jobTextChanged(QStringView text)
{
    QString r = oneUnitPerCharacter(text.toString());
    for (QChar& c : r)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return r;
}

QString jobText(const QString& text)
{
    return jobTextPlain(text) ? text : jobTextChanged(text);
}

// A text as the outputs place it: its line, its left edge and the width of one of its characters
// in 10-per-inch columns of the form, and how it prints.
struct PlacedText {
    int line = 1;
    double x = 0;
    QString text;
    double advance = 1;
    int cpi = 10;
    bool doubleWidth = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;
};

// The paper a page is drawn on.
struct Sheet {
    int lines;
    int lpi;
    int formColumns;
};

QSizeF paperInches(const Sheet& sheet)
{
    const double width = sheet.formColumns == 80    ? 8.5
                         : sheet.formColumns == 132 ? 14.875
                                                    : sheet.formColumns / 10.0 + 0.5;
    return {width, double(sheet.lines) / sheet.lpi};
}

Sheet jobSheet(const TextJob& job)
{
    return {job.settings().lines, job.settings().linesPerInch, job.settings().formColumns};
}

// Reset, line spacing, form length (the printer takes 1 to 127 lines) and PC-850 as the
// character table in use, for the accented capitals of Portuguese.
QByteArray escpStart(int lines, int lpi)
{
    QByteArray out;
    out += QByteArray() + ESC + '@';
    out += QByteArray() + ESC + (lpi == 8 ? '0' : '2');
    out += QByteArray() + ESC + 'C' + char(std::min(lines, 127));
    out += QByteArray() + ESC + '(' + 't' + char(3) + char(0) + char(1) + char(2) + char(0) + ESC + 't' + char(1);
    return out;
}

// One page: each line's texts left to right at their absolute positions, then a form feed.
QByteArray escpPage(std::vector<PlacedText> texts)
{
    std::stable_sort(texts.begin(), texts.end(), [](const PlacedText& a, const PlacedText& b) {
        return a.line != b.line ? a.line < b.line : a.x < b.x;
    });
    QByteArray out;
    int line = 1;
    for (const PlacedText& t : texts) {
        for (; line < t.line; ++line)
            out += "\r\n";
        // Absolute position in 1/60 inch from the left margin: 6 units a column at 10 per inch.
        const int units = int(std::lround(t.x * 6));
        out += QByteArray() + ESC + '$' + char(units % 256) + char(units / 256);
        out += pitchCodes(t.cpi, t.doubleWidth) + emphasisCodes(t.bold, t.italic, t.underline) + encode(t.text);
    }
    out += pitchCodes(10, false) + emphasisCodes(false, false, false);
    out += "\r\f";
    return out;
}

double runAdvance(const TextRun& run)
{
    return 10.0 / run.cpi * (run.style.expanded ? 2 : 1);
}

// std::floor of a page coordinate as a whole number, without the library call the baseline
// instruction set makes of it (the text file takes two for each of a report's texts).
int floorToInt(double v)
{
    const int i = int(v);
    return double(i) > v ? i - 1 : i;
}

// Whether a text holds an "&", the start of any macro, eight characters at a time.
bool hasAmpersand(QStringView text)
{
    const auto* d = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi16(short(u'&'));
    for (; i + 8 <= n; i += 8)
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)), amp)) != 0)
            return true;
    if (i < n && n >= 8)
        return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + n - 8)), amp))
               != 0;
#endif
    for (; i < n; ++i)
        if (d[i] == u'&')
            return true;
    return false;
}

// The run's text as printed on the page: macros expanded, and cut at the form's right edge, since
// a printer would carry the rest over to the next line.
QString visibleText(const TextJob& job, int page, const TextRun& run)
{
    const int fit = int(std::floor((job.settings().formColumns - run.x) / runAdvance(run) + 1e-9));
    return job.expanded(run, page + 1).left(std::max(0, fit));
}

// The runs of a job's page in the order they were placed.
std::vector<PlacedText> jobTexts(const TextJob& job, int page)
{
    std::vector<PlacedText> out;
    for (const TextRun& run : job.pages()[std::size_t(page)].runs) {
        PlacedText t;
        t.text = visibleText(job, page, run);
        if (t.text.isEmpty())
            continue;
        t.line = run.line;
        t.x = run.x;
        t.advance = runAdvance(run);
        t.cpi = run.cpi;
        t.doubleWidth = run.style.expanded;
        t.bold = run.style.bold;
        t.italic = run.style.italic;
        t.color = run.color();
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<PlacedText> pageTexts(const TextPage& page)
{
    std::vector<PlacedText> out;
    for (const TextPage::Item& item : page.items()) {
        PlacedText t;
        t.line = item.line;
        t.x = item.column - 1;
        t.text = item.text;
        t.advance = TextPitchColumns(item.style.pitch, 1);
        t.cpi = printerPitch(item.style.pitch);
        t.doubleWidth = item.style.pitch == TextPitch::Expanded;
        t.bold = item.style.bold;
        t.italic = item.style.italic;
        t.underline = item.style.underline;
        out.push_back(std::move(t));
    }
    return out;
}

// ---- The page as a grid of characters, one cell per column of the grid given at open ----

class CellGrid {
public:
    CellGrid(int lines, int columns, int formColumns)
        : m_lines(std::max(0, lines)), m_columns(std::max(0, columns)), m_formColumns(formColumns),
          m_cells(std::size_t(m_lines) * std::size_t(m_columns), u' '), m_used(std::size_t(m_lines), 0),
          m_blank(std::size_t(m_columns), u' ')
    {
    }

    // The cell (from 1) whose left edge is nearest x (10-per-inch columns).
    int cellAt(double x) const { return floorToInt(x * m_columns / m_formColumns + 0.5 + 1e-9) + 1; }
    // Where cell `cell` starts and how wide it is, in 10-per-inch columns.
    double cellX(int cell) const { return (cell - 1.0) * m_formColumns / m_columns; }
    double cellWidth() const { return double(m_formColumns) / m_columns; }

    int lines() const { return m_lines; }
    int columns() const { return m_columns; }
    QChar at(int line, int cell) const { return QChar(m_cells[index(line, cell)]); }
    // Blanks again, on the cells written only.
    void clear()
    {
        for (int line = 1; line <= m_lines; ++line) {
            int& used = m_used[std::size_t(line - 1)];
            std::memcpy(m_cells.data() + index(line, 1), m_blank.data(), std::size_t(used) * sizeof(char16_t));
            used = 0;
        }
    }

    void put(int line, int cell, QChar c)
    {
        if (line >= 1 && line <= m_lines && cell >= 1 && cell <= m_columns) {
            m_cells[index(line, cell)] = c.unicode();
            int& used = m_used[std::size_t(line - 1)];
            used = std::max(used, cell);
        }
    }

    // The characters of a text from cell `first` on, those outside the page left out.
    void text(int line, int first, QStringView text)
    {
        if (line < 1 || line > m_lines)
            return;
        const qsizetype from = std::max<qsizetype>(0, 1 - qsizetype(first));
        const qsizetype to = std::min<qsizetype>(text.size(), qsizetype(m_columns) - first + 1);
        if (from >= to)
            return;
        char16_t* cells = &m_cells[index(line, int(first + from))];
        std::memcpy(cells, text.data() + from, std::size_t(to - from) * sizeof(char16_t));
        // The text file is read where accents may not be: their plain letters.
        for (qsizetype i = 0; i < to - from; ++i)
            if (cells[i] >= 192)
                cells[i] = plainLetter(cells[i]);
        int& used = m_used[std::size_t(line - 1)];
        used = std::max(used, int(first + to - 1));
    }

    void text(const PlacedText& t) { text(t.line, cellAt(t.x), t.text); }

    void box(const TextBox& b)
    {
        const int first = cellAt(b.left);
        const int last = std::max(first, cellAt(b.right) - 1);
        const QChar across = QLatin1Char(b.doubleLine ? '=' : '-');
        for (int line : {b.top, b.bottom})
            for (int c = first; c <= last; ++c)
                put(line, c, c == first || c == last ? QLatin1Char('+') : across);
        for (int line = b.top + 1; line < b.bottom; ++line) {
            put(line, first, QLatin1Char('|'));
            put(line, last, QLatin1Char('|'));
        }
    }

    // A line's characters up to its last non-blank one, in Latin-1 with "?" for what it cannot
    // hold.
    void appendLatin1Row(QByteArray& out, int line) const
    {
        const char16_t* row = m_cells.data() + index(line, 1);
        int end = m_used[std::size_t(line - 1)];
        while (end > 0 && row[end - 1] == u' ')
            --end;
        const qsizetype at = out.size();
        out.resize(at + end);
        char* dest = out.data() + at;
        int i = 0;
#if defined(__SSE2__)
        // Eight cells at a time: those beyond Latin-1 as "?", the rest narrowed.
        const __m128i question = _mm_set1_epi16('?');
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= end; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
            const __m128i wide = _mm_cmpgt_epi16(_mm_srli_epi16(v, 8), zero);
            const __m128i latin = _mm_or_si128(_mm_andnot_si128(wide, v), _mm_and_si128(wide, question));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i), _mm_packus_epi16(latin, latin));
        }
#endif
        for (; i < end; ++i)
            dest[i] = row[i] > 0xFF ? '?' : char(row[i]);
    }

private:
    std::size_t index(int line, int cell) const
    {
        return std::size_t(line - 1) * std::size_t(m_columns) + std::size_t(cell - 1);
    }

    int m_lines;
    int m_columns;
    int m_formColumns;
    std::vector<char16_t> m_cells;
    // Per line, the last cell written since the grid was blank (0: none).
    std::vector<int> m_used;
    std::vector<char16_t> m_blank; // a line of blanks
};

// The boxes of a page as printer texts of "+", "-", "=" and "|" on the grid of the job's open
// columns, left out where a text of the line covers them (the printer would strike both).
std::vector<PlacedText> boxTexts(const TextJob& job, int page, const std::vector<PlacedText>& texts)
{
    const TextJobSettings& s = job.settings();
    const TextJobPage& p = job.pages()[std::size_t(page)];
    if (p.boxes.empty())
        return {};
    CellGrid grid(s.lines, s.columns, s.formColumns);
    for (const TextBox& b : p.boxes)
        grid.box(b);
    // The printer pitch nearest the grid's; cells run together only when the pitch is the grid's.
    const double gridPitch = 10.0 / grid.cellWidth();
    int pitch = 10;
    for (int c : {12, 17, 20})
        if (std::abs(gridPitch - c) < std::abs(gridPitch - pitch))
            pitch = c;
    const bool together = std::abs(gridPitch - pitch) < 1e-6;
    auto covered = [&](int line, int cell) {
        const double from = grid.cellX(cell);
        const double to = from + grid.cellWidth();
        return std::any_of(texts.begin(), texts.end(), [&](const PlacedText& t) {
            return t.line == line && t.x < to - 1e-9 && from < t.x + t.text.size() * t.advance - 1e-9;
        });
    };
    std::vector<PlacedText> out;
    for (int line = 1; line <= grid.lines(); ++line) {
        PlacedText* open = nullptr;
        for (int cell = 1; cell <= grid.columns(); ++cell) {
            const QChar c = grid.at(line, cell);
            if (c == QLatin1Char(' ') || covered(line, cell)) {
                open = nullptr;
                continue;
            }
            if (open && together) {
                open->text += c;
                continue;
            }
            PlacedText t;
            t.line = line;
            t.x = grid.cellX(cell);
            t.text = c;
            t.advance = 10.0 / pitch;
            t.cpi = pitch;
            out.push_back(std::move(t));
            open = &out.back();
        }
    }
    return out;
}

// ---- Painting ----

// Painter units per inch while a page is drawn, so that fonts are sized in fine steps whatever
// the device's resolution.
constexpr double PaintUnits = 720;

struct SheetFont {
    QFont font;
    double advance = 1;
    double baseline = 0;
};

// The monospace font of a page in each emphasis, sized so that its letters fill most of a line.
class SheetFonts {
public:
    SheetFonts(double lineHeight, QPaintDevice* device) : m_lineHeight(lineHeight), m_device(device) {}

    const SheetFont& get(bool bold, bool italic, bool underline)
    {
        std::optional<SheetFont>& slot = m_fonts[(bold ? 4 : 0) + (italic ? 2 : 0) + (underline ? 1 : 0)];
        if (!slot) {
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setKerning(false);
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setBold(bold);
            font.setItalic(italic);
            font.setUnderline(underline);
            font.setPixelSize(100);
            const double probe = QFontMetricsF(font, m_device).height();
            font.setPixelSize(std::max(1, int(std::floor(100 * m_lineHeight * 0.9 / probe))));
            const QFontMetricsF fm(font, m_device);
            slot =
                SheetFont{font, fm.horizontalAdvance(QLatin1Char('M')), (m_lineHeight - fm.height()) / 2 + fm.ascent()};
        }
        return *slot;
    }

private:
    double m_lineHeight;
    QPaintDevice* m_device;
    std::array<std::optional<SheetFont>, 8> m_fonts;
};

void paintSheet(QPainter& painter, double dpi, const Sheet& sheet, const std::vector<PlacedText>& texts,
                const std::vector<TextBox>& boxes)
{
    painter.save();
    const QSizeF paper = paperInches(sheet);
    painter.fillRect(QRectF(0, 0, paper.width() * dpi, paper.height() * dpi), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dpi / PaintUnits, dpi / PaintUnits);
    const double lineHeight = PaintUnits / sheet.lpi;
    const double margin = TextJobLeftMargin * PaintUnits;
    const double column = PaintUnits / 10;

    painter.setBrush(Qt::NoBrush);
    for (const TextBox& b : boxes) {
        QPen pen(b.color.isValid() ? b.color : QColor(Qt::black));
        pen.setWidthF(PaintUnits / 100);
        painter.setPen(pen);
        const QRectF outer(margin + b.left * column, (b.top - 1) * lineHeight, (b.right - b.left) * column,
                           (b.bottom - b.top + 1) * lineHeight);
        painter.drawRect(outer);
        const double gap = PaintUnits * 0.03;
        if (b.doubleLine && outer.width() > 2 * gap && outer.height() > 2 * gap)
            painter.drawRect(outer.adjusted(gap, gap, -gap, -gap));
    }

    SheetFonts fonts(lineHeight, painter.device());
    for (const PlacedText& t : texts) {
        const SheetFont& f = fonts.get(t.bold, t.italic, t.underline);
        painter.setFont(f.font);
        painter.setPen(t.color.isValid() ? t.color : QColor(Qt::black));
        painter.save();
        painter.translate(margin + t.x * column, (t.line - 1) * lineHeight + f.baseline);
        // The font's letters squeezed or stretched to the pitch, each in its own place.
        painter.scale(t.advance * column / f.advance, 1);
        for (qsizetype i = 0; i < t.text.size(); ++i)
            if (t.text[i] != QLatin1Char(' ') || t.underline)
                painter.drawText(QPointF(double(i) * f.advance, 0), QString(t.text[i]));
        painter.restore();
    }
    painter.restore();
}

bool hasPages(const TextJob& job, QString& Error)
{
    if (!job.pages().empty())
        return true;
    Error = QStringLiteral("o trabalho de impressão não tem páginas");
    return false;
}

// The process's chosen printer.
struct CurrentPrinter {
    QMutex lock;
    QString name = QPrinterInfo::defaultPrinterName();
};

CurrentPrinter& currentPrinter()
{
    static CurrentPrinter printer;
    return printer;
}

} // namespace

double TextPitchColumns(TextPitch Pitch, int Count)
{
    return Count * 10.0 / cpi(Pitch);
}

TextPage::TextPage(int Lines, int Columns, int LinesPerInch)
    : m_lines(std::max(1, Lines)), m_columns(std::max(1, Columns)), m_lpi(LinesPerInch == 8 ? 8 : 6)
{
}

void TextPage::print(int Line, int Column, const QString& Text, TextStyle Style)
{
    if (Line < 1 || Line > m_lines || Column < 1 || Column > m_columns || Text.isEmpty())
        return;
    // As many characters as fit between the column and the right edge in this pitch.
    const double room = m_columns - Column + 1;
    const int fit = static_cast<int>(std::floor(room * cpi(Style.pitch) / 10.0 + 1e-9));
    // A character in one code unit, so that the cut never parts the two of a pair.
    const QString text = oneUnitPerCharacter(Text).left(std::max(0, fit));
    if (text.isEmpty())
        return;
    m_items.push_back({Line, Column, text, Style});
}

std::vector<TextPage::Item> TextPage::items() const
{
    std::vector<Item> sorted = m_items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return sorted;
}

QByteArray TextPage::escp() const
{
    return escpStart(m_lines, m_lpi) + escpPage(pageTexts(*this));
}

void TextPagePaint(const TextPage& Page, QPainter& Painter, double Dpi)
{
    paintSheet(Painter, Dpi, {Page.lines(), Page.linesPerInch(), Page.columns()}, pageTexts(Page), {});
}

// ---- TextJob ----

static_assert(sizeof(TextRun) <= 40, "a report keeps hundreds of thousands of runs");

namespace {

// The characters of a job are kept in blocks of this many.
constexpr std::size_t StoreBlock = 32768;

// What finished jobs leave for the next: a program prints one long report after another, and a job
// of hundreds of pages fills tens of megabytes of runs and characters, which the allocator would
// give back to the system when the job goes and the next job would fault in again, page by page
// (on a report of 920 pages, a third of the composing thread's time). Kept up to a bound, beyond
// which memory is freed as before; any thread's jobs share it.
class JobMemory {
public:
    static JobMemory& instance()
    {
        // Never destroyed: a job may outlive the statics at the program's exit.
        static JobMemory* memory = new JobMemory;
        return *memory;
    }

    // A page's runs, empty, with room for at least `room` of them.
    std::vector<TextRun> runs(std::size_t room)
    {
        std::vector<TextRun> v;
        {
            std::lock_guard lock(m_mutex);
            if (!m_runs.empty()) {
                v = std::move(m_runs.back());
                m_runs.pop_back();
                m_bytes -= v.capacity() * sizeof(TextRun);
            }
        }
        v.reserve(room);
        return v;
    }

    std::unique_ptr<char16_t[]> block()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_blocks.empty()) {
                auto b = std::move(m_blocks.back());
                m_blocks.pop_back();
                m_bytes -= StoreBlock * sizeof(char16_t);
                return b;
            }
        }
        return std::make_unique_for_overwrite<char16_t[]>(StoreBlock);
    }

    // A block for one text longer than a block: never kept.
    std::unique_ptr<char16_t[]> oversize(std::size_t size)
    {
        auto b = std::make_unique_for_overwrite<char16_t[]>(size);
        std::lock_guard lock(m_mutex);
        m_oversize.insert(b.get());
        return b;
    }

    // Takes what the pages and the store hold, up to the bound; the rest is freed by the caller.
    void give(std::vector<TextJobPage>& pages, std::vector<std::unique_ptr<char16_t[]>>& store)
    {
        std::lock_guard lock(m_mutex);
        for (TextJobPage& page : pages) {
            const std::size_t bytes = page.runs.capacity() * sizeof(TextRun);
            if (bytes == 0 || m_bytes + bytes > Limit)
                continue;
            page.runs.clear();
            m_bytes += bytes;
            m_runs.push_back(std::move(page.runs));
        }
        for (std::unique_ptr<char16_t[]>& b : store) {
            constexpr std::size_t bytes = StoreBlock * sizeof(char16_t);
            if (m_oversize.erase(b.get()) || m_bytes + bytes > Limit)
                continue;
            m_bytes += bytes;
            m_blocks.push_back(std::move(b));
        }
    }

private:
    static constexpr std::size_t Limit = std::size_t(64) << 20;
    std::mutex m_mutex;
    std::vector<std::vector<TextRun>> m_runs;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::unordered_set<const char16_t*> m_oversize;
    std::size_t m_bytes = 0;
};

} // namespace

TextJob::TextJob() = default;

TextJob::TextJob(TextJob&& o) noexcept
    : onNewPage(std::move(o.onNewPage)), m_settings(o.m_settings), m_grid(o.m_grid), m_open(o.m_open),
      m_aborted(o.m_aborted), m_clock(std::move(o.m_clock)), m_pages(std::move(o.m_pages)),
      m_store(std::move(o.m_store)), m_free(o.m_free), m_room(o.m_room)
{
    // The blocks went with the pages: what the other job places next takes blocks of its own.
    o.m_free = nullptr;
    o.m_room = 0;
    o.m_open = false;
}

TextJob& TextJob::operator=(TextJob&& o) noexcept
{
    if (this == &o)
        return *this;
    try {
        clearStore();
    } catch (...) {
        // Only memory: the pages go either way.
    }
    onNewPage = std::move(o.onNewPage);
    m_settings = o.m_settings;
    m_grid = o.m_grid;
    m_open = o.m_open;
    m_aborted = o.m_aborted;
    m_clock = std::move(o.m_clock);
    m_pages = std::move(o.m_pages);
    m_store = std::move(o.m_store);
    m_free = o.m_free;
    m_room = o.m_room;
    o.m_free = nullptr;
    o.m_room = 0;
    o.m_open = false;
    return *this;
}

TextJob::~TextJob()
{
    try {
        clearStore();
    } catch (...) {
        // Only memory: the job goes either way.
    }
}

void TextJob::clearStore()
{
    // The pages' runs look into the store, so both go together.
    if (!m_pages.empty() || !m_store.empty())
        JobMemory::instance().give(m_pages, m_store);
    m_pages.clear();
    m_store.clear();
    m_free = nullptr;
    m_room = 0;
}

void TextJob::open(const TextJobSettings& settings)
{
    m_settings = settings;
    // A run keeps its line in 16 bits.
    m_settings.lines = std::clamp(settings.lines, 1, int(INT16_MAX));
    m_settings.linesPerInch = settings.linesPerInch == 8 ? 8 : 6;
    m_settings.formColumns = std::max(1, settings.formColumns);
    m_settings.columns = settings.columns > 0 ? settings.columns : m_settings.formColumns;
    m_settings.defaultCpi = isPrinterPitch(settings.defaultCpi) ? settings.defaultCpi : 10;
    m_grid = m_settings.columns;
    clearStore();
    m_pages.emplace_back();
    m_pages.back().runs = JobMemory::instance().runs(0);
    m_open = true;
    m_aborted = false;
    if (onNewPage)
        onNewPage(1);
}

void TextJob::setColumns(int columns)
{
    m_grid = columns > 0 ? columns : m_settings.columns;
}

int TextJob::columns() const
{
    return m_grid;
}

namespace {

// A text's run but its line, as print places it: `printed` its width in characters as it prints.
// False when it falls outside the form.
bool placeRun(const TextJobSettings& s, int grid, int column, QStringView text, qsizetype printed,
              const TextJobStyle& style, const QColor& color, TextAlign align, TextRun& run)
{
    run.text = text;
    run.style = style;
    run.cpi = std::uint8_t(style.hasPitch && isPrinterPitch(style.cpi) ? style.cpi : s.defaultCpi);
    run.setColor(color);
    const int form = s.formColumns;
    double start = column;
    if (align != TextAlign::Left) {
        // The printed width in columns of the current grid.
        const double width = printed * runAdvance(run) * grid / form;
        start = align == TextAlign::Center ? column - width / 2 : column + 1 - width;
    }
    start = std::max(1.0, start);
    run.x = (start - 1) * form / grid;
    return run.x < form;
}

} // namespace

void TextJob::print(int line, int column, QStringView text, const TextJobStyle& style, const QColor& color,
                    TextAlign align)
{
    if (!m_open || line < 1 || line > m_settings.lines || text.isEmpty())
        return;
    // Most texts are kept as given; the others as changed, in this copy until they are kept.
    QString changed;
    if (!jobTextPlain(text)) {
        changed = jobTextChanged(text);
        text = changed;
    }
    TextRun run;
    run.text = text;
    const qsizetype printed =
        align != TextAlign::Left && text.contains(QLatin1Char('&')) ? expanded(run, pageNumber()).size() : text.size();
    if (!placeRun(m_settings, m_grid, column, text, printed, style, color, align, run))
        return;
    place(line, run);
}

bool TextJob::prepare(const TextJobSettings& settings, int grid, int column, QStringView text,
                      const TextJobStyle& style, const QColor& color, TextAlign align, TextRun& run)
{
    if (text.isEmpty() || !jobTextPlain(text) || (align != TextAlign::Left && text.contains(QLatin1Char('&'))))
        return false;
    return placeRun(settings, grid, column, text, text.size(), style, color, align, run);
}

void TextJob::place(int line, const TextRun& prepared)
{
    if (!m_open || line < 1 || line > m_settings.lines || prepared.text.isEmpty())
        return;
    TextRun& run = m_pages.back().runs.emplace_back(prepared);
    run.line = std::int16_t(line);
    // Most texts fit in the block being filled: copied here, without the call.
    const QStringView text = prepared.text;
    const auto n = std::size_t(text.size());
    if (n <= m_room) {
        std::memcpy(m_free, text.data(), n * sizeof(char16_t));
        run.text = QStringView(m_free, qsizetype(n));
        m_free += n;
        m_room -= n;
    } else {
        run.text = keep(text);
    }
}

QStringView TextJob::keep(QStringView text)
{
    const auto n = std::size_t(text.size());
    if (n > m_room) {
        // A new block; what was left of the last one stays unused.
        const std::size_t size = std::max(StoreBlock, n);
        m_store.push_back(size == StoreBlock ? JobMemory::instance().block() : JobMemory::instance().oversize(size));
        m_free = m_store.back().get();
        m_room = size;
    }
    char16_t* at = m_free;
    std::memcpy(at, text.data(), n * sizeof(char16_t));
    m_free += n;
    m_room -= n;
    return QStringView(at, qsizetype(n));
}

void TextJob::box(int top, int left, int right, int bottom, bool doubleLine, const QColor& color)
{
    if (!m_open)
        return;
    if (top > bottom)
        std::swap(top, bottom);
    if (left > right)
        std::swap(left, right);
    // The part on the page's lines and the form's width.
    top = std::max(top, 1);
    bottom = std::min(bottom, m_settings.lines);
    left = std::max(left, 1);
    const int form = m_settings.formColumns;
    TextBox b;
    b.top = top;
    b.bottom = bottom;
    b.left = (left - 1.0) * form / m_grid;
    b.right = std::min(double(form), double(right) * form / m_grid);
    b.doubleLine = doubleLine;
    b.color = color;
    if (top > bottom || b.left >= b.right)
        return;
    m_pages.back().boxes.push_back(b);
}

void TextJob::newPage()
{
    if (!m_open)
        return;
    // Pages of one job hold about as many texts as the one before.
    const std::size_t previous = m_pages.back().runs.size();
    m_pages.emplace_back();
    m_pages.back().runs = JobMemory::instance().runs(previous);
    if (onNewPage)
        onNewPage(pageNumber());
}

int TextJob::pageNumber() const
{
    return int(m_pages.size());
}

void TextJob::finish()
{
    m_open = false;
}

void TextJob::abort()
{
    m_open = false;
    m_aborted = true;
    clearStore();
}

QDateTime TextJob::clock() const
{
    return m_clock.isValid() ? m_clock : QDateTime::currentDateTime();
}

QString TextJob::expanded(const TextRun& run, int page) const
{
    if (!run.text.contains(QLatin1Char('&')))
        return run.text.toString();
    QString text = run.text.toString();
    const QDateTime when = clock();
    text.replace(QLatin1String("&PAGE&"), QString::number(page));
    text.replace(QLatin1String("&DATA&"), when.toString(QStringLiteral("dd/MM/yyyy")));
    text.replace(QLatin1String("&HORA&"), when.toString(QStringLiteral("HH:mm")));
    text.replace(QLatin1String("&TITULO&"), jobText(m_settings.title));
    return text;
}

// ---- Outputs ----

namespace {

// Pages [first, last) of the text file, each after an FF but the job's first, on a grid of the
// job's geometry that the caller keeps from call to call.
void appendTextPages(const TextJob& job, CellGrid& grid, int first, int last, QByteArray& out)
{
    const TextJobSettings& s = job.settings();
    for (int page = first; page < last; ++page) {
        if (page > 0)
            out += '\f';
        grid.clear();
        const TextJobPage& p = job.pages()[std::size_t(page)];
        for (const TextBox& b : p.boxes)
            grid.box(b);
        // In placing order: a later text takes the cells of an earlier one. Each run's visible
        // text as jobTexts gives it, read in place: only a text with macros is copied.
        for (const TextRun& run : p.runs) {
            const int fit = floorToInt((s.formColumns - run.x) / runAdvance(run) + 1e-9);
            if (fit <= 0)
                continue;
            QString expandedText;
            QStringView text = run.text;
            if (hasAmpersand(text)) {
                expandedText = job.expanded(run, page + 1);
                text = expandedText;
            }
            grid.text(run.line, grid.cellAt(run.x), text.left(fit));
        }
        for (int line = 1; line <= grid.lines(); ++line) {
            grid.appendLatin1Row(out, line);
            out += "\r\n";
        }
    }
}

// The text file in pieces of a few pages, in order: a long job's pieces are worked out on other
// cores while the ones before them are written, and a piece no core has begun is worked out
// where it is written.
class TextPieces {
public:
    static constexpr int PagesPerPiece = 48;

    explicit TextPieces(const TextJob& job)
        : m_job(job), m_pages(int(job.pages().size())),
          m_work((m_pages + PagesPerPiece - 1) / PagesPerPiece, helpers(), helpers() + 1,
                 [this](int i, QByteArray& out) { make(i, out); })
    {
    }

    int count() const { return m_work.count(); }

    // Piece i (asked in order from 0) into out, replacing what it held; the room of what it held
    // goes to a piece still to be made.
    void take(int i, QByteArray& out)
    {
        if (out.capacity() > 0) {
            out.resize(0);
            std::lock_guard lock(m_mutex);
            m_spare.push_back(std::move(out));
        }
        out = std::move(m_work.take(i));
    }

private:
    static int helpers() { return std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 3); }

    void make(int i, QByteArray& out) const
    {
        const TextJobSettings& s = m_job.settings();
        const int first = i * PagesPerPiece;
        const int last = std::min(m_pages, first + PagesPerPiece);
        CellGrid grid(s.lines, s.columns, s.formColumns);
        // A piece is some hundred kilobytes: a written one's room, where the allocator would hand
        // it back to the system and the next piece fault it in again.
        {
            std::lock_guard lock(m_mutex);
            if (!m_spare.empty()) {
                out = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        out.resize(0);
        out.reserve(qsizetype(last - first) * s.lines * (s.columns + 2));
        appendTextPages(m_job, grid, first, last, out);
    }

    const TextJob& m_job;
    const int m_pages;
    mutable std::mutex m_mutex;
    mutable std::vector<QByteArray> m_spare;
    // Last, so that its helpers stop before what they read goes.
    WorkAhead<QByteArray> m_work;
};

} // namespace

QByteArray TextJobPlainText(const TextJob& job)
{
    QByteArray out;
    TextPieces pieces(job);
    QByteArray piece;
    for (int i = 0; i < pieces.count(); ++i) {
        pieces.take(i, piece);
        out += piece;
    }
    return out;
}

bool TextJobSaveText(const TextJob& job, const QString& FileName, QString& Error)
{
    if (!hasPages(job, Error))
        return false;
    OsSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Error = file.errorString();
        return false;
    }
    // Written piece by piece, each sent on to the disk at once, so that little is left for the
    // flush that makes the file survive a power loss.
    TextPieces pieces(job);
    QByteArray piece;
    [[maybe_unused]] off_t written = 0;
    for (int i = 0; i < pieces.count(); ++i) {
        pieces.take(i, piece);
        if (file.write(piece) != piece.size()) {
            Error = file.errorString();
            file.cancelWriting();
            return false;
        }
#if defined(__linux__)
        ::sync_file_range(file.handle(), written, off_t(piece.size()), SYNC_FILE_RANGE_WRITE);
#endif
        written += off_t(piece.size());
    }
#if defined(__linux__)
    // The file being replaced is held open across the rename and let go on another thread: the
    // freeing of its blocks (a long report's are some milliseconds' work) is no part of the save.
    int replaced = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (replaced >= 0 && (::fstat(replaced, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(replaced);
        replaced = -1;
    }
    const auto release = [&replaced] {
        if (replaced >= 0)
            std::thread([fd = replaced] { ::close(fd); }).detach();
    };
#else
    const auto release = [] {};
#endif
    if (!file.commit()) {
        release();
        Error = file.errorString();
        return false;
    }
    release();
    return true;
}

QByteArray TextJobEscp(const TextJob& job)
{
    const TextJobSettings& s = job.settings();
    QByteArray out = escpStart(s.lines, s.linesPerInch);
    for (int page = 0; page < int(job.pages().size()); ++page) {
        std::vector<PlacedText> texts = jobTexts(job, page);
        if (!s.printerAccents)
            for (PlacedText& t : texts)
                t.text = removeLatinAccents(t.text);
        std::vector<PlacedText> boxes = boxTexts(job, page, texts);
        texts.insert(texts.end(), boxes.begin(), boxes.end());
        out += escpPage(std::move(texts));
    }
    return out;
}

QSizeF TextJobPageInches(const TextJobSettings& settings)
{
    return paperInches({settings.lines, settings.linesPerInch, settings.formColumns});
}

void TextJobPaint(const TextJob& job, int page, QPainter& painter, double dpi)
{
    if (page < 0 || page >= int(job.pages().size()))
        return;
    paintSheet(painter, dpi, jobSheet(job), jobTexts(job, page), job.pages()[std::size_t(page)].boxes);
}

QRectF TextJobRunInches(const TextJob& job, int page, const TextRun& run)
{
    const double lpi = job.settings().linesPerInch;
    return {TextJobLeftMargin + run.x / 10, (run.line - 1) / lpi,
            visibleText(job, page, run).size() * runAdvance(run) / 10, 1 / lpi};
}

PagedDocument TextJobDocument(const TextJob& job)
{
    PagedDocument doc;
    doc.title = job.settings().title;
    doc.pages = int(job.pages().size());
    doc.pageInches = TextJobPageInches(job.settings());
    doc.paint = [&job](int page, QPainter& painter, double dpi) { TextJobPaint(job, page, painter, dpi); };
    doc.texts = [&job](int page) {
        const std::vector<TextRun>& runs = job.pages()[std::size_t(page)].runs;
        std::vector<int> order(runs.size());
        for (int i = 0; i < int(order.size()); ++i)
            order[std::size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const TextRun& ra = runs[std::size_t(a)];
            const TextRun& rb = runs[std::size_t(b)];
            return ra.line != rb.line ? ra.line < rb.line : ra.x < rb.x;
        });
        std::vector<std::pair<QString, QRectF>> texts;
        texts.reserve(order.size());
        for (int i : order)
            texts.emplace_back(job.expanded(runs[std::size_t(i)], page + 1),
                               TextJobRunInches(job, page, runs[std::size_t(i)]));
        return texts;
    };
    return doc;
}

bool TextJobSavePdf(const TextJob& job, const QString& FileName, QString& Error)
{
    return PagedSavePdf(TextJobDocument(job), FileName, Error);
}

QStringList TextPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString TextCurrentPrinter()
{
    CurrentPrinter& p = currentPrinter();
    const QMutexLocker hold(&p.lock);
    return p.name;
}

void TextSetCurrentPrinter(const QString& Name)
{
    CurrentPrinter& p = currentPrinter();
    const QMutexLocker hold(&p.lock);
    p.name = Name;
}

namespace {

struct PrinterNameMap {
    QMutex lock;
    QStringList entries{QStringLiteral("USB=EPSON"),     QStringLiteral("LX=EPSON"),
                        QStringLiteral("EPSON=EPSON"),   QStringLiteral("DORVALE=EPSON"),
                        QStringLiteral("PALMIRO=EPSON"), QStringLiteral("LX-300=EPSON"),
                        QStringLiteral("HP=EPSON")};
};

PrinterNameMap& printerNameMap()
{
    static PrinterNameMap map;
    return map;
}

} // namespace

QStringList TextPrinterNameMap()
{
    PrinterNameMap& m = printerNameMap();
    const QMutexLocker hold(&m.lock);
    return m.entries;
}

void TextSetPrinterNameMap(const QStringList& Entries)
{
    PrinterNameMap& m = printerNameMap();
    const QMutexLocker hold(&m.lock);
    m.entries = Entries;
}

QString TextPrinterModel(const QString& Printer)
{
    for (const QString& e : TextPrinterNameMap()) {
        const qsizetype igual = e.indexOf(QLatin1Char('='));
        if (igual <= 0)
            continue;
        if (Printer.contains(e.left(igual), Qt::CaseInsensitive))
            return e.mid(igual + 1);
    }
    return {};
}

bool TextJobPrint(const TextJob& job, const QString& Printer, bool raw, QString& Error)
{
    if (!hasPages(job, Error))
        return false;
    if (raw)
        return osSendRawToPrinter(Printer, TextJobEscp(job), Error, job.settings().title);

    return PagedPrint(TextJobDocument(job), Printer, Error);
}
