#pragma once

// "Contrato de clientes com descontos": the states and itineraries on which a client is served
// with conditions of its own (a quantity or a value on an itinerary applies; a zero value means the
// current fare), with the contract's text from its template.

#include "uBaseContModel.h"
#include "uItensPassagemRequisitada.h"

class TFContClienteDesconto : public TFBaseContModel {
    Q_OBJECT
public:
    explicit TFContClienteDesconto(QWidget* AOwner = nullptr);

    WizardPage* pagItinerarios = nullptr;
    TItensPassagemRequisitada Itens;

    void PrepararMestre() override;
    void PrepararItem() override;
    void ExcluirItens(int Contrato_Id) override;
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;
};

TFContClienteDesconto* ExibirContClienteDesconto();
