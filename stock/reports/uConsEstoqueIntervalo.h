#pragma once

// "Consulta de estoque por intervalo" (by product) and "Consulta de estoque por agência" (one
// product by stock point, with a general total): the runs of consecutive numbers a stock point or
// holder holds, grouped, with the state query opened on a run and reports 112 and 168.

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

enum TConsEstoqueIntervaloTipo { ctProduto, ctAgencia };

class TFConsEstoqueIntervalo : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsEstoqueIntervalo(QWidget* AOwner = nullptr);

    TConsEstoqueIntervaloTipo Tipo = ctProduto;
    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyComboEdit* edtFuncionario_Codigo = nullptr;
    TKyEdit* edtFuncionario_Nome = nullptr;
    TKyComboBox* cbxUtilizado = nullptr;
    TKyComboBox* cbxCancelado = nullptr;
    TKyComboBox* cbxDestruido = nullptr;
    TKyComboBox* cbxEmTransito = nullptr;
    TKyComboBox* cbxExtraviado = nullptr;
    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Descricao = nullptr;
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
    QLabel* lblGeral = nullptr;

    // The mode's caption, group columns and hints.
    void Preparar() override;
    void ValidarParametros();
    estoque::TFiltroIntervalo Filtro() const;
    void Consultar();
    // The runs of the current group.
    void MostrarIntervalos();
    void Detalhes();
    void Imprimir();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    std::vector<estoque::TGrupoIntervalo> FGrupos;
    TKyEventos FEventos;
};

void AbrirConsEstoqueIntervalo();
void AbrirConsEstoqueIntervaloTipo(TConsEstoqueIntervaloTipo Tipo);
