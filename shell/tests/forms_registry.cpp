/*
 * Drives the base registry forms through small registries derived from them, working their menus,
 * navigator buttons, keys and wizard pages against test tables. Cliente is the master and Contato
 * its detail, and the page links decide which dataset is posted, opened or closed when the page
 * changes. The tables are rebuilt before each test, and the checks compare form state, stored rows
 * and errors gathered from the application's exception route. Answers to dialogs and messages are
 * set up beforehand, since the calls that bring them up wait for a reply.
 */
#include "forms_support.h"

#include "KyControls.h"
#include "KyDBCtrls.h"
#include "KyFilterDlg.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "SqlConnection.h"
#include "KyZDataSet.h"
#include "uBaseAssDB.h"
#include "uBaseAssDBGrid.h"
#include "uBaseAssDBMap.h"
#include "uConfigLocal.h"

#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using K = TKyJvWizardButtonKind;

// Rebuilds both tables with fixed ids. Sorted by name the clients are Ana (2), Beatriz (1) and
// Carlos (3), so Ana is the first record although her id is not the lowest, and she alone has a
// contact. The UNIQUE on Nome gives tests a post that the server refuses.
void resetTables()
{
    KyTestDb::instance().exec({
        QStringLiteral("DROP TABLE IF EXISTS Contato"),
        QStringLiteral("DROP TABLE IF EXISTS Cliente"),
        QStringLiteral("CREATE TABLE Cliente (Id INT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(40) NOT NULL UNIQUE,"
                       " Cidade VARCHAR(40))"),
        QStringLiteral("CREATE TABLE Contato (Id INT AUTO_INCREMENT PRIMARY KEY, Cliente_Id INT NOT NULL,"
                       " Telefone VARCHAR(20))"),
        QStringLiteral(
            "INSERT INTO Cliente (Id, Nome, Cidade) VALUES (1, 'Beatriz', 'Curitiba'), (2, 'Ana', 'Londrina'),"
            " (3, 'Carlos', 'Curitiba')"),
        QStringLiteral("INSERT INTO Contato (Cliente_Id, Telefone) VALUES (2, '3333-0000')"),
    });
}

// Asks the database rather than the form's datasets, so changes still waiting in an edit or insert
// are not counted.
int count(const QString& table, const QString& where)
{
    return FormsDM().ZMisc.Count(table, where);
}

// A small registry: clients on the first page, their contacts on the second.
class TFCadCliente : public TFBaseAssDB {
    Q_OBJECT
public:
    // Builds the controls and links the datasets, but defines no fields; these come later, in
    // Preparar. The counter lets a test tell a reused form from a second one.
    explicit TFCadCliente(QWidget* owner = nullptr) : TFBaseAssDB(owner)
    {
        ++created;
        setWindowTitle(QStringLiteral("Clientes"));
        // Visible and enabled buttons are separate sets. Enabling Next here is not the last word:
        // the form still disables it while there is no current master record.
        pagMestre->setVisibleButtons({K::Next, K::Cancel});
        pagMestre->setEnabledButtons({K::Next, K::Cancel});
        edtNome = new TKyDBEdit(pagMestre);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        edtNome->setDataSource(dtsMestre);
        edtNome->setDataField(QStringLiteral("Nome"));
        layMestre->addWidget(edtNome);

        pagContato = new WizardPage(Assistente);
        pagContato->setObjectName(QStringLiteral("pagContato"));
        pagContato->setTitle(QStringLiteral("Contatos"));
        pagContato->setVisibleButtons({K::Back, K::Cancel});
        pagContato->setEnabledButtons({K::Back, K::Cancel});
        dsContato = new TKyZDataSet(this);
        dsContato->setObjectName(QStringLiteral("dsContato"));
        dsContato->setConnection(&FormsDM().Connection);
        dtsContato = new TKyDataSource(dsContato, this);
        dtsContato->setObjectName(QStringLiteral("dtsContato"));
        // Links the detail to the master's current row: Contato.Cliente_Id must equal Cliente.Id,
        // so with Ana current (Id 2) one contact is listed.
        dsContato->setMasterSource(dtsMestre);
        dsContato->setMasterFields(QStringLiteral("Id"));
        dsContato->setDetailFields(QStringLiteral("Cliente_Id"));
    }

    // The base step comes first because FPageLinks is used right after it and is not created in
    // this class.
    void FormCreate() override
    {
        TFBaseAssDB::FormCreate();
        // The master is only posted on a page change, so it stays open throughout. The detail is
        // opened on entering its page, then posted and closed on leaving it.
        FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
        FPageLinks->Add(pagContato, {dsContato}, {paOpen, paClose, paPost});
        Preparar();
    }

    // The order of the AddField calls is the order in which the filter dialog offers the columns.
    // The flags say how a field takes part: as key, in inserts, in updates, required, hidden or
    // calculated.
    void Preparar() override
    {
        TKyMetadata& md = dsMestre->Metadata();
        md.setTableName(QStringLiteral("Cliente"));
        md.setOrder(QStringLiteral("Cliente.Nome"));
        md.AddField(QStringLiteral("Id"), QStringLiteral("Cliente.Id"), ftInteger, QStringLiteral("Código"), QString(),
                    6, ffKey | ffReadOnly);
        md.AddField(QStringLiteral("Nome"), QStringLiteral("Cliente.Nome"), ftString, QStringLiteral("Nome"), QString(),
                    30, ffInsert | ffModify | ffRequired);
        md.AddField(QStringLiteral("Cidade"), QStringLiteral("Cliente.Cidade"), ftString, QStringLiteral("Cidade"),
                    QString(), 20, ffInsert | ffModify);
        // A second, hidden field over the same column. Its name exists in the dataset but not in
        // the table, so a condition written with it is refused by the server.
        md.AddField(QStringLiteral("CidadeOculta"), QStringLiteral("Cliente.Cidade"), ftString, ffHide);
        // Calculated, so it has no table column behind it and the filter dialog leaves it out.
        md.AddField(QStringLiteral("Rotulo"), ftString, QStringLiteral("Rótulo"), QString(), 20, ffCalc).Size = 20;

        TKyMetadata& mc = dsContato->Metadata();
        mc.setTableName(QStringLiteral("Contato"));
        mc.AddField(QStringLiteral("Id"), QStringLiteral("Contato.Id"), ftInteger, ffKey | ffReadOnly);
        // Cliente_Id takes part in inserts because the column is NOT NULL: a new contact cannot be
        // stored without its client's id.
        mc.AddField(QStringLiteral("Cliente_Id"), QStringLiteral("Contato.Cliente_Id"), ftInteger, ffInsert | ffModify);
        mc.AddField(QStringLiteral("Telefone"), QStringLiteral("Contato.Telefone"), ftString, ffInsert | ffModify);
    }

    // Shared by all instances and therefore carried from test to test unless SetUp sets it back to
    // zero.
    static inline int created = 0;
    TKyDBEdit* edtNome = nullptr;
    WizardPage* pagContato = nullptr;
    TKyZDataSet* dsContato = nullptr;
    TKyDataSource* dtsContato = nullptr;
};

// A code table in a grid.
class TFCadClienteGrid : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadClienteGrid(QWidget* owner = nullptr) : TFBaseAssDBGrid(owner) {}
    void FormCreate() override
    {
        TFBaseAssDBGrid::FormCreate();
        Preparar();
    }
    // The read-only Id is the first field, so a new record's focus has to skip it to land on Nome.
    void Preparar() override
    {
        TKyMetadata& md = dsMestre->Metadata();
        md.setTableName(QStringLiteral("Cliente"));
        md.setOrder(QStringLiteral("Cliente.Nome"));
        md.AddField(QStringLiteral("Id"), QStringLiteral("Cliente.Id"), ftInteger, ffKey | ffReadOnly);
        md.AddField(QStringLiteral("Nome"), QStringLiteral("Cliente.Nome"), ftString, ffInsert | ffModify);
        md.AddField(QStringLiteral("Cidade"), QStringLiteral("Cliente.Cidade"), ftString, ffInsert | ffModify);
    }
};

// Defines no dataset fields, as its test looks only at what the base class lays out. The Q_OBJECT
// classes in this source need the moc include at the end.
class TFCadClienteMapa : public TFBaseAssDBMap {
    Q_OBJECT
public:
    using TFBaseAssDBMap::TFBaseAssDBMap;
};

class RegistryTest : public ::testing::Test {
protected:
    // Tests edit, add and delete rows, so the tables are rebuilt each time instead of being
    // shared.
    void SetUp() override
    {
        FormsDM();
        resetTables();
        TFCadCliente::created = 0;
        errors.clear();
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override
    {
        // The handler captures the fixture and must not outlive it. Forms a test left open are
        // freed here, so the tests do not delete the pointers they get from ShowForm.
        ApplicationOnException = nullptr;
        FreeForms();
    }

    // The registry shown with every client.
    TFCadCliente* open()
    {
        TFCadCliente* form = ShowForm<TFCadCliente>();
        // A form just shown has its master dataset closed; this command loads the three clients,
        // leaving Ana current.
        form->mniMostrarTodosRegistros->trigger();
        return form;
    }
    // Reads the current master row, so the result follows the cursor, the order and the filter.
    static QString nome(TFCadCliente* f) { return f->dsMestre->FieldByName(QStringLiteral("Nome")).AsString(); }

    QStringList errors;
};

} // namespace

// Takes the master through closed, empty, inserting, cancelled, loaded and emptied by deletion,
// checking the contacts page in each state and the Next button along the way.
TEST_F(RegistryTest, LaterPagesAreEnabledOnlyWithACurrentMasterRecord)
{
    TFCadCliente* form = ShowForm<TFCadCliente>();
    EXPECT_FALSE(form->pagContato->isPageEnabled()) << "closed: no current record";
    {
        // A filter that finds nothing shows a message, which this responder answers. The braces
        // end it before the following steps.
        KyMessageResponder responder{mrOk};
        form->Filtrar(form->dsMestre, QStringLiteral("Cliente.Id = 0"));
    }
    EXPECT_TRUE(form->pagMestre->isPageEnabled());
    EXPECT_FALSE(form->pagContato->isPageEnabled());
    EXPECT_FALSE(form->Assistente->button(K::Next)->isEnabled());

    form->navMestreNovo->click();
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(form->pagContato->isPageEnabled()) << "a record being inserted counts";
    EXPECT_TRUE(form->Assistente->button(K::Next)->isEnabled());
    form->navMestreCancelar->click();
    EXPECT_FALSE(form->pagContato->isPageEnabled());
    EXPECT_FALSE(form->Assistente->button(K::Next)->isEnabled());

    KyMessageResponder none{};
    // With an empty dataset the check throws; once all clients are loaded the same call passes
    // quietly.
    EXPECT_THROW(form->VerificarRegistro(), Exception);
    form->mniMostrarTodosRegistros->trigger();
    EXPECT_EQ(form->dsMestre->RecordCount(), 3);
    EXPECT_TRUE(form->pagContato->isPageEnabled());
    form->VerificarRegistro();

    // Deleting the last record disables the pages again.
    form->Filtrar(form->dsMestre, QStringLiteral("Cliente.Id = 3"));
    // The filter leaves Carlos as the only row, so deleting him empties the dataset although two
    // clients remain in the table.
    form->navMestreExcluir->click();
    EXPECT_EQ(count(QStringLiteral("Cliente"), QStringLiteral("Id = 3")), 0);
    EXPECT_FALSE(form->pagContato->isPageEnabled());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(RegistryTest, LeavingWithChangesAsksToSave)
{
    // saved is the number of matching rows expected in each table: 1 means both master and detail
    // were stored, 0 means neither was.
    struct Case {
        int answer;
        bool closes;
        int saved;
    };
    for (const Case& c : {Case{mrYes, true, 1}, Case{mrNo, true, 0}, Case{mrCancel, false, 0}}) {
        // Answering Yes changes the rows, so the tables are rebuilt for each answer; otherwise the
        // No case would find the values already stored.
        resetTables();
        // The guarded pointer turns null when the form is destroyed, which tells a closed form
        // from one that is merely hidden.
        QPointer<TFCadCliente> form = open();
        ASSERT_EQ(nome(form), QStringLiteral("Ana"));
        form->Assistente->setActivePage(form->pagContato);
        // (The detail's insert first: inserting a detail posts a master in edit.)
        form->dsContato->Append();
        form->dsContato->FieldByName(QStringLiteral("Telefone")).setAsString(QStringLiteral("4444-1111"));
        form->dsMestre->Edit();
        form->dsMestre->FieldByName(QStringLiteral("Cidade")).setAsString(QStringLiteral("Maringá"));
        KyMessageResponder responder{c.answer};
        form->close(); // the close box
        ProcessPending();
        // Two datasets hold changes, yet the user must be asked just once for both.
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].text, QStringLiteral("Deseja salvar as alterações?"));
        EXPECT_EQ(form.isNull(), c.closes);
        EXPECT_EQ(count(QStringLiteral("Cliente"), QStringLiteral("Id = 2 AND Cidade = 'Maringá'")), c.saved);
        EXPECT_EQ(count(QStringLiteral("Contato"), QStringLiteral("Cliente_Id = 2 AND Telefone = '4444-1111'")),
                  c.saved);
        // After Cancel both datasets must still be in the states they had, with nothing posted or
        // dropped. The changes are then discarded by hand before the form is freed.
        if (!c.closes) {
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsEdit);
            EXPECT_EQ(form->dsContato->State(), TDataSetState::dsInsert);
            form->dsContato->Cancel();
            form->dsMestre->Cancel();
        }
        // The form goes before the next pass drops and recreates the tables it was reading.
        FreeForms();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Records the dataset events to prove their order as well as their outcome.
TEST_F(RegistryTest, PageChangesPostTheMasterOpenTheDetailAndAFailingPostKeepsThePage)
{
    TFCadCliente* form = open();
    QStringList log;
    form->dsMestre->AfterPost = [&](DataSet&) { log << QStringLiteral("post cliente"); };
    form->dsContato->AfterOpen = [&](DataSet&) { log << QStringLiteral("open contato"); };
    form->dsContato->AfterPost = [&](DataSet&) { log << QStringLiteral("post contato"); };
    form->dsContato->AfterClose = [&](DataSet&) { log << QStringLiteral("close contato"); };
    form->dsMestre->Edit();
    form->dsMestre->FieldByName(QStringLiteral("Cidade")).setAsString(QStringLiteral("Maringá"));
    form->Assistente->clickButton(K::Next);
    EXPECT_EQ(form->Assistente->activePage(), form->pagContato);
    EXPECT_EQ(form->dsContato->RecordCount(), 1) << "the contacts of Ana";
    form->dsContato->Edit();
    form->dsContato->FieldByName(QStringLiteral("Telefone")).setAsString(QStringLiteral("3333-9999"));
    form->Assistente->clickButton(K::Back);
    // Next posts the client before it opens the contacts; Back posts the contact before it closes
    // them. Closing first would lose the edited phone number.
    EXPECT_EQ(log, (QStringList{"post cliente", "open contato", "post contato", "close contato"}));
    EXPECT_EQ(count(QStringLiteral("Contato"), QStringLiteral("Telefone = '3333-9999'")), 1);
    EXPECT_FALSE(form->dsContato->Active());

    // The server refuses the post: the error goes to the application's error route, the user stays.
    log.clear();
    form->dsMestre->Edit();
    // Ana is current and Beatriz is already taken by client 1, so the unique index refuses the
    // post.
    form->dsMestre->FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Beatriz"));
    form->Assistente->clickButton(K::Next);
    ProcessPending();
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Duplicate"))) << errors[0].toStdString();
    // The dataset stays in edit, so the user can correct the name. The empty log shows that no
    // post completed and that the contacts were not opened.
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(log.isEmpty());
    form->dsMestre->Cancel();
}

TEST_F(RegistryTest, ClassExibirReusesOneFormFilteredToTheLastKey)
{
    TFCadCliente* first = TFBaseAssDB::ClassExibir<TFCadCliente>(QStringLiteral("Cliente.Id = 1"));
    EXPECT_EQ(nome(first), QStringLiteral("Beatriz"));
    // Leaves the form on the second page, so that the next call has to bring it back to the first
    // one.
    first->Assistente->setActivePage(first->pagContato);
    TFCadCliente* second = TFBaseAssDB::ClassExibir<TFCadCliente>(QStringLiteral("Cliente.Id = 2"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(TFCadCliente::created, 1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->Assistente->activePage(), second->pagMestre);
    EXPECT_EQ(second->dsMestre->RecordCount(), 1);
    EXPECT_EQ(nome(second), QStringLiteral("Ana"));

    // A pending change answered with Cancel stops it silently and leaves the form as it was.
    second->dsMestre->Edit();
    second->dsMestre->FieldByName(QStringLiteral("Cidade")).setAsString(QStringLiteral("Cascavel"));
    KyMessageResponder responder{mrCancel};
    // EAbort is the silent exception: it stops the caller without a message. The filter still
    // names client 2 afterwards, so the question is asked before the new filter is applied.
    EXPECT_THROW(TFBaseAssDB::ClassExibir<TFCadCliente>(QStringLiteral("Cliente.Id = 3")), EAbort);
    EXPECT_EQ(second->dsMestre->State(), TDataSetState::dsEdit);
    EXPECT_EQ(second->dsMestre->Metadata().Filter(), QStringLiteral("Cliente.Id = 2"));
    second->dsMestre->Cancel();

    // A new form whose filter fails before it shows does not stay behind.
    FreeForms();
    // The forms were freed just above, so this call has to create one. The unknown column makes
    // opening fail, and FindForm confirms that the new form was removed again.
    EXPECT_THROW(TFBaseAssDB::ClassExibir<TFCadCliente>(QStringLiteral("Cliente.Nada = 1")), EDatabaseError);
    EXPECT_EQ(FindForm<TFCadCliente>(), nullptr);
}

// Covers a condition that gets as far as the server. Because it has already been applied when it
// fails, the dataset ends up closed, unlike a condition refused beforehand, which leaves the
// records in place.
TEST_F(RegistryTest, AnSqlFilterTheServerRefusesReachesTheErrorRouteAndCtrlTShowsAllAgain)
{
    TFCadCliente* form = open();
    QString shownFilter;
    whenModal([&](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>();
        shownFilter = w->windowTitle();
        memo->setPlainText(QStringLiteral("CidadeOculta = 'x'")); // a field's name, no column of the table
        w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->navMestre->setFocus();
    typeKey(form->navMestre, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ProcessPending();
    EXPECT_EQ(shownFilter, QStringLiteral("Filtro SQL"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("CidadeOculta"))) << errors[0].toStdString();
    EXPECT_FALSE(form->dsMestre->Active()) << "closed until a valid filter";
    EXPECT_FALSE(form->pagContato->isPageEnabled());

    // Showing all records also clears the refused filter; if it stayed, reopening would fail
    // again.
    typeKey(form->navMestre, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(form->dsMestre->Active());
    EXPECT_EQ(form->dsMestre->RecordCount(), 3);
    EXPECT_EQ(form->dsMestre->Metadata().Filter(), QString());

    // The SQL filter shows the filter in force.
    QString current;
    form->Filtrar(form->dsMestre, QStringLiteral("Cliente.Cidade = 'Curitiba'"));
    whenModal([&](QWidget* w) {
        // The memo must already hold the filter set from code, so the user can refine it instead
        // of starting from nothing.
        current = w->findChild<QPlainTextEdit*>()->toPlainText();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->mniFiltroSQL->trigger();
    EXPECT_EQ(current, QStringLiteral("Cliente.Cidade = 'Curitiba'"));
}

namespace {

// The SQL filter as the user types it into the "Filtro SQL" dialog.
void typeSqlFilter(TFCadCliente* form, const QString& condition)
{
    whenModal([condition](QWidget* w) {
        w->findChild<QPlainTextEdit*>()->setPlainText(condition);
        w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->mniFiltroSQL->trigger();
    ProcessPending();
}

} // namespace

TEST_F(RegistryTest, AnSqlFilterBeyondTheRegistrysColumnsIsRefusedAndChangesNothing)
{
    TFCadCliente* form = open();
    form->Filtrar(form->dsMestre, QStringLiteral("Cliente.Cidade = 'Curitiba'"));
    // The subquery reads a table that is not part of the registry, so the whole condition is
    // refused and the error quotes it as typed.
    const QString tentativa = QStringLiteral("Cliente.Nome IN (SELECT Login FROM Usuarios)");
    typeSqlFilter(form, tentativa);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Condição inválida no filtro: ") + tentativa});
    EXPECT_TRUE(form->dsMestre->Active());
    EXPECT_EQ(form->dsMestre->Metadata().Filter(), QStringLiteral("Cliente.Cidade = 'Curitiba'"));
    // Beatriz and Carlos, the two clients in Curitiba, are still listed from the earlier filter.
    EXPECT_EQ(form->dsMestre->RecordCount(), 2);

    // Over the registry's own columns it filters, under the time limit.
    typeSqlFilter(form, QStringLiteral("UPPER(Nome) LIKE 'A%' OR Cliente.Id IN (3)"));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(form->dsMestre->RecordCount(), 2);
    EXPECT_GT(form->dsMestre->StatementTimeout(), 0);
    EXPECT_EQ(form->dsMestre->StatementTimeout(), GetConfigLocal().TempoLimiteFiltroSQL());
    // A filter of the program's own replaces it, and the limit with it.
    form->mniMostrarTodosRegistros->trigger();
    // A timeout of 0 stands for no limit; a limit left over would also cut short the program's own
    // queries.
    EXPECT_EQ(form->dsMestre->StatementTimeout(), 0);
}

TEST_F(RegistryTest, ASlowSqlFilterEndsAtTheSettingsTimeLimitAndSaysSo)
{
    QTemporaryDir dir;
    SetConfigLocalFileName(dir.filePath(QStringLiteral("programa.ini")));
    // Puts the default settings file name back even when an assertion ends the test early. The
    // guard is declared after the temporary directory, so it runs before the directory is removed.
    auto restore = qScopeGuard([] { SetConfigLocalFileName(QString()); });
    GetConfigLocal().setTempoLimiteFiltroSQL(1);
    // The recursion yields the numbers 4 to 3000, that is 2997 clients, which with the three
    // existing ones makes 3000. It takes 2996 steps, so the limit is raised to 5000, for this
    // statement alone.
    KyTestDb::instance().exec({QStringLiteral("SET STATEMENT max_recursive_iterations = 5000 FOR INSERT INTO Cliente "
                                              "(Nome) WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n"
                                              " WHERE i < 3000) SELECT CONCAT('Cliente ', i) FROM n")});
    TFCadCliente* form = open();
    // Harmless functions only, but a few milliseconds a row without a limit.
    typeSqlFilter(form, QStringLiteral("SHA2(REPEAT(Nome, 200000), 512) = ''"));
    EXPECT_EQ(errors,
              QStringList{QStringLiteral(
                  "A consulta excedeu o tempo limite de 1 segundo(s) e foi interrompida. Refine o filtro e tente "
                  "novamente.")});
    EXPECT_FALSE(form->dsMestre->Active());
    form->mniMostrarTodosRegistros->trigger();
    // The full list loads after the timeout, so neither the slow condition nor its limit outlasts
    // the failed query.
    EXPECT_EQ(form->dsMestre->RecordCount(), 3000);
}

// Sends the same shortcuts from a detail page and from the master page; the filter to client 1
// makes a reload visible as a jump from 1 record to 3.
TEST_F(RegistryTest, MenuShortcutsActOnlyOnTheMasterPage)
{
    TFCadCliente* form = open();
    KyMessageResponder none{};
    form->Filtrar(form->dsMestre, QStringLiteral("Cliente.Id = 1"));
    form->Assistente->setActivePage(form->pagContato);
    auto* phone = new QLineEdit(form->pagContato);
    phone->setFocus();
    typeKey(phone, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(form->dsMestre->RecordCount(), 1) << "on a detail page the base form leaves Ctrl+T alone";
    form->Assistente->setActivePage(form->pagMestre);
    form->edtNome->setFocus();
    typeKey(form->edtNome, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(form->dsMestre->RecordCount(), 3);

    // "Localizar" shows and answers Ctrl+L only with a command of the registry's.
    EXPECT_FALSE(form->navMestreLocalizar->isVisibleTo(form));
    // No command is assigned yet, so this key press must do nothing.
    typeKey(form->edtNome, Qt::Key_L, Qt::ControlModifier);
    int located = 0;
    form->navMestreLocalizar->OnClick = [&](QObject*) { ++located; };
    // The button's visibility is settled when the form is shown, so the form is hidden and shown
    // again after the command is assigned.
    form->hide();
    form->show();
    EXPECT_TRUE(form->navMestreLocalizar->isVisibleTo(form));
    typeKey(form->edtNome, Qt::Key_L, Qt::ControlModifier);
    typeKey(form->edtNome, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    // Two key presses, one call: Ctrl+Shift+L is a different shortcut and must not run the
    // command.
    EXPECT_EQ(located, 1);
    EXPECT_TRUE(form->navMestreMenu->isEnabled());
    EXPECT_TRUE(none.shown().isEmpty());

    // The hidden help item asks for the form's help, but not while F1 itself is held down.
    QList<int> contexts;
    ApplicationOnHelp = [&](int command, const Variant& data, bool& callHelp) {
        EXPECT_EQ(command, HELP_CONTEXT);
        contexts << data.toInt();
        // Clearing callHelp keeps the application from going on to open a help viewer during the
        // test.
        callHelp = false;
        return true;
    };
    form->setHelpContext(17);
    typeKey(form->edtNome, Qt::Key_F1);
    form->mniAjuda->trigger();
    // The handler refers to the local list, so it is removed before that list goes out of scope.
    // The key press and the menu item together must have reported context 17 exactly once.
    ApplicationOnHelp = nullptr;
    EXPECT_EQ(contexts, QList<int>{17});
}

// A registry's own command sits before the help item, answers its shortcut on the master page
// only and hands its errors to the user; a search's pick goes into the current row.
TEST_F(RegistryTest, ARegistrysOwnCommandsAndASearchsPick)
{
    TFCadCliente* form = open();
    int vezes = 0;
    // The command counts itself and then throws, so one run leaves two traces: vezes at 1 and
    // "recusado" in errors. The exception must not escape through the key handling.
    QAction* item = form->AdicionarComandoMenu(
        "mniTeste", "Teste",
        [&] {
            ++vezes;
            RaiseError(QStringLiteral("recusado"));
        },
        QKeySequence(Qt::Key_F9));
    const QList<QAction*> itens = form->popMestre->actions();
    // The item's position plus one is the separator's position, so the new command sits directly
    // before it.
    EXPECT_EQ(itens.indexOf(item) + 1, itens.indexOf(form->mniSepAjuda));
    EXPECT_EQ(item->objectName(), QStringLiteral("mniTeste"));
    form->edtNome->setFocus();
    typeKey(form->edtNome, Qt::Key_F9);
    ProcessPending();
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(errors, QStringList{QStringLiteral("recusado")});
    form->Assistente->setActivePage(form->pagContato);
    auto* telefone = new QLineEdit(form->pagContato);
    telefone->setFocus();
    typeKey(telefone, Qt::Key_F9);
    // The count has not moved, so F9 was ignored on the contacts page.
    EXPECT_EQ(vezes, 1);

    form->Assistente->setActivePage(form->pagMestre);
    ASSERT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
    // The dataset is only browsing, so the call has to start the edit itself. The changed key is
    // never posted: the Cancel below discards it.
    PreencherDaBusca(*form->dsMestre, {{"Id", Variant(99)}, {"Cidade", Variant(QStringLiteral("Maringá"))}});
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsEdit);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 99) << "read-only fields too";
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Cidade")).AsString(), QStringLiteral("Maringá"));
    form->dsMestre->Cancel();

    TFCadClienteGrid* grade = ShowForm<TFCadClienteGrid>();
    grade->mniMostrarTodosRegistros->trigger();
    grade->Grid->setSelectedIndex(grade->Grid->FindColumn(QStringLiteral("Cidade"))->Index());
    // The column name is compared without regard to case, so "cidade" finds Cidade; "Nome" fails
    // because another column is selected.
    EXPECT_TRUE(BuscaNaColuna(*grade->Grid, "cidade"));
    EXPECT_FALSE(BuscaNaColuna(*grade->Grid, "Nome"));
}

TEST_F(RegistryTest, CountingRecordsAndTheDefinitionKeys)
{
    TFCadCliente* form = ShowForm<TFCadCliente>();
    KyMessageResponder responder{mrOk, mrOk, mrOk};
    form->mniContarRegistros->trigger();
    form->Filtrar(form->dsMestre, QStringLiteral("Cliente.Id = 0"));
    form->mniContarRegistros->trigger();
    form->mniMostrarTodosRegistros->trigger();
    form->mniContarRegistros->trigger();
    QStringList texts;
    for (const KyMessage& m : responder.shown())
        texts << m.text;
    // The first count is on a closed dataset and gives 0. The empty filter then brings its own
    // message, the next count is 0 again, and after showing all records it is 3.
    EXPECT_EQ(texts, (QStringList{"0 registro(s)", "Nenhum registro encontrado.", "0 registro(s)", "3 registro(s)"}));

    // Esc leaves a modeless registry open; Ctrl+Alt+Shift+F12 shows its definition.
    form->edtNome->setFocus();
    typeKey(form->edtNome, Qt::Key_Escape);
    ProcessPending();
    EXPECT_TRUE(form->isVisible());
    QString title;
    whenModal([&](QWidget* w) {
        title = w->windowTitle();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    typeKey(form->edtNome, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(title, QStringLiteral("Formulário"));
    ModalCloser closer;
    // The same keys without Alt must open nothing; the closer would note the title of any dialog
    // that came up.
    typeKey(form->edtNome, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(closer.titles.isEmpty());
    // The form's text description names its child controls by object name and class.
    EXPECT_TRUE(form->TextoFormulario().contains(QStringLiteral("object navMestreSalvar: TKywwNavButton")));
}

// Drives both dialogs through their combo boxes and checks the filter and order they write into
// the master's metadata.
TEST_F(RegistryTest, TheFilterAndOrderDialogsOfferTheShownColumns)
{
    TFCadCliente* form = open();
    QStringList offered;
    QStringList origins;
    whenModal([&](QWidget* w) {
        auto* row = w->findChild<TKyFilterPanel*>();
        for (int i = 0; i < row->FilterDlg()->Fields().Count(); ++i) {
            offered << row->FilterDlg()->Fields().Items(i).DisplayLabel();
            origins << row->FilterDlg()->Fields().Items(i).Origin();
        }
        row->FieldCombo()->setFocus(Qt::TabFocusReason);
        // Index 2 is Cidade, after Código at 0 and Nome at 1. The resulting condition uses the
        // column's origin, Cliente.Cidade, not its label, and quotes the text value.
        row->FieldCombo()->setCurrentIndex(2);
        row->CompareCombo()->setCurrentIndex(0); // "Igual a"
        row->ValueEdit()->setText(QStringLiteral("Londrina"));
        row->FilterDlg()->OkButton()->click();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->mniFiltroPersonalizado->trigger();
    EXPECT_EQ(offered, (QStringList{"Código", "Nome", "Cidade"})) << "neither hidden nor calculated fields";
    EXPECT_EQ(origins, (QStringList{"Cliente.Id", "Cliente.Nome", "Cliente.Cidade"}));
    EXPECT_EQ(form->dsMestre->Metadata().Filter(), QStringLiteral("Cliente.Cidade = 'Londrina'"));
    EXPECT_EQ(form->dsMestre->RecordCount(), 1);

    QString preselected;
    whenModal([&](QWidget* w) {
        auto* first = w->findChildren<QComboBox*>().value(0);
        preselected = first->currentText();
        // The same column is one place further down than in the filter dialog, where it has index
        // 2.
        first->setCurrentIndex(3); // Cidade
        w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    // Drops the Londrina filter first, as a single record could not show a change of order. By
    // city, a Curitiba client comes before the one in Londrina.
    form->mniMostrarTodosRegistros->trigger();
    form->mniOrdenarPor->trigger();
    EXPECT_EQ(preselected, QStringLiteral("Nome"));
    EXPECT_EQ(form->dsMestre->Metadata().Order(), QStringLiteral("Cliente.Cidade"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Cidade")).AsString(), QStringLiteral("Curitiba"));
    EXPECT_TRUE(errors.isEmpty());
}

// Checks what the grid and map variants change in the base form: the buttons offered, where a new
// record puts the focus, where the menu opens, and the page's button sets.
TEST_F(RegistryTest, GridAndRouteMapRegistries)
{
    TFCadClienteGrid* grid = ShowForm<TFCadClienteGrid>();
    for (TKywwNavButton* b :
         {grid->navMestrePrimeiro, grid->navMestreAnterior, grid->navMestreProximo, grid->navMestreUltimo})
        EXPECT_FALSE(b->isVisibleTo(grid));
    EXPECT_TRUE(grid->navMestreNovo->isVisibleTo(grid));
    grid->mniMostrarTodosRegistros->trigger();
    grid->activateWindow();
    // A widget has the keyboard focus only in an active window, so the focus check further down
    // would be unreliable without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid));
    grid->navMestreNovo->click();
    EXPECT_TRUE(grid->Grid->hasFocus());
    EXPECT_EQ(grid->Grid->SelectedField(), &grid->dsMestre->FieldByName(QStringLiteral("Nome")))
        << "the read-only key is passed over";
    grid->dsMestre->Cancel();

    // The menu button pops the menu up with its right edge at the button's bottom-right corner.
    grid->navMestreMenu->click();
    EXPECT_TRUE(grid->popMestre->isVisible());
    // The button's own width and height, mapped to the screen, give its bottom-right corner; the
    // menu's top must be level with it.
    const QPoint corner =
        grid->navMestreMenu->mapToGlobal(QPoint(grid->navMestreMenu->width(), grid->navMestreMenu->height()));
    EXPECT_EQ(grid->popMestre->geometry().top(), corner.y());
    // The popup is closed before the map form is created, so that it does not stay open over the
    // remaining steps.
    grid->popMestre->hide();

    // Created without being shown and owned by this pointer, so it is freed at the end of the
    // test, before TearDown.
    std::unique_ptr<TFCadClienteMapa> map(CreateForm<TFCadClienteMapa>());
    ASSERT_NE(map->Vizo, nullptr);
    EXPECT_EQ(map->Vizo->width(), 135);
    EXPECT_EQ(map->pagMestre->visibleButtons(), (WizardButtons{K::Back, K::Next, K::Cancel}));
    // Back is visible but not enabled, as the master page has no page before it.
    EXPECT_EQ(map->pagMestre->enabledButtons(), (WizardButtons{K::Next, K::Cancel}));
}

#include "forms_registry.moc"
