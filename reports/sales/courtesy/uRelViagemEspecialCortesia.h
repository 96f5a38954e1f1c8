#pragma once

// "Relatório de viagens especiais cortesia": the contract situation, the issuing agency and the
// period of stored report 171, checked and passed as its named parameters.

#include "RelViagemEspecialCortesia.h"
#include "uBaseAss.h"

class TKyComboEdit;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBDateTimePicker;

class TFRelViagemEspecialCortesia : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelViagemEspecialCortesia(QWidget* AOwner = nullptr);

    TKyComboEdit* edtAgencia = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyRadioGroup* radStatusContrato = nullptr;

    TParametrosViagemEspecialCortesia Parametros() const;
    // Checks the period and prints report 171.
    void pagMestreFinishButtonClick();
};

TFRelViagemEspecialCortesia* ExibirRelViagemEspecialCortesia();
void RegistrarRelViagemEspecialCortesia();
