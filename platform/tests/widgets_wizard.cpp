/*
 * Drives a page wizard through its public calls, its buttons and synthetic mouse and key events,
 * and checks page order, button state, event order, the route map and the results a dialog
 * returns. The fixture builds a fresh five-page wizard per test, and that wizard owns its pages.
 * Handlers that throw reach the caller when a page is changed from code, but go to eventError when
 * a button or the route map started the change, so a test can read them from the errors list.
 * Tests that put the wizard inside a window or dialog on the stack must take it out again before
 * they end, because Qt parents delete their children.
 */
#include "Exception.h"
#include "KyGuiTest.h"
#include "Wizard.h"
#include "WizardRouteMap.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using K = WizardButtonKind;

// A wizard that records the errors its buttons, keys and route map run into instead of showing
// them in a box.
class RecordingWizard : public Wizard {
public:
    using Wizard::Wizard;
    // Entries pile up in the order they arrive. A test that compares the whole list after several
    // failures has to clear it between phases or expect the earlier entries too.
    QStringList errors;

protected:
    // The exception arrives as a pointer, so it is rethrown here to find out its type. The abort
    // handler comes first so that an abort gets its own marker instead of a message. Other
    // exception types are not caught and leave this function.
    void eventError(std::exception_ptr error) override
    {
        try {
            std::rethrow_exception(error);
        } catch (const EAbort&) {
            errors << QStringLiteral("<abort>");
        } catch (const Exception& e) {
            errors << e.message();
        }
    }
};

// Five pages named p0..p4, titled "Page 0".."Page 4".
class WizardTest : public ::testing::Test {
protected:
    // Passing the wizard to the page constructor is enough to add the page, so the pages stand in
    // creation order and p0 becomes active without a further call.
    void SetUp() override
    {
        wizard = std::make_unique<RecordingWizard>();
        wizard->resize(678, 439);
        for (int i = 0; i < 5; ++i) {
            auto* p = new WizardPage(wizard.get());
            p->setObjectName(QStringLiteral("p%1").arg(i));
            p->setTitle(QStringLiteral("Page %1").arg(i));
            pages.append(p);
        }
    }

    // Gives an empty string when no page is active, so a comparison fails cleanly instead of
    // dereferencing null.
    QString active() const { return wizard->activePage() ? wizard->activePage()->objectName() : QString(); }
    // Whether the bar shows / enables a button while the wizard's window is not on screen.
    bool shown(K kind) const { return wizard->button(kind)->isVisibleTo(wizard.get()); }
    // isEnabled is the effective state in Qt: a disabled parent would make this false as well.
    bool enabled(K kind) const { return wizard->button(kind)->isEnabled(); }

    // Owns the wizard and, through Qt parenting, the pages in it. If something else becomes the
    // wizard's parent, that has to be undone before the parent dies, or the wizard is deleted
    // twice.
    std::unique_ptr<RecordingWizard> wizard;
    // Plain pointers in creation order. The list does not follow deletions or moves inside the
    // wizard, so pages[3] stays p3 but dangles once p3 is deleted.
    QList<WizardPage*> pages;
};

// Sends press and release straight to the widget, with pos in the widget's own coordinates.
// sendEvent is synchronous, so the effects of the click are visible as soon as this returns.
void click(QWidget* w, const QPoint& pos)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // The buttons argument is the state after the event: left is still held during the press,
    // nothing is held after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Delivers the key to w whether or not it has the focus. No release follows, so what is tested has
// to react to the press. A key the widget does not accept travels on to its parents, as usual in
// Qt.
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST_F(WizardTest, TheFirstPageIsActiveAndTheDefaultsAreTheSystemsOwn)
{
    EXPECT_EQ(active(), "p0");
    EXPECT_EQ(wizard->activePageIndex(), 0);
    // One row per button kind, so that lookup by object name and lookup by kind can be checked
    // against each other.
    const struct {
        K kind;
        const char* name;
        const char* caption;
        int width;
    } buttons[] = {
        {K::Start, "btnStart", "Primeira", 85},   {K::Last, "btnLast", "Última", 85},
        {K::Back, "btnBack", "< Voltar", 75},     {K::Next, "btnNext", "Avançar >", 75},
        {K::Finish, "btnFinish", "Concluir", 75}, {K::Cancel, "btnCancel", "Fechar", 75},
        {K::Help, "btnHelp", "Ajuda", 75},
    };
    for (const auto& b : buttons) {
        WizardButton* button = wizard->findChild<WizardButton*>(QString::fromLatin1(b.name));
        // ASSERT leaves the test here, since the checks below would dereference a null button.
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button, wizard->button(b.kind));
        // The captions contain accented letters and are read as UTF-8; the object names are plain
        // ASCII, for which Latin-1 is enough.
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->width(), b.width) << b.name;
    }
    EXPECT_EQ(wizard->button(K::Finish)->modalResult(), WizardModalResultOk);
    EXPECT_EQ(wizard->button(K::Cancel)->modalResult(), WizardModalResultCancel);
    EXPECT_EQ(wizard->buttonBarHeight(), 42);

    WizardPageHeader* header = pages[0]->header();
    EXPECT_EQ(header->headerHeight(), 60);
    EXPECT_EQ(header->title()->font().pixelSize(), 16);
    EXPECT_TRUE(header->title()->font().bold());
    EXPECT_EQ(header->subtitle()->font().pixelSize(), 11);
    EXPECT_EQ(pages[0]->findChild<QLabel*>(QStringLiteral("headerTitle"))->text(), "Page 0");
    EXPECT_EQ(pages[0]->clientRect().top(), 60) << "a layout of the page fills the part under the header";
    // Hiding the header gives its 60 pixels back, so the client area starts at 0 instead of 60.
    header->hide();
    EXPECT_EQ(pages[0]->clientRect().top(), 0);
}

// With p1 disabled and p3 hidden, stepping sees p0, p2 and p4. A step returns true when the page
// changed and false at either end, where the active page stays.
TEST_F(WizardTest, NextAndBackPassOverDisabledAndHiddenPages)
{
    pages[1]->setPageEnabled(false);
    pages[3]->setPageVisible(false);

    EXPECT_TRUE(wizard->selectNextPage());
    EXPECT_EQ(active(), "p2");
    EXPECT_TRUE(wizard->selectNextPage());
    EXPECT_EQ(active(), "p4");
    EXPECT_TRUE(wizard->isLastPage(pages[4]));
    EXPECT_FALSE(wizard->selectNextPage()) << "nothing after the last page";
    EXPECT_EQ(active(), "p4");

    EXPECT_TRUE(wizard->selectPriorPage());
    EXPECT_EQ(active(), "p2");
    EXPECT_FALSE(wizard->isFirstPage(pages[2], false));
    EXPECT_TRUE(wizard->selectPriorPage());
    EXPECT_EQ(active(), "p0");
    EXPECT_FALSE(wizard->selectPriorPage());

    // Counting disabled pages or not.
    pages[0]->setPageEnabled(false);
    // p0 and p1 are both disabled now, so p2 is the first page one can step to. Passing false
    // counts disabled pages too, and then p0 comes before it.
    EXPECT_TRUE(wizard->isFirstPage(pages[2]));
    EXPECT_FALSE(wizard->isFirstPage(pages[2], false));
    EXPECT_FALSE(wizard->isLastPage(pages[2]));
    // Until here p4 was still ahead of p2. With p4 disabled and p3 hidden nothing is left after
    // p2, unless disabled pages are counted.
    pages[4]->setPageEnabled(false);
    EXPECT_TRUE(wizard->isLastPage(pages[2]));
    EXPECT_FALSE(wizard->isLastPage(pages[2], false));

    // A disabled page is still reachable from code, and its controls go grey with it.
    auto* edit = new QLineEdit(pages[1]);
    EXPECT_TRUE(wizard->setActivePage(pages[1]));
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(pages[1]->isPageEnabled());
}

// Qt passes a disabled state down to child widgets, so the pages' effective state is off here.
// isPageEnabled has to report the page's own setting instead, or navigation would find no page to
// go to.
TEST_F(WizardTest, AWindowDisabledAroundTheWizardLeavesItsPagesEnabled)
{
    QWidget window;
    wizard->setParent(&window);
    window.setEnabled(false);
    EXPECT_TRUE(pages[1]->isPageEnabled());
    // The search from p0 would pass over p1 if the window's state counted as the page's.
    EXPECT_EQ(wizard->findNextPage(pages[0], 1), pages[1]);
    // The window is a local and would delete the wizard as its child, after which the fixture
    // would delete it again.
    wizard->setParent(nullptr);
}

// Last skips p4, which is closed to jumps, and lands on p3; First skips the disabled p0 and lands
// on p1. Three Next steps then go p2, p3, p4, because the jump setting does not hold back
// stepping.
TEST_F(WizardTest, StartAndLastJumpOnlyToPagesOpenToJumps)
{
    wizard->setActivePage(pages[2]);
    pages[4]->setEnableJumpToPage(false);
    pages[0]->setPageEnabled(false);
    EXPECT_TRUE(wizard->selectLastPage());
    EXPECT_EQ(active(), "p3");
    EXPECT_TRUE(wizard->selectFirstPage());
    EXPECT_EQ(active(), "p1");
    EXPECT_FALSE(wizard->selectFirstPage()) << "already there";
    EXPECT_TRUE(wizard->selectNextPage());
    EXPECT_TRUE(wizard->selectNextPage());
    EXPECT_TRUE(wizard->selectNextPage());
    EXPECT_EQ(active(), "p4") << "Next steps onto a page closed to jumps";
}

// Changing and exit run while the old page is still active, so they can refuse or redirect. The
// switch comes next, then enter, page and changed, which already see the new page as active.
TEST_F(WizardTest, EventsOfAPageChangeRunInTheirOrder)
{
    QStringList log;
    wizard->onActivePageChanging = [&](WizardPage*& to) {
        log << "changing " + wizard->activePage()->objectName() + ">" + to->objectName();
    };
    wizard->onActivePageChanged = [&] { log << "changed " + active(); };
    for (WizardPage* p : pages) {
        // The name is copied into the handlers, because this local is gone by the time they run.
        const QString name = p->objectName();
        p->onExitPage = [&log, name](WizardPage* to) { log << "exit " + name + ">" + to->objectName(); };
        p->onEnterPage = [&log, name, this](WizardPage* from) {
            log << "enter " + name + "<" + from->objectName() + " active " + active();
        };
        p->onPage = [&log, name] { log << "page " + name; };
    }

    wizard->clickButton(K::Next);
    EXPECT_EQ(log, QStringList({"changing p0>p1", "exit p0>p1", "enter p1<p0 active p1", "page p1", "changed p1"}));

    log.clear();
    EXPECT_FALSE(wizard->setActivePage(pages[1])) << "the active page again: no change, no events";
    EXPECT_TRUE(log.isEmpty());

    // The changing event may send the wizard elsewhere.
    wizard->onActivePageChanging = [&](WizardPage*& to) {
        log << "changing to " + to->objectName();
        // The target is passed by reference, so writing to it redirects the change. Next proposes
        // p2 from p1, the handler makes it p4, and the exit event is already told p4.
        to = pages[4];
    };
    EXPECT_TRUE(wizard->selectNextPage());
    EXPECT_EQ(active(), "p4");
    // Guards the at(1) below, which must not be reached with a shorter list.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.first(), "changing to p2");
    EXPECT_EQ(log.at(1), "exit p1>p4");
}

// Covers the ways to refuse a change: an exception, an abort, a null target and a failing exit
// handler. The log collects events that belong to a completed change, so it has to stay empty
// throughout.
TEST_F(WizardTest, ARefusedChangeKeepsThePage)
{
    QStringList log;
    pages[1]->onEnterPage = [&](WizardPage*) { log << "entered p1"; };
    wizard->onActivePageChanged = [&] { log << "changed"; };

    // Raising in the changing event: the caller gets the error, the page stays.
    wizard->onActivePageChanging = [](WizardPage*&) { throw Exception(QStringLiteral("Não pode")); };
    // A call from code does not go through eventError; the exception reaches the caller unchanged.
    EXPECT_THROW(wizard->selectNextPage(), Exception);
    EXPECT_EQ(active(), "p0");

    // Through the button the error goes to the wizard's error route and nothing else happens.
    wizard->clickButton(K::Next);
    EXPECT_EQ(active(), "p0");
    EXPECT_EQ(wizard->errors, QStringList{"Não pode"});

    // The silent abort and the null target refuse silently.
    wizard->errors.clear();
    wizard->onActivePageChanging = [](WizardPage*&) { throw EAbort(); };
    wizard->clickButton(K::Next);
    // A null target ends the change without an exception: the call returns false and adds nothing
    // to the errors list, which is why the final list holds just the abort and the exit message.
    wizard->onActivePageChanging = [](WizardPage*& to) { to = nullptr; };
    EXPECT_FALSE(wizard->selectNextPage());
    EXPECT_EQ(active(), "p0");

    // Raising on leaving the page refuses too.
    wizard->onActivePageChanging = nullptr;
    // The exit handler runs before the switch, so throwing here still leaves p0 active.
    pages[0]->onExitPage = [](WizardPage*) { throw Exception(QStringLiteral("Campo obrigatório")); };
    wizard->clickButton(K::Next);
    EXPECT_EQ(active(), "p0");
    EXPECT_EQ(wizard->errors, QStringList({"<abort>", "Campo obrigatório"}));
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(WizardTest, TheBarFollowsTheActivePagesButtons)
{
    // Visible and enabled are two separate sets kept by the page: p1 below shows Next but leaves
    // it grey.
    pages[0]->setVisibleButtons({K::Cancel});
    pages[0]->setEnabledButtons({K::Cancel});
    pages[1]->setVisibleButtons({K::Back, K::Next, K::Finish, K::Cancel});
    pages[1]->setEnabledButtons({K::Back, K::Finish, K::Cancel});

    // The cast relies on the button kinds being numbered from 0 without gaps up to
    // WizardButtonKindCount.
    for (int k = 0; k < WizardButtonKindCount; ++k)
        EXPECT_EQ(shown(K(k)), K(k) == K::Cancel) << k;
    EXPECT_TRUE(enabled(K::Cancel));

    wizard->setActivePage(pages[1]);
    EXPECT_TRUE(shown(K::Back) && shown(K::Next) && shown(K::Finish) && shown(K::Cancel));
    EXPECT_FALSE(shown(K::Start) || shown(K::Last) || shown(K::Help));
    EXPECT_TRUE(enabled(K::Back) && enabled(K::Finish));
    EXPECT_FALSE(enabled(K::Next));

    // A change on the active page shows at once; one on another page when it becomes active.
    pages[1]->setButtonEnabled(K::Next, true);
    EXPECT_TRUE(enabled(K::Next));
    // p1 is active, so p0's change is stored and reaches the bar when p0 becomes active again.
    pages[0]->setButtonVisible(K::Help, true);
    EXPECT_FALSE(shown(K::Help));
    wizard->setActivePage(pages[0]);
    EXPECT_TRUE(shown(K::Help));

    // A disabled button does nothing when pressed.
    wizard->setActivePage(pages[1]);
    pages[1]->setButtonEnabled(K::Next, false);
    wizard->clickButton(K::Next);
    EXPECT_EQ(active(), "p1");
}

// p0 lists Back among its enabled buttons, yet the bar keeps it grey: having no page to go back to
// outweighs the page's own set.
TEST_F(WizardTest, BackHasNothingToGoBackToOnTheFirstPageAndNextKeepsItsPlace)
{
    for (WizardPage* p : pages)
        p->setEnabledButtons({K::Back, K::Next, K::Finish, K::Cancel});
    pages[0]->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pages[1]->setVisibleButtons({K::Back, K::Next, K::Finish, K::Cancel});
    wizard->show();
    EXPECT_TRUE(shown(K::Back));
    EXPECT_FALSE(enabled(K::Back));
    // Taken after show, so that the bar has been laid out and the position means something.
    const QPoint next = wizard->button(K::Next)->pos();

    // The second page adds Finish where the first had none: Next stays under the mouse.
    wizard->setActivePage(pages[1]);
    // Lets pending layout work run before positions are compared.
    QApplication::processEvents();
    EXPECT_TRUE(enabled(K::Back));
    EXPECT_EQ(wizard->button(K::Next)->pos(), next);
    EXPECT_GT(wizard->button(K::Finish)->pos().x(), next.x());

    // With the first page disabled, the second is the first one there is to go to.
    pages[0]->setPageEnabled(false);
    EXPECT_FALSE(enabled(K::Back));
    wizard->hide();
}

TEST_F(WizardTest, AClickOnCancelLeavesTheFocusInTheFieldBeingTyped)
{
    auto* campo = new QLineEdit(pages[0]);
    wizard->show();
    wizard->activateWindow();
    campo->setFocus();
    // Window activation arrives as an event, and hasFocus is true only inside the active window.
    QApplication::processEvents();
    // If the field never had the focus, the check after the click would prove nothing.
    ASSERT_TRUE(campo->hasFocus());
    WizardButton* cancelar = wizard->button(K::Cancel);
    click(cancelar, cancelar->rect().center());
    EXPECT_TRUE(campo->hasFocus()) << "no focus-out check of the field on the way out";
    // TabFocus lets the keyboard reach the button while a mouse click leaves the focus where it
    // is.
    EXPECT_EQ(cancelar->focusPolicy(), Qt::TabFocus);
    wizard->hide();
}

TEST_F(WizardTest, PageButtonEventsRunFirstAndMayStopTheButton)
{
    QStringList log;
    pages[0]->onNextButtonClick = [&](bool& stop) {
        log << "page next";
        // The entry is added first, so the size is 1 on the first click and stops it; on the
        // second it is 2 and the button goes through.
        stop = log.size() == 1;
    };
    wizard->clickButton(K::Next);
    EXPECT_EQ(active(), "p0") << "stopped";
    wizard->clickButton(K::Next);
    EXPECT_EQ(active(), "p1");

    // clickButton does nothing for a disabled button, so the kinds pressed below have to be in the
    // page's sets first. The same goes for Start on p4.
    pages[1]->setVisibleButtons({K::Start, K::Last, K::Help, K::Finish});
    pages[1]->setEnabledButtons({K::Start, K::Last, K::Help, K::Finish});
    pages[1]->onHelpButtonClick = [&](bool&) { log << "page help"; };
    wizard->onHelpButtonClick = [&] { log << "wizard help"; };
    wizard->clickButton(K::Help);
    // Skips the two "page next" entries, leaving the page's handler before the wizard's.
    EXPECT_EQ(log.mid(2), QStringList({"page help", "wizard help"}));
    wizard->clickButton(K::Last);
    EXPECT_EQ(active(), "p4");
    pages[4]->setVisibleButtons({K::Start});
    pages[4]->setEnabledButtons({K::Start});
    wizard->clickButton(K::Start);
    EXPECT_EQ(active(), "p0");
}

// Pages may be deleted directly and the wizard drops them itself. The order goes p0 p2 p3 p4, then
// p0 p2 p4, then p2 p4 once p0 is removed.
TEST_F(WizardTest, FreedPagesLeaveTheWizard)
{
    wizard->setActivePage(pages[3]);
    delete pages[1];
    EXPECT_EQ(wizard->pageCount(), 4);
    EXPECT_EQ(pages[2]->pageIndex(), 1);
    // p3 is the active page, so the wizard has to choose another one rather than keep a pointer to
    // a deleted page.
    delete pages[3];
    ASSERT_NE(wizard->activePage(), nullptr) << "another page shows, without events";
    EXPECT_TRUE(wizard->pages().contains(wizard->activePage()));
    // Removing takes the page out without deleting it: p0 can still be asked for its wizard and
    // put back.
    wizard->removePage(pages[0]);
    EXPECT_EQ(pages[0]->wizard(), nullptr);
    EXPECT_EQ(wizard->pageCount(), 2);
    wizard->insertPage(0, pages[0]);
    EXPECT_EQ(wizard->page(0), pages[0]);
    wizard.reset(); // pages die with it
}

TEST_F(WizardTest, TheRouteMapFollowsTheActivePageAndJumps)
{
    // Creating the map with the wizard as its parent registers it; no further call is needed.
    auto* map = new WizardRouteMap(wizard.get());
    EXPECT_EQ(wizard->routeMap(), map);
    EXPECT_EQ(wizard->findChild<WizardRouteMap*>(QStringLiteral("routeMap")), map);
    EXPECT_EQ(map->width(), 135);
    EXPECT_EQ(map->color(), QColor(0, 121, 112));
    EXPECT_EQ(map->selectedColor(), QColor(255, 194, 0));
    EXPECT_EQ(map->lineColor(), QColor(89, 89, 89));
    EXPECT_EQ(map->fontColor(), QColor(Qt::white));
    EXPECT_EQ(map->font().pixelSize(), 11);
    EXPECT_EQ(map->indent(), 4);
    wizard->show();
    // The positions compared next are final only once the layout has run.
    QApplication::processEvents();
    EXPECT_LE(map->geometry().right(), pages[0]->mapTo(wizard.get(), QPoint(0, 0)).x()) << "at the left";

    pages[1]->setPageEnabled(false);
    pages[3]->setPageVisible(false);
    // A disabled page keeps its node, drawn in the disabled colour, while a hidden page has none
    // and gets a null rectangle.
    EXPECT_EQ(map->nodePages(), QList<WizardPage*>({pages[0], pages[1], pages[2], pages[4]}));
    EXPECT_TRUE(map->nodeRect(pages[3]).isNull());
    EXPECT_EQ(map->nodeTextColor(pages[0]), map->selectedColor());
    EXPECT_EQ(map->nodeTextColor(pages[1]), map->disabledColor());
    EXPECT_EQ(map->nodeTextColor(pages[2]), map->fontColor());

    // What is drawn: the active node shows the selected colour, the others do not.
    auto drawnColours = [&](WizardPage* p) {
        // Renders the map anew on each call, so the colours reflect the active page of that
        // moment.
        const QImage image = map->grab().toImage();
        const QRect r = map->nodeRect(p);
        QSet<QRgb> colours;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                colours.insert(image.pixel(x, y) & 0xFFFFFF);
        return colours;
    };
    const QRgb selected = map->selectedColor().rgb() & 0xFFFFFF;
    EXPECT_TRUE(drawnColours(pages[0]).contains(selected));
    EXPECT_FALSE(drawnColours(pages[2]).contains(selected));

    // Clicking a node jumps there; a disabled or closed node does nothing.
    click(map, map->nodeRect(pages[2]).center());
    EXPECT_EQ(active(), "p2");
    EXPECT_EQ(map->nodeTextColor(pages[2]), map->selectedColor());
    EXPECT_EQ(map->nodeTextColor(pages[0]), map->fontColor());
    EXPECT_TRUE(drawnColours(pages[2]).contains(selected));
    click(map, map->nodeRect(pages[1]).center());
    EXPECT_EQ(active(), "p2");
    pages[0]->setEnableJumpToPage(false);
    click(map, map->nodeRect(pages[0]).center());
    EXPECT_EQ(active(), "p2");

    // The jump is a page change like any other: it can be refused.
    wizard->onActivePageChanging = [](WizardPage*&) { throw Exception(QStringLiteral("Fique")); };
    // A refusal during a click ends up in the errors list, not in this test: the map routes it to
    // eventError like the buttons do.
    click(map, map->nodeRect(pages[4]).center());
    EXPECT_EQ(active(), "p2");
    EXPECT_EQ(wizard->errors, QStringList{"Fique"});
    wizard->onActivePageChanging = nullptr;
    // From p2 this passes the hidden p3 and reaches p4.
    wizard->selectNextPage();
    EXPECT_EQ(map->nodeTextColor(pages[4]), map->selectedColor()) << "following moves made in code";

    // The wizard must forget a deleted map, or routeMap would hand out a dangling pointer.
    delete map;
    EXPECT_EQ(wizard->routeMap(), nullptr);
}

TEST_F(WizardTest, FinishAndCancelCloseTheModalDialogWithTheirResults)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // Adding the wizard to the layout makes the dialog its parent, which is undone at the end of
    // the test.
    layout->addWidget(wizard.get());
    pages[0]->setVisibleButtons({K::Finish, K::Cancel});
    pages[0]->setEnabledButtons({K::Finish, K::Cancel});
    QStringList log;
    wizard->onFinishButtonClick = [&] { log << "finish"; };
    wizard->onCancelButtonClick = [&] { log << "cancel"; };

    // Has to be set up before exec, which blocks until the dialog closes; the lambda runs while
    // the dialog is modal.
    whenModal([&](QWidget*) {
        wizard->clickButton(K::Finish);
        closeIfOpen(dialog);
    });
    EXPECT_EQ(dialog.exec(), WizardModalResultOk);
    whenModal([&](QWidget*) {
        wizard->clickButton(K::Cancel);
        closeIfOpen(dialog);
    });
    EXPECT_EQ(dialog.exec(), WizardModalResultCancel);
    EXPECT_EQ(log, QStringList({"finish", "cancel"}));

    // A stopped or failing Finish keeps the dialog open.
    int round = 0;
    // The page's handler counts first and the wizard's handler then reads the same counter. Round
    // 1 stops before the wizard's handler, round 2 throws in it, and round 3 passes both and
    // closes with Ok.
    pages[0]->onFinishButtonClick = [&](bool& stop) { stop = ++round == 1; };
    wizard->onFinishButtonClick = [&] {
        if (round == 2)
            throw Exception(QStringLiteral("Falhou"));
    };
    whenModal([&](QWidget*) {
        wizard->clickButton(K::Finish); // stopped
        wizard->clickButton(K::Finish); // raises
        EXPECT_TRUE(dialog.isVisible());
        wizard->clickButton(K::Finish); // goes through
        closeIfOpen(dialog);
    });
    EXPECT_EQ(dialog.exec(), WizardModalResultOk);
    EXPECT_EQ(round, 3);
    EXPECT_EQ(wizard->errors, QStringList{"Falhou"});

    // Outside a modal loop nothing closes; onModalResult takes the result instead when given.
    dialog.show();
    wizard->clickButton(K::Finish);
    EXPECT_TRUE(dialog.isVisible());
    int result = 0;
    wizard->onModalResult = [&](int r) { result = r; };
    wizard->clickButton(K::Cancel);
    EXPECT_EQ(result, WizardModalResultCancel);
    dialog.hide();
    layout->removeWidget(wizard.get());
    // The dialog is a local and would otherwise delete the wizard that the fixture still owns.
    wizard->setParent(nullptr);
}

TEST_F(WizardTest, EnterAndEscPressTheDefaultAndCancelButtons)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(wizard.get());
    auto* edit = new QLineEdit(pages[0]);
    auto* other = new QPushButton(QStringLiteral("Testar"), pages[0]);
    other->setAutoDefault(false); // left alone, a button in a dialog would take Enter itself
    int otherClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });

    // Unless changed: Next is the default button and Cancel the cancel button.
    EXPECT_TRUE(wizard->button(K::Next)->isDefaultButton());
    EXPECT_TRUE(wizard->button(K::Cancel)->isCancelButton());
    // The line edit does not use Enter up for itself, so the key gets through to the wizard's
    // default button, Next.
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(active(), "p1");
    wizard->setActivePage(pages[0]);
    // The keypad's Enter carries KeypadModifier, which must not count as a modifier here, while
    // Control does.
    pressKey(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(active(), "p1");
    wizard->setActivePage(pages[0]);
    pressKey(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(active(), "p0") << "only without modifiers";

    // The focused push button takes Enter.
    whenModal([&](QWidget*) {
        other->setFocus();
        pressKey(other, Qt::Key_Return);
        // One click and still p0: the button took the key and the default button did not act on it
        // as well.
        EXPECT_EQ(otherClicks, 1);
        EXPECT_EQ(active(), "p0");
        edit->setFocus();
        pressKey(edit, Qt::Key_Escape);
        closeIfOpen(dialog);
    });
    EXPECT_EQ(dialog.exec(), WizardModalResultCancel);

    // No cancel button: Esc does nothing, not even the dialog's own reject.
    wizard->button(K::Cancel)->setCancelButton(false);
    wizard->button(K::Next)->setDefaultButton(false);
    // The default role moves from Next to Finish, so Enter now closes the dialog with Ok instead
    // of turning the page.
    wizard->button(K::Finish)->setDefaultButton(true);
    whenModal([&](QWidget*) {
        edit->setFocus();
        pressKey(edit, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        pressKey(edit, Qt::Key_Return);
        closeIfOpen(dialog);
    });
    EXPECT_EQ(dialog.exec(), WizardModalResultOk);

    // A hidden default button is not pressed.
    pages[0]->setButtonVisible(K::Finish, false);
    dialog.show();
    pressKey(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(active(), "p0");
    dialog.hide();
    layout->removeWidget(wizard.get());
    wizard->setParent(nullptr);
}
