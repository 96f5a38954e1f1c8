#pragma once

// The reading of the legacy tickets that the passenger statements share, widget-free: the ticket
// condition and the trip condition of the chosen parameters and lists (every typed value bound),
// the situations a trip must pass, a ticket's revenue with its discounts, and the
// passenger-kilometres sold. Each statement adds its own columns and joins around them.

#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

class SqlConnection;

struct TParametrosPassagens {
    QString Linha_Codigo;
    // "", "Ida" or "Volta".
    QString Horario_Sentido;
    TDateTime DataInicial, DataFinal;
    std::optional<TDateTime> HoraSaida;
    // "", "Normal", "Extra" or "Deslocamento".
    QString Viagem_Tipo;
    QString Empresa_Codigo;
    int PoderConcedente_Id = 0;
    // The situation boxes: a checked one admits its situation.
    bool Bloqueada = false, Cancelada = false, Concluida = false, Paralisado = false;
    QList<Variant> TiposRmd;
    QList<int> Linhas;
    // (line id, schedule id) listed under the lines.
    std::vector<std::pair<int, int>> Horarios;
    // Section ids of the agencies of origin.
    QList<int> Agencias;
};

// The ticket condition: valid tickets of the counted types, then the typed line, direction,
// period (only with ComPeriodo), time, company, authority, RMD types, lines and agencies.
QString MontarFiltroPassagem(const TParametrosPassagens& P, bool ComPeriodo, SqlBinds& Binds);
// The same condition for a statement that sums the tickets before joining their lines: Passagem
// on the ticket's own columns (its section of origin, of the listed agencies if any, by the
// ticket's code of origin), Linha on its line and company ("TRUE" when none).
struct TFiltroPassagemPartes {
    QString Passagem, Linha;
};
TFiltroPassagemPartes MontarFiltroPassagemPartes(const TParametrosPassagens& P, bool ComPeriodo, SqlBinds& Binds);
// The trip condition: "TRUE", the trip type and the lines with their listed schedules.
QString MontarFiltroExtra(const TParametrosPassagens& P, SqlBinds& Binds);

// A ticket's revenue: its fare and every add-on less its discounts, a missing value as 0.
extern const char* const SqlReceitaPassagem;
// The tickets counted on a trip: with a trip date, and with a seat or, without one, of a series
// from 900 with RMD type "0007".
extern const char* const SqlPassagemContada;

// The situation test of a row carrying the columns Horario_Situacao, Horario_Paralisado and
// Viagem_Situacao (the newest rows; NULL for none), with the boxes bound: a missing situation
// fails every test whose box is unchecked. The schedule's "Cancelado" is admitted by "Concluída".
// With KmVendido the km-sold rules: the schedule's "Cancelado" admitted by "Cancelada" and no
// paralysation test.
QString CondicaoSituacoes(const TParametrosPassagens& P, SqlBinds& Binds, bool KmVendido = false);
// The three columns for the trip, schedule and departure date given as SQL expressions.
QString ColunasSituacao(const QString& Viagem_Id, const QString& Horario_Id, const QString& DataSaida);

// Passenger-kilometres sold per departure: the counted tickets of the line (any line when
// empty), direction and time (any when not given) of the period, each pair of boarding and
// alighting sections at the kilometres of the departure's trip; trips whose schedule is blocked
// or cancelled, or which are concluded, blocked or cancelled, only with their box
// (paralysations are not tested). The totals take the line's own kilometres
// (Func_LinhaKmPercurso) and every ticket, with or without a trip that passes.
struct TKmVendidoPartida {
    double KmVendido = 0;
    double TotalKmPassagem = 0;
    double TotalTarifaPassagem = 0;
};
// The key of a departure: line code, "Ida"/"Volta", date, time.
QString ChavePartida(const QString& Linha_Codigo, const QString& Sentido, TDateTime Data, TDateTime Hora);
// Its query, one row per departure and stretch.
QString SqlKmVendido(const TParametrosPassagens& P, const QString& Linha_Codigo, const QString& Sentido,
                     std::optional<TDateTime> HoraSaida, TDateTime DataInicial, TDateTime DataFinal, SqlBinds& Binds);
QMap<QString, TKmVendidoPartida> LerKmVendido(SqlConnection& Conexao, const TParametrosPassagens& P,
                                              const QString& Linha_Codigo, const QString& Sentido,
                                              std::optional<TDateTime> HoraSaida, TDateTime DataInicial,
                                              TDateTime DataFinal);
// The passenger-kilometres of one schedule key over a period, 4 decimals.
double CalcularKmVendido(SqlConnection& Conexao, const TParametrosPassagens& P, const QString& Linha_Codigo,
                         const QString& Sentido, TDateTime HoraSaida, TDateTime DataInicial, TDateTime DataFinal);
// The total passenger-kilometres and fare of the key's tickets (time 0: any).
std::pair<double, double> CalcularTotaisKmTarifa(SqlConnection& Conexao, const QString& Linha_Codigo,
                                                 const QString& Sentido, TDateTime HoraSaida, TDateTime DataInicial,
                                                 TDateTime DataFinal);
// The lead time text of "Mínima", "Média" or "Máxima"; a time of 0 reads every departure time.
QString ConsultarTempoAntecedencia(SqlConnection& Conexao, const QString& Tipo, const QString& Linha_Codigo,
                                   const QString& Sentido, TDateTime HoraSaida, TDateTime DataInicial,
                                   TDateTime DataFinal);

// A table of ticket-type names by their codes (a type with a second name takes it without fare),
// as the CASE of a query over the given columns: a courtesy printed form first, "Desconhecido"
// for a code outside the table. Fixed texts of the code only.
struct TNomeTipoPassagem {
    std::vector<const char*> Codigos;
    const char* Nome;
    const char* NomeSemTarifa = nullptr;
};
QString SqlNomeTipoPassagem(const std::vector<TNomeTipoPassagem>& Tabela, const QString& Cortesia,
                            const QString& TipoBilh, const QString& Tarifa);
