#pragma once

// The sales programme by travel date: named records, each with one validity period of its own,
// written with the record in its transaction. "Cancelar" cancels the record's period (the pending
// edits stay); a deleted record leaves its period behind.

#include "uBaseAssDB.h"

class TKyDBComboEdit;

class TCadProgVendaPorDataViagem : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TCadProgVendaPorDataViagem(QWidget* AOwner = nullptr);

    void Preparar() override;

    // Puts the record in edit and opens the period dialog on it.
    void edtVigencia_IdButtonClick();
    // Cancels the current record's period and reads the record again; without a record or a
    // period, "Nenhum registro encontrado." and nothing is recorded.
    void navMestreCancelarVigenciaClick();
    void navMestreLocalizarClick();

    TKyDBComboEdit* edtVigencia_Id = nullptr;
    // The navigator's "Cancelar", always enabled, in place of the cancel of pending edits.
    TKywwNavButton* navMestreCancelarVigencia = nullptr;

protected:
    void FormCreate() override;

private:
    void GravarVigencia(TUpdateKind Kind);
};

// Opens the registry, or brings the open one forward.
TCadProgVendaPorDataViagem* ExibirProgVendaPorDataViagem();
