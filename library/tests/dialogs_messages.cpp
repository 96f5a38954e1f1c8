/*
 * Exercises the routines that raise errors and those that show message boxes. Raise routines are
 * run through thrownMessage, which turns the exception into a text, and are checked for where they
 * leave the focus. Boxes are tested twice: first with a KyMessageResponder in scope, which answers
 * and records them without showing any, then as real windows. A real box blocks its caller, so its
 * answer is armed with whenModal before the call that opens it.
 */
#include "Field.h"
#include "KyMessageForm.h"
#include "KyMessages.h"
#include "KySysUtils.h"
#include "ResourceStrings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "KyGuiTest.h"

#include <functional>

namespace {

// Goes to the focused child when there is one, as a typed key would, and otherwise to the box. The
// event is handled before this returns; no release is sent.
void pressKey(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &press);
}

// Gives null for an unknown name, and the tests use the result unchecked, so the name must match a
// button the box really has.
QPushButton* buttonNamed(QWidget* box, const char* name)
{
    return box->findChild<QPushButton*>(QString::fromLatin1(name));
}

QString messageText(QWidget* box)
{
    auto* label = box->findChild<QLabel*>(QStringLiteral("Message"));
    return label ? label->text() : QString();
}

// Reduces the outcome of a call to one string that can be compared. The bracketed markers stand
// for an abort and for a normal return; an exception of another type passes through and fails the
// test.
QString thrownMessage(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAbort&) {
        // Kept apart from the general handler so that an abort is not mistaken for an error with a
        // message.
        return QStringLiteral("<abort>");
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("<nothing>");
}

} // namespace

TEST(RaiseRoutines, RaiseTheMessageAsAnException)
{
    EXPECT_EQ(thrownMessage([] { RaiseError(QStringLiteral("Período inválido.")); }),
              QStringLiteral("Período inválido."));
    EXPECT_EQ(thrownMessage([] {
                  RaiseErrorFmt(QStringLiteral("Linha não cadastrada: %s (%d)"), {"001", 7});
              }),
              QStringLiteral("Linha não cadastrada: 001 (7)"));
    // A null field is allowed: there is nothing to focus and the message is still raised. The same
    // holds for the null control below.
    EXPECT_EQ(thrownMessage([] { RaiseFieldError(nullptr, QStringLiteral("Sem campo")); }),
              QStringLiteral("Sem campo"));
    EXPECT_EQ(thrownMessage([] {
                  RaiseControlErrorFmt(nullptr, QStringLiteral("O campo '%s' não pode ficar em branco."), {"Origem"});
              }),
              QStringLiteral("O campo 'Origem' não pode ficar em branco."));
}

TEST(RaiseRoutines, RemoteErrorDropsItsPrefix)
{
    // The word "Remote" and the eight characters after it are dropped, 14 in all, so
    // "Remote12345678Cliente bloqueado" leaves "Cliente bloqueado". The match minds case, and a
    // text that ends inside the prefix becomes empty.
    const struct {
        const char* given;
        const char* raised;
    } cases[] = {
        {"Remote12345678Cliente bloqueado", "Cliente bloqueado"},
        {"remote12345678Cliente bloqueado", "remote12345678Cliente bloqueado"},
        {"Remote", ""},
        {"Erro qualquer", "Erro qualquer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thrownMessage([&] { RaiseRemoteError(QString::fromUtf8(c.given)); }), QString::fromUtf8(c.raised))
            << c.given;
}

class ControlErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        other = new QLineEdit(QStringLiteral("outro"), &form);
        edit = new QLineEdit(QStringLiteral("12/13/2024"), &form);
        layout->addWidget(other);
        layout->addWidget(edit);
        form.show();
        form.activateWindow();
        // The focus starts on the other edit, so a test can see whether raising an error moved it.
        other->setFocus();
        QApplication::processEvents();
    }
    // Owns the layout and both edits, which go with it when the fixture is destroyed.
    QWidget form;
    QLineEdit* other = nullptr;
    QLineEdit* edit = nullptr;
};

TEST_F(ControlErrorTest, FocusesTheEditAndSelectsItsText)
{
    EXPECT_EQ(thrownMessage([&] { RaiseControlError(edit, QStringLiteral("Data inválida.")); }),
              QStringLiteral("Data inválida."));
    // Asks the form, not the application, for its focus widget, so the answer does not depend on
    // the window being active.
    EXPECT_EQ(form.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12/13/2024"));
}

TEST_F(ControlErrorTest, HiddenOrDisabledEditKeepsTheFocusWhereItWas)
{
    for (bool hide : {true, false}) {
        if (hide)
            edit->hide();
        else {
            // Undoes the hiding of the first round, so that being disabled is the sole reason left
            // for refusing the focus.
            edit->show();
            edit->setEnabled(false);
        }
        EXPECT_EQ(thrownMessage([&] { RaiseControlError(edit, QStringLiteral("Data inválida.")); }),
                  QStringLiteral("Data inválida."));
        EXPECT_EQ(form.focusWidget(), other) << (hide ? "hidden" : "disabled");
        EXPECT_FALSE(edit->hasSelectedText());
    }
}

TEST_F(ControlErrorTest, FieldErrorFocusesTheFirstShowingControlOfTheField)
{
    Field field(nullptr, QStringLiteral("DataFinal"), ftDate);
    Field unrelated(nullptr, QStringLiteral("Nome"), ftString);
    // Lives on the stack although the form is its parent. It is destroyed before the fixture's
    // form and removes itself from it, so it is not deleted twice.
    QLineEdit hiddenEdit(&form);
    hiddenEdit.hide();
    RegisterFieldControl(&unrelated, other);
    // The hidden edit is registered before the visible one: a search that took the first entry
    // without checking would stop here. The edit called other belongs to a different field and
    // must not be chosen.
    RegisterFieldControl(&field, &hiddenEdit);
    RegisterFieldControl(&field, edit);
    edit->setFocus();
    other->setFocus();

    int validations = 0;
    field.OnValidate = [&](Field&) { ++validations; };
    EXPECT_EQ(thrownMessage([&] { RaiseFieldError(&field, QStringLiteral("Período inválido.")); }),
              QStringLiteral("Período inválido."));
    EXPECT_EQ(form.focusWidget(), edit);
    ASSERT_TRUE(field.OnValidate) << "the validation handler is put back";
    // One call by hand brings the count to 1. This shows that the original handler is back and
    // that raising the error did not run it.
    field.OnValidate(field);
    EXPECT_EQ(validations, 1);

    // The registrations hold pointers to local fields, so they are removed before those go out of
    // scope. The second raise then finds no control and leaves the focus alone.
    UnregisterFieldControl(&field, edit);
    UnregisterFieldControl(&field, &hiddenEdit);
    UnregisterFieldControl(&unrelated, other);
    other->setFocus();
    EXPECT_EQ(thrownMessage([&] { RaiseFieldError(&field, QStringLiteral("x")); }), QStringLiteral("x"));
    EXPECT_EQ(form.focusWidget(), other) << "no control registered any more";
}

TEST(FieldError, ValidationIsOffWhileFocusingAndAFocusFailurePropagates)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    form.show();
    Field field(nullptr, QStringLiteral("Valor"), ftCurrency);
    field.OnValidate = [](Field&) {};
    bool validateWhileFocusing = true;
    // The third argument is run to focus the control. It notes whether the handler is set at that
    // moment, then fails on purpose.
    RegisterFieldControl(&field, edit, [&] {
        validateWhileFocusing = bool(field.OnValidate);
        throw Exception(QStringLiteral("Falha ao focar"));
    });
    // The failure while focusing replaces the field's own message, which is never seen.
    EXPECT_EQ(
        thrownMessage([&] { RaiseFieldErrorFmt(&field, QStringLiteral("Valor inválido no campo '%s'"), {"Valor"}); }),
        QStringLiteral("Falha ao focar"));
    EXPECT_FALSE(validateWhileFocusing);
    EXPECT_TRUE(field.OnValidate) << "put back after the failure too";
    UnregisterFieldControl(&field, edit);

    // A control destroyed without unregistering drops out.
    auto* gone = new QLineEdit(&form);
    RegisterFieldControl(&field, gone);
    delete gone;
    // Must give false without touching the deleted edit.
    EXPECT_FALSE(FocusFieldControl(&field));
}

// A small form whose "Excluir" button asks a Yes/No/Cancel question, as screens do.
class AskingForm : public QWidget {
public:
    AskingForm()
    {
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Excluir"), this);
        status = new QLabel(this);
        layout->addWidget(button);
        layout->addWidget(status);
        QObject::connect(button, &QPushButton::clicked, this, [this] {
            // Holds the click handler until the question is answered, so the label changes after
            // the answer.
            const int r =
                MessageDlgDef(QStringLiteral("Gravar as alterações?"), mtConfirmation, {mbYes, mbNo, mbCancel}, mbNo);
            // Any result other than Yes and No ends in the last text, so Cancel leaves the form as
            // being edited.
            status->setText(r == mrYes  ? QStringLiteral("gravado")
                            : r == mrNo ? QStringLiteral("descartado")
                                        : QStringLiteral("editando"));
        });
    }
    QPushButton* button;
    QLabel* status;
};

TEST(MessageResponder, AnswersAFormsQuestionWithYesNoOrCancel)
{
    AskingForm form;
    form.show();
    const struct {
        int answer;
        const char* status;
    } cases[] = {{mrYes, "gravado"}, {mrNo, "descartado"}, {mrCancel, "editando"}};
    for (const auto& c : cases) {
        // A new responder for each case, so its record holds one box and its script one answer.
        KyMessageResponder responder{c.answer};
        // click() runs the connected handler before returning, so the label can be checked at
        // once.
        form.button->click();
        EXPECT_EQ(form.status->text(), QString::fromLatin1(c.status));
        ASSERT_EQ(responder.shown().size(), 1);
        const KyMessage& m = responder.shown()[0];
        EXPECT_EQ(m.type, mtConfirmation);
        EXPECT_EQ(m.caption, msgDlgText(MsgDlgText::Confirm));
        EXPECT_EQ(m.text, QStringLiteral("Gravar as alterações?"));
        EXPECT_EQ(m.buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
        EXPECT_EQ(m.defaultButton, mbNo);
        // Boxes from MessageDlgDef are marked as positioned even though no position was given; the
        // margin stays 0.
        EXPECT_TRUE(m.positioned);
        EXPECT_EQ(m.margin, 0);
    }
}

TEST(MessageResponder, RecordsEachRoutinesBoxAndOnlyYesConsents)
{
    // Answers are used in order: three OKs for the plain messages, then Yes, No and Cancel for
    // ConfirmMsg and its Fmt form, then Yes and No for the warnings. Eight answers serve ten
    // boxes, so the last two go beyond the script.
    KyMessageResponder responder{mrOk, mrOk, mrOk, mrYes, mrNo, mrCancel, mrYes, mrNo};
    ErrorMsg(QStringLiteral("Falhou"));
    EXPECT_EQ(WarningMsg(QStringLiteral("Cuidado")), mrOk);
    InfoMsgFmt(QStringLiteral("%d bilhetes"), {3});
    EXPECT_TRUE(ConfirmMsg(QStringLiteral("a")));
    EXPECT_FALSE(ConfirmMsg(QStringLiteral("b")));
    EXPECT_FALSE(ConfirmMsgFmt(QStringLiteral("%s"), {"c"}));
    EXPECT_TRUE(WarningConfirmMsg(QStringLiteral("d")));
    EXPECT_FALSE(WarningConfirmMsgFmt(QStringLiteral("%s"), {"e"}));
    // Beyond the script a box is answered as Esc answers it.
    EXPECT_EQ(MessageDlgDef(QStringLiteral("f"), mtWarning, {mbYes, mbNo}, mbYes), mrNo);
    // The same unscripted answer is OK for this box and was No for the Yes/No box above.
    EXPECT_EQ(InfoMsg(QStringLiteral("g")), mrOk);
    EXPECT_EQ(responder.pending(), 0);

    const QList<KyMessage>& shown = responder.shown();
    // Fatal on a mismatch, because the loop below reads ten entries by index.
    ASSERT_EQ(shown.size(), 10);
    const struct {
        TMsgDlgType type;
        bool beep;
        const char* text;
        std::optional<TMsgDlgBtn> def;
    } expected[] = {
        {mtError, true, "Falhou", mbOK},
        {mtWarning, true, "Cuidado", mbOK},
        {mtInformation, false, "3 bilhetes", mbOK},
        {mtConfirmation, false, "a", mbYes},
        {mtConfirmation, false, "b", mbYes},
        {mtConfirmation, false, "c", mbYes},
        {mtWarning, false, "d", mbYes},
        {mtWarning, false, "e", mbYes},
        {mtWarning, false, "f", mbYes},
        {mtInformation, false, "g", mbOK},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(shown[i].type, expected[i].type) << i;
        EXPECT_EQ(shown[i].beep, expected[i].beep) << i;
        EXPECT_EQ(shown[i].text, QString::fromUtf8(expected[i].text)) << i;
        EXPECT_EQ(shown[i].defaultButton, expected[i].def) << i;
        EXPECT_EQ(shown[i].caption, MsgDlgCaption(expected[i].type)) << i;
        // Entry 8 is the box with text "f", the one call here that goes through MessageDlgDef.
        EXPECT_EQ(shown[i].positioned, i == 8) << i;
    }
}

TEST(MessageResponder, NestsAndHandlesHelpPrintAndTimedBoxes)
{
    // Holds one answer that must still be there when the inner responder has gone.
    KyMessageResponder outer{mrYes};
    {
        bool helpPressed = false;
        int prints = 0;
        // The innermost responder takes the boxes while it lives. This one decides by the kind of
        // box and may change the message before answering.
        KyMessageResponder inner([&](KyMessage& m) {
            if (m.box == KyBoxKind::Print) {
                // Set on both calls, so the cancelled one proves that the caller's number is left
                // alone: it stays 1 although 3 was offered.
                m.copies = 3;
                return ++prints == 1 ? mrOk : mrCancel;
            }
            if (m.box == KyBoxKind::Timed)
                return mrCancel; // nobody answered in time
            // Help is pressed once only. The box comes back after the notice, so answering Help
            // each time would never end.
            if (m.buttons.contains(mbHelp) && !helpPressed) {
                helpPressed = true;
                return mrHelp;
            }
            return mrOk;
        });
        int copies = 1;
        EXPECT_TRUE(ExecutePrintDialog(copies));
        EXPECT_EQ(copies, 3);
        copies = 1;
        EXPECT_FALSE(ExecutePrintDialog(copies));
        EXPECT_EQ(copies, 1) << "written only when confirmed";

        EXPECT_EQ(MessageDlgDef(QStringLiteral("com ajuda"), mtInformation, {mbOK, mbHelp}, mbOK), mrOk);
        EXPECT_EQ(TKyTimerMsgDlg::ClassExecute(QStringLiteral("Assento reservado"), mtInformation, {mbOK}, 0, 5000),
                  mrCancel);

        const QList<KyMessage>& shown = inner.shown();
        // Two print dialogs, the box with Help, the notice, the same box again and the timed box:
        // six entries, at indexes 0 to 5.
        ASSERT_EQ(shown.size(), 6);
        EXPECT_EQ(shown[3].caption, msgDlgText(MsgDlgText::HelpCaption));
        EXPECT_EQ(shown[3].text, msgDlgText(MsgDlgText::HelpNone));
        EXPECT_EQ(shown[4].text, QStringLiteral("com ajuda")) << "the box is asked again after the notice";
        EXPECT_EQ(shown[5].box, KyBoxKind::Timed);
        EXPECT_EQ(shown[5].interval, 5000);
        EXPECT_EQ(shown[5].buttons, TMsgDlgButtons{mbOK});
    }
    // Uses the answer kept by the outer responder, whose record holds this box and none of the
    // inner ones.
    EXPECT_TRUE(ConfirmMsg(QStringLiteral("de novo o de fora")));
    EXPECT_EQ(outer.shown().size(), 1);
}

TEST(TimerMsgDlg, DefaultsAreAnInformationBoxWithOkForFiveSeconds)
{
    TKyTimerMsgDlg dlg;
    EXPECT_EQ(dlg.DlgType(), mtInformation);
    EXPECT_EQ(dlg.Buttons(), TMsgDlgButtons{mbOK});
    EXPECT_EQ(dlg.Interval(), 5000);
    EXPECT_EQ(dlg.HelpCtx(), 0);
}

// ---- Real boxes, answered from the event loop ----

TEST(RealBox, ConfirmationRefusesOnNoEscAndClose)
{
    // A box left open by an earlier test could receive the answer meant for this one.
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    const std::function<void(QWidget*)> answers[] = {
        [](QWidget* box) { buttonNamed(box, "No")->click(); },
        [](QWidget* box) { pressKey(box, Qt::Key_Escape); },
        [](QWidget* box) { box->close(); },
    };
    // The answer is armed again in each round, before the call that blocks. The Yes at the end
    // shows that the routine does not simply refuse.
    for (const auto& answer : answers) {
        whenModal(answer);
        EXPECT_FALSE(ConfirmMsg(QStringLiteral("Excluir?")));
    }
    whenModal([](QWidget* box) {
        EXPECT_EQ(messageText(box), QStringLiteral("Excluir?"));
        EXPECT_EQ(box->windowTitle(), msgDlgText(MsgDlgText::Confirm));
        buttonNamed(box, "Yes")->click();
    });
    EXPECT_TRUE(ConfirmMsg(QStringLiteral("Excluir?")));
}

// A box asked for without a caption (the plain message box) carries its kind's: for a plain box
// the program's title, never an empty one the window system fills with the executable's name.
TEST(RealBox, ABoxWithoutCaptionTakesItsKindsCaption)
{
    const QString antes = ProgramTitle();
    setProgramTitle(QStringLiteral("Programa de teste"));
    // The title belongs to the whole program, so the guard puts it back however the test ends.
    const auto restaura = qScopeGuard([&] { setProgramTitle(antes); });
    for (TMsgDlgType tipo : {mtCustom, mtWarning}) {
        QString titulo;
        whenModal([&](QWidget* box) {
            titulo = box->windowTitle();
            buttonNamed(box, "OK")->click();
        });
        // The caption is left unset on purpose. A custom box then shows the program's title and a
        // warning box the text for warnings.
        KyMessage m;
        m.type = tipo;
        m.text = QStringLiteral("Acesse: https://exemplo");
        m.buttons = {mbOK};
        KyShowMessage(m);
        EXPECT_EQ(titulo, tipo == mtCustom ? QStringLiteral("Programa de teste") : msgDlgText(MsgDlgText::Warning));
    }
}

TEST(RealBox, ButtonsInTheirOrderWithTheirNamesAndTexts)
{
    QStringList names, texts;
    // Names and texts are collected while the box exists; its buttons may be gone once the call
    // returns.
    whenModal([&](QWidget* box) {
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
            names << b->objectName();
            texts << b->text();
        }
        buttonNamed(box, "Retry")->click();
    });
    // Asked for as Ignore, Retry, Abort but shown as Abort, Retry, Ignore: the order in the call
    // does not matter.
    EXPECT_EQ(MessageDlgDef(QStringLiteral("x"), mtError, {mbIgnore, mbRetry, mbAbort}, mbRetry), mrRetry);
    EXPECT_EQ(names, (QStringList{"Abort", "Retry", "Ignore"}));
    EXPECT_EQ(texts, (QStringList{MsgDlgButtonText(mbAbort), MsgDlgButtonText(mbRetry), MsgDlgButtonText(mbIgnore)}));

    // A replaced text is the one shown.
    const QString saved = msgDlgText(MsgDlgText::Yes);
    setMsgDlgText(MsgDlgText::Yes, QStringLiteral("&Sim"));
    QString yes;
    whenModal([&](QWidget* box) {
        yes = buttonNamed(box, "Yes")->text();
        buttonNamed(box, "Yes")->click();
    });
    EXPECT_TRUE(WarningConfirmMsg(QStringLiteral("y")));
    // Put back before the check because the text is shared by later boxes. The ampersand is part
    // of the button's text, so it is compared too.
    setMsgDlgText(MsgDlgText::Yes, saved);
    EXPECT_EQ(yes, QStringLiteral("&Sim"));
}

TEST(RealBox, EnterPressesTheChosenDefault)
{
    // Run with both defaults, since a box that always pressed the same button would pass one round
    // by chance.
    for (TMsgDlgBtn def : {mbNo, mbYes}) {
        whenModal([](QWidget* box) { pressKey(box, Qt::Key_Return); });
        EXPECT_EQ(MessageDlgDef(QStringLiteral("Cancelar a venda?"), mtConfirmation, {mbYes, mbNo}, def),
                  MsgDlgButtonResult(def));
    }
}

TEST(RealBox, PositionedInTheLowerRightOfTheWorkArea)
{
    QRect geometry;
    whenModal([&](QWidget* box) {
        // Read while the box is open, with the window frame included, as the margin is measured
        // from the frame.
        geometry = box->frameGeometry();
        pressKey(box, Qt::Key_Return);
    });
    // The two 2s mean right and bottom, with a margin of 20. In a work area 1000 wide starting at
    // 0, a box 300 wide would have its left edge at 680.
    EXPECT_EQ(MessageDlgPos(QStringLiteral("Bilhete confirmado"), mtInformation, {mbOK}, mbOK, 2, 2, 20), mrOk);
    const QRect area = WorkAreaRect();
    EXPECT_EQ(geometry.x() + geometry.width(), area.x() + area.width() - 20);
    EXPECT_EQ(geometry.y() + geometry.height(), area.y() + area.height() - 20);

    whenModal([&](QWidget* box) {
        geometry = box->frameGeometry();
        box->close();
    });
    EXPECT_EQ(MessageDlgPos(QStringLiteral("x"), mtWarning, {mbOK}, mbOK, 0, 1, 20), mrCancel)
        << "closing the box is Cancel";
    EXPECT_EQ(geometry.x(), area.x() + 20);
    // Here 0 means left and 1 the middle. The margin does not count when centring: in an area 800
    // high starting at 0, a box 200 high begins at 300.
    EXPECT_EQ(geometry.y(), area.y() + (area.height() - geometry.height()) / 2);
}

TEST(RealBox, HelpButtonTellsThereIsNoHelpAndKeepsTheBox)
{
    QString notice;
    whenModal([&](QWidget* box) {
        // Armed before Help is clicked, because the click does not return until the notice is
        // closed.
        whenModal(
            [&](QWidget* help) {
                notice = help->windowTitle() + QLatin1Char('|') + messageText(help);
                buttonNamed(help, "OK")->click();
                // Once the notice is gone the first box waits again, and without this second
                // answer the test would hang.
                whenModal([](QWidget* again) { buttonNamed(again, "OK")->click(); });
            },
            box);
        buttonNamed(box, "Help")->click();
    });
    EXPECT_EQ(MessageDlgDef(QStringLiteral("Com ajuda"), mtInformation, {mbOK, mbHelp}, mbOK), mrOk);
    EXPECT_EQ(notice, msgDlgText(MsgDlgText::HelpCaption) + QLatin1Char('|') + msgDlgText(MsgDlgText::HelpNone));
}

TEST(RealBox, TimedBoxClosesItselfWithCancelOrReturnsOk)
{
    // Expiry: nobody answers.
    EXPECT_EQ(TKyTimerMsgDlg::ClassExecute(QStringLiteral("Fecha sozinho"), mtInformation, {mbOK}, 0, 20), mrCancel);

    TKyTimerMsgDlg dlg;
    dlg.setMsg(QStringLiteral("Assento reservado"));
    // Far longer than the test takes, so the OK result can come from the button alone and not from
    // the timer.
    dlg.setInterval(600000);
    QString text;
    whenModal([&](QWidget* box) {
        text = messageText(box);
        buttonNamed(box, "OK")->click();
    });
    EXPECT_EQ(dlg.Execute(), mrOk);
    EXPECT_EQ(text, QStringLiteral("Assento reservado"));
}
