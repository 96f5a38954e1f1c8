#pragma once

// "Relatório de passes com viagem realizada": institution, beneficiary, the period on sale or
// travel dates, the pass type and whether to value the tickets; the result per institution and
// beneficiary with the repeated travel dates marked, printed as stored report 182. Opening it
// writes one personal-data access row.

#include "uBaseAssMap.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyLabel;
class TKywwDBDateTimePicker;

class TFRelPassePorViagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPassePorViagem(QWidget* AOwner = nullptr);

    TKyComboEdit* edtInstituicao_Id = nullptr;
    TKyEdit* edtInstituicao_Nome = nullptr;
    TKyComboEdit* edtBeneficiario_Id = nullptr;
    TKyEdit* edtBeneficiario_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboBox* cbxTipoData = nullptr;
    TKyComboBox* cbxTipoPasse = nullptr;
    TKyCheckBox* chkBuscarTotal = nullptr;

    WizardPage* pagRelatorio = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* grdLista = nullptr;
    TKyLabel* lblLegenda = nullptr;

    void ValidarParametros();
    void GerarRelatorio();
    // "&Imprimir": stored report 182 over the result's rows.
    void pagRelatorioFinishButtonClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    TKyDataSource* dtsDados = nullptr;
};

TFRelPassePorViagem* ExibirRelPassePorViagem();
void RegistrarRelPassePorViagem();
