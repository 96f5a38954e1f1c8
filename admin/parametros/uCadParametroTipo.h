#pragma once

// The types of system parameters. Their ids carry meaning (the per-user editor chooses by them),
// so a new type is given its id when it is inserted; the description is only shown.

#include "uBaseAssDB.h"

class TKyDBEdit;

class TCadParametroTipo : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TCadParametroTipo(QWidget* AOwner = nullptr);

    void Preparar() override;
    void dtsMestreStateChange() override;

    TKyDBEdit* edtId = nullptr;

protected:
    void FormCreate() override;
};

TCadParametroTipo* ExibirCadParametroTipo();
