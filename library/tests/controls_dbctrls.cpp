/*
 * Tests the data-bound controls against a client dataset, using key presses and focus changes on a
 * shown form. The fixture fills two records, binds controls through one data source and collects
 * errors raised during event handling, so a test can require that none occurred. The cases follow
 * a value in both directions: from the field to the control on scrolling, cancelling and
 * reopening, and from the control to the field on leaving it or posting. They also cover refused
 * input, focus on the control of a faulty field, and controls destroyed while the dataset lives
 * on.
 */
#include "KyDBCtrls.h"

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KywwDBRichEdit.h"
#include "KyTestUtil.h"
#include "ResourceStrings.h"
#include "KyGuiTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A small registry: lines with a code, a name, a fare and a kind.
class DBControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Errors raised while an event is handled do not reach the test as exceptions; they are
        // gathered here for the checks on errors.
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
        ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger, 0, true);
        ds.FieldDefs().Add(QStringLiteral("Codigo"), ftString, 5);
        ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
        ds.FieldDefs().Add(QStringLiteral("Tarifa"), ftCurrency);
        ds.FieldDefs().Add(QStringLiteral("Tipo"), ftString, 1);
        ds.FieldDefs().Add(QStringLiteral("Obs"), ftMemo);
        ds.CreateDataSet();
        ds.FieldByName(QStringLiteral("Tarifa")).setDisplayFormat(QStringLiteral("#,##0.00"));
        // The raw amount counts ten-thousandths: 452500 is 45.25 and 1200000 is 120.
        add(1, QStringLiteral("00001"), QStringLiteral("Recife x Caruaru"), Currency::fromRaw(452500),
            QStringLiteral("C"));
        add(2, QStringLiteral("00002"), QStringLiteral("Recife x Natal"), Currency::fromRaw(1200000),
            QStringLiteral("L"));
        // Appending left the cursor on the second record; the tests start from the first.
        ds.First();
        source.setDataSet(&ds);

        form.resize(600, 400);
        // An edit without a field, there to take the focus away from the bound controls.
        other = new QLineEdit(&form);
        other->setGeometry(10, 350, 100, 24);
    }
    // Pending events run while the handler is still set, so a late error has somewhere to go. The
    // handler captures this fixture and must be cleared before the fixture is destroyed.
    void TearDown() override
    {
        QApplication::processEvents();
        ApplicationOnException = nullptr;
    }
    void add(int id, const QString& code, const QString& name, Currency fare, const QString& kind)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(id);
        ds.FieldByName(QStringLiteral("Codigo")).setAsString(code);
        ds.FieldByName(QStringLiteral("Nome")).setAsString(name);
        ds.FieldByName(QStringLiteral("Tarifa")).setAsCurrency(fare);
        ds.FieldByName(QStringLiteral("Tipo")).setAsString(kind);
        ds.Post();
    }
    void showForm()
    {
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        other->setFocus();
    }
    // Moves the focus as Tab would, which is what makes a bound edit write its text, and lets the
    // resulting events finish.
    void leave(QWidget* to = nullptr)
    {
        (to ? to : other)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Creates a control owned by the form and ties it to the named field; the caller must not
    // delete it unless the test is about that.
    template <typename T> T* bound(const char* field)
    {
        auto* c = new T(&form);
        c->setDataSource(&source);
        c->setDataField(QString::fromLatin1(field));
        return c;
    }
    // Looks the field up on each call, so it also finds the new field after the dataset is closed
    // and created again.
    Field& field(const char* name) { return ds.FieldByName(QString::fromLatin1(name)); }

    QStringList errors;
    TKyClientDataSet ds;
    TKyDataSource source;
    // Declared after the dataset and the source, so it is destroyed before them and its controls
    // go while both still exist.
    QWidget form;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(DBControlsTest, EditFollowsTheDatasetThroughScrollEditPostAndCancel)
{
    // One edit on text and one on currency, since only the latter has a display text that differs
    // from its edit text.
    auto* name = bound<TKyDBEdit>("Nome");
    auto* fare = bound<TKyDBEdit>("Tarifa");
    name->setGeometry(100, 10, 200, 24);
    fare->setGeometry(100, 40, 100, 24);
    showForm();
    EXPECT_EQ(name->Text(), QStringLiteral("Recife x Caruaru"));
    EXPECT_EQ(fare->Text(), QStringLiteral("45,25")) << "the display text while unfocused";
    // The limit comes from the size of the field definition.
    EXPECT_EQ(name->Editor()->maxLength(), 30);
    ds.Next();
    EXPECT_EQ(name->Text(), QStringLiteral("Recife x Natal"));
    EXPECT_EQ(fare->Text(), QStringLiteral("120,00"));

    // Focused, the edit text; typing puts the dataset into edit.
    fare->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fare->Text(), QStringLiteral("120"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    fare->SelectAll();
    // The x is dropped at the key press, so the edit holds 99,5 and the dataset is already editing
    // while the field still has 120.
    typeText(fare->Editor(), QStringLiteral("99,5x"));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(fare->Text(), QStringLiteral("99,5")) << "the field takes no letters";
    EXPECT_EQ(field("Tarifa").AsCurrency(), Currency(120)) << "written when the edit is left";
    leave(name);
    // 99.5 in ten-thousandths, now written because the focus moved to the other edit.
    EXPECT_EQ(field("Tarifa").AsCurrency(), Currency::fromRaw(995000));
    EXPECT_EQ(fare->Text(), QStringLiteral("99,50"));

    // A post while the user is still in the edit takes what was typed.
    name->SelectAll();
    typeText(name->Editor(), QStringLiteral("Natal"));
    ds.Post();
    EXPECT_EQ(field("Nome").AsString(), QStringLiteral("Natal"));
    EXPECT_EQ(name->Text(), QStringLiteral("Natal"));

    // Cancel brings the field's value back into the edit.
    name->SelectAll();
    typeText(name->Editor(), QStringLiteral("Outro"));
    ds.Cancel();
    EXPECT_EQ(name->Text(), QStringLiteral("Natal"));
    EXPECT_EQ(field("Nome").AsString(), QStringLiteral("Natal"));

    // Scrolling posts what was typed, as leaving the record does.
    name->SelectAll();
    typeText(name->Editor(), QStringLiteral("Natal RN"));
    // The move leaves a record with unwritten text; returning with Last shows that the text was
    // stored and not lost.
    ds.First();
    EXPECT_EQ(name->Text(), QStringLiteral("Recife x Caruaru"));
    ds.Last();
    EXPECT_EQ(name->Text(), QStringLiteral("Natal RN"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(DBControlsTest, EscapeDropsWhatWasTypedAndReadOnlyOrNoAutoEditTypesNothing)
{
    auto* name = bound<TKyDBEdit>("Nome");
    showForm();
    name->setFocus(Qt::TabFocusReason);
    typeText(name->Editor(), QStringLiteral("zz"));
    // Esc restores the text of the edit; the Cancel below then brings the dataset back to
    // browsing, which the next checks start from.
    sendKey(name->Editor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(name->Text(), QStringLiteral("Recife x Caruaru"));
    ds.Cancel();

    name->setReadOnly(true);
    EXPECT_EQ(name->Color(), name->DisabledColor());
    typeText(name->Editor(), QStringLiteral("zz"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(name->Text(), QStringLiteral("Recife x Caruaru"));
    name->setReadOnly(false);
    EXPECT_EQ(name->Color(), name->EnabledColor());

    // Without AutoEdit a key cannot start an edit, so typing has no effect until the dataset is
    // put into edit explicitly.
    source.setAutoEdit(false);
    // Puts the cursor at the start, so the accepted A lands before the old text.
    name->Editor()->setCursorPosition(0);
    typeText(name->Editor(), QStringLiteral("zz"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(name->Text(), QStringLiteral("Recife x Caruaru"));
    ds.Edit();
    typeText(name->Editor(), QStringLiteral("A"));
    EXPECT_EQ(name->Text(), QStringLiteral("ARecife x Caruaru"));

    // The field's own read-only flag holds even though the dataset is editing and the control
    // allows typing. The Cancel after it first drops the A.
    field("Nome").setReadOnly(true);
    ds.Cancel();
    ds.Edit();
    typeText(name->Editor(), QStringLiteral("B"));
    EXPECT_EQ(name->Text(), QStringLiteral("Recife x Caruaru")) << "a read-only field";
}

TEST_F(DBControlsTest, TextTheFieldRefusesKeepsTheUserOnTheEditAndStopsThePost)
{
    auto* id = bound<TKyDBEdit>("Id");
    showForm();
    ds.Edit();
    id->setFocus(Qt::TabFocusReason);
    // Set by code, so the letter reaches the edit whatever keys the edit accepts.
    id->setText(QStringLiteral("12a"));
    leave();
    // Stops the test here if nothing was reported, since the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("'12a' não é um valor inteiro válido"));
    EXPECT_EQ(QApplication::focusWidget(), id->Editor());
    EXPECT_EQ(id->Text(), QStringLiteral("12a"));
    // Here the error comes out of Post to its caller, while the one on leaving went to the
    // application's handler. The dataset stays in edit so the text can be corrected.
    EXPECT_EQ(errorOf([&] { ds.Post(); }), QStringLiteral("'12a' não é um valor inteiro válido"));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    // With valid text in place the same Post passes, and it takes the text without the edit being
    // left.
    id->setText(QStringLiteral("7"));
    ds.Post();
    EXPECT_EQ(field("Id").AsInteger(), 7);
}

TEST_F(DBControlsTest, ZeroFillOnLeavingOnlyWhileEditing)
{
    auto* code = bound<TKyDBEdit>("Codigo");
    // Fills digits with zeros up to four places, although the field has room for five.
    code->setStrZero(4);
    showForm();
    code->setFocus(Qt::TabFocusReason);
    code->SelectAll();
    typeText(code->Editor(), QStringLiteral("12"));
    leave();
    EXPECT_EQ(code->Text(), QStringLiteral("0012"));
    EXPECT_EQ(field("Codigo").AsString(), QStringLiteral("0012"));

    // A code typed in full-width characters, or with a blank, is written as the code it means.
    QStringList written;
    // The first text becomes 13 and is filled to 0013; the second becomes B1, which is not a
    // number and so gets no zeros.
    for (const char* typed : {"１３ ", "Ｂ１"}) {
        code->setFocus(Qt::TabFocusReason);
        code->SelectAll();
        typeText(code->Editor(), QString::fromUtf8(typed));
        leave();
        written << field("Codigo").AsString();
    }
    EXPECT_EQ(written.join(u'|'), QStringLiteral("0013|B1"));

    code->setFocus(Qt::TabFocusReason);
    code->SelectAll();
    // A letter among the digits keeps the code as typed.
    typeText(code->Editor(), QStringLiteral("12A"));
    leave();
    EXPECT_EQ(field("Codigo").AsString(), QStringLiteral("12A"));
    // Ends the edit, because the next part needs a dataset that is browsing.
    ds.Post();

    // Over a browsing dataset nothing is filled (nor written).
    source.setAutoEdit(false);
    // With AutoEdit off the dataset stays in browse, so leaving the edit puts 12A back instead of
    // filling 12 to 0012.
    code->setFocus(Qt::TabFocusReason);
    code->setText(QStringLiteral("12"));
    leave();
    EXPECT_EQ(code->Text(), QStringLiteral("12A")) << "the field shows again";
    EXPECT_EQ(field("Codigo").AsString(), QStringLiteral("12A"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(DBControlsTest, MaskedFieldIsTypedThroughItsMaskAndRefusedWhileARequiredPositionIsEmpty)
{
    // In the mask > makes letters upper case, l is an optional letter, 0 a required digit and a an
    // optional letter or digit. The 1 stores the hyphen with the text, and the final blank stands
    // for an empty position.
    field("Nome").setEditMask(QStringLiteral(">lll-0a00;1; "));
    auto* plate = bound<TKyDBEdit>("Nome");
    showForm();
    ds.Append();
    field("Id").setAsInteger(3);
    plate->setFocus(Qt::TabFocusReason);
    plate->Editor()->setCursorPosition(0);
    // Typed without the hyphen, which the mask supplies: abc1d23 is stored as ABC-1D23.
    typeText(plate->Editor(), QStringLiteral("abc1d23"));
    leave();
    EXPECT_EQ(field("Nome").AsString(), QStringLiteral("ABC-1D23")) << "upper case, with the hyphen stored";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    // Two required digits missing: refused on leaving and on a post, the field keeping its value.
    plate->setFocus(Qt::TabFocusReason);
    plate->Editor()->setText(QStringLiteral("XY-1"));
    leave();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], resText(ResText::MaskEditError));
    EXPECT_EQ(QApplication::focusWidget(), plate->Editor());
    // Post runs the same check on the text in the edit, so the record stays in insert and the
    // earlier valid value stays in the field.
    EXPECT_EQ(errorOf([&] { ds.Post(); }), resText(ResText::MaskEditError));
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(field("Nome").AsString(), QStringLiteral("ABC-1D23"));

    // Esc drops the change; the field without a mask any more takes any text.
    sendKey(plate->Editor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(plate->Text(), QStringLiteral("ABC-1D23"));
    ds.Post();
    // The next record's text would not fit the mask, so showing it whole proves that the editor
    // dropped the mask too.
    field("Nome").setEditMask(QString());
    ds.First();
    EXPECT_EQ(plate->Text(), QStringLiteral("Recife x Caruaru"));
    EXPECT_EQ(plate->Editor()->inputMask(), QString());
}

TEST_F(DBControlsTest, FieldErrorsAndRequiredChecksFocusTheFieldsControl)
{
    // Created first on the same field, so the search for a control to focus has to pass over it.
    bound<TKyDBText>("Codigo"); // shows the field too, but takes no focus
    auto* name = bound<TKyDBEdit>("Nome");
    auto* code = bound<TKyDBEdit>("Codigo");
    name->setGeometry(100, 10, 200, 24);
    code->setGeometry(100, 40, 100, 24);
    showForm();
    // The call both raises the message and moves the focus to the control of the field at fault.
    EXPECT_EQ(errorOf([&] { RaiseFieldError(&field("Codigo"), QStringLiteral("Código já cadastrado.")); }),
              QStringLiteral("Código já cadastrado."));
    EXPECT_EQ(QApplication::focusWidget(), code->Editor());

    // The appended record has no name, and Id gets a value, so the name is the field the check
    // should complain about.
    field("Nome").setRequired(true);
    ds.Append();
    field("Id").setAsInteger(3);
    // Takes the focus elsewhere first, so that finding it on the name edit can only be the work of
    // the check.
    leave();
    EXPECT_FALSE(errorOf([&] { CheckRequiredFields(ds); }).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), name->Editor());
    ds.Cancel();

    // A control bound to another field lets go of the first.
    code->setDataField(QStringLiteral("Tipo"));
    other->setFocus();
    // The label still shows this field, but as it takes no focus there is no control left to go
    // to.
    EXPECT_FALSE(FocusFieldControl(&field("Codigo")));
    EXPECT_TRUE(FocusFieldControl(&field("Tipo")));
    EXPECT_EQ(QApplication::focusWidget(), code->Editor());
}

TEST_F(DBControlsTest, ClosingAndReopeningTheDatasetRebindsTheControls)
{
    auto* name = bound<TKyDBEdit>("Nome");
    showForm();
    ds.Close();
    // After the close the edit lets go of its field and shows nothing, and the key typed below
    // finds no field to change.
    EXPECT_EQ(name->Field(), nullptr);
    EXPECT_EQ(name->Text(), QString());
    name->setFocus(Qt::TabFocusReason);
    typeText(name->Editor(), QStringLiteral("x"));
    EXPECT_EQ(name->Text(), QString());
    ds.CreateDataSet();
    add(9, QStringLiteral("00009"), QStringLiteral("Novo"), Currency(1), QStringLiteral("C"));
    // Compares addresses: the edit must hold the field of the newly created dataset, not merely
    // one of the same name.
    EXPECT_EQ(name->Field(), &field("Nome"));
    EXPECT_EQ(name->Text(), QStringLiteral("Novo"));

    // Closed while the controls were disabled: the old field is never touched.
    ds.DisableControls();
    ds.Close();
    EXPECT_EQ(name->Field(), nullptr);
    ds.CreateDataSet();
    ds.EnableControls();
    EXPECT_EQ(name->Field(), &field("Nome"));

    // Taking the dataset from the source unbinds the edit just as closing does.
    source.setDataSet(nullptr);
    EXPECT_EQ(name->Field(), nullptr);
    EXPECT_EQ(name->Text(), QString());
}

TEST_F(DBControlsTest, ComboEditButtonAndEnter)
{
    auto* code = bound<TKyDBComboEdit>("Codigo");
    showForm();
    int clicks = 0;
    code->OnButtonClick = [&](QObject* sender) {
        EXPECT_EQ(sender, code);
        ++clicks;
    };
    // Alt+Down is the keyboard's way to press the button, and the focus stays in the edit.
    sendKey(code->Editor(), Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), code->Editor());
    // The cursor stands at the end, where a Return taken as text would be added to the code.
    code->Editor()->setCursorPosition(5);
    sendKey(code->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(code->Text(), QStringLiteral("00001"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse) << "Enter is no typing";

    code->setButtonEnabled(false);
    sendKey(code->Editor(), Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    // Disabling and enabling the edit overwrites the separate setting of the button.
    code->setEnabled(false);
    code->setEnabled(true);
    EXPECT_TRUE(code->ButtonEnabled()) << "follows the edit's enabled state again";
    // The button is enabled again at this point, so the unchanged count shows that hiding it alone
    // is enough to stop the key.
    code->setButtonVisible(false);
    sendKey(code->Editor(), Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DBControlsTest, ComboBoxWritesTheChosenTextAndDBComboBoxTextFollowsTheState)
{
    // Changes only the display text, so the edit text is still C or L and matches the items of the
    // list.
    field("Tipo").OnGetText = [](Field& f, QString& text, bool display) {
        if (display)
            text = f.AsString() == QLatin1String("C") ? QStringLiteral("Convencional") : QStringLiteral("Leito");
    };
    auto* kind = bound<TKyDBComboBox>("Tipo");
    kind->setStyle(csDropDownList);
    kind->setItems({QStringLiteral("C"), QStringLiteral("L")});
    showForm();
    EXPECT_EQ(kind->Text(), QStringLiteral("C"));
    // While browsing, the helper returns the field's display text and not the item selected in the
    // box.
    EXPECT_EQ(DBComboBoxText(*kind), QStringLiteral("Convencional"));
    ds.Next();
    EXPECT_EQ(kind->ItemIndex(), 1);

    kind->setFocus(Qt::TabFocusReason);
    // Moves from item 1 to item 0; choosing an item starts the edit just as typing does.
    sendKey(kind->ComboBox(), Qt::Key_Up);
    EXPECT_EQ(kind->Text(), QStringLiteral("C"));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(DBComboBoxText(*kind), QStringLiteral("C")) << "not browsing: the box's own text";
    ds.Post();
    EXPECT_EQ(field("Tipo").AsString(), QStringLiteral("C"));
    EXPECT_EQ(DBComboBoxText(*kind), QStringLiteral("Convencional"));

    kind->setEnabled(false);
    EXPECT_EQ(kind->Color(), kind->DisabledColor());

    // With no field to ask, the helper falls back on the text of the box.
    TKyDBComboBox unbound(&form);
    unbound.setItems({QStringLiteral("x")});
    unbound.setItemIndex(0);
    EXPECT_EQ(DBComboBoxText(unbound), QStringLiteral("x"));
}

// An enumeration shown upper-cased still stands on its item, and the item chosen is written as
// the item's text.
TEST_F(DBControlsTest, ListStandsOnTheItemOfTheFieldTextInAnyLetterCase)
{
    // Ignores the display flag, so the edit text is upper case too and equals an item only when
    // letter case is disregarded.
    field("Tipo").OnGetText = [](Field& f, QString& text, bool) {
        text = f.AsString() == QLatin1String("C") ? QStringLiteral("CONVENCIONAL") : QStringLiteral("LEITO");
    };
    // Turns the chosen item back into its code: Leito gives L, which fits the one-character field.
    field("Tipo").OnSetText = [](Field& f, const QString& text) { f.setAsString(text.left(1).toUpper()); };
    auto* kind = bound<TKyDBComboBox>("Tipo");
    kind->setStyle(csDropDownList);
    kind->setItems({QStringLiteral("Convencional"), QStringLiteral("Leito")});
    showForm();
    EXPECT_EQ(kind->ItemIndex(), 0);
    EXPECT_EQ(kind->Text(), QStringLiteral("Convencional"));

    kind->setFocus(Qt::TabFocusReason);
    sendKey(kind->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(kind->Text(), QStringLiteral("Leito"));
    ds.Post();
    EXPECT_EQ(field("Tipo").AsString(), QStringLiteral("L"));
    EXPECT_EQ(kind->ItemIndex(), 1);

    // An editable box keeps the field's text as it is.
    kind->setStyle(csDropDown);
    EXPECT_EQ(kind->Text(), QStringLiteral("LEITO"));
}

TEST_F(DBControlsTest, MemoKeepsItsLabelAtTheTopLeftAndWritesOnPost)
{
    auto* memo = bound<TKyDBMemo>("Obs");
    memo->setGeometry(300, 100, 200, 80);
    memo->setLabelCaption(QStringLiteral("Observação"));
    EXPECT_EQ(memo->LabelPos(), poLeftTop);
    EXPECT_EQ(memo->Label()->y(), 100);
    // QRect's right edge is one pixel short of left plus width, so the 1 makes up for it and the 3
    // is the gap: the label's right() is 296 for a memo at 300.
    EXPECT_EQ(memo->Label()->geometry().right() + 1 + 3, 300);
    showForm();
    memo->setFocus(Qt::TabFocusReason);
    typeText(memo->Memo(), QStringLiteral("linha 1"));
    sendKey(memo->Memo(), Qt::Key_Return, QStringLiteral("\r"));
    typeText(memo->Memo(), QStringLiteral("linha 2"));
    ds.Post();
    EXPECT_EQ(field("Obs").AsString(), QStringLiteral("linha 1\nlinha 2"));

    // Texts stored with CR LF keep them.
    ds.Edit();
    // The editor shows a single line feed for the stored pair; the c typed at the end and written
    // on leaving must not turn the pair into a plain line feed.
    field("Obs").setAsString(QStringLiteral("a\r\nb"));
    ds.Post();
    EXPECT_EQ(memo->Text(), QStringLiteral("a\nb"));
    memo->Memo()->moveCursor(QTextCursor::End);
    typeText(memo->Memo(), QStringLiteral("c"));
    leave();
    EXPECT_EQ(field("Obs").AsString(), QStringLiteral("a\r\nbc"));
}

TEST_F(DBControlsTest, RichEditKeepsItsFormatsInTheFieldAndShowsPlainTextAsIs)
{
    // A plain text stored before shows as it is.
    ds.Edit();
    // The text contains something that looks like a tag, which must be shown as characters and not
    // read as formatting.
    field("Obs").setAsString(QStringLiteral("sem formato <b>"));
    ds.Post();
    auto* rich = bound<TKywwDBRichEdit>("Obs");
    rich->setGeometry(300, 100, 200, 80);
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("sem formato <b>"));
    EXPECT_TRUE(rich->isReadOnly()) << "browsing: no typing until the dataset edits";

    showForm();
    rich->setFocus(Qt::TabFocusReason);
    rich->selectAll();
    typeText(rich, QStringLiteral("negrito"));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    // Makes the discarded edit include a format as well as text, so Esc has both to undo.
    rich->selectAll();
    rich->setFontWeight(QFont::Bold);
    typeText(rich, QStringLiteral("x"));
    sendKey(rich, Qt::Key_Escape);
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("sem formato <b>")) << "Esc drops what was typed";
    rich->selectAll();
    typeText(rich, QStringLiteral("negrito"));
    rich->selectAll();
    rich->setFontWeight(QFont::Bold);
    leave();
    ds.Post();
    const QString stored = field("Obs").AsString();
    // The bold text was stored with markup, unlike the plain text the field held at the start.
    EXPECT_TRUE(Qt::mightBeRichText(stored));
    // Cancelling makes the control load the field again, so the checks below look at what was read
    // back and not at what was left in the editor.
    ds.Edit();
    ds.Cancel();
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("negrito"));
    EXPECT_EQ(rich->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold)
        << "the format came back";
}

TEST_F(DBControlsTest, LookupShowsTheKeysRecordAndWritesTheChosenKey)
{
    // A second dataset serves as the list: the bound field holds the key, and the control shows
    // the description of the record with that key.
    TKyClientDataSet kinds;
    kinds.FieldDefs().Add(QStringLiteral("Sigla"), ftString, 1);
    kinds.FieldDefs().Add(QStringLiteral("Descricao"), ftString, 20);
    kinds.CreateDataSet();
    for (const auto& [key, text] :
         {std::pair{"C", "Convencional"}, std::pair{"L", "Leito"}, std::pair{"E", "Executivo"}}) {
        kinds.Append();
        kinds.FieldByName(QStringLiteral("Sigla")).setAsString(QString::fromLatin1(key));
        kinds.FieldByName(QStringLiteral("Descricao")).setAsString(QString::fromLatin1(text));
        kinds.Post();
    }
    TKyDataSource kindSource(&kinds);
    auto* lookup = bound<TKyDBLookupComboBox>("Tipo");
    lookup->setListSource(&kindSource);
    lookup->setKeyField(QStringLiteral("Sigla"));
    lookup->setListField(QStringLiteral("Descricao"));
    showForm();
    EXPECT_EQ(lookup->Text(), QStringLiteral("Convencional"));
    ds.Next();
    EXPECT_EQ(lookup->Text(), QStringLiteral("Leito"));
    // Moves the list to Convencional while the bound record still has L, so the text must come
    // from the key.
    kinds.First();
    EXPECT_EQ(lookup->Text(), QStringLiteral("Leito")) << "the list's cursor does not matter";

    lookup->setFocus(Qt::TabFocusReason);
    // The list keeps the order in which the records were added, so Down goes from Leito to
    // Executivo. The key E is in the field at once, without leaving the control.
    sendKey(lookup->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(lookup->Text(), QStringLiteral("Executivo"));
    EXPECT_EQ(field("Tipo").AsString(), QStringLiteral("E"));
    ds.Cancel();
    EXPECT_EQ(lookup->Text(), QStringLiteral("Leito"));

    // The selection cannot start an edit now, so the box has to return to the item of the field's
    // key.
    source.setAutoEdit(false);
    sendKey(lookup->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(lookup->Text(), QStringLiteral("Leito"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
}

TEST_F(DBControlsTest, CheckBoxAndRadioGroupWriteTheirValues)
{
    auto* check = bound<TKyDBCheckBox>("Tipo");
    check->setValueChecked(QStringLiteral("1"));
    check->setValueUnchecked(QStringLiteral("0"));
    auto* radio = bound<TKyDBRadioGroup>("Codigo");
    radio->setItems({QStringLiteral("Um"), QStringLiteral("Dois")});
    // Pairs each caption with a stored value by position: 00001 selects the first button, and
    // clicking the second writes 00002.
    radio->setValues({QStringLiteral("00001"), QStringLiteral("00002")});
    showForm();
    EXPECT_FALSE(check->isChecked()) << "'C' is neither value";
    EXPECT_EQ(radio->ItemIndex(), 0);

    // A click writes immediately, without waiting for the focus to leave, and puts the dataset
    // into edit.
    check->click();
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(field("Tipo").AsString(), QStringLiteral("1"));
    EXPECT_TRUE(check->isChecked());
    check->click();
    EXPECT_EQ(field("Tipo").AsString(), QStringLiteral("0"));
    radio->Button(1)->click();
    EXPECT_EQ(field("Codigo").AsString(), QStringLiteral("00002"));
    EXPECT_EQ(radio->ItemIndex(), 1);
    ds.Cancel();
    EXPECT_EQ(radio->ItemIndex(), 0);

    // After the Cancel the field holds C again, so the box is unchecked; the click must neither
    // check it nor start an edit.
    check->setReadOnly(true);
    check->click();
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);

    auto* text = bound<TKyDBText>("Tarifa");
    EXPECT_EQ(text->text(), QStringLiteral("45,25"));
}

TEST_F(DBControlsTest, DestroyedControlsAreNeverReachedByTheDatasetAgain)
{
    // Shares its field with one of the controls deleted below, so removing that one must not
    // unregister this one.
    auto* survivor = bound<TKyDBEdit>("Nome");
    const std::vector<QWidget*> gone = {bound<TKyDBEdit>("Nome"),     bound<TKyDBComboBox>("Tipo"),
                                        bound<TKyDBMemo>("Obs"),      bound<TKyDBText>("Codigo"),
                                        bound<TKyDBCheckBox>("Tipo"), bound<TKyDBRadioGroup>("Codigo"),
                                        bound<TKywwDBRichEdit>("Obs")};
    survivor->setGeometry(100, 10, 200, 24);
    showForm();
    for (QWidget* c : gone)
        delete c;
    // Controls register with their field for focusing; a false result means that the deleted ones
    // took themselves off.
    EXPECT_FALSE(FocusFieldControl(&field("Tipo"))) << "no field keeps a destroyed control";
    EXPECT_FALSE(FocusFieldControl(&field("Obs")));
    EXPECT_TRUE(FocusFieldControl(&field("Nome")));
    EXPECT_EQ(QApplication::focusWidget(), survivor->Editor());

    // From here on the dataset scrolls, edits, posts, cancels, closes and reopens, the moments at
    // which it would notify a control still attached.
    ds.Next();
    ds.Edit();
    field("Nome").setAsString(QStringLiteral("Natal"));
    field("Obs").setAsString(QStringLiteral("obs"));
    ds.Post();
    ds.Edit();
    field("Tipo").setAsString(QStringLiteral("X"));
    ds.Cancel();
    // The Cancel dropped only the change made after the Post, so the posted name remains.
    EXPECT_EQ(survivor->Text(), QStringLiteral("Natal"));
    ds.Close();
    ds.CreateDataSet();
    add(9, QStringLiteral("00009"), QStringLiteral("Novo"), Currency(1), QStringLiteral("C"));
    EXPECT_EQ(survivor->Text(), QStringLiteral("Novo")) << "the others' going leaves the survivor bound";
    source.setDataSet(nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(DBControlsTest, AControlDestroyedWithTextNotYetWrittenLeavesTheFieldAsItWas)
{
    auto* name = bound<TKyDBEdit>("Nome");
    auto* memo = bound<TKyDBMemo>("Obs");
    memo->setGeometry(300, 100, 200, 80);
    showForm();
    memo->setFocus(Qt::TabFocusReason);
    typeText(memo->Memo(), QStringLiteral("nota"));
    name->setFocus(Qt::TabFocusReason); // the memo's text goes in on leaving
    // Left in the edit and not yet written, unlike the memo's first text, which went in when the
    // focus moved here.
    typeText(name->Editor(), QStringLiteral("Outro"));
    ASSERT_TRUE(name->DataLink()->Modified());
    // Changes the memo by code while it has no focus, giving it a second text that the field has
    // not received.
    memo->Memo()->setPlainText(QStringLiteral("nota 2"));
    ASSERT_TRUE(memo->DataLink()->Modified());
    // Deleting a focused edit also takes its focus away, and that must not count as leaving it and
    // write Outro.
    delete name; // still focused
    delete memo;
    QApplication::processEvents();
    // Stores what the fields hold: the original name, and nota, the one text written before the
    // controls were destroyed.
    ds.Post();
    EXPECT_EQ(field("Nome").AsString(), QStringLiteral("Recife x Caruaru"));
    EXPECT_EQ(field("Obs").AsString(), QStringLiteral("nota"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}
