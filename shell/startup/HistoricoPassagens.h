#pragma once

// The ticket history's entries written by the set, beside TDM::GravarHistoricoPassagem.

#include <QList>
#include <QString>

class SqlConnection;

// The same text appended to the history of each of the ticket rows the caller's open transaction
// has locked already (written, or read FOR UPDATE), numbered as the single entry numbers it, in a
// statement per few thousand tickets.
void GravarHistoricoPassagens(SqlConnection& Connection, const QList<int>& Passagens_Id, const QString& Texto);
