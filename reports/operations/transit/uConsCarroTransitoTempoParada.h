#pragma once

// "Relatório de carro em trânsito por tempo de parada": its parameters, the agencies of the user's
// sectors, the stop-time groups with their delay and effectiveness, and the print.

#include "CarroTransitoTempoParada.h"
#include "uBaseAssMap.h"

#include <vector>

class QLabel;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TPaginaAgencias;

class TFConsCarroTransitoTempoParada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsCarroTransitoTempoParada(QWidget* AOwner = nullptr);

    TKyRadioGroup* grpOpcao = nullptr;
    TKyRadioGroup* grpTipoDeLinha = nullptr;
    TKyCheckBox* chkViagemNormal = nullptr;
    TKyCheckBox* chkViagemExtra = nullptr;
    TKyCheckBox* chkViagemDeslocamento = nullptr;
    TKyCheckBox* chkViagemDireta = nullptr;
    TKyCheckBox* chkViagemIntermediaria = nullptr;
    TKyEdit* edtDataSaidaInicial = nullptr;
    TKyEdit* edtDataSaidaFinal = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyEdit* edtAtraso = nullptr;
    TKyCheckBox* chkSomenteEmAtraso = nullptr;
    TKyCheckBox* chkSomenteTempoPrevisto = nullptr;

    TPaginaAgencias* Agencias = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    QLabel* pnlTotaRegistros = nullptr;
    std::vector<TTempoParada> FLinhas;
    // The option the list was built with, for its print.
    int FOpcao = 0;

    void grpOpcaoClick();
    void ValidarParametros();
    TParametrosTempoParada Parametros();
    void Carregar();
    void Imprimir();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

TFConsCarroTransitoTempoParada* ExibirConsCarroTransitoTempoParada();
