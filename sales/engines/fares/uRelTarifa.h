#pragma once

// "Relatório de tarifas sintético e analítico": for every itinerary of a line and every vehicle
// type of its prefixes (or the one chosen), the fare the sale charges with its parts and the
// effective discount, in a grid, printed as the synthetic (134) or the analytic (135) stored
// report over the grid's rows. The rows are rebuilt on every move to the result page.

#include "RelatoriosTarifa.h"
#include "uBaseTarifaLinha.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBDateTimePicker;

class TFRelTarifa : public TFBaseTarifaLinha {
    Q_OBJECT
public:
    explicit TFRelTarifa(QWidget* AOwner = nullptr);

    TKyComboBox* cbxSentido = nullptr;
    TKywwDBDateTimePicker* edtDataSaida = nullptr;
    TKyEdit* edtHoraSaida = nullptr;
    TKywwDBDateTimePicker* edtDataVenda = nullptr;
    TKywwDBDateTimePicker* edtDataViagem = nullptr;
    TKyCheckBox* chkTaxaEmbarque = nullptr;

    WizardPage* pagRelatorio = nullptr;
    TKyDBGrid* grdLista = nullptr;
    TKyClientDataSet* cdsTarifa = nullptr;
    TKyDataSource* dtsTarifa = nullptr;

    // Creates cdsTarifa.
    void Preparar() override;
    // The parameters page's values as the load takes them.
    TParamRelTarifa Parametros() const;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // Report 134 over the rows (the wizard then goes back to the parameters).
    void pagRelatorioStartButtonClick();
    // Report 135 over the rows.
    void pagRelatorioLastButtonClick();

    void ValidarParametros();
    void CarregarTarifas();

protected:
    void FormCreate() override;

private:
    void imprimir(int Relatorio);
};

TFRelTarifa* ExibirRelTarifa();
