#pragma once

#include <QString>

// The refusal of a field's value, its caption in place of %s; one definition for every screen, so
// that the statically linked program holds it once.
inline const QString SMsgValorInvalido = QStringLiteral("Valor inválido no campo '%s'");
