#pragma once

// "Informação de pagamento": how a voucher sold on the web site was paid, by web credits and by
// card, read on the read connection.

#include "uBaseDlg.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;

class TFConsAlpFormaPagamento : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFConsAlpFormaPagamento(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;

    // The page title with the voucher's id, and its payment rows.
    void Carregar(int Alp_Id);
};

int ExibirConsAlpFormaPagamento(int Alp_Id);
