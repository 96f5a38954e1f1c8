#pragma once

// The discount rules without a screen: their row of the rule life cycle, the checks of a rule and
// of its scope lists that read the stored rows, the schedule, trip and connection a list row names,
// and the clone. The checks that guard a write run in that write's transaction, after the rule's
// row is locked by the life cycle's freeze.

#include "CicloRegra.h"
#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Field;
class SqlConnection;
class TKyZDataSet;

// The discount registry's points of variation.
const TVariacaoRegra& VariacaoDesconto();

// "Valor inválido no campo '%s'"
extern const QString SMsgDescontoValorInvalido;

// A percentage as a rule keeps it: refused outside 0 to 100 as typed ("Valor inválido no campo '%s'"
// naming Rotulo, on the field), then cut (not rounded) to 3 decimals and written back.
void VerificarPercentualDesconto(Field& Percentual, const QString& Rotulo);
Currency TruncarPercentualDesconto(Currency Valor);

// The schedule and the trip a list row names, with their descriptions; none when the values match
// none (or one of them is missing).
struct TItemDesconto {
    int Id = 0;
    QString Descricao;
};
std::optional<TItemDesconto> ResolverHorarioDesconto(SqlConnection& Conexao, const QString& Linha_Codigo,
                                                     const Variant& HoraSaida, const QString& Sentido);
// A list row's typed line code, zero-filled to five digits and refused when no line has it; an
// empty text clears it. Resolver then refreshes what the row derives from the line.
void DefinirLinhaCodigoLista(SqlConnection& Conexao, Field& Sender, const QString& Text,
                             const std::function<void()>& Resolver);
// The schedule of a list row (its Linha_Codigo, Horario_HoraSaida and Horario_Sentido) written into
// its Horario_Id and Horario_Descricao, both cleared when none matches.
void ResolverHorarioLista(TKyZDataSet& ds);
std::optional<TItemDesconto> ResolverViagemDesconto(SqlConnection& Conexao, const QString& Linha_Codigo,
                                                    const QString& Sentido, const Variant& DataSaida,
                                                    const Variant& HoraSaida);
// A main and confirmed connection schedule by its id, described by its first and last sections
// ("Horário de conexão inválido." otherwise).
TItemDesconto ConexaoMatrizDesconto(SqlConnection& Conexao, int HorarioConexao_Id);
// The description of a connection a list row names, as the list's query reads it.
QString SqlDescricaoConexao(const QString& ColunaConexao);

// A pending copy of the rule with its lines, categories, schedules, trips and stretches, described
// "COPIA DA REGRA " and the source id, with one situation row; all or nothing. The new rule's id.
int ClonarDesconto(SqlConnection& Conexao, int Desconto_Id, int Usuario_Id);
