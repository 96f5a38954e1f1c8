#pragma once

#include <QString>

// The titles registry on the titles of a filter ("ContaReceber.Id = 12"), for the screens that
// open it on one title (the receivables query's "Detalhes", the invoices' "Acréscimos ou descontos
// do título"); the registry registers it at start.
class IExibirContaReceber {
public:
    static constexpr const char* NaoRegistrado = "Recurso não disponível nesta versão do sistema.";
    virtual ~IExibirContaReceber() = default;
    virtual void Exibir(const QString& Filtro, bool ALPRequisitada) = 0;
};
