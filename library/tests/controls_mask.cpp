/*
 * Converts edit masks written as "mask;save literals;blank" into Qt input masks, and checks what
 * an edit using them holds, shows and accepts. ConvertEditMask gives the Qt mask, the save flag
 * and a map of the literal positions. TKyMaskEdit needs its mask before its text; Text() is then
 * the value, with or without literals, and EditText() what the user sees. The last test covers the
 * edit's colours and the label that moves with it between parents.
 */
#include "KyMask.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

// The masks the system's screens use, and the mask characters besides.
TEST(EditMask, ConvertsThePlatformsMasksToQtInputMasks)
{
    struct Case {
        const char* mask;
        const char* input;
        bool saveLiterals;
    };
    // The digit signs swap meaning: an optional digit is 9 in the source mask and 0 in Qt, a
    // required one 0 and then 9. Letters map l to a, a to n and c to x, in either case, and "<>"
    // becomes "!". A leading "!" is dropped, and an unescaped "_" becomes a space.
    const Case cases[] = {
        {"99/99/9999;1; ", "00/00/0000; ", true},               // the parameter value dialog's date
        {"99:99:99;1; ", "00:00:00; ", true},                   // its time
        {"99:99;1; ", "00:00; ", true},                         // the date-and-time dialog's time
        {"00/00/0000", "99/99/9999;_", true},                   // a required date; the default sections
        {">lll-0a00;1; ", ">aaa-9n99; ", true},                 // the licence plate
        {"!\\(99\\)9999-9999;0;_", "(00)0000-0000;_", false},   // telephone
        {"!\\(99\\)99999-9999;0;_", "(00)00000-0000;_", false}, // mobile telephone
        {"000.000.000-00;0;_", "999.999.999-99;_", false},      // CPF
        {"<>LlAaCc#;1;*", "!AaNnXx#;*", true},                  // every input character, case off
        {"<LL>LL;1;_", "<AA>AA;_", true},
        {"\\A\\9_x;1;_", "\\A\\9 \\x;_", true}, // literals that mean something to Qt
        {"", "", true},
    };
    for (const Case& c : cases) {
        const TKyEditMask m = ConvertEditMask(QString::fromUtf8(c.mask));
        EXPECT_EQ(m.inputMask, QString::fromUtf8(c.input)) << c.mask;
        EXPECT_EQ(m.saveLiterals, c.saveLiterals) << c.mask;
    }
    const TKyEditMask phone = ConvertEditMask(QStringLiteral("!\\(99\\)9999-9999;0;_"));
    // One flag per shown position: "(99)9999-9999" has 13, with literals at 0, 3 and 8. The "!"
    // and the backslashes take no position.
    EXPECT_EQ(phone.literals,
              (QList<bool>{true, false, false, true, false, false, false, false, true, false, false, false, false}));
}

TEST(EditMask, TheEditsValueKeepsLiteralsOnlyWhenTheMaskSavesThem)
{
    struct Case {
        const char* mask;
        const char* set;
        const char* text;
        const char* shown;
    };
    // In the second row "11" fills two of ten digits: the value is padded with eight spaces, while
    // the screen shows the mask's "_" in those places.
    const Case cases[] = {
        {"!\\(99\\)9999-9999;0;_", "1199998888", "1199998888", "(11)9999-8888"},
        {"!\\(99\\)9999-9999;0;_", "11", "11        ", "(11)____-____"},
        {"99/99/9999;1; ", "01022024", "01/02/2024", "01/02/2024"},
        {"99/99/9999;1; ", "", "  /  /    ", "  /  /    "},
        {">lll-0a00;1; ", "abc1d23", "ABC-1D23", "ABC-1D23"},
        {"", "livre", "livre", "livre"},
    };
    for (const Case& c : cases) {
        TKyMaskEdit edit;
        edit.setEditMask(QString::fromUtf8(c.mask));
        edit.setText(QString::fromUtf8(c.set));
        EXPECT_EQ(edit.Text(), QString::fromUtf8(c.text)) << c.mask << " " << c.set;
        EXPECT_EQ(edit.EditText(), QString::fromUtf8(c.shown)) << c.mask << " " << c.set;
    }
}

TEST(EditMask, TypedCharactersFollowTheMask)
{
    TKyMaskEdit edit;
    edit.setEditMask(QStringLiteral(">lll-0a00;1; "));
    edit.setCursorPosition(0);
    for (QChar c : QStringLiteral("abc1d23")) {
        // The key code is 0, so the character reaches the edit only through the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.Text(), QStringLiteral("ABC-1D23")) << "upper case, and the hyphen passed over";
    EXPECT_TRUE(edit.hasAcceptableInput());
    edit.setText(QStringLiteral("ab"));
    EXPECT_FALSE(edit.hasAcceptableInput()) << "the required digits are missing";
}

TEST(MaskEdit, ColoursAndAHiddenLabelWithoutParent)
{
    QWidget first, second;
    auto* edit = new TKyMaskEdit(&first);
    edit->setLabelCaption(QStringLiteral("Placa"));
    EXPECT_EQ(edit->Label()->parentWidget(), &first);
    EXPECT_EQ(edit->Color(), edit->EnabledColor());
    edit->setReadOnly(true);
    EXPECT_EQ(edit->Color(), edit->DisabledColor());
    // Read-only is undone first, so the colour checked next comes from the disabled state alone.
    edit->setReadOnly(false);
    edit->setEnabled(false);
    EXPECT_EQ(edit->Color(), edit->DisabledColor());

    edit->setLabelVisible(false);
    edit->setParent(&second);
    EXPECT_EQ(edit->Label()->parentWidget(), nullptr) << "a hidden label follows to no panel";
    // Shown again, the label joins the edit's present parent, not the one it had when it was
    // hidden.
    edit->setLabelVisible(true);
    EXPECT_EQ(edit->Label()->parentWidget(), &second);
}
