#pragma once

// The text print of the ticket-sales statements, widget-free: pages of 66 lines by 80 columns, a
// line in a set of styles, the separator and the page header (title and the date and time, the
// company, the agency or the state, the period). The statement opens the job, checks the page
// breaks and finishes it; these routines only place the lines.

#include "DateTime.h"
#include "KyTypes.h"

#include <QString>

class DataSet;
class TextJob;

// The styles of a text print line, combined as a set ({negrito, normal}, {comp17}).
enum TEstiloImpressao { negrito, italico, sublinhado, expandido, normal, comp12, comp17, comp20, comp15 };
using TEstilosImpressao = TSet<TEstiloImpressao>;

// What the header shows: an agency line when an agency is given, else a state line when a state
// is, else neither.
struct TCabecalhoDemoVenda {
    QString Empresa_Codigo, Empresa_Nome;
    QString Agencia_Codigo, Agencia_Nome;
    QString UF_Sigla, UF_Nome;
    TDateTime DataInicial, DataFinal;
};

// Opens the job on 66 lines of 80 columns at 6 lines per inch, 10 characters per inch.
void AbrirImpressaoDemoVenda(TextJob& RD, const QString& Titulo);
// Prints Texto on line Linha, column 1, then moves Linha on.
void ImprimirLinha(TextJob& RD, const QString& Texto, TEstilosImpressao Fonte, int& Linha);
// 80 "-" on line Linha, normal style, then moves Linha on.
void ImprimirSeparador(TextJob& RD, int& Linha);
// The header from line 1: the title padded (or cut) to 50 and the job's clock
// "dd/mm/yyyy hh:nn:ss" right-aligned in 30, a separator, "Empresa: ", "Agência: " or "UF.....: ",
// "Período: ", a separator; Linha is then the first free line (7, or 6 without the agency or state).
void ImprimirCabecalho(TextJob& RD, const QString& Titulo, const TCabecalhoDemoVenda& Dados, int& Linha);

// The ticket sales statement's pages: each one the header with Titulo, the column titles in 17 cpi
// and a separator; then the rows of Demo in its order (17 cpi), a line of "=" before the TOTAL and
// one closing the statement, a new page past line 62. With MostrarValores the values and
// quantities, else the quantities only. An empty statement prints only the closing line.
void ImprimirDemonstrativoVenda(TextJob& RD, const QString& Titulo, const TCabecalhoDemoVenda& Dados, DataSet& Demo,
                                bool MostrarValores);
