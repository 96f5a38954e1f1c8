#pragma once

// The platform's data grid: a table view over a dataset (through DataSetModel) with columns bound
// to fields, the grid options, the current row kept on the dataset's cursor and the dataset's
// cursor on the current row, editing through the dataset, and the keyboard insert and delete.

#include "DataSetModel.h"
#include "KyTypes.h"

#include <QColor>
#include <QHeaderView>
#include <QKeyCombination>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

enum TDBGridOption {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit
};
using TDBGridOptions = TSet<TDBGridOption>;

// cbsAuto: a drop-down list when the column has a pick list; cbsEllipsis: a button in the cell
// editor that runs the grid's edit-button event.
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

class TDBGrid;

// One column of the grid, bound to a field by name. A column's settings (title, width, button,
// pick list) are kept by field name, so they survive the dataset being closed and opened again.
class TColumn {
public:
    TColumn(TDBGrid* grid, QString fieldName) : m_grid(grid), m_fieldName(std::move(fieldName)) {}

    const QString& FieldName() const { return m_fieldName; }
    // The dataset's field of that name (nullptr when there is none).
    ::Field* Field() const;
    // Position among the grid's columns (-1 while the field is not shown).
    int Index() const { return m_index; }

    QString TitleCaption() const;
    void setTitleCaption(const QString& caption);
    int Width() const;
    void setWidth(int width);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    TColumnButtonStyle ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(TColumnButtonStyle style) { m_buttonStyle = style; }
    QStringList& PickList() { return m_pickList; }
    const QStringList& PickList() const { return m_pickList; }

private:
    friend class TDBGrid;
    TDBGrid* m_grid;
    QString m_fieldName;
    int m_index = -1;
    QString m_title;
    bool m_titleSet = false;
    int m_width = -1; // -1: not measured yet
    bool m_visible = true;
    bool m_readOnly = false;
    TColumnButtonStyle m_buttonStyle = cbsAuto;
    QStringList m_pickList;
};

// How a check-box cell stands: ticked, clear, or neither (null, or a value that is neither).
enum class TGridCheck { Off, On, Null };

struct TGridDrawState {
    bool selected = false; // the current cell, or any cell of the current row when rows are selected
    bool focused = false;  // the current cell while the grid has the focus
};

// The surface of one data cell while it is drawn: the colours in force and where to draw.
struct TGridCell {
    QPainter* painter = nullptr;
    QRect rect;
    int row = -1; // row of the view (the dataset's records plus the one being inserted)
    QModelIndex index;
    QFont font;
    QColor brushColor;
    QColor fontColor;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    ::DataSource* DataSource() const { return m_source; }
    void setDataSource(::DataSource* source);
    // None while the model announces a change of rows, so that what the view does meanwhile
    // never moves the dataset's cursor.
    ::DataSet* dataSet() const { return m_model->rowsChanging() ? nullptr : m_model->dataSet(); }
    DataSetModel* dataSetModel() const { return m_model; }

    // The shown columns, in order.
    const std::vector<TColumn*>& Columns() const { return m_columns; }
    int ColumnCount() const { return int(m_columns.size()); }
    // Widens each shown column narrower than its title; for a form that retitles the columns
    // after the grid has measured them (the grid does it itself when it makes its columns).
    void FitTitles();
    // The column of the current cell (-1 when there are no columns).
    int SelectedIndex() const;
    void setSelectedIndex(int index);
    ::Field* SelectedField() const;

    TDBGridOptions Options() const { return m_options; }
    void setOptions(TDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The case the text cell editors give every key typed or text pasted into them.
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase) { m_charCase = charCase; }
    // Background of the data cells.
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    QFont TitleFont() const;
    void setTitleFont(const QFont& font);
    // The form's own context menu (none: the grid's).
    QMenu* PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu* menu) { m_popupMenu = menu; }
    // The question the keyboard's delete asks under dgConfirmDelete, and its caption (empty: the
    // confirmation boxes' own).
    QString DeleteQuestion() const { return m_deleteQuestion; }
    void setDeleteQuestion(const QString& question) { m_deleteQuestion = question; }
    QString DeleteQuestionCaption() const { return m_deleteCaption; }
    void setDeleteQuestionCaption(const QString& caption) { m_deleteCaption = caption; }
    QString Hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }
    bool ShowHint() const { return m_showHint; }
    void setShowHint(bool show) { m_showHint = show; }

    // Off: a data cell is drawn by DrawColumnCell (OnDrawColumnCell) alone, without the default
    // text and focus frame.
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void setDefaultDrawing(bool on);

    // True when a selected cell is drawn as selected: the grid selects whole rows, or it always
    // shows its selection or has the focus; and it is the active control of its window.
    bool ShowSelection(TGridDrawState state) const;
    // Draws the cell's text in the cell's colours; a check-box column's cell as the box of its value.
    void DefaultDrawColumnCell(TGridCell& cell, TColumn& column, TGridDrawState state);
    // The check box a cell of the column shows at a row of the view, when the column is one:
    // a true/false field always is, by its value.
    virtual std::optional<TGridCheck> CellCheck(TColumn& column, int row);
    // The picture of a check box standing so, in the grid's style.
    const QPixmap& CheckBoxPicture(TGridCheck check);
    // The current column's button: its pick list drops down, or the edit-button event runs.
    virtual void EditButtonClick();
    // Opens the cell editor on the cell, when the grid allows it there.
    using QTableView::edit;

    std::function<void(TDBGrid&)> OnEditButtonClick;
    std::function<void(TDBGrid&)> OnDblClick;
    // Sees every key the grid gets (not the keys of an open cell editor) before the grid does;
    // setting Key to 0 takes it.
    std::function<void(TDBGrid&, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(TDBGrid&, TGridCell&, TColumn&, TGridDrawState)> OnDrawColumnCell;
    // The current cell went to another column (by the user or SelectedIndex).
    std::function<void(TDBGrid&)> OnColEnter;
    // The focus came to the grid from another control, or left it for one.
    std::function<void(TDBGrid&)> OnEnter;
    std::function<void(TDBGrid&)> OnExit;

    // Used by the cell drawing and the cell editors.
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    QWidget* createCellEditor(QWidget* parent, const QModelIndex& index);
    void commitCellEditor(QWidget* editor, const QModelIndex& index);

protected:
    // May the current cell be changed? Puts the dataset into edit when so.
    virtual bool CanEditModify();
    // May the typed text start editing the current cell?
    virtual bool CanEditAcceptKey(const QString& text);
    // May the cell editor open on the current cell?
    virtual bool CanEditShow();
    // After the default drawing of a data cell; runs OnDrawColumnCell.
    virtual void DrawColumnCell(TGridCell& cell, TColumn& column, TGridDrawState state);
    // The keyboard: insert, append, delete, cancel, then the view's own keys.
    virtual void KeyDown(QKeyEvent* event);
    virtual void CellClick(TColumn& column);
    // After the columns were rebuilt, resized, moved, shown or hidden.
    virtual void LayoutChanged();
    // After the grid has followed a change of the dataset: its data, its state or its record.
    virtual void RowChanged() {}
    // Whether the grid lets the keyboard add or remove records now (ReadOnly may be set for a
    // single key).
    bool CanModify() const;

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuildColumns();
    void followDataSet();
    void moveDataSetTo(int row);
    int measureWidth(const TColumn& column) const;
    int titleWidth(const TColumn& column) const;
    void applyOptions();
    void deleteRecord();
    void refreshIndicator();

    DataSetModel* m_model;
    QPointer<::DataSource> m_source;
    std::map<QString, std::unique_ptr<TColumn>> m_columnStore; // by lower-case field name
    std::vector<TColumn*> m_columns;
    TDBGridOptions m_options;
    bool m_readOnly = false;
    TEditCharCase m_charCase = ecNormal;
    bool m_showHint = false;
    QColor m_color;
    QPointer<QMenu> m_popupMenu;
    QString m_deleteQuestion = QStringLiteral("Delete record?");
    QString m_deleteCaption;
    QPointer<QWidget> m_editor; // the last cell editor made
    int m_selectedIndex = 0;
    bool m_following = false;
    bool m_defaultDrawing = true;
    bool m_entered = false; // the focus is in the grid or its cell editor
    bool m_rebuilding = false;
    QPixmap m_checkPictures[3]; // by TGridCheck

    friend class TColumn;
};

// Grids without their sources while a result is filled, so they neither follow nor measure it row
// by row; on every exit, also by an exception, each takes back the source it is given here.
//   const TDBGridsOff soltas({{grdHorario, dtsHorario}, {grdViagem, dtsViagem}});
class TDBGridsOff {
public:
    struct Grid {
        TDBGrid* grid;
        ::DataSource* source;
    };
    explicit TDBGridsOff(std::initializer_list<Grid> grids)
    {
        for (const Grid& g : grids) {
            m_grids.push_back({g.grid, g.source});
            g.grid->setDataSource(nullptr);
        }
    }
    ~TDBGridsOff()
    {
        for (const auto& [grid, source] : m_grids)
            if (grid)
                grid->setDataSource(source);
    }
    TDBGridsOff(const TDBGridsOff&) = delete;
    TDBGridsOff& operator=(const TDBGridsOff&) = delete;

private:
    std::vector<std::pair<QPointer<TDBGrid>, QPointer<::DataSource>>> m_grids;
};
