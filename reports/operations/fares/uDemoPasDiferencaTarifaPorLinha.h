#pragma once

// "Demonstrativo de passagens com diferença entre tarifa prevista e realizada": line, direction,
// departure time, company, authority and the sale period, the lines by group or singly, and the
// rows per line and direction with the planned and realised fares, their difference and the
// totals. No menu item names it: it is opened by its opener's name.

#include "DemoPasDiferencaTarifa.h"
#include "uBaseAssMap.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TPaginaGrupoLinha;

class TFDemoPasDiferencaTarifaPorLinha : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoPasDiferencaTarifaPorLinha(QWidget* AOwner = nullptr);
    ~TFDemoPasDiferencaTarifaPorLinha() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKywwDBDateTimePicker* edtViagem_DataVendaInicial = nullptr;
    TKywwDBDateTimePicker* edtViagem_DataVendaFinal = nullptr;
    TKyCheckBox* chkConsiderarApenasPassagemNacional = nullptr;

    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagDemo = nullptr;
    TKyClientDataSet* cdsHorario = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDBGrid* grdHorario = nullptr;

    void ValidarParametros();
    TParametrosDiferencaTarifa Parametros() const;
    void ProcessarDemonstrativo();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    TKyDataSource* dtsHorario = nullptr;
};

TFDemoPasDiferencaTarifaPorLinha* ExibirDemoPasDiferencaTarifaPorLinha();
void RegistrarDemoPasDiferencaTarifaPorLinha();
