#pragma once

// "Consulta pendências de classificação técnica para as baldeações": the transfer reasons of a
// period waiting for their technical classification, and "Classificação técnica" opening the
// classification of the transfer under the cursor, after which the list is read again.

#include "PendenciaClassificacao.h"
#include "uBaseAssMap.h"

class QLabel;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;

class TFConsBaldeacao_ClassificacaoTecnica : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsBaldeacao_ClassificacaoTecnica(QWidget* AOwner = nullptr);

    TKyEdit* edtDataOperacao_Inicial = nullptr;
    TKyEdit* edtDataOperacao_Final = nullptr;
    TKyEdit* edtVizoViagemInicial = nullptr;
    TKyEdit* edtVizoViagemFinal = nullptr;
    TKyComboEdit* edtVeiculo_Codigo = nullptr;
    TKyEdit* edtVeiculo_Placa = nullptr;
    TKyEdit* edtVeiculo_Empresa = nullptr;
    TKyComboEdit* edtHorario = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtMotivoBaldeacao_Id = nullptr;
    TKyEdit* edtMotivoBaldeacao_Descricao = nullptr;
    TKyComboBox* cbxEmTrecho = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKywwDBNavigator* navClassificacaoTecnica = nullptr;
    TKywwNavButton* navClassificacaoTecnicaClassificacaoTecnica = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    QLabel* pnlTotaRegistros = nullptr;

    void ValidarPeriodo();
    TParametrosPendenciaClassificacao Parametros() const;
    void CarregarDados();
    void navClassificacaoTecnicaClassificacaoTecnicaClick();
    void edtHorarioButtonClick();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void MontarParametros();
    void MontarResultado();
    TKyDataSource* dtsDados = nullptr;
    TParametrosPendenciaClassificacao FUltimos;
};

TFConsBaldeacao_ClassificacaoTecnica* ExibirConsBaldeacao_ClassificacaoTecnica();
