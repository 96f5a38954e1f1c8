/*
 * Connects the ticket dialogs to callers that know them only by name or by interface. Small
 * adapter classes forward a ticket key to the open function of a dialog, and
 * RegistrarDialogosPassagem files them in TServico, and the menu openers by function name. It has
 * to run before anyone looks one of them up.
 */
#include "uDialogosPassagem.h"

#include "uAbridores.h"
#include "uCancelarReservaDlg.h"
#include "uConsHorarioAlvos.h"
#include "uDesmarcarPassagem.h"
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

class TAbrirDesmarcarPassagem : public TAbrirDialogoPassagem {
public:
    // The answer is true however the wizard ends.
    bool Abrir(const TChavePassagem& Passagem) override { return AbrirDesmarcarPassagem(Passagem); }
};

// The same dialog as TAbrirCancelarReserva, offered to callers that ask for ICancelarReserva and
// not for a dialog by name.
class TCancelarReserva : public ICancelarReserva {
public:
    bool CancelarReserva(const TChavePassagem& Reserva) override { return AbrirCancelarReservaDlg(Reserva); }
};

} // namespace
} // namespace dialogosPassagem

void RegistrarDialogosPassagem()
{
    using namespace dialogosPassagem;
    // The strings are the lookup keys, so renaming one here breaks whoever asks for the old name.
    TServico<TAbrirDialogoPassagem>::Registrar(QStringLiteral("TFCancelarReservaDlg"),
                                               std::make_unique<TAbrirCancelarReserva>());
    TServico<ICancelarReserva>::Registrar(std::make_unique<TCancelarReserva>());
    TServico<TAbrirDialogoPassagem>::Registrar(QStringLiteral("TFPassagemPassageiroDlg"),
                                               std::make_unique<TAbrirPassagemPassageiro>());
    TServico<TAbrirDialogoPassagem>::Registrar(QStringLiteral("TFDesmarcarPassagem"),
                                               std::make_unique<TAbrirDesmarcarPassagem>());
    RegistrarAbridor(QStringLiteral("ExibirDesmarcarPassagem"), [] { ExibirDesmarcarPassagem(); });
    RegistrarAbridor(QStringLiteral("ExibirCancelarReservaDlg"), [] { ExibirCancelarReservaDlg(); });
    RegistrarAbridor(QStringLiteral("ExibirPassagemPassageiroDlg"), [] { ExibirPassagemPassageiroDlg(); });
}
