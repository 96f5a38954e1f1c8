#pragma once

// The computed fare grid: for the line, vehicle type, direction and validity of the filter, the
// square grid of the line's stops with the fare from each row's stop to each column's, rebuilt on
// every move to the grid page; "Salvar" writes it as a spreadsheet or an HTML page named after
// the line in a chosen folder.

#include "uFiltroItinerarioDlg.h"

class DataSet;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelTarifaGrade : public TFFiltroItinerarioDlg {
    Q_OBJECT
public:
    explicit TFRelTarifaGrade(QWidget* AOwner = nullptr);

    TKyComboBox* cbxSentido = nullptr;
    WizardPage* pgGrade = nullptr;
    TKywwDBNavigator* navGrade = nullptr;
    TKywwNavButton* navGradeSalvar = nullptr;
    TKyDBGrid* grdTarifa = nullptr;
    TKyClientDataSet* CDSGrade = nullptr;
    TKyDataSource* dtsGrade = nullptr;

    // The inherited checks, then the vehicle type must be given.
    void ValidarFiltro() override;
    // Checks the filter and builds the grid.
    void pagMestreNextButtonClick();
    // Asks the file type and the folder, writes the grid there and says so.
    void navGradeSalvarClick();
    // The grid into that file, with the form's filter in the heading.
    void ExportarParaExcel(DataSet& DS, const QString& NomeArquivo);
    void ExportarParaHtml(DataSet& DS, const QString& NomeArquivo);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

TFRelTarifaGrade* ExibirRelTarifaGrade();
