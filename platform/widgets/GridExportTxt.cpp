/*
 * Writes the grid as UTF-8 text, the captions on the first line and then one line a row, using
 * each cell's display text whatever its kind and leaving colours and formats out; finish must be
 * called for the buffered end to reach the device.
 */
#include "GridExportFormats.h"

#include "Exception.h"

namespace gridexport {

namespace {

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
            // The tab goes before each cell but the first, so an empty cell still keeps its
            // column.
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

} // namespace

std::unique_ptr<SheetWriter> textWriter(QIODevice& device, const QString& fileName)
{
    return std::make_unique<TextWriter>(device, fileName);
}

} // namespace gridexport
