#pragma once

// A new situation of the sections registry's current section ("Normal" or "Bloqueada") with its
// note. OK appends it through the registry; a refusal is shown and the dialog stays with what was
// typed.

#include "uBaseDlg.h"

class TFCadSeccionamento;
class TKyComboBox;
class TKyEdit;

class TFSeccionamentoSituacaoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFSeccionamentoSituacaoDlg(QWidget* AOwner = nullptr);

    TKyComboBox* cbxSituacao = nullptr;
    TKyEdit* edtObs = nullptr;
    // The registry the situation is appended through.
    TFCadSeccionamento* Cadastro = nullptr;

    void FormCloseQuery(bool& CanClose) override;
};

// True when a situation was appended to the form's current section, False when cancelled.
bool ExecutarSeccionamentoSituacaoDlg(TFCadSeccionamento* Form);
