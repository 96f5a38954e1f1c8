#include "KyFileSizeLimit.h"
#include "OsPrint.h"
#include "TextPrint.h"

#include "KyGuiTest.h"
#include "widgets_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>

#include <tuple>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One ticket on an 80-column form of 30 lines at 8 lines per inch, with every pitch and emphasis,
// a text that runs past the right edge, places outside the form and accented capitals.
TextPage ticket()
{
    TextPage page(30, 80, 8);
    page.print(2, 5, QStringLiteral("VIAÇÃO DEMONSTRAÇÃO LTDA"), {TextPitch::Expanded, true, false, false});
    page.print(4, 5, QStringLiteral("SÃO PAULO = CAMPINAS"), {TextPitch::Normal, true, false, false});
    page.print(4, 60, QStringLiteral("POLTRONA 12"));
    page.print(6, 5, QStringLiteral("FED-IDOSO LEI 10.741"), {TextPitch::Cpi12, false, true, false});
    page.print(6, 40, QStringLiteral("R$ 1.234,50"), {TextPitch::Normal, false, false, true});
    page.print(8, 5, QStringLiteral("COMPARECER 30 MINUTOS ANTES PARA EMBARQUE SOB PENA DE PERDA DO BENEFICIO"),
               {TextPitch::Cpi17, false, false, false});
    page.print(9, 5, QStringLiteral("EMISSÃO 14/12/2026 10:30"), {TextPitch::Cpi20, false, false, false});
    // Runs past column 80: cut at the edge.
    page.print(12, 70, QStringLiteral("EM TRANSITO SUJEITO ATRASO"));
    // Outside the form: nothing.
    page.print(31, 1, QStringLiteral("FORA"));
    page.print(5, 81, QStringLiteral("FORA"));
    page.print(0, 1, QStringLiteral("FORA"));
    return page;
}

} // namespace

TEST(TextPrint, ATicketPageAsPrinterBytes)
{
    const QByteArray bytes = ticket().escp();
    const QByteArray golden = readAll(goldenDir() + QStringLiteral("bilhete.escp"));
    if (bytes != golden) {
        QFile out(QDir::temp().filePath(QStringLiteral("bilhete.escp")));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    EXPECT_EQ(bytes, golden) << "actual bytes in "
                             << QDir::temp().filePath(QStringLiteral("bilhete.escp")).toStdString();
    // Reset, 1/8 inch lines, a 30-line form, the PC-850 table; a form feed at the end.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b@\x1b"
                                            "0\x1b"
                                            "C\x1e\x1b(t\x03\x00\x01\x02\x00\x1bt\x01",
                                            17)));
    EXPECT_TRUE(bytes.endsWith("\r\f"));
    EXPECT_TRUE(bytes.contains(QByteArray("VIA\x80\xc7O DEMONSTRA\x80\xc7O LTDA")));
    EXPECT_FALSE(bytes.contains("FORA"));
}

TEST(TextPrint, TextsAreCutAtTheRightEdgeByTheirPitch)
{
    const struct {
        TextPitch pitch;
        int column;
        int kept;
    } cases[] = {
        {TextPitch::Normal, 71, 10}, {TextPitch::Expanded, 71, 5}, {TextPitch::Cpi12, 71, 12},
        {TextPitch::Cpi17, 71, 17},  {TextPitch::Cpi20, 71, 20},   {TextPitch::Normal, 80, 1},
    };
    for (const auto& c : cases) {
        TextPage page(10, 80, 6);
        page.print(1, c.column, QString(40, QLatin1Char('X')), {c.pitch, false, false, false});
        ASSERT_EQ(page.items().size(), 1u);
        EXPECT_EQ(page.items()[0].text.size(), c.kept) << int(c.pitch);
    }
    // Control characters in a text never reach the printer as commands.
    TextPage page(10, 80, 6);
    page.print(1, 1,
               QStringLiteral("A\x1b"
                              "E\fB"));
    EXPECT_TRUE(page.escp().contains("A E B"));
}

TEST(TextPrint, RawBytesGoToAFileOrToThePrintQueueUnchanged)
{
    QTemporaryDir dir;
    const QByteArray bytes = ticket().escp();
    QString error;
    const QString file = dir.filePath(QStringLiteral("saida.prn"));
    ASSERT_TRUE(osSendRawToPrinter(file, bytes, error)) << error.toStdString();
    EXPECT_EQ(readAll(file), bytes);

    // The queue's print command gets the queue name and the raw option, and the bytes on its input.
    const QString command = dir.filePath(QStringLiteral("lp"));
    QFile script(command);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/job'\n").arg(dir.path()).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    qputenv("KY_RAW_PRINT_COMMAND", command.toLocal8Bit());
    EXPECT_TRUE(osSendRawToPrinter(QStringLiteral("matricial-guiche1"), bytes, error)) << error.toStdString();
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("args"))), QByteArray("-d matricial-guiche1 -o raw\n"));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("job"))), bytes);

    // A queue that refuses the job, and a folder that cannot be written, say why.
    QFile refuse(command);
    ASSERT_TRUE(refuse.open(QIODevice::WriteOnly));
    refuse.write("#!/bin/sh\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    refuse.close();
    EXPECT_FALSE(osSendRawToPrinter(QStringLiteral("nenhuma"), bytes, error));
    EXPECT_EQ(error, QStringLiteral("lp: The printer or class does not exist."));
    qunsetenv("KY_RAW_PRINT_COMMAND");
    error.clear();
    EXPECT_FALSE(osSendRawToPrinter(QStringLiteral("/proc/nao-pode/saida.prn"), bytes, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextPrint, ThePreviewShowsThePage)
{
    const TextPage page = ticket();
    bool shown = false;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        shown =
            dlg->objectName() == QStringLiteral("TextPagePreview") && dlg->windowTitle() == QStringLiteral("Bilhete");
        // The page is drawn (nothing to assert on pixels but that it paints without fault).
        dlg->grab();
        closeIfOpen(*dlg);
    });
    ShowTextPagePreview(page, QStringLiteral("Bilhete"));
    EXPECT_TRUE(shown);
}

// ---------------------------------------------------------------------------------------------
// Print jobs

namespace {

TextJobStyle pitch(int cpi, bool bold = false, bool italic = false, bool expanded = false)
{
    TextJobStyle s;
    s.hasPitch = true;
    s.cpi = cpi;
    s.bold = bold;
    s.italic = italic;
    s.expanded = expanded;
    return s;
}

TextJobSettings reportSettings()
{
    TextJobSettings s;
    s.lines = 20;
    s.linesPerInch = 6;
    s.formColumns = 80;
    s.columns = 80;
    s.title = QStringLiteral("Relatório de Vendas");
    return s;
}

// A report of two pages of 20 lines on an 80-column form. Each page's header: the title expanded,
// bold and centred, the page number right-aligned at the last column, date and time. Page 1: four
// pitches on one line, an accented text in a single box beside a double box, a right-aligned text
// clamped at column 1, a 136-column band at 17 per inch ending at its last column, and texts on
// line 0 and past the last line. Page 2: a text over another, a text on a box's top edge, italic,
// a character beyond Latin-1.
void fillReport(TextJob& job, bool printerAccents = true)
{
    job.setClock(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 41)));
    job.onNewPage = [&job](int) {
        TextJobStyle title;
        title.bold = true;
        title.expanded = true;
        job.print(1, 40, QStringLiteral("&TITULO&"), title, {}, TextAlign::Center);
        job.print(1, 80, QStringLiteral("Pág. &PAGE&"), {}, {}, TextAlign::Right);
        job.print(2, 1, QStringLiteral("&DATA& &HORA&"));
    };
    TextJobSettings settings = reportSettings();
    settings.printerAccents = printerAccents;
    job.open(settings);
    job.print(4, 1, QStringLiteral("DEZ"));
    job.print(4, 10, QStringLiteral("DOZE CPI"), pitch(12, true));
    job.print(4, 20, QStringLiteral("DEZESSETE CPI"), pitch(17));
    job.print(4, 30, QStringLiteral("VINTE CPI"), pitch(20, false, true), QColor(Qt::red));
    job.box(6, 1, 40, 9);
    job.box(6, 45, 80, 9, true);
    job.print(7, 3, QStringLiteral("Conceição Araújo - São João"));
    job.print(7, 47, QStringLiteral("SALDO"), {}, {}, TextAlign::Left);
    job.print(8, 78, QStringLiteral("1.234,50"), {}, {}, TextAlign::Right);
    job.print(11, 4, QStringLiteral("RECORTADO"), {}, {}, TextAlign::Right);
    job.setColumns(136);
    job.print(12, 69, QStringLiteral("GRADE 136"), pitch(17));
    job.print(12, 136, QStringLiteral("FIM"), pitch(17), {}, TextAlign::Right);
    job.setColumns(0);
    job.print(13, 1, QStringLiteral("DE VOLTA A 80"));
    job.print(0, 1, QStringLiteral("FORA"));
    job.print(21, 1, QStringLiteral("FORA"));
    job.newPage();
    job.print(5, 1, QStringLiteral("XXXXXXXXXX"));
    job.print(5, 3, QStringLiteral("ab"));
    job.box(7, 5, 30, 9);
    job.print(7, 7, QStringLiteral(" TOTAL "));
    job.print(8, 7, QStringLiteral("itálico"), pitch(10, false, true));
    job.print(11, 1, QStringLiteral("PREÇO € 5,00"));
    job.finish();
}

TextJob report(bool printerAccents = true)
{
    TextJob job;
    fillReport(job, printerAccents);
    return job;
}

// The page objects of a PDF and their sizes in points.
struct PdfPages {
    int count = 0;
    QStringList mediaBoxes;
};

PdfPages pdfPages(const QByteArray& pdf)
{
    PdfPages r;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    const QString text = QString::fromLatin1(pdf);
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++r.count;
    for (auto it = box.globalMatch(text); it.hasNext();) {
        QStringList numbers;
        for (const QString& n : it.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            numbers << QString::number(n.toDouble());
        r.mediaBoxes << numbers.join(QLatin1Char(' '));
    }
    return r;
}

} // namespace

TEST(TextJob, TextsStandAtTheirColumnOnTheGrid)
{
    const struct {
        int grid;
        int column;
        const char* text;
        TextJobStyle style;
        TextAlign align;
        double x;
    } cases[] = {
        {80, 10, "ABCD", {}, TextAlign::Left, 9},
        {80, 40, "ABCD", {}, TextAlign::Center, 37},
        {80, 40, "ABCD", {}, TextAlign::Right, 36},
        {80, 2, "ABCD", {}, TextAlign::Right, 0}, // would start at -1: column 1
        {80, 10, "AB", pitch(10, false, false, true), TextAlign::Right, 6},
        {80, 80, "ABCDEFGHIJKL", pitch(12), TextAlign::Right, 70},
        {136, 69, "A", pitch(17), TextAlign::Left, 40},
        {136, 136, "ABC", pitch(17), TextAlign::Right, 133 * 80.0 / 136},
        {160, 160, "A", pitch(20), TextAlign::Right, 79.5},
        {80, 80, "P&PAGE&", {}, TextAlign::Right, 78}, // measured as printed: "P1"
    };
    for (const auto& c : cases) {
        TextJob job;
        job.open(reportSettings());
        job.setColumns(c.grid);
        EXPECT_EQ(job.columns(), c.grid);
        job.print(3, c.column, QString::fromLatin1(c.text), c.style, {}, c.align);
        ASSERT_EQ(job.pages()[0].runs.size(), 1u) << c.text;
        EXPECT_NEAR(job.pages()[0].runs[0].x, c.x, 1e-9) << c.text << " at " << c.column << " of " << c.grid;
    }
    // No pitch of its own: the job's default, here 12 per inch; 0 returns to the grid of open.
    TextJobSettings s = reportSettings();
    s.defaultCpi = 12;
    TextJob job;
    job.open(s);
    job.setColumns(136);
    job.setColumns(0);
    EXPECT_EQ(job.columns(), 80);
    job.print(3, 80, QStringLiteral("ABCDEF"), {}, {}, TextAlign::Right);
    EXPECT_EQ(job.pages()[0].runs[0].cpi, 12);
    EXPECT_NEAR(job.pages()[0].runs[0].x, 75, 1e-9);
    // Empty texts and lines outside the page are dropped.
    job.print(3, 1, QString());
    job.print(0, 1, QStringLiteral("X"));
    job.print(21, 1, QStringLiteral("X"));
    EXPECT_EQ(job.pages()[0].runs.size(), 1u);
}

// A character beyond the basic plane is one character of the print, one column wide, wherever a
// line is measured or cut: a job's text file, printer bytes, the PDF's texts and a ticket page;
// a half of one cut off before it reached the print is one character too.
TEST(TextJob, ACharacterBeyondTheBasicPlaneIsOneColumn)
{
    const QString rosto = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two code units
    const QChar metade(0xD83D);
    TextJob job;
    job.open(reportSettings());
    job.print(1, 1, QStringLiteral("X") + rosto + QStringLiteral("Y"));
    job.print(2, 78, QStringLiteral("AB") + rosto + QStringLiteral("CD")); // three columns left
    job.print(3, 10, QStringLiteral("A") + rosto, {}, {}, TextAlign::Right);
    job.print(4, 1, QString(metade) + QStringLiteral("Z"));
    job.print(5, 79, QStringLiteral("A") + rosto + rosto);
    job.finish();
    const QList<QByteArray> linhas = TextJobPlainText(job).split('\n');
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(linhas[0], QByteArray("X?Y\r"));
    EXPECT_EQ(linhas[1], QByteArray(77, ' ') + "AB?\r");
    EXPECT_EQ(linhas[2], QByteArray(8, ' ') + "A?\r");
    EXPECT_EQ(linhas[3], QByteArray("?Z\r"));
    EXPECT_EQ(linhas[4], QByteArray(78, ' ') + "A?\r");
    const PagedDocument doc = TextJobDocument(job);
    QStringList textos;
    for (const auto& [texto, onde] : doc.texts(0))
        textos << texto;
    const QString r(QChar::ReplacementCharacter);
    EXPECT_EQ(textos, (QStringList{QStringLiteral("X") + r + QStringLiteral("Y"), QStringLiteral("AB") + r + "CD",
                                   QStringLiteral("A") + r, r + QStringLiteral("Z"), QStringLiteral("A") + r + r}));
    // Where they print: within the form, a column a character.
    ASSERT_EQ(job.pages()[0].runs.size(), 5u);
    EXPECT_NEAR(TextJobRunInches(job, 0, job.pages()[0].runs[1]).width(), 0.3, 1e-9);
    EXPECT_NEAR(TextJobRunInches(job, 0, job.pages()[0].runs[4]).width(), 0.2, 1e-9);
    EXPECT_TRUE(TextJobEscp(job).contains("X?Y"));

    TextPage page(10, 80, 6);
    page.print(1, 78, QStringLiteral("AB") + rosto + QStringLiteral("CD"));
    page.print(2, 1, QStringLiteral("X") + rosto + QStringLiteral("Y"));
    ASSERT_EQ(page.items().size(), 2u);
    EXPECT_EQ(page.items()[0].text, QStringLiteral("AB") + r);
    EXPECT_EQ(page.items()[1].text, QStringLiteral("X") + r + QStringLiteral("Y"));
}

// A text prepared ahead and placed on its line is the run print makes of it; the texts only
// print can place are refused: changed when kept, an "&" whose width depends on the page, outside
// the form, empty.
TEST(TextJob, APreparedTextIsPlacedAsPrintPlacesIt)
{
    const struct {
        int column;
        const char* text;
        TextJobStyle style;
        QColor color;
        TextAlign align;
        bool prepared;
    } cases[] = {
        {1, "DEZ", {}, {}, TextAlign::Left, true},
        {10, "DOZE CPI", pitch(12, true), {}, TextAlign::Left, true},
        {30, "VINTE CPI", pitch(20, false, true), QColor(Qt::red), TextAlign::Left, true},
        {78, "1.234,50", {}, {}, TextAlign::Right, true},
        {4, "RECORTADO", {}, {}, TextAlign::Right, true},
        {40, "CENTRO", pitch(10, true, false, true), {}, TextAlign::Center, true},
        {1, "&PAGE& A ESQUERDA", {}, {}, TextAlign::Left, true},
        {80, "Pág. &PAGE&", {}, {}, TextAlign::Right, false},
        {3, "Conceição", {}, {}, TextAlign::Left, true},
        {1, "TAB\tAQUI", {}, {}, TextAlign::Left, false},
        {81, "FORA", {}, {}, TextAlign::Left, false},
        {1, "", {}, {}, TextAlign::Left, false},
    };
    TextJob printed, placed;
    printed.open(reportSettings());
    placed.open(reportSettings());
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        printed.print(5, c.column, text, c.style, c.color, c.align);
        TextRun run;
        const bool ok =
            TextJob::prepare(placed.settings(), placed.columns(), c.column, text, c.style, c.color, c.align, run);
        EXPECT_EQ(ok, c.prepared) << c.text;
        if (ok)
            placed.place(5, run);
        else
            placed.print(5, c.column, text, c.style, c.color, c.align);
    }
    // What falls outside the page's lines is dropped either way.
    TextRun run;
    ASSERT_TRUE(TextJob::prepare(placed.settings(), placed.columns(), 1, u"X", {}, {}, TextAlign::Left, run));
    placed.place(0, run);
    placed.place(21, run);
    printed.finish();
    placed.finish();
    ASSERT_FALSE(printed.pages().empty());
    ASSERT_FALSE(placed.pages().empty());
    const auto& a = printed.pages()[0].runs;
    const auto& b = placed.pages()[0].runs;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].x, b[i].x) << a[i].text.toString().toStdString();
        EXPECT_EQ(a[i].line, b[i].line);
        EXPECT_EQ(a[i].cpi, b[i].cpi);
        EXPECT_EQ(a[i].rgba, b[i].rgba);
        EXPECT_EQ(a[i].hasColor, b[i].hasColor);
        EXPECT_EQ(
            std::tuple(a[i].style.bold, a[i].style.italic, a[i].style.expanded, a[i].style.hasPitch, a[i].style.cpi),
            std::tuple(b[i].style.bold, b[i].style.italic, b[i].style.expanded, b[i].style.hasPitch, b[i].style.cpi));
    }
    EXPECT_EQ(TextJobPlainText(printed), TextJobPlainText(placed));
    EXPECT_EQ(TextJobEscp(printed), TextJobEscp(placed));
}

TEST(TextJob, OpensPagesFinishesAndAborts)
{
    TextJob job;
    std::vector<int> raised;
    job.onNewPage = [&](int page) { raised.push_back(page); };
    job.setClock(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    TextJobSettings s = reportSettings();
    s.title = QStringLiteral("Balanço");
    job.open(s);
    job.print(1, 1, QStringLiteral("&TITULO& &PAGE& &DATA& &HORA& &page&"));
    job.newPage();
    EXPECT_EQ(raised, (std::vector<int>{1, 2}));
    EXPECT_EQ(job.pageNumber(), 2);
    ASSERT_FALSE(job.pages().empty());
    ASSERT_FALSE(job.pages()[0].runs.empty());
    const TextRun& run = job.pages()[0].runs[0];
    EXPECT_EQ(run.text, QStringLiteral("&TITULO& &PAGE& &DATA& &HORA& &page&"));
    EXPECT_EQ(job.expanded(run, 7), QStringLiteral("Balanço 7 31/12/2026 23:59 &page&"));

    // After finish the pages stay and nothing more is placed.
    job.finish();
    EXPECT_FALSE(job.isOpen());
    job.newPage();
    job.print(1, 1, QStringLiteral("DEPOIS"));
    EXPECT_EQ(raised.size(), 2u);
    ASSERT_EQ(job.pages().size(), 2u);
    EXPECT_TRUE(job.pages()[1].runs.empty());

    // Aborted: no pages, and no output takes it.
    job.abort();
    EXPECT_TRUE(job.aborted());
    EXPECT_TRUE(job.pages().empty());
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(TextJobSaveText(job, dir.filePath(QStringLiteral("a.txt")), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(TextJobSavePdf(job, dir.filePath(QStringLiteral("a.pdf")), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.pdf"))));

    // Open again: a new job.
    job.open(s);
    EXPECT_FALSE(job.aborted());
    EXPECT_EQ(job.pages().size(), 1u);
}

TEST(TextJob, TheReportAsTextFileAndPrinterBytes)
{
    // The printer prints the accents of its character table, or none when the job's print
    // wants them left out there; the text file never has them.
    const TextJob job = report();
    const struct {
        const char* golden;
        QByteArray bytes;
    } outputs[] = {
        {"textjob_relatorio.txt", TextJobPlainText(job)},
        {"textjob_relatorio.escp", TextJobEscp(job)},
        {"textjob_relatorio_sem_acentos.escp", TextJobEscp(report(false))},
    };
    for (const auto& o : outputs) {
        const QString name = QString::fromLatin1(o.golden);
        const QString actual = QDir::temp().filePath(name);
        if (o.bytes != readAll(goldenDir() + name)) {
            QFile out(actual);
            if (out.open(QIODevice::WriteOnly))
                out.write(o.bytes);
        }
        EXPECT_EQ(o.bytes, readAll(goldenDir() + name)) << "actual bytes in " << actual.toStdString();
    }

    // The text file written aside replaces the old one whole, a longer one too, and saved
    // again replaces itself.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("relatorio.txt"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'x'));
    }
    QString error;
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(TextJobSaveText(job, file, error)) << error.toStdString();
        EXPECT_EQ(readAll(file), TextJobPlainText(job));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("relatorio.txt")});
}

TEST(TextJob, ALongJobsTextFileKeepsItsPagesInOrder)
{
    // Long jobs are written in pieces of pages worked out apart: every page in its place, with
    // its own page number, and the file the same as the bytes.
    TextJobSettings s;
    s.lines = 4;
    s.columns = 40;
    TextJob job;
    job.open(s);
    const int pages = 301;
    QByteArray expected;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) {
            job.newPage();
            expected += '\f';
        }
        job.print(1, 1, QStringLiteral("PAGINA %1").arg(page));
        job.print(3, 5, QStringLiteral("&PAGE&"));
        expected += "PAGINA " + QByteArray::number(page) + "\r\n\r\n    " + QByteArray::number(page) + "\r\n\r\n";
    }
    job.finish();
    EXPECT_EQ(TextJobPlainText(job), expected);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("longo.txt"));
    QString error;
    ASSERT_TRUE(TextJobSaveText(job, file, error)) << error.toStdString();
    EXPECT_EQ(readAll(file), expected);
}
// What a finished job leaves is taken by the jobs after it: each of them holds its own texts only,
// two at once apart, a text longer than a block among them, and a job moved away keeps its pages
// from what the job it left is given next.
TEST(TextJob, TheNextJobsTakeWhatOneLeftAndKeepTheirOwnTexts)
{
    TextJobSettings s;
    s.lines = 20;
    s.columns = 132;
    const auto fill = [&](TextJob& job, const QString& tag, int pages) {
        job.open(s);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                job.newPage();
            for (int line = 1; line <= 20; ++line)
                job.print(line, 1, QStringLiteral("%1 %2 %3 ").arg(tag).arg(page).arg(line).repeated(6));
        }
        // Longer than a block of the store.
        job.print(1, 1, tag.repeated(40000 / int(tag.size())));
        job.finish();
    };
    const auto expect = [](const TextJob& job, const QString& tag, int pages) {
        ASSERT_EQ(int(job.pages().size()), pages) << tag.toStdString();
        for (int page = 1; page <= pages; ++page) {
            const auto& runs = job.pages()[std::size_t(page - 1)].runs;
            ASSERT_EQ(runs.size(), page == pages ? 21u : 20u) << tag.toStdString() << " " << page;
            for (int line = 1; line <= 20; ++line)
                EXPECT_EQ(runs[std::size_t(line - 1)].text,
                          QStringLiteral("%1 %2 %3 ").arg(tag).arg(page).arg(line).repeated(6));
        }
        EXPECT_EQ(job.pages().back().runs.back().text, tag.repeated(40000 / int(tag.size())));
    };
    {
        TextJob first;
        fill(first, QStringLiteral("PRIMEIRO"), 120);
    }
    TextJob a;
    TextJob b;
    fill(a, QStringLiteral("A"), 7);
    fill(b, QStringLiteral("BETA"), 90);
    expect(a, QStringLiteral("A"), 7);
    expect(b, QStringLiteral("BETA"), 90);

    TextJob moved(std::move(b));
    b.open(s);
    b.print(1, 1, QStringLiteral("DEPOIS"));
    TextJob other;
    other = std::move(a);
    fill(a, QStringLiteral("GAMA"), 3);
    expect(moved, QStringLiteral("BETA"), 90);
    expect(other, QStringLiteral("A"), 7);
    expect(a, QStringLiteral("GAMA"), 3);
    ASSERT_EQ(b.pages().size(), 1u);
    EXPECT_EQ(b.pages()[0].runs.size(), 1u);
}

TEST(TextJob, EachCharacterIsDrawnInItsPitchWidth)
{
    const struct {
        TextJobStyle style;
        int chars;
    } cases[] = {{pitch(10), 20}, {pitch(17), 30}, {pitch(12, true, false, true), 8}, {pitch(20, false, true), 40}};
    for (const auto& c : cases) {
        TextJob job;
        job.open(reportSettings());
        job.print(3, 11, QString(c.chars, QLatin1Char('M')), c.style);
        const double dpi = 100;
        const QSizeF paper = TextJobPageInches(job.settings());
        QImage image(int(paper.width() * dpi), int(paper.height() * dpi), QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        TextJobPaint(job, 0, painter, dpi);
        painter.end();
        // The dark pixels of line 3 span the run's place.
        int left = image.width();
        int right = -1;
        for (int y = int(2 * dpi / 6); y < int(3 * dpi / 6); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_FALSE(job.pages().empty());
        ASSERT_FALSE(job.pages()[0].runs.empty());
        const QRectF place = TextJobRunInches(job, 0, job.pages()[0].runs[0]);
        EXPECT_NEAR(place.left(), TextJobLeftMargin + 1.0, 1e-9);
        EXPECT_NEAR(left, place.left() * dpi, 3) << c.style.cpi;
        EXPECT_NEAR(right, place.right() * dpi, 3 + place.width() * dpi * 0.02) << c.style.cpi;
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)); // the paper is white
    }
}

TEST(TextJob, PdfFilesHaveAPagePerJobPageOfTheFormsSize)
{
    const struct {
        int formColumns;
        int lines;
        int lpi;
        const char* mediaBox;
    } forms[] = {{80, 20, 6, "0 0 612 240"}, {132, 66, 8, "0 0 1071 594"}};
    QTemporaryDir dir;
    for (const auto& f : forms) {
        TextJob job;
        TextJobSettings s = reportSettings();
        s.formColumns = f.formColumns;
        s.columns = f.formColumns;
        s.lines = f.lines;
        s.linesPerInch = f.lpi;
        job.open(s);
        job.print(1, 1, QStringLiteral("PRIMEIRA"));
        job.box(2, 1, f.formColumns, 5, true);
        job.newPage();
        job.print(f.lines, f.formColumns, QStringLiteral("SEGUNDA"), {}, QColor(Qt::blue), TextAlign::Right);
        job.newPage();
        job.finish();
        // Saved, and drawn through the printer path into a PDF named as the printer.
        const QString saved = dir.filePath(QStringLiteral("salvo%1.pdf").arg(f.formColumns));
        const QString printed = dir.filePath(QStringLiteral("impresso%1.pdf").arg(f.formColumns));
        QString error;
        ASSERT_TRUE(TextJobSavePdf(job, saved, error)) << error.toStdString();
        ASSERT_TRUE(TextJobPrint(job, printed, false, error)) << error.toStdString();
        for (const QString& file : {saved, printed}) {
            const QByteArray bytes = readAll(file);
            ASSERT_TRUE(bytes.startsWith("%PDF-")) << file.toStdString();
            const PdfPages pages = pdfPages(bytes);
            EXPECT_EQ(pages.count, 3) << file.toStdString();
            EXPECT_EQ(pages.mediaBoxes, QStringList(3, QString::fromLatin1(f.mediaBox))) << file.toStdString();
        }
    }
    // Only the finished files are left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// A disk that takes only part of a print to a file (text, PDF, the printer path into a PDF, the
// printer's bytes): refused in words, the earlier file whole under its name and nothing beside it.
TEST(TextJob, ADiskThatTakesOnlyPartOfAPrintToFileKeepsTheFormerFile)
{
    TextJob job;
    job.open(reportSettings());
    for (int page = 0; page < 4; ++page) {
        if (page > 0)
            job.newPage();
        for (int line = 1; line <= 20; ++line)
            job.print(line, 1,
                      QStringLiteral("LINHA %1 DA PÁGINA %2 ").arg(line).arg(page + 1).leftJustified(70, u'.'));
    }
    job.finish();
    const std::pair<const char*, std::function<bool(const QString&, QString&)>> saidas[] = {
        {"texto.txt", [&](const QString& f, QString& e) { return TextJobSaveText(job, f, e); }},
        {"salvo.pdf", [&](const QString& f, QString& e) { return TextJobSavePdf(job, f, e); }},
        {"impresso.pdf", [&](const QString& f, QString& e) { return TextJobPrint(job, f, false, e); }},
        {"saida.prn", [&](const QString& f, QString& e) { return TextJobPrint(job, f, true, e); }},
    };
    for (const auto& [nome, imprimir] : saidas) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QLatin1String(nome));
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        for (const qint64 limite : KyFileSizeLimits) {
            SCOPED_TRACE(std::string(nome) + " " + std::to_string(limite));
            QString erro;
            bool feito = false;
            {
                KyFileSizeLimit limitado(limite);
                feito = imprimir(file, erro);
            }
            EXPECT_FALSE(feito);
            EXPECT_FALSE(erro.isEmpty());
            EXPECT_FALSE(erro.contains(QStringLiteral("Unknown error"))) << erro.toStdString();
            EXPECT_EQ(readAll(file), QByteArray("anterior"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(nome)});
        }
    }
}

TEST(TextJob, RawPrintingSendsThePrinterBytesTitled)
{
    const TextJob job = report();
    QTemporaryDir dir;
    QString error;
    const QString file = dir.filePath(QStringLiteral("saida.prn"));
    ASSERT_TRUE(TextJobPrint(job, file, true, error)) << error.toStdString();
    EXPECT_EQ(readAll(file), TextJobEscp(job));

    const QString command = dir.filePath(QStringLiteral("lp"));
    QFile script(command);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/job'\n").arg(dir.path()).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    qputenv("KY_RAW_PRINT_COMMAND", command.toLocal8Bit());
    EXPECT_TRUE(TextJobPrint(job, QStringLiteral("matricial-adm"), true, error)) << error.toStdString();
    qunsetenv("KY_RAW_PRINT_COMMAND");
    EXPECT_EQ(QString::fromUtf8(readAll(dir.filePath(QStringLiteral("args")))),
              QStringLiteral("-d matricial-adm -o raw -t Relatório de Vendas\n"));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("job"))), TextJobEscp(job));

    // Drawn through a driver: a printer the system does not have says so.
    error.clear();
    EXPECT_FALSE(TextJobPrint(job, QStringLiteral("nao-instalada-xyz"), false, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextJob, ThePreviewPagesFindsAndPrintsToPdf)
{
    const TextJob job = report();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("visualizado.pdf"));
    TextPreviewOptions options;
    options.caption = QStringLiteral("QBX -  Visualização de Relatórios");
    options.setupCaption = QStringLiteral("Configurar impressora");
    options.rawPrinter = [](const QString&) { return true; };
    options.pdfFileName = [&] { return pdf; };

    bool checked = false;
    QTimer::singleShot(0, [&] {
        QDialog* dlg = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("TextJobPreview") && w->isVisible())
                dlg = qobject_cast<QDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        auto finish = qScopeGuard([&] { closeIfOpen(*dlg); });
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("QBX -  Visualização de Relatórios"));
        auto* page = dlg->findChild<QLabel*>(QStringLiteral("lblPagina"));
        auto* found = dlg->findChild<QLabel*>(QStringLiteral("lblLocalizar"));
        auto* find = dlg->findChild<QLineEdit*>(QStringLiteral("edtLocalizar"));
        ASSERT_TRUE(page && found && find);
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("cboZoom"))->currentText(), QStringLiteral("100%"));
        EXPECT_EQ(page->text(), QStringLiteral("Página 1 de 2"));
        dlg->findChild<QToolButton*>(QStringLiteral("btnProxima"))->click();
        EXPECT_EQ(page->text(), QStringLiteral("Página 2 de 2"));
        dlg->findChild<QToolButton*>(QStringLiteral("btnPrimeira"))->click();
        EXPECT_EQ(page->text(), QStringLiteral("Página 1 de 2"));

        // Found on a later page, whatever the case; then nothing further.
        find->setText(QStringLiteral("total"));
        dlg->findChild<QToolButton*>(QStringLiteral("btnLocalizar"))->click();
        EXPECT_EQ(page->text(), QStringLiteral("Página 2 de 2"));
        EXPECT_TRUE(found->text().isEmpty());
        dlg->findChild<QToolButton*>(QStringLiteral("btnLocalizar"))->click();
        EXPECT_EQ(found->text(), QStringLiteral("Texto não encontrado."));
        dlg->grab();

        // Zoom: twice the width at 200%, the paper within the window at the page's width.
        auto* zoom = dlg->findChild<QComboBox*>(QStringLiteral("cboZoom"));
        auto* scroll = dlg->findChild<QScrollArea*>();
        const int normal = scroll->widget()->width();
        zoom->setCurrentText(QStringLiteral("200%"));
        EXPECT_NEAR(scroll->widget()->width(), 2 * normal, 30);
        zoom->setCurrentText(QStringLiteral("Largura da página"));
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
        EXPECT_GE(scroll->widget()->width(), scroll->viewport()->width() - 2);

        // Printing to a PDF file through the print window.
        QTimer::singleShot(0, [&] {
            QDialog* print = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("TextJobPrintDialog") && w->isVisible())
                    print = qobject_cast<QDialog*>(w);
            ASSERT_NE(print, nullptr);
            auto done = qScopeGuard([&] { closeIfOpen(*print); });
            auto* list = print->findChild<QListWidget*>(QStringLiteral("lstImpressoras"));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), TextPrinterNames().size() + 1);
            list->setCurrentRow(list->count() - 1);
            EXPECT_EQ(list->currentItem()->text(), QStringLiteral("PDF (arquivo)"));
            print->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            EXPECT_FALSE(print->isVisible());
        });
        dlg->findChild<QToolButton*>(QStringLiteral("btnImprimir"))->click();
        EXPECT_EQ(pdfPages(readAll(pdf)).count, 2);
        checked = true;
    });
    ShowTextJobPreview(job, options);
    EXPECT_TRUE(checked);
}
