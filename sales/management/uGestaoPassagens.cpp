/*
 * Connects the ticket-management screens to the rest of the program through two registries. Three
 * small adapters implement service interfaces by forwarding to the screens' free functions, and
 * the remaining screens are registered as openers under a text name. Nothing is reachable through
 * either registry until RegistrarGestaoPassagens has run.
 */
#include "uGestaoPassagens.h"

#include "uAbridores.h"
#include "uConsDetalhePassagem.h"
#include "uConsHistoricoPassagens.h"
#include "uConsHorarioAlvos.h"
#include "uConsPasHorario.h"
#include "uConsPassagem.h"
#include "uDetalhePassagem.h"
#include "uServicos.h"
#include "uServicosViagem.h"
#include "uVerificarHorarioPas.h"

#include <memory>

namespace gestaoPassagens {

class TDetalhePassagem : public IDetalhePassagem {
public:
    // The leading :: is required: inside the class the method hides the free function of the same
    // name, whose four arguments would not match it.
    void AbrirDetalhePassagem(const TChavePassagem& Passagem) override
    {
        ::AbrirDetalhePassagem(Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete);
    }
};

class TPassagensHorario : public TAbrirPassagensHorario {
public:
    void Abrir(const QString& Linha_Codigo, const QString& Data, const QString& HoraSaida,
               const QString& Sentido) override
    {
        AbrirPassagensHorario(Linha_Codigo, Data, HoraSaida, Sentido);
    }
};

class TConsultaPassagensHorario : public TConsultarPassagensHorario {
public:
    void Abrir(const QString& Linha_Codigo, const QString& Sentido, const QString& HoraSaida,
               TDateTime DataSaidaInicial, TDateTime DataSaidaFinal, bool SomenteNormais) override
    {
        ConsultarPassagensHorario(Linha_Codigo, Sentido, HoraSaida, DataSaidaInicial, DataSaidaFinal, SomenteNormais);
    }
};

} // namespace gestaoPassagens

void RegistrarGestaoPassagens()
{
    using namespace gestaoPassagens;
    // Each adapter is registered under its interface type, and the unique_ptr hands its ownership
    // to the registry.
    TServico<IDetalhePassagem>::Registrar(std::make_unique<TDetalhePassagem>());
    TServico<TAbrirPassagensHorario>::Registrar(std::make_unique<TPassagensHorario>());
    TServico<TConsultarPassagensHorario>::Registrar(std::make_unique<TConsultaPassagensHorario>());
    // The name is what callers look up, so it must stay exact. The lambda drops the opener's
    // result.
    RegistrarAbridor(QStringLiteral("ExibirConsDetalhePassagem"), [] { ExibirConsDetalhePassagem(); });
    RegistrarAbridor(QStringLiteral("ExibirConsPassagem"), [] { ExibirConsPassagem(); });
    RegistrarAbridor(QStringLiteral("ExibirConsPasHorario"), [] { ExibirConsPasHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirFrmConsHistoricoPassagens"), [] { ExibirFrmConsHistoricoPassagens(); });
    RegistrarAbridor(QStringLiteral("ExibirVerificarHorarioPas"), [] { ExibirVerificarHorarioPas(); });
}
