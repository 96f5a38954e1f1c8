// The import screen: the folder kept in the workstation's settings, the list of the folder's
// text files with their kinds, and a run that says it is done and unticks the list, or fails and
// keeps the ticks.

#include "DataModule.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uConfigLocal.h"
#include "uImportarDNE.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The data module and its connection are shared by the tests of the suite, while the settings file
// and the base folder belong to one test. SetUp resets the database because its rows would
// otherwise outlive a test.
class ImportarDNE : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The staged sets are cached in a test folder of their own, not in the user's.
        QStandardPaths::setTestModeEnabled(true);
        dm = new TDM;
        SqlConnectionParams p = KyTestDb::instance().params();
        p.characterSet = QStringLiteral("utf8mb4");
        dm->Connection.setParams(p);
        dm->Connection.Connect();
    }
    static void TearDownTestSuite()
    {
        delete dm;
        dm = nullptr;
    }

    void SetUp() override
    {
        // The file name has to be set before the first write, so that DirDNE goes to a settings
        // file of the test's own.
        SetConfigLocalFileName(config.filePath(QStringLiteral("programa.ini")));
        GetConfigLocal().WriteString(QStringLiteral("DirDNE"), pasta.path() + QLatin1Char('/'));
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
            QStringLiteral(
                "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (41, 'PR', 'PARANÁ', 1, 1)"),
        });
        // Two files have a kind, one is a text file without a kind, and one names a kind but has
        // another extension. The list is expected to show the first three.
        escrever("LOG_LOCALIDADE.TXT", "100@PR@Curitiba@80000000@0@M@\n");
        escrever("LOG_FAIXA_LOCALIDADE.TXT", "100@80000000@82999999\n");
        escrever("LEIAME.TXT", "texto\n");
        escrever("LOG_BAIRRO.DAT", "nada\n");
    }

    void escrever(const char* Nome, const char* Conteudo)
    {
        QFile f(pasta.filePath(QString::fromLatin1(Nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Conteudo);
    }

    // "Arquivo name|Tipo|ticked" of every row, in the list's order.
    static QStringList linhas(TFImportarDNE& F)
    {
        // The path is cut to its file name because the temporary folder differs at each run.
        QStringList r;
        for (const TArquivoDNE& a : F.Arquivos())
            r << QFileInfo(a.Arquivo).fileName() + QLatin1Char('|') + a.Tipo + QLatin1Char('|')
                     + (a.Seleciona ? QLatin1Char('X') : QLatin1Char('-'));
        return r;
    }

    int contar(const char* Sql) { return KyScalar(dm->Connection, QString::fromUtf8(Sql)).toInt(); }

    static TDM* dm;
    QTemporaryDir config;
    QTemporaryDir pasta;
};

TDM* ImportarDNE::dm = nullptr;

TEST_F(ImportarDNE, TheScreenListsTheFolderOfTheSettingsAndKeepsANewOne)
{
    RegistrarImportarDNE();
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirImportarDNE")));
    TFImportarDNE* f = ExibirImportarDNE();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Importar Diretório Nacional de Endereços"));
    // LEIAME.TXT is listed and ticked although it has no kind, and LOG_BAIRRO.DAT is absent
    // because of its extension.
    EXPECT_EQ(linhas(*f), QStringList({QStringLiteral("LEIAME.TXT||X"),
                                       QStringLiteral("LOG_FAIXA_LOCALIDADE.TXT|Log_Faixa_Localidade|X"),
                                       QStringLiteral("LOG_LOCALIDADE.TXT|Log_Localidade|X")}));
    EXPECT_EQ(f->grdLista->FindColumn(QStringLiteral("Tipo"))->PickList(), NomesTiposDNE());
    EXPECT_TRUE(f->cdsDNE->FieldByName(QStringLiteral("Arquivo")).ReadOnly());

    f->navNenhum->click();
    EXPECT_EQ(linhas(*f).filter(QStringLiteral("|X")).size(), 0);
    f->navTodos->click();
    // Three ticks again: the button also marks the file without a kind.
    EXPECT_EQ(linhas(*f).filter(QStringLiteral("|X")).size(), 3);

    // Another folder typed and left is the next opening's.
    QTemporaryDir outra;
    f->edtCaminho->setText(outra.path());
    // Setting the text from code does not count as the user leaving the field, so the validation
    // is called explicitly before the list is refreshed.
    f->edtCaminho->Validate();
    f->btnListar->click();
    // The new folder is empty, so an empty list shows that the screen dropped the rows of the
    // previous one.
    EXPECT_TRUE(linhas(*f).isEmpty());
    EXPECT_EQ(GetConfigLocal().ReadString(QStringLiteral("DirDNE")), outra.path());
    f->close();
    QApplication::processEvents();
}

TEST_F(ImportarDNE, ARunSaysItIsDoneAndUnticksTheListAFailureKeepsTheTicks)
{
    TFImportarDNE* f = ExibirImportarDNE();
    ASSERT_NE(f, nullptr);
    {
        // Supplies the OK for the message that ends the run and records what was shown. It lives
        // just inside this block, so the failing run further down has no prepared answer.
        KyMessageResponder respostas{mrOk};
        f->AssistenteFinishButtonClick();
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Operação concluída com sucesso."));
    }
    // The join by code 100 shows that the range was attached to the locality imported in the same
    // run.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeFaixaCEP l JOIN Localidade c ON c.Id = l.Localidade_Id "
                     "WHERE c.CodigoDNE = 100"),
              1);
    EXPECT_EQ(linhas(*f).filter(QStringLiteral("|X")).size(), 0);

    // A state the base does not know stops the run, which keeps the list ticked.
    escrever("LOG_LOCALIDADE.TXT", "101@SP@Santos@@0@M@\n");
    // The first run left the rows unticked; listing the folder again brings them back ticked and
    // picks up the rewritten file. SetUp registers just PR, so SP is unknown.
    f->btnListarClick();
    // The failure leaves the handler as an exception, with no success message on the way.
    EXPECT_THROW(f->AssistenteFinishButtonClick(), Exception);
    EXPECT_EQ(linhas(*f).filter(QStringLiteral("|X")).size(), 3);
    // The one locality is Curitiba from the first run; Santos was not added.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Localidade"), 1);
    f->close();
    QApplication::processEvents();
}

} // namespace
