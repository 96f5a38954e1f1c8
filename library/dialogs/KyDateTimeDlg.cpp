/*
 * Asks for a date and a time in two boxes and joins them into one TDateTime. Texts are tidied when
 * a box loses focus and again at closing, where they are parsed, added up and compared with the
 * optional limits; a failed check raises before the value is stored. Execute takes the value over
 * only after mrOk, so otherwise FValue and the variables given to ClassExecute stay as they were.
 * Until a value is set, the dialog holds the moment it was constructed.
 */
#include "KyDateTimeDlg.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDateTime.h"
#include "KyEditDlg.h"
#include "KyInputDlgForm.h"
#include "KyMask.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include <optional>

namespace {

// The typed part of the time box: the mask's blanks left out, and the separator too when no
// minute follows it.
QString typedTime(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    const QChar sep = formatSettings().timeSeparator;
    // With ":" as the separator, "14:  " becomes "14" and an untouched "  :  " becomes empty,
    // while "14:30" keeps its separator.
    if (t.endsWith(sep) && t.count(sep) == 1)
        t.chop(1);
    return t;
}

// Accepts ASCII digits only and is false for an empty text, so an empty time box is not turned
// into midnight by NormalizedTimeText.
bool isDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

} // namespace

TKyDateTimeDlg::TKyDateTimeDlg(QObject* owner)
    : QObject(owner), FTitle(QStringLiteral("Data e hora")), FDateCaption(QStringLiteral("Data")),
      FTimeCaption(QStringLiteral("Hora")), FValue(TDateTime::now())
{
}

TKyDateTimeDlg::~TKyDateTimeDlg() = default;

// Completes a time typed as bare digits: one or two are hours, four are hours and minutes, and six
// lose their seconds. So "9" is read as 9:00, and "1430" and "143045" both as 14:30. Three or five
// digits, or a text that still holds a separator, come back unchanged.
QString TKyDateTimeDlg::NormalizedTimeText(const QString& text)
{
    const QString t = typedTime(text);
    if (!isDigits(t))
        return text;
    int hours = 0;
    int minutes = 0;
    if (t.size() == 1 || t.size() == 2) {
        hours = t.toInt();
    } else if (t.size() == 4 || t.size() == 6) {
        hours = t.left(2).toInt();
        minutes = t.mid(2, 2).toInt();
    } else {
        return text;
    }
    try {
        return FormatDateTime(formatSettings().shortTimeFormat, EncodeTime(hours, minutes, 0, 0));
    } catch (const Exception&) {
        // No time of day (25 hours): OK reports it.
        return text;
    }
}

// The window of one Execute, owning the date and time boxes and the buttons; OK reads the value.
class TKyDateTimeDlg::Window : public KyInputDlgForm {
public:
    explicit Window(const TKyDateTimeDlg& dlg);

    // The date and time typed, when the window closed with OK.
    std::optional<TDateTime> run();

    TKyEdit* date = nullptr;
    TKyMaskEdit* time = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

private:
    TDateTime checkedValue();

    // The limits and their flags are read through this when the window closes; the dialog outlives
    // the window, which is a local of its Execute.
    const TKyDateTimeDlg& m_dlg;
    TDateTime m_value;
};

TKyDateTimeDlg::Window::Window(const TKyDateTimeDlg& dlg) : m_dlg(dlg)
{
    setWindowTitle(dlg.FTitle);

    date = new TKyEdit(this);
    date->setTrimText(false);
    date->setValidateOnExit(false);
    date->setLabelPos(poTopLeft);
    date->setLabelSpace(5);
    date->setLabelCaption(dlg.FDateCaption);
    const int labelHeight = date->Label() ? date->Label()->sizeHint().height() : 0;
    date->setGeometry(15, 15 + labelHeight + 5, 100, date->sizeHint().height());
    // The zero value stands for "nothing yet" here: both boxes then open empty instead of showing
    // the zero date and midnight.
    date->setText(dlg.FValue.isZero() ? QString() : DateToStr(dlg.FValue));
    KyOnFocusLeave(date->Editor(), [this] { date->setText(NormalizedDateText(date->Text())); });

    time = new TKyMaskEdit(this);
    time->setLabelPos(poTopLeft);
    time->setLabelSpace(5);
    time->setLabelCaption(dlg.FTimeCaption);
    time->setEditMask(QStringLiteral("99:99;1; "));
    time->setGeometry(date->x() + date->width() + 15, date->y(), 60, date->height());
    // Only hours and minutes are shown, so seconds do not survive OK: 14:30:45 is offered as 14:30
    // and comes back without the 45.
    time->setText(dlg.FValue.isZero() ? QString() : FormatDateTime(QStringLiteral("hhnn"), dlg.FValue));
    date->AdjustLabel();
    time->AdjustLabel();

    ok = addOkButton();
    cancel = addCancelButton();
    const int buttonTop = time->y() + time->height() + 15;
    // Cancel ends flush with the time box. That box runs from 130 to 190, so Cancel starts at 115
    // and OK, 5 pixels before it, at 35.
    cancel->setGeometry(time->x() + time->width() - 75, buttonTop, 75, cancel->height());
    ok->setGeometry(cancel->x() - 5 - 75, buttonTop, 75, ok->height());
    setClientSize(cancel->x() + cancel->width() + 15, buttonTop + cancel->height() + 15);
    setTabOrder(date, time);
    setTabOrder(time, ok);
    setTabOrder(ok, cancel);
    onShow = [this] { date->setFocus(Qt::OtherFocusReason); };
    onCloseQuery = [this] { m_value = checkedValue(); };

    KyOnFocusLeave(time, [this] {
        const QString text = NormalizedTimeText(time->Text());
        if (text != time->Text())
            time->setText(text);
    });
}

std::optional<TDateTime> TKyDateTimeDlg::Window::run()
{
    if (execute() != mrOk)
        return std::nullopt;
    return m_value;
}

TDateTime TKyDateTimeDlg::Window::checkedValue()
{
    // Repeats the work of the focus handlers, so that the parsing below does not depend on a box
    // having lost the focus first.
    date->setText(NormalizedDateText(date->Text()));
    const QString timeText = NormalizedTimeText(time->Text());
    if (timeText != time->Text())
        time->setText(timeText);
    const TDateTime day = TextToDate(date->Text());
    // The box's own text can still carry the mask's blanks or a lone separator, so it is stripped
    // again before parsing.
    const TDateTime hour = TextToTime(typedTime(time->Text()));
    // A TDateTime counts days, with the time of day as the fraction, so adding 0.75 to a day means
    // 18:00. Taking datePart keeps a fraction in the parsed date from being added to the time.
    const TDateTime value(day.datePart().value() + hour.value());
    // Both limits are inclusive: a value equal to the minimum or the maximum passes.
    if (m_dlg.FCheckMin && value < m_dlg.FMinValue)
        RaiseErrorFmt(QStringLiteral("Não é permitida data/hora menor que %s"), {DateTimeToText(m_dlg.FMinValue)});
    if (m_dlg.FCheckMax && value > m_dlg.FMaxValue)
        RaiseErrorFmt(QStringLiteral("Não é permitida data/hora maior que %s"), {DateTimeToText(m_dlg.FMaxValue)});
    return value;
}

KyInputDlgForm* TKyDateTimeDlg::Form() const
{
    return FWindow;
}

TKyEdit* TKyDateTimeDlg::DateEdit() const
{
    return FWindow ? FWindow->date : nullptr;
}

TKyMaskEdit* TKyDateTimeDlg::TimeEdit() const
{
    return FWindow ? FWindow->time : nullptr;
}

QPushButton* TKyDateTimeDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyDateTimeDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyDateTimeDlg::Execute()
{
    Window window(*this);
    // Restores FWindow before the window is destroyed, on an exception too, so the accessors never
    // return parts of a dead window.
    const QScopedValueRollback running(FWindow, &window);
    const std::optional<TDateTime> value = window.run();
    if (!value)
        return false;
    FValue = *value;
    return true;
}

bool TKyDateTimeDlg::ClassExecute(TDateTime& AValue)
{
    TKyDateTimeDlg dlg;
    dlg.setValue(AValue);
    if (!dlg.Execute())
        return false;
    AValue = dlg.Value();
    return true;
}

bool TKyDateTimeDlg::ClassExecute(const QString& ATitle, TDateTime& AValue)
{
    TKyDateTimeDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setValue(AValue);
    if (!dlg.Execute())
        return false;
    AValue = dlg.Value();
    return true;
}

bool TKyDateTimeDlg::ClassExecute(const QString& ATitle, TDateTime& AValue, TDateTime AMinValue, TDateTime AMaxValue)
{
    TKyDateTimeDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setValue(AValue);
    dlg.setMinValue(AMinValue);
    dlg.setMaxValue(AMaxValue);
    // The limits alone do nothing: checkedValue looks at each one only when its flag is set.
    dlg.setCheckMin(true);
    dlg.setCheckMax(true);
    if (!dlg.Execute())
        return false;
    AValue = dlg.Value();
    return true;
}
