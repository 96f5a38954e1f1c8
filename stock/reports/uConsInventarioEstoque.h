#pragma once

// "Inventário de impressos numerados": the inventory ledger of one stock point over a period, as a
// statement: the balance before it, then each movement with its quantity, value and the balances
// after it. Only the stock points the ledger is kept for.

#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFConsInventarioEstoque : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsInventarioEstoque(QWidget* AOwner = nullptr);

    TKyEdit* edtDataRegistro_Inicial = nullptr;
    TKyEdit* edtDataRegistro_Final = nullptr;
    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDataSource* dtsDados = nullptr;
    TKyDBGrid* grdDados = nullptr;

    void ValidarParametros();
    void Consultar();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

TFConsInventarioEstoque* ExibirConsInventarioEstoque();
