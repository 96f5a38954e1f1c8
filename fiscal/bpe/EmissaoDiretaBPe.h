#pragma once

// The BP-e direct-emission rules without a screen: their row of the rule life cycle (sales rules'
// lifecycle/), the lists a rule keeps, the checks that read the rule's stored rows, and the
// set-based steps of the registry's buttons. Every write runs in one transaction under the rule's
// row lock, refused when the rule is confirmed.

#include "CicloRegra.h"

#include <QList>
#include <QString>

class SqlConnection;

// The registry's points of variation: ConfigEmitirBPe with its situations, one kind of frequency.
const TVariacaoRegra& VariacaoConfigEmitirBPe();

// The two lists of sections a rule keeps: its agencies (rules emitted at the sale) or its boarding
// points (rules emitted some time before boarding).
extern const char* const STabelaAgenciasBPe;
extern const char* const STabelaEmbarquesBPe;
// "Agência já existente na lista."
extern const QString SMsgAgenciaExistenteBPe;

// The sections of a state, of a section group, or matching a condition on Seccionamento.Id made of
// integer ids only (the data module's choice of poles) added to the list, those already there left
// out; how many were added.
int AdicionarSecoesUFRegraBPe(SqlConnection& Conexao, const char* Tabela, int Regra_Id, int UF_Id);
int AdicionarSecoesGrupoRegraBPe(SqlConnection& Conexao, const char* Tabela, int Regra_Id, int Grupo_Id);
int AdicionarSecoesCondicaoRegraBPe(SqlConnection& Conexao, const char* Tabela, int Regra_Id,
                                    const QString& CondicaoIds);
// Every row of the list gone.
void LimparListaRegraBPe(SqlConnection& Conexao, const char* Tabela, int Regra_Id);
// A rule keeps agencies or boarding points, never both: with an advance before boarding its
// agencies go, without one its boarding points; in the caller's transaction.
void AjustarTipoRegraBPe(SqlConnection& Conexao, int Regra_Id, int TempoEmissaoAntesEmbarque);
