#pragma once

// The instalment exceptions ("Exceções para parcelamento de vendas"): an agency may, for some
// minutes from each save, make up to a number of sales in up to a number of instalments, within the
// system parameters' limits. The expiry is reckoned by the server at every save; once a sale used
// the exception it is only read.

#include "uBaseAssDB.h"

class TKyCheckBox;
class TKyDBCheckBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKySpinEdit;

class TFCadVendaParcelamentoExcecao : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadVendaParcelamentoExcecao(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void edtSeccionamentoCodigoButtonClick();

    TKyDBEdit* edtId = nullptr;
    TKyDBComboEdit* edtSeccionamentoCodigo = nullptr;
    TKyDBEdit* edtQtdMaxVenda = nullptr;
    TKyDBEdit* edtQtdMaxParcelas = nullptr;
    // The minutes of the exception, not bound: from the registration to the expiry once read.
    TKySpinEdit* edtExpiracao = nullptr;
    TKyDBCheckBox* chkAtiva = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void VerificarSalvar();
    void MostrarMinutos();

    TKyEventos FEventos; // the last member
};

TFCadVendaParcelamentoExcecao* ExibirCadVendaParcelamentoExcecao();
