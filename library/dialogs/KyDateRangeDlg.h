#pragma once

#include "DateTime.h"

#include <QObject>
#include <QString>

class KyInputDlgForm;
class QPushButton;
class TKyEdit;

// A date that may be missing.
struct TKyDateDesc {
    TDateTime Value;
    bool IsNull = true;
};

// Asks for a period: a start and an end date, each required unless told otherwise, the end not
// before the start, and at most MaxDays days long (0: no limit).
class TKyDateRangeDlg : public QObject {
public:
    explicit TKyDateRangeDlg(QObject* owner = nullptr);
    ~TKyDateRangeDlg() override;

    QString Title() const { return FTitle; }
    void setTitle(const QString& title) { FTitle = title; }
    // 0 when empty.
    TDateTime FromDate() const { return FFromDate; }
    void setFromDate(TDateTime date) { FFromDate = date; }
    TDateTime ToDate() const { return FToDate; }
    void setToDate(TDateTime date) { FToDate = date; }
    // On entry True shows an empty box; after OK, True when the box was left empty.
    bool FromIsNull() const { return FFromIsNull; }
    void setFromIsNull(bool isNull) { FFromIsNull = isNull; }
    bool ToIsNull() const { return FToIsNull; }
    void setToIsNull(bool isNull) { FToIsNull = isNull; }
    bool FromRequired() const { return FFromRequired; }
    void setFromRequired(bool required) { FFromRequired = required; }
    bool ToRequired() const { return FToRequired; }
    void setToRequired(bool required) { FToRequired = required; }
    int MaxDays() const { return FMaxDays; }
    void setMaxDays(int days) { FMaxDays = days; }

    // True when closed with OK; the dates and null flags then hold the period.
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    TKyEdit* FromEdit() const;
    TKyEdit* ToEdit() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    // Both dates required and shown.
    static bool ClassExecute(TDateTime& AFromDate, TDateTime& AToDate);
    static bool ClassExecute(const QString& ATitle, TDateTime& AFromDate, TDateTime& AToDate);
    // Neither required; the null flags go in and come back.
    static bool ClassExecute(TKyDateDesc& AFromDate, TKyDateDesc& AToDate);

private:
    class Window;

    QString FTitle;
    TDateTime FFromDate;
    TDateTime FToDate;
    bool FFromIsNull = true;
    bool FToIsNull = true;
    bool FFromRequired = true;
    bool FToRequired = true;
    int FMaxDays = 0;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
