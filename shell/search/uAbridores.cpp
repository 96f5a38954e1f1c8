#include "uAbridores.h"

void RegistrarAbridor(const QString& Nome, TAbridor Abridor)
{
    TServico<TAbridor>::Registrar(Nome, Abridor ? std::make_unique<TAbridor>(std::move(Abridor)) : nullptr);
}

TAbridor Abridor(const QString& Nome)
{
    const std::shared_ptr<TAbridor> abridor = TServico<TAbridor>::Implementacao(Nome);
    return abridor ? *abridor : TAbridor();
}
