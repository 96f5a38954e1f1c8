/*
 * Asks for one typed value in a small window and converts it between its text and a string,
 * integer, decimal, money amount, date, duration or time-zone offset. Execute builds the window,
 * which calls back into the dialog's virtual hooks: DoShow fills the box, DoKeyPress filters
 * typing, DoEditExit tidies the text and DoCloseQuery accepts or refuses it. Dialogs with limits
 * share a template, so each supplies its conversions and refusal messages. A refusal leaves
 * DoCloseQuery as an exception, before the value is stored. The static ClassExecute functions
 * change the caller's variable on OK and leave it alone otherwise.
 */
#include "KyEditDlg.h"

#include "Currency.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDateTime.h"
#include "KyInputDlgForm.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include <limits>

QString NormalizedDateText(const QString& text)
{
    // An emptied date box stays empty; the date reader is not asked to complete it.
    if (text.isEmpty())
        return text;
    try {
        return DateToStr(TextToDate(text));
    } catch (const Exception&) {
        return text;
    }
}

// ---- TKyCustomEditDlg ----

TKyCustomEditDlg::TKyCustomEditDlg(QObject* owner) : TKyCustomEditDlg(owner, QString(), 100) {}

TKyCustomEditDlg::TKyCustomEditDlg(QObject* owner, const QString& title, int editWidth)
    : QObject(owner), FTitle(title), FEditWidth(editWidth)
{
}

TKyCustomEditDlg::~TKyCustomEditDlg() = default;

// The window of one Execute: it owns the box and the buttons, and hands the dialog's hooks what the
// user does in the box.
class TKyCustomEditDlg::Window : public KyInputDlgForm {
public:
    explicit Window(TKyCustomEditDlg& dlg);

    TKyEdit* edit = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKyCustomEditDlg& m_dlg;
};

// Lays the parts out from the measured label, box and buttons. The hooks find the box through
// FWindow, which Execute sets after this constructor returns, so they are stored here and not
// called.
TKyCustomEditDlg::Window::Window(TKyCustomEditDlg& dlg) : m_dlg(dlg)
{
    setWindowTitle(dlg.FTitle);

    // The box checks nothing of its own: trimming, the required test and the reading belong to
    // the dialog's OK.
    edit = new TKyEdit(this);
    edit->setTrimText(false);
    edit->setValidateOnExit(false);
    edit->setLabelSpace(5);
    edit->setLabelCaption(dlg.FCaption);
    edit->setLabelVisible(!dlg.FCaption.isEmpty());
    edit->setPasswordChar(dlg.FPasswordChar);
    edit->resize(dlg.FEditWidth > 0 ? dlg.FEditWidth : edit->sizeHint().width(), edit->sizeHint().height());
    QLabel* label = edit->Label();
    // Without a caption the label takes no room, whatever width the hidden label has, and the box
    // starts at x = 15.
    const int labelWidth = dlg.FCaption.isEmpty() || !label ? 0 : label->width();
    edit->move(10 + labelWidth + 5, 10);

    ok = addOkButton();
    cancel = addCancelButton();
    const int buttonTop = edit->y() + edit->height() + 10;
    // Both 25s are the margins of 10 at each side plus a gap of 5. The wider row wins: with no
    // label, a box of 100 and two buttons of 75, the rows need 125 and 175, so the window is 175
    // wide and the box is stretched below to 150. When the box row wins, the box keeps exactly its
    // requested width.
    const int clientWidth = std::max(ok->width() + cancel->width() + 25, labelWidth + edit->width() + 25);
    const int clientHeight = buttonTop + ok->height() + 10;
    setClientSize(clientWidth, clientHeight);
    // The box reaches 10 pixels from the right edge; Cancel ends there, OK 5 pixels left of it.
    edit->resize(clientWidth - 10 - edit->x(), edit->height());
    cancel->move(clientWidth - 10 - cancel->width(), buttonTop);
    ok->move(cancel->x() - 5 - ok->width(), buttonTop);
    setTabOrder(edit, ok);
    setTabOrder(ok, cancel);

    // The filter sits on the inner editor, because that is the widget that takes the keys, and
    // eventFilter compares against the same object.
    edit->Editor()->installEventFilter(this);
    KyOnFocusLeave(edit->Editor(), [&dlg] {
        try {
            dlg.DoEditExit();
        } catch (const Exception&) {
            // Leaving the box only tidies what reads; OK reports what does not.
        }
    });
    onShow = [&dlg] { dlg.DoShow(); };
    onCloseQuery = [&dlg] { dlg.DoCloseQuery(); };
}

// Offers each typed character to DoKeyPress before the editor sees it. There are three outcomes: a
// null character swallows the key, a changed one is inserted in its place, and an unchanged one
// goes on to the editor as the original event.
bool TKyCustomEditDlg::Window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == edit->Editor()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only typed characters: printable ones and backspace. Enter, Esc and Tab keep their
        // dialog meaning.
        if (text.size() == 1 && (text[0] >= QLatin1Char(' ') || text[0] == QLatin1Char('\b'))) {
            QChar ch = text[0];
            m_dlg.DoKeyPress(ch);
            if (ch.isNull())
                return true;
            if (ch != text[0]) {
                // The original event still carries the old character, so the replacement is
                // inserted by hand and the event stops here.
                edit->Editor()->insert(QString(ch));
                return true;
            }
        }
    }
    return KyInputDlgForm::eventFilter(watched, event);
}

KyInputDlgForm* TKyCustomEditDlg::Form() const
{
    return FWindow;
}

TKyEdit* TKyCustomEditDlg::Edit() const
{
    // Null outside Execute; EditText, SetEditText and FocusEdit rely on this to do nothing then.
    return FWindow ? FWindow->edit : nullptr;
}

QLabel* TKyCustomEditDlg::Label() const
{
    return FWindow ? FWindow->edit->Label() : nullptr;
}

QPushButton* TKyCustomEditDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyCustomEditDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyCustomEditDlg::Execute()
{
    Window window(*this);
    // Declared after the window, so it is undone first: FWindow is already restored while the
    // window is being destroyed, and a late focus change finds no half-destroyed box. It is also
    // restored when an exception leaves Execute, and a nested Execute gives back the outer window.
    const QScopedValueRollback running(FWindow, &window);
    return window.execute() == mrOk;
}

void TKyCustomEditDlg::DoEditExit() {}

void TKyCustomEditDlg::DoKeyPress(QChar& Key)
{
    Q_UNUSED(Key);
}

void TKyCustomEditDlg::DoShow()
{
    if (FIsNull)
        SetEditText(QString());
    if (TKyEdit* edit = Edit())
        edit->setFocus(Qt::OtherFocusReason);
}

// The order matters: trimming comes first, so a text of blanks counts as empty for the required
// test. FIsNull is written last and keeps its old value when the text is refused. Overrides call
// this before they read the text.
void TKyCustomEditDlg::DoCloseQuery()
{
    if (FTrimText)
        SetEditText(EditText().trimmed());
    if (FRequired && EditText().isEmpty())
        RaiseEditError(QStringLiteral("Não é permitido deixar em branco."));
    FIsNull = EditText().isEmpty();
}

QString TKyCustomEditDlg::EditText() const
{
    const TKyEdit* edit = Edit();
    return edit ? edit->Text() : QString();
}

void TKyCustomEditDlg::SetEditText(const QString& text)
{
    TKyEdit* edit = Edit();
    // An equal text is not written again, which leaves the box untouched when tidying changes
    // nothing.
    if (edit && edit->Text() != text)
        edit->setText(text);
}

void TKyCustomEditDlg::FocusEdit()
{
    TKyEdit* edit = Edit();
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->SelectAll();
}

void TKyCustomEditDlg::RaiseEditError(const QString& msg)
{
    // The focus moves first, because RaiseError does not return.
    FocusEdit();
    RaiseError(msg);
}

// Discards by setting the null character that the window's eventFilter looks for. A minus sign is
// discarded too, so a dialog using this filter takes no typed negative number.
void TKyCustomEditDlg::KeepDigits(QChar& Key)
{
    if (Key != QLatin1Char('\b') && (Key < QLatin1Char('0') || Key > QLatin1Char('9')))
        Key = QChar();
}

// ---- TKyEditDlg ----

TKyEditDlg::TKyEditDlg(QObject* owner) : TKyCustomEditDlg(owner, QStringLiteral("Texto"), 100) {}

bool TKyEditDlg::ClassExecute(const QString& ATitle, const QString& ACaption, QString& AValue)
{
    TKyEditDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setCaption(ACaption);
    dlg.setValue(AValue);
    if (!dlg.Execute())
        return false;
    AValue = dlg.Value();
    return true;
}

void TKyEditDlg::DoKeyPress(QChar& Key)
{
    if (FOnlyNumbers)
        KeepDigits(Key);
}

void TKyEditDlg::DoShow()
{
    TKyCustomEditDlg::DoShow();
    if (TKyEdit* edit = Edit()) {
        edit->setCharCase(FCharCase);
        if (FMaxLength > 0)
            edit->setMaxLength(FMaxLength);
        SetEditText(FValue);
    }
}

void TKyEditDlg::DoCloseQuery()
{
    // Runs first so that the value stored is the trimmed text; if it raises, FValue keeps its
    // previous content.
    TKyCustomEditDlg::DoCloseQuery();
    FValue = EditText();
}

// ---- TKyRangeEditDlg ----

template <typename T> void TKyRangeEditDlg<T>::DoShow()
{
    // The value is written before the base hook runs, because that hook empties the box when
    // FIsNull is set. In the opposite order the value would reappear in a box meant to be blank.
    SetEditText(ValueToText(FValue));
    TKyCustomEditDlg::DoShow();
}

// Rewrites the text in its standard form by converting it to a value and back. A text that does
// not read raises out of here and is caught by the window's focus handler, so it stays as typed.
// The limits are not tested until OK.
template <typename T> void TKyRangeEditDlg<T>::DoEditExit()
{
    const QString text = EditText();
    if (!text.isEmpty())
        SetEditText(ValueToText(TextToValue(text)));
}

template <typename T> void TKyRangeEditDlg<T>::DoCloseQuery()
{
    TKyCustomEditDlg::DoCloseQuery();
    const QString text = EditText();
    // Reached with an empty text only when Required is off. Value then keeps what it held before,
    // so a caller must look at IsNull to tell an empty answer from a typed one.
    if (text.isEmpty())
        return;
    // Conversion errors and limit refusals share one handler, which selects the text and passes
    // the exception on to keep the window open. The base checks stay outside, since RaiseEditError
    // has already set the focus.
    try {
        const T value = TextToValue(text);
        // Limits are inclusive: with a minimum of 10, 9 is refused and 10 is accepted.
        if (FCheckMin && value < FMinValue)
            RaiseError(MinMessage());
        if (FCheckMax && value > FMaxValue)
            RaiseError(MaxMessage());
        FValue = value;
    } catch (const Exception&) {
        FocusEdit();
        throw;
    }
}

// The template's hooks are defined in this source file, so each value type must be instantiated
// here and declared extern in the header. A new type without its line here would fail to link.
template class TKyRangeEditDlg<int>;
template class TKyRangeEditDlg<double>;
template class TKyRangeEditDlg<TDateTime>;

// ---- TKyIntDlg ----

TKyIntDlg::TKyIntDlg(QObject* owner) : TKyRangeEditDlg<int>(owner, QStringLiteral("Valor"), 60, 0) {}

QString TKyIntDlg::ValueToText(int value) const
{
    return QString::number(value);
}

int TKyIntDlg::TextToValue(const QString& text) const
{
    return StrToInt(text);
}

QString TKyIntDlg::MinMessage() const
{
    return Format(QStringLiteral("Não é permitido valor menor que %d"), {MinValue()});
}

QString TKyIntDlg::MaxMessage() const
{
    return Format(QStringLiteral("Não é permitido valor maior que %d"), {MaxValue()});
}

void TKyIntDlg::DoEditExit()
{
    // A typed number in the general number format ("1,50" becomes "1,5"); OK then decides
    // whether it is an integer.
    const QString text = EditText();
    if (!text.isEmpty())
        SetEditText(FloatToStr(StrToFloat(text)));
}

void TKyIntDlg::DoKeyPress(QChar& Key)
{
    // With OnlyNumbers off every character passes, so a minus sign can be typed and the reading on
    // OK decides.
    if (FOnlyNumbers)
        KeepDigits(Key);
}

namespace {

// Takes the starting number in value and overwrites it only on OK. The one check flag switches
// both limits together.
bool runIntDlg(const QString& title, const QString& caption, int minValue, int maxValue, bool check, int& value)
{
    TKyIntDlg dlg;
    dlg.setTitle(title);
    dlg.setCaption(caption);
    dlg.setMinValue(minValue);
    dlg.setMaxValue(maxValue);
    dlg.setCheckMin(check);
    dlg.setCheckMax(check);
    dlg.setValue(value);
    if (!dlg.Execute())
        return false;
    value = dlg.Value();
    return true;
}

constexpr int kWordMax = std::numeric_limits<std::uint16_t>::max();

} // namespace

bool TKyIntDlg::ClassExecute(const QString& ATitle, const QString& ACaption, int& AValue)
{
    // The limits are those of int itself, so they refuse nothing that StrToInt can return.
    return runIntDlg(ATitle, ACaption, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true, AValue);
}

bool TKyIntDlg::ClassExecute(const QString& ATitle, const QString& ACaption, std::uint16_t& AValue)
{
    // The dialog works on a full int, so a typed 70000 is refused with a message; narrowed first,
    // it would have become 4464.
    int value = AValue;
    if (!runIntDlg(ATitle, ACaption, 0, kWordMax, true, value))
        return false;
    AValue = std::uint16_t(value);
    return true;
}

bool TKyIntDlg::ClassExecute(const QString& ATitle, const QString& ACaption, int AMinValue, int AMaxValue, int& AValue)
{
    // Equal limits mean no limits: 5 and 5 accepts every integer, not just 5. A minimum above the
    // maximum is checked as given and refuses every number.
    return runIntDlg(ATitle, ACaption, AMinValue, AMaxValue, AMinValue != AMaxValue, AValue);
}

bool TKyIntDlg::ClassExecute(const QString& ATitle, const QString& ACaption, std::uint16_t AMinValue,
                             std::uint16_t AMaxValue, std::uint16_t& AValue)
{
    // Without limits of its own the value must still fit 16 bits: it would wrap otherwise.
    const bool own = AMinValue != AMaxValue;
    int value = AValue;
    if (!runIntDlg(ATitle, ACaption, own ? AMinValue : 0, own ? AMaxValue : kWordMax, true, value))
        return false;
    AValue = std::uint16_t(value);
    return true;
}

// ---- TKyFloatDlg ----

TKyFloatDlg::TKyFloatDlg(QObject* owner) : TKyRangeEditDlg<double>(owner, QStringLiteral("Valor"), 80, 0.0) {}

QString TKyFloatDlg::ValueToText(double value) const
{
    return FloatToStr(value);
}

double TKyFloatDlg::TextToValue(const QString& text) const
{
    return StrToFloat(text);
}

QString TKyFloatDlg::MinMessage() const
{
    return Format(QStringLiteral("Não é permitido valor menor que %g"), {MinValue()});
}

QString TKyFloatDlg::MaxMessage() const
{
    return Format(QStringLiteral("Não é permitido valor maior que %g"), {MaxValue()});
}

void TKyFloatDlg::DoKeyPress(QChar& Key)
{
    // The separator is read from the format settings at each key, the same settings family the
    // number texts follow. Repeated separators are not stopped here; the conversion has to deal
    // with them.
    if (Key != formatSettings().decimalSeparator)
        KeepDigits(Key);
}

namespace {

bool runFloatDlg(const QString& title, const QString& caption, double minValue, double maxValue, bool check,
                 double& value)
{
    TKyFloatDlg dlg;
    dlg.setTitle(title);
    dlg.setCaption(caption);
    dlg.setMinValue(minValue);
    dlg.setMaxValue(maxValue);
    dlg.setCheckMin(check);
    dlg.setCheckMax(check);
    dlg.setValue(value);
    if (!dlg.Execute())
        return false;
    value = dlg.Value();
    return true;
}

// Money and the dialog's number meet through their texts, so no binary fraction reaches the money.
double currToFloat(Currency value)
{
    return StrToFloat(CurrToStr(value));
}

Currency floatToCurr(double value)
{
    // The double nearest to 0.1 is slightly more than 0.1, but its text is the short decimal form,
    // so the money receives exactly 0.1.
    return StrToCurr(FloatToStr(value));
}

} // namespace

bool TKyFloatDlg::ClassExecute(const QString& ATitle, const QString& ACaption, double& AValue)
{
    // The zeros are placeholders, ignored because the check flag is false.
    return runFloatDlg(ATitle, ACaption, 0, 0, false, AValue);
}

bool TKyFloatDlg::ClassExecute(const QString& ATitle, const QString& ACaption, Currency& AValue)
{
    double value = currToFloat(AValue);
    if (!runFloatDlg(ATitle, ACaption, 0, 0, false, value))
        return false;
    AValue = floatToCurr(value);
    return true;
}

bool TKyFloatDlg::ClassExecute(const QString& ATitle, const QString& ACaption, double AMinValue, double AMaxValue,
                               double& AValue)
{
    return runFloatDlg(ATitle, ACaption, AMinValue, AMaxValue, AMinValue != AMaxValue, AValue);
}

bool TKyFloatDlg::ClassExecute(const QString& ATitle, const QString& ACaption, Currency AMinValue, Currency AMaxValue,
                               Currency& AValue)
{
    double value = currToFloat(AValue);
    // The limits are compared as money, before conversion, so whether they apply is decided on
    // exact amounts.
    if (!runFloatDlg(ATitle, ACaption, currToFloat(AMinValue), currToFloat(AMaxValue), AMinValue != AMaxValue, value))
        return false;
    AValue = floatToCurr(value);
    return true;
}

// ---- TKyDateDlg ----

TKyDateDlg::TKyDateDlg(QObject* owner)
    : TKyRangeEditDlg<TDateTime>(owner, QStringLiteral("Data"), 100, TDateTime::today())
{
}

QString TKyDateDlg::ValueToText(TDateTime value) const
{
    // Only the date is written, so a time of day in Value is not shown and is lost once OK reads
    // the text back.
    return DateToStr(value);
}

TDateTime TKyDateDlg::TextToValue(const QString& text) const
{
    return TextToDate(text);
}

QString TKyDateDlg::MinMessage() const
{
    return Format(QStringLiteral("Não é permitida data menor que %s"), {DateToStr(MinValue())});
}

QString TKyDateDlg::MaxMessage() const
{
    return Format(QStringLiteral("Não é permitida data maior que %s"), {DateToStr(MaxValue())});
}

bool TKyDateDlg::ClassExecute(const QString& ATitle, const QString& ACaption, TDateTime& AValue)
{
    TKyDateDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setCaption(ACaption);
    dlg.setValue(AValue);
    if (!dlg.Execute())
        return false;
    AValue = dlg.Value();
    return true;
}

// ---- TKyMinuteDlg ----

TKyMinuteDlg::TKyMinuteDlg(QObject* owner) : TKyRangeEditDlg<int>(owner, QStringLiteral("Hora"), 100, 0) {}

// DoKeyPress is not overridden here, so the colon and the minus sign can be typed; a text that is
// not a duration is refused when OK reads it.
QString TKyMinuteDlg::ValueToText(int value) const
{
    return MinutesToText(value);
}

int TKyMinuteDlg::TextToValue(const QString& text) const
{
    return TextToMinutes(text);
}

QString TKyMinuteDlg::MinMessage() const
{
    return Format(QStringLiteral("Não é permitido tempo menor que %s"), {MinutesToText(MinValue())});
}

QString TKyMinuteDlg::MaxMessage() const
{
    return Format(QStringLiteral("Não é permitido tempo maior que %s"), {MinutesToText(MaxValue())});
}

// Sets no limits, so both checks stay off and the limit messages serve callers that build the
// dialog themselves.
bool TKyMinuteDlg::ClassExecute(const QString& ATitle, const QString& ACaption, int& AValue)
{
    TKyMinuteDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setCaption(ACaption);
    dlg.setValue(AValue);
    if (!dlg.Execute())
        return false;
    AValue = dlg.Value();
    return true;
}

// ---- TKyTimeZoneDlg ----

TKyTimeZoneDlg::TKyTimeZoneDlg(QObject* owner) : TKyRangeEditDlg<int>(owner, QStringLiteral("Fuso horário"), 100, 0) {}

// The value is in minutes, so an offset of -180 is the one written "-03:00".
QString TKyTimeZoneDlg::ValueToText(int value) const
{
    return TimeZoneToText(value);
}

int TKyTimeZoneDlg::TextToValue(const QString& text) const
{
    return TextToTimeZone(text);
}

QString TKyTimeZoneDlg::MinMessage() const
{
    return Format(QStringLiteral("Não é permitido fuso horário menor que %s"), {TimeZoneToText(MinValue())});
}

QString TKyTimeZoneDlg::MaxMessage() const
{
    return Format(QStringLiteral("Não é permitida fuso horário maior que %s"), {TimeZoneToText(MaxValue())});
}

bool TKyTimeZoneDlg::ClassExecute(const QString& ATitle, const QString& ACaption, int& AValue)
{
    TKyTimeZoneDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setCaption(ACaption);
    dlg.setValue(AValue);
    if (!dlg.Execute())
        return false;
    AValue = dlg.Value();
    return true;
}
