/*
 * Confirms and reopens the card registries, and turns a confirmed manual entry into a card
 * transaction. Each write goes through KyRetryOnDeadlock and first reads its row with FOR UPDATE,
 * so the check and the change see the same flag. The plain checks take no lock and tell only how
 * the row stood when read; the writing functions therefore check again for themselves. Failures
 * leave through RaiseError, which ends the work before the next step.
 */
#include "Kycard.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

const QString SMsgKycardNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SMsgKycardConfirmado = QStringLiteral("Este registro já foi confirmado.");
const QString SMsgKycardNaoConfirmado = QStringLiteral("Este registro não foi confirmado.");
const QString SMsgKycardSemValor = QStringLiteral("Nenhum valor foi informado!");
const QString SMsgKycardSemLink = QStringLiteral("Seccionamento Kycard não identificado para a agência informada.");
// The \r marks are the line breaks of the dialog text and belong to the message.
const QString SPerguntaConfirmarVencimento = QStringLiteral(
    "Esta operação confirma o registro.\rNão será possível alterá-lo ou excluí-lo após a confirmação.\r\rConfirma o "
    "registro agora?");
const QString SPerguntaConfirmarLancamento = QStringLiteral(
    "Esta operação confirma o registro de lançamento manual, tornando-o disponível para integração com a Kycard.\r"
    "Após a confirmação este lançamento será bloqueado contra alterações.\r\rDeseja confirmar o registro de "
    "lançamento manual agora?");

namespace {

// Reads the flag and treats a missing row as an error, so callers get a number only for a row that
// exists. With Bloquear the row stays locked until the caller's transaction ends, so it makes
// sense only inside one.
int confirmado(SqlConnection& Conexao, const char* Tabela, int Id, bool Bloquear)
{
    if (Id <= 0)
        RaiseError(SMsgKycardNenhumRegistro);
    // A table name cannot be a bind and goes into the text as it is, so Tabela has to be a literal
    // from the code and never input.
    const Variant v = KyScalar(Conexao,
                               QStringLiteral("SELECT Confirmado FROM %1 WHERE Id = :Id%2")
                                   .arg(QLatin1String(Tabela), Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                               {{"Id", Id}});
    if (v.isNullOrUnassigned())
        RaiseError(SMsgKycardNenhumRegistro);
    return v.toInt();
}

// Confirmado from 0 to 1 with its audit row; "Este registro já foi confirmado." when another
// workstation was first.
void marcarConfirmado(SqlConnection& Conexao, const char* Tabela, int Id)
{
    // The audit is requested while the row still holds its old value; after the update there would
    // be no change left to record.
    KyAuditarAlteracaoEmLote(Conexao, QLatin1String(Tabela), QStringLiteral("Confirmado"), ftInteger,
                             QStringLiteral("1"), QStringLiteral("SELECT :Id AS Chave"), {{"Id", Id}});
    // The condition on Confirmado makes the update itself the last check: a count other than 1
    // means that the row was no longer pending. The error then takes the audit down with the rest
    // of the transaction.
    if (KyExecSQL(
            Conexao,
            QStringLiteral("UPDATE %1 SET Confirmado = 1 WHERE Id = :Id AND Confirmado = 0").arg(QLatin1String(Tabela)),
            {{"Id", Id}})
        != 1)
        RaiseError(SMsgKycardConfirmado);
}

} // namespace

int ConfirmadoKycard(SqlConnection& Conexao, const char* Tabela, int Id)
{
    return confirmado(Conexao, Tabela, Id, false);
}

// Takes no lock, so another workstation may confirm the row right after this returns.
void VerificarPendenteKycard(SqlConnection& Conexao, const char* Tabela, int Id)
{
    if (ConfirmadoKycard(Conexao, Tabela, Id) != 0)
        RaiseError(SMsgKycardConfirmado);
}

void ConfirmarKycardVencimento(SqlConnection& Conexao, int Id)
{
    KyRetryOnDeadlock(Conexao, [&] {
        // The lock comes with the read, so a second confirmation waits here and then finds the
        // flag already set.
        if (confirmado(Conexao, "KycardVencimento", Id, true) != 0)
            RaiseError(SMsgKycardConfirmado);
        marcarConfirmado(Conexao, "KycardVencimento", Id);
    });
}

void VoltarPendenteKycardVencimento(SqlConnection& Conexao, int Id)
{
    KyRetryOnDeadlock(Conexao, [&] {
        if (confirmado(Conexao, "KycardVencimento", Id, true) == 0)
            RaiseError(SMsgKycardNaoConfirmado);
        // No condition on the flag is needed, because the row was locked and found confirmed just
        // above.
        KyExecSQL(Conexao, QStringLiteral("UPDATE KycardVencimento SET Confirmado = 0 WHERE Id = :Id"), {{"Id", Id}});
    });
}

// With several links the lowest Id is taken, so the same agency gives the same answer on each
// call.
int LinkKycard(SqlConnection& Conexao, int Seccionamento_Id)
{
    const Variant v = KyScalar(Conexao,
                               QStringLiteral("SELECT Id FROM SeccionamentoCartaoKycard WHERE Seccionamento_Id = :S"
                                              " ORDER BY Id LIMIT 1"),
                               {{"S", Seccionamento_Id}});
    return v.isNullOrUnassigned() ? 0 : v.toInt();
}

void VerificarCartaoAgencia(SqlConnection& Conexao, int Seccionamento_Id)
{
    // An id of zero or less means that no agency was chosen and passes without a query.
    if (Seccionamento_Id > 0 && LinkKycard(Conexao, Seccionamento_Id) == 0)
        RaiseError(SMsgKycardSemLink);
}

// The order of the checks decides which message the user sees: an entry that is both confirmed and
// without value is reported as without value.
int ValidarConfirmacaoLancamento(SqlConnection& Conexao, int Id, bool Bloquear)
{
    if (Id <= 0)
        RaiseError(SMsgKycardNenhumRegistro);
    // Value, flag and agency come from one read, so the checks judge a single state of the entry.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT Valor, Confirmado, Seccionamento_Id FROM KycardLancamentoManual"
                                        " WHERE Id = :Id%1")
                             .arg(Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                         {{"Id", Id}});
    if (q->IsEmpty())
        RaiseError(SMsgKycardNenhumRegistro);
    // Zero and negative values are both refused; the direction of an entry is in its Tipo, not in
    // a sign.
    if (q->FieldByName(QStringLiteral("Valor")).AsCurrency() <= Currency())
        RaiseError(SMsgKycardSemValor);
    if (q->FieldByName(QStringLiteral("Confirmado")).AsInteger() != 0)
        RaiseError(SMsgKycardConfirmado);
    const int link = LinkKycard(Conexao, q->FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger());
    if (link == 0)
        RaiseError(SMsgKycardSemLink);
    return link;
}

// Entry 7 of type "Saída" with value 50 and note "Troca" becomes a "Devolução" of 50 noted
// "Inclusão manual ID 7 - Troca".
int ConfirmarLancamentoManual(SqlConnection& Conexao, int Id)
{
    int transacao = 0;
    KyRetryOnDeadlock(Conexao, [&] {
        // Validated again under the lock, whatever the caller checked before, so two workstations
        // cannot both reach the insert.
        const int link = ValidarConfirmacaoLancamento(Conexao, Id, true);
        // The values are copied from the stored entry inside the database, so what was validated
        // under the lock is what gets written. Any Tipo other than "Saída" becomes "Venda".
        KyExecSQL(
            Conexao,
            QStringLiteral("INSERT INTO VendaTransacaoCartao (Tipo, SeccionamentoCartaoKycard_Id, Valor, Observacao)"
                           " SELECT IF(Tipo = 'Saída', 'Devolução', 'Venda'), :Link, Valor,"
                           " CONCAT('Inclusão manual ID ', Id, ' - ', Obs) FROM KycardLancamentoManual"
                           " WHERE Id = :Id"),
            {{"Link", link}, {"Id", Id}});
        // Read straight after the insert, because the audit rows written by marcarConfirmado could
        // replace the connection's last id.
        transacao = int(Conexao.LastInsertId());
        // The flag goes last and in the same transaction: if it fails, the inserted card
        // transaction is undone with it.
        marcarConfirmado(Conexao, "KycardLancamentoManual", Id);
    });
    return transacao;
}
