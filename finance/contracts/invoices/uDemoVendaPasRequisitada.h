#pragma once

// "Demonstrativo das vendas de passagens requisitadas": the parameters (company, agency, state,
// period, client), then the statement per month of sale with its total row, and the tickets of
// the current month to invoice or invoiced in the sales statements' details dialog. The figures
// are DemoVendaPasRequisitada.h's.

#include "DemoVendaPasRequisitada.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyButton;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;

class TFDemoVendaPasRequisitada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoVendaPasRequisitada(QWidget* AOwner = nullptr);

    WizardPage* pagDemo = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtCliente_Id = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyDataSource* dtsDemo = nullptr;
    TKyDBGrid* grdDemo = nullptr;
    TKyButton* btnPassagensAFaturar = nullptr;
    TKyButton* btnPassagensFaturadas = nullptr;

    void FormCreate() override;
    void FormShow() override;
    // The parameters as the statement takes them, after the page's checks.
    TFiltroDemoRequisitada Filtro() const;
    // The parameter page's checks in order, each raised on its control.
    void VerificarParametros();
    // The statement of the parameters into cdsDemo.
    void GerarDemonstrativo();
    // The current month's tickets in the details dialog (nothing on the total row).
    void ExibirPassagens(bool Faturadas);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    TKyEventos FEventos; // the last member
};

// The open screen brought to the front, or a new one.
TFDemoVendaPasRequisitada* ExibirDemoVendaPasRequisitada();
