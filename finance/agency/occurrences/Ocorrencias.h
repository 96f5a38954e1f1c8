#pragma once

// The occurrence types and movements without their screens: the sign a movement's value takes from
// its type, the guards of a type that movements use, and a movement's confirmation and return to
// pending, each write in one transaction with its checks under the movement's lock.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

class SqlConnection;

extern const QString SMsgOcorrenciaTipoAlterar;    // "Não é permitido alterar o tipo. ..."
extern const QString SMsgOcorrenciaTipoExcluir;    // "Não é permitido excluir este tipo de ocorrência. ..."
extern const QString SMsgOcorrenciaConfirmada;     // "Registro já confirmado."
extern const QString SMsgOcorrenciaSemValor;       // "Nenhum valor foi informado!"
extern const QString SMsgOcorrenciaJaConfirmada;   // "Este registro já foi confirmado."
extern const QString SMsgOcorrenciaFechada;        // "Fechamento do parceiro já realizado."
extern const QString SMsgOcorrenciaOutroDia;       // "Não é possível voltar pendente pois ..."
extern const QString SPerguntaConfirmarOcorrencia; // the three-line warning
extern const QString SPerguntaVoltarPendenteOcorrencia;

// The value with the sign of the type: an "Entrada" never below 0, a "Saída" never above it; any
// other type text leaves it as it is.
Currency VerificaValor(const QString& Tipo, Currency Valor);

// Whether some movement refers to the type.
bool OcorrenciaTipoEmUso(SqlConnection& Conexao, int Tipo_Id);
// The type's Tipo may change only while no movement uses it, when it does change.
void VerificarAlterarOcorrenciaTipo(SqlConnection& Conexao, int Tipo_Id, const QString& NovoTipo);
void VerificarExcluirOcorrenciaTipo(SqlConnection& Conexao, int Tipo_Id);

// The confirmation's checks in their order, on the stored movement ("Nenhum registro encontrado.",
// the value, the flag, the partner closing of its day, company and agency); with Bloquear the
// movement's row is locked, in the caller's transaction.
void VerificarConfirmacaoOcorrencia(SqlConnection& Conexao, int Movimento_Id, bool Bloquear = false);
// The checks again and the flag written from 0 to 1 with its audit row, in one transaction.
void ConfirmarOcorrencia(SqlConnection& Conexao, int Movimento_Id);
// Back to pending only on the movement's own day (Hoje, the workstation's date): the flag written
// to 0 with its audit row, in one transaction. A pending movement is left alone (false).
bool VoltarPendenteOcorrencia(SqlConnection& Conexao, int Movimento_Id, TDateTime Hoje);
