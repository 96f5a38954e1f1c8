#pragma once

// The one measure of trip times the operational statements share, widget-free: minutes between the
// planned moments of a trip's stops and the vehicle-in-transit entries typed there, always whole
// minutes (seconds divided by 60, the fraction cut off). The planned moments come from the trip
// routines that keep the standard-clock rule (Func_ViagemChegadaPadrao and its local forms,
// Func_HorarioChegadaPadrao for a schedule); these fragments only name them, so no statement
// carries a copy of that rule.

#include "DateTime.h"

#include <QString>

namespace temposViagem {

// ---- SQL fragments; arguments are SQL expressions (column names, markers), never typed values.

// Whole minutes from De to Ate, negative when Ate is earlier; NULL when either is.
QString Minutos(const QString& De, const QString& Ate);
// A date column and a time column as one moment.
QString DataHora(const QString& Data, const QString& Hora);
// The moment plus (minus, for a negative count) whole minutes, across days and months.
QString MaisMinutos(const QString& Momento, const QString& MinutosExpr);

// The arrival and departure typed in the entry of the alias (a CarroTransito row).
QString ChegadaDigitada(const QString& Alias = QStringLiteral("CarroTransito"));
QString SaidaDigitada(const QString& Alias = QStringLiteral("CarroTransito"));
// Whole minutes the vehicle stood at the stop, as typed; NULL without both times.
QString ParadaDigitada(const QString& Alias = QStringLiteral("CarroTransito"));

// The planned arrival at a trip's stop TempoTotal minutes from its first stop, on the standard
// clock, and the planned local arrival and departure at the stop's section.
QString ChegadaPrevistaPadrao(const QString& Viagem, const QString& TempoTotal);
QString ChegadaPrevista(const QString& Viagem, const QString& Secc, const QString& TempoTotal);
QString SaidaPrevista(const QString& Viagem, const QString& Secc, const QString& TempoTotal,
                      const QString& TempoParada);
// The schedule's planned moment at a section on a date, on the standard clock.
QString PrevistoHorario(const QString& Data, const QString& Horario, const QString& Secc);
// Minutes a section's local clock runs ahead of the standard one at a standard moment.
QString Fuso(const QString& Secc, const QString& MomentoPadrao);
// A moment read on a section's local clock taken to the standard clock, and back: durations
// between stops are measured on the standard clock, moments shown on the stop's.
QString Padrao(const QString& Secc, const QString& MomentoLocal);
QString Local(const QString& Secc, const QString& MomentoPadrao);

// The stop before and after, among the stops of the same trip in TempoTotal order, of a column of
// the row (window functions over the rows the statement reads).
QString Anterior(const QString& Coluna, const QString& Viagem = QStringLiteral("ViagemItem.Viagem_Id"),
                 const QString& Ordem = QStringLiteral("ViagemItem.TempoTotal, ViagemItem.Id"));
QString Seguinte(const QString& Coluna, const QString& Viagem = QStringLiteral("ViagemItem.Viagem_Id"),
                 const QString& Ordem = QStringLiteral("ViagemItem.TempoTotal, ViagemItem.Id"));

// The first and last active stops of each trip that require the entry, by the line's kilometres
// (garages left out unless ComGaragem): a derived table of Viagem_Id, Origem_Id, Origem_Codigo,
// OrigemItem_Id, Destino_Id, Destino_Codigo, DestinoItem_Id, one row per trip that has such a stop,
// over the trips that CondicaoViagem (on Viagem) keeps.
QString ParadasDigitacaoSql(bool ComGaragem, const QString& CondicaoViagem);

// The same ends chosen among any kind of stop. Requerida: only stops that require the entry;
// SoAtivas: only active stops, so that the real destination (DestinoReal_Id, the trip's last stop
// whether active or not) is the destination; otherwise the ends are still the first and last
// active stops, a trip without one dropped. Viagens: the trips read (Viagem, and what
// CondicaoViagem names beside it).
struct TRegraParadas {
    bool Requerida = true;
    bool ComGaragem = true;
    bool SoAtivas = true;
    QString Viagens = QStringLiteral("Viagem FORCE INDEX (Viagem_DataSaida)");
};
QString ParadasViagemSql(const TRegraParadas& Regra, const QString& CondicaoViagem);

// ---- The same rule in C++.

// Whole minutes from De to Ate, the fraction cut off towards zero.
int MinutosEntre(TDateTime De, TDateTime Ate);

} // namespace temposViagem
