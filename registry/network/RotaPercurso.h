#pragma once

// The rules of a route's stops that need no screen: the ordering check of "Verificar", the
// rounding of the kilometres and the distances, times and speeds per stop and per leg that the
// kilometre-and-time viewer shows.

#include <QString>

#include <optional>
#include <vector>

// One stop as the route registry's working copy holds it.
struct TParadaRota {
    int IdTemp = 0;
    double KmPercurso = 0;
    double KmDesvioChegada = 0;
    double KmDesvioSaida = 0;
    int TempoPercurso = 0;
    int TempoDesvioChegada = 0;
    int TempoDesvioSaida = 0;
};

// The first rule a list of stops breaks: the stop (its IdTemp), the field named and the message
// with the field's label in it.
struct TFalhaPercurso {
    int IdTemp = 0;
    QString Campo;
    QString Mensagem;
};

// The label of a kilometre or time field of a stop ("Km percurso", ...).
QString RotuloCampoPercurso(const QString& Campo);

// The ordering check over the stops in route order (ascending KmPercurso): a distance only with
// a time and a time only with a distance; the first stop at 0 without an arrival detour; growing
// times and no repeated kilometre; no departure detour at the last stop. An empty list passes.
std::optional<TFalhaPercurso> VerificarPercurso(const std::vector<TParadaRota>& Paradas);

// Kilometres to one decimal, halves away from zero.
double ArredondarKm(double Km);

// The nearest whole km/h of a distance in a time in minutes (halves to even), 0 without time.
int Velocidade(double Km, int Minutos);

// One stop given to the viewer, in route order.
struct TParadaKmTempo {
    QString Codigo;
    QString Nome;
    double KmPercurso = 0;
    double KmDesvioChegada = 0;
    double KmParada = 0;
    double KmDesvioSaida = 0;
    int TempoPercurso = 0;
    int TempoDesvioChegada = 0;
    int TempoParada = 0;
    int TempoDesvioSaida = 0;
};

// A distance, a time and their speed.
struct TKmTempo {
    double Km = 0;
    int Tempo = 0;
    int Veloc = 0;
};

// What the viewer shows per stop: the route's own figures, the leg from the previous stop, and
// the totals with every detour and stop time passed (a stop's own stop time counts from the next
// stop on).
struct TLinhaKmTempo {
    QString Codigo;
    QString Nome;
    TKmTempo Percurso, DesvioChegada, DesvioSaida, PercursoTrecho, TotalTrecho, TotalGeral;
};
std::vector<TLinhaKmTempo> CalcularKmTempo(const std::vector<TParadaKmTempo>& Paradas);
