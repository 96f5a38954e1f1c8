/*
 * Turns tables of TKyLayoutRow into Qt widgets and holds the helpers that prepare such rows.
 * Builder walks the rows in order, makes the bound or unbound control each Kind asks for, wraps
 * many of them in a cell that leaves room for the caption, and groups cells into lines. Groups and
 * tabs go back through fill(), so sources, tab order and growth in height pass through the
 * recursion. MontarControles and MontarPagina then chain the collected tab order and attach the
 * result to its parent; the Linha and Linhas functions only fill in rows and create no widget.
 */
#include "uLayoutPagina.h"

#include "KywwDBRichEdit.h"

#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyComCtrls.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyMask.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uBaseAssDB.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>
#include <QTabWidget>

#include <QStyle>

#include <algorithm>
#include <type_traits>

namespace {

// A null pointer, which is how a row leaves a text out, gives a null QString instead of being
// read.
QString utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Null texts stay in the list as empty entries, so positions still match the rows' parallel lists,
// such as Items with ItemNames and Values.
QStringList utf8List(const std::vector<const char*>& texts)
{
    QStringList list;
    for (const char* t : texts)
        list << utf8(t);
    return list;
}

// The suffixes of a navigator's standard buttons in their object names, in style order.
const char* const NavButtonSuffixes[] = {"Primeiro", "Anterior", "Proximo", "Ultimo", "Novo",
                                         "Alterar",  "Cancelar", "Excluir", "Salvar", "Atualizar"};

// An error raised by a row's handler cannot travel through Qt's signal; it takes the controls'
// route to the user.
template <typename Signal, typename Sender>
void connectHandler(Sender* sender, Signal signal, QWidget* control, const TNotifyEvent& handler)
{
    // With no handler there is no connection at all, so callers can pass a row's event without
    // testing it first.
    if (!handler)
        return;
    KyConnect(sender, signal, control, [control, handler] { handler(control); });
}

// Where a control's focus really goes (compound controls hand it to their editor).
QWidget* focusTarget(QWidget* w)
{
    // Follows the whole chain, because a proxy may have a proxy of its own; a null widget comes
    // back as null.
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

// A cell shown and hidden with its control, so a control the screen hides leaves no room for
// its caption on the line.
class CellVisibility : public QObject {
public:
    // The cell owns the filter, so it lives as long as the widget it shows and hides.
    explicit CellVisibility(QWidget* cell) : QObject(cell), m_cell(cell) {}

protected:
    // Listens to the ToParent events, which Qt sends when the control itself is shown or hidden.
    // Plain Show and Hide events also arrive when an ancestor changes, such as a tab page being
    // switched, and would then alter the cell's own visibility. The event is only observed and
    // goes on to the control.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::HideToParent)
            m_cell->setVisible(false);
        else if (event->type() == QEvent::ShowToParent)
            m_cell->setVisible(true);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_cell;
};

// One control placed on a line: its cell, whether it carries a caption label above it (and the
// room that takes), and whether it takes the free width or height.
struct Cell {
    // What goes on the line: the wrapping cell, or the control itself for kinds such as grids,
    // groups and buttons, which leave box and control null.
    QWidget* widget = nullptr;
    QBoxLayout* box = nullptr;  // the cell's own, when the control has a cell around it
    QWidget* control = nullptr; // the control inside a cell of its own
    int labelRoom = 0;
    int labelLeft = 0; // the room of a caption to the control's left
    bool labelled = false;
    bool wide = false;
    int stretch = 1; // a wide cell's share of the line's free width
    bool tall = false;
};

// Builds controls depth first and records them in the caller's vector as it goes, so the order of
// the rows is the order of the Tab key. Nothing is chained here; the caller does that once all
// rows are built.
class Builder {
public:
    explicit Builder(std::vector<QWidget*>& tabOrder) : m_tabOrder(tabOrder) {}

    // One row's control in its cell, with the room its caption takes above it.
    QWidget* alone(QWidget* parent, const TKyLayoutRow& r, ::DataSource* source)
    {
        // The margins are set here because placeLine(), which does it for whole lines, is not
        // involved. With a single cell there are no neighbours to level with, so its own labelRoom
        // is enough.
        const Cell cell = build(parent, r, source);
        if (cell.box && (cell.labelled || cell.labelLeft > 0))
            cell.box->setContentsMargins(cell.labelLeft, cell.labelRoom, 0, 0);
        // The caller receives the cell, not the control; the proxy makes setFocus() on the cell
        // reach the control inside it.
        if (cell.control && cell.control != cell.widget)
            cell.widget->setFocusProxy(cell.control);
        return cell.widget;
    }

    // The rows laid out line by line into `box`; true when some line grows with the height.
    bool fill(QWidget* parent, QVBoxLayout* box, const std::vector<TKyLayoutRow>& rows, ::DataSource* source)
    {
        bool tall = false;
        std::size_t i = 0;
        while (i < rows.size()) {
            std::vector<Cell> line;
            // The first row of a line is taken whatever its Beside says, so a list may start with
            // Beside set. Rows A, B (Beside), C give the lines A B and C.
            do {
                line.push_back(build(parent, rows[i], source));
                ++i;
            } while (i < rows.size() && rows[i].Beside);
            // placeLine() must stay on the left of the ||: the other way round, the first tall
            // line would short-circuit the call and the later lines would never be placed.
            tall = placeLine(box, line) || tall;
        }
        // With nothing to take the spare height, a stretch at the bottom keeps the lines together
        // at the top.
        if (!tall)
            box->addStretch(1);
        return tall;
    }

private:
    static bool placeLine(QVBoxLayout* box, const std::vector<Cell>& line)
    {
        // Every cell of a line keeps the room of the tallest caption, so the controls stand level.
        int room = 0;
        // Decides whether the line reserves caption room at all. With a captioned edit needing 18
        // pixels beside a check box, both cells get a top margin of 18 and the two controls stand
        // level.
        bool anyLabel = false;
        for (const Cell& c : line) {
            room = std::max(room, c.labelRoom);
            anyLabel = anyLabel || c.labelled;
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        bool wide = false;
        bool tall = false;
        for (const Cell& c : line) {
            // Only cells with a box of their own can be shifted; a button, label, grid or group on
            // the line keeps its place without the margin.
            if (c.box && (anyLabel || c.labelLeft > 0))
                c.box->setContentsMargins(c.labelLeft, anyLabel ? room : 0, 0, 0);
            // Cells that are not wide get stretch 0, so the free width is shared among the wide
            // ones by their Stretch: 1 and 3 take a quarter and three quarters.
            row->addWidget(c.widget, c.wide ? c.stretch : 0);
            wide = wide || c.wide;
            tall = tall || c.tall;
        }
        // Without a wide cell, the free width goes to the end of the line instead of spreading the
        // cells apart.
        if (!wide)
            row->addStretch(1);
        box->addLayout(row, tall ? 1 : 0);
        return tall;
    }

    // The cell that holds one control and, above it, the control's caption label (a sibling of
    // the control, which places it itself).
    static void newCell(Cell& cell, QWidget* parent)
    {
        // The margins start at zero because the caption room is known only later, when placeLine()
        // or alone() sets it.
        cell.widget = new QWidget(parent);
        cell.box = new QVBoxLayout(cell.widget);
        cell.box->setContentsMargins(0, 0, 0, 0);
        cell.box->setSpacing(0);
    }

    // A width in characters holds that many digits: a date, a time or a document number of its
    // width shows whole (digits are wider than the average character).
    static int charsWidth(const QWidget* w, int chars)
    {
        const QFontMetrics fm(w->font());
        // With digits 7 pixels wide, an average character of 6 and a Width of 8, the result is 7 *
        // 8 + 8 = 64 pixels.
        return std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0'))) * chars + 8;
    }

    static void setName(QObject* o, const TKyLayoutRow& r) { o->setObjectName(utf8(r.Name)); }
    // ItemNames may be shorter than Items or hold nulls; such buttons keep the object name they
    // have.
    static void nameButton(QObject* b, const TKyLayoutRow& r, int i)
    {
        if (i < int(r.ItemNames.size()) && r.ItemNames[i])
            b->setObjectName(utf8(r.ItemNames[i]));
    }

    // The bound classes take the row's source and field; the unbound ones have neither.
    template <typename T> T* labelled(Cell& cell, QWidget* parent, const TKyLayoutRow& r, ::DataSource* source)
    {
        // The steps here depend on each other: the cell exists before the control it parents, the
        // caption is set before its label is measured, and place() fixes the width before the
        // cell's minimum is worked out from it.
        newCell(cell, parent);
        auto* c = new T(cell.widget);
        setName(c, r);
        if constexpr (requires { c->setDataField(QString()); }) {
            // Having the setter is not enough: the date picker class also serves rows without a
            // Field, and those stay without a source.
            if (r.Field) {
                c->setDataSource(source);
                c->setDataField(utf8(r.Field));
            }
        }
        c->setLabelPos(r.LabelPos);
        c->setLabelCaption(utf8(r.Caption));
        // A null and an empty caption count alike: the label is hidden and no room is reserved for
        // it.
        const bool captioned = r.Caption && *r.Caption;
        c->setLabelVisible(captioned);
        // A caption to the left takes width before the control, not height above the line.
        if (captioned && r.LabelPos <= poLeftBottom)
            cell.labelLeft = c->Label()->sizeHint().width() + c->LabelSpace();
        else if (captioned) {
            // Marks the whole line as captioned; placeLine() then gives its boxed cells the
            // largest labelRoom found on it.
            cell.labelled = true;
            cell.labelRoom = c->Label()->sizeHint().height() + c->LabelSpace();
        }
        // For a class without setReadOnly the block disappears at compile time, and ReadOnly has
        // an effect only if the kind's own case acts on it.
        if constexpr (requires { c->setReadOnly(true); }) {
            if (r.ReadOnly)
                c->setReadOnly(true);
        }
        // The width in characters is the text's; a search button or a calendar button comes beside it.
        int button = 0;
        if constexpr (std::is_base_of_v<TKyDBComboEdit, T> || std::is_base_of_v<TKyComboEdit, T>)
            button = c->ButtonWidth();
        else if constexpr (std::is_same_v<TKywwDBDateTimePicker, T> || std::is_same_v<TKyDateTimePicker, T>)
            button = c->style()->pixelMetric(QStyle::PM_SmallIconSize) + 8;
        else if constexpr (std::is_same_v<
                               TKyComboBox,
                               T> || std::is_same_v<TKyDBComboBox, T> || std::is_same_v<TKyDBLookupComboBox, T>)
            button = c->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
        // Must come before the minimum widths below, which read the width fixed here. A control 64
        // pixels wide under a caption of 90 gives a cell of at least 90, while the control stays
        // at 64.
        place(cell, c, r, button);
        // A caption wider than its control widens the cell, not the control.
        if (cell.labelled && r.Width > 0)
            cell.widget->setMinimumWidth(std::max(c->width(), c->Label()->sizeHint().width()));
        else if (cell.labelled)
            // A control that takes the line's room is not squeezed below its caption either.
            cell.widget->setMinimumWidth(c->Label()->sizeHint().width());
        else if (cell.labelLeft > 0 && r.Width > 0)
            cell.widget->setMinimumWidth(cell.labelLeft + c->minimumWidth());
        return c;
    }

    // A fixed width in characters, the control's own width, or its share of the line's free width.
    static void place(Cell& cell, QWidget* c, const TKyLayoutRow& r, int extra = 0)
    {
        // Into and the focus proxy later use this pointer to get past the cell to the control
        // itself.
        cell.control = c;
        c->installEventFilter(new CellVisibility(cell.widget));
        // Width wins over Stretch: a row that gives both gets the fixed width, and its cell takes
        // no part in sharing the line.
        if (r.Width > 0) {
            c->setFixedWidth(charsWidth(c, r.Width) + extra);
            cell.box->addWidget(c, 0, Qt::AlignLeft | Qt::AlignTop);
            return;
        }
        // Neither a width nor a share: the control keeps its own size policy and the cell is not
        // marked wide.
        if (r.Stretch <= 0) {
            cell.box->addWidget(c);
            return;
        }
        // Only the horizontal policy changes; the vertical one is kept for setHeight(), which runs
        // after this and decides the height.
        c->setSizePolicy(QSizePolicy::Expanding, c->sizePolicy().verticalPolicy());
        cell.box->addWidget(c);
        cell.wide = true;
        cell.stretch = r.Stretch;
    }

    // Without TabStop the control leaves the Tab sequence but can still be clicked, to select or
    // copy its text for instance. The policy goes on the widget that really receives the focus,
    // since changing only the outer part of a compound control would leave its editor reachable by
    // Tab.
    void tabStop(QWidget* control, const TKyLayoutRow& r)
    {
        QWidget* target = focusTarget(control);
        if (!r.TabStop)
            target->setFocusPolicy(Qt::ClickFocus);
        // Pushed even when TabStop is off, so the list keeps the complete order of the rows; the
        // focus policy is what makes Tab pass over it.
        m_tabOrder.push_back(control);
    }

    // A positive Lines fixes the height: 4 lines of 15 pixels give 15 * 4 + 8 = 68. Otherwise the
    // control expands and marks the cell tall, which makes placeLine() give the line the spare
    // height and tells fill() not to add its stretch.
    static void setHeight(QWidget* c, const TKyLayoutRow& r, Cell& cell)
    {
        if (r.Lines > 0) {
            c->setFixedHeight(QFontMetrics(c->font()).lineSpacing() * r.Lines + 8);
            return;
        }
        c->setSizePolicy(c->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        cell.tall = true;
    }

    // An unbound edit takes from its row what a bound one takes from its field.
    static void unboundEdit(TKyEdit* e, const TKyLayoutRow& r)
    {
        // The type and the formatting are set before the value at the end, so the Default arrives
        // in an edit already configured for it.
        if (r.DataType != dtString)
            e->setDataType(r.DataType);
        else if (r.Default.type() == Variant::Type::DateTime)
            // A row given a date holds a date: it takes no letters.
            e->setDataType(dtDate);
        if (r.MaxLength > 0)
            e->setMaxLength(r.MaxLength);
        if (r.ValidChars)
            e->setValidChars(utf8(r.ValidChars));
        if (r.DisplayFormat)
            e->setDisplayFormat(utf8(r.DisplayFormat));
        e->setCharCase(r.CharCase);
        if (r.StrZero > 0)
            e->setStrZero(r.StrZero);
        // These two are assigned straight to the edit, without connectHandler(), and are replaced
        // even when the row leaves them empty.
        e->OnValidate = r.OnValidate;
        e->OnKeyPress = r.OnKeyPress;
        // A DateTime value is stored through the setter matching the row's type. A row left as
        // dtString lands in the last branch, in step with the dtDate chosen for it above. Other
        // values go in as text, and a null or unassigned one leaves the edit as it was created.
        if (r.Default.type() != Variant::Type::DateTime) {
            if (!r.Default.isNullOrUnassigned())
                e->setText(r.Default.toString());
        } else if (r.DataType == dtDateTime) {
            e->setAsDateTime(r.Default.toDateTime());
        } else if (r.DataType == dtTime) {
            e->setAsTime(r.Default.toDateTime());
        } else if (r.DataType == dtShortTime) {
            e->setAsShortTime(r.Default.toDateTime());
        } else {
            e->setAsDate(r.Default.toDateTime());
        }
    }

    // The unbound control of a parameter row (one without a field).
    bool buildUnbound(Cell& cell, QWidget* parent, const TKyLayoutRow& r)
    {
        switch (r.Kind) {
        case ckEdit:
        case ckComboEdit: {
            TKyEdit* e = r.Kind == ckEdit ? labelled<TKyEdit>(cell, parent, r, nullptr)
                                          : labelled<TKyComboEdit>(cell, parent, r, nullptr);
            // Both kinds share the TKyEdit path; the cast finds the one with a search button, the
            // only one to take OnButtonClick.
            if (auto* ce = qobject_cast<TKyComboEdit*>(e))
                ce->OnButtonClick = r.OnButtonClick;
            unboundEdit(e, r);
            connectHandler(e, &TKyEdit::changed, e, r.OnChange);
            connectHandler(e, &TKyEdit::entered, e, r.OnEnter);
            connectHandler(e, &TKyEdit::exited, e, r.OnExit);
            finish(e, r);
            return true;
        }
        case ckComboBox: {
            auto* c = labelled<TKyComboBox>(cell, parent, r, nullptr);
            c->setStyle(r.Style);
            // The items go in before the Default, which picks one of them: a string Default is set
            // as text, and other values are used as a zero-based index.
            c->setItems(utf8List(r.Items));
            if (r.Default.type() == Variant::Type::String)
                c->setText(r.Default.toString());
            else if (!r.Default.isNullOrUnassigned())
                c->setItemIndex(r.Default.toInt());
            if (r.ReadOnly)
                c->setEnabled(false);
            connectHandler(c, &TKyComboBox::changed, c, r.OnChange);
            finish(c, r);
            return true;
        }
        case ckPassEdit: {
            auto* c = labelled<TKyPassEdit>(cell, parent, r, nullptr);
            c->setPasswordChar(QLatin1Char('*'));
            if (r.MaxLength > 0)
                c->setMaxLength(r.MaxLength);
            connectHandler(c, &TKyPassEdit::changed, c, r.OnChange);
            finish(c, r);
            return true;
        }
        case ckMaskEdit: {
            auto* c = labelled<TKyMaskEdit>(cell, parent, r, nullptr);
            c->setEditMask(utf8(r.EditMask));
            if (!r.Default.isNullOrUnassigned())
                c->setText(r.Default.toString());
            // QLineEdit emits textChanged for changes made by code as well as by typing, so
            // OnChange also runs when the program sets the text later.
            connectHandler(c, &QLineEdit::textChanged, c, r.OnChange);
            finish(c, r);
            return true;
        }
        case ckMemo: {
            auto* c = labelled<TKyMemo>(cell, parent, r, nullptr);
            setHeight(c, r, cell);
            if (!r.Default.isNullOrUnassigned())
                c->setText(r.Default.toString());
            connectHandler(c, &TKyMemo::changed, c, r.OnChange);
            finish(c, r);
            return true;
        }
        case ckDatePicker: {
            auto* c = labelled<TKywwDBDateTimePicker>(cell, parent, r, nullptr);
            if (!r.Default.isNullOrUnassigned())
                c->setDate(r.Default.toDateTime());
            connectHandler(c, &QLineEdit::textChanged, c, r.OnChange);
            finish(c, r);
            return true;
        }
        case ckDateTimePicker: {
            auto* c = labelled<TKyDateTimePicker>(cell, parent, r, nullptr);
            if (!r.Default.isNullOrUnassigned())
                c->setDate(r.Default.toDateTime());
            connectHandler(c, &QDateTimeEdit::dateTimeChanged, c, r.OnChange);
            finish(c, r);
            return true;
        }
        case ckCheckBox: {
            // The caption is the check box's own text, so no label is made and no caption room is
            // asked for. The cell still has a box, which lets placeLine() lower it level with
            // captioned neighbours.
            newCell(cell, parent);
            auto* c = new TKyCheckBox(utf8(r.Caption), cell.widget);
            setName(c, r);
            if (!r.Default.isNullOrUnassigned())
                c->setChecked(r.Default.toBool());
            if (r.ReadOnly)
                c->setEnabled(false);
            place(cell, c, r);
            // clicked comes from the user's action and not from setChecked(), so a handler does
            // not run when the program changes the mark.
            connectHandler(c, &QAbstractButton::clicked, c, r.OnChange);
            finish(c, r);
            return true;
        }
        case ckRadioGroup: {
            // The group draws its own title and is placed on the line directly, without a cell
            // around it.
            auto* c = new TKyRadioGroup(parent);
            cell.widget = c;
            setName(c, r);
            c->setTitle(utf8(r.Caption));
            if (r.Columns > 1)
                c->setColumns(r.Columns);
            c->setItems(utf8List(r.Items));
            if (!r.Default.isNullOrUnassigned())
                c->setItemIndex(r.Default.toInt());
            if (r.ReadOnly)
                c->setEnabled(false);
            cell.wide = r.Width <= 0;
            if (r.Width > 0)
                c->setFixedWidth(charsWidth(c, r.Width));
            c->OnClick = r.OnChange;
            // Each button enters the tab order and gets its focus policy by itself, because the
            // buttons take the focus and not the group. The items must already be set, since they
            // are what Button(i) refers to.
            for (int i = 0; i < int(r.Items.size()); ++i) {
                QRadioButton* b = c->Button(i);
                nameButton(b, r, i);
                m_tabOrder.push_back(b);
                if (!r.TabStop)
                    b->setFocusPolicy(Qt::ClickFocus);
            }
            c->setToolTip(utf8(r.Hint));
            return true;
        }
        case ckSpinEdit: {
            auto* c = labelled<TKySpinEdit>(cell, parent, r, nullptr);
            if (!r.Default.isNullOrUnassigned())
                c->setValue(r.Default.toInt());
            connectHandler(c, &TKySpinEdit::changed, c, r.OnChange);
            finish(c, r);
            return true;
        }
        case ckCheckListBox: {
            auto* c = labelled<TKyCheckListBox>(cell, parent, r, nullptr);
            setHeight(c, r, cell);
            // One Default applies to the whole list: true adds every item marked, while false,
            // null or unassigned adds them unmarked.
            const bool marcado = !r.Default.isNullOrUnassigned() && r.Default.toBool();
            for (const QString& item : utf8List(r.Items))
                c->AddItem(item, marcado);
            finish(c, r);
            return true;
        }
        case ckLookupComboBox:
            throw Exception(QStringLiteral("Lista de consulta sem campo no layout: %1").arg(utf8(r.Name)));
        default: return false;
        }
    }

    // Into runs once the control is fully set up, and for a group or tabs only after the rows
    // inside it were built. It receives the control, never the cell around it.
    Cell build(QWidget* parent, const TKyLayoutRow& r, ::DataSource* inherited)
    {
        Cell cell = buildControl(parent, r, inherited);
        if (r.Into)
            r.Into(cell.control ? cell.control : cell.widget);
        return cell;
    }

    // A row's own Source replaces the inherited one, and for a group or tabs it is also handed
    // down to the rows inside. The kind alone does not choose the class: an edit row with a Field
    // becomes a TKyDBEdit, without one a TKyEdit.
    Cell buildControl(QWidget* parent, const TKyLayoutRow& r, ::DataSource* inherited)
    {
        ::DataSource* source = r.Source ? r.Source : inherited;
        Cell cell;
        // The order matters: the unbound builder is tried only without a Field, and when it
        // declines, the cell is still empty for the switch below.
        if (!r.Field && buildUnbound(cell, parent, r))
            return cell;
        switch (r.Kind) {
        case ckEdit:
        case ckComboEdit: {
            TKyDBEdit* e = r.Kind == ckEdit ? labelled<TKyDBEdit>(cell, parent, r, source)
                                            : labelled<TKyDBComboEdit>(cell, parent, r, source);
            if (auto* ce = qobject_cast<TKyDBComboEdit*>(e))
                ce->OnButtonClick = r.OnButtonClick;
            // Few of the row's settings are applied to a bound edit; Default, MaxLength,
            // ValidChars and DisplayFormat are used only by unboundEdit().
            e->setCharCase(r.CharCase);
            if (r.StrZero > 0)
                e->setStrZero(r.StrZero);
            connectHandler(e, &TKyDBEdit::changed, e, r.OnChange);
            connectHandler(e, &TKyDBEdit::entered, e, r.OnEnter);
            connectHandler(e, &TKyDBEdit::exited, e, r.OnExit);
            finish(e, r);
            break;
        }
        case ckComboBox: {
            auto* c = labelled<TKyDBComboBox>(cell, parent, r, source);
            c->setStyle(r.Style);
            c->setItems(utf8List(r.Items));
            connectHandler(c, &TKyDBComboBox::changed, c, r.OnChange);
            finish(c, r);
            break;
        }
        case ckLookupComboBox: {
            auto* c = labelled<TKyDBLookupComboBox>(cell, parent, r, source);
            c->setKeyField(utf8(r.KeyField));
            c->setListField(utf8(r.ListField));
            c->setListSource(r.ListSource);
            connectHandler(c, &TKyDBLookupComboBox::changed, c, r.OnChange);
            finish(c, r);
            break;
        }
        case ckMemo: {
            auto* c = labelled<TKyDBMemo>(cell, parent, r, source);
            setHeight(c, r, cell);
            connectHandler(c, &TKyDBMemo::changed, c, r.OnChange);
            finish(c, r);
            break;
        }
        case ckDatePicker: {
            auto* c = labelled<TKywwDBDateTimePicker>(cell, parent, r, source);
            // Since textChanged also reports changes made by code, OnChange can run when the
            // displayed value changes without the user typing.
            connectHandler(c, &QLineEdit::textChanged, c, r.OnChange);
            finish(c, r);
            break;
        }
        case ckCheckBox: {
            newCell(cell, parent);
            auto* c = new TKyDBCheckBox(cell.widget);
            setName(c, r);
            c->setText(utf8(r.Caption));
            // The field values that stand for marked and unmarked are in place before the source
            // and field are bound.
            c->setValueChecked(utf8(r.ValueChecked));
            c->setValueUnchecked(utf8(r.ValueUnchecked));
            c->setDataSource(source);
            c->setDataField(utf8(r.Field));
            c->setReadOnly(r.ReadOnly);
            place(cell, c, r);
            connectHandler(c, &QAbstractButton::clicked, c, r.OnChange);
            finish(c, r);
            break;
        }
        case ckRadioGroup: {
            auto* c = new TKyDBRadioGroup(parent);
            cell.widget = c;
            setName(c, r);
            c->setTitle(utf8(r.Caption));
            c->setItems(utf8List(r.Items));
            // Values runs parallel to Items: the entry at a button's position is what the field
            // holds for that choice.
            c->setValues(utf8List(r.Values));
            c->setDataSource(source);
            c->setDataField(utf8(r.Field));
            c->setReadOnly(r.ReadOnly);
            cell.wide = r.Width <= 0;
            if (r.Width > 0)
                c->setFixedWidth(charsWidth(c, r.Width));
            // After the choice is in the field, so the handler reads it there.
            connectHandler(c, &TKyDBRadioGroup::changed, c, r.OnChange);
            for (int i = 0; i < int(r.Items.size()); ++i) {
                nameButton(c->Button(i), r, i);
                m_tabOrder.push_back(c->Button(i));
                if (!r.TabStop)
                    c->Button(i)->setFocusPolicy(Qt::ClickFocus);
            }
            c->setToolTip(utf8(r.Hint));
            break;
        }
        case ckNavigator: {
            auto* nav = new TKywwDBNavigator(parent);
            cell.widget = nav;
            setName(nav, r);
            // The style value is also the index into NavButtonSuffixes, so the enum and that array
            // must keep the same order and length. A navigator named "nav" gets "navPrimeiro",
            // "navAnterior" and so on. Buttons left out of the row's list are hidden, not removed;
            // an empty list shows them all.
            for (int s = nbsFirst; s <= nbsRefresh; ++s) {
                TKywwNavButton* b = nav->Button(TKywwNavButtonStyle(s));
                b->setObjectName(utf8(r.Name) + QString::fromLatin1(NavButtonSuffixes[s]));
                b->setVisible(r.Buttons.isEmpty() || r.Buttons.contains(TKywwNavButtonStyle(s)));
            }
            nav->setDataSource(source);
            break;
        }
        case ckGrid: {
            auto* grid = new TKyDBGrid(parent);
            cell.widget = grid;
            setName(grid, r);
            grid->setDataSource(source);
            grid->setToolTip(utf8(r.Hint));
            cell.wide = true;
            setHeight(grid, r, cell);
            // Grids and rich edits call tabStop() directly rather than finish(), their hint being
            // set already.
            tabStop(grid, r);
            break;
        }
        case ckRichEdit: {
            auto* edit = new TKywwDBRichEdit(parent);
            cell.widget = edit;
            setName(edit, r);
            edit->setDataSource(source);
            edit->setDataField(utf8(r.Field));
            edit->setReadOnly(r.ReadOnly);
            edit->setToolTip(utf8(r.Hint));
            cell.wide = true;
            setHeight(edit, r, cell);
            tabStop(edit, r);
            break;
        }
        case ckGroup: {
            auto* group = new TKyGroupBox(utf8(r.Caption), parent);
            cell.widget = group;
            setName(group, r);
            auto* box = new QVBoxLayout(group);
            // A tall row inside makes the whole group tall, so the spare height reaches it through
            // every level of nesting. The fill must precede the width below, which asks the layout
            // how much its rows need: 300 pixels by characters against 340 needed gives 340.
            cell.tall = fill(group, box, r.Rows, source);
            cell.wide = r.Width <= 0;
            // The group's width, or the one its rows need where that is more (wider fonts).
            if (r.Width > 0)
                group->setFixedWidth(qMax(charsWidth(group, r.Width), box->minimumSize().width()));
            break;
        }
        case ckTabs: {
            auto* tabs = new QTabWidget(parent);
            cell.widget = tabs;
            setName(tabs, r);
            // Pushed before the pages are filled, so Tab reaches the tab bar first and then the
            // controls of its pages.
            m_tabOrder.push_back(tabs);
            for (const TKyLayoutRow& t : r.Rows) {
                if (t.Kind != ckTab)
                    throw Exception(QStringLiteral("Controle fora de uma aba no layout: %1").arg(utf8(t.Name)));
                auto* page = new QWidget(tabs);
                setName(page, t);
                auto* box = new QVBoxLayout(page);
                // Each page may name its own source; otherwise it uses that of the tabs.
                fill(page, box, t.Rows, t.Source ? t.Source : source);
                tabs->addTab(page, utf8(t.Caption));
            }
            tabs->setCurrentIndex(0);
            cell.wide = true;
            // Unlike a group, tabs grow with the height only when their row has a positive
            // Stretch; what fill() returned for the pages is not used.
            cell.tall = r.Stretch > 0;
            break;
        }
        case ckPassEdit: throw Exception(QStringLiteral("Senha ligada a um campo no layout: %1").arg(utf8(r.Name)));
        case ckMaskEdit: throw Exception(QStringLiteral("Máscara ligada a um campo no layout: %1").arg(utf8(r.Name)));
        case ckTab: throw Exception(QStringLiteral("Aba fora de um conjunto de abas no layout: %1").arg(utf8(r.Name)));
        case ckDateTimePicker:
            throw Exception(QStringLiteral("Seletor de data ligado a um campo no layout: %1").arg(utf8(r.Name)));
        case ckSpinEdit: throw Exception(QStringLiteral("Contador ligado a um campo no layout: %1").arg(utf8(r.Name)));
        case ckCheckListBox:
            throw Exception(QStringLiteral("Lista de marcar ligada a um campo no layout: %1").arg(utf8(r.Name)));
        case ckLabel: {
            auto* l = new TKyLabel(utf8(r.Caption), parent);
            cell.widget = l;
            setName(l, r);
            if (r.Width > 0)
                l->setFixedWidth(charsWidth(l, r.Width));
            l->setToolTip(utf8(r.Hint));
            break;
        }
        case ckButton: {
            auto* b = new TKyButton(utf8(r.Caption), parent);
            cell.widget = b;
            setName(b, r);
            if (r.Width > 0)
                b->setFixedWidth(charsWidth(b, r.Width));
            // A button has no value to change, so OnChange serves as its click handler.
            connectHandler(b, &QAbstractButton::clicked, b, r.OnChange);
            finish(b, r);
            break;
        }
        }
        return cell;
    }

    // Last step for a control, after its layout and handlers. The tab order is recorded here, so a
    // control must pass through once and in row order.
    void finish(QWidget* c, const TKyLayoutRow& r)
    {
        c->setToolTip(utf8(r.Hint));
        tabStop(c, r);
    }

    // A reference to the caller's vector, which must outlive the builder.
    std::vector<QWidget*>& m_tabOrder;
};

// Pages are matched by exact object name. When none matches, a new one is created for the form's
// assistant under that name, so a misspelt layout name yields an extra page and no error.
WizardPage* pageOf(TFBaseAss* form, const QString& name)
{
    for (WizardPage* p : form->Assistente->pages())
        if (p->objectName() == name)
            return p;
    auto* page = new WizardPage(form->Assistente);
    page->setObjectName(name);
    return page;
}

} // namespace

// m_ligar stores the control in the form's member and answers false when its class does not fit;
// the exception then names the control, its real class and the expected one. A mismatch between a
// row's Kind and the member's type thus shows up as soon as the page is built.
void TKyRowInto::operator()(QWidget* Controle) const
{
    if (!m_ligar(m_membro, Controle))
        throw Exception(QStringLiteral("O controle %1 é um %2, não um %3.")
                            .arg(Controle->objectName(), QLatin1String(Controle->metaObject()->className()),
                                 QLatin1String(m_classe)));
}

QWidget* MontarControles(QWidget* Pai, const std::vector<TKyLayoutRow>& Linhas, ::DataSource* Fonte)
{
    // The controls get a container of their own, so the margins here do not depend on the layout
    // Pai already has.
    auto* content = new QWidget(Pai);
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(8, 8, 8, 8);
    box->setSpacing(6);
    std::vector<QWidget*> tabOrder;
    Builder(tabOrder).fill(content, box, Linhas, Fonte);
    // Linked pair by pair from first to last: for a, b, c the calls are a-b and then b-c, which is
    // the order Qt needs to form one chain. Lists of none or one need no call.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // An existing box layout is kept, so calling again on the same parent adds another block after
    // the earlier ones rather than replacing them.
    auto* paiBox = qobject_cast<QBoxLayout*>(Pai->layout());
    if (!paiBox) {
        paiBox = new QVBoxLayout(Pai);
        paiBox->setContentsMargins(0, 0, 0, 0);
    }
    paiBox->addWidget(content, 1);
    return content;
}

// Returns the widget without adding it to a layout, which is left to the caller. The collected tab
// order is dropped, as a single control has nothing to be chained to.
QWidget* MontarControle(QWidget* Pai, const TKyLayoutRow& Linha, ::DataSource* Fonte)
{
    std::vector<QWidget*> tabOrder;
    return Builder(tabOrder).alone(Pai, Linha, Fonte);
}

WizardPage* MontarPagina(TFBaseAss* form, const TKyPageLayout& layout)
{
    // The page may already exist, so texts and button sets are applied only when the layout gives
    // them, and whatever is left out stays as it was.
    WizardPage* page = pageOf(form, utf8(layout.Name));
    if (layout.Title)
        page->setTitle(utf8(layout.Title));
    if (layout.Subtitle)
        page->setSubtitle(utf8(layout.Subtitle));
    if (!layout.VisibleButtons.isEmpty())
        page->setVisibleButtons(layout.VisibleButtons);
    if (!layout.EnabledButtons.isEmpty())
        page->setEnabledButtons(layout.EnabledButtons);
    // A layout without rows only adjusts the page and adds no empty container to it.
    if (layout.Rows.empty())
        return page;

    ::DataSource* source = layout.Source;
    // Rows without a source of their own fall back to the layout's, then to dtsMestre on a
    // TFBaseAssDB form. On other forms the source stays null, and bound rows must name theirs.
    if (auto* registry = qobject_cast<TFBaseAssDB*>(form); registry && !source)
        source = registry->dtsMestre;
    MontarControles(page, layout.Rows, source);
    return page;
}

std::vector<TKyLayoutRow> LinhasCodigoNome(std::deque<QByteArray>& Nomes, const char* Prefixo, const char* Rotulo,
                                           TNotifyEvent OnButtonClick, TKyRowInto IntoCodigo, TKyRowInto IntoNome)
{
    const QByteArray p(Prefixo);
    // Rows hold bare char pointers, so the composed names are kept in the caller's deque, which
    // must live until the controls are built. A deque is needed because growing it at the end
    // leaves the existing elements where they are. The prefix "Cliente" gives "edtCliente_Codigo"
    // on the field "Cliente_Codigo".
    const auto nome = [&Nomes](QByteArray n) { return Nomes.emplace_back(std::move(n)).constData(); };
    return {
        {.Kind = ckComboEdit,
         .Name = nome("edt" + p + "_Codigo"),
         .Field = nome(p + "_Codigo"),
         .Caption = Rotulo,
         .Width = 8,
         .OnButtonClick = std::move(OnButtonClick),
         .Into = IntoCodigo},
        {.Kind = ckEdit,
         .Name = nome("edt" + p + "_Nome"),
         .Field = nome(p + "_Nome"),
         .Beside = true,
         .ReadOnly = true,
         .TabStop = false,
         .Into = IntoNome},
    };
}

std::vector<TKyLayoutRow> LinhasCodigoNome(TKyLayoutRow Codigo, const char* Nome, TKyRowInto IntoNome)
{
    // The Kind given by the caller is overwritten, while a positive Width is respected. The name
    // row has no Field, so it becomes an unbound edit that the form fills itself.
    Codigo.Kind = ckComboEdit;
    if (Codigo.Width <= 0)
        Codigo.Width = 8;
    return {
        std::move(Codigo),
        {.Kind = ckEdit, .Name = Nome, .Beside = true, .ReadOnly = true, .TabStop = false, .Into = IntoNome},
    };
}

std::vector<TKyLayoutRow> LinhasLinhaHorario(TKyLinhaHorario Linhas)
{
    // Only what the caller left out gets a default here, so each row can be adjusted without
    // repeating the rest.
    TKyLayoutRow codigo = std::move(Linhas.Codigo);
    if (!codigo.Name)
        codigo.Name = "edtLinha_Codigo";
    if (!codigo.Caption)
        codigo.Caption = "Linha";
    if (codigo.Width <= 0)
        codigo.Width = 6;
    if (codigo.StrZero <= 0)
        codigo.StrZero = 5;
    // The default search leaves the edit alone when nothing is chosen; otherwise it sets the code
    // and calls Validate, so a chosen code is validated within the click. The cast expects the
    // TKyComboEdit built for a row without a Field; a bound row has to bring its own handler.
    if (!codigo.OnButtonClick)
        codigo.OnButtonClick = [](QObject* Sender) {
            TLinha l;
            if (!GetBusca().Linha(l, false))
                return;
            auto* e = static_cast<TKyComboEdit*>(Sender);
            e->setText(l.Codigo);
            e->Validate();
        };
    // Replaces any Into the caller put on the row; the line's control is delivered through
    // Linhas.Linha.
    codigo.Into = Linhas.Linha;
    std::vector<TKyLayoutRow> linhas = LinhasCodigoNome(std::move(codigo), Linhas.NomeDescricao, Linhas.Descricao);
    // An unnamed time row means the form has no time, and only the line's code and description are
    // returned.
    if (!Linhas.Horario.Name)
        return linhas;

    // The time's search reads the line typed.
    if (!Linhas.Linha)
        throw Exception(QStringLiteral("Horário sem a linha no layout: %1").arg(utf8(Linhas.Horario.Name)));
    // Beside is not touched, so the caller decides whether the time shares the line with the code
    // or starts a new one.
    TKyLayoutRow horario = std::move(Linhas.Horario);
    horario.Kind = ckComboEdit;
    if (!horario.Caption)
        horario.Caption = "Horário";
    if (horario.Width <= 0)
        horario.Width = 6;
    if (!horario.DisplayFormat)
        horario.DisplayFormat = "hh:nn";
    // Captures where the form keeps its controls rather than the controls, which do not exist yet
    // while the rows are being described. They are read at the click, so those members must still
    // be alive then. The direction is optional and is filled only if its control was built.
    if (!horario.OnButtonClick)
        horario.OnButtonClick = [linha = Linhas.Linha, sentido = Linhas.Sentido](QObject* Sender) {
            THorario h;
            if (!GetBusca().HorarioLinha(h, (*linha)->Text()))
                return;
            // Qt writes minutes as "mm", whereas the edit's own display format above uses "nn".
            static_cast<TKyComboEdit*>(Sender)->setText(h.HoraSaida.toQTime().toString(QStringLiteral("hh:mm")));
            if (sentido && *sentido)
                (*sentido)->setText(h.Sentido);
        };
    linhas.push_back(std::move(horario));
    return linhas;
}

std::vector<TKyLayoutRow> LinhasPeriodo(TKyLayoutRow De, TKyLayoutRow Ate)
{
    const auto data = [](TKyLayoutRow& r, const char* rotulo) {
        // Only plain edits need to be told to hold a date; a picker keeps its own type and width.
        if (r.Kind == ckEdit) {
            r.DataType = dtDate;
            if (r.Width <= 0)
                r.Width = 11;
        }
        // Only a null caption is replaced. An empty one counts as given, and labelled() then hides
        // the label.
        if (!r.Caption)
            r.Caption = rotulo;
    };
    data(De, "Data inicial");
    data(Ate, "Data final");
    // The final date always joins the initial one on the same line, whatever the caller's row
    // said.
    Ate.Beside = true;
    return {std::move(De), std::move(Ate)};
}

// A radio group stays one; any other Kind becomes a drop-down list that accepts no free text. The
// meaning of an index depends on Qualquer: with it 0 is blank, 1 "Sim" and 2 "Não"; without it 0
// is "Sim" and 1 "Não".
TKyLayoutRow LinhaSimNao(TKyLayoutRow Linha, bool Qualquer)
{
    if (Linha.Kind != ckRadioGroup) {
        Linha.Kind = ckComboBox;
        Linha.Style = csDropDownList;
        if (Linha.Width <= 0)
            Linha.Width = 8;
    }
    Linha.Items = Qualquer ? std::vector<const char*>{"", "Sim", "Não"} : std::vector<const char*>{"Sim", "Não"};
    // Index 0 preselects the blank when Qualquer is set and "Sim" otherwise. It matters for
    // unbound rows only, as a bound control shows its field.
    if (Linha.Default.isNullOrUnassigned())
        Linha.Default = 0;
    return Linha;
}

// Besides refusing input, the control is skipped by Tab, yet can still be clicked.
TKyLayoutRow LinhaLeitura(TKyLayoutRow Linha)
{
    Linha.ReadOnly = true;
    Linha.TabStop = false;
    return Linha;
}

TKyLayoutRow LinhaBotao(TKyLayoutRow Linha, std::function<void()> Clique)
{
    Linha.Kind = ckButton;
    Linha.Stretch = 0;
    // EventoDe adapts a function without arguments to the event type. With an empty Clique, an
    // OnChange already on the row is kept.
    if (Clique)
        Linha.OnChange = EventoDe(std::move(Clique));
    return Linha;
}

TKywwNavButton* BotaoNavegador(TKywwDBNavigator* Navegador, const TKyBotaoNavegador& Botao)
{
    // SP_CustomBase stands for "no icon", as it is not a picture of the style.
    const QIcon figura = Botao.Icon == QStyle::SP_CustomBase ? QIcon() : Navegador->style()->standardIcon(Botao.Icon);
    TKywwNavButton* b =
        Botao.BeforeRefresh
            ? Navegador->InsertButton(QString::fromLatin1(Botao.Name), utf8(Botao.Caption), figura, nbsRefresh)
            : Navegador->AddButton(QString::fromLatin1(Botao.Name), utf8(Botao.Caption), figura);
    if (Botao.Hint)
        b->setHint(QString::fromUtf8(Botao.Hint));
    if (Botao.TextBeside)
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (Botao.OnClick)
        b->OnClick = EventoDe(Botao.OnClick);
    // First has the last word: the button is taken from the place it was just given, even before
    // the refresh button, and put at the front. removeWidget() only detaches it from the layout
    // and does not delete it.
    if (auto* linha = qobject_cast<QBoxLayout*>(Navegador->layout()); linha && Botao.First) {
        linha->removeWidget(b);
        linha->insertWidget(0, b);
    }
    return b;
}

// The rows are appended as they are. If the first row of B has Beside set, it joins the last line
// of A when the list is laid out.
std::vector<TKyLayoutRow> JuntarLinhas(std::vector<TKyLayoutRow> A, const std::vector<TKyLayoutRow>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Parts keep their order, and an empty part adds nothing, so optional blocks can be passed without
// a test.
std::vector<TKyLayoutRow> JuntarLinhas(std::initializer_list<std::vector<TKyLayoutRow>> Partes)
{
    std::vector<TKyLayoutRow> linhas;
    for (const std::vector<TKyLayoutRow>& p : Partes)
        linhas.insert(linhas.end(), p.begin(), p.end());
    return linhas;
}

TKyDataSource* FontePagina(QObject* Dono, const char* Nome, TKyClientDataSet*& Dados, bool AutoEdit)
{
    // Dados is overwritten with the new dataset, so the caller gets both objects: the dataset here
    // and its source as the result. The dataset must come first, as the source is built on it. The
    // name "Itens" gives "cdsItens" and "dtsItens".
    Dados = new TKyClientDataSet(Dono);
    Dados->setObjectName(QStringLiteral("cds") + QLatin1String(Nome));
    auto* fonte = new TKyDataSource(Dados, Dono);
    fonte->setObjectName(QStringLiteral("dts") + QLatin1String(Nome));
    fonte->setAutoEdit(AutoEdit);
    return fonte;
}
