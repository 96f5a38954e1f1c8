#pragma once

// The fare report dialog: the itinerary filter with a direction, an editable validity date and,
// for the tourism agencies' report, an approved contract of requisitioned tickets; "&Imprimir"
// prints the stored report of its type by number with the filter's named parameters, as often as
// the user asks. A new dialog for every opening, modeless, freed when closed.

#include "RelatoriosTarifa.h"
#include "uFiltroItinerarioDlg.h"

class QGroupBox;

class TFRelTarifaDlg : public TFFiltroItinerarioDlg {
    Q_OBJECT
public:
    explicit TFRelTarifaDlg(QWidget* AOwner = nullptr);

    TTipoRelTarifa Tipo() const { return FTipo; }
    void setTipo(TTipoRelTarifa Tipo) { FTipo = Tipo; }

    TKyComboBox* cbxSentido = nullptr;
    QGroupBox* grbContrato = nullptr;
    TKyComboEdit* edtContrato_Numero = nullptr;
    TKyEdit* edtContrato_id = nullptr;
    TKyEdit* edtContrato_AprovadoEm = nullptr;
    TKyEdit* edtContrato_Aprovadopor = nullptr;
    TKyEdit* edtCliente_Id = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyEdit* edtEmpresa_Id = nullptr;
    TKyEdit* edtEmpresaNome = nullptr;

    // The typed text kept over the refill; today's date when it was empty.
    void CarregarVigencias() override;
    // The edits' own checks, then the line, the direction, the vehicle type, the validity date
    // and, for the tourism report, the contract must be given.
    void ValidarFiltro() override;
    // The filter as the report takes it (the percentage is the print's own question).
    TFiltroRelTarifa Filtro() const;

    void AssistenteFinishButtonClick();
    void cbxDataVigenciaExit();

protected:
    void FormShow() override;

private:
    TTipoRelTarifa FTipo = rtTarifa;
    QMetaObject::Connection FSaidaVigencia;
};

// A new dialog of the type, shown modeless.
TFRelTarifaDlg* AbrirRelTarifaDlg(TTipoRelTarifa Tipo);
