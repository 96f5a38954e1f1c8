#pragma once

// "Demonstrativo de passagem anual por linha": the months and year, the lines by line group with
// their schedules, the twelve month blocks with the totals and shares, and the representativeness
// of each line; each result page exported to a spreadsheet or a web page. The engine
// (DemoPasAnualLinha.h) holds the figures.

#include "DemoPasAnualLinha.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboBox;
class TKyDataSource;
class TKyDBGrid;
class TKySpinEdit;
class TPaginaGrupoLinha;

class TFDemoPasAnualPorLinha : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoPasAnualPorLinha(QWidget* AOwner = nullptr);
    ~TFDemoPasAnualPorLinha() override;

    TKyComboBox* cbxMesInicial = nullptr;
    TKyComboBox* cbxMesFinal = nullptr;
    TKySpinEdit* cbxAno = nullptr;
    TKyComboBox* cbxTipoData = nullptr;

    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagGrupo = nullptr;
    TKyClientDataSet* cdsGrupoLinha = nullptr;
    TKyClientDataSet* cdsHorarioPorLinha = nullptr;
    WizardPage* pagDemonstrativo = nullptr;
    WizardPage* pagRepresentatividade = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyClientDataSet* cdsRepresentatividade = nullptr;
    TKyDBGrid* GridDemo = nullptr;
    TKyDBGrid* GridRepresentatividade = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void GerarDemonstrativo();
    // The grid into the file (".xls" or ".html"), written whole or not at all.
    static void Exportar(TKyDBGrid& Grade, const QString& Arquivo);

    TParametrosPasAnual Parametros() const;

private:
    void exportarPagina(TKyDBGrid& Grade, const QString& Nome);
    TKyDataSource* dtsDemo = nullptr;
    TKyDataSource* dtsRepresentatividade = nullptr;
};

TFDemoPasAnualPorLinha* ExibirDemoPasAnualPorLinha();
// The opener of the main menu's item, registered once at the program's start.
void RegistrarDemoPasAnualPorLinha();
