/*
 * Turns a filter into one SQL query over the ALPs, opens it as a read-only dataset with labelled
 * columns, and derives colours, opener names and money totals from its rows. AbrirConsultaAlp
 * checks the filter, lets SqlConsultaAlp write the text and its binds together, and has
 * PrepararCamposConsultaAlp dress the fields once the query is open. The totals then walk that
 * dataset and read columns by name, so the aliases in the SQL, the column table and the totals
 * must agree. Totals by company need a dataset opened with PorEmpresa, as only then does the
 * company code exist.
 */
#include "ConsultaAlp.h"

#include "Exception.h"
#include "FerramentasComum.h"
#include "Field.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KyZQuery.h"
#include "SqlConnection.h"
#include "uParametro.h"

#include <QStringList>

// Named, not anonymous: the folder is built as one unit with its neighbours.
namespace consultaAlp {

const QString SAutorizacaoSomenteInternet =
    QStringLiteral("É permitido filtrar pelo número de autorização somente as ALPs do tipo Internet.");
const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SSeccionamentoNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
const QString SDocumentoInvalido = QStringLiteral("Número de CPF ou CNPJ inválido: %s");
const QString SClienteNaoCadastrado = QStringLiteral("Cliente não cadastrado.");
// Ends in a blank because VerificarFormaPagamento appends the site's address and a full stop.
const QString SSomenteSite = QStringLiteral("Recurso disponível somente para ALP do tipo Internet emitidas pelo site ");

const QString STipoInternet = QStringLiteral("Internet");
const QString STipoTelevenda = QStringLiteral("Televenda");
// A choice of the filter only: the Situacao column never yields this word, so SqlConsultaAlp
// translates it into a test of Confirmada instead of comparing it with the column.
const QString SVendidas = QStringLiteral("VENDIDAS");

// The value of one ticket of a line: fare, insurance, boarding fee and its add-ons less its
// discounts, nulls as 0. Over AlpPassagem with the line's add-on and discount sums beside it.
const char* const SValorUnitario =
    "(IFNULL(AlpPassagem.Tarifa, 0) + IFNULL(AlpPassagem.Seguro, 0) + IFNULL(AlpPassagem.TaxaEmbarque, 0)"
    " + IFNULL(Adicional.Valor, 0) - IFNULL(Desconto.Valor, 0))";

// Per voucher, from its lines each counted once: the add-ons, discounts and issued tickets are
// summed per line in tables of their own before they meet the line, and the voucher's sums are
// taken in a narrow table of their own, so that the wide row is never grouped.
const char* const STotaisPorAlp = R"(
          LEFT JOIN (SELECT AlpPassagem.ALP_Id,
                            SUM(AlpPassagem.Quantidade * {UNITARIO}) AS Vendido,
                            SUM(AlpPassagem.Quantidade * AlpPassagem.IntermediacaoValor) AS IntermediacaoVendido,
                            SUM(AlpPassagem.Quantidade) AS QtdVendido,
                            SUM(IFNULL(Emitidas.Quantidade, 0) * {UNITARIO}) AS Emitido,
                            SUM(Emitidas.Quantidade * AlpPassagem.IntermediacaoValor) AS IntermediacaoEmitido,
                            SUM(Emitidas.Quantidade) AS QtdEmitido
                       FROM AlpPassagem
                       LEFT JOIN (SELECT ALPPassagem_Id, SUM(Valor) AS Valor
                                    FROM AlpPassagemAdicional GROUP BY ALPPassagem_Id) AS Adicional
                              ON Adicional.ALPPassagem_Id = AlpPassagem.Id
                       LEFT JOIN (SELECT AlpPassagem_Id, SUM(Valor) AS Valor
                                    FROM AlpPassagemDesconto GROUP BY AlpPassagem_Id) AS Desconto
                              ON Desconto.AlpPassagem_Id = AlpPassagem.Id
                       LEFT JOIN (SELECT AlpPassagem_Id, COUNT(*) AS Quantidade
                                    FROM AlpPassagemEmitida GROUP BY AlpPassagem_Id) AS Emitidas
                              ON Emitidas.AlpPassagem_Id = AlpPassagem.Id
                      GROUP BY AlpPassagem.ALP_Id) AS Totais ON Totais.ALP_Id = Alp.Id)";

// The company of a voucher's lines (trip, schedule, line, the line's company person): the lowest
// company person when its lines run for several.
QString empresaPorAlp()
{
    // The grouped table gives one row per ALP and the MIN(e.Id) picks one PessoaEmpresa per
    // person, so neither join can multiply an ALP and inflate the totals. The outer joins keep an
    // ALP without lines or without a company, with null company columns.
    return QStringLiteral(R"(
          LEFT JOIN (SELECT AlpPassagem.ALP_Id, MIN(Linha.Pessoa_Id) AS Pessoa_Id
                       FROM AlpPassagem
                       JOIN Viagem ON Viagem.Id = AlpPassagem.Viagem_Id
                       JOIN Horario ON Horario.Id = Viagem.Horario_Id
                       JOIN Linha ON Linha.Id = Horario.Linha_Id
                      WHERE Linha.Pessoa_Id IS NOT NULL
                      GROUP BY AlpPassagem.ALP_Id) AS EmpresaAlp ON EmpresaAlp.ALP_Id = Alp.Id
          LEFT JOIN Pessoa AS Empresa ON Empresa.Id = EmpresaAlp.Pessoa_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Id = (SELECT MIN(e.Id) FROM PessoaEmpresa AS e
                                                           WHERE e.Pessoa_Id = EmpresaAlp.Pessoa_Id))");
}

// A voucher having a ticket of the table (reservations or issued tickets) whose travel date lies
// within the bounds given.
QString bilheteNoPeriodo(const char* Tabela, const TFiltroConsultaAlp& f)
{
    // Only the markers are written here; SqlConsultaAlp binds their values once, even when this
    // condition is used twice. Both bounds must hold for the same ticket: an ALP with tickets
    // travelling on the 1st and the 30th does not match a period from the 10th to the 20th. EXISTS
    // keeps an ALP with many matching tickets to one row.
    QString c = QStringLiteral("EXISTS (SELECT 1 FROM AlpPassagem AS p JOIN %1 AS r ON r.AlpPassagem_Id = p.Id"
                               " JOIN RoDaz.MVDQA50 AS b ON b.Id = r.MVDQA50_Id WHERE p.ALP_Id = Alp.Id")
                    .arg(QLatin1String(Tabela));
    if (!f.ViagemInicial.isZero())
        c += QStringLiteral(" AND b.Viagem >= :Viagem_Inicial");
    if (!f.ViagemFinal.isZero())
        c += QStringLiteral(" AND b.Viagem <= :Viagem_Final");
    return c + QLatin1Char(')');
}

Variant data(TDateTime d)
{
    return d.isZero() ? Variant::null() : Variant(d.datePart());
}

} // namespace consultaAlp

namespace ca = consultaAlp;

// ---- The parameters page ----

QStringList TiposConsultaAlp(bool SomentePagamentoLink)
{
    // With payment links only, the Internet and Requisitada types are not offered.
    if (SomentePagamentoLink)
        return {QStringLiteral("Agência"), ca::STipoTelevenda};
    return {QStringLiteral("Agência"), ca::STipoInternet, ca::STipoTelevenda, QStringLiteral("Requisitada")};
}

QString TipoMantido(const QString& Tipo, bool SomentePagamentoLink)
{
    // A type missing from the new list becomes empty, which SqlConsultaAlp takes as no restriction
    // by type: "Internet" is dropped when the list changes to payment links only.
    return TiposConsultaAlp(SomentePagamentoLink).contains(Tipo) ? Tipo : QString();
}

TFaltaEmissao FaltaDataEmissao(const TFiltroConsultaAlp& f)
{
    // The number of the ALP or of one of its printed forms narrows the search enough to do without
    // dates.
    if (f.TemNumero || !f.ImpressoALP_Numero.trimmed().isEmpty() || !f.ImpressoCP_Numero.trimmed().isEmpty())
        return TFaltaEmissao::Nenhuma;
    // Each end of the period is met by an issue date or a travel date, and the two kinds may be
    // mixed: an issue start with a travel end passes. The start is tested first, so with no dates
    // at all the start is the one reported.
    if (f.EmissaoInicial.isZero() && f.ViagemInicial.isZero())
        return TFaltaEmissao::Inicial;
    if (f.EmissaoFinal.isZero() && f.ViagemFinal.isZero())
        return TFaltaEmissao::Final;
    return TFaltaEmissao::Nenhuma;
}

QString MensagemFaltaEmissao(TFaltaEmissao Falta)
{
    switch (Falta) {
    case TFaltaEmissao::Inicial: return Format(ca::SCampoEmBranco, {QStringLiteral("Emissão inicial")});
    case TFaltaEmissao::Final: return Format(ca::SCampoEmBranco, {QStringLiteral("Emissão final")});
    case TFaltaEmissao::Nenhuma: break;
    }
    // Reached when nothing is missing; the empty text means there is no message to show.
    return QString();
}

void VerificarNumeroAutorizacao(const TFiltroConsultaAlp& f)
{
    // The type must be exactly Internet. An empty type, which searches all types, is refused as
    // well once a number is given; a number of blanks counts as none.
    if (!f.NumeroAutorizacao.trimmed().isEmpty() && f.Tipo != ca::STipoInternet)
        throw Exception(ca::SAutorizacaoSomenteInternet);
}

QString NomeAgenciaConsulta(SqlConnection& Conexao, const QString& Codigo)
{
    const QString codigo = CodigoSeccionamento(Codigo);
    // An input that yields no code answers an empty name without a query, whereas a code that is
    // not found raises an error.
    if (codigo.isEmpty())
        return QString();
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Codigo, Nome FROM Seccionamento WHERE Codigo = :Codigo"),
                         {{"Codigo", codigo}});
    if (q->IsEmpty())
        throw Exception(Format(ca::SSeccionamentoNaoCadastrado, {codigo}));
    return q->FieldByName("Nome").AsString();
}

TClienteConsultaAlp ClienteConsultaAlp(SqlConnection& Conexao, const QString& Texto)
{
    TClienteConsultaAlp c;
    // Blank text is not an error: the result goes back as constructed, with no query made.
    if (Texto.trimmed().isEmpty())
        return c;
    const QString digitos = OnlyDigits(Texto);
    // This check comes before the choice of table below, which looks only at the length: 11 digits
    // is a CPF, and what else passes is taken as a CNPJ.
    if (!ValidCPFCNPJ(digitos))
        throw Exception(Format(ca::SDocumentoInvalido, {FormatCPFCNPJ(digitos)}));
    // The search compares the formatted document, not the bare digits, so the columns CPF and CNPJ
    // are expected to hold it with its punctuation.
    c.Documento = FormatCPFCNPJ(digitos);
    // When several people share the document, the one with the lowest Id is taken, so the same
    // text leads to the same client each time.
    const QString sql = digitos.size() == 11
                            ? QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome FROM PessoaFisica"
                                             " JOIN Pessoa ON Pessoa.Id = PessoaFisica.Pessoa_Id"
                                             " WHERE PessoaFisica.CPF = :Documento ORDER BY Pessoa.Id LIMIT 1")
                            : QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome FROM PessoaJuridica"
                                             " JOIN Pessoa ON Pessoa.Id = PessoaJuridica.Pessoa_Id"
                                             " WHERE PessoaJuridica.CNPJ = :Documento ORDER BY Pessoa.Id LIMIT 1");
    auto q = KyOpenQuery(Conexao, sql, {{"Documento", c.Documento}});
    if (q->IsEmpty())
        throw Exception(ca::SClienteNaoCadastrado);
    c.Id = q->FieldByName("Id").AsInteger();
    c.Nome = q->FieldByName("Nome").AsString();
    return c;
}

// ---- The query ----

QString SqlConsultaAlp(const TFiltroConsultaAlp& f, SqlBinds& Binds)
{
    // The text is built in two levels. The inner SELECT computes one row per ALP and filters on
    // table columns; the outer one filters on computed columns, which a WHERE at the same level
    // could not name. Values from the filter go into Binds next to the condition that uses them,
    // so a marker and its value must be added or removed together.
    QString colunas;
    QString juncoes;
    // The company columns come first in the list and end in a comma, because the fixed columns
    // follow directly. Without PorEmpresa both texts stay empty and the query has no company
    // columns.
    if (f.PorEmpresa) {
        colunas = QStringLiteral(R"(
                 EmpresaAlp.Pessoa_Id AS PessoaEmpresa_Id,
                 PessoaEmpresa.Codigo AS PessoaEmpresa_Codigo,
                 CONCAT(PessoaEmpresa.Codigo, ' - ', Empresa.NomeUsual) AS PessoaEmpresa_Nome,)");
        juncoes = ca::empresaPorAlp();
    }
    // Without the setting the server computes the per-voucher table again for each voucher,
    // materializing the per-line tables inside it every time (minutes over a month of 100,000
    // vouchers); with it each table is materialized once.
    QString sql = QStringLiteral(R"(
        SET STATEMENT optimizer_switch = 'split_materialized=off' FOR
        SELECT Consulta.*
          FROM (SELECT)")
                  + colunas + QStringLiteral(R"(
                 Alp.Tipo, Alp.Contestada,
                 IF(Alp.Idoso <> 0, 'SIM', 'NÃO') AS Idoso,
                 IF(Alp.Informatizada <> 0, 'SIM', 'NÃO') AS Informatizada,
                 Alp.Numero,
                 Cliente.Nome AS Cliente_Nome,
                 IFNULL(Alp.Pessoa_Nome_Destino, Destino.Nome) AS Passageiro_Nome,
                 Alp.DataOperacao, Alp.DataRegistro, Alp.HoraRegistro,
                 CONCAT(Emitente.Codigo, '-', Emitente.Nome) AS AgenciaEmitente_Nome,
                 CONCAT(AgenciaDestino.Codigo, '-', AgenciaDestino.Nome) AS AgenciaDestino_Nome,
                 CONCAT(AgenciaContraPartida.Codigo, ' - ', AgenciaContraPartida.Nome) AS AgenciaContraPartida,
                 CAST(IFNULL(Alp.ValorDespesa, 0) AS DECIMAL(18,4)) AS ValorDespesa,
                 CAST(IFNULL(Alp.ValorDinheiro, 0) AS DECIMAL(18,4)) AS ValorDinheiro,
                 CAST({VENDIDO} + IFNULL(Alp.ValorDespesa, 0) + IFNULL(Alp.ValorDinheiro, 0)
                      AS DECIMAL(18,4)) AS Total,
                 CAST({EMITIDO} AS DECIMAL(18,4)) AS TotalPassagemEmitido,
                 CAST(Totais.IntermediacaoVendido AS DECIMAL(18,4)) AS TotalIntermediacaoVendido,
                 CAST(IFNULL(Totais.IntermediacaoEmitido, 0) AS DECIMAL(18,4)) AS TotalIntermediacaoEmitido,
                 CAST({QTDV} AS SIGNED) AS QtdBilheteVendido,
                 CAST({QTDE} AS SIGNED) AS QtdBilheteEmitido,
                 CASE WHEN AlpDevolucao.Id IS NOT NULL THEN 'DEVOLVIDA'
                      WHEN AlpContraPartida.Id IS NOT NULL AND {QTDE} > 0 THEN 'CONCLUÍDA'
                      WHEN Alp.Confirmada <> 0 THEN 'CONFIRMADA'
                      ELSE 'NÃO CONFIRMADA' END AS Situacao,
                 CASE WHEN {QTDV} = {QTDE} THEN 'EMITIDO'
                      WHEN {QTDE} > 0 THEN 'PARCIALMENTE'
                      ELSE 'PENDENTE' END AS BilheteEmitido,
                 Alp.DataCaixa,
                 CONCAT(SeccionamentoParceiro.Codigo, ' - ', UPPER(SeccionamentoParceiro.Nome))
                     AS Parceiro_SeccionamentoResponsavel,
                 CONCAT(UPPER(LocalidadeParceiro.Nome), ' / ', UPPER(UFParceiro.Sigla)) AS Parceiro_LocalidadeResponsavel,
                 Emitente.Codigo AS AgenciaEmitente_Codigo,
                 IF(EXISTS (SELECT 1 FROM AlpPagamentoLink WHERE AlpPagamentoLink.ALP_Id = Alp.Id), 'SIM', 'NÃO')
                     AS ExisteLinkPagamento,
                 (SELECT AlpTransacaoWeb.NumeroAutorizacao FROM AlpTransacaoWeb
                   WHERE AlpTransacaoWeb.ALP_Id = Alp.Id AND AlpTransacaoWeb.Situacao = 'CON'
                   ORDER BY AlpTransacaoWeb.Id DESC LIMIT 1) AS ALP_NumeroAutorizacao,
                 CAST({VENDIDO} AS DECIMAL(18,4)) AS TotalPassagemVendido,
                 Alp.Id AS Alp_Id,
                 IF({QTDE} > 0, 1, 0) AS TemBilhete,
                 IF(AlpContraPartida.Id IS NULL, 0, 1) AS TemContraPartida,
                 IF(AlpDevolucao.Id IS NULL, 0, 1) AS Devolvida,
                 Alp.Confirmada,
                 CONCAT(DATE_FORMAT(:Emissao_Inicial, '%d/%m/%y'), ' até ', DATE_FORMAT(:Emissao_Final, '%d/%m/%y'))
                     AS Periodo,
                 AlpContraPartida.DataOperacao AS DataOperacaoContraPartida
            FROM Alp
            JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
            JOIN Seccionamento AS AgenciaDestino ON AgenciaDestino.Id = Alp.Seccionamento_Id_AgenciaDestino
            LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
            LEFT JOIN Pessoa AS Destino ON Destino.Id = Alp.Pessoa_Id_Destino
            LEFT JOIN AlpContraPartida ON AlpContraPartida.ALP_Id = Alp.Id
            LEFT JOIN Seccionamento AS AgenciaContraPartida
                   ON AgenciaContraPartida.Id = AlpContraPartida.Seccionamento_Id_AgenciaEmitente
            LEFT JOIN AlpContraPartidaManual ON AlpContraPartidaManual.ALPContraPartida_Id = AlpContraPartida.Id
            LEFT JOIN ProdutoIndividual AS ImpressoCP ON ImpressoCP.Id = AlpContraPartidaManual.ProdutoIndividual_Id
            LEFT JOIN AlpManual ON AlpManual.Alp_Id = Alp.Id
            LEFT JOIN ProdutoIndividual AS ImpressoALP ON ImpressoALP.Id = AlpManual.ProdutoIndividual_Id
            LEFT JOIN AlpDevolucao ON AlpDevolucao.ALP_Id = Alp.Id
            LEFT JOIN PessoaParceiro ON PessoaParceiro.Pessoa_Id = Alp.Pessoa_Id_Cliente
            LEFT JOIN Seccionamento AS SeccionamentoParceiro ON SeccionamentoParceiro.Id = PessoaParceiro.Seccionamento_Id
            LEFT JOIN Localidade AS LocalidadeParceiro ON LocalidadeParceiro.Id = SeccionamentoParceiro.Localidade_Id
            LEFT JOIN UF AS UFParceiro ON UFParceiro.Id = LocalidadeParceiro.UF_Id)")
                  + QLatin1String(ca::STotaisPorAlp) + juncoes;
    // Runs after the totals table is appended, since that text holds {UNITARIO} too. A line of 2
    // tickets with fare 100, insurance 5, boarding fee 10, add-ons 3 and discounts 8 has a unit
    // value of 110: 220 sold, and 110 issued once one ticket is out. {QTDV} is left without IFNULL
    // on purpose of the comparison: an ALP without lines has a null there, so null = 0 is not true
    // and it shows PENDENTE, not EMITIDO.
    sql.replace(QStringLiteral("{UNITARIO}"), QLatin1String(ca::SValorUnitario))
        .replace(QStringLiteral("{VENDIDO}"), QStringLiteral("IFNULL(Totais.Vendido, 0)"))
        .replace(QStringLiteral("{EMITIDO}"), QStringLiteral("IFNULL(Totais.Emitido, 0)"))
        .replace(QStringLiteral("{QTDV}"), QStringLiteral("Totais.QtdVendido"))
        .replace(QStringLiteral("{QTDE}"), QStringLiteral("IFNULL(Totais.QtdEmitido, 0)"));

    // Bound even when the filter has no issue dates, because the Periodo column names both markers
    // in every query. A zero date goes in as null, and CONCAT then makes the whole Periodo null.
    Binds.push_back({"Emissao_Inicial", ca::data(f.EmissaoInicial), ftDate});
    Binds.push_back({"Emissao_Final", ca::data(f.EmissaoFinal), ftDate});
    QStringList onde;
    if (!f.Tipo.isEmpty()) {
        onde << QStringLiteral("Alp.Tipo = :Tipo");
        Binds.push_back({"Tipo", f.Tipo});
    }
    // Empty means both kinds. Any other text than "SIM" asks for the ones not computerized, and
    // the comparison with <> 0 reduces the column to 1 or 0 before it meets the bind.
    if (!f.Informatizada.isEmpty()) {
        onde << QStringLiteral("(Alp.Informatizada <> 0) = :Informatizada");
        Binds.push_back({"Informatizada", f.Informatizada == QStringLiteral("SIM") ? 1 : 0});
    }
    // The flag decides, not the value, so no number has to be reserved to mean "not given".
    if (f.TemNumero) {
        onde << QStringLiteral("Alp.Numero = :Numero");
        Binds.push_back({"Numero", f.Numero});
    }
    // The code passes through the same function as in NomeAgenciaConsulta, so the agency whose
    // name was looked up is the one searched. Input that yields no code adds no condition.
    if (const QString c = CodigoSeccionamento(f.AgenciaEmitente); !c.isEmpty()) {
        onde << QStringLiteral("Emitente.Codigo = :Agencia_Emitente");
        Binds.push_back({"Agencia_Emitente", c});
    }
    if (const QString c = CodigoSeccionamento(f.AgenciaDestino); !c.isEmpty()) {
        onde << QStringLiteral("AgenciaDestino.Codigo = :Agencia_Destino");
        Binds.push_back({"Agencia_Destino", c});
    }
    // Adds no bind, as the two issue dates were bound above for Periodo. Both ends are included in
    // the period.
    if (!f.EmissaoInicial.isZero())
        onde << QStringLiteral("Alp.DataRegistro >= :Emissao_Inicial");
    if (!f.EmissaoFinal.isZero())
        onde << QStringLiteral("Alp.DataRegistro <= :Emissao_Final");
    // An empty list restricts nothing; it does not mean that no agency is allowed. KyBindList adds
    // one bind per id and answers the markers for the IN.
    if (!f.AgenciasEmitentes.isEmpty()) {
        QList<Variant> ids;
        for (int id : f.AgenciasEmitentes)
            ids << Variant(id);
        onde << QStringLiteral("Alp.Seccionamento_Id_AgenciaEmitente IN (%1)")
                    .arg(KyBindList("AgenciaEmitente_Id", ids, Binds));
    }
    // An ALP whose validity ends today still counts as valid. One with a null validity fails the
    // comparison and is left out too.
    if (!f.PodeVencida)
        onde << QStringLiteral("Alp.DataValidade >= CURRENT_DATE");
    // The travel dates are bound here, once each, because the condition below may carry the same
    // markers in two EXISTS.
    const bool viagemInicial = !f.ViagemInicial.isZero(), viagemFinal = !f.ViagemFinal.isZero();
    if (viagemInicial)
        Binds.push_back({"Viagem_Inicial", f.ViagemInicial.datePart(), ftDate});
    if (viagemFinal)
        Binds.push_back({"Viagem_Final", f.ViagemFinal.datePart(), ftDate});
    // Issued tickets count for the travel period only for VENDIDAS with both ends given; then a
    // ticket issued or reserved within it is enough. In the other cases with a travel date the
    // reservations alone decide.
    if (f.Situacao == ca::SVendidas && viagemInicial && viagemFinal)
        onde << QStringLiteral("(%1 OR %2)")
                    .arg(ca::bilheteNoPeriodo("AlpPassagemEmitida", f), ca::bilheteNoPeriodo("AlpPassagemReserva", f));
    else if (viagemInicial || viagemFinal)
        onde << ca::bilheteNoPeriodo("AlpPassagemReserva", f);
    // A client id of 0 stands for no client chosen.
    if (f.Cliente_Id != 0) {
        onde << QStringLiteral("Alp.Pessoa_Id_Cliente = :Cliente_Id");
        Binds.push_back({"Cliente_Id", f.Cliente_Id});
    }
    // The printed form is reached through outer joins, so without this condition an ALP that has
    // none stays in the result; with it, the null number fails the comparison and the ALP drops
    // out. The same holds for the counterpart's form below.
    if (!f.ImpressoALP_Numero.trimmed().isEmpty()) {
        onde << QStringLiteral("ImpressoALP.Numero = :ImpressoALP_Numero");
        Binds.push_back({"ImpressoALP_Numero", f.ImpressoALP_Numero.trimmed()});
    }
    if (!f.ImpressoCP_Numero.trimmed().isEmpty()) {
        onde << QStringLiteral("ImpressoCP.Numero = :ImpressoCP_Numero");
        Binds.push_back({"ImpressoCP_Numero", f.ImpressoCP_Numero.trimmed()});
    }
    if (!onde.isEmpty())
        sql += QStringLiteral("\n           WHERE ") + onde.join(QStringLiteral("\n             AND "));
    sql += QStringLiteral(") AS Consulta");

    // These conditions go to the outer WHERE, since most of them test values that the inner SELECT
    // computes.
    QStringList fora;
    // The ESCAPE sign must be the one KyLikePrefix puts before wildcards in the typed name; if the
    // two differ, a typed % or _ would no longer be matched as itself.
    if (!f.Passageiro.isEmpty()) {
        fora << QStringLiteral("Consulta.Passageiro_Nome LIKE :Passageiro ESCAPE '!'");
        Binds.push_back({"Passageiro", KyLikePrefix(f.Passageiro)});
    }
    // Compared with the label from the CASE, whose first true branch wins: a confirmed ALP that
    // was returned is DEVOLVIDA and is not found under CONFIRMADA.
    if (!f.Situacao.isEmpty() && f.Situacao != ca::SVendidas) {
        fora << QStringLiteral("Consulta.Situacao = :Situacao");
        Binds.push_back({"Situacao", f.Situacao});
    }
    // Tests the flag and not the label, so confirmed ALPs that show as DEVOLVIDA or CONCLUÍDA are
    // included.
    if (f.Situacao == ca::SVendidas)
        fora << QStringLiteral("Consulta.Confirmada = 1");
    if (!f.ConsiderarContestadas)
        fora << QStringLiteral("Consulta.Contestada = 0");
    if (f.SomentePagamentoLink)
        fora << QStringLiteral("Consulta.ExisteLinkPagamento = 'SIM'");
    // The column holds the number from the latest transaction in situation 'CON'. If an ALP has
    // two of them, the number of the older one does not find it.
    if (const QString n = f.NumeroAutorizacao.trimmed(); !n.isEmpty()) {
        fora << QStringLiteral("Consulta.ALP_NumeroAutorizacao = :ALP_NumeroAutorizacao");
        Binds.push_back({"ALP_NumeroAutorizacao", n});
    }
    if (!fora.isEmpty())
        sql += QStringLiteral("\n         WHERE ") + fora.join(QStringLiteral("\n           AND "));
    // Alp_Id settles the order among equal numbers, so that repeated runs list the rows alike.
    sql += f.PorEmpresa
               ? QStringLiteral("\n         ORDER BY Consulta.PessoaEmpresa_Nome, Consulta.Numero, Consulta.Alp_Id")
               : QStringLiteral("\n         ORDER BY Consulta.Numero, Consulta.Alp_Id");
    return sql;
}

void PrepararCamposConsultaAlp(DataSet& r, bool PorEmpresa)
{
    // Field name, label, display width and number format; an empty format is passed on for text
    // and dates.
    struct Coluna {
        const char* campo;
        const char* rotulo;
        int largura;
        const char* formato;
    };
    static const Coluna colunas[] = {
        {"Informatizada", "Informatizada", 3, ""},
        {"Numero", "Número", 10, ""},
        {"Cliente_Nome", "Cliente", 40, ""},
        {"Passageiro_Nome", "Passageiro", 40, ""},
        {"DataOperacao", "Data operação", 10, ""},
        {"DataRegistro", "Data registro", 10, ""},
        {"HoraRegistro", "Hora registro", 10, ""},
        {"AgenciaEmitente_Nome", "Agência emitente", 40, ""},
        {"AgenciaDestino_Nome", "Agência destino", 40, ""},
        {"AgenciaContraPartida", "Agência contrapartida", 40, ""},
        {"ValorDespesa", "Despesa", 10, "#,##0.00"},
        {"ValorDinheiro", "Dinheiro", 10, "#,##0.00"},
        {"Total", "Total em vendas", 10, "#,##0.00"},
        {"TotalPassagemEmitido", "Total emitido", 10, "#,##0.00"},
        {"TotalIntermediacaoVendido", "Intermediação total", 10, "#,##0.00"},
        {"TotalIntermediacaoEmitido", "Intermediação emitido", 10, "#,##0.00"},
        {"QtdBilheteVendido", "Qtd. Bilhete vendido", 10, "#,##0"},
        {"QtdBilheteEmitido", "Qtd. Bilhete emitido", 10, "#,##0"},
        {"Situacao", "Situação", 18, ""},
        {"BilheteEmitido", "Bilhete emitido", 15, ""},
        {"DataCaixa", "Caixa", 10, ""},
        {"Parceiro_SeccionamentoResponsavel", "Seccionamento (Parceiro)", 20, ""},
        {"Parceiro_LocalidadeResponsavel", "Localidade (Parceiro)", 20, ""},
        {"AgenciaEmitente_Codigo", "Cod. Ag. Emitente", 10, ""},
        {"ExisteLinkPagamento", "Link de Pagamento", 12, ""},
        {"ALP_NumeroAutorizacao", "ALP Numero de Autorização", 40, ""},
        {"PessoaEmpresa_Nome", "Empresa", 25, ""},
        // Money the totals and the print read, not shown.
        {"TotalPassagemVendido", "TotalPassagemVendido", 10, "#,##0.00"},
    };
    // Fields absent from the dataset are skipped, as PessoaEmpresa_Nome is when the query runs
    // without PorEmpresa. Labels are read as UTF-8 for their accents, while the field names are
    // plain ASCII.
    for (const Coluna& c : colunas)
        if (r.FindField(c.campo))
            SetFieldDisplay(r, QString::fromLatin1(c.campo), QString::fromUtf8(c.rotulo), c.largura,
                            QString::fromLatin1(c.formato));
    // Hidden fields stay in the dataset and can still be read by name, as the totals do with
    // TotalPassagemVendido. Dropping one from the SQL because no column shows it would break such
    // readers.
    QStringList ocultos = {QStringLiteral("TotalPassagemVendido"),
                           QStringLiteral("Alp_Id"),
                           QStringLiteral("TemBilhete"),
                           QStringLiteral("TemContraPartida"),
                           QStringLiteral("Devolvida"),
                           QStringLiteral("Confirmada"),
                           QStringLiteral("Periodo"),
                           QStringLiteral("DataOperacaoContraPartida")};
    // The view by company also hides three columns that the plain view shows: the issuing agency's
    // code, the payment link and the authorization number. The company code is hidden but is what
    // TotalizarEmpresaConsultaAlp reads.
    if (PorEmpresa)
        ocultos << QStringLiteral("PessoaEmpresa_Id") << QStringLiteral("PessoaEmpresa_Codigo")
                << QStringLiteral("AgenciaEmitente_Codigo") << QStringLiteral("ExisteLinkPagamento")
                << QStringLiteral("ALP_NumeroAutorizacao");
    for (const QString& nome : ocultos)
        if (Field* campo = r.FindField(nome))
            campo->setVisible(false);
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaAlp(SqlConnection& Conexao, const TFiltroConsultaAlp& Filtro)
{
    // Checked before the SQL is built, so a refused filter throws without reaching the server.
    VerificarNumeroAutorizacao(Filtro);
    SqlBinds binds;
    const QString sql = SqlConsultaAlp(Filtro, binds);
    auto q = KyReadQuery(Conexao, sql, binds);
    q->setObjectName(QStringLiteral("QResultado"));
    const bool porEmpresa = Filtro.PorEmpresa;
    // Set before Open so that it runs for this opening, and again if the caller reopens the query.
    // It captures the flag by value, because Filtro is a reference that may no longer exist by
    // then.
    q->AfterOpen = [porEmpresa](DataSet& d) { PrepararCamposConsultaAlp(d, porEmpresa); };
    q->Open();
    return q;
}

// ---- The rows ----

QColor CorSituacaoConsultaAlp(const QString& Situacao)
{
    // The text must match in full, apart from case, so "NÃO CONFIRMADA" is not taken for
    // "CONFIRMADA" whatever the order of the tests. The labels are read as UTF-8 because of their
    // accents, and must be spelled as in the CASE of SqlConsultaAlp.
    const auto e = [&Situacao](const char* s) {
        return Situacao.compare(QString::fromUtf8(s), Qt::CaseInsensitive) == 0;
    };
    if (e("NÃO CONFIRMADA"))
        return QColor(Qt::red);
    if (e("CONFIRMADA"))
        return QColor(Qt::black);
    if (e("DEVOLVIDA"))
        return QColor(Qt::darkGreen);
    if (e("CONCLUÍDA"))
        return QColor(Qt::blue);
    // Any other text gets an invalid QColor, which a caller can tell apart with isValid().
    return QColor();
}

QString AbridorConsultaAlp(const QString& Tipo)
{
    // Only Televenda has an opener of its own; all other types, an empty one included, go to
    // AbrirAlp. Case does not matter here.
    return Tipo.compare(ca::STipoTelevenda, Qt::CaseInsensitive) == 0 ? QStringLiteral("AbrirTelevenda")
                                                                      : QStringLiteral("AbrirAlp");
}

QString EnderecoSiteOperador(SqlConnection& Conexao)
{
    // The parameter gives a company code, the code leads to PessoaEmpresa, and its person holds
    // the home page.
    const QString codigo = GetParametro().AsString(QStringLiteral("CodigoEmpresaDORVALE")).trimmed();
    return KyScalar(Conexao,
                    QStringLiteral(
                        "SELECT Pessoa.HomePage FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id"
                        " WHERE PessoaEmpresa.Codigo = :Codigo"),
                    {{"Codigo", codigo}})
        .toString()
        .trimmed();
}

void VerificarFormaPagamento(SqlConnection& Conexao, const QString& AgenciaEmitente_Codigo)
{
    // The issuing agency's code decides, not the ALP's type. The address is queried only when the
    // refusal needs it, so the accepted case costs no query.
    if (AgenciaEmitente_Codigo.trimmed().compare(QLatin1String(AgenciaSite), Qt::CaseInsensitive) != 0)
        throw Exception(ca::SSomenteSite + EnderecoSiteOperador(Conexao) + QLatin1Char('.'));
}

// ---- Totals ----

namespace consultaAlp {

Currency dinheiro(const DataSet& d, const char* campo)
{
    // A null has to count as zero: an ALP without lines has no totals row, and
    // TotalIntermediacaoVendido comes out of the SQL without an IFNULL.
    const Field& f = d.FieldByName(campo);
    return f.IsNull() ? Currency() : f.AsCurrency();
}

// Calls Linha for every row sold for more than 0, with its sold and issued values and its
// intermediation sold and issued; the current row is restored.
template <class F> void linhasVendidas(DataSet& r, F&& Linha)
{
    // A dataset that is not open is no error; the totals built on this simply stay as they were
    // constructed.
    if (!r.Active())
        return;
    // Created before First(), so that the current row is noted before the loop leaves it, and kept
    // until the function ends.
    DisabledControls quieto(r, DisabledControls::RestoreCursor);
    for (r.First(); !r.Eof(); r.Next()) {
        const Currency vendido = dinheiro(r, "TotalPassagemVendido");
        // Skips the whole row: its issued value and its intermediation are left out of the totals
        // as well, even when they are not zero.
        if (vendido <= Currency())
            continue;
        Linha(vendido, dinheiro(r, "TotalPassagemEmitido"), dinheiro(r, "TotalIntermediacaoVendido"),
              dinheiro(r, "TotalIntermediacaoEmitido"));
    }
}

void somar(TColunaTotalAlp& c, Currency Vendido, Currency Emitido)
{
    // Issued and pending together make up the sold value: 220 sold with 110 issued adds 110 to
    // each. If more was issued than sold, the pending part goes down.
    c.Emitida += Emitido;
    c.Pendente += Vendido - Emitido;
}

} // namespace consultaAlp

TTotaisConsultaAlp TotalizarConsultaAlp(DataSet& Resultado)
{
    TTotaisConsultaAlp t;
    // One pass fills both columns, tickets and intermediation, from the same rows, so the two
    // cover the same ALPs.
    ca::linhasVendidas(Resultado, [&t](Currency v, Currency e, Currency iv, Currency ie) {
        ca::somar(t.Passagem, v, e);
        ca::somar(t.Intermediacao, iv, ie);
    });
    return t;
}

TEmpresasConsultaAlp TEmpresasConsultaAlp::Ler()
{
    // The positions matter: the indexes 0 to 3 below pick the values by this order, so a name
    // inserted or moved here must be moved there too.
    const QStringList nomes = {QStringLiteral("CodigoEmpresaDORVALE"), QStringLiteral("CodigoEmpresaPALMIRO"),
                               QStringLiteral("CodigoEmpresaBRESCOVA"), QStringLiteral("CodigoEmpresaCARVANEL")};
    const TParametrosLidos p = GetParametro().Ler(nomes);
    // Trimming turns a parameter of blanks into an empty code, which TotalizarEmpresaConsultaAlp
    // passes over.
    return {.Dorvale = p.AsString(nomes[0]).trimmed(),
            .Palmiro = p.AsString(nomes[1]).trimmed(),
            .Brescova = p.AsString(nomes[2]).trimmed(),
            .Carvanel = p.AsString(nomes[3]).trimmed()};
}

TTotaisEmpresaConsultaAlp TotalizarEmpresaConsultaAlp(DataSet& Resultado, const TEmpresasConsultaAlp& Empresas)
{
    TTotaisEmpresaConsultaAlp t;
    // Pairs each company code with the column it feeds, by pointers into Empresas and t, which
    // both outlive the scan. The order counts if two parameters hold the same code: the earlier
    // one takes the row.
    const std::pair<const QString*, TColunaTotalAlp*> ordem[] = {
        {&Empresas.Dorvale, &t.Dorvale},
        {&Empresas.Palmiro, &t.Palmiro},
        {&Empresas.Brescova, &t.Brescova},
        {&Empresas.Carvanel, &t.Carvanel},
    };
    ca::linhasVendidas(Resultado, [&](Currency v, Currency e, Currency iv, Currency ie) {
        // Read from the dataset itself, which linhasVendidas keeps on the row being reported while
        // this runs. The field exists only in a query made with PorEmpresa.
        const QString codigo = Resultado.FieldByName("PessoaEmpresa_Codigo").AsString().trimmed();
        // An unset company parameter names no company, not the rows without one.
        for (const auto& [empresa, coluna] : ordem)
            if (!empresa->isEmpty() && codigo.compare(*empresa, Qt::CaseInsensitive) == 0) {
                ca::somar(*coluna, v, e);
                // Stops at the first match, so a row's value enters one company's column at most.
                break;
            }
        // Outside the search for the company: a sold row whose code matches none of the four still
        // adds its intermediation, though its ticket value enters no column. The company columns
        // can therefore cover fewer rows than this one.
        ca::somar(t.Intermediacao, iv, ie);
    });
    return t;
}
