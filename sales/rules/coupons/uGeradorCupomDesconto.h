#pragma once

// "Gerador de cupons": a batch of confirmed coupons at once. The user gives the emitter, whether
// open-date sales are allowed, the percentage (capped by the user's authority), the discount limit
// in R$, the quantity and the expiry date; after the question and the password the batch is
// written in one transaction, its codes are listed and may be sent by e-mail.

#include "Cupons.h"
#include "uBaseAss.h"

class TKyComboBox;
class TKyEdit;
class TKyLabel;

class TFormGeradorCupomDesconto : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFormGeradorCupomDesconto(QWidget* AOwner = nullptr);

    void FormShow() override;
    // The percentage capped on leaving its edit.
    void edtPercentualValidate();
    // "Concluir": false keeps the dialog open.
    bool AssistenteFinishButtonClick();

    TKyComboBox* cbxEmissor = nullptr;
    TKyComboBox* cbxVendaEmAberto = nullptr;
    TKyEdit* edtPercentual = nullptr;
    TKyEdit* edtDescontoLimitado = nullptr;
    TKyEdit* edtQuantidade = nullptr;
    TKyEdit* edtDataExpiracao = nullptr;
    TKyLabel* lbDesconto = nullptr;
    // The codes of the last batch, in the order drawn.
    QStringList Codigos;

private:
    TGeracaoCupons Geracao() const;
    void EnviarEmail(const TGeracaoCupons& G);

    TLimiteCupom FLimite;
};

// Creates the dialog, shows it modally and frees it; true when it closed with OK.
bool ExecutarGeradorCupomDesconto();
