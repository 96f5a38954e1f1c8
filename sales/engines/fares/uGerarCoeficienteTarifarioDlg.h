#pragma once

// Fills the empty validity of the fare registry with the coefficients of another validity of its
// authority, raised or lowered by a percentage: "Calcular" previews the current and the adjusted
// value of each, Ok appends them to the registry's coefficients in one transaction.

#include "uBaseGeraCoeficienteTarifaDlg.h"

class TFCadVigenciaTarifa;

class TFGerarCoeficienteTarifarioDlg : public TFBaseGeraCoeficienteTarifaDlg {
    Q_OBJECT
public:
    explicit TFGerarCoeficienteTarifarioDlg(QWidget* AOwner = nullptr);

    TFCadVigenciaTarifa* FormVigenciaTarifa() const { return FFormVigenciaTarifa; }
    void setFormVigenciaTarifa(TFCadVigenciaTarifa* Form) { FFormVigenciaTarifa = Form; }

    void FormCreate() override;
    void FormShow() override;
    void btnCalcularClick();
    // On Ok: the preview appended to the registry's coefficients and committed as a whole; any
    // error (a refused confirmation included) stores nothing and keeps the dialog open.
    void FormCloseQuery(bool& CanClose) override;

private:
    TFCadVigenciaTarifa* FFormVigenciaTarifa = nullptr;
};

void ExecutarGerarCoeficienteTarifarioDlg(TFCadVigenciaTarifa* Form);
