#pragma once

// "Demonstrativo de BP-e com rejeições pelo webservice": the event messages the tax authority did
// not register in a registration period, newest first, each row's ticket opened in the ticket detail.

#include "uBaseAssMap.h"

#include <memory>

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFRelDemoBPeRejeicao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelDemoBPeRejeicao(QWidget* AOwner = nullptr);
    ~TFRelDemoBPeRejeicao() override;

    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKywwNavButton* navResultadoDetalhes = nullptr;

    TKyClientDataSet* Resultado() const { return FResultado.get(); }
    void Executar();
    void Detalhes();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    std::unique_ptr<TKyClientDataSet> FResultado;
};

TFRelDemoBPeRejeicao* ExibirRelDemoBPeRejeicao();
