#include "uViagens.h"

#include "uLocalizarHorarioDlg.h"
#include "uServicosViagem.h"

namespace {

class TServicosViagemTS : public TServicosViagem {
public:
    bool LocalizarHorario(THorario& Dados, const QString& Filtro) override { return ::LocalizarHorario(Dados, Filtro); }
};

} // namespace

void RegistrarViagens()
{
    TServico<TServicosViagem>::Registrar(std::make_unique<TServicosViagemTS>());
}
