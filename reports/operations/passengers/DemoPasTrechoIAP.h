#pragma once

// "Demonstrativo de IAP trecho a trecho", widget-free: the stretches of every schedule key (line,
// direction, time) of a period over its trips in the "Normal" situation, summed into one row per
// key with its occupancy, filtered by a threshold ("Balizador"), ranked by passengers or by
// occupancy with its share, cumulation and ABC curve, and a "TOTAL" row.

#include "LeituraPassagens.h"

class TKyClientDataSet;

struct TParametrosTrechoIAP {
    QString Linha_Codigo;
    // "", "Ida" or "Volta".
    QString Sentido;
    TDateTime DataInicial, DataFinal;
    std::optional<TDateTime> HoraSaida;
    // "", "Normal" or "Extra".
    QString Viagem_Tipo;
    QString SeccInicial_Codigo, SeccFinal_Codigo;
    QList<int> Linhas;
    // The threshold in percent (0: none), kept above it ("Acima") or below it.
    double Balizador = 0;
    bool Acima = true;
    // 0 by passengers, 1 by occupancy, both descending.
    int Ordenacao = 0;
    bool IncluirReceita = false;
    bool Ranking = true;
};

// One schedule row for the ranking: its passengers and occupancy (empty: no seats), and what the
// ranking gives it.
struct TLinhaRankingIAP {
    int QtdPassagem = 0;
    std::optional<double> Aproveitamento;
    double PercParticipacao = 0, PercAcumulado = 0;
    int QtdAcumulado = 0;
    QString CurvaABC;
};
// The threshold: with a percentage above 0, "Acima" keeps the rows above it, "Abaixo" those below.
void AplicarBalizador(std::vector<TLinhaRankingIAP>& Linhas, double Percentual, bool Acima);
// The rows in the order shown (passengers or occupancy, descending, stable), then their share,
// their cumulation in that order and, with Ranking, the curve: "A" up to 80 % of the passengers
// (the whole part), "B" up to 15 % more, "C" the rest.
void OrdenarRankingIAP(std::vector<TLinhaRankingIAP>& Linhas, int Ordenacao);
void CalcularCurvaABC(std::vector<TLinhaRankingIAP>& Linhas, bool Ranking);

void PrepararResumoIAP(TKyClientDataSet& Horario, TKyClientDataSet& Viagem);
// Both lists (emptied first); "Nenhum registro encontrado." when no stretch is left.
void CalcularResumoIAP(SqlConnection& Conexao, const TParametrosTrechoIAP& P, TKyClientDataSet& Horario,
                       TKyClientDataSet& Viagem);
// The stretch list limited to the current schedule row's key (the total shows none).
void FiltrarTrechosIAP(TKyClientDataSet& Horario, TKyClientDataSet& Viagem);
