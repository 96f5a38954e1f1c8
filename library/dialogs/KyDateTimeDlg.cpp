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

namespace {

// The typed part of the time box: the mask's blanks left out, and the separator too when no
// minute follows it.
QString typedTime(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    const QChar sep = formatSettings().timeSeparator;
    if (t.endsWith(sep) && t.count(sep) == 1)
        t.chop(1);
    return t;
}

bool isDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

} // namespace

TKyDateTimeDlg::TKyDateTimeDlg(QObject* owner)
    : QObject(owner),
      FTitle(QStringLiteral("Data e hora")),
      FDateCaption(QStringLiteral("Data")),
      FTimeCaption(QStringLiteral("Hora")),
      FValue(TDateTime::now())
{
}

TKyDateTimeDlg::~TKyDateTimeDlg() = default;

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

bool TKyDateTimeDlg::Execute()
{
    KyInputDlgForm form;
    form.setWindowTitle(FTitle);

    auto* date = new TKyEdit(&form);
    date->setTrimText(false);
    date->setValidateOnExit(false);
    date->setLabelPos(poTopLeft);
    date->setLabelSpace(5);
    date->setLabelCaption(FDateCaption);
    const int labelHeight = date->Label() ? date->Label()->sizeHint().height() : 0;
    date->setGeometry(15, 15 + labelHeight + 5, 100, date->sizeHint().height());
    date->setText(FValue.isZero() ? QString() : DateToStr(FValue));
    KyOnFocusLeave(date->Editor(), [date] { date->setText(NormalizedDateText(date->Text())); });

    auto* time = new TKyMaskEdit(&form);
    time->setLabelPos(poTopLeft);
    time->setLabelSpace(5);
    time->setLabelCaption(FTimeCaption);
    time->setEditMask(QStringLiteral("99:99;1; "));
    time->setGeometry(date->x() + date->width() + 15, date->y(), 60, date->height());
    time->setText(FValue.isZero() ? QString() : FormatDateTime(QStringLiteral("hhnn"), FValue));
    date->AdjustLabel();
    time->AdjustLabel();

    QPushButton* ok = form.addOkButton();
    QPushButton* cancel = form.addCancelButton();
    const int buttonTop = time->y() + time->height() + 15;
    cancel->setGeometry(time->x() + time->width() - 75, buttonTop, 75, cancel->height());
    ok->setGeometry(cancel->x() - 5 - 75, buttonTop, 75, ok->height());
    form.setClientSize(cancel->x() + cancel->width() + 15, buttonTop + cancel->height() + 15);
    form.setTabOrder(date, time);
    form.setTabOrder(time, ok);
    form.setTabOrder(ok, cancel);
    form.onShow = [date] { date->setFocus(Qt::OtherFocusReason); };
    form.onCloseQuery = [this] { closeQuery(); };

    KyOnFocusLeave(time, [time] {
        const QString text = NormalizedTimeText(time->Text());
        if (text != time->Text())
            time->setText(text);
    });

    FForm = &form;
    FEdtDate = date;
    FEdtTime = time;
    FBtnOk = ok;
    FBtnCancel = cancel;
    struct Clear {
        TKyDateTimeDlg* dlg;
        ~Clear()
        {
            dlg->FForm = nullptr;
            dlg->FEdtDate = nullptr;
            dlg->FEdtTime = nullptr;
            dlg->FBtnOk = dlg->FBtnCancel = nullptr;
        }
    } clear{this};

    return form.execute() == mrOk;
}

void TKyDateTimeDlg::closeQuery()
{
    FEdtDate->setText(NormalizedDateText(FEdtDate->Text()));
    const QString timeText = NormalizedTimeText(FEdtTime->Text());
    if (timeText != FEdtTime->Text())
        FEdtTime->setText(timeText);
    const TDateTime date = TextToDate(FEdtDate->Text());
    const TDateTime time = TextToTime(typedTime(FEdtTime->Text()));
    const TDateTime value(date.datePart().value() + time.value());
    if (FCheckMin && value < FMinValue)
        RaiseErrorFmt(QStringLiteral("Não é permitida data/hora menor que %s"), {DateTimeToText(FMinValue)});
    if (FCheckMax && value > FMaxValue)
        RaiseErrorFmt(QStringLiteral("Não é permitida data/hora maior que %s"), {DateTimeToText(FMaxValue)});
    FValue = value;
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
    dlg.setCheckMin(true);
    dlg.setCheckMax(true);
    if (!dlg.Execute())
        return false;
    AValue = dlg.Value();
    return true;
}
