#pragma once

// "Faturamento para terceiros" and "Faturamento de passagens requisitadas": the invoice screens of
// the service and partner-sales contracts (which also take requisitioned-ticket contracts by
// number) and of the requisitioned-ticket contracts, each with its searches, its generation and
// its printed documents.

#include "uBaseFat.h"

class TFFatTerceiros : public TFBaseFat {
    Q_OBJECT
public:
    explicit TFFatTerceiros(QWidget* AOwner = nullptr);

    void Preparar() override;
    void mniGerarFaturasClick() override;
    void mniImprimirClick() override;
    void edtContrato_NumeroButtonClick() override;
    void navMestreLocalizarClick() override;

protected:
    void FormCreate() override;
};

class TFFatRequisitada : public TFBaseFat {
    Q_OBJECT
public:
    explicit TFFatRequisitada(QWidget* AOwner = nullptr);

    void Preparar() override;
    void mniGerarFaturasClick() override;
    void mniImprimirClick() override;
    void edtContrato_NumeroButtonClick() override;
    void navMestreLocalizarClick() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;
};

TFFatTerceiros* ExibirFatTerceiros();
TFFatRequisitada* ExibirFatRequisitada();
