#include "ConexoesHorario.h"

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
