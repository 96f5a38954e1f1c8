#pragma once

// "Viagem especial": one trip of a charter contract in one in-memory row, its origin, destination,
// vehicle and locality passed through; the km taken from the routes between the two localities
// (ViagemEspecial.h) and the value priced by the charter's value per km, doubled for a round trip,
// 0 (and not typed) in a courtesy charter. OK posts the row, which keeps the dialog open on a
// required box left empty.

#include "KyEventos.h"
#include "ViagemEspecial.h"
#include "uBaseDlg.h"

class TKyClientDataSet;
class TKyDataSource;

class TFViagemEspecialViagensDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFViagemEspecialViagensDlg(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;

    Currency ValorKm;
    bool Cortesia = false;

    // The row from the trip (an empty one for a new trip).
    void Preparar(const TViagemEspecialViagem& Viagem, Currency ValorKm, bool Cortesia);
    // The row as the trip.
    TViagemEspecialViagem Viagem() const;
    // The km set: the value priced again.
    void Precificar();
    // The km by the routes once both localities are known.
    void BuscarDistancia();
    void IdaVoltaChange();

    void FormCloseQuery(bool& CanClose) override;

private:
    TKyEventos FEventos; // the last member
};

// Runs the dialog on the trip; true with the trip edited when the user confirmed.
bool ExecutarViagemEspecialViagensDlg(TViagemEspecialViagem& Viagem, Currency ValorKm, bool Cortesia);
