/*
 * Shows a dataset as a table and keeps the view's current cell and the dataset's current record in
 * step. The data source's signals move the view through followDataSet; a move in the view reaches
 * the dataset through currentChanged and moveDataSetTo, and m_following keeps one from setting off
 * the other. A model reset rebuilds the columns under m_rebuilding, so that sizes set by the code
 * are not handled as the user's. For editing, edit first puts the dataset into edit, then
 * createCellEditor makes the editor and commitCellEditor writes its text back through the model.
 */
#include "DBGrid.h"
#include "KyConnect.h"
#include "KyControlKeys.h"

#include "Exception.h"
#include "Formats.h"
#include "KyControls.h"
#include "KyMask.h"
#include "KyMessages.h"
#include "KyMetadata.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int IndicatorWidth = 12;
constexpr int CellMargin = 2;
// Rows read to measure a column's width: the first ones and some spread over the rest.
constexpr int WidthSampleFirst = 50;
constexpr int WidthSampleSpread = 50;

// The indicator column: the current record's arrow, an I for a record being edited, a star for
// one being inserted.
class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(TDBGrid* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setFixedWidth(IndicatorWidth);
        setHighlightSections(false);
        setSectionsClickable(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = rect;
        opt.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        ::DataSet* ds = m_grid->dataSet();
        // Only the dataset's current row gets a mark; the others stop at the plain header section
        // drawn above.
        if (!ds || !ds->Active() || logicalIndex != ds->ViewCurrentRow())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(palette().color(QPalette::WindowText));
        painter->setBrush(palette().color(QPalette::WindowText));
        const QPointF c = QRectF(rect).center();
        switch (ds->State()) {
        case TDataSetState::dsInsert: painter->drawText(rect, Qt::AlignCenter, QStringLiteral("*")); break;
        case TDataSetState::dsEdit: painter->drawText(rect, Qt::AlignCenter, QStringLiteral("I")); break;
        default: {
            // An arrow head pointing right, 4 pixels wide and 8 high, around the middle of the
            // section.
            const QPointF tri[3] = {{c.x() - 2, c.y() - 4}, {c.x() + 2, c.y()}, {c.x() - 2, c.y() + 4}};
            painter->drawPolygon(tri, 3);
        }
        }
        painter->restore();
    }

private:
    TDBGrid* m_grid;
};

// The titles: the columns' captions, which may differ from the fields' labels.
class TitleHeader : public QHeaderView {
public:
    explicit TitleHeader(TDBGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setHighlightSections(false);
        setSectionsClickable(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // The base class has filled in the rest of the style, so only the text is replaced. The
        // bounds matter while rebuildColumns has emptied the grid's columns and the header still
        // has its sections.
        if (logicalIndex >= 0 && logicalIndex < m_grid->ColumnCount())
            option->text = m_grid->Columns()[std::size_t(logicalIndex)]->TitleCaption();
    }

private:
    TDBGrid* m_grid;
};

// Hands painting, editor creation and commit to the grid, which knows the columns, the fields and
// the options. Only loading the text into the editor is done here.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_grid->paintCell(painter, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return m_grid->createCellEditor(parent, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setEditText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        m_grid->commitCellEditor(editor, index);
    }

private:
    TDBGrid* m_grid;
};

// The cell editor: a line edit with the field's mask and size, and the ellipsis button when the
// column has one.
class InplaceEdit : public QLineEdit {
public:
    InplaceEdit(QWidget* parent, TDBGrid* grid, bool ellipsis) : QLineEdit(parent)
    {
        setFrame(false);
        if (ellipsis) {
            m_button = new QToolButton(this);
            m_button->setText(QStringLiteral("..."));
            m_button->setCursor(Qt::ArrowCursor);
            // Without focus of its own, the button leaves the cell editor focused when clicked, so
            // the click does not end the editing.
            m_button->setFocusPolicy(Qt::NoFocus);
            QObject::connect(m_button, &QToolButton::clicked, grid, [grid] { grid->EditButtonClick(); });
        }
    }
    void setMask(const TKyEditMask& mask)
    {
        m_mask = mask;
        setInputMask(mask.inputMask);
    }
    void setCharCase(TEditCharCase charCase)
    {
        if (charCase == ecNormal)
            return;
        // textEdited comes from the user's typing and not from setText, so putting in the cased
        // text does not call this again. setText moves the cursor to the end, hence its restoring:
        // a letter typed in the middle of a word keeps the cursor there.
        QObject::connect(this, &QLineEdit::textEdited, this, [this, charCase](const QString& text) {
            const QString cased = charCase == ecUpperCase ? text.toUpper() : text.toLower();
            if (cased == text)
                return;
            const int cursor = cursorPosition();
            setText(cased);
            setCursorPosition(cursor);
        });
    }
    // With a mask the text is taken as displayed, literals and blanks included, and MaskedText
    // makes the value from it.
    QString value() const { return m_mask.inputMask.isEmpty() ? text() : MaskedText(m_mask, displayText()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLineEdit::resizeEvent(event);
        if (m_button) {
            // The button is square up to 18 pixels: 15 wide in a 15-pixel row, 18 in a 30-pixel
            // one. The same width becomes the right text margin, so the text does not run under
            // it.
            const int w = std::min(height(), 18);
            m_button->setGeometry(width() - w, 0, w, height());
            setTextMargins(0, 0, w, 0);
        }
    }

private:
    QToolButton* m_button = nullptr;
    TKyEditMask m_mask;
};

// Tells whether a typed character may start the editing of a field. The field's own ValidChars
// decide when it has any; otherwise its type does, so an integer takes a digit or a sign but no
// decimal separator. It judges a single character, not whether the finished text is a valid value.
bool isValidFieldChar(const Field& f, QChar c)
{
    if (!f.ValidChars().isEmpty())
        return f.ValidChars().contains(c);
    const TFieldType t = f.DataType();
    if (isIntegerType(t))
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
    if (isFloatType(t) || isDecimalType(t))
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == formatSettings().decimalSeparator
               || c == QLatin1Char('E') || c == QLatin1Char('e');
    if (isDateTimeType(t))
        return c.isDigit() || c == formatSettings().dateSeparator || c == formatSettings().timeSeparator
               || c == QLatin1Char(' ');
    return true;
}

} // namespace

// ---- TColumn ----

Field* TColumn::Field() const
{
    ::DataSet* ds = m_grid->dataSet();
    // Looked up by name on each call and not kept, so no pointer is left over from an earlier
    // opening. It is null while the dataset is closed or lacks the field, and callers have to test
    // for that.
    return ds && ds->Active() ? ds->FindField(m_fieldName) : nullptr;
}

QString TColumn::TitleCaption() const
{
    // The flag, not the text, tells that a caption was given, so one set to empty stays empty and
    // does not fall back to the field's label.
    if (m_titleSet)
        return m_title;
    if (::Field* f = Field())
        return f->DisplayLabel();
    return m_fieldName;
}

void TColumn::setTitleCaption(const QString& caption)
{
    m_title = caption;
    m_titleSet = true;
    // A longer caption widens the column and a shorter one leaves its width alone. With a width of
    // 50 and a new title needing 68, the column goes to 68.
    if (m_index >= 0 && m_visible)
        m_width = std::max(Width(), m_grid->titleWidth(*this));
    if (m_index >= 0 && m_visible)
        m_grid->horizontalHeader()->resizeSection(m_index, m_width);
    if (m_index >= 0) {
        m_grid->horizontalHeader()->viewport()->update();
        m_grid->LayoutChanged();
    }
}

int TColumn::Width() const
{
    // For a column on show the header holds the true width. Otherwise the kept one answers, and a
    // negative width, which rebuildColumns takes as not yet measured, reads as 0.
    if (m_index >= 0 && m_visible)
        return m_grid->horizontalHeader()->sectionSize(m_index);
    return std::max(m_width, 0);
}

void TColumn::setWidth(int width)
{
    m_width = std::max(width, 0);
    if (m_index >= 0 && m_visible)
        m_grid->horizontalHeader()->resizeSection(m_index, m_width);
}

void TColumn::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    // Changed before the column is hidden: Qt reports the hiding as a resize to 0, and the
    // sectionResized handler skips columns that are not visible, so m_width keeps the real width.
    m_visible = visible;
    if (m_index >= 0) {
        m_grid->setColumnHidden(m_index, !visible);
        if (visible)
            m_grid->horizontalHeader()->resizeSection(m_index, std::max(m_width, 1));
        m_grid->LayoutChanged();
    }
}

// ---- TDBGrid ----

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent),
      m_model(new DataSetModel(this)), m_options{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                                                 dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit}
{
    setVerticalHeader(new IndicatorHeader(this));
    setHorizontalHeader(new TitleHeader(this));
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    m_color = clWindow();
    const int rowHeight = fontMetrics().height() + 3;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setMinimumSectionSize(rowHeight);
    QTableView::setModel(m_model);

    // Connected after setModel, so the view has already reset itself when this runs. The columns
    // come first because followDataSet returns at once while there are none, and RowChanged comes
    // last, with the cursor already placed.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        rebuildColumns();
        followDataSet();
        RowChanged();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        // rebuildColumns sets the section sizes itself and calls LayoutChanged once at its end.
        if (m_rebuilding)
            return;
        if (index >= 0 && index < ColumnCount() && m_columns[std::size_t(index)]->m_visible)
            m_columns[std::size_t(index)]->m_width = size;
        LayoutChanged();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { LayoutChanged(); });
    KyConnect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.column() < ColumnCount())
            CellClick(*m_columns[std::size_t(index.column())]);
    });
    applyOptions();
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::setDataSource(::DataSource* source)
{
    if (m_source == source)
        return;
    // Takes off all the connections made below, so the old source can no longer move this grid's
    // cursor.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        // The model is connected first, so it has taken in a change when these run.
        m_model->setDataSource(source);
        connect(source, &DataSource::dataChange, this, [this](Field* f) {
            // With a field given, one value changed and the record is the same, so there is
            // nothing to follow.
            if (!f) {
                followDataSet();
                RowChanged();
            }
        });
        connect(source, &DataSource::stateChange, this, [this] {
            followDataSet();
            refreshIndicator();
            RowChanged();
        });
        // The source may be destroyed before the grid, and the model must not go on reading from
        // it.
        connect(source, &QObject::destroyed, this, [this] { m_model->setDataSource(nullptr); });
    } else {
        m_model->setDataSource(nullptr);
    }
}

// Matches the columns to the model's fields after a reset. m_columnStore owns the TColumn objects
// by lower-case field name and keeps them between rebuilds, so a title, a width or a visibility
// set earlier holds when the field comes back. m_columns lists just those present now, in the
// model's order; the others are left with index -1, which the column setters test before they
// touch the header.
void TDBGrid::rebuildColumns()
{
    {
        QScopedValueRollback guard(m_rebuilding, true);
        for (TColumn* c : m_columns)
            c->m_index = -1;
        m_columns.clear();
        for (int i = 0; i < m_model->columnCount(); ++i) {
            Field* f = m_model->fieldAt(i);
            auto& slot = m_columnStore[f->FieldName().toLower()];
            if (!slot)
                slot = std::make_unique<TColumn>(this, f->FieldName());
            TColumn* c = slot.get();
            c->m_index = i;
            // A width the form gave still shows the whole title.
            c->m_width = c->m_width < 0 ? measureWidth(*c) : std::max(c->m_width, titleWidth(*c));
            m_columns.push_back(c);
            setColumnHidden(i, !c->m_visible);
            if (c->m_visible)
                horizontalHeader()->resizeSection(i, c->m_width);
        }
    }
    // Called after the guard's block has ended, so a resize that follows from it is handled as an
    // ordinary one.
    LayoutChanged();
}

int TDBGrid::titleWidth(const TColumn& column) const
{
    // Four margins of 2 pixels are added to the caption's width: a caption of 60 pixels asks for
    // 68.
    return QFontMetrics(horizontalHeader()->font()).horizontalAdvance(column.TitleCaption()) + 4 * CellMargin;
}

void TDBGrid::FitTitles()
{
    for (TColumn* c : m_columns)
        if (c->m_visible && c->Width() < titleWidth(*c))
            c->setWidth(titleWidth(*c));
}

int TDBGrid::measureWidth(const TColumn& column) const
{
    const int i = column.m_index;
    QFontMetrics fm(font());
    const int title = titleWidth(column);
    Field* f = m_model->fieldAt(i);
    if (!f)
        return title;
    // Digits are wider than the average character: a code or a date of its display width shows whole.
    const int cap = f->DisplayWidth() * std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
    const int rows = m_model->rowCount();
    // With no rows to measure, the field's display width stands in for the content.
    if (rows == 0)
        return std::max(title, cap + 2 * CellMargin + 1);
    int content = 0;
    auto measure = [&](int r) {
        content = std::max(content, fm.horizontalAdvance(m_model->data(m_model->index(r, i)).toString()));
    };
    const int first = std::min(rows, WidthSampleFirst);
    for (int r = 0; r < first; ++r)
        measure(r);
    if (rows > first) {
        // Spreads the reading over the rows that remain. With 1050 rows the step is 1000 / 50 = 20
        // and fifty more are read; with 120 rows the step is 1 and the other seventy are all read.
        // A large dataset thus costs about as much as a small one.
        const int step = std::max(1, (rows - first) / WidthSampleSpread);
        for (int r = first; r < rows; r += step)
            measure(r);
    }
    // A long text may stop at its display width; a figure or a date cut at its start reads as another.
    const bool textual = isStringType(f->DataType()) || f->DataType() == ftMemo;
    // With a title of 68, a display width of 140 and content of 300 pixels, a text column gets 145
    // and a numeric one 305. With content of 30, the text column gets 68, its title's width, and
    // the numeric one 145.
    return std::max(title, (textual ? std::min(content, cap) : std::max(content, cap)) + 2 * CellMargin + 1);
}

void TDBGrid::followDataSet()
{
    // Set while the grid itself is moving the dataset, whose signals come back here;
    // currentChanged calls this again once the move is over.
    if (m_following)
        return;
    ::DataSet* ds = dataSet();
    if (!ds || !ds->Active() || m_columns.empty())
        return;
    const int row = ds->ViewCurrentRow();
    // The dataset may have no current row, or one the model does not show; the cursor then stays
    // where it is.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Setting the current index calls currentChanged, which would otherwise take it for a move by
    // the user and move the dataset in turn.
    QScopedValueRollback guard(m_following, true);
    const int col = std::clamp(m_selectedIndex, 0, ColumnCount() - 1);
    const QModelIndex target = m_model->index(row, col);
    if (currentIndex() != target)
        selectionModel()->setCurrentIndex(
            target,
            QItemSelectionModel::ClearAndSelect
                | (m_options.contains(dgRowSelect) ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    refreshIndicator();
}

void TDBGrid::moveDataSetTo(int row)
{
    ::DataSet* ds = dataSet();
    if (!ds || !ds->Active() || row == ds->ViewCurrentRow())
        return;
    // The record being inserted has a row of its own: the records after it sit one row lower.
    const int record = ds->State() == TDataSetState::dsInsert && row > ds->ViewCurrentRow() ? row - 1 : row;
    // RecNo counts from 1. While a record is being inserted at row 2, a click on row 5 means
    // record index 4, so RecNo 5.
    ds->setRecNo(record + 1);
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Worked out before m_selectedIndex takes the new column, and used at the end, once the record
    // has moved, so that OnColEnter finds the dataset on its final row.
    const bool colEnter = current.isValid() && current.column() != m_selectedIndex;
    if (current.isValid())
        m_selectedIndex = current.column();
    ::DataSet* ds = dataSet();
    if (!m_following && current.isValid() && ds && ds->Active() && current.row() != ds->ViewCurrentRow()) {
        {
            // Keeps the signals set off by the move from placing the cursor halfway through it.
            QScopedValueRollback guard(m_following, true);
            KyGuarded([&] { moveDataSetTo(current.row()); });
        }
        // A post may have moved the record, or failed and kept the cursor where it was.
        followDataSet();
    }
    if (colEnter && OnColEnter)
        KyGuarded([&] { OnColEnter(*this); });
}

int TDBGrid::SelectedIndex() const
{
    if (m_columns.empty())
        return -1;
    // The remembered column may be beyond a rebuilt grid's last one: 7 in a grid of four columns
    // gives 3.
    return std::clamp(m_selectedIndex, 0, ColumnCount() - 1);
}

void TDBGrid::setSelectedIndex(int index)
{
    if (index < 0 || index >= ColumnCount())
        return;
    // With a current cell the change goes through currentChanged and so fires OnColEnter. Without
    // one the column is only remembered, and followDataSet uses it when a row becomes current.
    if (currentIndex().isValid())
        setCurrentIndex(m_model->index(currentIndex().row(), index));
    else
        m_selectedIndex = index;
}

void TDBGrid::setDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    viewport()->update();
}

Field* TDBGrid::SelectedField() const
{
    const int i = SelectedIndex();
    return i < 0 ? nullptr : m_columns[std::size_t(i)]->Field();
}

void TDBGrid::setOptions(TDBGridOptions options)
{
    m_options = options;
    applyOptions();
}

void TDBGrid::applyOptions()
{
    horizontalHeader()->setVisible(m_options.contains(dgTitles));
    verticalHeader()->setVisible(m_options.contains(dgIndicator));
    horizontalHeader()->setSectionResizeMode(m_options.contains(dgColumnResize) ? QHeaderView::Interactive
                                                                                : QHeaderView::Fixed);
    // Qt has a single switch for the grid lines, so either option shows those of both directions.
    setShowGrid(m_options.contains(dgColLines) || m_options.contains(dgRowLines));
    setTabKeyNavigation(m_options.contains(dgTabs));
    setSelectionBehavior(m_options.contains(dgRowSelect) ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
    EditTriggers triggers = NoEditTriggers;
    // These triggers are also what edit tests, so without dgEditing a double click or a typed key
    // opens no editor.
    if (m_options.contains(dgEditing)) {
        triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
        if (m_options.contains(dgAlwaysShowEditor))
            triggers |= CurrentChanged | SelectedClicked;
    }
    setEditTriggers(triggers);
    viewport()->update();
}

void TDBGrid::setColor(const QColor& color)
{
    m_color = color;
    viewport()->update();
}

QFont TDBGrid::TitleFont() const
{
    return horizontalHeader()->font();
}

void TDBGrid::setTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
}

bool TDBGrid::ShowSelection(TGridDrawState state) const
{
    if (!state.selected)
        return false;
    const bool shows = m_options.contains(dgRowSelect) || m_options.contains(dgAlwaysShowSelection) || hasFocus();
    // The window remembers its focused child even while another window is active, so the highlight
    // can stay on during a search opened over the grid. An open cell editor counts as the grid,
    // being a descendant of it.
    QWidget* active = window()->focusWidget();
    return shows && (active == this || isAncestorOf(active));
}

bool TDBGrid::CanModify() const
{
    ::DataSet* ds = dataSet();
    return !m_readOnly && ds && ds->Active() && ds->CanModify();
}

bool TDBGrid::CanEditModify()
{
    if (!CanModify())
        return false;
    const int i = SelectedIndex();
    if (i < 0)
        return false;
    TColumn* c = m_columns[std::size_t(i)];
    Field* f = c->Field();
    if (c->ReadOnly() || !f || f->ReadOnly() || f->Calculated())
        return false;
    ::DataSet* ds = dataSet();
    // This is more than a question: it puts the dataset into edit. The state is read afterwards
    // because that may not have succeeded.
    ds->Edit();
    return ds->IsEditing();
}

// Tells whether a typed key could start editing the selected cell. Unlike CanEditModify, it leaves
// the dataset's state alone, so it can be asked first.
bool TDBGrid::CanEditAcceptKey(const QString& text)
{
    const int i = SelectedIndex();
    if (!CanModify() || i < 0 || text.isEmpty())
        return false;
    TColumn* c = m_columns[std::size_t(i)];
    Field* f = c->Field();
    return f && !c->ReadOnly() && !f->ReadOnly() && !f->Calculated() && isValidFieldChar(*f, text.at(0));
}

bool TDBGrid::CanEditShow()
{
    return m_options.contains(dgEditing) && !m_readOnly;
}

bool TDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The view offers every mouse press to the delegate this way; it opens no editor.
    if (trigger == NoEditTriggers)
        return QTableView::edit(index, trigger, event);
    // AllEditTriggers is what Qt's one-argument edit passes, a request from the code and not from
    // a key or the mouse, so the configured triggers do not apply to it.
    if (!index.isValid() || (trigger != AllEditTriggers && !(editTriggers() & trigger)))
        return false;
    // A persistent index follows its row or turns invalid when the model changes, where a plain
    // one would go stale.
    const QPersistentModelIndex target(index);
    bool ok = false;
    KyGuarded([&] {
        if (!CanEditShow())
            return;
        // A key the field cannot take stops here, before the dataset is put into edit for nothing.
        if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress
            && !CanEditAcceptKey(static_cast<QKeyEvent*>(event)->text()))
            return;
        ok = CanEditModify();
    });
    // Going into edit may have rebuilt the rows (a first record inserted).
    return ok && target.isValid() && QTableView::edit(target, trigger, event);
}

QWidget* TDBGrid::createCellEditor(QWidget* parent, const QModelIndex& index)
{
    if (index.column() >= ColumnCount())
        return nullptr;
    TColumn* c = m_columns[std::size_t(index.column())];
    Field* f = c->Field();
    if (c->ButtonStyle() == cbsAuto && !c->PickList().isEmpty()) {
        auto* combo = new QComboBox(parent);
        // Editable, so a value outside the list can still be shown and typed.
        combo->setEditable(true);
        combo->addItems(c->PickList());
        combo->setFrame(false);
        m_editor = combo;
        return combo;
    }
    auto* edit = new InplaceEdit(parent, this, c->ButtonStyle() == cbsEllipsis);
    edit->setCharCase(m_charCase);
    // A mask already fixes how much can be typed, so the field's size limits just the texts
    // without one.
    if (f && !f->EditMask().isEmpty())
        edit->setMask(ConvertEditMask(f->EditMask()));
    else if (f && isStringType(f->DataType()) && f->Size() > 0)
        edit->setMaxLength(f->Size());
    if (f && KyCampoSecreto(*f))
        edit->setEchoMode(QLineEdit::Password);
    edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    m_editor = edit;
    return edit;
}

void TDBGrid::commitCellEditor(QWidget* editor, const QModelIndex& index)
{
    QString text;
    // InplaceEdit has no Q_OBJECT, so it is reached by dynamic_cast; its value is needed because
    // text alone would skip the mask's handling.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->currentText();
    else if (auto* edit = dynamic_cast<InplaceEdit*>(editor))
        text = edit->value();
    else
        return;
    // An editor opened and closed without a change writes nothing, so the field is not set again
    // to the same text.
    if (text == index.data(Qt::EditRole).toString())
        return;
    KyGuarded([&] { m_model->setData(index, text, Qt::EditRole); });
}

void TDBGrid::EditButtonClick()
{
    const int i = SelectedIndex();
    if (i < 0)
        return;
    TColumn* c = m_columns[std::size_t(i)];
    if (c->ButtonStyle() == cbsAuto && !c->PickList().isEmpty()) {
        // The list belongs to the cell's combo box, which exists only during editing, so editing
        // has to begin before the list can drop down.
        if (state() != EditingState)
            edit(currentIndex(), EditKeyPressed, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
            combo->showPopup();
        return;
    }
    if (c->ButtonStyle() == cbsEllipsis && OnEditButtonClick)
        KyGuarded([&] { OnEditButtonClick(*this); });
}

void TDBGrid::paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (index.column() >= ColumnCount())
        return;
    TColumn& column = *m_columns[std::size_t(index.column())];
    TGridDrawState state;
    state.selected = option.state.testFlag(QStyle::State_Selected);
    state.focused = option.state.testFlag(QStyle::State_HasFocus) && hasFocus();
    TGridCell cell;
    cell.painter = painter;
    cell.rect = option.rect;
    cell.row = index.row();
    cell.index = index;
    cell.font = option.font;
    const bool highlight = ShowSelection(state);
    cell.brushColor = highlight ? palette().color(QPalette::Highlight) : m_color;
    cell.fontColor = highlight ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text);
    try {
        // The standard drawing goes first and the handler paints over it; with default drawing
        // off, the handler finds the cell unpainted.
        if (m_defaultDrawing)
            DefaultDrawColumnCell(cell, column, state);
        DrawColumnCell(cell, column, state);
    } catch (const std::exception& e) {
        // A failing handler would fail again on every repaint: it is told once per paint, quietly.
        qWarning("grid cell drawing: %s", e.what());
    }
    if (m_defaultDrawing && state.focused && !m_options.contains(dgRowSelect)) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = option.rect.adjusted(1, 1, -1, -1);
        // The cell was passed by reference, so a brush colour changed by the drawing code is the
        // one used here.
        fr.backgroundColor = cell.brushColor;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, painter, this);
    }
}

// Gives the box state for a row of a boolean column, and nothing for any other column, which is
// then drawn as text. The value is read for the row being painted, not for the current record, and
// a null has a state of its own.
std::optional<TGridCheck> TDBGrid::CellCheck(TColumn& column, int row)
{
    ::Field* f = column.Field();
    ::DataSet* ds = dataSet();
    if (!f || f->DataType() != ftBoolean || !ds || row < 0 || row >= ds->ViewRowCount())
        return std::nullopt;
    const Variant v = ds->ViewValue(row, *f);
    if (v.isNullOrUnassigned())
        return TGridCheck::Null;
    return v.toBool() ? TGridCheck::On : TGridCheck::Off;
}

const QPixmap& TDBGrid::CheckBoxPicture(TGridCheck check)
{
    QPixmap& p = m_checkPictures[int(check)];
    // Each state's picture is drawn by the style the first time it is needed and then reused for
    // every cell.
    if (p.isNull()) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
        const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
        opt.rect = QRect(0, 0, w, h);
        opt.state = QStyle::State_Enabled
                    | (check == TGridCheck::On    ? QStyle::State_On
                       : check == TGridCheck::Off ? QStyle::State_Off
                                                  : QStyle::State_NoChange);
        p = QPixmap(w, h);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &painter, this);
    }
    return p;
}

void TDBGrid::DefaultDrawColumnCell(TGridCell& cell, TColumn& column, TGridDrawState)
{
    QPainter* p = cell.painter;
    p->fillRect(cell.rect, cell.brushColor);
    // A flag is shown by its box whoever draws the cell, the form's own drawing included.
    if (const auto check = CellCheck(column, cell.row)) {
        const QPixmap& picture = CheckBoxPicture(*check);
        // Centres the box: in a cell 60 pixels wide, a 16-pixel box starts 22 pixels from the
        // left.
        p->drawPixmap(cell.rect.left() + (cell.rect.width() - picture.width()) / 2,
                      cell.rect.top() + (cell.rect.height() - picture.height()) / 2, picture);
        return;
    }
    const QString text = cell.index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const auto align = Qt::Alignment(cell.index.data(Qt::TextAlignmentRole).toInt());
    // The painter is shared with the cells drawn after this one, so the font, the pen and the
    // clipping are put back.
    p->save();
    p->setFont(cell.font);
    p->setPen(cell.fontColor);
    p->setClipRect(cell.rect);
    p->drawText(cell.rect.adjusted(CellMargin, 0, -CellMargin, 0), int(align | Qt::TextSingleLine), text);
    p->restore();
}

void TDBGrid::DrawColumnCell(TGridCell& cell, TColumn& column, TGridDrawState state)
{
    if (OnDrawColumnCell)
        OnDrawColumnCell(*this, cell, column, state);
}

void TDBGrid::CellClick(TColumn&) {}

void TDBGrid::LayoutChanged() {}

void TDBGrid::refreshIndicator()
{
    verticalHeader()->viewport()->update();
}

void TDBGrid::keyPressEvent(QKeyEvent* event)
{
    KyGuarded([&] {
        if (OnKeyDown) {
            int key = event->key();
            // The handler gets the key by reference and may set it to 0 to keep it from the grid.
            // The keypad modifier is removed so that keypad keys count as plain ones.
            OnKeyDown(*this, key, event->modifiers() & ~Qt::KeypadModifier);
            if (key == 0) {
                event->accept();
                return;
            }
        }
        KeyDown(event);
    });
}

void TDBGrid::KeyDown(QKeyEvent* event)
{
    ::DataSet* ds = dataSet();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool active = ds && ds->Active();
    const bool editing = m_options.contains(dgEditing);
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    const int lastRow = m_model->rowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier && active && editing && CanModify()) {
            ds->Insert();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        // Accepted even when there is nothing to delete, so the key does not go on to the view.
        if (mods == Qt::ControlModifier) {
            if (active && CanModify() && ds->ViewRowCount() > 0)
                deleteRecord();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Down:
        // Down on the last row adds a record, unless that row is a new one still untouched, which
        // would pile up empty records. In an empty grid with no current cell both row and lastRow
        // are -1, so Down starts the first record.
        if (mods == Qt::NoModifier && active && row == lastRow) {
            if (ds->State() == TDataSetState::dsInsert && !ds->Modified()) {
                event->accept();
                return;
            }
            if (editing && CanModify()) {
                ds->Append();
                event->accept();
                return;
            }
        }
        break;
    case Qt::Key_Up:
        // Up undoes what Down did: leaving an untouched new last row cancels it. With five records
        // the appended row has index 5, which passes the test against RecordCount.
        if (mods == Qt::NoModifier && active && ds->State() == TDataSetState::dsInsert && !ds->Modified()
            && row == lastRow && row >= ds->RecordCount()) {
            ds->Cancel();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Tab:
        if (mods == Qt::NoModifier && active && m_options.contains(dgTabs) && row == lastRow
            && currentIndex().column() == ColumnCount() - 1) {
            if (editing && CanModify() && !(ds->State() == TDataSetState::dsInsert && !ds->Modified())) {
                // Set before Append, whose signals bring followDataSet to place the cursor: the
                // new row then starts at its first column.
                m_selectedIndex = 0;
                ds->Append();
            }
            // Accepted even when no record is added, so Tab in the last cell does not leave the
            // grid.
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (active && ds->IsEditing()) {
            ds->Cancel();
            event->accept();
            return;
        }
        // With nothing to cancel, Escape is left to the window.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (editing && !m_readOnly && currentIndex().isValid() && state() != EditingState) {
            edit(currentIndex(), EditKeyPressed, event);
            event->accept();
            return;
        }
        // The cell editor's Enter commits its text; it presses no default button of the window.
        if (state() == EditingState) {
            event->accept();
            return;
        }
        event->ignore();
        return;
    default: break;
    }
    // A key typed into an empty dataset starts a new record.
    const QString text = event->text();
    // The comparison with a space leaves out control characters such as Tab and Backspace. The key
    // is checked before CanEditModify because that call already starts the record.
    if (active && m_model->rowCount() == 0 && editing && !text.isEmpty() && text.at(0) >= QLatin1Char(' ')
        && CanEditAcceptKey(text) && CanEditModify()) {
        // The typed key goes along, so that the editor opens with it and the first character is
        // not lost.
        if (currentIndex().isValid())
            edit(currentIndex(), AnyKeyPressed, event);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGrid::deleteRecord()
{
    if (m_options.contains(dgConfirmDelete)) {
        KyMessage box;
        box.type = mtConfirmation;
        box.caption = m_deleteCaption.isEmpty() ? MsgDlgCaption(mtConfirmation) : m_deleteCaption;
        box.text = m_deleteQuestion;
        box.buttons = {mbOK, mbCancel};
        box.defaultButton = mbOK;
        // Any result other than mrOk leaves the record in place.
        if (KyShowMessage(box) != mrOk)
            return;
    }
    // KeyDown has already checked that the dataset is active, can be changed and has a row; this
    // method does not test it again.
    dataSet()->Delete();
}

void TDBGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // m_entered makes OnEnter fire once per stay in the grid: focus coming back from a cell editor
    // finds it still set.
    if (m_entered || !KyControlKeys::isControlFocusChange(event->reason()))
        return;
    m_entered = true;
    if (OnEnter)
        KyGuarded([&] { OnEnter(*this); });
}

void TDBGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // A window over this one (a search, a message box) is no exit from the grid: the new row
    // stays for the value it brings back.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    QWidget* now = QApplication::focusWidget();
    // Focus that went to a cell editor is still within the grid, so it is no exit.
    if (now && (now == this || isAncestorOf(now)))
        return;
    // OnExit runs before the cancelling below, so a handler that fills in the new record makes it
    // modified and thereby keeps it.
    if (m_entered && KyControlKeys::isControlFocusChange(event->reason())) {
        m_entered = false;
        if (OnExit)
            KyGuarded([&] { OnExit(*this); });
    }
    ::DataSet* ds = dataSet();
    if (m_options.contains(dgCancelOnExit) && ds && ds->Active() && ds->State() == TDataSetState::dsInsert
        && !ds->Modified())
        KyGuarded([&] { ds->Cancel(); });
}

void TDBGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_popupMenu) {
        m_popupMenu->exec(event->globalPos());
        event->accept();
    } else {
        QTableView::contextMenuEvent(event);
    }
}

bool TDBGrid::viewportEvent(QEvent* event)
{
    // The grid shows one hint for its whole area. Returning true keeps the view from looking for a
    // tip of the cell under the mouse.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (m_showHint && !toolTip().isEmpty())
            QToolTip::showText(help->globalPos(), toolTip(), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The view goes first, so a double click that opens an editor has done so when the handler
    // runs.
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        KyGuarded([&] { OnDblClick(*this); });
}
