/*
 * Checks typed edits at two levels: the functions that filter, display, convert and prepare text
 * are called directly from tables, and the widgets are driven by keys, focus changes and property
 * calls. The fixture shows a form with the edit and a plain line edit, so a test can enter the
 * edit, type and leave it. An error raised on leaving reaches the application and is collected by
 * the fixture, while one from a direct Validate call goes to the caller. The later tests check
 * where labels and linked controls are placed and what happens when they or their edit are
 * deleted.
 */
#include "KyStdCtrls.h"

#include "Formats.h"
#include "KyMessageBox.h"
#include "KyTestUtil.h"
#include "KyGuiTest.h"
#include "controls_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QPointer>

namespace {

// What typing `keys` into an edit of the kind leaves in it (refused characters dropped).
QString typedThroughFilter(TKyDataType type, const QString& keys, const QString& validChars = {})
{
    // Each character is judged alone, without the text before it. That is why "1,2,3" gets through
    // as money and is refused only by the conversion.
    QString out;
    for (QChar c : keys)
        if (KyIsValidChar(type, c, validChars))
            out += c;
    return out;
}

// Keys go to the inner Editor, which holds the focus. Qt's letter key codes are those of the
// capitals, so the code is raised to upper case while the text sent along keeps the case given.
void typeText(TKyEdit& edit, const QString& text)
{
    for (QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        sendKey(edit.Editor(), key, QString(c));
    }
}

} // namespace

// ---- The typed text, one table per kind ----

struct EditCase {
    TKyDataType type;
    const char* keys;      // typed one by one
    const char* format;    // DisplayFormat
    const char* text;      // what the edit holds after the filter
    const char* display;   // shown while unfocused
    const char* canonical; // after Validate (unchanged when it fails)
    const char* message;   // Validate's error, empty when it passes
};

TEST(EditText, OneTableOfCasesPerDataType)
{
    // The expected values rely on a decimal comma, a full stop for thousands and day before month.
    // A few rows need working out: "2.5e3" loses its full stop and its "e" and becomes 253; the
    // zone "3:75" is 3 hours and 75 minutes, so +04:15; a short time of six digits drops its
    // seconds. Where the conversion fails, display and canonical repeat the text as typed.
    const EditCase cases[] = {
        // money: rounds to four decimals, shows through the picture
        {dtCurrency, "1234,5", "#,##0.00", "1234,5", "1.234,50", "1234,5", ""},
        {dtCurrency, "12,34567", "", "12,34567", "12,3457", "12,3457", ""},
        {dtCurrency, "R$ -7a", "", "-7", "-7", "-7", ""},
        {dtCurrency, "1,2,3", "", "1,2,3", "1,2,3", "1,2,3", "'1,2,3' não é um valor de ponto flutuante válido"},
        // dates: digits completed from today, separators only
        {dtDate, "310124", "", "310124", "31/01/2024", "31/01/2024", ""},
        {dtDate, "15/03/2024", "dd/mm/yy", "15/03/2024", "15/03/24", "15/03/2024", ""},
        {dtDate, "31/02/2024", "", "31/02/2024", "31/02/2024", "31/02/2024", "'31/02/2024' is not a valid date"},
        {dtDate, "1-5.x", "", "15", "", "", ""}, // display and canonical filled in below (this month)
        // date and time: a blank cannot be typed
        {dtDateTime, "15/03/2024 10:30", "", "15/03/202410:30", "15/03/202410:30", "15/03/202410:30",
         "'15/03/202410:30' não é uma data e hora válida"},
        // numbers
        {dtFloat, "-1,50", "", "-1,50", "-1,5", "-1,5", ""},
        {dtFloat, "-1,50", "0.000", "-1,50", "-1,500", "-1,5", ""},
        {dtFloat, "2.5e3", "", "253", "253", "253", ""},
        {dtInteger, "007", "", "007", "7", "7", ""},
        {dtInteger, "+12", "", "+12", "12", "12", ""},
        {dtInteger, "1,5a", "", "15", "15", "15", ""},
        {dtInteger, "1234567", "#,##0", "1234567", "1.234.567", "1234567", ""},
        {dtInteger, "99999999999", "", "99999999999", "99999999999", "99999999999",
         "'99999999999' não é um valor inteiro válido"},
        // text: anything, unless ValidChars says otherwise (see below)
        {dtString, "Av. São João, 12", "", "Av. São João, 12", "Av. São João, 12", "Av. São João, 12", ""},
        // times: digits and the time separator
        {dtTime, "0930", "", "0930", "09:30:00", "09:30:00", ""},
        {dtTime, "9:5", "hh:nn", "9:5", "09:05", "09:05:00", ""},
        {dtTime, "93", "", "93", "93", "93", "'93' is not a valid time"},
        {dtShortTime, "0930", "", "0930", "09:30", "09:30", ""},
        {dtShortTime, "093015", "", "093015", "09:30", "09:30", ""},
        {dtShortTime, "930", "", "930", "930", "930", "'930' is not a valid time"},
        {dtShortTime, "12h30", "", "1230", "12:30", "12:30", ""},
        // time zones: sign, digits and the time separator
        {dtTimeZone, "-3", "", "-3", "-03:00", "-03:00", ""},
        {dtTimeZone, "+0530", "", "+0530", "+05:30", "+05:30", ""},
        {dtTimeZone, "-0300", "hh:nn", "-0300", "-03:00", "-03:00", ""},
        {dtTimeZone, "3:x75", "", "3:75", "+04:15", "+04:15", ""},
        {dtTimeZone, "+", "", "+", "+", "+", "'+' não é um fuso horário válido."},
    };
    // Cutting two characters removes the day, so 15/03/2024 leaves "/03/2024". It is taken from
    // today because a lone day is completed with the current month and year.
    const QString thisMonth = DateToStr(TDateTime::today()).mid(2); // "/mm/yyyy"
    for (const EditCase& c : cases) {
        const QString keys = QString::fromUtf8(c.keys);
        const QString format = QString::fromUtf8(c.format);
        QString display = QString::fromUtf8(c.display);
        QString canonical = QString::fromUtf8(c.canonical);
        // An empty display in a date row marks the case that depends on today: the filter leaves
        // "15", which becomes the 15th of this month.
        if (display.isEmpty() && c.type == dtDate) {
            display = QStringLiteral("15") + thisMonth;
            canonical = display;
        }
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.type)).arg(keys).toStdString());
        const QString text = typedThroughFilter(c.type, keys);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        // The display is made from the filtered text, not from the converted one, so it has to
        // cope with text that is no valid value, such as "93" for a time.
        EXPECT_EQ(KyDisplayText(c.type, format, text), display);

        // Starts as the typed text because a throwing conversion assigns nothing; errorOf turns
        // the exception into its message, and an empty message means that the conversion passed.
        QString converted = text;
        const QString message = errorOf([&] { converted = KyConvertText(c.type, text); });
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(message.isEmpty() ? converted : text, canonical);
    }
}

TEST(EditText, FilterAcceptsControlCharactersAndRefusesWideOnesInTypedKinds)
{
    for (TKyDataType t :
         {dtCurrency, dtDate, dtDateTime, dtFloat, dtInteger, dtString, dtTime, dtShortTime, dtTimeZone}) {
        // Backspace, Enter and Escape arrive as characters 8, 13 and 27. They must pass even when
        // a list of valid characters leaves them out, or those keys would stop working.
        for (QChar c : {QChar(8), QChar(13), QChar(27), QChar(1)})
            EXPECT_TRUE(KyIsValidChar(t, c, QStringLiteral("0123456789"))) << int(t) << " " << int(c.unicode());
        // No list is given here, so the kind alone decides: a digit outside ASCII is still a digit
        // to Unicode, yet only the text kind takes it.
        EXPECT_EQ(KyIsValidChar(t, QChar(0x0661)), t == dtString) << "arabic-indic digit in kind " << int(t);
        // With a list the space is refused in the text kind too, which takes it otherwise.
        EXPECT_FALSE(KyIsValidChar(t, QLatin1Char(' '), QStringLiteral("0123456789")));
    }
    EXPECT_EQ(typedThroughFilter(dtString, QStringLiteral("1a2 b3"), QStringLiteral("0123456789")),
              QStringLiteral("123"));
    EXPECT_TRUE(KyIsValidChar(dtString, QChar(0x20AC)));
}

TEST(EditText, TrimAndZeroFill)
{
    // Zeros are added only to text made of digits, so "12a" and "-12" stay as they are, and an
    // empty text stays empty instead of turning into ten zeros. Digits beyond the width are cut
    // from the end: twelve digits at width 10 keep the first ten. Width 0 means no filling, and
    // with trim off nothing is changed, whatever the width.
    const struct {
        const char* text;
        bool trim;
        int width;
        const char* result;
    } cases[] = {
        {" 123 ", true, 10, "0000000123"},
        {"123456789012", true, 10, "1234567890"},
        {"12a", true, 10, "12a"},
        {"", true, 10, ""},
        {" 123 ", false, 10, " 123 "},
        {"\t45\r\n", true, 4, "0045"},
        {" 7 ", true, 0, "7"},
        {"-12", true, 5, "-12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KyPrepareText(QString::fromUtf8(c.text), c.trim, c.width), QString::fromUtf8(c.result)) << c.text;
    EXPECT_EQ(KyRequiredMessage(QString()), QStringLiteral("O campo não pode ficar em branco"));
    EXPECT_EQ(KyRequiredMessage(QStringLiteral("Linha")), QStringLiteral("O campo 'Linha' não pode ficar em branco"));
}

// A typed code is read as the code it means; an edit that zero-fills, has a search button or is
// told it holds a code validates it so, and a name edit (or a path beside a button) keeps its text.
TEST(EditText, TypedCodes)
{
    // Full-width letters, digits and hyphen, and Arabic-Indic and Persian digits, become their
    // ASCII forms, and wide or no-break spaces at the ends go. The "1º" row sets the limit: a full
    // Unicode compatibility normalisation would turn it into "1o", so the reading of codes must be
    // narrower than that.
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {"０８０１", "0801"},
        {"0801 ", "0801"},
        {"\u3000０８０１\u00A0", "0801"},
        {"٠٨٠١", "0801"},
        {"۰۸۰۱", "0801"},
        {"ＢＰＲ", "BPR"},
        {"Ａ－１２", "A-12"},
        {"AB-12", "AB-12"},
        {"1º", "1º"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KyTypedCode(QString::fromUtf8(c.text)), QString::fromUtf8(c.code)) << c.text;
        // The last argument asks for the text to be read as a code; the width of 0 keeps zero
        // filling out of this check.
        EXPECT_EQ(KyPrepareText(QString::fromUtf8(c.text), true, 0, true), QString::fromUtf8(c.code)) << c.text;
    }
    // The wide digits are read first and filled afterwards: three wide digits become "801", then
    // "0801".
    EXPECT_EQ(KyPrepareText(QStringLiteral("８０１"), true, 4, true), QStringLiteral("0801"));
    // Without the code argument only the blank at the end goes.
    EXPECT_EQ(KyPrepareText(QStringLiteral("Rua 1º de Maio "), true, 0), QStringLiteral("Rua 1º de Maio"));

    // One edit for each way of deciding: agencia is a code through its zero fill, codigo because
    // it is told so, busca by default as a combo edit, and caminho is the same kind with that
    // default switched off. nome has no setting and keeps its text.
    TKyEdit agencia, codigo, nome;
    TKyComboEdit busca, caminho;
    agencia.setStrZero(4);
    codigo.setCodeText(true);
    caminho.setCodeText(false);
    const std::vector<TKyEdit*> edits{&agencia, &codigo, &nome, &busca, &caminho};
    QStringList texts;
    for (TKyEdit* e : edits) {
        e->setText(QStringLiteral("８０１ "));
        e->Validate();
        texts << e->Text();
    }
    // The blank at the end is gone from each text, also from the two that keep their wide digits:
    // trimming does not depend on the code setting.
    EXPECT_EQ(texts.join(u'|'), QStringLiteral("0801|801|８０１|801|８０１"));
}

// ---- The widget ----

class EditTest : public ::testing::Test {
protected:
    // Runs while the form and the error catcher still exist, so events left in the queue are
    // handled before either is destroyed.
    void TearDown() override { QApplication::processEvents(); }
    // Focus moves only within a shown and active window, hence the events processed before
    // setFocus. Ending on the other control makes the first enter() a real change of focus.
    void SetUp() override
    {
        form.resize(500, 300);
        edit = new TKyEdit(&form);
        edit->setObjectName(QStringLiteral("edtValor"));
        edit->setGeometry(150, 100, 120, 24);
        other = new QLineEdit(&form);
        other->setGeometry(10, 250, 100, 24);
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        other->setFocus();
        QApplication::processEvents();
    }
    void enter() { edit->setFocus(Qt::TabFocusReason); }
    void leave()
    {
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents(); // errors reach the application's event after the focus change
    }

    // Members are destroyed in reverse order, so this one has to stay declared above the form.
    ErrorCatcher errors; // lives longer than the form
    QWidget form;
    // Owned by the form; a test that deletes it must not use this pointer afterwards.
    TKyEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(EditTest, IntegerEditRefusesLettersAndCommaAndTakesSignBackspaceAndEnter)
{
    edit->setDataType(dtInteger);
    enter();
    typeText(*edit, QStringLiteral("-1a2,3"));
    EXPECT_EQ(edit->Text(), QStringLiteral("-123"));
    sendKey(edit->Editor(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(edit->Text(), QStringLiteral("-12"));
    // Return carries a character that the filter lets through, and still nothing is added to the
    // text.
    sendKey(edit->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(edit->Text(), QStringLiteral("-12"));
    // Pasted or assigned text is not filtered.
    edit->setText(QStringLiteral("12a"));
    EXPECT_EQ(edit->Text(), QStringLiteral("12a"));
}

TEST_F(EditTest, KeypadDecimalKeyTypesAComma)
{
    edit->setDataType(dtFloat);
    enter();
    typeText(*edit, QStringLiteral("3"));
    // Both full stop keys send the same key code and text; only the keypad modifier tells them
    // apart.
    sendKey(edit->Editor(), Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
    typeText(*edit, QStringLiteral("5"));
    EXPECT_EQ(edit->Text(), QStringLiteral("3,5"));
    // The main keyboard's full stop is no decimal separator.
    sendKey(edit->Editor(), Qt::Key_Period, QStringLiteral("."));
    EXPECT_EQ(edit->Text(), QStringLiteral("3,5"));

    // The keypad rule holds for plain text as well, where a full stop would be allowed: "3,5"
    // becomes "3,5,".
    edit->setDataType(dtString);
    sendKey(edit->Editor(), Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
    EXPECT_EQ(edit->Text(), QStringLiteral("3,5,"));
}

TEST_F(EditTest, ValidCharsLimitTypingYetBackspaceWorks)
{
    edit->setValidChars(QStringLiteral("0123456789"));
    enter();
    typeText(*edit, QStringLiteral("1x2"));
    // The refused "x" leaves "12", so one Backspace gives "1".
    sendKey(edit->Editor(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(edit->Text(), QStringLiteral("1"));
}

TEST_F(EditTest, CharCaseAppliesToTypedAndAssignedText)
{
    edit->setCharCase(ecUpperCase);
    enter();
    typeText(*edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->Text(), QStringLiteral("AB"));
    edit->setText(QStringLiteral("são paulo"));
    EXPECT_EQ(edit->Text(), QStringLiteral("SÃO PAULO"));
}

TEST_F(EditTest, MoneyEditKeepsItsTextWhileTheDisplayUsesTheFormat)
{
    edit->setDataType(dtCurrency);
    edit->setDisplayFormat(QStringLiteral("#,##0.00"));
    enter();
    typeText(*edit, QStringLiteral("1234,5"));
    leave();
    // Leaving validates the edit, but the stored text stays free of thousands separators and added
    // zeros. The picture changes only what is shown, so code that needs the value reads Text and
    // not DisplayText.
    EXPECT_EQ(edit->Text(), QStringLiteral("1234,5"));
    EXPECT_EQ(edit->DisplayText(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(edit->Validated());
}

TEST_F(EditTest, LeavingRewritesTheTextInCanonicalForm)
{
    const struct {
        TKyDataType type;
        const char* typed;
        const char* left;
    } cases[] = {
        {dtInteger, "007", "7"},
        {dtShortTime, "0930", "09:30"},
        {dtTimeZone, "-3", "-03:00"},
        {dtDate, "01022024", "01/02/2024"},
    };
    for (const auto& c : cases) {
        // Emptied before the kind changes, so that the canonical text left by the previous row
        // does not mix with the new keys.
        edit->setText(QString());
        edit->setDataType(c.type);
        enter();
        typeText(*edit, QString::fromUtf8(c.typed));
        leave();
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.left)) << c.typed;
    }
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(EditTest, AFailedValidationOnLeavingReportsAndTakesTheFocusBack)
{
    edit->setDataType(dtShortTime);
    enter();
    typeText(*edit, QStringLiteral("930"));
    leave();
    // Stops the test here when nothing was reported, since the next line reads the first message.
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(errors.messages[0], QStringLiteral("'930' is not a valid time"));
    // The text is kept and wholly selected, so the user can type over it or correct it.
    EXPECT_EQ(QApplication::focusWidget(), edit->Editor());
    EXPECT_EQ(edit->Editor()->selectedText(), QStringLiteral("930"));
    EXPECT_EQ(edit->Text(), QStringLiteral("930"));
    EXPECT_FALSE(edit->Validated());

    // Without validation on exit the same text is left as typed, silently.
    edit->setValidateOnExit(false);
    leave();
    EXPECT_EQ(QApplication::focusWidget(), other);
    // Still the one message from the first attempt, so the second leave reported nothing.
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(edit->Text(), QStringLiteral("930"));
}

TEST_F(EditTest, AFailingValidationWithoutAHandlerShowsTheErrorBox)
{
    // With no handler installed the error ends in a message box. The responder answers it with
    // mrOk, so the test does not wait for a user, and records what was shown.
    ApplicationOnException = nullptr;
    KyMessageResponder answers{mrOk};
    edit->setRequired(true);
    edit->setLabelCaption(QStringLiteral("Origem"));
    enter();
    leave();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].type, mtError);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("O campo 'Origem' não pode ficar em branco"));
}

// A control's handler that found nothing ends in the information box, not the error box.
TEST_F(EditTest, AnEmptyResultOfAControlsHandlerShowsTheInformationBox)
{
    ApplicationOnException = nullptr;
    KyMessageResponder answers{mrOk};
    // Raised the same way as an error, from inside the validation; the kind of exception decides
    // which box appears.
    edit->OnValidate = [](QObject*) { RaiseInfo(QStringLiteral("Nenhum registro encontrado.")); };
    enter();
    typeText(*edit, QStringLiteral("1"));
    leave();
    QApplication::processEvents();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].type, mtInformation);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(EditTest, ValidateRefusesEmptyRequiredAndRunsTheFormsCheckLast)
{
    edit->setRequired(true);
    // Called directly, Validate throws to its caller instead of reporting to the application, so
    // errorOf can catch it.
    EXPECT_EQ(errorOf([&] { edit->Validate(); }), QStringLiteral("O campo não pode ficar em branco"));
    edit->setLabelCaption(QStringLiteral("Linha"));
    EXPECT_EQ(errorOf([&] { edit->Validate(); }), QStringLiteral("O campo 'Linha' não pode ficar em branco"));
    // The focus was on the other control at the start, so it was the failed Validate that moved
    // it.
    EXPECT_EQ(QApplication::focusWidget(), edit->Editor());

    // Trimming and zero fill stay done when the form's check refuses.
    edit->setRequired(false);
    // Moves the focus away again, so that the text selected further down is the work of the next
    // refusal.
    other->setFocus();
    edit->setStrZero(5);
    edit->setText(QStringLiteral(" 12 "));
    QString seen;
    QObject* sender = nullptr;
    // Reads the text while the check runs, which shows the order: " 12 " is trimmed to "12",
    // filled to "00012", and only then handed to the form.
    edit->OnValidate = [&](QObject* s) {
        sender = s;
        seen = edit->Text();
        throw Exception(QStringLiteral("Linha não cadastrada."));
    };
    EXPECT_EQ(errorOf([&] { edit->Validate(); }), QStringLiteral("Linha não cadastrada."));
    EXPECT_EQ(seen, QStringLiteral("00012"));
    EXPECT_EQ(sender, edit);
    EXPECT_EQ(edit->Text(), QStringLiteral("00012"));
    EXPECT_EQ(edit->Editor()->selectedText(), QStringLiteral("00012"));
    EXPECT_FALSE(edit->Validated());

    // A validated edit is not checked again until its text changes.
    int runs = 0;
    // The refusal above left the edit unvalidated, so the first Validate runs this handler and the
    // second finds nothing to do. Assigning "13" clears the validated state, which brings the
    // count to two.
    edit->OnValidate = [&](QObject*) { ++runs; };
    edit->Validate();
    edit->Validate();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(edit->Validated());
    edit->setText(QStringLiteral("13"));
    EXPECT_FALSE(edit->Validated());
    edit->Validate();
    EXPECT_EQ(runs, 2);
}

TEST_F(EditTest, TypedAccessors)
{
    // Empty text reads as zero or as no date. A time zone has no such empty value, so its accessor
    // throws.
    EXPECT_EQ(edit->AsInteger(), 0);
    EXPECT_EQ(edit->AsCurrency(), Currency());
    EXPECT_EQ(edit->AsDate(), TDateTime());
    EXPECT_TRUE(edit->IsNull());
    EXPECT_EQ(errorOf([&] { (void)edit->AsTimeZone(); }), QStringLiteral("'' não é um fuso horário válido."));

    edit->setText(QStringLiteral("007"));
    EXPECT_EQ(edit->AsInteger(), 7);
    // Currency holds four decimals as a whole number: 12,34565 is 123456.5 in those units and
    // rounds up to 123457. The float accessor reads the same text with all its decimals.
    edit->setText(QStringLiteral("12,34565"));
    EXPECT_EQ(edit->AsCurrency(), Currency::fromRaw(123457));
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 12.34565);
    edit->setText(QStringLiteral("12a"));
    EXPECT_EQ(errorOf([&] { (void)edit->AsInteger(); }), QStringLiteral("'12a' não é um valor inteiro válido"));

    // One text read in two ways: the short time drops the 45 seconds.
    edit->setText(QStringLiteral("093045"));
    EXPECT_EQ(edit->AsTime(), TDateTime::fromTime(9, 30, 45));
    EXPECT_EQ(edit->AsShortTime(), TDateTime::fromTime(9, 30));

    // A raw value of 12345000 divided by 10000 is 1234.5, written without zeros at the end.
    edit->setAsCurrency(Currency::fromRaw(12345000));
    EXPECT_EQ(edit->Text(), QStringLiteral("1234,5"));
    edit->setAsFloat(-0.25);
    EXPECT_EQ(edit->Text(), QStringLiteral("-0,25"));
    edit->setAsDate(TDateTime::fromDate(2024, 2, 29));
    EXPECT_EQ(edit->Text(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(edit->AsDate(), TDateTime::fromDate(2024, 2, 29));
    edit->setAsDateTime(TDateTime::fromDateTime(2024, 2, 29, 7, 5, 9));
    EXPECT_EQ(edit->Text(), QStringLiteral("29/02/2024 07:05:09"));
    EXPECT_EQ(edit->AsDateTime(), TDateTime::fromDateTime(2024, 2, 29, 7, 5, 9));
    edit->setAsTime(TDateTime::fromTime(7, 5, 9));
    EXPECT_EQ(edit->Text(), QStringLiteral("07:05:09"));
    edit->setAsShortTime(TDateTime::fromTime(7, 5, 9));
    EXPECT_EQ(edit->Text(), QStringLiteral("07:05"));
    // The zone is counted in minutes: -150 is 2 hours and 30 minutes with a minus sign, and
    // reading the text gives the same number back.
    edit->setAsTimeZone(-150);
    EXPECT_EQ(edit->Text(), QStringLiteral("-02:30"));
    EXPECT_EQ(edit->AsTimeZone(), -150);
    edit->setAsInteger(-42);
    EXPECT_EQ(edit->AsString(), QStringLiteral("-42"));
}

TEST_F(EditTest, DataTypeSetsTheAlignment)
{
    EXPECT_EQ(edit->Alignment(), TAlignment::Left);
    edit->setDataType(dtFloat);
    EXPECT_EQ(edit->Alignment(), TAlignment::Right);
    edit->setAlignment(TAlignment::Center);
    EXPECT_EQ(edit->Alignment(), TAlignment::Center);
    // Setting the kind replaces an alignment chosen by hand, so a caller that wants its own must
    // set it after the kind.
    edit->setDataType(dtDate);
    EXPECT_EQ(edit->Alignment(), TAlignment::Left);
}

TEST_F(EditTest, ColoursFollowEnabledAndReadOnly)
{
    EXPECT_EQ(edit->EnabledColor(), clWindow());
    EXPECT_EQ(edit->DisabledColor(), clBtnFace());
    EXPECT_EQ(edit->Color(), clWindow());
    edit->setReadOnly(true);
    EXPECT_EQ(edit->Color(), edit->DisabledColor());
    // The inner editor paints the background, so its palette has to follow and not only the Color
    // property.
    EXPECT_EQ(edit->Editor()->palette().color(QPalette::Base), edit->DisabledColor());
    edit->setReadOnly(false);
    EXPECT_EQ(edit->Color(), edit->EnabledColor());
    edit->setEnabledColor(QColor(Qt::yellow));
    EXPECT_EQ(edit->Editor()->palette().color(QPalette::Base), QColor(Qt::yellow));
    edit->setEnabled(false);
    EXPECT_EQ(edit->Color(), edit->DisabledColor());
    form.setEnabled(true);
    edit->setEnabled(true);
    // The yellow set earlier survives being disabled and enabled again.
    EXPECT_EQ(edit->Color(), QColor(Qt::yellow));
    edit->setDisabledColor(QColor(Qt::gray));
    edit->setReadOnly(true);
    EXPECT_EQ(edit->Editor()->palette().color(QPalette::Base), QColor(Qt::gray));
}

TEST_F(EditTest, LabelSitsAtItsPositionAndFollowsTheEdit)
{
    // The label is a child of the form and not of the edit, so the positions of both can be
    // compared directly. Its buddy is the inner editor, the widget that takes the focus for a
    // shortcut such as the one in "&Valor".
    QLabel* label = edit->Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), &form);
    EXPECT_EQ(label->buddy(), edit->Editor());
    edit->setLabelCaption(QStringLiteral("&Valor"));
    EXPECT_TRUE(label->isVisible());
    // Default: left of the edit, 3 pixels away, centred vertically.
    EXPECT_EQ(edit->LabelPos(), poLeftCenter);
    // QRect's right() and bottom() give the last pixel inside, hence the added 1. With the edit at
    // x 150 and a gap of 3, the label's last column is 146.
    EXPECT_EQ(label->geometry().right() + 1 + 3, edit->x());
    EXPECT_EQ(label->y(), edit->y() + (edit->height() - label->height()) / 2);

    edit->setLabelPos(poTopLeft);
    EXPECT_EQ(label->geometry().bottom() + 1 + 3, edit->y());
    EXPECT_EQ(label->x(), edit->x());

    edit->move(200, 150);
    EXPECT_EQ(label->geometry().bottom() + 1 + 3, 150);
    EXPECT_EQ(label->x(), 200);

    edit->setLabelPos(poBottomRight);
    // Changing the gap moves the label at once, without the edit having to move.
    edit->setLabelSpace(6);
    EXPECT_EQ(label->y(), edit->geometry().bottom() + 1 + 6);
    EXPECT_EQ(label->geometry().right(), edit->geometry().right());

    // A bigger font re-measures the label.
    const int width = label->width();
    QFont f = label->font();
    f.setPixelSize(40);
    label->setFont(f);
    // The right edges stay aligned, so the label grows to the left.
    EXPECT_GT(label->width(), width);
    EXPECT_EQ(label->geometry().right(), edit->geometry().right());

    // Fixed width, then self-sizing again.
    edit->setLabelWidth(200);
    EXPECT_EQ(edit->LabelWidth(), 200);
    EXPECT_EQ(label->width(), 200);
    // Zero stands for no fixed width: the label goes back to its size hint.
    edit->setLabelWidth(0);
    EXPECT_EQ(edit->LabelWidth(), 0);
    EXPECT_EQ(label->width(), label->sizeHint().width());
}

TEST_F(EditTest, LabelVisibilityFollowsTheEditAndLabelVisible)
{
    edit->setLabelCaption(QStringLiteral("Valor"));
    QLabel* label = edit->Label();
    edit->setLabelVisible(false);
    EXPECT_FALSE(label->isVisible());
    // An invisible label is also taken off the form. Showing it again has to give it back its
    // parent and its place beside the edit.
    EXPECT_EQ(label->parentWidget(), nullptr);
    edit->setLabelVisible(true);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->parentWidget(), &form);
    EXPECT_EQ(label->geometry().right() + 1 + 3, edit->x());

    edit->hide();
    EXPECT_FALSE(label->isVisible());
    edit->show();
    EXPECT_TRUE(label->isVisible());

    QWidget panel(&form);
    panel.setGeometry(0, 0, 400, 200);
    panel.show();
    // Qt hides a widget when its parent changes, so the edit must be shown again before its label
    // can be visible.
    edit->setParent(&panel);
    edit->show();
    EXPECT_EQ(label->parentWidget(), &panel);
    EXPECT_TRUE(label->isVisible());
    // A panel deletes its children, so an edit left inside would be destroyed with it at the end
    // of the test.
    edit->setParent(&form); // before the panel goes
}

TEST(EditLabel, EditBuiltWithoutParentTakesItsLabelAlongWhenPlaced)
{
    QWidget form;
    // QPointer becomes null when its object is deleted, so it can be asked about the label after
    // the edit is gone.
    QPointer<QLabel> label;
    {
        auto* edit = new TKyEdit;
        edit->setLabelCaption(QStringLiteral("Nome"));
        label = edit->Label();
        EXPECT_EQ(label->parentWidget(), nullptr);
        EXPECT_FALSE(label->isVisible());
        edit->setParent(&form);
        EXPECT_EQ(label->parentWidget(), &form);
        edit->move(100, 10);
        form.show();
        EXPECT_TRUE(label->isVisible());
        // Deleted while the form still exists, so it is the edit and not the form that takes the
        // label away.
        delete edit;
    }
    EXPECT_TRUE(label.isNull()) << "the label goes with its edit";
}

TEST_F(EditTest, LinkedControlsSitBesideTheEditAndFollowIt)
{
    auto* name = new QLineEdit(&form);
    name->resize(150, 20);
    auto* button = new QPushButton(&form);
    button->resize(30, 40);
    // Add places the control at once with the default position and gap, before any property of the
    // item is set.
    TKyLinkControl& first = edit->LinkControls().Add(name);
    EXPECT_EQ(first.Position(), poRightCenter);
    EXPECT_EQ(first.Space(), 5);
    EXPECT_FALSE(first.AutoSize());
    EXPECT_EQ(name->x(), edit->geometry().right() + 1 + 5);
    EXPECT_EQ(name->y(), edit->y() + (edit->height() - 20) / 2);

    // Here the item is set up while it has no control, and setControl then does the placing. Below
    // the edit, automatic size means taking its width.
    TKyLinkControl& second = edit->LinkControls().Add();
    second.setPosition(poBottomLeft);
    second.setAutoSize(true);
    second.setControl(button);
    EXPECT_EQ(button->width(), edit->width());
    EXPECT_EQ(button->y(), edit->geometry().bottom() + 1 + 5);

    edit->move(60, 40);
    EXPECT_EQ(name->x(), 60 + edit->width() + 5);
    // With a height of 24 the button lands at y 40 + 24 + 5 = 69.
    EXPECT_EQ(button->pos(), QPoint(60, 40 + edit->height() + 5));
    edit->resize(80, edit->height());
    EXPECT_EQ(name->x(), 60 + 80 + 5);
    EXPECT_EQ(button->width(), 80);

    // Assigning copies the items and places them beside the new master.
    TKyEdit another(&form);
    another.setGeometry(300, 200, 50, 24);
    // Both lists now refer to the same two widgets, and whichever edit placed them last decides
    // where they are.
    another.setLinkControls(edit->LinkControls());
    EXPECT_EQ(another.LinkControls().Count(), 2);
    EXPECT_EQ(name->x(), 300 + 50 + 5);

    delete name;
    EXPECT_EQ(edit->LinkControls().Count(), 2);
    // The item stays with a null control, so the items after it keep their index.
    EXPECT_EQ(edit->LinkControls().Items(0).Control(), nullptr);
    edit->move(10, 10); // a dropped control is not touched
    EXPECT_EQ(button->pos(), QPoint(10, 10 + edit->height() + 5));
}

TEST(PlaceControlRule, EveryPosition)
{
    QWidget form;
    QWidget master(&form);
    master.setGeometry(100, 100, 81, 21);
    QWidget placed(&form);
    // The master covers x 100 to 180 and y 100 to 120, the placed control is 30 by 10 and the gap
    // is 4. To the right that gives 100 + 81 + 4 = 185, above it 100 - 4 - 10 = 86, and centred
    // vertically 100 + 11 / 2 = 105 in whole numbers.
    const struct {
        TKyPosition pos;
        int left, top;
    } cases[] = {
        {poLeftTop, 100 - 4 - 30, 100}, {poLeftCenter, 66, 100 + (21 - 10) / 2},
        {poLeftBottom, 66, 111},        {poRightTop, 185, 100},
        {poRightCenter, 185, 105},      {poRightBottom, 185, 111},
        {poTopLeft, 100, 86},           {poTopCenter, 100 + (81 - 30) / 2, 86},
        {poTopRight, 151, 86},          {poBottomLeft, 100, 125},
        {poBottomCenter, 125, 125},     {poBottomRight, 151, 125},
    };
    for (const auto& c : cases) {
        placed.setGeometry(0, 0, 30, 10);
        PlaceControl(&master, &placed, c.pos, false, 4);
        EXPECT_EQ(placed.pos(), QPoint(c.left, c.top)) << int(c.pos);
    }
    // A placed control wider than the master centres with truncation toward zero.
    placed.resize(90, 10);
    PlaceControl(&master, &placed, poTopCenter, false, 0);
    // -9 / 2 is -4 in C++, so x is 96; rounding down would give 95.
    EXPECT_EQ(placed.x(), 100 + (81 - 90) / 2);
    // At the side, automatic size takes the master's height of 21 and leaves the width at 90.
    PlaceControl(&master, &placed, poLeftTop, true, 0);
    EXPECT_EQ(placed.size(), QSize(90, 21));
    // Either control may be null, and the call then has to return without touching the other.
    PlaceControl(nullptr, &placed, poLeftTop, true, 0);
    PlaceControl(&master, nullptr, poLeftTop, true, 0);
}

TEST_F(EditTest, DestroyingAFocusedEditDoesNotValidateIt)
{
    // Required and empty, the edit would report an error if losing the focus through its
    // destruction validated it.
    edit->setRequired(true);
    enter();
    delete edit;
    edit = nullptr;
    // Errors arrive through the event queue, so it is emptied before the list of messages is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(errors.messages.isEmpty());
}
