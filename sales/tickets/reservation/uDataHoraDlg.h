#pragma once

// "Data e hora": a date and a time of hours and minutes, within optional bounds. The reservation
// asks its expiry with it:
//   std::unique_ptr<TFDataHoraDlg> dlg(CreateForm<TFDataHoraDlg>());
//   dlg->MinDataHora = ...; dlg->MaxDataHora = ...; dlg->setData(...); dlg->setHora(...);
//   if (dlg->ShowModal() == mrOk) valor = dlg->DataHora();
// OK closes only with a value within the bounds.

#include "DateTime.h"
#include "KyControls.h"
#include "uBaseDlg.h"

class TKyDateTimePicker;
class TKyEdit;

// The refusal of a value outside the bounds (a zero bound is none), the bound formatted
// "dd/mm/yyyy hh:nn"; empty within them. The bounds keep their seconds: a value of whole minutes
// is compared to the millisecond.
QString ForaDosLimitesDataHora(TDateTime Valor, TDateTime MinDataHora, TDateTime MaxDataHora);

class TFDataHoraDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFDataHoraDlg(QWidget* AOwner = nullptr);

    TKyDateTimePicker* edtData = nullptr;
    TKyEdit* edtHora = nullptr;

    TDateTime MinDataHora; // zero: no bound
    TDateTime MaxDataHora; // zero: no bound
    // After the bounds are met, on OK; an error keeps the dialog open.
    TNotifyEvent OnConfirmar;

    void setData(TDateTime Data);
    void setHora(TDateTime Hora);
    // The date of the date edit and the hours and minutes of the time edit.
    TDateTime DataHora() const;

    // With OK: the bounds, raised on the date edit, then OnConfirmar.
    void FormCloseQuery(bool& CanClose) override;
};
