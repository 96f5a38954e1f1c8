#pragma once

// "Demonstrativo de média de atendimento por agência": the agency or a list of agencies and a
// period, then per agency the trip stops, ticket sales, boardings and alightings of each hour of
// the day (DemoAgenciaPorHorario.h) grouped by agency, exported by the wizard's start button.

#include "uBaseAssMap.h"

class TKyAgrupamentoGrade;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TPaginaAgencias;

class TFormDemoAgenciaPorHorario : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFormDemoAgenciaPorHorario(QWidget* AOwner = nullptr);

    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TPaginaAgencias* Agencias = nullptr;
    WizardPage* pagSeccionamentos = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyDBGrid* cxGrid1 = nullptr;
    TKyGridComandos* popDados = nullptr;
    TKyAgrupamentoGrade* Grupos = nullptr;
    TKyClientDataSet* cds = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteStartButtonClick();

private:
    TKyDataSource* dts = nullptr;
};

TFormDemoAgenciaPorHorario* ExibirDemoAgenciaPorHorario();
void RegistrarDemoAgenciaPorHorario();
