#pragma once

// "Importação de passagem do TotalBus": a TotalBus ticket file read into the pre-processing grid,
// then checked, translated and numbered into the import grid, and its faultless rows written into
// the legacy ticket record with their history, all in one transaction. Faulty rows are drawn red
// with the names of their faulty columns.

#include "KyEventos.h"
#include "TotalBusImportacao.h"
#include "uBaseAss.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyLabel;

class TFImportarPassagemTotalBus : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFImportarPassagemTotalBus(QWidget* AOwner = nullptr);

    WizardPage* pagPreProcessamento = nullptr;
    WizardPage* pagImportacao = nullptr;
    TKyComboEdit* edtEnderecoArquivo = nullptr;
    TKyComboBox* cbxSeparadorCampo = nullptr;
    TKyComboBox* cbxSeparadorDecimal = nullptr;
    TKyCheckBox* chkIgnorarCabecalho = nullptr;
    TKyDBGrid* grdDemo = nullptr;
    TKyDBGrid* grdImportacao = nullptr;
    TKyLabel* lblDemo = nullptr;
    TKyLabel* lblImportacao = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyDataSource* dtsDemo = nullptr;
    TKyClientDataSet* cdsImportacao = nullptr;
    TKyDataSource* dtsImportacao = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The file's button: the field cleared, the open-file window from the typed path, the chosen
    // file's separator detected.
    void edtEnderecoArquivoButtonClick();
    // The chosen file's separator selected (a path typed by hand is not examined).
    void DetectarSeparador();
    // The file into cdsDemo, under the progress window.
    void CarregarArquivo();
    // The import rows built from cdsDemo, under the progress window.
    void PrepararImportacao();
    // "&Importar": the question, the rows written, the counts; back to the pre-processing page.
    void pagImportacaoFinishButtonClick();

private:
    totalbus::TConfiguracaoImportacao FConfiguracao;
    TKyEventos FEventos; // the last member
};

TFImportarPassagemTotalBus* ExibirImportarPassagemTotalBus();
