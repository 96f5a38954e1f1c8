#pragma once

// The granting authorities that grant the operator's lines: each one's state, toll index, ICMS and
// rounding of fares, and the vehicle types, floor types, insurance by kilometre and companies it
// recognises, each list on a page of its own that opens with the page.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadPoderConcedente : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPoderConcedente(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagVeiculo = nullptr;
    WizardPage* pagPiso = nullptr;
    WizardPage* pagSeguro = nullptr;
    WizardPage* pagEmpresa = nullptr;
    TKyZDataSet* dsVeiculo = nullptr;
    TKyDataSource* dtsVeiculo = nullptr;
    TKyZDataSet* dsPiso = nullptr;
    TKyDataSource* dtsPiso = nullptr;
    TKyZDataSet* dsSeguro = nullptr;
    TKyDataSource* dtsSeguro = nullptr;
    TKyZDataSet* dsEmpresa = nullptr;
    TKyDataSource* dtsEmpresa = nullptr;
    TKyDBGrid* grdMestre = nullptr;
    TKyDBGrid* grdVeiculo = nullptr;
    TKyDBGrid* grdPiso = nullptr;
    TKyDBGrid* grdSeguro = nullptr;
    TKyDBGrid* grEmpresa = nullptr;

protected:
    void FormCreate() override;

private:
    void grdMestreEditButtonClick();
    void grdVeiculoEditButtonClick();
    void grdPisoEditButtonClick();
    void grEmpresaEditButtonClick();
};

TFCadPoderConcedente* ExibirCadPoderConcedente();
