#pragma once

// "Incluir itens na remessa": the ranges a pending shipment's origin can send, found by the
// automatic selection (used or cancelled in a period, all used or cancelled, all), shown before
// "Concluir" replaces the shipment's items by them in one transaction. Numbers held by agents or
// collectors are listed and block the operation.

#include "KyEventos.h"
#include "SelecaoRemessaAuto.h"
#include "uBaseAssMap.h"

class TFRemessaEstoque;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFRemessaEstoqueAutoDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueAutoDlg(QWidget* AOwner = nullptr);

    // The calling shipment screen, whose header it reads and whose items it replaces.
    TFRemessaEstoque* FormRemessa = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboBox* cbxImpresso = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Descricao = nullptr;
    WizardPage* pagItem = nullptr;
    TKyClientDataSet* cdsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKywwNavButton* navItemAtualizar = nullptr;
    TKywwNavButton* navItemConsProdutoIndividual = nullptr;

    TParametrosRemessaAuto Parametros() const;
    void VerificarParametros();
    // The held numbers' list (raising the silent abort) or the ranges found into cdsItem.
    void BuscarItens();
    void HabilitarDatas();
    // Replaces the shipment's items by the ranges shown; true when written.
    bool Concluir();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormShow() override;

private:
    TKyEventos FEventos;
};

void ExecutarRemessaEstoqueAutoDlg(TFRemessaEstoque* FormRemessa);
