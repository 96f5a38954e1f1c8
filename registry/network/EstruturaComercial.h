#pragma once

// The commercial structure apart from its screens: the sections of a pole (a section belongs to
// at most one pole, and a state's sections join a pole all together or not at all) and the monthly
// sales goals with their daily goals, frozen once confirmed. Every check that guards a write reads
// the stored rows under a lock, in the caller's transaction when one is open.

#include "Variant.h"

#include <QString>

#include <functional>

class DataSet;
class SqlConnection;

// "Duplicação de Seccionamento neste ou em outro Polo."
QString MsgSeccionamentoDuplicado();

// Refuses a section already stored in a row of any pole other than the row itself (Id: the row
// being changed, null for a new one).
void VerificarPoloSeccionamento(SqlConnection& Conexao, const Variant& Id, int Seccionamento_Id);

// Adds the sections of the state (UF.Id) that the pole lacks; none when any of them belongs to
// another pole (the duplicate message), "Nenhum registro encontrado." when the state has none.
// Progresso runs between blocks (done, to do) and may raise to stop, which leaves the pole as it
// was. Returns the sections added.
int AdicionarSeccionamentosPolo(SqlConnection& Conexao, int Polo_Id, int UF_Id,
                                const std::function<void(int Feitas, int Total)>& Progresso = {});

// "Este registro já foi confirmado." for a confirmed goal, read under a lock; nothing for a goal
// not stored (yet).
void VerificarMetaPendente(SqlConnection& Conexao, int Meta_Id);

// The days of the month, leap years counted.
int DiasDoMes(int Ano, int Mes);

// One daily goal of total 0 for each day of the goal's month, registered at DataHoraRegistro, when
// the goal has none yet; a confirmed goal is refused. Returns the days created (0 when it had some).
int GerarDiasMeta(SqlConnection& Conexao, int Meta_Id, const Variant& DataHoraRegistro);

// Walks the daily goals (fields Dia and Total) from the first: the first whose total is not
// positive raises "Valor inválido no campo Total para o dia N."; the current row is kept.
void VerificarPendenciasMeta(DataSet& Diarias);
