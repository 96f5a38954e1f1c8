#pragma once

// "Faturamento de requisições por ALP": the invoice of a requisitioned-ticket contract's vouchers.
// The master record with its contract looked up by number, its vouchers ("Alp requisitada") with
// the totals panel and the client's credits, its receivable titles ("Contas a receber", split by
// the instalment dialog) and their differences, and the life cycle in the master's menu, whose
// titles go to the finance system once the operation has committed. The rules are FaturaAlp.h's;
// the print ImpressaoFaturaAlp.h's.

#include "FaturaAlp.h"
#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <QList>

class QAction;
class QMenu;
class TKyButton;
class TKyDBComboEdit;
class TKyDBGrid;
class TKyEdit;

class TFAlpRequisitadaFaturamento : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFAlpRequisitadaFaturamento(QWidget* AOwner = nullptr);
    ~TFAlpRequisitadaFaturamento() override;

    WizardPage* pagItens = nullptr;
    WizardPage* pagTitulos = nullptr;
    WizardPage* pagDiferencas = nullptr;
    TKyZDataSet* dsItens = nullptr;
    TKyDataSource* dtsItens = nullptr;
    TKyZDataSet* dsTitulos = nullptr;
    TKyDataSource* dtsTitulos = nullptr;
    TKyZDataSet* dsDiferencas = nullptr;
    TKyDataSource* dtsDiferencas = nullptr;
    TKyDBComboEdit* edtContrato_Numero = nullptr;
    TKyDBGrid* grdItens = nullptr;
    TKyDBGrid* grdTitulos = nullptr;
    TKyDBGrid* grdDiferencas = nullptr;
    TKyEdit* edtTotalFatura = nullptr;
    TKyEdit* edtDesconto = nullptr;
    TKyEdit* edtAcrescimo = nullptr;
    TKyEdit* edtSubTotal = nullptr;
    TKyEdit* edtAgenciamento = nullptr;
    TKyEdit* edtCredito = nullptr;
    TKyEdit* edtTaxaEmbarque = nullptr;
    TKyEdit* edtSeguro = nullptr;
    TKyEdit* edtTotalReter = nullptr;
    TKyEdit* edtComissao = nullptr;
    TKyButton* btnVisualizarItens = nullptr;
    TKyButton* btnIncluirCredito = nullptr;
    TKyButton* btnExcluirCredito = nullptr;
    TKyButton* btnAlterar = nullptr;
    TKyButton* btnMenuTitulos = nullptr;
    TKyButton* btnDiferencaTitulo = nullptr;
    QMenu* popTitulos = nullptr;
    QAction* mniImprimirRecibo = nullptr;
    QAction* mniAprovarFatura = nullptr;
    QAction* mniCancelarFatura = nullptr;
    QAction* mniImprimir = nullptr;
    QAction* mniVoltarPendente = nullptr;

    // The credits offered by the finance routine, to be taken on approval.
    QList<TCreditoFaturaAlp> Creditos;

    void Preparar() override;
    int FaturaAtual() const;
    // The credit shown ("Crédito"): those tied to the invoice and those offered.
    Currency Credito() const;
    void ContratoSetText(const QString& Texto);
    void VerificarSituacao();
    // The stored total by the rule with the credit shown; the record read again; the panel.
    void AtualizarValorFatura();
    void IncluirCredito();
    void ExcluirCredito(bool Automatico);
    // The voucher picked in the search, appended to the invoice.
    void IncluirAlp(int Alp_Id);

    void mniAprovarFaturaClick();
    void mniCancelarFaturaClick();
    void mniVoltarPendenteClick();
    void ImprimirFatura();
    void mniImprimirReciboClick();
    void btnAlterarClick();
    void btnDiferencaTituloClick();
    void btnVisualizarItensClick();
    void navMestreLocalizarClick();
    void edtContrato_NumeroButtonClick();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    void buscarAlp();
    void atualizarPainel();
    void vincularAcoes();

    TTotaisFaturaAlp FTotais;
    bool FMestreEmAtualizacao = false;

    TKyEventos FEventosAlp; // the last member
};

// A new screen each call, filtered on the invoice when the id is not empty.
TFAlpRequisitadaFaturamento* AbrirAlpRequisitadaFaturamento(const QString& Fatura_Id = QString());
// The invoice of the contract's marked vouchers generated and shown on a new screen.
TFAlpRequisitadaFaturamento* GerarFaturaAlpTela(int Contrato_Id, const QList<int>& Alps);
