#pragma once

// "Demonstrativo de tempos de parada e percurso", widget-free: per listed line the planned and
// realised stop and running minutes of the confirmed trips of a period (one aggregated query per
// line), with the totals per line group, per company and overall; per trip for one line (the
// drill-down, closed by its "TOTAL" row); and the stops of one trip with their stop minutes and the
// vehicle and drivers at arrival and departure.
//
// A trip's measures: its stop minutes planned and typed (Func_ViagemTempoParada), its planned
// running minutes (Func_ViagemTempoTotal), and its realised minutes from the departure typed at its
// first active stop to the departure typed at its last (the planned local arrival there when that
// stop has no entry), on the standard clock; 0 without the first entry. Realised running minutes
// are those less the typed stop minutes.

#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosTemposParadaPercurso {
    // A zero date finds no trip (the drill-down with an empty picker).
    TDateTime DataInicial, DataFinal;
    bool Normal = true, Extra = true, Deslocamento = true, Direta = true, Intermediaria = true;
    bool Concluida = true, Bloqueada = true, Cancelada = true, Suprimida = true;
};

// A listed line with its group, its company's short name and the schedules listed under it (none:
// all of them).
struct TLinhaParadaPercurso {
    int Id = 0;
    int Grupo_Id = 0;
    QString Grupo_Descricao, Empresa_NomeUsual;
    QList<int> Horarios;
};

// The line query: one row for the line :Linha_Id (none without trips) with Viagem_Quantidade and
// the six measures; its values in Binds.
QString SqlTemposParadaPercursoLinha(const TParametrosTemposParadaPercurso& P, int Linha_Id, const QList<int>& Horarios,
                                     SqlBinds& Binds);
// The drill-down's query: one row per trip of the line code (empty: none), by departure time.
QString SqlTemposParadaPercursoViagens(const TParametrosTemposParadaPercurso& P, const QString& Linha_Codigo,
                                       SqlBinds& Binds);
// The stops of the trip :Viagem_Id, one per stop code by running minutes.
QString SqlTrechoViagemParadaPercurso();

// cdsDemo's fields (Part's order and captions).
void PrepararDemoTemposParadaPercurso(TKyClientDataSet& Demo);
// The line rows of the lines in their order, the group, company and grand totals with their blank
// rows; Passo runs once per line (a progress step, which may abort).
void ProcessarTemposParadaPercurso(TKyClientDataSet& Demo, SqlConnection& Conexao,
                                   const TParametrosTemposParadaPercurso& P,
                                   const std::vector<TLinhaParadaPercurso>& Linhas,
                                   const std::function<void()>& Passo = {});

// cdsViagem of the drill-down (a second call only empties it).
void PrepararViagensTemposParadaPercurso(TKyClientDataSet& Viagens);
// The trips of the line and the "TOTAL" row; the number of trips.
int CarregarViagensTemposParadaPercurso(TKyClientDataSet& Viagens, SqlConnection& Conexao,
                                        const TParametrosTemposParadaPercurso& P, const QString& Linha_Codigo);

// How a result row is drawn: a group total black bold, a company total bold on money green, the
// grand total white bold on black, the others as they are.
struct TCorParadaPercurso {
    bool Negrito = false;
    bool Fundo = false;
    bool FonteBranca = false;
    int R = 0, G = 0, B = 0;
};
TCorParadaPercurso CorParadaPercurso(const Variant& Linha_GrupoID, const QString& Linha_EmpresaNomeUsual);
