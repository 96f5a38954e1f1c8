/*
 * Keeps requisitions within their contract's balance, numbers new ones and lists the tickets tied
 * to them. Confirming and reversing both lock the requisition and its contract, check that the
 * requisition may change, and then set or clear the same two flags with audit rows. The balance is
 * recomputed from the database on each reading, so those flags are what makes a requisition count
 * in it. Generation draws a number per section and binds loose tickets in one transaction. The
 * ticket list comes from four sources merged by one query, and is copied into an in-memory list
 * row by row.
 */
#include "Requisicoes.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace requisicoes {

const QString SEstornoComFatura = QStringLiteral("Não é possivel estornar a requisição. \rExiste vinculo com fatura.");
const QString SProblemasInserir = QStringLiteral("Problemas ao inserir dados: ");
const QString SEntidade = QStringLiteral("Requisicao");

// One flag of the requisition changed with its audit row, as a post of the registry writes it.
void alterarFlag(SqlConnection& c, int id, const char* coluna, int valor)
{
    // The audit goes first because it picks the row by its old value: once the UPDATE has run, the
    // condition on a different value would find nothing and the change would go unrecorded. The
    // column name is placed in the SQL as text, so it has to be a constant of the code, as in the
    // calls below.
    const QString nome = QLatin1String(coluna);
    KyAuditarAlteracaoEmLote(
        c, SEntidade, nome, ftInteger, QString::number(valor),
        QStringLiteral("SELECT Id AS Chave FROM Requisicao WHERE Id = :Id AND %1 <> :Valor").arg(nome),
        {{"Id", id}, {"Valor", valor}});
    KyExecSQL(c, QStringLiteral("UPDATE Requisicao SET %1 = :Valor WHERE Id = :Id").arg(nome),
              {{"Valor", valor}, {"Id", id}});
}

// The requisition's contract, its row locked until the transaction ends (0 without one).
int bloquearContratoDaRequisicao(SqlConnection& c, int Requisicao_Id)
{
    // Must run inside an open transaction, or the locks end with their own statements. Confirming
    // and reversing both come through here, so they take the requisition first and the contract
    // second, and cannot block each other by taking them in opposite orders.
    const int contrato = KyScalar(c, QStringLiteral("SELECT Contrato_Id FROM Requisicao WHERE Id = :Id FOR UPDATE"),
                                  {{"Id", Requisicao_Id}})
                             .toInt();
    // The contract's row makes confirmations of different requisitions wait for one another.
    // Without it, two requisitions of 300 could both see 400 left and both be confirmed.
    if (contrato > 0)
        KyExecSQL(c, QStringLiteral("SELECT Id FROM Contrato WHERE Id = :Id FOR UPDATE"), {{"Id", contrato}});
    return contrato;
}

// The legacy ticket's columns of the ticket list, with its total less its discounts and what its
// refunds gave back.
const char* const SColunasBilhete = R"(
       MVDQA50.Id AS Passagem_Id, MVDQA50.Codigo, MVDQA50.Empresa, TRIM(MVDQA50.Modelo) AS Modelo, MVDQA50.Serie,
       MVDQA50.Bilhete, DATE_FORMAT(MVDQA50.Venda, '%Y-%m-%d') AS DataVenda, TipoBilhete.Descricao AS Tipo,
       CASE MVDQA50.SitBilh WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA' WHEN 'D' THEN 'DEVOLVIDA'
                            WHEN 'S' THEN 'SUBSTITUIDA' WHEN 'E' THEN 'EMITIDA' ELSE MVDQA50.SitBilh END AS Situacao,
       %1 AS Venda_Id,
       IFNULL(MVDQA50.Tarifa, 0) + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0)
         + IFNULL(MVDQA50.Seguro, 0) + IFNULL(MVDQA50.TaxaEmb, 0) + IFNULL(MVDQA50.Pedagio, 0)
         + IFNULL(MVDQA50.Balsa, 0)
         - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                    WHERE DescontoItem.Empresa = MVDQA50.Codigo AND DescontoItem.Modelo = MVDQA50.Modelo
                      AND DescontoItem.Serie = MVDQA50.Serie AND DescontoItem.Bilhete = MVDQA50.Bilhete), 0)
         AS TotalPassagem,
       IFNULL((SELECT SUM(Devolucao.ValorDinheiro + Devolucao.ValorCredito) FROM qbx.DevolucaoPassagemItem Devolucao
                WHERE Devolucao.MVDQA50_Id = MVDQA50.Id), 0) AS TotalDevolvido)";

// Goes with the column list above, which uses the Complemento and TipoBilhete names joined here.
// The outer joins keep a ticket that has no complement or no known type; its missing amounts then
// count as zero in the total.
const char* const SJuncoesBilhete = R"(
  LEFT JOIN RoDaz.MVDQA50Complemento Complemento ON Complemento.MVDQA50_Id = MVDQA50.Id
  LEFT JOIN qbx.TipoBilhete ON TipoBilhete.Codigo = MVDQA50.TipoBilh)";

} // namespace requisicoes

using namespace requisicoes;

Currency TSaldoContrato::Restante() const
{
    // Itineraries, when there are some, replace the contract's own total as the ceiling. With a
    // contract of 1000, itineraries of 800, vouchers of 300 and requisitions without voucher of
    // 100, 400 remain; without itineraries it would be 600. PassagensAvulsas is read along with
    // the rest but is not deducted.
    return (TemItinerarios ? TotalItinerarios : TotalContrato) - TotalAlps - RequisicoesAvulsas;
}

TSaldoContrato LerSaldoContrato(SqlConnection& Conexao, int Contrato_Id, bool Bloquear)
{
    // In MySQL a locking clause on the outer query does not reach the tables of its subqueries, so
    // the text is repeated inside each sum through %1. The locking read also sees the latest
    // committed rows instead of the transaction's earlier snapshot. The Contrato row itself is not
    // locked here: ConfirmarRequisicao locks it beforehand.
    const QString trava = Bloquear ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
    // Vouchers count when confirmed, numbered and without a return; each ticket line is worth its
    // quantity times fare, insurance, boarding fee and extras less discounts, so 2 tickets at 100
    // + 5 + 3 + 2 - 10 add 200. A requisition with a voucher of any state stays out of
    // RequisicoesAvulsas, which keeps the same spending from being deducted twice. Itinerary lines
    // are rounded to cents one by one before they are added.
    const auto q = KyOpenQuery(Conexao,
                               QStringLiteral(R"(
        SELECT IFNULL(Contrato.TotalContrato, 0) AS TotalContrato,
               (SELECT SUM(ROUND(IFNULL(i.Quantidade, 0) * IFNULL(i.Valor, 0), 2))
                  FROM PassagemRequisitadaItinerario i WHERE i.Contrato_Id = Contrato.Id%1) AS TotalItinerarios,
               (SELECT COUNT(*) FROM PassagemRequisitadaItinerario i WHERE i.Contrato_Id = Contrato.Id%1)
                 AS QtdItinerarios,
               (SELECT SUM(p.Quantidade * (IFNULL(p.Tarifa, 0) + IFNULL(p.Seguro, 0) + IFNULL(p.TaxaEmbarque, 0)
                         + IFNULL((SELECT SUM(a.Valor) FROM AlpPassagemAdicional a WHERE a.ALPPassagem_Id = p.Id), 0)
                         - IFNULL((SELECT SUM(d.Valor) FROM AlpPassagemDesconto d WHERE d.AlpPassagem_Id = p.Id), 0)))
                  FROM Requisicao r
                  JOIN Alp ON Alp.Requisicao_Id = r.Id
                  JOIN AlpPassagem p ON p.ALP_Id = Alp.Id
                 WHERE r.Contrato_Id = Contrato.Id AND Alp.Confirmada = 1 AND Alp.Numero IS NOT NULL
                   AND NOT EXISTS (SELECT 1 FROM AlpDevolucao v WHERE v.ALP_Id = Alp.Id)%1) AS TotalAlps,
               (SELECT SUM(ri.Valor * ri.Quantidade)
                  FROM Requisicao r
                  JOIN RequisicaoItem ri ON ri.Requisicao_Id = r.Id
                 WHERE r.Contrato_Id = Contrato.Id AND r.Confirmada = 1
                   AND NOT EXISTS (SELECT 1 FROM Alp WHERE Alp.Requisicao_Id = r.Id)%1) AS RequisicoesAvulsas,
               (SELECT SUM(IFNULL(ROUND(t.A50nTarifa, 2), 0))
                  FROM PassagemTemp t
                 WHERE t.Contrato_Id = Contrato.Id AND t.PassagemRequisitadaItinerario_Id IS NULL%1)
                 AS PassagensAvulsas
          FROM Contrato
         WHERE Contrato.Id = :Id)")
                                   .arg(trava),
                               {{"Id", Contrato_Id}});
    TSaldoContrato s;
    if (q->IsEmpty())
        return s;
    const auto valor = [&q](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsCurrency(); };
    s.Existe = true;
    s.TotalContrato = valor("TotalContrato");
    s.TotalItinerarios = valor("TotalItinerarios");
    // Decided by the number of rows and not by their sum, so itineraries worth zero still set the
    // ceiling.
    s.TemItinerarios = q->FieldByName(QStringLiteral("QtdItinerarios")).AsInteger() > 0;
    s.TotalAlps = valor("TotalAlps");
    s.RequisicoesAvulsas = valor("RequisicoesAvulsas");
    s.PassagensAvulsas = valor("PassagensAvulsas");
    return s;
}

Currency SaldoRestanteContrato(SqlConnection& Conexao, int Contrato_Id)
{
    return LerSaldoContrato(Conexao, Contrato_Id).Restante();
}

Currency TotalItensRequisicao(SqlConnection& Conexao, int Requisicao_Id)
{
    // The same product that RequisicoesAvulsas adds up, so what confirmation tests beforehand
    // matches what the balance deducts afterwards for a requisition without voucher.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT SUM(Valor * Quantidade) FROM RequisicaoItem WHERE Requisicao_Id = :Id"),
                    {{"Id", Requisicao_Id}})
        .toCurrency();
}

void VerificarRequisicaoAlteravel(SqlConnection& Conexao, int Requisicao_Id)
{
    // A number made only of spaces, or NULL, counts as none. Requisitions created by
    // GerarRequisicao are born with a number, so neither ConfirmarRequisicao nor
    // EstornarRequisicao accepts them.
    if (!KyScalar(Conexao, QStringLiteral("SELECT TRIM(IFNULL(Numero, '')) FROM Requisicao WHERE Id = :Id"),
                  {{"Id", Requisicao_Id}})
             .toString()
             .isEmpty())
        RaiseError(SMsgNaoPermitidoAlterar);
}

bool ConfirmarRequisicao(SqlConnection& Conexao, int Requisicao_Id)
{
    SqlTransaction tx(Conexao);
    // The locks come before the checks, so that neither the number nor the balance can change
    // between being read and the flags being written.
    const int contrato = bloquearContratoDaRequisicao(Conexao, Requisicao_Id);
    VerificarRequisicaoAlteravel(Conexao, Requisicao_Id);
    const TSaldoContrato saldo = LerSaldoContrato(Conexao, contrato, true);
    // The limit applies only to a contract with a total above zero, even if it has itineraries.
    // Using the balance up exactly is allowed: with 400 left, items of 400 pass and 400.01 is
    // refused. The refusal returns before the commit, with nothing written yet.
    if (saldo.TotalContrato > Currency()
        && saldo.Restante() - TotalItensRequisicao(Conexao, Requisicao_Id) < Currency())
        return false;
    alterarFlag(Conexao, Requisicao_Id, "Confirmada", 1);
    alterarFlag(Conexao, Requisicao_Id, "Conferida", 1);
    tx.commit();
    return true;
}

void EstornarRequisicao(SqlConnection& Conexao, int Requisicao_Id)
{
    SqlTransaction tx(Conexao);
    // Takes the contract too, because reversing changes the balance that another requisition's
    // confirmation may be about to read.
    bloquearContratoDaRequisicao(Conexao, Requisicao_Id);
    VerificarRequisicaoAlteravel(Conexao, Requisicao_Id);
    // Any approved invoice holding it refuses, whichever row comes first.
    if (!KyScalar(Conexao, QStringLiteral(R"(
            SELECT 1 FROM FaturaItem JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id
             WHERE FaturaItem.Requisicao_Id = :Id AND Fatura.StatusFatura = 'Aprovada'
             LIMIT 1 LOCK IN SHARE MODE)"),
                  {{"Id", Requisicao_Id}})
             .isNull())
        RaiseError(SEstornoComFatura);
    // With Confirmada back at 0 the requisition leaves the RequisicoesAvulsas sum, which gives its
    // amount back to the contract's balance.
    alterarFlag(Conexao, Requisicao_Id, "Confirmada", 0);
    alterarFlag(Conexao, Requisicao_Id, "Conferida", 0);
    tx.commit();
}

QString FormatarNumeroRequisicao(const QString& Secao_Codigo, std::int64_t Sequencia)
{
    // Padding never cuts: section "12" with sequence 345 gives "12000345", and with 1234567 gives
    // "121234567".
    return Secao_Codigo.trimmed() + QString::number(Sequencia).rightJustified(6, QLatin1Char('0'));
}

TRequisicaoGerada GerarRequisicao(SqlConnection& Conexao, int Contrato_Id, const QString& Secao_Codigo,
                                  const QList<int>& PassagensTemp)
{
    // The lock's name, the prefix searched and the position where the sequence starts all derive
    // from this trimmed code, and must agree with FormatarNumeroRequisicao. For section "12" the
    // sequence starts at character 3, so "12000345" counts as 345. The cast makes the maximum
    // numeric; compared as text, "999999" would rank above "1000000".
    const QString secao = Secao_Codigo.trimmed();
    TRequisicaoGerada gerada;
    // The sequence follows the section's code, six digits or more: it grows past six digits
    // instead of running into the next section's numbers, and a shorter number is no sequence.
    const KyNumbering numeracao{
        .lock = QStringLiteral(
            "INSERT INTO BloqueioNumeracao (Nome) VALUES (:Nome) ON DUPLICATE KEY UPDATE Nome = VALUES(Nome)"),
        .lockBinds = {{"Nome", QStringLiteral("Requisicao:") + secao}},
        .maximum = QStringLiteral(R"(
            SELECT MAX(CAST(SUBSTRING(Numero, :Inicio) AS UNSIGNED)) FROM Requisicao
             WHERE Numero LIKE :Prefixo ESCAPE '!' AND SUBSTRING(Numero, :Inicio) REGEXP '^[0-9]{6,}$'
              LOCK IN SHARE MODE)"),
        .maximumBinds = {{"Inicio", int(secao.size()) + 1}, {"Prefixo", KyLikePrefix(secao)}},
        .taken = {},
        .takenBinds = {},
        .first = 1,
        .attempts = 3,
    };
    try {
        // The whole transaction is inside the retried block, so a new attempt draws its number
        // again and overwrites both fields of gerada; nothing from an undone attempt is returned.
        KyRetryOnDeadlock(Conexao, [&] {
            SqlTransaction tx(Conexao);
            KyNextNumber(Conexao, numeracao, [&](std::int64_t sequencia) {
                gerada.Numero = FormatarNumeroRequisicao(secao, sequencia);
                KyExecSQL(Conexao, QStringLiteral(R"(
                    INSERT INTO Requisicao (Contrato_Id, Numero, DataEmissao, Situacao)
                    VALUES (:Contrato_Id, :Numero, CURRENT_DATE, 'Normal'))"),
                          {{"Contrato_Id", Contrato_Id}, {"Numero", gerada.Numero}});
                // Read right after the INSERT, before another statement on the connection can
                // replace it; the UPDATE below needs this id.
                gerada.Id = int(Conexao.LastInsertId());
            });
            if (!PassagensTemp.isEmpty()) {
                QList<Variant> ids;
                for (int id : PassagensTemp)
                    ids << Variant(id);
                // KyBindList adds the ticket ids to these same binds, so they must exist before
                // the SQL is put together. An empty selection skips the statement, since IN () is
                // not valid SQL. The conditions leave alone a ticket that already has a
                // requisition or belongs to another contract.
                SqlBinds binds{{"Requisicao_Id", gerada.Id}, {"Contrato_Id", Contrato_Id}};
                KyExecSQL(Conexao,
                          QStringLiteral("UPDATE PassagemTemp SET Requisicao_Id = :Requisicao_Id"
                                         " WHERE Requisicao_Id IS NULL AND Contrato_Id = :Contrato_Id AND Id IN (")
                              + KyBindList("Passagem", ids, binds) + QLatin1Char(')'),
                          binds);
            }
            tx.commit();
        });
    } catch (const EAbort&) {
        // An abort keeps its own type on the way to the caller; other failures are replaced by the
        // general creation message.
        throw;
    } catch (const Exception&) {
        RaiseError(SMsgProblemasCriacao);
    }
    return gerada;
}

namespace requisicoes {

std::unique_ptr<TKyZReadOnlyQuery> abrirContratos(SqlConnection& Conexao, const QString& Condicao,
                                                  const SqlBinds& Binds)
{
    // The condition lands between WHERE and ORDER BY, so it cannot be empty nor bring its own
    // ordering. The outer joins keep a contract that has no approver, responsible section or
    // company.
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Contrato.Id, Contrato.Numero, Cliente.Id AS Cliente_Id, Cliente.Nome AS Cliente_Nome,
               Cliente.NomeUsual AS Cliente_NomeUsual, Empresa.Id AS Empresa_Id, PessoaEmpresa.Codigo AS Empresa_Codigo,
               Empresa.Nome AS Empresa_Nome, Empresa.NomeUsual AS Empresa_NomeUsual, Contrato.AprovadoEm,
               Contrato.Usuario_Id_AprovadoPor AS AprovadoPor_Id, Usuarios.Nome AS AprovadoPor_Nome,
               Contrato.TotalContrato, Responsavel.Nome AS Responsavel_Nome, Contrato.StatusContrato,
               CAST(Contrato.TipoContrato AS CHAR) AS TipoContrato
          FROM Contrato
          LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
          LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id
          LEFT JOIN Seccionamento Responsavel ON Responsavel.Id = Contrato.Seccionamento_Id_Responsavel
          LEFT JOIN Usuarios ON Usuarios.IdUser = Contrato.Usuario_Id_AprovadoPor
         WHERE )") + Condicao + QStringLiteral(" ORDER BY Contrato.Id"),
                       Binds);
}

} // namespace requisicoes

std::unique_ptr<TKyZReadOnlyQuery> ContratosPorNumero(SqlConnection& Conexao, const QString& Numero,
                                                      const QStringList& Tipos, const QStringList& Situacoes,
                                                      const QString& Filtro)
{
    bool ok = false;
    const qlonglong numero = Numero.trimmed().toLongLong(&ok);
    // Text that is not a whole number, blank included, is bound as NULL. Nothing equals NULL in
    // SQL, so the result is an empty list instead of an error.
    SqlBinds binds{{"Numero", ok ? Variant(numero) : Variant::null()}};
    QString condicao = QStringLiteral("Contrato.Numero = :Numero");
    QList<Variant> tipos, situacoes;
    for (const QString& t : Tipos)
        tipos << Variant(t);
    for (const QString& s : Situacoes)
        situacoes << Variant(s);
    if (!tipos.isEmpty())
        condicao +=
            QStringLiteral(" AND Contrato.TipoContrato IN (") + KyBindList("Tipo", tipos, binds) + QLatin1Char(')');
    if (!situacoes.isEmpty())
        condicao += QStringLiteral(" AND Contrato.StatusContrato IN (") + KyBindList("Situacao", situacoes, binds)
                    + QLatin1Char(')');
    // The parentheses keep an OR within the filter from letting in contracts with another number.
    if (!Filtro.trimmed().isEmpty())
        condicao += QStringLiteral(" AND (") + Filtro + QLatin1Char(')');
    return abrirContratos(Conexao, condicao, binds);
}

std::unique_ptr<TKyZReadOnlyQuery> ContratoPorId(SqlConnection& Conexao, int Contrato_Id)
{
    return abrirContratos(Conexao, QStringLiteral("Contrato.Id = :Id"), {{"Id", Contrato_Id}});
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagensRequisicao(SqlConnection& Conexao, int Requisicao_Id)
{
    const QString bilhete = QLatin1String(SColunasBilhete);
    const QString juncoes = QLatin1String(SJuncoesBilhete);
    // UNION ALL takes the column names from the first SELECT and matches the others by position,
    // so a column added to one branch must be added to all four in the same place. Repeated
    // tickets are not merged. Passagem_Id comes from a different table depending on the branch, so
    // it does not identify a ticket by itself. The final order is sale date, ticket number and id;
    // the date is year-first text, which sorts chronologically.
    const QString sql =
        // BP-e tickets of the sales linked to it.
        QStringLiteral("SELECT") + bilhete.arg(QStringLiteral("VendaRequisicao.Venda_Id")) + QStringLiteral(R"(
          FROM qbx.VendaRequisicao
          JOIN qbx.VendaItemBPe ON VendaItemBPe.Venda_Id = VendaRequisicao.Venda_Id
          JOIN RoDaz.MVDQA50 ON MVDQA50.Id = VendaItemBPe.MVDQA50_Id)")
        + juncoes
        + QStringLiteral(R"(
         WHERE VendaRequisicao.Requisicao_Id = :Id
        UNION ALL
        SELECT Item.Id, EmpresaEmitente.Codigo, EmpresaViagem.Codigo, TRIM(Item.Localizador),
               Item.DistribusionBookingNumber, Item.NumeroBilhete, DATE_FORMAT(Item.DataHoraCriacao, '%Y-%m-%d'),
               Gateway.Description,
               IF(EXISTS (SELECT 1 FROM KyPassagem.VendaItemCancelamento c WHERE c.VendaItem_Id = Item.Id),
                  'CANCELADA', 'NORMAL'),
               Venda.Id,
               IFNULL((SELECT SUM(k.Valor) FROM KyPassagem.VendaItemComponente k
                        WHERE k.VendaItem_Id = Item.Id
                          AND k.Tipo IN ('tariff', 'boarding_fee', 'toll', 'administrate_tax', 'service_charge')), 0),
               IFNULL((SELECT SUM(c.ValorDinheiro + c.ValorCredito) FROM KyPassagem.VendaItemCancelamento c
                        WHERE c.VendaItem_Id = Item.Id), 0)
          FROM qbx.VendaRequisicao
          JOIN qbx.Venda ON Venda.Id = VendaRequisicao.Venda_Id AND Venda.Confirmada = 1
          JOIN KyPassagem.VendaItemGateway Item ON Item.VendaId = Venda.Id
          LEFT JOIN KyPassagem.Gateway ON Gateway.Id = Item.Gateway_Id
          LEFT JOIN qbx.Seccionamento Agencia ON Agencia.Id = Venda.Seccionamento_Id
          LEFT JOIN qbx.PessoaEmpresa EmpresaEmitente ON EmpresaEmitente.Pessoa_Id = Agencia.Pessoa_Id_Emitente
          LEFT JOIN qbx.PessoaEmpresa EmpresaViagem ON EmpresaViagem.Pessoa_Id = Item.Pessoa_Id_EmpresaViagem
         WHERE VendaRequisicao.Requisicao_Id = :Id
        UNION ALL
        SELECT Temp.Id, Temp.A50Codigo, Temp.A50cEmpresa, TRIM(Temp.A50cModelo), Temp.A50cSerie, Temp.A50cBilhete,
               DATE_FORMAT(Temp.DataVenda, '%Y-%m-%d'),
               (SELECT TipoBilhete.Descricao FROM qbx.TipoBilhete WHERE TipoBilhete.Codigo = '02'),
               UPPER(Temp.Situacao), NULL,
               IFNULL(Temp.A50nTarifa, 0) + IFNULL(Temp.Seguro, 0) + IFNULL(Temp.Adicionais, 0)
                 + IFNULL(Temp.TaxaEmbarque, 0) + IFNULL(Temp.ValorAcrescimo, 0) - IFNULL(Temp.ValorDesconto, 0),
               0
          FROM qbx.PassagemTemp Temp
         WHERE Temp.Requisicao_Id = :Id
        UNION ALL
        SELECT)")
        // The tickets issued from its vouchers.
        + bilhete.arg(QStringLiteral("NULL")) + QStringLiteral(R"(
          FROM qbx.Alp
          JOIN qbx.AlpPassagem ON AlpPassagem.ALP_Id = Alp.Id
          JOIN qbx.AlpPassagemEmitida Emitida ON Emitida.AlpPassagem_Id = AlpPassagem.Id
          JOIN RoDaz.MVDQA50 ON MVDQA50.Id = Emitida.MVDQA50_Id)")
        + juncoes + QStringLiteral(R"(
         WHERE Alp.Requisicao_Id = :Id
         ORDER BY 7, 6, 1)");
    return KyOpenQuery(Conexao, sql, {{"Id", Requisicao_Id}});
}

void CriarListaPassagensRequisicao(TKyClientDataSet& Lista)
{
    // The names must match the columns of AbrirPassagensRequisicao, because the copy goes by name.
    // The text sizes also set where CopiarPassagensRequisicao cuts each value.
    Lista.Criar({{"Passagem_Id", ftInteger, 0, "Passagem ID", 10},
                 {"Codigo", ftString, 10, "Código", 6},
                 {"Empresa", ftString, 10, "Empresa", 6},
                 {"Modelo", ftString, 40, "Modelo", 10},
                 {"Serie", ftString, 40, "Série", 6},
                 {"Bilhete", ftString, 20, "Bilhete", 10},
                 {"DataVenda", ftDate, 0, "Data da venda", 10},
                 {"Tipo", ftString, 100, "Tipo", 15},
                 {"Situacao", ftString, 20, "Situação", 12},
                 {"Venda_Id", ftInteger, 0, "Venda ID", 8},
                 {"TotalPassagem", ftCurrency, 0, "Total passagem", 10},
                 {"TotalDevolvido", ftCurrency, 0, "Total devolvido", 10}});
    for (const char* campo : {"TotalPassagem", "TotalDevolvido"})
        Lista.FieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("#,##0.00"));
}

void CopiarPassagensRequisicao(DataSet& Origem, DataSet& Lista, const std::function<void()>& Passo)
{
    static const char* const textos[] = {"Codigo", "Empresa", "Modelo", "Serie", "Bilhete", "Tipo", "Situacao"};
    for (Origem.First(); !Origem.Eof(); Origem.Next()) {
        // Called for skipped rows too, so progress follows the rows read. It stays outside the
        // try: an exception from it reaches the caller as it is, with no row half appended.
        if (Passo)
            Passo();
        if (Origem.FieldByName(QStringLiteral("Passagem_Id")).AsInteger() <= 0)
            continue;
        try {
            Lista.Append();
            for (const char* campo : textos) {
                const QString nome = QLatin1String(campo);
                Field& destino = Lista.FieldByName(nome);
                // Cut to the field's size, so a type description of 130 characters keeps its first
                // 100.
                destino.setAsString(Origem.FieldByName(nome).AsString().left(destino.Size()));
            }
            for (const char* campo : {"Passagem_Id", "Venda_Id"}) {
                const Field& o = Origem.FieldByName(QLatin1String(campo));
                // Tickets that did not come from a sale have no Venda_Id, and stay NULL in the
                // list instead of becoming 0.
                if (!o.IsNull())
                    Lista.FieldByName(QLatin1String(campo)).setAsInteger(o.AsInteger());
            }
            // The query delivers the date as text, so midnight is added to form the full date and
            // time that the conversion is given.
            Lista.FieldByName(QStringLiteral("DataVenda"))
                .setAsDateTime(SQLToDateTime(Origem.FieldByName(QStringLiteral("DataVenda")).AsString().left(10)
                                             + QStringLiteral(" 00:00:00")));
            for (const char* campo : {"TotalPassagem", "TotalDevolvido"})
                Lista.FieldByName(QLatin1String(campo))
                    .setAsCurrency(Origem.FieldByName(QLatin1String(campo)).AsCurrency());
            Lista.Post();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            // Drops the row being filled before the error is raised; rows posted earlier remain in
            // the list.
            Lista.Cancel();
            RaiseError(SProblemasInserir + QString::fromUtf8(e.what()));
        }
    }
    Lista.First();
}
