#pragma once

// The connections the console lists and what it does to the marked ones. The list is one query
// over the connections with their first stretch's data and current situation, every parameter
// bound and ignored when null. Each operation runs in one transaction (the caller's when one is
// open) that first locks the connections it was given and keeps those still in the state it acts
// on; either every one of them changes or none. Ids reach the statements as integer literals.

#include "DateTime.h"

#include <QList>
#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

struct TParametrosConsConexao {
    QString Linha_Codigo;
    bool ComHorario = false;
    TDateTime Horario;
    bool ComDataInicial = false;
    TDateTime DataInicial;
    bool ComDataFinal = false;
    TDateTime DataFinal;
    // -1: any; 0 or 1.
    int Matriz = -1;
    int Confirmada = -1;
    // 0: any.
    int Matriz_Id = 0;
};

// Columns, in order: Id, Linha, Descricao, Horario, DataSaida, HoraSaida, Matriz,
// HorarioConexao_Id_Matriz, Confirmado, Situacao; by departure date and time.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaConexoes(SqlConnection& Conexao, const TParametrosConsConexao& p);
std::unique_ptr<TKyZReadOnlyQuery> AbrirConexoesPorId(SqlConnection& Conexao, const QList<int>& Ids);

// Confirms the pending ones that have at least two stretches with a trip; the ids confirmed.
QList<int> ConfirmarConexoes(SqlConnection& Conexao, const QList<int>& Ids);
// Back to pending the confirmed ones; the ids changed.
QList<int> VoltarConexoesPendentes(SqlConnection& Conexao, const QList<int>& Ids);
// Deletes the pending ones whole: their situations, their stretches and the connection; the ids deleted.
QList<int> ExcluirConexoes(SqlConnection& Conexao, const QList<int>& Ids);
// Appends the situation to every one that still exists, stamped with the server's date and time;
// when one of them already has it as its current situation (ignoring case), "Esta situação já
// está ativa." and none changes. The ids changed.
QList<int> IncluirSituacaoConexoes(SqlConnection& Conexao, const QList<int>& Ids, const QString& Situacao,
                                   const QString& Obs, int Usuario_Id);
