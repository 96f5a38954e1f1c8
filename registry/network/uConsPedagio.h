#pragma once

// The computed toll: for the itineraries of the filter, the toll of each one both ways per vehicle
// type, as the database's Func_ConsPedagio computes it on the date of the form's own date picker.
// The result lives while its page is shown: leaving the page empties it, entering it computes it
// again from the filter.

#include "uFiltroItinerarioDlg.h"

#include <vector>

class TKyClientDataSet;
class TKyDataSource;
class TKyDateTimePicker;
class TKyDBEdit;
class TKyDBGrid;

class TFConsPedagio : public TFFiltroItinerarioDlg {
    Q_OBJECT
public:
    explicit TFConsPedagio(QWidget* AOwner = nullptr);

    // Creates the result set.
    void Preparar() override;

    TKyDateTimePicker* edtDataVigencia = nullptr;
    WizardPage* pagPedagio = nullptr;
    TKyDBEdit* edtLinha_DescricaoPedagio = nullptr;
    TKyEdit* edtPoderConcedentePedagio = nullptr;
    TKyEdit* edtDataVigenciaPedagio = nullptr;
    TKyDBGrid* grdPedagio = nullptr;
    TKyClientDataSet* cdsTarifa = nullptr;
    TKyDataSource* dtsTarifa = nullptr;

    // Fills the result from the filter: every vehicle type of the line's prefixes, type after type,
    // or the one typed; with neither a type nor a line the result stays empty.
    void CarregarPedagio();
    // The vehicle type ids of the filter's line, one per prefix.
    std::vector<int> BuscarTiposVeiculoLinha();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    bool FCarregando = false;
};

TFConsPedagio* ExibirConsPedagio();
