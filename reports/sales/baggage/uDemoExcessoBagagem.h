#pragma once

// "Demonstrativo de excesso de bagagem", on the sales-statement base: the comparison year and the
// totalling beside the base's parameters, the agency list, and the statement's grid. The base's
// checks of company, agency and state do not run: the three may stay empty, and a typed code is
// only looked up (unknown, or an agency outside the user's sectors, is refused) before the
// period checks.

#include "DemoExcessoBagagem.h"
#include "uBaseDemoVendaPas.h"

class TKyRadioGroup;
class TKySpinEdit;

class TFDemoExcessoBagagem : public TFBaseDemoVendaPas {
    Q_OBJECT
public:
    explicit TFDemoExcessoBagagem(QWidget* AOwner = nullptr);
    ~TFDemoExcessoBagagem() override;

    TKySpinEdit* cbxAnoAnterior = nullptr;
    TKyRadioGroup* rgbTipoFiltro = nullptr;

    void FormCreate() override;
    void CriarCamposDemo() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    TParametrosExcessoBagagem Parametros() const;
};

TFDemoExcessoBagagem* ExibirDemoExcessoBagagem();
// The opener of the main menu's item, registered once at the program's start.
void RegistrarDemoExcessoBagagem();
