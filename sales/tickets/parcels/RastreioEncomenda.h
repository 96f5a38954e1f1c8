#pragma once

// Tracking express parcels: one statement finds the parcels by number, registration date, a
// leg's origin or destination and the sender, one row per parcel with what happened to it, and
// the result lists each parcel once with its "Histórico" text. Also the parameters of the parcel
// report (stored report 166). Widget-free.

#include "DateTime.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;
class TRSClientZeos;

// Every member left empty (or 0) is no filter. The number may hold LIKE's wildcards.
struct TFiltroRastreio {
    QString Encomenda;
    TDateTime DataRegistro;
    QString Origem_Codigo;
    QString Destino_Codigo;
    int Remetente_Id = 0;
};

// The statement's rows: the parcel, its itinerary (the first leg's start X the last leg's end),
// sender, recipient, registration, the flags TemSaida, TemEntrada, TemRetirada and Devolvida,
// Confirmada and Cortesia as "SIM"/"NÃO", and the delivery's user and moment; ordered by
// registration date and parcel number, newest first.
std::unique_ptr<TKyZReadOnlyQuery> AbrirRastreioEncomendas(SqlConnection& Conexao, const TFiltroRastreio& Filtro);

// The result's fields; the delivery columns (Agente, DataEntrega, HoraEntrega) only with the
// right to see them.
void PrepararRastreioEncomendas(TKyClientDataSet& Resultado, bool MostrarRetiradas);

// The tracking: the result emptied and filled oldest registration first, one row per parcel, on
// the first row. No parcel raises "Nenhuma encomenda encontrada!".
void RastrearEncomendas(SqlConnection& Conexao, const TFiltroRastreio& Filtro, TKyClientDataSet& Resultado);

// The "Histórico" of a parcel from what exists of it; empty for a combination without a text.
QString HistoricoEncomenda(bool Saida, bool Entrada, bool Retirada, bool Devolvida, bool Confirmada);

inline const QString SHistoricoCancelada = QStringLiteral("CANCELADA / DEVOLVIDA");

// The parcel report's parameters. Without every section (the right and its box), the report is
// limited to the session's section.
struct TParametrosRelEncomendas {
    TDateTime DataInicial, DataFinal;
    int Usuario_Id = 0;
    QString Emitente_Codigo;
    int Emitente_Id = 0;
    bool TodosSeccionamentos = false;
    QString Agente_Codigo;
};

inline constexpr int RelatorioEncomendasExpress = 166;

// The report and its named parameters on the print component.
void DefinirRelEncomendasExpress(TRSClientZeos& Relatorio, const TParametrosRelEncomendas& Parametros);
