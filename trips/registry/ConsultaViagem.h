#pragma once

// The trips the console lists: one query over the trips with their line, schedule, vehicle type
// and newest situation, every parameter bound and ignored when null; and the same columns read
// again for a list of trip ids, for the refresh of the rows the user marked.

#include "DateTime.h"

#include <QList>
#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

struct TParametrosConsViagem {
    QString Linha_Codigo;
    // Null: any.
    TDateTime Horario;
    bool ComHorario = false;
    QString Sentido;
    QString Tipo;
    TDateTime DataInicial;
    bool ComDataInicial = false;
    TDateTime DataFinal;
    bool ComDataFinal = false;
    int TipoVeiculo_Id = 0;
    // -1: any; 0 or 1.
    int Intermediaria = -1;
    int Confirmada = -1;
};

// Columns, in order: Id, Linha, Descricao, Horario, Tipo, DataSaida, HoraSaida, Confirmado,
// Situacao, TipoVeiculo, Intermediaria; by departure date and time.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaViagens(SqlConnection& Conexao, const TParametrosConsViagem& p);
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensPorId(SqlConnection& Conexao, const QList<int>& Ids);
