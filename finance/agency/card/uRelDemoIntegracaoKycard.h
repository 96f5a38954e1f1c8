#pragma once

// "Relatório demonstrativo de integração Kycard": for a period and a list of agencies, what each
// agency received per sale day in cash, debit and credit card, by the company in charge of it at
// each sale, with the cash given back; and a summary per day with each form's forecast
// settlement. The statement is DemonstrativoKycard.h's; the agency page is TPaginaAgencias, with
// "Agenciadora" adding the agencies a company runs today.

#include "DateTime.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;

class TFRelDemoIntegracaoKycard : public TFBaseAssMap {
    Q_OBJECT
public:
    // Hoje: the workstation's day the dates start on.
    explicit TFRelDemoIntegracaoKycard(QWidget* AOwner = nullptr, TDateTime Hoje = TDateTime::today());

    WizardPage* pagAgencias = nullptr;
    WizardPage* pagResultado = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TPaginaAgencias* Agencias() const { return FAgencias; }
    TKywwNavButton* navAgenciaEmitenteAgenciadora = nullptr;

    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyClientDataSet* cdsDadosResumo = nullptr;
    TKyDataSource* dtsDados = nullptr;
    TKywwDBNavigator* navResultado = nullptr;
    TKywwNavButton* btnResumoPorDia = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyDBGridFooter* cxGridDadosRodape = nullptr;
    TKyGridComandos* popDados = nullptr;

    // The forecast day counts of the last configuration found while the statement was built.
    int DiasDinheiro() const { return FDias[0]; }
    int DiasDebito() const { return FDias[1]; }
    int DiasCredito() const { return FDias[2]; }

    void ValidarPeriodo();
    void AdicionarAgenciadora();
    // The statement of the dates and the listed agencies into cdsDados and cdsDadosResumo.
    void GerarDemonstrativo();
    void btnResumoPorDiaClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void CriarDataSets();

    TPaginaAgencias* FAgencias = nullptr; // owned by the form
    TDateTime FHoje;
    int FDias[3] = {0, 0, 0};
    TKyEventos FEventos;
};

// The single normal instance, brought to the front or created.
TFRelDemoIntegracaoKycard* ExibirRelDemoIntegracaoKycard();
