/*
 * Guards and edits the rows of a schedule through plain SQL, with Horario's row as the one lock
 * that serialises the work. BloquearHorario takes that lock, and the confirmation check, the new
 * situation and the delete of the dependent rows pass through it before they read or write
 * further. The routines that write open an SqlTransaction and commit at their end, so an error
 * raised midway leaves before the commit. The two Verificar functions open none, so what they
 * establish holds only inside the caller's transaction. The deletes work from the leaves up,
 * because a dependent row is found by joining through its owner.
 */
#include "Horarios.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "VigenciasHorario.h"

namespace {

const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SMsgConfirmado = QStringLiteral("Este registro já foi confirmado.");

// The period links that hang on a schedule: the link table, and the joins with the condition that
// reach the schedule from its alias Ligacao.
struct TLigacaoHorario {
    // Table and path are put into the SQL text as they stand, since a table name cannot be a bound
    // parameter.
    const char* Tabela;
    const char* Caminho;
};
// Each path ends in its WHERE clause, so no further join can follow it. FrequenciaVigencia is
// matched on Frequencia_Id instead of the owner's Id, so its links can be found only while the
// HorarioFrequencia rows still exist.
constexpr TLigacaoHorario kLigacoes[] = {
    {"HorarioItemDetalhe", "JOIN HorarioItem AS Dono ON Dono.Id = Ligacao.HorarioItem_Id WHERE Dono.Horario_Id = :Id"},
    {"HorarioKmTempoVigencia",
     "JOIN HorarioKmTempo AS Dono ON Dono.Id = Ligacao.HorarioKmTempo_Id WHERE Dono.Horario_Id = :Id"},
    {"FrequenciaVigencia",
     "JOIN HorarioFrequencia AS Dono ON Dono.Frequencia_Id = Ligacao.Frequencia_Id WHERE Dono.Horario_Id = :Id"},
    {"HorarioRestricaoVigencia",
     "JOIN HorarioRestricao AS Dono ON Dono.Id = Ligacao.HorarioRestricao_Id WHERE Dono.Horario_Id = :Id"},
    {"HorarioCotaVigencia", "JOIN HorarioCota AS Dono ON Dono.Id = Ligacao.HorarioCota_Id WHERE Dono.Horario_Id = :Id"},
};

} // namespace

int BloquearHorario(SqlConnection& Conexao, int Horario_Id)
{
    // FOR UPDATE holds the row until the surrounding transaction ends. Without an open transaction
    // the lock is gone as soon as the statement finishes and protects nothing that follows.
    const Variant confirmado = KyScalar(
        Conexao, QStringLiteral("SELECT Confirmado FROM Horario WHERE Id = :Id FOR UPDATE"), {{"Id", Horario_Id}});
    // A null flag on an existing row ends in the same message as a missing row.
    if (confirmado.isNullOrUnassigned())
        RaiseError(SMsgNenhumRegistro);
    return confirmado.toInt();
}

void VerificarConfirmacaoHorario(SqlConnection& Conexao, int Horario_Id)
{
    // An id of zero or less is refused without a query.
    if (Horario_Id <= 0)
        RaiseError(SMsgNenhumRegistro);
    if (BloquearHorario(Conexao, Horario_Id) == 1)
        RaiseError(SMsgConfirmado);
    // Counts periods, not stops: the join gives one row per HorarioItemDetalhe. Two stops with one
    // period each give 2 and pass; a stop without periods adds nothing, so three stops with a
    // single period among them give 1 and are refused.
    const int periodos = KyScalar(Conexao, QStringLiteral(R"(
        SELECT COUNT(*) FROM HorarioItem
          JOIN HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id
         WHERE HorarioItem.Horario_Id = :Horario_Id)"),
                                  {{"Horario_Id", Horario_Id}})
                             .toInt();
    if (periodos < 2)
        RaiseError(QStringLiteral("Falta informar os seccionamentos do horário e respectivas vigências."));
}

void IncluirSituacaoHorario(SqlConnection& Conexao, int Horario_Id, const QString& Situacao,
                            const QString& TipoBloqueio, const QString& Obs, int Usuario_Id)
{
    SqlTransaction tx(Conexao);
    // Only the lock matters here and the flag is ignored, so a confirmed schedule can still change
    // situation. The lock keeps a second caller from reading the same newest row before this
    // insert is committed.
    BloquearHorario(Conexao, Horario_Id);
    // The current situation is the row with the highest Id; the date and time columns play no
    // part.
    auto atual = KyOpenQuery(Conexao,
                             QStringLiteral("SELECT Situacao, TipoBloqueio FROM HorarioSituacao"
                                            " WHERE Horario_Id = :Horario_Id ORDER BY Id DESC LIMIT 1"),
                             {{"Horario_Id", Horario_Id}});
    // An empty history accepts any situation. If the current one is A with blocking type B, then A
    // with B or with an empty type is refused, while A with another type is added as a new row.
    if (!atual->Eof()
        && atual->FieldByName(QStringLiteral("Situacao")).AsString().compare(Situacao, Qt::CaseInsensitive) == 0
        && (TipoBloqueio.isEmpty()
            || atual->FieldByName(QStringLiteral("TipoBloqueio")).AsString().compare(TipoBloqueio, Qt::CaseInsensitive)
                   == 0))
        RaiseError(QStringLiteral("Esta situação já está ativa."));
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO HorarioSituacao(Horario_Id, Situacao, TipoBloqueio, Obs, DataSituacao,"
                             " HoraSituacao, Usuario_Id) VALUES(:Horario_Id, :Situacao, :TipoBloqueio, :Obs,"
                             " CURRENT_DATE, CURRENT_TIME, :Usuario_Id)"),
              {{"Horario_Id", Horario_Id},
               {"Situacao", Situacao},
               {"TipoBloqueio", TipoBloqueio.isEmpty() ? Variant::null() : Variant(TipoBloqueio)},
               {"Obs", Obs},
               {"Usuario_Id", Usuario_Id}});
    tx.commit();
}

void ExcluirFilhosHorario(SqlConnection& Conexao, int Horario_Id)
{
    SqlTransaction tx(Conexao);
    // The flag is read under the lock, so the schedule cannot be confirmed between this test and
    // the deletes.
    if (BloquearHorario(Conexao, Horario_Id) == 1)
        RaiseError(SMsgConfirmado);
    // This one bind list serves all the deletes, so every statement passed to exec must name its
    // parameter :Id.
    const SqlBinds id = {{"Id", Horario_Id}};
    const auto exec = [&](const QString& sql) { KyExecSQL(Conexao, sql, id); };
    // The shared periods go with their links: their cancellations first, then link and period
    // together.
    for (const TLigacaoHorario& l : kLigacoes) {
        const QString tabela = QString::fromLatin1(l.Tabela);
        const QString caminho = QString::fromLatin1(l.Caminho);
        // Cancellations are reached only through the link's Vigencia_Id, so they must go while the
        // links are still there.
        exec(QStringLiteral("DELETE VigenciaCancel FROM VigenciaCancel JOIN %1 AS Ligacao"
                            " ON Ligacao.Vigencia_Id = VigenciaCancel.Vigencia_Id %2")
                 .arg(tabela, caminho));
        // The LEFT JOIN also removes a link whose period row no longer exists; an inner join would
        // leave it behind. For the first entry, %1 becomes HorarioItemDetalhe and %2 joins
        // HorarioItem as Dono.
        exec(QStringLiteral("DELETE Ligacao, Vigencia FROM %1 AS Ligacao"
                            " LEFT JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id %2")
                 .arg(tabela, caminho));
    }
    // The frequencies' shared rows, before the links that name them.
    exec(QStringLiteral("DELETE HorarioFrequencia, Frequencia FROM HorarioFrequencia"
                        " LEFT JOIN Frequencia ON Frequencia.Id = HorarioFrequencia.Frequencia_Id"
                        " WHERE HorarioFrequencia.Horario_Id = :Id"));
    exec(QStringLiteral("DELETE HorarioKmTempoItem FROM HorarioKmTempoItem"
                        " JOIN HorarioKmTempo ON HorarioKmTempo.Id = HorarioKmTempoItem.HorarioKmTempo_Id"
                        " WHERE HorarioKmTempo.Horario_Id = :Id"));
    // The same table from the stop's side: this catches values of this schedule's stops that were
    // not reached through one of its km/time sets.
    exec(QStringLiteral("DELETE HorarioKmTempoItem FROM HorarioKmTempoItem"
                        " JOIN HorarioItem ON HorarioItem.Id = HorarioKmTempoItem.HorarioItem_Id"
                        " WHERE HorarioItem.Horario_Id = :Id"));
    exec(QStringLiteral("DELETE HorarioItemEmbarqueAlternativo FROM HorarioItemEmbarqueAlternativo"
                        " JOIN HorarioItem ON HorarioItem.Id = HorarioItemEmbarqueAlternativo.HorarioItem_Id"
                        " WHERE HorarioItem.Horario_Id = :Id"));
    exec(QStringLiteral("DELETE HorarioCotaItem FROM HorarioCotaItem"
                        " JOIN HorarioCota ON HorarioCota.Id = HorarioCotaItem.HorarioCota_Id"
                        " WHERE HorarioCota.Horario_Id = :Id"));
    exec(QStringLiteral("DELETE HorarioCamaMotoristaTrecho FROM HorarioCamaMotoristaTrecho"
                        " JOIN HorarioCamaMotorista ON HorarioCamaMotorista.Id"
                        " = HorarioCamaMotoristaTrecho.HorarioCamaMotorista_Id"
                        " WHERE HorarioCamaMotorista.Horario_Id = :Id"));
    exec(QStringLiteral("DELETE HorarioPoltronaEspecialNumero FROM HorarioPoltronaEspecialNumero"
                        " JOIN HorarioPoltronaEspecial ON HorarioPoltronaEspecial.Id"
                        " = HorarioPoltronaEspecialNumero.HorarioPoltronaEspecial_Id"
                        " WHERE HorarioPoltronaEspecial.Horario_Id = :Id"));
    // The owners go last, because the joins above read their Horario_Id. HorarioFrequencia is not
    // in the list, as it was already deleted together with Frequencia. A new table that hangs on
    // one of these needs its own delete above this loop.
    for (const char* tabela : {"HorarioItem", "HorarioKmTempo", "HorarioData", "HorarioParalisacao", "HorarioRestricao",
                               "HorarioCota", "HorarioReaproveitamento", "HorarioCamaMotorista",
                               "HorarioPoltronaEspecial", "HorarioVia", "HorarioSituacao"})
        exec(QStringLiteral("DELETE FROM %1 WHERE Horario_Id = :Id").arg(QLatin1String(tabela)));
    tx.commit();
}

bool HorarioTemSeccionamentos(SqlConnection& Conexao, int Horario_Id)
{
    return KyScalar(Conexao, QStringLiteral("SELECT EXISTS(SELECT * FROM HorarioItem WHERE Horario_Id = :Id)"),
                    {{"Id", Horario_Id}})
               .toInt()
           == 1;
}

std::optional<TTipoVeiculoHorario> TipoVeiculoDaLinha(SqlConnection& Conexao, int Linha_Id, int TipoVeiculo_Id)
{
    // Several prefixes of the line can lead to the same type. Both columns come from TipoVeiculo,
    // so it makes no difference which of those rows LIMIT 1 keeps.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT TipoVeiculo.CategoriaZVD, TipoVeiculo.Descricao_Empresa FROM TipoVeiculo
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.TipoVeiculo_Id = TipoVeiculo.Id
          JOIN PrefixoLinha ON PrefixoLinha.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id
         WHERE PrefixoLinha.Linha_Id = :Linha_Id AND TipoVeiculo.Id = :TipoVeiculo_Id
         LIMIT 1)"),
                         {{"Linha_Id", Linha_Id}, {"TipoVeiculo_Id", TipoVeiculo_Id}});
    if (q->Eof())
        return std::nullopt;
    // Read by position, so the order of the SELECT must stay category first, description second.
    return TTipoVeiculoHorario{q->FieldAt(0).AsString(), q->FieldAt(1).AsString()};
}

void VerificarFrequencia(SqlConnection& Conexao, int Horario_Id, int HorarioFrequencia_Id,
                         const TRegraFrequencia& Regra)
{
    // The rule itself is checked first, so an invalid one raises before the database is asked.
    VerificarRegraFrequencia(Regra);
    SqlBinds binds = {{"Horario_Id", Horario_Id}, {"Id", HorarioFrequencia_Id}, {"Feriado", Regra.Feriado}};
    // The names in kDiasFrequencia must match the placeholders from :Domingo to :Sabado, and their
    // order must match that of Regra.Dias.
    for (std::size_t i = 0; i < 7; ++i)
        binds.push_back({kDiasFrequencia[i], Regra.Dias[i]});
    // Only an exact match of all seven days and the holiday rule counts as a duplicate: Monday and
    // Tuesday beside an existing Monday alone is accepted. No lock is taken here, so the caller
    // must hold the schedule's row until its own write is done.
    if (KyScalar(Conexao, QStringLiteral(R"(
        SELECT EXISTS(SELECT * FROM HorarioFrequencia
          JOIN Frequencia ON Frequencia.Id = HorarioFrequencia.Frequencia_Id
         WHERE HorarioFrequencia.Horario_Id = :Horario_Id AND HorarioFrequencia.Id <> :Id
           AND Frequencia.Domingo = :Domingo AND Frequencia.Segunda = :Segunda AND Frequencia.Terca = :Terca
           AND Frequencia.Quarta = :Quarta AND Frequencia.Quinta = :Quinta AND Frequencia.Sexta = :Sexta
           AND Frequencia.Sabado = :Sabado AND Frequencia.Feriado = :Feriado))"),
                 binds)
            .toInt()
        == 1)
        RaiseError(QStringLiteral("Registro duplicado."));
}

void ExcluirDependentesParada(SqlConnection& Conexao, int HorarioItem_Id)
{
    // When ExcluirParadaHorario calls this, its transaction is joined, so the commit below does
    // not end it and the stop and its dependents go together.
    SqlTransaction tx(Conexao);
    ExcluirVigenciasDono(Conexao, MembroHorarioItemDetalhe, HorarioItem_Id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM HorarioKmTempoItem WHERE HorarioItem_Id = :Id"),
              {{"Id", HorarioItem_Id}});
    tx.commit();
}

void ExcluirParadaHorario(SqlConnection& Conexao, int HorarioItem_Id)
{
    SqlTransaction tx(Conexao);
    ExcluirDependentesParada(Conexao, HorarioItem_Id);
    // The stop goes last, after the periods and km/time values that name it.
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM HorarioItem WHERE Id = :Id"), {{"Id", HorarioItem_Id}});
    tx.commit();
}
