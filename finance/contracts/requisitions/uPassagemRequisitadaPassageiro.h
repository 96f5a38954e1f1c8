#pragma once

// "Passageiros de passagens requisitadas": the partial itineraries added to an approved
// requisitioned-ticket contract, and the passengers of each itinerary with how many tickets each
// may receive, so that the tickets issued never exceed the itinerary's quantity
// (PassageirosRequisitados.h).

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFPassagemRequisitadaPassageiro : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFPassagemRequisitadaPassageiro(QWidget* AOwner = nullptr);

    WizardPage* pagPassageiros = nullptr;
    TKyZDataSet* dsItinerario = nullptr;
    TKyDataSource* dtsItinerario = nullptr;
    TKyZDataSet* dsPassageiro = nullptr;
    TKyDataSource* dtsPassageiro = nullptr;
    TKywwDBNavigator* navItinerario = nullptr;
    TKyDBGrid* grdItinerario = nullptr;
    TKyDBGrid* grdPassageiro = nullptr;

    void Preparar() override;
    // "Passageiros" only while an itinerary is current.
    void HabilitarPaginas() override;
    void navMestreLocalizarClick();
    // "Novo": a partial itinerary from the contract's itinerary dialog, its value the fare.
    void NovoItinerario();

protected:
    void FormCreate() override;

private:
    void verificarPassageiro();

    TKyEventos FEventosPas; // the last member
};

TFPassagemRequisitadaPassageiro* AbrirPassagemRequisitadaPassageiro();
