#pragma once

// The pass report: the passes of an institution or a beneficiary, of a kind and a situation,
// issued within a period, printed as the stored report 165. Every print is written to the
// personal-data access log.

#include "uBaseAss.h"

class TKyClientDataSet;
class TKyDataSource;
class TKywwDBDateTimePicker;

class TFRelPessoaPasse : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelPessoaPasse(QWidget* AOwner = nullptr);
    ~TFRelPessoaPasse() override;

    // The parameters as typed: one record, always in edit.
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;

    void Preparar() override;
    void FormCreate() override;
    // "&Imprimir": checks the period, logs the view and prints report 165 with the parameters
    // that are given.
    void Imprimir();

private:
    void edtInstituicao_IdButtonClick();
    void edtBeneficiario_IdButtonClick();
};

TFRelPessoaPasse* ExibirRelPessoaPasse();
