#pragma once

// Copies a line's fare add-ons from one fare validity to another, of one kind or of all, with a
// percentage adjustment, after the user's password; in one transaction.

#include "uBaseDlg.h"

class TFCadLinha;
class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

class TFGerarAdicionaisLinhaDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFGerarAdicionaisLinhaDlg(QWidget* AOwner = nullptr);

    TFCadLinha* FFormCadLinha = nullptr;
    TKyComboBox* cbxVigenciaOrigem = nullptr;
    TKyComboEdit* edtTipoAdicional_Id = nullptr;
    TKyEdit* edtTipoAdicional_Descricao = nullptr;
    TKyComboBox* cbxVigenciaDestino = nullptr;
    TKyEdit* edtReajuste = nullptr;

    // The validities of the line's authority, newest first, in both lists.
    void Preparar() override;
    void FormCloseQuery(bool& CanClose) override;

private:
    void validarTipo();
};

void ExecutarGerarAdicionaisLinhaDlg(TFCadLinha* FormLinha);
