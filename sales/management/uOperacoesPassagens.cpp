/*
 * Registers the openers of the bulk transfer, the refund types, the statements and the ticket
 * corrections, each under a text name. No form is built here: each lambda calls its screen's
 * function only when the opener runs.
 */
#include "uOperacoesPassagens.h"

#include "uAbridores.h"
#include "uAgenciaAlteraPassagem.h"
#include "uCadDevolvePassagemTipo.h"
#include "uRelPassagemMarcadaCentral.h"
#include "uRelPassagemWEB.h"
#include "uRelReservaMarcada.h"
#include "uTransfHorario.h"

void RegistrarOperacoesPassagens()
{
    RegistrarAbridor(QStringLiteral("ExibirTransfHorario"), [] { ExibirTransfHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirCadDevolvePassagemTipo"), [] { ExibirCadDevolvePassagemTipo(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemWEB"), [] { ExibirRelPassagemWEB(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemMarcadaCentral"), [] { ExibirRelPassagemMarcadaCentral(); });
    // The booked reservations have no menu item either.
    RegistrarAbridor(QStringLiteral("ExibirRelReservaMarcada"), [] { ExibirRelReservaMarcada(); });
    // The corrections have no menu item: they open by name only.
    RegistrarAbridor(QStringLiteral("ExibirAgenciaAlteraPassagem"), [] { ExibirAgenciaAlteraPassagem(); });
    // This name differs from the one above by only a few letters and runs another function, so
    // neither can stand in for the other.
    RegistrarAbridor(QStringLiteral("ExibirAgenciaAlteracaoPassagem"), [] { ExibirAgenciaAlteracaoPassagem(); });
}
