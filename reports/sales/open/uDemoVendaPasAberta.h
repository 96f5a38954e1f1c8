#pragma once

// "Demonstrativo da venda de passagens em aberto", on the sales-statement base: company
// (optional), agency under the sector rule, state, sale period and line type; the open tickets
// with their fare parts, discounts and surcharge paid, the count under them, the grand total, and
// the ticket detail of the current row.

#include "DemoVendaPasAberta.h"
#include "uBaseDemoVendaPas.h"

class TKyComboBox;
class TKyLabel;

class TFDemoVendaPasAberta : public TFBaseDemoVendaPas {
    Q_OBJECT
public:
    explicit TFDemoVendaPasAberta(QWidget* AOwner = nullptr);
    ~TFDemoVendaPasAberta() override;

    TKyComboBox* cbxTipoLinha = nullptr;
    // The base's navigator over the list, named as this statement names it.
    TKywwDBNavigator* navPassagem = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    TKyLabel* pnlTotaRegistros = nullptr;

    void FormCreate() override;
    void CriarCamposDemo() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    TParametrosVendaPasAberta Parametros() const;
    // The build under the wait window; false when the user cancelled it.
    bool Processar();
    void navPassagemDetalhesClick();
};

TFDemoVendaPasAberta* ExibirDemoVendaPasAberta();
void RegistrarDemoVendaPasAberta();
