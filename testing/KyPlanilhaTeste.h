#pragma once

// A spreadsheet file as the tests compare it, read by the distribution's .xls reader.

#include <QProcess>
#include <QString>
#include <QStringList>

// Every cell of the first sheet as "A1 kind value|font points[|bold]", then the merged ranges and
// whether the page is landscape on A4, read by the distribution's reader.
inline QStringList LerPlanilha(const QString& arquivo)
{
    QProcess leitor;
    leitor.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
out = []
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
            continue
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        kind = 'number' if cell.ctype == xlrd.XL_CELL_NUMBER else 'text'
        value = ('%g' % cell.value) if kind == 'number' else cell.value
        out.append('%s%d %s %s|%s|%s %d%s' % (chr(65 + c) if c < 26 else 'A' + chr(65 + c - 26), r + 1, kind, value,
                   book.format_map[xf.format_key].format_str, font.name, font.height // 20, '|bold' if font.bold else ''))
for r1, r2, c1, c2 in sorted(sheet.merged_cells):
    out.append('merged %d:%d %d:%d' % (r1, r2, c1, c2))
data = open(sys.argv[1], 'rb').read()
out.append('setup A4 landscape %s' % (b'\xa1\x00\x22\x00\x09\x00\x64\x00\x01\x00\x01\x00\x01\x00\x00\x00' in data))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)PY"),
                                                      arquivo});
    leitor.waitForFinished(30000);
    if (!leitor.readAllStandardError().isEmpty())
        return {QStringLiteral("reader failed")};
    return QString::fromUtf8(leitor.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
