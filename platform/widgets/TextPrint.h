#pragma once

// Text-mode printing on pre-printed forms: a page of a fixed number of lines and columns on which
// texts are placed at a line and column with a pitch and emphasis, written for a dot-matrix
// printer as ESC/P bytes (to a raw print queue or a file) and shown in a preview window.

#include <QByteArray>
#include <QString>

#include <vector>

class QWidget;

// Expanded prints double-wide at 5 characters per inch; the others at their characters per inch.
enum class TextPitch { Normal, Expanded, Cpi12, Cpi17, Cpi20 };

struct TextStyle {
    TextPitch pitch = TextPitch::Normal;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class TextPage {
public:
    // Lines and Columns (at 10 characters per inch) of the form; 6 or 8 lines per inch.
    TextPage(int Lines, int Columns, int LinesPerInch);

    int lines() const { return m_lines; }
    int columns() const { return m_columns; }
    int linesPerInch() const { return m_lpi; }

    // Places Text with its first character at Line and Column (both from 1). What would run past
    // the form's right edge is cut there; a place outside the form prints nothing.
    void print(int Line, int Column, const QString& Text, TextStyle Style = {});

    // The page for the printer: reset, the line spacing and form length, the PC-850 character
    // table, each line's texts at their absolute positions with their styles, then a form feed.
    QByteArray escp() const;

    struct Item {
        int line;
        int column;
        QString text;
        TextStyle style;
    };
    // The placed texts in printing order (line, then column), already cut to the form.
    std::vector<Item> items() const;

private:
    int m_lines;
    int m_columns;
    int m_lpi;
    std::vector<Item> m_items;
};

// How many columns of the form (at 10 characters per inch) Count characters take in the pitch.
double TextPitchColumns(TextPitch Pitch, int Count);

// The preview: the form's lines and columns with the texts in place, bold, italic and underline
// shown, wider and narrower pitches drawn at their widths. Modal; closes with the window.
void ShowTextPagePreview(const TextPage& Page, const QString& Title, QWidget* Parent = nullptr);
