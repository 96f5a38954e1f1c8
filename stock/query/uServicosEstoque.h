#pragma once

// The stock screens that others of the subsystem open with values, registered when they are in
// the program (TServico, uServicos.h); while one is not, the command that opens it is hidden.

#include "uServicos.h"

#include <QString>

// "Movimentação de produto individual" on one number: the product (its code taken as checked)
// and the number filled in, and the history listed.
class IMovimentacaoIndividual {
public:
    static constexpr const char* NaoRegistrado = "A movimentação individual não está disponível.";
    virtual ~IMovimentacaoIndividual() = default;
    virtual void AbrirMovimentacao(const QString& Produto_Codigo, const QString& Produto_Descricao,
                                   long long Numero) = 0;
};
