#pragma once

// A new situation of the current direct-emission rule ("Normal", "Bloqueado" or "Cancelado") with
// its reason. OK appends it through the registry's life cycle; a refusal is shown and the dialog
// stays with what was typed.

#include "uBaseSituacaoDlg.h"

class TFConfigEmitirBPe;

class TFConfigEmitirBPeSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFConfigEmitirBPeSituacaoDlg(QWidget* AOwner = nullptr);

    // The reason ("Motivo", at most 100 characters).
    TKyEdit* edtMotivo = nullptr;
    TFConfigEmitirBPe* Cadastro = nullptr;

    void FormCloseQuery(bool& CanClose) override;
};

// True when a situation was appended to the form's current rule, False when cancelled.
bool ExecutarConfigEmitirBPeSituacaoDlg(TFConfigEmitirBPe* Form);
