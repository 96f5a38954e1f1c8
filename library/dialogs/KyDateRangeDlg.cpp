#include "KyDateRangeDlg.h"

#include "Formats.h"
#include "KyDateTime.h"
#include "KyEditDlg.h"
#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "ResourceStrings.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

TKyDateRangeDlg::TKyDateRangeDlg(QObject* owner) : QObject(owner), FTitle(QStringLiteral("Período")) {}

TKyDateRangeDlg::~TKyDateRangeDlg() = default;

namespace {

TKyEdit* dateBox(QWidget* parent, const QString& caption, int left, TDateTime date, bool isNull)
{
    auto* edit = new TKyEdit(parent);
    edit->setTrimText(false);
    edit->setValidateOnExit(false);
    edit->setLabelPos(poTopLeft);
    edit->setLabelCaption(caption);
    // The label stands at top 15 above a box at top 33.
    const int labelHeight = edit->Label() ? edit->Label()->sizeHint().height() : 0;
    edit->setLabelSpace(std::max(0, 33 - 15 - labelHeight));
    edit->setGeometry(left, 33, 80, edit->sizeHint().height());
    edit->setText(isNull ? QString() : DateToStr(date));
    KyOnFocusLeave(edit->Editor(), [edit] { edit->setText(NormalizedDateText(edit->Text())); });
    return edit;
}

} // namespace

bool TKyDateRangeDlg::Execute()
{
    KyInputDlgForm form;
    form.setWindowTitle(FTitle);

    TKyEdit* from = dateBox(&form, QStringLiteral("Data inicial"), 15, FFromDate, FFromIsNull);
    TKyEdit* to = dateBox(&form, QStringLiteral("Data final"), 15 + 80 + 15, FToDate, FToIsNull);
    from->AdjustLabel();
    to->AdjustLabel();

    QPushButton* ok = form.addOkButton();
    QPushButton* cancel = form.addCancelButton();
    const int buttonTop = from->y() + from->height() + 15;
    ok->move(35, buttonTop);
    cancel->move(115, buttonTop);
    form.setClientSize(cancel->x() + cancel->width() + 15, buttonTop + ok->height() + 15);
    form.setTabOrder(from, to);
    form.setTabOrder(to, ok);
    form.setTabOrder(ok, cancel);
    form.onShow = [from] { from->setFocus(Qt::OtherFocusReason); };
    form.onCloseQuery = [this] { checkPeriod(); };

    FForm = &form;
    FEdtFrom = from;
    FEdtTo = to;
    FBtnOk = ok;
    FBtnCancel = cancel;
    struct Clear {
        TKyDateRangeDlg* dlg;
        ~Clear()
        {
            dlg->FForm = nullptr;
            dlg->FEdtFrom = dlg->FEdtTo = nullptr;
            dlg->FBtnOk = dlg->FBtnCancel = nullptr;
        }
    } clear{this};

    return form.execute() == mrOk;
}

void TKyDateRangeDlg::checkPeriod()
{
    const QString fromText = FEdtFrom->Text().trimmed();
    const QString toText = FEdtTo->Text().trimmed();
    const bool fromNull = fromText.isEmpty();
    const bool toNull = toText.isEmpty();
    if (fromNull && FFromRequired)
        RaiseErrorFmt(resText(ResText::FieldRequired), {QStringLiteral("Data inicial")});
    if (toNull && FToRequired)
        RaiseErrorFmt(resText(ResText::FieldRequired), {QStringLiteral("Data final")});
    const TDateTime fromDate = fromNull ? TDateTime() : TextToDate(fromText);
    const TDateTime toDate = toNull ? TDateTime() : TextToDate(toText);
    if (!fromNull && !toNull && toDate < fromDate)
        RaiseError(QStringLiteral("Período inválido"));
    if (FMaxDays > 0) {
        // Whole days between the two, an empty date counting as day 0: a period open at either
        // end is longer than any limit.
        const double days = std::trunc(std::abs(toDate.value() - fromDate.value()));
        if (days > FMaxDays)
            RaiseErrorFmt(QStringLiteral("Informe um período com no máximo %d dias."), {FMaxDays});
    }
    FFromDate = fromDate;
    FToDate = toDate;
    FFromIsNull = fromNull;
    FToIsNull = toNull;
}

bool TKyDateRangeDlg::ClassExecute(TDateTime& AFromDate, TDateTime& AToDate)
{
    return ClassExecute(QStringLiteral("Período"), AFromDate, AToDate);
}

bool TKyDateRangeDlg::ClassExecute(const QString& ATitle, TDateTime& AFromDate, TDateTime& AToDate)
{
    TKyDateRangeDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setFromDate(AFromDate);
    dlg.setToDate(AToDate);
    dlg.setFromIsNull(false);
    dlg.setToIsNull(false);
    if (!dlg.Execute())
        return false;
    AFromDate = dlg.FromDate();
    AToDate = dlg.ToDate();
    return true;
}

bool TKyDateRangeDlg::ClassExecute(TKyDateDesc& AFromDate, TKyDateDesc& AToDate)
{
    TKyDateRangeDlg dlg;
    dlg.setFromRequired(false);
    dlg.setToRequired(false);
    dlg.setFromDate(AFromDate.Value);
    dlg.setFromIsNull(AFromDate.IsNull);
    dlg.setToDate(AToDate.Value);
    dlg.setToIsNull(AToDate.IsNull);
    if (!dlg.Execute())
        return false;
    AFromDate = {dlg.FromDate(), dlg.FromIsNull()};
    AToDate = {dlg.ToDate(), dlg.ToIsNull()};
    return true;
}
