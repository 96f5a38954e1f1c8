/*
 * Ties the names under which the operational statements are opened to the functions that show
 * them. One call fills the register of openers, offers the pending-cars screen as a service and
 * lets three passenger statements register themselves. Nothing is shown at that point, since each
 * lambda runs only when its name is opened.
 */
#include "uDemonstrativosOperacionais.h"

#include "uAbridores.h"
#include "uConsBaldeacaoSentido.h"
#include "uConsBaldeacao_ClassificacaoTecnica.h"
#include "uConsCarroTransitoGeral.h"
#include "uConsCarroTransitoPendente.h"
#include "uConsCarroTransitoTempoParada.h"
#include "uDemoAtrasoHorario.h"
#include "uDemoKmHorario.h"
#include "uRelBaldeacao.h"
#include "uRelBaldeacaoAnual.h"
#include "uRelBaldeacaoDiaria.h"
#include "uRelEnvioViagens.h"
#include "uRelGerot.h"
#include "uRelHorarios.h"
#include "uDemoPasHorario.h"
#include "uDemoPasTrecho.h"
#include "uDemoPasTrechoIAP.h"
#include "uDemoTempoHorario.h"
#include "uDemoTempoHorarioMotorista.h"
#include "uDemoTemposParadaPercurso.h"
#include "uMenuPrincipal.h"
#include "uRelEstatisticaViagem.h"
#include "uServicos.h"

namespace {

// Adapter that lets callers open the screen through the interface alone, without including the
// form's header.
class TCarroTransitoPendente : public ICarroTransitoPendente {
public:
    // The leading :: is needed: inside the class the plain name finds this method, which would
    // then call itself without end.
    void ExibirCarroTransitoPendente(DataSet& Pendentes) override { ::ExibirCarroTransitoPendente(Pendentes); }
};

} // namespace

void RegistrarDemonstrativosOperacionais()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoKmHorario"), [] { ExibirDemoKmHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirRelBaldeacaoAnual"), [] { ExibirRelBaldeacaoAnual(); });
    RegistrarAbridor(QStringLiteral("ExibirRelBaldeacao"), [] { ExibirRelBaldeacao(); });
    RegistrarAbridor(QStringLiteral("ExibirRelBaldeacaoDiaria"), [] { ExibirRelBaldeacaoDiaria(); });
    RegistrarAbridor(QStringLiteral("ExibirRelGerot"), [] { ExibirRelGerot(); });
    // The key is only text to look up, so it has to match the caller's spelling exactly,
    // parentheses included; nothing evaluates it as a call.
    RegistrarAbridor(QStringLiteral("ShowForm(TFRelHorarios)"), [] { ExibirRelHorarios(); });
    RegistrarAbridor(QStringLiteral("ShowForm(TFRelEnvioViagens)"), [] { ExibirRelEnvioViagens(); });
    RegistrarAbridor(QStringLiteral("ExibirConsBaldeacaoSentido"), [] { ExibirConsBaldeacaoSentido(); });
    RegistrarAbridor(QStringLiteral("ExibirConsBaldeacao_ClassificacaoTecnica"),
                     [] { ExibirConsBaldeacao_ClassificacaoTecnica(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoAtrasoHorario"), [] { ExibirDemoAtrasoHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoTempoHorario"), [] { ExibirDemoTempoHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoTemposParadaPercurso"), [] { ExibirDemoTemposParadaPercurso(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoTempoHorarioMotorista"), [] { ExibirDemoTempoHorarioMotorista(); });
    RegistrarAbridor(QStringLiteral("ExibirConsCarroTransitoGeral"), [] { ExibirConsCarroTransitoGeral(); });
    RegistrarAbridor(QStringLiteral("ExibirConsCarroTransitoTempoParada"),
                     [] { ExibirConsCarroTransitoTempoParada(); });
    RegistrarAbridor(QStringLiteral("ExibirRelEstatisticaViagem"), [] { ExibirRelEstatisticaViagem(); });
    // The register receives the object through a unique_ptr and so becomes its owner.
    TServico<ICarroTransitoPendente>::Registrar(std::make_unique<TCarroTransitoPendente>());
    // These three do their own registration, so their names are not listed above.
    RegistrarDemoPasHorario();
    RegistrarDemoPasTrecho();
    RegistrarDemoPasTrechoIAP();
}
