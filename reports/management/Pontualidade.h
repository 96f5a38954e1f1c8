#pragma once

// "Demonstrativo de pontualidade", widget-free: one row per vehicle-in-transit record of the trips
// that left in a period, its planned arrival and departure at the stop (the trips' planned-time
// routines of db/routines/09-trips.sql) beside the recorded ones, the planned and actual stop and
// running times to the next checkpoint with their differences, the passengers, crew and vehicle.
// No tolerance applies: planned and actual values are shown side by side.

#include "DateTime.h"
#include "Params.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosPontualidade {
    // The typed company wins over the list; both empty: every company.
    QString Empresa_Codigo = {};
    QStringList Empresas = {};
    QString Linha_Codigo = {};
    TDateTime DataInicial = {}, DataFinal = {};
};

// More than 5 calendar days between the dates, in either order: the statement asks first.
bool PeriodoLongoPontualidade(const QDate& De, const QDate& Ate);
// Minutes as the statement shows a duration: "-01:05" for -65, " 00:30" for 30.
QString TextoDuracaoPontualidade(int Minutos);

QString SqlPontualidade(const TParametrosPontualidade& P, SqlBinds& Binds);
void PrepararPontualidade(TKyClientDataSet& Dados);
// Empties Dados and fills it in the order of the trips and their running times; Passo runs before
// each row and may throw (a cancel), leaving Dados empty.
void CarregarPontualidade(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosPontualidade& P,
                          const std::function<void()>& Passo = {});

// The punctuality print: the vehicle-in-transit records registered in a period (both days in),
// optionally of one line, with some passenger typed, their planned times in the standard clock
// beside the recorded ones, vehicles, drivers, agents and reason, by trip and trip item.
struct TParametrosRelPontualidade {
    QString Linha_Codigo = {};
    TDateTime DataInicial = {}, DataFinal = {};
};
// More than 31 calendar days from the first date to the second.
bool IntervaloLongoRelPontualidade(const QDate& De, const QDate& Ate);
QString SqlRelPontualidade(const TParametrosRelPontualidade& P, SqlBinds& Binds);
void PrepararRelPontualidade(TKyClientDataSet& Dados);
// Empties Dados and fills it; the rows read.
int CarregarRelPontualidade(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosRelPontualidade& P);
