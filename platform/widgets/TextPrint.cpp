#include "TextPrint.h"

#include <QDialog>
#include <QFontDatabase>
#include <QPainter>
#include <QScrollArea>
#include <QStringEncoder>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr char ESC = 0x1B;

// Characters per inch of each pitch, and the printer's horizontal unit (1/60 inch).
double cpi(TextPitch p)
{
    switch (p) {
    case TextPitch::Expanded:
        return 5;
    case TextPitch::Cpi12:
        return 12;
    case TextPitch::Cpi17:
        return 17.14;
    case TextPitch::Cpi20:
        return 20;
    case TextPitch::Normal:
        break;
    }
    return 10;
}

QByteArray pitchCodes(TextPitch p)
{
    // Pica, condensed off and double width off first, so every pitch starts from the same state.
    QByteArray b = QByteArray() + ESC + 'P' + char(0x12) + ESC + 'W' + char(0);
    switch (p) {
    case TextPitch::Expanded:
        b += QByteArray() + ESC + 'W' + char(1);
        break;
    case TextPitch::Cpi12:
        b += QByteArray() + ESC + 'M';
        break;
    case TextPitch::Cpi17:
        b += char(0x0F);
        break;
    case TextPitch::Cpi20:
        b += QByteArray() + ESC + 'M' + char(0x0F);
        break;
    case TextPitch::Normal:
        break;
    }
    return b;
}

QByteArray emphasisCodes(const TextStyle& s)
{
    return QByteArray() + ESC + (s.bold ? 'E' : 'F') + ESC + (s.italic ? '4' : '5') + ESC + '-' + char(s.underline ? 1 : 0);
}

QByteArray encode(const QString& text)
{
    QStringEncoder pc850("IBM850");
    QByteArray bytes = pc850.isValid() ? QByteArray(pc850(text)) : text.toLatin1();
    // Control characters in a text would be taken as printer commands.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return bytes;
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
    const QString text = Text.left(std::max(0, fit));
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
    QByteArray out;
    out += QByteArray() + ESC + '@';
    out += QByteArray() + ESC + (m_lpi == 8 ? '0' : '2');
    // The form length in lines (the printer takes 1 to 127).
    out += QByteArray() + ESC + 'C' + char(std::min(m_lines, 127));
    // PC-850 as the character table in use, for the accented capitals of Portuguese.
    out += QByteArray() + ESC + '(' + 't' + char(3) + char(0) + char(1) + char(2) + char(0) + ESC + 't' + char(1);
    int line = 1;
    for (const Item& item : items()) {
        for (; line < item.line; ++line)
            out += "\r\n";
        // Absolute position in 1/60 inch from the left margin: 6 units a column at 10 per inch.
        const int units = (item.column - 1) * 6;
        out += QByteArray() + ESC + '$' + char(units % 256) + char(units / 256);
        out += pitchCodes(item.style.pitch) + emphasisCodes(item.style) + encode(item.text);
    }
    out += pitchCodes(TextPitch::Normal) + emphasisCodes(TextStyle{});
    out += "\r\f";
    return out;
}

namespace {

// The form drawn as the printer would place it: a cell per column at 10 per inch.
class TextPageView : public QWidget {
public:
    explicit TextPageView(const TextPage& page) : m_page(page)
    {
        m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFontMetricsF fm(m_font);
        m_cell = fm.horizontalAdvance(QLatin1Char('M'));
        m_lineHeight = fm.height() * (page.linesPerInch() == 8 ? 0.9 : 1.2);
        setFixedSize(int(std::ceil(m_cell * (page.columns() + 2))), int(std::ceil(m_lineHeight * (page.lines() + 1))));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QColor(220, 220, 220));
        p.drawRect(QRectF(m_cell, m_lineHeight / 2, m_cell * m_page.columns(), m_lineHeight * m_page.lines()));
        p.setPen(Qt::black);
        for (const TextPage::Item& item : m_page.items()) {
            QFont f = m_font;
            f.setBold(item.style.bold);
            f.setItalic(item.style.italic);
            f.setUnderline(item.style.underline);
            const double width = m_cell * TextPitchColumns(item.style.pitch, 1);
            double x = m_cell * item.column;
            const double y = m_lineHeight * item.line;
            p.setFont(f);
            // Character by character, each in its pitch's width.
            for (QChar c : item.text) {
                p.save();
                p.translate(x, y);
                p.scale(width / m_cell, 1.0);
                p.drawText(QPointF(0, 0), QString(c));
                p.restore();
                x += width;
            }
        }
    }

private:
    const TextPage& m_page;
    QFont m_font;
    double m_cell = 8;
    double m_lineHeight = 14;
};

} // namespace

void ShowTextPagePreview(const TextPage& Page, const QString& Title, QWidget* Parent)
{
    QDialog dlg(Parent);
    dlg.setObjectName(QStringLiteral("TextPagePreview"));
    dlg.setWindowTitle(Title);
    auto* layout = new QVBoxLayout(&dlg);
    auto* scroll = new QScrollArea(&dlg);
    scroll->setWidget(new TextPageView(Page));
    layout->addWidget(scroll);
    dlg.resize(std::min(1000, scroll->widget()->width() + 40), std::min(700, scroll->widget()->height() + 40));
    dlg.exec();
}
