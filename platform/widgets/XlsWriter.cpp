/*
 * Builds an .xls workbook of one sheet in two stages. While the caller adds cells, each becomes a
 * binary record in a memory buffer that spills to a temporary file, while distinct texts, formats,
 * fonts and cell styles collect in lists whose positions serve as indexes in those records.
 * Finishing writes the 512-byte file header, then the workbook globals, the sheet head, the stored
 * cells and the sheet tail as one stream, and last the sector tables that locate it. Cell records
 * go out in the order they were given and are never sorted. Entries in the lists must never be
 * moved or removed, since records already written refer to them by position.
 */
#include "XlsWriter.h"

#include "Exception.h"
#include "OsFile.h"

#include <QDir>
#include <QIODevice>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>

namespace {

// ---- Little-endian pieces ----

void put8(QByteArray& b, std::uint8_t v)
{
    b.append(char(v));
}

void put16(QByteArray& b, std::uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Copies the bits into an integer and shifts the bytes out lowest first, so the file gets the same
// bytes whatever the byte order of the machine.
void putDouble(QByteArray& b, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        b.append(char((bits >> (8 * i)) & 0xFF));
}

// Overwrites two bytes that must already be in the buffer; the shared string table uses it to fill
// in a record's length once its data is complete.
void patch16(QByteArray& b, qsizetype at, std::uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// One character above 0xFF is enough to make the whole string two bytes per character: "é" (0xE9)
// stays narrow, "€" (0x20AC) does not.
bool isWide(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

// Characters of a string: one byte each when all fit in Latin-1, else UTF-16LE.
void putChars(QByteArray& b, const QString& s, qsizetype from, qsizetype count, bool wide)
{
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (wide)
            put16(b, c);
        else
            put8(b, std::uint8_t(c));
    }
}

// An unlimited string with a 16-bit length (formats).
void putUnicodeString(QByteArray& b, const QString& s)
{
    const bool wide = isWide(s);
    put16(b, std::uint16_t(s.size()));
    put8(b, wide ? 1 : 0);
    putChars(b, s, 0, s.size(), wide);
}

// A string of at most 255 characters with an 8-bit length (font and sheet names).
void putShortString(QByteArray& b, const QString& s)
{
    const bool wide = isWide(s);
    put8(b, std::uint8_t(s.size()));
    put8(b, wide ? 1 : 0);
    putChars(b, s, 0, s.size(), wide);
}

// The BIFF8 limit on the data of one record, without the four bytes of type and length before it.
// Longer content has to be continued or spread over several records.
constexpr qsizetype MaxRecordData = 8224;

// Writes type, length, then data. It does not split anything, so the caller must keep the data
// within MaxRecordData.
void record(QByteArray& b, std::uint16_t type, const QByteArray& data)
{
    put16(b, type);
    put16(b, std::uint16_t(data.size()));
    b.append(data);
}

// The record that opens each of the two substreams: kind 0x0005 for the workbook globals, 0x0010
// for the worksheet.
QByteArray bof(std::uint16_t kind)
{
    QByteArray d;
    put16(d, 0x0600); // BIFF8
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x00000006);
    return d;
}

QByteArray u16(std::uint16_t v)
{
    QByteArray d;
    put16(d, v);
    return d;
}

// Palette index meaning the automatic colour; it lies outside the indexes 8 to 63 that the palette
// hands out.
constexpr std::uint16_t AutomaticFontColour = 0x7FFF;

QByteArray font(const QString& name, int points, bool bold, std::uint16_t colour = AutomaticFontColour)
{
    QByteArray d;
    put16(d, std::uint16_t(points * 20)); // in twips
    put16(d, bold ? 1 : 0);               // the bold flag repeats the weight
    put16(d, colour);
    put16(d, bold ? 700 : 400);
    put16(d, 0);
    put8(d, 0);
    put8(d, 0);
    put8(d, 0);
    put8(d, 0);
    putShortString(d, name);
    return d;
}

// `fill` is the palette index of a solid fill, 0 for none.
QByteArray xf(std::uint16_t fontIndex, std::uint16_t formatIndex, bool style, std::uint8_t usedAttributes,
              bool borders = false, bool centred = false, std::uint16_t fill = 0)
{
    // Thin lines (1) on the four sides, each in the automatic colour (64).
    constexpr std::uint32_t Lines = 0x1 | 0x1 << 4 | 0x1 << 8 | 0x1 << 12 | 64u << 16 | 64u << 23;
    constexpr std::uint32_t Colours = 64u | 64u << 7;
    // Fill pattern 1, solid, in the top six bits of the field; the colours of the fill go in the
    // 16-bit field after it.
    constexpr std::uint32_t SolidPattern = 1u << 26;
    QByteArray d;
    put16(d, fontIndex);
    put16(d, formatIndex);
    put16(d, style ? 0xFFF5 : 0x0001); // style: no parent; cell: locked, parent style 0
    // Low three bits hold the horizontal alignment, the bits from 4 up the vertical one: 0x12 is 2
    // and 1, centred both ways, while 0x20 is 0 and 2, general and bottom.
    put8(d, centred ? 0x12 : 0x20);    // centred both ways, or general at the bottom
    put8(d, 0);
    put8(d, 0);
    put8(d, usedAttributes);
    put32(d, borders ? Lines : 0);
    put32(d, (borders ? Colours : 0) | (fill ? SolidPattern : 0));
    // The pattern's colours: the fill over the window's background, else the defaults.
    put16(d, fill ? std::uint16_t(fill | 65u << 7) : 0x20C0);
    return d;
}

// The palette a workbook starts with, indexes 8 to 63.
constexpr std::array<int, XlsWriter::MaxColours> DefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
// Palette positions count from 0 but records name colours from 8, so red at position 2 of the
// default palette is index 10. No real colour can therefore have index 0, which leaves 0 free to
// mean no fill.
constexpr std::uint16_t FirstPaletteIndex = 8;

// Bold is left out on purpose: the fixed fonts 0 and 5 are the plain and the bold form of this
// face, so neither needs a font record of its own.
bool defaultFont(const XlsCellStyle& s)
{
    return s.fontName == QLatin1String("Arial") && s.fontPoints == 10 && s.fontColor < 0;
}

// Compares just the fields that go into a font record, so styles that differ in borders or fill
// share one font. Any negative colour counts as automatic, hence the clamp to -1.
bool sameFont(const XlsCellStyle& a, const XlsCellStyle& b)
{
    return a.fontName == b.fontName && a.fontPoints == b.fontPoints && a.bold == b.bold
           && std::max(a.fontColor, -1) == std::max(b.fontColor, -1);
}

// The shared string table, continued over as many records as it takes. A string's header never
// splits; its characters may, and each continuation restates whether they are one or two bytes.
// Readers decode each record's part of a string apart, so a character outside the BMP (two UTF-16
// units) never splits between two records.
// `buckets` receives, for every `perBucket`-th string, its offset and its offset in its record.
void sst(QByteArray& b, const QStringList& strings, std::uint32_t references, int perBucket,
         std::vector<std::pair<std::uint32_t, std::uint16_t>>& buckets)
{
    qsizetype start = b.size();
    put16(b, 0x00FC);
    put16(b, 0);
    // Data bytes in the open record, without its 4-byte header. The closures share `start`, so
    // each of them refers to the record opened last.
    auto length = [&] { return b.size() - start - 4; };
    auto close = [&] { patch16(b, start + 2, std::uint16_t(length())); };
    // The length of the old record must be patched before `start` moves on, or it would be written
    // into the new one.
    auto next = [&] {
        close();
        start = b.size();
        put16(b, 0x003C); // CONTINUE
        put16(b, 0);
    };
    // Two totals lead the table: how many cells refer to a string, then how many distinct strings
    // follow. Three cells with the same text count 3 and 1.
    put32(b, references);
    put32(b, std::uint32_t(strings.size()));
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString& s = strings[i];
        const bool wide = isWide(s);
        const int charSize = wide ? 2 : 1;
        // A string starts here only if its 3-byte header and one character fit, or the header
        // alone when it is empty. With 4 bytes left, a wide string needs 5 and moves to a new
        // record. That record starts directly with the string header, without the extra width byte
        // that a split string gets.
        if (MaxRecordData - length() < 3 + (s.isEmpty() ? 0 : charSize))
            next();
        // Taken after a possible change of record, so the offsets point at the string's real
        // header. The first counts from the start of the buffer, which is also the start of the
        // stream; the second includes the record's own 4-byte header.
        if (i % perBucket == 0)
            buckets.emplace_back(std::uint32_t(b.size()), std::uint16_t(b.size() - start));
        put16(b, std::uint16_t(s.size()));
        put8(b, wide ? 1 : 0);
        qsizetype done = 0;
        while (done < s.size()) {
            qsizetype n = std::min((MaxRecordData - length()) / charSize, s.size() - done);
            // Gives up the last unit when it is the first half of a pair. If that was the only one
            // that fitted, n becomes 0 and the pair moves whole to the next record.
            if (n > 0 && done + n < s.size() && s[done + n - 1].isHighSurrogate())
                --n;
            // Nothing more fits, so the characters go on in a new record, opened by the width
            // byte. It leaves 8223 bytes, room for 4111 wide characters, so the next pass is sure
            // to advance.
            if (n == 0) {
                next();
                put8(b, wide ? 1 : 0);
                continue;
            }
            putChars(b, s, done, n, wide);
            done += n;
        }
    }
    close();
}

// A write that takes fewer bytes than given counts as a failure, just as an error does.
void writeAll(QIODevice& out, const QByteArray& data)
{
    if (out.write(data) != data.size())
        throw EInOutError(out.errorString());
}

// ---- The compound file around the one stream ----

constexpr std::uint32_t SectorSize = 512;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t FatSector = 0xFFFFFFFD;
constexpr std::uint32_t DifatSector = 0xFFFFFFFC;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
// A sector number takes four bytes, so a 512-byte sector holds 128 of them.
constexpr std::uint32_t IdsPerSector = SectorSize / 4;
// Numbers of allocation table sectors that fit in the file header itself: 76 bytes of fields and
// 109 times 4 make exactly 512. Further ones go to DIFAT sectors.
constexpr std::uint32_t HeaderDifat = 109;

// Builds one 128-byte entry, four to a sector. The name is padded to 64 bytes and its stored
// length counts the closing zero in bytes: "Workbook" gives (8 + 1) * 2 = 18. An unused entry has
// an empty name and length 0.
QByteArray directoryEntry(const QString& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                          std::uint32_t size)
{
    QByteArray d;
    for (QChar c : name)
        put16(d, c.unicode());
    d.append(64 - d.size(), '\0');
    put16(d, name.isEmpty() ? 0 : std::uint16_t((name.size() + 1) * 2));
    put8(d, type);
    put8(d, 1); // black
    put32(d, NoStream);
    put32(d, NoStream);
    put32(d, child);
    d.append(16 + 4 + 8 + 8, '\0'); // class id, state bits, creation and change times
    put32(d, start);
    put32(d, size);
    put32(d, 0);
    return d;
}

} // namespace

// Excel allows at most 31 characters in a sheet name, so a longer one is cut.
XlsWriter::XlsWriter(QString sheetName) : m_sheetName(std::move(sheetName).left(31)) {}

// Defined here, where QTemporaryFile is a complete type; the header just declares that class, and
// the unique_ptr member could not destroy it there.
XlsWriter::~XlsWriter() = default;

// Returns the index a cell record uses for its look, registering the style, its format and its
// font on first use. The default style is the fixed format 15 and others count from 16, so the
// second distinct style gets 17. The numbers hold because `globals` writes fifteen style formats,
// the default cell format, then m_xfs in order.
int XlsWriter::xfFor(const XlsCellStyle& style)
{
    if (style == XlsCellStyle())
        return 15;
    if (!style.format.isEmpty() && !m_formats.contains(style.format))
        m_formats << style.format;
    if (!defaultFont(style)
        && std::none_of(m_fonts.begin(), m_fonts.end(), [&](const XlsCellStyle& f) { return sameFont(f, style); }))
        m_fonts.push_back(style);
    auto it = std::find(m_xfs.begin(), m_xfs.end(), style);
    if (it == m_xfs.end()) {
        m_xfs.push_back(style);
        it = m_xfs.end() - 1;
    }
    return 16 + int(it - m_xfs.begin());
}

// Gathers cell records and passes them to the temporary file once 64 KB have built up, so memory
// use does not grow with the number of cells.
void XlsWriter::cellRecord(std::uint16_t type, const QByteArray& data)
{
    record(m_pending, type, data);
    if (m_pending.size() >= 64 * 1024)
        flushCells();
}

// The temporary file is created on the first flush that has data, so a sheet without cells never
// makes one and m_cells stays null.
void XlsWriter::flushCells()
{
    if (m_pending.isEmpty())
        return;
    if (!m_cells) {
        m_cells = std::make_unique<QTemporaryFile>();
        if (!m_cells->open())
            throw EInOutError(m_cells->errorString());
    }
    // Past the file's buffer, each write checked: a short one says the disk's cause.
    if (const QString cause = osAppendAll(*m_cells, m_pending); !cause.isEmpty())
        throw EInOutError(cause);
    // Counted only after the append succeeded. `finish` compares this total with the file's size
    // and also uses it to size the stream.
    m_cellBytes += m_pending.size();
    m_pending.clear();
}

static void checkCell(int row, int column)
{
    if (row < 0 || row >= XlsWriter::MaxRows || column < 0 || column >= XlsWriter::MaxColumns)
        throw Exception(
            QStringLiteral("Célula fora dos limites da planilha: linha %1, coluna %2.").arg(row + 1).arg(column + 1));
}

void XlsWriter::writeText(int row, int column, const QString& text, bool bold)
{
    XlsCellStyle style;
    style.bold = bold;
    writeText(row, column, text, style);
}

void XlsWriter::writeNumber(int row, int column, double value, const QString& format)
{
    XlsCellStyle style;
    style.format = format;
    writeNumber(row, column, value, style);
}

// The cell stores an index into the shared strings, so a repeated text costs one lookup and no new
// entry. Cutting comes before the lookup: two long texts that agree in their first 32767 units
// share one entry.
void XlsWriter::writeText(int row, int column, const QString& text, const XlsCellStyle& style)
{
    checkCell(row, column);
    QString s = text.left(MaxTextLength);
    // The size test comes first because it also guards `back()`: an empty text was not cut, so the
    // last character is never asked for.
    if (s.size() < text.size() && s.back().isHighSurrogate())
        s.chop(1); // a character is not split
    auto it = m_stringIndex.constFind(s);
    std::uint32_t index;
    if (it == m_stringIndex.cend()) {
        index = std::uint32_t(m_strings.size());
        m_stringIndex.insert(s, index);
        m_strings << s;
    } else {
        index = *it;
    }
    // Counts each use, repeated texts included; the table's header needs this beside the number of
    // distinct strings.
    ++m_stringRefs;
    QByteArray d;
    put16(d, std::uint16_t(row));
    put16(d, std::uint16_t(column));
    put16(d, std::uint16_t(xfFor(style)));
    put32(d, index);
    cellRecord(0x00FD, d); // LABELSST
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
}

void XlsWriter::writeNumber(int row, int column, double value, const XlsCellStyle& style)
{
    checkCell(row, column);
    QByteArray d;
    put16(d, std::uint16_t(row));
    put16(d, std::uint16_t(column));
    put16(d, std::uint16_t(xfFor(style)));
    putDouble(d, value);
    cellRecord(0x0203, d); // NUMBER
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
}

// Takes no value but still widens the used range, so a styled empty cell past the data counts in
// the sheet's dimensions.
void XlsWriter::writeBlank(int row, int column, const XlsCellStyle& style)
{
    checkCell(row, column);
    QByteArray d;
    put16(d, std::uint16_t(row));
    put16(d, std::uint16_t(column));
    put16(d, std::uint16_t(xfFor(style)));
    cellRecord(0x0201, d); // BLANK
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
}

// The two corners may come in either order. They are kept as first row, last row, first column,
// last column, the order in which the record lists them.
void XlsWriter::mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    checkCell(firstRow, firstColumn);
    checkCell(lastRow, lastColumn);
    m_merged.push_back({std::min(firstRow, lastRow), std::max(firstRow, lastRow), std::min(firstColumn, lastColumn),
                        std::max(firstColumn, lastColumn)});
}

// Width is kept in 1/256 of a character, rounded: 12.5 gives 3200. The upper limit of 255
// characters, 65280, still fits the 16-bit field. A second call for the same column replaces the
// first.
void XlsWriter::setColumnWidth(int column, double characters)
{
    checkCell(0, column);
    const int width = std::clamp(int(characters * 256 + 0.5), 0, 255 * 256);
    auto it = std::find_if(m_widths.begin(), m_widths.end(), [column](const auto& w) { return w.first == column; });
    if (it != m_widths.end())
        it->second = width;
    else
        m_widths.emplace_back(column, width);
}

// Height is kept in twips, twentieths of a point: 15 points give 300, and the ceiling of 409
// points gives 8180. Setting a row again replaces its height.
void XlsWriter::setRowHeight(int row, double points)
{
    checkCell(row, 0);
    const int twips = std::clamp(int(points * 20 + 0.5), 0, 409 * 20);
    auto it = std::find_if(m_heights.begin(), m_heights.end(), [row](const auto& h) { return h.first == row; });
    if (it != m_heights.end())
        it->second = twips;
    else
        m_heights.emplace_back(row, twips);
}

// Gathers the distinct font and fill colours, then gives each a palette index in `index`, keyed by
// its 24-bit value. It throws if there are more than 56.
std::array<int, XlsWriter::MaxColours> XlsWriter::palette(QHash<int, std::uint16_t>& index) const
{
    QList<int> used;
    const auto use = [&used](int colour) {
        if (colour >= 0 && !used.contains(colour & 0xFFFFFF))
            used << (colour & 0xFFFFFF);
    };
    for (const XlsCellStyle& f : m_fonts)
        use(f.fontColor);
    for (const XlsCellStyle& x : m_xfs)
        use(x.fillColor);
    if (used.size() > MaxColours)
        throw Exception(QStringLiteral("Cores demais para uma planilha do Excel 97-2003: %1 (no máximo %2).")
                            .arg(used.size())
                            .arg(MaxColours));
    // A colour of the default palette keeps its place; the others take the places of the last
    // colours no cell uses.
    std::array<int, MaxColours> p = DefaultPalette;
    // Marks places that a used colour holds. Default colours are matched in a first pass, before
    // any place is overwritten, so a new colour cannot push out a default one that a cell needs.
    std::array<bool, MaxColours> taken{};
    QList<int> missing;
    for (int c : used) {
        const auto at = std::find(p.begin(), p.end(), c);
        if (at == p.end()) {
            missing << c;
            continue;
        }
        taken[std::size_t(at - p.begin())] = true;
        index.insert(c, std::uint16_t(FirstPaletteIndex + (at - p.begin())));
    }
    // New colours fill free places from the end: the first goes to position 55, index 63, or to
    // 54, index 62, if a cell uses the default colour at 55. The search finds a free place because
    // there are no more used colours than places.
    int slot = MaxColours - 1;
    for (int c : missing) {
        while (taken[std::size_t(slot)])
            --slot;
        p[std::size_t(slot)] = c;
        taken[std::size_t(slot)] = true;
        index.insert(c, std::uint16_t(FirstPaletteIndex + slot));
    }
    return p;
}

// Builds the workbook-wide part of the stream. Its length does not depend on `sheetOffset`, which
// `finish` relies on. The order of fonts, formats and cell formats here gives the indexes used
// elsewhere, so an added or moved record of these kinds shifts them.
QByteArray XlsWriter::globals(std::uint32_t sheetOffset) const
{
    QHash<int, std::uint16_t> colourIndex;
    const std::array<int, MaxColours> colours = palette(colourIndex);
    QByteArray b;
    record(b, 0x0809, bof(0x0005));
    record(b, 0x00E1, u16(1200)); // INTERFACEHDR
    record(b, 0x00C1, u16(0));    // MMS
    record(b, 0x00E2, {});        // INTERFACEEND
    record(b, 0x0042, u16(1200)); // CODEPAGE: UTF-16
    record(b, 0x0161, u16(0));    // DSF
    record(b, 0x013D, u16(1));    // TABID
    {
        QByteArray w;
        put16(w, 0);
        put16(w, 0);
        put16(w, 0x25BC);
        put16(w, 0x1572);
        put16(w, 0x0038);
        put16(w, 0);
        put16(w, 0);
        put16(w, 1);
        put16(w, 0x0258);
        record(b, 0x003D, w); // WINDOW1
    }
    record(b, 0x0040, u16(0)); // BACKUP
    record(b, 0x008D, u16(0)); // HIDEOBJ
    record(b, 0x0022, u16(0)); // DATEMODE: days counted from 1900
    record(b, 0x000E, u16(1)); // PRECISION
    record(b, 0x01B7, u16(0)); // REFRESHALL
    record(b, 0x00DA, u16(0)); // BOOKBOOL
    // Fonts 0 to 3 plain; the fifth record is font 5 (there is no font 4), the bold one; the
    // cells' own fonts follow from 6.
    const QString arial = QStringLiteral("Arial");
    for (int i = 0; i < 4; ++i)
        record(b, 0x0031, font(arial, 10, false));
    record(b, 0x0031, font(arial, 10, true));
    for (const XlsCellStyle& f : m_fonts)
        record(b, 0x0031,
               font(f.fontName, f.fontPoints, f.bold,
                    f.fontColor < 0 ? AutomaticFontColour : colourIndex.value(f.fontColor & 0xFFFFFF)));
    // Custom formats are numbered from 164 in list order; the cell formats below compute the same
    // number from the position in m_formats.
    for (qsizetype i = 0; i < m_formats.size(); ++i) {
        QByteArray f;
        put16(f, std::uint16_t(164 + i));
        putUnicodeString(f, m_formats[i]);
        record(b, 0x041E, f); // FORMAT
    }
    // Indexes 0 to 14 are style formats and 15 is the default cell format. These sixteen must stay
    // ahead of the cells' own, which `xfFor` numbers from 16.
    record(b, 0x00E0, xf(0, 0, true, 0x00));
    for (int i = 1; i < 15; ++i)
        record(b, 0x00E0, xf(0, 0, true, 0xF4));
    record(b, 0x00E0, xf(0, 0, false, 0x00));
    for (const XlsCellStyle& x : m_xfs) {
        // Starts from the fixed fonts, 5 for bold and 0 for plain; any other font is found again
        // by the comparison that `xfFor` used to register it, and counts from 6.
        std::uint16_t fontIndex = x.bold ? 5 : 0;
        if (!defaultFont(x))
            fontIndex = std::uint16_t(
                6
                + (std::find_if(m_fonts.begin(), m_fonts.end(), [&](const XlsCellStyle& f) { return sameFont(f, x); })
                   - m_fonts.begin()));
        const std::uint16_t formatIndex = x.format.isEmpty() ? 0 : std::uint16_t(164 + m_formats.indexOf(x.format));
        const std::uint16_t fill = x.fillColor < 0 ? 0 : colourIndex.value(x.fillColor & 0xFFFFFF);
        // Marks which groups of attributes the cell sets itself instead of taking them from its
        // parent style. A bold, centred cell gives 0x08 | 0x10 = 0x18.
        const std::uint8_t used = (formatIndex ? 0x04 : 0) | (fontIndex ? 0x08 : 0) | (x.centred ? 0x10 : 0)
                                  | (x.borders ? 0x20 : 0) | (fill ? 0x40 : 0);
        record(b, 0x00E0, xf(fontIndex, formatIndex, false, used, x.borders, x.centred, fill));
    }
    {
        QByteArray s;
        put16(s, 0x8000); // built-in style of cell format 0
        put8(s, 0);       // Normal
        put8(s, 0xFF);
        record(b, 0x0293, s); // STYLE
    }
    // Written only when a cell's colour has replaced a default one. Otherwise the default places
    // already match the indexes in the records.
    if (colours != DefaultPalette) {
        QByteArray p;
        put16(p, std::uint16_t(MaxColours));
        for (int c : colours) {
            put8(p, std::uint8_t(c >> 16));
            put8(p, std::uint8_t(c >> 8));
            put8(p, std::uint8_t(c));
            put8(p, 0);
        }
        record(b, 0x0092, p); // PALETTE
    }
    record(b, 0x0160, u16(0)); // USESELFS
    {
        QByteArray s;
        put32(s, sheetOffset);
        put8(s, 0); // visible
        put8(s, 0); // worksheet
        putShortString(s, m_sheetName);
        record(b, 0x0085, s); // BOUNDSHEET
    }
    {
        QByteArray c;
        put16(c, 55);
        put16(c, 55);
        record(b, 0x008C, c); // COUNTRY
    }
    // At least 8 strings to a bucket, and more for large tables so that there are never more than
    // 128 buckets. For 2000 strings it is 2127 / 128 = 16, which makes 125 buckets. At 8 bytes
    // each, 128 buckets keep the index within one record.
    const int perBucket = std::max<int>(8, int((m_strings.size() + 127) / 128));
    std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;
    sst(b, m_strings, m_stringRefs, perBucket, buckets);
    {
        QByteArray e;
        put16(e, std::uint16_t(perBucket));
        for (const auto& [offset, inRecord] : buckets) {
            put32(e, offset);
            put16(e, inRecord);
            put16(e, 0);
        }
        record(b, 0x00FF, e); // EXTSST
    }
    record(b, 0x000A, {});
    return b;
}

// The sheet's records that come before its cells. It is built at finish time, because the
// dimensions and row records need the last row and column used.
QByteArray XlsWriter::sheetHead() const
{
    QByteArray b;
    record(b, 0x0809, bof(0x0010));
    // The page settings block, in the order the format lists it.
    if (!m_page.centerFooter.isEmpty()) {
        // "&C" sends the text to the centre section. With at most 250 characters after it, the
        // footer has no more than 252, within the format's limit of 255.
        const QString footer = QStringLiteral("&C") + m_page.centerFooter.left(250);
        QByteArray f;
        put16(f, std::uint16_t(footer.size()));
        put8(f, 1); // UTF-16
        for (QChar c : footer)
            put16(f, c.unicode());
        record(b, 0x0015, f); // FOOTER
    }
    // Zero is a real margin and is written; a negative value leaves the four records out. One
    // value serves all four sides.
    if (m_page.margins >= 0) {
        for (std::uint16_t type : {0x0026, 0x0027, 0x0028, 0x0029}) { // LEFT, RIGHT, TOP, BOTTOMMARGIN
            QByteArray m;
            putDouble(m, m_page.margins);
            record(b, type, m);
        }
    }
    if (m_page.landscape || m_page.paperSize > 0) {
        QByteArray s;
        put16(s, std::uint16_t(m_page.paperSize));
        put16(s, 100); // scale
        put16(s, 1);   // first page number
        put16(s, 1);   // fit to one page wide
        put16(s, 1);   // and high
        // Orientation and paper valid; portrait unless landscape.
        put16(s, m_page.landscape ? 0x0000 : 0x0002);
        put16(s, 600); // resolution
        put16(s, 600);
        putDouble(s, 0.5); // header and footer margins
        putDouble(s, 0.5);
        put16(s, 1);          // copies
        record(b, 0x00A1, s); // SETUP
    }
    for (const auto& [column, width] : m_widths) {
        QByteArray c;
        put16(c, std::uint16_t(column));
        put16(c, std::uint16_t(column));
        put16(c, std::uint16_t(width));
        put16(c, 15);
        put16(c, 0x0002); // a width of its own
        put16(c, 0);
        record(b, 0x007D, c); // COLINFO
    }
    QByteArray d;
    put32(d, 0);
    // First row and one past the last. With no cells m_lastRow is -1, so both are 0 and the range
    // is empty.
    put32(d, std::uint32_t(m_lastRow + 1));
    put16(d, 0);
    put16(d, std::uint16_t(m_lastColumn + 1));
    put16(d, 0);
    record(b, 0x0200, d); // DIMENSIONS
    // Rows of a height of their own, ahead of every cell.
    std::vector<std::pair<int, int>> heights = m_heights;
    // Heights come in call order but the rows must go out ascending. A copy is sorted, since this
    // method is const.
    std::sort(heights.begin(), heights.end());
    for (const auto& [row, twips] : heights) {
        QByteArray r;
        put16(r, std::uint16_t(row));
        put16(r, 0);
        put16(r, std::uint16_t(std::max(m_lastColumn + 1, 0)));
        put16(r, std::uint16_t(twips));
        put16(r, 0);
        put16(r, 0);
        put16(r, 0x0140); // a height of its own
        put16(r, 0x000F);
        record(b, 0x0208, r); // ROW
    }
    return b;
}

// Writes through OsSaveFile and commits only after `finish` returns. `failed` always throws, so
// nothing after a failure runs. Only EInOutError is reworded with the file name; other exceptions,
// such as too many colours, pass through unchanged, also before the commit.
void XlsWriter::save(const QString& FileName)
{
    OsSaveFile file(FileName);
    const auto failed = [&](const QString& cause) {
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2")
                              .arg(QDir::toNativeSeparators(FileName), cause));
    };
    if (!file.open(QIODevice::WriteOnly))
        failed(file.errorString());
    try {
        finish(file);
    } catch (const EInOutError& e) {
        failed(e.message());
    }
    if (!file.commit())
        failed(file.errorString());
}

void XlsWriter::finish(QIODevice& out)
{
    // Moves the last buffered records to the temporary file, so that from here on the cells are
    // there in full and m_cellBytes is their exact size.
    flushCells();
    // The cells' temporary file takes a short write without a word: its size on the disk tells.
    if (m_cells && (!m_cells->flush() || m_cells->size() != m_cellBytes))
        throw EInOutError(
            QStringLiteral("o disco guardou %1 de %2 bytes das células").arg(m_cells->size()).arg(m_cellBytes));
    const QByteArray head = sheetHead();
    QByteArray tail;
    {
        QByteArray w;
        put16(w, 0x06B6); // grid lines, headers, zeros, selected and shown
        put16(w, 0);
        put16(w, 0);
        put16(w, 0x40);
        put16(w, 0);
        put16(w, 0);
        put16(w, 0);
        put32(w, 0);
        record(tail, 0x023E, w); // WINDOW2
        // Each range takes 8 bytes after a 2-byte count: 1027 ranges make 8218 bytes, while one
        // more would make 8226 and pass the 8224 limit. 1500 ranges become records of 1027 and
        // 473.
        for (std::size_t from = 0; from < m_merged.size(); from += 1027) {
            const std::size_t n = std::min<std::size_t>(1027, m_merged.size() - from);
            QByteArray m;
            put16(m, std::uint16_t(n));
            for (std::size_t i = from; i < from + n; ++i)
                for (int v : m_merged[i])
                    put16(m, std::uint16_t(v));
            record(tail, 0x00E5, m); // MERGEDCELLS
        }
        record(tail, 0x000A, {});
    }
    // The globals hold the offset of the sheet, which begins right after them, so they are built
    // once with 0 to learn their size and again with the real offset. Too many colours throw here,
    // before anything has reached the device.
    const QByteArray book = globals(std::uint32_t(globals(0).size()));
    const qint64 used = book.size() + head.size() + m_cellBytes + tail.size();
    // A smaller stream would belong in the compound file's mini stream; zeros after the last
    // record fill it up instead.
    const qint64 streamSize = std::max<qint64>(used, 4096);
    // The directory entry stores the size in 32 bits, so a larger stream is refused before the
    // first write.
    if (streamSize > 0xFFFFFFFFLL)
        throw Exception(QStringLiteral("Planilha grande demais para o formato do Excel 97-2003."));

    const auto streamSectors = std::uint32_t((streamSize + SectorSize - 1) / SectorSize);
    const std::uint32_t dirSector = streamSectors;
    // The allocation table must describe its own sectors too, so its size is found by trial. A
    // stream of 126 sectors, one directory sector and one table sector make 128 and fit; at 127
    // the total is 129, and a second table sector is added.
    std::uint32_t fatSectors = 1;
    std::uint32_t difatSectors = 0;
    for (;;) {
        // Rounded up: a DIFAT sector lists 127 table sectors and keeps its last number for the
        // link to the next. Up to 109 need none, 110 to 236 need one, 237 need two.
        difatSectors =
            fatSectors > HeaderDifat ? (fatSectors - HeaderDifat + IdsPerSector - 2) / (IdsPerSector - 1) : 0;
        const std::uint32_t total = streamSectors + 1 + fatSectors + difatSectors;
        if (std::uint64_t(fatSectors) * IdsPerSector >= total)
            break;
        ++fatSectors;
    }
    // Sectors are numbered in the order they are written: stream, directory, allocation table,
    // DIFAT. The writes below must keep this order, since the numbers are stored in the header and
    // tables.
    const std::uint32_t firstFat = dirSector + 1;
    const std::uint32_t firstDifat = firstFat + fatSectors;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9); // 512-byte sectors
    put16(header, 6); // 64-byte mini sectors
    header.append(6, '\0');
    put32(header, 0);
    put32(header, fatSectors);
    put32(header, dirSector);
    put32(header, 0);
    put32(header, 4096);
    put32(header, EndOfChain);
    put32(header, 0);
    put32(header, difatSectors ? firstDifat : EndOfChain);
    put32(header, difatSectors);
    // Unused places must hold the free mark, because 0 would name the stream's first sector.
    for (std::uint32_t i = 0; i < HeaderDifat; ++i)
        put32(header, i < fatSectors ? firstFat + i : FreeSector);
    writeAll(out, header);

    writeAll(out, book);
    writeAll(out, head);
    if (m_cells) {
        if (!m_cells->seek(0))
            throw EInOutError(m_cells->errorString());
        QByteArray chunk;
        qint64 left = m_cellBytes;
        // Copies the cells in pieces of up to 1 MiB. An empty read while bytes are still due is an
        // error; without the check the loop would never end.
        while (left > 0) {
            chunk = m_cells->read(std::min<qint64>(left, 1 << 20));
            if (chunk.isEmpty())
                throw EInOutError(m_cells->errorString());
            writeAll(out, chunk);
            left -= chunk.size();
        }
    }
    writeAll(out, tail);
    // Zeros up to the sector's end, and up to 4096 bytes for a small stream. With 5000 bytes used
    // there are 10 sectors, 5120 bytes, so 120 zeros follow.
    writeAll(out, QByteArray(qsizetype(qint64(streamSectors) * SectorSize - used), '\0'));

    QByteArray dir;
    // The root's child is entry 1, the workbook stream, which starts at sector 0. The root has no
    // mini stream, so its own start is the end mark. Two unused entries fill up the sector.
    dir.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0));
    dir.append(directoryEntry(QStringLiteral("Workbook"), 2, NoStream, 0, std::uint32_t(streamSize)));
    dir.append(directoryEntry({}, 0, NoStream, 0, 0));
    dir.append(directoryEntry({}, 0, NoStream, 0, 0));
    writeAll(out, dir);

    QByteArray fat;
    fat.reserve(qsizetype(fatSectors) * SectorSize);
    // Each entry holds the number of the sector that follows it in the chain. For 8 stream
    // sectors, entries 0 to 6 hold 1 to 7 and entry 7 holds the end mark.
    for (std::uint32_t i = 0; i + 1 < streamSectors; ++i)
        put32(fat, i + 1);
    put32(fat, EndOfChain);
    put32(fat, EndOfChain); // the directory's one sector
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        put32(fat, FatSector);
    for (std::uint32_t i = 0; i < difatSectors; ++i)
        put32(fat, DifatSector);
    while (fat.size() < qsizetype(fatSectors) * qsizetype(SectorSize))
        put32(fat, FreeSector);
    writeAll(out, fat);

    for (std::uint32_t s = 0; s < difatSectors; ++s) {
        QByteArray d;
        for (std::uint32_t i = 0; i < IdsPerSector - 1; ++i) {
            // Goes on where the header's list stopped: the first DIFAT sector lists table sectors
            // 109 to 235, the second starts at 236.
            const std::uint32_t n = HeaderDifat + s * (IdsPerSector - 1) + i;
            put32(d, n < fatSectors ? firstFat + n : FreeSector);
        }
        put32(d, s + 1 < difatSectors ? firstDifat + s + 1 : EndOfChain);
        writeAll(out, d);
    }
}
