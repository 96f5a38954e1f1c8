// The sheet reader over small workbooks written here: values by the sheet's name, shared and inline
// texts, numbers as the file keeps them, and the files it refuses (not a workbook, no such sheet,
// a document type declaration, beyond its limits on entries, unpacked size and rows).

#include "Exception.h"
#include "XlsxReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

// Each test gets its own fixture object, so its files live in a fresh temporary folder that goes
// away with it. The helpers build either a real workbook through the writing library or a bare zip
// whose parts are given by hand, for content that library would not produce.
class XlsxReaderTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A workbook of two sheets; constant memory writes its texts inline, otherwise shared.
    QString workbook(const char* name, bool constantMemory)
    {
        const QString file = path(name);
        lxw_workbook_options options{};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        // The sheet that is asked for comes second, so a reader that took the first sheet whatever
        // its name would return "não" and fail.
        lxw_worksheet* other = workbook_add_worksheet(book, "Outra");
        worksheet_write_string(other, 0, 0, "não", nullptr);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Tarifa manual");
        // In constant memory mode the library flushes a row once a later one begins, so cells must
        // be written in row order. Column B of the first row and the whole third row are left out
        // on purpose, as gaps for the reader to keep.
        worksheet_write_string(sheet, 0, 0, "Id", nullptr);
        worksheet_write_string(sheet, 0, 2, "Ônibus & <cia>", nullptr);
        worksheet_write_number(sheet, 1, 0, 57.05, nullptr);
        worksheet_write_boolean(sheet, 1, 1, 1, nullptr);
        worksheet_write_string(sheet, 3, 1, "1.234,50", nullptr);
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return file;
    }

    // A zip of the given entries.
    QString archive(const char* name, const std::vector<std::pair<const char*, QByteArray>>& entries)
    {
        const QString file = path(name);
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(z, nullptr);
        for (const auto& [entry, data] : entries) {
            // With 0 as its last argument zip_source_buffer neither copies nor frees the bytes,
            // and they are read only in zip_close. The copy on the heap therefore has to keep its
            // address until then, which `keep` sees to.
            auto* copy = new QByteArray(data);
            zip_source_t* s = zip_source_buffer(z, copy->constData(), zip_uint64_t(copy->size()), 0);
            zip_file_add(z, entry, s, ZIP_FL_OVERWRITE);
            keep.emplace_back(copy);
        }
        EXPECT_EQ(zip_close(z), 0);
        return file;
    }

    // Returns the message of the EInOutError that `f` raises, or an empty string when it raises
    // nothing, so a `contains` check on the result fails if the file was accepted. An exception of
    // another type passes through and fails the test.
    static QString refused(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EInOutError& e) {
            return e.message();
        }
        return QString();
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<QByteArray>> keep;
};

// These two parts lead to the sheet: name "S" gives rId1, which Rels maps to
// worksheets/sheet1.xml, relative to the xl folder. An archive using them must hold its sheet as
// xl/worksheets/sheet1.xml.
const QByteArray Workbook = "<?xml version=\"1.0\"?><workbook xmlns:r=\"x\"><sheets>"
                            "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray Rels = "<?xml version=\"1.0\"?><Relationships>"
                        "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

// Row r holds one cell, A<r>, with the number r: sheetOf(2) has A1 = 1 and A2 = 2. With no type
// attribute, the cells count as numbers.
QByteArray sheetOf(int rows)
{
    QByteArray s = "<?xml version=\"1.0\"?><worksheet><sheetData>";
    for (int r = 1; r <= rows; ++r)
        s += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>"
             + QByteArray::number(r) + "</v></c></row>";
    return s + "</sheetData></worksheet>";
}

TEST_F(XlsxReaderTest, ReadsTheNamedSheetWithSharedAndInlineTexts)
{
    for (bool constantMemory : {false, true}) {
        SCOPED_TRACE(constantMemory);
        const auto rows = XlsxReadSheet(workbook(constantMemory ? "inline.xlsx" : "shared.xlsx", constantMemory),
                                        QStringLiteral("Tarifa manual"));
        // Rows and cells are reached by position, so gaps must stay: the last text is in the
        // fourth row, which gives 4 rows, and the first row ends at column C, which gives 3 cells
        // with an empty one between.
        ASSERT_EQ(rows.size(), 4u);
        ASSERT_EQ(rows[0].size(), 3u);
        EXPECT_EQ(rows[0][0].value, QStringLiteral("Id"));
        EXPECT_TRUE(rows[0][1].isEmpty());
        EXPECT_EQ(rows[0][2].value, QStringLiteral("Ônibus & <cia>"));
        EXPECT_TRUE(rows[1][0].number);
        // The value is the file's own text with a decimal point, not a text made for a locale; the
        // string "1.234,50" below must come back untouched and not marked as a number.
        EXPECT_EQ(rows[1][0].value, QStringLiteral("57.05"));
        EXPECT_EQ(rows[1][1].value, QStringLiteral("1"));
        EXPECT_TRUE(rows[2].empty());
        EXPECT_FALSE(rows[3][1].number);
        EXPECT_EQ(rows[3][1].value, QStringLiteral("1.234,50"));
    }
}

TEST_F(XlsxReaderTest, RefusesWhatIsNoWorkbookOrHasNoSuchSheet)
{
    QFile junk(path("junk.xlsx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Starts with the same two letters as a real zip, so a check of those alone would let it
    // through.
    junk.write("PK not really");
    junk.close();
    EXPECT_TRUE(
        refused([&] { XlsxReadSheet(junk.fileName(), QStringLiteral("S")); }).contains(QStringLiteral("válida")));
    EXPECT_TRUE(
        refused([&] { XlsxReadSheet(path("missing.xlsx"), QStringLiteral("S")); }).contains(QStringLiteral("aberto")));
    // "Tarifa" is the beginning of an existing sheet's name: the match must be on the whole name.
    EXPECT_TRUE(refused([&] {
                    XlsxReadSheet(workbook("w.xlsx", false), QStringLiteral("Tarifa"));
                }).contains(QStringLiteral("\"Tarifa\" não foi encontrada")));
    // A malformed part.
    const QString broken = archive("broken.xlsx", {{"xl/workbook.xml", Workbook},
                                                   {"xl/_rels/workbook.xml.rels", Rels},
                                                   {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"}});
    EXPECT_TRUE(refused([&] { XlsxReadSheet(broken, QStringLiteral("S")); }).contains(QStringLiteral("válida")));
}

TEST_F(XlsxReaderTest, RefusesADocumentTypeDeclaration)
{
    // Well formed apart from the point tested: &b; would expand to three times &a;, 30 letters.
    // The text is tiny, so the refusal must come from the declaration and not from a size limit.
    const QByteArray entities =
        "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t></is></c>"
        "</row></sheetData></worksheet>";
    const QString file = archive(
        "dtd.xlsx",
        {{"xl/workbook.xml", Workbook}, {"xl/_rels/workbook.xml.rels", Rels}, {"xl/worksheets/sheet1.xml", entities}});
    EXPECT_TRUE(refused([&] { XlsxReadSheet(file, QStringLiteral("S")); }).contains(QStringLiteral("válida")));
}

TEST_F(XlsxReaderTest, RefusesFilesBeyondItsLimits)
{
    const QString file = archive("rows.xlsx", {{"xl/workbook.xml", Workbook},
                                               {"xl/_rels/workbook.xml.rels", Rels},
                                               {"xl/worksheets/sheet1.xml", sheetOf(50)}});
    // The same file is read whole under the default limits, which shows that each refusal below
    // comes from the one limit its case lowers.
    EXPECT_EQ(XlsxReadSheet(file, QStringLiteral("S")).size(), 50u);
    struct Case {
        const char* what;
        XlsxLimits limits;
        const char* message;
    };
    // Each limit is set just under what the file needs, or well under it: the archive has 3
    // entries against 2, the sheet part alone unpacks to over 2000 bytes against 1000 and 1200,
    // and there are 50 rows against 49.
    XlsxLimits entries;
    entries.maxEntries = 2;
    XlsxLimits entryBytes;
    entryBytes.maxEntryBytes = 1000;
    XlsxLimits totalBytes;
    totalBytes.maxTotalBytes = 1200;
    XlsxLimits rows;
    rows.maxRows = 49;
    const Case cases[] = {{"entries", entries, "tamanho permitido"},
                          {"entry bytes", entryBytes, "tamanho permitido"},
                          {"total bytes", totalBytes, "tamanho permitido"},
                          {"rows", rows, "limite de 49 linhas"}};
    for (const Case& c : cases)
        EXPECT_TRUE(
            refused([&] { XlsxReadSheet(file, QStringLiteral("S"), c.limits); }).contains(QString::fromUtf8(c.message)))
            << c.what;
}

} // namespace
