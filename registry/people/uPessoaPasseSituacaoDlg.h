#pragma once

// The new situation of a confirmed pass and the reason for it. OK hands both to the registry,
// which writes the row; a refusal keeps the dialog open.

#include "uBaseDlg.h"

class TFCadPessoaPasse;
class TKyComboBox;
class TKyEdit;

class TFPessoaPasseSituacaoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFPessoaPasseSituacaoDlg(QWidget* AOwner = nullptr);

    TKyComboBox* cbxSituacao = nullptr;
    TKyEdit* edtMotivo = nullptr;
    // The registry whose current pass gets the situation.
    TFCadPessoaPasse* FFormSituacao = nullptr;

    void FormCloseQuery(bool& CanClose) override;
};

// Runs the dialog over the registry's current pass and frees it; true on OK.
bool ExecutarPessoaPasseSituacaoDlg(TFCadPessoaPasse* Form);
