/*
 * Declares a wizard window that takes filters in edits, stops in a grid on one page and shows the
 * rows found on another. Parametros gathers the filters into one TParametrosConsBaldeacao, the
 * same type AbrirResultado takes and FUltimos keeps, so filters travel between the steps as a
 * single value. ValidarParametros has to run before Parametros is read.
 */
#pragma once

// "Consulta de baldeação": the transshipments of a period, filtered by line, schedule time, trip
// sheet numbers, vehicle and its kind, reason, driver, place and stops, listed in a grid that
// prints as report 148 and exports. It writes nothing.

#include "ConsultaBaldeacao.h"
#include "uBaseAssMap.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;

class TFConsBaldeacao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsBaldeacao(QWidget* AOwner = nullptr);

    TKyEdit* edtDataOperacao_Inicial = nullptr;
    TKyEdit* edtDataOperacao_Final = nullptr;
    TKyEdit* edtVizoViagemInicial = nullptr;
    TKyEdit* edtVizoViagemFinal = nullptr;
    TKyComboEdit* edtVeiculo_Codigo = nullptr;
    TKyEdit* edtVeiculo_Placa = nullptr;
    TKyEdit* edtVeiculo_Empresa = nullptr;
    TKyComboBox* cbxTipoVeiculo = nullptr;
    TKyComboEdit* edtHorario = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtMotivoBaldeacao_Id = nullptr;
    TKyEdit* edtMotivoBaldeacao_Descricao = nullptr;
    TKyComboBox* cbxEmTrecho = nullptr;
    TKyComboEdit* edtMotorista_Codigo = nullptr;
    TKyEdit* edtMotorista_Nome = nullptr;

    WizardPage* pagSeccionamentos = nullptr;
    TKyClientDataSet* cdsSeccEmbarque = nullptr;
    TKyDataSource* dtsSeccEmbarque = nullptr;
    TKyDBGrid* grdSeccEmbarque = nullptr;
    TKywwDBNavigator* navSeccEmbarque = nullptr;
    TKywwNavButton* navSeccEmbarqueUF = nullptr;
    TKywwNavButton* navSeccEmbarqueGrupo = nullptr;
    TKywwNavButton* navSeccEmbarqueLimpar = nullptr;

    WizardPage* pagResultado = nullptr;
    // Owned here, unlike the plain pointers around it. With no destructor declared, it is
    // destroyed with the other members, before the base class destructor runs.
    std::unique_ptr<TKyZReadOnlyQuery> QBaldeacao;
    TKyDataSource* dtsBaldeacao = nullptr;
    TKyDBGrid* grdBaldeacao = nullptr;
    TKywwDBNavigator* navBaldeacao = nullptr;
    TKywwNavButton* navBaldeacaoAtualizar = nullptr;
    TKywwNavButton* navBaldeacaoImprimir = nullptr;
    TKywwNavButton* navBaldeacaoExportar = nullptr;
    TKyEdit* edtMotoristaChegada = nullptr;
    TKyEdit* edtMotoristaSaida = nullptr;
    QLabel* lblTotal = nullptr;
    QMenu* popBaldeacao = nullptr;

    // The filters as the edits hold them (after ValidarParametros).
    TParametrosConsBaldeacao Parametros() const;
    void ValidarParametros();
    void ExecutarConsulta();
    void Atualizar();
    void Imprimir();
    void Exportar();
    void edtHorarioButtonClick();
    void navSeccEmbarqueUFClick();
    void navSeccEmbarqueGrupoClick();
    void navSeccEmbarqueLimparClick();

    // ToPage is a reference to the pointer, so an override can change which page comes next as
    // well as react to the move.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void MontarParametros();
    void MontarSeccionamentos();
    void MontarResultado();
    // Takes the filters as an argument instead of reading the edits, so it can be given a stored
    // set as well as a fresh one.
    void AbrirResultado(const TParametrosConsBaldeacao& P);
    void AtualizarMotoristas();
    // Held by value: edits changed later don't alter it until it is assigned again.
    TParametrosConsBaldeacao FUltimos;
};

TFConsBaldeacao* ExibirConsBaldeacao();
