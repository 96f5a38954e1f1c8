#pragma once

// The states: code, name and outgoing ICMS rate, the country and region they belong to, the
// reduction of the ICMS base on intermunicipal stretches, the card-terminal store codes of each
// company and the ICMS equivalence by destination state.

#include "uBaseAssDBMap.h"

class TKyDBCheckBox;
class TKyDBEdit;

class TFUF : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFUF(QWidget* AOwner = nullptr);

    void Preparar() override;
    // Only the postcode page has a rule: it stays disabled.
    void HabilitarPaginas() override;

    WizardPage* pagCEP = nullptr;
    WizardPage* pagLojasTEF = nullptr;
    WizardPage* pagICMSFederal = nullptr;
    TKyZDataSet* dsCEP = nullptr;
    TKyDataSource* dtsCEP = nullptr;
    TKyZDataSet* dsLojaTEF = nullptr;
    TKyDataSource* dtsLojaTEF = nullptr;
    TKyZDataSet* dsICMS = nullptr;
    TKyDataSource* dtsICMS = nullptr;
    TKyDBCheckBox* chkLojaTEF_MultiEmpresa = nullptr;
    TKyDBEdit* edtAliquotaReducaoBaseCalculo = nullptr;
    TKyDBEdit* edtInformacaoAdicionalReducaoBaseCalculo = nullptr;
    TKyDBEdit* edtRegiao_Id = nullptr;
    TKyDBGrid* grdLojaTEF = nullptr;
    TKyDBGrid* grdICMS = nullptr;

protected:
    void FormCreate() override;

private:
    void navMestreLocalizarClick();
    void edtPais_SiglaButtonClick();
    void edtRegiao_IdButtonClick();
    void grdLojaTEFEditButtonClick();
    void grdICMSEditButtonClick();
    // PaisRegiao_Id follows the country and region typed or picked.
    void AtualizarPaisRegiao();
    void VerificarSalvar();
};

TFUF* ExibirUF();
