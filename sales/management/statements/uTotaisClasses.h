#pragma once

// The widget part of the ticket totals by class (TotalizacaoClasses.h): the grid's colours, the
// "TOTAL GERAL" row red on money green (192, 220, 192) and elsewhere the revenue, non-revenue and
// grand totals red; and the print by stored report of the totals with the user's description.

#include <QString>

class TKyClientDataSet;
class TKyDBGrid;

void LigarCoresTotais(TKyDBGrid& Grade);

// "Detalhes do relatório" ("Descrição", 50 characters, required, Detalhes offered): Cancel does
// nothing; OK remembers the text in Detalhes, writes it on the grand-total row (the last) and
// prints the stored report with the totals as its data on the main connection.
void ImprimirTotais(TKyClientDataSet& Total, QString& Detalhes, int Relatorio);
