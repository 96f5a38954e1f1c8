#pragma once

// The rules by travel date as the registry keeps them, without a widget: one rule per type and
// region, and its validity periods in the shared period table through RegrasPorDataVigencia.

#include "Variant.h"

#include <QString>

class SqlConnection;
struct TLigacaoVigencia;

// "Duplicação de regra para este tipo.\rLocalize-a e verifique suas vigências"
QString MsgRegraPorDataDuplicada();

// Another rule (not Id, null for a new one) has this type and region.
bool RegraPorDataDuplicada(SqlConnection& Conexao, const Variant& Id, int Tipo, int TipoBloqueio);

// The periods' link table, owned by the rule.
const TLigacaoVigencia& LigacaoVigenciaRegrasPorData();

// The rule has a period (cancelled ones count).
bool RegraPorDataTemVigencia(SqlConnection& Conexao, int RegrasPorData_Id);
