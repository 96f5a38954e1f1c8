// The agency voucher's derived values, state, guards, validity, number, audit rows and deletion.

#include "AlpModelo.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "uParametro.h"

#include <QStringList>

namespace alpModelo {

namespace {

const QString SOperacaoExclusao = QStringLiteral("Exclusão");
const QString SOperacaoAlteracao = QStringLiteral("Alteração");
const QString SEntidade = QStringLiteral("ALP");
// Name of the parameter holding the validity term in days; DataValidadeInicial and
// EmpurrarValidade both read it, so a new voucher and a pushed one follow the same term.
const QString SPrazoValidade = QStringLiteral("PrazoValidadeALP");

// Replaces every %A in the text by the alias, so "%A.Id" with "Alp" becomes "Alp.Id". The alias
// goes in unquoted and must be an identifier written in code. The text is read as UTF-8 because
// some fragments carry accented literals such as 'Agência'.
QString sql(const char* texto, const QString& alias)
{
    return QString::fromUtf8(texto).replace(QStringLiteral("%A"), alias);
}

// A line's value per ticket for the tickets' total: every part less every discount row.
QString valorBilheteTotal(const QString& linha)
{
    // Unlike SqlTotalLinha, this takes off the discount rows of every kind. With fare 100,
    // insurance 5, boarding fee 3, add-ons 10 and discounts 20 it gives 98. Each part has its
    // IFNULL because a single null would turn the whole value null.
    return sql("(IFNULL(%A.Tarifa, 0) + IFNULL(%A.Seguro, 0) + IFNULL(%A.TaxaEmbarque, 0) + ", linha)
           + SqlAdicional(linha)
           + sql(R"( - (SELECT IFNULL(SUM(AlpDescontoTotal.Valor), 0)
                    FROM AlpPassagemDesconto AS AlpDescontoTotal
                   WHERE AlpDescontoTotal.AlpPassagem_Id = %A.Id)))",
                 linha);
}

// Keeps a null column as a null Variant, so that AsDateTime is not called on a field without a
// value.
Variant dataOuNulo(const Field& f)
{
    return f.IsNull() ? Variant::null() : Variant(f.AsDateTime());
}

} // namespace

// ---- Derived values

QString SqlAdicional(const QString& Linha)
{
    // The IFNULL matters because SUM over no rows is null, which would wipe out any sum this
    // fragment is put in. As in the other fragments, the alias passed in must differ from the one
    // used inside, or %A.Id would point at the inner table.
    return sql(R"((SELECT IFNULL(SUM(AlpAdicional.Valor), 0)
                  FROM AlpPassagemAdicional AS AlpAdicional
                 WHERE AlpAdicional.ALPPassagem_Id = %A.Id))",
               Linha);
}

// The kind is joined after the alias replacement and lands inside a quoted SQL literal, so it must
// contain no quote. A line without discounts of that kind gives 0.
QString SqlDesconto(const QString& Linha, const QString& Tipo)
{
    // Tipo is one of the fixed kinds, never a typed value.
    return sql(R"((SELECT IFNULL(SUM(AlpDesconto.Valor), 0)
                  FROM AlpPassagemDesconto AS AlpDesconto
                 WHERE AlpDesconto.AlpPassagem_Id = %A.Id
                   AND AlpDesconto.Tipo = ')",
               Linha)
           + Tipo + QStringLiteral("')");
}

QString SqlDescontoRecurso(const QString& Linha)
{
    return SqlDesconto(Linha, QStringLiteral("Recurso"));
}

QString SqlDescontoEfetivo(const QString& Linha)
{
    return SqlDesconto(Linha, QStringLiteral("Efetivo"));
}

// Adds up all 'Limite' rows of the line, whereas SqlDescontoLimiteTipo takes the tariff kind from
// the first of them only.
QString SqlDescontoLimite(const QString& Linha)
{
    return SqlDesconto(Linha, QStringLiteral("Limite"));
}

QString SqlDescontoLimiteTipo(const QString& Linha)
{
    // LIMIT 1 keeps this a single value, since MySQL refuses a scalar subquery that returns
    // several rows. Ordering by id makes the choice repeatable. It is null when the line has no
    // 'Limite' discount.
    return sql(R"((SELECT AlpDescontoLimite.TipoTarifa
                  FROM AlpPassagemDesconto AS AlpDescontoLimite
                 WHERE AlpDescontoLimite.AlpPassagem_Id = %A.Id
                   AND AlpDescontoLimite.Tipo = 'Limite'
                 ORDER BY AlpDescontoLimite.Id
                 LIMIT 1))",
               Linha);
}

QString SqlEmpresa(const QString& Linha)
{
    // Reaches the company from the line's trip, through its timetable and route. A line without a
    // trip gives null.
    return sql(R"((SELECT AlpEmpresa.NomeUsual
                  FROM Viagem AS AlpViagem
                  JOIN Horario AS AlpHorario ON AlpHorario.Id = AlpViagem.Horario_Id
                  JOIN Linha AS AlpLinha ON AlpLinha.Id = AlpHorario.Linha_Id
                  JOIN Pessoa AS AlpEmpresa ON AlpEmpresa.Id = AlpLinha.Pessoa_Id
                 WHERE AlpViagem.Id = %A.Viagem_Id))",
               Linha);
}

QString SqlTotalBus(const QString& Linha)
{
    // Gives the lowest id or null, so it serves both as a reference and as a test of whether the
    // line has such a record.
    return sql(R"((SELECT AlpTotalBus.Id
                  FROM ALPPassagemTotalBus AS AlpTotalBus
                 WHERE AlpTotalBus.ALPPassagem_Id = %A.Id
                 ORDER BY AlpTotalBus.Id
                 LIMIT 1))",
               Linha);
}

QString SqlExistePessoaCredito(const QString& Linha)
{
    return sql(R"((SELECT AlpCredito.Id
                  FROM PessoaCredito AS AlpCredito
                 WHERE AlpCredito.AlpPassagem_Id = %A.Id
                 ORDER BY AlpCredito.Id
                 LIMIT 1))",
               Linha);
}

// Value of the whole line, with the discounts of three kinds taken off per ticket before
// multiplying. With fare 100, insurance 5, add-ons 10, boarding fee 3 and discounts of 20 and 8, a
// ticket costs 90 and a line of 2 tickets 180. Nothing is rounded here, and a discount of any
// other kind is not subtracted.
QString SqlTotalLinha(const QString& Linha)
{
    return sql("((IFNULL(%A.Tarifa, 0) + IFNULL(%A.Seguro, 0) + ", Linha) + SqlAdicional(Linha)
           + sql(" + IFNULL(%A.TaxaEmbarque, 0) - ", Linha) + SqlDescontoRecurso(Linha) + QStringLiteral(" - ")
           + SqlDescontoEfetivo(Linha) + QStringLiteral(" - ") + SqlDescontoLimite(Linha)
           + sql(") * %A.Quantidade)", Linha);
}

// Only linked tickets in situation 'N' count as issued: a line of 3 with two links, one of them in
// another situation, still has 2 pending. A ticket that leaves 'N' therefore reopens its line
// without its link being removed. Callers test for > 0.
QString SqlQuantidadePendente(const QString& Linha)
{
    return sql(R"((%A.Quantidade - (SELECT COUNT(*)
                                 FROM AlpPassagemEmitida AS AlpEmitida
                                 JOIN RoDaz.MVDQA50 AS AlpEmitidaBilhete ON AlpEmitidaBilhete.Id = AlpEmitida.MVDQA50_Id
                                WHERE AlpEmitida.AlpPassagem_Id = %A.Id
                                  AND AlpEmitidaBilhete.SitBilh = 'N')))",
               Linha);
}

QString SqlLinhaPendente(const QString& Alp, const QString& Linha)
{
    // The kind is tested along with the quantity, so a line of any other kind of voucher is never
    // pending by this rule, however many tickets it lacks.
    return sql("(%A.Tipo IN ('Agência', 'Internet') AND ", Alp) + SqlQuantidadePendente(Linha)
           + QStringLiteral(" > 0)");
}

// The rounding for Idoso = 1 is applied once to the voucher's sum, not line by line: two lines of
// 10.004 give 20.008 and so 20.01, where rounding each would give 20.00. Other vouchers keep the
// unrounded sum. A voucher without lines gives 0 through the outer IFNULL.
QString SqlTotalPassagens(const QString& Alp)
{
    // The sum is built with its own line alias before the voucher's alias is filled in, so the two
    // replacements cannot mix.
    const QString linha = QStringLiteral("AlpTotalLinha");
    const QString soma =
        QStringLiteral("SUM(AlpTotalLinha.Quantidade * ") + valorBilheteTotal(linha) + QLatin1Char(')');
    return sql("(SELECT IFNULL(IF(%A.Idoso = 1, ROUND(", Alp) + soma + QStringLiteral(", 2), ") + soma
           + sql(R"(), 0)
          FROM AlpPassagem AS AlpTotalLinha
         WHERE AlpTotalLinha.ALP_Id = %A.Id))",
                 Alp);
}

// With cash 50, tickets 180, expense 10 and a voucher discount of 20 the total is 220. That
// discount is the voucher's own column; line discounts are already taken off inside the tickets'
// total.
QString SqlTotal(const QString& Alp)
{
    return sql("(IFNULL(%A.ValorDinheiro, 0) + ", Alp) + SqlTotalPassagens(Alp)
           + sql(" + IFNULL(%A.ValorDespesa, 0) - IFNULL(%A.ValorDesconto, 0))", Alp);
}

QString SqlQtdItinerario(const QString& Alp)
{
    return sql("(SELECT COUNT(*) FROM AlpPassagem AS AlpQtdLinha WHERE AlpQtdLinha.ALP_Id = %A.Id)", Alp);
}

// Gives the text 'SIM' or 'NÃO', not a number, and LerAlp compares it with "SIM", so both must
// change together. Any credit tied to a line counts here whatever its value, while the ticket
// search in AlpDialogosDados.cpp asks for one above zero.
QString SqlEstornoSite(const QString& Alp)
{
    return sql(R"((IF(EXISTS(SELECT 1
                           FROM AlpPassagem AS AlpEstornoLinha
                           JOIN PessoaCredito AS AlpEstorno ON AlpEstorno.AlpPassagem_Id = AlpEstornoLinha.Id
                          WHERE AlpEstornoLinha.ALP_Id = %A.Id), 'SIM', 'NÃO')))",
               Alp);
}

// The latest check-in among all lines of the voucher, or null when there is none.
QString SqlCheckin(const QString& Alp)
{
    return sql(R"((SELECT MAX(AlpCheckin.DataHoraCheckIn)
                  FROM AlpPassagem AS AlpCheckinLinha
                  JOIN AlpPassagemCheckin AS AlpCheckin ON AlpCheckin.AlpPassagem_Id = AlpCheckinLinha.Id
                 WHERE AlpCheckinLinha.ALP_Id = %A.Id))",
               Alp);
}

QString SqlDevolucaoDataOperacao(const QString& Alp)
{
    return sql(R"((SELECT AlpDevolvida.DataOperacao
                  FROM AlpDevolucao AS AlpDevolvida
                 WHERE AlpDevolvida.ALP_Id = %A.Id
                 ORDER BY AlpDevolvida.Id
                 LIMIT 1))",
               Alp);
}

// Counts only reservations whose ticket is in situation 'N'. VerificarExclusao relies on this
// number, so a reservation in another situation does not hold up a deletion.
QString SqlReservas(const QString& Alp)
{
    return sql(R"((SELECT COUNT(*)
                  FROM AlpPassagem AS AlpReservaLinha
                  JOIN AlpPassagemReserva AS AlpReserva ON AlpReserva.AlpPassagem_Id = AlpReservaLinha.Id
                  JOIN RoDaz.MVDQA50 AS AlpReservaBilhete ON AlpReservaBilhete.Id = AlpReserva.MVDQA50_Id
                 WHERE AlpReservaLinha.ALP_Id = %A.Id
                   AND AlpReservaBilhete.SitBilh = 'N'))",
               Alp);
}

// ---- State

TSituacao TAlp::Situacao() const
{
    // The refund is tested first, so a voucher both confirmed and refunded is reported as
    // refunded.
    if (Devolvida)
        return TSituacao::Devolvida;
    return Confirmada ? TSituacao::Confirmada : TSituacao::Pendente;
}

bool TAlp::Requisitada() const
{
    return Tipo.compare(TipoRequisitada, Qt::CaseInsensitive) == 0;
}

// The validity is cut to midnight, so the voucher is expired as soon as its validity date begins.
// With a validity of 10 March, 9 March 23:59 is still good and 10 March 00:01 is not. A zero date
// means no validity and never expires.
bool TAlp::Vencida(TDateTime Momento) const
{
    return !DataValidade.isZero() && Momento.value() > DataValidade.datePart().value();
}

// Reads the voucher and all its derived values in one statement. An unknown id raises nothing: the
// TAlp comes back without Existe being set, so a caller that needs the row must test it, as
// Excluir does. Bloquear is of use only inside an open transaction, because the row lock lasts
// until that ends.
TAlp LerAlp(SqlConnection& Conexao, int Alp_Id, TLeitura Leitura)
{
    // Only the voucher row is read in the statement's own select, so the lock takes that row alone;
    // the child rows come through subqueries. The lock is the transaction's first statement in the
    // operations that take it, so the subqueries read after it was granted.
    const QString consulta = QStringLiteral(R"(
        SELECT Alp.Id,
               Alp.Tipo,
               Alp.Emissor,
               Alp.Informatizada,
               Alp.Numero,
               Alp.Idoso,
               Alp.Confirmada,
               Alp.DataOperacao,
               Alp.DataRegistro,
               Alp.HoraRegistro,
               Alp.DataValidade,
               Alp.DataCaixa,
               Alp.Contestada,
               Alp.Seccionamento_Id_AgenciaEmitente,
               (SELECT Codigo FROM Seccionamento WHERE Id = Alp.Seccionamento_Id_AgenciaEmitente) AS AgenciaEmitente_Codigo,
               Alp.Seccionamento_Id_AgenciaDestino,
               (SELECT Codigo FROM Seccionamento WHERE Id = Alp.Seccionamento_Id_AgenciaDestino) AS AgenciaDestino_Codigo,
               Alp.Pessoa_Id_AgenteEmitente,
               Alp.ValorDinheiro,
               Alp.ValorDespesa,
               Alp.ValorDesconto,
               )") + SqlTotalPassagens()
                             + QStringLiteral(R"( AS TotalPassagens,
               )") + SqlTotal()
                             + QStringLiteral(R"( AS Total,
               )") + SqlQtdItinerario()
                             + QStringLiteral(R"( AS QtdItinerario,
               EXISTS(SELECT 1 FROM AlpDevolucao WHERE AlpDevolucao.ALP_Id = Alp.Id) AS Devolvida,
               )") + SqlDevolucaoDataOperacao()
                             + QStringLiteral(R"( AS Devolucao_DataOperacao,
               EXISTS(SELECT 1 FROM AlpContraPartida WHERE AlpContraPartida.ALP_Id = Alp.Id) AS ComContraPartida,
               EXISTS(SELECT 1 FROM AlpManual WHERE AlpManual.Alp_Id = Alp.Id) AS TemAlpManual,
               )") + SqlEstornoSite()
                             + QStringLiteral(R"( AS EstornoSite,
               )") + SqlReservas()
                             + QStringLiteral(R"( AS Reservas
          FROM Alp
         WHERE Alp.Id = :Id)")
                             + (Leitura == Bloquear ? QStringLiteral("\n           FOR UPDATE") : QString());
    const auto q = KyOpenQuery(Conexao, consulta, {{"Id", Alp_Id}});
    TAlp a;
    if (q->IsEmpty())
        return a;
    const auto inteiro = [&](const char* nome) { return q->FieldByName(nome).AsInteger(); };
    const auto texto = [&](const char* nome) { return q->FieldByName(nome).AsString(); };
    const auto valor = [&](const char* nome) { return q->FieldByName(nome).AsCurrency(); };
    const auto data = [&](const char* nome) { return dataOuNulo(q->FieldByName(nome)).toDateTime(); };
    a.Existe = true;
    a.Id = inteiro("Id");
    a.Tipo = texto("Tipo");
    a.Emissor = texto("Emissor");
    a.Informatizada = inteiro("Informatizada") != 0;
    // A voucher not numbered yet leaves Numero untouched, so it cannot be mistaken for one
    // numbered 0.
    if (!q->FieldByName("Numero").IsNull())
        a.Numero = inteiro("Numero");
    a.Idoso = inteiro("Idoso") != 0;
    a.Confirmada = inteiro("Confirmada") != 0;
    a.DataOperacao = data("DataOperacao");
    a.DataRegistro = data("DataRegistro");
    a.HoraRegistro = data("HoraRegistro");
    a.DataValidade = data("DataValidade");
    a.DataCaixa = data("DataCaixa");
    a.Contestada = inteiro("Contestada") != 0;
    a.AgenciaEmitente_Id = inteiro("Seccionamento_Id_AgenciaEmitente");
    a.AgenciaEmitente_Codigo = texto("AgenciaEmitente_Codigo");
    a.AgenciaDestino_Id = inteiro("Seccionamento_Id_AgenciaDestino");
    a.AgenciaDestino_Codigo = texto("AgenciaDestino_Codigo");
    a.AgenteEmitente_Id = inteiro("Pessoa_Id_AgenteEmitente");
    a.ValorDinheiro = valor("ValorDinheiro");
    a.ValorDespesa = valor("ValorDespesa");
    a.ValorDesconto = valor("ValorDesconto");
    a.TotalPassagens = valor("TotalPassagens");
    a.Total = valor("Total");
    a.QtdItinerario = inteiro("QtdItinerario");
    a.Devolvida = inteiro("Devolvida") != 0;
    a.Devolucao_DataOperacao = data("Devolucao_DataOperacao");
    a.ComContraPartida = inteiro("ComContraPartida") != 0;
    a.TemAlpManual = inteiro("TemAlpManual") != 0;
    a.EstornoSite = texto("EstornoSite") == QStringLiteral("SIM");
    a.Reservas = inteiro("Reservas");
    return a;
}

// ---- Guards

void VerificarRequisitada(const TAlp& Alp)
{
    if (Alp.Requisitada())
        RaiseError(SRequisitada);
}

bool TAlp::Televenda() const
{
    return Tipo.compare(TipoTelevenda, Qt::CaseInsensitive) == 0;
}

// Returns a reference to one of two shared constants, so the text follows the voucher's kind
// without being copied.
const QString& TextoDevolvida(const TAlp& Alp)
{
    return Alp.Televenda() ? STelevendaDevolvida : SDevolvida;
}

void VerificarAlteracao(const TAlp& Alp)
{
    // This right lifts both refusals below, for refunded and confirmed vouchers alike, and for
    // every kind of voucher, not tele-sales only.
    if (DM->ActionList.Permitido("actTelevendaFazerReserva"))
        return;
    // Tested before the confirmation, so a voucher that is both gets the refund message.
    if (Alp.Devolvida)
        RaiseError(TextoDevolvida(Alp));
    if (Alp.Confirmada)
        RaiseError(Alp.Televenda() ? STelevendaConfirmada : SConfirmada);
}

void VerificarAlteracao(SqlConnection& Conexao, int Alp_Id)
{
    VerificarAlteracao(LerAlp(Conexao, Alp_Id));
}

// ---- Validity

TDateTime DataValidadeInicial(SqlConnection& Conexao, TDateTime DataOperacao)
{
    // The database does the calendar arithmetic on the date alone: an operation on 10 March with a
    // term of 30 days is valid until 9 April.
    return KyScalar(
               Conexao, QStringLiteral("SELECT CAST(DATE_ADD(:DataOperacao, INTERVAL :Prazo DAY) AS DATE)"),
               {{"DataOperacao", DataOperacao.datePart(), ftDate}, {"Prazo", GetParametro().AsInteger(SPrazoValidade)}})
        .toDateTime();
}

// Moves the validity to the day after the voucher's last departure when that lies beyond the term,
// and tells whether a row was updated. With a term of 30 days on 1 June at 10:00 the limit is 1
// July 10:00: a departure on 1 July changes nothing, one on 2 July sets 3 July. The extra day is
// needed because Vencida treats the validity date itself as expired. Without any trip MAX is null,
// the comparison fails and the result is false.
bool EmpurrarValidade(SqlConnection& Conexao, int Alp_Id)
{
    // The departure's local date at the line's origin is compared with the moment: a date on the
    // last day of the term itself (at midnight) is not beyond it.
    return KyExecSQL(Conexao, QStringLiteral(R"(
        UPDATE Alp
          JOIN (SELECT MAX(DATE(Func_ViagemSaidaLocal(AlpPassagem.Viagem_Id, AlpPassagem.Seccionamento_Id_Origem))) AS Saida
                  FROM AlpPassagem
                 WHERE AlpPassagem.ALP_Id = :Alp_Id
                   AND AlpPassagem.Viagem_Id IS NOT NULL) AS Ultima
           SET Alp.DataValidade = DATE_ADD(Ultima.Saida, INTERVAL 1 DAY)
         WHERE Alp.Id = :Alp_Id
           AND Ultima.Saida > DATE_ADD(CURRENT_TIMESTAMP, INTERVAL :Prazo DAY))"),
                     {{"Alp_Id", Alp_Id}, {"Prazo", GetParametro().AsInteger(SPrazoValidade)}})
           > 0;
}

// ---- Number

int Numerar(SqlConnection& Conexao, int Alp_Id)
{
    // One transaction spans the row lock, the series lock, the audit row and the update, so the
    // number is not visible to others before it is complete.
    SqlTransaction tx(Conexao);
    // The row lock makes a second call for the same voucher wait; it then finds the number the
    // first one wrote and returns that instead of taking another.
    const auto alp = KyOpenQuery(Conexao, QStringLiteral("SELECT Tipo, Numero FROM Alp WHERE Id = :Id FOR UPDATE"),
                                 {{"Id", Alp_Id}});
    if (alp->IsEmpty())
        RaiseError(SNenhumRegistro);
    // Numbering is repeatable: a voucher that has a number keeps it, and the commit here only ends
    // the transaction and frees the row.
    if (!alp->FieldByName("Numero").IsNull()) {
        const int mantido = alp->FieldByName("Numero").AsInteger();
        tx.commit();
        return mantido;
    }
    // Each kind has a series of its own: the kind is part of the lock's name and of the search for
    // the highest number, so vouchers of different kinds may carry equal numbers.
    const QString tipo = alp->FieldByName("Tipo").AsString();
    // The kind's lock row holds the series until the transaction ends; the highest number is read
    // with a locking read after it, since a plain read would see the transaction's first snapshot.
    // Every numbered voucher counts, so a number kept by one set back to pending is never given again.
    const KyNumbering serie{
        .lock = QStringLiteral(R"(
            INSERT INTO BloqueioNumeracao (Nome)
            VALUES (:Nome)
                ON DUPLICATE KEY UPDATE Nome = VALUES(Nome))"),
        .lockBinds = {{"Nome", QStringLiteral("Alp:") + tipo}},
        .maximum = QStringLiteral(R"(
            SELECT Numero
              FROM Alp
             WHERE Tipo = :Tipo
               AND Numero IS NOT NULL
             ORDER BY Numero DESC
             LIMIT 1
               FOR UPDATE)"),
        .maximumBinds = {{"Tipo", tipo}},
        .taken = {},
        .takenBinds = {},
        .first = 0,
        .attempts = 1,
    };
    // The callback gets the number found and stores it while the series lock is still held. The
    // audit row is written before the UPDATE, when the voucher still has no number.
    const int numero = int(KyNextNumber(Conexao, serie, [&](std::int64_t n) {
        KyAuditarAlteracaoEmLote(Conexao, QStringLiteral("Alp"), QStringLiteral("Numero"), ftInteger,
                                 QString::number(n), QStringLiteral("SELECT :Alp_Id AS Chave"), {{"Alp_Id", Alp_Id}});
        KyExecSQL(Conexao, QStringLiteral("UPDATE Alp SET Numero = :Numero WHERE Id = :Id"),
                  {{"Numero", Variant(static_cast<long long>(n))}, {"Id", Alp_Id}});
    }));
    tx.commit();
    return numero;
}

// ---- Audit rows

void AuditarExclusao(SqlConnection& Conexao, int Alp_Id, const QString& Tabela, const QString& Ids,
                     const SqlBinds& Binds)
{
    // Must run before the deletion, because Ids selects rows that still have to exist. Each id
    // becomes one audit row under the voucher's id, so Ids must return a column named Id. The
    // added placeholder has a name of its own so that it does not clash with one already in Binds,
    // such as Alp_Id.
    SqlBinds binds = Binds;
    binds.push_back({"AlpAuditoria_Id", Alp_Id});
    KyAuditarEmLote(Conexao, SOperacaoExclusao, SEntidade, Tabela + QStringLiteral(".Id"), ftInteger,
                    QStringLiteral("SELECT :AlpAuditoria_Id AS Chave, CAST(Excluidas.Id AS CHAR) AS Valor FROM (") + Ids
                        + QStringLiteral(") AS Excluidas"),
                    binds);
}

// Writes only the audit row, with the fixed value 'SIM'; the voucher's Contestada column is not
// changed here.
void AuditarContestacao(SqlConnection& Conexao, int Alp_Id)
{
    KyAuditarEmLote(Conexao, SOperacaoAlteracao, SEntidade, QStringLiteral("Contestada"), ftString,
                    QStringLiteral("SELECT :Alp_Id AS Chave, 'SIM' AS Valor"), {{"Alp_Id", Alp_Id}});
}

// ---- Deletion

void VerificarExclusao(const TAlp& Alp)
{
    // The first rule broken gives the message, in the order requisitioned, refunded, confirmed,
    // reserved. Unlike VerificarAlteracao, no right lifts these refusals.
    VerificarRequisitada(Alp);
    if (Alp.Devolvida)
        RaiseError(SDevolvida);
    if (Alp.Confirmada)
        RaiseError(SConfirmada);
    if (Alp.Reservas > 0)
        RaiseError(SDesmarcarReservas);
}

// Deletes from the bottom up: the lines' child rows, the lines, the manual record and, only with
// ExcluirAlp, the voucher itself. Without it the voucher row stays, emptied of its lines.
void Excluir(SqlConnection& Conexao, int Alp_Id, bool ExcluirAlp)
{
    SqlTransaction tx(Conexao);
    // The voucher is locked before its state is checked, so it cannot be confirmed by another
    // session between the check and the deletion.
    const TAlp alp = LerAlp(Conexao, Alp_Id, Bloquear);
    if (!alp.Existe)
        RaiseError(SNenhumRegistro);
    VerificarExclusao(alp);

    const SqlBinds binds = {{"Alp_Id", Alp_Id}};
    // Pairs the audit with the deletion, in that order. Both statements share the binds and must
    // pick the same rows, or the audit would not tell what was removed.
    const auto excluir = [&](const QString& tabela, const QString& ids, const QString& exclusao) {
        AuditarExclusao(Conexao, Alp_Id, tabela, ids, binds);
        KyExecSQL(Conexao, exclusao, binds);
    };
    // Each line's child rows (by the column that links them to it), then the lines.
    const char* const filhos[][2] = {
        {"AlpPassagemRecurso", "AlpPassagem_Id"},   {"AlpPassagemDesconto", "AlpPassagem_Id"},
        {"AlpPassagemAdicional", "ALPPassagem_Id"}, {"AlpPassagemPassageiro", "ALPPassagem_Id"},
        {"AlpPassagemCheckin", "AlpPassagem_Id"},   {"AlpPassagemBPe", "ALPPassagem_Id"},
        {"ALPPassagemTotalBus", "ALPPassagem_Id"},  {"AlpPassagemReserva", "AlpPassagem_Id"},
        {"AlpPassagemEmitida", "AlpPassagem_Id"},
    };
    // Each entry gives a table and its column pointing to the line. These rows reach the voucher
    // only through AlpPassagem, so they must go while the lines still exist. A new child table of
    // the line has to be added to the list.
    for (const auto& f : filhos) {
        const QString tabela = QString::fromLatin1(f[0]);
        // The same join serves the audit select and the DELETE, so both cover the same rows. In
        // MySQL's DELETE with a join only the table named before FROM loses rows; the joined lines
        // stay until the next step.
        const QString juncao = QStringLiteral(" JOIN AlpPassagem AS AlpExcluida ON AlpExcluida.Id = ") + tabela
                               + QLatin1Char('.') + QString::fromLatin1(f[1])
                               + QStringLiteral(" WHERE AlpExcluida.ALP_Id = :Alp_Id");
        excluir(tabela, QStringLiteral("SELECT ") + tabela + QStringLiteral(".Id FROM ") + tabela + juncao,
                QStringLiteral("DELETE ") + tabela + QStringLiteral(" FROM ") + tabela + juncao);
    }
    excluir(QStringLiteral("AlpPassagem"), QStringLiteral("SELECT Id FROM AlpPassagem WHERE ALP_Id = :Alp_Id"),
            QStringLiteral("DELETE FROM AlpPassagem WHERE ALP_Id = :Alp_Id"));
    // This table points straight at the voucher, so it needs no join through the lines.
    excluir(QStringLiteral("AlpManual"), QStringLiteral("SELECT Id FROM AlpManual WHERE Alp_Id = :Alp_Id"),
            QStringLiteral("DELETE FROM AlpManual WHERE Alp_Id = :Alp_Id"));
    // Comes last because the rows removed above refer to the voucher and were found by its id.
    if (ExcluirAlp)
        excluir(QStringLiteral("Alp"), QStringLiteral("SELECT Id FROM Alp WHERE Id = :Alp_Id"),
                QStringLiteral("DELETE FROM Alp WHERE Id = :Alp_Id"));
    tx.commit();
}

} // namespace alpModelo
