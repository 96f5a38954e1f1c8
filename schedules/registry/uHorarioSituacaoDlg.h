#pragma once

// A new situation of the registry's current schedule ("Normal", "Bloqueado" for sale through a
// channel, "Cancelado") with its reason. OK hands them to the registry, which appends the row; a
// refusal keeps the dialog open with what was typed.

#include "uBaseSituacaoDlg.h"

class TFCadHorario;
class TKyComboBox;

class TFHorarioSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFHorarioSituacaoDlg(QWidget* AOwner = nullptr);

    // The reason ("Motivo", at most 100 characters).
    TKyEdit* edtObs = nullptr;
    // "Tipo de bloqueio": chosen only for "Bloqueado", emptied and out of the tab order otherwise.
    TKyComboBox* cbxTipo = nullptr;
    // The registry whose current schedule gets the situation.
    TFCadHorario* FFormHorario = nullptr;

    void cbxSituacaoChange();
    void FormCloseQuery(bool& CanClose) override;
};

// Runs the dialog over the registry's current schedule and frees it; true when a situation was
// recorded.
bool AbrirHorarioSituacao(TFCadHorario* Form);
