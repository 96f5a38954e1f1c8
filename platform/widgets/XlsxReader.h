#pragma once

// A small reader of one sheet of an Excel 2007 workbook (.xlsx) as values: the cells of the named
// sheet row by row. Files come from users, so it reads within limits: the count of entries of the
// archive and the unpacked size of each entry and of all of them, rows and columns of the sheet; its
// XML may hold no document type declaration (so no entity is ever expanded). A file beyond them or
// malformed is refused with a message in Portuguese (EInOutError), before anything is handed back.

#include <QString>

#include <cstdint>
#include <vector>

struct XlsxLimits {
    int maxEntries = 2000;
    std::int64_t maxEntryBytes = 64 * 1024 * 1024;
    std::int64_t maxTotalBytes = 256 * 1024 * 1024;
    int maxRows = 100000;
    int maxColumns = 1024;
};

// A cell as stored: a number keeps the file's own decimal text ("57.05", "1E-3"); a text its
// characters (shared, inline or a formula's text); a Boolean is the number 0 or 1.
struct XlsxCell {
    bool number = false;
    QString value;
    bool isEmpty() const { return !number && value.isEmpty(); }
};
using XlsxRow = std::vector<XlsxCell>;

// The sheet's rows from the first (row 1 is element 0), with the empty rows between the filled
// ones; each row as long as its last filled cell. Raises EInOutError when the file cannot be read,
// is no workbook, has no sheet of that name, or exceeds the limits.
std::vector<XlsxRow> XlsxReadSheet(const QString& fileName, const QString& sheetName, const XlsxLimits& limits = {});
