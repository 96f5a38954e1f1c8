#pragma once

// "Consulta de produtos em estoque": the runs of numbers a stock point holds and, for the current
// run, its stretches of used and unused numbers; prints of every stretch (report 141), of the used
// ones and of the numbers left unused below the highest used one (report 143).

#include "ConsultasEstoque.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;

class TFConsProdutoSeqNaoUsada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsProdutoSeqNaoUsada(QWidget* AOwner = nullptr);

    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Nome = nullptr;
    WizardPage* pagDados = nullptr;
    TKyClientDataSet* cdsIntervalo = nullptr;
    TKyDataSource* dtsIntervalo = nullptr;
    TKyClientDataSet* cdsPendente = nullptr;
    TKyDataSource* dtsPendente = nullptr;
    TKyClientDataSet* cdsRelatorio = nullptr;
    TKyDBGrid* grdIntervalo = nullptr;
    TKyDBGrid* grdPendente = nullptr;
    TKywwNavButton* navIntervaloAtualizar = nullptr;
    TKywwNavButton* navIntervaloImprimir = nullptr;
    TKywwNavButton* navIntervaloUsados = nullptr;
    TKywwNavButton* navIntervaloForaSequencia = nullptr;

    void Consultar();
    void MostrarTrechos();
    // The print's rows into cdsRelatorio; "Nenhum registro disponível para esta operação." when
    // none is written, else the report printed.
    void Imprimir(estoque::TImpressaoTrechos Tipo);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    std::vector<estoque::TIntervaloEstoque> FIntervalos;
    TKyEventos FEventos;
};

TFConsProdutoSeqNaoUsada* ExibirConsProdutoSeqNaoUsada();
