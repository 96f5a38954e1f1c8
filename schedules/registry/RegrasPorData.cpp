/*
 * Answers from the database whether a rule by date is duplicated or has periods, and names the
 * tables that link the two.
 */
#include "RegrasPorData.h"

#include "Formats.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "Vigencias.h"

QString MsgRegraPorDataDuplicada()
{
    return Format(QStringLiteral("Duplicação de %s."),
                  {QStringLiteral("regra para este tipo.\rLocalize-a e verifique suas vigências")});
}

// The null-safe <=> matters for a new rule: comparing a stored Id with null gives 0, NOT makes it
// 1, and every rule of that type and region counts. A plain = would give null and find no
// duplicate. For a saved rule, its own row is left out.
bool RegraPorDataDuplicada(SqlConnection& Conexao, const Variant& Id, int Tipo, int TipoBloqueio)
{
    return KyScalar(
               Conexao,
               QStringLiteral("SELECT EXISTS(SELECT * FROM RegrasPorData WHERE Tipo = :Tipo"
                              " AND TipoBloqueio = :TipoBloqueio AND NOT (Id <=> :Id))"),
               {{"Tipo", Tipo}, {"TipoBloqueio", TipoBloqueio}, {"Id", Id.isNullOrUnassigned() ? Variant::null() : Id}})
               .toInt()
           != 0;
}

const TLigacaoVigencia& LigacaoVigenciaRegrasPorData()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const TLigacaoVigencia ligacao{QStringLiteral("RegrasPorDataVigencia"), QStringLiteral("RegrasPorData_Id"),
                                          QStringLiteral("RegrasPorData")};
    return ligacao;
}

bool RegraPorDataTemVigencia(SqlConnection& Conexao, int RegrasPorData_Id)
{
    return KyScalar(Conexao,
                    QStringLiteral("SELECT EXISTS(SELECT * FROM RegrasPorDataVigencia"
                                   " WHERE RegrasPorData_Id = :RegrasPorData_Id)"),
                    {{"RegrasPorData_Id", RegrasPorData_Id}})
               .toInt()
           != 0;
}
