#pragma once

// The contract of a number typed on the requisition screens: no contract raises "Contrato não
// cadastrado ou não disponível: %s" with the typed text; several are listed in the choice box
// "Contrato" (700 × 300) for the user to pick one, and cancelling it aborts silently. On return the
// query stands on the contract chosen.

#include <QString>

class TKyZReadOnlyQuery;

void EscolherContratoDigitado(TKyZReadOnlyQuery& Contratos, const QString& Numero);
