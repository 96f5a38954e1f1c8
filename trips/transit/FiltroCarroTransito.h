#pragma once

// The filter of the vehicle-in-transit entries that the query and the statistics both apply: the
// stop's section, a period of the arrival, departure or registration date, and the trip's line,
// direction, departure, map number, type and intermediate flag. Empty texts and null values are no
// condition.

#include "Params.h"
#include "Variant.h"

#include <QString>

struct TFiltroCarroTransito {
    QString Seccionamento_Codigo;
    int TipoPeriodo = 0; // 0 arrival, 1 departure, 2 registration date
    Variant DataInicial, DataFinal;
    QString Linha_Codigo, Sentido;
    Variant DataSaida;
    Variant HoraSaida; // hours and minutes
    Variant VizoViagem;
    QString Tipo;
    int Intermediaria = -1; // 1 "Sim", 0 "Não", -1 either
};

// The conditions, joined by AND, over CarroTransito, the stop's Seccionamento, Viagem, Horario
// and Linha; their values go into Binds. The intermediate flag is a truth value: any trip whose
// flag is set is intermediate.
QString CondicoesCarroTransito(const TFiltroCarroTransito& F, SqlBinds& Binds);

// A text as a condition's value (trimmed; empty: none) and a date (as "yyyy-MM-dd"; null: none).
Variant TextoFiltroTransito(const QString& Texto);
Variant DataFiltroTransito(const Variant& Data);
