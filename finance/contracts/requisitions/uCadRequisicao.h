#pragma once

// "Requisições": the requisitions a client sends under an approved contract, with their typed items
// or the tickets issued against them; confirmed against the contract's remaining balance and
// reversed while no approved invoice holds them (Requisicoes.h). A generated requisition (one with
// a system number) is frozen.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class QAction;
class TKyClientDataSet;
class TKyDBComboEdit;
class TKyDBGrid;
class TKyEdit;
class TKyZReadOnlyQuery;

class TFCadRequisicao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadRequisicao(QWidget* AOwner = nullptr);

    WizardPage* pagItens = nullptr;
    WizardPage* pagPassagens = nullptr;
    TKyZDataSet* dsItens = nullptr;
    TKyDataSource* dtsItens = nullptr;
    TKyClientDataSet* cdsPassagens = nullptr;
    TKyDataSource* dtsPassagens = nullptr;
    TKyDBComboEdit* edtContrato_Numero = nullptr;
    TKyDBGrid* grdItens = nullptr;
    TKyDBGrid* grdPassagens = nullptr;
    TKyEdit* edtTotal = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniEstornar = nullptr;
    QAction* mniCancelar = nullptr;

    void Preparar() override;
    // "Itens" while a requisition is current and "Passagens" is not; "Passagens" for a requisition
    // of tickets of sales.
    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The current requisition's id (0 without one or while it is being inserted).
    int RequisicaoAtual() const;
    // The typed contract number looked up, filling the contract's boxes (empty: cleared).
    void ContratoSetText(const QString& Texto);
    void edtContrato_NumeroButtonClick();
    void navMestreLocalizarClick();
    void mniConfirmarClick();
    void mniEstornarClick();
    void AtualizarTotal();
    // The tickets of the requisition into the page's list behind the wait window.
    void CarregarPassagens();

protected:
    void FormCreate() override;

private:
    void preencherContrato(TKyZReadOnlyQuery& Contrato);
    void verificarCongelada(const QString& Mensagem);

    TKyEventos FEventosReq; // the last member
};

TFCadRequisicao* ExibirCadRequisicao();
