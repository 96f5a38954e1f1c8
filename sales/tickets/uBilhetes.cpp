/*
 * Connects the ticket sales screens to the rest of the program. Two small adapters implement
 * service interfaces by forwarding to the free function AbrirConfirmarPassagem, and the
 * registration routine hands them to the service registry and then runs each screen's own
 * registration. Callers can use a service or a named opener only after that routine has run.
 */
#include "uBilhetes.h"

#include "uAlpAgencia.h"
#include "uAlpTeleVenda.h"
#include "uCadVoipRamal.h"
#include "uCadastrosEncomenda.h"
#include "uConfirmarPassagem.h"
#include "uConsAlpAgencia.h"
#include "uEncomendaMovimento.h"
#include "uMenuPrincipal.h"
#include "uRelAlpTelevendaTotal.h"
#include "uReservarPoltrona.h"
#include "uServicos.h"

namespace bilhetes {

class TVendaContingencia : public IVendaContingencia {
public:
    // The leading "::" is needed: inside the class the method's name hides the free function. Zero
    // and the empty schedule mean no voucher line and no chosen departure.
    void AbrirConfirmarPassagem(const TAtendimentoContingencia& Atendimento) override
    {
        ::AbrirConfirmarPassagem(ctBPeContingencia, ctNormal, 0, Atendimento.Agencia_Codigo, TConsultaDeHorario());
    }
};

class TConfirmarPassagemTS : public IConfirmarPassagem {
public:
    void AbrirConfirmarPassagem(const TAberturaConfirmarPassagem& a) override
    {
        ::AbrirConfirmarPassagem(a.ConfirmarTipo, a.TipoAtendimento, a.AlpPassagem_Id, a.AgenciaEmitente,
                                 a.ConsultaHorario);
    }
};

} // namespace bilhetes

void RegistrarBilhetes()
{
    TServico<IVendaContingencia>::Registrar(std::make_unique<bilhetes::TVendaContingencia>());
    TServico<IConfirmarPassagem>::Registrar(QStringLiteral("AbrirConfirmarPassagem"),
                                            std::make_unique<bilhetes::TConfirmarPassagemTS>());
    RegistrarConsultaAlp();
    RegistrarAlp();
    RegistrarTelevenda();
    RegistrarRelAlpTelevendaTotal();
    RegistrarReserva();
    RegistrarCadVoipRamal();
    RegistrarMovimentoEncomendas();
    RegistrarCadastrosEncomenda();
}
