#include "uViagens.h"

#include "uGerarViagemDlg.h"
#include "uLocalizarHorarioDlg.h"
#include "uServicosViagem.h"

namespace {

class TServicosViagemTS : public TServicosViagem {
public:
    bool LocalizarHorario(THorario& Dados, const QString& Filtro) override { return ::LocalizarHorario(Dados, Filtro); }
};

class TAbrirGerarViagemTS : public TAbrirGerarViagem {
public:
    void Abrir(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido,
               const QString& DataInicial, const QString& DataFinal) override
    {
        AbrirGerarViagem(Linha_Codigo, HoraSaida, Sentido, DataInicial, DataFinal, nullptr);
    }
};

} // namespace

void RegistrarViagens()
{
    TServico<TServicosViagem>::Registrar(std::make_unique<TServicosViagemTS>());
    TServico<TAbrirGerarViagem>::Registrar(std::make_unique<TAbrirGerarViagemTS>());
}
