#pragma once

// The regulator statistics report, widget-free: for a granting authority and a period of
// departures, trips, seats, passengers, disabled and elderly passengers, kilometres per floor type
// and revenue, outbound and return; per line prefix (synthetic) or per stretch of one line with
// each return stretch beside its outbound one (analytic).

#include "DateTime.h"

#include <QString>

#include <memory>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

struct TParametrosPoderConcedente {
    TDateTime DataInicial = {}, DataFinal = {};
    // Empty: no authority, and so no rows.
    QString PoderConcedente_Id = {};
    // 0: every line (synthetic); the analytic layout needs one.
    int Linha_Id = 0;
    // Analytic only: the trips' departure time and the tickets' company, when given.
    QString Horario = {}, Empresa_Codigo = {};
    // The stretch by boarding and alighting instead of origin and destination.
    bool EmbarqueDesembarque = false;
    // Analytic order: by the return position for "Volta", else by the outbound one.
    bool OrdemVolta = false;
};

// The analytic result's fields, empty (a second call empties it).
void PrepararPoderConcedenteAnalitico(TKyClientDataSet& Dados);
// The synthetic result, one row per line prefix, labelled.
std::unique_ptr<TKyZReadOnlyQuery> AbrirPoderConcedenteSintetico(SqlConnection& Conexao,
                                                                 const TParametrosPoderConcedente& P);
// The analytic result (prepared anew) from the stretch statement's rows A, read from the first, and
// the line's trips and seats per direction (0 outbound, 1 return): each return stretch beside its
// outbound one, found by key; a return without a partner on a row of its own.
void ParearPoderConcedenteAnalitico(TKyClientDataSet& Dados, DataSet& A, const int (&Viagens)[2],
                                    const int (&Lugares)[2]);
// Fills the analytic result; "Nenhum registro encontrado." when either of its queries finds nothing.
void GerarPoderConcedenteAnalitico(TKyClientDataSet& Dados, SqlConnection& Conexao,
                                   const TParametrosPoderConcedente& P);
