/*
 * Drives the base forms through real windows, key presses and datasets, and checks what a user or
 * a caller would see. A test builds its form with CreateForm or ShowForm; TFTeste counts its own
 * life-cycle calls and can be told to fail or to refuse closing. Whatever must be in place during
 * FormCreate, such as page links, goes into TFTeste::onCreate beforehand. ShowModal blocks, so
 * what happens inside its loop is queued with whenModal first. Message boxes are answered by the
 * KyMessageResponder in scope, and errors that reach the application's handler collect in the
 * fixture's list.
 */
#include "forms_support.h"

#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyLogThreading.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "SqlConnection.h"
#include "KyZDataSet.h"
#include "uBaseAss.h"
#include "uBaseAssMap.h"
#include "uBaseDlg.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using K = TKyJvWizardButtonKind;

// Rebuilds the table so that a test does not depend on what an earlier one left. The rows go in as
// Beatriz, Ana, Carlos, which is not their name order, so a sorted result can be told from an
// unsorted one. Curitiba matches two rows and Londrina one; tests rely on these counts.
void resetClientes()
{
    KyTestDb::instance().exec({QStringLiteral("DROP TABLE IF EXISTS Cliente"),
                               QStringLiteral("CREATE TABLE Cliente (Id INT AUTO_INCREMENT PRIMARY KEY,"
                                              " Nome VARCHAR(40) NOT NULL, Cidade VARCHAR(40))"),
                               QStringLiteral("INSERT INTO Cliente (Nome, Cidade) VALUES ('Beatriz', 'Curitiba'),"
                                              " ('Ana', 'Londrina'), ('Carlos', 'Curitiba')")});
}

// Describes the table and leaves the dataset closed, so the caller decides when it opens. The
// order by name makes Ana the first record. Id is read-only because the server assigns it.
void describeCliente(TKyZDataSet& ds)
{
    ds.setConnection(&FormsDM().Connection);
    TKyMetadata& md = ds.Metadata();
    md.setTableName(QStringLiteral("Cliente"));
    md.setOrder(QStringLiteral("Cliente.Nome"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("Cliente.Id"), ftInteger, ffKey | ffReadOnly);
    md.AddField(QStringLiteral("Nome"), QStringLiteral("Cliente.Nome"), ftString, ffInsert | ffModify | ffRequired);
    md.AddField(QStringLiteral("Cidade"), QStringLiteral("Cliente.Cidade"), ftString, ffInsert | ffModify);
}

// Counts on the server through ZMisc and not through the dataset under test, so it shows what
// really reached the table.
int clientes(const QString& where = QStringLiteral("1 = 1"))
{
    return FormsDM().ZMisc.Count(QStringLiteral("Cliente"), where);
}

// Leaves the dataset open on the second of two records, so a test that needs the first calls
// First. The name is also the prefix of the values: "a" gives "a-1" and "a-2". The label "Código"
// differs from the field name Id, which lets the clipboard test see which of the two is used.
void memoryDataSet(TKyClientDataSet& ds, const QString& name)
{
    ds.setObjectName(name);
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 20);
    ds.CreateDataSet();
    ds.FieldByName(QStringLiteral("Id")).setDisplayLabel(QStringLiteral("Código"));
    for (int i = 1; i <= 2; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(i);
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("%1-%2").arg(name).arg(i));
        ds.Post();
    }
}

// The tests hold no pointer to the wait window, so it is recognised by its label among the visible
// top-level windows.
bool waitWindowShows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("Excluindo dados..."))
                    return true;
    return false;
}

// A wizard form of three pages, each showing Back, Next, Finish and Cancel.
class TFTeste : public TFBaseAss {
    Q_OBJECT
public:
    // Adds two pages to the base's pagMestre and gives all three the same buttons, without Help;
    // the help test depends on that absence.
    explicit TFTeste(QWidget* owner = nullptr) : TFBaseAss(owner)
    {
        setWindowTitle(QStringLiteral("Teste"));
        pagDois = new WizardPage(Assistente);
        pagDois->setObjectName(QStringLiteral("pagDois"));
        pagTres = new WizardPage(Assistente);
        pagTres->setObjectName(QStringLiteral("pagTres"));
        for (WizardPage* p : {pagMestre, pagDois, pagTres}) {
            p->setVisibleButtons({K::Back, K::Next, K::Finish, K::Cancel});
            p->setEnabledButtons({K::Back, K::Next, K::Finish, K::Cancel});
        }
        edtNome = new QLineEdit(pagMestre);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        edtNome->move(10, 80);
    }

    // The hook runs after the base's creation, when the wizard and the page links can be used, and
    // before Preparar. Preparar is called here once, and a test checks that the count stays at
    // one.
    void FormCreate() override
    {
        ++creates;
        TFBaseAss::FormCreate();
        if (onCreate)
            onCreate(*this);
        Preparar();
    }
    void Preparar() override { ++preparados; }
    // Takes the third page in or out by the flag. Changing terceira has no effect until this runs
    // again, on a page change or by a direct call.
    void HabilitarPaginas() override { pagTres->setPageEnabled(terceira); }
    // Counts the showing before it throws, so a failed showing is counted too.
    void FormShow() override
    {
        TFBaseAss::FormShow();
        ++shows;
        if (showError)
            throw Exception(QStringLiteral("Falha ao mostrar."));
    }
    void FormCloseQuery(bool& canClose) override { canClose = !refuseClose; }
    void Lo() override
    {
        ++activations;
        TFBaseAss::Lo();
    }

    // What the next form created registers in FormCreate.
    static inline std::function<void(TFTeste&)> onCreate;

    WizardPage* pagDois = nullptr;
    WizardPage* pagTres = nullptr;
    QLineEdit* edtNome = nullptr;
    // Whether the third page is enabled the next time HabilitarPaginas runs.
    bool terceira = true;
    bool showError = false;
    // While true, FormCloseQuery vetoes each attempt to close.
    bool refuseClose = false;
    int creates = 0;
    int preparados = 0;
    int shows = 0;
    int activations = 0;
};

// Adds nothing of its own, so what a test reads from it are the defaults of the dialog base.
class TFTesteDlg : public TFBaseDlg {
    Q_OBJECT
public:
    using TFBaseDlg::TFBaseDlg;
};

// The same for the route-map base: a bare subclass that shows the base's defaults.
class TFTesteMapa : public TFBaseAssMap {
    Q_OBJECT
public:
    using TFBaseAssMap::TFBaseAssMap;
};

// Gives each test the data module, an empty creation hook and a fresh error list, and undoes the
// global hooks afterwards.
class BaseFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormsDM();
        TFTeste::onCreate = nullptr;
        errors.clear();
        // Errors caught by the application's handler end up here as texts; those thrown straight
        // to the test do not pass through it.
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    // Both hooks may hold references to the fixture or to a test's locals, so they are cleared
    // before the fixture goes. FreeForms comes last, when neither hook can be reached by what it
    // sets off.
    void TearDown() override
    {
        ApplicationOnException = nullptr;
        TFTeste::onCreate = nullptr;
        FreeForms();
    }

    QStringList errors;
};

} // namespace

// ---- The save-or-discard question ----

TEST_F(BaseFormTest, AnUnchangedEditIsCancelledBeforeTheQuestionAndTheAnswerSettlesTheRest)
{
    // One answer to the question, with the state and the name expected of the second dataset
    // afterwards.
    struct Case {
        int answer;
        TDataSetState second;
        const char* secondName;
    };
    // Yes posts "mudado", No goes back to "b-1", and Cancel leaves the edit open with "mudado"
    // still in it.
    for (const Case& c : {Case{mrYes, TDataSetState::dsBrowse, "mudado"}, Case{mrNo, TDataSetState::dsBrowse, "b-1"},
                          Case{mrCancel, TDataSetState::dsEdit, "mudado"}}) {
        std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
        // Both belong to the form because the Cancel case passes no list: the form has to find its
        // datasets by itself.
        auto* a = new TKyClientDataSet(form.get());
        auto* b = new TKyClientDataSet(form.get());
        memoryDataSet(*a, QStringLiteral("a"));
        memoryDataSet(*b, QStringLiteral("b"));
        a->First();
        a->Edit();
        b->First();
        b->Edit();
        b->FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("mudado"));
        // Starts as dsEdit so that the check below fails if the question is not asked. The
        // responder reads the state at the moment of the question, which proves that the unchanged
        // edit was cancelled before it and not by the answer.
        TDataSetState firstAtQuestion = TDataSetState::dsEdit;
        KyMessageResponder responder([&](KyMessage& m) {
            firstAtQuestion = a->State();
            EXPECT_EQ(m.text, QStringLiteral("Deseja salvar as alterações?"));
            EXPECT_EQ(m.type, mtConfirmation);
            EXPECT_EQ(m.buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
            return c.answer;
        });
        // Cancel must stop whatever the caller was about to do, so it comes back as EAbort; the
        // other two answers return normally.
        if (c.answer == mrCancel)
            EXPECT_THROW(form->VerificarSalvar(), EAbort);
        else
            form->VerificarSalvar({a, b});
        EXPECT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(firstAtQuestion, TDataSetState::dsBrowse) << "the unchanged edit goes first, silently";
        EXPECT_EQ(b->State(), c.second);
        EXPECT_EQ(b->FieldByName(QStringLiteral("Nome")).AsString(), QString::fromLatin1(c.secondName));
    }
}

// Here the changed dataset comes first and the unchanged ones follow it. In the test above the
// unchanged edit stood ahead of the changed one and was cancelled; behind it, the edits are posted
// along with it.
TEST_F(BaseFormTest, YesPostsEveryDataSetInEditEvenBehindTheChangedOne)
{
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    TKyClientDataSet a, b, c;
    memoryDataSet(a, QStringLiteral("a"));
    memoryDataSet(b, QStringLiteral("b"));
    memoryDataSet(c, QStringLiteral("c"));
    int posts = 0;
    for (TKyClientDataSet* ds : {&a, &b, &c}) {
        // Set after memoryDataSet has posted its own two records, so the counter sees just the
        // posts of VerificarSalvar.
        ds->AfterPost = [&](DataSet&) { ++posts; };
        ds->Edit();
    }
    a.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("mudado"));
    KyMessageResponder responder{mrYes};
    form->VerificarSalvar({&a, &b, &c});
    EXPECT_EQ(posts, 3);
    for (TKyClientDataSet* ds : {&a, &b, &c})
        EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);

    // Nothing changed: no question at all.
    a.Edit();
    // Has no answer prepared; it is there to record a question that should not come.
    KyMessageResponder none{};
    form->VerificarSalvar({&a});
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(a.State(), TDataSetState::dsBrowse);
}

// ---- Filter, order, delete all ----

TEST_F(BaseFormTest, FiltrarReopensBehindTheHourglassAndTellsWhenNothingMatches)
{
    // The test needs the real table, since the filter is a condition the server evaluates.
    resetClientes();
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    TKyZDataSet ds;
    describeCliente(ds);
    // Notes the cursor at the moment the dataset opens, the time the user would be waiting. An
    // arrow stands for no override cursor.
    QList<Qt::CursorShape> cursorAtOpen;
    ds.BeforeOpen = [&](DataSet&) {
        cursorAtOpen << (QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
    };
    {
        // The inner scope ends this responder before the next one, which expects a different
        // count, is created.
        KyMessageResponder responder{mrOk};
        form->Filtrar(&ds, QStringLiteral("Cliente.Cidade = 'Curitiba'"));
        EXPECT_TRUE(responder.shown().isEmpty());
        EXPECT_EQ(ds.RecordCount(), 2);
        EXPECT_EQ(ds.Metadata().Filter(), QStringLiteral("Cliente.Cidade = 'Curitiba'"));
        // No row has Recife, so the dataset reopens empty: the user is told, and the dataset stays
        // open.
        form->Filtrar(&ds, QStringLiteral("Cliente.Cidade = 'Recife'"));
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].text, QStringLiteral("Nenhum registro encontrado."));
        EXPECT_EQ(responder.shown()[0].type, mtInformation);
        EXPECT_TRUE(ds.Active());
        EXPECT_TRUE(ds.IsEmpty());
    }
    // One entry for each of the two Filtrar calls, so each call opened the dataset exactly once.
    EXPECT_EQ(cursorAtOpen, (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Ordenar never tells; an empty filter means all records.
    KyMessageResponder none{};
    // With the filter emptied all three rows are back, and the descending order puts Carlos first.
    // Then Id = 0 matches nothing: Filtrar gives the one message counted below, and Ordenar
    // reopens the still empty result in silence.
    form->Filtrar(&ds, QString());
    form->Ordenar(&ds, QStringLiteral("Cliente.Nome DESC"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Carlos"));
    form->Filtrar(&ds, QStringLiteral("Cliente.Id = 0"));
    form->Ordenar(&ds, QStringLiteral("Cliente.Nome"));
    EXPECT_EQ(none.shown().size(), 1) << "only Filtrar tells of an empty result";

    // A condition the server refuses raises its error; the cursor still comes back.
    EXPECT_THROW(form->Filtrar(&ds, QStringLiteral("Cliente.NaoExiste = 1")), EDatabaseError);
    // The failure happens while the hourglass is set, so this checks that the cursor is restored
    // on the error path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(ds.Active());
    form->Filtrar(nullptr, QStringLiteral("x")); // no dataset, nothing happens
}

// Covers both starting states. A closed dataset is opened for the work and closed afterwards; one
// that the caller had open stays open, even when the deletion fails.
TEST_F(BaseFormTest, ExcluirTudoOpensAClosedDataSetDeletesEveryRowAndClosesItAgain)
{
    resetClientes();
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    TKyZDataSet ds;
    describeCliente(ds);
    int waitShown = 0;
    // Runs inside each deletion and adds 1 if the wait window is visible then, so three rows give
    // 3.
    ds.BeforeDelete = [&](DataSet&) { waitShown += waitWindowShows(); };
    form->ExcluirTudo({&ds});
    EXPECT_EQ(clientes(), 0);
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(waitShown, 3) << "the wait window shows while each row goes";
    EXPECT_FALSE(waitWindowShows());
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A failing delete reaches the caller; the window, the controls and the cursor are restored.
    resetClientes();
    ds.Open();
    // Throws at the first row, so all three rows must still be on the server afterwards.
    ds.BeforeDelete = [](DataSet&) { throw Exception(QStringLiteral("Registro em uso.")); };
    EXPECT_THROW(form->ExcluirTudo({&ds}), Exception);
    EXPECT_TRUE(ds.Active()) << "an open dataset stays open";
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(clientes(), 3);
    EXPECT_FALSE(waitWindowShows());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- Grid helpers ----

TEST_F(BaseFormTest, CopyHelpersPutTheGridsTextsOnTheClipboard)
{
    // The three copy helpers differ in what they follow: all records of the dataset, its current
    // record, or the current cell of the grid.
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    auto* ds = new TKyClientDataSet(form.get());
    memoryDataSet(*ds, QStringLiteral("cli"));
    auto* source = new TKyDataSource(ds, form.get());
    auto* grid = new TKyDBGrid(form->pagMestre);
    grid->setDataSource(source);
    ds->First();
    QClipboard* clip = QApplication::clipboard();

    form->CopiarTodosRegistros(source, grid);
    // The header takes the display label "Código", not the field name Id. Cells are split by tabs
    // and lines by CR LF, with none after the last line.
    EXPECT_EQ(clip->text(), QStringLiteral("Código\tNome\r\n1\tcli-1\r\n2\tcli-2"));
    // A hidden column is left out of the copy. With the dataset on its last record, what remains
    // is one line of label and value.
    grid->FindColumn(QStringLiteral("Id"))->setVisible(false);
    ds->Last();
    form->CopiarRegistro(source, grid);
    EXPECT_EQ(clip->text(), QStringLiteral("Nome\tcli-2"));
    // Row 0 gives "cli-1" although the dataset was moved to the second record: the cell chosen in
    // the grid decides.
    grid->setCurrentIndex(grid->model()->index(0, grid->FindColumn(QStringLiteral("Nome"))->Index()));
    form->CopiarCelula(grid);
    EXPECT_EQ(clip->text(), QStringLiteral("cli-1"));

    // An empty dataset gives the header alone; a closed one leaves the clipboard alone.
    grid->FindColumn(QStringLiteral("Id"))->setVisible(true);
    ds->EmptyDataSet();
    form->CopiarTodosRegistros(source, grid);
    EXPECT_EQ(clip->text(), QStringLiteral("Código\tNome"));
    ds->Close();
    // A marker text: if a helper wrote to the clipboard, even an empty text, the marker would be
    // gone.
    clip->setText(QStringLiteral("antes"));
    form->CopiarTodosRegistros(source, grid);
    form->CopiarRegistro(source, grid);
    form->BuscarTodosRegistros(source);
    EXPECT_EQ(clip->text(), QStringLiteral("antes"));
}

// ---- Showing, closing, keys ----

TEST_F(BaseFormTest, ShowModalTakesTheMinimiseButtonAwayMeanwhileAndReturnsTheResult)
{
    // Checks the creation counts first, then two modal runs of the same form, one ending well and
    // one with an error.
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    EXPECT_EQ(form->creates, 1);
    EXPECT_EQ(form->preparados, 1);
    // The object name is the class name without its leading T.
    EXPECT_EQ(form->objectName(), QStringLiteral("FTeste"));
    ASSERT_TRUE(form->BorderIcons() & biMinimize);
    ASSERT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Starts as true so that the check below fails if the queued action does not run. The button
    // is looked up both in the form's own border icons and in the window flags, which have to
    // agree.
    bool minimiseWhileModal = true;
    whenModal([&](QWidget* w) {
        minimiseWhileModal = (form->BorderIcons() & biMinimize) || (w->windowFlags() & Qt::WindowMinimizeButtonHint);
        form->Assistente->clickButton(K::Finish);
        ProcessPending();
        // Keeps the test from hanging in the modal loop should the Finish click not have closed
        // the form.
        closeIfOpen(*form);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(minimiseWhileModal);
    EXPECT_TRUE(form->BorderIcons() & biMinimize);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->IsShowingModal());

    // An error of OnShow ends ShowModal with it, the border restored all the same.
    form->showError = true;
    // Running the same form again also shows that the first run left no modal state behind. The
    // exception reaches the caller of ShowModal and not the application's handler.
    EXPECT_THROW(form->ShowModal(), Exception);
    EXPECT_TRUE(form->BorderIcons() & biMinimize);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->IsShowingModal());
}

TEST_F(BaseFormTest, AModalFormClosesThroughItsCloseQueryAndIsNotFreedByClosing)
{
    // A guarded pointer and not an owning one: it turns null if closing frees the form, which is
    // what the test has to find out.
    QPointer<TFTeste> form(CreateForm<TFTeste>());
    form->refuseClose = true;
    int round = 0;
    std::function<void(QWidget*)> act = [&](QWidget*) {
        // The steps belong to the first run of the action; a later run would just close the form.
        ++round;
        if (round == 1) {
            // The veto must also put the modal result back to mrNone, or the loop would end
            // although the form refused to close.
            form->Assistente->clickButton(K::Finish); // refused: stays open
            ProcessPending();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(form->ModalResult(), mrNone);
            form->refuseClose = false;
            // Esc presses the cancel button of a modal wizard.
            form->edtNome->setFocus();
            typeKey(form->edtNome, Qt::Key_Escape);
            ProcessPending();
        }
        closeIfOpen(*form);
    };
    whenModal(act);
    // The result is that of the Esc press, not of the Finish that was refused before it.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    ProcessPending();
    ASSERT_FALSE(form.isNull()) << "the routine that ran it frees it";
    delete form.data();
}

// The opposite of the modal case: nobody waits for the result, so the form has to free itself, and
// Esc must not throw away a window the user works in.
TEST_F(BaseFormTest, AModelessFormFreesItselfWhenClosedAndEscDoesNotCloseIt)
{
    QPointer<TFTeste> form = ShowForm<TFTeste>();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->shows, 1);
    form->edtNome->setFocus();
    // Sent to the edit and then to the form itself, so Esc is tried both from a focused control
    // and directly.
    typeKey(form->edtNome, Qt::Key_Escape);
    typeKey(form, Qt::Key_Escape);
    ProcessPending();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());

    // A refused close must neither hide nor free the form; the guarded pointer shows the second.
    form->refuseClose = true;
    form->close(); // the close box
    ProcessPending();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    form->refuseClose = false;
    form->Assistente->clickButton(K::Cancel); // "Fechar"
    ProcessPending();
    EXPECT_TRUE(form.isNull());

    // ObterForm finds the open form or makes one without showing it.
    TFTeste* shown = TFBase::ClassExibir<TFTeste>();
    // Asking three times gives the same form, created once.
    EXPECT_EQ(TFBase::ObterForm<TFTeste>(), shown);
    EXPECT_EQ(TFBase::ClassExibir<TFTeste>(), shown);
    EXPECT_EQ(shown->creates, 1);
    delete shown;
    // With no form open, one is created but stays hidden, and the test owns it.
    std::unique_ptr<TFTeste> hidden(TFBase::ObterForm<TFTeste>());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->creates, 1);
}

TEST_F(BaseFormTest, CtrlAltShiftF12ShowsTheFormsDefinitionAndCtrlShiftF12DoesNothing)
{
    TFTeste* form = ShowForm<TFTeste>();
    // The apostrophe checks the quoting: inside a quoted text it is written twice, as 'O''Brien'.
    form->edtNome->setText(QStringLiteral("O'Brien"));
    const QString text = form->TextoFormulario();
    EXPECT_TRUE(text.startsWith(QStringLiteral("object FTeste: TFTeste\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Caption = 'Teste'\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  object Assistente: TKyJvWizard\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("object pagMestre: WizardPage\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("object edtNome: QLineEdit\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Text = 'O''Brien'\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nend")));

    // Copied out inside the modal action, because the window may no longer exist when the checks
    // run.
    QString title;
    QString shownText;
    QSize size;
    bool readOnly = false;
    whenModal([&](QWidget* w) {
        title = w->windowTitle();
        size = w->size();
        if (auto* memo = w->findChild<QPlainTextEdit*>()) {
            shownText = memo->toPlainText();
            readOnly = memo->isReadOnly();
        }
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->edtNome->setFocus();
    typeKey(form->edtNome, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(title, QStringLiteral("Formulário"));
    // The memo gives its text back with plain line feeds, so the expected text is converted before
    // comparing.
    EXPECT_EQ(shownText, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(readOnly);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Eight tenths of the screen in whole pixels, rounded down: 1366 by 768 gives 1092 by 614.
    EXPECT_EQ(size, QSize(screen.width() * 8 / 10, screen.height() * 8 / 10));

    // The modifiers must match exactly. Without Alt, or with Meta added to the right three, no
    // window may open.
    ModalCloser closer;
    typeKey(form->edtNome, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    typeKey(form->edtNome, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    EXPECT_TRUE(closer.titles.isEmpty());
}

TEST_F(BaseFormTest, EveryActivationQueuesTheFormMessage)
{
    TFTeste* form = ShowForm<TFTeste>();
    // A second window has to take the activation away, since activating a form that is already
    // active would not count as a new one.
    auto* other = new QWidget;
    other->show();
    // Messages are handled while the test runs, so one may move from pending to handled at any
    // time; the sum of both does not lose it.
    const int queuedBefore = LogThread().Pending() + LogThread().Handled();
    for (int i = 0; i < 2; ++i) {
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    delete other;
    // Lower bounds, because the window system may activate the form more often than the test asks.
    EXPECT_GE(form->activations, 2);
    EXPECT_GE(LogThread().Pending() + LogThread().Handled(), queuedBefore + 1);
}

// ---- Pages ----

TEST_F(BaseFormTest, APageChangePostsThePageLeftOpensThePageEnteredThenClosesThePageLeft)
{
    // The order matters twice over: the page left posts first, so a refused post stops the change
    // before anything opens, and it closes last, after the page entered has opened its data.
    resetClientes();
    QStringList log;
    TKyZDataSet* dsA = nullptr;
    TKyZDataSet* dsB = nullptr;
    // The links must exist before the form is used, so they are added during FormCreate; the two
    // pointers are filled there for the test to use later.
    TFTeste::onCreate = [&](TFTeste& f) {
        dsA = new TKyZDataSet(&f);
        dsB = new TKyZDataSet(&f);
        describeCliente(*dsA);
        describeCliente(*dsB);
        dsA->AfterPost = [&](DataSet&) { log << QStringLiteral("post A"); };
        dsA->AfterClose = [&](DataSet&) { log << QStringLiteral("close A"); };
        dsB->AfterOpen = [&](DataSet&) { log << QStringLiteral("open B"); };
        // Leaving the first page posts and closes dsA, but nothing opens dsA on entering, so the
        // test opens it itself both times.
        f.PageLinks()->Add(f.pagMestre, {dsA}, {paPost, paClose});
        f.PageLinks()->Add(f.pagDois, {dsB}, {paOpen});
    };
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    dsA->Open();
    dsA->Edit();
    // The edit is on Ana, first by name; the count on the server below proves that the change was
    // saved.
    dsA->FieldByName(QStringLiteral("Cidade")).setAsString(QStringLiteral("Maringá"));
    EXPECT_TRUE(form->Assistente->setActivePage(form->pagDois));
    EXPECT_EQ(log, (QStringList{"post A", "open B", "close A"}));
    EXPECT_EQ(clientes(QStringLiteral("Cidade = 'Maringá'")), 1);

    // A failing post keeps the user on the page, from code and from the button.
    EXPECT_TRUE(form->Assistente->setActivePage(form->pagMestre));
    dsA->Open();
    dsA->Edit();
    dsA->FieldByName(QStringLiteral("Cidade")).setAsString(QStringLiteral("Toledo"));
    // The link of the second page opens dsB but does not close it. Closed by hand, a wrong
    // reopening would show in the log as "open B".
    dsB->Close();
    log.clear();
    dsA->BeforePost = [](DataSet&) { throw Exception(QStringLiteral("Informe o nome.")); };
    // Called from code, the page change throws to its caller and the active page stays.
    EXPECT_THROW(form->Assistente->setActivePage(form->pagDois), Exception);
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    // From the button there is no caller to catch it, so the same error goes to the application's
    // handler. The list holds it once, as the first attempt did not pass there.
    form->Assistente->clickButton(K::Next);
    ProcessPending();
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    EXPECT_EQ(errors, QStringList{"Informe o nome."});
    EXPECT_TRUE(log.isEmpty()) << "nothing opened, nothing closed";
    // The rejected edit is still open, so the user can correct it and try again.
    EXPECT_EQ(dsA->State(), TDataSetState::dsEdit);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    dsA->BeforePost = nullptr;
    dsA->Cancel();
}

// Posting on leaving happens by the paPost action alone: this link has just paOpen and paClose, so
// the unfinished edit is dropped with the closing.
TEST_F(BaseFormTest, ALinkThatClosesWithoutPostingLeavesTheEditUnposted)
{
    TKyClientDataSet* ds = nullptr;
    TFTeste::onCreate = [&](TFTeste& f) {
        ds = new TKyClientDataSet(&f);
        memoryDataSet(*ds, QStringLiteral("d"));
        f.PageLinks()->Add(f.pagDois, {ds}, {paOpen, paClose});
    };
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    form->Assistente->setActivePage(form->pagDois);
    // Counting starts here, after the posts that filled the dataset.
    int posts = 0;
    ds->AfterPost = [&](DataSet&) { ++posts; };
    ds->Edit();
    ds->FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("x"));
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(posts, 0);
}

// Next is offered while a later page can be reached, which takes two things: the page is enabled
// and it may be jumped to. Each is switched off in turn.
TEST_F(BaseFormTest, NextFollowsTheLastReachablePage)
{
    TFTeste* form = ShowForm<TFTeste>();
    form->terceira = false;
    // The page change applies terceira, so the third page is disabled and the second becomes the
    // last. Finish then takes over as the default button.
    form->Assistente->setActivePage(form->pagDois);
    EXPECT_FALSE(form->Assistente->button(K::Next)->isEnabled()) << "the last enabled page is the active one";
    EXPECT_TRUE(form->Assistente->button(K::Finish)->isDefaultButton());
    form->terceira = true;
    // There is no page change this time, so the page's state and the buttons are brought up to
    // date by hand.
    form->HabilitarPaginas();
    form->AtualizarBotoes();
    EXPECT_TRUE(form->Assistente->button(K::Next)->isEnabled());
    EXPECT_TRUE(form->Assistente->button(K::Next)->isDefaultButton());
    form->pagTres->setEnableJumpToPage(false);
    form->AtualizarBotoes();
    EXPECT_FALSE(form->Assistente->button(K::Next)->isEnabled()) << "a page that cannot be jumped to does not count";
}

// A Finish nothing answers only gives the form its modal result: on a form shown without a modal
// loop it is not offered, until a page's or the wizard's own handler answers it.
TEST_F(BaseFormTest, AFinishNothingAnswersIsOfferedOnlyWhileModal)
{
    // The form is shown without a modal loop, so Finish stays visible but disabled until something
    // answers it.
    TFTeste* form = ShowForm<TFTeste>();
    WizardButton* finish = form->Assistente->button(K::Finish);
    form->Assistente->setActivePage(form->pagDois);
    EXPECT_TRUE(finish->isVisible());
    EXPECT_FALSE(finish->isEnabled());
    // An empty handler is enough: what counts is that there is one. The bar is refreshed by hand
    // after it is set.
    form->pagDois->onFinishButtonClick = [](bool&) {};
    form->Assistente->refreshButtonBar();
    EXPECT_TRUE(finish->isEnabled());
    // The handler of the second page does not count for the third; the wizard's own handler, set
    // next, does.
    form->Assistente->setActivePage(form->pagTres);
    EXPECT_FALSE(finish->isEnabled());
    form->Assistente->onFinishButtonClick = [] {};
    form->Assistente->refreshButtonBar();
    EXPECT_TRUE(finish->isEnabled());
}

TEST_F(BaseFormTest, TheHelpButtonShowsOnPagesWithHelpAndAsksTheApplication)
{
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    // Asks for Help on a page with no help topic, while the other two have a topic but do not ask
    // for the button. Showing the form settles both: the first loses it and the others gain it.
    form->pagMestre->setVisibleButtons({K::Cancel, K::Help});
    form->pagMestre->setEnabledButtons({K::Cancel, K::Help});
    form->pagDois->setHelpContext(42);
    form->pagTres->setHelpType(WizardPage::HelpKeyword);
    form->pagTres->setHelpKeyword(QStringLiteral("clientes"));
    form->show();
    EXPECT_FALSE(form->pagMestre->visibleButtons().contains(K::Help));
    EXPECT_FALSE(form->pagMestre->enabledButtons().contains(K::Help));
    EXPECT_TRUE(form->pagDois->visibleButtons().contains(K::Help));
    EXPECT_TRUE(form->pagTres->enabledButtons().contains(K::Help));

    QList<std::pair<int, QString>> asked;
    // Notes each request and answers it fully: true says it was handled, and callHelp false keeps
    // the help file from being opened.
    ApplicationOnHelp = [&](int command, const Variant& data, bool& callHelp) {
        asked << std::make_pair(command, data.toString());
        callHelp = false;
        return true;
    };
    form->Assistente->setActivePage(form->pagDois);
    form->Assistente->clickButton(K::Help);
    form->Assistente->setActivePage(form->pagTres);
    form->Assistente->clickButton(K::Help);
    // Cleared before the next click, which must find no handler, and because the handler refers to
    // a local of this test.
    ApplicationOnHelp = nullptr;
    // A numeric context and a keyword arrive as different commands, and the context 42 is read
    // back as text.
    EXPECT_EQ(asked, (QList<std::pair<int, QString>>{{HELP_CONTEXT, "42"}, {HELP_COMMAND, "clientes"}}));

    // Without a help handler the platform's notice tells there is no help file.
    KyMessageResponder responder{mrOk};
    form->Assistente->clickButton(K::Help);
    ASSERT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(responder.shown()[0].text, msgDlgText(MsgDlgText::HelpNone));
}

// Called without arguments, the routine clears the controls of the first page at whatever depth,
// such as those in the nested panel, and leaves the second page alone.
TEST_F(BaseFormTest, LimparParametrosClearsEditsAndListsInsideTheParentOnly)
{
    std::unique_ptr<TFTeste> form(CreateForm<TFTeste>());
    auto* panel = new QWidget(form->pagMestre);
    auto* edit = new TKyEdit(panel);
    edit->setText(QStringLiteral("123"));
    auto* combo = new QComboBox(panel);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo->setCurrentIndex(1);
    auto* label = new QLabel(QStringLiteral("Período"), panel);
    auto* outside = new QLineEdit(form->pagDois);
    outside->setText(QStringLiteral("fica"));
    form->edtNome->setText(QStringLiteral("Ana"));
    form->LimparParametros();
    EXPECT_EQ(edit->Text(), QString());
    // A cleared list has no selection at all; index 0 would still mean the first item.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(form->edtNome->text(), QString());
    EXPECT_EQ(label->text(), QStringLiteral("Período"));
    EXPECT_EQ(outside->text(), QStringLiteral("fica"));
}

TEST_F(BaseFormTest, DialogAndRouteMapBasesDressTheirFirstPage)
{
    // The form comes from a bare subclass, so the captions, border and buttons were set by the
    // base.
    std::unique_ptr<TFTesteDlg> dlg(CreateForm<TFTesteDlg>());
    EXPECT_EQ(dlg->BorderStyle(), bsDialog);
    EXPECT_EQ(dlg->Assistente->button(K::Finish)->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(dlg->Assistente->button(K::Cancel)->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(dlg->pagMestre->visibleButtons(), (WizardButtons{K::Finish, K::Cancel}));
    whenModal([&](QWidget*) {
        // The key goes to the page and not to the button, so the default button has to pick it up
        // and end the dialog with mrOk.
        typeKey(dlg->pagMestre, Qt::Key_Return); // Finish is Enter's button on the only page
        ProcessPending();
        closeIfOpen(*dlg);
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);

    std::unique_ptr<TFTesteMapa> map(CreateForm<TFTesteMapa>());
    ASSERT_NE(map->Vizo, nullptr);
    EXPECT_EQ(map->Assistente->routeMap(), map->Vizo);
    EXPECT_EQ(map->Vizo->width(), 135);
    EXPECT_EQ(map->Vizo->color(), QColor(0, 121, 112));
    EXPECT_EQ(map->Vizo->selectedColor(), QColor(255, 194, 0));
    EXPECT_EQ(map->Vizo->lineColor(), QColor(89, 89, 89));
    // The two sets are independent. On this first page Next is visible but not enabled, and Finish
    // is enabled but not visible.
    EXPECT_EQ(map->pagMestre->visibleButtons(), (WizardButtons{K::Back, K::Next, K::Cancel}));
    EXPECT_EQ(map->pagMestre->enabledButtons(), (WizardButtons{K::Back, K::Finish, K::Cancel}));
}

#include "forms_base.moc"
