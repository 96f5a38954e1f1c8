#pragma once

// "Relatório de passagem de idoso por itinerário": the normal elderly tickets ("11") per stretch,
// boarding to alighting section, valued by passengers x km of the stretch x the tariff
// coefficient in force for the line, stretch, vehicle type and sale date. Widget-free.

#include "RelPassagemWEB.h"

class SqlConnection;
class TKyClientDataSet;

struct TParametrosIdosoItinerario {
    // Line, time, company, vehicle type, schedule direction, granting authority and periods.
    TParametrosRelPassagem Principal;
    QString Operador;
    // 0 "Idoso gratuito" (fare 0), 1 "Idoso 50 %" (a fare), 2 "Ambos".
    int TipoIdoso = 2;
};

TConsultaRel SqlPassagemIdosoItinerario(const TParametrosIdosoItinerario& P);

// cdsDados: Quebra (hidden, 0), Embarque, Desembarque, QtdPassagem, KmPercurso, KmTotalPercurso,
// Coeficiente, Total, Periodo (hidden: the sale period, or the trip period when it starts).
// Returns the number of rows.
int CarregarPassagemIdosoItinerario(SqlConnection& Conexao, const TParametrosIdosoItinerario& P,
                                    TKyClientDataSet& Dados);
