#pragma once

// "Relatório de passagem de idoso por itinerário": the normal elderly tickets per stretch with
// passengers x km x the tariff coefficient in force, printed as stored report 175.

#include "PassagemIdosoItinerario.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwNavButton;
class TPrincipalRelPassagem;

class TFRelPassagemIdosoItinerario : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPassagemIdosoItinerario(QWidget* AOwner = nullptr);

    TPrincipalRelPassagem* Principal = nullptr;
    TKyComboEdit* edtOperadorCodigo = nullptr;
    TKyEdit* edtOperadorNome = nullptr;
    TKyRadioGroup* rgbTipoIdoso = nullptr;
    WizardPage* pagDados = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKywwNavButton* navImprimir = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosIdosoItinerario Parametros() const;
    void Carregar();
    void navImprimirClick();
};

TFRelPassagemIdosoItinerario* ExibirRelPassagemIdosoItinerario();
