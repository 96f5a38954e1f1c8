#pragma once

// The one search window of the system: the caller configures a table, its joins, a fixed filter
// and the columns; the user picks a column, a kind of comparison and types a text; the window
// lists the rows the SELECT finds on the given connection and hands back the chosen row's values.
// The last choices are remembered per table and per user in the ".find" settings file.

#include "Currency.h"
#include "DateTime.h"
#include "Field.h"
#include "KyTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class KyInputDlgForm;
class Params;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SqlConnection;
class TKyDBGrid;
class TKyZFindDlg;
class TKyZReadOnlyQuery;
class DataSource;

// The kinds of comparison, in the order of the chooser; the position is what the settings file
// stores.
enum TKyZFindComp { fcEqual, fcStartingWith, fcContaining, fcContainingWords };
constexpr int KyZFindCompCount = 4;
// The caption of the kind in the chooser ("Igual a", ...).
QString KyZFindCompCaption(TKyZFindComp comp);

enum TKyHorzAlign { haDefault, haLeft, haCenter, haRight };

// One column of the search: what the SELECT reads, how the grid shows it, and after an OK the
// chosen row's value.
class TKyZFindField {
public:
    // Name of the result column; must not be empty.
    QString FieldName() const { return FFieldName; }
    void setFieldName(const QString& name) { FFieldName = name; }
    // String, small integer, integer, float, currency, BCD, date, time, date-time or fixed-length
    // string; any other type is refused when the window is about to open.
    TFieldType DataType() const { return FDataType; }
    void setDataType(TFieldType type) { FDataType = type; }
    // SQL expression of the column ("Seccionamento.Nome", a sub-select); FieldName when empty.
    QString Origin() const { return FOrigin; }
    void setOrigin(const QString& origin) { FOrigin = origin; }
    QString DisplayLabel() const { return FDisplayLabel; }
    void setDisplayLabel(const QString& label) { FDisplayLabel = label; }
    QString DisplayFormat() const { return FDisplayFormat; }
    void setDisplayFormat(const QString& format) { FDisplayFormat = format; }
    // Width in characters; 0 leaves the grid's default.
    int DisplayWidth() const { return FDisplayWidth; }
    void setDisplayWidth(int width) { FDisplayWidth = width; }
    // Offered in the column chooser.
    bool FilterBy() const { return FFilterBy; }
    void setFilterBy(bool filterBy) { FFilterBy = filterBy; }
    // Shown in the grid and offered in the chooser.
    bool Visible() const { return FVisible; }
    void setVisible(bool visible) { FVisible = visible; }
    TKyHorzAlign Alignment() const { return FAlignment; }
    void setAlignment(TKyHorzAlign alignment) { FAlignment = alignment; }
    // Handed on to the result column.
    FieldGetTextEvent OnGetText;

    // DisplayLabel, else FieldName, else Origin: the chooser's item, the grid's caption and the
    // name messages show.
    QString DisplayName() const;
    // Origin, else FieldName: the expression the SELECT and the conditions use.
    QString SQLOrigin() const { return FOrigin.isEmpty() ? FFieldName : FOrigin; }

    // The text of the chosen row's column, after Execute returned True.
    QString Value() const { return FValue; }
    void setValue(const QString& value) { FValue = value; }
    // Value converted with the Brazilian formats; 0 when it does not convert.
    QString AsString() const { return FValue; }
    int AsInteger() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;

private:
    QString FFieldName;
    TFieldType FDataType = ftString;
    QString FOrigin;
    QString FDisplayLabel;
    QString FDisplayFormat;
    int FDisplayWidth = 0;
    bool FFilterBy = true;
    bool FVisible = true;
    TKyHorzAlign FAlignment = haDefault;
    QString FValue;
};

// A text of a column row: UTF-8 as the rows are written, or a text the caller already holds.
struct TKyZFindText {
    TKyZFindText() = default;
    TKyZFindText(const char* utf8) : Text(QString::fromUtf8(utf8)) {}
    TKyZFindText(const QString& text) : Text(text) {}
    QString Text;
};

// One column of a search as a named row, as the field tables are written; members left out stay
// empty (no label, format or origin, the grid's default width):
//   dlg.AddField({.Campo = "Id", .Tipo = ftInteger, .Rotulo = "Código", .Largura = 6, .Origem = "Linha.Id"});
struct TKyZFindColumn {
    TKyZFindText Campo = {};
    TFieldType Tipo = ftString;
    TKyZFindText Rotulo = {};
    TKyZFindText Formato = {};
    int Largura = 0;
    TKyZFindText Origem = {};
};

// The columns of one dialog, in SELECT order.
class TKyZFindFields {
public:
    int Count() const { return int(FItems.size()); }
    TKyZFindField& Items(int index) { return *FItems.at(std::size_t(index)); }
    const TKyZFindField& Items(int index) const { return *FItems.at(std::size_t(index)); }
    TKyZFindField& operator[](int index) { return Items(index); }
    const TKyZFindField& operator[](int index) const { return Items(index); }
    TKyZFindField& Add();
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TKyZFindField>> FItems;
};

// The register-new action of the "&Cadastrar" button.
using TKyZFindCadEvent = std::function<void()>;
using TKyZFindCadProc = void (*)();
// Every key pressed in the window; setting Key to 0 swallows it.
using TKyZFindKeyEvent = std::function<void(TKyZFindDlg& Sender, int& Key, Qt::KeyboardModifiers Shift)>;

class TKyZFindDlg : public QObject {
public:
    // Builds the window and its parts; Execute shows it.
    explicit TKyZFindDlg(QObject* owner = nullptr);
    ~TKyZFindDlg() override;

    // The connection the search runs on (required).
    SqlConnection* Connection() const;
    void setConnection(SqlConnection* connection);
    // The table after FROM (required).
    QString TableName() const { return FTableName; }
    void setTableName(const QString& name) { FTableName = name; }
    // Complete JOIN clauses, one per line, appended after the table.
    QStringList& Joins() { return FJoins; }
    const QStringList& Joins() const { return FJoins; }
    void setJoins(const QStringList& joins) { FJoins = joins; }
    // A condition always applied (an SQL fragment in the table's own terms).
    QString Filter() const { return FFilter; }
    void setFilter(const QString& filter) { FFilter = filter; }
    // ORDER BY expression; the chosen column's origin when empty.
    QString Order() const { return FOrder; }
    void setOrder(const QString& order) { FOrder = order; }
    // GROUP BY expression; none when empty.
    QString GroupBy() const { return FGroupBy; }
    void setGroupBy(const QString& groupBy) { FGroupBy = groupBy; }

    TKyZFindFields& Fields() { return FFields; }
    const TKyZFindFields& Fields() const { return FFields; }
    // Display name of the column chosen when nothing is remembered.
    QString DefField() const { return FDefField; }
    void setDefField(const QString& name) { FDefField = name; }
    // Comparison chosen when nothing is remembered.
    TKyZFindComp DefComp() const { return FDefComp; }
    void setDefComp(TKyZFindComp comp) { FDefComp = comp; }
    // Name the choices are remembered under; TableName when empty.
    QString IniSection() const { return FIniSection; }
    void setIniSection(const QString& section) { FIniSection = section; }
    // User key of the remembered choices; the session's "Usuario_Id" when empty.
    QString User() const { return FUser; }
    void setUser(const QString& user) { FUser = user; }
    // Runs the search as soon as the window opens.
    bool FindClick() const { return FFindClick; }
    void setFindClick(bool findClick) { FFindClick = findClick; }

    QString Title() const { return FTitle; }
    void setTitle(const QString& title);
    QString FontName() const { return FFontName; }
    void setFontName(const QString& fontName);
    // At least 500 x 300: a smaller value sets the minimum.
    int Width() const;
    void setWidth(int width);
    int Height() const;
    void setHeight(int height);
    // Case of the typed text.
    TEditCharCase CharCase() const { return FCharCase; }
    void setCharCase(TEditCharCase charCase);
    // A line under the grid, shown only when not empty.
    QString Status() const { return FStatus; }
    void setStatus(const QString& status);

    TKyZFindKeyEvent OnKeyDown;
    // Either makes the "&Cadastrar" button visible; the button calls OnCad, then OnCadProc.
    TKyZFindCadEvent OnCad;
    TKyZFindCadProc OnCadProc = nullptr;

    // The rows found.
    TKyZReadOnlyQuery* DataSet() const { return FDataSet; }

    TKyZFindField& AddField(const TKyZFindColumn& Coluna);
    // The column of that FieldName ignoring case; raises "Campo não encontrado: '%s'" (the name in
    // upper case) when there is none.
    TKyZFindField& FieldByName(const QString& FieldName);

    // Checks the configuration, shows the window modally; True when the user chose a row with OK
    // (each column's Value then holds the row's text).
    bool Execute();

    // The statement of a search on the column with the comparison and the typed text, and its
    // parameters ("p0", "p1" ...) bound into params. A value that does not convert to the column's
    // type for fcEqual raises the conversion error.
    QString BuildSQL(const TKyZFindField& field, TKyZFindComp comp, const QString& text, Params& params) const;
    // Runs the search with the window's current choices (what the search button does).
    void Search();

    // The window and its parts.
    KyInputDlgForm* Form() const { return FForm; }
    QComboBox* FieldCombo() const { return FCbxField; }
    QComboBox* CompCombo() const { return FCbxComp; }
    QLineEdit* TextEdit() const { return FEdtText; }
    QToolButton* FindButton() const { return FBtnFind; }
    TKyDBGrid* Grid() const { return FGrid; }
    QPushButton* CadButton() const { return FBtnCad; }
    QPushButton* OkButton() const { return FBtnOk; }
    QPushButton* CancelButton() const { return FBtnCancel; }
    QLabel* StatusPanel() const { return FPnlStatus; }

protected:
    // The window's key preview: OnKeyDown sees every key; Enter in the text box searches.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckConfiguration();
    void LayoutControls();
    void FormShow();
    void FormShown();
    void FormClose(int result);
    void ApplyColumns();
    QString SettingsSection() const;

    QPointer<SqlConnection> FConnection;
    QString FTableName;
    QStringList FJoins;
    QString FFilter;
    QString FOrder;
    QString FGroupBy;
    TKyZFindFields FFields;
    QString FDefField;
    TKyZFindComp FDefComp = fcEqual;
    QString FIniSection;
    QString FUser;
    bool FFindClick = false;
    QString FTitle;
    QString FFontName;
    TEditCharCase FCharCase = ecNormal;
    QString FStatus;

    KyInputDlgForm* FForm = nullptr;
    QComboBox* FCbxField = nullptr;
    QComboBox* FCbxComp = nullptr;
    QLineEdit* FEdtText = nullptr;
    QToolButton* FBtnFind = nullptr;
    TKyDBGrid* FGrid = nullptr;
    QPushButton* FBtnCad = nullptr;
    QPushButton* FBtnOk = nullptr;
    QPushButton* FBtnCancel = nullptr;
    QLabel* FPnlStatus = nullptr;
    TKyZReadOnlyQuery* FDataSet = nullptr;
    DataSource* FDataSource = nullptr;
};

// The settings file of the remembered choices: the program's path with the extension ".find",
// or the same name in the user's configuration folder when the program's folder is read-only.
QString KyZFindSettingsFileName();
// Puts the file elsewhere (tests); an empty name returns to the default.
void SetKyZFindSettingsFileName(const QString& fileName);
