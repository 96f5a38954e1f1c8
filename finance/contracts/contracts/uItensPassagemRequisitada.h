#pragma once

// The states and itineraries of a contract, as the requisitioned-ticket and the client-discount
// screens both keep them: two bands ("Estados", "Itinerários") of a page with their navigators and
// grids, their datasets as details of the contract, the state look-up and search, an itinerary
// added through the itinerary dialog with its fare-based value, and another contract's states or
// itineraries copied in ("Clonar"). Every change, the copies included, runs the contract's pending
// check first.

#include "KyEventos.h"
#include "uLayoutPagina.h"

#include <QString>

#include <vector>

class TFBaseCont;
class TKyDBGrid;
class TKyZDataSet;

class TItensPassagemRequisitada {
public:
    // QuantidadeUF: the states carry a quantity (client discounts).
    TItensPassagemRequisitada(TFBaseCont& Form, const QString& TipoContrato, bool QuantidadeUF);

    TKyZDataSet* dsUF = nullptr;
    TKyDataSource* dtsUF = nullptr;
    TKyZDataSet* dsItinerario = nullptr;
    TKyDataSource* dtsItinerario = nullptr;
    TKywwDBNavigator* navUF = nullptr;
    TKywwNavButton* navUFClonar = nullptr;
    TKyDBGrid* grdUF = nullptr;
    TKywwDBNavigator* navItinerario = nullptr;
    TKywwNavButton* navItinerarioClonar = nullptr;
    TKyDBGrid* grdItinerario = nullptr;

    // The two bands, for the page's layout table.
    std::vector<TKyLayoutRow> Linhas();
    // Once the page is built: the navigators' buttons, the grids and the datasets' hooks.
    void Ligar();
    // The datasets' field tables (the itinerary's value editable only with the catalogue's
    // "actAlterarValorItinerarioPassagem").
    void Preparar();

    // "Nova": the pending check, the itinerary dialog, and its row (quantity 1, the fare-based
    // value, fixed) posted; a failure cancels the row.
    void NovoItinerario();
    void ClonarUFs();
    void ClonarItinerarios();
    void grdUFEditButtonClick();
    // The contract's states and itineraries go with it (inside its delete's transaction).
    void ExcluirDoContrato(int Contrato_Id);

private:
    // The contract of another contract search of the screen's type; 0 when none was chosen.
    int contratoOrigem();

    TFBaseCont& FForm;
    QString FTipo;
    bool FQuantidadeUF;
    TKyEventos FEventos; // the last member
};
