/*
 * Drives the edit, password, spin, combo, list and memo controls with synthetic keys and property
 * calls, then compares what each control reports with what its inner Qt widget holds. The fixture
 * tests share a form whose spare line edit takes the focus, so a control under test starts without
 * it; they create their controls first and show the form afterwards. The later tests build their
 * own form or dialog, since they need neither the spare edit nor the error catcher. Many checks
 * come in pairs, one state being switched on and then back, so that a step does not lean on the
 * one before.
 */
#include "KyStdCtrls.h"
#include "KyTestUtil.h"
#include "KyGuiTest.h"
#include "controls_support.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for every test, so no text, focus or caught error carries over.
// The members go in reverse order: the form and its child controls are destroyed while the error
// catcher still exists.
class ControlsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(500, 300);
        other = new QLineEdit(&form);
        other->setGeometry(10, 250, 100, 24);
    }
    // Call it after the test has created its controls: Qt does not show a child added to a parent
    // that is already visible. Events are processed before the focus is set, so that the window's
    // activation has been handled by then.
    void showForm()
    {
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        // Parking the focus here gives the later focus checks meaning, because the control has to
        // take it away from this edit.
        other->setFocus();
    }
    ErrorCatcher errors;
    QWidget form;
    QLineEdit* other = nullptr;
};

} // namespace

// ---- TKyComboEdit ----

TEST_F(ControlsFormTest, ComboEditAltDownPressesTheButtonInsteadOfReachingTheEdit)
{
    auto* edit = new TKyComboEdit(&form);
    edit->setGeometry(100, 20, 120, 24);
    showForm();
    QObject* sender = nullptr;
    int clicks = 0;
    // The handler replaces the text during the click. The selection expected below is therefore
    // "00123", not the "12" that was there when the key was pressed.
    edit->OnButtonClick = [&](QObject* s) {
        sender = s;
        ++clicks;
        edit->setText(QStringLiteral("00123"));
    };
    edit->setText(QStringLiteral("12"));
    // The key goes to the inner editor, which is where a user's key arrives, and the control has
    // to catch it there before the line edit handles it.
    sendKey(edit->Editor(), Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, edit);
    EXPECT_EQ(QApplication::focusWidget(), edit->Editor()) << "the button click focuses the edit";
    EXPECT_EQ(edit->Editor()->selectedText(), QStringLiteral("00123"));

    edit->Button()->click();
    EXPECT_EQ(clicks, 2);

    // The button is hidden first and the control disabled second, with the button shown again in
    // between, so each condition alone has to stop the shortcut. The count stays at 2 through
    // both.
    edit->setButtonVisible(false);
    sendKey(edit->Editor(), Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_EQ(clicks, 2);
    edit->setButtonVisible(true);
    edit->setEnabled(false);
    sendKey(edit->Editor(), Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_EQ(clicks, 2);
    edit->setEnabled(true);

    // The new shortcut takes effect at once, and this one press brings the count from 2 to 3.
    edit->setButtonShortCut(QKeySequence(Qt::Key_F2));
    sendKey(edit->Editor(), Qt::Key_F2);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsFormTest, ComboEditButtonErrorsReachTheApplication)
{
    auto* edit = new TKyComboEdit(&form);
    showForm();
    // Qt does not support exceptions passing through its event dispatch, so an error raised by a
    // key or a click has to be caught in the control and handed to the application. A direct call
    // of ButtonClick has no such dispatch in between and lets the exception out.
    edit->OnButtonClick = [](QObject*) { throw Exception(QStringLiteral("Empresa não encontrada.")); };
    sendKey(edit->Editor(), Qt::Key_Down, {}, Qt::AltModifier);
    edit->Button()->click();
    QApplication::processEvents();
    // One message comes from the shortcut and an equal one from the mouse click, so neither path
    // loses or doubles the error.
    EXPECT_EQ(errors.messages,
              QStringList({QStringLiteral("Empresa não encontrada."), QStringLiteral("Empresa não encontrada.")}));
    EXPECT_THROW(edit->ButtonClick(), Exception) << "called from code it raises to the caller";
}

TEST_F(ControlsFormTest, ComboEditEnterTypesNothingAndLeavesTheDefaultButtonToTheForm)
{
    auto* edit = new TKyComboEdit(&form);
    showForm();
    edit->setFocus();
    typeText(edit->Editor(), QStringLiteral("12"));
    // Both keys carry a control character as their text, "\r" here and "\n" for Ctrl+J. Neither
    // may end up in the edit, so the text stays "12".
    sendKey(edit->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    sendKey(edit->Editor(), Qt::Key_J, QStringLiteral("\n"), Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), QStringLiteral("12"));

    // An Enter that the edit does not consume travels up to the dialog, which clicks its default
    // button, and that click accepts. If the edit kept the key, the result would stay at Rejected.
    QDialog dialog;
    auto* dlgEdit = new TKyComboEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(10, 50, 80, 25);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    dlgEdit->setFocus();
    sendKey(dlgEdit->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ControlsFormTest, ComboEditButtonSitsInsideTheEditAndKeepsTheTextClearOfIt)
{
    auto* edit = new TKyComboEdit(&form);
    edit->setGeometry(100, 20, 120, 24);
    showForm();
    QLineEdit* inner = edit->Editor();
    QToolButton* button = edit->Button();
    EXPECT_EQ(edit->ButtonWidth(), 17);
    EXPECT_EQ(edit->ButtonCursor(), Qt::PointingHandCursor);
    EXPECT_EQ(edit->ButtonShortCut(), QKeySequence(Qt::ALT | Qt::Key_Down));
    EXPECT_EQ(edit->ButtonNumGlyphs(), 2);
    EXPECT_EQ(button->parentWidget(), inner);
    EXPECT_EQ(button->width(), 17);
    // QRect::right() is the last column inside the rectangle, so an inner width of 120 allows a
    // right edge from 116 to 119: inside the edit, with at most three pixels left for a frame.
    EXPECT_LE(button->geometry().right(), inner->width() - 1);
    EXPECT_GE(button->geometry().right(), inner->width() - 4);
    // The right text margin equals the button's width, which keeps long text from running under
    // the button. It has to follow each change of width or visibility, as the steps below show
    // with 25 and 0.
    EXPECT_EQ(inner->textMargins().right(), 17);

    edit->resize(200, 30);
    EXPECT_GE(button->geometry().right(), inner->width() - 4);
    edit->setButtonWidth(25);
    EXPECT_EQ(button->width(), 25);
    EXPECT_EQ(inner->textMargins().right(), 25);

    edit->setButtonVisible(false);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(inner->textMargins().right(), 0) << "the whole width for the text";
    edit->setButtonVisible(true);
    EXPECT_TRUE(button->isVisible());

    edit->setButtonHint(QStringLiteral("Pesquisar"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Pesquisar"));
    edit->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
}

// ---- TKyPassEdit ----

TEST_F(ControlsFormTest, PasswordIsNeverReadableThroughTheWidgetOrAccessibility)
{
    auto* pass = new TKyPassEdit(&form);
    pass->setObjectName(QStringLiteral("edtSenha"));
    pass->setLabelCaption(QStringLiteral("Senha"));
    showForm();
    pass->setFocus();
    // The password has six characters, hence the six asterisks below. The inner edit gives away
    // the length but none of the characters.
    typeText(pass->Editor(), QStringLiteral("s3Cr#t"));
    EXPECT_EQ(pass->Text(), QStringLiteral("s3Cr#t"));
    EXPECT_EQ(pass->AsString(), QStringLiteral("s3Cr#t"));

    // The search covers line edits at any depth, so a further edit added inside the control would
    // have to hold the mask as well.
    for (QLineEdit* line : pass->findChildren<QLineEdit*>()) {
        EXPECT_EQ(line->text(), QStringLiteral("******"));
        EXPECT_EQ(line->displayText(), QStringLiteral("******"));
        EXPECT_FALSE(line->inputMethodQuery(Qt::ImSurroundingText).toString().contains(QLatin1String("s3")));
    }
    // An invalid variant means that no property of that name exists, so generic code reading
    // properties by name finds nothing.
    EXPECT_FALSE(pass->property("text").isValid());

    // Assistive tools can reach the outer control and the inner editor separately, so both have to
    // keep the value back.
    for (QObject* o : {static_cast<QObject*>(pass), static_cast<QObject*>(pass->Editor())}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->text(QAccessible::Value).isEmpty());
        EXPECT_FALSE(iface->text(QAccessible::Name).contains(QLatin1String("s3")));
        // An accessible object need not offer a text interface; where there is one, its whole
        // range is read.
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            EXPECT_FALSE(text->text(0, text->characterCount()).contains(QLatin1String("s3")));
        }
    }
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(pass->Editor());
    EXPECT_TRUE(inner->state().passwordEdit);

    // Copying and cutting give nothing of it.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    // With everything selected, a working copy or cut would replace "antes" on the clipboard. Cut
    // must not delete the text either, which the last check covers.
    pass->SelectAll();
    sendKey(pass->Editor(), Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    sendKey(pass->Editor(), Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
    EXPECT_EQ(pass->Text(), QStringLiteral("s3Cr#t"));
}

// The editor holds nothing but mask characters, so each key has to be applied to the control's own
// text at the position the cursor or selection has in the mask. The edits at the start, middle and
// end would show the two drifting apart.
TEST_F(ControlsFormTest, PasswordEditingGoesToTheControlsOwnCopy)
{
    auto* pass = new TKyPassEdit(&form);
    showForm();
    pass->setFocus();
    int changes = 0;
    QObject::connect(pass, &TKyCustomPassEdit::changed, [&] { ++changes; });
    typeText(pass->Editor(), QStringLiteral("abcd"));
    EXPECT_EQ(changes, 4);
    sendKey(pass->Editor(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(pass->Text(), QStringLiteral("abc"));
    sendKey(pass->Editor(), Qt::Key_Home);
    sendKey(pass->Editor(), Qt::Key_Delete, QStringLiteral("\x7f"));
    EXPECT_EQ(pass->Text(), QStringLiteral("bc"));
    // The cursor goes from before "b" to after it, so the X lands at index 1 and "bc" becomes
    // "bXc".
    sendKey(pass->Editor(), Qt::Key_Right);
    typeText(pass->Editor(), QStringLiteral("X"));
    EXPECT_EQ(pass->Text(), QStringLiteral("bXc"));
    // A selection is replaced by what is typed or pasted.
    sendKey(pass->Editor(), Qt::Key_End, {}, Qt::ShiftModifier);
    // The cursor stood after the X, so Shift+End selected just the "c", and the 9 takes its place.
    typeText(pass->Editor(), QStringLiteral("9"));
    EXPECT_EQ(pass->Text(), QStringLiteral("bX9"));
    // The line break is dropped in the paste: "bX9" gains four characters, not six, and the mask
    // grows to seven.
    QGuiApplication::clipboard()->setText(QStringLiteral("cola\r\n"));
    sendKey(pass->Editor(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(pass->Text(), QStringLiteral("bX9cola"));
    EXPECT_EQ(pass->Editor()->text(), QStringLiteral("*******"));

    // Seven characters are already there, so of "123" only the "1" fits.
    pass->setMaxLength(8);
    typeText(pass->Editor(), QStringLiteral("123"));
    EXPECT_EQ(pass->Text(), QStringLiteral("bX9cola1"));
    pass->setPasswordChar(QLatin1Char('#'));
    EXPECT_EQ(pass->Editor()->text(), QStringLiteral("########"));
    // A null character does not turn the masking off; the asterisk comes back instead.
    pass->setPasswordChar(QChar());
    EXPECT_EQ(pass->PasswordChar(), QLatin1Char('*'));

    // Read-only uses the disabled colour although the control is still enabled, and it stops both
    // typing and deleting.
    pass->setReadOnly(true);
    EXPECT_EQ(pass->Color(), pass->DisabledColor());
    typeText(pass->Editor(), QStringLiteral("z"));
    sendKey(pass->Editor(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(pass->Text(), QStringLiteral("bX9cola1"));
    pass->setReadOnly(false);
    EXPECT_EQ(pass->Color(), pass->EnabledColor());

    pass->setText(QStringLiteral("nova"));
    EXPECT_EQ(pass->Editor()->text(), QStringLiteral("****"));
    // Whatever the platform editor would insert on its own is undone.
    pass->Editor()->insert(QStringLiteral("vaza"));
    // The inserted text would make the editor eight characters long. Passing an event through the
    // editor is enough for the mask to be put back, and sendEvent does it synchronously.
    QEvent poke(QEvent::UpdateRequest);
    QApplication::sendEvent(pass->Editor(), &poke);
    EXPECT_EQ(pass->Editor()->text(), QStringLiteral("****"));
    EXPECT_EQ(pass->Text(), QStringLiteral("nova"));
}

// ---- Spin, combo, list and memo ----

TEST(SpinEdit, LeavesEnterAndEscapeToTheDialog)
{
    // Each key gets a new dialog, because accepting or rejecting closes it.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        QDialog dialog;
        auto* spin = new TKySpinEdit(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->move(0, 40);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        spin->setFocus();
        // Rejected is 0, also the result a dialog starts with. Starting from -1 proves that Escape
        // really reached the dialog.
        dialog.setResult(-1);
        sendKey(spin->SpinBox(), key, key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        EXPECT_EQ(dialog.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected) << key;
    }
}

TEST(SpinEdit, LimitsAndReadOnlyColour)
{
    QWidget form;
    // The form is declared first so that the control is destroyed before it and leaves the form's
    // children; otherwise the form would delete an object on the stack.
    TKySpinEdit spin(&form);
    spin.setValue(-5000000);
    EXPECT_EQ(spin.Value(), -5000000) << "no limits while both are 0";
    spin.setMinValue(1);
    spin.setMaxValue(10);
    // The value is cut to the nearest limit, 50 becoming 10, and is not refused.
    spin.setValue(50);
    EXPECT_EQ(spin.Value(), 10);
    spin.setReadOnly(true);
    EXPECT_EQ(spin.Color(), spin.DisabledColor());
    spin.setReadOnly(false);
    EXPECT_EQ(spin.Color(), spin.EnabledColor());
    EXPECT_EQ(spin.LabelPos(), poLeftCenter);
}

TEST(ComboBox, DisabledShowsTheDisabledColourAndKeepsItemObjects)
{
    QWidget form;
    TKyComboBox combo(&form);
    combo.setStyle(csDropDownList);
    combo.AddItem(QStringLiteral("01/02/2026"), 17);
    combo.AddItem(QStringLiteral("01/01/2025"), 12);
    // A plain QComboBox selects the first item added to an empty list, whereas this control stays
    // at -1 until an item is chosen.
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.setItemIndex(1);
    EXPECT_EQ(combo.Text(), QStringLiteral("01/01/2025"));
    EXPECT_EQ(combo.Objects(combo.ItemIndex()).toInt(), 12);
    // Text that equals an item selects that item, here the first one.
    combo.setText(QStringLiteral("01/02/2026"));
    EXPECT_EQ(combo.ItemIndex(), 0);

    EXPECT_EQ(combo.Color(), combo.EnabledColor());
    combo.setEnabled(false);
    EXPECT_EQ(combo.Color(), combo.DisabledColor());
    // A combo that is not editable is usually painted with the Button colour, so the disabled
    // colour has to reach that palette role too.
    EXPECT_EQ(combo.ComboBox()->palette().color(QPalette::Button), combo.DisabledColor());
    combo.setEnabled(true);
    EXPECT_EQ(combo.Color(), combo.EnabledColor());

    combo.setStyle(csDropDown);
    combo.setText(QStringLiteral("livre"));
    EXPECT_EQ(combo.Text(), QStringLiteral("livre"));
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(ComboBox, ChangedFiresForTheUsersChoiceOnly)
{
    QWidget form;
    TKyComboBox combo(&form);
    combo.setStyle(csDropDownList);
    combo.setItems({QStringLiteral("Ida"), QStringLiteral("Volta"), QStringLiteral("Ambos")});
    int changes = 0;
    QObject::connect(&combo, &TKyComboBox::changed, [&] { ++changes; });
    // Choosing from code stays silent. The Up key then moves from index 2 to 1, which is the
    // user's doing and counts once.
    combo.setItemIndex(2);
    EXPECT_EQ(changes, 0);
    form.show();
    combo.setFocus();
    sendKey(combo.ComboBox(), Qt::Key_Up);
    EXPECT_EQ(combo.Text(), QStringLiteral("Volta"));
    EXPECT_EQ(changes, 1);
}

TEST(ListAndMemo, LabelsSitLeftOfTheTopEdge)
{
    QWidget form;
    TKyMemo memo(&form);
    memo.setGeometry(200, 50, 150, 80);
    memo.setLabelCaption(QStringLiteral("Observação"));
    EXPECT_EQ(memo.LabelPos(), poLeftTop);
    EXPECT_EQ(memo.Label()->y(), 50);
    // Adding 1 to right() gives the first column after the label, and 3 more is the gap: with the
    // memo at 200, the label's last column is 196.
    EXPECT_EQ(memo.Label()->geometry().right() + 1 + 3, 200);

    TKyListBox list(&form);
    list.setGeometry(200, 150, 150, 80);
    list.setLabelCaption(QStringLiteral("Linhas"));
    EXPECT_EQ(list.LabelPos(), poLeftTop);
    EXPECT_EQ(list.Label()->y(), 150);

    list.AddItem(QStringLiteral("0001"), 1);
    list.AddItem(QStringLiteral("0002"), 2);
    list.setItemIndex(1);
    EXPECT_EQ(list.Objects(list.ItemIndex()).toInt(), 2);
    list.setEnabled(false);
    EXPECT_EQ(list.Color(), list.DisabledColor());

    memo.setLines({QStringLiteral("um"), QStringLiteral("dois")});
    // Lines are joined by a single "\n" with none after the last, so two lines read back as two.
    EXPECT_EQ(memo.Text(), QStringLiteral("um\ndois"));
    EXPECT_EQ(memo.Lines().size(), 2);
    memo.setReadOnly(true);
    EXPECT_EQ(memo.Color(), memo.DisabledColor());
}

TEST(CaseMemo, KeepsTypedAndPastedTextInItsCase)
{
    QWidget form;
    TKyCaseMemo memo(&form);
    memo.setCharCase(ecUpperCase);
    form.show();
    memo.setFocus();
    typeText(&memo, QStringLiteral("ação"));
    QGuiApplication::clipboard()->setText(QStringLiteral(" rua b"));
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("AÇÃO RUA B"));
    // The new case also converts the text already there, accented letters included, not just what
    // is entered later.
    memo.setCharCase(ecLowerCase);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ação rua b"));
}
