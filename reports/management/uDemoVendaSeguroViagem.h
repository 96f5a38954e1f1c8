#pragma once

// "Demonstrativo de venda de seguro viagem": the travel-insurance policies registered with tickets
// in a period and those cancelled in it, with insurer, kind of trip, certificate, series, lucky
// number, insured value and kilometres; the insured value summed under the grid.

#include "uBaseRelEmbarqueSeguro.h"

class TFDemoVendaSeguroViagem : public TFBaseRelEmbarqueSeguro {
    Q_OBJECT
public:
    explicit TFDemoVendaSeguroViagem(QWidget* AOwner = nullptr);

protected:
    void PrepararDemo(TKyClientDataSet& Demo) override;
    QString SqlDemo(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds) override;
    void Resumir() override;
};

TFDemoVendaSeguroViagem* ExibirDemoVendaSeguroViagem();
