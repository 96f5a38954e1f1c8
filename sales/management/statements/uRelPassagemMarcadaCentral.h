#pragma once

// "Relatório de passagens marcadas e confirmadas pela central de reservas": the tickets chosen
// reservation centres confirmed or issued, counted by sale category per agency, centre, boarding,
// alighting, itinerary or states, with the grand total; narrowed by the main page, the regions,
// states, localities and sections of boarding and alighting and the operators; printed as stored
// report 123.

#include "RelPassagemMarcadaCentral.h"
#include "uBaseAssMap.h"
#include "uPrincipalRelPassagem.h"

#include <vector>

class TKyClientDataSet;
class TPaginaOrigemDestino;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelPassagemMarcadaCentral : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPassagemMarcadaCentral(QWidget* AOwner = nullptr);
    ~TFRelPassagemMarcadaCentral() override;

    TPrincipalRelPassagem* Principal = nullptr;
    TKyRadioGroup* radAgruparPor = nullptr;
    TKyComboEdit* edtOperadorEmitiu_Codigo = nullptr;
    TKyEdit* edtOperadorEmitiu_Nome = nullptr;
    TKyComboEdit* edtOperadorConfirmou_Codigo = nullptr;
    TKyEdit* edtOperadorConfirmou_Nome = nullptr;

    WizardPage* pagAgenciaEmitente = nullptr;
    WizardPage* pagRegiao = nullptr;
    WizardPage* pagUF = nullptr;
    WizardPage* pagLocalidade = nullptr;
    WizardPage* pagSeccionamento = nullptr;
    WizardPage* pagTotal = nullptr;
    TKyClientDataSet* cdsCentral = nullptr;
    TKyClientDataSet* cdsRegiaoEmbarque = nullptr;
    TKyClientDataSet* cdsRegiaoDesembarque = nullptr;
    TKyClientDataSet* cdsUFEmbarque = nullptr;
    TKyClientDataSet* cdsUFDesembarque = nullptr;
    TKyClientDataSet* cdsLocalidadeEmbarque = nullptr;
    TKyClientDataSet* cdsLocalidadeDesembarque = nullptr;
    TKyClientDataSet* cdsSeccionamentoEmbarque = nullptr;
    TKyClientDataSet* cdsSeccionamentoDesembarque = nullptr;
    TKyClientDataSet* cdsTotal = nullptr;
    TKyDBGrid* grdTotal = nullptr;
    TKywwNavButton* navTotalAtualizar = nullptr;
    TKywwNavButton* navTotalImprimir = nullptr;
    // The description typed at the last print, offered at the next.
    QString DetalhesRelatorio;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosCentral Parametros() const;
    void Totalizar();
    void Imprimir();

private:
    std::vector<TPaginaOrigemDestino*> FPaginas;
};

TFRelPassagemMarcadaCentral* ExibirRelPassagemMarcadaCentral();
