#pragma once

// "Contrato de atendimento à terceiros e parceiros": the contracts of service rendered to other
// companies ("Terceiros") and of sales through partners ("Vendas Parceiros"), with their text and
// billing schedule; the type is chosen once, when the contract is created.

#include "uBaseContModelFat.h"

class TFContAtendimentoTerceiros : public TFBaseContModelFat {
    Q_OBJECT
public:
    explicit TFContAtendimentoTerceiros(QWidget* AOwner = nullptr);

    void PrepararMestre() override;
    void dsMestreAfterInsert() override;
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;
};

TFContAtendimentoTerceiros* ExibirContAtendimentoTerceiros();
