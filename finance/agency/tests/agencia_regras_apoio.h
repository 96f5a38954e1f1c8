#pragma once

// What the tests of the agency registries share beside the rule tests' user, network and answers:
// the password typed afresh each time, since the dialog wipes what it read.

#include "../../../sales/rules/tests/escopos_apoio.h"

namespace agenciaRegras {

using namespace escoposApoio;

inline QString SenhaDigitada()
{
    return QString::fromUtf8("Regra123");
}

} // namespace agenciaRegras
