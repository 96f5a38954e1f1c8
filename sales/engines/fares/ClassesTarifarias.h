#pragma once

// The rules of a fare class that need no screen. A class is edited while pending and frozen by its
// confirmation; the checks that guard a write read the stored rows under a lock, in the caller's
// transaction, so that two workstations cannot both pass them.

#include <QString>

class SqlConnection;

// Refuses a change to a confirmed class ("Este registro já foi confirmado."), by its stored row
// read and locked; a class not stored (0, or gone) passes.
void VerificarClasseTarifariaPendente(SqlConnection& Conexao, int ClasseTarifaria_Id);

// Refuses reopening a class that is not confirmed ("Este registro não foi confirmado."), by its
// stored row read and locked.
void VerificarClasseTarifariaConfirmada(SqlConnection& Conexao, int ClasseTarifaria_Id);

// The consistency check of a class about to be confirmed, against every other confirmed class in
// the order of their ids: the first that conflicts is named in the refusal. Two periods overlap
// when each starts before the other ends (an open end lies in the far future). Every class row is
// locked for the rest of the caller's transaction, so confirmations are checked one at a time.
void VerificarConsistenciaClasseTarifaria(SqlConnection& Conexao, int ClasseTarifaria_Id);
