#pragma once

#include "DateTime.h"

#include <QObject>
#include <QString>

class KyInputDlgForm;
class QPushButton;
class TKyEdit;
class TKyMaskEdit;

// Asks for a date and a time of day: a date box read as the date routines read typed dates, and
// a masked "hh:mm" box where one or two typed digits are the hours.
class TKyDateTimeDlg : public QObject {
public:
    explicit TKyDateTimeDlg(QObject* owner = nullptr);
    ~TKyDateTimeDlg() override;

    QString Title() const { return FTitle; }
    void setTitle(const QString& title) { FTitle = title; }
    QString DateCaption() const { return FDateCaption; }
    void setDateCaption(const QString& caption) { FDateCaption = caption; }
    QString TimeCaption() const { return FTimeCaption; }
    void setTimeCaption(const QString& caption) { FTimeCaption = caption; }
    // 0 shows both boxes empty.
    TDateTime Value() const { return FValue; }
    void setValue(TDateTime value) { FValue = value; }
    TDateTime MinValue() const { return FMinValue; }
    void setMinValue(TDateTime value) { FMinValue = value; }
    TDateTime MaxValue() const { return FMaxValue; }
    void setMaxValue(TDateTime value) { FMaxValue = value; }
    bool CheckMin() const { return FCheckMin; }
    void setCheckMin(bool check) { FCheckMin = check; }
    bool CheckMax() const { return FCheckMax; }
    void setCheckMax(bool check) { FCheckMax = check; }

    // True when closed with OK; Value then holds the typed date and time.
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    TKyEdit* DateEdit() const;
    TKyMaskEdit* TimeEdit() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    static bool ClassExecute(TDateTime& AValue);
    static bool ClassExecute(const QString& ATitle, TDateTime& AValue);
    // Both limits checked.
    static bool ClassExecute(const QString& ATitle, TDateTime& AValue, TDateTime AMinValue, TDateTime AMaxValue);

    // What the time box does when the focus leaves it: a text of digits only is completed (1 or 2
    // digits the hours, 4 or 6 the hours and minutes) and written as a short time; anything else
    // stays. Blanks of the mask do not count.
    static QString NormalizedTimeText(const QString& text);

private:
    class Window;

    QString FTitle;
    QString FDateCaption;
    QString FTimeCaption;
    TDateTime FValue;
    TDateTime FMinValue;
    TDateTime FMaxValue;
    bool FCheckMin = false;
    bool FCheckMax = false;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
