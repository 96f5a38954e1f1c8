#pragma once

// "Regras para forma de pagamento de vendas": how a payment method is priced in the sales channels'
// sales (a discount, or for credit card a surcharge per number of instalments), limited to channels,
// operations, agencies (also by state and by group), sale-date frequencies with their periods and
// an hour window, on the rule life cycle. This system keeps the rules; the channels read them.

#include "uBaseAssDBMap.h"
#include "uListasRegra.h"

class TCicloRegra;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBEdit;
class TKywwNavButton;

class TFCadRegraFormaPagamentoVenda : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadRegraFormaPagamentoVenda(QWidget* AOwner = nullptr);

    void Preparar() override;
    void VerificarAlterar() override;
    void HabilitarPaginas() override;

    TCicloRegra* Ciclo() const { return FCiclo; }
    TListasRegra* ListasRegra() const { return FListas; }
    int RegraAtual() const;

    void navMestreLocalizarClick();
    // The controls the payment form shown decides: the interest type and minimum instalment for
    // credit card, the discount otherwise, and the type box's text.
    void AtualizarCamposForma();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBComboBox* cbxForma = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBComboBox* cbxTipoJuros = nullptr;
    TKyDBEdit* edtValorMinimoParcela = nullptr;
    TKyDBEdit* edtValorDesconto = nullptr;
    TKyDBCheckBox* chkPlataformaTramela = nullptr;
    TKyDBCheckBox* chkPlataformaEcommerce = nullptr;
    TKyDBCheckBox* chkPlataformaOrvitaParceiros = nullptr;
    TKyDBCheckBox* chkOperacaoVenda = nullptr;
    TKyDBCheckBox* chkOperacaoSubstituicao = nullptr;
    TKyDBCheckBox* chkOperacaoRemarcacao = nullptr;
    TKyDBCheckBox* chkOperacaoExcessoBagagem = nullptr;
    TKyDBEdit* edtHoraVigenciaInicial = nullptr;
    TKyDBEdit* edtHoraVigenciaFinal = nullptr;

    TListasRegra::TLista* Agencia = nullptr;
    TKywwNavButton* navAgenciaUF = nullptr;
    TKywwNavButton* navAgenciaGrupo = nullptr;
    TKywwNavButton* navAgenciaLimpar = nullptr;

    // The credit-card instalments.
    WizardPage* pagCartaoCredito = nullptr;
    TKyZDataSet* dsCartaoCredito = nullptr;
    TKyDataSource* dtsCartaoCredito = nullptr;
    TKywwDBNavigator* navCartaoCredito = nullptr;
    TKyDBGrid* grdCartaoCredito = nullptr;

protected:
    void FormCreate() override;

private:
    void DescreverSituacao();

    TCicloRegra* FCiclo = nullptr;
    TListasRegra* FListas = nullptr;

    TKyEventos FEventos; // the last member
};

TFCadRegraFormaPagamentoVenda* ExibirCadRegraFormaPagamentoVenda();
