/*
 * Guards the LinhaRecurso rows against two states: a resource sold as its own journey, and two
 * resources of one line with the same or mirrored sections. VerificarRecurso tests values about to
 * be written, while the two bulk setters pass a column and a value to alterarRecursos, which tests
 * the stored rows. The mirror rule therefore stands twice, in SqlMesmoRecurso and in the query of
 * VerificarRecurso, and a change to one needs the same change in the other. Both paths lock the
 * Linha rows before they read any resource, and the lock protects a later write only while its
 * transaction stays open.
 */
#include "LinhaRecursos.h"

#include "Exception.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "LinhaItinerarios.h"
#include "SqlTransaction.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString SRecursoInvalido = QStringLiteral("Itinerários inválidos para recurso.");
const QString SRecursoDuplicado = QStringLiteral("Registro duplicado.");

// Resources per statement.
constexpr std::size_t BlocoRecursos = 500;

// Another resource of the same line with the same sections, or with them swapped pairwise; Outro
// and Este are the aliases of the two rows.
const char* const SqlMesmoRecurso = R"(
       Outro.Linha_Id = Este.Linha_Id AND Outro.Id <> Este.Id
   AND ((Outro.Seccionamento_Id_Origem = Este.Seccionamento_Id_Origem
         AND Outro.Seccionamento_Id_Destino = Este.Seccionamento_Id_Destino
         AND Outro.Seccionamento_Id_Embarque = Este.Seccionamento_Id_Embarque
         AND Outro.Seccionamento_Id_Desembarque = Este.Seccionamento_Id_Desembarque)
     OR (Outro.Seccionamento_Id_Origem = Este.Seccionamento_Id_Destino
         AND Outro.Seccionamento_Id_Destino = Este.Seccionamento_Id_Origem
         AND Outro.Seccionamento_Id_Embarque = Este.Seccionamento_Id_Desembarque
         AND Outro.Seccionamento_Id_Desembarque = Este.Seccionamento_Id_Embarque)))";

// The change of one column of many resources: the lines locked, every row checked, the audit rows
// of the rows that change, one UPDATE per block.
int alterarRecursos(SqlConnection& c, std::vector<int> ids, const char* coluna, TFieldType tipo, const Variant& valor)
{
    // The list arrives by value, so sorting leaves the caller's vector as it was. With duplicates
    // gone, each resource falls in one block only; an empty list skips the loop and returns 0.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    SqlTransaction tx(c);
    int alterados = 0;
    const QString col = QString::fromLatin1(coluna);
    // 1200 ids make blocks of 500, 500 and 200 under one transaction, so a failure in the third
    // also undoes the first two.
    for (std::size_t de = 0; de < ids.size(); de += BlocoRecursos) {
        const QString lista = ListaIdsSql(ids, de, std::min(ids.size(), de + BlocoRecursos));
        // The count is thrown away: the aggregate is there to read every matching line in one
        // statement, and FOR UPDATE holds their locks until the transaction ends.
        KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM Linha WHERE Id IN (SELECT Linha_Id FROM LinhaRecurso"
                                   " WHERE Id IN (%1)) FOR UPDATE")
                        .arg(lista));
        // The bulk change does not touch the sections, so a row that fails here was already stored
        // that way and stops the whole change.
        if (KyScalar(c, QStringLiteral("SELECT EXISTS(SELECT 1 FROM LinhaRecurso WHERE Id IN (%1)"
                                       " AND Seccionamento_Id_Origem = Seccionamento_Id_Embarque"
                                       " AND Seccionamento_Id_Destino = Seccionamento_Id_Desembarque)")
                            .arg(lista))
                .toInt()
            != 0)
            throw Exception(SRecursoInvalido);
        // Only Este is limited to the given ids. Outro ranges over the whole line, so a duplicate
        // outside the list is found too.
        if (KyScalar(c,
                     QStringLiteral("SELECT EXISTS(SELECT 1 FROM LinhaRecurso AS Este JOIN LinhaRecurso AS Outro ON ")
                         + QString::fromLatin1(SqlMesmoRecurso) + QStringLiteral(" WHERE Este.Id IN (%1))").arg(lista))
                .toInt()
            != 0)
            throw Exception(SRecursoDuplicado);
        // The null-safe <=> makes a NULL column count as different from the new value; with a
        // plain <> such a row would be skipped. The column name comes from the literals of the two
        // setters, the value is bound.
        const QString muda = QStringLiteral("Id IN (%1) AND NOT (%2 <=> :Valor)").arg(lista, col);
        // Must run before the UPDATE: both use the same condition, and once the value is written
        // no row would match it.
        KyAuditarAlteracaoEmLote(c, QStringLiteral("LinhaRecurso"), col, tipo, valor.toString(),
                                 QStringLiteral("SELECT Id AS Chave FROM LinhaRecurso WHERE ") + muda,
                                 {{"Valor", valor}});
        alterados += int(KyExecSQL(c, QStringLiteral("UPDATE LinhaRecurso SET %1 = :Valor WHERE ").arg(col) + muda,
                                   {{"Valor", valor}}));
    }
    tx.commit();
    return alterados;
}

} // namespace

void VerificarRecurso(SqlConnection& Conexao, const TRecursoLinha& Recurso)
{
    // Both ends must match to be refused: origin 10, destination 20, boarding 10, alighting 20
    // raises, but boarding at 12 passes.
    if (Recurso.Origem_Id == Recurso.Embarque_Id && Recurso.Destino_Id == Recurso.Desembarque_Id)
        throw Exception(SRecursoInvalido);
    SqlTransaction tx(Conexao);
    // A second check on the same line waits here until the first transaction ends. To cover the
    // write as well, the caller has to open the transaction before calling.
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM Linha WHERE Id = :Linha_Id FOR UPDATE"),
             {{"Linha_Id", Recurso.Linha_Id}});
    // The Id test keeps an edited resource from colliding with itself. Origin 10, destination 20,
    // boarding 12, alighting 18 collides with a stored 20, 10, 18, 12.
    const Variant existe = KyScalar(Conexao, QStringLiteral(R"(
        SELECT EXISTS(SELECT * FROM LinhaRecurso
                       WHERE LinhaRecurso.Id <> :LinhaRecurso_Id
                         AND LinhaRecurso.Linha_Id = :Linha_Id
                         AND ((LinhaRecurso.Seccionamento_Id_Origem = :Origem_Id
                               AND LinhaRecurso.Seccionamento_Id_Destino = :Destino_Id
                               AND LinhaRecurso.Seccionamento_Id_Embarque = :Embarque_Id
                               AND LinhaRecurso.Seccionamento_Id_Desembarque = :Desembarque_Id)
                           OR (LinhaRecurso.Seccionamento_Id_Origem = :Destino_Id
                               AND LinhaRecurso.Seccionamento_Id_Destino = :Origem_Id
                               AND LinhaRecurso.Seccionamento_Id_Embarque = :Desembarque_Id
                               AND LinhaRecurso.Seccionamento_Id_Desembarque = :Embarque_Id))))"),
                                    {{"LinhaRecurso_Id", Recurso.Id},
                                     {"Linha_Id", Recurso.Linha_Id},
                                     {"Origem_Id", Recurso.Origem_Id},
                                     {"Destino_Id", Recurso.Destino_Id},
                                     {"Embarque_Id", Recurso.Embarque_Id},
                                     {"Desembarque_Id", Recurso.Desembarque_Id}});
    if (existe.toInt() != 0)
        throw Exception(SRecursoDuplicado);
    tx.commit();
}

int AlterarAtivoRecursos(SqlConnection& Conexao, const std::vector<int>& Recursos, bool Ativo)
{
    return alterarRecursos(Conexao, Recursos, "Ativo", ftInteger, Variant(Ativo ? 1 : 0));
}

int AlterarTipoTarifaRecursos(SqlConnection& Conexao, const std::vector<int>& Recursos, const QString& TipoTarifa)
{
    // The comparison is exact in case and accent, so "cheia" raises, and it does so before any
    // lock is taken, even for an empty list.
    if (TipoTarifa != QStringLiteral("Cheia") && TipoTarifa != QStringLiteral("Líquida"))
        throw Exception(QStringLiteral("Valor inválido no campo 'Tipo de tarifa'"));
    return alterarRecursos(Conexao, Recursos, "TipoTarifa", ftString, Variant(TipoTarifa));
}
