#pragma once

// "Demonstrativo de passagens gratuitas": the agency and sale period, the kinds of free and
// reduced tickets to select, one row per agency with what each kind would have cost at the fare
// engine's prices and the "TOTAL" row; the tickets of an agency and the text print.

#include "DemoGratuidades.h"
#include "TextPrint.h"
#include "uBaseAssMap.h"

#include <array>

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelDemoGratuidades : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelDemoGratuidades(QWidget* AOwner = nullptr);

    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyCheckBox* chkIdoso = nullptr;
    TKyCheckBox* chkIdodoParcial = nullptr;
    TKyCheckBox* chkCrianca = nullptr;
    TKyCheckBox* chkPasseNormal = nullptr;
    TKyCheckBox* chkDeficiente = nullptr;
    TKyCheckBox* chkCortesia = nullptr;
    TKyCheckBox* chkComDesconto = nullptr;
    TKyCheckBox* chkJovem = nullptr;
    TKyCheckBox* chkMilitar = nullptr;

    WizardPage* pageDados = nullptr;
    TKyClientDataSet* cdsPassagem = nullptr;
    TKywwDBNavigator* Nav = nullptr;
    TKywwNavButton* navAtualizar = nullptr;
    TKywwNavButton* navImprimir = nullptr;
    TKywwNavButton* navPassagens = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TextJob RD;

    // The totals of the last build, for the "TOTAL" row and the print.
    const TTotaisDemoGratuidades& Totais() const { return FTotais; }
    Currency FTotalGeral() const { return FTotais.Geral; }

    TParametrosDemoGratuidades Parametros() const;
    void CarregarDados();
    void ListarPassagens();
    void navImprimirClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormShow() override;

private:
    TKyDataSource* dtsPassagem = nullptr;
    TTotaisDemoGratuidades FTotais;
    TParametrosDemoGratuidades FParametros;
};

TFRelDemoGratuidades* ExibirRelDemoGratuidades();
// The opener of the menu's item.
void RegistrarRelDemoGratuidades();
