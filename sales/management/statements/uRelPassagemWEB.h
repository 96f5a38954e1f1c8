#pragma once

// "Relatório de passagens de internet": the web-sold tickets of a sale or trip period, narrowed by
// the main page's line, schedule, company, vehicle type, directions, authority and line type, the
// agencies (issuing or boarding) and the boarding and alighting states; the grid of tickets with
// their amounts and footer totals, the ticket detail and the export.

#include "RelPassagemWEB.h"
#include "uPrincipalRelPassagem.h"
#include "uBaseAssMap.h"

class QAction;
class QMenu;
class TKyAgrupamentoGrade;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelPassagemWEB : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPassagemWEB(QWidget* AOwner = nullptr);
    ~TFRelPassagemWEB() override;

    TPrincipalRelPassagem* Principal = nullptr;
    TKyRadioGroup* rgbTipoFiltro = nullptr;

    WizardPage* pagAgenciaEmitente = nullptr;
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKywwDBNavigator* navAgenciaEmitente = nullptr;
    TKyDBGrid* grdAgenciaEmitente = nullptr;
    WizardPage* pagUF = nullptr;
    TKyClientDataSet* cdsUFEmbarque = nullptr;
    TKyClientDataSet* cdsUFDesembarque = nullptr;
    TKyDBGrid* grdUFEmbarque = nullptr;
    TKyDBGrid* grdUFDesembarque = nullptr;
    WizardPage* pagPassagem = nullptr;
    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKyDBGridFooter* grdPassagemRodape = nullptr;
    TKyAgrupamentoGrade* grdPassagemGrupos = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    QMenu* popPassagem = nullptr;
    QAction* mniExportar = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void ValidarPagina(WizardPage* Pagina);
    TParametrosRelPassagem Parametros() const;
    void CarregarPassagens();
    void navPassagemDetalhesClick();
    void Exportar();

private:
    void montarAgencias();
    void montarEstados();
    void montarPassagens();

    TKyDataSource* dtsAgenciaEmitente = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
};

TFRelPassagemWEB* ExibirRelPassagemWEB();
