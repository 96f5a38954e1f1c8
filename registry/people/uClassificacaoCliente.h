#pragma once

// Customer classes: the credit terms a client's class gives it (monthly interest, grace days and
// whether credit sales are blocked). The receivables screens show them beside a title's client.

#include "uBaseAssDB.h"

class TFCadClassificacaoCliente : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadClassificacaoCliente(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;
};

// The registry brought to the front (or opened, empty).
TFCadClassificacaoCliente* ExibirCadClassificacaoCliente();

// Registers the openers of the customer classes and of the personal-data audit access list, and
// the audit access test the main menu asks for.
void RegistrarClassificacaoParceirosLGPD();
