/*
 * Fills a workbook in the platform's XlsWriter from the grid's captions and cells. The device is
 * only handed over in finish, so header and row write nothing to it and an export dropped before
 * then leaves it untouched.
 */
#include "GridExportFormats.h"

#include "Exception.h"

#include "XlsWriter.h"

namespace gridexport {

namespace {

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
            // Sheet row 0 holds the captions, so grid row 0 lands in sheet row 1. A cell of
            // another kind is skipped and gets no record.
            if (c.kind == GridExportCell::Number || c.kind == GridExportCell::DateTime)
                m_book.writeNumber(row + 1, int(i), c.number, c.format);
            else if (c.kind == GridExportCell::Text)
                m_book.writeText(row + 1, int(i), c.text);
        }
    }
    void finish() override
    {
        // Raised again through writeFailed so that the message names the file being exported;
        // other exceptions pass unchanged.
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

} // namespace

std::unique_ptr<SheetWriter> xlsWriter(QIODevice& device, const QString& fileName)
{
    return std::make_unique<XlsSheetWriter>(device, fileName);
}

} // namespace gridexport
