#pragma once

// "Movimentação de produto individual": every stock movement of one number of one product,
// oldest first, and the details of the document behind the current one. The state query opens it
// preset on a number.

#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;

class TFConsProdutoIndividualMov : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsProdutoIndividualMov(QWidget* AOwner = nullptr);

    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Descricao = nullptr;
    TKyEdit* edtNumero = nullptr;
    WizardPage* pagMovimentacao = nullptr;
    TKyClientDataSet* cdsMovimentacao = nullptr;
    TKyDataSource* dtsMovimentacao = nullptr;
    TKyDBGrid* grdMovimentacao = nullptr;
    TKywwNavButton* navMovimentacaoAtualizar = nullptr;
    TKywwNavButton* navMovimentacaoDetalhes = nullptr;

    void ValidarParametros();
    void Consultar();
    // The details of the current row's document by its kind; "Comando não disponível." for any
    // other kind or no row.
    void Detalhes();
    // The history of that number listed at once, the product taken as checked.
    void Predefinir(const QString& Produto_Codigo, const QString& Produto_Descricao, long long Numero);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    TKyEventos FEventos;
};

TFConsProdutoIndividualMov* ExibirConsProdutoIndividualMov();
