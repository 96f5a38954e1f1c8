#pragma once

// "Tarifa manual": the fares of the filter's itineraries per line prefix and validity, typed over
// the computed ones. The grid lives while its page is shown: entering it loads the filter's rows,
// leaving it, reloading or closing offers the unsaved changes for saving first. Changes live only
// in the grid until "Salvar", which stores them in one transaction; the generation from another
// validity and the spreadsheet import only change the grid.

#include "TarifasManuais.h"
#include "uFiltroItinerarioDlg.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBEdit;
class TKyDBGrid;
class TKyZDataSet;
class TKywwDBNavigator;
class TKywwNavButton;

class TFCadTarifaManual : public TFFiltroItinerarioDlg {
    Q_OBJECT
public:
    explicit TFCadTarifaManual(QWidget* AOwner = nullptr);

    // The metadata of dsTarifaManual and the fields of cdsTarifa with their text handlers.
    void Preparar() override;

    WizardPage* pagTarifa = nullptr;
    TKywwDBNavigator* navTarifa = nullptr;
    TKywwNavButton* navTarifaSalvar = nullptr;
    TKywwNavButton* navTarifaCancelar = nullptr;
    TKywwNavButton* navTarifaAtualizar = nullptr;
    TKywwNavButton* navTarifaGerar = nullptr;
    TKywwNavButton* navTarifaExportar = nullptr;
    TKywwNavButton* navTarifaImportar = nullptr;
    TKyDBEdit* edtLinha_DescricaoTarifa = nullptr;
    TKyDBEdit* edtPoderConcedente_DescricaoTarifa = nullptr;
    TKyDBEdit* edtVigenciaTarifa_Data = nullptr;
    TKyDBGrid* grdTarifa = nullptr;
    TKyClientDataSet* cdsTarifa = nullptr;
    TKyDataSource* dtsTarifa = nullptr;
    TKyZDataSet* dsTarifaManual = nullptr;

    // The filter's edits as the load takes them.
    TFiltroTarifaManual Filtro() const;

    void CarregarTarifas();
    void SalvarTarifas();
    // "Deseja salvar as alterações?" over unsaved changes: Yes saves, No leaves them to the caller,
    // Cancel raises the silent abort.
    void VerificarSalvarTarifas();
    // The current row's, or every row's, fares back to their loaded values.
    void CancelarAlteracoes();

    void navTarifaGerarClick();
    void navTarifaExportarClick();
    void navTarifaImportarClick();
    void navTarifaAtualizarClick();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void FormCloseQuery(bool& CanClose) override;

protected:
    void FormCreate() override;

private:
    bool FCarregando = false;
};

TFCadTarifaManual* ExibirCadTarifaManual();
