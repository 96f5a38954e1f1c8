/*
 * Drives the small modal dialogs, the two-list form and the calendar through real widgets, keys
 * and clicks, then checks what they showed, returned and left in the data set. Since a modal
 * routine blocks its caller, a test first registers a callback with quandoAberto and then calls
 * the routine; the callback runs inside the modal loop, copies the dialog's state into locals and
 * answers it. The expectations on those locals run after the routine has returned. The fixtures
 * share an error list fed by the application's exception handler, and the period tests also work
 * on a real database table.
 */
#include "forms_support.h"

#include "Calendario.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "KywwDBDateTimePicker.h"
#include "uBaseListaDuplaCDS.h"
#include "uConsultaDlg.h"
#include "uErroDadosDlg.h"
#include "uMsgDadosDlg.h"
#include "uTraducao.h"
#include "uVigenciaDataDlg.h"
#include "uformCancelamentoDlg.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

using K = TKyJvWizardButtonKind;

// Id ("Código"), Nome and Cidade; the first `rows` of Bruno, Ana, Carla and Davi, on the first.
void pessoas(TKyClientDataSet& ds, int rows)
{
    // The field definitions must be complete before CreateDataSet, which turns them into fields;
    // the display label can only be set on a field that exists, so it follows.
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
    ds.FieldDefs().Add(QStringLiteral("Cidade"), ftString, 20);
    ds.CreateDataSet();
    ds.FieldByName(QStringLiteral("Id")).setDisplayLabel(QStringLiteral("Código"));
    // The array holds four names, so rows has to stay between 0 and 4. Ids start at 1 in this
    // order: Bruno is 1, Ana 2, Carla 3 and Davi 4, which is neither alphabetical nor reversed, so
    // a sort by name is visible.
    const char* nomes[] = {"Bruno", "Ana", "Carla", "Davi"};
    for (int i = 0; i < rows; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(i + 1);
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QString::fromLatin1(nomes[i]));
        ds.FieldByName(QStringLiteral("Cidade")).setAsString(QStringLiteral("Curitiba"));
        ds.Post();
    }
    // The last Post leaves the cursor on the row just added; tests that press Down or call Next
    // count from Bruno.
    if (rows > 0)
        ds.First();
}

// Renders a standard icon as the widget's own style draws it, at that style's message box size, so
// that it can be compared pixel by pixel with the picture in the dialog. A dialog that used
// another size or another icon would give an unequal image.
QImage icone(QStyle::StandardPixmap kind, const QWidget* w)
{
    const int size = w->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, w);
    return w->style()->standardIcon(kind, nullptr, w).pixmap(size, size).toImage();
}

// Adds up the widths of the visible columns; hidden ones are skipped because they take no room in
// the grid. The result is compared with the viewport width.
int larguraColunas(const TKyDBGrid* grid)
{
    int sum = 0;
    for (TColumn* c : grid->Columns())
        if (c->Visible())
            sum += c->Width();
    return sum;
}

// The dialog of the routine now running modally, answered by `act` (which may leave it open).
template <typename T> void quandoAberto(std::function<void(T*)> act)
{
    // The callback runs after quandoAberto has returned, so act is moved into it rather than held
    // by reference. The locals that the tests capture by reference stay valid because the modal
    // call is made in the same scope.
    whenModal([act = std::move(act)](QWidget* w) {
        // Focus changes reach the controls only once the window is the active one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        // If a dialog of another type opens, the cast gives null and act is skipped. The locals
        // then keep their starting values, which is why tests start them at values the
        // expectations would reject where they can.
        T* dlg = qobject_cast<T*>(w);
        if (dlg)
            act(dlg);
        // Lets a close requested by act take effect first. A dialog that act only looked at is
        // still open after that, and closing it ends the modal loop so that the tested routine can
        // return.
        ProcessPending();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
}

// Base of all the fixtures here: it loads the translations the captions depend on and collects
// exceptions that reach the application handler, so a test can count them or demand that there
// were none.
class SmallDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InicializarTraducao();
        errors.clear();
        // The handler captures this fixture, so it must not outlive the test; TearDown resets it.
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override
    {
        // The handler goes first, so freeing the forms can no longer write to the errors of this
        // fixture.
        ApplicationOnException = nullptr;
        FreeForms();
    }

    // Messages in the order they arrived; emptied by SetUp.
    QStringList errors;
};

// ---- The two-list dialog under test ----

class TFListaTeste : public TFBaseListaDuplaCDS {
    Q_OBJECT
public:
    // The form is made through CreateForm, which takes no arguments in these tests, so its
    // variations are passed in the static members below.
    explicit TFListaTeste(QWidget* owner = nullptr) : TFBaseListaDuplaCDS(owner) {}

    // Gives both lists the same structure and fills only the upper one, CDS1, leaving CDS2 empty.
    // It reads the static switches, so a test has to set them before it creates the form.
    void FormCreate() override
    {
        TFBaseListaDuplaCDS::FormCreate();
        for (TKyClientDataSet* cds : {CDS1, CDS2}) {
            cds->FieldDefs().Add(QStringLiteral("Id"), ftInteger);
            cds->FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
            cds->FieldDefs().Add(QStringLiteral("Oculto"), ftString, 10);
            // Only the target list gets this field, so copying a row from CDS1 to CDS2 meets a
            // field that the source does not have.
            if (cds == CDS2 && extra)
                cds->FieldDefs().Add(QStringLiteral("Extra"), ftString, 10);
            cds->CreateDataSet();
            cds->FieldByName(QStringLiteral("Id")).setDisplayLabel(QStringLiteral("Código"));
            // A hidden field in each list shows whether the search chooser leaves it out: the
            // tests expect only "Código" and "Nome".
            cds->FieldByName(QStringLiteral("Oculto")).setVisible(false);
            if (semCamposVisiveis)
                for (const auto& f : cds->Fields())
                    f->setVisible(false);
        }
        int id = 0;
        for (const char* nome : {"Bruno", "Ana", "Carla", "Davi"}) {
            CDS1->Append();
            CDS1->FieldByName(QStringLiteral("Id")).setAsInteger(++id);
            CDS1->FieldByName(QStringLiteral("Nome")).setAsString(QString::fromLatin1(nome));
            CDS1->Post();
        }
        // With an empty index the rows stay as inserted: Bruno, Ana, Carla, Davi. With "Nome;Id"
        // they are sorted by name.
        CDS1->setIndexFieldNames(indice);
    }

    // When set, CDS2 has one field more than CDS1, which makes moving a row down fail.
    static inline bool extra = false;
    // When set, all fields of both lists are hidden, leaving the search chooser nothing to offer.
    static inline bool semCamposVisiveis = false;
    // The index CDS1 starts with, as field names separated by semicolons.
    static inline QString indice;
};

// Resets the static switches before each test. They outlive a form and a test, so without this a
// setting from one test would change the forms of the next.
class ListaDuplaTest : public SmallDialogsTest {
protected:
    void SetUp() override
    {
        SmallDialogsTest::SetUp();
        TFListaTeste::extra = false;
        TFListaTeste::semCamposVisiveis = false;
        TFListaTeste::indice.clear();
    }
};

// Joins the Nome values with commas in the data set's current order, so one string checks both the
// content and the sorting. An empty data set gives an empty string.
QString nomes(DataSet& ds)
{
    QStringList out;
    // The walk moves the cursor to the end, and a test may go on to use the current row. The
    // bookmark brings it back, and the validity check covers a data set that had no row to mark.
    const TBookmark mark = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(QStringLiteral("Nome")).AsString();
    if (ds.BookmarkValid(mark))
        ds.GotoBookmark(mark);
    return out.join(QLatin1Char(','));
}

} // namespace

// ---- MsgDados ----

TEST_F(SmallDialogsTest, MsgDadosShowsTheKindsCaptionAndIconAndLaysOutTextGridAndButtons)
{
    // Two rows are enough here: with data present, Enter in the grid is expected to answer OK.
    TKyClientDataSet ds;
    pessoas(ds, 2);
    struct Case {
        TMsgDlgType tipo;
        const char* caption;
        QStyle::StandardPixmap icon;
    };
    for (const Case& c :
         {Case{mtWarning, "Aviso", QStyle::SP_MessageBoxWarning}, Case{mtError, "Erro", QStyle::SP_MessageBoxCritical},
          Case{mtInformation, "Informação", QStyle::SP_MessageBoxInformation}}) {
        QString caption;
        // These start at the opposite of what is expected, so a callback that did not run cannot
        // pass unnoticed.
        bool sameIcon = false, cancelShown = true, labelShown = false;
        QRect image, label, grid, ok;
        QString okText;
        int lineHeight = 0;
        quandoAberto<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
            // The height of one text line is taken from the label's own font, so the two-line
            // check below does not depend on the fonts installed.
            lineHeight = dlg->lblMensagem->fontMetrics().height();
            caption = dlg->windowTitle();
            sameIcon = dlg->Image->Picture().toImage() == icone(c.icon, dlg);
            cancelShown = dlg->btnCancelar->isVisible();
            labelShown = dlg->lblMensagem->isVisible();
            image = dlg->Image->geometry();
            label = dlg->lblMensagem->geometry();
            grid = dlg->Grid->geometry();
            ok = dlg->btnOk->geometry();
            okText = dlg->btnOk->text();
            // The key is sent to the grid and not to the button, which checks that Enter answers
            // the dialog while the grid has the focus.
            dlg->Grid->setFocus();
            typeKey(dlg->Grid, Qt::Key_Return);
        });
        // The message is split by a lone carriage return, which has to produce a second line in
        // the label.
        EXPECT_EQ(MsgDados(&ds, 500, 300, QStringLiteral("Os registros abaixo\rnão foram gravados."), c.tipo), mrOk);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_TRUE(sameIcon) << c.caption;
        EXPECT_FALSE(cancelShown);
        EXPECT_EQ(okText, QStringLiteral("OK"));
        EXPECT_TRUE(labelShown);
        EXPECT_EQ(image.topLeft(), QPoint(15, 15));
        // QRect::right() is the last pixel inside the image, so adding 1 gives the first one after
        // it, and 15 more is the gap before the text.
        EXPECT_EQ(label.topLeft(), QPoint(image.right() + 1 + 15, 15));
        EXPECT_GE(label.height(), 2 * lineHeight); // two lines
        // The grid starts below the taller of icon and text, with a margin of 15 above and 15
        // below them. If the taller is 32, the grid starts at 62 and is 300 - 25 - 62 - 30 = 183
        // high, so it ends at 245, 15 above the button at 260.
        const int gridTop = std::max(image.height(), label.height()) + 30;
        EXPECT_EQ(grid, QRect(15, gridTop, 470, 300 - 25 - gridTop - 30));
        // The button sits 15 from the right and bottom edges: left is 500 - 15 - 75 = 410 and top
        // is 300 - 25 - 15 = 260.
        EXPECT_EQ(ok, QRect(500 - 15 - 75, 300 - 25 - 15, 75, 25));
    }
}

TEST_F(SmallDialogsTest, MsgDadosWithABlankMessageHidesTextAndIconAndPutsTheGridAtTheTop)
{
    TKyClientDataSet ds;
    pessoas(ds, 1);
    // A null string and one made of blanks and a tab must be treated alike, as no message at all.
    for (const QString& blank : {QString(), QStringLiteral("  \t ")}) {
        bool labelShown = true, imageShown = true;
        QRect grid;
        quandoAberto<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
            labelShown = dlg->lblMensagem->isVisible();
            imageShown = dlg->Image->isVisible();
            grid = dlg->Grid->geometry();
            dlg->Grid->setFocus();
            typeKey(dlg->Grid, Qt::Key_Escape);
        });
        EXPECT_EQ(MsgDadosAviso(&ds, 400, 250, blank), mrCancel); // Esc presses the hidden Cancel
        EXPECT_FALSE(labelShown);
        EXPECT_FALSE(imageShown);
        // With no text the grid moves up to the margin: it is 400 - 30 = 370 wide and 250 - 25 -
        // 15 - 30 = 180 high, ending at 195, which leaves 15 before the button row at 210.
        EXPECT_EQ(grid, QRect(15, 15, 370, 250 - 25 - 15 - 30));
    }
}

TEST_F(SmallDialogsTest, MsgDadosConfirmacaoNeedsRowsForYesAndAnswersFalseOtherwise)
{
    TKyClientDataSet vazio;
    pessoas(vazio, 0);
    // Goes through both ways of refusing, Esc and the No button, on an empty data set.
    for (bool esc : {true, false}) {
        bool yesEnabled = true, noShown = false, stayedOnEnter = false, sameIcon = false;
        QString caption, yes, no;
        quandoAberto<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
            yesEnabled = dlg->btnOk->isEnabled();
            noShown = dlg->btnCancelar->isVisible();
            caption = dlg->windowTitle();
            yes = dlg->btnOk->text();
            no = dlg->btnCancelar->text();
            sameIcon = dlg->Image->Picture().toImage() == icone(QStyle::SP_MessageBoxQuestion, dlg);
            dlg->Grid->setFocus();
            typeKey(dlg->Grid, Qt::Key_Return);
            // A close set off by Enter might still be pending; handling it here makes the
            // visibility check below conclusive.
            ProcessPending();
            stayedOnEnter = dlg->isVisible();
            if (esc)
                typeKey(dlg->Grid, Qt::Key_Escape);
            else
                dlg->btnCancelar->click();
        });
        EXPECT_FALSE(MsgDadosConfirmacao(&vazio, 400, 300, QStringLiteral("Excluir os registros?")));
        EXPECT_FALSE(yesEnabled);
        EXPECT_TRUE(noShown);
        EXPECT_TRUE(stayedOnEnter);
        EXPECT_TRUE(sameIcon);
        EXPECT_EQ(caption, QStringLiteral("Confirmação"));
        EXPECT_EQ(yes, QStringLiteral("&Sim"));
        EXPECT_EQ(no, QStringLiteral("&Não"));
    }

    // The counterpart with rows: Yes is now available, and the same Enter in the grid that was
    // ignored above answers true.
    TKyClientDataSet ds;
    pessoas(ds, 2);
    quandoAberto<TFMsgDadosDlg>([](TFMsgDadosDlg* dlg) {
        dlg->Grid->setFocus();
        typeKey(dlg->Grid, Qt::Key_Return);
    });
    EXPECT_TRUE(MsgDadosConfirmacao(&ds, 400, 300, QStringLiteral("Excluir os registros?")));
}

TEST_F(SmallDialogsTest, MsgDadosSelecionarLeavesTheChosenRowCurrent)
{
    TKyClientDataSet ds;
    pessoas(ds, 3);
    QString caption, okText, cancelText;
    bool bothShown = false, sameIcon = false;
    QRect ok, cancel;
    quandoAberto<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
        caption = dlg->windowTitle();
        okText = dlg->btnOk->text();
        cancelText = dlg->btnCancelar->text();
        bothShown = dlg->btnOk->isVisible() && dlg->btnCancelar->isVisible();
        sameIcon = dlg->Image->Picture().toImage() == icone(QStyle::SP_MessageBoxInformation, dlg);
        ok = dlg->btnOk->geometry();
        cancel = dlg->btnCancelar->geometry();
        dlg->Grid->setFocus();
        // The cursor starts on Bruno, so one Down selects Ana and Enter accepts her. The grid
        // moves the caller's own data set, which is how the choice gets back to the caller.
        typeKey(dlg->Grid, Qt::Key_Down);
        typeKey(dlg->Grid, Qt::Key_Return);
    });
    EXPECT_TRUE(MsgDadosSelecionar(&ds, 450, 300, QStringLiteral("Escolha a pessoa"), QStringLiteral("Qual pessoa?")));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Ana"));
    EXPECT_EQ(caption, QStringLiteral("Escolha a pessoa"));
    EXPECT_EQ(okText, QStringLiteral("OK"));
    EXPECT_EQ(cancelText, QStringLiteral("Cancelar"));
    EXPECT_TRUE(bothShown);
    EXPECT_TRUE(sameIcon);
    // Both buttons share the top 300 - 40 = 260. Cancel ends 15 from the right edge, at left 450 -
    // 15 - 75 = 360, and OK stands 5 before it, at left 360 - 5 - 75 = 280.
    EXPECT_EQ(cancel, QRect(450 - 15 - 75, 300 - 40, 75, 25));
    EXPECT_EQ(ok, QRect(cancel.left() - 5 - 75, 300 - 40, 75, 25));

    // A double click picks the row too; Cancel says no.
    quandoAberto<TFMsgDadosDlg>([](TFMsgDadosDlg* dlg) {
        // Row index 2 is the third row, Carla. visualRect gives viewport coordinates, so the click
        // has to be sent to the viewport and not to the grid itself.
        const QRect cell = dlg->Grid->visualRect(dlg->Grid->model()->index(2, 0));
        QTest::mouseDClick(dlg->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_TRUE(MsgDadosSelecionar(&ds, 450, 300, QStringLiteral("Escolha"), QString()));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Carla"));
    quandoAberto<TFMsgDadosDlg>([](TFMsgDadosDlg* dlg) { dlg->btnCancelar->click(); });
    EXPECT_FALSE(MsgDadosSelecionar(&ds, 450, 300, QStringLiteral("Escolha"), QString()));

    // Enter on an empty list does nothing.
    TKyClientDataSet vazio;
    pessoas(vazio, 0);
    bool stayed = false, okEnabled = true;
    quandoAberto<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
        okEnabled = dlg->btnOk->isEnabled();
        dlg->Grid->setFocus();
        typeKey(dlg->Grid, Qt::Key_Return);
        // Gives a possible close time to happen, so that being visible afterwards proves that
        // Enter was ignored. Esc then ends the dialog.
        ProcessPending();
        stayed = dlg->isVisible();
        typeKey(dlg->Grid, Qt::Key_Escape);
    });
    EXPECT_FALSE(MsgDadosSelecionar(&vazio, 450, 300, QStringLiteral("Escolha"), QStringLiteral("Nada")));
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(stayed);
}

TEST_F(SmallDialogsTest, TheColumnsAreWidenedToFillTheGridButNeverNarrowed)
{
    // Two narrow columns in a 600 wide dialog need far less than the grid offers, so they have to
    // be stretched.
    TKyClientDataSet curto;
    curto.FieldDefs().Add(QStringLiteral("A"), ftInteger);
    curto.FieldDefs().Add(QStringLiteral("B"), ftString, 3);
    curto.CreateDataSet();
    curto.Append();
    curto.FieldByName(QStringLiteral("A")).setAsInteger(1);
    curto.FieldByName(QStringLiteral("B")).setAsString(QStringLiteral("x"));
    curto.Post();
    int sum = 0, client = 0;
    quandoAberto<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
        sum = larguraColunas(dlg->Grid);
        // The viewport is the area the columns can fill, without the frame and any scroll bar, so
        // it is the width to compare with.
        client = dlg->Grid->viewport()->width();
        dlg->btnOk->click();
    });
    MsgDadosInformacao(&curto, 600, 300, QString());
    // Shows that the grid had really been laid out; without it, two zero widths would satisfy the
    // equality below.
    EXPECT_GT(client, 300);
    EXPECT_EQ(sum, client);

    // Two columns of 120 characters do not fit into a 400 wide dialog. They must keep their width
    // and run past the viewport instead of being squeezed into it.
    TKyClientDataSet longo;
    longo.FieldDefs().Add(QStringLiteral("A"), ftString, 120);
    longo.FieldDefs().Add(QStringLiteral("B"), ftString, 120);
    longo.CreateDataSet();
    longo.Append();
    longo.FieldByName(QStringLiteral("A")).setAsString(QString(120, QLatin1Char('a')));
    longo.FieldByName(QStringLiteral("B")).setAsString(QString(120, QLatin1Char('b')));
    longo.Post();
    quandoAberto<TFMsgDadosDlg>([&](TFMsgDadosDlg* dlg) {
        sum = larguraColunas(dlg->Grid);
        client = dlg->Grid->viewport()->width();
        dlg->btnOk->click();
    });
    MsgDadosInformacao(&longo, 400, 300, QString());
    EXPECT_GT(sum, client);

    // The viewer's grid, with its row indicator, is fitted the same way.
    quandoAberto<TFConsultaDlg>([&](TFConsultaDlg* dlg) {
        sum = larguraColunas(dlg->Grid);
        client = dlg->Grid->viewport()->width();
    });
    ConsultaDlg(&curto, 600, 300, QStringLiteral("Curto"), QString());
    EXPECT_GT(client, 300);
    // Here the match is only approximate: the columns may differ from the viewport by up to 12
    // pixels either way.
    EXPECT_LE(std::abs(sum - client), 12);
}

// ---- ConsultaDlg ----

TEST_F(SmallDialogsTest, ConsultaDlgShowsTitleAndSubtitleOnlyWhenGiven)
{
    TKyClientDataSet ds;
    pessoas(ds, 2);
    struct Case {
        QString titulo, subtitulo;
        bool header, title, subtitle;
    };
    // The header is expected as soon as either text is given, and each label only when its own
    // text is. The window caption follows the title alone, so it is empty in the first and third
    // cases.
    for (const Case& c : {Case{QString(), QString(), false, false, false},
                          Case{QStringLiteral("Pessoas"), QString(), true, true, false},
                          Case{QString(), QStringLiteral("Da cidade"), true, false, true}}) {
        bool header = false, title = false, subtitle = false, sizeable = false;
        QString caption, titleText;
        QSize size;
        WizardButtons visible;
        quandoAberto<TFConsultaDlg>([&](TFConsultaDlg* dlg) {
            WizardPageHeader* h = dlg->pagMestre->header();
            header = h->isVisible();
            // isHidden reports the label's own flag. isVisible would also be false because the
            // header around it is hidden, and so could not tell whether the label itself was
            // switched off.
            title = !h->title()->isHidden();
            subtitle = !h->subtitle()->isHidden();
            titleText = dlg->pagMestre->title();
            caption = dlg->windowTitle();
            size = dlg->size();
            visible = dlg->pagMestre->visibleButtons();
            sizeable = dlg->BorderStyle() == bsSizeable;
            dlg->Grid->setFocus();
            typeKey(dlg->Grid, Qt::Key_Escape);
        });
        ConsultaDlg(&ds, 520, 330, c.titulo, c.subtitulo);
        EXPECT_EQ(header, c.header) << c.titulo.toStdString();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(subtitle, c.subtitle);
        EXPECT_EQ(caption, c.titulo);
        EXPECT_EQ(titleText, c.titulo);
        EXPECT_EQ(size, QSize(520, 330));
        // Cancel is the only button on show, and its text is replaced by "&Fechar", as checked
        // further down.
        EXPECT_EQ(visible, (WizardButtons{K::Cancel}));
        EXPECT_TRUE(sizeable);
    }

    // A double click closes it while there are rows.
    bool closedByDoubleClick = false;
    QString fechar;
    quandoAberto<TFConsultaDlg>([&](TFConsultaDlg* dlg) {
        fechar = dlg->Assistente->button(K::Cancel)->text();
        const QRect cell = dlg->Grid->visualRect(dlg->Grid->model()->index(0, 0));
        QTest::mouseDClick(dlg->Grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The double click may close the dialog through a queued event, so events are handled
        // before its visibility is read.
        ProcessPending();
        closedByDoubleClick = !dlg->isVisible();
    });
    ConsultaDlg(&ds, 500, 300, QStringLiteral("Pessoas"), QString());
    EXPECT_TRUE(closedByDoubleClick);
    EXPECT_EQ(fechar, QStringLiteral("&Fechar"));
}

TEST_F(SmallDialogsTest, ConsultaRegistroDlgListsTheVisibleFieldsOfTheCurrentRecord)
{
    TKyClientDataSet ds;
    pessoas(ds, 3);
    // A hidden field must be left out of the listing, so only Id and Nome remain.
    ds.FieldByName(QStringLiteral("Cidade")).setVisible(false);
    ds.FieldByName(QStringLiteral("Nome")).setDisplayLabel(QStringLiteral("Nome da pessoa"));
    ds.FieldByName(QStringLiteral("Nome")).setDisplayWidth(25);
    // Moves from Bruno to the second record, so the listing has to show Id 2 and Ana. A routine
    // that always took the first record would fail.
    ds.Next();
    QStringList rows;
    int campoWidth = 0, conteudoWidth = 0;
    QString caption;
    quandoAberto<TFConsultaDlg>([&](TFConsultaDlg* dlg) {
        caption = dlg->windowTitle();
        // The dialog does not show ds itself but a data set with one row for each listed field,
        // label in Campo and value in Conteudo. It is read while the dialog is still open.
        DataSet* r = dlg->DataSource->DataSet();
        campoWidth = r->FieldByName(QStringLiteral("Campo")).DisplayWidth();
        conteudoWidth = r->FieldByName(QStringLiteral("Conteudo")).DisplayWidth();
        for (r->First(); !r->Eof(); r->Next())
            rows << r->FieldByName(QStringLiteral("Campo")).AsString() + QLatin1Char('=')
                        + r->FieldByName(QStringLiteral("Conteudo")).AsString();
    });
    ConsultaRegistroDlg(&ds, 400, 300, QStringLiteral("Pessoa"), QString());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Código=2"), QStringLiteral("Nome da pessoa=Ana")}));
    // The label column is as wide as the longest label, "Nome da pessoa" with 14 characters; the
    // value column takes the 25 set above as the display width of Nome.
    EXPECT_EQ(campoWidth, 14);
    EXPECT_EQ(conteudoWidth, 25);
    EXPECT_EQ(caption, QStringLiteral("Pessoa"));
}

// ---- ExibirErroDados / ExibirInformacaoDados ----

TEST_F(SmallDialogsTest, TheErrorListShowsItsKindsCaptionAndIconBesideTheMessage)
{
    TKyClientDataSet ds;
    pessoas(ds, 2);
    using Routine = void (*)(DataSet*, int, int, const QString&);
    struct Case {
        Routine routine;
        const char* caption;
        QStyle::StandardPixmap icon;
    };
    // Both routines have the same signature and open the same dialog class, so a function pointer
    // lets one body check them; only caption and icon differ.
    for (const Case& c : {Case{ExibirErroDados, "Erro", QStyle::SP_MessageBoxCritical},
                          Case{ExibirInformacaoDados, "Informação", QStyle::SP_MessageBoxInformation}}) {
        QString caption, subtitle;
        bool sameIcon = false, titleHidden = false, closedByEsc = false, okEnabled = false;
        int indent = 0;
        QRect image;
        WizardButtons visible;
        quandoAberto<TFErroDadosDlg>([&](TFErroDadosDlg* dlg) {
            caption = dlg->windowTitle();
            sameIcon = dlg->Imagem->Picture().toImage() == icone(c.icon, dlg);
            titleHidden = dlg->pagMestre->header()->title()->isHidden();
            subtitle = dlg->pagMestre->subtitle();
            // The icon lies over the header, so the message has to be indented by the icon's width
            // plus a gap of 15 to start beside it.
            indent = dlg->pagMestre->header()->subtitleIndent();
            image = dlg->Imagem->geometry();
            visible = dlg->pagMestre->visibleButtons();
            okEnabled = dlg->pagMestre->enabledButtons().contains(K::Finish);
            dlg->Grid->setFocus();
            // Esc has to close the dialog although its only visible button is Finish.
            typeKey(dlg->Grid, Qt::Key_Escape);
            ProcessPending();
            closedByEsc = !dlg->isVisible();
        });
        c.routine(&ds, 545, 364, QStringLiteral("Estes registros têm erros."));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_TRUE(sameIcon) << c.caption;
        EXPECT_TRUE(titleHidden);
        EXPECT_EQ(subtitle, QStringLiteral("Estes registros têm erros."));
        EXPECT_EQ(image.topLeft(), QPoint(15, 15));
        EXPECT_EQ(indent, image.width() + 15);
        EXPECT_EQ(visible, (WizardButtons{K::Finish}));
        EXPECT_TRUE(okEnabled);
        EXPECT_TRUE(closedByEsc);
    }

    // With no rows to show, the only button is disabled. The callback leaves the dialog open and
    // quandoAberto closes it.
    TKyClientDataSet vazio;
    pessoas(vazio, 0);
    bool okEnabled = true;
    quandoAberto<TFErroDadosDlg>(
        [&](TFErroDadosDlg* dlg) { okEnabled = dlg->pagMestre->enabledButtons().contains(K::Finish); });
    ExibirErroDados(&vazio, 545, 364, QStringLiteral("Nada"));
    EXPECT_FALSE(okEnabled);
}

// ---- VigenciaDataDlg ----

namespace {

// Works on a real table rather than an in-memory data set, because the tests need a post that the
// database itself rejects.
class VigenciaTest : public SmallDialogsTest {
protected:
    void SetUp() override
    {
        SmallDialogsTest::SetUp();
        FormsDM();
        // The table is rebuilt for every test, so changes made by one do not reach the next. It
        // starts with an open period, ABERTA, from 2024-01-01 to 2024-06-30, and a cancelled one,
        // ANTIGA. The check constraint rejects an end before its start but accepts a period with
        // either date missing.
        KyTestDb::instance().exec(
            {QStringLiteral("DROP TABLE IF EXISTS VigenciaTeste"),
             QStringLiteral("CREATE TABLE VigenciaTeste (Id INT AUTO_INCREMENT PRIMARY KEY, DataInicial DATE,"
                            " DataFinal DATE, ObsInicial VARCHAR(60), ObsFinal VARCHAR(60), DataCancel DATE,"
                            " HoraCancel TIME, ObsCancel VARCHAR(60), UsuarioCancel VARCHAR(30),"
                            " CONSTRAINT ckPeriodo CHECK (DataFinal IS NULL OR DataInicial IS NULL"
                            " OR DataFinal >= DataInicial))"),
             QStringLiteral("INSERT INTO VigenciaTeste (DataInicial, DataFinal, ObsInicial) VALUES"
                            " ('2024-01-01', '2024-06-30', 'ABERTA')"),
             QStringLiteral("INSERT INTO VigenciaTeste (DataInicial, ObsInicial, DataCancel, HoraCancel, ObsCancel,"
                            " UsuarioCancel) VALUES ('2023-01-01', 'ANTIGA', '2023-05-02', '10:30:00', 'ERRO',"
                            " 'maria')")});
        ds.setConnection(&FormsDM().Connection);
        TKyMetadata& md = ds.Metadata();
        md.setTableName(QStringLiteral("VigenciaTeste"));
        md.setOrder(QStringLiteral("VigenciaTeste.Id"));
        // The database numbers the rows itself, so Id serves as the key and is left out of inserts
        // and updates.
        md.AddField(QStringLiteral("Id"), QStringLiteral("VigenciaTeste.Id"), ftInteger, ffKey | ffReadOnly);
        for (const char* name : {"DataInicial", "DataFinal", "DataCancel"})
            md.AddField(QString::fromLatin1(name), QStringLiteral("VigenciaTeste.") + QString::fromLatin1(name), ftDate,
                        ffInsert | ffModify);
        md.AddField(QStringLiteral("HoraCancel"), QStringLiteral("VigenciaTeste.HoraCancel"), ftTime,
                    ffInsert | ffModify);
        for (const char* name : {"ObsInicial", "ObsFinal", "ObsCancel", "UsuarioCancel"})
            md.AddField(QString::fromLatin1(name), QStringLiteral("VigenciaTeste.") + QString::fromLatin1(name),
                        ftString, ffInsert | ffModify);
        // The metadata must be complete by now, since the query is built from it.
        ds.Open();
    }

    // Counts rows in the table itself and not in ds, so it proves what was really stored. The
    // default condition is true for every row.
    int linhas(const QString& where = QStringLiteral("1 = 1"))
    {
        return FormsDM().ZMisc.Count(QStringLiteral("VigenciaTeste"), where);
    }

    TKyZDataSet ds;
};

} // namespace

TEST_F(VigenciaTest, AnInsertIsPostedWithOkAndTheReasonNeedsItsDate)
{
    // The caller puts the data set into insert state; the dialog takes its caption from that state
    // and ends the insert itself.
    ds.Append();
    QString caption;
    bool motivoReadOnlyWithoutDate = false, motivoEditableWithDate = false;
    quandoAberto<TFVigenciaDataDlg>([&](TFVigenciaDataDlg* dlg) {
        caption = dlg->windowTitle();
        // The reason field is visited before and after the date is entered, as it becomes editable
        // only once the date is there. The order of the focus changes is therefore part of the
        // test.
        dlg->edtObsInicial->Editor()->setFocus();
        motivoReadOnlyWithoutDate = dlg->edtObsInicial->ReadOnly();
        dlg->edtDataInicial->setFocus();
        // The date is typed day first: 01/03/2024 is 1 March, which the count below looks up as
        // 2024-03-01.
        QTest::keyClicks(dlg->edtDataInicial, QStringLiteral("01/03/2024"));
        dlg->edtObsInicial->Editor()->setFocus();
        motivoEditableWithDate = !dlg->edtObsInicial->ReadOnly();
        QTest::keyClicks(dlg->edtObsInicial->Editor(), QStringLiteral("NOVA TABELA"));
        dlg->Assistente->clickButton(K::Finish);
    });
    VigenciaDataDlg(&ds);
    EXPECT_EQ(caption, QStringLiteral("Vigência :: Inclusão"));
    EXPECT_TRUE(motivoReadOnlyWithoutDate);
    EXPECT_TRUE(motivoEditableWithDate);
    // The routine's result is not looked at; back in browse state, with the row in the table and
    // no errors, means that the insert was posted.
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(linhas(QStringLiteral("DataInicial = '2024-03-01' AND ObsInicial = 'NOVA TABELA'")), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(VigenciaTest, AFailingPostKeepsTheDialogOpenAndAnyOtherCloseCancels)
{
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("DataFinal")).setAsDateTime(TDateTime::fromDate(2023, 12, 1)); // before the start
    QString caption;
    bool openAfterFailure = false;
    QStringList errorsMeanwhile;
    quandoAberto<TFVigenciaDataDlg>([&](TFVigenciaDataDlg* dlg) {
        caption = dlg->windowTitle();
        // The new end, 2023-12-01, lies before the start, 2024-01-01, so the check constraint
        // makes the post fail. The error goes to the application handler and the dialog must stay
        // open for a correction.
        dlg->Assistente->clickButton(K::Finish);
        ProcessPending();
        openAfterFailure = dlg->isVisible();
        // Copied at this point so that the count covers only the failed post and nothing from the
        // cancel that follows.
        errorsMeanwhile = errors;
        dlg->Assistente->clickButton(K::Cancel);
    });
    VigenciaDataDlg(&ds);
    EXPECT_EQ(caption, QStringLiteral("Vigência :: Alteração"));
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(errorsMeanwhile.size(), 1);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    // Cancelling must bring back the old end in the data set as well as leave it untouched in the
    // table.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataFinal")).AsDateTime(), TDateTime::fromDate(2024, 6, 30));
    EXPECT_EQ(linhas(QStringLiteral("DataFinal = '2024-06-30'")), 1);
}

TEST_F(VigenciaTest, ACancelledPeriodOpensReadOnlyWithTheFocusOnOk)
{
    // This row has a cancellation date. Without finding it the test would check the wrong period,
    // so a failed search stops it here.
    ASSERT_TRUE(ds.Locate(QStringLiteral("ObsInicial"), Variant(QStringLiteral("ANTIGA"))));
    ds.Edit();
    QString caption;
    bool allReadOnly = false, focusOnOk = false, motivoStaysReadOnly = false, outOfTabOrder = false;
    quandoAberto<TFVigenciaDataDlg>([&](TFVigenciaDataDlg* dlg) {
        caption = dlg->windowTitle();
        allReadOnly = dlg->edtDataInicial->ReadOnly() && dlg->edtDataFinal->ReadOnly() && dlg->edtObsInicial->ReadOnly()
                      && dlg->edtObsFinal->ReadOnly() && dlg->edtDataCancel->ReadOnly();
        // Click focus keeps a field out of the Tab sequence but still lets the user click into it,
        // for instance to copy its text.
        outOfTabOrder = dlg->edtDataInicial->focusPolicy() == Qt::ClickFocus
                        && dlg->edtObsInicial->Editor()->focusPolicy() == Qt::ClickFocus;
        WizardButton* ok = dlg->Assistente->button(K::Finish);
        focusOnOk = dlg->focusWidget() == ok && ok->text() == QStringLiteral("&Ok");
        dlg->edtObsInicial->Editor()->setFocus(); // it has a start date
        // The row has the start date 2023-01-01, which would make the reason editable in an
        // ordinary period. A cancelled one must not be reopened by that rule.
        motivoStaysReadOnly = dlg->edtObsInicial->ReadOnly();
        dlg->Assistente->clickButton(K::Finish);
    });
    VigenciaDataDlg(&ds);
    EXPECT_EQ(caption, QStringLiteral("Vigência"));
    EXPECT_TRUE(allReadOnly);
    EXPECT_TRUE(outOfTabOrder);
    EXPECT_TRUE(focusOnOk);
    EXPECT_TRUE(motivoStaysReadOnly);
    // The data set came in edit state, and pressing Ok on the read-only dialog still has to end
    // the edit.
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// ---- TformCancelamentoDlg ----

TEST_F(SmallDialogsTest, TheCancellationDialogAnswersTrueOnlyWithConcluir)
{
    TKyClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("DataHoraRegistro"), ftDateTime);
    ds.FieldDefs().Add(QStringLiteral("Usuario_Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Usuario_Nome"), ftString, 40);
    ds.FieldDefs().Add(QStringLiteral("Observacao"), ftString, 100);
    ds.CreateDataSet();
    for (bool concluir : {true, false}) {
        // Each pass starts a new insert, because the dialog fills in the current record and
        // expects the caller to have prepared it.
        ds.Append();
        ds.FieldByName(QStringLiteral("Usuario_Id")).setAsInteger(7);
        ds.FieldByName(QStringLiteral("Usuario_Nome")).setAsString(QStringLiteral("Maria"));
        QString title, subtitle, caption, nome;
        bool readOnly = false, buttonHidden = false;
        quandoAberto<TformCancelamentoDlg>([&](TformCancelamentoDlg* dlg) {
            title = dlg->pagMestre->title();
            subtitle = dlg->pagMestre->subtitle();
            caption = dlg->windowTitle();
            nome = dlg->edtUsuario_Nome->Text();
            // The observation is the only one of these four fields that the user may change; the
            // date and the user are for information.
            readOnly = dlg->edtDataHoraRegistro->ReadOnly() && dlg->edtUsuario_Id->ReadOnly()
                       && dlg->edtUsuario_Nome->ReadOnly() && !dlg->edtObservacao->ReadOnly();
            buttonHidden = !dlg->edtUsuario_Id->ButtonVisible();
            dlg->edtObservacao->Editor()->setFocus();
            QTest::keyClicks(dlg->edtObservacao->Editor(), QStringLiteral("passageiro desistiu"));
            dlg->Assistente->clickButton(concluir ? K::Finish : K::Cancel);
        });
        // Executar only reports the answer and leaves the record pending, so the caller has to
        // post it or cancel it, as done below.
        const bool result = TformCancelamentoDlg::Executar(QStringLiteral("Cancelamento da viagem"), &ds);
        EXPECT_EQ(result, concluir);
        EXPECT_EQ(title, QStringLiteral("Cancelamento da viagem"));
        EXPECT_EQ(subtitle, QStringLiteral("Informe os dados e clique em \"Concluir\""));
        EXPECT_EQ(caption, QStringLiteral("Cancelamento"));
        EXPECT_EQ(nome, QStringLiteral("Maria"));
        EXPECT_TRUE(readOnly);
        EXPECT_TRUE(buttonHidden);
        if (result) {
            ds.Post();
            // The text was typed in small letters and is stored in capitals.
            EXPECT_EQ(ds.FieldByName(QStringLiteral("Observacao")).AsString(), QStringLiteral("PASSAGEIRO DESISTIU"));
        } else {
            ds.Cancel();
        }
    }
    // Two inserts were started but only the confirmed one was posted.
    EXPECT_EQ(ds.RecordCount(), 1);
}

// ---- TFBaseListaDuplaCDS ----

TEST_F(ListaDuplaTest, MovingRowsBetweenTheListsEnablesTheButtonsThatCanMoveBack)
{
    // The test owns the form, so both lists can still be read after ShowModal has returned.
    std::unique_ptr<TFListaTeste> dlg(CreateForm<TFListaTeste>());
    // The first two belong to the buttons that move rows up to list 1, the other two to those that
    // move rows down to list 2.
    struct State {
        bool up, allUp, down, allDown;
    };
    auto state = [&] {
        return State{dlg->btnParaLista1->isEnabled(), dlg->btnTodosParaLista1->isEnabled(),
                     dlg->btnParaLista2->isEnabled(), dlg->btnTodosParaLista2->isEnabled()};
    };
    State atStart{}, afterOne{}, afterAll{}, afterSpace{};
    QString lista2AfterOne, lista1AfterSpace;
    int height1 = 0, height2 = 0, recNoAfterAll = 0;
    quandoAberto<TFListaTeste>([&](TFListaTeste*) {
        ProcessPending();
        height1 = dlg->pnlLista1->height();
        height2 = dlg->pnlLista2->height();
        atStart = state();
        dlg->Grid1->setFocus();
        // Picks a row from the middle, so that moving the current row can be told from moving the
        // first or the last one.
        dlg->CDS1->Locate(QStringLiteral("Nome"), Variant(QStringLiteral("Carla")));
        dlg->btnParaLista2->click();
        afterOne = state();
        lista2AfterOne = nomes(*dlg->CDS2);
        dlg->btnTodosParaLista2->click();
        afterAll = state();
        // After everything has been moved the lower list must stand on its first row, which is the
        // one the Space key then takes.
        recNoAfterAll = dlg->CDS2->RecNo();
        dlg->Grid2->setFocus();
        typeKey(dlg->Grid2, Qt::Key_Space); // moves the current row up
        afterSpace = state();
        lista1AfterSpace = nomes(*dlg->CDS1);
        dlg->Assistente->clickButton(K::Finish);
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    // At the start the lower list is empty, so nothing can move up; after moving all, the upper
    // one is empty and nothing can move down.
    EXPECT_TRUE(!atStart.up && !atStart.allUp && atStart.down && atStart.allDown);
    EXPECT_TRUE(afterOne.up && afterOne.allUp && afterOne.down && afterOne.allDown);
    EXPECT_EQ(lista2AfterOne, QStringLiteral("Carla"));
    EXPECT_TRUE(afterAll.up && afterAll.allUp && !afterAll.down && !afterAll.allDown);
    EXPECT_EQ(recNoAfterAll, 1);
    EXPECT_TRUE(afterSpace.up && afterSpace.down);
    EXPECT_EQ(lista1AfterSpace, QStringLiteral("Bruno")); // the lower list is ordered by Id too
    // The rows came down as Carla first and then the others, but sorting by Id makes them Bruno,
    // Ana, Carla, Davi. Space sends the first, Bruno, back up and leaves these three.
    EXPECT_EQ(nomes(*dlg->CDS2), QStringLiteral("Ana,Carla,Davi"));
    EXPECT_GT(height1, 60);
    // The two panels share the height equally; one pixel of difference is allowed for an odd
    // total.
    EXPECT_LE(std::abs(height1 - height2), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ListaDuplaTest, AFailingCopyLeavesTheSourceRowAndNoHalfAddedTargetRow)
{
    TFListaTeste::extra = true; // the lower list has a field the upper one lacks
    std::unique_ptr<TFListaTeste> dlg(CreateForm<TFListaTeste>());
    dlg->show();
    // Called directly, the method passes the error on to its caller, but it must first undo its
    // work: the source keeps its four rows, the started insert is cancelled and the controls of
    // both lists are enabled again.
    EXPECT_THROW(dlg->MoverRegistro(dlg->CDS1, dlg->CDS2), EDatabaseError);
    EXPECT_EQ(dlg->CDS1->RecordCount(), 4);
    EXPECT_EQ(dlg->CDS2->RecordCount(), 0);
    EXPECT_EQ(dlg->CDS2->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(dlg->CDS1->ControlsDisabled());
    EXPECT_FALSE(dlg->CDS2->ControlsDisabled());

    dlg->btnTodosParaLista2->click(); // the error reaches the error handling
    ProcessPending();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(dlg->CDS1->RecordCount(), 4);
    EXPECT_EQ(dlg->CDS2->RecordCount(), 0);
    // The buttons still match the lists after the failure: rows above to move down, none below to
    // move up.
    EXPECT_TRUE(dlg->btnParaLista2->isEnabled());
    EXPECT_FALSE(dlg->btnParaLista1->isEnabled());
}

TEST_F(ListaDuplaTest, TheSearchChooserListsVisibleFieldsSortsByTheChoiceAndFindsTheNearestRow)
{
    TFListaTeste::indice = QStringLiteral("Nome;Id");
    std::unique_ptr<TFListaTeste> dlg(CreateForm<TFListaTeste>());
    dlg->show();
    EXPECT_EQ(dlg->cbxLocalizarCampo1->Items(), (QStringList{QStringLiteral("Código"), QStringLiteral("Nome")}));
    // The chooser takes the first field of the index, "Nome" out of "Nome;Id", and sorts by that
    // field alone, so the index becomes "Nome".
    EXPECT_EQ(dlg->cbxLocalizarCampo1->ItemIndex(), 1);
    EXPECT_EQ(dlg->CDS1->IndexFieldNames(), QStringLiteral("Nome"));
    EXPECT_EQ(nomes(*dlg->CDS1), QStringLiteral("Ana,Bruno,Carla,Davi"));
    EXPECT_EQ(dlg->cbxLocalizarCampo2->ItemIndex(), 0); // no order: the first field
    EXPECT_EQ(dlg->CDS2->IndexFieldNames(), QStringLiteral("Id"));

    QLineEdit* texto = dlg->edtLocalizarTexto1->Editor();
    texto->setFocus();
    // The search moves with each key. "Ca" leads to Carla; with "z" added, "Caz" matches nothing
    // and sorts between Carla and Davi, so the next row, Davi, becomes current. An empty text goes
    // back to the first row, Ana.
    QTest::keyClicks(texto, QStringLiteral("Ca"));
    EXPECT_EQ(dlg->CDS1->FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Carla"));
    QTest::keyClicks(texto, QStringLiteral("z"));
    EXPECT_EQ(dlg->CDS1->FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Davi"));
    texto->clear();
    EXPECT_EQ(dlg->CDS1->FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Ana"));

    // Choosing "Código" sorts by it.
    QComboBox* combo = dlg->cbxLocalizarCampo1->ComboBox();
    combo->setCurrentIndex(0);
    // Qt emits activated only when the user makes a choice, not when the index is set from code,
    // so the signal is sent by hand.
    emit combo->activated(0);
    EXPECT_EQ(dlg->CDS1->IndexFieldNames(), QStringLiteral("Id"));
    EXPECT_EQ(nomes(*dlg->CDS1), QStringLiteral("Bruno,Ana,Carla,Davi"));
    // The search now goes by the new sort field: 3 is Carla's Id, and the text had been cleared
    // before.
    QTest::keyClicks(texto, QStringLiteral("3"));
    EXPECT_EQ(dlg->CDS1->FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Carla"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ListaDuplaTest, WithoutVisibleDataFieldsTheChooserStaysEmptyAndNothingIsSorted)
{
    TFListaTeste::semCamposVisiveis = true;
    std::unique_ptr<TFListaTeste> dlg(CreateForm<TFListaTeste>());
    dlg->show();
    EXPECT_EQ(dlg->cbxLocalizarCampo1->Count(), 0);
    EXPECT_EQ(dlg->cbxLocalizarCampo2->Count(), 0);
    // With no field to choose, no index is set and the rows keep the order in which they were
    // inserted.
    EXPECT_TRUE(dlg->CDS1->IndexFieldNames().isEmpty());
    EXPECT_EQ(nomes(*dlg->CDS1), QStringLiteral("Bruno,Ana,Carla,Davi"));
    // Typing a search text with no field chosen must have no effect and raise no error.
    QTest::keyClicks(dlg->edtLocalizarTexto1->Editor(), QStringLiteral("Ca"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// ---- TFCalendario ----

TEST_F(SmallDialogsTest, TheCalendarOpensOnTodayAndEnterOrEscClosesAndFreesIt)
{
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // QPointer becomes null when its object is destroyed, so it can show later that closing
        // also freed the window.
        QPointer<TFCalendario> cal = ShowForm<TFCalendario>();
        ASSERT_TRUE(cal);
        EXPECT_TRUE(cal->isVisible());
        EXPECT_EQ(cal->windowTitle(), QStringLiteral("Calendário"));
        EXPECT_EQ(cal->size(), QSize(648, 397));
        EXPECT_EQ(cal->Calendario->selectedDate(), QDate::currentDate());
        EXPECT_EQ(ShowForm<TFCalendario>(), cal.data()); // one window at a time
        // The calendar may hand its focus to an inner widget, and a key has to go to whichever one
        // really receives it.
        QWidget* inner = cal->Calendario->focusProxy() ? cal->Calendario->focusProxy() : cal->Calendario;
        inner->setFocus();
        typeKey(inner, key);
        // The window may be freed through a deferred event, so pending events are handled before
        // the pointer is checked.
        ProcessPending();
        EXPECT_TRUE(cal.isNull()) << key;
        // Does nothing when the window is already gone. If it is not, removing it here gives the
        // next key a new window instead of the old one.
        delete cal.data();
    }
}

#include "forms_smalldlg.moc"
