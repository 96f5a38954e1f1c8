#pragma once

// "Demonstrativo de IAP trecho a trecho": the parameters with the stretch filter, the threshold,
// the order and the ranking, the line page, and "Resumo IAP", the schedule rows coloured by their
// ABC curve over the stretches of the current one. The reading is DemoPasTrechoIAP.h.

#include "DemoPasTrechoIAP.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyCheckBox;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyLabel;
class TKyRadioGroup;
class TPaginaGrupoLinha;

class TFDemoPasTrechoIAP : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoPasTrechoIAP(QWidget* AOwner = nullptr);
    ~TFDemoPasTrechoIAP() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_DataSaidaInicial = nullptr;
    TKyEdit* edtViagem_DataSaidaFinal = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyComboBox* cbxViagem_Tipo = nullptr;
    TKyComboEdit* edtSeccInicial_Codigo = nullptr;
    TKyEdit* edtSeccInicial_Nome = nullptr;
    TKyComboEdit* edtSeccFinal_Codigo = nullptr;
    TKyEdit* edtSeccFinal_Nome = nullptr;
    TKyEdit* edtBalizador_Percentual = nullptr;
    TKyRadioGroup* rdgBalizador = nullptr;
    TKyRadioGroup* rdgTipoOrdenacao = nullptr;
    TKyCheckBox* chkIncluirReceitaTrechoTrecho = nullptr;
    TKyCheckBox* chkRanking = nullptr;

    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagGrupoLinha = nullptr;
    WizardPage* pagResumoPasTrecho = nullptr;
    TKyClientDataSet* cdsHorario = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDBGrid* GridHorarios = nullptr;
    TKyLabel* pnlCurvaA = nullptr;
    TKyLabel* pnlCurvaB = nullptr;
    TKyLabel* pnlCurvaC = nullptr;
    TKyLabel* lblTrechoTrecho = nullptr;
    TKyDBGrid* GridTrechos = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void ValidarParametros();
    TParametrosTrechoIAP Parametros() const;

private:
    TKyDataSource* dtsHorario = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKyEventos FEventos;
};

TFDemoPasTrechoIAP* ExibirDemoPasTrechoIAP();
void RegistrarDemoPasTrechoIAP();
