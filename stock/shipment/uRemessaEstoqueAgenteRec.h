#pragma once

// The receipts of agent shipments: an agent takes the shipments addressed to him at the agency
// typed ("Recebimento de remessa para agente"; a user without "Não restringir usuário" only as
// himself), the agency takes its agents' returns ("Recebimento de remessa de estoque de agente
// para agência"). An agent holding free numbers of a product below those he is sent refuses them.

#include "uBaseRemessaEstoqueRec.h"

class TFBaseRemessaEstoqueAgenteRec : public TFBaseRemessaEstoqueRec {
    Q_OBJECT
public:
    explicit TFBaseRemessaEstoqueAgenteRec(QWidget* AOwner = nullptr);

    TKyDBEdit* edtRemessa_AgenteOrigem = nullptr;

    QString SqlRemessa() const override;
    void ParametrosRemessa(SqlBinds& Binds) const override;
    std::unique_ptr<TBaseRecebimentoRemessa> CriarRecebimento() override;

protected:
    // The receiving agent's code; empty for the agency's own stock.
    virtual QString AgenteDestino_Codigo() const { return {}; }
    void QRemessaAfterOpen() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

class TFRemessaEstoqueAgenteRec : public TFBaseRemessaEstoqueAgenteRec {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueAgenteRec(QWidget* AOwner = nullptr);

    TKyComboEdit* edtAgenteDestino_Codigo = nullptr;
    TKyEdit* edtAgenteDestino_Nome = nullptr;

    void VerificarParametros() override;

protected:
    void FormCreate() override;
    QString AgenteDestino_Codigo() const override;
};

class TFRemessaEstoqueAgenteAgenciaRec : public TFBaseRemessaEstoqueAgenteRec {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueAgenteAgenciaRec(QWidget* AOwner = nullptr);
};

TFRemessaEstoqueAgenteRec* ExibirRemessaEstoqueAgenteRec();
TFRemessaEstoqueAgenteAgenciaRec* ExibirRemessaEstoqueAgenteAgenciaRec();
