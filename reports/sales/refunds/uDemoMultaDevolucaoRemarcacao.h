#pragma once

// "Demonstrativo de devolução e remarcação de passagens": a period and an optional agency, then
// the refund penalties and the rebooking charges per agency on a page each
// (MultaDevolucaoRemarcacao.h). Every call of the opener makes a new window.

#include "MultaDevolucaoRemarcacao.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFDemoMultaDevolucaoRemarcacao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoMultaDevolucaoRemarcacao(QWidget* AOwner = nullptr);
    ~TFDemoMultaDevolucaoRemarcacao() override;

    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    WizardPage* pagDevolucao = nullptr;
    WizardPage* pagRemarcacao = nullptr;
    TKyClientDataSet* cdsDevolucao = nullptr;
    TKyClientDataSet* cdsRemarcacao = nullptr;
    TKyDBGrid* grdDevolucao = nullptr;
    TKyDBGrid* grdRemarcacao = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosMultaDevolucao Parametros() const;

private:
    TKyDataSource* dtsDevolucao = nullptr;
    TKyDataSource* dtsRemarcacao = nullptr;
};

TFDemoMultaDevolucaoRemarcacao* ExibirDemoMultaDevolucaoRemarcacao();
void RegistrarDemoMultaDevolucaoRemarcacao();
