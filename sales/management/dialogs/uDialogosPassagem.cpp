#include "uDialogosPassagem.h"

#include "uAbridores.h"
#include "uCancelarReservaDlg.h"
#include "uConsHorarioAlvos.h"
#include "uPassagemPassageiroDlg.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <memory>

namespace dialogosPassagem {
namespace {

class TAbrirCancelarReserva : public TAbrirDialogoPassagem {
public:
    bool Abrir(const TChavePassagem& Passagem) override { return AbrirCancelarReservaDlg(Passagem); }
};

class TAbrirPassagemPassageiro : public TAbrirDialogoPassagem {
public:
    bool Abrir(const TChavePassagem& Passagem) override { return AbrirPassagemPassageiroDlg(Passagem); }
};

class TCancelarReserva : public ICancelarReserva {
public:
    bool CancelarReserva(const TChavePassagem& Reserva) override { return AbrirCancelarReservaDlg(Reserva); }
};

} // namespace
} // namespace dialogosPassagem

void RegistrarDialogosPassagem()
{
    using namespace dialogosPassagem;
    TServico<TAbrirDialogoPassagem>::Registrar(QStringLiteral("TFCancelarReservaDlg"),
                                               std::make_unique<TAbrirCancelarReserva>());
    TServico<ICancelarReserva>::Registrar(std::make_unique<TCancelarReserva>());
    TServico<TAbrirDialogoPassagem>::Registrar(QStringLiteral("TFPassagemPassageiroDlg"),
                                               std::make_unique<TAbrirPassagemPassageiro>());
    RegistrarAbridor(QStringLiteral("ExibirCancelarReservaDlg"), [] { ExibirCancelarReservaDlg(); });
    RegistrarAbridor(QStringLiteral("ExibirPassagemPassageiroDlg"), [] { ExibirPassagemPassageiroDlg(); });
}
