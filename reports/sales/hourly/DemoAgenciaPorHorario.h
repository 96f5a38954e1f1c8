#pragma once

// The agency service per hour statement, widget-free: per agency of a period, over the 24 hours of
// the local day, the trip stops it attends, the tickets it sells and the passengers boarding and
// alighting there, under two empty staff lines for the agency to fill in when it plans its staff.

#include "DateTime.h"

#include <QList>
#include <QString>

#include <functional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosAgenciaPorHorario {
    // A typed agency wins over the list; neither: every agency.
    QString Agencia_Codigo = {};
    QList<int> Agencias = {};
    TDateTime DataInicial = {}, DataFinal = {};
};

// The four measures, in the order they run, and the wait text of each.
inline constexpr int QtdMedidasAgenciaPorHorario = 4;
QString TextoMedidaAgenciaPorHorario(int Medida);

// The result's fields (Agencia, Descricao, hora_0 to hora_23, Total), empty, with the hour labels.
void PrepararAgenciaPorHorario(TKyClientDataSet& Dados);
// Empties the result and runs the four measures one after the other, Etapa before each (it may
// throw); the rows of a measure are appended when it is read, so an error keeps the former ones.
void CarregarAgenciaPorHorario(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosAgenciaPorHorario& P,
                               const std::function<void(int Medida)>& Etapa = {});
