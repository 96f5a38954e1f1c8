#pragma once

// The 80-column print "DEMONSTRATIVO DE PASSAGENS" of the passengers per schedule statement: its
// page header (the company, the period, the typed line), the schedule rows, each "Total da linha"
// between rules and the "TOTAL GERAL", a new page when a text would pass line 62.

#include "DateTime.h"

#include <QDateTime>
#include <QString>

class DataSet;
class TextJob;

struct TCabecalhoDemoPasHorario {
    TDateTime DataInicial, DataFinal;
    // Empty when no line was typed.
    QString Linha_Codigo, Linha_Descricao;
    QString NomeEmpresaSistema;
    QDateTime Agora;
};
// The job opened, filled and finished; nothing when the list is empty. The list goes back to
// its first row.
void MontarImpressaoDemoPasHorario(TextJob& Job, DataSet& Horario, const TCabecalhoDemoPasHorario& C);
