#pragma once

// "Demonstrativo das vendas de passagens": the base of the ticket-sales statements, never opened
// by itself. It asks for a company, an agency or a state and a sale period and checks them on
// leaving the parameters page; a statement builds its rows in cdsDemo and prints on RD. The
// seams a statement fills:
//   - CriarCamposDemo (once, at creation): cdsDemo's fields, index and captions, and, when it
//     uses it, the agent list of pagGrupoAgente, binding its buttons; the agency list of
//     pagGrupoAgencia is the agency page component (FAgencias, its ids through FAgencias->Ids());
//   - ExigirUF: false right after FormCreate when the state is not mandatory, ExigirEmpresa
//     likewise when the company is neither mandatory nor checked;
//   - its own AssistenteActivePageChanging, calling this one for the checks;
//   - FEmpresa_Codigo ... FDataFinal: the parameters of the rows shown, written after each build;
//   - its print through RD with ImprimirCabecalho, ImprimirLinha and ImprimirSeparador
//     (ImpressaoDemoVenda.h) and ShowTextJobPreview captioned "Visualização da Impressão".

#include "DateTime.h"
#include "ImpressaoDemoVenda.h"
#include "KyEventos.h"
#include "TextPrint.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;
struct TVarianteAgencias;

class TFBaseDemoVendaPas : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFBaseDemoVendaPas(QWidget* AOwner = nullptr);
    // A statement whose agency page is another variant of the component.
    TFBaseDemoVendaPas(const TVarianteAgencias& Agencias, QWidget* AOwner);
    ~TFBaseDemoVendaPas() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;

    TPaginaAgencias* FAgencias = nullptr;
    WizardPage* pagGrupoAgencia = nullptr;
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKywwDBNavigator* navAgenciaEmitente = nullptr;
    TKyDBGrid* grdAgenciaEmitente = nullptr;
    TKywwNavButton* navAgenciaEmitenteNovo = nullptr;
    TKywwNavButton* navAgenciaEmitenteUF = nullptr;
    TKywwNavButton* navAgenciaEmitenteGrupo = nullptr;
    TKywwNavButton* navAgenciaEmitenteLimpar = nullptr;
    WizardPage* pagGrupoAgente = nullptr;
    TKyClientDataSet* cdsAgenteEmitente = nullptr;
    TKywwDBNavigator* navAgenteEmitente = nullptr;
    TKyDBGrid* grdAgenteEmitente = nullptr;
    TKywwNavButton* navAgenteEmitenteNovo = nullptr;
    TKywwNavButton* navAgenteEmitenteLimpar = nullptr;
    WizardPage* pagDemo = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKywwNavButton* navDemoImprimir = nullptr;

    // The text printer of the statements.
    TextJob RD;
    bool ExigirUF = true;
    // False: the company may stay empty, and a code of no company simply finds nothing.
    bool ExigirEmpresa = true;

    void FormCreate() override;
    // The wizard form's own show (pages, buttons, titles), then the period of today.
    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The checks of the parameters page, in their order.
    void ValidarParametros();
    virtual void CriarCamposDemo() = 0;

    // The header of a page with the parameters of the rows shown.
    void ImprimirCabecalho(const QString& Titulo, int& Linha);
    // The finished job in the preview "Visualização da Impressão" (print, PDF and set-up there).
    void VisualizarImpressao();

protected:
    QString FEmpresa_Codigo;
    QString FAgencia_Codigo;
    QString FUF_Sigla;
    TDateTime FDataInicial;
    TDateTime FDataFinal;

    TKyDataSource* dtsAgenciaEmitente = nullptr;
    TKyDataSource* dtsAgenteEmitente = nullptr;
    TKyDataSource* dtsDemo = nullptr;
    TKyEventos FEventos;
};
