#pragma once

// The grid export: the visible columns of a grid's model in their order, their captions as the
// header and the display texts of the cells, written as an Excel 2007 workbook, an Excel 97-2003
// workbook, an XML spreadsheet, tab-separated text or an HTML table, chosen by the file's
// extension, or the SYLK spreadsheet text when the caller asks for it. The spreadsheets keep
// numbers and dates as numbers and dates.

#include "Field.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemModel;
class QTableView;

enum class GridExportFormat { None, Xlsx, Xls, Xml, Txt, Html, Sylk };

// The format of the file name's extension compared in lower case (".xlsx", ".xls", ".xml", ".txt",
// ".html"); None for any other.
GridExportFormat GridExportFormatOf(const QString& fileName);

// One cell as written: the display text always, and for a number or a date its value and the
// spreadsheet number format it is shown with.
struct GridExportCell {
    enum Kind { Empty, Text, Number, DateTime };
    Kind kind = Empty;
    QString text;
    double number = 0;  // a date: days since 30/12/1899, with the time as the fraction
    QByteArray decimal; // a money value's own digits ("1234.5"), written as they are where a format can
    QString format;     // "#,##0.00", "dd/mm/yyyy hh:mm" ...; empty is the general format
    // How the grid paints it, kept by the HTML and SYLK files: bold, and the text's and the
    // background's colours as 0xRRGGBB (-1: the grid's own).
    bool bold = false;
    int textColor = -1;
    int background = -1;
};

struct GridExportColumn {
    int column = 0; // of the model
    QString caption;
};

// What is exported. Without a column list, every column of the model with its header text. Without
// `cell`, the cells are read from the model: over a DataSetModel from its fields (typed by the
// field's type, shown by the field's display format), otherwise from the display role (numbers
// and dates by the variant's type).
struct GridExportSource {
    const QAbstractItemModel* model = nullptr;
    std::optional<std::vector<GridExportColumn>> columns;
    std::function<GridExportCell(int row, int column)> cell;
    // The rows written, when the view shows other rows than the model's (group rows, a footer's
    // line): `cell` then reads every row, those past the model's included; or, with `modelRow`, a
    // row showing a model's row (modelRow(row) >= 0) is read as the model's and any other row by
    // `extra`. -1: the model's rows.
    int rowCount = -1;
    std::function<int(int row)> modelRow = {};
    std::function<GridExportCell(int row, int column)> extra = {};
};

// The Excel 2007 workbook's sheet: its name (empty: "Plan1") and which header cells are bold, by
// their place in the column list (unset: all).
struct GridExportSheet {
    QString name = {};
    std::function<bool(int column)> boldHeader = {};
    // The HTML and SYLK files: a title line above the header, a footer line below the rows, every
    // other row on a light background where the cell has none of its own, and the HTML table's
    // border width.
    QString title = {};
    QString footer = {};
    bool alternateRows = false;
    int htmlBorder = 1;
};

// Called every few rows with the rows written so far and the total. It may throw (EAbort when the
// user cancels): the export then stops and writes nothing.
using GridExportProgress = std::function<void(int rowsDone, int rowCount)>;

// Writes the file. The file is written aside in its folder and moved into place only when whole,
// so a failure or a cancel leaves whatever was there before. Returns false, writing nothing, for a
// file name whose extension is of no format. A failure raises EInOutError with the reason; a grid
// beyond what the format holds raises Exception before anything is written.
bool ExportGrid(const GridExportSource& source, const QString& fileName, const GridExportProgress& progress = {},
                const GridExportSheet& sheet = {});
// The same in the format given whatever the name's extension (the SYLK text keeps ".xls").
bool ExportGrid(const GridExportSource& source, const QString& fileName, GridExportFormat format,
                const GridExportProgress& progress = {}, const GridExportSheet& sheet = {});

// The columns a table view shows, in their visual order, hidden ones left out, with the model's
// header texts.
std::vector<GridExportColumn> GridExportColumnsOf(const QTableView& view);

// The cell of a dataset field at a row of its view, typed by the field.
GridExportCell GridExportFieldCell(Field& field, int row);

// A field's display format as a spreadsheet number format code (empty: general), for numbers and
// for dates and times; `type` is the field's type.
QString SpreadsheetNumberFormat(const QString& displayFormat, TFieldType type);
