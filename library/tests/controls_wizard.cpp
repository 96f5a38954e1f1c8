/*
 * Sends real key events and button clicks to a two-page wizard inside a dialog and checks which
 * button answers them. The fixture builds the dialog afresh for each test, and the tests move the
 * default, cancel and focus roles between buttons and watch the active page or the dialog's
 * result. Where a test runs the dialog modally, the keys are sent from a callback registered
 * before exec(), since exec() blocks until the dialog closes.
 */
#include "KyControls.h"
#include "KyGuiTest.h"
#include "KyJvWizard.h"
#include "KyMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using K = TKyJvWizardButtonKind;

void pressWizardKey(QWidget* w, int key)
{
    // sendEvent delivers at once, so the effect can be checked on the next line. The event goes
    // straight to the widget, whether or not it holds the focus.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A dialog made of the wizard and two pages whose buttons all show.
class KyWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        wizard = new TKyJvWizard(&dialog);
        layout->addWidget(wizard);
        const WizardButtons all{K::Start, K::Last, K::Back, K::Next, K::Finish, K::Cancel, K::Help};
        for (int i = 0; i < 2; ++i) {
            auto* page = new WizardPage(wizard);
            page->setVisibleButtons(all);
            page->setEnabledButtons(all);
        }
        // The edit lives on the first page, so a key sent to it starts from page 0.
        edit = new QLineEdit(wizard->page(0));
    }

    // Counts over every button kind, so a role left behind on a former button shows as 2 instead
    // of 1.
    int defaults() const
    {
        int n = 0;
        for (int k = 0; k < WizardButtonKindCount; ++k)
            n += wizard->button(K(k))->isDefaultButton();
        return n;
    }

    QDialog dialog;
    TKyJvWizard* wizard = nullptr;
    QLineEdit* edit = nullptr;
};

} // namespace

TEST_F(KyWizardTest, EnterPressesTheButtonMadeDefault)
{
    wizard->SetDefaultButton(K::Finish);
    EXPECT_TRUE(wizard->button(K::Finish)->isDefaultButton());
    EXPECT_EQ(defaults(), 1) << "the six others stop being default";
    whenModal([&](QWidget*) {
        edit->setFocus(); // a focused button would take Enter itself
        pressWizardKey(edit, Qt::Key_Return);
        // Ends exec() should Enter have failed to close the dialog; the test then fails on the
        // result instead of hanging.
        closeIfOpen(dialog);
    });
    EXPECT_EQ(dialog.exec(), mrOk);

    wizard->SetDefaultButton(K::Next);
    EXPECT_EQ(defaults(), 1);
    edit->setFocus(); // a focused button would take Enter itself
    pressWizardKey(edit, Qt::Key_Return);
    EXPECT_EQ(wizard->activePageIndex(), 1);

    wizard->ClearDefaultButton();
    EXPECT_EQ(defaults(), 0);
    // Back to the first page, where Next could still advance: an Enter that pressed it would show
    // as index 1.
    wizard->setActivePageIndex(0);
    pressWizardKey(edit, Qt::Key_Return);
    EXPECT_EQ(wizard->activePageIndex(), 0) << "no default button: Enter does nothing";
}

TEST_F(KyWizardTest, EscFollowsTheCancelButton)
{
    int cancels = 0;
    wizard->onCancelButtonClick = [&] { ++cancels; };
    wizard->ClearCancelButton();
    whenModal([&](QWidget*) {
        pressWizardKey(edit, Qt::Key_Escape);
        EXPECT_EQ(cancels, 0);
        EXPECT_TRUE(dialog.isVisible()) << "a modeless form's Esc closes nothing";
        wizard->SetCancelButton(K::Cancel);
        pressWizardKey(edit, Qt::Key_Escape);
        closeIfOpen(dialog);
    });
    EXPECT_EQ(dialog.exec(), mrCancel);
    // One call for two Esc presses: the first came while no button had the cancel role.
    EXPECT_EQ(cancels, 1);

    // Any button may answer Esc, alone.
    wizard->SetCancelButton(K::Back);
    // Giving the role to Back takes it from Cancel.
    EXPECT_FALSE(wizard->button(K::Cancel)->isCancelButton());
    wizard->setActivePageIndex(1);
    wizard->page(1)->setFocus();
    pressWizardKey(wizard->page(1), Qt::Key_Escape);
    EXPECT_EQ(wizard->activePageIndex(), 0);
}

TEST_F(KyWizardTest, SetFocusButtonFocusesThatButton)
{
    dialog.show();
    dialog.activateWindow();
    // On the second page, where Back has a page to go back to.
    wizard->setActivePageIndex(1);
    edit->setFocus();
    wizard->SetFocusButton(K::Back);
    // Asks the dialog for its own focus widget, which doesn't depend on the window system having
    // activated the window.
    EXPECT_EQ(dialog.focusWidget(), wizard->button(K::Back));
    wizard->SetFocusButton(K::Finish);
    EXPECT_EQ(dialog.focusWidget(), wizard->button(K::Finish));
    dialog.hide();
}

TEST_F(KyWizardTest, ErrorsUnderTheButtonsReachTheApplicationsExceptionEvent)
{
    QStringList shown;
    ApplicationOnException = [&](const Exception& e) { shown << e.message(); };
    wizard->onActivePageChanging = [](WizardPage*&) { throw Exception(QStringLiteral("Informe o período.")); };
    wizard->clickButton(K::Next);
    // An EAbort stops the page change like the other exception but is not reported, so the list
    // below holds one message after two clicks.
    wizard->onActivePageChanging = [](WizardPage*&) { throw EAbort(); };
    wizard->clickButton(K::Next);
    QApplication::processEvents();
    // The handler refers to a local list, so it must be removed before the test returns.
    ApplicationOnException = nullptr;
    EXPECT_EQ(shown, QStringList{"Informe o período."});
    EXPECT_EQ(wizard->activePageIndex(), 0);
}
