#pragma once

// "Relatório de GEROT - Serviços diferenciados": the months and year asked, the regulator's
// figures of the differentiated services in a grid with the copy and count menu, exported to the
// file the user names.

#include "RelGerot.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboBox;
class TKyDataSource;
class TKyDBGrid;
class TKySpinEdit;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelGerot : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelGerot(QWidget* AOwner = nullptr);

    TKyComboBox* cbxMesInicial = nullptr;
    TKyComboBox* cbxMesFinal = nullptr;
    TKySpinEdit* cbxAno = nullptr;

    WizardPage* pagRelatorio = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRel;
    TKywwDBNavigator* navRelatorio = nullptr;
    TKywwNavButton* navGerarArquivoExcel = nullptr;
    TKyDBGrid* cxGrid1 = nullptr;

    void CarregarDados();
    void navGerarArquivoExcelClick();
    // The name the save dialog proposes.
    QString NomeArquivo() const;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    TKyDataSource* dtsRel = nullptr;
};

TFRelGerot* ExibirRelGerot();
