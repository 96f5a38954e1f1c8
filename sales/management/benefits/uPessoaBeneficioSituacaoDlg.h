#pragma once

// The new situation of a benefit record and its reason. OK hands both to the screen, which
// appends the row; a refusal keeps the dialog open with what was typed.

#include "uBaseSituacaoDlg.h"

class TFSituacaoPessoaBeneficio;

class TFPessoaBeneficioSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFPessoaBeneficioSituacaoDlg(QWidget* AOwner = nullptr);

    // The reason ("Motivo", at most 50 characters).
    TKyEdit* edtMotivo = nullptr;
    TFSituacaoPessoaBeneficio* FFormSituacao = nullptr;

    // The situations offered for the kind of the screen's record.
    void PrepararSituacoes(const QStringList& Situacoes);
    void FormCloseQuery(bool& CanClose) override;
};

// Runs the dialog over the screen's record and frees it; true on OK.
bool ExecutarPessoaBeneficioSituacaoDlg(TFSituacaoPessoaBeneficio* Form);
