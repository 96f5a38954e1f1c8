#pragma once

// The report of the tickets to which a fare class was applied: a registration period, a class
// type and an issuing agency, or a list of issuing agencies added one by one, by state or by group
// (a CEEM's poles or a section group); the result with its count and total of added values, the
// ticket's detail (while ticket management is in the program) and the export.

#include "uBaseAssMap.h"

class QAction;
class QMenu;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBGrid;
class TKyDBGridFooter;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelClasseTarifaria : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelClasseTarifaria(QWidget* AOwner = nullptr);
    ~TFRelClasseTarifaria() override;

    WizardPage* pagAgencia = nullptr;
    WizardPage* pagPassagem = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKyDataSource* dtsAgenciaEmitente = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDataSource* dtsDados = nullptr;
    TKyDBComboEdit* edtAgencia_Codigo = nullptr;
    TKywwDBDateTimePicker* edtDataVendaInicial = nullptr;
    TKyDBGrid* grdAgenciaEmitente = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKyDBGridFooter* grdPassagemRodape = nullptr;
    TKywwDBNavigator* navAgenciaEmitente = nullptr;
    TKywwNavButton* navAgenciaEmitenteNovo = nullptr;
    TKywwNavButton* navAgenciaEmitenteUF = nullptr;
    TKywwNavButton* navAgenciaEmitenteGrupo = nullptr;
    TKywwNavButton* navAgenciaEmitenteLimpar = nullptr;
    TKywwDBNavigator* navPassagem = nullptr;
    TKywwNavButton* navPassagemAtualizar = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    TKywwNavButton* navPassagemExportar = nullptr;
    QMenu* popPassagem = nullptr;
    QAction* mniExportar = nullptr;

    // The parameters and agency list, then the (empty) result.
    void Preparar() override;
    // Appends the tickets of the current parameters to the result.
    void CarregarPassagens();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void edtAgencia_CodigoButtonClick();
    void navAgenciaEmitenteNovoClick();
    void navAgenciaEmitenteUFClick();
    void navAgenciaEmitenteGrupoClick();
    void navAgenciaEmitenteLimparClick();
    void navPassagemAtualizarClick();
    void navPassagemDetalhesClick();
    void navPassagemExportarClick();

protected:
    void FormCreate() override;

private:
    // The checks of the parameters page, the first that fails raised at its control.
    void verificarParametros();
    // The result emptied and read again, shown with its footers on its first row.
    void buscarPassagens();
};

TFRelClasseTarifaria* ExibirRelClasseTarifaria();
