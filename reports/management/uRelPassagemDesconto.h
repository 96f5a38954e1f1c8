#pragma once

// "Relatório de passagem com desconto": the discounted tickets of a sales period, of an agency and
// an agent when given, with their fares before and after the discount and the totals, printed as
// stored report 127. No main-menu item leads to it; its opener is registered by name.

#include "PassagemDesconto.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKyZReadOnlyQuery;
class TKywwNavButton;

class TFRelPassagemDesconto : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPassagemDesconto(QWidget* AOwner = nullptr);
    ~TFRelPassagemDesconto() override;

    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyRadioGroup* grbOrdem = nullptr;
    TKyComboEdit* edtAgente_Codigo = nullptr;
    TKyEdit* edtAgente_Nome = nullptr;
    WizardPage* PagDados = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKywwNavButton* navAtualizar = nullptr;
    TKywwNavButton* navImprimir = nullptr;
    TKyEdit* edtTarifaNormal = nullptr;
    TKyEdit* edtTotalDesconto = nullptr;
    TKyEdit* edtTarifaFinal = nullptr;
    TKyEdit* edtPeriodo = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QPassagem;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void Carregar();
    void navImprimirClick();
};

TFRelPassagemDesconto* ExibirRelPassagemDesconto();
