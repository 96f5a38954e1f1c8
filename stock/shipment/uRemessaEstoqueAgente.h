#pragma once

// The three agent shipments: from the agency's own stock to an agent ("Remessa"), between two
// agents of the agency ("Transferência", "Automático" taking the origin agent's free numbers) and
// from an agent back to the agency ("Devolução", "Automático" by one of three options). The two
// sent by an agent start from the user's own employee, and a user without "Não restringir
// usuário" sends and sees only his own.

#include "uBaseRemessaEstoqueAgente.h"

class TFRemessaEstoqueAgenciaAgente : public TFBaseRemessaEstoqueAgente {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueAgenciaAgente(QWidget* AOwner = nullptr);

protected:
    bool Localizar(TRemessaEstoqueAgente& Dados) override;
};

class TFRemessaEstoqueAgenteAgente : public TFBaseRemessaEstoqueAgente {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueAgenteAgente(QWidget* AOwner = nullptr);
    void navItemAutomaticoClick() override;

protected:
    bool Localizar(TRemessaEstoqueAgente& Dados) override;
    // The same agent twice is refused.
    void dsMestreBeforePost() override;
};

class TFRemessaEstoqueAgenteAgencia : public TFBaseRemessaEstoqueAgente {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueAgenteAgencia(QWidget* AOwner = nullptr);
    // "Opções": used or cancelled in a period (asked next), all used or cancelled, all the agent's.
    void navItemAutomaticoClick() override;

protected:
    bool Localizar(TRemessaEstoqueAgente& Dados) override;
};

// Each screen, on the shipment of that id when one is given.
TFRemessaEstoqueAgenciaAgente* AbrirRemessaEstoqueAgenciaAgente(int RemessaEstoqueAgente_Id = 0);
TFRemessaEstoqueAgenteAgente* AbrirRemessaEstoqueAgenteAgente(int RemessaEstoqueAgente_Id = 0);
TFRemessaEstoqueAgenteAgencia* AbrirRemessaEstoqueAgenteAgencia(int RemessaEstoqueAgente_Id = 0);
