#pragma once

// The seasonal periods without their registry: their place in the rule life cycle (note-only
// situation rows), the month names they are typed and shown with, and the days' check of a save.

#include "CicloRegra.h"

#include <QString>
#include <QStringList>

class Field;
class SqlConnection;

// The life cycle of "Período sazonal": no lists, no frequencies; confirming refuses a second
// confirmed period of the same days and months ("Registro duplicado.").
const TVariacaoRegra& VariacaoPeriodoSazonal();

// "Janeiro" to "Dezembro".
QStringList NomesMeses();
// A month number shown as its name (empty for none); a name typed, ignoring case, stored as its
// number, a blank clearing it, anything else refused with "Valor inválido no campo '%s'".
void MesGetText(Field& Sender, QString& Text, bool DisplayText);
void MesSetText(Field& Sender, const QString& Text);
// "Valor inválido no campo %s." for a day missing or outside 1 to 31, the initial day first.
void VerificarDiasPeriodo(const Variant& DiaInicial, const Variant& DiaFinal);
