#include "Vigencias.h"

#include "DataSet.h"
#include "Field.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

QString MsgVigenciaSobreposta()
{
    return QStringLiteral("A vigência informada inclui datas que já estão em outra vigência.");
}

void VerificarCamposVigencia(DataSet& DS)
{
    Field& inicio = DS.FieldByName(QStringLiteral("DataInicial"));
    Field& motivoInicio = DS.FieldByName(QStringLiteral("ObsInicial"));
    Field& fim = DS.FieldByName(QStringLiteral("DataFinal"));
    Field& motivoFim = DS.FieldByName(QStringLiteral("ObsFinal"));
    if (inicio.IsNull())
        motivoInicio.Clear();
    if (fim.IsNull())
        motivoFim.Clear();
    if (!inicio.IsNull() && !fim.IsNull() && fim.AsDateTime() < inicio.AsDateTime())
        RaiseFieldError(&fim, QStringLiteral("Período inválido."));
    if (!fim.IsNull() && motivoFim.AsString().trimmed().isEmpty())
        RaiseFieldErrorFmt(&motivoFim, QStringLiteral("O campo '%s' não pode ficar em branco."),
                           {motivoFim.DisplayLabel()});
}

void VerificarVigenciaSobreposta(SqlConnection& Conexao, const TLigacaoVigencia& Ligacao, int Dono_Id,
                                 const Variant& Vigencia_Id, const Variant& DataInicial, const Variant& DataFinal)
{
    SqlTransaction tx(Conexao);
    KyExecSQL(Conexao, QStringLiteral("SELECT Id FROM %1 WHERE Id = :Dono_Id FOR UPDATE").arg(Ligacao.TabelaDono),
              {{"Dono_Id", Dono_Id}});
    const Variant outra = KyScalar(Conexao,
                                   QStringLiteral(R"(
        SELECT Vigencia.Id
          FROM %1 AS Ligacao
          JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id
          LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id
         WHERE Ligacao.%2 = :Dono_Id
           AND NOT (Vigencia.Id <=> :Vigencia_Id)
           AND VigenciaCancel.Id IS NULL
           AND IFNULL(Vigencia.DataInicial, '0001-01-01') <= IFNULL(:DataFinal, '9999-12-31')
           AND IFNULL(Vigencia.DataFinal, '9999-12-31') >= IFNULL(:DataInicial, '0001-01-01')
         LIMIT 1
           FOR UPDATE)")
                                       .arg(Ligacao.Tabela, Ligacao.ColunaDono),
                                   {{"Dono_Id", Dono_Id},
                                    {"Vigencia_Id", Vigencia_Id.isNullOrUnassigned() ? Variant::null() : Vigencia_Id},
                                    {"DataInicial", DataInicial, ftDate},
                                    {"DataFinal", DataFinal, ftDate}});
    if (!outra.isNullOrUnassigned())
        RaiseError(MsgVigenciaSobreposta());
    tx.commit();
}

int InserirVigencia(SqlConnection& Conexao, const Variant& DataInicial, const Variant& ObsInicial,
                    const Variant& DataFinal, const Variant& ObsFinal)
{
    SqlTransaction tx(Conexao);
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO Vigencia(DataInicial, ObsInicial, DataFinal, ObsFinal)"
                             " VALUES(:DataInicial, :ObsInicial, :DataFinal, :ObsFinal)"),
              {{"DataInicial", DataInicial, ftDate},
               {"ObsInicial", ObsInicial},
               {"DataFinal", DataFinal, ftDate},
               {"ObsFinal", ObsFinal}});
    const int id = int(Conexao.LastInsertId());
    tx.commit();
    return id;
}

void AlterarVigencia(SqlConnection& Conexao, int Vigencia_Id, const Variant& DataInicial, const Variant& ObsInicial,
                     const Variant& DataFinal, const Variant& ObsFinal)
{
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE Vigencia SET DataInicial = :DataInicial, ObsInicial = :ObsInicial,"
                             " DataFinal = :DataFinal, ObsFinal = :ObsFinal WHERE Id = :Id"),
              {{"DataInicial", DataInicial, ftDate},
               {"ObsInicial", ObsInicial},
               {"DataFinal", DataFinal, ftDate},
               {"ObsFinal", ObsFinal},
               {"Id", Vigencia_Id}});
}

void ExcluirVigencia(SqlConnection& Conexao, int Vigencia_Id)
{
    SqlTransaction tx(Conexao);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM VigenciaCancel WHERE Vigencia_Id = :Id"), {{"Id", Vigencia_Id}});
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM Vigencia WHERE Id = :Id"), {{"Id", Vigencia_Id}});
    tx.commit();
}
