#pragma once

// "Consulta de estoque de produtos com AIDF": for one product and one AIDF number, the stock
// points holding numbers entered under it and, for the current one, its runs, with the state
// query opened on a run.

#include "ConsultasEstoque.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class QLabel;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;

class TFConsEstoqueAIDF : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsEstoqueAIDF(QWidget* AOwner = nullptr);

    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyComboBox* cbxUtilizado = nullptr;
    TKyComboBox* cbxCancelado = nullptr;
    TKyComboBox* cbxDestruido = nullptr;
    TKyComboBox* cbxEmTransito = nullptr;
    TKyComboBox* cbxExtraviado = nullptr;
    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Descricao = nullptr;
    TKyEdit* edtNumeroAIDF = nullptr;
    WizardPage* pagEstoque = nullptr;
    TKyClientDataSet* cdsProduto = nullptr;
    TKyDataSource* dtsProduto = nullptr;
    TKyClientDataSet* cdsIntervalo = nullptr;
    TKyDataSource* dtsIntervalo = nullptr;
    TKyDBGrid* grdProduto = nullptr;
    TKyDBGrid* grdIntervalo = nullptr;
    TKywwNavButton* navIntervaloDetalhes = nullptr;
    QLabel* lblTempo = nullptr;
    QLabel* lblTotal = nullptr;

    void ValidarParametros();
    estoque::TFiltroAIDF Filtro() const;
    void Consultar();
    void MostrarIntervalos();
    void Detalhes();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    std::vector<estoque::TSeccionamentoAIDF> FLinhas;
    TKyEventos FEventos;
};

TFConsEstoqueAIDF* ExibirConsEstoqueAIDF();
