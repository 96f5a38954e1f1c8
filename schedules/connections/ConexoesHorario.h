#pragma once

// The rules of a connection that need no screen, shared by the connection registry and console.

#include <QString>

class SqlConnection;

// The connection's current situation (empty without history).
QString SituacaoAtualConexao(SqlConnection& Conexao, int HorarioConexao_Id);

// Appends a situation to the connection's history unless it is the current one (ignoring case:
// "Esta situação já está ativa."), stamped with the server's date and time. The connection's row
// is locked first, so two workstations cannot both append the same one.
void IncluirSituacaoConexao(SqlConnection& Conexao, int HorarioConexao_Id, const QString& Situacao, const QString& Obs,
                            int Usuario_Id);
