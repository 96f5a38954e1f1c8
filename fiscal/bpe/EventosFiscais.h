#pragma once

// The look-ups of the fiscal registries that the shared catalogue has no entry of: a row by the id
// typed in a grid cell, with the texts it shows beside it, run by the one look-up engine
// (TEvento::Executar).

#include "uEvento.h"

#include <QStringList>

// Writes CampoId and the fields named like the statement's columns (Colunas); an empty text clears
// them, an id of no row raises Mensagem with the number.
TEntradaEvento EventoPorId(const char* Nome, const char* Sql, const QStringList& Colunas, const char* Mensagem);
// The state by its id, shown as "PR - Paraná" in UF_Descricao.
const TEntradaEvento& EventoUFPorId();
// Runs the entry on the dataset's current record with the fields in the entry's order.
void ExecutarEvento(const TEntradaEvento& Entrada, DataSet& DS, const QStringList& Campos, const QString& Texto);
