#pragma once

// The printer names of the printers per product and terminal: a printer as the list of the
// workstation's printers shows it, and the name a row keeps of the one chosen.

#include <QString>
#include <QStringList>

namespace impressoras {

// The name without the path before its last backslash ("\\SERVIDOR\EPSON" is "EPSON").
QString NomeListado(const QString& Instalada);
// The chosen name cut before its first "(", without the blanks around it and, on a terminal
// server (a workstation whose name the parameter "ListaTS" lists), before its first "." too.
QString NomeGravado(const QString& Escolhida, bool ServidorTerminal);

} // namespace impressoras
