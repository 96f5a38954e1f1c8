#pragma once

// The new situation of a confirmed pass and the reason for it. OK hands both to the registry,
// which writes the row; a refusal keeps the dialog open.

#include "uBaseSituacaoDlg.h"

class TFCadPessoaPasse;

class TFPessoaPasseSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFPessoaPasseSituacaoDlg(QWidget* AOwner = nullptr);

    // The reason ("Motivo", at most 100 characters).
    TKyEdit* edtMotivo = nullptr;
    // The registry whose current pass gets the situation.
    TFCadPessoaPasse* FFormSituacao = nullptr;

    void FormCloseQuery(bool& CanClose) override;
};

// Runs the dialog over the registry's current pass and frees it; true on OK.
bool ExecutarPessoaPasseSituacaoDlg(TFCadPessoaPasse* Form);
