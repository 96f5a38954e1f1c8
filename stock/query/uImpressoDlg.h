#pragma once

// "Impresso": the four values of one printed form number (company, model, series, number),
// checked against the printed-form products and handed back with the number's stock state. A
// caller that gives the company gets it back unchanged: the user cannot change it.

#include "uBaseDlg.h"
#include "uRegistros.h"

class TKyComboEdit;
class TKyEdit;

class TFImpressoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFImpressoDlg(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo_Codigo = nullptr;
    TKyEdit* edtSerie_Codigo = nullptr;
    TKyEdit* edtNumero = nullptr;

    // The record filled on OK.
    TImpresso Impresso;

    // The company given by the caller: shown and not to be changed.
    void DefinirEmpresa(const QString& Codigo);
    // OK: the values checked in order, the first failure keeping the dialog open.
    void FormCloseQuery(bool& CanClose) override;
};

// The picker's dialog run modally; on OK the record is the dialog's whole record.
bool SelecionarImpresso(TImpresso& Impresso);
