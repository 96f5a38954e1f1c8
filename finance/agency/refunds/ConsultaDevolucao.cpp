/*
 * Finds the ticket refunds of a period, classes them and totals them. consulta() assembles one SQL
 * text from three sources, A, B and C, and ConsultarDevolucoes runs it with the user's filters
 * bound as parameters. PrepararResultadoDevolucao creates the memory set from the table kCampos,
 * CopiarResultadoDevolucao fills it by the same table, and TotalizarDevolucoes adds it up. The set
 * has to be prepared before the copy, which looks its fields up by name. The three sources must
 * give the same columns in the same order, because UNION ALL pairs them by position.
 */
#include "ConsultaDevolucao.h"

#include "DateTime.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyZQuery.h"

#include <QSet>

namespace devolucao {

// The first text of each pair is a DevolucaoTipo that the CASE in consulta() gives, so a change to
// one is made in both. A row that falls to the ELSE of that CASE carries its own Situacao and may
// match none of the four.
const TPaginaDevolucao kPaginasDevolucao[4] = {
    {"DINHEIRO", "Devolução em dinheiro"},
    {"SOLICITAÇÃO", "Valores a devolver via fatura"},
    {"SCD BAIXADA", "SCD - Solicitação de Crédito da Devolução"},
    {"SCD EMITIDA", "SCD - Solicitação de Crédito da Devolução"},
};

// Collects all the messages and does not stop at the first; an empty list means the dates can be
// used. Today itself is allowed: with Hoje on 10 May, a final date of 10 May passes and 11 May is
// refused.
QStringList ValidarParametrosDevolucao(const TParametrosDevolucao& P, const QDate& Hoje)
{
    QStringList r;
    if (!P.DataInicial.isValid())
        r << QStringLiteral("- Campo: Data inicial é obrigatório");
    if (!P.DataFinal.isValid())
        r << QStringLiteral("- Campo: Data final é obrigatório");
    // Compared only when both dates are valid, so that a missing date gives its own message and
    // not a second one about the order.
    if (P.DataInicial.isValid() && P.DataFinal.isValid() && P.DataInicial > P.DataFinal)
        r << QStringLiteral("- Campo: Data Inicial não pode ter data maior que data final");
    // The start date needs no such test: if it lies in the future, then a valid final date is
    // either before it, caught above, or in the future too.
    if (P.DataFinal.isValid() && P.DataFinal > Hoje)
        r << QStringLiteral("- Data futura não permitida.");
    return r;
}

namespace {

// The account a refund is paid into, as one text; Condicional: the key type only for "PIX" and
// the account type only for "Conta bancária".
QString conta(bool Condicional)
{
    // The NULL makes the label vanish too: CONCAT('Chave: ', NULL) is NULL, and the CONCAT_WS
    // around it skips it.
    const QString tipoChave = Condicional ? QStringLiteral("IF(cr.TipoReembolso = 'PIX', cr.TipoChave, NULL)")
                                          : QStringLiteral("cr.TipoChave");
    const QString tipoConta = Condicional
                                  ? QStringLiteral("IF(cr.TipoReembolso = 'Conta bancária', cr.TipoConta, NULL)")
                                  : QStringLiteral("cr.TipoConta");
    // CONCAT gives NULL when one part is NULL, and CONCAT_WS leaves NULLs out, so a missing value
    // takes its label with it. A "PIX" account with TipoChave 'Celular', ChavePix '123' and no
    // bank data reads "PIX Chave: Celular Número: 123". The outer IF covers a refund with no
    // account, whose cr.Id is NULL from the LEFT JOIN.
    return QStringLiteral("IF(cr.Id IS NULL, '', CONCAT(IFNULL(cr.TipoReembolso, ''), ' ', CONCAT_WS(' ',"
                          " CONCAT('Chave: ', %1), CONCAT('Número: ', cr.ChavePix), CONCAT('Banco: ', cr.Banco),"
                          " CONCAT('Agência: ', cr.Agencia), CONCAT('Conta: ', cr.Conta), %2)))")
        .arg(tipoChave, tipoConta);
}

// What every branch takes of the refund payment "r", its payment "vp" and item "vpi".
QString pagamento(bool Condicional)
{
    // The latest situation row, by highest Id, is read in subselects because a join would repeat
    // the refund payment once for each situation. Both subselects use the same order, so the
    // situation and its message come from the same row.
    return QStringLiteral(R"(r.Id AS VendaPagamentoReembolso_Id, vp.Valor AS Valor_Pagamento, r.Valor AS ValorReembolso,
           vp.Tipo AS TipoPagamento, DATE(vp.DataHoraRegistro) AS DataPagamento,
           vpi.EstabelecimentoCodigo AS ItemEstabelecimento, vpi.AutorizacaoCodigo AS ItemAutorizacao,
           vpi.Operadora AS ItemOperadora, vpi.Operacao AS ItemOperacao, vpi.ComprovanteNSU,
           vpi.Gateway AS ItemGateway,
           (SELECT s.Situacao FROM qbx.VendaPagamentoReembolsoSituacao s WHERE s.VendaPagamentoReembolso_Id = r.Id
             ORDER BY s.Id DESC LIMIT 1) AS VendaPagamentoReembolsoSituacao_Situacao,
           (SELECT s.Mensagem FROM qbx.VendaPagamentoReembolsoSituacao s WHERE s.VendaPagamentoReembolso_Id = r.Id
             ORDER BY s.Id DESC LIMIT 1) AS VendaPagamentoReembolsoSituacao_Mensagem,
           %1 AS ContaReembolso)")
        .arg(conta(Condicional));
}

// Must follow the join that brings in "r". The joins are LEFT, so a refund without a refund
// payment stays, with NULL in these columns.
const char* const kJuncoesPagamento = R"(
      LEFT JOIN qbx.VendaPagamento vp ON vp.Id = r.VendaPagamento_Id
      LEFT JOIN qbx.VendaPagamentoItem vpi ON vpi.VendaPagamento_Id = vp.Id
      LEFT JOIN qbx.ContaReembolso cr ON cr.Id = r.ContaReembolso_Id)";

// The columns of a registered refund "d" of the item "i" and the legacy ticket "m".
QString colunasDevolucao(const char* TipoSCD, const char* Origem, const QString& ViaAgencia, const QString& ViaFatura,
                         const char* Venda)
{
    // TipoSCD goes in as an SQL expression, so the caller writes NULL or a text with its own
    // quotes, while Origem is quoted here. Venda is the expression for the ticket whose sale is
    // looked up: source A passes the original ticket and B the ticket itself. All the arguments go
    // in one call, so the text of one is not searched for the place markers of another.
    return QStringLiteral(
               R"(%1 AS TipoSCD, '%2' AS Origem, d.Id AS DevolucaoPassagem_Id, d.Numero AS DevolucaoPassagem_Numero,
           CONCAT(sa.Codigo, ' - ', sa.Nome) AS DevolucaoPassagem_Agencia,
           CONCAT(IFNULL(pf.CodigoZVD, ''), ' - ', IFNULL(ag.Nome, '')) AS DevolucaoPassagem_Agente,
           CONCAT(cl.Id, ' - ', cl.Nome) AS DevolucaoPassagem_Cliente,
           CONCAT(dt.Id, ' - ', dt.Descricao) AS DevolucaoPassagem_Tipo,
           d.DataRegistro AS DevolucaoPassagem_DataRegistro, d.HoraRegistro AS DevolucaoPassagem_HoraRegistro,
           d.Situacao, IFNULL(d.ValorMulta, 0) AS DevolucaoPassagem_ValorMulta,
           %3 AS DevolucaoPassagem_ValorViaAgencia, %4 AS DevolucaoPassagem_ValorViaFatura,
           d.Obs AS DevolucaoPassagem_Obs, m.Id AS MVDQA50_Id, m.Codigo AS MVDQA50_Codigo,
           TRIM(m.Modelo) AS MVDQA50_Modelo, TRIM(m.Serie) AS MVDQA50_Serie, m.Bilhete AS MVDQA50_Bilhete,
           CONCAT(m.TipoBilh, ' - ', IFNULL(tb.Descricao, '')) AS MVDQA50_Tipo,
           (SELECT b.Venda_Id FROM qbx.VendaItemBPe b WHERE b.MVDQA50_Id = %5 ORDER BY b.Id LIMIT 1) AS Venda_Id,
           i.Identificador, IF(bx.Id IS NULL, 0, 1) AS SCDBaixado, bx.DataBaixa AS SCDdataBaixa,
           m.CodAgExt, m.CodOrig, m.CodDes, m.Viagem, m.HorPart, m.NomePass, m.Poltrona,
           qbx.Func_PassagemValor(m.Id) AS ValorPassagem,
           qbx.Func_VendaValorTotalVoucher('Venda', (SELECT b.Venda_Id FROM qbx.VendaItemBPe b WHERE b.MVDQA50_Id = m.Id
                                             ORDER BY b.Id LIMIT 1)) AS Venda_ValorTotal)")
        .arg(QLatin1String(TipoSCD), QLatin1String(Origem), ViaAgencia, ViaFatura, QLatin1String(Venda));
}

// Expects the aliases "i" and "d" to be joined already. The ticket is an inner join, so an item
// without one is left out. The agent's employee row is chosen by a subselect with LIMIT 1, since a
// plain join would repeat the refund for a person with several such rows.
const char* const kJuncoesDevolucao = R"(
      JOIN RoDaz.MVDQA50 m ON m.Id = i.MVDQA50_Id
      LEFT JOIN qbx.TipoBilhete tb ON tb.Codigo = m.TipoBilh
      LEFT JOIN qbx.DevolucaoPassagemTipo dt ON dt.Id = d.DevolucaoPassagemTipo_Id
      LEFT JOIN qbx.Pessoa cl ON cl.Id = d.Pessoa_Id_Cliente
      LEFT JOIN qbx.Pessoa ag ON ag.Id = d.Pessoa_Id_AgenteEmitente
      LEFT JOIN qbx.PessoaFuncionario pf ON pf.Id = (SELECT f.Id FROM qbx.PessoaFuncionario f
                                                      WHERE f.Pessoa_Id = d.Pessoa_Id_AgenteEmitente ORDER BY f.Id LIMIT 1)
      LEFT JOIN qbx.Seccionamento sa ON sa.Id = d.Seccionamento_Id_AgenciaEmitente)";

// Each condition holds for every row when its parameter is NULL, which is how an empty filter is
// turned off. The text begins with AND, so it has to come after a first condition in the WHERE.
const char* const kCondicoesDevolucao = R"(
       AND (:Numero IS NULL OR d.Numero = :Numero)
       AND (:AgenciaEmitente_Codigo IS NULL OR sa.Codigo = :AgenciaEmitente_Codigo)
       AND (:AgenteEmitente_Codigo IS NULL OR pf.CodigoZVD = :AgenteEmitente_Codigo)
       AND (:DevolucaoPassagemTipo_Id IS NULL OR d.DevolucaoPassagemTipo_Id = :DevolucaoPassagemTipo_Id)
       AND (:PessoaCliente_Id IS NULL OR d.Pessoa_Id_Cliente = :PessoaCliente_Id))";

// Builds the query in three layers: the union U of the sources, a select M that fills payment data
// from the sale, and the outer one that names the kind. A refund with Situacao 'SCD' from source
// A, paid as 'DINHEIRO', has TipoSCD NULL and becomes 'SCD EMITIDA'; the same refund from source B
// is 'SCD BAIXADA'. Paid by 'CARTÃO DE CRÉDITO' it passes the first three rules and is
// 'SOLICITAÇÃO' if it has an amount via invoice, else it stays 'SCD'.
QString consulta()
{
    // Source B repeats a refund for each of its refund payments, so each row shows that payment's
    // amount: 100 via agency paid back as 60 and 40 gives rows of 60 and 40, not 100 twice.
    // Without a refund payment the row shows the refund's own 100.
    const QString viaAgenciaB =
        QStringLiteral("CASE WHEN IFNULL(d.ValorRestituirViaAgencia, 0) > 0 AND IFNULL(r.Valor, 0) > 0 THEN r.Valor"
                       " ELSE IFNULL(d.ValorRestituirViaAgencia, 0) END");
    // The same rule for the invoice. The refund's own amount is tested first, so a refund with
    // nothing via invoice shows 0 here whatever its refund payment is.
    const QString viaFaturaB =
        QStringLiteral("CASE WHEN IFNULL(d.ValorRestituirViaFatura, 0) > 0 AND IFNULL(r.Valor, 0) > 0 THEN r.Valor"
                       " ELSE IFNULL(d.ValorRestituirViaFatura, 0) END");
    // A: the registered refunds; their payment is the refund's own for this item or for the whole
    // refund. A refund with no refund payment stays: only a digital-wallet payment leaves it out.
    const QString a = QStringLiteral(R"(SELECT %1, %2
      FROM qbx.DevolucaoPassagemItem i
      JOIN qbx.DevolucaoPassagem d ON d.Id = i.DevolucaoPassagem_Id AND d.Confirmada = 1%3
      LEFT JOIN qbx.DevolucaoPassagemBaixaSCD bx ON bx.DevolucaoPassagemItem_Id = i.Id
      LEFT JOIN qbx.VendaPagamentoReembolso r ON r.DevolucaoPassagem_Id = d.Id
                AND (r.DevolucaoPassagemItem_Id = i.Id OR r.DevolucaoPassagemItem_Id IS NULL)%4
     WHERE d.DataRegistro BETWEEN :DataRegistro_Inicial AND :DataRegistro_Final
       AND IFNULL(d.ValorRestituirViaAgencia, 0) + IFNULL(d.ValorRestituirViaFatura, 0) + IFNULL(d.ValorCashBack, 0) > 0
       AND (vp.Tipo IS NULL OR vp.Tipo <> 'Carteira digital')%5)")
                          .arg(colunasDevolucao("NULL", "A", QStringLiteral("IFNULL(d.ValorRestituirViaAgencia, 0)"),
                                                QStringLiteral("IFNULL(d.ValorRestituirViaFatura, 0)"),
                                                "qbx.Func_PassagemOriginal(m.Id)"),
                               pagamento(true), QLatin1String(kJuncoesDevolucao), QLatin1String(kJuncoesPagamento),
                               QLatin1String(kCondicoesDevolucao));
    // B: the credit requests written off in the period, with every refund payment of the refund.
    const QString b = QStringLiteral(R"(SELECT %1, %2
      FROM qbx.DevolucaoPassagemBaixaSCD bx
      JOIN qbx.DevolucaoPassagemItem i ON i.Id = bx.DevolucaoPassagemItem_Id
      JOIN qbx.DevolucaoPassagem d ON d.Id = i.DevolucaoPassagem_Id AND d.Confirmada = 1%3
      LEFT JOIN qbx.VendaPagamentoReembolso r ON r.DevolucaoPassagem_Id = d.Id%4
     WHERE bx.DataBaixa BETWEEN :DataRegistro_Inicial AND :DataRegistro_Final%5)")
                          .arg(colunasDevolucao("'SCD BAIXADA'", "B", viaAgenciaB, viaFaturaB, "m.Id"),
                               pagamento(false), QLatin1String(kJuncoesDevolucao), QLatin1String(kJuncoesPagamento),
                               QLatin1String(kCondicoesDevolucao));
    // C: the online cancellations; the user who cancelled, else the refund's, names the agency
    // and the agent.
    const QString c = QStringLiteral(R"(SELECT NULL AS TipoSCD, 'C' AS Origem, c.Id AS DevolucaoPassagem_Id,
           c.Id AS DevolucaoPassagem_Numero, CONCAT(sr.Codigo, ' - ', sr.Nome) AS DevolucaoPassagem_Agencia,
           CONCAT(IFNULL(COALESCE(pf.CodigoZVD, us.CodigoParceiro), ''), ' - ', IFNULL(ag.Nome, ''))
               AS DevolucaoPassagem_Agente,
           UPPER(TRIM(CONCAT(IFNULL(TRIM(u.PrimeiroNome), ''), ' ', IFNULL(TRIM(u.UltimoNome), ''))))
               AS DevolucaoPassagem_Cliente,
           'Devolução GATEWAY' AS DevolucaoPassagem_Tipo, DATE(c.DataHoraCriacao) AS DevolucaoPassagem_DataRegistro,
           TIME(c.DataHoraCriacao) AS DevolucaoPassagem_HoraRegistro, UPPER(c.Situacao) AS Situacao,
           IFNULL(c.ValorMulta, 0) AS DevolucaoPassagem_ValorMulta,
           IFNULL(c.ValorDinheiro, 0) AS DevolucaoPassagem_ValorViaAgencia,
           IFNULL(c.ValorCredito, 0) AS DevolucaoPassagem_ValorViaFatura, c.Observacao AS DevolucaoPassagem_Obs,
           g.Id AS MVDQA50_Id, NULL AS MVDQA50_Codigo, TRIM(g.Localizador) AS MVDQA50_Modelo,
           g.DistribusionBookingNumber AS MVDQA50_Serie, vr.NumeroBilhete AS MVDQA50_Bilhete,
           gw.Description AS MVDQA50_Tipo, g.VendaId AS Venda_Id, NULL AS Identificador, NULL AS SCDBaixado,
           NULL AS SCDdataBaixa, sv.Codigo AS CodAgExt, so.Codigo AS CodOrig, sd.Codigo AS CodDes,
           DATE(rv.DataHoraSaida) AS Viagem, TIME(rv.DataHoraSaida) AS HorPart,
           UPPER(TRIM(CONCAT(IFNULL(TRIM(u.PrimeiroNome), ''), ' ', IFNULL(TRIM(u.UltimoNome), '')))) AS NomePass,
           vr.NumeroPoltrona AS Poltrona,
           (SELECT SUM(x.Valor) FROM KyPassagem.VendaItemComponente x WHERE x.VendaItem_Id = g.Id
               AND x.VendaItem_Tipo = 'VendaItemGateway'
               AND x.Tipo IN ('tariff', 'boarding_fee', 'toll', 'administrate_tax', 'service_charge')) AS ValorPassagem,
           (SELECT SUM(x.Valor) FROM KyPassagem.VendaItemGateway y JOIN KyPassagem.VendaItemComponente x
                ON x.VendaItem_Id = y.Id AND x.VendaItem_Tipo = 'VendaItemGateway'
               AND x.Tipo IN ('tariff', 'boarding_fee', 'toll', 'administrate_tax', 'service_charge')
             WHERE y.VendaId = g.VendaId) AS Venda_ValorTotal, %1
      FROM KyPassagem.VendaItemGatewayCancelamento c
      JOIN KyPassagem.VendaItemGateway g ON g.Id = c.VendaItemGatewayId
      JOIN qbx.Venda v ON v.Id = g.VendaId AND v.Confirmada = 1
      LEFT JOIN KyPassagem.Gateway gw ON gw.Id = g.Gateway_Id
      LEFT JOIN KyPassagem.VendaItemUtilizador u ON u.VendaItemGatewayId = g.Id
      LEFT JOIN KyPassagem.VendaItemRodoviario vr ON vr.VendaItemGateway_Id = g.Id
      LEFT JOIN KyPassagem.RodoviarioViagemItem rv ON rv.Id = vr.RodoviarioViagemItem_Id
      LEFT JOIN qbx.Seccionamento so ON so.Id = rv.Seccionamento_Id_Origem
      LEFT JOIN qbx.Seccionamento sd ON sd.Id = rv.Seccionamento_Id_Destino
      LEFT JOIN qbx.Seccionamento sv ON sv.Id = v.Seccionamento_Id
      LEFT JOIN qbx.VendaPagamentoReembolso r ON r.VendaItemGatewayCancelamento_Id = c.Id
      LEFT JOIN qbx.DevolucaoPassagem d ON d.Id = r.DevolucaoPassagem_Id
      LEFT JOIN qbx.Usuarios us ON us.IdUser = COALESCE(c.Usuario_Id, d.Usuario_Id)
      LEFT JOIN qbx.Seccionamento sr ON sr.Id = COALESCE(us.Seccionamento_Id, d.Seccionamento_Id_AgenciaEmitente)
      LEFT JOIN qbx.Pessoa ag ON ag.Id = COALESCE(us.Pessoa_Id_Funcionario, d.Pessoa_Id_AgenteEmitente)
      LEFT JOIN qbx.PessoaFuncionario pf ON pf.Id = (SELECT f.Id FROM qbx.PessoaFuncionario f
                                                      WHERE f.Pessoa_Id = us.Pessoa_Id_Funcionario ORDER BY f.Id LIMIT 1)%2
     WHERE c.DataHoraCriacao >= :DataRegistro_Inicial
       AND c.DataHoraCriacao < DATE_ADD(:DataRegistro_Final, INTERVAL 1 DAY)
       AND NOT EXISTS (SELECT 1 FROM qbx.VendaCancelamento vc WHERE vc.Venda_Id = v.Id)
       AND (:Numero IS NULL OR c.Id = :Numero)
       AND (:AgenciaEmitente_Codigo IS NULL OR sr.Codigo = :AgenciaEmitente_Codigo)
       AND (:AgenteEmitente_Codigo IS NULL OR pf.CodigoZVD = :AgenteEmitente_Codigo
            OR us.CodigoParceiro = :AgenteEmitente_Codigo)
       AND (:PessoaCliente_Id IS NULL OR v.Pessoa_Id_Cliente = :PessoaCliente_Id))")
                          .arg(pagamento(true), QLatin1String(kJuncoesPagamento));

    // The sale's own payments stand in for a refund payment the row has none of.
    const QString daVenda = QStringLiteral("(SELECT GROUP_CONCAT(%1 ORDER BY p.Id) FROM qbx.VendaPagamento p"
                                           " WHERE p.Venda_Id = U.Venda_Id)");
    // Reads U.Venda_Id, so it only works in the select made over U. A sale with two items gives
    // both values joined by a comma, in the order of their Ids; a sale with none gives NULL.
    const QString itensDaVenda =
        QStringLiteral("(SELECT GROUP_CONCAT(%1 ORDER BY x.Id) FROM qbx.VendaPagamento p"
                       " JOIN qbx.VendaPagamentoItem x ON x.VendaPagamento_Id = p.Id WHERE p.Venda_Id = U.Venda_Id)");
    // The code and its name as one text, cut at 80 characters. %1 stands twice and both places
    // take the same column; a NULL code makes the whole text NULL, while a code without a name
    // keeps its dash.
    const QString nome = QStringLiteral("LEFT(CONCAT(U.%1, ' - ', IFNULL(qbx.Func_SeccionamentoNome(U.%1), '')), 80)");
    // The form of payment is chosen by whether a refund payment exists and not by COALESCE, so a
    // refund payment of unknown form stays NULL and does not borrow the sale's forms. The amount
    // goes from the refund payment to the sum of the sale's payments and then to 0: with no refund
    // payment and a sale paid as 80 and 20, it is 100. The LIMIT is 2^64 - 1 and so drops no row.
    const QString meio =
        QStringLiteral(R"(SELECT U.*,
           IF(U.VendaPagamentoReembolso_Id IS NOT NULL, U.TipoPagamento, %1) AS PagamentoTipo,
           COALESCE(U.ItemOperacao, %2, '') AS DoctoTipo,
           COALESCE(U.ValorReembolso, (SELECT SUM(p.Valor) FROM qbx.VendaPagamento p WHERE p.Venda_Id = U.Venda_Id), 0)
               AS PagamentoValor,
           COALESCE(U.ItemEstabelecimento, %3) AS EstabelecimentoCodigo,
           COALESCE(U.ItemAutorizacao, %4) AS AutorizacaoCodigo,
           COALESCE(U.ItemGateway, %5) AS GatewayCodigo,
           COALESCE(U.ItemOperadora, %6) AS Operadora,
           %7 AS CodAgExtNome, %8 AS CodOrigNome, %9 AS CodDesNome
      FROM (%10 UNION ALL %11 UNION ALL %12) U
     LIMIT 18446744073709551615)")
            .arg(daVenda.arg(QStringLiteral("p.Tipo")), daVenda.arg(QStringLiteral("p.Tipo")),
                 itensDaVenda.arg(QStringLiteral("x.EstabelecimentoCodigo")),
                 itensDaVenda.arg(QStringLiteral("x.AutorizacaoCodigo")), itensDaVenda.arg(QStringLiteral("x.Gateway")),
                 itensDaVenda.arg(QStringLiteral("x.Operadora")), nome.arg(QStringLiteral("CodAgExt")),
                 nome.arg(QStringLiteral("CodOrig")), nome.arg(QStringLiteral("CodDes")), a, b, c);
    // The kinds, by the first rule that holds; an unknown payment form matches no comparison. The
    // middle select stays a table of its own (its LIMIT): merged into this one, the server loses
    // its correlated columns when the prepared statement runs again.
    return QStringLiteral(R"(SELECT M.*,
           CASE WHEN IFNULL(M.Situacao, '') <> 'SCD' AND M.DevolucaoPassagem_ValorViaAgencia > 0
                     AND M.PagamentoTipo <> 'CARTÃO DE CRÉDITO' THEN 'DINHEIRO'
                WHEN M.Situacao = 'SCD' AND M.TipoSCD IS NULL AND M.PagamentoTipo <> 'CARTÃO DE CRÉDITO'
                     THEN 'SCD EMITIDA'
                WHEN M.Situacao = 'SCD' AND M.TipoSCD IS NOT NULL AND M.PagamentoTipo <> 'CARTÃO DE CRÉDITO'
                     THEN 'SCD BAIXADA'
                WHEN M.DevolucaoPassagem_ValorViaFatura > 0 THEN 'SOLICITAÇÃO'
                ELSE M.Situacao END AS DevolucaoTipo,
           CASE M.GatewayCodigo WHEN 'paymentcielo' THEN 'Cielo' WHEN 'paymentpaymee' THEN 'Paymee'
                ELSE M.GatewayCodigo END AS Gateway
      FROM (%1) M
     WHERE (:Estabelecimento IS NULL OR M.EstabelecimentoCodigo = :Estabelecimento)
     ORDER BY M.TipoSCD, M.DevolucaoPassagem_DataRegistro, M.DevolucaoPassagem_Numero)")
        .arg(meio);
}

// A blank filter becomes NULL, which turns its condition off in the query; other text is trimmed
// so that stray spaces do not spoil the comparison.
Variant textoOuNulo(const QString& Texto)
{
    return Texto.trimmed().isEmpty() ? Variant::null() : Variant(Texto.trimmed());
}

// 0 stands for "no filter", so these fields cannot be used to look for the value 0 itself.
Variant inteiroOuNulo(int Valor)
{
    return Valor == 0 ? Variant::null() : Variant(Valor);
}

} // namespace

// Does not check P itself; ValidarParametrosDevolucao does, and is meant to be asked first. The
// caller owns the query returned. MySQL sorts NULL first, so by TipoSCD the written-off credit
// requests of source B come after the other two sources.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarDevolucoes(SqlConnection& Conexao, const TParametrosDevolucao& P)
{
    // Built on the first call and kept, which is possible because no filter is written into the
    // text: all of them are bound as parameters.
    static const QString sql = consulta();
    // Each parameter names its type because a null value has none of its own. A name given once
    // here serves all its places in the three sources. Both dates are whole days: source C
    // compares a date and time, so it takes all that is before the day after the final date, and
    // with 31 May a cancellation at 23:59 that day is still in.
    return KyOpenQuery(Conexao, sql,
                       {{"DataRegistro_Inicial", TDateTime::fromQDate(P.DataInicial), ftDate},
                        {"DataRegistro_Final", TDateTime::fromQDate(P.DataFinal), ftDate},
                        {"AgenciaEmitente_Codigo", textoOuNulo(P.Agencia), ftString},
                        {"AgenteEmitente_Codigo", textoOuNulo(P.Agente), ftString},
                        {"Estabelecimento", textoOuNulo(P.Estabelecimento), ftString},
                        {"DevolucaoPassagemTipo_Id", inteiroOuNulo(P.Tipo_Id), ftInteger},
                        {"Numero", inteiroOuNulo(P.Numero), ftInteger},
                        {"PessoaCliente_Id", inteiroOuNulo(P.Cliente_Id), ftInteger}});
}

namespace {

// One entry serves the memory field, its heading and width on screen, and the copy from the query,
// so a new column needs an entry here and, unless the copy works it out, a column in the query.
// Nome and Coluna may differ: CodOrig is filled from CodOrigNome and DevolucaoPassagem_Situacao
// from DevolucaoTipo. Tamanho counts only for the texts, where it is also the length they are cut
// to.
struct TCampoResultado {
    const char* Nome;
    TFieldType Tipo;
    int Tamanho;
    const char* Rotulo;
    int Largura;
    TOpcoesColuna Opcoes;
    const char* Coluna; // the answer's column; null when the copy sets it itself
};

// Another name for ftCurrency that marks the money columns in the table.
// PrepararResultadoDevolucao goes by this type when it gives out the money format.
constexpr TFieldType ftDinheiro = ftCurrency;

// clang-format off
const TCampoResultado kCampos[] = {
    {"DevolucaoPassagem_Id", ftInteger, 0, "Devolução id", 10, {}, "DevolucaoPassagem_Id"},
    {"DevolucaoPassagem_Numero", ftInteger, 0, "Número", 8, {}, "DevolucaoPassagem_Numero"},
    {"Identificador", ftString, 20, " Identificador", 15, {}, "Identificador"},
    {"DevolucaoPassagem_DataRegistro", ftDateTime, 0, "Data registro", 12, {}, "DevolucaoPassagem_DataRegistro"},
    {"DevolucaoPassagem_HoraRegistro", ftDateTime, 0, "Hora registro", 12, coOculto, "DevolucaoPassagem_HoraRegistro"},
    {"SCD_Baixa", ftDateTime, 0, "Baixa SCD", 12, {}, "SCDdataBaixa"},
    {"SCDBaixado", ftBoolean, 0, nullptr, 0, coOculto, nullptr},
    {"DevolucaoPassagem_Agencia", ftString, 50, "Agência emitente", 50, {}, "DevolucaoPassagem_Agencia"},
    {"DevolucaoPassagem_Agente", ftString, 50, "Agente emitente", 50, {}, "DevolucaoPassagem_Agente"},
    {"DevolucaoPassagem_Cliente", ftString, 50, "Cliente", 50, {}, "DevolucaoPassagem_Cliente"},
    {"DevolucaoPassagem_Tipo", ftString, 55, "Tipo de reembolso", 35, {}, "DevolucaoPassagem_Tipo"},
    {"DevolucaoPassagem_Situacao", ftString, 15, "Tipo de devolução", 15, {}, "DevolucaoTipo"},
    {"DevolucaoPassagem_ValorMulta", ftDinheiro, 0, "Valor da multa", 15, {}, "DevolucaoPassagem_ValorMulta"},
    {"DevolucaoPassagem_ValorViaAgencia", ftDinheiro, 0, "Restituir via agência", 17, {}, "DevolucaoPassagem_ValorViaAgencia"},
    {"DevolucaoPassagem_ValorViaFatura", ftDinheiro, 0, "Restituir via fatura", 17, {}, "DevolucaoPassagem_ValorViaFatura"},
    {"DevolucaoPassagem_Obs", ftString, 150, "Observação", 45, {}, "DevolucaoPassagem_Obs"},
    {"MVDQA50_Id", ftInteger, 0, "Passagem id", 10, {}, "MVDQA50_Id"},
    {"MVDQA50_Codigo", ftString, 10, "Passagem código", 15, {}, "MVDQA50_Codigo"},
    {"MVDQA50_Modelo", ftString, 10, "Passagem modelo", 15, {}, "MVDQA50_Modelo"},
    {"MVDQA50_Serie", ftString, 10, "Passagem série", 15, {}, "MVDQA50_Serie"},
    {"MVDQA50_Bilhete", ftString, 10, "Passagem bilhete", 15, {}, "MVDQA50_Bilhete"},
    {"MVDQA50_Tipo", ftString, 25, "Passagem tipo", 25, {}, "MVDQA50_Tipo"},
    {"CodAgExt", ftString, 60, "Passagem agência emitente", 50, {}, "CodAgExtNome"},
    {"CodOrig", ftString, 60, "Origem", 50, {}, "CodOrigNome"},
    {"CodDes", ftString, 60, "Destino", 50, {}, "CodDesNome"},
    {"Viagem", ftDate, 0, "Data da viagem", 15, {}, "Viagem"},
    {"HorPart", ftTime, 0, "Horário ", 15, {}, "HorPart"},
    {"NomePass", ftString, 120, "Passageiro", 40, {}, "NomePass"},
    {"Poltrona", ftString, 2, "Poltrona", 10, {}, "Poltrona"},
    {"ValorPassagem", ftDinheiro, 0, "Passagem total", 15, {}, "ValorPassagem"},
    {"Venda_Id", ftInteger, 0, nullptr, 0, {}, "Venda_Id"},
    {"Venda_DataRegistro", ftDateTime, 0, "Venda emissão", 12, {}, "DataPagamento"},
    {"Venda_ValorTotal", ftDinheiro, 0, "Venda total", 14, {}, "Venda_ValorTotal"},
    {"Valor_Pagamento", ftDinheiro, 0, "Valor pagamento", 14, {}, "Valor_Pagamento"},
    {"PagamentoTipo", ftString, 50, "Forma pagamento", 24, {}, "PagamentoTipo"},
    {"DoctoTipo", ftString, 100, "Tipo pagamento", 20, {}, "DoctoTipo"},
    {"EstabelecimentoCodigo", ftString, 20, " Estabelecimento", 16, {}, "EstabelecimentoCodigo"},
    {"AutorizacaoCodigo", ftString, 20, " Autorização", 12, {}, "AutorizacaoCodigo"},
    {"ComprovanteNSU", ftString, 50, " NSU", 20, {}, "ComprovanteNSU"},
    {"Gateway", ftString, 20, " Gateway", 20, {}, "Gateway"},
    {"Operadora", ftString, 20, " Operadora", 16, {}, "Operadora"},
    {"DevolucaoTipo", ftString, 100, nullptr, 0, coOculto, "DevolucaoTipo"},
    {"VendaPagamentoReembolso_Id", ftInteger, 0, nullptr, 0, coOculto, "VendaPagamentoReembolso_Id"},
    {"PagamentoValor", ftDinheiro, 0, "Reembolso valor", 14, {}, "PagamentoValor"},
    {"ContaReembolso", ftString, 200, " Reembolso conta", 35, {}, "ContaReembolso"},
    {"VendaPagamentoReembolsoSituacao_Situacao", ftString, 10, " Reembolso situação", 20, {}, "VendaPagamentoReembolsoSituacao_Situacao"},
    {"VendaPagamentoReembolsoSituacao_Mensagem", ftString, 100, " Reembolso observação", 35, {}, "VendaPagamentoReembolsoSituacao_Mensagem"},
    // Which source a row came from, so that a refund's own amounts count once in the footers.
    {"Origem", ftString, 1, nullptr, 0, coOculto, "Origem"},
};
// clang-format on

} // namespace

// Has to run before CopiarResultadoDevolucao, which expects the fields to be there. The field
// order is that of kCampos.
void PrepararResultadoDevolucao(TKyClientDataSet& Resultado)
{
    std::vector<TKyCampoMemoria> campos;
    for (const TCampoResultado& c : kCampos)
        campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura, c.Opcoes});
    Resultado.Criar(campos);
    // A second pass, because the fields can be given a format only after Criar has made them.
    for (const TCampoResultado& c : kCampos)
        if (c.Tipo == ftDinheiro)
            Resultado.FieldByName(QString::fromLatin1(c.Nome)).setDisplayFormat(QStringLiteral("#,##0.00"));
    // The field is an ftDateTime like the dates, so without this format it would not show as an
    // hour alone.
    Resultado.FieldByName("DevolucaoPassagem_HoraRegistro").setDisplayFormat(QStringLiteral("hh:nn:ss"));
}

// Replaces the whole content of Resultado with the rows of Consulta, in the query's order.
// Consulta is left at its end and Resultado on its first row.
void CopiarResultadoDevolucao(DataSet& Consulta, TKyClientDataSet& Resultado)
{
    struct TCopia {
        Field* Destino;
        const Field* Origem;
    };
    // The fields are looked up by name once, and each row then goes through plain pointers. They
    // hold only as long as neither set has its fields created anew, which nothing in this loop
    // does.
    std::vector<TCopia> copias;
    for (const TCampoResultado& c : kCampos)
        if (c.Coluna)
            copias.push_back({&Resultado.FieldByName(QString::fromLatin1(c.Nome)),
                              &Consulta.FieldByName(QString::fromLatin1(c.Coluna))});
    // Set apart from the table's copy because it is not a plain one: the query gives 1, 0 or NULL
    // and the field is a boolean.
    Field& baixado = Resultado.FieldByName("SCDBaixado");
    const Field& scd = Consulta.FieldByName("SCDBaixado");
    // Keeps the screen from following each appended row. It is released when the function ends,
    // also when a row raises an error.
    DisabledControls quieto(Resultado);
    // Without this a second search would add its rows to those of the first.
    Resultado.EmptyDataSet();
    for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) {
        Resultado.Append();
        for (const TCopia& c : copias) {
            // A NULL is carried over as NULL; passed through the conversions below, a missing date
            // or amount would no longer be told from a real one.
            if (c.Origem->IsNull()) {
                c.Destino->Clear();
                continue;
            }
            // The type of the target decides the conversion, whatever type the server gave the
            // column.
            switch (c.Destino->DataType()) {
            case ftDate:
            case ftDateTime:
                // Dates lose their time, so 5 May 14:30 is stored as 5 May. The registration hour
                // is the exception: it shares the type ftDateTime but only its time matters, and
                // datePart would turn each hour into midnight.
                c.Destino->setAsDateTime(c.Destino->FieldName() == QStringLiteral("DevolucaoPassagem_HoraRegistro")
                                             ? c.Origem->AsDateTime()
                                             : c.Origem->AsDateTime().datePart());
                break;
            // The opposite of the dates: only the time of day is kept.
            case ftTime: c.Destino->setAsDateTime(c.Origem->AsDateTime().timePart()); break;
            // Cut to the size in kCampos: DevolucaoPassagem_Agente holds 50 characters, so a code
            // and name of 63 lose the last 13.
            case ftString: c.Destino->setAsString(c.Origem->AsString().left(c.Destino->Size())); break;
            default: c.Destino->setValue(c.Origem->Value());
            }
        }
        // Source C gives NULL because a cancellation has no credit request, and that counts as not
        // written off.
        baixado.setAsBoolean(!scd.IsNull() && scd.AsInteger() != 0);
        // These two amounts show 0 where the query had none, as Valor_Pagamento does for a refund
        // without a refund payment. It comes after the copy, which would clear them again.
        for (const char* f : {"Venda_ValorTotal", "Valor_Pagamento"})
            if (Resultado.FieldByName(f).IsNull())
                Resultado.FieldByName(f).setAsCurrency(Currency());
        Resultado.Post();
    }
    Resultado.First();
}

// Adds up the rows for the footers. The query may repeat a refund, so the payment columns are
// summed on each row while the refund's own amounts are taken once for each key.
TTotaisDevolucao TotalizarDevolucoes(DataSet& Resultado)
{
    TTotaisDevolucao t;
    QSet<QString> vistas;
    // The walk moves the cursor through the whole set; RestoreCursor puts it back on the row the
    // user was on.
    DisabledControls quieto(Resultado, DisabledControls::RestoreCursor);
    for (Resultado.First(); !Resultado.Eof(); Resultado.Next()) {
        const auto valor = [&](const char* f) { return Resultado.FieldByName(f).AsCurrency(); };
        // The two payment sums stand before the test for a repeated key, because each row brings a
        // payment of its own.
        t.ValorPagamento += valor("Valor_Pagamento");
        t.PagamentoValor += valor("PagamentoValor");
        // A write-off's amounts are its refund payment's: each counts; a refund's count once.
        const QString origem = Resultado.FieldByName("Origem").AsString();
        // The source is part of the key because the ids come from different tables: in source C
        // the id is the cancellation's, so "C:7" and "A:7" are two things. Refund 7 of source A on
        // two rows with a fine of 10 gives "A:7" twice and adds 10, not 20.
        QString chave = origem + QLatin1Char(':') + Resultado.FieldByName("DevolucaoPassagem_Id").AsString();
        // In source B the amounts differ by refund payment, so its id joins the key: "B:7:31" with
        // 60 and "B:7:32" with 40 both count and give 100.
        if (origem == QStringLiteral("B"))
            chave += QLatin1Char(':') + Resultado.FieldByName("VendaPagamentoReembolso_Id").AsString();
        if (vistas.contains(chave))
            continue;
        vistas.insert(chave);
        // From here on only the first row of each key is counted; its later rows would bring the
        // same amounts again.
        t.ValorMulta += valor("DevolucaoPassagem_ValorMulta");
        t.ValorViaAgencia += valor("DevolucaoPassagem_ValorViaAgencia");
        t.ValorViaFatura += valor("DevolucaoPassagem_ValorViaFatura");
        t.VendaValorTotal += valor("Venda_ValorTotal");
    }
    return t;
}

} // namespace devolucao
