/*
 * Links two trips and merges the linked one into the main one. A link's state is a history of rows
 * in ViagemVinculoSituacao, the newest being the current one, and it moves from Normal to
 * PoltronasLiberadas to Mesclado. Functions that change the state first lock the link through
 * TravarVinculo inside a transaction, test the state they read under that lock, and commit last. A
 * merge moves the linked trip's tickets to the main trip's departure, writes the new states and
 * cancels the linked trip.
 */
#include "AberturaHorarioEmX.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uParametro.h"
#include "uServicosViagem.h"

#include <QStringList>

namespace {

const QString SPoltronasMarcadas =
    QStringLiteral("Não foi possível confirmar este registro. Existe poltronas marcadas nestes horários. \n\r"
                   "Será necessário transferir as poltronas marcadas para outro horário.");
const QString SMesmaViagem = QStringLiteral("A viagem principal deve ser diferente da viagem vinculada.");
const QString SVizoDiferente = QStringLiteral("O vizo de poltrona das viagens deve ser igual.");
const QString SNaoConfirmado = QStringLiteral("Este registro não foi confirmado.");
const QString SJaMesclados = QStringLiteral("Os dois horários já foram mesclados.");

const QString SSituacaoNormal = QStringLiteral("Normal");
const QString SPoltronasLiberadas = QStringLiteral("PoltronasLiberadas");
const QString SMesclado = QStringLiteral("Mesclado");

// The departure's key columns of the legacy ticket table, bound under the names given.
SqlBinds ChavePartida(const TPartidaViagem& p, const char* CodLin, const char* Saida, const char* Sentido,
                      const char* HorInic)
{
    // The parameter names come from the caller so that two departures can be bound in one
    // statement: MoverPassagens uses CodLin for the old key and CodLinNova for the new.
    return {{CodLin, Variant(p.Linha_Codigo)},
            {Saida, p.DataSaida, ftDate},
            {Sentido, Variant(p.Sentido)},
            {HorInic, p.HoraSaida, ftTime}};
}

int PassagensComPoltrona(SqlConnection& Conexao, const TPartidaViagem& p)
{
    // A trip that was not found has no key to search by and counts as having no tickets.
    if (!p.Existe)
        return 0;
    // The share lock keeps the counted tickets from being changed until the caller's transaction
    // ends, so the count is only as lasting as that transaction. Seat '00' does not count as a
    // marked seat.
    return KyScalar(
               Conexao,
               QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE CodLin = :CodLin AND Saida = :Saida"
                              " AND Sentido = :Sentido AND HorInic = :HorInic AND Poltrona > '00' LOCK IN SHARE MODE"),
               ChavePartida(p, "CodLin", "Saida", "Sentido", "HorInic"))
        .toInt();
}

// The companies whose tickets leave the linked trip: before the opening date the line's former
// company (else its own), after it the line's own; the company of "CodigoEmpresaCARVANEL" takes
// the tickets of both.
QStringList EmpresasDaMudanca(SqlConnection& Conexao, const TPartidaViagem& Vinculada)
{
    TParametro parametro(&Conexao);
    const TDateTime abertura = parametro.AsDate(QStringLiteral("DataAberturaCARVANEL"));
    const QString carvanel = parametro.AsString(QStringLiteral("CodigoEmpresaCARVANEL")).trimmed();
    auto linha = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT (SELECT Codigo FROM PessoaEmpresa WHERE Pessoa_Id = Linha.Pessoa_Id ORDER BY Id LIMIT 1),
               (SELECT Codigo FROM PessoaEmpresa WHERE Pessoa_Id = Linha.EmpresaAnterior_Id ORDER BY Id LIMIT 1)
          FROM Linha
         WHERE Linha.Codigo = :Codigo)"),
                             {{"Codigo", Vinculada.Linha_Codigo}});
    const QString atual = linha->Eof() ? QString() : linha->FieldAt(0).AsString().trimmed();
    const QString anterior = linha->Eof() ? QString() : linha->FieldAt(1).AsString().trimmed();
    // Strictly before: with an opening date of 10 March, a trip of 9 March belongs to the former
    // company and one of 10 March already to the line's own.
    const bool antesDaAbertura = abertura.datePart() > Vinculada.DataSaida.toDateTime().datePart();
    // A line with no former company uses its own whatever the date.
    const QString empresa = antesDaAbertura && !anterior.isEmpty() ? anterior : atual;
    if (empresa != carvanel)
        return {empresa};
    // Reached only when the chosen company is the configured one. The former company is added only
    // if it exists and differs, so the list holds no blank or repeated code from it.
    QStringList ambas{atual};
    if (!anterior.isEmpty() && anterior != atual)
        ambas << anterior;
    return ambas;
}

void MoverPassagens(SqlConnection& Conexao, const TPartidaViagem& Principal, const TPartidaViagem& Vinculada)
{
    QList<Variant> empresas;
    for (const QString& e : EmpresasDaMudanca(Conexao, Vinculada))
        empresas << Variant(e);
    SqlBinds binds = ChavePartida(Vinculada, "CodLin", "Saida", "Sentido", "HorInic");
    // The new key needs names of its own, as the same statement also searches by the old key.
    const SqlBinds novas = ChavePartida(Principal, "CodLinNova", "SaidaNova", "SentidoNovo", "HorInicNova");
    binds.insert(binds.end(), novas.begin(), novas.end());
    // Only tickets in situation 'N' from the chosen companies move. Poltrona is not touched, so
    // each passenger keeps the seat number, which is why VerificarVinculo demands the same seat
    // map on both trips.
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodLin = :CodLinNova, Sentido = :SentidoNovo,"
                             " HorInic = :HorInicNova, Saida = :SaidaNova"
                             " WHERE SitBilh = 'N' AND Saida = :Saida AND CodLin = :CodLin AND Sentido = :Sentido"
                             " AND HorInic = :HorInic AND Empresa IN (")
                  + KyBindList("Empresa", empresas, binds) + QLatin1Char(')'),
              binds);
}

QString UltimaSituacao(SqlConnection& Conexao, int ViagemVinculo_Id, bool Travar)
{
    // The newest row is found by Id and not by DataHoraRegistro: a merge writes two rows in a row
    // that may share the same second.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT Situacao FROM ViagemVinculoSituacao WHERE ViagemVinculo_Id = :Id"
                                   " ORDER BY Id DESC LIMIT 1")
                        + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                    {{"Id", ViagemVinculo_Id}})
        .toString();
}

} // namespace

TPartidaViagem LerPartidaViagem(SqlConnection& Conexao, int Viagem_Id)
{
    // The outer joins keep a trip whose schedule or line is not found. A direction other than
    // 'Ida', NULL included, gives '2', and the trip's own seat map wins over the schedule's.
    // Fields are read by position below, so the column order matters.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Linha.Codigo, Viagem.DataSaida, Viagem.HoraSaida, IF(Horario.Sentido = 'Ida', '1', '2'),
               IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
          FROM Viagem
          LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id
          LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Viagem.Id = :Id)"),
                         {{"Id", Viagem_Id}});
    TPartidaViagem p;
    // The caller gets the default values with Existe unset, not an error.
    if (q->Eof())
        return p;
    p.Existe = true;
    p.Linha_Codigo = q->FieldAt(0).AsString();
    p.DataSaida = q->FieldAt(1).Value();
    p.HoraSaida = q->FieldAt(2).Value();
    p.Sentido = q->FieldAt(3).AsString();
    p.VizoPoltrona_Id = q->FieldAt(4).AsInteger();
    return p;
}

void VerificarVinculo(SqlConnection& Conexao, int Viagem_Id_Principal, int Viagem_Id_Vinculada)
{
    const TPartidaViagem principal = LerPartidaViagem(Conexao, Viagem_Id_Principal);
    const TPartidaViagem vinculada = LerPartidaViagem(Conexao, Viagem_Id_Vinculada);
    if (PassagensComPoltrona(Conexao, principal) > 0 || PassagensComPoltrona(Conexao, vinculada) > 0)
        RaiseError(SPoltronasMarcadas);
    // Two ids of 0 are trips not chosen yet, not the same trip twice, so they pass this check.
    if (Viagem_Id_Principal != 0 && Viagem_Id_Principal == Viagem_Id_Vinculada)
        RaiseError(SMesmaViagem);
    // The map in force: a trip without one of its own seats its passengers on its schedule's.
    if (principal.VizoPoltrona_Id != vinculada.VizoPoltrona_Id)
        RaiseError(SVizoDiferente);
}

TEstadoVinculo TravarVinculo(SqlConnection& Conexao, int ViagemVinculo_Id)
{
    // The row lock makes a second workstation wait here until the first commits or rolls back. It
    // lasts only as long as the caller's transaction, so one must be open.
    auto v = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT Confirmado, Viagem_Id_Principal, Viagem_Id_Vinculada FROM ViagemVinculo"
                                        " WHERE Id = :Id FOR UPDATE"),
                         {{"Id", ViagemVinculo_Id}});
    if (v->Eof())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    TEstadoVinculo e;
    e.Confirmado = v->FieldAt(0).AsInteger() == 1;
    e.Viagem_Id_Principal = v->FieldAt(1).AsInteger();
    e.Viagem_Id_Vinculada = v->FieldAt(2).AsInteger();
    // A locking read: what another workstation committed while this one waited counts, whatever
    // the caller's transaction read before.
    e.Situacao = UltimaSituacao(Conexao, ViagemVinculo_Id, true);
    return e;
}

QString SituacaoVinculo(SqlConnection& Conexao, int ViagemVinculo_Id)
{
    return UltimaSituacao(Conexao, ViagemVinculo_Id, false);
}

QString SqlSituacaoVinculo(const QString& ViagemVinculo_Id)
{
    // The argument is pasted in as SQL text, so it can be a column of the outer query, such as
    // ViagemVinculo.Id, which gives the current situation for each row of a list.
    return QStringLiteral("(SELECT ViagemVinculoSituacao.Situacao FROM ViagemVinculoSituacao"
                          " WHERE ViagemVinculoSituacao.ViagemVinculo_Id = %1"
                          " ORDER BY ViagemVinculoSituacao.Id DESC LIMIT 1)")
        .arg(ViagemVinculo_Id);
}

void IncluirSituacaoVinculo(SqlConnection& Conexao, int ViagemVinculo_Id, const QString& Situacao)
{
    // Selecting from the link itself copies its user and inserts nothing when the id does not
    // exist, which is how the check below detects an unknown link.
    const std::int64_t linhas =
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO ViagemVinculoSituacao (ViagemVinculo_Id, Usuario_Id, Situacao, Obs,"
                                 " DataHoraRegistro) SELECT Id, Usuario_Id, :Situacao, 'Sistema', CURRENT_TIMESTAMP"
                                 " FROM ViagemVinculo WHERE Id = :Id"),
                  {{"Situacao", Situacao}, {"Id", ViagemVinculo_Id}});
    if (linhas == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
}

bool LiberarPoltronasVinculo(SqlConnection& Conexao, int ViagemVinculo_Id)
{
    SqlTransaction tx(Conexao);
    // Lock and test belong to the same transaction: of two workstations releasing the same link,
    // the second reads PoltronasLiberadas and gets false, with no second row written.
    if (TravarVinculo(Conexao, ViagemVinculo_Id).Situacao != SSituacaoNormal)
        return false;
    IncluirSituacaoVinculo(Conexao, ViagemVinculo_Id, SPoltronasLiberadas);
    tx.commit();
    return true;
}

bool MesclarVinculo(int ViagemVinculo_Id)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TEstadoVinculo e = TravarVinculo(c, ViagemVinculo_Id);
    if (!e.Confirmado)
        RaiseError(SNaoConfirmado);
    // An already merged link is an error for the user, while another state that is not Normal,
    // such as PoltronasLiberadas, only returns false. This test must therefore come before the
    // next one.
    if (e.Situacao == SMesclado)
        RaiseError(SJaMesclados);
    if (e.Situacao != SSituacaoNormal)
        return false;
    // The main trip is the destination and the linked one the source; swapping them would move the
    // tickets onto the trip that is cancelled below.
    MoverPassagens(c, LerPartidaViagem(c, e.Viagem_Id_Principal), LerPartidaViagem(c, e.Viagem_Id_Vinculada));
    // Both steps are recorded, so the history shows the release before the merge; Mesclado goes
    // last because the newest row is the current state.
    IncluirSituacaoVinculo(c, ViagemVinculo_Id, SPoltronasLiberadas);
    IncluirSituacaoVinculo(c, ViagemVinculo_Id, SMesclado);
    // Done before the commit, so an exception here leaves the commit unreached and the moved
    // tickets and new states are not confirmed without the cancellation.
    TServico<TAdicionarSituacaoViagem>::Obter().Adicionar({e.Viagem_Id_Vinculada}, QStringLiteral("Cancelada"),
                                                          QStringLiteral("Ambos"), QStringLiteral("Sistema"));
    tx.commit();
    return true;
}
