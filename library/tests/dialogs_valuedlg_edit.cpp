/*
 * Tests the family of one-value input dialogs: text, integer, number, date, duration and time
 * zone. Each test opens a real dialog through run, which takes the call that executes it and a
 * callback that types, presses buttons and checks the window while it is open. The first group
 * works on dialog objects and covers defaults, refusals, conversions, key filters, null values and
 * layout. The second group goes through the static ClassExecute overloads, where the caller's
 * variable is the only way in and out, so it checks that OK writes it and that a cancel or a
 * refusal leaves it alone. Error boxes are answered and recorded by a message responder, which has
 * to exist before OK is pressed.
 */
#include "Currency.h"
#include "Formats.h"
#include "KyDateTime.h"
#include "KyEditDlg.h"
#include "KyInputDlgForm.h"
#include "KyStdCtrls.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "ValueDlgTest.h"
#include "KyTestUtil.h"

#include <functional>
#include <memory>

using namespace valuedlg;

namespace {

// Returns a factory rather than a dialog, so a table row holds only a recipe and the dialog is
// built when its case runs. The optional setUp receives the concrete type, which lets a row call
// setters that the common base may not have, while the loop handles the result through the base
// pointer.
template <typename D> std::function<std::unique_ptr<TKyCustomEditDlg>()> make(std::function<void(D&)> setUp = {})
{
    // Captured by copy, because the factory is called long after make has returned.
    return [setUp] {
        auto dlg = std::make_unique<D>();
        // An empty std::function would throw when called, so rows without a setUp skip it.
        if (setUp)
            setUp(*dlg);
        return std::unique_ptr<TKyCustomEditDlg>(std::move(dlg));
    };
}

} // namespace

TEST(EditDlg, DefaultsOfTheFamily)
{
    // The array owns the dialogs. None of them is executed: these are the values a dialog has
    // straight after construction.
    const struct {
        std::unique_ptr<TKyCustomEditDlg> dlg;
        const char* title;
        int editWidth;
    } cases[] = {
        {std::make_unique<TKyEditDlg>(), "Texto", 100},  {std::make_unique<TKyIntDlg>(), "Valor", 60},
        {std::make_unique<TKyFloatDlg>(), "Valor", 80},  {std::make_unique<TKyDateDlg>(), "Data", 100},
        {std::make_unique<TKyMinuteDlg>(), "Hora", 100}, {std::make_unique<TKyTimeZoneDlg>(), "Fuso horário", 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dlg->Title(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.dlg->EditWidth(), c.editWidth) << c.title;
        EXPECT_TRUE(c.dlg->Caption().isEmpty());
        EXPECT_TRUE(c.dlg->TrimText());
        EXPECT_TRUE(c.dlg->Required());
        EXPECT_TRUE(c.dlg->PasswordChar().isNull());
    }
    EXPECT_EQ(TKyDateDlg().Value(), TDateTime::today());
    // Limits are off until they are switched on, which is why the cases below set CheckMin or
    // CheckMax next to each limit.
    EXPECT_FALSE(TKyIntDlg().CheckMin());
    EXPECT_FALSE(TKyIntDlg().CheckMax());
}

// Every refusal keeps the window open, shows its message and leaves the box focused with its whole
// text selected.
TEST(EditDlg, RefusalsKeepTheWindowOpen)
{
    // Where a text cannot be converted, the expected message is taken from the conversion function
    // itself through errorOf, so the dialog has to pass that message on unchanged. The other
    // messages are written out, with the limit in the format of its kind.
    const struct {
        const char* name;
        std::function<std::unique_ptr<TKyCustomEditDlg>()> create;
        QString typed;
        QString message;
    } cases[] = {
        {"empty text", make<TKyEditDlg>(), "", "Não é permitido deixar em branco."},
        {"blanks are trimmed", make<TKyEditDlg>(), "   ", "Não é permitido deixar em branco."},
        {"empty number", make<TKyIntDlg>(), "", "Não é permitido deixar em branco."},
        {"integer above", make<TKyIntDlg>([](auto& d) {
             // The typed 11 is the first integer above the limit; the limit itself is accepted, as
             // a later test shows.
             d.setMaxValue(10);
             d.setCheckMax(true);
         }),
         "11", "Não é permitido valor maior que 10"},
        {"integer below", make<TKyIntDlg>([](auto& d) {
             d.setMinValue(1);
             d.setCheckMin(true);
         }),
         "0", "Não é permitido valor menor que 1"},
        {"not an integer", make<TKyIntDlg>(), "1,5", errorOf([] { StrToInt(QStringLiteral("1,5")); })},
        {"number above", make<TKyFloatDlg>([](auto& d) {
             // Set as 10.5 but typed and reported with a decimal comma; 10,51 is just above it.
             d.setMaxValue(10.5);
             d.setCheckMax(true);
         }),
         "10,51", "Não é permitido valor maior que 10,5"},
        {"number below", make<TKyFloatDlg>([](auto& d) {
             d.setMinValue(0.25);
             d.setCheckMin(true);
         }),
         "0,2", "Não é permitido valor menor que 0,25"},
        {"not a number", make<TKyFloatDlg>(), "1,2,3", errorOf([] { StrToFloat(QStringLiteral("1,2,3")); })},
        {"date below", make<TKyDateDlg>([](auto& d) {
             // The typed 311223 reads as 31/12/2023, one day before the limit.
             d.setMinValue(date(2024, 1, 1));
             d.setCheckMin(true);
         }),
         "311223", "Não é permitida data menor que 01/01/2024"},
        {"date above", make<TKyDateDlg>([](auto& d) {
             d.setMaxValue(date(2024, 1, 31));
             d.setCheckMax(true);
         }),
         "01/02/2024", "Não é permitida data maior que 31/01/2024"},
        {"impossible date", make<TKyDateDlg>(), "31042024", errorOf([] { TextToDate(QStringLiteral("31042024")); })},
        {"time above", make<TKyMinuteDlg>([](auto& d) {
             // Durations are held in minutes: 90 is 01:30, and the typed 0131 is 91.
             d.setMaxValue(90);
             d.setCheckMax(true);
         }),
         "0131", "Não é permitido tempo maior que 01:30"},
        {"time below", make<TKyMinuteDlg>([](auto& d) {
             // A negative duration is smaller the longer it is: -0:31 is -31 minutes and so falls
             // below -30. The message keeps the sign although the hours are zero.
             d.setMinValue(-30);
             d.setCheckMin(true);
         }),
         "-0:31", "Não é permitido tempo menor que -00:30"},
        {"not a time", make<TKyMinuteDlg>(), "130", "'130' não é um tempo válido."},
        {"zone below", make<TKyTimeZoneDlg>([](auto& d) {
             // Zones are offsets in minutes: -180 is -03:00, and the typed -0400 is -240, which is
             // below it.
             d.setMinValue(-180);
             d.setCheckMin(true);
         }),
         "-0400", "Não é permitido fuso horário menor que -03:00"},
        {"zone above", make<TKyTimeZoneDlg>([](auto& d) {
             // The typed +1 means one hour, 60 minutes, which is above the limit of zero.
             d.setMaxValue(0);
             d.setCheckMax(true);
         }),
         "+1", "Não é permitida fuso horário maior que +00:00"},
        {"not a zone", make<TKyTimeZoneDlg>(), "+1:x", "'+1:x' não é um fuso horário válido."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TKyCustomEditDlg> dlg = c.create();
        // Created before the window opens, so that it is in place to answer the error box raised
        // by OK. A new one for each case keeps the count of boxes at one.
        KyMessageResponder responder{mrOk};
        const bool confirmed = run([&] { return dlg->Execute(); },
                                   [&](QDialog* window) {
                                       QLineEdit* editor = dlg->Edit()->Editor();
                                       typeInto(editor, c.typed);
                                       // The checks after this line run with the window still
                                       // open, which is the only moment when the focus and the
                                       // selection left by the refusal can be seen.
                                       EXPECT_FALSE(pressOk(window, dlg->OkButton()));
                                       EXPECT_EQ(lastBox(responder), c.message);
                                       EXPECT_TRUE(window->isVisible());
                                       EXPECT_TRUE(editor->hasFocus());
                                       EXPECT_EQ(editor->selectedText(), editor->text());
                                   });
        // Since OK was refused, Execute must not report a confirmed value however the window is
        // ended.
        EXPECT_FALSE(confirmed);
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].type, mtError);
    }
}

// Each kind reads its text and writes it back in its own form; the limits themselves pass.
TEST(EditDlg, OkReadsTheValueAndTheLimitsThemselvesPass)
{
    // One dialog serves the three runs, so its limits must survive an Execute. Both limits are
    // typed exactly, and 007 shows that leading zeros do not matter.
    TKyIntDlg intDlg;
    intDlg.setMinValue(1);
    intDlg.setMaxValue(10);
    intDlg.setCheckMin(true);
    intDlg.setCheckMax(true);
    for (const char* typed : {"1", "10", "007"}) {
        const bool ok = run([&] { return intDlg.Execute(); },
                            [&](QDialog* w) {
                                typeInto(intDlg.Edit()->Editor(), QString::fromLatin1(typed));
                                EXPECT_TRUE(pressOk(w, intDlg.OkButton()));
                            });
        EXPECT_TRUE(ok);
        EXPECT_EQ(intDlg.Value(), QString::fromLatin1(typed).toInt());
    }

    TKyFloatDlg floatDlg;
    floatDlg.setValue(2.5);
    run([&] { return floatDlg.Execute(); },
        [&](QDialog* w) {
            EXPECT_EQ(floatDlg.Edit()->Text(), QStringLiteral("2,5")) << "the value shows in the general number format";
            // 0,125 is an exact binary fraction, so the comparison below is not disturbed by
            // rounding.
            typeInto(floatDlg.Edit()->Editor(), QStringLiteral("0,125"));
            EXPECT_TRUE(pressOk(w, floatDlg.OkButton()));
        });
    EXPECT_DOUBLE_EQ(floatDlg.Value(), 0.125);

    TKyDateDlg dateDlg;
    dateDlg.setValue(date(2024, 3, 5));
    run([&] { return dateDlg.Execute(); },
        [&](QDialog* w) {
            EXPECT_EQ(dateDlg.Edit()->Text(), QStringLiteral("05/03/2024"));
            // Six digits without separators: day 01, month 02 and the two-digit year 77.
            typeInto(dateDlg.Edit()->Editor(), QStringLiteral("010277"));
            EXPECT_TRUE(pressOk(w, dateDlg.OkButton()));
        });
    // Two digits of a year read inside the century window: the hundred years from fifty before this one.
    const int inicioJanela = QDate::currentDate().year() - 50;
    const int ano77 = inicioJanela / 100 * 100 + 77 + (inicioJanela % 100 > 77 ? 100 : 0);
    EXPECT_EQ(dateDlg.Value(), date(ano77, 2, 1));

    TKyMinuteDlg minuteDlg;
    // Five minutes below zero: the sign has to be written although the hour part is 00.
    minuteDlg.setValue(-5);
    run([&] { return minuteDlg.Execute(); },
        [&](QDialog* w) {
            EXPECT_EQ(minuteDlg.Edit()->Text(), QStringLiteral("-00:05"));
            // A duration, not a time of day, so it may pass 24 hours: 100 * 60 = 6000 minutes.
            typeInto(minuteDlg.Edit()->Editor(), QStringLiteral("100:00"));
            EXPECT_TRUE(pressOk(w, minuteDlg.OkButton()));
        });
    EXPECT_EQ(minuteDlg.Value(), 6000);

    TKyTimeZoneDlg zoneDlg;
    zoneDlg.setValue(-180);
    run([&] { return zoneDlg.Execute(); },
        [&](QDialog* w) {
            EXPECT_EQ(zoneDlg.Edit()->Text(), QStringLiteral("-03:00"));
            // Accepted without a colon: 5 * 60 + 30 = 330 minutes.
            typeInto(zoneDlg.Edit()->Editor(), QStringLiteral("+0530"));
            EXPECT_TRUE(pressOk(w, zoneDlg.OkButton()));
        });
    EXPECT_EQ(zoneDlg.Value(), 330);
}

TEST(EditDlg, LeavingTheBoxRewritesWhatReads)
{
    // A date typed without its year is completed with the current one, so the expected text is
    // built from it.
    const QString year = QString::number(CurrentYear());
    const struct {
        const char* name;
        std::function<std::unique_ptr<TKyCustomEditDlg>()> create;
        QString typed;
        QString rewritten;
    } cases[] = {
        {"integer in the number format", make<TKyIntDlg>(), "1,50", "1,5"},
        {"number", make<TKyFloatDlg>(), "007,10", "7,1"},
        {"typed date", make<TKyDateDlg>(), "0503", "05/03/" + year},
        {"unreadable date stays", make<TKyDateDlg>(), "3104", "3104"},
        {"duration", make<TKyMinuteDlg>(), "90", "90:00"},
        {"zone", make<TKyTimeZoneDlg>(), "3", "+03:00"},
        {"text", make<TKyEditDlg>(), " a b ", " a b "},
    };
    // A bare 90 is read as hours and becomes 90:00, and a bare 3 becomes the zone +03:00. 3104
    // would be 31 April, which does not exist, so the text stays for the user to correct. The
    // blanks around the text stay too: trimming belongs to OK, not to leaving the box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TKyCustomEditDlg> dlg = c.create();
        run([&] { return dlg->Execute(); },
            [&](QDialog*) {
                typeInto(dlg->Edit()->Editor(), c.typed);
                // Moving the focus inside the open window is what makes the box rewrite its text;
                // OK is not pressed, so no value is read and no message can appear.
                dlg->CancelButton()->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(dlg->Edit()->Text(), c.rewritten);
            });
    }

    // The integer box then refuses what it rewrote: OK is the integer conversion.
    TKyIntDlg dlg;
    KyMessageResponder responder{mrOk};
    run([&] { return dlg.Execute(); },
        [&](QDialog* w) {
            typeInto(dlg.Edit()->Editor(), QStringLiteral("1,50"));
            // Leaves the box before the press, so the text is already 1,5 when OK converts it.
            // That is why the expected message quotes 1,5 and not the typed 1,50.
            dlg.OkButton()->setFocus(Qt::TabFocusReason);
            EXPECT_FALSE(pressOk(w, dlg.OkButton()));
        });
    EXPECT_EQ(lastBox(responder), errorOf([] { StrToInt(QStringLiteral("1,5")); }));
}

TEST(EditDlg, KeyFilters)
{
    // The number box drops the minus and the point as well as letters, so -1a,5. becomes 1,5. The
    // integer box filters nothing by itself and leaves the judgement to OK; with OnlyNumbers it
    // loses the minus and the comma too, and -1,5x becomes 15.
    const struct {
        const char* name;
        std::function<std::unique_ptr<TKyCustomEditDlg>()> create;
        QString typed;
        QString kept;
    } cases[] = {
        {"number: digits and the comma only", make<TKyFloatDlg>(), "-1a,5.", "1,5"},
        {"integer takes anything", make<TKyIntDlg>(), "-1,5", "-1,5"},
        {"integer with OnlyNumbers", make<TKyIntDlg>([](auto& d) { d.setOnlyNumbers(true); }), "-1,5x", "15"},
        {"text with OnlyNumbers", make<TKyEditDlg>([](auto& d) { d.setOnlyNumbers(true); }), "a1 2", "12"},
        {"text", make<TKyEditDlg>(), "a1 2", "a1 2"},
        {"date takes anything", make<TKyDateDlg>(), "x/1", "x/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TKyCustomEditDlg> dlg = c.create();
        run([&] { return dlg->Execute(); },
            [&](QDialog*) {
                typeInto(dlg->Edit()->Editor(), c.typed);
                EXPECT_EQ(dlg->Edit()->Text(), c.kept);
                // Backspace is a typed character that always passes.
                QTest::keyClick(dlg->Edit()->Editor(), Qt::Key_Backspace);
                // One character fewer than what was kept, for example 1,5 becomes 1 and a comma. A
                // filter that let only digits through would swallow the key and leave the text as
                // it was.
                EXPECT_EQ(dlg->Edit()->Text(), c.kept.chopped(1));
            });
    }
}

TEST(EditDlg, EmptyTextAndIsNull)
{
    TKyIntDlg dlg;
    dlg.setValue(42);
    // Needed for the empty box to be accepted; a required dialog refuses it with a message.
    dlg.setRequired(false);
    dlg.setIsNull(true);
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_TRUE(dlg.Edit()->Text().isEmpty()) << "IsNull shows an empty box";
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    // Accepting the empty box reports null through IsNull, while Value keeps its former number.
    // Callers therefore have to look at IsNull before they use Value.
    EXPECT_TRUE(dlg.IsNull());
    EXPECT_EQ(dlg.Value(), 42) << "an empty box converts nothing";

    // With the flag off the box is filled from the kept Value again, and accepting that text
    // leaves the flag off.
    dlg.setIsNull(false);
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_EQ(dlg.Edit()->Text(), QStringLiteral("42"));
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    EXPECT_FALSE(dlg.IsNull());

    // A text dialog always starts with its Value.
    TKyEditDlg text;
    text.setValue(QStringLiteral("abc"));
    // Has no effect on the starting text here, unlike in the integer dialog above.
    text.setIsNull(true);
    text.setTrimText(false);
    EXPECT_TRUE(run([&] { return text.Execute(); },
                    [&](QDialog* w) {
                        EXPECT_EQ(text.Edit()->Text(), QStringLiteral("abc"));
                        typeInto(text.Edit()->Editor(), QStringLiteral(" x "));
                        EXPECT_TRUE(pressOk(w, text.OkButton()));
                    }));
    EXPECT_EQ(text.Value(), QStringLiteral(" x ")) << "without TrimText the blanks stay";
}

TEST(EditDlg, TextCaseLengthAndPassword)
{
    TKyEditDlg dlg;
    dlg.setValue(QStringLiteral("ab"));
    dlg.setCharCase(ecUpperCase);
    // Two letters are there at the start, so of the four typed below only c and d still fit.
    dlg.setMaxLength(4);
    dlg.setPasswordChar(QLatin1Char('#'));
    EXPECT_TRUE(run([&] { return dlg.Execute(); },
                    [&](QDialog* w) {
                        // The case rule also applies to the value set by the program, not just to
                        // typed letters.
                        EXPECT_EQ(dlg.Edit()->Text(), QStringLiteral("AB"));
                        EXPECT_EQ(dlg.Edit()->PasswordChar(), QLatin1Char('#'));
                        // Puts the cursor at the end without selecting, so the keys are added to
                        // AB instead of replacing a selected text.
                        dlg.Edit()->Editor()->end(false);
                        QTest::keyClicks(dlg.Edit()->Editor(), QStringLiteral("cdef"));
                        EXPECT_EQ(dlg.Edit()->Text(), QStringLiteral("ABCD"));
                        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                    }));
    EXPECT_EQ(dlg.Value(), QStringLiteral("ABCD"));
}

TEST(EditDlg, WindowLayout)
{
    // The label is set while the edit width stays at the default of 60, the number used in the
    // width check further down.
    TKyIntDlg dlg;
    dlg.setTitle(QStringLiteral("Quantidade"));
    dlg.setCaption(QStringLiteral("Poltronas"));
    run([&] { return dlg.Execute(); },
        [&](QDialog* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Quantidade"));
            const QLabel* label = dlg.Label();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QStringLiteral("Poltronas"));
            EXPECT_EQ(label->x(), 10);
            const QRect edit = dlg.Edit()->geometry();
            EXPECT_EQ(edit.left(), label->x() + label->width() + 5);
            EXPECT_EQ(edit.top(), 10);
            // The same whole-number division as the layout, so an odd difference in height rounds
            // the same way on both sides of the comparison.
            EXPECT_EQ(label->y(), edit.top() + (edit.height() - label->height()) / 2) << "centred on the box";
            // The right margin is 10 even when the buttons need more room than the label and the
            // box; the box then takes the extra width and is wider than its 60.
            EXPECT_EQ(w->width() - (edit.x() + edit.width()), 10);
            const QRect ok = dlg.OkButton()->geometry();
            const QRect cancel = dlg.CancelButton()->geometry();
            // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
            // so 1 is added before the gap of 10.
            EXPECT_EQ(ok.top(), edit.bottom() + 1 + 10);
            EXPECT_EQ(cancel.top(), ok.top());
            EXPECT_EQ(w->width() - (cancel.x() + cancel.width()), 10);
            EXPECT_EQ(cancel.x() - (ok.x() + ok.width()), 5);
            EXPECT_EQ(w->height(), ok.bottom() + 1 + 10);
            // The wider of two rows decides. Both have 25 of fixed space: margins of 10 left and
            // right and a gap of 5, between the two buttons or between label and box.
            EXPECT_EQ(w->width(), std::max(ok.width() + cancel.width() + 25, label->width() + 60 + 25));
            EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "fixed border";
        });

    // Without a caption the box starts at 15.
    TKyEditDlg plain;
    run([&] { return plain.Execute(); }, [&](QDialog*) { EXPECT_EQ(plain.Edit()->x(), 15); });
}

TEST(EditDlgClassExecute, OkCopiesBackAndCancelLeavesTheValue)
{
    int value = 7;
    // ClassExecute gives no access to its dialog, so the callback finds the box by type and the
    // buttons by their object names. Renaming BtnOk or BtnCancel would break these lookups.
    EXPECT_FALSE(run([&] { return TKyIntDlg::ClassExecute(QStringLiteral("T"), QStringLiteral("C"), value); },
                     [](QDialog* w) {
                         typeInto(w->findChild<TKyEdit*>()->Editor(), QStringLiteral("9"));
                         w->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
                     }));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(run([&] { return TKyIntDlg::ClassExecute(QStringLiteral("T"), QStringLiteral("C"), value); },
                    [](QDialog* w) {
                        // The new window starts from the caller's variable, still 7, and not from
                        // the 9 that was typed and abandoned before.
                        EXPECT_EQ(w->findChild<TKyEdit*>()->Text(), QStringLiteral("7"));
                        typeInto(w->findChild<TKyEdit*>()->Editor(), QStringLiteral("9"));
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(value, 9);

    QString text = QStringLiteral("antes");
    EXPECT_FALSE(run([&] { return TKyEditDlg::ClassExecute(QStringLiteral("T"), QStringLiteral("C"), text); },
                     [](QDialog* w) {
                         typeInto(w->findChild<TKyEdit*>()->Editor(), QStringLiteral("depois"));
                         // Ends the dialog through QDialog itself instead of the Cancel button;
                         // the result for the caller has to be the same.
                         w->reject();
                     }));
    EXPECT_EQ(text, QStringLiteral("antes"));
    EXPECT_TRUE(run([&] { return TKyEditDlg::ClassExecute(QStringLiteral("T"), QStringLiteral("C"), text); },
                    [](QDialog* w) {
                        // TrimText is on by default, so the blanks are gone from the text that is
                        // copied back.
                        typeInto(w->findChild<TKyEdit*>()->Editor(), QStringLiteral(" depois "));
                        EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
                    }));
    EXPECT_EQ(text, QStringLiteral("depois"));
}

// The limits each overload puts in force: what it refuses (or accepts) when that text is typed.
TEST(EditDlgClassExecute, IntegerLimits)
{
    // Runs one ClassExecute call, types the text and presses OK. The result tells whether the
    // value was accepted, and refusal receives the text of the last box. The responder lives for
    // one attempt, so a message from an earlier one cannot be mistaken for this one's.
    const auto attempt = [](const std::function<bool()>& execute, const QString& typed, QString& refusal) {
        KyMessageResponder responder{mrOk};
        const bool ok = run(execute, [&](QDialog* w) {
            typeInto(w->findChild<TKyEdit*>()->Editor(), typed);
            // The result of the press is not checked here because both accepted and refused texts
            // come this way; the value returned by run tells them apart.
            pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk")));
        });
        refusal = lastBox(responder);
        return ok;
    };
    const QString t = QStringLiteral("T");
    const QString c = QStringLiteral("C");
    QString refusal;

    int i = 0;
    // Passing the same number twice switches both limits off, so 100 is accepted although it is
    // far above 1.
    EXPECT_TRUE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, 1, 1, i); }, QStringLiteral("100"), refusal));
    EXPECT_EQ(i, 100) << "equal limits check nothing";
    EXPECT_TRUE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, 1, 10, i); }, QStringLiteral("10"), refusal));
    EXPECT_EQ(i, 10);
    EXPECT_FALSE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, 1, 10, i); }, QStringLiteral("11"), refusal));
    EXPECT_EQ(refusal, QStringLiteral("Não é permitido valor maior que 10"));
    EXPECT_FALSE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, 1, 10, i); }, QStringLiteral("0"), refusal));
    EXPECT_EQ(refusal, QStringLiteral("Não é permitido valor menor que 1"));
    // Still the 10 accepted before: the two refusals did not touch the variable.
    EXPECT_EQ(i, 10);
    // Without limits the range is that of int itself. The lowest int is accepted, and 2147483648,
    // one above the highest, is refused by the conversion rather than by a limit check.
    EXPECT_TRUE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, i); }, QStringLiteral("-2147483648"), refusal));
    EXPECT_EQ(i, std::numeric_limits<int>::min());
    EXPECT_FALSE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, i); }, QStringLiteral("2147483648"), refusal));
    EXPECT_EQ(refusal, errorOf([] { StrToInt(QStringLiteral("2147483648")); }));

    // The type of the variable picks the overload. For 16 bits the limits 0 and 65535 hold without
    // being passed; otherwise 65536 would be stored as 0 and -1 as 65535.
    std::uint16_t w = 5;
    EXPECT_FALSE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, w); }, QStringLiteral("65536"), refusal));
    EXPECT_EQ(refusal, QStringLiteral("Não é permitido valor maior que 65535"));
    EXPECT_FALSE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, w); }, QStringLiteral("-1"), refusal));
    EXPECT_EQ(refusal, QStringLiteral("Não é permitido valor menor que 0"));
    EXPECT_EQ(w, 5);
    EXPECT_TRUE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, w); }, QStringLiteral("65535"), refusal));
    EXPECT_EQ(w, 65535);
    EXPECT_FALSE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, std::uint16_t(2), std::uint16_t(4), w); },
                         QStringLiteral("5"), refusal));
    EXPECT_EQ(refusal, QStringLiteral("Não é permitido valor maior que 4"));
    // Equal limits: the value must still fit 16 bits rather than wrap.
    EXPECT_FALSE(attempt([&] { return TKyIntDlg::ClassExecute(t, c, std::uint16_t(0), std::uint16_t(0), w); },
                         QStringLiteral("70000"), refusal));
    // Without this limit 70000 would be stored as 70000 - 65536 = 4464. Here equal limits remove
    // the caller's range but not the range of the type.
    EXPECT_EQ(refusal, QStringLiteral("Não é permitido valor maior que 65535"));
    EXPECT_EQ(w, 65535);
}

TEST(EditDlgClassExecute, NumbersAndMoney)
{
    const QString t = QStringLiteral("T");
    const QString c = QStringLiteral("C");
    // Builds the callback for run. The pointers are optional: shown receives the text the box had
    // on opening, and refusal the message of the last box.
    const auto typeAndOk = [](const QString& typed, QString* shown = nullptr, QString* refusal = nullptr) {
        // Captures copies of the text and of the two pointers, as the parameters are gone once the
        // callback runs. The variables pointed to belong to the test and outlive the run.
        return [=](QDialog* w) {
            // Lives only inside the callback, so the message has to be fetched before it returns.
            KyMessageResponder responder{mrOk};
            if (shown)
                *shown = w->findChild<TKyEdit*>()->Text();
            // The starting text was read just above, because typing replaces it.
            typeInto(w->findChild<TKyEdit*>()->Editor(), typed);
            pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk")));
            if (refusal)
                *refusal = lastBox(responder);
        };
    };

    double d = 1.5;
    EXPECT_TRUE(run([&] { return TKyFloatDlg::ClassExecute(t, c, d); }, typeAndOk(QStringLiteral("1234,5"))));
    EXPECT_DOUBLE_EQ(d, 1234.5);
    QString refusal;
    EXPECT_FALSE(run([&] { return TKyFloatDlg::ClassExecute(t, c, 0.5, 2.5, d); },
                     typeAndOk(QStringLiteral("2,6"), nullptr, &refusal)));
    EXPECT_EQ(refusal, QStringLiteral("Não é permitido valor maior que 2,5"));
    EXPECT_DOUBLE_EQ(d, 1234.5);
    // Equal limits switch the check off for numbers as well, so 99 passes although both are 2.
    EXPECT_TRUE(run([&] { return TKyFloatDlg::ClassExecute(t, c, 2.0, 2.0, d); }, typeAndOk(QStringLiteral("99"))));
    EXPECT_DOUBLE_EQ(d, 99);

    // Money goes in and comes back through its text: four decimals, no binary fraction.
    Currency money = Currency::fromRaw(123456); // 12,3456
    QString shown;
    EXPECT_TRUE(run([&] { return TKyFloatDlg::ClassExecute(t, c, money); }, typeAndOk(QStringLiteral("0,1"), &shown)));
    EXPECT_EQ(shown, QStringLiteral("12,3456"));
    // The raw figure counts ten-thousandths, so 0,1 is 1000. Going through a double would bring in
    // a value that has no exact binary form.
    EXPECT_EQ(money, Currency::fromRaw(1000));
    // The fifth decimal is rounded, not cut: 1,23456 becomes 1,2346, raw 12346, where cutting
    // would give 12345.
    EXPECT_TRUE(run([&] { return TKyFloatDlg::ClassExecute(t, c, money); }, typeAndOk(QStringLiteral("1,23456"))));
    EXPECT_EQ(money, Currency::fromRaw(12346));
    // 10,0001 is the smallest amount above the limit, a single raw unit. It has to be refused, so
    // the comparison cannot drop any of the four decimals.
    EXPECT_FALSE(run([&] { return TKyFloatDlg::ClassExecute(t, c, Currency(1), Currency(10), money); },
                     typeAndOk(QStringLiteral("10,0001"), nullptr, &refusal)));
    EXPECT_EQ(refusal, QStringLiteral("Não é permitido valor maior que 10"));
    EXPECT_EQ(money, Currency::fromRaw(12346));
}

TEST(EditDlgClassExecute, DateDurationAndZone)
{
    const QString t = QStringLiteral("T");
    const QString c = QStringLiteral("C");
    // This one expects OK to go through and therefore creates no responder; the texts given to it
    // are all valid ones.
    const auto typeAndOk = [](const QString& typed) {
        return [=](QDialog* w) {
            typeInto(w->findChild<TKyEdit*>()->Editor(), typed);
            EXPECT_TRUE(pressOk(w, w->findChild<QPushButton*>(QStringLiteral("BtnOk"))));
        };
    };
    TDateTime day = date(2024, 1, 1);
    // Eight digits without separators, and a leap day, which exists in 2024.
    EXPECT_TRUE(run([&] { return TKyDateDlg::ClassExecute(t, c, day); }, typeAndOk(QStringLiteral("29022024"))));
    EXPECT_EQ(day, date(2024, 2, 29));
    int minutes = 0;
    // The sign covers hours and minutes together: -(60 + 30) = -90, not -60 + 30.
    EXPECT_TRUE(run([&] { return TKyMinuteDlg::ClassExecute(t, c, minutes); }, typeAndOk(QStringLiteral("-1:30"))));
    EXPECT_EQ(minutes, -90);
    int zone = 0;
    EXPECT_TRUE(run([&] { return TKyTimeZoneDlg::ClassExecute(t, c, zone); }, typeAndOk(QStringLiteral("-03:00"))));
    EXPECT_EQ(zone, -180);
    // Rejected without typing: the call returns false and the zone keeps the -180 from the run
    // before.
    EXPECT_FALSE(run([&] { return TKyTimeZoneDlg::ClassExecute(t, c, zone); }, [](QDialog* w) { w->reject(); }));
    EXPECT_EQ(zone, -180);
}
