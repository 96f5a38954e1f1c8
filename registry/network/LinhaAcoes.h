#pragma once

// What the line registry's actions write, apart from its screens: the copy of a line under a new
// code, the regeneration of every line's kilometres and times, and the rows a line's deletion
// takes set-based (the kilometres per floor and the fare add-ons of all its itineraries, its
// kilometre-and-time rows, the plazas of a toll point). Each in the caller's transaction or one of
// its own, with the audit rows a post would write.

#include <QString>

class SqlConnection;

// A typed line code as a line keeps it: trimmed, an all-digit code zero-filled to 5.
QString CodigoLinha(const QString& Texto);

// Copies the line under the code (CodigoLinha of it), in one transaction: the line itself (not its
// simultaneous-use mode nor its BP-e description), its prefixes (not their seats, axles and
// flag), its stretches in their order, vias, itineraries with their kilometres per floor and fare
// add-ons, state lines and resources. Toll points, special itineraries and simultaneous-use lines
// stay with the source. Raises "Já existe uma linha com este código!" when a line has the code.
// Returns the new line's id.
int ClonarLinha(SqlConnection& Conexao, int Linha_Id, const QString& Codigo);

// Regenerates the kilometre-and-time rows of every line.
void ProcessarKmTempoTodasLinhas(SqlConnection& Conexao);

// Before a line's itineraries and stretches go: the kilometres per floor and the add-ons of every
// itinerary of the line (audited) and the kilometre-and-time rows of its stretches.
void ExcluirDerivadosLinha(SqlConnection& Conexao, int Linha_Id);

// Before a toll point goes: the plazas allocated to it (audited).
void ExcluirPracasPontoPedagio(SqlConnection& Conexao, int LinhaPracaPedagio_Id);
