#pragma once

// The rules of a schedule that need no screen: its confirmation, its situation history, its
// delete with everything that hangs on it, the vehicle types its line allows and the checks of a
// weekly frequency. Each check runs in one transaction with the write it guards, the schedule's
// row locked first, so two workstations cannot both pass it; a caller's open transaction is
// joined and left to the caller.

#include "Variant.h"
#include "Vigencias.h"

#include <QString>

#include <optional>

class SqlConnection;

// Locks the schedule's row; its Confirmado flag. "Nenhum registro encontrado." when there is none.
int BloquearHorario(SqlConnection& Conexao, int Horario_Id);

// The confirmation's checks on the locked row: none, already confirmed ("Este registro já foi
// confirmado."), fewer than two stop periods, cancelled ones counted ("Falta informar os
// seccionamentos do horário e respectivas vigências.").
void VerificarConfirmacaoHorario(SqlConnection& Conexao, int Horario_Id);

// Appends a situation to the schedule's history unless it is the current one: the same situation
// (ignoring case) with no blocking type, or with the same one, is refused ("Esta situação já está
// ativa."). An empty blocking type is stored as null.
void IncluirSituacaoHorario(SqlConnection& Conexao, int Horario_Id, const QString& Situacao,
                            const QString& TipoBloqueio, const QString& Obs, int Usuario_Id);

// Deletes every row that hangs on the schedule (stops with their periods, details, km/time items
// and boarding units; km/time sets with their periods and items; frequencies with their periods
// and Frequencia rows; dates; stoppages; restrictions and quotas with their periods and seats;
// seat re-use; driver beds with their stretches; special seats with their numbers; vias; the
// situation history), the shared period rows of every link among them. The schedule's own row is
// left to the caller, in the same transaction. A confirmed schedule is refused ("Este registro já
// foi confirmado.").
void ExcluirFilhosHorario(SqlConnection& Conexao, int Horario_Id);

// A stop's periods (with their shared period rows) and its values in every km/time set; then, for
// the second, the stop itself (its boarding units follow by their foreign key). In the caller's
// transaction when one is open.
void ExcluirDependentesParada(SqlConnection& Conexao, int HorarioItem_Id);
void ExcluirParadaHorario(SqlConnection& Conexao, int HorarioItem_Id);

// True when the schedule has stops.
bool HorarioTemSeccionamentos(SqlConnection& Conexao, int Horario_Id);

// The vehicle type when the line's prefixes allow it: its category code and description.
struct TTipoVeiculoHorario {
    QString CategoriaZVD;
    QString Descricao;
};
std::optional<TTipoVeiculoHorario> TipoVeiculoDaLinha(SqlConnection& Conexao, int Linha_Id, int TipoVeiculo_Id);

// "Frequência inválida." without a weekday unless the holiday rule is "Incluir"; "Registro
// duplicado." when another frequency of the schedule (HorarioFrequencia_Id 0 for a new one) has
// the same days and rule.
void VerificarFrequencia(SqlConnection& Conexao, int Horario_Id, int HorarioFrequencia_Id,
                         const TRegraFrequencia& Regra);
