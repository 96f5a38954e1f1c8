#pragma once

// "Recebimento de remessa de estoque para cobrador": the settling stock point takes the collector
// shipments addressed to it, each shown with its trips; a shipment that names no collector asks
// for him before its items, and naming him is a transaction of its own.

#include "uBaseRemessaEstoqueRec.h"

class TFRemessaEstoqueCobRec : public TFBaseRemessaEstoqueRec {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueCobRec(QWidget* AOwner = nullptr);
    ~TFRemessaEstoqueCobRec() override;

    TKyDBGrid* grdViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QViagem;
    TKyDBEdit* edtRemessa_SeccOrigem = nullptr;
    TKyDBEdit* edtRemessa_Cobrador = nullptr;

    QString SqlRemessa() const override;
    std::unique_ptr<TBaseRecebimentoRemessa> CriarRecebimento() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The trips of the current shipment.
    void AtualizarViagens();

protected:
    void QRemessaAfterOpen() override;

private:
    // Asks for the collector a shipment lacks and names him; false when he was not named.
    bool nomearCobrador();
};

TFRemessaEstoqueCobRec* ExibirRemessaEstoqueCobRec();
