/*
 * Lets the user build an SQL condition from rows of column, comparison and value. TKyFilterDlg
 * holds the offered columns and the output formats, and each Execute creates a fresh Window with
 * one TKyFilterPanel. Choosing a joiner makes a panel create the next one, so the rows form a
 * chain in which each owns its successor. On closing, the first panel's Filter walks that chain,
 * and literalOf turns each typed value into an SQL literal. The result is stored in the dialog
 * only when the window ends with OK.
 */
#include "KyFilterDlg.h"

#include "Formats.h"
#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyScrollBox.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"

#include <QChildEvent>
#include <QEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// The comparisons in the order of the chooser.
enum Compare {
    // The values double as indexes into compares and as positions in the comparison combo, so this
    // list and that table must keep the same order and length.
    cmpEqual,
    cmpLess,
    cmpLessEqual,
    cmpGreater,
    cmpGreaterEqual,
    cmpDifferent,
    cmpStartsWith,
    cmpContains,
    cmpContainsWords
};

struct CompareInfo {
    // UTF-8 text, since the captions hold accented letters; it is read back with fromUtf8.
    const char* caption;
    const char* op;
};

// Indexed by Compare: cmpStartsWith is 6 and finds "Começado com" with LIKE. The last three share
// the operator and differ only in where literalOf puts the percent signs.
const CompareInfo compares[] = {
    {"Igual a", "="},         {"Menor que", "<"},         {"Menor ou igual a", "<="},
    {"Maior que", ">"},       {"Maior ou igual a", ">="}, {"Diferente de", "<>"},
    {"Começado com", "LIKE"}, {"Contendo", "LIKE"},       {"Contendo as palavras", "LIKE"},
};
constexpr int compareCount = int(std::size(compares));

// Columns whose comparison starts as "Começado com".
bool startsAsText(TFieldType type)
{
    return type == ftString || type == ftMemo || type == ftFixedChar || type == ftWideString;
}

// Columns whose value is compared as a text literal.
bool comparedAsText(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftWideMemo: return true;
    default: return false;
    }
}

// A LIKE pattern reads a backslash as its escape: one that stands for itself is written twice.
QString likeText(const QString& value)
{
    QString s = value;
    return s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

QString withDecSep(QString number, QChar sep)
{
    // The conversion functions write with the program's own decimal separator, so "1234,5" becomes
    // "1234.5" when sep is a point.
    return number.replace(formatSettings().decimalSeparator, sep);
}

QString literalOf(const TKyFilterDlg& dlg, const TKyFilterField& field, int compare, const QString& value)
{
    // The LIKE comparisons are settled before the column's type is looked at, so on a number or
    // date column the typed text is used as a pattern without conversion.
    switch (compare) {
    case cmpStartsWith: return QuotedSQL(likeText(value) + QLatin1Char('%'));
    case cmpContains:
    case cmpContainsWords: return QuotedSQL(QLatin1Char('%') + likeText(value) + QLatin1Char('%'));
    default: break;
    }
    const TFieldType type = field.DataType();
    if (comparedAsText(type))
        return QuotedSQL(value);
    // Other values are parsed and written anew rather than copied, so text that does not read as
    // the type raises its conversion error here. With day-first input and the default date format,
    // 25/03/2024 is written as '03/25/2024'.
    switch (type) {
    case ftSmallint:
    case ftInteger: return QString::number(StrToInt(value));
    case ftLargeint: return QString::number(StrToInt64(value));
    case ftFloat:
    case ftBCD:
    case ftFMTBcd: return withDecSep(FloatToStr(StrToFloat(value)), dlg.SQLDecSep());
    case ftCurrency:
        // Money is read and written exactly, never through a binary number.
        return withDecSep(CurrToStr(StrToCurr(value)), dlg.SQLDecSep());
    case ftDate: return QuotedSQL(FormatDateTime(dlg.SQLDateFmt(), StrToDate(value)));
    case ftTime: return QuotedSQL(FormatDateTime(dlg.SQLTimeFmt(), StrToTime(value)));
    case ftDateTime: return QuotedSQL(FormatDateTime(dlg.SQLDateTimeFmt(), StrToDateTime(value)));
    default: RaiseError(QStringLiteral("Tipo de dado não suportado"));
    }
}

// The inside of the scroll box: as large as the rows it holds, so the box scrolls to all of them.
class RowsArea : public QWidget {
public:
    void fit()
    {
        // childrenRect leaves out hidden children and starts at the topmost, leftmost one.
        // Measuring to right() + 1 instead of taking the width keeps the margin before it: a row
        // at x 10, 450 wide, gives 460. With no visible child right() is -1 and the size becomes
        // 0.
        const QRect r = childrenRect();
        resize(std::max(r.right() + 1, 0), std::max(r.bottom() + 1, 0));
    }

protected:
    void childEvent(QChildEvent* event) override
    {
        QWidget::childEvent(event);
        // A child just added is not built yet: its first move or resize places it. A child being
        // freed is out of the list already (and no longer a widget).
        if (event->added() && event->child()->isWidgetType())
            event->child()->installEventFilter(this);
        else if (event->removed())
            fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt has already stored the new geometry or visibility when it sends these events, so fit
        // measures the new state. The event is then passed on, not consumed.
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: fit(); break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

// -------------------------------------------------------------------------------------------------

TKyFilterField& TKyFilterFields::Add()
{
    // Held by pointer so that the reference returned here stays valid when later additions make
    // the vector grow; Clear ends it.
    FItems.push_back(std::make_unique<TKyFilterField>());
    return *FItems.back();
}

// -------------------------------------------------------------------------------------------------

TKyFilterCombo::TKyFilterCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void TKyFilterCombo::resizeEvent(QResizeEvent* event)
{
    // The base lays out the combo first, so that OnResize sees it in its final state.
    QComboBox::resizeEvent(event);
    if (OnResize)
        OnResize();
}

// -------------------------------------------------------------------------------------------------

TKyFilterPanel::TKyFilterPanel(TKyFilterDlg* filterDlg, QWidget* parent)
    : QFrame(parent), FFilterDlg(filterDlg), FFieldCombo(new TKyFilterCombo(this)),
      FCompareCombo(new TKyFilterCombo(this)), FValueEdit(new TKyEdit(this)), FJoinCombo(new TKyFilterCombo(this))
{
    setFrameShape(QFrame::NoFrame);
    resize(450, 30);
    // AdjustControls keeps the heights it finds and takes the row's height from the field combo,
    // so they must be set before it runs.
    for (TKyFilterCombo* combo : {FFieldCombo, FCompareCombo, FJoinCombo})
        combo->resize(combo->width(), combo->sizeHint().height());
    // The value stays exactly as typed: blanks count, and nothing is rewritten on leaving it.
    FValueEdit->setLabelVisible(false);
    FValueEdit->setTrimText(false);
    FValueEdit->setValidateOnExit(false);

    // These two combos are filled on their first focus, in eventFilter.
    FFieldCombo->installEventFilter(this);
    FJoinCombo->installEventFilter(this);
    FEventos.Ligar(FFieldCombo->OnResize, [this] { AdjustControls(); });
    // QComboBox emits activated only for the user's choices, not for setCurrentIndex. Code that
    // changes an index itself must therefore call the follow-up method where it wants one.
    connect(FFieldCombo, &QComboBox::activated, this, [this] { FieldChanged(); });
    connect(FCompareCombo, &QComboBox::activated, this, [this] { UpdateJoin(); });
    connect(FValueEdit, &TKyEdit::changed, this, [this] { UpdateJoin(); });
    connect(FJoinCombo, &QComboBox::activated, this, [this] { JoinChanged(); });

    AdjustControls();
    UpdateJoin();
}

TKyFilterPanel::~TKyFilterPanel()
{
    // The next row's Qt parent is the shared area, not this row, so it has to be deleted here; its
    // own destructor carries on down the chain. If the area removed it first, the QPointer is null
    // and nothing happens.
    delete FNext.data();
}

void TKyFilterPanel::AdjustControls()
{
    // Setting the field combo's geometry can fire OnResize, which leads back here; the flag stops
    // that recursion.
    if (FAdjusting)
        return;
    FAdjusting = true;
    const int w = width();
    const int chooser = w * 30 / 100;
    int left = 2;
    FFieldCombo->setGeometry(left, 2, chooser, FFieldCombo->height());
    left += chooser + 5;
    FCompareCombo->setGeometry(left, 2, chooser, FCompareCombo->height());
    left += chooser + 5;
    // 19 is the outer margins of 2 and 2 plus three gaps of 5. With a width of 450 each chooser
    // gets 135, the value 450 - 135 - 135 - 40 - 19 = 121, and the joiner starts at 408 and ends
    // at 448.
    const int valueWidth = w - chooser - chooser - 40 - 19;
    FValueEdit->setGeometry(left, 2, valueWidth, FValueEdit->height());
    left += valueWidth + 5;
    FJoinCombo->setGeometry(left, 2, 40, FJoinCombo->height());
    resize(w, FFieldCombo->height() + 4);
    FAdjusting = false;
}

bool TKyFilterPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == FFieldCombo && FFieldCombo->count() == 0)
            FillFields();
        else if (watched == FJoinCombo && FJoinCombo->count() == 0) {
            // The positions carry meaning: JoinChanged and Filter read 1 as "e" and 2 as "ou", and
            // 0 as no joiner.
            FJoinCombo->addItems({QString(), QStringLiteral("e"), QStringLiteral("ou")});
            FJoinCombo->setCurrentIndex(0);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TKyFilterPanel::FillFields()
{
    if (!FFilterDlg)
        return;
    const TKyFilterFields& fields = FFilterDlg->Fields();
    for (int i = 0; i < fields.Count(); ++i)
        FFieldCombo->addItem(fields.Items(i).DisplayLabel());
    if (FFieldCombo->count() > 0) {
        FFieldCombo->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the comparisons for the first column must be
        // filled by this call.
        FieldChanged();
    }
}

void TKyFilterPanel::FieldChanged()
{
    const int index = FFieldCombo->currentIndex();
    if (FFilterDlg && index >= 0 && index < FFilterDlg->Fields().Count()) {
        const TKyFilterField& field = FFilterDlg->Fields().Items(index);
        // The list is rebuilt for each chosen column, which drops the comparison picked before;
        // the typed value stays.
        FCompareCombo->clear();
        for (const CompareInfo& c : compares)
            FCompareCombo->addItem(QString::fromUtf8(c.caption));
        FCompareCombo->setMaxVisibleItems(compareCount);
        FCompareCombo->setCurrentIndex(startsAsText(field.DataType()) ? cmpStartsWith : cmpEqual);
        FValueEdit->setCharCase(field.CharCase());
    }
    UpdateJoin();
}

void TKyFilterPanel::UpdateJoin()
{
    const bool complete =
        FFieldCombo->currentIndex() >= 0 && FCompareCombo->currentIndex() >= 0 && !FValueEdit->Text().isEmpty();
    FJoinCombo->setEnabled(complete);
    // The rows below stay as the user left them; while this row has no joiner they take no part.
    if (!complete && FJoinCombo->count() > 0)
        FJoinCombo->setCurrentIndex(0);
}

void TKyFilterPanel::JoinChanged()
{
    const int join = FJoinCombo->currentIndex();
    if (join == 1 || join == 2) {
        // Switching between "e" and "ou" keeps the existing row and what was typed in it; only a
        // change to the blank entry deletes it, with all rows after it.
        if (!FNext) {
            FNext = new TKyFilterPanel(FFilterDlg, parentWidget());
            FNext->move(x(), y() + height());
            FNext->show();
        }
    } else {
        delete FNext.data();
    }
}

QString TKyFilterPanel::OwnFilter() const
{
    const int fieldIndex = FFieldCombo->currentIndex();
    const int compare = FCompareCombo->currentIndex();
    const QString value = FValueEdit->Text();
    // The combo's index is used directly as an index into Fields, so it is checked against the
    // current count.
    if (!FFilterDlg || fieldIndex < 0 || fieldIndex >= FFilterDlg->Fields().Count() || compare < 0
        || compare >= compareCount || value.isEmpty())
        return {};
    const TKyFilterField& field = FFilterDlg->Fields().Items(fieldIndex);
    // Each word becomes a condition of its own: "ana silva" gives NOME LIKE '%ana%' AND NOME LIKE
    // '%silva%'. A value of blanks alone yields no words, and the row then counts as incomplete.
    const QStringList values =
        compare == cmpContainsWords ? value.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{value};
    const QString op = QString::fromLatin1(compares[compare].op);
    QStringList parts;
    for (const QString& v : values) {
        const QString literal = literalOf(*FFilterDlg, field, compare, v);
        if (field.FuncSQL().isEmpty())
            parts.append(field.Origin() + QLatin1Char(' ') + op + QLatin1Char(' ') + literal);
        else
            parts.append(Format(field.FuncSQL(), {field.Origin()}) + QLatin1Char(' ') + op + QLatin1Char(' ')
                         + Format(field.FuncSQL(), {literal}));
    }
    return parts.join(QLatin1String(" AND "));
}

QString TKyFilterPanel::Filter() const
{
    QString filter = OwnFilter();
    // An incomplete row ends the chain: it adds nothing, and neither do the rows below it.
    if (filter.isEmpty())
        return filter;
    const int join = FJoinCombo->currentIndex();
    // The next row may still exist while the joiner is blank, so both are tested. The parts are
    // joined flat, without parentheses, as in A = 1 OR B = 2.
    if (FNext && (join == 1 || join == 2)) {
        const QString next = FNext->Filter();
        if (!next.isEmpty())
            filter += (join == 1 ? QLatin1String(" AND ") : QLatin1String(" OR ")) + next;
    }
    return filter;
}

// -------------------------------------------------------------------------------------------------

TKyFilterDlg::TKyFilterDlg(QObject* owner)
    : QObject(owner), FTitle(QStringLiteral("Filtrar")), FSQLDateFmt(QStringLiteral("mm/dd/yyyy")),
      FSQLTimeFmt(QStringLiteral("hh:nn:ss")), FSQLDateTimeFmt(QStringLiteral("mm/dd/yyyy hh:nn:ss")),
      FSQLDecSep(QLatin1Char('.'))
{
}

TKyFilterDlg::~TKyFilterDlg() = default;

TKyFilterField& TKyFilterDlg::AddField(const QString& AOrigin, const QString& ADisplayLabel, TFieldType ADataType)
{
    return AddField(AOrigin, ADisplayLabel, ADataType, ecNormal);
}

TKyFilterField& TKyFilterDlg::AddField(const QString& AOrigin, const QString& ADisplayLabel, TFieldType ADataType,
                                       TEditCharCase ACharCase)
{
    TKyFilterField& field = FFields.Add();
    field.setOrigin(AOrigin);
    field.setDisplayLabel(ADisplayLabel);
    field.setDataType(ADataType);
    field.setCharCase(ACharCase);
    // Returned so that the caller can set what has no parameter here, such as FuncSQL.
    return field;
}

// The window of one Execute, owning the scroll box of rows and the buttons; OK builds the condition.
class TKyFilterDlg::Window : public KyInputDlgForm {
public:
    explicit Window(TKyFilterDlg& dlg);

    // The condition of the rows, when the window closed with OK.
    std::optional<QString> run();

    TKyScrollBox* box = nullptr;
    TKyFilterPanel* first = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

private:
    // Filled by onCloseQuery and handed out by run only after OK.
    QString m_filter;
};

TKyFilterDlg::Window::Window(TKyFilterDlg& dlg)
{
    setWindowTitle(dlg.FTitle);

    box = new TKyScrollBox(this);
    auto* area = new RowsArea;
    box->setWidget(area);
    first = new TKyFilterPanel(&dlg, area);
    first->move(10, 10);
    box->setGeometry(10, 10, first->width() + 40, 150);
    area->fit();

    ok = addOkButton();
    cancel = addCancelButton();
    const int boxRight = box->x() + box->width();
    // OK and Cancel sit flush with the box's right edge, taking both to have OK's width.
    ok->move(boxRight - (2 * ok->width() + 5), box->y() + box->height() + 10);
    cancel->move(ok->x() + ok->width() + 5, ok->y());
    setClientSize(box->width() + 20, ok->y() + ok->height() + 10);

    // The focus is what fills the column list, through the panel's eventFilter, so the window
    // opens with the first column already chosen.
    onShow = [this] { first->FieldCombo()->setFocus(Qt::OtherFocusReason); };
    // Built while the window closes: a value that cannot be written keeps the window open and the
    // former condition.
    onCloseQuery = [this] { m_filter = first->Filter(); };
}

std::optional<QString> TKyFilterDlg::Window::run()
{
    // nullopt means the window was not confirmed. OK without a complete row returns an empty text
    // instead, which clears the former condition.
    if (execute() != mrOk)
        return std::nullopt;
    return m_filter;
}

KyInputDlgForm* TKyFilterDlg::Form() const
{
    return FWindow;
}

TKyScrollBox* TKyFilterDlg::ScrollBox() const
{
    return FWindow ? FWindow->box : nullptr;
}

TKyFilterPanel* TKyFilterDlg::FirstPanel() const
{
    return FWindow ? FWindow->first : nullptr;
}

QPushButton* TKyFilterDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyFilterDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyFilterDlg::Execute()
{
    Window window(*this);
    // Restores FWindow on every way out, an exception included. Being declared after window it is
    // destroyed first, so the accessors do not hand out a window that is being destroyed.
    const QScopedValueRollback running(FWindow, &window);
    const std::optional<QString> filter = window.run();
    if (!filter)
        return false;
    FFilter = *filter;
    return true;
}
