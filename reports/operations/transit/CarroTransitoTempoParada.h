#pragma once

// "Relatório de carro em trânsito por tempo de parada", widget-free: the planned stop minutes of
// the trips' stops against the minutes typed between arrival and departure, their excess as the
// delay and the effectiveness, per stop (one departure of a line) or per departure time (the
// chosen agencies), with the "TOTAL" row; and its print.

#include "DateTime.h"
#include "ImpressaoCarroTransito.h"
#include "Params.h"
#include "Variant.h"

#include <QList>
#include <QString>

#include <vector>

class SqlConnection;
class TextJob;

struct TParametrosTempoParada {
    // 0 "Hora de saída" (one row per stop), 1 "Seccionamento" (one row per departure time).
    int Opcao = 0;
    // 0 "Rodoviário", 1 "Fretamento", 2 "Encomenda".
    int TipoLinha = 0;
    bool Normal = true, Extra = true, Deslocamento = true, Direta = true, Intermediaria = true;
    TDateTime DataInicial, DataFinal;
    QString Linha_Codigo, Sentido; // empty: no condition
    Variant HoraSaida;             // null: no condition
    int AtrasoMinutos = 180;
    bool SomenteEmAtraso = true;
    // "Seccionamento" only: every stop of the trips, typed or not.
    bool SomenteTempoPrevisto = false;
    QList<int> Agencias;
};

// One group of entries, or the "TOTAL" row.
struct TTempoParada {
    bool Total = false;
    QString Seccionamento_Codigo, Seccionamento_Nome; // "Hora de saída"
    QString Linha_Codigo, Viagem_Descricao;           // "Seccionamento"
    TDateTime Viagem_HoraSaida;
    int Viagem_Total = 0;
    int PrevParada = 0, Parada = 0, Atraso = 0; // minutes
    double Efetividade = 0;
};

// The trip condition, every typed value bound.
QString FiltroTempoParada(const TParametrosTempoParada& P, SqlBinds& Binds);
// The groups and the "TOTAL" row; "Nenhum registro encontrado." when no group is left.
std::vector<TTempoParada> CarregarTempoParada(SqlConnection& Conexao, const TParametrosTempoParada& P);
// Planned over planned plus delay, in percent; 0 without planned minutes.
double EfetividadeParada(int Previsto, int Atraso);

struct TCabecalhoTempoParada : TCabecalhoTransito {
    QString Linha_Codigo, Linha_Descricao, Sentido, HoraSaida;
};
void ImprimirTempoParada(TextJob& Job, const std::vector<TTempoParada>& Linhas, const TCabecalhoTempoParada& C,
                         int Opcao);
