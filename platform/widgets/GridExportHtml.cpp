/*
 * Writes the grid as one HTML page holding a single table. The constructor sends the page's head
 * and the table's opening tag, header the captions and the start of the body, row one line of
 * cells, and finish the footer and the closing tags, so the calls must come in that order for the
 * tags to match. Everything goes through one buffered Output, which raises when a write falls
 * short.
 */
#include "GridExportFormats.h"

#include "Exception.h"

#include <QFileInfo>
#include <QStringList>

namespace gridexport {

namespace {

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
            // The cell's own colour wins; otherwise odd rows are shaded when the sheet asks for
            // it, so row 0 stays plain and row 1 gets #F0F0F0. With -1 no attribute is written.
            const int fundo = c.background >= 0                       ? c.background
                              : m_sheet.alternateRows && row % 2 == 1 ? AlternateBackground
                                                                      : -1;
            if (fundo >= 0)
                line += QStringLiteral(" bgcolor=\"%1\"").arg(htmlColor(fundo));
            line += QLatin1Char('>');
            QString texto = htmlText(c.text);
            // Both strings enter by a single arg call, so a "%1" inside the cell's text is not
            // taken for a place to fill.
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
        // Output's destructor writes nothing: without this the last bytes, less than 64 KB, would
        // be lost.
        m_out.flush();
    }

private:
    Output m_out;
    GridExportSheet m_sheet;
    int m_columns = 0;
};

} // namespace

std::unique_ptr<SheetWriter> htmlWriter(QIODevice& device, const QString& fileName, const GridExportSheet& sheet)
{
    return std::make_unique<HtmlWriter>(device, fileName, sheet);
}

} // namespace gridexport
