#pragma once

// What the tests of the agency registries share beside the rule tests' user, network and answers:
// the password typed afresh each time, since the dialog wipes what it read.

#include "../../../sales/rules/tests/regras_apoio.h"

namespace agenciaRegras {

using namespace regrasApoio;

inline QString SenhaDigitada()
{
    return QString::fromUtf8("Regra123");
}

} // namespace agenciaRegras
