#pragma once

// The shared validity periods (Vigencia, with its cancellation in VigenciaCancel) as the
// registries hang them on their own rows through a link table (PessoaPasseVigencia,
// SistemaIntegradoVigencia, ...): the period's own row written in the link's transaction, and the
// rule that the periods of one owner row never share a day unless one of them is cancelled.

#include "Variant.h"

#include <QString>

class DataSet;
class SqlConnection;

// A link table of periods: its table, its column naming the owner, and the owner's table (whose
// row is locked while a period of it is checked and written).
struct TLigacaoVigencia {
    QString Tabela;
    QString ColunaDono;
    QString TabelaDono;
};

// "A vigência informada inclui datas que já estão em outra vigência."
QString MsgVigenciaSobreposta();

// Refuses a period that shares a day with another period of the owner that is not cancelled (a
// missing start counts as 0001-01-01, a missing end as 9999-12-31; the bounds are inclusive).
// Vigencia_Id is the period itself when it is being changed, null for a new one. The owner's row
// is locked first, in the caller's transaction when one is open, so two workstations cannot both
// pass it.
void VerificarVigenciaSobreposta(SqlConnection& Conexao, const TLigacaoVigencia& Ligacao, int Dono_Id,
                                 const Variant& Vigencia_Id, const Variant& DataInicial, const Variant& DataFinal);

// The checks of a period about to be saved, on the dataset's fields DataInicial, ObsInicial,
// DataFinal and ObsFinal: a reason without its date is cleared, an end before the start is refused
// ("Período inválido.") and an end needs its reason ("O campo '%s' não pode ficar em branco."), each
// refusal on its field.
void VerificarCamposVigencia(DataSet& DS);

// The shared period's own row: a new one (its id returned) or the changes of an existing one.
int InserirVigencia(SqlConnection& Conexao, const Variant& DataInicial, const Variant& ObsInicial,
                    const Variant& DataFinal, const Variant& ObsFinal);
void AlterarVigencia(SqlConnection& Conexao, int Vigencia_Id, const Variant& DataInicial, const Variant& ObsInicial,
                     const Variant& DataFinal, const Variant& ObsFinal);
// A period gone with its link: its cancellation and its own row.
void ExcluirVigencia(SqlConnection& Conexao, int Vigencia_Id);
