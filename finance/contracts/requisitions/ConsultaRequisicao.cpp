/*
 * Builds the queries and small updates behind the requisitions screen. The list query turns each
 * unused filter into a null bind, which its condition reads as no filter, and works out each
 * requisition's value and whether an invoice item holds it; the totals are then summed from those
 * same rows, not by a second query. The contract type read for a requisition decides which of its
 * items are listed. The functions keep no state between calls: they work on the connection or data
 * set passed in.
 */
#include "ConsultaRequisicao.h"

#include "DataSet.h"
#include "Formats.h"
#include "KyQuery.h"
#include "Requisicoes.h"

#include "Contratos.h"

namespace consultaRequisicao {

// The value of a requisition: its items; without items its "Normal" requisitioned tickets; else 0.
const char* const SValor = R"(
       IFNULL((SELECT SUM(RequisicaoItem.Valor * RequisicaoItem.Quantidade) FROM RequisicaoItem
                WHERE RequisicaoItem.Requisicao_Id = Requisicao.Id),
              IFNULL((SELECT SUM(IFNULL(t.A50nTarifa, 0) + IFNULL(t.Seguro, 0) + IFNULL(t.TaxaEmbarque, 0)
                                 + IFNULL(t.Adicionais, 0) + IFNULL(t.ValorAcrescimo, 0) - IFNULL(t.ValorDesconto, 0))
                        FROM PassagemTemp t
                       WHERE t.Requisicao_Id = Requisicao.Id AND t.Situacao = 'Normal'), 0)))";

// Gives the caption, the amount and the count in one line: 1234.5 over 3 requisitions becomes "R$
// 1.234,50 ( 3 )" after the label with Brazilian separators. The label is read as Latin-1, so it
// has to be plain ASCII to come out as written.
QString totalTexto(const char* rotulo, Currency valor, int quantidade)
{
    return QLatin1String(rotulo) + QStringLiteral(" R$ ") + FormatCurr(QStringLiteral("#,##0.00"), valor)
           + QStringLiteral(" ( ") + FormatFloat(QStringLiteral("#,##0"), quantidade) + QStringLiteral(" )");
}

// Text of blanks only counts as empty and gives null, which the ":X IS NULL OR ..." conditions of
// the list take as no filter.
Variant textoOuNulo(const QString& texto)
{
    return texto.trimmed().isEmpty() ? Variant::null() : Variant(texto.trimmed());
}

} // namespace consultaRequisicao

using namespace consultaRequisicao;

// The filters are first reduced to values or nulls, then bound to one fixed statement. Only the
// ticket join changes the SQL text itself.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaRequisicao(SqlConnection& Conexao, const TFiltroConsultaRequisicao& F)
{
    const bool passagem = F.TipoRequisicao == SConsultaTipoPassagem;
    // One date alone is ignored: both binds then stay null and the list covers all issue dates.
    const bool periodo = !F.EmissaoInicial.isZero() && !F.EmissaoFinal.isZero();
    QString tipoContrato;
    // Any type other than the two tested leaves tipoContrato empty, which binds as null and so
    // accepts every contract type.
    if (passagem)
        tipoContrato = STipoPassagemRequisitada;
    else if (F.TipoRequisicao == SConsultaTipoTerceiros)
        tipoContrato = STipoTerceiros;
    // Left unassigned for "Todas", so that both invoiced and uninvoiced requisitions pass.
    Variant faturada;
    if (F.FiltroExtra == SConsultaAFaturar)
        faturada = Variant(0);
    else if (F.FiltroExtra == SConsultaFaturadas)
        faturada = Variant(1);
    const QString numero = F.Numero.trimmed();
    const QString manual = F.NumeroManual.trimmed();
    const QString bilhete = F.Bilhete.trimmed();
    // Being an inner join, it keeps only requisitions with at least one requisitioned ticket or,
    // when a number is given, at least one ticket whose number ends with it. It yields a row per
    // matching ticket, which the DISTINCT of the list folds back: a requisition with three tickets
    // shows once. The value comes from its own subquery, so it still covers tickets that the
    // number filter did not match.
    const QString juncaoPassagem =
        passagem ? QStringLiteral(" JOIN PassagemTemp ON PassagemTemp.Requisicao_Id = Requisicao.Id")
                       + (bilhete.isEmpty() ? QString()
                                            : QStringLiteral(" AND PassagemTemp.A50cBilhete LIKE :Bilhete ESCAPE '!'"))
                 : QString();
    // Each text filter has two binds: the plain one only tells whether to filter, the Like one
    // carries the pattern. The dates lose their time of day and BETWEEN includes both ends.
    SqlBinds binds{{"Numero", textoOuNulo(numero)},
                   {"NumeroLike", KyLikeContains(numero)},
                   {"Manual", textoOuNulo(manual)},
                   {"ManualLike", KyLikeContains(manual)},
                   {"Cliente_Id", F.Cliente_Id > 0 ? Variant(F.Cliente_Id) : Variant::null()},
                   {"Contrato_Id", F.Contrato_Id > 0 ? Variant(F.Contrato_Id) : Variant::null()},
                   {"Situacao", F.Situacao == SConsultaSituacaoTodas ? Variant::null() : textoOuNulo(F.Situacao)},
                   {"Inicial", periodo ? Variant(F.EmissaoInicial.datePart()) : Variant::null(), ftDate},
                   {"Final", periodo ? Variant(F.EmissaoFinal.datePart()) : Variant::null(), ftDate},
                   {"TipoContrato", textoOuNulo(tipoContrato)},
                   {"Faturada", faturada}};
    // Bound only under the condition that puts :Bilhete in the join, so the binds and the
    // placeholders agree.
    if (passagem && !bilhete.isEmpty())
        binds.push_back({"Bilhete", KyLikeSuffix(bilhete)});
    // Numero filters the system number, yet the list shows the manual one where it is not blank,
    // so a search for 12 may return a row displaying another number. The contract and client are
    // left-joined: a requisition without a contract is listed until a client, contract or contract
    // type filter excludes it. Faturada is a computed column, which a WHERE at the same level
    // cannot name; hence the outer SELECT that filters on it.
    return KyOpenQuery(Conexao,
                       QStringLiteral(R"(
        SELECT * FROM (
            SELECT DISTINCT Requisicao.Contrato_Id AS Contrato, Cliente.NomeUsual AS Cliente_Nome, Requisicao.Id,
                   IF(TRIM(IFNULL(Requisicao.NumeroManual, '')) = '', Requisicao.Numero, Requisicao.NumeroManual)
                     AS Numero,
                   Requisicao.DataEmissao,)")
                           + QLatin1String(SValor) + QStringLiteral(R"( AS Valor,
                   Requisicao.Situacao, IF(Requisicao.Conferida, 'Sim', 'Não') AS Conferida,
                   EXISTS (SELECT 1 FROM FaturaItem WHERE FaturaItem.Requisicao_Id = Requisicao.Id) AS Faturada
              FROM Requisicao
              LEFT JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id
              LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente)")
                           + juncaoPassagem + QStringLiteral(R"(
             WHERE (:Numero IS NULL OR Requisicao.Numero LIKE :NumeroLike ESCAPE '!')
               AND (:Manual IS NULL OR Requisicao.NumeroManual LIKE :ManualLike ESCAPE '!')
               AND (:Cliente_Id IS NULL OR Contrato.Pessoa_Id_Cliente = :Cliente_Id)
               AND (:Contrato_Id IS NULL OR Requisicao.Contrato_Id = :Contrato_Id)
               AND (:Situacao IS NULL OR Requisicao.Situacao = :Situacao)
               AND (:Inicial IS NULL OR Requisicao.DataEmissao BETWEEN :Inicial AND :Final)
               AND (:TipoContrato IS NULL OR Contrato.TipoContrato = :TipoContrato)
        ) AS Lista
         WHERE (:Faturada IS NULL OR Lista.Faturada = :Faturada)
         ORDER BY Lista.DataEmissao, Lista.Id)"),
                       binds);
}

QString TTotaisConsultaRequisicao::TextoFaturadas() const
{
    return totalTexto("Faturadas", Faturadas, QtdFaturadas);
}

QString TTotaisConsultaRequisicao::TextoAFaturar() const
{
    return totalTexto("A Faturar", AFaturar, QtdAFaturar);
}

// Sums the list as it stands, so its filters shape the totals: with "A faturar" chosen, the
// invoiced side is zero. Rows of 100,00 invoiced and 50,00 and 25,00 not invoiced give 100,00 ( 1
// ) and 75,00 ( 2 ).
TTotaisConsultaRequisicao TotalizarConsultaRequisicao(DataSet& Lista)
{
    TTotaisConsultaRequisicao t;
    // A list not opened yet gives zero totals instead of an error from the field lookups below.
    if (!Lista.Active())
        return t;
    // Keeps attached controls from following the loop, and puts the cursor back on its row when
    // the function returns.
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    // The fields are looked up once; the references read whichever row is current as the loop
    // moves.
    const Field& valor = Lista.FieldByName(QStringLiteral("Valor"));
    const Field& faturada = Lista.FieldByName(QStringLiteral("Faturada"));
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
        if (faturada.AsInteger() == 1) {
            t.Faturadas += valor.AsCurrency();
            ++t.QtdFaturadas;
        } else {
            t.AFaturar += valor.AsCurrency();
            ++t.QtdAFaturar;
        }
    }
    return t;
}

// The flag is turned over inside the statement, not from a value read earlier, so a second call
// undoes the first. A flag of 1 makes ProcessarPassagens refuse the requisition. An unknown id
// changes no row.
void ConferirRequisicao(SqlConnection& Conexao, int Requisicao_Id)
{
    KyExecSQL(Conexao, QStringLiteral("UPDATE Requisicao SET Conferida = NOT(Conferida) WHERE Id = :Id"),
              {{"Id", Requisicao_Id}});
}

// Only the date is stored; a time of day in Data is dropped.
void AlterarEmissaoRequisicao(SqlConnection& Conexao, int Requisicao_Id, TDateTime Data)
{
    KyExecSQL(Conexao, QStringLiteral("UPDATE Requisicao SET DataEmissao = :Data WHERE Id = :Id"),
              {{"Data", Variant(Data.datePart()), ftDate}, {"Id", Requisicao_Id}});
}

// The inner join gives no row for a requisition without a contract, which ends as an empty text.
// AbrirItensRequisicao answers such a type with an empty list.
QString TipoContratoRequisicao(SqlConnection& Conexao, int Requisicao_Id)
{
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT CAST(Contrato.TipoContrato AS CHAR) FROM Requisicao
          JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id
         WHERE Requisicao.Id = :Id)"),
                    {{"Id", Requisicao_Id}})
        .toString();
}

// The three branches do not return the same columns: typed items have Quantidade, tickets have Qtd
// and the breakdown of the fare. A caller that reads fields by name has to know the type it
// passed.
std::unique_ptr<TKyZReadOnlyQuery> AbrirItensRequisicao(SqlConnection& Conexao, int Requisicao_Id,
                                                        const QString& TipoContrato)
{
    // The stored Valor is a unit price; it is shown as Unitario, and Valor becomes the line total.
    // A quantity of 3 at 10,50 gives 31,500.
    if (TipoContrato == STipoTerceiros)
        return KyOpenQuery(Conexao, QStringLiteral(R"(
            SELECT Quantidade, Descricao, Valor AS Unitario, ROUND(Valor * Quantidade, 3) AS Valor, Tipo
              FROM RequisicaoItem
             WHERE Requisicao_Id = :Id
             ORDER BY Id)"),
                           {{"Id", Requisicao_Id}});
    // An open query without rows, so the caller gets a usable data set for other types too.
    if (TipoContrato != STipoPassagemRequisitada)
        return KyOpenQuery(Conexao, QStringLiteral("SELECT 1 AS Qtd FROM DUAL WHERE FALSE"));
    // UNION ALL matches by position and takes names from the first SELECT, so the three parts must
    // keep the same eleven columns in the same order. A requisitioned ticket of fare 50, insurance
    // 2, extras 3 and boarding tax 5 has Unitario 60; a discount of 10 makes Valor 50. For sold
    // tickets the discount is already inside Adicionais and Unitario, hence their zero Desconto.
    // Discounts and online components are summed per ticket or item before the join, so they do
    // not multiply rows. Online items need a confirmed sale.
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT * FROM (
            SELECT 1 AS Qtd,
                   CONCAT(IFNULL(t.A50cBilhete, ''), ' - ', IFNULL(Origem.Nome, ''), ' X ', IFNULL(Destino.Nome, ''),
                          ' - ', TRIM(IFNULL(t.A50cModelo, '')), ' / ', TRIM(IFNULL(t.A50cSerie, ''))) AS Descricao,
                   IFNULL(t.A50nTarifa, 0) AS Tarifa, IFNULL(t.Seguro, 0) AS Seguro,
                   IFNULL(t.Adicionais, 0) AS Adicionais, IFNULL(t.TaxaEmbarque, 0) AS Embarque,
                   IFNULL(t.A50nTarifa, 0) + IFNULL(t.Seguro, 0) + IFNULL(t.Adicionais, 0) + IFNULL(t.TaxaEmbarque, 0)
                     AS Unitario,
                   IFNULL(t.ValorDesconto, 0) AS Desconto, IFNULL(t.ValorAcrescimo, 0) AS Acrescimo,
                   IFNULL(t.A50nTarifa, 0) + IFNULL(t.Seguro, 0) + IFNULL(t.Adicionais, 0) + IFNULL(t.TaxaEmbarque, 0)
                     + IFNULL(t.ValorAcrescimo, 0) - IFNULL(t.ValorDesconto, 0) AS Valor,
                   IF(t.Situacao = 'Cancelada', CONCAT('(', t.Situacao, ')'), t.Situacao) AS Tipo
              FROM PassagemTemp t
              LEFT JOIN Seccionamento Origem ON Origem.Codigo = t.A50cCodOrig
              LEFT JOIN Seccionamento Destino ON Destino.Codigo = t.A50cCodDes
             WHERE t.Requisicao_Id = :Id
            UNION ALL
            SELECT 1, CONCAT('Passagem: ', m.Codigo, ' - ', IFNULL(m.Empresa, ''), ' - ', TRIM(m.Modelo), ' - ',
                             m.Bilhete),
                   IFNULL(m.Tarifa, 0), IFNULL(m.Seguro, 0),
                   IFNULL(c.IntermediacaoValor, 0) + IFNULL(c.TaxaServicoValor, 0) + IFNULL(m.Pedagio, 0)
                     + IFNULL(m.Balsa, 0) - IFNULL(d.Valor, 0),
                   IFNULL(m.TaxaEmb, 0),
                   IFNULL(m.Tarifa, 0) + IFNULL(c.IntermediacaoValor, 0) + IFNULL(c.TaxaServicoValor, 0)
                     + IFNULL(m.Seguro, 0) + IFNULL(m.TaxaEmb, 0) + IFNULL(m.Pedagio, 0) + IFNULL(m.Balsa, 0)
                     - IFNULL(d.Valor, 0),
                   0, 0,
                   IFNULL(m.Tarifa, 0) + IFNULL(c.IntermediacaoValor, 0) + IFNULL(c.TaxaServicoValor, 0)
                     + IFNULL(m.Seguro, 0) + IFNULL(m.TaxaEmb, 0) + IFNULL(m.Pedagio, 0) + IFNULL(m.Balsa, 0)
                     - IFNULL(d.Valor, 0),
                   TipoBilhete.Descricao
              FROM qbx.VendaRequisicao
              JOIN qbx.VendaItemBPe ON VendaItemBPe.Venda_Id = VendaRequisicao.Venda_Id
              JOIN RoDaz.MVDQA50 m ON m.Id = VendaItemBPe.MVDQA50_Id
              LEFT JOIN RoDaz.MVDQA50Complemento c ON c.MVDQA50_Id = m.Id
              LEFT JOIN qbx.TipoBilhete ON TipoBilhete.Codigo = m.TipoBilh
              LEFT JOIN (SELECT Empresa, Modelo, Serie, Bilhete, SUM(ValorDesconto) AS Valor
                           FROM RoDaz.DescontoItem GROUP BY Empresa, Modelo, Serie, Bilhete) d
                     ON d.Empresa = m.Codigo AND d.Modelo = m.Modelo AND d.Serie = m.Serie AND d.Bilhete = m.Bilhete
             WHERE VendaRequisicao.Requisicao_Id = :Id
            UNION ALL
            SELECT 1, CONCAT('Localizador passagem: ', TRIM(IFNULL(g.Localizador, ''))),
                   IFNULL(k.Tarifa, 0), 0, IFNULL(k.Pedagio, 0) + IFNULL(k.Administrativa, 0) + IFNULL(k.Servico, 0),
                   IFNULL(k.Embarque, 0),
                   IFNULL(k.Tarifa, 0) + IFNULL(k.Embarque, 0) + IFNULL(k.Pedagio, 0) + IFNULL(k.Administrativa, 0)
                     + IFNULL(k.Servico, 0),
                   0, 0,
                   IFNULL(k.Tarifa, 0) + IFNULL(k.Embarque, 0) + IFNULL(k.Pedagio, 0) + IFNULL(k.Administrativa, 0)
                     + IFNULL(k.Servico, 0),
                   Gateway.Description
              FROM qbx.VendaRequisicao
              JOIN qbx.Venda ON Venda.Id = VendaRequisicao.Venda_Id AND Venda.Confirmada = 1
              JOIN KyPassagem.VendaItemGateway g ON g.VendaId = Venda.Id
              LEFT JOIN KyPassagem.Gateway ON Gateway.Id = g.Gateway_Id
              LEFT JOIN (SELECT VendaItem_Id, SUM(IF(Tipo = 'tariff', Valor, 0)) AS Tarifa,
                                SUM(IF(Tipo = 'boarding_fee', Valor, 0)) AS Embarque,
                                SUM(IF(Tipo = 'toll', Valor, 0)) AS Pedagio,
                                SUM(IF(Tipo = 'administrate_tax', Valor, 0)) AS Administrativa,
                                SUM(IF(Tipo = 'service_charge', Valor, 0)) AS Servico
                           FROM KyPassagem.VendaItemComponente GROUP BY VendaItem_Id) k ON k.VendaItem_Id = g.Id
             WHERE VendaRequisicao.Requisicao_Id = :Id
        ) AS Itens
         WHERE Itens.Valor > 0)"),
                       {{"Id", Requisicao_Id}});
}

// An invoice may hold the requisition in several items; DISTINCT shows it once. Its id stands in
// for a null number, and the left join to Usuarios keeps invoices that nobody has approved yet.
std::unique_ptr<TKyZReadOnlyQuery> AbrirFaturasRequisicao(SqlConnection& Conexao, int Requisicao_Id)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT DISTINCT Fatura.Id, IFNULL(Fatura.Numero, Fatura.Id) AS Fatura, Fatura.DataFatura AS Data,
               Fatura.Contrato_Id AS Contrato, Empresa.Nome AS Empresa, Cliente.NomeUsual AS Cliente,
               Fatura.ValorTotal AS Valor, Fatura.StatusFatura AS Status, Fatura.AprovadoEm AS Aprovacao,
               Usuarios.Login AS AprovadoPor
          FROM FaturaItem
          JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id
          LEFT JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
          LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
          LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
          LEFT JOIN Usuarios ON Usuarios.IdUser = Fatura.Usuario_Id_AprovadoPor
         WHERE FaturaItem.Requisicao_Id = :Id
         ORDER BY Fatura.Id)"),
                       {{"Id", Requisicao_Id}});
}
