/*
 * Checks and stores validity periods (Vigencia), which belong to an owner through a link table,
 * and weekly frequency rules. Table and column names vary by owner, so they are inserted into the
 * SQL text, while values travel as binds. A null start or end date means the period is open on
 * that side, and a period with a VigenciaCancel row no longer counts in overlap checks. The
 * overlap checks lock a parent row before they search, and they write nothing themselves.
 */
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

// Changes the record as well as checking it: a reason without its date is cleared before the
// checks run. An end date needs a reason that is not blank, while a start date may go without one.
// Equal dates pass as a period of one day.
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
    // The lock on the owner's row makes two checks for the same owner wait for each other. It ends
    // with the database transaction, so it can protect a later insert only if the caller's
    // transaction encloses both the check and the insert.
    SqlTransaction tx(Conexao);
    KyExecSQL(Conexao, QStringLiteral("SELECT Id FROM %1 WHERE Id = :Dono_Id FOR UPDATE").arg(Ligacao.TabelaDono),
              {{"Dono_Id", Dono_Id}});
    // Both ends are inclusive: against a stored period of 1 to 10 January, one from 10 to 20
    // January overlaps, and one from 11 January does not. The null-safe <=> matters for a new
    // period, whose id is null: a plain = would yield NULL for each row and the search would find
    // nothing. FOR UPDATE makes the search read the latest committed rows instead of an older
    // snapshot.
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
    // The id belongs to the connection's last insert, so it must be read before another insert
    // runs on it.
    const int id = int(Conexao.LastInsertId());
    tx.commit();
    return id;
}

// Writes all four columns, so a null argument erases the stored value; callers must pass the
// unchanged values too.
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
    // Cancellations go first, so that none is left pointing at a deleted period.
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM VigenciaCancel WHERE Vigencia_Id = :Id"), {{"Id", Vigencia_Id}});
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM Vigencia WHERE Id = :Id"), {{"Id", Vigencia_Id}});
    tx.commit();
}

// Unlike the check by TLigacaoVigencia, this one leaves out the edited entry by the id of its link
// row, not of its period. A null Ligacao_Id leaves out nothing, which suits a new entry.
bool VigenciaSobreposta(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id, const Variant& Ligacao_Id,
                        const Variant& DataInicial, const Variant& DataFinal)
{
    // JuncaoSobreposicao is join text placed right after the link table, so the owner may be found
    // through a further table. ColunaSobreposicao gets no prefix here and must therefore be
    // unambiguous among the joined tables.
    const QString sql = QStringLiteral(R"(
        SELECT EXISTS(SELECT * FROM %1 AS Ligacao %2
          JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id
         WHERE %3 = :Dono_Id
           AND NOT (Ligacao.Id <=> :Id)
           AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
           AND IFNULL(Vigencia.DataInicial, '0001-01-01') <= IFNULL(:DataFinal, '9999-12-31')
           AND IFNULL(Vigencia.DataFinal, '9999-12-31') >= IFNULL(:DataInicial, '0001-01-01')))")
                            .arg(QLatin1String(Membro.Tabela), QLatin1String(Membro.JuncaoSobreposicao),
                                 QLatin1String(Membro.ColunaSobreposicao));
    // EXISTS returns one row holding 0 or 1, so no match arrives as 0 and not as an empty result.
    return KyScalar(Conexao, sql,
                    {{"Dono_Id", Dono_Id},
                     {"Id", Ligacao_Id.isNullOrUnassigned() ? Variant::null() : Ligacao_Id},
                     {"DataInicial", DataInicial.isNullOrUnassigned() ? Variant::null() : DataInicial, ftDate},
                     {"DataFinal", DataFinal.isNullOrUnassigned() ? Variant::null() : DataFinal, ftDate}})
               .toInt()
           == 1;
}

void VerificarVigenciaSobreposta(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id,
                                 const Variant& Ligacao_Id, const Variant& DataInicial, const Variant& DataFinal)
{
    SqlTransaction tx(Conexao);
    // Dono_Id is here an id of TabelaSobreposicao, the level at which periods may not overlap. The
    // row is locked before the search so that parallel checks for it run one after the other.
    KyExecSQL(
        Conexao,
        QStringLiteral("SELECT Id FROM %1 WHERE Id = :Id FOR UPDATE").arg(QLatin1String(Membro.TabelaSobreposicao)),
        {{"Id", Dono_Id}});
    if (VigenciaSobreposta(Conexao, Membro, Dono_Id, Ligacao_Id, DataInicial, DataFinal))
        RaiseError(MsgVigenciaSobreposta());
    tx.commit();
}

// Dono_Id is matched against ColunaDono of the link table, not against the column used by the
// overlap check.
void ExcluirVigenciasDono(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id)
{
    SqlTransaction tx(Conexao);
    const QString tabela = QLatin1String(Membro.Tabela);
    const QString coluna = QLatin1String(Membro.ColunaDono);
    // The cancellations are found through the link rows, so they must be deleted while those rows
    // still exist.
    KyExecSQL(Conexao,
              QStringLiteral("DELETE VigenciaCancel FROM VigenciaCancel JOIN %1 AS Ligacao"
                             " ON Ligacao.Vigencia_Id = VigenciaCancel.Vigencia_Id WHERE Ligacao.%2 = :Id")
                  .arg(tabela, coluna),
              {{"Id", Dono_Id}});
    // Link and period go in one statement, because once the links were gone nothing would tell
    // which periods were the owner's. The LEFT JOIN also removes a link whose period no longer
    // exists.
    KyExecSQL(Conexao,
              QStringLiteral("DELETE Ligacao, Vigencia FROM %1 AS Ligacao"
                             " LEFT JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id WHERE Ligacao.%2 = :Id")
                  .arg(tabela, coluna),
              {{"Id", Dono_Id}});
    tx.commit();
}

// The order is that of TRegraFrequencia::Dias, with index 0 for Sunday. Each name is also the
// marker in the INSERT and UPDATE below, so the spellings must stay equal.
const char* const kDiasFrequencia[7] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};

// A rule needs at least one nonzero day, or the Feriado value "Incluir", compared without regard
// to case or outer blanks. No weekday with " incluir " passes; no weekday with any other text is
// refused.
void VerificarRegraFrequencia(const TRegraFrequencia& Regra)
{
    bool algumDia = false;
    for (int d : Regra.Dias)
        algumDia = algumDia || d != 0;
    if (!algumDia && Regra.Feriado.trimmed().compare(QStringLiteral("Incluir"), Qt::CaseInsensitive) != 0)
        RaiseError(QStringLiteral("Frequência inválida."));
}

namespace {

// Supplies the eight values that insert and update share; they are matched by marker name, not by
// position.
SqlBinds bindsFrequencia(const TRegraFrequencia& Regra)
{
    SqlBinds binds = {{"Feriado", Regra.Feriado}};
    for (std::size_t i = 0; i < 7; ++i)
        binds.push_back({kDiasFrequencia[i], Regra.Dias[i]});
    return binds;
}

} // namespace

int InserirFrequencia(SqlConnection& Conexao, const TRegraFrequencia& Regra)
{
    SqlTransaction tx(Conexao);
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO Frequencia(Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                             " VALUES(:Domingo, :Segunda, :Terca, :Quarta, :Quinta, :Sexta, :Sabado, :Feriado)"),
              bindsFrequencia(Regra));
    const int id = int(Conexao.LastInsertId());
    tx.commit();
    return id;
}

void AlterarFrequencia(SqlConnection& Conexao, int Frequencia_Id, const TRegraFrequencia& Regra)
{
    SqlBinds binds = bindsFrequencia(Regra);
    // The shared list has no Id, which only the WHERE clause of the update needs.
    binds.push_back({"Id", Frequencia_Id});
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE Frequencia SET Domingo = :Domingo, Segunda = :Segunda, Terca = :Terca,"
                             " Quarta = :Quarta, Quinta = :Quinta, Sexta = :Sexta, Sabado = :Sabado,"
                             " Feriado = :Feriado WHERE Id = :Id"),
              binds);
}

void ExcluirFrequencia(SqlConnection& Conexao, int Frequencia_Id)
{
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM Frequencia WHERE Id = :Id"), {{"Id", Frequencia_Id}});
}
