/*
 * Turns the grid into SYLK records with rows and columns counted from 1. header and row append
 * cell records to a byte array in memory and collect the number formats and colours they meet;
 * finish then writes the tables of styles, the sheet's size and the stored cells, in that order.
 * Nothing reaches the device before finish, and a row counter advanced by all three decides where
 * each line lands.
 */
#include "GridExportFormats.h"

#include "Exception.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace gridexport {

namespace {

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
        // A title takes row 1 and pushes the captions to row 2; without one the captions are row
        // 1.
        if (!m_sheet.title.isEmpty())
            text(m_y++, 1, m_sheet.title, true, -1, -1);
        for (std::size_t i = 0; i < columns.size(); ++i)
            text(m_y, int(i) + 1, columns[i].caption, true, -1, -1);
        ++m_y;
    }
    // The row number only decides the shading; the place comes from m_y, which already counts the
    // title and the captions.
    void row(int row, const std::vector<GridExportCell>& cells) override
    {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const GridExportCell& c = cells[i];
            const int fundo = c.background >= 0                       ? c.background
                              : m_sheet.alternateRows && row % 2 == 1 ? AlternateBackground
                                                                      : -1;
            const int x = int(i) + 1;
            if (c.kind == GridExportCell::Number || c.kind == GridExportCell::DateTime) {
                // A number's own decimal text is kept digit for digit; the other values get 15
                // significant digits, so 0.30000000000000004 comes out as 0.3.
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
        // The footer goes first because it adds a cell and moves m_y, which the B record needs.
        // m_y is the next free row: title, captions, three rows and footer leave it at 7, so the
        // sheet's size is given as Y6.
        if (!m_sheet.footer.isEmpty())
            text(m_y++, 1, m_sheet.footer, false, -1, -1);
        m_out << "ID;PKY\r\n";
        // Written in the order of the list, since the stored cells refer to a format by its
        // position there.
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
        // The pair is replaced first so that it makes one space, not two: "a;b\r\nc" becomes "a;;b
        // c".
        s.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (QChar& c : s)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        s.replace(QLatin1Char(';'), QLatin1String(";;"));
        return s.toLatin1();
    }
    // Position of the value counted from 0, appended when new. Text colours and backgrounds share
    // one palette, and its entries must keep their places because cells already stored point at
    // them.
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
        // Comes before the test for an empty value, so a blank cell still gets its background.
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

} // namespace

std::unique_ptr<SheetWriter> sylkWriter(QIODevice& device, const QString& fileName, const GridExportSheet& sheet)
{
    return std::make_unique<SylkWriter>(device, fileName, sheet);
}

} // namespace gridexport
