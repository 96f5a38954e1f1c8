/*
 * Guards and bulk writes for the sections of a pole and for monthly goals with their daily goals.
 * The writing functions open a transaction, check the stored rows with locking reads, write, and
 * commit last, so a check that raises leaves before the commit. VerificarMetaPendente opens none
 * and relies on the caller's transaction, as GerarDiasMeta does when it calls it first.
 * VerificarPendenciasMeta touches no table: it only looks through the rows already loaded in a
 * data set.
 */
#include "EstruturaComercial.h"

#include "DataSet.h"
#include "Field.h"
#include "KyAuditoriaLote.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SecoesLote.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

#include <QDate>

namespace estruturaComercial {

const QString SMsgDuplicacao = QStringLiteral("Duplicação de %1.");
const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SMsgConfirmado = QStringLiteral("Este registro já foi confirmado.");
const QString SMsgValorInvalido = QStringLiteral("Valor inválido no campo %1 para o dia %2.");

// The pole's section list for the one engine that adds a selection of sections to a list.
const TListaSecoes& ListaSecoesPolo()
{
    // Built on the first call and shared by later ones, so the reference returned stays valid
    // after the function ends.
    static const TListaSecoes lista{QStringLiteral("PoloSeccionamento"),
                                    QStringLiteral("Polo_Id"),
                                    QStringLiteral("Polo"),
                                    {QStringLiteral("Polo_Id"), QStringLiteral("Seccionamento_Id")}};
    return lista;
}

} // namespace estruturaComercial

QString MsgSeccionamentoDuplicado()
{
    return estruturaComercial::SMsgDuplicacao.arg(QStringLiteral("Seccionamento neste ou em outro Polo"));
}

void VerificarPoloSeccionamento(SqlConnection& Conexao, const Variant& Id, int Seccionamento_Id)
{
    // The locking read also holds the section's place in the index, so that two workstations
    // cannot both add it.
    SqlTransaction tx(Conexao);
    // The null-safe <=> matters for a new row: against a null Id it is false for each stored row,
    // so NOT keeps them all and any use of the section is found. With a plain = the test would be
    // null and nothing would be found. For a row being changed, only that row is left out.
    const Variant outra = KyScalar(
        Conexao, QStringLiteral(R"(
        SELECT Id FROM PoloSeccionamento
         WHERE Seccionamento_Id = :Seccionamento_Id
           AND NOT (Id <=> :Id)
         LIMIT 1
           FOR UPDATE)"),
        {{"Seccionamento_Id", Seccionamento_Id}, {"Id", Id.isNullOrUnassigned() ? Variant::null() : Id, ftInteger}});
    if (!outra.isNullOrUnassigned())
        RaiseError(MsgSeccionamentoDuplicado());
    tx.commit();
}

int AdicionarSeccionamentosPolo(SqlConnection& Conexao, int Polo_Id, int UF_Id,
                                const std::function<void(int, int)>& Progresso)
{
    using namespace estruturaComercial;
    const TFiltroSeccionamentos estado = TFiltroSeccionamentos::DaUF(UF_Id);
    SqlBinds binds;
    const QString condicao = CondicaoSeccionamentos(estado, binds);
    // The condition's own values go to both queries, while Polo_Id is named only in the second, so
    // it is added to a copy.
    SqlBinds bindsPolo = binds;
    bindsPolo.push_back({"Polo_Id", Polo_Id});
    SqlTransaction tx(Conexao);
    // Locks the pole's row first, so that two runs on the same pole take turns; the result itself
    // is not used.
    KyExecSQL(Conexao, QStringLiteral("SELECT Id FROM Polo WHERE Id = :Polo_Id FOR UPDATE"), {{"Polo_Id", Polo_Id}});
    if (KyScalar(Conexao, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(OrigemSeccionamentos(), condicao),
                 binds)
            .toInt()
        == 0)
        RaiseError(SMsgNenhumRegistro);
    // A section of the state in another pole stops it all; the locking read keeps the rows it
    // reads, and the places of those it looked for, until the end.
    const Variant emOutroPolo = KyScalar(Conexao,
                                         QStringLiteral(R"(
        SELECT PoloSeccionamento.Id
          FROM %1
          JOIN PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id
         WHERE %2
           AND PoloSeccionamento.Polo_Id <> :Polo_Id
         LIMIT 1
           FOR UPDATE)")
                                             .arg(OrigemSeccionamentos(), condicao),
                                         bindsPolo);
    if (!emOutroPolo.isNullOrUnassigned())
        RaiseError(MsgSeccionamentoDuplicado());
    // Reached only when the state has sections and none of them is in another pole. An exception
    // from Progresso passes through here and skips the commit.
    const TResultadoSecoes r = AdicionarSecoes(Conexao, ListaSecoesPolo(), Polo_Id, estado, Progresso);
    tx.commit();
    return r.Incluidas;
}

void VerificarMetaPendente(SqlConnection& Conexao, int Meta_Id)
{
    if (Meta_Id <= 0)
        return;
    // The row lock lasts until the transaction ends, so the answer stays true for the caller's
    // write only if both share one transaction. A missing goal or a null Confirmado counts as
    // pending.
    const Variant confirmado =
        KyScalar(Conexao, QStringLiteral("SELECT Confirmado FROM Meta WHERE Id = :Id FOR UPDATE"), {{"Id", Meta_Id}});
    if (!confirmado.isNullOrUnassigned() && confirmado.toInt() != 0)
        RaiseError(estruturaComercial::SMsgConfirmado);
}

int DiasDoMes(int Ano, int Mes)
{
    // QDate gives 29 for February 2024, and 0 when the year and month make no valid date.
    return QDate(Ano, Mes, 1).daysInMonth();
}

int GerarDiasMeta(SqlConnection& Conexao, int Meta_Id, const Variant& DataHoraRegistro)
{
    SqlTransaction tx(Conexao);
    // Taken first, the lock on the goal is held while its days are looked for and inserted, so two
    // runs on one goal take turns and the goal cannot be confirmed in between.
    VerificarMetaPendente(Conexao, Meta_Id);
    auto meta = KyOpenQuery(Conexao,
                            QStringLiteral("SELECT Ano, Mes, EXISTS(SELECT * FROM MetaDiaria WHERE Meta_Id = Meta.Id)"
                                           " AS TemDias FROM Meta WHERE Id = :Id"),
                            {{"Id", Meta_Id}});
    // An id that is not stored passes the check above without an error and is caught here.
    if (meta->IsEmpty())
        RaiseError(estruturaComercial::SMsgNenhumRegistro);
    // Only a goal without days goes on. The audit below selects all the days of the goal as
    // inclusions, which is right just because all of them then come from this insert.
    if (meta->FieldByName("TemDias").AsInteger() != 0)
        return 0;
    const int mes = meta->FieldByName("Mes").AsInteger();
    // For a month out of range DiasDoMes would give 0, yet the recursion below would still yield
    // day 1, since its first row has no condition.
    if (mes < 1 || mes > 12)
        RaiseError(QStringLiteral("Mês inválido: %1").arg(mes));
    const int dias = DiasDoMes(meta->FieldByName("Ano").AsInteger(), mes);
    meta.reset();
    // The recursion starts at 1 and adds one while Dia < :Dias, so 30 gives the rows 1 to 30. The
    // statement's row count is the number of days created.
    const int criados =
        int(KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO MetaDiaria (Meta_Id, Dia, Total, DataHoraRegistro)
        SELECT :Meta_Id, Dias.Dia, 0, :DataHoraRegistro
          FROM (WITH RECURSIVE Dia (Dia) AS (SELECT 1 UNION ALL SELECT Dia + 1 FROM Dia WHERE Dia < :Dias)
                SELECT Dia FROM Dia) AS Dias
         ORDER BY Dias.Dia)"),
                      {{"Meta_Id", Meta_Id}, {"DataHoraRegistro", DataHoraRegistro, ftDateTime}, {"Dias", dias}}));
    // The audit rows a post of each day would have written.
    KyAuditarAtributosEmLote(
        Conexao, QStringLiteral("Inclusao"), QStringLiteral("MetaDiaria"),
        {{QStringLiteral("Meta_Id"), ftInteger},
         {QStringLiteral("Dia"), ftInteger},
         {QStringLiteral("Total"), ftFloat}},
        QStringLiteral("SELECT Id AS Chave, CAST(Meta_Id AS CHAR) AS Valor1, CAST(Dia AS CHAR) AS Valor2,"
                       " '0' AS Valor3 FROM MetaDiaria WHERE Meta_Id = :Meta_Id"),
        {{"Meta_Id", Meta_Id}});
    // The days and their audit rows are committed together.
    tx.commit();
    return criados;
}

void VerificarPendenciasMeta(DataSet& Diarias)
{
    if (!Diarias.Active() || Diarias.IsEmpty())
        return;
    Field& dia = Diarias.FieldByName(QStringLiteral("Dia"));
    Field& total = Diarias.FieldByName(QStringLiteral("Total"));
    for (int i = 0; i < Diarias.RecordCount(); ++i) {
        const Variant valor = Diarias.ViewValue(i, total);
        // Written as "not greater than zero", so zero and negative totals fail alike; a null total
        // is tested first, before the conversion.
        if (valor.isNullOrUnassigned() || !(valor.toCurrency() > Currency())) {
            const QString diaTexto = Diarias.ViewValue(i, dia).toString();
            // Rows are counted from 0 here but record numbers from 1, so i = 4 moves to record 5.
            // The current row changes only on a failure, to show the user the day at fault.
            Diarias.setRecNo(i + 1);
            RaiseError(estruturaComercial::SMsgValorInvalido.arg(total.DisplayLabel(), diaTexto));
        }
    }
}
