// The file generation wizard offscreen: its checks in order, the preview of each layout with the
// card number masked, Cancel at the folder, the file named by the company and written byte for
// byte, and a period without rows refused twice without asking for a folder.

#include "KyCancelarNoServidor.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyStdCtrls.h"
#include "KyExtCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uGerarArquivoBilheteriaGlobus.h"

#include <QDir>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kyforms::Erro;

namespace assistenteTeste {

// Each test starts from a freshly filled database with one company, one agency and two tickets of
// different types, so that each layout of the wizard finds exactly one row. The helpers drive the
// wizard through its page changes and answer the folder dialog.
class AssistenteGlobus : public ::testing::Test {
protected:
    void SetUp() override
    {
        kyforms::DmDeTeste();
        // The rows below have fixed ids, so without the reset the second test would collide with
        // those of the first.
        KyTestDb::instance().reset();
        kyforms::Direito("actNaoRestringirSetor", true);
        // Ticket 9721, of type '01', is tied through sale 9730 to card payment 9740, which gives
        // the preview its card number. Ticket 9722, of type '25', has no sale and is the row of
        // the other layout.
        for (const char* s : {
                 "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (9701, 'Juridica', 'VIAÇÃO TESTE "
                 "LTDA',"
                 " 'VIAÇÃO TESTE', 1)",
                 "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9701, '00001')",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (9710, '0010', 'AGÊNCIA CENTRAL')",
                 "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, Venda, Hora, "
                 "TipoBilh,"
                 " Tarifa, SitBilh) VALUES (9721, '00001', '00001', 'BPE', '1', '0000000301', '0010', '2026-03-10',"
                 " '09:00', '01', 40.00, 'N'), (9722, '00001', '00001', 'BPE', '1', '0000000302', '0010',"
                 " '2026-03-10', '09:00', '25', 7.00, 'N')",
                 "INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (9730, 'Passagem', 1)",
                 "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (9730, 9721)",
                 "INSERT INTO AcertoTEF (Id, NumeroCartao, TipoCartao, QtdParcela, Valor) VALUES"
                 " (9740, '5500 0000 0000 4321', 1, 1, 40.00)",
                 "INSERT INTO VendaAcertoTEF (Venda_Id, AcertoTEF_Id) VALUES (9730, 9740)",
             })
            KyExecSQL(DM->Connection, QString::fromUtf8(s));
    }
    // The wizard's function gives back the window already open, so one left over would carry its
    // typed values into the next test.
    void TearDown() override { kyforms::LiberarForms(); }

    static void Periodo(TFGerarArquivoBilheteriaGlobus* f, QDate De, QDate Ate)
    {
        f->edtDataInicial->setDate(TDateTime::fromQDate(De));
        f->edtDataFinal->setDate(TDateTime::fromQDate(Ate));
    }
    // Changes the page directly, so the checks and the query run inside the call. The answer is
    // nullopt when nothing was raised, the message when something was, and "(abort)" when the user
    // cancelled.
    static std::optional<QString> Avancar(TFGerarArquivoBilheteriaGlobus* f)
    {
        return Erro([f] { f->Assistente->setActivePage(f->pagDemo); });
    }
    // The folder dialog answered with a folder, or cancelled when Pasta is empty.
    static void Pasta(const QString& Pasta)
    {
        // Has to be set up before the action that opens the dialog, because that action does not
        // return until the dialog closes. Pasta is captured by value since the answer runs after
        // this function has returned.
        whenModal([Pasta](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (Pasta.isEmpty()) {
                d->reject();
                return;
            }
            d->findChild<QLineEdit*>(QStringLiteral("edtNome"))->setText(Pasta);
            for (auto* b : d->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    b->click();
                    break;
                }
            // If the default button did not close the dialog, it is closed here, so a refused
            // folder fails the test instead of leaving it waiting in the dialog.
            closeIfOpen(*d);
        });
    }
};

TEST_F(AssistenteGlobus, ChecksInOrderThenPreviewsEachLayout)
{
    TFGerarArquivoBilheteriaGlobus* f = ExibirGerarArquivoBilheteriaGlobus();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Geração de arquivos da bilheteria"));
    // A second call gives the same window while the first is open.
    EXPECT_EQ(ExibirGerarArquivoBilheteriaGlobus(), f);
    EXPECT_EQ(f->edtDataInicial->Date().toQDate(), QDate::currentDate());
    EXPECT_EQ(Avancar(f), QStringLiteral("O campo 'Empresa' não pode ficar em branco."));
    f->edtEmpresa_Codigo->setText(QStringLiteral("2"));
    // The typed "2" is filled with zeros to five digits before the look-up, and the message shows
    // the filled code. The agency below is filled to four: "99" becomes "0099".
    EXPECT_EQ(Avancar(f), QStringLiteral("Empresa não cadastrada ou indisponível: 00002"));
    f->edtEmpresa_Codigo->setText(QStringLiteral("1"));
    f->edtAgencia_Codigo->setText(QStringLiteral("99"));
    EXPECT_EQ(Avancar(f), QStringLiteral("Agência não cadastrada ou indisponível: 0099"));
    // The agency is optional, but an unknown one would stop the advance before the dates are
    // checked, so it is cleared first.
    f->edtAgencia_Codigo->setText(QString());
    f->edtDataInicial->setDate(TDateTime());
    EXPECT_EQ(Avancar(f), QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    Periodo(f, QDate(2026, 3, 31), QDate(2026, 3, 1));
    EXPECT_EQ(Avancar(f), QStringLiteral("Período inválido."));
    // None of the refusals above moved the wizard off its first page.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    Periodo(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(Avancar(f), std::nullopt);
    EXPECT_EQ(f->edtEmpresa_Codigo->Text(), QStringLiteral("00001"));
    ASSERT_EQ(f->cdsDados->RecordCount(), 1);
    // Masking belongs to the displayed text only: AsString still gives the whole number, which the
    // file needs.
    Field& cartao = f->cdsDados->FieldByName("NumeroCartao");
    EXPECT_EQ(cartao.AsString(), QStringLiteral("5500 0000 0000 4321"));
    EXPECT_EQ(cartao.DisplayText(), QStringLiteral("**** **** **** 4321"));

    // Back, the other layout, forward again: the other row.
    f->Assistente->setActivePage(f->pagMestre);
    f->rdgTipo->setItemIndex(1);
    ASSERT_EQ(Avancar(f), std::nullopt);
    ASSERT_EQ(f->cdsDados->RecordCount(), 1);
    EXPECT_EQ(f->cdsDados->FieldByName("CodigoReceitaDespesa").AsInteger(), 137);
    f->navPassagemDetalhesClick(); // the other layout: nothing
}

TEST_F(AssistenteGlobus, GeneratesTheFileOrStopsAtCancelOrOnNoRows)
{
    TFGerarArquivoBilheteriaGlobus* f = ExibirGerarArquivoBilheteriaGlobus();
    f->edtEmpresa_Codigo->setText(QStringLiteral("1"));
    Periodo(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(Avancar(f), std::nullopt);
    QTemporaryDir dir;
    {
        // Answers Yes to each message and keeps its text. The braces give each attempt its own
        // list, so the counts below start from zero.
        kyforms::Mensagens m(mrYes);
        Pasta(QString());
        EXPECT_EQ(Erro([f] { f->pagDemoFinishButtonClick(); }), std::nullopt);
        EXPECT_EQ(m.textos, (QStringList{"Deseja gerar o arquivo agora?"})) << "Cancel at the folder: no message";
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
    {
        kyforms::Mensagens m(mrYes);
        Pasta(dir.path());
        EXPECT_EQ(Erro([f] { f->pagDemoFinishButtonClick(); }), std::nullopt);
        const QStringList arquivos = QDir(dir.path()).entryList(QDir::Files);
        ASSERT_EQ(arquivos.size(), 1);
        EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("00001_"))) << arquivos[0].toStdString();
        EXPECT_TRUE(arquivos[0].endsWith(QStringLiteral("_Bilheteria.txt")));
        QFile arquivo(dir.filePath(arquivos[0]));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QByteArray bytes = arquivo.readAll();
        // One row makes one line of 1671 bytes, plus the CR LF that ends it.
        EXPECT_EQ(bytes.size(), 1671 + 2);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_TRUE(bytes.contains("5500000000004321")) << "the file keeps the card number whole";
        ASSERT_EQ(m.textos.size(), 2);
        EXPECT_EQ(m.textos[1], QStringLiteral("Arquivo gravado com sucesso.\r") + dir.filePath(arquivos[0])
                                   + QStringLiteral("\r\r1 registro(s) exportado(s)."));
        EXPECT_EQ(f->dtsDados->DataSet(), f->cdsDados) << "the grid attached again";
    }
    // A period without rows: an empty preview, then the refusal twice and no folder asked.
    f->Assistente->setActivePage(f->pagMestre);
    Periodo(f, QDate(2025, 1, 1), QDate(2025, 1, 31));
    // A period without rows is not refused here: the empty preview opens, and the refusal comes
    // only when the file is asked for.
    ASSERT_EQ(Avancar(f), std::nullopt);
    EXPECT_EQ(f->cdsDados->RecordCount(), 0);
    f->navPassagemDetalhesClick(); // an empty preview: nothing
    kyforms::Mensagens m(mrYes);
    // The refusal comes out twice: as the text of the error raised here, and as the second message
    // kept in m. No folder answer has been set up, because the dialog must not open.
    EXPECT_EQ(Erro([f] { f->pagDemoFinishButtonClick(); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    EXPECT_EQ(m.textos,
              (QStringList{"Deseja gerar o arquivo agora?", "Nenhum registro disponível para esta operação."}));
}

TEST_F(AssistenteGlobus, CancelWhileTheServerRunsTheTicketsQueryOrTheFileLooksUpStopsThere)
{
    // The table another workstation holds keeps the statement on the server until Cancel kills
    // it: the tickets query of the preview, then the printer look-up of the file.
    TFGerarArquivoBilheteriaGlobus* f = ExibirGerarArquivoBilheteriaGlobus();
    f->edtEmpresa_Codigo->setText(QStringLiteral("1"));
    Periodo(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Two further connections are needed: a table lock holds back other sessions, not the one that
    // took it, and the wizard's own connection is busy waiting while the statement is looked for
    // and stopped.
    auto dono = KyTestDb::instance().connect();
    auto sonda = KyTestDb::instance().connect();
    // True when neither the wait window nor the progress window is still on screen, so a cancelled
    // operation must have closed its own.
    const auto semEspera = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->objectName() == u"KyWaitDlg" || w->objectName() == u"KyProgressDlg"))
                return false;
        return true;
    };
    {
        dono->ExecuteDirect(QStringLiteral("LOCK TABLES RoDaz.MVDQA50 WRITE"));
        // Set up before the advance, which does not return until the query ends. The table name
        // picks out the statement to wait for.
        KyCancelarNoServidor cancelar(*sonda, DM->ConnectionLeitura, QStringLiteral("MVDQA50"));
        kyforms::Mensagens m(mrYes);
        EXPECT_EQ(Avancar(f), QStringLiteral("(abort)"));
        // Released before the wizard advances again, since that query reads the same table and
        // would wait on the lock.
        dono->ExecuteDirect(QStringLiteral("UNLOCK TABLES"));
        ASSERT_TRUE(cancelar.cancelou());
        EXPECT_EQ(m.textos, QStringList{"Deseja cancelar esta operação?"});
        EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
        EXPECT_TRUE(semEspera());
    }
    ASSERT_EQ(Avancar(f), std::nullopt) << "the same connection runs the query again";
    ASSERT_EQ(f->cdsDados->RecordCount(), 1);
    QTemporaryDir dir;
    // This time the preview is already loaded and the lock holds back a table read while the file
    // is being prepared, so the cancel falls in the generation, not in the page change.
    dono->ExecuteDirect(QStringLiteral("LOCK TABLES GlobusImpressoraFiscal WRITE"));
    KyCancelarNoServidor cancelar(*sonda, DM->ConnectionLeitura, QStringLiteral("GlobusImpressoraFiscal"));
    kyforms::Mensagens m(mrYes);
    EXPECT_EQ(Erro([f] { f->pagDemoFinishButtonClick(); }), QStringLiteral("(abort)"));
    dono->ExecuteDirect(QStringLiteral("UNLOCK TABLES"));
    ASSERT_TRUE(cancelar.cancelou());
    EXPECT_EQ(m.textos, (QStringList{"Deseja gerar o arquivo agora?", "Deseja cancelar esta operação?"}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "no folder asked, no file";
    // A cancel during the generation leaves the preview as it was: same page, grid attached, its
    // row still there.
    EXPECT_EQ(f->Assistente->activePage(), f->pagDemo);
    EXPECT_EQ(f->dtsDados->DataSet(), f->cdsDados);
    EXPECT_EQ(f->cdsDados->RecordCount(), 1);
    EXPECT_TRUE(semEspera());
}

} // namespace assistenteTeste
