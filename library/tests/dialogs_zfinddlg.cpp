/*
 * Exercises the find dialog in three stages: the SELECT text and parameters that BuildSQL makes,
 * the field and configuration rules, and the window itself run on a server database. The server
 * tests share two tables that they only read, while each gets its own connection, settings file
 * and session user. A typical one configures a dialog, opens it through run, drives the widgets in
 * the second lambda, then looks at the copied field values and the remembered choices. The
 * settings file name and the session outlive a single test, so what a test sets there has to be
 * undone before the next one.
 */
#include "Exception.h"
#include "Formats.h"
#include "KyDBGrid.h"
#include "KyIniFile.h"
#include "KyInputDlgForm.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZFindDlg.h"
#include "KyZQuery.h"
#include "Params.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ValueDlgTest.h"
#include "KyTestUtil.h"

#include <functional>
#include <memory>
#include <vector>

using namespace valuedlg;

namespace {

// Every test keeps its remembered choices in a file of its own.
class FindFile {
public:
    // The member directory is built before this body runs, so its path is ready here. Only the
    // name is set; no file is created, which lets a test check that a refused Execute left none
    // behind.
    FindFile() { SetKyZFindSettingsFileName(m_dir.filePath(QStringLiteral("retaguarda.find"))); }
    // The destructor body runs before m_dir is destroyed, so the name is withdrawn while the
    // directory still exists and no later test is pointed at a deleted one.
    ~FindFile() { SetKyZFindSettingsFileName(QString()); }
    QString path() const { return m_dir.filePath(QStringLiteral("retaguarda.find")); }

private:
    QTemporaryDir m_dir;
};

// The columns of the person search used across the cases.
void addPessoaFields(TKyZFindDlg& dlg)
{
    // The order of the AddField calls is the order of the columns in the SELECT list, and the
    // expected statements below depend on it.
    dlg.setTableName(QStringLiteral("Pessoa"));
    dlg.AddField({.Campo = "Id", .Tipo = ftInteger, .Rotulo = "Id", .Origem = "Pessoa.Id"});
    dlg.AddField({.Campo = "Nome", .Tipo = ftString, .Rotulo = "Nome", .Largura = 30, .Origem = "Pessoa.Nome"});
    dlg.AddField({.Campo = "Valor",
                  .Tipo = ftCurrency,
                  .Rotulo = "Valor",
                  .Formato = "#,##0.00",
                  .Largura = 10,
                  .Origem = "Pessoa.Valor"});
    // Campo differs from the last part of Origem here, so the statement needs an alias:
    // Cidade.Nome AS Cidade_Nome. Pessoa.Nome with Campo Nome goes in without one. The column also
    // needs a join on Cidade, which this helper leaves to the caller.
    dlg.AddField(
        {.Campo = "Cidade_Nome", .Tipo = ftString, .Rotulo = "Cidade", .Largura = 20, .Origem = "Cidade.Nome"});
}

// ---- The statement ----

TEST(ZFindDlgSQL, ContainingWordsBindsOneParameterPerWord)
{
    TKyZFindDlg dlg;
    addPessoaFields(dlg);
    Params params;
    // The lookup is given in lower case on purpose, as field names match without regard to case.
    // The doubled blank and the trailing one must not yield empty words: an empty word would
    // become the pattern %% and a fourth parameter.
    const QString sql = dlg.BuildSQL(dlg.FieldByName(QStringLiteral("nome")), fcContainingWords,
                                     QStringLiteral("JOSE  DA SILVA "), params);
    EXPECT_EQ(sql, QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Pessoa.Valor, Cidade.Nome AS Cidade_Nome FROM Pessoa"
                                  " WHERE Pessoa.Nome LIKE :p0 AND Pessoa.Nome LIKE :p1 AND Pessoa.Nome LIKE :p2"
                                  " ORDER BY Pessoa.Nome"));
    ASSERT_EQ(params.Count(), 3);
    EXPECT_EQ(params[0].Name(), QStringLiteral("p0"));
    EXPECT_EQ(params[0].AsString(), QStringLiteral("%JOSE%"));
    EXPECT_EQ(params[1].AsString(), QStringLiteral("%DA%"));
    EXPECT_EQ(params[2].AsString(), QStringLiteral("%SILVA%"));
    EXPECT_EQ(params[2].DataType(), ftString);

    // A typed wildcard is a character like any other among the words.
    dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Nome")), fcContainingWords, QStringLiteral("10%_ a\\b"), params);
    // The same Params object went through the previous call with three entries. Two now means that
    // BuildSQL empties it first instead of appending.
    ASSERT_EQ(params.Count(), 2);
    // Without the escapes, 10%_ would act as a pattern and match more than was typed. Each
    // wildcard gets a backslash in front, and then the word is wrapped in the two % signs that
    // mean containing.
    EXPECT_EQ(params[0].AsString(), QStringLiteral("%10\\%\\_%"));
    EXPECT_EQ(params[1].AsString(), QStringLiteral("%a\\\\b%"));

    // Blanks only: no word, no condition.
    EXPECT_EQ(dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Nome")), fcContainingWords, QStringLiteral("   "), params),
              QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Pessoa.Valor, Cidade.Nome AS Cidade_Nome FROM Pessoa"
                             " ORDER BY Pessoa.Nome"));
    EXPECT_EQ(params.Count(), 0);
}

// Runs one table of cases through BuildSQL, always on the column Nome, to pin down which clauses
// appear, in which order, and how the text is turned into the parameter's value.
TEST(ZFindDlgSQL, ClausesAndValues)
{
    const QString columns =
        QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Pessoa.Valor, Cidade.Nome AS Cidade_Nome FROM Pessoa");
    const struct {
        const char* name;
        // Alone, the filter follows WHERE as it is. Next to a condition it is put in parentheses,
        // because AND binds tighter than OR: without them, Ativo = 1 OR Id = 2 AND Nome LIKE :p0
        // would let active rows through whatever their name.
        QString filter;
        // Each join is followed by a line break, the last one included, and a blank comes before
        // the first. The expected text is compared character by character, so this spacing counts.
        QStringList joins;
        QString groupBy;
        // When empty, the statement is ordered by the source of the chosen column, here
        // Pessoa.Nome; otherwise this text replaces it.
        QString order;
        TKyZFindComp comp;
        QString text;
        QString sql;
        QString value;
    } cases[] = {
        {"empty text, no filter", {}, {}, {}, {}, fcEqual, {}, columns + " ORDER BY Pessoa.Nome", {}},
        {"filter only",
         "Pessoa.Ativo = 1",
         {},
         {},
         {},
         fcContaining,
         {},
         columns + " WHERE Pessoa.Ativo = 1 ORDER BY Pessoa.Nome",
         {}},
        {"condition only",
         {},
         {},
         {},
         {},
         fcStartingWith,
         "Jo%",
         columns + " WHERE Pessoa.Nome LIKE :p0 ORDER BY Pessoa.Nome",
         "Jo%%"},
        {"a backslash doubled, wildcards kept",
         {},
         {},
         {},
         {},
         fcContaining,
         "a\\_b",
         columns + " WHERE Pessoa.Nome LIKE :p0 ORDER BY Pessoa.Nome",
         "%a\\\\_b%"},
        {"filter first, kept whole",
         "Pessoa.Ativo = 1 OR Pessoa.Id = 2",
         {},
         {},
         {},
         fcContaining,
         " a ",
         columns + " WHERE (Pessoa.Ativo = 1 OR Pessoa.Id = 2) AND Pessoa.Nome LIKE :p0 ORDER BY Pessoa.Nome",
         "% a %"},
        {"joins, group and order",
         {},
         {"LEFT JOIN Cidade ON Cidade.Id = Pessoa.Cidade_Id", "LEFT JOIN Estado ON Estado.Id = Cidade.Estado_Id"},
         "Pessoa.Id",
         "Cidade.Nome, Pessoa.Nome",
         fcEqual,
         "O'Neil\\",
         columns
             + " LEFT JOIN Cidade ON Cidade.Id = Pessoa.Cidade_Id\nLEFT JOIN Estado ON Estado.Id = Cidade.Estado_Id\n"
               " WHERE Pessoa.Nome = :p0 GROUP BY Pessoa.Id ORDER BY Cidade.Nome, Pessoa.Nome",
         "O'Neil\\"},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each case, so that no filter, join or order carries over from the one
        // before.
        TKyZFindDlg dlg;
        addPessoaFields(dlg);
        dlg.setFilter(c.filter);
        dlg.setJoins(c.joins);
        dlg.setGroupBy(c.groupBy);
        dlg.setOrder(c.order);
        Params params;
        EXPECT_EQ(dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Nome")), c.comp, c.text, params), c.sql) << c.name;
        EXPECT_EQ(params.Count(), c.text.isEmpty() ? 0 : 1) << c.name;
        // Guards the index: with a wrong count the expectation above has already failed, and
        // reading params[0] from an empty list would add nothing but trouble.
        if (params.Count() == 1) {
            EXPECT_EQ(params[0].AsString(), c.value) << c.name;
        }
    }
}

TEST(ZFindDlgSQL, EqualConvertsToTheColumnsType)
{
    TKyZFindDlg dlg;
    addPessoaFields(dlg);
    // These three have no Origem. That is enough here, as only the parameter is looked at and the
    // statement is never run.
    dlg.AddField({.Campo = "Nascimento", .Tipo = ftDate});
    dlg.AddField({.Campo = "Hora", .Tipo = ftTime});
    dlg.AddField({.Campo = "Peso", .Tipo = ftFloat});
    Params params;

    dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Id")), fcEqual, QStringLiteral("12"), params);
    EXPECT_EQ(params[0].DataType(), ftInteger);
    EXPECT_EQ(params[0].AsInteger(), 12);
    // The comma is the decimal separator of the typed text. The expected value goes through
    // StrToCurr as well, so the comparison stays in the currency type and does not pass through a
    // double.
    dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Valor")), fcEqual, QStringLiteral("1234,56"), params);
    EXPECT_EQ(params[0].DataType(), ftCurrency);
    EXPECT_EQ(params[0].AsCurrency(), StrToCurr(QStringLiteral("1234,56")));
    dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Peso")), fcEqual, QStringLiteral("2,5"), params);
    EXPECT_EQ(params[0].DataType(), ftFloat);
    EXPECT_DOUBLE_EQ(params[0].AsFloat(), 2.5);
    // Typed dates are day, month, year: 01/03/2024 is 1 March, not 3 January.
    dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Nascimento")), fcEqual, QStringLiteral("01/03/2024"), params);
    EXPECT_EQ(params[0].DataType(), ftDate);
    EXPECT_EQ(params[0].AsDateTime(), TDateTime::fromDate(2024, 3, 1));
    dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Hora")), fcEqual, QStringLiteral("10:30"), params);
    EXPECT_EQ(params[0].DataType(), ftTime);
    // Only "Igual a" converts: the other kinds take any text.
    dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Id")), fcContaining, QStringLiteral("1x"), params);
    EXPECT_EQ(params[0].AsString(), QStringLiteral("%1x%"));

    // The conversion error leaves BuildSQL as an exception. The window relies on this to show the
    // message without running a statement; see ErrorsKeepTheWindowOpen.
    EXPECT_THROW(dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Id")), fcEqual, QStringLiteral("1x"), params),
                 EConvertError);
    EXPECT_THROW(
        dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Nascimento")), fcEqual, QStringLiteral("32/01/2024"), params),
        EConvertError);
    // The value 4 is one past fcContainingWords, which is remembered as 3, so it is the first
    // number that names no comparison.
    EXPECT_EQ(errorOf([&] {
                  dlg.BuildSQL(dlg.FieldByName(QStringLiteral("Id")), TKyZFindComp(4), QStringLiteral("1"), params);
              }),
              QStringLiteral("Comparação inválida"));
}

TEST(ZFindDlg, FieldsAndConfiguration)
{
    TKyZFindDlg dlg;
    // This reference is kept while another field is added and is compared by address further down.
    // Fields must therefore stay where they are in memory when the list grows, or callers holding
    // such references would be left with dangling ones.
    TKyZFindField& f = dlg.AddField({.Campo = "Nome", .Tipo = ftString});
    EXPECT_TRUE(f.FilterBy());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Alignment(), haDefault);
    EXPECT_EQ(f.DisplayName(), QStringLiteral("Nome"));
    f.setDisplayLabel(QStringLiteral("Nome do passageiro"));
    EXPECT_EQ(f.DisplayName(), QStringLiteral("Nome do passageiro"));
    TKyZFindField& o = dlg.AddField({.Tipo = ftString, .Origem = "(SELECT 1)"});
    // The display name is taken from the label, then from Campo, then from Origem. This field has
    // neither of the first two.
    EXPECT_EQ(o.DisplayName(), QStringLiteral("(SELECT 1)"));
    EXPECT_EQ(&dlg.FieldByName(QStringLiteral("NOME")), &f);
    // The message shows the name in upper case, not as the caller wrote it.
    EXPECT_EQ(errorOf([&] { dlg.FieldByName(QStringLiteral("Cidade_Nome")); }),
              QStringLiteral("Campo não encontrado: 'CIDADE_NOME'"));

    // A field holds its value as text and converts when asked. Unlike BuildSQL, these readers do
    // not throw on unsuitable text: 1234,5 read as an integer gives 0, and x read as a date gives
    // an empty TDateTime.
    f.setValue(QStringLiteral("1234,5"));
    EXPECT_EQ(f.AsString(), QStringLiteral("1234,5"));
    EXPECT_DOUBLE_EQ(f.AsFloat(), 1234.5);
    EXPECT_EQ(f.AsCurrency(), StrToCurr(QStringLiteral("1234,5")));
    EXPECT_EQ(f.AsInteger(), 0);
    f.setValue(QStringLiteral("42"));
    EXPECT_EQ(f.AsInteger(), 42);
    f.setValue(QStringLiteral("01/03/2024"));
    EXPECT_EQ(f.AsDateTime(), TDateTime::fromDate(2024, 3, 1));
    f.setValue(QStringLiteral("x"));
    EXPECT_EQ(f.AsDateTime(), TDateTime());

    // Sizes below the minimum are raised when set, not when shown: 300 by 100 reads back as 500 by
    // 300, while 640 is above the limit and is kept.
    dlg.setWidth(300);
    dlg.setHeight(100);
    EXPECT_EQ(dlg.Width(), 500);
    EXPECT_EQ(dlg.Height(), 300);
    dlg.setWidth(640);
    EXPECT_EQ(dlg.Width(), 640);
    EXPECT_EQ(dlg.DefComp(), fcEqual);
    EXPECT_FALSE(dlg.FindClick());

    // The configuration is checked before any window shows.
    FindFile file;
    // The connection is needed because the later cases must get past the check for it. The dialogs
    // receive a bare pointer, so it has to outlive the loop below.
    auto conn = KyTestDb::instance().connect();
    const struct {
        const char* name;
        // Each setup leaves out or spoils one thing and supplies what is checked before it, so the
        // message shows which check stopped Execute. The lambdas that use the connection capture
        // it by reference.
        std::function<void(TKyZFindDlg&)> setup;
        QString message;
    } cases[] = {
        {"no connection",
         [](TKyZFindDlg& d) {
             d.setTableName(QStringLiteral("Pessoa"));
             d.AddField({.Campo = "Nome", .Tipo = ftString});
         },
         QStringLiteral("Propriedade não configurada: 'Connection'")},
        {"no table",
         [&](TKyZFindDlg& d) {
             d.setConnection(conn.get());
             d.AddField({.Campo = "Nome", .Tipo = ftString});
         },
         QStringLiteral("Propriedade não configurada: 'TableName'")},
        {"no columns",
         [&](TKyZFindDlg& d) {
             d.setConnection(conn.get());
             d.setTableName(QStringLiteral("Pessoa"));
         },
         QStringLiteral("Propriedade não configurada: 'Fields'")},
        {"a column without name",
         [&](TKyZFindDlg& d) {
             d.setConnection(conn.get());
             d.setTableName(QStringLiteral("Pessoa"));
             d.AddField({.Campo = "Nome", .Tipo = ftString});
             // The first column is valid, so the check has to look past it to find this one. A
             // label does not stand in for the missing name.
             d.AddField({.Tipo = ftInteger, .Rotulo = "Código"});
         },
         QStringLiteral("Propriedade não configurada: 'FieldName'")},
        {"a column of a refused type",
         [&](TKyZFindDlg& d) {
             d.setConnection(conn.get());
             d.setTableName(QStringLiteral("Pessoa"));
             // The message names the column by its label when there is one; the next case has none
             // and is reported as Id.
             d.AddField({.Campo = "Foto", .Tipo = ftBlob, .Rotulo = "Foto do passageiro"});
         },
         QStringLiteral("O campo 'Foto do passageiro' é de um tipo não suportado")},
        {"large integers are refused too",
         [&](TKyZFindDlg& d) {
             d.setConnection(conn.get());
             d.setTableName(QStringLiteral("Pessoa"));
             d.AddField({.Campo = "Id", .Tipo = ftLargeint});
         },
         QStringLiteral("O campo 'Id' é de um tipo não suportado")},
    };
    for (const auto& c : cases) {
        TKyZFindDlg d;
        c.setup(d);
        EXPECT_EQ(errorOf([&] { d.Execute(); }), c.message) << c.name;
        // The form can be asked for even after a refused Execute, and it must not have been shown.
        EXPECT_FALSE(d.Form()->isVisible()) << c.name;
    }
    // Choices are written when the window closes. No window opened in the cases above, so there
    // must be no file.
    EXPECT_FALSE(QFileInfo::exists(file.path()));
}

TEST(ZFindDlg, SettingsFileBesideTheProgram)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // completeBaseName cuts at the last dot only, so a program called a.b.exe would use a.b.find.
    // This expectation holds only while no other name is set, which is why FindFile withdraws its
    // own.
    EXPECT_EQ(KyZFindSettingsFileName(),
              program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + ".find");
    // An explicit name is returned as given. Nothing is read from or written to this path.
    SetKyZFindSettingsFileName(QStringLiteral("/tmp/x.find"));
    EXPECT_EQ(KyZFindSettingsFileName(), QStringLiteral("/tmp/x.find"));
    SetKyZFindSettingsFileName(QString());
}

// ---- The window on the server ----

class ZFindDlgOnServer : public ::testing::Test {
protected:
    // Runs once for the whole suite. The tables are dropped and built anew, so rows left by an
    // earlier run cannot change the results.
    static void SetUpTestSuite()
    {
        // The rows are picked for the cases: 3 is the only inactive one, 4 has a quote, a
        // backslash and no city, and 5 and 6 differ just where a stray % or _ would match both.
        // The four backslashes in the source reach the server as two, which its string literal
        // stores as one.
        KyTestDb::instance().exec({
            "CREATE DATABASE IF NOT EXISTS kytest_finddlg",
            "DROP TABLE IF EXISTS kytest_finddlg.Pessoa",
            "DROP TABLE IF EXISTS kytest_finddlg.Cidade",
            "CREATE TABLE kytest_finddlg.Cidade (Id INT PRIMARY KEY, Nome VARCHAR(40))",
            "CREATE TABLE kytest_finddlg.Pessoa (Id INT PRIMARY KEY, Nome VARCHAR(60), Valor DECIMAL(12,2),"
            " Cidade_Id INT, Ativo INT)",
            "INSERT INTO kytest_finddlg.Cidade VALUES (1, 'Curitiba'), (2, 'Joinville')",
            "INSERT INTO kytest_finddlg.Pessoa VALUES"
            " (1, 'JOSE DA SILVA', 10.50, 1, 1),"
            " (2, 'MARIA DA SILVA JOSE', 20.00, 2, 1),"
            " (3, 'JOSE SILVA', 1234.56, 1, 0),"
            " (4, 'O''NEIL \\\\ FILHO', 0, NULL, 1),"
            " (5, 'DESCONTO 10% A_B', 5, 2, 1),"
            " (6, 'DESCONTO 10X AXB', 5, 2, 1)",
        });
    }

    void SetUp() override
    {
        m_conn = std::make_unique<TKyZConnection>();
        m_conn->setParams(KyTestDb::instance().params("kytest_finddlg"));
        m_conn->Connect();
        // The session user becomes part of the section name in the settings file, so the choices
        // of these tests land in Pessoa:7.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    }

    // The session is shared with other tests, and a user left in it would change the section they
    // write to. ChoicesPerUser has already removed the value itself by the time this runs.
    void TearDown() override { GetSession().DeleteValue(QStringLiteral("Usuario_Id")); }

    // The person search as the catalogue configures it, the key hidden.
    void configure(TKyZFindDlg& dlg)
    {
        dlg.setConnection(m_conn.get());
        dlg.setTitle(QStringLiteral("Pesquisa de pessoas"));
        addPessoaFields(dlg);
        // Cidade.Nome is among the selected columns, so without this join the server would refuse
        // the statement. A LEFT JOIN keeps the person who has no city.
        dlg.Joins().append(QStringLiteral("LEFT JOIN Cidade ON Cidade.Id = Pessoa.Cidade_Id"));
        // Hidden means not offered in the combo box and not shown in the grid. The column is still
        // selected, so an OK can copy the key.
        dlg.FieldByName(QStringLiteral("Id")).setVisible(false);
        dlg.setDefField(QStringLiteral("Nome"));
        dlg.setDefComp(fcContainingWords);
    }

    // Types the text into the text box and presses Enter there.
    static void search(TKyZFindDlg& dlg, const QString& text)
    {
        // A search that finds rows moves the focus to the grid, so a second search has to bring it
        // back before typing.
        dlg.TextEdit()->setFocus(Qt::OtherFocusReason);
        typeInto(dlg.TextEdit(), text);
        QTest::keyClick(dlg.TextEdit(), Qt::Key_Return);
        settle();
    }

    static QStringList names(TKyZFindDlg& dlg)
    {
        // Collects the names by walking the dialog's own data set, which moves the current row as
        // it goes. An inactive data set gives the same empty list as a search without hits, so
        // tests that care about the difference check Active() or IsEmpty() too.
        QStringList out;
        DataSet* ds = dlg.DataSet();
        if (!ds->Active())
            return out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("Nome")).AsString();
        // Puts the current row back on the first one. Tests that then choose a row count from
        // there.
        ds->First();
        return out;
    }

    // The test framework builds a new fixture for each test, so each one starts with nothing
    // remembered. A dialog local to a test body is gone before these members are, which keeps its
    // pointer to the connection valid.
    FindFile m_file;
    std::unique_ptr<TKyZConnection> m_conn;
};

TEST_F(ZFindDlgOnServer, OkCopiesTheChosenRow)
{
    TKyZFindDlg dlg;
    configure(dlg);
    // The first lambda opens the window and gives run its result; the second works on the window
    // while it is open.
    const bool ok = run(
        [&] { return dlg.Execute(); },
        [&](QDialog* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Pesquisa de pessoas"));
            // OK stays disabled until a search has brought rows. The other two widgets are hidden
            // because no Cadastrar handler and no status text were set.
            EXPECT_FALSE(dlg.OkButton()->isEnabled());
            EXPECT_FALSE(dlg.CadButton()->isVisible());
            EXPECT_FALSE(dlg.StatusPanel()->isVisible());
            // The hidden key is not offered; the default column and comparison are chosen.
            EXPECT_EQ(dlg.FieldCombo()->count(), 3);
            EXPECT_EQ(dlg.FieldCombo()->currentText(), QStringLiteral("Nome"));
            EXPECT_EQ(dlg.CompCombo()->currentText(), QStringLiteral("Contendo as palavras"));
            EXPECT_EQ(QApplication::focusWidget(), dlg.TextEdit());

            // Each word is a condition of its own, so their order does not matter: MARIA DA SILVA
            // JOSE is found as well. The doubled blank is there to be found again, unchanged, in
            // the settings file.
            search(dlg, QStringLiteral("jose  silva"));
            // The server's collation ignores case; both words must occur.
            EXPECT_EQ(names(dlg), QStringList({"JOSE DA SILVA", "JOSE SILVA", "MARIA DA SILVA JOSE"}));
            EXPECT_TRUE(dlg.OkButton()->isEnabled());
            // The focus moves to the grid, on the column searched, so that a second Enter can
            // choose a row without the mouse.
            EXPECT_EQ(QApplication::focusWidget(), dlg.Grid());
            EXPECT_EQ(dlg.Grid()->SelectedField()->FieldName(), QStringLiteral("Nome"));
            EXPECT_EQ(dlg.Grid()->FindColumn(QStringLiteral("Cidade_Nome"))->TitleCaption(), QStringLiteral("Cidade"));
            EXPECT_EQ(dlg.Grid()->FindColumn(QStringLiteral("Id")), nullptr);
            EXPECT_EQ(dlg.DataSet()->FieldByName(QStringLiteral("Valor")).DisplayText(), QStringLiteral("10,50"));

            // From the first row, where names left it, to the second: JOSE SILVA with Id 3.
            dlg.DataSet()->Next();
            // Enter on the grid chooses the row.
            QTest::keyClick(dlg.Grid(), Qt::Key_Return);
            settle();
            EXPECT_FALSE(w->isVisible());
            // Matters when the Enter above failed to close the window: it is closed here so that
            // the test can end.
            closeIfOpen(*w);
        });
    // Stops the test if nothing was chosen, as the values below are copied only on OK.
    ASSERT_TRUE(ok);
    EXPECT_EQ(dlg.FieldByName(QStringLiteral("Id")).AsInteger(), 3);
    EXPECT_EQ(dlg.FieldByName(QStringLiteral("Nome")).Value(), QStringLiteral("JOSE SILVA"));
    EXPECT_EQ(dlg.FieldByName(QStringLiteral("Valor")).AsCurrency(), StrToCurr(QStringLiteral("1234,56")));
    EXPECT_EQ(dlg.FieldByName(QStringLiteral("Cidade_Nome")).Value(), QStringLiteral("Curitiba"));

    // The choices are remembered for the table and the session's user.
    TIniFile ini(m_file.path());
    // The section is the table name and the user joined by a colon. The comparison is stored as
    // its number, 3 for fcContainingWords, and the text exactly as typed, doubled blank included.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Pessoa:7"), QStringLiteral("Field"), QString()), QStringLiteral("Nome"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pessoa:7"), QStringLiteral("Comp"), -1), 3);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Pessoa:7"), QStringLiteral("Value"), QString()),
              QStringLiteral("jose  silva"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pessoa:7"), QStringLiteral("Width"), 0), 500);
}

// Typed quotes, backslashes and wildcards find only what they say and never break the statement.
TEST_F(ZFindDlgOnServer, TypedTextReachesTheServerOnlyAsValues)
{
    const struct {
        const char* name;
        TKyZFindComp comp;
        // Matched against the combo box, so this is the column's label, Cidade, and not its name
        // Cidade_Nome.
        const char* field;
        QString text;
        // The names expected, in order of Pessoa.Nome. Compare 10% a_b by words, which finds one
        // row because its wildcards are escaped, with 10_ by Contendo, which finds two because _
        // matches both % and X.
        QStringList found;
    } cases[] = {
        {"quote and backslash", fcEqual, "Nome", "O'NEIL \\ FILHO", {"O'NEIL \\ FILHO"}},
        {"no widening through a quote", fcEqual, "Nome", "x' OR '1'='1", {}},
        {"words with wildcards match themselves", fcContainingWords, "Nome", "10% a_b", {"DESCONTO 10% A_B"}},
        {"Igual a takes % and _ as themselves", fcEqual, "Nome", "DESCONTO 10_ A%", {}},
        {"a backslash word", fcContainingWords, "Nome", "\\", {"O'NEIL \\ FILHO"}},
        {"Contendo keeps the user's wildcard", fcContaining, "Nome", "10_", {"DESCONTO 10% A_B", "DESCONTO 10X AXB"}},
        {"Começado com", fcStartingWith, "Nome", "jose", {"JOSE DA SILVA", "JOSE SILVA"}},
        {"Contendo a backslash stands for itself", fcContaining, "Nome", "L \\ F", {"O'NEIL \\ FILHO"}},
        {"Começado com a backslash stands for itself", fcStartingWith, "Nome", "O'NEIL \\", {"O'NEIL \\ FILHO"}},
        {"money as a decimal", fcEqual, "Valor", "1234,56", {"JOSE SILVA"}},
        {"a joined column",
         fcEqual,
         "Cidade",
         "joinville",
         {"DESCONTO 10% A_B", "DESCONTO 10X AXB", "MARIA DA SILVA JOSE"}},
    };
    for (const auto& c : cases) {
        TKyZFindDlg dlg;
        configure(dlg);
        // By default the rows follow the chosen column. In the Cidade case all three hits are in
        // Joinville, so their order would be left to the server and the comparison of lists could
        // fail at random.
        dlg.setOrder(QStringLiteral("Pessoa.Nome"));
        KyMessageResponder responder{mrOk};
        run([&] { return dlg.Execute(); },
            [&](QDialog* w) {
                dlg.FieldCombo()->setCurrentIndex(dlg.FieldCombo()->findText(QString::fromUtf8(c.field)));
                // The comparison is used directly as an index, so the items of the combo box must
                // stay in the order of the enumeration.
                dlg.CompCombo()->setCurrentIndex(c.comp);
                search(dlg, c.text);
                EXPECT_EQ(names(dlg), c.found) << c.name;
                EXPECT_EQ(dlg.OkButton()->isEnabled(), !c.found.isEmpty()) << c.name;
                closeIfOpen(*w);
            });
        // An error box would otherwise go unnoticed in the cases that expect no rows, since a
        // failed statement gives an empty list as well.
        EXPECT_TRUE(responder.shown().isEmpty()) << c.name << ": " << lastBox(responder).toStdString();
    }
}

TEST_F(ZFindDlgOnServer, NothingFoundLeavesOnlyCancel)
{
    TKyZFindDlg dlg;
    configure(dlg);
    dlg.setFilter(QStringLiteral("Pessoa.Ativo = 1"));
    const bool ok = run([&] { return dlg.Execute(); },
                        [&](QDialog* w) {
                            // Empty text: every row of the filter, by the chosen column.
                            search(dlg, QString());
                            // Five of the six rows: JOSE SILVA, with Ativo 0, is held back by the
                            // filter even though no condition was typed.
                            EXPECT_EQ(names(dlg), QStringList({"DESCONTO 10% A_B", "DESCONTO 10X AXB", "JOSE DA SILVA",
                                                               "MARIA DA SILVA JOSE", "O'NEIL \\ FILHO"}));
                            // The filter holds with a condition: JOSE SILVA is not active.
                            search(dlg, QStringLiteral("silva jose"));
                            EXPECT_EQ(names(dlg), QStringList({"JOSE DA SILVA", "MARIA DA SILVA JOSE"}));

                            search(dlg, QStringLiteral("ninguem"));
                            EXPECT_TRUE(dlg.DataSet()->IsEmpty());
                            EXPECT_FALSE(dlg.OkButton()->isEnabled());
                            // Both ways of choosing a row are tried on an empty grid. Neither may
                            // accept the dialog, as there is no row to copy.
                            QTest::mouseDClick(dlg.Grid()->viewport(), Qt::LeftButton);
                            dlg.Grid()->setFocus(Qt::OtherFocusReason);
                            QTest::keyClick(dlg.Grid(), Qt::Key_Return);
                            settle();
                            EXPECT_TRUE(w->isVisible());
                            dlg.CancelButton()->click();
                            closeIfOpen(*w);
                        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(dlg.FieldByName(QStringLiteral("Nome")).Value(), QString());
    // Cancel remembers the choices too.
    EXPECT_EQ(TIniFile(m_file.path()).ReadString(QStringLiteral("Pessoa:7"), QStringLiteral("Value"), QString()),
              QStringLiteral("ninguem"));
}

TEST_F(ZFindDlgOnServer, DoubleClickChoosesAndCancelLeavesValues)
{
    TKyZFindDlg dlg;
    configure(dlg);
    // Makes Execute search as soon as the window opens, with the text box still empty, so all six
    // rows appear.
    dlg.setFindClick(true);
    bool ok =
        run([&] { return dlg.Execute(); },
            [&](QDialog* w) {
                // FindClick: the rows are there at once.
                EXPECT_EQ(names(dlg).size(), 6);
                // Sorted by name, the last of the six rows is index 5, O'NEIL with Id 4. Moving
                // there first also brings the row into view, so that the rectangle below lies
                // inside the viewport and the click lands on it.
                dlg.DataSet()->Last();
                const QModelIndex cell = dlg.Grid()->model()->index(5, 0);
                QTest::mouseDClick(dlg.Grid()->viewport(), Qt::LeftButton, {}, dlg.Grid()->visualRect(cell).center());
                settle();
                EXPECT_FALSE(w->isVisible());
                closeIfOpen(*w);
            });
    ASSERT_TRUE(ok);
    EXPECT_EQ(dlg.FieldByName(QStringLiteral("Nome")).Value(), QStringLiteral("O'NEIL \\ FILHO"));
    // This person has no city, so the LEFT JOIN gives a null, which is copied as an empty text.
    EXPECT_EQ(dlg.FieldByName(QStringLiteral("Cidade_Nome")).Value(), QString()); // Null

    // The values of an OK stay until the next OK; a Cancel does not replace them.
    ok = run([&] { return dlg.Execute(); },
             [&](QDialog* w) {
                 // The same dialog object is run again, and FindClick searches on this opening
                 // too.
                 EXPECT_EQ(names(dlg).size(), 6);
                 dlg.CancelButton()->click();
                 closeIfOpen(*w);
             });
    EXPECT_FALSE(ok);
    // The cancelled window stood on its first row, DESCONTO 10% A_B with Id 5. The value is still
    // 4, from the earlier OK.
    EXPECT_EQ(dlg.FieldByName(QStringLiteral("Id")).AsInteger(), 4);
}

TEST_F(ZFindDlgOnServer, ErrorsKeepTheWindowOpen)
{
    TKyZFindDlg dlg;
    configure(dlg);
    dlg.setDefComp(fcEqual);
    // configure hides Id, and a hidden column is not in the combo box. It has to be shown again to
    // serve as the default column.
    dlg.FieldByName(QStringLiteral("Id")).setVisible(true);
    dlg.setDefField(QStringLiteral("Id"));
    // One answer for each of the three boxes expected; the count at the end makes sure that none
    // was skipped.
    KyMessageResponder responder{mrOk, mrOk, mrOk};
    run([&] { return dlg.Execute(); },
        [&](QDialog* w) {
            search(dlg, QStringLiteral("3"));
            EXPECT_EQ(names(dlg), QStringList({"JOSE SILVA"}));
            // A letter in an integer: the conversion error, and no statement runs.
            search(dlg, QStringLiteral("3x"));
            EXPECT_EQ(lastBox(responder), QStringLiteral("'3x' não é um valor inteiro válido"));
            EXPECT_TRUE(w->isVisible());
            // The text is converted before the data set is touched, so the earlier result is still
            // open with its old parameter, 3.
            EXPECT_TRUE(dlg.DataSet()->Active());
            EXPECT_EQ(dlg.DataSet()->ParamByName(QStringLiteral("p0")).AsInteger(), 3);

            // A database error closes the previous result and keeps the window.
            dlg.setFilter(QStringLiteral("Pessoa.Inexistente = 1"));
            search(dlg, QStringLiteral("3"));
            EXPECT_TRUE(lastBox(responder).contains(QStringLiteral("Inexistente"))) << lastBox(responder).toStdString();
            // Here the failure came from the server, after the old result had been given up.
            // Leaving OK enabled would let the user choose from rows that are no longer there.
            EXPECT_FALSE(dlg.DataSet()->Active());
            EXPECT_FALSE(dlg.OkButton()->isEnabled());
            EXPECT_TRUE(w->isVisible());

            // No column to choose.
            dlg.FieldCombo()->setCurrentIndex(-1);
            search(dlg, QStringLiteral("3"));
            // The faulty filter is still set, yet the message is about the column: the column is
            // checked before any statement is run.
            EXPECT_EQ(lastBox(responder), QStringLiteral("Campo inválido"));
            closeIfOpen(*w);
        });
    EXPECT_EQ(responder.shown().size(), 3);
}

// Two users of one workstation keep their own choices for the same table; the window's size is
// remembered within its limits.
TEST_F(ZFindDlgOnServer, ChoicesPerUser)
{
    {
        // The inner block ends this object before the first dialog opens the same file.
        TIniFile ini(m_file.path());
        // The remembered field is the label, not the column name Cidade_Nome, and it is matched
        // without regard to case.
        ini.WriteString(QStringLiteral("Pessoa:ana"), QStringLiteral("Field"), QStringLiteral("CIDADE"));
        ini.WriteInteger(QStringLiteral("Pessoa:ana"), QStringLiteral("Comp"), 1);
        ini.WriteString(QStringLiteral("Pessoa:ana"), QStringLiteral("Value"), QStringLiteral("Curi"));
        // Below the minimum of 500, so the window opens 500 wide. The height of 420 is above its
        // minimum of 300 and is kept.
        ini.WriteInteger(QStringLiteral("Pessoa:ana"), QStringLiteral("Width"), 200);
        ini.WriteInteger(QStringLiteral("Pessoa:ana"), QStringLiteral("Height"), 420);
        // Neither entry can be matched to an item. The window then takes the first column offered,
        // Nome, since Id is hidden, and the first comparison, fcEqual, rather than the default
        // fcContainingWords from configure.
        ini.WriteString(QStringLiteral("Pessoa:bia"), QStringLiteral("Field"), QStringLiteral("Outro"));
        ini.WriteInteger(QStringLiteral("Pessoa:bia"), QStringLiteral("Comp"), 9);
    }
    const struct {
        const char* user;
        QString field;
        int comp;
        QString text;
    } cases[] = {
        {"ana", "Cidade", fcStartingWith, "Curi"},
        {"bia", "Nome", fcEqual, ""},        // unknown column and comparison: the first items
        {"", "Nome", fcContainingWords, ""}, // the session's user 7: nothing remembered yet
    };
    for (const auto& c : cases) {
        TKyZFindDlg dlg;
        configure(dlg);
        dlg.setUser(QString::fromUtf8(c.user));
        run([&] { return dlg.Execute(); },
            [&](QDialog* w) {
                EXPECT_EQ(dlg.FieldCombo()->currentText(), c.field) << c.user;
                EXPECT_EQ(dlg.CompCombo()->currentIndex(), c.comp) << c.user;
                EXPECT_EQ(dlg.TextEdit()->text(), c.text) << c.user;
                // Wrapped in a QByteArray to compare the characters; == on two const char pointers
                // would compare addresses.
                if (QByteArray(c.user) == "ana") {
                    EXPECT_EQ(w->width(), 500);
                    EXPECT_EQ(w->height(), 420);
                    // Typed but not searched for. It is remembered all the same, as closing the
                    // window stores what the text box holds.
                    typeInto(dlg.TextEdit(), QStringLiteral("Join"));
                }
                closeIfOpen(*w);
            });
    }
    TIniFile ini(m_file.path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Pessoa:ana"), QStringLiteral("Value"), QString()), QStringLiteral("Join"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pessoa:ana"), QStringLiteral("Height"), 0), 420);
    // The unknown column has been replaced by the one shown when the window closed.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Pessoa:bia"), QStringLiteral("Field"), QString()), QStringLiteral("Nome"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pessoa:7"), QStringLiteral("Comp"), -1), 3);

    // An own section name, and no user at all: the section alone.
    GetSession().DeleteValue(QStringLiteral("Usuario_Id"));
    TKyZFindDlg dlg;
    configure(dlg);
    dlg.setIniSection(QStringLiteral("PessoaAtiva"));
    run([&] { return dlg.Execute(); }, [&](QDialog* w) { closeIfOpen(*w); });
    EXPECT_TRUE(TIniFile(m_file.path()).SectionExists(QStringLiteral("PessoaAtiva")));
}

TEST_F(ZFindDlgOnServer, LayoutCadastrarStatusAndKeys)
{
    // The OnCadProc lambda captures nothing, so it can only reach a variable with static storage.
    static int procCalls = 0;
    // A static is initialized once per process; the reset keeps the count right when the test is
    // repeated in one run.
    procCalls = 0;
    TKyZFindDlg dlg;
    configure(dlg);
    dlg.setWidth(300);
    dlg.setStatus(QStringLiteral("Somente pessoas ativas"));
    dlg.setCharCase(ecUpperCase);
    QStringList calls;
    dlg.OnCad = [&] { calls << QStringLiteral("OnCad"); };
    dlg.OnCadProc = [] { ++procCalls; };
    QList<int> keys;
    // The key arrives by reference, and setting it to 0 swallows it. Here that is done for F5
    // alone, while the other keys pass through and are just recorded.
    dlg.OnKeyDown = [&](TKyZFindDlg& sender, int& key, Qt::KeyboardModifiers) {
        EXPECT_EQ(&sender, &dlg);
        keys << key;
        if (key == Qt::Key_F5)
            key = 0;
    };
    run([&] { return dlg.Execute(); },
        [&](QDialog* w) {
            EXPECT_EQ(w->width(), 500);
            // Top of the button row, above the 20 pixel status panel. In a window 400 high this is
            // 345: the buttons end at 370 and leave 10 pixels before the panel starts at 380.
            const int y = w->height() - 35 - 20;
            EXPECT_TRUE(dlg.StatusPanel()->isVisible());
            EXPECT_EQ(dlg.StatusPanel()->text(), QStringLiteral("Somente pessoas ativas"));
            EXPECT_EQ(dlg.StatusPanel()->geometry(), QRect(0, w->height() - 20, w->width(), 20));
            EXPECT_TRUE(dlg.CadButton()->isVisible());
            EXPECT_EQ(dlg.CadButton()->geometry(), QRect(10, y, 75, 25));
            // In a window 500 wide, OK covers 335 to 410 and Cancel starts at 415: 5 pixels
            // between them and 10 to the right edge.
            EXPECT_EQ(dlg.OkButton()->geometry(), QRect(w->width() - 165, y, 75, 25));
            EXPECT_EQ(dlg.CancelButton()->pos(), QPoint(w->width() - 85, y));
            EXPECT_EQ(dlg.FieldCombo()->geometry().topLeft(), QPoint(10, 10));
            EXPECT_EQ(dlg.FieldCombo()->width(), 130);
            EXPECT_EQ(dlg.CompCombo()->geometry().left(), 150);
            EXPECT_EQ(dlg.TextEdit()->geometry().left(), 290);
            // QRect's right() and bottom() give the last pixel inside, one less than left plus
            // width. So width minus 11 means a margin of 10, and the 11 in the grid's top below
            // means a gap of 10.
            EXPECT_EQ(dlg.FindButton()->geometry().right(), w->width() - 11);
            EXPECT_EQ(dlg.FindButton()->height(), dlg.TextEdit()->height());
            EXPECT_EQ(dlg.Grid()->geometry(), QRect(10, dlg.FieldCombo()->geometry().bottom() + 11, w->width() - 20,
                                                    y - dlg.FieldCombo()->geometry().bottom() - 21));
            EXPECT_EQ(dlg.FieldCombo()->toolTip(), QStringLiteral("Escolha o campo"));
            EXPECT_EQ(dlg.TextEdit()->toolTip(),
                      QStringLiteral("Digite aqui o conteúdo da pesquisa\ne pressione ENTER"));
            EXPECT_EQ(dlg.FindButton()->toolTip(), QStringLiteral("Localizar agora"));

            // The window stretches its parts.
            w->resize(700, 400);
            // The margins stay fixed while the window grows: 700 - 20 = 680 for the grid and 700 -
            // 165 = 535 for OK.
            EXPECT_EQ(dlg.Grid()->width(), 680);
            EXPECT_EQ(dlg.OkButton()->x(), 535);

            // The text box keeps the case; a swallowed Enter does not search.
            dlg.TextEdit()->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(dlg.TextEdit(), QStringLiteral("jose"));
            EXPECT_EQ(dlg.TextEdit()->text(), QStringLiteral("JOSE"));
            // OK becomes the default button only once there are rows, so an Enter meant for the
            // search is not taken as a choice.
            EXPECT_FALSE(dlg.OkButton()->isDefault());
            QTest::keyClick(dlg.TextEdit(), Qt::Key_F5);
            EXPECT_FALSE(dlg.DataSet()->Active());
            // A key the text box leaves travels on to the window.
            QTest::keyClick(dlg.TextEdit(), Qt::Key_F6);
            dlg.FindButton()->click();
            settle();
            // JOSE occurs in three names. The upper case of the text box makes no difference to
            // the server's comparison.
            EXPECT_EQ(names(dlg).size(), 3);
            EXPECT_TRUE(dlg.OkButton()->isDefault());

            // Calls both handlers, OnCad and OnCadProc, and leaves the window open so the search
            // can go on.
            dlg.CadButton()->click();
            settle();
            EXPECT_TRUE(w->isVisible());
            closeIfOpen(*w);
        });
    EXPECT_EQ(calls, QStringList({"OnCad"}));
    EXPECT_EQ(procCalls, 1);
    EXPECT_TRUE(keys.contains(Qt::Key_J));
    // The text box uses J up and F6 travels on to the window; both paths must report the key a
    // single time.
    EXPECT_EQ(keys.count(Qt::Key_J), 1);
    EXPECT_EQ(keys.count(Qt::Key_F6), 1); // once, however far the key travels
    EXPECT_TRUE(keys.contains(Qt::Key_F5));
}

} // namespace
