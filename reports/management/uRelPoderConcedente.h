#pragma once

// "Relatório poder concedente": the granting authority, the line, the company and a period of
// departures, then the analytic or the synthetic layout (PoderConcedente.h) in a grid, exported as
// a spreadsheet. No menu item opens it; its opener is registered by name.

#include "uBaseAssMap.h"

#include <memory>

class QComboBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFRelPoderConcedente : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPoderConcedente(QWidget* AOwner = nullptr);
    ~TFRelPoderConcedente() override;

    TKyEdit* edtDataIni = nullptr;
    TKyEdit* edtDataFim = nullptr;
    TKyComboEdit* edtPoder_Id = nullptr;
    TKyEdit* edtPoder_Descricao = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtHorario = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Descricao = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyRadioGroup* rdgRelatorio = nullptr;
    TKyRadioGroup* rdgPass = nullptr;
    WizardPage* pagRelatorio = nullptr;
    TKywwDBNavigator* NavResultado = nullptr;
    TKywwNavButton* btnExportar = nullptr;
    TKyDBGrid* Grid = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QMestre;
    TKyClientDataSet* cdsMestre = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void btnExportarClick();
    // Writes the layout shown to the file (aside, then moved into place).
    void ExportarParaExcel(const QString& NomeArquivo);

private:
    TKyDataSource* dtsMestre = nullptr;
};

TFRelPoderConcedente* ExibirRelPoderConcedente();
void RegistrarRelPoderConcedente();
