/*
 * Passes registration and look-up of the sale engines to the shared service registry.
 */
#include "uMotoresVenda.h"

#include "uServicos.h"

void RegistrarMotoresVenda(std::unique_ptr<TMotoresVenda> Motores)
{
    TServico<TMotoresVenda>::Registrar(std::move(Motores));
}

TMotoresVenda& MotoresVenda()
{
    return TServico<TMotoresVenda>::Obter();
}
