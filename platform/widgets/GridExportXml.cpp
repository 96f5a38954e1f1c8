/*
 * Writes a grid as an Excel XML workbook of one worksheet. header() and row() turn cells into
 * markup and send it to a temporary file, while styleOf() collects the number formats met on the
 * way. finish() then writes the prologue and the styles to the target device, copies the stored
 * rows after them and closes the document. The target device is written only in finish(), so that
 * has to be the last call, and header() has to come before the rows because both append in call
 * order.
 */
#include "GridExportFormats.h"

#include "Exception.h"

#include <QStringList>
#include <QTemporaryFile>

#include <map>

namespace gridexport {

namespace {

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
            // A cell without an index follows its left neighbour, so the first one after a gap has
            // to state its column: in the cells A, empty, C the last has i = 2 and gets index 3.
            // Trailing empty cells write nothing.
            if (skipped)
                line += " ss:Index=\"" + QByteArray::number(qulonglong(i + 1)) + '"';
            skipped = false;
            if (!c.format.isEmpty())
                line += " ss:StyleID=\"" + styleOf(c.format) + '"';
            switch (c.kind) {
            case GridExportCell::Number:
                // A decimal's own text wins over the double, so its digits do not pass through
                // binary floating point.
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
        // Flushed before the read-back below, which could otherwise miss rows still held by the
        // writer.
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
            // Nothing read before the end of the file means a read error. The copy goes in pieces
            // of at most 1 MiB, so a large grid is not loaded whole.
            if (chunk.isEmpty())
                writeFailed(m_fileName, m_body.errorString());
            out << chunk;
        }
        out << "  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n";
        out.flush();
    }

private:
    // Gives a format's style id, adding the format at its first use: the first is s1, the second
    // s2, and a repeat of the first gives s1 again. finish() derives the same ids from the
    // positions in the list, so entries may only be appended.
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
    // Writes into m_body, hence declared after it and destroyed before it.
    std::unique_ptr<Output> m_out;
    QStringList m_formats;
};

} // namespace

std::unique_ptr<SheetWriter> xmlWriter(QIODevice& device, const QString& fileName)
{
    return std::make_unique<XmlWriter>(device, fileName);
}

} // namespace gridexport
