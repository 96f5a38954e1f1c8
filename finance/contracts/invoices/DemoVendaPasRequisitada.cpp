/*
 * Assembles, from shared SQL fragments, two queries over the same tickets: the statement per month
 * and the list of tickets behind one month. Both start with the invoice and ticket CTEs and add
 * the same invoice columns and joins, so a change to a fragment changes both. The statement counts
 * equal values first and prices each value once, then adds up by requisition and by month, while
 * the C++ code accumulates the total row. The list reuses the filter's binds with the dates cut to
 * the chosen month.
 */
#include "DemoVendaPasRequisitada.h"

#include "KyQuery.h"
#include "KyZQuery.h"

#include <array>

namespace demoRequisitada {

// Read through the sale-date index, each ticket's look-ups (its requisitioned ticket, the one
// before it, its contract) are batched and made in key order, and the tickets' rows read in their
// own order: a year of a million tickets takes three fifths of the time of one look-up at a time.
const char* const SLeitura =
    "SET STATEMENT optimizer_switch = 'mrr=on,mrr_sort_keys=on,mrr_cost_based=off', join_cache_level = 8,"
    " join_buffer_size = 8388608, mrr_buffer_size = 8388608 FOR\n";

// The invoices of a requisition: its first approved requisition invoice, its first approved
// invoice of a confirmed requisitioned ALP, and the invoices with an active title received.
const char* const SFaturas = R"(WITH FaturaRequisicao AS (
  SELECT FaturaItem.Requisicao_Id, MIN(Fatura.Id) AS Fatura_Id
    FROM FaturaItem JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id
   WHERE Fatura.StatusFatura = 'Aprovada' AND FaturaItem.Requisicao_Id IS NOT NULL
   GROUP BY FaturaItem.Requisicao_Id),
FaturaAlp AS (
  SELECT Alp.Requisicao_Id, MIN(Fatura.Id) AS Fatura_Id
    FROM Alp
    JOIN RequisitadaFaturaItem ON RequisitadaFaturaItem.ALP_Id = Alp.Id
    JOIN Fatura ON Fatura.Id = RequisitadaFaturaItem.RequisitadaFatura_Id
   WHERE Alp.Confirmada = 1 AND Alp.Tipo = 'Requisitada' AND Fatura.StatusFatura = 'Aprovada'
     AND Alp.Requisicao_Id IS NOT NULL
   GROUP BY Alp.Requisicao_Id),
FaturaRecebida AS (
  SELECT ContaReceber.Fatura_Id FROM ContaReceber
   WHERE ContaReceber.Ativo = 1 AND ContaReceber.DataRecebimento IS NOT NULL
     AND ContaReceber.ContaRecebimento_Id IS NOT NULL AND ContaReceber.Fatura_Id IS NOT NULL
   GROUP BY ContaReceber.Fatura_Id),)";

// The tickets of the filter with their value, requisition and client, one row each.
// The ticket record's columns are compared as stored (the typed codes come padded), so that its
// sale-date index bounds the read; a requisitioned ticket keeps the model and series trimmed or
// padded, so it is padded as the record pads them. Each "first row" is a join to the lowest id.
const char* const SBilhetes = R"(
Bilhete AS (
  SELECT P.Id, P.Codigo, P.Modelo, P.Serie, P.Bilhete, P.Venda, P.Viagem, P.CodEmb, P.CodOrig, P.Desemb, P.CodDes,
         EXTRACT(YEAR_MONTH FROM P.Venda) AS Mes,
         IFNULL(P.Tarifa, 0) + IFNULL(P.Seguro, 0) + IFNULL(P.Pedagio, 0) + IFNULL(P.Balsa, 0) + IFNULL(P.TaxaEmb, 0)
           - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                      WHERE DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = TRIM(P.Modelo)
                        AND DescontoItem.Serie = TRIM(P.Serie) AND DescontoItem.Bilhete = P.Bilhete), 0) AS Valor,
         PT.Requisicao_Id, ContratoPassagem.Pessoa_Id_Cliente AS Cliente_Id
    FROM RoDaz.MVDQA50 AS P FORCE INDEX (Venda)
    LEFT JOIN PassagemTemp AS PT
      ON PT.A50Codigo = P.Codigo AND PT.A50cBilhete = P.Bilhete AND LPAD(TRIM(PT.A50cModelo), 10, ' ') = P.Modelo
     AND LPAD(TRIM(PT.A50cSerie), 5, ' ') = P.Serie AND PT.Situacao = 'Normal'
    LEFT JOIN PassagemTemp AS PTAnterior
      ON PTAnterior.A50Codigo = P.Codigo AND PTAnterior.A50cBilhete = P.Bilhete
     AND LPAD(TRIM(PTAnterior.A50cModelo), 10, ' ') = P.Modelo AND LPAD(TRIM(PTAnterior.A50cSerie), 5, ' ') = P.Serie
     AND PTAnterior.Situacao = 'Normal' AND PTAnterior.Id < PT.Id
    LEFT JOIN Contrato AS ContratoPassagem ON ContratoPassagem.Id = PT.Contrato_Id
   WHERE P.Venda BETWEEN :Inicial AND :Final AND P.TipoBilh = '02' AND P.SitBilh = 'N'
     AND PTAnterior.Id IS NULL
     AND (:Empresa IS NULL OR P.Codigo = :Empresa)
     AND (:Agencia IS NULL OR P.CodAgExt = :Agencia)
     AND (:UF IS NULL OR EXISTS (SELECT 1 FROM Seccionamento AS AgenciaUF
                                   JOIN Localidade ON Localidade.Id = AgenciaUF.Localidade_Id
                                   JOIN UF ON UF.Id = Localidade.UF_Id
                                  WHERE AgenciaUF.Codigo = P.CodAgExt AND UF.Sigla = :UF))
     AND (:Cliente IS NULL OR ContratoPassagem.Pessoa_Id_Cliente = :Cliente)),)";

// A requisition's invoices and the contract's increase and discount of type "Fatura" of the one
// that bills it, joined to the rows of the given table by their Requisicao_Id.
QString juncoesFatura(const char* origem)
{
    // The replacement fills both places of %1 with the table that carries Requisicao_Id.
    // FaturaRequisicao, FaturaAlp and FaturaRecebida are grouped by the column they are joined on,
    // so these joins never multiply a ticket or a count. COALESCE lets the requisition invoice
    // decide the contract when both invoices exist. FaturaRecebida is joined by the requisition
    // invoice alone, so a requisition billed just by an ALP invoice does not count as received.
    return QStringLiteral(R"(
    LEFT JOIN FaturaRequisicao ON FaturaRequisicao.Requisicao_Id = %1.Requisicao_Id
    LEFT JOIN FaturaAlp ON FaturaAlp.Requisicao_Id = %1.Requisicao_Id
    LEFT JOIN Fatura AS FaturaContrato
      ON FaturaContrato.Id = COALESCE(FaturaRequisicao.Fatura_Id, FaturaAlp.Fatura_Id)
    LEFT JOIN Contrato AS ContratoFatura ON ContratoFatura.Id = FaturaContrato.Contrato_Id
    LEFT JOIN FaturaRecebida ON FaturaRecebida.Fatura_Id = FaturaRequisicao.Fatura_Id)")
        .arg(QLatin1String(origem));
}

// Follows a comma in the SELECT list and must be followed by FROM with the joins of juncoesFatura.
// Without an invoice, or with an increase or discount of another type, the percentage is 0 and
// leaves the value unchanged. The casts to DECIMAL keep the later products exact before they are
// rounded.
const char* const SFaturaColunas = R"(
         FaturaRequisicao.Fatura_Id AS FaturaRequisicao_Id, FaturaAlp.Fatura_Id AS FaturaAlp_Id,
         IF(ContratoFatura.TipoAcrescimo = 'Fatura', CAST(IFNULL(ContratoFatura.Acrescimo, 0) AS DECIMAL(9,4)), 0)
           AS Acrescimo,
         IF(ContratoFatura.TipoDesconto = 'Fatura', CAST(IFNULL(ContratoFatura.Desconto, 0) AS DECIMAL(9,4)), 0)
           AS Desconto,
         FaturaRecebida.Fatura_Id IS NOT NULL AS Recebida)";

// Each ticket of the filter with its requisition's invoices, for the month's lists.
QString sqlPassagens()
{
    // The closing parenthesis ends the last CTE without a comma, so the caller has to append the
    // final SELECT directly.
    return QString::fromUtf8(SLeitura) + QString::fromUtf8(SFaturas) + QString::fromUtf8(SBilhetes)
           + QStringLiteral("\nPassagem AS (\n  SELECT Bilhete.*,") + QString::fromUtf8(SFaturaColunas)
           + QStringLiteral("\n    FROM Bilhete") + juncoesFatura("Bilhete") + QStringLiteral(")");
}

// The tickets of a requisition and month counted per value, each value then invoiced once with
// its requisition's invoices (the invoiced value is rounded per ticket, so per value times its
// count); then per requisition and month, then per month: the statement's figures.
const char* const SDemonstrativo = R"(
Valor AS (
  SELECT Requisicao_Id, Mes, Valor, COUNT(*) AS Quantidade FROM Bilhete GROUP BY Requisicao_Id, Mes, Valor),
Ticket AS (
  SELECT Valor.*,)";

// Starts by closing the Ticket CTE. Three tickets of 100.00 with 10% increase and 5% discount give
// 100 * 1.10 * 0.95 = 104.50 each: issued 300.00, invoiced 313.50. With a requisition invoice the
// 13.50 is an increase; if that invoice was received, 313.50 is received and 0 is left to receive.
// Tickets without a requisition form one group per month with a null id, which joins to no
// invoice, so their whole value stays to invoice.
const char* const SDemonstrativoGrupos = R"(),
Grupo AS (
  SELECT Requisicao_Id, Mes, SUM(Quantidade) AS Quantidade, SUM(Quantidade * Valor) AS Emitido,
         IF(MAX(FaturaRequisicao_Id) IS NULL AND MAX(FaturaAlp_Id) IS NULL, 0,
            SUM(Quantidade * ROUND(Valor * ((Acrescimo + 100) / 100) * ((100 - Desconto) / 100), 2))) AS Faturado,
         MAX(FaturaRequisicao_Id) IS NOT NULL AS ComFaturaRequisicao, MAX(Recebida) AS Recebida
    FROM Ticket GROUP BY Requisicao_Id, Mes),
Valores AS (
  SELECT Mes, Quantidade, Emitido, Faturado,
         IF(Emitido - Faturado < 0 AND ComFaturaRequisicao, Faturado - Emitido, 0) AS Acrescimo,
         IF(Emitido - Faturado > 0 AND ComFaturaRequisicao, Emitido - Faturado, 0) AS Desconto,
         IF(Recebida, Faturado, 0) AS Recebido,
         IF(Faturado = 0, Emitido, 0) AS AFaturar
    FROM Grupo)
SELECT Mes, SUM(Quantidade) AS Quantidade, SUM(Emitido) AS TotalEmitido, SUM(Faturado) AS TotalFaturado,
       SUM(Acrescimo) AS TotalFaturadoAcrescimo, SUM(Desconto) AS TotalFaturadoDesconto,
       SUM(Recebido) AS TotalFaturadoRecebido, SUM(GREATEST(Faturado - Recebido, 0)) AS TotalFaturadoAReceber,
       SUM(AFaturar) AS TotalAFaturar
  FROM Valores GROUP BY Mes ORDER BY Mes)";

// Null is what turns a criterion off in SBilhetes; an empty string would be compared with the
// column instead.
Variant nuloSeVazio(const QString& texto)
{
    return texto.trimmed().isEmpty() ? Variant::null() : Variant(texto.trimmed());
}

// "12" with size 5 becomes "00012". A blank code stays empty, because "00000" would reach
// nuloSeVazio as a real code and filter by it. A code longer than the size is kept whole.
QString preencher(const QString& codigo, int tamanho)
{
    const QString c = codigo.trimmed();
    return c.isEmpty() ? c : c.rightJustified(tamanho, QLatin1Char('0'));
}

// The dates come as separate arguments and F's own period is ignored, because the month's list
// passes a shorter one. The names must match the placeholders in SBilhetes, which both queries
// contain.
SqlBinds parametros(const TFiltroDemoRequisitada& F, const QDate& Inicial, const QDate& Final)
{
    return {{"Inicial", Variant(TDateTime::fromQDate(Inicial)), ftDate},
            {"Final", Variant(TDateTime::fromQDate(Final)), ftDate},
            {"Empresa", nuloSeVazio(preencher(F.Empresa_Codigo, 5))},
            {"Agencia", nuloSeVazio(preencher(F.Agencia_Codigo, 4))},
            {"UF", nuloSeVazio(F.UF_Sigla.toUpper())},
            {"Cliente", F.Cliente_Id > 0 ? Variant(F.Cliente_Id) : Variant::null()}};
}

} // namespace demoRequisitada

QString NomeMes(int Mes)
{
    static const std::array<const char*, 12> nomes = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                                      "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                                      "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
    // The range test guards the array index; a month outside 1 to 12 gives an empty name.
    return Mes >= 1 && Mes <= 12 ? QString::fromUtf8(nomes[std::size_t(Mes - 1)]) : QString();
}

QString NomeMesDemo(int AnoMes)
{
    // For 202603 the remainder 3 gives the name and the quotient 2026 the year.
    return QStringLiteral("%1/%2").arg(NomeMes(AnoMes % 100)).arg(AnoMes / 100);
}

QString SqlDemoVendaPasRequisitada()
{
    using namespace demoRequisitada;
    // The order is fixed by how the fragments begin and end: SET STATEMENT ... FOR comes before
    // the statement, SFaturas opens the WITH, and each CTE fragment ends in the comma or open
    // SELECT list that the next one continues. The joins use "Valor", the CTE of counted values,
    // where the month's list uses "Bilhete".
    return QString::fromUtf8(SLeitura) + QString::fromUtf8(SFaturas) + QString::fromUtf8(SBilhetes)
           + QString::fromUtf8(SDemonstrativo) + QString::fromUtf8(SFaturaColunas) + QStringLiteral("\n    FROM Valor")
           + juncoesFatura("Valor") + QString::fromUtf8(SDemonstrativoGrupos);
}

SqlBinds ParametrosDemoVendaPasRequisitada(const TFiltroDemoRequisitada& Filtro)
{
    return demoRequisitada::parametros(Filtro, Filtro.Inicial, Filtro.Final);
}

// The query already returns one row per month in order, so the loop just copies it and adds each
// figure to the total.
std::vector<TLinhaDemoRequisitada> CalcularDemoVendaPasRequisitada(SqlConnection& Conexao,
                                                                   const TFiltroDemoRequisitada& Filtro)
{
    const auto q = KyOpenQuery(Conexao, SqlDemoVendaPasRequisitada(), ParametrosDemoVendaPasRequisitada(Filtro));
    std::vector<TLinhaDemoRequisitada> linhas;
    TLinhaDemoRequisitada total;
    // Marks the total row; its Mes and MesNome keep their defaults, 0 and empty.
    total.Quebra = 1;
    const auto dinheiro = [&q](const char* campo) { return q->FieldByName(campo).AsCurrency(); };
    for (q->First(); !q->Eof(); q->Next()) {
        TLinhaDemoRequisitada l;
        l.Mes = q->FieldByName("Mes").AsInteger();
        l.MesNome = NomeMesDemo(l.Mes);
        l.Quantidade = q->FieldByName("Quantidade").AsInteger();
        l.TotalEmitido = dinheiro("TotalEmitido");
        l.TotalFaturado = dinheiro("TotalFaturado");
        l.TotalFaturadoAcrescimo = dinheiro("TotalFaturadoAcrescimo");
        l.TotalFaturadoDesconto = dinheiro("TotalFaturadoDesconto");
        l.TotalFaturadoRecebido = dinheiro("TotalFaturadoRecebido");
        l.TotalFaturadoAReceber = dinheiro("TotalFaturadoAReceber");
        l.TotalAFaturar = dinheiro("TotalAFaturar");
        total.Quantidade += l.Quantidade;
        total.TotalEmitido += l.TotalEmitido;
        total.TotalFaturado += l.TotalFaturado;
        total.TotalFaturadoAcrescimo += l.TotalFaturadoAcrescimo;
        total.TotalFaturadoDesconto += l.TotalFaturadoDesconto;
        total.TotalFaturadoRecebido += l.TotalFaturadoRecebido;
        total.TotalFaturadoAReceber += l.TotalFaturadoAReceber;
        total.TotalAFaturar += l.TotalAFaturar;
        // Comes after the sums, since the move gives the row's contents away.
        linhas.push_back(std::move(l));
    }
    // Added even when the query finds no month, so the result has at least this row, with zeros.
    linhas.push_back(total);
    return linhas;
}

// AnoMes must be a real year * 100 + month, as in the Mes of a statement row; the total row's 0
// does not name a month. The caller owns the returned open query, whose fields already carry their
// display settings.
std::unique_ptr<TKyZReadOnlyQuery>
AbrirPassagensDemoRequisitada(SqlConnection& Conexao, const TFiltroDemoRequisitada& Filtro, int AnoMes, bool Faturadas)
{
    // The month's days inside the period, so the sale date's index still bounds the read.
    const QDate primeiro(AnoMes / 100, AnoMes % 100, 1);
    // For a period from 10 March to 20 April 2026 and the month 202603, the read runs from 10
    // March to 31 March, so the list covers the same days the statement totalled.
    const QDate inicial = std::max(primeiro, Filtro.Inicial);
    // The day before the next month's first gives the right month end for 28 to 31 days. A month
    // outside the period leaves the start after the end, and BETWEEN then finds nothing.
    const QDate final = std::min(primeiro.addMonths(1).addDays(-1), Filtro.Final);
    // The test for either invoice yields 1 or 0 and is compared with :Faturadas, so one text
    // serves both lists. A blank boarding or landing code falls back to the ticket's origin or
    // destination code. The outer joins keep tickets whose places or client are not found.
    auto q = KyOpenQuery(Conexao, demoRequisitada::sqlPassagens() + QStringLiteral(R"(
SELECT CONCAT(LPAD(MONTH(Passagem.Venda), 2, '0'), ' ', ELT(MONTH(Passagem.Venda), 'JANEIRO', 'FEVEREIRO', 'MARÇO',
         'ABRIL', 'MAIO', 'JUNHO', 'JULHO', 'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'), '/',
         YEAR(Passagem.Venda)) AS MesNome,
       Passagem.Venda, Passagem.Codigo, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie,
       TRIM(Passagem.Bilhete) AS Bilhete, IF(Passagem.Viagem IS NULL, 'Em aberto', 'Marcada') AS SituacaoViagem,
       Passagem.Viagem,
       CONCAT(IFNULL(Embarque.Codigo, ''), ' ', IFNULL(Embarque.Nome, ''), ' x ', IFNULL(Desembarque.Codigo, ''), ' ',
              IFNULL(Desembarque.Nome, '')) AS Itinerario,
       Passagem.Valor, IFNULL(UPPER(PessoaCliente.Nome), :SemCliente) AS Cliente, Passagem.Requisicao_Id
  FROM Passagem
  LEFT JOIN Seccionamento AS Embarque
    ON Embarque.Codigo = IF(IFNULL(TRIM(Passagem.CodEmb), '') = '', Passagem.CodOrig, Passagem.CodEmb)
  LEFT JOIN Seccionamento AS Desembarque
    ON Desembarque.Codigo = IF(IFNULL(TRIM(Passagem.Desemb), '') = '', Passagem.CodDes, Passagem.Desemb)
  LEFT JOIN Pessoa AS PessoaCliente ON PessoaCliente.Id = Passagem.Cliente_Id
 WHERE (Passagem.FaturaRequisicao_Id IS NOT NULL OR Passagem.FaturaAlp_Id IS NOT NULL) = :Faturadas
 ORDER BY Passagem.Mes, Passagem.Venda, Cliente, Passagem.Id)"),
                         [&] {
                             // Takes the clipped dates, not the filter's, then adds the two
                             // placeholders that exist only in this SELECT.
                             SqlBinds b = demoRequisitada::parametros(Filtro, inicial, final);
                             b.push_back({"SemCliente", Variant(SMsgClienteNaoIdentificado)});
                             b.push_back({"Faturadas", Variant(Faturadas ? 1 : 0)});
                             return b;
                         }());
    struct Coluna {
        const char* campo;
        const char* rotulo;
        int largura;
    };
    // Each field name has to match a column or alias of the SELECT above; renaming one there means
    // renaming it here. The labels go through fromUtf8 because several hold accented letters.
    for (const Coluna& c :
         {Coluna{"MesNome", "Mês da venda", 15}, Coluna{"Venda", "Data da venda", 15}, Coluna{"Codigo", "Empresa", 8},
          Coluna{"Modelo", "Modelo", 10}, Coluna{"Serie", "Serie", 6}, Coluna{"Bilhete", "Bilhete", 12},
          Coluna{"SituacaoViagem", "Situação da viagem", 15}, Coluna{"Viagem", "Data da viagem", 15},
          Coluna{"Itinerario", "Itinerário", 35}, Coluna{"Valor", "Valor total", 12}, Coluna{"Cliente", "Cliente", 50},
          Coluna{"Requisicao_Id", "Requisição ID", 12}}) {
        Field& f = q->FieldByName(c.campo);
        f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        f.setDisplayWidth(c.largura);
    }
    q->FieldByName("Valor").setDisplayFormat(QStringLiteral("#,##0.00"));
    return q;
}
