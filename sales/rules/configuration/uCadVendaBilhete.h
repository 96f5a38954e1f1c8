#pragma once

// The ticket-sale configurations per ticket type ("Configurações para venda de passagens"): the
// discount by value or percentage or by age bands, what the fare includes, the ages, the issuing
// state, the stretch kind, the sale menu's kind and the time limits, the vehicle categories, and the
// sale-date frequencies with their periods, on the rule life cycle (lifecycle/). The age bands may
// change also on a confirmed configuration.

#include "uBaseAssDBMap.h"

class TCicloRegra;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;

class TFCadVendaBilhete : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadVendaBilhete(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The framework's rule, then the age bands' page only while "Desconto por faixa etária" is ticked.
    void HabilitarPaginas() override;
    void VerificarAlterar() override;

    TCicloRegra* Ciclo() const { return FCiclo; }

    void navMestreLocalizarClick();
    void edtTipoBilhete_CodigoButtonClick();
    void edtUFEmitente_SiglaButtonClick();
    void grdVendaBilheteCategoriaEditButtonClick();

    TKyDBEdit* edtId = nullptr;
    TKyDBComboEdit* edtTipoBilhete_Codigo = nullptr;
    TKyDBComboBox* cbxDescontoTipo = nullptr;
    TKyDBEdit* edtDescontoValor = nullptr;
    TKyDBEdit* edtValidarIdadeMinima = nullptr;
    TKyDBEdit* edtValidarIdadeMaxima = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBEdit* edtSituacao = nullptr;
    TKyDBCheckBox* chkPermitirDescontoFaixaEtaria = nullptr;
    TKyDBComboEdit* edtUFEmitente_Sigla = nullptr;
    TKyDBComboBox* cbxTipoTrecho = nullptr;
    TKyDBEdit* edtBilheteMensagem = nullptr;
    TKyDBComboBox* cbxMenuVendaTipo = nullptr;
    TKyDBEdit* edtConfPasTempoMaxAtraso = nullptr;
    TKyDBEdit* edtConfPasTempoMinAntecipado = nullptr;

    WizardPage* pagVendaBilheteDescontoFaixaEtaria = nullptr;
    TKyZDataSet* dsVendaBilheteDescontoFaixaEtaria = nullptr;
    TKyDataSource* dtsVendaBilheteDescontoFaixaEtaria = nullptr;
    TKyDBGrid* grdVendaBilheteDescontoFaixaEtaria = nullptr;
    WizardPage* pagVendaBilheteCategoria = nullptr;
    TKyZDataSet* dsVendaBilheteCategoria = nullptr;
    TKyDataSource* dtsVendaBilheteCategoria = nullptr;
    TKyDBGrid* grdVendaBilheteCategoria = nullptr;

protected:
    void FormCreate() override;

private:
    void PrepararListas();
    void VerificarSalvarMestre();

    TCicloRegra* FCiclo = nullptr;

    TKyEventos FEventos; // the last member
};

TFCadVendaBilhete* ExibirCadVendaBilhete();
