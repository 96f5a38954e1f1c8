#pragma once

// "Relatório de baldeação": the schedules ranked by their trips' transfers in a departure period,
// the trips of the schedule under the cursor and the transfers of its trip, the breakdowns by
// reason and stop, and the synthetic or analytical print.

#include "RelBaldeacaoHorario.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;

class TFormRelBaldeacao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFormRelBaldeacao(QWidget* AOwner = nullptr);

    TKyEdit* edtDataOperacao_Inicial = nullptr;
    TKyEdit* edtDataOperacao_Final = nullptr;
    TKyRadioGroup* rdgBaldeacoes = nullptr;
    TKyComboEdit* edtVeiculo_Codigo = nullptr;
    TKyEdit* edtVeiculo_Placa = nullptr;
    TKyEdit* edtVeiculo_Empresa = nullptr;
    TKyComboEdit* edtHorario = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;

    TPaginaAgencias* FSecc = nullptr;

    WizardPage* pagResultado = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QHorario, QViagens, QBaldeacao;
    TKywwDBNavigator* Nav = nullptr;
    TKywwNavButton* navAtualizar = nullptr;
    TKywwNavButton* navImprimir = nullptr;
    TKywwNavButton* navMotivos = nullptr;
    TKywwNavButton* navSeccionamentos = nullptr;
    TKyDBGrid* grdHorarios = nullptr;
    TKyDBGrid* gridViagens = nullptr;
    TKyDBGrid* gridBaldeacoes = nullptr;

    int Veiculo_Id() const { return FVeiculo_Id; }
    TParametrosBaldeacaoHorario Parametros();
    void CarregarHorarios();
    void CarregarViagensHorario();
    void CarregarBaldeacoesViagem();
    void navImprimirClick();
    void navMotivosClick();
    void navSeccionamentosClick();
    // The print's pages, synthetic or analytical.
    void MontarImpressao(TextJob& Job, bool Analitico);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void MontarParametros();
    void MontarResultado();
    void Detalhe(std::unique_ptr<TKyZReadOnlyQuery> Q);
    int FVeiculo_Id = 0;
    TParametrosBaldeacaoHorario FUltimos;
    TKyDataSource* dtsHorario = nullptr;
    TKyDataSource* dtsViagens = nullptr;
    TKyDataSource* dtsBaldeacao = nullptr;
};

TFormRelBaldeacao* ExibirRelBaldeacao();
