#pragma once

// "Recebimento de remessa de estoque": the shipments between stock points in transit to the
// receiving stock point, optionally from one sender or of one product; the receipt moves every
// number of their ranges to it. "Remessas cobrador" lists the collector shipments leaving here
// whose ranges meet the shipment's.

#include "uBaseRemessaEstoqueRec.h"

class TFRemessaEstoqueRec : public TFBaseRemessaEstoqueRec {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueRec(QWidget* AOwner = nullptr);

    TKyComboEdit* edtSeccOrigem_Codigo = nullptr;
    TKyEdit* edtSeccOrigem_Nome = nullptr;
    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Descricao = nullptr;
    TKyDBEdit* edtRemessa_SeccOrigem = nullptr;
    TKywwNavButton* navItemCobrador = nullptr;

    QString SqlRemessa() const override;
    void ParametrosRemessa(SqlBinds& Binds) const override;
    std::unique_ptr<TBaseRecebimentoRemessa> CriarRecebimento() override;
    void VerificarParametros() override;
    void navItemCobradorClick();

protected:
    void QRemessaAfterOpen() override;
};

TFRemessaEstoqueRec* ExibirRemessaEstoqueRec();
// The receipt of one shipment just confirmed, shown modally at its destination.
void ReceberRemessaEstoqueAgora(int RemessaEstoque_Id, const QString& Destino_Codigo, const QString& Destino_Nome);
