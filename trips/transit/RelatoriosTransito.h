#pragma once

// What the two in-transit report screens share: their one page with its title and the period
// group, the check of the required fields in their order and of the period, and the print of a
// stored report with its named parameters on the main connection.

#include "DateTime.h"

#include <QString>

#include <utility>
#include <vector>

class QWidget;
class TFBaseAss;
class TKyEdit;

namespace relTransito {

// A required edit and the label its message names.
using Obrigatorio = std::pair<TKyEdit*, const char*>;
// "O campo '%s' não pode ficar em branco." for the first empty one (focused), then "Período
// inválido." when the final date lies before the initial one (the initial date focused).
void Verificar(const std::vector<Obrigatorio>& Campos, TKyEdit* DataInicial, TKyEdit* DataFinal);
// A date as the report's parameters take it: "yyyy-mm-dd".
QString DataSQL(TDateTime Data);

} // namespace relTransito
