#include "uMotoresVenda.h"

#include "Exception.h"

namespace {

std::unique_ptr<TMotoresVenda>& registrados()
{
    static std::unique_ptr<TMotoresVenda> motores;
    return motores;
}

} // namespace

void RegistrarMotoresVenda(std::unique_ptr<TMotoresVenda> Motores)
{
    registrados() = std::move(Motores);
}

TMotoresVenda& MotoresVenda()
{
    if (!registrados())
        throw Exception(QStringLiteral("Os serviços de tarifa, desconto e poltrona não foram registrados."));
    return *registrados();
}
