#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class QTemporaryFile;

// How a cell looks: its font, its number format (empty is General), thin automatic-colour
// borders on its four sides, its colours and its alignment.
struct XlsCellStyle {
    QString fontName = QStringLiteral("Arial");
    int fontPoints = 10;
    bool bold = false;
    QString format;
    bool borders = false;
    // Colours as 0xRRGGBB: the font's (-1 the automatic one) and a solid fill (-1 none).
    int fontColor = -1;
    int fillColor = -1;
    // Centred horizontally and vertically; else the general alignment, at the bottom.
    bool centred = false;

    bool operator==(const XlsCellStyle&) const = default;
};

// How the sheet prints: orientation, paper (the spreadsheet's paper code, 9 is A4; 0 leaves the
// printer's), the four page margins in inches (negative: the application's own) and the footer's
// centre section (its codes as typed, "&P" the page number).
struct XlsPageSetup {
    bool landscape = false;
    int paperSize = 0;
    double margins = -1;
    QString centerFooter;
};

// A small writer of Excel 97-2003 workbooks (BIFF8 records in a compound file) with one sheet of
// texts and numbers; a date is a number whose format is a date format. Cells are given row by row
// (any order within a row); they go to a temporary file, so only the shared strings stay in
// memory. Finish() then writes the whole workbook to the device.
class XlsWriter {
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    static constexpr int MaxTextLength = 32767; // UTF-16 code units in a cell
    // Colours of a workbook's palette: more distinct colours than that refuse the workbook.
    static constexpr int MaxColours = 56;

    explicit XlsWriter(QString sheetName);
    ~XlsWriter();
    XlsWriter(const XlsWriter&) = delete;
    XlsWriter& operator=(const XlsWriter&) = delete;

    // A text longer than MaxTextLength is cut there. Row and column must be in range.
    void writeText(int row, int column, const QString& text, bool bold = false);
    // `format` is a number format code ("#,##0.00", "dd/mm/yyyy"); empty is General.
    void writeNumber(int row, int column, double value, const QString& format = {});
    void writeText(int row, int column, const QString& text, const XlsCellStyle& style);
    void writeNumber(int row, int column, double value, const XlsCellStyle& style);
    // A cell without value that shows its style (borders, a font for what is typed there).
    void writeBlank(int row, int column, const XlsCellStyle& style);
    // Shown as one cell, the first's; given before Finish, in any order.
    void mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // The column's width in characters of the default font.
    void setColumnWidth(int column, double characters);
    // The row's height in points.
    void setRowHeight(int row, double points);
    void setPageSetup(const XlsPageSetup& setup) { m_page = setup; }

    // Writes the workbook; raises EInOutError when the device or the temporary file fails.
    void finish(QIODevice& out);
    // Writes the workbook as FileName, whole or not at all (OsSaveFile); raises EInOutError with
    // "Não foi possível gravar o arquivo "<name>".", a line break and the cause.
    void save(const QString& FileName);

private:
    int xfFor(const XlsCellStyle& style);
    // The palette with the cells' colours in it, and the index of each of them; raises when they
    // do not fit.
    std::array<int, MaxColours> palette(QHash<int, std::uint16_t>& index) const;
    void cellRecord(std::uint16_t type, const QByteArray& data);
    void flushCells();
    QByteArray globals(std::uint32_t sheetOffset) const;
    QByteArray sheetHead() const;

    QString m_sheetName;
    std::unique_ptr<QTemporaryFile> m_cells; // the sheet's cell records
    QByteArray m_pending;                    // cell records not yet in the file
    qint64 m_cellBytes = 0;
    QHash<QString, std::uint32_t> m_stringIndex;
    QStringList m_strings;
    std::uint32_t m_stringRefs = 0;
    QStringList m_formats;             // custom number formats, from index 164
    std::vector<XlsCellStyle> m_fonts; // fonts after the fixed ones (only their font fields count)
    std::vector<XlsCellStyle> m_xfs;   // cell formats after the 16 fixed ones
    std::vector<std::array<int, 4>> m_merged;
    std::vector<std::pair<int, int>> m_widths;  // column, width in 1/256 of a character
    std::vector<std::pair<int, int>> m_heights; // row, height in twips
    XlsPageSetup m_page;
    int m_lastRow = -1;
    int m_lastColumn = -1;
};
