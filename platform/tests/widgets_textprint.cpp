#include "OsPrint.h"
#include "TextPrint.h"

#include "KyGuiTest.h"
#include "widgets_support.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    EXPECT_EQ(bytes, golden) << "actual bytes in " << QDir::temp().filePath(QStringLiteral("bilhete.escp")).toStdString();
    // Reset, 1/8 inch lines, a 30-line form, the PC-850 table; a form feed at the end.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b@\x1b" "0\x1b" "C\x1e\x1b(t\x03\x00\x01\x02\x00\x1bt\x01", 17)));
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
    page.print(1, 1, QStringLiteral("A\x1b" "E\fB"));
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
        shown = dlg->objectName() == QStringLiteral("TextPagePreview") && dlg->windowTitle() == QStringLiteral("Bilhete");
        // The page is drawn (nothing to assert on pixels but that it paints without fault).
        dlg->grab();
        closeIfOpen(*dlg);
    });
    ShowTextPagePreview(page, QStringLiteral("Bilhete"));
    EXPECT_TRUE(shown);
}
