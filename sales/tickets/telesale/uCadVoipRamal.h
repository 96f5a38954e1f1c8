#pragma once

// "Ramais para VOIP": each tele-sales attendant's telephone extension with the address and login of
// the VOIP system's web API, read by the telephony integration outside the program. The password
// stays readable in the table for that integration, but the screen never shows, copies, exports or
// audits its value.

#include "uBaseAssDBGrid.h"

class TFCadVoipRamal : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadVoipRamal(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The search button of the Pessoa_Id cell: the person search, without its register button.
    void GridEditButtonClick();

protected:
    void FormCreate() override;
};

// The open registry brought to the front, or a new one.
TFCadVoipRamal* ExibirCadVoipRamal();
// Registers ExibirCadVoipRamal by name, so the main menu's item shows.
void RegistrarCadVoipRamal();
