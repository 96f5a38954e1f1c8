#pragma once

// "Comparativo das vendas de passagens": the parameters ("Principal"), the agencies by agency
// group, and the comparison of each agency with its group's "TOTAL" and the "TOTAL GERAL", printed
// as "COMPARATIVO DE VENDA DE PASSAGEM". The engine (ComparativoVendas.h) holds the figures.

#include "ComparativoVendas.h"
#include "TextPrint.h"
#include "uBaseAssMap.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKySpinEdit;
class TPaginaAgencias;

class TFRelDemoVendaPassagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelDemoVendaPassagem(QWidget* AOwner = nullptr);
    ~TFRelDemoVendaPassagem() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxLinha_Tipo = nullptr;
    TKyComboBox* cbxMesInicial = nullptr;
    TKyComboBox* cbxMesFinal = nullptr;
    TKySpinEdit* cbxAnoAtual = nullptr;
    TKySpinEdit* cbxAnoAnterior = nullptr;
    TKyCheckBox* chkPassagemRequisitada = nullptr;
    TKyCheckBox* chkPassagemDevolvida = nullptr;
    TKyCheckBox* chkTaxaEmbarque = nullptr;
    TKyCheckBox* chkDescontos = nullptr;
    TKyCheckBox* chkPedagio = nullptr;
    TKyRadioGroup* grpComparacao = nullptr;

    TPaginaAgencias* Agencias = nullptr;
    WizardPage* pagAgenciaEmitente = nullptr;
    WizardPage* pagDemonstrativo = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyDBGrid* grdDemo = nullptr;

    // The text printer of the print.
    TextJob RD;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void pagDemonstrativoFinishButtonClick();

    TParametrosComparativoVenda Parametros() const;

private:
    TKyDataSource* dtsDemo = nullptr;
};

TFRelDemoVendaPassagem* ExibirRelDemoVendaPassagem();
// The opener of the main menu's item, registered once at the program's start.
void RegistrarRelDemoVendaPassagem();
