#pragma once

// "Relatório de baldeações anual": the transfers of a year per reason and month with their
// classifications, the mechanical subtotal, the total, the mean and the shares, in a grid that
// exports ("BaldeacaoAnual", spreadsheet or HTML) and prints as report 170.

#include "RelBaldeacaoAnual.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKySpinEdit;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;

class TFRelBaldeacaoAnual : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelBaldeacaoAnual(QWidget* AOwner = nullptr);

    TKyComboEdit* edtMotivo = nullptr;
    TKyEdit* edtMotivo_Descricao = nullptr;
    TKySpinEdit* edtAno = nullptr;
    TKyComboBox* cbxLinha_Sentido = nullptr;
    TKyComboEdit* edtUF = nullptr;
    TKyEdit* edtUF_Descricao = nullptr;
    TKyComboBox* cbxTipoLinha = nullptr;
    TKyComboBox* cbxEmTrecho = nullptr;
    TKyComboEdit* edtVeiculo_Codigo = nullptr;
    TKyEdit* edtVeiculo_Placa = nullptr;
    TKyEdit* edtVeiculo_Empresa = nullptr;
    TKyComboBox* cbxTipoVeiculo = nullptr;
    TKyRadioGroup* rdgRelatorio = nullptr;

    TPaginaAgencias* FSecc = nullptr;

    WizardPage* pagRelatorio = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKywwDBNavigator* NavRelatorio = nullptr;
    TKywwNavButton* btnExportar = nullptr;
    TKywwNavButton* btnImprimir = nullptr;
    TKyDBGrid* GridDemo = nullptr;

    // The kept vehicle (0 for none).
    int Veiculo_Id() const { return FVeiculo_Id; }
    TParametrosBaldeacaoAnual Parametros();
    void CarregarDados();
    void btnExportarClick();
    void btnImprimirClick();
    // The file of "Exportar" in the folder, as the chosen kind.
    void Exportar(const QString& Arquivo, bool Html);

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void MontarParametros();
    void MontarRelatorio();
    void TitulosGrade();
    int FVeiculo_Id = 0;
    bool FAnalitico = true;
    TKyDataSource* dtsDados = nullptr;
};

TFRelBaldeacaoAnual* ExibirRelBaldeacaoAnual();
