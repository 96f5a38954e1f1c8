#pragma once

// "Relatório de vendas combo por agente": one agency, an optional agent and a sales period, and
// per agent its outbound and return sales with its share of the returns (VendaCombo.h). Every call
// of the opener makes a new window.

#include "VendaCombo.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFRelVendaCombo : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelVendaCombo(QWidget* AOwner = nullptr);
    ~TFRelVendaCombo() override;

    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyComboEdit* edtAgente_Codigo = nullptr;
    TKyEdit* edtAgente_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    WizardPage* pageDados = nullptr;
    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDBGrid* grdPassagem = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosVendaCombo Parametros() const;
    void Carregar();

private:
    TKyDataSource* dtsPassagem = nullptr;
};

TFRelVendaCombo* ExibirRelVendaCombo();
void RegistrarRelVendaCombo();
