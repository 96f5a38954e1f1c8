#include "uRegras.h"

#include "uAbridores.h"
#include "uCadDesconto.h"
#include "uConsHorarioServicos.h"
#include "uServicos.h"

#include <memory>

namespace regras {

class TExibirRegraDescontoTS : public TExibirRegraDesconto {
public:
    void Exibir(const QString& Filtro) override { ExibirCadDescontoModal(Filtro); }
};

} // namespace regras

void RegistrarRegras()
{
    RegistrarAbridor(QStringLiteral("ExibirCadDesconto"), [] { ExibirCadDesconto(); });
    TServico<TExibirRegraDesconto>::Registrar(std::make_unique<regras::TExibirRegraDescontoTS>());
}
