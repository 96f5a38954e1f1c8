#pragma once

// "Demonstrativo de receita bruta e quantitativo de passagens emitidas": the parameters, the
// agencies (of the agency types, any sector), the lines with their schedules and the statement
// of each line against the same days of an earlier year, exported to a spreadsheet or a web page.
// The engine (DemoReceitaBruta.h) holds the figures; the form reads its controls and shows.

#include "DemoReceitaBruta.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKySpinEdit;
class TPaginaAgencias;
class TPaginaGrupoLinha;

class TFDemoReceitaBruta : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoReceitaBruta(QWidget* AOwner = nullptr);
    ~TFDemoReceitaBruta() override;

    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKySpinEdit* cbxAnoAnterior = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyComboBox* cbxLinha_Tipo = nullptr;
    TKyComboBox* cbxViagem_Sentido = nullptr;

    TPaginaAgencias* Agencias = nullptr;
    WizardPage* pagGrupoAgencia = nullptr;
    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagGrupoLinha = nullptr;
    TKyClientDataSet* cdsGrupoLinha = nullptr;
    TKyClientDataSet* cdsHorarioPorLinha = nullptr;
    WizardPage* pagDemonstrativo = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyDBGrid* GridDemo = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void ValidarParametros();
    void CalcularDemonstrativo();
    void pagDemonstrativoFinishButtonClick();
    // The statement into the file (".xls" or ".html"), written whole or not at all.
    void Exportar(const QString& Arquivo);

    TParametrosReceitaBruta Parametros() const;

private:
    TKyDataSource* dtsDemo = nullptr;
};

TFDemoReceitaBruta* ExibirDemoReceitaBruta();
// The opener of the main menu's item, registered once at the program's start.
void RegistrarDemoReceitaBruta();
