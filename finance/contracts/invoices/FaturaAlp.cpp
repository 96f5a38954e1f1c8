/*
 * Puts requisitioned vouchers (Alp) on invoices and carries the invoice from pending to approved.
 * GerarFaturaAlp creates the invoice, its items, its total and inactive titles in one transaction,
 * and returns the credits it subtracted without linking them. AprovarFaturaAlp later receives a
 * credit list, links those credits, checks the titles against the total and activates them. In
 * between, items can be added, credits released and the total recalculated; totals come from
 * CalcularTotaisFaturaAlp, which reads the stored items. AbrirAlpsAFaturar and
 * VerificarAlpsMarcadas serve the choice of vouchers beforehand.
 */
#include "FaturaAlp.h"

#include "Contratos.h"
#include "Faturas.h"
#include "GeracaoFatura.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace faturaAlp {

const QString SEntidade = QStringLiteral("Fatura");
const QString SHistoricoGerado = QStringLiteral("Título gerado automaticamente");

// A voucher is billed when an approved invoice holds it, by itself or by a requisitioned ticket
// issued from it whose requisition an approved requisition invoice holds.
const char* const SFaturadaPorAlp = R"(EXISTS (SELECT 1 FROM RequisitadaFaturaItem JOIN Fatura AS FaturaAprovada
            ON FaturaAprovada.Id = RequisitadaFaturaItem.RequisitadaFatura_Id
         WHERE RequisitadaFaturaItem.ALP_Id = Alp.Id AND FaturaAprovada.StatusFatura = 'Aprovada'))";
// Goes from the voucher's lines to the tickets issued, matches each to PassagemTemp by company,
// model, series and number, and from there takes the requisition. The invoice holds the
// requisition and not the ticket, so one approved invoice of that requisition is enough. Like the
// test above, it refers to Alp.Id of the enclosing query, which must therefore expose the table
// under the name Alp.
const char* const SFaturadaPorBilhete = R"(EXISTS (SELECT 1 FROM AlpPassagemEmitida
         JOIN AlpPassagem AS Emitida ON Emitida.Id = AlpPassagemEmitida.AlpPassagem_Id
         JOIN RoDaz.MVDQA50 ON MVDQA50.Id = AlpPassagemEmitida.MVDQA50_Id
         JOIN PassagemTemp ON PassagemTemp.A50Codigo = MVDQA50.Codigo AND PassagemTemp.A50cModelo = MVDQA50.Modelo
          AND PassagemTemp.A50cSerie = MVDQA50.Serie AND PassagemTemp.A50cBilhete = MVDQA50.Bilhete
         JOIN FaturaItem ON FaturaItem.Requisicao_Id = PassagemTemp.Requisicao_Id
         JOIN Fatura AS FaturaBilhete ON FaturaBilhete.Id = FaturaItem.Fatura_Id
        WHERE Emitida.ALP_Id = Alp.Id AND FaturaBilhete.StatusFatura = 'Aprovada'))";
// The outer parentheses let a caller write NOT in front: without them NOT would apply to the first
// test alone.
const QString SAlpFaturada =
    QStringLiteral("(%1 OR %2)").arg(QLatin1String(SFaturadaPorAlp), QLatin1String(SFaturadaPorBilhete));

// The voucher of that id when it may go on an invoice of the contract, locked; else refused with
// its number (its id when it has none).
void verificarAlpLivre(SqlConnection& c, int alp, int contrato)
{
    // The null-safe <=> makes a voucher without a requisition compare as different from the
    // contract, giving 0 and not null. FOR UPDATE holds the voucher until the surrounding
    // transaction ends, so the check and the insert that relies on it must share one. A voucher on
    // another invoice that is still pending passes here; AprovarFaturaAlp refuses that case.
    const auto q = KyOpenQuery(c,
                               QStringLiteral("SELECT Alp.Id, Alp.Numero, Alp.Confirmada = 1 AND Alp.Tipo ="
                                              " 'Requisitada' AND Requisicao.Contrato_Id <=> :Contrato AND NOT %1"
                                              " AS Livre FROM Alp LEFT JOIN Requisicao ON Requisicao.Id ="
                                              " Alp.Requisicao_Id WHERE Alp.Id = :Alp FOR UPDATE")
                                   .arg(faturaAlp::SAlpFaturada),
                               {{"Alp", alp}, {"Contrato", contrato}});
    if (q->IsEmpty())
        RaiseErrorFmt(SMsgAlpNaoRegistrada, {QString::number(alp)});
    if (q->FieldByName(QStringLiteral("Livre")).AsInteger() != 1)
        RaiseErrorFmt(SMsgAlpNaoRegistrada, {q->FieldByName(QStringLiteral("Numero")).AsString()});
}

// The audit routine works on a batch whose keys come from a query, so selecting the bound id makes
// a batch of one invoice.
void auditar(SqlConnection& c, int fatura, const char* coluna, TFieldType tipo, const QString& texto)
{
    KyAuditarAlteracaoEmLote(c, SEntidade, QLatin1String(coluna), tipo, texto, QStringLiteral("SELECT :Id AS Chave"),
                             {{"Id", fatura}});
}

} // namespace faturaAlp

// The argument goes into the SQL as text and is not bound, so it must be an expression of the
// query, such as "Alp.Id", not a typed value.
QString SqlValorAlp(const QString& Alp_Id)
{
    return QStringLiteral("Func_AlpValor(%1)").arg(Alp_Id);
}

// With a subtotal of 1000, boarding fee 30, insurance 20, commission 10% and retention 5%, the
// commission is 100. Outside the gross type the base is 950, or 850 with the commission deducted,
// which retains 42.50. In the gross type with the deduction the base is 900 and 45 is retained.
TRetencaoFatura CalcularRetencaoFatura(Currency SubTotal, Currency TaxaEmbarque, Currency Seguro,
                                       Currency PercentualComissao, Currency PercentualRetencao,
                                       const QString& TipoCalculoRetencao, bool DeduzirComissao)
{
    TRetencaoFatura r;
    // The commission is taken on the full subtotal, before fee and insurance leave the base,
    // whatever the calculation type.
    r.Comissao = SubTotal * PercentualComissao / Currency(100);
    Currency base = SubTotal;
    if (TipoCalculoRetencao != STipoRetencaoBruto)
        base -= TaxaEmbarque + Seguro;
    if (DeduzirComissao)
        base -= r.Comissao;
    r.TotalReter = PercentualRetencao / Currency(100) * base;
    return r;
}

// Reads the figures in one query and writes nothing. Voucher values and voucher lines are summed
// in separate subqueries, because joining the lines to the values would count a voucher once per
// line. Both subqueries aggregate without grouping, so an invoice with no items still yields a
// row, with sums of 0. The credit to subtract is the caller's argument; the sum already linked is
// merely reported as CreditoVinculado.
TTotaisFaturaAlp CalcularTotaisFaturaAlp(SqlConnection& Conexao, int Fatura_Id, Currency Credito)
{
    // The percentages as DECIMAL, so that the products and their rounding are exact.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT
       EXISTS (SELECT 1 FROM RequisitadaFaturaItem WHERE RequisitadaFatura_Id = Fatura.Id) AS TemItens,
       Contrato.Pessoa_Id_Cliente,
       Valores.SubTotal, Valores.SubTotalArredondado, Linhas.TaxaEmbarque, Linhas.Seguro, Linhas.Quantidade,
       (SELECT IFNULL(SUM(Valor), 0) FROM RequisitadaFaturaCredito WHERE Fatura_Id = Fatura.Id) AS Credito,
       IF(Contrato.TipoAcrescimo = 'Fatura', CAST(IFNULL(Contrato.Acrescimo, 0) AS DECIMAL(9,4)), 0) AS Acrescimo,
       IF(Contrato.TipoDesconto = 'Fatura', CAST(IFNULL(Contrato.Desconto, 0) AS DECIMAL(9,4)), 0) AS Desconto,
       CAST(IFNULL(Contrato.TaxaAgenciamento, 0) AS DECIMAL(14,4)) AS TaxaAgenciamento,
       CAST(IFNULL(Contrato.PercentualComissao, 0) AS DECIMAL(9,4)) AS PercentualComissao,
       CAST(IFNULL(Contrato.PercentualRetencao, 0) AS DECIMAL(9,4)) AS PercentualRetencao,
       IFNULL(Contrato.TipoCalculoRetencao, '') AS TipoCalculoRetencao,
       IFNULL(Contrato.DeduzirComissaoSobreRetencao, 0) AS DeduzirComissao,
       Valores.SubTotalArredondado
         * ((IF(Contrato.TipoAcrescimo = 'Fatura', CAST(IFNULL(Contrato.Acrescimo, 0) AS DECIMAL(9,4)), 0) + 100) / 100)
         * ((100 - IF(Contrato.TipoDesconto = 'Fatura', CAST(IFNULL(Contrato.Desconto, 0) AS DECIMAL(9,4)), 0)) / 100)
         AS Base
  FROM Fatura
  LEFT JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN (SELECT IFNULL(SUM(Func_AlpValor(Item.ALP_Id)), 0) AS SubTotal,
               IFNULL(SUM(ROUND(Func_AlpValor(Item.ALP_Id), 2)), 0) AS SubTotalArredondado
          FROM RequisitadaFaturaItem Item WHERE Item.RequisitadaFatura_Id = :Id) AS Valores
  JOIN (SELECT IFNULL(SUM(Linha.Quantidade * IFNULL(Linha.TaxaEmbarque, 0)), 0) AS TaxaEmbarque,
               IFNULL(SUM(Linha.Quantidade * IFNULL(Linha.Seguro, 0)), 0) AS Seguro,
               IFNULL(SUM(Linha.Quantidade), 0) AS Quantidade
          FROM RequisitadaFaturaItem Item JOIN AlpPassagem Linha ON Linha.ALP_Id = Item.ALP_Id
         WHERE Item.RequisitadaFatura_Id = :Id) AS Linhas
 WHERE Fatura.Id = :Id)"),
                               {{"Id", Fatura_Id}});
    TTotaisFaturaAlp t;
    // An unknown invoice returns the default totals, and AtualizarValorFaturaAlp stores nothing
    // unless TemItens is set.
    if (q->IsEmpty())
        return t;
    const auto moeda = [&q](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsCurrency(); };
    t.TemItens = q->FieldByName(QStringLiteral("TemItens")).AsInteger() != 0;
    t.Cliente_Id = q->FieldByName(QStringLiteral("Pessoa_Id_Cliente")).AsInteger();
    t.SubTotal = moeda("SubTotal");
    t.SubTotalArredondado = moeda("SubTotalArredondado");
    t.TaxaEmbarque = moeda("TaxaEmbarque");
    t.Seguro = moeda("Seguro");
    t.QtdPassagens = q->FieldByName(QStringLiteral("Quantidade")).AsInteger();
    t.CreditoVinculado = moeda("Credito");
    t.Acrescimo = moeda("Acrescimo");
    t.Desconto = moeda("Desconto");
    t.TaxaAgenciamento = moeda("TaxaAgenciamento");
    // The agency fee is an amount per ticket, multiplied by the quantity over the lines of all the
    // invoice's vouchers.
    t.Agenciamento = t.TaxaAgenciamento * std::int64_t(t.QtdPassagens);
    // Retention starts from the unrounded subtotal, before the contract's increase and discount,
    // and is returned for information: the total below does not subtract it.
    t.Retencao = CalcularRetencaoFatura(t.SubTotal, t.TaxaEmbarque, t.Seguro, moeda("PercentualComissao"),
                                        moeda("PercentualRetencao"),
                                        q->FieldByName(QStringLiteral("TipoCalculoRetencao")).AsString(),
                                        q->FieldByName(QStringLiteral("DeduzirComissao")).AsInteger() == 1);
    // Base starts from voucher values rounded one by one. A rounded subtotal of 1000 with 10%
    // increase and 5% discount gives 1045; three tickets at a fee of 2 add 6, and a credit of 51
    // leaves 1000. Nothing stops the result from going below 0 here; the approval refuses a
    // negative stored total.
    t.Total = moeda("Base") + t.Agenciamento - Credito;
    return t;
}

// Returns the calculated totals even when it stores none of them. GerarFaturaAlp calls it inside
// its own transaction, so the two SqlTransaction objects are nested there.
TTotaisFaturaAlp AtualizarValorFaturaAlp(SqlConnection& Conexao, int Fatura_Id, Currency Credito)
{
    SqlTransaction tx(Conexao);
    const bool pendente = SituacaoFatura(Conexao, Fatura_Id, true).compare(SFaturaPendente, Qt::CaseInsensitive) == 0;
    const TTotaisFaturaAlp t = CalcularTotaisFaturaAlp(Conexao, Fatura_Id, Credito);
    // An invoice without items, or no longer pending, keeps its stored total, so the returned
    // Total can differ from ValorTotal.
    if (t.TemItens && pendente)
        KyExecSQL(Conexao, QStringLiteral("UPDATE Fatura SET ValorTotal = :Total WHERE Id = :Id"),
                  {{"Total", t.Total}, {"Id", Fatura_Id}});
    tx.commit();
    return t;
}

// An empty list gives 0, which leaves the invoice total unreduced.
Currency SomaCreditos(const QList<TCreditoFaturaAlp>& Creditos)
{
    Currency s;
    for (const TCreditoFaturaAlp& c : Creditos)
        s += c.Valor;
    return s;
}

QList<TCreditoFaturaAlp> OferecerCreditos(SqlConnection& Conexao, int Cliente_Id, Currency SubTotal)
{
    // The procedure leaves its offer in a table of the same name, so the call has to come before
    // the SELECT, on the same connection. Offering links nothing: a credit becomes the invoice's
    // in AprovarFaturaAlp.
    KyExecSQL(Conexao, QStringLiteral("CALL Proc_RequisitadaFaturaCredito(:Cliente_Id, :SubTotalFatura)"),
              {{"Cliente_Id", Cliente_Id}, {"SubTotalFatura", SubTotal}});
    const auto q = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT Credito_Id, Credito_Valor FROM Proc_RequisitadaFaturaCredito ORDER BY Credito_Id"));
    QList<TCreditoFaturaAlp> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldAt(0).AsInteger(), q->FieldAt(1).AsCurrency()});
    return r;
}

void DesvincularCreditos(SqlConnection& Conexao, int Fatura_Id, const QList<TCreditoFaturaAlp>& Creditos)
{
    SqlTransaction tx(Conexao);
    // The status is checked inside the transaction and before the first UPDATE, so a refused
    // invoice keeps its credits.
    VerificarFaturaPendente(SituacaoFatura(Conexao, Fatura_Id, true));
    // The condition on Fatura_Id leaves alone a listed credit that belongs to another invoice.
    for (const TCreditoFaturaAlp& c : Creditos)
        KyExecSQL(Conexao,
                  QStringLiteral("UPDATE RequisitadaFaturaCredito SET Fatura_Id = NULL WHERE Id = :Id AND Fatura_Id"
                                 " = :Fatura"),
                  {{"Id", c.Id}, {"Fatura", Fatura_Id}});
    // Has no condition on the credit id: it also releases linked credits missing from the list, so
    // the invoice ends with none.
    KyExecSQL(Conexao, QStringLiteral("UPDATE RequisitadaFaturaCredito SET Fatura_Id = NULL WHERE Fatura_Id = :Fatura"),
              {{"Fatura", Fatura_Id}});
    tx.commit();
}

// Opens no transaction of its own, so the voucher lock taken at the end lasts only as long as the
// caller's. IncluirAlpFatura shows the expected use: check, insert, commit.
void VerificarAlpFatura(SqlConnection& Conexao, int Fatura_Id, int Alp_Id, int Item_Id)
{
    VerificarFaturaPendente(SituacaoFatura(Conexao, Fatura_Id, true));
    // Item_Id is the item row being edited; leaving it out of the count keeps a row from being
    // taken for its own duplicate.
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT COUNT(*) FROM RequisitadaFaturaItem WHERE RequisitadaFatura_Id = :F AND"
                                " ALP_Id = :A AND Id <> :Item"),
                 {{"F", Fatura_Id}, {"A", Alp_Id}, {"Item", Item_Id}})
            .toInt()
        > 0)
        RaiseError(SMsgAlpJaInclusa);
    // The voucher's requisition must be of the invoice's own contract, so the contract is read
    // from the invoice and not asked of the caller.
    const int contrato =
        KyScalar(Conexao, QStringLiteral("SELECT Contrato_Id FROM Fatura WHERE Id = :F"), {{"F", Fatura_Id}}).toInt();
    faturaAlp::verificarAlpLivre(Conexao, Alp_Id, contrato);
}

// Check and insert share one transaction, so the voucher stays locked between them. ValorTotal is
// not touched here; AtualizarValorFaturaAlp has to run for the new item to count.
void IncluirAlpFatura(SqlConnection& Conexao, int Fatura_Id, int Alp_Id)
{
    SqlTransaction tx(Conexao);
    VerificarAlpFatura(Conexao, Fatura_Id, Alp_Id);
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id) VALUES (:F, :A)"),
              {{"F", Fatura_Id}, {"A", Alp_Id}});
    tx.commit();
}

// Runs the refusals first, then activates the titles, links the credits, audits and changes the
// status, all under one transaction. An error on the way leaves before the commit, so no title is
// left active on an invoice still pending. The result is the ids of the invoice's active titles.
QList<int> AprovarFaturaAlp(SqlConnection& Conexao, int Fatura_Id, int Usuario_Id,
                            const QList<TCreditoFaturaAlp>& Creditos)
{
    SqlTransaction tx(Conexao);
    VerificarFaturaPendente(SituacaoFatura(Conexao, Fatura_Id, true));
    // Tests the stored total and does not recalculate it; a null total counts as 0 and passes.
    if (KyScalar(Conexao, QStringLiteral("SELECT IFNULL(ValorTotal, 0) < 0 FROM Fatura WHERE Id = :Id"),
                 {{"Id", Fatura_Id}})
            .toInt()
        == 1)
        RaiseError(SMsgFaturaNegativa);
    // The vouchers locked, so that two approvals holding one of them take turns.
    const auto itens = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Alp.Id, Alp.Numero,
       NOT (Requisicao.Contrato_Id <=> Fatura.Contrato_Id) AS OutroContrato,
       EXISTS (SELECT 1 FROM RequisitadaFaturaItem Outro JOIN Fatura OutraFatura
                   ON OutraFatura.Id = Outro.RequisitadaFatura_Id
                WHERE Outro.ALP_Id = Alp.Id AND Outro.RequisitadaFatura_Id <> Fatura.Id
                  AND IFNULL(OutraFatura.StatusFatura, '') <> 'Cancelada') AS OutraFatura
  FROM RequisitadaFaturaItem Item
  JOIN Fatura ON Fatura.Id = Item.RequisitadaFatura_Id
  LEFT JOIN Alp ON Alp.Id = Item.ALP_Id
  LEFT JOIN Requisicao ON Requisicao.Id = Alp.Requisicao_Id
 WHERE Item.RequisitadaFatura_Id = :Id
 ORDER BY CAST(Alp.Numero AS UNSIGNED)
   FOR UPDATE)"),
                                   {{"Id", Fatura_Id}});
    if (itens->IsEmpty())
        RaiseError(SMsgFaturaSemItens);
    for (itens->First(); !itens->Eof(); itens->Next()) {
        // The comparison is null-safe: a voucher without a requisition differs from an invoice
        // that has a contract.
        if (itens->FieldByName(QStringLiteral("OutroContrato")).AsInteger() != 0)
            RaiseError(SMsgRequisicoesOutroContrato);
        // Stricter than verificarAlpLivre: any other invoice that is not cancelled blocks the
        // approval, pending ones and those without a status included. The rows come in numeric
        // order of the voucher number, so the message names the lowest one affected.
        if (itens->FieldByName(QStringLiteral("OutraFatura")).AsInteger() != 0)
            RaiseErrorFmt(SMsgAlpJaFaturada, {itens->FieldByName(QStringLiteral("Numero")).AsString()});
    }
    // Sums the invoice's titles of the same contract, active or not, because those created by
    // GerarFaturaAlp are still inactive at this point. Both sides are rounded to cents: 33.33 +
    // 33.33 + 33.34 matches 100.00, while 33.33 three times is refused. An invoice of total 0
    // without titles passes, as 0 equals 0.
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
    // Follows the check of the sum, so titles that do not add up to the invoice are not activated.
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE ContaReceber JOIN Fatura ON Fatura.Id = ContaReceber.Fatura_Id SET"
                             " ContaReceber.Ativo = 1 WHERE ContaReceber.Fatura_Id = :Id AND ContaReceber.Contrato_Id"
                             " <=> Fatura.Contrato_Id AND ContaReceber.Ativo = 0"),
              {{"Id", Fatura_Id}});
    // A credit another invoice took since it was offered stops the approval.
    for (const TCreditoFaturaAlp& c : Creditos)
        if (KyExecSQL(Conexao,
                      QStringLiteral("UPDATE RequisitadaFaturaCredito SET Fatura_Id = :Fatura WHERE Id = :Id AND"
                                     " Fatura_Id IS NULL"),
                      {{"Fatura", Fatura_Id}, {"Id", c.Id}})
            != 1)
            RaiseErrorFmt(SMsgCreditoAplicado, {QString::number(c.Id)});
    faturaAlp::auditar(Conexao, Fatura_Id, "StatusFatura", ftString, SFaturaAprovada);
    // The time comes from the database clock, the same source as the NOW() in the UPDATE below,
    // not from this machine's.
    const QString agora = KyScalar(Conexao, QStringLiteral("SELECT NOW()")).toString();
    faturaAlp::auditar(Conexao, Fatura_Id, "AprovadoEm", ftDateTime, agora);
    faturaAlp::auditar(Conexao, Fatura_Id, "Usuario_Id_AprovadoPor", ftInteger, QString::number(Usuario_Id));
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE Fatura SET StatusFatura = :S, AprovadoEm = NOW(), Usuario_Id_AprovadoPor = :U"
                             " WHERE Id = :Id"),
              {{"S", SFaturaAprovada}, {"U", Usuario_Id}, {"Id", Fatura_Id}});
    QList<int> ids;
    // Read after the activation, so it includes the titles just switched on as well as any that
    // were active before.
    const auto titulos = KyOpenQuery(
        Conexao, QStringLiteral("SELECT Id FROM ContaReceber WHERE Fatura_Id = :Id AND Ativo = 1 ORDER BY Id"),
        {{"Id", Fatura_Id}});
    for (titulos->First(); !titulos->Eof(); titulos->Next())
        ids << titulos->FieldAt(0).AsInteger();
    tx.commit();
    return ids;
}

// The steps depend on each other: the invoice id is needed by the items, the stored items by the
// subtotal, the subtotal by the credit offer, and the credits by the final total that the titles
// divide. The caller gets the invoice id and the credits, and must keep the credits to hand them
// to the approval, since nothing here records them.
TFaturaAlpGerada GerarFaturaAlp(SqlConnection& Conexao, int Contrato_Id, const QList<int>& Alps)
{
    SqlTransaction tx(Conexao);
    // The shared lock keeps the contract from being changed until the commit while others can
    // still read it. A contract of another type, or neither approved nor finished, returns no row
    // and is reported like a missing one.
    const auto contrato = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Contrato.Id, Contrato.Pessoa_Id_Cliente,
       Contrato.Seccionamento_Id_Responsavel, Contrato.PlanoPagto_Id, Contrato.TipoDocumento_Id
  FROM Contrato
 WHERE Contrato.Id = :Id AND Contrato.TipoContrato = :Tipo AND Contrato.StatusContrato IN (:Aprovado, :Finalizado)
   LOCK IN SHARE MODE)"),
                                      {{"Id", Contrato_Id},
                                       {"Tipo", STipoPassagemRequisitada},
                                       {"Aprovado", SContratoAprovado},
                                       {"Finalizado", SContratoFinalizado}});
    if (contrato->IsEmpty())
        RaiseErrorFmt(QStringLiteral("Contrato não cadastrado ou não disponível: %s"), {QString::number(Contrato_Id)});
    // Plan and document type stay Variants so that a null in the contract is inserted as null and
    // not as 0.
    const Variant plano = contrato->FieldByName(QStringLiteral("PlanoPagto_Id")).Value();
    const Variant documento = contrato->FieldByName(QStringLiteral("TipoDocumento_Id")).Value();
    const int cliente = contrato->FieldByName(QStringLiteral("Pessoa_Id_Cliente")).AsInteger();
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO Fatura (TipoDocumento_Id, PlanoPagto_Id, Contrato_Id, DataFatura, ValorTotal,"
                             " StatusFatura) VALUES (:Documento, :Plano, :Contrato, CURRENT_DATE, 0, 'Pendente')"),
              {{"Documento", documento}, {"Plano", plano}, {"Contrato", Contrato_Id}});
    TFaturaAlpGerada g;
    // Read straight after the INSERT, before another statement on the connection can replace the
    // last id.
    g.Fatura_Id = int(Conexao.LastInsertId());
    NumerarFatura(Conexao, g.Fatura_Id);

    KyMultiInsert itens(Conexao, QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id)"));
    QList<int> vistos;
    for (int alp : Alps) {
        // Repeated ids are caught in memory, since the items are collected in a batch and a query
        // might not see them yet.
        if (vistos.contains(alp))
            RaiseError(SMsgAlpJaInclusa);
        vistos << alp;
        faturaAlp::verificarAlpLivre(Conexao, alp, Contrato_Id);
        itens.Add({g.Fatura_Id, alp});
    }
    // Must come before the totals, which read the items from the table.
    itens.Send();

    // Calculated with no credit, because the offer depends on the subtotal, which credits do not
    // change. The second calculation, with the offered credits, gives the total that is stored.
    const TTotaisFaturaAlp base = CalcularTotaisFaturaAlp(Conexao, g.Fatura_Id, Currency());
    g.Creditos = OferecerCreditos(Conexao, cliente, base.SubTotal);
    const TTotaisFaturaAlp t = AtualizarValorFaturaAlp(Conexao, g.Fatura_Id, SomaCreditos(g.Creditos));

    // One inactive title per instalment of the plan, numbered as the instalment dialog numbers them.
    std::vector<int> prazos;
    // Runs index for index with prazos: entry p of both belongs to the same instalment.
    std::vector<Currency> percentuais;
    const auto parcelas = KyOpenQuery(Conexao,
                                      QStringLiteral("SELECT Prazo, PercentualPagamento FROM PlanoPagtoParcelas WHERE"
                                                     " PlanoPagto_Id = :Plano ORDER BY NParcela"),
                                      {{"Plano", plano}});
    for (parcelas->First(); !parcelas->Eof(); parcelas->Next()) {
        prazos.push_back(parcelas->FieldAt(0).AsInteger());
        percentuais.push_back(parcelas->FieldAt(1).AsCurrency());
    }
    // A plan without instalments, or a total that the credits bring to 0 or below, produces no
    // titles. The invoice itself is still created.
    if (!prazos.empty() && t.Total > Currency()) {
        // The split must return one value for each percentage, because the loop below indexes
        // valores by the position in prazos.
        const std::vector<Currency> valores = DividirParcelas(t.Total, percentuais);
        const QString padrao = NumeroPadraoFatura(Conexao, g.Fatura_Id);
        KyMultiInsert titulos(
            Conexao, QStringLiteral("INSERT INTO ContaReceber (Contrato_Id, Fatura_Id, Seccionamento_Id_Responsavel,"
                                    " Pessoa_Id_Cliente, TipoDocumento_Id, Numero, DataLancamento, DataVencimento,"
                                    " Valor, Historico, Ativo)"));
        // Titles are numbered from 1, so the second instalment gets the invoice's standard number
        // followed by "-2". Nine values fill eleven columns: the entry date is the current date,
        // the due date adds the instalment's days to it (30 means 30 days from today), and the
        // final 0 is Ativo, which AprovarFaturaAlp turns to 1. Changing the value list means
        // renumbering the placeholders.
        for (std::size_t p = 0; p < prazos.size(); ++p)
            titulos.Add({Contrato_Id, g.Fatura_Id,
                         contrato->FieldByName(QStringLiteral("Seccionamento_Id_Responsavel")).Value(), cliente,
                         documento, padrao + QLatin1Char('-') + QString::number(p + 1), prazos[p], valores[p],
                         faturaAlp::SHistoricoGerado},
                        QStringLiteral("(%1, %2, %3, %4, %5, %6, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL %7 DAY),"
                                       " %8, %9, 0)"));
        titulos.Send();
    }
    tx.commit();
    return g;
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirAlpsAFaturar(SqlConnection& Conexao, const TFiltroAlpAFaturar& Filtro)
{
    const auto nulo = [](bool vazio, const Variant& v) { return vazio ? Variant::null() : v; };
    // HAVING is used because both flags are aliases of the SELECT list, which WHERE cannot refer
    // to. "A faturar" needs both flags at 0, "Faturadas" either at 1, and any other text adds no
    // condition. The leading space separates it from the WHERE text it is appended to.
    const QString extra = Filtro.FiltroExtra.compare(QStringLiteral("A faturar"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral(" HAVING FaturadaPorAlp = 0 AND FaturadaPorBilhete = 0")
                          : Filtro.FiltroExtra.compare(QStringLiteral("Faturadas"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral(" HAVING FaturadaPorAlp = 1 OR FaturadaPorBilhete = 1")
                              : QString();
    // Three states: public, not public, or null for no filter. Unlike FiltroExtra, the text must
    // match in case and accents.
    const Variant publico = Filtro.TipoCliente == QStringLiteral("Público")       ? Variant(1)
                            : Filtro.TipoCliente == QStringLiteral("Não público") ? Variant(0)
                                                                                  : Variant::null();
    // The two billing tests are shown as separate columns, so the list tells how a voucher was
    // billed. RequisitadaFatura_Id is the invoice of the voucher's first item, whatever that
    // invoice's status. Vouchers with a return in AlpDevolucao are left out, and the period
    // applies in each case, both end days included.
    return KyOpenQuery(Conexao,
                       QStringLiteral(R"(SELECT Alp.Id, Agencia.Codigo AS AgenciaEmitente_Codigo,
       Agencia.Nome AS AgenciaEmitente_Nome, Alp.Numero AS Alp_Numero, Alp.DataOperacao, Alp.Pessoa_Id_Cliente,
       Cliente.Nome AS Cliente_Nome, IF(IFNULL(ClienteJuridica.ePublico, 0) = 1, 'Sim', 'Não') AS Cliente_Publico,
       %1 AS Alp_Total, Requisicao.NumeroManual AS Requisicao_Numero,
       IF(%2, 1, 0) AS FaturadaPorAlp, IF(%3, 1, 0) AS FaturadaPorBilhete,
       Contrato.Numero AS Contrato_Numero, Contrato.Id AS Contrato_Id, Contrato.TipoDocumento_Id,
       Contrato.PlanoPagto_Id,
       (SELECT i.RequisitadaFatura_Id FROM RequisitadaFaturaItem i WHERE i.ALP_Id = Alp.Id ORDER BY i.Id LIMIT 1)
         AS RequisitadaFatura_Id
  FROM Alp
  JOIN Seccionamento Agencia ON Agencia.Id = Alp.Seccionamento_Id_AgenciaEmitente
  JOIN Requisicao ON Requisicao.Id = Alp.Requisicao_Id
  JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  LEFT JOIN PessoaJuridica ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id
 WHERE Alp.Confirmada = 1 AND Alp.Tipo = 'Requisitada' AND Alp.Numero IS NOT NULL
   AND Alp.DataOperacao BETWEEN :Inicial AND :Final
   AND (:Contrato IS NULL OR Requisicao.Contrato_Id = :Contrato)
   AND (:Agencia IS NULL OR Agencia.Codigo = :Agencia)
   AND (:Publico IS NULL OR IFNULL(ClienteJuridica.ePublico, 0) = :Publico)
   AND NOT EXISTS (SELECT 1 FROM AlpDevolucao WHERE AlpDevolucao.ALP_Id = Alp.Id)%4
 ORDER BY Alp.Numero)")
                           .arg(SqlValorAlp(QStringLiteral("Alp.Id")), QLatin1String(faturaAlp::SFaturadaPorAlp),
                                QLatin1String(faturaAlp::SFaturadaPorBilhete), extra),
                       {{"Inicial", Variant(TDateTime::fromQDate(Filtro.Inicial))},
                        {"Final", Variant(TDateTime::fromQDate(Filtro.Final))},
                        {"Contrato", nulo(Filtro.Contrato_Id == 0, Variant(Filtro.Contrato_Id))},
                        {"Agencia", nulo(Filtro.Agencia_Codigo.trimmed().isEmpty(), Variant(Filtro.Agencia_Codigo))},
                        {"Publico", publico}});
}

// Checks the marked rows as the list showed them, without going to the database, and returns the
// contract they share. GerarFaturaAlp checks each voucher again under a lock, which covers changes
// made since the list was opened.
int VerificarAlpsMarcadas(const QList<TAlpMarcada>& Marcadas)
{
    const TAlpMarcada* primeira = nullptr;
    for (const TAlpMarcada& m : Marcadas) {
        // Tests just the billing by an invoice item; a voucher billed through its tickets is
        // refused later, by verificarAlpLivre.
        if (m.FaturadaPorAlp)
            RaiseErrorFmt(SMsgAlpJaFaturada, {m.Alp_Numero});
        // Contracts are compared by their number, ignoring case, with the first marked row as the
        // reference; the id returned is that row's.
        if (primeira && primeira->Contrato_Numero.compare(m.Contrato_Numero, Qt::CaseInsensitive) != 0)
            RaiseError(SMsgAlpContratosDiferentes);
        if (!primeira)
            primeira = &m;
    }
    // No row was marked, so there is no contract to return.
    if (!primeira)
        RaiseError(SMsgSelecioneAlp);
    return primeira->Contrato_Id;
}
