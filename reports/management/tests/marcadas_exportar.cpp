// The ticket lists' "Exportar" (the button of the booked-ticket report, the menu item of its
// regulatory twin) writing the rows whole into the xlsx file chosen, with the success message, and
// the twin's "BP-e" handing the row's consultation link to the desktop, nothing for a row without.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyExtCtrls.h"
#include "uPrincipalRelPassagem.h"
#include "uRelPassagemMarcada.h"
#include "uRelRegulatorioPassagemMarcada.h"
#include "marcadas_apoio.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace marcadasExportar {
namespace {

using kyforms::Erro;
using marcadas::TBilhete;

// Belongs to ticket 1 alone; the tests look for it in the exported workbook and in the link that
// is opened.
const QString SChave = QStringLiteral("41261100000000000100630010000000011000000019");

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, so it must remain a slot taking one QUrl. Because
    // the class is declared in a .cpp file, its moc output is included at the end.
    void open(const QUrl& url) { opened << url; }
};

class Exportar : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    // Two tickets, of which only the first gets an electronic document with an access key; the
    // second is the row without a link. The environment and host parameters return in the link as
    // its tpAmb value and its host.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        marcadas::Lugares();
        marcadas::Bilhetes({TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2", .Tarifa = "30"}});
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'NORMAL')"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('BPeTipoAmbiente', '2'),"
                           " ('BPeHostPR', 'bpe.pr.exemplo'), ('TiposDeBilhetesConferenciaDocumento', '')"),
            QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao) VALUES (1, 'BPe', 1, '2026-11-03')"),
            QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id, ChaveAcesso) SELECT 1, Id, '%1'"
                           " FROM RoDaz.MVDQA50 WHERE Bilhete = LPAD('1', 10, '0')")
                .arg(SChave),
        });
    }
    // Serves both forms, which share these member names. November covers the tickets' default sale
    // date, the 3rd. A refused step ends the loop through the ASSERT, which leaves only this
    // function and not the calling test.
    template <class Form> static void Listar(Form* f)
    {
        f->Principal->edtDataVendaInicial->setAsDate(TDateTime::fromQDate(QDate(2026, 11, 1)));
        f->Principal->edtDataVendaFinal->setAsDate(TDateTime::fromQDate(QDate(2026, 11, 30)));
        while (f->Assistente->activePage() != f->pagPassagem)
            ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    }
    // Runs the command answering the save dialog with the file; its default suffix.
    static QString Salvar(const std::function<void()>& Comando, const QString& Arquivo)
    {
        QString sufixo;
        // The answer has to be arranged before the command runs, because the dialog blocks until
        // it is closed.
        whenModal([&](QWidget* w) {
            auto* salvar = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(salvar, nullptr);
            sufixo = salvar->defaultSuffix();
            salvar->selectFile(Arquivo);
            // accept is protected in QFileDialog, so it is invoked by name.
            QMetaObject::invokeMethod(salvar, "accept");
        });
        EXPECT_EQ(Erro(Comando), std::nullopt);
        kyforms::Processar();
        return sufixo;
    }
    // The text of every part of the workbook.
    static QString Conteudo(const QString& Arquivo)
    {
        QProcess leitor;
        leitor.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                     "sys.stdout.write(''.join(z.read(n).decode('utf-8') for n in z.namelist()))"),
                      Arquivo});
        leitor.waitForFinished(30000);
        return QString::fromUtf8(leitor.readAllStandardOutput());
    }
};

TEST_F(Exportar, BothListsWriteTheirRowsIntoTheChosenWorkbook)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    kyforms::Mensagens msgs;
    TFRelPassagemMarcada* f = ExibirRelPassagemMarcada();
    Listar(f);
    const QString marcadas = pasta.filePath(QStringLiteral("marcadas.xlsx"));
    EXPECT_EQ(Salvar([&] { f->navPassagemExportar->click(); }, marcadas), QStringLiteral("xlsx"));
    EXPECT_TRUE(msgs.textos.contains(QStringLiteral("Operação concluída com sucesso.")))
        << msgs.textos.join(u'|').toStdString();
    QString texto = Conteudo(marcadas);
    EXPECT_TRUE(texto.contains(QLatin1String("0000000001")) && texto.contains(QLatin1String("0000000002")))
        << texto.left(2000).toStdString();
    kyforms::LiberarForms();

    // The collector spans both exports. Without this the first success message would also satisfy
    // the check on the second.
    msgs.textos.clear();
    TFRelRegulatorioPassagemMarcada* r = ExibirRelRegulatorioPassagemMarcada();
    Listar(r);
    const QString regulatorio = pasta.filePath(QStringLiteral("regulatorio.xlsx"));
    EXPECT_EQ(Salvar([&] { r->mniExportar->trigger(); }, regulatorio), QStringLiteral("xlsx"));
    EXPECT_TRUE(msgs.textos.contains(QStringLiteral("Operação concluída com sucesso.")));
    texto = Conteudo(regulatorio);
    EXPECT_TRUE(texto.contains(SChave)) << "the twin's own columns go too";
}

TEST_F(Exportar, BPeOpensTheRowsConsultationLinkOnly)
{
    TFRelRegulatorioPassagemMarcada* r = ExibirRelRegulatorioPassagemMarcada();
    Listar(r);
    ASSERT_EQ(r->cdsPassagem->RecordCount(), 2);
    UrlCatcher catcher;
    // Both schemes are caught, so a link with the wrong one is reported by the scheme check below
    // instead of reaching a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QStringList links;
    // The button is pressed on each row, including the one without a document, so the single
    // address expected below also proves that the other row opened nothing.
    for (r->cdsPassagem->First(); !r->cdsPassagem->Eof(); r->cdsPassagem->Next()) {
        links << r->cdsPassagem->FieldByName("LinkChaveAcessoBPe").AsString();
        r->navPassagemBPe->click();
    }
    // The handlers go before the first ASSERT, which may leave the test early and would otherwise
    // keep them pointing at a destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.opened.size(), 1) << links.join(u'|').toStdString();
    const QUrl& url = catcher.opened.front();
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("bpe.pr.exemplo"));
    EXPECT_TRUE(url.toString().endsWith(QStringLiteral("chBPe=") + SChave + QStringLiteral("&tpAmb=2")))
        << url.toString().toStdString();
    // What was opened is exactly the link shown in the row's own field.
    EXPECT_TRUE(links.contains(url.toString()));
}

} // namespace
} // namespace marcadasExportar

#include "marcadas_exportar.moc"
