#pragma once

// The seat-map engine over the legacy ticket table: the markings are the departure's valid tickets
// and live reservations, one per ticket.

#include "KyVizoLugarTS.h"

class TKyVizoLugarRoDaz : public TKyVizoLugar {
public:
    void CarregarMarcacoes() override;
    void CarregarAproveitamento() override;
};
