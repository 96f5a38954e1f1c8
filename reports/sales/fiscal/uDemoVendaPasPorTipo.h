#pragma once

// "Demonstrativo da venda de passagem por tipo de bilhete": company, agency, ticket type, state
// and sale period, the agency list and the ticket-type list; the vouchers sold, one row each, in
// the grid with its sums, copy, count and export menu. Opened by name only (no menu item).

#include "DemoVendaPasPorTipo.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TPaginaAgencias;
class TPaginaTiposBilhete;

class TFDemoVendaPasPorTipo : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoVendaPasPorTipo(QWidget* AOwner = nullptr);
    ~TFDemoVendaPasPorTipo() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtTipoBilhete_Codigo = nullptr;
    TKyEdit* edtTipoBilhete_Descricao = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;

    TPaginaAgencias* FAgencias = nullptr;
    TPaginaTiposBilhete* FTiposBilhete = nullptr;
    WizardPage* pagDemo = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyDBGrid* grdDemo = nullptr;
    TKyDBGridFooter* grdDemoRodape = nullptr;
    TKyGridComandos* popDemo = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    TParametrosVendaPasPorTipo Parametros() const;

private:
    TKyDataSource* dtsDemo = nullptr;
};

TFDemoVendaPasPorTipo* ExibirDemoVendaPasPorTipo();
