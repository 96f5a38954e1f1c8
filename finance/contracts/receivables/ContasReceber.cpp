/*
 * Checks and changes one receivable title at a time. The public functions share one path: open a
 * transaction, read the title through Ler, which locks its row, test the flags it brought, write,
 * and commit last. A refusal is raised before the commit, so nothing of that call is kept. The
 * lock is what makes the tests hold until the write, so a new operation has to call Ler inside its
 * transaction and before it decides anything.
 */
#include "ContasReceber.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

namespace {

// The title as it stood when locked; the checks use this copy and do not query again.
struct TTitulo {
    QString Numero;
    bool Pago = false;
    bool Ativo = false;
    int TipoDocumento_Id = 0;
    int Contrato_Id = 0;
    QString Fatura;
    // Tells whether the title belongs to an invoice; it is not the invoice's id. The text shown to
    // the user is Fatura, the invoice's number.
    bool Fatura_Id = false;
};

// A title counts as paid when it has either a receipt date or a receipt id. The left join keeps
// titles without an invoice, and missing type and contract ids come back as 0, which the checks
// read as "none". FOR UPDATE holds the row only as long as the transaction lives, so the caller
// must have one open.
TTitulo Ler(SqlConnection& c, int id)
{
    const auto q = KyOpenQuery(c, QStringLiteral(R"(SELECT ContaReceber.Numero,
                                   ContaReceber.DataRecebimento IS NOT NULL OR ContaReceber.ContaRecebimento_Id IS NOT NULL
                                       AS Pago,
                                   ContaReceber.Ativo, IFNULL(ContaReceber.TipoDocumento_Id, 0) AS TipoDocumento_Id,
                                   IFNULL(ContaReceber.Contrato_Id, 0) AS Contrato_Id,
                                   ContaReceber.Fatura_Id IS NOT NULL AS ComFatura, Fatura.Numero AS Fatura
                              FROM ContaReceber LEFT JOIN Fatura ON Fatura.Id = ContaReceber.Fatura_Id
                             WHERE ContaReceber.Id = :Id FOR UPDATE)"),
                               {{"Id", id}});
    if (q->IsEmpty())
        RaiseError(SMsgTituloNaoEncontrado);
    TTitulo t;
    t.Numero = q->FieldByName(QStringLiteral("Numero")).AsString();
    t.Pago = q->FieldByName(QStringLiteral("Pago")).AsInteger() != 0;
    t.Ativo = q->FieldByName(QStringLiteral("Ativo")).AsInteger() != 0;
    t.TipoDocumento_Id = q->FieldByName(QStringLiteral("TipoDocumento_Id")).AsInteger();
    t.Contrato_Id = q->FieldByName(QStringLiteral("Contrato_Id")).AsInteger();
    t.Fatura_Id = q->FieldByName(QStringLiteral("ComFatura")).AsInteger() != 0;
    t.Fatura = q->FieldByName(QStringLiteral("Fatura")).AsString();
    return t;
}

// The first rule that fails gives the message: a paid title of an invoice is reported as paid, not
// as belonging to the invoice.
void editavel(const TTitulo& t)
{
    if (t.Pago)
        RaiseError(SMsgTituloPago);
    if (t.Fatura_Id)
        RaiseError(SMsgTituloDaFatura.arg(t.Fatura));
    if (t.Contrato_Id)
        RaiseError(SMsgTituloDoContrato.arg(t.Contrato_Id));
}

} // namespace

// Without a caller's transaction the lock ends with the commit here, so the answer describes that
// moment only; inside one, the title stays locked until the caller finishes.
void VerificarTituloEditavel(SqlConnection& Conexao, int ContaReceber_Id)
{
    SqlTransaction tx(Conexao);
    editavel(Ler(Conexao, ContaReceber_Id));
    tx.commit();
}

void VerificarTituloSemPagamento(SqlConnection& Conexao, int ContaReceber_Id)
{
    SqlTransaction tx(Conexao);
    if (Ler(Conexao, ContaReceber_Id).Pago)
        RaiseError(SMsgTituloPago);
    tx.commit();
}

void DesativarTitulo(SqlConnection& Conexao, int ContaReceber_Id)
{
    SqlTransaction tx(Conexao);
    const TTitulo t = Ler(Conexao, ContaReceber_Id);
    // State and document type are tested before editavel, so an inactive title that is also paid
    // is reported as inactive.
    if (!t.Ativo)
        RaiseError(SMsgTituloInativo);
    if (t.TipoDocumento_Id == kTipoDocumentoBoleto)
        RaiseError(SMsgTituloBoleto);
    editavel(t);
    KyExecSQL(Conexao, QStringLiteral("UPDATE ContaReceber SET Ativo = 0 WHERE Id = :Id"), {{"Id", ContaReceber_Id}});
    tx.commit();
}

void ExcluirTitulo(SqlConnection& Conexao, int ContaReceber_Id)
{
    SqlTransaction tx(Conexao);
    const TTitulo t = Ler(Conexao, ContaReceber_Id);
    editavel(t);
    // Deleting takes two steps for the user: the title must have been deactivated before.
    if (t.Ativo)
        RaiseError(SMsgTituloAtivo);
    // The differences go first, while the title they point to still exists.
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM ContaReceberDiferenca WHERE ContaReceber_Id = :Id"),
              {{"Id", ContaReceber_Id}});
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM ContaReceber WHERE Id = :Id"), {{"Id", ContaReceber_Id}});
    tx.commit();
}

// Titles of an invoice or a contract pass here, since editavel is not called; only payment and the
// bank slip type refuse the change.
void AlterarDataTitulo(SqlConnection& Conexao, int ContaReceber_Id, TDataTitulo Data, QDate Nova)
{
    SqlTransaction tx(Conexao);
    const TTitulo t = Ler(Conexao, ContaReceber_Id);
    if (t.Pago)
        RaiseError(SMsgTituloPago);
    if (t.TipoDocumento_Id == kTipoDocumentoBoleto)
        RaiseError(SMsgTituloBoleto);
    // A column name cannot be a bound value, so it is chosen from two fixed names by the enum; the
    // date and the id are bound.
    KyExecSQL(
        Conexao,
        QStringLiteral("UPDATE ContaReceber SET %1 = :Data WHERE Id = :Id")
            .arg(Data == TDataTitulo::Vencimento ? QStringLiteral("DataVencimento") : QStringLiteral("DataLancamento")),
        {{"Data", Nova.toString(Qt::ISODate)}, {"Id", ContaReceber_Id}});
    tx.commit();
}

void AlterarDataCaixa(SqlConnection& Conexao, int ContaReceber_Id, QDate Nova, int Usuario_Id)
{
    SqlTransaction tx(Conexao);
    if (!Ler(Conexao, ContaReceber_Id).Pago)
        RaiseError(SMsgTituloSemPagamento);
    const QString data = Nova.toString(Qt::ISODate);
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE ContaReceber SET DataRecebimento = :Data, DataCaixa = :Data WHERE Id = :Id"),
              {{"Data", data}, {"Id", ContaReceber_Id}});
    // The receipt is reached through the title's ContaRecebimento_Id. A title that is paid by its
    // date alone has none, so this statement and the next match no row and only the title's own
    // dates change.
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE ContaRecebimento JOIN ContaReceber ON ContaReceber.ContaRecebimento_Id ="
                             " ContaRecebimento.Id SET ContaRecebimento.DataLancamento = :Data,"
                             " ContaRecebimento.HoraLancamento = CURRENT_TIME, ContaRecebimento.Usuario_Id = :Usuario"
                             " WHERE ContaReceber.Id = :Id"),
              {{"Data", data}, {"Usuario", Usuario_Id}, {"Id", ContaReceber_Id}});
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE ContaRecebimentoItem JOIN ContaReceber ON ContaReceber.ContaRecebimento_Id ="
                             " ContaRecebimentoItem.ContaRecebimento_Id SET ContaRecebimentoItem.DataRecebimento ="
                             " :Data, ContaRecebimentoItem.Observacao = :Obs WHERE ContaReceber.Id = :Id"),
              {{"Data", data}, {"Obs", SObsAlteracaoManual}, {"Id", ContaReceber_Id}});
    tx.commit();
}

void EstornarRecebimento(SqlConnection& Conexao, int ContaReceber_Id)
{
    SqlTransaction tx(Conexao);
    const TTitulo t = Ler(Conexao, ContaReceber_Id);
    if (t.TipoDocumento_Id == kTipoDocumentoBoleto)
        RaiseError(SMsgTituloBoleto);
    // The routine is given the title's number, not its id, which is why Ler has to run first.
    KyExecSQL(Conexao, QStringLiteral("CALL Proc_ContaReceber_Estornar(:Numero, NULL, NULL, NULL, 'Estornar')"),
              {{"Numero", t.Numero}});
    // The routine leaves its answer in a table of the same name, read on the same connection
    // before the commit. A text other than the success message raises and is shown to the user
    // after the prefix; an empty table goes on to the commit.
    const auto r = KyOpenQuery(Conexao, QStringLiteral("SELECT Mensagem FROM Proc_ContaReceber_Estornar"));
    if (!r->IsEmpty()) {
        const QString mensagem = r->FieldAt(0).AsString();
        if (mensagem != QStringLiteral("Título estornado."))
            RaiseError(SMsgProblemaEstorno + mensagem);
    }
    tx.commit();
}
