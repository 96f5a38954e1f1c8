/*
 * Registers three screen-opening calls under their function names, so a caller can open a screen
 * by knowing just the text.
 */
#include "uEstruturaComercial.h"

#include "uAbridores.h"
#include "uCadCEEM.h"
#include "uCadMeta.h"
#include "uCadPoloSeccionamento.h"

void RegistrarEstruturaComercial()
{
    RegistrarAbridor(QStringLiteral("ExibirCadCEEM"), [] { ExibirCadCEEM(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPoloSeccionamento"), [] { ExibirCadPoloSeccionamento(); });
    RegistrarAbridor(QStringLiteral("ExibirCadMeta"), [] { ExibirCadMeta(); });
}
