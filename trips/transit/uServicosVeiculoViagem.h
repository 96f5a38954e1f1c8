#pragma once

// The vehicle assignment of a trip's crew scale: a new vehicle row from a stop (0: none chosen),
// a change of vehicle (transshipment) of a row, and the technical classification of its
// transshipment; each true when it wrote something. While none is registered the scale's vehicle
// tab offers only cancellation and refresh.

#include "uServicos.h"

class TServicosVeiculoViagem {
public:
    static constexpr const char* NaoRegistrado = "Os serviços de veículo da viagem não foram registrados.";

    virtual ~TServicosVeiculoViagem() = default;
    virtual bool Novo(int Viagem_Id, int ViagemItem_Id) = 0;
    virtual bool Alterar(int ViagemVeiculo_Id) = 0;
    virtual bool Classificar(int ViagemVeiculo_Id) = 0;
};
