#pragma once

// Text-mode printing: pages of a fixed number of lines on which texts are placed at a line and
// column with a pitch and emphasis. One page on a pre-printed form (TextPage), or a print job of
// many pages (TextJob) whose page model every output renders: the preview window, a printer (as
// ESC/P bytes to a raw queue, or drawn through the system's driver), a PDF file and a text file.

#include "PagedOutput.h"

#include <QByteArray>
#include <QColor>
#include <QRgb>
#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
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
    // the form's right edge is cut there; a place outside the form prints nothing. A character
    // beyond the basic plane (or a lone half of one) is one U+FFFD, a column wide.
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

// Draws the page as TextJobPaint draws a job's page (the same paper, margin and lettering), with
// underline; the device is TextJobPageInches of the form's lines, lines per inch and columns.
void TextPagePaint(const TextPage& Page, QPainter& Painter, double Dpi);

// The preview: the form's lines and columns with the texts in place, bold, italic and underline
// shown, wider and narrower pitches drawn at their widths. Modal; closes with the window.
void ShowTextPagePreview(const TextPage& Page, const QString& Title, QWidget* Parent = nullptr);

// ---------------------------------------------------------------------------------------------
// Print jobs

// Where a text stands against the column it is given.
enum class TextAlign { Left, Center, Right };

// The style of a text in a job: bold, italic and expanded (double width) on top of a pitch. A
// text without a pitch of its own (hasPitch false) takes the job's default pitch.
struct TextJobStyle {
    bool bold = false;
    bool italic = false;
    bool expanded = false;
    bool hasPitch = false;
    int cpi = 10; // 10, 12, 17 or 20 when hasPitch
};

// A text on a page: its line (from 1) and its left edge in columns of the form at 10 characters
// per inch (0 = the left margin), as it was given (macros not yet expanded).
// The characters are kept by the job, packed with the other texts, for as long as the job lives:
// a report places hundreds of thousands of texts, which would otherwise be as many allocations.
struct TextRun {
    double x = 0;
    QStringView text;
    TextJobStyle style;
    std::int16_t line = 1;
    std::uint8_t cpi = 10; // the pitch it prints in (the job's default pitch when style.hasPitch is false)
    // The colour packed, as a report's hundreds of thousands of runs are kept in memory together.
    bool hasColor = false;
    QRgb rgba = 0;
    // Invalid: the output's default text colour.
    QColor color() const { return hasColor ? QColor::fromRgba(rgba) : QColor(); }
    void setColor(const QColor& c)
    {
        hasColor = c.isValid();
        rgba = hasColor ? c.rgba() : 0;
    }
};

// A box from line top to line bottom (both printed) and from the left edge of one column to the
// right edge of another, both in 10-per-inch columns of the form as TextRun::x.
struct TextBox {
    int top = 1;
    int bottom = 1;
    double left = 0;
    double right = 1;
    bool doubleLine = false;
    QColor color;
};

struct TextJobPage {
    std::vector<TextRun> runs;
    std::vector<TextBox> boxes;
};

// The geometry of a job.
struct TextJobSettings {
    int lines = 66;       // lines per page
    int linesPerInch = 6; // 6 or 8
    int formColumns = 80; // the form's width in columns at 10 per inch: 80 or 132
    int columns = 80;     // the column grid texts are placed on (changeable while printing)
    int defaultCpi = 10;  // the pitch of texts without one: 10, 12, 17 or 20
    QString title;        // the job's title ("&TITULO&", the printer job's name)
    // Whether a text printer's raw output keeps the accents (its PC-850 table has them): false
    // for the prints whose form or rules want them left out there.
    bool printerAccents = true;
};

// A print job: open, texts and boxes placed on the current page's line and column grid, new
// pages, then finish (or abort). Positions are columns of the current grid (`setColumns`) across
// the form's width; a text never starts left of column 1, and what falls outside the page's lines
// is dropped; every output cuts a text at the form's right edge. Texts keep their accents (the
// preview, the PDF and a printer's driver print them; the text file and, without printerAccents,
// a printer's raw output leave them out); a character beyond the basic plane (or a lone half of
// one) is kept as one U+FFFD, a column wide, which the printer and the text file print as "?". Before open and after
// finish or abort the job is closed: print, box and newPage are then ignored.
class TextJob {
public:
    TextJob();
    // The runs look into the job's own store: a job moves but is not copied.
    TextJob(const TextJob&) = delete;
    TextJob& operator=(const TextJob&) = delete;
    TextJob(TextJob&&) noexcept;
    TextJob& operator=(TextJob&&) noexcept;
    ~TextJob();

    // Called with the page number on every new page, the first one included (raised by open).
    std::function<void(int page)> onNewPage;

    void open(const TextJobSettings& settings);
    bool isOpen() const { return m_open; }
    const TextJobSettings& settings() const { return m_settings; }

    // The column grid of what is placed next; 0 or less returns to the grid given at open.
    void setColumns(int columns);
    int columns() const;

    // Left starts at the column, Center centres on it, Right ends at it (its last character in
    // the column); the width measured is the text as it will print, macros expanded.
    // The characters are copied into the job's store.
    void print(int line, int column, QStringView text, const TextJobStyle& style = {}, const QColor& color = {},
               TextAlign align = TextAlign::Left);
    void print(int line, int column, const QString& text, const TextJobStyle& style = {}, const QColor& color = {},
               TextAlign align = TextAlign::Left)
    {
        print(line, column, QStringView(text), style, color, align);
    }
    // What print(line, column, text, style, color, align) places, all but its line, worked out
    // from the job's open settings and column grid alone, so on any thread: for texts formatted
    // ahead of their lines. False when only print can place the text: it is changed when kept
    // (control characters, a character beyond the basic plane), its width depends on
    // the page (an "&" in a text not aligned left) or it falls outside the form.
    static bool prepare(const TextJobSettings& settings, int grid, int column, QStringView text,
                        const TextJobStyle& style, const QColor& color, TextAlign align, TextRun& run);
    // Places a prepared text on the line as print would have, its characters (run.text) copied
    // into the job's store; the job's settings and grid are still those it was prepared with.
    void place(int line, const TextRun& run);
    // A box from line top to bottom and from column left to column right of the current grid,
    // cut to the page's lines and the form's width.
    void box(int top, int left, int right, int bottom, bool doubleLine = false, const QColor& color = {});

    void newPage();
    // The number of the page being filled (0 before open).
    int pageNumber() const;

    // Ends the job: its pages stay for the outputs.
    void finish();
    // Abandons the job: no pages remain, nothing is output.
    void abort();
    bool aborted() const { return m_aborted; }

    // The clock of "&DATA&" and "&HORA&" (the current time when not set).
    void setClock(const QDateTime& when) { m_clock = when; }
    QDateTime clock() const;

    const std::vector<TextJobPage>& pages() const { return m_pages; }

    // The text of a run as printed on page `page` (from 1): "&PAGE&" that page's number,
    // "&DATA&" DD/MM/YYYY, "&HORA&" HH:MM and "&TITULO&" the title.
    QString expanded(const TextRun& run, int page) const;

private:
    TextJobSettings m_settings;
    int m_grid = 80;
    bool m_open = false;
    bool m_aborted = false;
    QDateTime m_clock;
    std::vector<TextJobPage> m_pages;
    // The runs' characters: blocks that never move, filled one after the other.
    QStringView keep(QStringView text);
    void clearStore();
    std::vector<std::unique_ptr<char16_t[]>> m_store;
    char16_t* m_free = nullptr;
    std::size_t m_room = 0;
};

// The pages as a text file's bytes: `lines` lines per page on the grid of the job's open columns
// (each character one cell, whatever its pitch; a later text takes the cells of an earlier one),
// trailing blanks cut, CR LF line ends, FF between pages (none after the last), accents removed,
// other characters beyond Latin-1 as "?"; boxes drawn with "+", "-", "=" and "|" under the texts.
QByteArray TextJobPlainText(const TextJob& job);
// Writes TextJobPlainText aside and moves it into place; false with the reason in Error.
bool TextJobSaveText(const TextJob& job, const QString& FileName, QString& Error);

// The pages as ESC/P bytes for a text-mode printer: line spacing and page length, each line's
// texts at absolute positions with their pitch and emphasis, CR LF lines, FF pages, boxes with
// "+", "-", "=" and "|" on the grid of the open columns (left out under a text), colour ignored;
// accents in the PC-850 table, or left out when the job's printerAccents is false.
QByteArray TextJobEscp(const TextJob& job);

// The page size of a job in inches: 8.5 wide for an 80-column form, 14.875 for 132 (other forms
// their width plus half an inch); the height lines / lines per inch.
QSizeF TextJobPageInches(const TextJobSettings& settings);
// Where the print area starts on the paper (inches from its left edge); line 1 is at its top.
constexpr double TextJobLeftMargin = 0.25;

// Draws page `page` (from 0) of the job with the painter's origin at the paper's top-left corner
// and `dpi` device units per inch (the paper TextJobPageInches): white paper, a monospace font
// scaled to each run's pitch, expanded text double width, bold, italic, colour and boxes.
void TextJobPaint(const TextJob& job, int page, QPainter& painter, double dpi);
// Where a run of page `page` (from 0) prints, in inches from the paper's top-left corner.
QRectF TextJobRunInches(const TextJob& job, int page, const TextRun& run);

// The job's pages as a document of the paged outputs (the job must outlive it).
PagedDocument TextJobDocument(const TextJob& job);

// Writes the pages as a PDF file, one PDF page per job page, aside and moved into place; false
// with the reason in Error.
bool TextJobSavePdf(const TextJob& job, const QString& FileName, QString& Error);

// The printers of the system's print queues, the current printer of the process (the system's
// default until one is chosen) and the choice of one.
QStringList TextPrinterNames();
QString TextCurrentPrinter();
void TextSetCurrentPrinter(const QString& Name);

// The printer-name map: "NAME=MODEL" entries; a printer whose name holds NAME (in any case) is of
// that MODEL, and an "EPSON" printer takes raw ESC/P. A setting of the process; its default is the
// text printers of the operation (USB, LX, EPSON, DORVALE, PALMIRO, LX-300 and HP as EPSON).
QStringList TextPrinterNameMap();
void TextSetPrinterNameMap(const QStringList& Entries);
// The model of the printer by the map (the first entry found in its name), empty when none is.
QString TextPrinterModel(const QString& Printer);

// The printer set-up ("Caption" choosing among the printers): false when the user cancels it,
// otherwise the chosen printer is the current one.
bool TextPrinterSetup(const QString& Caption, QWidget* Parent = nullptr);

// Sends the pages to a printer: raw ESC/P bytes as one job titled with the job's title, or drawn
// through the printer's driver (a printer named by an absolute path ending in ".pdf" is that PDF
// file). False with the reason in Error.
bool TextJobPrint(const TextJob& job, const QString& Printer, bool raw, QString& Error);

// The preview window "Caption": page navigation, zoom, find, print (the printers and a PDF file)
// and set-up (the window "SetupCaption" choosing the printer); no save or load. Modal.
// `rawPrinter` answers whether a printer takes raw text (the workstation's setting);
// `pdfFileName`, when set, names the PDF file in place of the file dialog (empty: not saved).
struct TextPreviewOptions {
    QString caption;
    QString setupCaption;
    std::function<bool(const QString& printer)> rawPrinter;
    std::function<QString()> pdfFileName;
};
void ShowTextJobPreview(const TextJob& job, const TextPreviewOptions& options, QWidget* Parent = nullptr);
