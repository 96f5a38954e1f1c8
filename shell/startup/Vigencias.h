#pragma once

// The shared validity periods (Vigencia, with its cancellation in VigenciaCancel) as the
// registries hang them on their own rows through a link table (PessoaPasseVigencia,
// SistemaIntegradoVigencia, ...): the period's own row written in the link's transaction, and the
// rule that the periods of one owner row never share a day unless one of them is cancelled. And
// the shared weekly frequencies (Frequencia), which a link row of its registry owns.

#include "Variant.h"

#include <QString>

#include <array>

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

// A link table of periods whose overlap test spans another owner, reached through joins: the
// periods of every frequency of a schedule, or of every sale-date frequency of a discount rule.
struct TMembroVigencia {
    // The link table and its column naming the row the period belongs to.
    const char* Tabela;
    const char* ColunaDono;
    // The owner of the overlap test: the table whose row is locked while a period is checked and
    // written, the joins from the link (alias Ligacao) to it and its id column there.
    const char* TabelaSobreposicao;
    const char* JuncaoSobreposicao;
    const char* ColunaSobreposicao;
    // Proposes "Primeira vigência" as the first period's reason.
    bool PrimeiraVigencia;
    // Refuses an end before the start and drops a reason without its date.
    bool VerificarPeriodo;
    // The owner's cache hook runs after a write of a confirmed owner, and after a cancel.
    bool InvalidarCache;
    bool InvalidarCacheAoCancelar;
    // The periods carry no reasons on screen, and show their cancellation date.
    bool SemMotivos = false;
};

// Another period of the owner, not cancelled and not the link row Ligacao_Id (null for a new
// one), shares a day with this one (a missing start counting as 0001-01-01, a missing end as
// 9999-12-31, the ends included). One statement on the server.
bool VigenciaSobreposta(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id, const Variant& Ligacao_Id,
                        const Variant& DataInicial, const Variant& DataFinal);
// Locks the owner's row and refuses an overlapping period, in the caller's transaction when one
// is open.
void VerificarVigenciaSobreposta(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id,
                                 const Variant& Ligacao_Id, const Variant& DataInicial, const Variant& DataFinal);
// Every period of one link owner (Dono_Id in the member's owner column) deleted with its
// cancellation and its link rows, in the caller's transaction when one is open.
void ExcluirVigenciasDono(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id);

// A weekly frequency: the flags Sunday to Saturday and the holiday rule ("Incluir", "Excluir" or
// "Ignorar", in any case).
struct TRegraFrequencia {
    std::array<int, 7> Dias = {};
    QString Feriado;
};
// The columns of the weekdays in Frequencia, Sunday first.
extern const char* const kDiasFrequencia[7];
// "Frequência inválida." without a weekday unless the holiday rule is "Incluir".
void VerificarRegraFrequencia(const TRegraFrequencia& Regra);
// The shared frequency's own row: a new one (its id returned), its changes, or gone.
int InserirFrequencia(SqlConnection& Conexao, const TRegraFrequencia& Regra);
void AlterarFrequencia(SqlConnection& Conexao, int Frequencia_Id, const TRegraFrequencia& Regra);
void ExcluirFrequencia(SqlConnection& Conexao, int Frequencia_Id);
