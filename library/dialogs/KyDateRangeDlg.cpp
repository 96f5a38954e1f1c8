/*
 * Asks for a start and an end date in two text boxes. Execute builds a local window from the
 * settings, and the window's close query parses and checks both texts, raising at the first broken
 * rule, so a period is stored only once it has passed. After mrOk, Execute copies that period into
 * the object; any other result leaves the old dates and flags alone. The static ClassExecute forms
 * wrap this in a temporary object and write to the caller's variables only after OK.
 */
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
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <optional>

TKyDateRangeDlg::TKyDateRangeDlg(QObject* owner) : QObject(owner), FTitle(QStringLiteral("Período")) {}

TKyDateRangeDlg::~TKyDateRangeDlg() = default;

namespace {

// Makes one labelled box, empty when isNull is set, whatever the date. Its own trimming and exit
// validation are turned off: leaving the box only rewrites the text through NormalizedDateText,
// and the rules wait for checkedPeriod.
TKyEdit* dateBox(QWidget* parent, const QString& caption, int left, TDateTime date, bool isNull)
{
    auto* edit = new TKyEdit(parent);
    edit->setTrimText(false);
    edit->setValidateOnExit(false);
    edit->setLabelPos(poTopLeft);
    edit->setLabelCaption(caption);
    // The label stands at top 15 above a box at top 33.
    const int labelHeight = edit->Label() ? edit->Label()->sizeHint().height() : 0;
    // The space is what the label leaves free of those 18 pixels: a label 13 high leaves 5, and
    // one higher than 18 gives 0 instead of a negative space.
    edit->setLabelSpace(std::max(0, 33 - 15 - labelHeight));
    edit->setGeometry(left, 33, 80, edit->sizeHint().height());
    edit->setText(isNull ? QString() : DateToStr(date));
    KyOnFocusLeave(edit->Editor(), [edit] { edit->setText(NormalizedDateText(edit->Text())); });
    return edit;
}

} // namespace

// The window of one Execute, owning the two boxes and the buttons; OK reads the period.
class TKyDateRangeDlg::Window : public KyInputDlgForm {
public:
    explicit Window(const TKyDateRangeDlg& dlg);

    struct Period {
        TKyDateDesc from;
        TKyDateDesc to;
    };
    // The period typed, when the window closed with OK.
    std::optional<Period> run();

    TKyEdit* from = nullptr;
    TKyEdit* to = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

private:
    Period checkedPeriod() const;

    // The required flags and the day limit are read through this at closing time, not copied at
    // construction. The reference stays valid because the window is a local of the dialog's own
    // Execute.
    const TKyDateRangeDlg& m_dlg;
    Period m_period;
};

TKyDateRangeDlg::Window::Window(const TKyDateRangeDlg& dlg) : m_dlg(dlg)
{
    setWindowTitle(dlg.FTitle);

    from = dateBox(this, QStringLiteral("Data inicial"), 15, dlg.FFromDate, dlg.FFromIsNull);
    // The second box starts at 110: the left margin of 15, the first box's width of 80 and a gap
    // of 15.
    to = dateBox(this, QStringLiteral("Data final"), 15 + 80 + 15, dlg.FToDate, dlg.FToIsNull);
    from->AdjustLabel();
    to->AdjustLabel();

    ok = addOkButton();
    cancel = addCancelButton();
    const int buttonTop = from->y() + from->height() + 15;
    ok->move(35, buttonTop);
    cancel->move(115, buttonTop);
    setClientSize(cancel->x() + cancel->width() + 15, buttonTop + ok->height() + 15);
    setTabOrder(from, to);
    setTabOrder(to, ok);
    setTabOrder(ok, cancel);
    onShow = [this] { from->setFocus(Qt::OtherFocusReason); };
    // When a check raises, the assignment does not happen and m_period keeps its former value.
    onCloseQuery = [this] { m_period = checkedPeriod(); };
}

std::optional<TKyDateRangeDlg::Window::Period> TKyDateRangeDlg::Window::run()
{
    if (execute() != mrOk)
        return std::nullopt;
    return m_period;
}

// Tests for missing dates before parsing, so an empty text never reaches TextToDate; an end that
// may be empty becomes the zero date with its flag set.
TKyDateRangeDlg::Window::Period TKyDateRangeDlg::Window::checkedPeriod() const
{
    const QString fromText = from->Text().trimmed();
    const QString toText = to->Text().trimmed();
    const bool fromNull = fromText.isEmpty();
    const bool toNull = toText.isEmpty();
    if (fromNull && m_dlg.FFromRequired)
        RaiseErrorFmt(resText(ResText::FieldRequired), {QStringLiteral("Data inicial")});
    if (toNull && m_dlg.FToRequired)
        RaiseErrorFmt(resText(ResText::FieldRequired), {QStringLiteral("Data final")});
    const TDateTime fromDate = fromNull ? TDateTime() : TextToDate(fromText);
    const TDateTime toDate = toNull ? TDateTime() : TextToDate(toText);
    // Compared only when both dates were typed; otherwise an empty end, being day 0, would count
    // as earlier than a present-day start. Equal dates pass.
    if (!fromNull && !toNull && toDate < fromDate)
        RaiseError(QStringLiteral("Período inválido"));
    if (m_dlg.FMaxDays > 0) {
        // Whole days between the two, an empty date counting as day 0: a period open at either
        // end is longer than any limit.
        const double days = std::trunc(std::abs(toDate.value() - fromDate.value()));
        // The difference leaves out the first day: with a limit of 30, 1 to 31 January is 30 and
        // passes, while 1 January to 1 February is 31 and raises. Two empty dates differ by 0 and
        // pass.
        if (days > m_dlg.FMaxDays)
            RaiseErrorFmt(QStringLiteral("Informe um período com no máximo %d dias."), {m_dlg.FMaxDays});
    }
    return {{fromDate, fromNull}, {toDate, toNull}};
}

KyInputDlgForm* TKyDateRangeDlg::Form() const
{
    return FWindow;
}

TKyEdit* TKyDateRangeDlg::FromEdit() const
{
    return FWindow ? FWindow->from : nullptr;
}

TKyEdit* TKyDateRangeDlg::ToEdit() const
{
    return FWindow ? FWindow->to : nullptr;
}

QPushButton* TKyDateRangeDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyDateRangeDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyDateRangeDlg::Execute()
{
    Window window(*this);
    // The accessors above depend on this pointer; it is put back before the window goes, even when
    // run raises.
    const QScopedValueRollback running(FWindow, &window);
    const std::optional<Window::Period> period = window.run();
    if (!period)
        return false;
    FFromDate = period->from.Value;
    FFromIsNull = period->from.IsNull;
    FToDate = period->to.Value;
    FToIsNull = period->to.IsNull;
    return true;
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
    // A new dialog starts with both flags set, which would show empty boxes in place of the dates
    // passed in.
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
    // Callers must look at IsNull first, since a box left empty comes back with the zero date as
    // its Value.
    AFromDate = {dlg.FromDate(), dlg.FromIsNull()};
    AToDate = {dlg.ToDate(), dlg.ToIsNull()};
    return true;
}
