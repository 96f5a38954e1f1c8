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

// The checks and writes of the connection registry. Each runs in one transaction (the caller's when
// one is open) that locks the connection's row first, so what it checks still holds when it writes.

// "Este registro não possui um conjunto de trecho válido para conexão." unless at least two of the
// connection's stretches have a trip.
void VerificarTrechosConexao(SqlConnection& Conexao, int HorarioConexao_Id);
// Another confirmed connection, not cancelled, with a stretch on one of this one's trips.
bool ExisteViagemEmOutraConexao(SqlConnection& Conexao, int HorarioConexao_Id);
// "Duplicação de conexão de horários..." when another confirmed connection, not cancelled, has as
// many stretches on this one's trips as this one has stretches.
void VerificarDuplicacaoConexao(SqlConnection& Conexao, int HorarioConexao_Id);
// Pending to confirmed: "Nenhum registro encontrado.", "Este registro já foi confirmado.", the
// stretch count and, when asked, the duplication failure, then Confirmado 1.
void ConfirmarConexao(SqlConnection& Conexao, int HorarioConexao_Id, bool VerificarDuplicacao);
// Confirmed to pending ("Este registro não foi confirmado.").
void VoltarPendenteConexao(SqlConnection& Conexao, int HorarioConexao_Id);
// What hangs from a pending connection (its situations and stretches), before its own row goes;
// "Este registro já foi confirmado." on a confirmed one.
void ExcluirDependentesConexao(SqlConnection& Conexao, int HorarioConexao_Id);
