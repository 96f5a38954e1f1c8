#pragma once

// A new situation of the sections registry's current section ("Normal" or "Bloqueada") with its
// note. OK appends it through the registry; a refusal is shown and the dialog stays with what was
// typed.

#include "uBaseSituacaoDlg.h"

class TFCadSeccionamento;

class TFSeccionamentoSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFSeccionamentoSituacaoDlg(QWidget* AOwner = nullptr);

    // The note ("Observação", at most 50 characters).
    TKyEdit* edtObs = nullptr;
    // The registry the situation is appended through.
    TFCadSeccionamento* Cadastro = nullptr;

    void FormCloseQuery(bool& CanClose) override;
};

// True when a situation was appended to the form's current section, False when cancelled.
bool ExecutarSeccionamentoSituacaoDlg(TFCadSeccionamento* Form);
