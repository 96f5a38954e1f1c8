/*
 * Reads and changes the state of one connection of trips: its confirmed flag, its situation
 * history and the stretches that hang from it. The functions that write open a transaction, lock
 * the HorarioConexao row, check what they read and only then write and commit, so a failed check
 * raises before anything is changed. The current situation is no column of that row but an SQL
 * expression from conexaosql, placed in statements that select from HorarioConexao. The two
 * Verificar checks open no transaction of their own and count on the caller's.
 */
#include "ConexoesHorario.h"

#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uConexaoSql.h"

QString SituacaoAtualConexao(SqlConnection& Conexao, int HorarioConexao_Id)
{
    return KyScalar(Conexao,
                    QStringLiteral("SELECT %1 FROM HorarioConexao WHERE HorarioConexao.Id = :Id")
                        .arg(conexaosql::SituacaoAtual()),
                    {{"Id", HorarioConexao_Id}})
        .toString();
}

void IncluirSituacaoConexao(SqlConnection& Conexao, int HorarioConexao_Id, const QString& Situacao, const QString& Obs,
                            int Usuario_Id)
{
    SqlTransaction tx(Conexao);
    // One statement takes the row's lock and reads the situation to compare. Without history the
    // text is empty, so any non-empty situation passes; with "Normal" current, "NORMAL" compares
    // equal and raises before the INSERT.
    const Variant atual =
        KyScalar(Conexao,
                 QStringLiteral("SELECT %1 FROM HorarioConexao WHERE HorarioConexao.Id = :Id FOR UPDATE")
                     .arg(conexaosql::SituacaoAtual()),
                 {{"Id", HorarioConexao_Id}});
    if (atual.toString().compare(Situacao, Qt::CaseInsensitive) == 0)
        RaiseError(QStringLiteral("Esta situação já está ativa."));
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                             " HoraRegistro, Usuario_Id) VALUES (:Conexao, :Situacao, :Obs, CURRENT_DATE,"
                             " CURRENT_TIME, :Usuario)"),
              {{"Conexao", HorarioConexao_Id}, {"Situacao", Situacao}, {"Obs", Obs}, {"Usuario", Usuario_Id}});
    tx.commit();
}

namespace {

// The connection's row under lock, with its confirmation; "Nenhum registro encontrado." without it.
int ConfirmadoBloqueado(SqlConnection& Conexao, int HorarioConexao_Id)
{
    // The lock lasts only until the transaction ends, so the callers open theirs before calling
    // this. A missing row and a null Confirmado both read as null and raise the same message.
    const Variant v =
        KyScalar(Conexao, QStringLiteral("SELECT Confirmado FROM HorarioConexao WHERE Id = :Id FOR UPDATE"),
                 {{"Id", HorarioConexao_Id}});
    if (v.isNullOrUnassigned())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    return v.toInt();
}

// The other confirmed connections that are not cancelled, with their stretches on this one's trips.
const char* const SOutrasConexoes = "FROM HorarioConexaoTrecho AS Outro"
                                    " JOIN HorarioConexao ON HorarioConexao.Id = Outro.HorarioConexao_Id"
                                    " WHERE HorarioConexao.Id <> :Id AND HorarioConexao.Confirmado = 1"
                                    " AND NOT IFNULL(%1 = 'Cancelada', 0)"
                                    " AND Outro.Viagem_Id IN (SELECT Este.Viagem_Id FROM HorarioConexaoTrecho AS Este"
                                    " WHERE Este.HorarioConexao_Id = :Id AND Este.Viagem_Id IS NOT NULL)";

} // namespace

// The stretches are counted as they now stand (a share lock), also inside a transaction that read
// them before: a stretch removed by the workstation that held the connection is not counted.
void VerificarTrechosConexao(SqlConnection& Conexao, int HorarioConexao_Id)
{
    // COUNT(Viagem_Id) skips stretches whose trip is null: three stretches with one null count 2
    // and pass, a single trip counts 1 and raises. Two stretches on the same trip count as 2.
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT COUNT(Viagem_Id) FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = :Id"
                                " LOCK IN SHARE MODE"),
                 {{"Id", HorarioConexao_Id}})
            .toInt()
        <= 1)
        RaiseError(QStringLiteral("Este registro não possui um conjunto de trecho válido para conexão."));
}

bool ExisteViagemEmOutraConexao(SqlConnection& Conexao, int HorarioConexao_Id)
{
    // One shared trip is enough here. A connection without history compares as null with
    // 'Cancelada', which IFNULL turns into 0, so it counts as not cancelled.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT EXISTS(SELECT 1 %1)")
                        .arg(QString::fromLatin1(SOutrasConexoes).arg(conexaosql::SituacaoAtual())),
                    {{"Id", HorarioConexao_Id}})
               .toInt()
           == 1;
}

void VerificarDuplicacaoConexao(SqlConnection& Conexao, int HorarioConexao_Id)
{
    const int trechos =
        KyScalar(Conexao,
                 QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = :Id"
                                " LOCK IN SHARE MODE"),
                 {{"Id", HorarioConexao_Id}})
            .toInt();
    // Each group counts another connection's stretches that fall on this one's trips. If this one
    // rides trips 10 and 20, trechos is 2: a connection on 10 and 20 counts 2 and is reported, one
    // on 10 and 30 counts 1 and is not, and one on 10, 20 and 30 counts 2 and is reported too. The
    // lowest id found goes into the message.
    const Variant outra =
        KyScalar(Conexao,
                 QStringLiteral("SELECT HorarioConexao.Id %1 GROUP BY HorarioConexao.Id HAVING COUNT(*) = :Trechos"
                                " ORDER BY HorarioConexao.Id LIMIT 1")
                     .arg(QString::fromLatin1(SOutrasConexoes).arg(conexaosql::SituacaoAtual())),
                 {{"Id", HorarioConexao_Id}, {"Trechos", trechos}});
    if (outra.isNullOrUnassigned())
        return;
    const TDateTime saida = KyScalar(Conexao, QStringLiteral("SELECT DataSaida FROM HorarioConexao WHERE Id = :Id"),
                                     {{"Id", HorarioConexao_Id}})
                                .toDateTime();
    RaiseErrorFmt(QStringLiteral("Duplicação de %s."),
                  {QStringLiteral("conexão de horários.\r\rJá existe uma conexão de horários \"ID %1\" com as mesmas\r"
                                  "viagens para esta data de saída \"%2\"")
                       .arg(outra.toInt())
                       .arg(saida.isZero() ? QString() : DateToStr(saida))});
}

void ConfirmarConexao(SqlConnection& Conexao, int HorarioConexao_Id, bool VerificarDuplicacao)
{
    SqlTransaction tx(Conexao);
    if (ConfirmadoBloqueado(Conexao, HorarioConexao_Id) != 0)
        RaiseError(QStringLiteral("Este registro já foi confirmado."));
    // The counted stretches stay under the share lock until the transaction ends, so none of them
    // can be removed between this count and the UPDATE.
    VerificarTrechosConexao(Conexao, HorarioConexao_Id);
    if (VerificarDuplicacao)
        VerificarDuplicacaoConexao(Conexao, HorarioConexao_Id);
    KyExecSQL(Conexao, QStringLiteral("UPDATE HorarioConexao SET Confirmado = 1 WHERE Id = :Id"),
              {{"Id", HorarioConexao_Id}});
    tx.commit();
}

void VoltarPendenteConexao(SqlConnection& Conexao, int HorarioConexao_Id)
{
    SqlTransaction tx(Conexao);
    // Any value but 0 passes as confirmed. Only the flag is reset; situations and stretches stay.
    if (ConfirmadoBloqueado(Conexao, HorarioConexao_Id) == 0)
        RaiseError(QStringLiteral("Este registro não foi confirmado."));
    KyExecSQL(Conexao, QStringLiteral("UPDATE HorarioConexao SET Confirmado = 0 WHERE Id = :Id"),
              {{"Id", HorarioConexao_Id}});
    tx.commit();
}

void ExcluirDependentesConexao(SqlConnection& Conexao, int HorarioConexao_Id)
{
    SqlTransaction tx(Conexao);
    if (ConfirmadoBloqueado(Conexao, HorarioConexao_Id) != 0)
        RaiseError(QStringLiteral("Este registro já foi confirmado."));
    // The connection's own row is left to the caller, who needs a transaction around this call and
    // that delete to keep the lock between them.
    for (const char* sql : {"DELETE FROM HorarioConexaoSituacao WHERE HorarioConexao_Id = :Id",
                            "DELETE FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = :Id"})
        KyExecSQL(Conexao, QLatin1String(sql), {{"Id", HorarioConexao_Id}});
    tx.commit();
}
