#pragma once

// "Relatório de entradas de estoque": the stock entries of an agency, of a product and within a
// period when given, printed as the stored report 128.

#include "Params.h"
#include "uBaseAss.h"

class TKyComboEdit;
class TKyEdit;

class TFRelEntradasEstoque : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelEntradasEstoque(QWidget* AOwner = nullptr);

    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Descricao = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;

    // "Seccionamento_Codigo", "Produto_Codigo", "DataInicial" and "DataFinal", each only when
    // filled, after the edits' checks and the period's.
    Params ParametrosRelatorio();
    void Imprimir();
};

TFRelEntradasEstoque* ExibirRelEntradasEstoque();
