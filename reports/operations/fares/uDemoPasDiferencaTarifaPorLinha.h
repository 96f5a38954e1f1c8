#pragma once

// "Demonstrativo de passagens com diferença entre tarifa prevista e realizada": line, direction,
// departure time, company, authority and the sale period, the lines by group or singly, and the
// rows per line and direction with the planned and realised fares, their difference and the
// totals. No menu item names it: it is opened by its opener's name.

#include "DemoPasDiferencaTarifa.h"
#include "uBaseDemoVendaLinha.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;

class TFDemoPasDiferencaTarifaPorLinha : public TFBaseDemoVendaLinha {
    Q_OBJECT
public:
    explicit TFDemoPasDiferencaTarifaPorLinha(QWidget* AOwner = nullptr);

    TKyCheckBox* chkConsiderarApenasPassagemNacional = nullptr;

    TKyClientDataSet* cdsHorario = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDBGrid* grdHorario = nullptr;

    TParametrosDiferencaTarifa Parametros() const;
    void ProcessarDemonstrativo() override;

private:
    TKyDataSource* dtsHorario = nullptr;
};

TFDemoPasDiferencaTarifaPorLinha* ExibirDemoPasDiferencaTarifaPorLinha();
void RegistrarDemoPasDiferencaTarifaPorLinha();
