#pragma once

// "Relatório de passagem por estados": the tickets of a sale period between a boarding and an
// alighting state, optionally of one line, departure time and boarding sections, counted and
// valued per alighting section, printed as stored report 169.

#include "PassagemPorEstados.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyZReadOnlyQuery;
class TKywwNavButton;
class TPaginaAgencias;

class TFRelPassagemPorEstados : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPassagemPorEstados(QWidget* AOwner = nullptr);
    ~TFRelPassagemPorEstados() override;

    TKyComboEdit* edtUFEmbarque_Sigla = nullptr;
    TKyEdit* edtUFEmbarque_Nome = nullptr;
    TKyComboEdit* edtUFDesembarque_Sigla = nullptr;
    TKyEdit* edtUFDesembarque_Nome = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtHorarioInicial = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    int UfEmbarque_Id = 0;
    int UFDesembarque_Id = 0;
    TPaginaAgencias* Seccionamentos = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKywwNavButton* navImprimir = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QPassagem;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosPorEstados Parametros() const;
    void CarregarResultado();
    void navImprimirClick();

private:
    // The state of the typed abbreviation, chosen among several countries when it repeats.
    void validarUF(TKyComboEdit* Sigla, TKyEdit* Nome, int& Id);
};

TFRelPassagemPorEstados* ExibirRelPassagemPorEstados();
