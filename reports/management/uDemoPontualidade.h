#pragma once

// "Demonstrativo de pontualidade" of the statements menu: the company (or a list of companies),
// the line and the departure period, then one row per vehicle-in-transit record of the trips that
// left in it, planned and recorded side by side (Pontualidade.h); the result grid groups by any
// column and the wizard's start button "Exportar" writes it to a file. A new window on every call.

#include "uBaseAssMap.h"

#include <memory>

class TKyAgrupamentoGrade;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TPaginaEmpresas;
struct TParametrosPontualidade;

class TFDemoPontualidade : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoPontualidade(QWidget* AOwner = nullptr);
    ~TFDemoPontualidade() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TPaginaEmpresas* Empresas = nullptr;
    WizardPage* pagDados = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKyAgrupamentoGrade* Grupos = nullptr;
    std::unique_ptr<TKyClientDataSet> cdsDados;

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosPontualidade Parametros();
    // The long-period question, then the rows in a new table shown in the grid.
    void CarregarDados();
    void AssistenteStartButtonClick();
    // The grid's captions and every row's texts, tab after each cell, onto the clipboard.
    void CopiarDados1Click();

private:
    TKyDataSource* dtsDados = nullptr;
};

TFDemoPontualidade* ExibirDemoPontualidade();
