#pragma once

// "Demonstrativo de vendas por linha" of the RMDs, on the sales-statement base: the line types to
// include beside the base's parameters, the rows per line with the box "Totais", and the print.
// Opened from the RMD screen's "Relatórios" through the service it registers.

#include "DemoVendaPasRMDLinha.h"
#include "uBaseDemoVendaPas.h"

class TKyCheckBox;

class TFDemoVendaPasRMDLinha : public TFBaseDemoVendaPas {
    Q_OBJECT
public:
    explicit TFDemoVendaPasRMDLinha(QWidget* AOwner = nullptr);
    ~TFDemoVendaPasRMDLinha() override;

    TKyCheckBox* chkItemMunicipal = nullptr;
    TKyCheckBox* chkItemEstadual = nullptr;
    TKyCheckBox* chkItemFederal = nullptr;
    TKyEdit* edtTotQuant = nullptr;
    TKyEdit* edtTotTarifa = nullptr;
    TKyEdit* edtTotSeguro = nullptr;
    TKyEdit* edtTotBalsa = nullptr;
    TKyEdit* edtTotPedagio = nullptr;
    TKyEdit* edtTotExcBag = nullptr;
    TKyEdit* edtTotalGeral = nullptr;

    void CriarCamposDemo() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void navDemoImprimirClick();

    TParametrosVendaRMDLinha Parametros() const;

private:
    bool FMunicipal = false, FEstadual = false, FFederal = false;
    bool FConstruido = false;
};

// The opener of the RMD screen's item: brings the open statement forward or opens one.
TFDemoVendaPasRMDLinha* ExibirDemoVendaPasRMDLinhaForm();
// Registers the statement as the service the RMD screen calls.
void RegistrarDemoVendaPasRMDLinha();
