#pragma once

#include "DateTime.h"
#include "KyTypes.h"

#include <QChar>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

// The typed date (digits completed from today) as a short date; the text unchanged when it does
// not read. What a date box does when the focus leaves it.
QString NormalizedDateText(const QString& text);

class KyInputDlgForm;
class QLabel;
class QPushButton;
class TKyEdit;

// Dialogs that ask for one value in an edit box with a caption on its left, OK and Cancel. The
// window is built by every Execute and freed afterwards. Closing with OK trims the text (TrimText),
// refuses an empty one (Required), converts it into Value and checks the limits; a refusal puts
// the focus on the box with its text selected, shows the message and keeps the window open.
class TKyCustomEditDlg : public QObject {
public:
    explicit TKyCustomEditDlg(QObject* owner = nullptr);
    ~TKyCustomEditDlg() override;

    QString Title() const { return FTitle; }
    void setTitle(const QString& title) { FTitle = title; }
    // The label left of the box; empty: no label.
    QString Caption() const { return FCaption; }
    void setCaption(const QString& caption) { FCaption = caption; }
    // Shown instead of each typed character; a null character shows the text.
    QChar PasswordChar() const { return FPasswordChar; }
    void setPasswordChar(QChar ch) { FPasswordChar = ch; }
    // 0 or less keeps the box's own width.
    int EditWidth() const { return FEditWidth; }
    void setEditWidth(int width) { FEditWidth = width; }
    bool TrimText() const { return FTrimText; }
    void setTrimText(bool trim) { FTrimText = trim; }
    bool Required() const { return FRequired; }
    void setRequired(bool required) { FRequired = required; }
    // On entry True shows an empty box; after OK, True when the box was left empty.
    bool IsNull() const { return FIsNull; }
    void setIsNull(bool isNull) { FIsNull = isNull; }

    // True when closed with OK (Value then holds the result).
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    TKyEdit* Edit() const;
    QLabel* Label() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

protected:
    TKyCustomEditDlg(QObject* owner, const QString& title, int editWidth);

    // The box lost the focus.
    virtual void DoEditExit();
    // A character was typed into the box; setting Key to a null character discards it.
    virtual void DoKeyPress(QChar& Key);
    // The window closes with OK; raising keeps it open.
    virtual void DoCloseQuery();
    // The window is being shown.
    virtual void DoShow();

    QString EditText() const;
    void SetEditText(const QString& text);
    // Focuses the box and selects its whole text (before a refusal is raised).
    void FocusEdit();
    [[noreturn]] void RaiseEditError(const QString& msg);

    // Digits 0-9 and backspace pass; anything else printable is discarded.
    static void KeepDigits(QChar& Key);

private:
    class Window;

    QString FTitle;
    QString FCaption;
    QChar FPasswordChar;
    int FEditWidth = 100;
    bool FTrimText = true;
    bool FRequired = true;
    bool FIsNull = false;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};

// A text.
class TKyEditDlg : public TKyCustomEditDlg {
public:
    explicit TKyEditDlg(QObject* owner = nullptr);

    QString Value() const { return FValue; }
    void setValue(const QString& value) { FValue = value; }
    TEditCharCase CharCase() const { return FCharCase; }
    void setCharCase(TEditCharCase charCase) { FCharCase = charCase; }
    // 0: unlimited.
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int maxLength) { FMaxLength = maxLength; }
    bool OnlyNumbers() const { return FOnlyNumbers; }
    void setOnlyNumbers(bool only) { FOnlyNumbers = only; }

    static bool ClassExecute(const QString& ATitle, const QString& ACaption, QString& AValue);

protected:
    void DoKeyPress(QChar& Key) override;
    void DoCloseQuery() override;
    void DoShow() override;

private:
    QString FValue;
    TEditCharCase FCharCase = ecNormal;
    int FMaxLength = 0;
    bool FOnlyNumbers = false;
};

// The part every dialog with a typed value and limits shares: the value's text form, its reading
// on OK and the two limit messages.
template <typename T> class TKyRangeEditDlg : public TKyCustomEditDlg {
public:
    T Value() const { return FValue; }
    void setValue(T value) { FValue = value; }
    T MinValue() const { return FMinValue; }
    void setMinValue(T value) { FMinValue = value; }
    T MaxValue() const { return FMaxValue; }
    void setMaxValue(T value) { FMaxValue = value; }
    bool CheckMin() const { return FCheckMin; }
    void setCheckMin(bool check) { FCheckMin = check; }
    bool CheckMax() const { return FCheckMax; }
    void setCheckMax(bool check) { FCheckMax = check; }

protected:
    TKyRangeEditDlg(QObject* owner, const QString& title, int editWidth, T value)
        : TKyCustomEditDlg(owner, title, editWidth), FValue(value)
    {
    }

    virtual QString ValueToText(T value) const = 0;
    // Raises the conversion error when the text does not read.
    virtual T TextToValue(const QString& text) const = 0;
    // The refusals of a value below the minimum and above the maximum.
    virtual QString MinMessage() const = 0;
    virtual QString MaxMessage() const = 0;

    void DoEditExit() override;
    void DoCloseQuery() override;
    void DoShow() override;

private:
    T FValue;
    T FMinValue{};
    T FMaxValue{};
    bool FCheckMin = false;
    bool FCheckMax = false;
};

extern template class TKyRangeEditDlg<int>;
extern template class TKyRangeEditDlg<double>;
extern template class TKyRangeEditDlg<TDateTime>;

class Currency;

// An integer; the box rewrites a typed number in the general number format when left.
class TKyIntDlg : public TKyRangeEditDlg<int> {
public:
    explicit TKyIntDlg(QObject* owner = nullptr);

    bool OnlyNumbers() const { return FOnlyNumbers; }
    void setOnlyNumbers(bool only) { FOnlyNumbers = only; }

    // The whole 32-bit range.
    static bool ClassExecute(const QString& ATitle, const QString& ACaption, int& AValue);
    // 0 to 65,535.
    static bool ClassExecute(const QString& ATitle, const QString& ACaption, std::uint16_t& AValue);
    // The given limits, checked only when they differ.
    static bool ClassExecute(const QString& ATitle, const QString& ACaption, int AMinValue, int AMaxValue, int& AValue);
    // The given limits when they differ; the 16-bit range otherwise.
    static bool ClassExecute(const QString& ATitle, const QString& ACaption, std::uint16_t AMinValue,
                             std::uint16_t AMaxValue, std::uint16_t& AValue);

protected:
    QString ValueToText(int value) const override;
    int TextToValue(const QString& text) const override;
    QString MinMessage() const override;
    QString MaxMessage() const override;
    void DoEditExit() override;
    void DoKeyPress(QChar& Key) override;

private:
    bool FOnlyNumbers = false;
};

// A number in the general number format (decimal comma). Only digits and the decimal separator
// can be typed, so no negative number.
class TKyFloatDlg : public TKyRangeEditDlg<double> {
public:
    explicit TKyFloatDlg(QObject* owner = nullptr);

    static bool ClassExecute(const QString& ATitle, const QString& ACaption, double& AValue);
    // Money passes through its text both ways.
    static bool ClassExecute(const QString& ATitle, const QString& ACaption, Currency& AValue);
    // The given limits, checked only when they differ.
    static bool ClassExecute(const QString& ATitle, const QString& ACaption, double AMinValue, double AMaxValue,
                             double& AValue);
    static bool ClassExecute(const QString& ATitle, const QString& ACaption, Currency AMinValue, Currency AMaxValue,
                             Currency& AValue);

protected:
    QString ValueToText(double value) const override;
    double TextToValue(const QString& text) const override;
    QString MinMessage() const override;
    QString MaxMessage() const override;
    void DoKeyPress(QChar& Key) override;
};

// A date, typed as the date routines read it (digits only completed from today).
class TKyDateDlg : public TKyRangeEditDlg<TDateTime> {
public:
    explicit TKyDateDlg(QObject* owner = nullptr);

    static bool ClassExecute(const QString& ATitle, const QString& ACaption, TDateTime& AValue);

protected:
    QString ValueToText(TDateTime value) const override;
    TDateTime TextToValue(const QString& text) const override;
    QString MinMessage() const override;
    QString MaxMessage() const override;
};

// A signed duration in minutes, written "hh:mm".
class TKyMinuteDlg : public TKyRangeEditDlg<int> {
public:
    explicit TKyMinuteDlg(QObject* owner = nullptr);

    static bool ClassExecute(const QString& ATitle, const QString& ACaption, int& AValue);

protected:
    QString ValueToText(int value) const override;
    int TextToValue(const QString& text) const override;
    QString MinMessage() const override;
    QString MaxMessage() const override;
};

// A time-zone offset in signed minutes, written with the sign first ("-03:00").
class TKyTimeZoneDlg : public TKyRangeEditDlg<int> {
public:
    explicit TKyTimeZoneDlg(QObject* owner = nullptr);

    static bool ClassExecute(const QString& ATitle, const QString& ACaption, int& AValue);

protected:
    QString ValueToText(int value) const override;
    int TextToValue(const QString& text) const override;
    QString MinMessage() const override;
    QString MaxMessage() const override;
};
