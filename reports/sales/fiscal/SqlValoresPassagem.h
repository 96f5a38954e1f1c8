#pragma once

// The value of a legacy ticket row as the fiscal statements write it into their queries: its
// parts each counted 0 when missing, less its discount items (of every kind).

#include <QString>

// Fare + insurance + toll + ferry + boarding fee of Alias less its discounts (those Descontos
// admits, over DescontoItem, when given).
QString SqlValorPassagem(const QString& Alias, const QString& Descontos = {});
