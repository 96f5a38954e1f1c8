#pragma once

// The library's data grid: colours by row and field kind, keyboard insert and delete by option,
// check-box columns, the column search (Shift+F3), the copy and count menu, columns stretched over
// the free width, and one record per wheel step.

#include "DBGrid.h"

#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

class QAction;
class TFindDialog;

enum TKyDBGridOption {
    dgCalculatedColor,
    dgReadOnlyColor,
    dgCurrentRowColor,
    dgZebraColor,
    dgAllowDelete,
    dgAllowInsert,
    dgAutoColWidths
};
using TKyDBGridOptions = TSet<TKyDBGridOption>;

// ---- What the grid copies and how it spreads the free width, over any dataset ----

// A visible column as the copies name it: its title and the field it shows.
struct TKyGridCopyColumn {
    QString Title;
    QString FieldName;
};

// The display text of the field (empty when the dataset has no such field or is closed).
QString CopyCellText(const DataSet& dataSet, const QString& fieldName);
// One line per column: title, tab, display text; lines joined by CR LF, none after the last.
QString CopyRecordText(const DataSet& dataSet, const std::vector<TKyGridCopyColumn>& columns);
// The titles joined by tabs, then one line per record from the first to the last with the display
// texts joined by tabs; lines joined by CR LF. Each record is read where it lies: the cursor
// never leaves the record it was on, also after an error.
QString CopyAllText(DataSet& dataSet, const std::vector<TKyGridCopyColumn>& columns);

// The widths after spreading the free width (client width less all widths) over the stretchable
// columns in proportion to their widths, the last taking what rounding left; the free width loses
// one pixel per column with column lines and 12 with the indicator. Without stretchable width the
// free width is shared equally.
std::vector<int> AdjustedColWidths(int clientWidth, const std::vector<int>& widths, const std::vector<bool>& stretch,
                                   bool colLines, bool indicator);

// A line of BooleanFields: "Nome" (the texts "True" and "False") or "Nome=true,false".
struct TKyBooleanField {
    QString FieldName;
    QString TrueText;
    QString FalseText;
};
// The entry of BooleanFields for the field, when there is one.
std::optional<TKyBooleanField> FindBooleanField(const QStringList& booleanFields, const QString& fieldName);
// How a cell of a check-box column stands: a true/false value by itself; another by its stored
// form against the entry's texts (a flag kept as 1/0 or 'S'/'N'), else by the text the field
// shows for it (a flag shown as "Sim"/"Não"), case ignored. Null, or neither text, is neither.
TGridCheck BooleanCellCheck(const Variant& stored, const QString& shownText, const TKyBooleanField& texts);

class TKyDBGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TKyDBGrid(QWidget* parent = nullptr);
    ~TKyDBGrid() override;

    QStringList AutoColWidths() const { return m_autoColWidths; }
    void setAutoColWidths(const QStringList& fieldNames);
    QKeyCombination ButtonShortCut() const { return m_buttonShortCut; }
    void setButtonShortCut(QKeyCombination shortCut) { m_buttonShortCut = shortCut; }
    QColor CalculatedColor() const { return m_calculatedColor; }
    void setCalculatedColor(const QColor& c);
    QColor ReadOnlyColor() const { return m_readOnlyColor; }
    void setReadOnlyColor(const QColor& c);
    QColor CurrentRowColor() const { return m_currentRowColor; }
    void setCurrentRowColor(const QColor& c);
    QColor ZebraColor() const { return m_zebraColor; }
    void setZebraColor(const QColor& c);
    TKyDBGridOptions ExOptions() const { return m_exOptions; }
    void setExOptions(TKyDBGridOptions options);
    QStringList BooleanFields() const { return m_booleanFields; }
    void setBooleanFields(const QStringList& lines);

    std::function<void(TKyDBGrid&, bool& canEdit)> OnEditQuery;
    std::function<void(TKyDBGrid&, const QString& fieldName)> OnHint;
    // While it runs, DrawnRow() is the row being drawn (the field's value there:
    // dataSet()->ViewValue(DrawnRow(), field)).
    std::function<void(TKyDBGrid&, const Field& field, QColor& brushColor, QColor& fontColor)> OnGetColor;
    // Like OnGetColor, for the cell's font (bold totals, say); DrawnRow() is set the same way.
    std::function<void(TKyDBGrid&, const Field& field, QFont& font)> OnGetFont;
    std::function<void(TKyDBGrid&)> OnLayoutChanged;

    // The column of the selected cell (nullptr when none).
    TColumn* SelectedColumn() const;
    // The row of the view being drawn while a cell is drawn, else -1.
    int DrawnRow() const { return m_drawnRow; }
    // A BooleanFields column and a true/false field show check boxes.
    std::optional<TGridCheck> CellCheck(TColumn& column, int row) override;

    // The first column whose field name equals fieldName ignoring case.
    TColumn* FindColumn(const QString& fieldName) const;
    void SetButtonStyle(const QString& fieldName, TColumnButtonStyle style);
    void SetPickList(const QString& fieldName, const QStringList& items);
    void SetColumnCaption(const QString& fieldName, const QString& caption);
    void SetOption(TDBGridOption option, bool include);

    void CopyCell();
    void CopyRecord();
    void CopyAll();
    // Fields shown on screen but left out of the copies and of the grid commands' export.
    void SetCamposForaDasCopias(const QStringList& Campos) { m_camposForaDasCopias = Campos; }
    const QStringList& CamposForaDasCopias() const { return m_camposForaDasCopias; }
    void FetchAll();
    void AdjustColWidths();
    // The context menu, made on first use and brought up to date (the form's own menu when it
    // set one, with the grid's four items at its end).
    QMenu* PrepareContextMenu();
    // The four items of the menu (copy cell, copy record, copy all, count), for a menu that places
    // them itself.
    QList<QAction*> CommandActions();
    // With it the copies and the count work whenever the dataset is open, current record or not
    // (an empty list copies its titles and counts 0); without it they need a current record.
    bool CommandsWhenOpen() const { return m_commandsWhenOpen; }
    void setCommandsWhenOpen(bool whenOpen) { m_commandsWhenOpen = whenOpen; }

protected:
    bool CanEditModify() override;
    bool CanEditAcceptKey(const QString& text) override;
    bool CanEditShow() override;
    void DrawColumnCell(TGridCell& cell, TColumn& column, TGridDrawState state) override;
    void KeyDown(QKeyEvent* event) override;
    void CellClick(TColumn& column) override;
    void LayoutChanged() override;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The column's entry of BooleanFields; a true/false field without one takes "True"/"False".
    std::optional<TKyBooleanField> booleanField(const TColumn& column) const;
    void toggleBoolean(TColumn& column, const TKyBooleanField& texts);
    void showFindDialog();
    void findNext();
    void countRecords();
    std::vector<TKyGridCopyColumn> copyColumns() const;
    bool hasCurrentRecord() const;

    QStringList m_autoColWidths;
    QStringList m_camposForaDasCopias;
    QKeyCombination m_buttonShortCut{Qt::AltModifier, Qt::Key_Down};
    QColor m_calculatedColor{255, 255, 225};
    QColor m_readOnlyColor{255, 255, 225};
    QColor m_currentRowColor{192, 220, 192};
    QColor m_zebraColor{255, 255, 225};
    TKyDBGridOptions m_exOptions{dgCalculatedColor, dgReadOnlyColor, dgCurrentRowColor, dgAllowDelete, dgAllowInsert};
    QStringList m_booleanFields;

    bool FAdjustingColWidths = false;
    bool m_commandsWhenOpen = false;
    QPointer<QMenu> FDefaultMenu;
    QPointer<QAction> FCopyCellMenuItem;
    QPointer<QAction> FCopyRecordMenuItem;
    QPointer<QAction> FCopyAllMenuItem;
    QPointer<QAction> FRecordCountMenuItem;
    int FMouseColumn = -1;
    TFindDialog* FFindDialog = nullptr;
    int m_drawnRow = -1;
};
