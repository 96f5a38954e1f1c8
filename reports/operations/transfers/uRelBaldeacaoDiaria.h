#pragma once

// "Relatório de baldeação diaria.": the transfers of a month per reason and day, narrowed by line
// groups and stops, printed on the text printer by fortnight.

#include "RelBaldeacaoDiaria.h"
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
class TPaginaGrupoLinha;
class TPaginaAgencias;

class TformRelBaldeacaoDiaria : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TformRelBaldeacaoDiaria(QWidget* AOwner = nullptr);

    TKyComboEdit* edtMotivo = nullptr;
    TKyEdit* edtMotivo_Descricao = nullptr;
    TKySpinEdit* edtAno = nullptr;
    TKyComboBox* cbxLinha_Sentido = nullptr;
    TKyComboEdit* edtUF = nullptr;
    TKyEdit* edtUF_Descricao = nullptr;
    TKyComboBox* cbxTipoLinha = nullptr;
    TKyComboBox* cbxEmTrecho = nullptr;
    TKyComboBox* cbxTipoVeiculo = nullptr;
    TKyRadioGroup* rdgMes = nullptr;

    TPaginaGrupoLinha* FLinhas = nullptr;
    TPaginaAgencias* FSecc = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cds = nullptr;
    TKywwDBNavigator* NavRelatorio = nullptr;
    TKywwNavButton* btnImprimir = nullptr;
    TKyDBGrid* Grid = nullptr;

    TParametrosBaldeacaoDiaria Parametros();
    void CarregarDados();
    // The print's pages; "Imprimir" sets the printer up and previews them.
    void MontarImpressao(TextJob& Job, const QDateTime& Agora);
    void btnImprimirClick();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void MontarParametros();
    TKyDataSource* dtsResultado = nullptr;
};

TformRelBaldeacaoDiaria* ExibirRelBaldeacaoDiaria();
