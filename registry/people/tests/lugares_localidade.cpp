// The locality screen over the real tables: the postcode page that follows the street-level
// coding, the time zone given to every locality of a state, the details deleted with their
// locality, the alternative names kept in upper case and the screens its menu offers.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyZDataSet.h"
#include "KyZFindDlg.h"
#include "uAbridores.h"
#include "uBase.h"
#include "uLocalidade.h"
#include "uNomesEndereco.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "lugares_apoio.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using K = TKyJvWizardButtonKind;

// Two states of one country: QL with three localities (one coded at street level, one already
// at -03:00), QM with one; the first locality has a postcode, two names and a range, and a
// district of its own.
void inserirLocalidades()
{
    KyTestDb::instance().reset();
    // Rows go in from the country down to the details, so the ids a row names already exist when
    // it is inserted. The leftover blocking table is dropped first, because its foreign key would
    // make the database refuse to delete locality 9714. FusoHorario holds minutes from UTC, so -60
    // is -01:00 and -180 is -03:00, and TipoCep 1 marks street-level coding. QN (9703) has no
    // locality, which gives the time zone test its case with nothing to change.
    KyTestDb::instance().exec({
        QStringLiteral("DROP TABLE IF EXISTS TesteBloqueioLocalidade"),
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9701, 'PAIS L', 'L1')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9701, 'REGIAO L')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9701, 9701, 9701)"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, Regiao_Id, PaisRegiao_Id) VALUES"
                       " (9701, 'QL', 'ESTADO L', 9701, 9701, 9701), (9702, 'QM', 'ESTADO M', 9701, 9701, 9701),"
                       " (9703, 'QN', 'ESTADO N', 9701, 9701, 9701)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario, TipoCep) VALUES"
                       " (9711, 'CIDADE A', 9701, 0, 0), (9712, 'CIDADE B', 9701, -60, 1),"
                       " (9713, 'CIDADE C', 9701, -180, 0), (9714, 'CIDADE D', 9702, 0, 0)"),
        QStringLiteral("INSERT INTO LocalidadeCEP (Localidade_Id, CEP) VALUES (9711, 87000000), (9714, 88000000)"),
        QStringLiteral("INSERT INTO LocalidadeNome (Localidade_Id, Ordem, Nome) VALUES (9711, 1, 'CIDADE AA'),"
                       " (9711, 2, 'CID. A'), (9714, 1, 'CID. D')"),
        QStringLiteral("INSERT INTO LocalidadeFaixaCEP (Localidade_Id, CEPInicial, CEPFinal) VALUES"
                       " (9711, 87000000, 87099999), (9714, 88000000, 88099999)"),
        QStringLiteral("INSERT INTO LocalidadeBairro (Localidade_Id, Bairro_Id) VALUES (9711, NULL)"),
    });
}

// The time-zone box: the zone typed, then OK or Cancel.
void responderFusoLoc(QWidget* busca, const QString& fuso, const char* botao)
{
    // This only arms the handler, so it has to be called before the time zone box opens. The
    // argument busca is the modal widget active at the time of the call, here the search box that
    // comes before the time zone box.
    whenModal(
        [fuso, botao](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Alterar fuso horário"));
            auto* edit = dialog->findChild<QLineEdit*>();
            edit->setText(fuso);
            // The button is found by its object name, "BtnOk" or "BtnCancel", not by its caption.
            dialog->findChild<QPushButton*>(QString::fromLatin1(botao))->click();
            lugares::Processar();
            // A box still open after the click would keep its modal loop running, and the menu
            // action that opened it would not return.
            closeIfOpen(*dialog);
        },
        busca);
}

// Each test starts from freshly inserted rows and an empty error list. Exceptions that reach the
// application handler are collected as text, so a test that works through buttons must look at
// errors to learn that a step failed.
class Localidades : public ::testing::Test {
protected:
    // The data module is shared by the tests of the suite and released once, after the last of
    // them.
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        // The optional delays construction until the data module has been requested. The settings
        // object is destroyed with the fixture, which is after TearDown has run.
        ajustesBusca.emplace();
        inserirLocalidades();
        errors.clear();
        // The handler captures this, so it must not outlive the fixture. TearDown clears it before
        // anything else.
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override
    {
        ApplicationOnException = nullptr;
        // The forms go before the table is dropped, so none of them is still open on the test's
        // rows when the schema changes.
        lugares::LiberarForms();
        KyTestDb::instance().exec({QStringLiteral("DROP TABLE IF EXISTS TesteBloqueioLocalidade")});
    }

    // Opens the screen and narrows it to one locality. The screen shows no records until a filter
    // is applied, so a test calling ExibirLocalidade directly has to filter for itself. The form
    // is not the caller's to delete, since TearDown releases the forms.
    static TFLocalidade* abrir(int id)
    {
        TFLocalidade* form = ExibirLocalidade();
        form->Filtrar(form->dsMestre, QStringLiteral("Localidade.Id = ") + QString::number(id));
        return form;
    }

    // Finds a menu action by object name whether or not it is visible. The result is null when
    // there is no such action, so the tests assert on it before use.
    static QAction* item(TFLocalidade* form, const char* nome)
    {
        return form->popMestre->findChild<QAction*>(QString::fromLatin1(nome));
    }

    QStringList errors;
    std::optional<lugares::AjustesBuscaTemporarios> ajustesBusca;
};

} // namespace

// Follows the enabled state of the postcode page through no record, a change of record, an unsaved
// edit and a save. The names and range pages depend only on there being a record, so they stay
// enabled for a locality coded at street level.
TEST_F(Localidades, ALocalityShowsItsStateAndCountryAndTheCEPPageFollowsTheStreetLevelCoding)
{
    TFLocalidade* form = ExibirLocalidade();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cidades"));
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";
    for (WizardPage* p : {form->pagCEP, form->pagNomes, form->pagFaixaCEP})
        EXPECT_FALSE(p->isPageEnabled());

    // Three of the four localities belong to state 9701. The fourth, 9714, is in 9702 and must not
    // appear.
    form->Filtrar(form->dsMestre, QStringLiteral("Localidade.UF_Id = 9701"));
    ASSERT_EQ(form->dsMestre->RecordCount(), 3);
    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), Variant(9711)));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("UF_Nome")).AsString(), QStringLiteral("ESTADO L"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Pais_Nome")).AsString(), QStringLiteral("PAIS L"));
    EXPECT_TRUE(form->pagCEP->isPageEnabled());

    // Moving to a locality coded at street level, and ticking or unticking the box, decide at once.
    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), Variant(9712)));
    EXPECT_FALSE(form->pagCEP->isPageEnabled());
    EXPECT_TRUE(form->pagNomes->isPageEnabled());
    EXPECT_TRUE(form->pagFaixaCEP->isPageEnabled());
    // Locality 9712 starts with TipoCep 1, so the first click makes it 0 and puts the record in
    // edit state. The page follows this pending value while the table still holds 1.
    form->chkTipoCep->click();
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(form->pagCEP->isPageEnabled()) << "before saving";
    form->chkTipoCep->click();
    EXPECT_FALSE(form->pagCEP->isPageEnabled());
    // The third click leaves the pending value at 0 again. With an even number of clicks the save
    // would have nothing new to store, and the check on the table would find 1.
    form->chkTipoCep->click();
    form->navMestreSalvar->click();
    lugares::Processar();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT TipoCep FROM Localidade WHERE Id = 9712")), 0);
    EXPECT_TRUE(form->pagCEP->isPageEnabled());
}

// Values go in through setText, the path that parses typed text and resolves codes into ids. The
// test then checks the stored row and the audit row written for the insert.
TEST_F(Localidades, ANewLocalityIsTypedThroughItsLookUps)
{
    TFLocalidade* form = abrir(9711);
    TKyZDataSet& ds = *form->dsMestre;
    form->navMestreNovo->click();
    ASSERT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TipoCep")).AsInteger(), 0);
    ds.FieldByName(QStringLiteral("Nome")).setText(QStringLiteral("DISTRITO E"));
    ds.FieldByName(QStringLiteral("TipoLocalidade")).setText(QStringLiteral("Distrito"));
    // The typed zone is turned into signed minutes: -01:30 is -(1 * 60 + 30) = -90. The display
    // text converts it back, and the sign has to cover both the hour and the minutes.
    ds.FieldByName(QStringLiteral("FusoHorario")).setText(QStringLiteral("-01:30"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FusoHorario")).AsInteger(), -90);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FusoHorario")).DisplayText(), QStringLiteral("-01:30"));
    // A try block is used instead of EXPECT_THROW so that the message can be compared too. If
    // setText returns normally, ADD_FAILURE records the missing refusal.
    try {
        ds.FieldByName(QStringLiteral("UF_Sigla")).setText(QStringLiteral("Q9"));
        ADD_FAILURE() << "an unknown state is refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unidade federativa não cadastrada ou indisponível: Q9"));
    }
    // Typing the abbreviation fills both the state id and the country name, and it must still work
    // after the refused value Q9.
    ds.FieldByName(QStringLiteral("UF_Sigla")).setText(QStringLiteral("QM"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UF_Id")).AsInteger(), 9702);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Pais_Nome")).AsString(), QStringLiteral("PAIS L"));
    try {
        ds.FieldByName(QStringLiteral("Subordinacao_Id")).setText(QStringLiteral("9799"));
        ADD_FAILURE() << "an unknown locality is refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Localidade não cadastrada ou indisponivel: 9799"));
    }
    ds.FieldByName(QStringLiteral("Subordinacao_Id")).setText(QStringLiteral("9714"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Subordinacao_Nome")).AsString(), QStringLiteral("CIDADE D"));
    ds.Post();
    EXPECT_EQ(
        lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Localidade WHERE Nome = 'DISTRITO E' AND UF_Id = 9702"
                                       " AND FusoHorario = -90 AND Localidade_Id_Subordinacao = 9714"
                                       " AND TipoLocalidade = 'Distrito' AND TipoCep = 0")),
        1);
    // The audit row carries the table's column name, Localidade_Id_Subordinacao, not the data
    // set's field name Subordinacao_Id.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Localidade'"
                                             " AND Operacao = 'Inclusao' AND Atributo = 'Localidade_Id_Subordinacao'"
                                             " AND Valor = '9714'")),
              1);
}

// AlterarFusoHorarioUF returns the number of localities it changed. The test runs it once with a
// failure partway, once with success and once on a state with no localities, and compares both the
// zones and the audit rows each time.
TEST_F(Localidades, TheTimeZoneOfAStateGoesToAllItsLocalitiesWithTheirAuditRowsOrNotAtAll)
{
    SqlConnection& c = lugares::Dm().Connection;
    // Returns the four zones as one string in id order, "0,-60,-180,0" at the start, so a single
    // comparison covers the changed and the untouched localities.
    const auto fusos = [] {
        return KyScalar(lugares::Dm().Connection,
                        QStringLiteral("SELECT GROUP_CONCAT(FusoHorario ORDER BY Id) FROM Localidade"
                                       " WHERE Id BETWEEN 9711 AND 9714"))
            .toString();
    };
    // Reads the whole audit table without a filter, so any unexpected row breaks the comparison.
    // Ordering by key makes the string independent of the order in which the rows were written.
    const QString auditoria = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT_WS('|', Operacao, Entidade, Chave, Atributo, Valor, Tipo) ORDER BY Chave)"
        " FROM Historico.Historico");

    // A locality the database refuses to change fails the whole state.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER TesteFusoLocalidade BEFORE UPDATE ON Localidade FOR EACH ROW BEGIN"
                        " IF NEW.Id = 9712 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Recusada'; END IF; END")});
    EXPECT_THROW(AlterarFusoHorarioUF(c, 9701, -180), Exception);
    // The failed call must end its own transaction. Otherwise the checks below would read
    // uncommitted state on this same connection, and later work would join the open transaction.
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(fusos(), QStringLiteral("0,-60,-180,0"));
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico")), 0);
    // The trigger has to go before the next call, which updates 9712 again and would be refused in
    // the same way.
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TesteFusoLocalidade")});

    // Only the state's localities change, and only those not already there leave audit rows.
    EXPECT_EQ(AlterarFusoHorarioUF(c, 9701, -180), 2);
    EXPECT_EQ(fusos(), QStringLiteral("-180,-180,-180,0"));
    EXPECT_EQ(
        KyScalar(c, auditoria).toString(),
        QStringLiteral("Alteracao|Localidade|9711|FusoHorario|-180|%1,Alteracao|Localidade|9712|FusoHorario|-180|%1")
            .arg(int(ftSmallint)));

    // A state without localities changes nothing.
    EXPECT_EQ(AlterarFusoHorarioUF(c, 9703, 60), 0);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico")), 2);
}

// Three runs of the same menu action: the state search cancelled, the state chosen but the zone
// cancelled, and both confirmed. The handlers are armed before each trigger, because the boxes are
// modal and the code after trigger() waits for them.
TEST_F(Localidades, TheTimeZoneMenuAsksForTheStateAndTheZoneAndCancellingEitherEndsIt)
{
    TFLocalidade* form = abrir(9714);
    QAction* fuso = item(form, "mniFusoHorario");
    ASSERT_NE(fuso, nullptr);
    EXPECT_EQ(fuso->text(), QStringLiteral("Fuso horário"));
    const auto fusoD = [] {
        return lugares::Contar(QStringLiteral("SELECT FusoHorario FROM Localidade WHERE Id = 9714"));
    };

    lugares::EscolherNaBusca(QStringLiteral("ESTADO M"), "BtnCancel");
    fuso->trigger();
    lugares::Processar();
    // The handler for the zone box is armed from within the search box's handler, while the search
    // box is the active modal widget and can be passed on as busca.
    lugares::EscolherNaBusca(QStringLiteral("ESTADO M"), "BtnOk", [] {
        responderFusoLoc(QApplication::activeModalWidget(), QStringLiteral("-02:00"), "BtnCancel");
    });
    fuso->trigger();
    lugares::Processar();
    EXPECT_EQ(fusoD(), 0);

    lugares::EscolherNaBusca(QStringLiteral("ESTADO M"), "BtnOk", [] {
        responderFusoLoc(QApplication::activeModalWidget(), QStringLiteral("-02:00"), "BtnOk");
    });
    fuso->trigger();
    lugares::Processar();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // -02:00 is stored as -2 * 60 = -120.
    EXPECT_EQ(fusoD(), -120);
    // In state 9701 only 9711 started at zone 0, so a count of 1 shows that it was left alone.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Localidade WHERE UF_Id = 9701 AND FusoHorario = 0")),
              1)
        << "the other state keeps its zones";
}

// The delete is tried first on a locality that another table still references, then on a free one.
// The refused case matters because details removed before the refusal must come back.
TEST_F(Localidades, ALocalityGoesWithItsPostcodesNamesAndRangesOrNotAtAll)
{
    const auto detalhes = [](int id) {
        // QString::arg replaces every %1, so one id serves all three counts. For 9714 the sum is 1
        // + 1 + 1 = 3, and for 9711 it starts at 1 + 2 + 1 = 4.
        return lugares::Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM LocalidadeCEP WHERE Localidade_Id = %1)"
                                              " + (SELECT COUNT(*) FROM LocalidadeNome WHERE Localidade_Id = %1)"
                                              " + (SELECT COUNT(*) FROM LocalidadeFaixaCEP WHERE Localidade_Id = %1)")
                                   .arg(id));
    };
    // A row elsewhere that still points at the locality refuses its delete.
    KyTestDb::instance().exec({
        QStringLiteral("CREATE TABLE TesteBloqueioLocalidade (Id INT PRIMARY KEY, Localidade_Id INT NOT NULL,"
                       " FOREIGN KEY (Localidade_Id) REFERENCES Localidade (Id)) ENGINE=InnoDB"),
        QStringLiteral("INSERT INTO TesteBloqueioLocalidade VALUES (1, 9714)"),
    });
    TFLocalidade* form = abrir(9714);
    {
        // Answers yes to the message boxes raised by the delete, and the braces limit it to this
        // one attempt.
        KyMessageResponder sim{[](KyMessage&) { return int(mrYes); }};
        form->navMestreExcluir->click();
        lugares::Processar();
    }
    EXPECT_FALSE(errors.isEmpty()) << "the refused delete is reported";
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Localidade WHERE Id = 9714")), 1);
    EXPECT_EQ(detalhes(9714), 3) << "its details stay with it";

    // The first delete left its refusal in the list. Without this the check after the second
    // delete would fail on the old message.
    errors.clear();
    // The blocking row points at 9714 only, so 9711 can be deleted while that table still exists.
    form->Filtrar(form->dsMestre, QStringLiteral("Localidade.Id = 9711"));
    {
        KyMessageResponder sim{[](KyMessage&) { return int(mrYes); }};
        form->navMestreExcluir->click();
        lugares::Processar();
    }
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Localidade WHERE Id = 9711")), 0);
    EXPECT_EQ(detalhes(9711), 0);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LocalidadeBairro WHERE Localidade_Id = 9711")), 1)
        << "its districts are not touched";
}

// Upper case is checked on two paths: keys typed into the grid editor, and a value assigned
// straight to the field, which never passes through an editor.
TEST_F(Localidades, AlternativeNamesAreKeptInUpperCase)
{
    TFLocalidade* form = abrir(9711);
    form->show();
    form->activateWindow();
    // Keyboard focus exists only in an active window. Without this wait focusWidget() below could
    // be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->Assistente->setActivePage(form->pagNomes);
    lugares::Processar();
    ASSERT_EQ(form->Assistente->activePage(), form->pagNomes);
    ASSERT_EQ(form->dsNomes->RecordCount(), 2);

    // Typed into the grid, key by key.
    TKyDBGrid* grid = form->grdNomes;
    grid->setFocus();
    const int coluna = grid->FindColumn(QStringLiteral("Nome"))->Index();
    grid->setCurrentIndex(grid->model()->index(0, coluna));
    // The key is sent to the grid itself, which opens the cell editor and gives it the focus. That
    // is why the editor is fetched from the focus widget afterwards.
    sendKey(grid, Qt::Key_S, QStringLiteral("s"));
    lugares::Processar();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Selecting everything makes the typed text replace whatever the editor holds, including the
    // key that opened it.
    editor->selectAll();
    typeText(editor, QString::fromUtf8("são a"));
    EXPECT_EQ(editor->text(), QString::fromUtf8("SÃO A"));
    // Another row takes what was typed.
    grid->setCurrentIndex(grid->model()->index(1, coluna));
    lugares::Processar();
    // Changing rows has to post the edited name, so the data set must have left edit state before
    // the next record is appended.
    EXPECT_NE(form->dsNomes->State(), TDataSetState::dsEdit);

    // Whatever reaches the record otherwise.
    form->dsNomes->Append();
    form->dsNomes->FieldByName(QStringLiteral("Ordem")).setAsInteger(3);
    form->dsNomes->FieldByName(QStringLiteral("Nome")).setAsString(QString::fromUtf8("vila ávila"));
    form->dsNomes->Post();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The texts are fetched and compared here, where case and accents count. Name 1 was replaced
    // in the grid, name 2 is as inserted and name 3 came through the field.
    EXPECT_EQ(
        KyScalar(lugares::Dm().Connection,
                 QStringLiteral("SELECT GROUP_CONCAT(BINARY Nome ORDER BY Ordem SEPARATOR '/') FROM LocalidadeNome"
                                " WHERE Localidade_Id = 9711"))
            .toString(),
        QString::fromUtf8("SÃO A/CID. A/VILA ÁVILA"));
}

// Menu items depend on a registry of openers keyed by name. An item shows only while its name has
// a callable opener, and triggering it calls that opener.
TEST_F(Localidades, TheMenuOffersTheOtherPlaceScreensWhileTheyAreInTheProgram)
{
    RegistrarLocalidades();
    for (const char* nome : {"ExibirLocalidade", "ExibirBairro", "ExibirLogradouro", "ExibirTipoLogradouro"})
        EXPECT_TRUE(bool(Abridor(QString::fromLatin1(nome)))) << nome;

    // Registering an empty function leaves the name without an opener, so the item starts hidden
    // whatever was registered earlier.
    RegistrarAbridor(QStringLiteral("ExibirImportarDNE"), {});
    TFLocalidade* form = ExibirLocalidade();
    QAction* tipos = item(form, "mniTipoLogradouro");
    QAction* importar = item(form, "mniImportarDNE");
    ASSERT_NE(tipos, nullptr);
    ASSERT_NE(importar, nullptr);
    EXPECT_EQ(importar->text(), QString::fromUtf8("Importar Diretório Nacional de Endereços"));
    EXPECT_TRUE(tipos->isVisible());
    EXPECT_FALSE(importar->isVisible());

    int aberturas = 0;
    // The form is already open here, so the item's visibility must follow the registry and not a
    // value taken when the form was built.
    RegistrarAbridor(QStringLiteral("ExibirImportarDNE"), [&aberturas] { ++aberturas; });
    EXPECT_TRUE(importar->isVisible());
    importar->trigger();
    EXPECT_EQ(aberturas, 1);
    // The registered function holds a reference to the local counter, so it must be removed before
    // this test returns.
    RegistrarAbridor(QStringLiteral("ExibirImportarDNE"), {});

    tipos->trigger();
    lugares::Processar();
    EXPECT_NE(FindForm<TFTipoLogradouro>(), nullptr);
}
