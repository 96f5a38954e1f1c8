#pragma once

// Vehicle groups: named sets of vehicles, which the kilometre statements take as a filter. Every
// group is listed on the first page (a double click opens its vehicles); a vehicle may be listed
// more than once.

#include "uCadGrupo.h"

// Apart from the searches' record of the same name (a group's id and description).
namespace rede {

class TGrupoVeiculo : public TFCadGrupo {
    Q_OBJECT
public:
    explicit TGrupoVeiculo(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The vehicle search.
    void EscolherItem() override;

    TKyDBGrid* grdMestre = nullptr;
};

} // namespace rede

rede::TGrupoVeiculo* ExibirGrupoVeiculo();
