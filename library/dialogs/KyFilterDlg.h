#pragma once

// The custom filter of the registry forms: rows of column, comparison and value joined by "e" or
// "ou", turned into an SQL condition over the columns the caller offers.

#include "Field.h"
#include "KyEventos.h"
#include "KyTypes.h"

#include <QChar>
#include <QComboBox>
#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class KyInputDlgForm;
class QPushButton;
class TKyEdit;
class TKyFilterDlg;
class TKyScrollBox;

// One column the user may filter by.
class TKyFilterField {
public:
    // SQL expression of the column.
    QString Origin() const { return FOrigin; }
    void setOrigin(const QString& origin) { FOrigin = origin; }
    // Caption in the column chooser; Origin when empty.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FOrigin : FDisplayLabel; }
    void setDisplayLabel(const QString& label) { FDisplayLabel = label; }
    TFieldType DataType() const { return FDataType; }
    void setDataType(TFieldType type) { FDataType = type; }
    // Case the typed value is kept in.
    TEditCharCase CharCase() const { return FCharCase; }
    void setCharCase(TEditCharCase charCase) { FCharCase = charCase; }
    // A format with one "%s" applied to the origin and to the value alike ("UPPER(%s)"); empty: none.
    QString FuncSQL() const { return FFuncSQL; }
    void setFuncSQL(const QString& func) { FFuncSQL = func; }

private:
    QString FOrigin;
    QString FDisplayLabel;
    TFieldType FDataType = ftString;
    TEditCharCase FCharCase = ecNormal;
    QString FFuncSQL;
};

// The columns of one filter dialog, in the order the chooser lists them.
class TKyFilterFields {
public:
    int Count() const { return int(FItems.size()); }
    TKyFilterField& Items(int index) { return *FItems.at(std::size_t(index)); }
    const TKyFilterField& Items(int index) const { return *FItems.at(std::size_t(index)); }
    TKyFilterField& Add();
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TKyFilterField>> FItems;
};

// A drop-down list that tells of every change of its size.
class TKyFilterCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TKyFilterCombo(QWidget* parent = nullptr);

    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// One row of the filter: column, comparison, value and joiner. A row chosen to be joined to
// another ("e", "ou") owns the row below it, so removing a row removes all the rows after it.
class TKyFilterPanel : public QFrame {
    Q_OBJECT
public:
    TKyFilterPanel(TKyFilterDlg* filterDlg, QWidget* parent);
    ~TKyFilterPanel() override;

    TKyFilterDlg* FilterDlg() const { return FFilterDlg; }
    TKyFilterPanel* NextPanel() const { return FNext; }
    // The condition of this row and of the rows after it; empty while this row is incomplete.
    // A value that does not read as the column's type raises its conversion error, a type the
    // comparison cannot write raises "Tipo de dado não suportado".
    QString Filter() const;

    TKyFilterCombo* FieldCombo() const { return FFieldCombo; }
    TKyFilterCombo* CompareCombo() const { return FCompareCombo; }
    TKyEdit* ValueEdit() const { return FValueEdit; }
    TKyFilterCombo* JoinCombo() const { return FJoinCombo; }

    // Places the controls over the row's width and sizes the row to them.
    void AdjustControls();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFields();
    void FieldChanged();
    void UpdateJoin();
    void JoinChanged();
    QString OwnFilter() const;

    TKyFilterDlg* FFilterDlg;
    TKyFilterCombo* FFieldCombo;
    TKyFilterCombo* FCompareCombo;
    TKyEdit* FValueEdit;
    TKyFilterCombo* FJoinCombo;
    QPointer<TKyFilterPanel> FNext;
    bool FAdjusting = false;

    TKyEventos FEventos; // the last member
};

class TKyFilterDlg : public QObject {
public:
    explicit TKyFilterDlg(QObject* owner = nullptr);
    ~TKyFilterDlg() override;

    TKyFilterFields& Fields() { return FFields; }
    const TKyFilterFields& Fields() const { return FFields; }
    TKyFilterField& AddField(const QString& AOrigin, const QString& ADisplayLabel, TFieldType ADataType);
    TKyFilterField& AddField(const QString& AOrigin, const QString& ADisplayLabel, TFieldType ADataType,
                             TEditCharCase ACharCase);

    // The condition chosen the last time the window closed with OK (kept between executions).
    QString Filter() const { return FFilter; }
    QString Title() const { return FTitle; }
    void setTitle(const QString& title) { FTitle = title; }
    // How dates, times, date-times and decimal numbers are written into the condition.
    QString SQLDateFmt() const { return FSQLDateFmt; }
    void setSQLDateFmt(const QString& fmt) { FSQLDateFmt = fmt; }
    QString SQLTimeFmt() const { return FSQLTimeFmt; }
    void setSQLTimeFmt(const QString& fmt) { FSQLTimeFmt = fmt; }
    QString SQLDateTimeFmt() const { return FSQLDateTimeFmt; }
    void setSQLDateTimeFmt(const QString& fmt) { FSQLDateTimeFmt = fmt; }
    QChar SQLDecSep() const { return FSQLDecSep; }
    void setSQLDecSep(QChar sep) { FSQLDecSep = sep; }

    // Shows the window with one empty row; True on OK, Filter then holds the new condition. A
    // condition that cannot be built is shown as an error and the window stays open.
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    TKyScrollBox* ScrollBox() const;
    TKyFilterPanel* FirstPanel() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

private:
    class Window;

    TKyFilterFields FFields;
    QString FFilter;
    QString FTitle;
    QString FSQLDateFmt;
    QString FSQLTimeFmt;
    QString FSQLDateTimeFmt;
    QChar FSQLDecSep;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
