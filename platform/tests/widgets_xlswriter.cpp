// The workbook writer's colours, alignment and row heights, read back by the distribution's .xls
// reader: a colour of the default palette keeps its place, the others take free places, and more
// colours than the palette holds refuse the workbook before a byte is written.

#include "Exception.h"
#include "XlsWriter.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every cell as "A1 value|font colour|fill colour|horizontal,vertical", colours as RRGGBB or
// "auto"/"none", then each row of a height of its own as "row N twips".
QStringList ler(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
def colour(i):
    rgb = book.colour_map.get(i)
    return 'auto' if rgb is None else '%02X%02X%02X' % rgb
out = []
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        fill = colour(xf.background.pattern_colour_index) if xf.background.fill_pattern == 1 else 'none'
        out.append('%s%d %s|%s|%s|%d,%d' % (chr(65 + c), r + 1, cell.value, colour(font.colour_index), fill,
                                          xf.alignment.hor_align, xf.alignment.vert_align))
for r in sorted(sheet.rowinfo_map):
    out.append('row %d %d' % (r + 1, sheet.rowinfo_map[r].height))
print('\n'.join(out))
)PY"),
                                                 arquivo});
    p.waitForFinished(30000);
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(XlsWriterTest, ColoursAlignmentAndRowHeightsReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XlsWriter x(QStringLiteral("Plan1"));
    XlsCellStyle vermelho;
    vermelho.fontColor = 0xFF0000; // in the default palette
    XlsCellStyle preenchido;
    preenchido.fillColor = 0x5F9F9F; // not in it
    preenchido.centred = true;
    preenchido.borders = true;
    XlsCellStyle ambos = preenchido;
    ambos.fontColor = 0x8E236B;
    ambos.fillColor = 0xFFFF00;
    x.writeText(0, 0, QStringLiteral("a"), vermelho);
    x.writeNumber(1, 0, 7, preenchido);
    x.writeBlank(1, 1, preenchido);
    x.writeText(2, 0, QStringLiteral("b"), ambos);
    x.writeText(2, 1, QStringLiteral("c"));
    x.setRowHeight(1, 15);
    x.setRowHeight(2, 7.5);
    x.setRowHeight(1, 16); // the last height holds
    const QString arquivo = dir.filePath(QStringLiteral("cores.xls"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    x.finish(f);
    f.close();
    EXPECT_EQ(ler(arquivo), (QStringList{"A1 a|FF0000|none|0,2", "A2 7.0|auto|5F9F9F|2,1", "B2 |auto|5F9F9F|2,1",
                                         "A3 b|8E236B|FFFF00|2,1", "B3 c|auto|none|0,2", "row 2 320", "row 3 150"}));
}

TEST(XlsWriterTest, MoreColoursThanThePaletteHoldsWriteNothing)
{
    XlsWriter x(QStringLiteral("Plan1"));
    XlsCellStyle s;
    for (int i = 0; i <= XlsWriter::MaxColours; ++i) {
        s.fillColor = 0x010101 * (i + 1);
        x.writeBlank(0, i, s);
    }
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EXPECT_THROW(x.finish(b), Exception);
    EXPECT_TRUE(b.data().isEmpty());
}

} // namespace
