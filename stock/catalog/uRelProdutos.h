#pragma once

// "Relatório de produtos": the stock products, of one company or in one package when typed,
// printed as the stored report 104.

#include "Params.h"
#include "uBaseAss.h"

class TKyComboEdit;
class TKyEdit;

class TFRelProdutos : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelProdutos(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtEmbalagem_Id = nullptr;
    TKyEdit* edtEmbalagem_Descricao = nullptr;

    // The report's parameters: "Empresa_Codigo" and "Embalagem_Id", each only when typed (after
    // the edits' checks).
    Params ParametrosRelatorio();
    // "Imprimir": report 104 with those parameters.
    void Imprimir();
};

TFRelProdutos* ExibirRelProdutos();
