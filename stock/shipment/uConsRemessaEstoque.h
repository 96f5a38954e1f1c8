#pragma once

// "Consultar remessas de estoque": the shipments between stock points by origin, destination,
// state, emission and receipt dates and product, one row per shipment in id order, within the
// user's sectors (by origin or destination) unless the user is not restricted; "Itens" shows a
// shipment's items and "Detalhes" opens it in the shipment screen.

#include "ConsultaRemessaEstoque.h"
#include "uBaseConsRemessaEstoque.h"

class TKyComboBox;
class TKyComboEdit;
class TKyEdit;
class TKywwDBDateTimePicker;

class TFConsRemessaEstoque : public TFBaseConsRemessaEstoque {
    Q_OBJECT
public:
    explicit TFConsRemessaEstoque(QWidget* AOwner = nullptr);

    TKyComboEdit* edtOrigem_Codigo = nullptr;
    TKyEdit* edtOrigem_Nome = nullptr;
    TKyComboEdit* edtDestino_Codigo = nullptr;
    TKyEdit* edtDestino_Nome = nullptr;
    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Descricao = nullptr;

    TParametrosConsRemessa Parametros() const;
    void VerificarParametros() override;
    void Consultar() override;
    void HabilitarControles() override;
    void navRemessaDetalheClick();

protected:
};

TFConsRemessaEstoque* ExibirConsRemessaEstoque();
