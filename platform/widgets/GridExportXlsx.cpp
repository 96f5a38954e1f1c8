#include "GridExportFormats.h"

#include "Exception.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace gridexport {

namespace {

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

} // namespace

std::unique_ptr<SheetWriter> xlsxWriter(const QString& path, const QString& fileName, const QString& sheetName,
                                        std::function<bool(int)> boldHeader)
{
    return std::make_unique<XlsxWriter>(path, fileName, sheetName, std::move(boldHeader));
}

} // namespace gridexport
