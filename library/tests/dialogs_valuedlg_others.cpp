/*
 * Drives the value dialogs (date and time, memo, password, options, list, period, dataset) through
 * their real windows and checks text, layout, refusals and stored results. Tests hand run() a call
 * that opens a dialog and a step that acts on the open window; run() gives back whether the dialog
 * was confirmed. Inside the step the window's parts can be reached and pressOk() tells whether OK
 * closed it, while after the run the parts are gone and the stored values are compared. A refused
 * OK raises a message box that a KyMessageResponder on the stack answers, so it has to exist
 * before the run starts. Widths and positions are written as sums of margins, gaps and button
 * sizes, so a layout change shows which part moved.
 */
#include "ClientDataSet.h"
#include "Formats.h"
#include "KyDBGrid.h"
#include "KyDataSetDlg.h"
#include "KyDateRangeDlg.h"
#include "KyDateTime.h"
#include "KyDateTimeDlg.h"
#include "KyInputDlgForm.h"
#include "KyListDlg.h"
#include "KyMask.h"
#include "KyMemoDlg.h"
#include "KyPasswordDlg.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "ResourceStrings.h"

#include <QClipboard>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>

#include <gtest/gtest.h>

#include "ValueDlgTest.h"

#include <memory>

using namespace valuedlg;

namespace {

// Sends a press and a release straight to the widget, so the result does not depend on which
// widget has the focus.
void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w, k, mods);
}

} // namespace

// ---- Date and time ----

TEST(DateTimeDlg, TimeBoxCompletesDigits)
{
    // One or two digits are taken as the hour, so "8" and the half-filled mask "8 :  " both give
    // "08:00". Four digits split into hour and minute, and six lose their seconds: "083015" gives
    // "08:30". What cannot be read as a time comes back untouched: "830" and "23:5 " have three
    // digits, and "2500" has an hour above 23.
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"8", "08:00"},     {"08", "08:00"},  {"0830", "08:30"},  {"083015", "08:30"}, {"8 :  ", "08:00"},
        {"23:5 ", "23:5 "}, {"2500", "2500"}, {"  :  ", "  :  "}, {"830", "830"},      {"", ""},
    };
    // The typed text is added to the failure output because the rows share one assertion and could
    // not be told apart otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(TKyDateTimeDlg::NormalizedTimeText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.text))
            << c.typed;
}

// Covers a typed value on a dialog object first, then the static calls with and without limits.
TEST(DateTimeDlg, ReadsDateAndTimeAndChecksTheLimits)
{
    TKyDateTimeDlg dlg;
    EXPECT_EQ(dlg.Title(), QStringLiteral("Data e hora"));
    EXPECT_EQ(dlg.DateCaption(), QStringLiteral("Data"));
    EXPECT_EQ(dlg.TimeCaption(), QStringLiteral("Hora"));

    // A default TDateTime stands for no value, so the date box opens empty and the time box shows
    // just the colon of its mask.
    dlg.setValue(TDateTime());
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_TRUE(dlg.DateEdit()->Text().isEmpty());
                        EXPECT_EQ(dlg.TimeEdit()->Text().trimmed(), QStringLiteral(":")) << "an empty mask";
                        EXPECT_EQ(dlg.DateEdit()->Label()->text(), QStringLiteral("Data"));
                        EXPECT_EQ(dlg.DateEdit()->Label()->pos(), QPoint(15, 15));
                        EXPECT_EQ(dlg.DateEdit()->width(), 100);
                        EXPECT_EQ(dlg.TimeEdit()->width(), 60);
                        // The time box starts after the 100 pixels of the date box and a gap of
                        // 15.
                        EXPECT_EQ(dlg.TimeEdit()->x(), dlg.DateEdit()->x() + 100 + 15);
                        // The buttons line up with the right edge of the boxes, so widening a box
                        // moves them as well.
                        EXPECT_EQ(dlg.CancelButton()->geometry().right(), dlg.TimeEdit()->geometry().right());
                        typeInto(dlg.DateEdit()->Editor(), QStringLiteral("050324"));
                        // The date is rewritten when its box loses the focus, so the focus has to
                        // move before the text is read: 050324 becomes day 05, month 03 and year
                        // 2024.
                        dlg.TimeEdit()->setFocus(Qt::TabFocusReason);
                        EXPECT_EQ(dlg.DateEdit()->Text(), QStringLiteral("05/03/2024"));
                        // The mask already fills the box with blanks and a colon, so the cursor
                        // goes to the first hour place before the digit is typed.
                        dlg.TimeEdit()->setCursorPosition(0);
                        QTest::keyClicks(dlg.TimeEdit(), QStringLiteral("8"));
                        // Leaving the time box completes "8" to "08:00" in the same way as
                        // NormalizedTimeText does, before OK is pressed.
                        dlg.OkButton()->setFocus(Qt::TabFocusReason);
                        EXPECT_EQ(dlg.TimeEdit()->Text(), QStringLiteral("08:00"));
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    // The two boxes end up in one value: 05/03/2024 from the first and 08:00 from the second.
    EXPECT_EQ(dlg.Value(), TDateTime::fromDateTime(2024, 3, 5, 8, 0));

    // The value shows as a short date and "hh:mm"; the limits are checked on OK.
    KyMessageResponder responder{mrOk, mrOk};
    // 08:30 lies inside the limits passed below, 5 March 08:00 to 6 March 00:00, so the refusals
    // come from the texts set in the window.
    TDateTime value = TDateTime::fromDateTime(2024, 3, 5, 8, 30);
    EXPECT_FALSE(run(
        [&] {
            return TKyDateTimeDlg::ClassExecute(QStringLiteral("Partida"), value,
                                                TDateTime::fromDateTime(2024, 3, 5, 8, 0),
                                                TDateTime::fromDateTime(2024, 3, 6, 0, 0));
        },
        [&](QDialog* w) {
            // A static call gives the test no dialog object to ask for parts, so they are looked
            // up by type or by object name in the window.
            auto* d = w->findChild<TKyEdit*>();
            auto* t = w->findChild<TKyMaskEdit*>();
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Partida"));
            EXPECT_EQ(d->Text(), QStringLiteral("05/03/2024"));
            EXPECT_EQ(t->Text(), QStringLiteral("08:30"));
            // 07:59 is one minute before the lower limit on the same day. The text goes in without
            // its colon, and the message proves that it was read as a time and compared together
            // with the date.
            t->setText(QStringLiteral("0759"));
            EXPECT_FALSE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
            EXPECT_EQ(lastBox(responder), QStringLiteral("Não é permitida data/hora menor que 05/03/2024 08:00"));
            // The upper limit is midnight at the start of 6 March, so 00:01 on that day is already
            // one minute over. A check of the date alone would let it pass.
            d->setText(QStringLiteral("06/03/2024"));
            t->setText(QStringLiteral("0001"));
            // This refusal leaves the window open at the end of the step, and the run still has to
            // come back as not confirmed.
            EXPECT_FALSE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
            EXPECT_EQ(lastBox(responder), QStringLiteral("Não é permitida data/hora maior que 06/03/2024 00:00"));
        }));
    EXPECT_EQ(value, TDateTime::fromDateTime(2024, 3, 5, 8, 30)) << "Cancel leaves the value";

    // Without limits the same value can move to any time of day; the date box is left alone, so 5
    // March stays and the time becomes 23:59.
    EXPECT_TRUE(run([&] { return TKyDateTimeDlg::ClassExecute(value); },
                    [&](QDialog* w) {
                        w->findChild<TKyMaskEdit*>()->setText(QStringLiteral("2359"));
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(value, TDateTime::fromDateTime(2024, 3, 5, 23, 59));
}

// An hour above 23 must not be rounded or dropped: OK refuses it, the window stays and the stored
// value does not change.
TEST(DateTimeDlg, AnUnreadableTimeIsRefused)
{
    TKyDateTimeDlg dlg;
    dlg.setValue(date(2024, 3, 5));
    KyMessageResponder responder{mrOk};
    EXPECT_FALSE(run([&] { return dlg.Execute(); },
                     [&](QDialog* w) {
                         // Four digits are enough for hour and minute, but 25 is no hour, so the
                         // text cannot be completed. The message still shows it with the colon of
                         // the mask, as '25:00'.
                         dlg.TimeEdit()->setText(QStringLiteral("2500"));
                         EXPECT_FALSE(pressOk(w, dlg.OkButton()));
                     }));
    EXPECT_EQ(lastBox(responder), QStringLiteral("'25:00' is not a valid time"));
    // The value set before the run is compared again because a refused OK must not store the date
    // without the time.
    EXPECT_EQ(dlg.Value(), date(2024, 3, 5));
}

// ---- Memo ----

TEST(MemoDlg, LinesInAndOut)
{
    // Mixes both kinds of line end and closes with one, to show that either kind separates lines
    // and that the final one adds no empty fourth line.
    QString text = QStringLiteral("primeira\r\nsegunda\nterceira\r\n");
    EXPECT_TRUE(run([&] { return TKyMemoDlg::ClassExecute(QStringLiteral("Observação"), text); },
                    [&](QDialog* w) {
                        auto* memo = w->findChild<TKyCaseMemo*>();
                        ASSERT_NE(memo, nullptr);
                        EXPECT_EQ(w->windowTitle(), QStringLiteral("Observação"));
                        // toPlainText() separates lines with a bare line feed, whatever the string
                        // passed in used.
                        EXPECT_EQ(memo->toPlainText(), QStringLiteral("primeira\nsegunda\nterceira"));
                        EXPECT_EQ(w->size(), QSize(600, 300));
                        // The width is 600 less a margin of 10 on each side. The height is 300
                        // less 25 for the button row and 30 for the gaps, which gives 245.
                        EXPECT_EQ(memo->geometry(), QRect(10, 10, 580, 300 - 25 - 30));
                        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
                        // The cursor goes to the end so that Return opens a fourth line instead of
                        // splitting the first.
                        memo->moveCursor(QTextCursor::End);
                        // In a dialog Return would normally press the default button; here the
                        // memo has to take it as a line break.
                        QTest::keyClick(memo, Qt::Key_Return);
                        QTest::keyClicks(memo, QStringLiteral("quarta"));
                        EXPECT_TRUE(w->isVisible()) << "Enter belongs to the text";
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    // The lines are joined again with carriage return and line feed, so the single line feed after
    // "segunda" comes back in the long form and nothing follows the last line.
    EXPECT_EQ(text, QStringLiteral("primeira\r\nsegunda\r\nterceira\r\nquarta"));

    // Changes the text and then leaves with Esc, so an edit that leaked out on cancel would show
    // up as an extra "x".
    EXPECT_FALSE(run([&] { return TKyMemoDlg::ClassExecute(QStringLiteral("T"), text); },
                     [&](QDialog* w) {
                         QTest::keyClicks(w->findChild<TKyCaseMemo*>(), QStringLiteral("x"));
                         // Shift+Esc comes before the plain key because the plain one closes the
                         // window and nothing could be tested after it.
                         key(w->findChild<TKyCaseMemo*>(), Qt::Key_Escape, Qt::ShiftModifier);
                         EXPECT_TRUE(w->isVisible()) << "Esc with a modifier does not close";
                         key(w->findChild<TKyCaseMemo*>(), Qt::Key_Escape);
                         EXPECT_FALSE(w->isVisible());
                     }));
    EXPECT_EQ(text, QStringLiteral("primeira\r\nsegunda\r\nterceira\r\nquarta"));
}

// The case and length rules have to hold on each way into the memo: lines set beforehand, typing
// and pasting.
TEST(MemoDlg, CaseLengthAndReadOnly)
{
    TKyMemoDlg dlg;
    dlg.setCharCase(ecUpperCase);
    dlg.setMaxLength(5);
    dlg.setWidth(300);
    dlg.setHeight(200);
    dlg.setScrollBars(ssVertical);
    // Set in lower case on purpose: the memo shows "AB", so the case rule also covers text that
    // was not typed.
    dlg.setLines({QStringLiteral("ab")});
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        TKyCaseMemo* memo = dlg.Memo();
                        EXPECT_EQ(w->size(), QSize(300, 200));
                        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                        EXPECT_EQ(memo->toPlainText(), QStringLiteral("AB"));
                        memo->moveCursor(QTextCursor::End);
                        // "AB" leaves room for three more characters under the limit of 5, so c, d
                        // and e go in as capitals and f and g are dropped.
                        QTest::keyClicks(memo, QStringLiteral("cdefg"));
                        EXPECT_EQ(memo->toPlainText(), QStringLiteral("ABCDE"))
                            << "typed text in upper case, up to MaxLength";
                        // Going back to two characters frees three places for the paste that
                        // follows.
                        memo->setPlainText(QStringLiteral("AB"));
                        memo->moveCursor(QTextCursor::Start);
                        QApplication::clipboard()->setText(QStringLiteral("xyz12"));
                        // Five characters are pasted at the start where three fit, so "xyz" goes
                        // in as "XYZ" ahead of "AB". The text already there is kept and the pasted
                        // text is what gets cut.
                        memo->paste();
                        EXPECT_EQ(memo->toPlainText(), QStringLiteral("XYZAB")) << "a paste is cut to what fits";
                        // The memo is full again, so the new text can enter only by replacing the
                        // selection; the length check has to discount the selected characters.
                        memo->selectAll();
                        QTest::keyClicks(memo, QStringLiteral("abcde"));
                        const QRect ok = dlg.OkButton()->geometry();
                        const QRect cancel = dlg.CancelButton()->geometry();
                        // The 15 pixels are the margin of 10 on the right and the gap of 5 between
                        // the two buttons, which have the same width.
                        EXPECT_EQ(ok.x(), 300 - 2 * ok.width() - 15);
                        // QRect::bottom() and right() give the last pixel inside the rectangle, so
                        // 1 is added to get the edge where the margin starts.
                        EXPECT_EQ(ok.bottom() + 1, 200 - 10);
                        EXPECT_EQ(cancel.right() + 1, 300 - 10);
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    EXPECT_EQ(dlg.Lines(), QStringList{"ABCDE"});

    // The same object runs again in read-only mode. Typing has no effect, yet OK is still accepted
    // and hands back the lines of the first run.
    dlg.setReadOnly(true);
    dlg.setWordWrap(false);
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_TRUE(dlg.Memo()->isReadOnly());
                        EXPECT_EQ(dlg.Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
                        QTest::keyClicks(dlg.Memo(), QStringLiteral("x"));
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    EXPECT_EQ(dlg.Lines(), QStringList{"ABCDE"});
}

// ---- New password ----

TEST(PasswordDlg, RefusalsFocusTheOffendingBox)
{
    TKyPasswordDlg dlg;
    dlg.setMaxLength(8);
    // Two answers, one for each refusal expected in the run; the count at the end confirms that no
    // further box appeared.
    KyMessageResponder responder{mrOk, mrOk};
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        TKyPassEdit* first = dlg.PasswordEdit();
                        TKyPassEdit* second = dlg.RepeatEdit();
                        EXPECT_EQ(w->windowTitle(), QStringLiteral("Senha"));
                        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint) << "no border icons";
                        EXPECT_EQ(first->Label()->text(), QStringLiteral("Digite a senha"));
                        EXPECT_EQ(first->Label()->pos(), QPoint(15, 15));
                        // The box sits 3 pixels under its label, and the second label 15 pixels
                        // under the first box.
                        EXPECT_EQ(first->y(), first->Label()->geometry().bottom() + 1 + 3);
                        EXPECT_EQ(second->Label()->text(), QStringLiteral("Repita a senha"));
                        EXPECT_EQ(second->Label()->y(), first->geometry().bottom() + 1 + 15);
                        EXPECT_EQ(first->width(), 200);
                        EXPECT_EQ(first->PasswordChar(), QLatin1Char('*'));
                        // The boxes end at 15 + 200 = 215. Two buttons of 75 and a gap of 5 take
                        // 155, so OK starts at 60 and Cancel ends level with the boxes.
                        EXPECT_EQ(dlg.OkButton()->geometry(),
                                  QRect(215 - 155, second->geometry().bottom() + 1 + 15, 75, dlg.OkButton()->height()));
                        EXPECT_EQ(dlg.CancelButton()->x(), dlg.OkButton()->x() + 75 + 5);
                        // The right edge of the boxes at 215 plus a margin of 15.
                        EXPECT_EQ(w->width(), 230);
                        EXPECT_EQ(w->height(), dlg.OkButton()->geometry().bottom() + 1 + 15);

                        // The focus is put on the other box first, otherwise the check after the
                        // refusal would pass even if OK had not moved it.
                        second->setFocus(Qt::TabFocusReason);
                        EXPECT_FALSE(pressOk(w, dlg.OkButton()));
                        EXPECT_EQ(lastBox(responder), QStringLiteral("Senha inválida."));
                        EXPECT_TRUE(first->Editor()->hasFocus());

                        // Ten characters are typed with a limit of 8, so "23" is lost and
                        // "segredo1" remains.
                        QTest::keyClicks(first->Editor(), QStringLiteral("segredo123"));
                        EXPECT_EQ(first->Text(), QStringLiteral("segredo1")) << "MaxLength";
                        // Differs from the first password in one capital letter, so a comparison
                        // that ignored case would accept it.
                        QTest::keyClicks(second->Editor(), QStringLiteral("Segredo1"));
                        // The focus starts on the first box this time, because a mismatch has to
                        // send it to the second.
                        first->setFocus(Qt::TabFocusReason);
                        EXPECT_FALSE(pressOk(w, dlg.OkButton()));
                        EXPECT_EQ(lastBox(responder), QStringLiteral("A senha repetida não confere."));
                        EXPECT_TRUE(second->Editor()->hasFocus());

                        // A refusal keeps the window and its texts, so correcting the second box
                        // is enough for OK to pass.
                        second->setText(QStringLiteral("segredo1"));
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    EXPECT_EQ(dlg.Password(), QStringLiteral("segredo1"));
    EXPECT_EQ(responder.shown().size(), 2);
}

// The caller's string is both the input and the result, and it may change when OK is pressed but
// not on cancel.
TEST(PasswordDlg, ClassExecuteWritesBackOnlyOnOk)
{
    QString password = QStringLiteral("antiga");
    // Returns a step that fills both boxes. The capture by value copies the strings, so the step
    // does not depend on the arguments still being alive when it runs.
    const auto typeBoth = [](const QString& a, const QString& b) {
        return [=](QDialog* w) {
            const auto boxes = w->findChildren<TKyPassEdit*>();
            // A failed ASSERT leaves just this lambda, which is enough to avoid indexing a box
            // that is not there.
            ASSERT_GE(boxes.size(), 2);
            boxes[0]->setText(a);
            boxes[1]->setText(b);
        };
    };
    // Both boxes hold the same valid password, so the cancel is the one thing that keeps "antiga"
    // in place.
    EXPECT_FALSE(run([&] { return TKyPasswordDlg::ClassExecute(password, 10); },
                     [&](QDialog* w) {
                         typeBoth(QStringLiteral("nova"), QStringLiteral("nova"))(w);
                         w->reject();
                     }));
    EXPECT_EQ(password, QStringLiteral("antiga"));
    EXPECT_TRUE(run([&] { return TKyPasswordDlg::ClassExecute(password, 10); },
                    [&](QDialog* w) {
                        // The string passed in is still "antiga", but it is not shown: the boxes
                        // ask for a new password.
                        EXPECT_TRUE(w->findChildren<TKyPassEdit*>()[0]->Text().isEmpty())
                            << "a new password starts empty";
                        EXPECT_EQ(w->findChildren<TKyPassEdit*>()[0]->MaxLength(), 10);
                        typeBoth(QStringLiteral("nova"), QStringLiteral("nova"))(w);
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(password, QStringLiteral("nova"));
}

// ---- Options ----

TEST(RadioDlg, StartsOnAnEnabledOption)
{
    // Covers the choice of the first checked option when some are disabled, and what is stored
    // when none can be chosen.
    TKyRadioDlg dlg;
    EXPECT_EQ(dlg.Title(), QStringLiteral("Opções"));
    // Without items no window opens, so Execute is called directly and not through run().
    EXPECT_THROW(dlg.Execute(), Exception);
    // EXPECT_THROW checks the type but does not hand over the exception, so a second call is made
    // to read its message.
    try {
        dlg.Execute();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("TKyRadioDlg: Não existem itens"));
    }

    dlg.setItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The first option is disabled and no index is set, so the window has to start on the next
    // enabled one, B.
    dlg.setItemEnabled(0, false);
    dlg.setItemIndex(-1);
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_FALSE(dlg.RadioButton(0)->isEnabled());
                        EXPECT_TRUE(dlg.RadioButton(1)->isChecked());
                        const QRect group = dlg.RadioGroup()->geometry();
                        EXPECT_EQ(group.topLeft(), QPoint(10, 10));
                        // The group is at least as wide as the two buttons under it: 75 + 5 + 75 =
                        // 155.
                        EXPECT_GE(group.width(), 155);
                        // Each of the three options takes the font height plus 10, and the group
                        // adds 20. With a font height of 16 that is 3 * 26 + 20 = 98.
                        EXPECT_EQ(group.height(), 3 * (w->fontMetrics().height() + 10) + 20);
                        // OK starts 155 pixels before the right edge of the group and 10 below it,
                        // which leaves Cancel ending level with the group.
                        EXPECT_EQ(dlg.OkButton()->geometry(),
                                  QRect(group.right() + 1 - 155, group.bottom() + 1 + 10, 75, 25));
                        EXPECT_EQ(dlg.CancelButton()->geometry().right(), group.right());
                        EXPECT_EQ(w->width(), group.width() + 20);
                        dlg.RadioButton(2)->click();
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    EXPECT_EQ(dlg.ItemIndex(), 2);
    // The buttons belong to the window of one Execute, so a pointer taken during the run must not
    // be used after it.
    EXPECT_EQ(dlg.RadioButton(2), nullptr) << "the window is gone";

    // The chosen option is kept only on OK.
    EXPECT_FALSE(run([&] { return dlg.Execute(); },
                     [&](QDialog* w) {
                         // The second window starts on the option the first OK stored, not on the
                         // first enabled one.
                         EXPECT_TRUE(dlg.RadioButton(2)->isChecked());
                         dlg.RadioButton(1)->click();
                         w->reject();
                     }));
    EXPECT_EQ(dlg.ItemIndex(), 2);

    // Option 0 has been disabled since the first run, so with these two no option is left to
    // choose.
    dlg.setItemEnabled(1, false);
    dlg.setItemEnabled(2, false);
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        for (int i = 0; i < 3; ++i)
                            EXPECT_FALSE(dlg.RadioButton(i)->isChecked());
                        // OK is accepted with nothing checked and stores -1, replacing the 2 kept
                        // so far; callers have to be ready for that index.
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    EXPECT_EQ(dlg.ItemIndex(), -1);
}

// With a single option there is no other button to take over the check mark. If the click removed
// it, OK would store -1 in place of 0.
TEST(RadioDlg, AClickOnTheCheckedOptionKeepsItEvenAlone)
{
    int index = 0;
    EXPECT_TRUE(run([&] { return TKyRadioDlg::ClassExecute(QStringList{QStringLiteral("Venda normal")}, index); },
                    [](QDialog* w) {
                        w->findChildren<QRadioButton*>()[0]->click();
                        EXPECT_TRUE(w->findChildren<QRadioButton*>()[0]->isChecked());
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(index, 0);
}

// The window width has to come from the longer of two things, the title or the options.
TEST(RadioDlg, ATitleLongerThanItsOptionsWidensTheWindowSoItShowsWhole)
{
    int index = 0;
    EXPECT_TRUE(run(
        [&] {
            return TKyRadioDlg::ClassExecute(QStringLiteral("Forma de pagamento"),
                                             {QStringLiteral("Dinheiro"), QStringLiteral("Outras formas")}, index);
        },
        [](QDialog* w) {
            // The window is handled as a QDialog, so it is cast to reach the width its title
            // needs.
            auto* form = dynamic_cast<KyInputDlgForm*>(w);
            ASSERT_NE(form, nullptr);
            EXPECT_GE(w->width(), form->TitleWidth());
            // 175 is the smallest group width of 155 plus a margin of 10 on each side.
            EXPECT_GT(w->width(), 175) << "wider than the options alone ask";
            EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
        }));
}

// Runs the static calls that take an index and those that take the text of the option, with and
// without a title.
TEST(RadioDlg, ClassExecuteByIndexAndByText)
{
    const QStringList items{QStringLiteral("Ida"), QStringLiteral("Volta"), QStringLiteral("Ida e volta")};
    // Builds a step that clicks one option and confirms. The number is captured by value because
    // the step runs after choose() has returned.
    const auto choose = [](int option) {
        return [option](QDialog* w) {
            w->findChildren<QRadioButton*>()[option]->click();
            EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
        };
    };
    // Without a title the call uses the default one, and the index passed in decides which option
    // starts checked.
    int index = 1;
    EXPECT_TRUE(run([&] { return TKyRadioDlg::ClassExecute(items, index); },
                    [](QDialog* w) {
                        EXPECT_EQ(w->windowTitle(), QStringLiteral("Opções"));
                        EXPECT_TRUE(w->findChildren<QRadioButton*>()[1]->isChecked());
                        w->findChildren<QRadioButton*>()[2]->click();
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(index, 2);
    // Cancelled straight away, so the index stays at the 2 from the run before.
    EXPECT_FALSE(run([&] { return TKyRadioDlg::ClassExecute(QStringLiteral("Sentido"), items, index); },
                     [](QDialog* w) {
                         EXPECT_EQ(w->windowTitle(), QStringLiteral("Sentido"));
                         w->reject();
                     }));
    EXPECT_EQ(index, 2);

    // In the text form the string selects the starting option by an exact match, and OK writes the
    // chosen option's text back into it.
    QString value = QStringLiteral("Volta");
    EXPECT_TRUE(run([&] { return TKyRadioDlg::ClassExecute(items, value); },
                    [](QDialog* w) {
                        EXPECT_TRUE(w->findChildren<QRadioButton*>()[1]->isChecked());
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(value, QStringLiteral("Volta"));
    value = QStringLiteral("volta"); // not exactly an option: the first one
    // "volta" differs from "Volta" in its capital, so the first option is checked. Confirming
    // without a click then changes the string to "Ida".
    EXPECT_TRUE(run([&] { return TKyRadioDlg::ClassExecute(QStringLiteral("S"), items, value); },
                    [](QDialog* w) {
                        EXPECT_TRUE(w->findChildren<QRadioButton*>()[0]->isChecked());
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(value, QStringLiteral("Ida"));
    EXPECT_TRUE(run([&] { return TKyRadioDlg::ClassExecute(items, value); }, choose(2)));
    EXPECT_EQ(value, QStringLiteral("Ida e volta"));
}

// Takes one dialog object through an empty list, a choice by mouse and a list too large for the
// screen, then checks the static call.
TEST(ListDlg, ChoosesALine)
{
    TKyListDlg dlg;
    // The index is 0 from the start, even while there are no lines it could point to.
    EXPECT_EQ(dlg.ItemIndex(), 0);
    dlg.setTitle(QStringLiteral("Agências"));
    // One answer is enough for the whole test: the run with an empty list must show no box, and
    // the next run is refused once.
    KyMessageResponder responder{mrOk};
    EXPECT_FALSE(run([&] { return dlg.Execute(); },
                     [&](QDialog* w) {
                         EXPECT_FALSE(dlg.OkButton()->isEnabled()) << "no lines: no OK";
                         // Return would otherwise be a way around the disabled OK button.
                         key(dlg.ListBox(), Qt::Key_Return);
                         EXPECT_TRUE(w->isVisible()) << "Enter does nothing";
                         // The list keeps a smallest size even without lines, and its width has to
                         // cover both buttons.
                         EXPECT_GE(dlg.ListBox()->width(), 155);
                         EXPECT_GE(dlg.ListBox()->height(), 100);
                     }));
    EXPECT_TRUE(responder.shown().isEmpty());

    dlg.setItems({QStringLiteral("Centro"), QStringLiteral("Rodoviária"), QStringLiteral("Aeroporto")});
    dlg.setItemIndex(1);
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_EQ(dlg.ListBox()->currentRow(), 1);
                        const QRect list = dlg.ListBox()->geometry();
                        EXPECT_EQ(list.topLeft(), QPoint(15, 15));
                        EXPECT_EQ(w->width(), list.width() + 30);
                        // The 45 pixels are three gaps of 15: above the list, between the list and
                        // the buttons, and below the buttons.
                        EXPECT_EQ(w->height(), list.height() + dlg.OkButton()->height() + 45);
                        // OK starts 170 pixels from the right edge of the window: 155 for the two
                        // buttons and their gap, and 15 for the margin.
                        EXPECT_EQ(dlg.OkButton()->geometry().topLeft(),
                                  QPoint(w->width() - 170, list.bottom() + 1 + 15));
                        EXPECT_EQ(dlg.CancelButton()->x(), dlg.OkButton()->geometry().right() + 1 + 5);
                        // clearSelection() leaves the current row where it was, so the refusal
                        // shows that OK asks for a selected line and not just a current one.
                        dlg.ListBox()->clearSelection();
                        EXPECT_FALSE(pressOk(w, dlg.OkButton()));
                        EXPECT_EQ(lastBox(responder), QStringLiteral("Seleção inválida"));
                        // A double click on a line presses OK.
                        QListWidgetItem* item = dlg.ListBox()->item(2);
                        // The rectangle is in the coordinates of the viewport, so the clicks are
                        // sent to the viewport and not to the list itself.
                        const QRect r = dlg.ListBox()->visualItemRect(item);
                        // The plain click selects the third line, as the selection has just been
                        // cleared; the double click then confirms it as index 2.
                        QTest::mouseClick(dlg.ListBox()->viewport(), Qt::LeftButton, {}, r.center());
                        QTest::mouseDClick(dlg.ListBox()->viewport(), Qt::LeftButton, {}, r.center());
                        EXPECT_FALSE(w->isVisible());
                    }));
    EXPECT_EQ(dlg.ItemIndex(), 2);

    // A window beyond 80 % of the screen is cut to it, and the list with it.
    QStringList many;
    // 300 lines of at least 160 characters each, meant to go over the limit in both height and
    // width.
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("Linha %1 ").arg(i).repeated(20);
    dlg.setItems(many);
    // The result is not checked because just the sizes matter here and nothing confirms the
    // window.
    run([&] { return dlg.Execute(); },
        [&](QDialog* w) {
            const QSize screen = w->screen()->size();
            // Whole-number arithmetic, multiplied before dividing: a width of 1920 gives 15360 /
            // 10 = 1536.
            EXPECT_EQ(w->width(), screen.width() * 8 / 10);
            EXPECT_EQ(w->height(), screen.height() * 8 / 10);
            // The list takes what the cut window leaves, with the same margins as a window that
            // fits.
            EXPECT_EQ(dlg.ListBox()->width(), w->width() - 30);
            EXPECT_EQ(dlg.ListBox()->height(), w->height() - dlg.OkButton()->height() - 45);
        });

    // The same line is selected in both runs below; the first is cancelled and keeps 0, the second
    // is confirmed and stores 1.
    int index = 0;
    EXPECT_FALSE(run(
        [&] {
            return TKyListDlg::ClassExecute(QStringLiteral("T"), {"a", "b"}, index);
        },
        [](QDialog* w) {
            w->findChild<QListWidget*>()->setCurrentRow(1);
            w->reject();
        }));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(run(
        [&] {
            return TKyListDlg::ClassExecute(QStringLiteral("T"), {"a", "b"}, index);
        },
        [](QDialog* w) {
            w->findChild<QListWidget*>()->setCurrentRow(1);
            EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
        }));
    EXPECT_EQ(index, 1);
}

// ---- Period ----

class DateRangeDlgTest : public ::testing::Test {
protected:
    // Keeps the text in force before replacing it. The text is shared by the whole process, so the
    // order matters: saving after the change would lose the earlier one.
    void SetUp() override
    {
        // The program's start puts the Portuguese dataset texts in force.
        previous = resText(ResText::FieldRequired);
        // The '%s' is filled with the caption of the empty box, which is how the refusals name
        // 'Data inicial' or 'Data final'.
        setResText(ResText::FieldRequired, QStringLiteral("O campo '%s' deve ter um valor"));
    }
    // Google Test also calls this after a failed assertion, so the text does not leak into tests
    // that run later.
    void TearDown() override { setResText(ResText::FieldRequired, previous); }

    // The message OK gives for the typed dates (empty: the window closed).
    QString refusal(TKyDateRangeDlg& dlg, const QString& from, const QString& to)
    {
        // One answer is enough, as each call presses OK once.
        KyMessageResponder responder{mrOk};
        QString message;
        // The result of the run is not used: the message alone tells an accepted period from a
        // refused one.
        run([&] { return dlg.Execute(); },
            [&](QDialog* w) {
                dlg.FromEdit()->setText(from);
                dlg.ToEdit()->setText(to);
                // The box is read when the window stayed open. An accepted period shows none, and
                // the message stays empty.
                if (!pressOk(w, dlg.OkButton()))
                    message = lastBox(responder);
            });
        return message;
    }

    // The required-field text found by SetUp, held until TearDown puts it back.
    QString previous;
};

TEST_F(DateRangeDlgTest, Refusals)
{
    // Limits count the days between the dates: 1 January to 1 February is 31 and passes, one day
    // more is 32 and does not. With 0 there is no limit, since even open periods pass. With a
    // limit, an open end is refused although the date itself is optional. A null message marks a
    // row where some refusal is expected but its wording is not checked.
    const struct {
        const char* name;
        bool fromRequired, toRequired;
        int maxDays;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"end before start", true, true, 0, "10/01/2024", "09/01/2024", "Período inválido"},
        {"same day", true, true, 0, "10/01/2024", "10/01/2024", ""},
        {"31 days", true, true, 31, "01/01/2024", "01/02/2024", ""},
        {"32 days", true, true, 31, "01/01/2024", "02/02/2024", "Informe um período com no máximo 31 dias."},
        {"start required", true, true, 0, "", "01/02/2024", "O campo 'Data inicial' deve ter um valor"},
        {"end required", true, true, 0, "01/01/2024", "", "O campo 'Data final' deve ter um valor"},
        {"start first", true, true, 0, "", "", "O campo 'Data inicial' deve ter um valor"},
        {"open start", false, true, 0, "", "01/02/2024", ""},
        {"open end", true, false, 0, "01/01/2024", "", ""},
        {"open start is longer than any limit", false, true, 31, "", "01/02/2024",
         "Informe um período com no máximo 31 dias."},
        {"open end is longer than any limit", true, false, 31, "01/01/2024", "",
         "Informe um período com no máximo 31 dias."},
        {"unreadable date", true, true, 0, "32/01/2024", "01/02/2024", nullptr},
    };
    for (const auto& c : cases) {
        // Adds the name of the row to any failure below, including those raised inside refusal().
        SCOPED_TRACE(c.name);
        // A new dialog for each row, so dates accepted in one row do not show up in the next.
        TKyDateRangeDlg dlg;
        dlg.setFromRequired(c.fromRequired);
        dlg.setToRequired(c.toRequired);
        dlg.setMaxDays(c.maxDays);
        const QString message = refusal(dlg, QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        // The expected messages have accented letters and are read as UTF-8, while the dates are
        // plain ASCII and could be read either way.
        if (c.message)
            EXPECT_EQ(message, QString::fromUtf8(c.message));
        else
            EXPECT_FALSE(message.isEmpty());
    }
}

// An empty box is stored as a null flag together with a default date, so both are compared.
TEST_F(DateRangeDlgTest, StoresDatesAndNullFlags)
{
    TKyDateRangeDlg dlg;
    EXPECT_EQ(dlg.Title(), QStringLiteral("Período"));
    EXPECT_TRUE(dlg.FromIsNull());
    EXPECT_TRUE(dlg.ToIsNull());
    // The end is left empty in this run, and OK would refuse that while it is required.
    dlg.setToRequired(false);
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_TRUE(dlg.FromEdit()->Text().isEmpty());
                        EXPECT_EQ(dlg.FromEdit()->Label()->text(), QStringLiteral("Data inicial"));
                        EXPECT_EQ(dlg.FromEdit()->Label()->pos(), QPoint(15, 15));
                        EXPECT_EQ(dlg.ToEdit()->Label()->text(), QStringLiteral("Data final"));
                        EXPECT_EQ(dlg.FromEdit()->geometry().topLeft(), QPoint(15, 33));
                        // The second box follows the 80 pixels of the first and a gap of 15, so it
                        // starts at 110.
                        EXPECT_EQ(dlg.ToEdit()->geometry().topLeft(), QPoint(15 + 80 + 15, 33));
                        // The second box ends at 110 + 80 = 190, and the 155 pixels of the buttons
                        // are taken from there, which gives 35. Cancel follows at 35 + 75 + 5 =
                        // 115.
                        EXPECT_EQ(dlg.OkButton()->x(), 35);
                        EXPECT_EQ(dlg.CancelButton()->x(), 115);
                        typeInto(dlg.FromEdit()->Editor(), QStringLiteral("050324"));
                        // The typed digits are rewritten as a full date when the box loses the
                        // focus, so the focus moves on before the text is compared.
                        dlg.ToEdit()->setFocus(Qt::TabFocusReason);
                        EXPECT_EQ(dlg.FromEdit()->Text(), QStringLiteral("05/03/2024")) << "normalised on leaving";
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    EXPECT_EQ(dlg.FromDate(), date(2024, 3, 5));
    EXPECT_FALSE(dlg.FromIsNull());
    EXPECT_EQ(dlg.ToDate(), TDateTime());
    EXPECT_TRUE(dlg.ToIsNull());
}

// Covers the calls on plain dates, with and without a title, and the one on dates that carry a
// null flag.
TEST_F(DateRangeDlgTest, ClassExecute)
{
    TDateTime from = date(2024, 1, 1);
    TDateTime to = date(2024, 1, 31);
    EXPECT_TRUE(run([&] { return TKyDateRangeDlg::ClassExecute(QStringLiteral("Vendas"), from, to); },
                    [](QDialog* w) {
                        const auto edits = w->findChildren<TKyEdit*>();
                        EXPECT_EQ(w->windowTitle(), QStringLiteral("Vendas"));
                        ASSERT_GE(edits.size(), 2);
                        EXPECT_EQ(edits[0]->Text(), QStringLiteral("01/01/2024"));
                        EXPECT_EQ(edits[1]->Text(), QStringLiteral("31/01/2024"));
                        // Just the end is edited, and OK writes it back to the caller's variable.
                        edits[1]->setText(QStringLiteral("15/01/2024"));
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(to, date(2024, 1, 15));
    // The start is changed before the cancel, so a write-back on cancel would turn it into 2
    // January.
    EXPECT_FALSE(run([&] { return TKyDateRangeDlg::ClassExecute(from, to); },
                     [](QDialog* w) {
                         ASSERT_FALSE(w->findChildren<TKyEdit*>().isEmpty());
                         w->findChildren<TKyEdit*>()[0]->setText(QStringLiteral("02/01/2024"));
                         w->reject();
                     }));
    EXPECT_EQ(from, date(2024, 1, 1));

    TKyDateDesc a{date(2024, 1, 1), false};
    // The flag wins over the value: 9 September is set but marked as null, so the box opens empty.
    TKyDateDesc b{date(2024, 9, 9), true};
    EXPECT_TRUE(run([&] { return TKyDateRangeDlg::ClassExecute(a, b); },
                    [](QDialog* w) {
                        const auto edits = w->findChildren<TKyEdit*>();
                        ASSERT_GE(edits.size(), 2);
                        EXPECT_EQ(edits[0]->Text(), QStringLiteral("01/01/2024"));
                        EXPECT_TRUE(edits[1]->Text().isEmpty()) << "a null date shows empty";
                        // An empty start passes OK in this form of the call. It comes back as null
                        // with a default date, while the end goes from null to a real date.
                        edits[0]->setText(QString());
                        edits[1]->setText(QStringLiteral("10/10/2024"));
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_TRUE(a.IsNull);
    EXPECT_EQ(a.Value, TDateTime());
    EXPECT_FALSE(b.IsNull);
    EXPECT_EQ(b.Value, date(2024, 10, 10));
}

// ---- Dataset ----

TEST(DataSetDlg, ShowsTheRecordsAndConfirms)
{
    // Held by a pointer of its own so that it can be freed at the end while the dialog still
    // exists.
    auto data = std::make_unique<ClientDataSet>();
    data->FieldDefs().Add(QStringLiteral("Codigo"), ftInteger);
    data->FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
    // The values of each row follow the order in which the fields were added.
    data->CreateDataSetFrom({{1, "Centro"}, {2, "Rodoviária"}});

    TKyDataSetDlg dlg;
    EXPECT_EQ(dlg.Width(), 500);
    EXPECT_EQ(dlg.Height(), 300);
    dlg.setDataSet(data.get());
    dlg.setTitle(QStringLiteral("Agências"));
    dlg.setLabelBitBtnOk(QStringLiteral("&Confirmar"));
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        TKyDBGrid* grid = dlg.Grid();
                        EXPECT_EQ(w->windowTitle(), QStringLiteral("Agências"));
                        EXPECT_EQ(w->size(), QSize(500, 300));
                        // A window of fixed size would have equal minimum and maximum sizes.
                        EXPECT_NE(w->minimumSize(), w->maximumSize()) << "the window can be resized";
                        EXPECT_EQ(dlg.OkButton()->text(), QStringLiteral("&Confirmar"));
                        EXPECT_EQ(grid->geometry(), QRect(10, 10, 480, 300 - 25 - 30));
                        EXPECT_TRUE(grid->ReadOnly());
                        EXPECT_TRUE(grid->ExOptions().contains(dgZebraColor));
                        // The grid is there to look at and choose from, so editing is off both in
                        // ReadOnly and in its options.
                        for (TDBGridOption o : {dgEditing, dgIndicator, dgTabs, dgRowSelect})
                            EXPECT_FALSE(grid->Options().contains(o)) << o;
                        EXPECT_EQ(grid->model()->rowCount(), 2);
                        // Anchors: the buttons keep to the lower right corner, the grid to every side.
                        w->resize(640, 400);
                        // bottomRight() is the last pixel inside the button: 640 less the margin
                        // of 10 less 1 is 629.
                        EXPECT_EQ(dlg.CancelButton()->geometry().bottomRight(), QPoint(640 - 11, 400 - 11));
                        EXPECT_EQ(dlg.OkButton()->geometry().right() + 1 + 5, dlg.CancelButton()->x());
                        EXPECT_EQ(grid->geometry(), QRect(10, 10, 620, 400 - 25 - 30));
                        // A double click on the grid confirms.
                        const QRect cell = grid->visualRect(grid->model()->index(1, 1));
                        // The point is inside a cell and relative to the viewport, so the double
                        // click goes there and closes the window like OK.
                        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                        EXPECT_FALSE(w->isVisible());
                    }));

    // The static call takes the size directly, and the Cancel button has to make it return false.
    EXPECT_FALSE(run([&] { return TKyDataSetDlg::ClassExecute(data.get(), 300, 200, QStringLiteral("T")); },
                     [](QDialog* w) {
                         EXPECT_EQ(w->size(), QSize(300, 200));
                         w->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
                     }));

    // The dialog does not own the dataset. When the owner frees it the dialog's pointer becomes
    // null, so a later call cannot reach a destroyed object.
    data.reset();
    EXPECT_EQ(dlg.DataSet(), nullptr) << "a freed dataset is let go";
}

// ---- Each Execute ----

// Every Execute builds its window from the values of that moment, and the parts go with it.
TEST(ValueDlgWindows, ASecondExecuteShowsTheValuesOfItsOwnCall)
{
    TKyDateTimeDlg dateTime;
    dateTime.setValue(TDateTime::fromDateTime(2024, 3, 5, 8, 30));
    EXPECT_TRUE(run([&] { return dateTime.Execute(); },
                    [&](QDialog* w) {
                        // OK stores 09:45 in the dialog, and the second window has to open with it
                        // rather than with the 08:30 set at the start.
                        dateTime.TimeEdit()->setText(QStringLiteral("0945"));
                        EXPECT_TRUE(pressOk(w, dateTime.OkButton()));
                    }));
    // The window and its parts are reported as null between runs, so code outside a run has to
    // check before using them.
    EXPECT_EQ(dateTime.Form(), nullptr);
    EXPECT_EQ(dateTime.TimeEdit(), nullptr);
    // Both captions change between the runs; a window kept from the first one would still show the
    // old texts.
    dateTime.setTitle(QStringLiteral("Chegada"));
    dateTime.setTimeCaption(QStringLiteral("Horário"));
    EXPECT_FALSE(run([&] { return dateTime.Execute(); },
                     [&](QDialog* w) {
                         EXPECT_EQ(w, dateTime.Form());
                         EXPECT_EQ(w->windowTitle(), QStringLiteral("Chegada"));
                         EXPECT_EQ(dateTime.TimeEdit()->Label()->text(), QStringLiteral("Horário"));
                         EXPECT_EQ(dateTime.TimeEdit()->Text(), QStringLiteral("09:45"))
                             << "the value the first OK kept";
                         // A second mask box here would mean that parts of the first window were
                         // still around.
                         EXPECT_EQ(w->findChildren<TKyMaskEdit*>().size(), 1);
                     }));
    EXPECT_EQ(dateTime.Value(), TDateTime::fromDateTime(2024, 3, 5, 9, 45));

    TKyDateRangeDlg range;
    KyMessageResponder responder{mrOk};
    range.setToRequired(false);
    // The date and its null flag are set by separate calls, and the flag is cleared so that the
    // start counts as given.
    range.setFromDate(date(2024, 1, 1));
    range.setFromIsNull(false);
    EXPECT_TRUE(run([&] { return range.Execute(); },
                    [&](QDialog* w) {
                        // Clearing the start while it is required causes the one refusal that the
                        // responder answers.
                        range.FromEdit()->setText(QString());
                        range.ToEdit()->setText(QStringLiteral("31/01/2024"));
                        EXPECT_FALSE(pressOk(w, range.OkButton())) << "the start is required";
                        range.FromEdit()->setText(QStringLiteral("02/01/2024"));
                        EXPECT_TRUE(pressOk(w, range.OkButton()));
                    }));
    EXPECT_EQ(range.FromEdit(), nullptr);
    // The rule changes between the runs, so the same empty start that was refused before is
    // accepted now.
    range.setFromRequired(false);
    EXPECT_TRUE(run([&] { return range.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_EQ(range.FromEdit()->Text(), QStringLiteral("02/01/2024"));
                        EXPECT_EQ(range.ToEdit()->Text(), QStringLiteral("31/01/2024"));
                        range.FromEdit()->setText(QString());
                        EXPECT_TRUE(pressOk(w, range.OkButton())) << "the start is optional now";
                    }));
    EXPECT_TRUE(range.FromIsNull());
    EXPECT_EQ(range.ToDate(), date(2024, 1, 31));
    // Counts the boxes of both runs: one refusal in the first and none in the second.
    EXPECT_EQ(responder.shown().size(), 1);

    TKyPasswordDlg password;
    EXPECT_TRUE(run([&] { return password.Execute(); },
                    [&](QDialog* w) {
                        password.PasswordEdit()->setText(QStringLiteral("primeira"));
                        password.RepeatEdit()->setText(QStringLiteral("primeira"));
                        EXPECT_TRUE(pressOk(w, password.OkButton()));
                    }));
    // The limit is lowered after a password of eight characters was accepted. It applies to the
    // boxes of the next window and does not cut the stored password.
    password.setMaxLength(4);
    EXPECT_FALSE(run([&] { return password.Execute(); },
                     [&](QDialog*) {
                         EXPECT_TRUE(password.PasswordEdit()->Text().isEmpty())
                             << "a new password starts empty every time";
                         EXPECT_EQ(password.RepeatEdit()->MaxLength(), 4);
                     }));
    // The second run was not confirmed, so the password of the first one is kept.
    EXPECT_EQ(password.Password(), QStringLiteral("primeira"));
    EXPECT_EQ(password.RepeatEdit(), nullptr);

    // Declared before the dialog that shows it. Locals are destroyed in reverse order, so the
    // dialog goes first and the dataset outlives it.
    auto data = std::make_unique<ClientDataSet>();
    data->FieldDefs().Add(QStringLiteral("Codigo"), ftInteger);
    data->CreateDataSetFrom({{1}, {2}, {3}});
    TKyDataSetDlg grid;
    grid.setDataSet(data.get());
    EXPECT_TRUE(run([&] { return grid.Execute(); }, [&](QDialog* w) { EXPECT_TRUE(pressOk(w, grid.OkButton())); }));
    EXPECT_EQ(grid.Grid(), nullptr);
    // The new size and button text are set after a finished run and have to appear in the next
    // window.
    grid.setWidth(320);
    grid.setHeight(240);
    grid.setLabelBitBtnOk(QStringLiteral("&Escolher"));
    EXPECT_FALSE(run([&] { return grid.Execute(); },
                     [&](QDialog* w) {
                         EXPECT_EQ(w->size(), QSize(320, 240));
                         EXPECT_EQ(grid.OkButton()->text(), QStringLiteral("&Escolher"));
                         // With margins of 10 the width is 320 - 20 = 300, and the height is 240 -
                         // 25 - 30 = 185, by the same rule as at the default size.
                         EXPECT_EQ(grid.Grid()->geometry(), QRect(10, 10, 300, 240 - 25 - 30));
                         EXPECT_EQ(grid.Grid()->model()->rowCount(), 3);
                     }));
    EXPECT_EQ(grid.OkButton(), nullptr);
}
