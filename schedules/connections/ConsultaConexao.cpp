#include "ConsultaConexao.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uConexaoSql.h"

#include <algorithm>

namespace consultaConexao {

QString SqlConexoes()
{
    using namespace conexaosql;
    return QStringLiteral("SELECT * FROM (SELECT HorarioConexao.Id, %1 AS Linha, %2 AS Descricao, %3 AS Horario,"
                          " %4 AS DataSaida, %5 AS HoraSaida, HorarioConexao.Matriz,"
                          " HorarioConexao.HorarioConexao_Id_Matriz, HorarioConexao.Confirmado, %6 AS Situacao"
                          " FROM HorarioConexao")
        .arg(PrimeiroTrecho(QStringLiteral("Linha.Codigo")), Trecho(),
             PrimeiroTrecho(QStringLiteral("Horario.HoraSaida")), PrimeiroTrecho(QStringLiteral("Viagem.DataSaida")),
             PrimeiroTrecho(QStringLiteral("Viagem.HoraSaida")), SituacaoAtual());
}

const char* const SqlOrdem = " ORDER BY DataSaida, HoraSaida, Id";

Variant Texto(const QString& t)
{
    return t.isEmpty() ? Variant::null() : Variant(t);
}

Variant Sinal(int v)
{
    return v < 0 ? Variant::null() : Variant(v);
}

// The ids ascending, each once.
QList<int> Unicas(QList<int> Ids)
{
    std::sort(Ids.begin(), Ids.end());
    Ids.erase(std::unique(Ids.begin(), Ids.end()), Ids.end());
    return Ids;
}

// The ids written as integer literals, ascending and each once: a list of numbers cannot carry
// SQL, and a thousand of them are not a thousand parameters. Empty matches nothing.
QString Lista(const QList<int>& Ids)
{
    if (Ids.isEmpty())
        return QStringLiteral("NULL");
    QStringList r;
    r.reserve(Ids.size());
    for (int id : Unicas(Ids))
        r << QString::number(id);
    return r.join(u',');
}

// The given connections that pass the condition, locked until the transaction ends in order of
// id, so that two consoles over the same rows wait for each other instead of deadlocking; the
// second column is the expression given, when one is. The primary key alone is read (scanned,
// ranged, or joined from the sorted list of ids), each in its order: a covering key of the
// departure date serves the same statement, in the order of the dates.
std::unique_ptr<TKyZReadOnlyQuery> Travar(SqlConnection& Conexao, const QList<int>& Ids, const QString& Condicao,
                                          const QString& Coluna = QStringLiteral("NULL"))
{
    return KyOpenQuery(Conexao, QStringLiteral("SELECT HorarioConexao.Id, %1 FROM HorarioConexao FORCE INDEX (PRIMARY)"
                                               " WHERE HorarioConexao.Id IN (%2) AND %3 ORDER BY HorarioConexao.Id"
                                               " FOR UPDATE")
                                    .arg(Coluna, Lista(Ids), Condicao));
}

QList<int> Ids(TKyZReadOnlyQuery& q)
{
    QList<int> r;
    for (q.First(); !q.Eof(); q.Next())
        r << q.FieldAt(0).AsInteger();
    return r;
}

std::int64_t Executar(SqlConnection& Conexao, const QString& Inicio, const QList<int>& Ids,
                      const QString& Fim = QString(), const SqlBinds& binds = {})
{
    return KyExecSQL(Conexao, Inicio + Lista(Ids) + QLatin1Char(')') + Fim, binds);
}

// A connection of two stretch trips or more, counted from the stretches' key under a share lock,
// so that they are read as they now stand in any isolation, never from an earlier snapshot.
const char* const SDoisTrechos = "(SELECT COUNT(HorarioConexaoTrecho.Viagem_Id) FROM HorarioConexaoTrecho"
                                 " WHERE HorarioConexaoTrecho.HorarioConexao_Id = HorarioConexao.Id"
                                 " LOCK IN SHARE MODE) >= 2";

} // namespace consultaConexao

std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaConexoes(SqlConnection& Conexao, const TParametrosConsConexao& p)
{
    return KyOpenQuery(Conexao,
                       consultaConexao::SqlConexoes()
                           + QStringLiteral(" WHERE (:Matriz IS NULL OR"
                                            " HorarioConexao.Matriz = :Matriz) AND (:Matriz_Id IS NULL OR"
                                            " HorarioConexao.HorarioConexao_Id_Matriz = :Matriz_Id) AND"
                                            " (:Confirmada IS NULL OR HorarioConexao.Confirmado = :Confirmada)) c"
                                            " WHERE (:Linha IS NULL OR Linha = :Linha)"
                                            " AND (:Horario IS NULL OR Horario = :Horario)"
                                            " AND (:DataInicial IS NULL OR DataSaida >= :DataInicial)"
                                            " AND (:DataFinal IS NULL OR DataSaida <= :DataFinal)")
                           + QString::fromLatin1(consultaConexao::SqlOrdem),
                       {{"Linha", consultaConexao::Texto(p.Linha_Codigo)},
                        {"Horario", p.ComHorario ? Variant(p.Horario.timePart()) : Variant::null(), ftTime},
                        {"DataInicial", p.ComDataInicial ? Variant(p.DataInicial.datePart()) : Variant::null(), ftDate},
                        {"DataFinal", p.ComDataFinal ? Variant(p.DataFinal.datePart()) : Variant::null(), ftDate},
                        {"Matriz", consultaConexao::Sinal(p.Matriz)},
                        {"Confirmada", consultaConexao::Sinal(p.Confirmada)},
                        {"Matriz_Id", p.Matriz_Id > 0 ? Variant(p.Matriz_Id) : Variant::null()}});
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirConexoesPorId(SqlConnection& Conexao, const QList<int>& Ids)
{
    return KyOpenQuery(Conexao, consultaConexao::SqlConexoes() + QStringLiteral(" WHERE HorarioConexao.Id IN (")
                                    + consultaConexao::Lista(Ids) + QStringLiteral(")) c")
                                    + QString::fromLatin1(consultaConexao::SqlOrdem));
}

QList<int> ConfirmarConexoes(SqlConnection& Conexao, const QList<int>& Ids)
{
    const QList<int> marcadas = consultaConexao::Unicas(Ids);
    if (marcadas.isEmpty())
        return {};
    SqlTransaction tx(Conexao);
    SqlSavepoint ponto(Conexao, QStringLiteral("ConfirmarConexoes"));
    // Usually every marked connection is pending with its trips, and one statement confirms them
    // all: it locks each row in order of id before it counts that connection's stretches.
    if (consultaConexao::Executar(
            Conexao,
            QStringLiteral("UPDATE HorarioConexao FORCE INDEX (PRIMARY) SET Confirmado = 1"
                           " WHERE Id IN ("),
            marcadas, QStringLiteral(" AND Confirmado = 0 AND ") + QLatin1String(consultaConexao::SDoisTrechos))
        == marcadas.size()) {
        ponto.release();
        tx.commit();
        return marcadas;
    }
    // The statement does not tell which ones it left, so it is undone (its locks stay) and the ones
    // that qualify are locked and named first.
    ponto.rollback();
    auto q = consultaConexao::Travar(Conexao, marcadas,
                                     QStringLiteral("HorarioConexao.Confirmado = 0 AND ")
                                         + QLatin1String(consultaConexao::SDoisTrechos));
    const QList<int> ids = consultaConexao::Ids(*q);
    if (!ids.isEmpty())
        consultaConexao::Executar(Conexao, QStringLiteral("UPDATE HorarioConexao SET Confirmado = 1 WHERE Id IN ("),
                                  ids);
    ponto.release();
    tx.commit();
    return ids;
}

QList<int> VoltarConexoesPendentes(SqlConnection& Conexao, const QList<int>& Ids)
{
    SqlTransaction tx(Conexao);
    const QList<int> ids =
        consultaConexao::Ids(*consultaConexao::Travar(Conexao, Ids, QStringLiteral("HorarioConexao.Confirmado <> 0")));
    if (!ids.isEmpty())
        consultaConexao::Executar(Conexao, QStringLiteral("UPDATE HorarioConexao SET Confirmado = 0 WHERE Id IN ("),
                                  ids);
    tx.commit();
    return ids;
}

QList<int> ExcluirConexoes(SqlConnection& Conexao, const QList<int>& Ids)
{
    SqlTransaction tx(Conexao);
    const QList<int> ids =
        consultaConexao::Ids(*consultaConexao::Travar(Conexao, Ids, QStringLiteral("HorarioConexao.Confirmado = 0")));
    if (!ids.isEmpty()) {
        consultaConexao::Executar(
            Conexao, QStringLiteral("DELETE FROM HorarioConexaoSituacao WHERE HorarioConexao_Id IN ("), ids);
        consultaConexao::Executar(Conexao,
                                  QStringLiteral("DELETE FROM HorarioConexaoTrecho WHERE HorarioConexao_Id IN ("), ids);
        consultaConexao::Executar(Conexao, QStringLiteral("DELETE FROM HorarioConexao WHERE Id IN ("), ids);
    }
    tx.commit();
    return ids;
}

QList<int> IncluirSituacaoConexoes(SqlConnection& Conexao, const QList<int>& Ids, const QString& Situacao,
                                   const QString& Obs, int Usuario_Id)
{
    SqlTransaction tx(Conexao);
    // The lock and the current situations in one read.
    auto q = consultaConexao::Travar(Conexao, Ids, QStringLiteral("1 = 1"), conexaosql::SituacaoAtual());
    QList<int> ids;
    for (q->First(); !q->Eof(); q->Next()) {
        if (q->FieldAt(1).AsString().compare(Situacao, Qt::CaseInsensitive) == 0)
            RaiseError(QStringLiteral("Esta situação já está ativa."));
        ids << q->FieldAt(0).AsInteger();
    }
    if (!ids.isEmpty())
        consultaConexao::Executar(
            Conexao,
            QStringLiteral("INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                           " HoraRegistro, Usuario_Id) SELECT Id, :Situacao, :Obs, CURRENT_DATE, CURRENT_TIME,"
                           " :Usuario FROM HorarioConexao WHERE Id IN ("),
            ids, QStringLiteral(" ORDER BY Id"), {{"Situacao", Situacao}, {"Obs", Obs}, {"Usuario", Usuario_Id}});
    tx.commit();
    return ids;
}
