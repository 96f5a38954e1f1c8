#pragma once

// "Relatório de carro em trânsito por tempo de viagem": the parameters, the listed lines with their
// schedules, and the trips by running time with their colours, the trip registry, the entries'
// query and the typing form on the current trip, and the two text prints.

#include "CarroTransitoGeral.h"
#include "uBaseAssMap.h"

#include <vector>

class QMenu;
class QAction;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaGrupoLinha;

class TFConsCarroTransitoGeral : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsCarroTransitoGeral(QWidget* AOwner = nullptr);
    ~TFConsCarroTransitoGeral() override;

    TKyEdit* edtDataSaidaInicial = nullptr;
    TKyEdit* edtDataSaidaFinal = nullptr;
    TKyCheckBox* chkViagemNormal = nullptr;
    TKyCheckBox* chkViagemExtra = nullptr;
    TKyCheckBox* chkViagemDeslocamento = nullptr;
    TKyCheckBox* chkViagemDireta = nullptr;
    TKyCheckBox* chkViagemIntermediaria = nullptr;
    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyCheckBox* chkViagemSuprimida = nullptr;
    TKyRadioGroup* rdgFiltroViagem = nullptr;
    TKyEdit* edtAtraso = nullptr;
    TKyComboEdit* edtMotivoAtraso_Codigo = nullptr;
    TKyEdit* edtMotivoAtraso_Descricao = nullptr;
    TKyComboBox* cbxLinha_Tipo = nullptr;
    TKyCheckBox* chkConsiderarGaragem = nullptr;
    TKyCheckBox* chkTotalizarPorDataViagem = nullptr;

    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    TKywwDBNavigator* navViagem = nullptr;
    TKywwNavButton* navViagemDetalhes = nullptr;
    TKywwNavButton* navViagemConsulta = nullptr;
    TKywwNavButton* navViagemDigitacao = nullptr;
    TKywwNavButton* navViagemImprimir = nullptr;
    QMenu* popMenu = nullptr;
    QAction* mniRelCarroTransito = nullptr;
    QAction* mniListaAgrupada = nullptr;

    // The rows as the list shows them, for the prints.
    std::vector<TViagemTempo> FLinhas;

    void Preparar();
    void ValidarParametros();
    TParametrosCarroTransitoGeral Parametros();
    void CarregarViagens();
    void HabilitarBotoes();
    void edtMotivoAtraso_CodigoButtonClick();
    void edtMotivoAtraso_CodigoValidate();
    void navViagemDetalhesClick();
    void navViagemConsultaClick();
    void navViagemDigitacaoClick();
    // The print of the list as it stands (with the typed stops of the late trips when asked).
    void ImprimirRelatorio(bool ComDigitacoes);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

TFConsCarroTransitoGeral* ExibirConsCarroTransitoGeral();
