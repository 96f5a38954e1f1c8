#pragma once

// The fleet: each vehicle of the operator or outsourced, with its plate, chassis year, situation,
// type, owning company, seat map and on-board equipment. The screen opens empty; Localizar finds a
// vehicle. A vehicle that came from an outside import keeps its code, plate, situation and first
// five equipment flags as the import left them.

#include "uBaseAssDB.h"

class TFCadVeiculo : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadVeiculo(QWidget* AOwner = nullptr);

    void Preparar() override;
    void edtTipoVeiculo_IdButtonClick();
    void edtEmpresa_CodigoButtonClick();
    void edtVizoPoltrona_IdButtonClick();
    void navMestreLocalizarClick();
    // The imported fields are read-only while the current vehicle is an imported one.
    void dtsMestreDataChange();

protected:
    void FormCreate() override;
};

TFCadVeiculo* ExibirCadVeiculo();
