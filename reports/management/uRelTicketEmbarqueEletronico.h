#pragma once

// "Relatório de tickets de embarque eletrônico": the boarding-fee tickets the electronic boarding
// service issued in a period, sold, cancelled or both, beside their passenger ticket, whose
// detail "Detalhes da passagem" opens.

#include "uBaseRelEmbarqueSeguro.h"

class TKywwNavButton;

class TFRelTicketEmbarqueEletronico : public TFBaseRelEmbarqueSeguro {
    Q_OBJECT
public:
    explicit TFRelTicketEmbarqueEletronico(QWidget* AOwner = nullptr);

    TKywwNavButton* navDetalhesPassagem = nullptr;
    void navDetalhesPassagemClick();

protected:
    void PrepararDemo(TKyClientDataSet& Demo) override;
    QString SqlDemo(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds) override;
    void Resumir() override;
};

TFRelTicketEmbarqueEletronico* ExibirRelTicketEmbarqueEletronico();
