#pragma once

// "Cancelar reserva": the four keys of a reservation (model "RESERVA", series "A" unless typed) and,
// once the wizard leaves them, the reservation itself; "Confirmar" cancels an open one, "Detalhes"
// shows it in the ticket detail. The cancel is TCancelamentoReserva's.

#include "CancelamentoReserva.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyEdit;

class TFCancelarReservaDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFCancelarReservaDlg(QWidget* AOwner = nullptr);

    WizardPage* pagReserva = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtBilhete = nullptr;
    TKyDataSource* dtsReserva = nullptr;

    dialogosPassagem::TCancelamentoReserva& Cancelamento() { return FCancelamento; }

    // Clears the keys and puts back the model and the series the dialog offers.
    void LimparParametros() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void FormShow() override;

    void ValidarParametros();
    void CarregarReserva();
    void AtualizarBotoes() override;
    void pagReservaStartButtonClick();
    void pagReservaFinishButtonClick();

private:
    dialogosPassagem::TCancelamentoReserva FCancelamento;
    TKyEventos FEventos; // the last member
};

// The dialog of the key, modal, on the reservation page with the parameters page disabled; true when
// the reservation was cancelled. A refusal of the key reaches the caller and the dialog is not shown.
bool AbrirCancelarReservaDlg(const TChavePassagem& Reserva);
// The main menu's opener: the single dialog brought to the front.
TFCancelarReservaDlg* ExibirCancelarReservaDlg();
