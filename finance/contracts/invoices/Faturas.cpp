/*
 * Values an invoice from its requisitions and moves it between pending, approved and cancelled,
 * keeping its receivable titles (ContaReceber) in step. The value rule is built as nested SQL
 * text, from one requisition's value up to the query that CalcularTotaisFatura joins to the
 * invoice. A change of situation opens a transaction, reads the situation with a row lock, runs
 * its checks and only then writes, with the audit ahead of the update. Titles become active on
 * approval and inactive on cancellation or return to pending, and those calls return title ids.
 * Approval compares the titles with the stored total, so RecalcularTotalFatura has to run after a
 * change of items and before it.
 */
#include "Faturas.h"

#include "Contratos.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "Requisicoes.h"
#include "SqlTransaction.h"

namespace faturas {

const QString SEntidade = QStringLiteral("Fatura");

// The situation constants are compared without regard to case, so a difference of capitals in the
// stored text does not change which checks apply.
bool igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One column of the invoice changed and audited as a post audits it.
void alterar(SqlConnection& c, int id, const char* coluna, TFieldType tipo, const Variant& valor, const QString& texto)
{
    // The audit goes ahead of the update, while the row still holds the old value. Its key list is
    // a query, so a single invoice is given as a one-row SELECT of its id.
    KyAuditarAlteracaoEmLote(c, SEntidade, QLatin1String(coluna), tipo, texto, QStringLiteral("SELECT :Id AS Chave"),
                             {{"Id", id}});
    // A column name cannot be a bind, so it is spliced into the text: pass only literals here. The
    // value and the id stay bound.
    KyExecSQL(c, QStringLiteral("UPDATE Fatura SET %1 = :Valor WHERE Id = :Id").arg(QLatin1String(coluna)),
              {{"Valor", valor}, {"Id", id}});
}

void alterarSituacao(SqlConnection& c, int id, const QString& situacao)
{
    alterar(c, id, "StatusFatura", ftString, Variant(situacao), situacao);
}

// Either mark of payment is enough, and inactive titles count too: one title with only
// DataRecebimento filled stops the operation.
void verificarTitulosPagos(SqlConnection& c, int id)
{
    if (KyScalar(c,
                 QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Fatura_Id = :Id"
                                " AND (ContaRecebimento_Id IS NOT NULL OR DataRecebimento IS NOT NULL)"),
                 {{"Id", id}})
            .toInt()
        > 0)
        RaiseError(SMsgTitulosPagos);
}

// The invoice's active titles, deactivated; their ids as they stood.
QList<int> desativarTitulos(SqlConnection& c, int id)
{
    QList<int> ids;
    // The ids have to be collected before the update, because afterwards nothing matches Ativo =
    // 1. The lock keeps these rows unchanged between the two statements. With title 7 active and
    // title 8 already inactive, only 7 is returned.
    const auto q = KyOpenQuery(
        c, QStringLiteral("SELECT Id FROM ContaReceber WHERE Fatura_Id = :Id AND Ativo = 1 ORDER BY Id FOR UPDATE"),
        {{"Id", id}});
    for (q->First(); !q->Eof(); q->Next())
        ids << q->FieldAt(0).AsInteger();
    KyExecSQL(c, QStringLiteral("UPDATE ContaReceber SET Ativo = 0 WHERE Fatura_Id = :Id AND Ativo = 1"), {{"Id", id}});
    return ids;
}

void verificarCancelamento(const QString& situacao)
{
    if (igual(situacao, SFaturaPendente))
        RaiseError(SMsgFaturaNaoConfirmada);
    if (igual(situacao, SFaturaCancelada))
        RaiseError(SMsgFaturaJaCancelada);
}

// The situation checks of back to pending: true when it goes on.
bool verificarVoltarPendente(const QString& situacao)
{
    if (igual(situacao, SFaturaCancelada))
        RaiseError(SMsgFaturaJaCancelada);
    if (igual(situacao, SFaturaPendente))
        RaiseError(SMsgFaturaAindaPendente);
    // A situation that is none of the three gives false instead of an error, and
    // VoltarFaturaPendente then ends without writing.
    return igual(situacao, SFaturaAprovada);
}

} // namespace faturas

// Requisicao_Id is an SQL expression, not a value. The fallback works because SUM over no rows is
// NULL, which COALESCE skips, while a sum of 0 over existing rows is kept. One 'Normal' temporary
// ticket of 50 with 3 insurance, 2 boarding fee and 5 discount gives 50, and the later sources are
// not used. In the gateway source only the latest status of an item counts: one confirmed and
// later given another status adds nothing.
QString SqlValorRequisicaoSemItens(const QString& Requisicao_Id)
{
    // Each source is read by the requisition's index; the first that has rows wins.
    return QStringLiteral(R"(COALESCE(
  (SELECT SUM(IFNULL(ValorTemp.A50nTarifa, 0) + IFNULL(ValorTemp.Seguro, 0) + IFNULL(ValorTemp.TaxaEmbarque, 0)
              + IFNULL(ValorTemp.Adicionais, 0) + IFNULL(ValorTemp.ValorAcrescimo, 0) - IFNULL(ValorTemp.ValorDesconto, 0))
     FROM PassagemTemp AS ValorTemp WHERE ValorTemp.Requisicao_Id = %1 AND ValorTemp.Situacao = 'Normal'),
  (SELECT ROUND(SUM(Func_PassagemValorPago(ValorBilhete.Id)), 2)
     FROM VendaRequisicao AS ValorVenda
     JOIN VendaItemBPe AS ValorBPe ON ValorBPe.Venda_Id = ValorVenda.Venda_Id
     JOIN Venda AS ValorVendaBPe ON ValorVendaBPe.Id = ValorVenda.Venda_Id AND ValorVendaBPe.Confirmada
     JOIN rodaz.MVDQA50 AS ValorBilhete ON ValorBilhete.Id = ValorBPe.MVDQA50_Id
    WHERE ValorVenda.Requisicao_Id = %1),
  (SELECT ROUND(SUM(ValorComponente.Valor), 2)
     FROM VendaRequisicao AS ValorVendaOnline
     JOIN kypassagem.VendaItemGateway AS ValorGateway ON ValorGateway.VendaId = ValorVendaOnline.Venda_Id
     JOIN kypassagem.VendaItemStatus AS ValorStatus ON ValorStatus.Id =
          (SELECT s.Id FROM kypassagem.VendaItemStatus s WHERE s.VendaItem_Id = ValorGateway.Id
            ORDER BY s.DataHoraCriacao DESC LIMIT 1) AND ValorStatus.Status = 'confirmed'
     JOIN kypassagem.VendaItemComponente AS ValorComponente ON ValorComponente.VendaItem_Id = ValorGateway.Id
    WHERE ValorVendaOnline.Requisicao_Id = %1),
  0))")
        .arg(Requisicao_Id);
}

// Requisicao is the table name or alias in the surrounding query, since ".Id" is appended to it.
// The requisition's own items come first: 2 at 30 and 1 at 40 give 100, and the ticket sources are
// used only when that sum is NULL, as with no items.
QString SqlValorRequisicao(const QString& Requisicao)
{
    return QStringLiteral(R"(COALESCE(
  (SELECT SUM(ValorItem.Valor * ValorItem.Quantidade) FROM RequisicaoItem AS ValorItem
    WHERE ValorItem.Requisicao_Id = %1.Id),
  %2))")
        .arg(Requisicao, SqlValorRequisicaoSemItens(Requisicao + QStringLiteral(".Id")));
}

QString SqlValoresRequisicoes(const QString& Requisicoes)
{
    // The fee is charged per unit of the items: quantities 2 and 1 with a contract fee of 5 give
    // 15. A requisition without items has a fee of 0 even when its value comes from tickets. The
    // LEFT JOIN keeps a requisition that has no contract, also with fee 0.
    return QStringLiteral(R"(SELECT ValorRequisicao.Id AS Requisicao_Id, ValorRequisicao.Contrato_Id,
       %2 AS Valor,
       IFNULL((SELECT SUM(TaxaItem.Quantidade) FROM RequisicaoItem AS TaxaItem
                WHERE TaxaItem.Requisicao_Id = ValorRequisicao.Id) * IFNULL(ValorContrato.TaxaAgenciamento, 0), 0)
         AS Taxa
  FROM Requisicao AS ValorRequisicao
  LEFT JOIN Contrato AS ValorContrato ON ValorContrato.Id = ValorRequisicao.Contrato_Id
 WHERE ValorRequisicao.Id IN (%1))")
        .arg(Requisicoes, SqlValorRequisicao(QStringLiteral("ValorRequisicao")));
}

// SubTotal leaves the agency fee out; Total adds it, then applies the increase and the discount
// one after the other. A value of 100 with a fee of 10, an increase of 10% and a discount of 5%
// gives 110 × 1.10 × 0.95 = 114.95, beside a SubTotal of 100. A percentage whose type is not
// 'Fatura' counts as 0.
TTotaisFatura CalcularTotaisFatura(SqlConnection& Conexao, int Fatura_Id)
{
    // The percentages as DECIMAL, so that the product and its rounding are exact.
    const auto q =
        KyOpenQuery(Conexao,
                    QStringLiteral(R"(SELECT
       IFNULL(SUM(Valores.Valor), 0) AS SubTotal,
       ROUND(IFNULL(SUM(Valores.Valor + Valores.Taxa), 0)
             * ((IF(Contrato.TipoAcrescimo = 'Fatura', CAST(IFNULL(Contrato.Acrescimo, 0) AS DECIMAL(9,4)), 0) + 100) / 100)
             * ((100 - IF(Contrato.TipoDesconto = 'Fatura', CAST(IFNULL(Contrato.Desconto, 0) AS DECIMAL(9,4)), 0)) / 100),
             2) AS Total,
       EXISTS (SELECT 1 FROM RequisitadaFaturaItem WHERE RequisitadaFaturaItem.RequisitadaFatura_Id = Fatura.Id)
         AS Voucher
  FROM Fatura
  LEFT JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  LEFT JOIN (%1) AS Valores ON TRUE
 WHERE Fatura.Id = :Fatura_Id
 GROUP BY Fatura.Id)")
                        .arg(SqlValoresRequisicoes(QStringLiteral("SELECT FaturaItem.Requisicao_Id FROM FaturaItem"
                                                                  " WHERE FaturaItem.Fatura_Id = :Fatura_Id"))),
                    {{"Fatura_Id", Fatura_Id}});
    TTotaisFatura t;
    // The join ON TRUE still gives a row of zeros for an invoice without requisitions, and GROUP
    // BY gives no row for an id that does not exist. Empty therefore means that there is no such
    // invoice.
    if (q->IsEmpty())
        return t;
    t.SubTotal = q->FieldByName(QStringLiteral("SubTotal")).AsCurrency();
    t.Total = q->FieldByName(QStringLiteral("Total")).AsCurrency();
    t.Voucher = q->FieldByName(QStringLiteral("Voucher")).AsInteger() != 0;
    return t;
}

TTotaisFatura RecalcularTotalFatura(SqlConnection& Conexao, int Fatura_Id)
{
    SqlTransaction tx(Conexao);
    const TTotaisFatura t = CalcularTotaisFatura(Conexao, Fatura_Id);
    // An invoice with voucher items keeps its stored total. With vouchers and no requisitions the
    // total calculated here is 0, which would overwrite the real one.
    if (!t.Voucher)
        KyExecSQL(Conexao, QStringLiteral("UPDATE Fatura SET ValorTotal = :Total WHERE Id = :Id"),
                  {{"Total", t.Total}, {"Id", Fatura_Id}});
    tx.commit();
    return t;
}

std::int64_t NumerarFatura(SqlConnection& Conexao, int Fatura_Id)
{
    // The type is read once and used for the lock's name, for the search of the highest number and
    // for the stored TipoNumeracao, so the three cannot disagree. Each type has its own lock row,
    // so numbering one type does not wait on another.
    const QString tipo =
        KyScalar(Conexao,
                 QStringLiteral("SELECT Contrato.TipoContrato FROM Fatura JOIN Contrato ON Contrato.Id ="
                                " Fatura.Contrato_Id WHERE Fatura.Id = :Id"),
                 {{"Id", Fatura_Id}})
            .toString();
    // The series is the unique key's: the type each invoice was numbered under, read as it now
    // stands (a contract's later change of type does not take its invoices out of the series).
    const KyNumbering numeracao{
        .lock = QStringLiteral(
            "INSERT INTO BloqueioNumeracao (Nome) VALUES (:Nome) ON DUPLICATE KEY UPDATE Nome = VALUES(Nome)"),
        .lockBinds = {{"Nome", QStringLiteral("Fatura:") + tipo}},
        .maximum = QStringLiteral("SELECT MAX(Numero) FROM Fatura WHERE TipoNumeracao = :Tipo LOCK IN SHARE MODE"),
        .maximumBinds = {{"Tipo", tipo}},
        .taken = {},
        .takenBinds = {},
        .first = 1,
        .attempts = 3,
    };
    // Numero and TipoNumeracao go in the same update because the next search for the maximum finds
    // this invoice by TipoNumeracao. Without it the number would be missing from its series.
    return KyNextNumber(Conexao, numeracao, [&](std::int64_t numero) {
        KyAuditarAlteracaoEmLote(Conexao, faturas::SEntidade, QStringLiteral("Numero"), ftInteger,
                                 QString::number(numero), QStringLiteral("SELECT :Id AS Chave"), {{"Id", Fatura_Id}});
        KyExecSQL(Conexao, QStringLiteral("UPDATE Fatura SET Numero = :Numero, TipoNumeracao = :Tipo WHERE Id = :Id"),
                  {{"Numero", Variant(static_cast<long long>(numero))}, {"Tipo", tipo}, {"Id", Fatura_Id}});
    });
}

QString NumeroPadraoFatura(SqlConnection& Conexao, int Fatura_Id)
{
    // Type 2 and number 150 give "2.150". CONCAT is NULL when any part is NULL, so an invoice not
    // yet numbered gets no text from the query.
    return KyScalar(Conexao,
                    QStringLiteral(R"(SELECT CONCAT(CAST(Contrato.TipoContrato AS UNSIGNED), ".", Fatura.Numero)
                                                 FROM Fatura JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
                                                WHERE Fatura.Id = :Id)"),
                    {{"Id", Fatura_Id}})
        .toString();
}

QString SituacaoFatura(SqlConnection& Conexao, int Fatura_Id, bool Bloquear)
{
    // With Bloquear the row stays locked until the transaction ends, so the situation checked is
    // still the one being changed. The checks that write nothing read without it.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT StatusFatura FROM Fatura WHERE Id = :Id")
                        + (Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                    {{"Id", Fatura_Id}})
        .toString();
}

// Refuses the two closed situations instead of requiring the pending one, so an invoice with no
// situation recorded passes as pending.
void VerificarFaturaPendente(const QString& Situacao)
{
    if (faturas::igual(Situacao, SFaturaCancelada))
        RaiseError(SMsgFaturaJaCancelada);
    if (faturas::igual(Situacao, SFaturaAprovada))
        RaiseError(SMsgFaturaJaConfirmada);
}

void VerificarRequisicaoLivre(SqlConnection& Conexao, int Requisicao_Id, int Fatura_Id)
{
    // Pending invoices count as well as approved ones, and a missing situation counts as not
    // cancelled. The invoice given in Fatura_Id is left out, so an item already on it does not
    // block itself. No transaction is opened here: the lock on the requisition lasts only as long
    // as the caller's, which should also write the item. An unknown requisition raises nothing.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Requisicao.Id, Requisicao.NumeroManual,
       (SELECT COUNT(*) FROM FaturaItem JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id
         WHERE FaturaItem.Requisicao_Id = Requisicao.Id AND FaturaItem.Fatura_Id <> :Fatura_Id
           AND IFNULL(Fatura.StatusFatura, '') <> 'Cancelada') AS Faturas
  FROM Requisicao WHERE Requisicao.Id = :Id FOR UPDATE)"),
                               {{"Id", Requisicao_Id}, {"Fatura_Id", Fatura_Id}});
    if (!q->IsEmpty() && q->FieldByName(QStringLiteral("Faturas")).AsInteger() > 0)
        RaiseErrorFmt(SMsgRequisicaoFaturada, {QString::number(Requisicao_Id) + QStringLiteral(" - ")
                                               + q->FieldByName(QStringLiteral("NumeroManual")).AsString()});
}

void AtribuirContratoTitulos(SqlConnection& Conexao, int Fatura_Id, int Contrato_Id)
{
    // The client and the responsible section are copied from the contract along with its id, so
    // the three stay consistent. AprovarFatura adds up only titles with the invoice's contract, so
    // titles left on a former one would make its total check fail. An unknown contract joins to
    // nothing and changes no title.
    KyExecSQL(Conexao, QStringLiteral(R"(UPDATE ContaReceber JOIN Contrato ON Contrato.Id = :Contrato_Id
   SET ContaReceber.Contrato_Id = Contrato.Id, ContaReceber.Pessoa_Id_Cliente = Contrato.Pessoa_Id_Cliente,
       ContaReceber.Seccionamento_Id_Responsavel = Contrato.Seccionamento_Id_Responsavel
 WHERE ContaReceber.Fatura_Id = :Fatura_Id)"),
              {{"Contrato_Id", Contrato_Id}, {"Fatura_Id", Fatura_Id}});
}

// Requisicao_Id 0 takes all the requisitions of the invoice; another id takes that one, and only
// if it is an item of this invoice. Restaurar sets the normal situation whatever the previous one
// was.
void DefinirSituacaoRequisicoes(SqlConnection& Conexao, int Fatura_Id, int Requisicao_Id, bool Restaurar)
{
    SqlTransaction tx(Conexao);
    const QString situacao = SituacaoFatura(Conexao, Fatura_Id, true);
    if (faturas::igual(situacao, SFaturaAprovada) || faturas::igual(situacao, SFaturaCancelada))
        VerificarFaturaPendente(situacao);
    const QString nova = Restaurar ? SRequisicaoNormal : SRequisicaoCancelada;
    // The same condition feeds the audit and the update, so the rows audited are the rows changed.
    const QString condicao =
        QStringLiteral("SELECT FaturaItem.Requisicao_Id FROM FaturaItem WHERE FaturaItem.Fatura_Id = :Fatura_Id"
                       " AND (:Requisicao_Id = 0 OR FaturaItem.Requisicao_Id = :Requisicao_Id)");
    const SqlBinds binds = {{"Fatura_Id", Fatura_Id}, {"Requisicao_Id", Requisicao_Id}};
    KyAuditarAlteracaoEmLote(Conexao, QStringLiteral("Requisicao"), QStringLiteral("Situacao"), ftString, nova,
                             QStringLiteral("SELECT Requisicao_Id AS Chave FROM (%1) AS r").arg(condicao), binds);
    // The new situation is added to a copy because the audit's key query has no :Situacao
    // parameter.
    SqlBinds todos = binds;
    todos.push_back({"Situacao", nova});
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE Requisicao SET Situacao = :Situacao WHERE Id IN (SELECT Requisicao_Id FROM (%1)"
                             " AS r)")
                  .arg(condicao),
              todos);
    tx.commit();
}

QList<int> AprovarFatura(SqlConnection& Conexao, int Fatura_Id, int Usuario_Id)
{
    SqlTransaction tx(Conexao);
    // The lock is taken before the other checks: a second approval of the same invoice waits here,
    // then finds it approved and is refused.
    VerificarFaturaPendente(SituacaoFatura(Conexao, Fatura_Id, true));
    // The LEFT JOIN keeps an item whose requisition no longer exists; its contract is NULL, which
    // <=> treats as different from the invoice's, so it counts in OutroContrato. The shared lock
    // keeps the items and requisitions from changing before the commit.
    const auto itens = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT COUNT(*) AS Itens,
       SUM(IFNULL(Requisicao.Situacao, '') = 'Cancelada') AS Canceladas,
       SUM(NOT (Requisicao.Contrato_Id <=> Fatura.Contrato_Id)) AS OutroContrato
  FROM FaturaItem
  JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id
  LEFT JOIN Requisicao ON Requisicao.Id = FaturaItem.Requisicao_Id
 WHERE FaturaItem.Fatura_Id = :Id
  LOCK IN SHARE MODE)"),
                                   {{"Id", Fatura_Id}});
    // The count is tested first because over no items the two sums are NULL, not 0.
    if (itens->FieldByName(QStringLiteral("Itens")).AsInteger() == 0)
        RaiseError(SMsgFaturaSemItens);
    if (itens->FieldByName(QStringLiteral("Canceladas")).AsInteger() > 0)
        RaiseError(SMsgRequisicoesCanceladas);
    if (itens->FieldByName(QStringLiteral("OutroContrato")).AsInteger() > 0)
        RaiseError(SMsgRequisicoesOutroContrato);
    // Titles of 33.33, 33.33 and 33.34 match a total of 100.00, while three of 33.33 make 99.99
    // and are refused. Inactive titles count, since they are the ones about to be activated. No
    // titles at all add up to 0, which matches only a total of 0.
    const bool confere = KyScalar(Conexao, QStringLiteral(R"(SELECT
       ROUND(IFNULL((SELECT SUM(ContaReceber.Valor) FROM ContaReceber
                      WHERE ContaReceber.Fatura_Id = Fatura.Id AND ContaReceber.Contrato_Id <=> Fatura.Contrato_Id),
                     0), 2) = ROUND(IFNULL(Fatura.ValorTotal, 0), 2)
  FROM Fatura WHERE Fatura.Id = :Id)"),
                                  {{"Id", Fatura_Id}})
                             .toInt()
                         == 1;
    if (!confere)
        RaiseError(SMsgTotalParcelasFatura);
    // The contract condition is the one used in the sum above, so a title left out of the check is
    // not activated.
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE ContaReceber JOIN Fatura ON Fatura.Id = ContaReceber.Fatura_Id SET"
                             " ContaReceber.Ativo = 1 WHERE ContaReceber.Fatura_Id = :Id AND ContaReceber.Contrato_Id"
                             " <=> Fatura.Contrato_Id AND ContaReceber.Ativo = 0"),
              {{"Id", Fatura_Id}});
    faturas::alterarSituacao(Conexao, Fatura_Id, SFaturaAprovada);
    // The moment comes from the database's clock, as does the stored one, and not from the user's
    // machine.
    const QString agora = KyScalar(Conexao, QStringLiteral("SELECT NOW()")).toString();
    KyAuditarAlteracaoEmLote(Conexao, faturas::SEntidade, QStringLiteral("AprovadoEm"), ftDateTime, agora,
                             QStringLiteral("SELECT :Id AS Chave"), {{"Id", Fatura_Id}});
    KyAuditarAlteracaoEmLote(Conexao, faturas::SEntidade, QStringLiteral("Usuario_Id_AprovadoPor"), ftInteger,
                             QString::number(Usuario_Id), QStringLiteral("SELECT :Id AS Chave"), {{"Id", Fatura_Id}});
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE Fatura SET AprovadoEm = NOW(), Usuario_Id_AprovadoPor = :U WHERE Id = :Id"),
              {{"U", Usuario_Id}, {"Id", Fatura_Id}});
    // Read after the activation and before the commit, so the list also has titles that were
    // already active.
    QList<int> ids;
    const auto titulos = KyOpenQuery(
        Conexao, QStringLiteral("SELECT Id FROM ContaReceber WHERE Fatura_Id = :Id AND Ativo = 1 ORDER BY Id"),
        {{"Id", Fatura_Id}});
    for (titulos->First(); !titulos->Eof(); titulos->Next())
        ids << titulos->FieldAt(0).AsInteger();
    tx.commit();
    return ids;
}

// An early check without a lock, for use before asking the user to go on. Its answer can be out of
// date by the time of the cancellation, so CancelarFatura repeats both tests under the lock.
void VerificarCancelarFatura(SqlConnection& Conexao, int Fatura_Id)
{
    faturas::verificarCancelamento(SituacaoFatura(Conexao, Fatura_Id));
    faturas::verificarTitulosPagos(Conexao, Fatura_Id);
}

QList<int> CancelarFatura(SqlConnection& Conexao, int Fatura_Id, int Usuario_Id, const QString& Obs)
{
    SqlTransaction tx(Conexao);
    faturas::verificarCancelamento(SituacaoFatura(Conexao, Fatura_Id, true));
    faturas::verificarTitulosPagos(Conexao, Fatura_Id);
    // Must come after the payment check, so that a title already received is never deactivated.
    const QList<int> ids = faturas::desativarTitulos(Conexao, Fatura_Id);
    // The items stay on the invoice, but VerificarRequisicaoLivre ignores cancelled invoices, so
    // from the commit on their requisitions can go on another one.
    faturas::alterarSituacao(Conexao, Fatura_Id, SFaturaCancelada);
    // The note is trimmed before it is cut to 100 characters, so leading spaces do not use up the
    // length.
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO FaturaCancel (Usuario_Id, Fatura_Id, DataCancel, HoraCancel, Obs) VALUES"
                             " (:U, :F, CURRENT_DATE, CURRENT_TIME, :Obs)"),
              {{"U", Usuario_Id}, {"F", Fatura_Id}, {"Obs", Obs.trimmed().left(100)}});
    tx.commit();
    return ids;
}

// Like VerificarCancelarFatura, it takes no lock and only gives an early answer. Paid or sent
// titles are not looked at here; VoltarFaturaPendente tests them itself.
bool PodeVoltarPendente(SqlConnection& Conexao, int Fatura_Id)
{
    return faturas::verificarVoltarPendente(SituacaoFatura(Conexao, Fatura_Id));
}

QList<int> VoltarFaturaPendente(SqlConnection& Conexao, int Fatura_Id)
{
    SqlTransaction tx(Conexao);
    if (!faturas::verificarVoltarPendente(SituacaoFatura(Conexao, Fatura_Id, true)))
        return {};
    faturas::verificarTitulosPagos(Conexao, Fatura_Id);
    // This test belongs to the return to pending alone; CancelarFatura does not make it. Both
    // conditions must hold on the same title, and an inactive title counts too.
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Fatura_Id = :Id AND EnviadoRemessa = 1"
                                " AND TipoDocumento_Id = 3"),
                 {{"Id", Fatura_Id}})
            .toInt()
        > 0)
        RaiseError(SMsgBoletoEnviado);
    // Only the situation changes: AprovadoEm and the approving user keep their values until
    // another approval overwrites them.
    faturas::alterarSituacao(Conexao, Fatura_Id, SFaturaPendente);
    const QList<int> ids = faturas::desativarTitulos(Conexao, Fatura_Id);
    tx.commit();
    return ids;
}

void ExcluirFatura(SqlConnection& Conexao, int Fatura_Id)
{
    SqlTransaction tx(Conexao);
    VerificarFaturaPendente(SituacaoFatura(Conexao, Fatura_Id, true));
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM FaturaItem WHERE Fatura_Id = :Id"), {{"Id", Fatura_Id}});
    // The differences are found through the titles of the invoice, so they have to go before the
    // titles do; in the opposite order the subquery would find nothing and leave them behind.
    KyExecSQL(Conexao,
              QStringLiteral("DELETE FROM ContaReceberDiferenca WHERE ContaReceber_Id IN (SELECT Id FROM ContaReceber"
                             " WHERE Fatura_Id = :Id)"),
              {{"Id", Fatura_Id}});
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM ContaReceber WHERE Fatura_Id = :Id"), {{"Id", Fatura_Id}});
    // The invoice goes last, after the rows that refer to it. The requisitions themselves are not
    // touched and keep their situation.
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM Fatura WHERE Id = :Id"), {{"Id", Fatura_Id}});
    tx.commit();
}
