#pragma once

// "Encomendas express", "Demonstrativo por agência": stored report 166 of the parcels of a period,
// for the session's section or, with the right, every section, optionally for one agent.

#include "RastreioEncomenda.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBCheckBox;
class TKywwDBDateTimePicker;

class TFRelEncomendasExpress : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelEncomendasExpress(QWidget* AOwner = nullptr);
    ~TFRelEncomendasExpress() override;

    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyDBCheckBox* chkTodosSeccionamentos = nullptr;
    TKywwDBDateTimePicker* dtpDataInicial = nullptr;
    TKywwDBDateTimePicker* dtpDataFinal = nullptr;

    // Today's period at the section, no agent, the session's section only.
    void Preparar() override;
    // The agent's code typed: the employee's usual name; an unknown code is refused.
    void AgenteSetText(const QString& Texto);
    void edtAgente_CodigoButtonClick();
    // The report's parameters after their checks (raised on their controls).
    TParametrosRelEncomendas Parametros();
    void AssistenteFinishButtonClick();

protected:
    void FormCreate() override;
};

TFRelEncomendasExpress* ExibirRelEncomendasExpress();
