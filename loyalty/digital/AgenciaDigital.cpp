/*
 * Builds and runs the digital agency's reports: tele-sale results per attendant, reservations, one
 * attendant's sales, and the search over vouchers. SqlLinhas prices the ticket lines,
 * SqlValoresAlp sums them per voucher, and the reports paste these queries in as derived tables
 * with the same voucher condition as their outer query. Values reach the SQL as named binds, which
 * AbrirDemonstrativo receives with the column list and the target dataset. The remaining functions
 * look up names and clients for the filters, or total a list that is already loaded.
 */
#include "AgenciaDigital.h"

#include "Demonstrativos.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyValidation.h"
#include "SqlConnection.h"

namespace agenciaDigital {

// The kind of a protocol: its first character after leading blanks, when it holds a hyphen.
QString TipoProtocolo(const char* Coluna)
{
    const QString c = QLatin1String(Coluna);
    // "2-1234" and "  2-1234" both give '2', while a protocol without a hyphen gives NULL, which
    // equals none of the kinds '1', '2' and '3'. Coluna is pasted into the SQL as it stands, so it
    // has to be a column name from the code and never typed text.
    return QStringLiteral("IF(LOCATE('-', %1) > 0, LEFT(LTRIM(%1), 1), NULL)").arg(c);
}

// One row per ticket line of the vouchers that pass the condition on Alp: its quantity, the
// amount of one ticket (fare, insurance, boarding fee and add-ons less discounts, each missing
// value 0), whether it has an issued ticket, whether the voucher holds the swapped stretch, and
// whether it is a return line (its issued ticket, else its reserved one, going back, "2").
QString SqlLinhas(const QString& CondicaoAlp)
{
    // Add-ons and discounts are summed in subqueries because joining both tables would repeat the
    // line and inflate its amount. Valor is the price of a single ticket; SqlValoresAlp multiplies
    // it by Quantidade. IdaVolta is 1 when another line of the same voucher runs the opposite way,
    // so on a voucher with A to B and B to A both lines carry it, and only Sentido tells which one
    // is the return. CondicaoAlp is pasted in with its bind names, which the caller must then
    // supply.
    return QStringLiteral(R"(
        SELECT AlpPassagem.ALP_Id, AlpPassagem.Id, IFNULL(AlpPassagem.Quantidade, 0) AS Quantidade,
               IFNULL(AlpPassagem.Tarifa, 0) + IFNULL(AlpPassagem.Seguro, 0) + IFNULL(AlpPassagem.TaxaEmbarque, 0)
                   + IFNULL((SELECT SUM(a.Valor) FROM AlpPassagemAdicional a WHERE a.ALPPassagem_Id = AlpPassagem.Id), 0)
                   - IFNULL((SELECT SUM(d.Valor) FROM AlpPassagemDesconto d WHERE d.AlpPassagem_Id = AlpPassagem.Id), 0)
                   AS Valor,
               EXISTS(SELECT 1 FROM AlpPassagemEmitida e WHERE e.AlpPassagem_Id = AlpPassagem.Id) AS Emitida,
               EXISTS(SELECT 1 FROM AlpPassagem Volta
                       WHERE Volta.ALP_Id = AlpPassagem.ALP_Id AND Volta.Id <> AlpPassagem.Id
                         AND Volta.Seccionamento_Id_Origem = AlpPassagem.Seccionamento_Id_Destino
                         AND Volta.Seccionamento_Id_Destino = AlpPassagem.Seccionamento_Id_Origem) AS IdaVolta,
               IFNULL((SELECT Emitido.Sentido FROM AlpPassagemEmitida e
                         JOIN RoDaz.MVDQA50 Emitido ON Emitido.Id = e.MVDQA50_Id
                        WHERE e.AlpPassagem_Id = AlpPassagem.Id ORDER BY e.Id LIMIT 1),
                      (SELECT Reservado.Sentido FROM AlpPassagemReserva r
                         JOIN RoDaz.MVDQA50 Reservado ON Reservado.Id = r.MVDQA50_Id
                        WHERE r.AlpPassagem_Id = AlpPassagem.Id ORDER BY r.Id LIMIT 1)) AS Sentido
          FROM AlpPassagem
          JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
         WHERE %1)")
        .arg(CondicaoAlp);
}

// The lines summed per voucher: revenue and tickets, and those of the return lines.
QString SqlValoresAlp(const QString& CondicaoAlp)
{
    // A return line needs both Sentido '2' and a matching opposite line. Two tickets at 100 out
    // and two at 90 back give Receita 380, Quantidade 4, ReceitaRetorno 180 and QuantidadeRetorno
    // 2. The MAX over the flags makes TemBilhete and VendaRetorno 1 as soon as one line has them.
    // A voucher without ticket lines yields no row at all, which is why the callers use LEFT JOIN
    // and turn the missing sums into 0.
    return QStringLiteral(R"(
        SELECT L.ALP_Id, SUM(L.Valor * L.Quantidade) AS Receita, SUM(L.Quantidade) AS Quantidade,
               SUM(IF(L.Sentido = '2' AND L.IdaVolta, L.Valor * L.Quantidade, 0)) AS ReceitaRetorno,
               SUM(IF(L.Sentido = '2' AND L.IdaVolta, L.Quantidade, 0)) AS QuantidadeRetorno,
               MAX(L.Emitida) AS TemBilhete, MAX(L.IdaVolta) AS VendaRetorno
          FROM (%1) AS L
         GROUP BY L.ALP_Id)")
        .arg(SqlLinhas(CondicaoAlp));
}

// The digital agency's confirmed tele-sales of the period.
const QString SCondicaoTelevendas = QStringLiteral(
    "Alp.DataRegistro BETWEEN :Emissao_Inicial AND :Emissao_Final AND Alp.Tipo = 'Televenda' AND Alp.Confirmada = 1"
    " AND Alp.Seccionamento_Id_AgenciaEmitente = (SELECT Id FROM Seccionamento WHERE Codigo = :Agencia LIMIT 1)");

} // namespace agenciaDigital

// The order matters: CamposOcultosPorEvento uses the position in this list as the index of a
// column group, and the protocol kinds '1', '2' and '3' in the queries follow the same order.
// CarregarTelevendasAtendente writes the same three texts in its SQL, so a changed wording has to
// be changed there too.
QStringList TiposEventoAgenciaDigital()
{
    return {QStringLiteral("Venda escura"), QStringLiteral("Venda reprovada"), QStringLiteral("Venda abandonada")};
}

// Names the columns to hide so that only the chosen event's group stays visible. "Venda reprovada"
// has position 1, so groups 0 and 2 are returned, six names in all. A text that is not in the list
// hides nothing, and all three groups stay on view.
QStringList CamposOcultosPorEvento(const QString& TipoEvento)
{
    // One group per event, in the order of TiposEventoAgenciaDigital. The names repeat field names
    // from CarregarIndicadoresTelevenda and have to be renamed together with them.
    static const QStringList grupos[3] = {
        {QStringLiteral("NotificacoesVendasEscuras"), QStringLiteral("VendasEscurasConfirmadas"),
         QStringLiteral("VendasEscurasConfirmadasPerc")},
        {QStringLiteral("NotificacoesVendasReprovadas"), QStringLiteral("VendasReprovadasConfirmadas"),
         QStringLiteral("VendasReprovadasConfirmadasPerc")},
        {QStringLiteral("NotificacoesCarrinhoAbandonado"), QStringLiteral("VCarrinhoAbandonadoConfirm"),
         QStringLiteral("VCarrinhoAbandonadoConfirmPerc")},
    };
    const qsizetype tipo = TiposEventoAgenciaDigital().indexOf(TipoEvento);
    QStringList ocultos;
    if (tipo < 0)
        return ocultos;
    for (int i = 0; i < 3; ++i)
        if (i != tipo)
            ocultos << grupos[i];
    return ocultos;
}

// Fills Lista with one row per attendant: sales, return sales, and how many notifications of each
// kind ended in a confirmed sale. Vouchers and notifications are counted separately, the first by
// registration date and agency, the second by the date of the e-mail, and are brought together
// only in the outermost SELECT. The percentages therefore compare two totals of the period and do
// not follow a single notification to its sale.
void CarregarIndicadoresTelevenda(SqlConnection& Conexao, const TParametrosIndicadores& P, TKyClientDataSet& Lista)
{
    using namespace agenciaDigital;
    // Static, so the list is built on the first call and shared by later ones. The names repeat
    // the aliases of the query below; a column added to one belongs in the other as well.
    static const std::vector<TCampoDemonstrativo> campos = {
        {"AgenteId", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"Atendente", ftString, 50, "Atendente", 45},
        {"Receita", ftCurrency, 0, "Receita geral R$", 18, "#,##0.00"},
        {"Quantidade", ftInteger, 0, "Quant. passagens", 21, nullptr, coCentro},
        {"ReceitaRetorno", ftCurrency, 0, "Receita retorno R$", 18, "#,##0.00"},
        {"QuantidadeRetorno", ftInteger, 0, "Quantidade retorno", 21, nullptr, coCentro},
        {"NotificacoesVendasEscuras", ftInteger, 0, "Notificações vendas escuras", 27},
        {"VendasEscurasConfirmadas", ftInteger, 0, "Confirmadas", 12},
        {"VendasEscurasConfirmadasPerc", ftFloat, 0, "Percentual", 10, "#,##0.00%"},
        {"NotificacoesVendasReprovadas", ftInteger, 0, "Notificações vendas reprovadas", 30},
        {"VendasReprovadasConfirmadas", ftInteger, 0, "Confirmadas", 12},
        {"VendasReprovadasConfirmadasPerc", ftFloat, 0, "Percentual", 10, "#,##0.00%"},
        {"NotificacoesCarrinhoAbandonado", ftInteger, 0, "Notificações vendas abandonadas", 30},
        {"VCarrinhoAbandonadoConfirm", ftInteger, 0, "Confirmadas", 12},
        {"VCarrinhoAbandonadoConfirmPerc", ftFloat, 0, "Percentual", 10, "#,##0.00%"},
        {"TotalNotificacoes", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"TotalAproveitado", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"PercTotalAproveitado", ftFloat, 0, nullptr, 0, nullptr, coOculto},
    };
    // Every row carries the period's notification counts, whoever the attendant; each
    // percentage is empty when its kind had no notification.
    const QString tipo = TipoProtocolo("Alp.AgenciaVirtualProtocolo");
    // V has one row per voucher and N exactly one row, so the CROSS JOIN copies the notification
    // counts without multiplying vouchers; MAX only takes that constant through the grouping. With
    // 3 confirmed sales and 40 notifications the percentage is 3 * 100 / 40 = 7.50, and NULLIF
    // turns a count of 0 into NULL instead of dividing by it. The e-mail column holds a time as
    // well, so its period ends before the day after Emissao_Final to include the whole last day.
    // The four texts go through a single arg call, which does not search pasted text for further
    // placeholders.
    const QString sql = QStringLiteral(R"(
        SELECT MAX(V.AgenteId) AS AgenteId, V.Atendente,
               SUM(V.Receita) AS Receita, CAST(SUM(V.Quantidade) AS UNSIGNED) AS Quantidade,
               SUM(V.ReceitaRetorno) AS ReceitaRetorno, CAST(SUM(V.QuantidadeRetorno) AS UNSIGNED) AS QuantidadeRetorno,
               MAX(N.Escuras) AS NotificacoesVendasEscuras, SUM(V.Escura) AS VendasEscurasConfirmadas,
               ROUND(SUM(V.Escura) * 100 / NULLIF(MAX(N.Escuras), 0), 2) AS VendasEscurasConfirmadasPerc,
               MAX(N.Reprovadas) AS NotificacoesVendasReprovadas, SUM(V.Reprovada) AS VendasReprovadasConfirmadas,
               ROUND(SUM(V.Reprovada) * 100 / NULLIF(MAX(N.Reprovadas), 0), 2) AS VendasReprovadasConfirmadasPerc,
               MAX(N.Abandonadas) AS NotificacoesCarrinhoAbandonado, SUM(V.Abandonada) AS VCarrinhoAbandonadoConfirm,
               ROUND(SUM(V.Abandonada) * 100 / NULLIF(MAX(N.Abandonadas), 0), 2) AS VCarrinhoAbandonadoConfirmPerc,
               MAX(N.Escuras + N.Reprovadas + N.Abandonadas) AS TotalNotificacoes,
               SUM(V.Escura + V.Reprovada + V.Abandonada) AS TotalAproveitado,
               ROUND(SUM(V.Escura + V.Reprovada + V.Abandonada) * 100
                     / NULLIF(MAX(N.Escuras + N.Reprovadas + N.Abandonadas), 0), 2) AS PercTotalAproveitado
          FROM (SELECT Alp.Id, Alp.Pessoa_Id_AgenteEmitente AS AgenteId,
                       CONCAT(Funcionario.Codigo, ' - ', Agente.Nome) AS Atendente,
                       IF(%1 = '1', 1, 0) AS Escura, IF(%1 = '2', 1, 0) AS Reprovada, IF(%1 = '3', 1, 0) AS Abandonada,
                       IFNULL(Valores.Receita, 0) AS Receita, IFNULL(Valores.Quantidade, 0) AS Quantidade,
                       IFNULL(Valores.ReceitaRetorno, 0) AS ReceitaRetorno,
                       IFNULL(Valores.QuantidadeRetorno, 0) AS QuantidadeRetorno
                  FROM Alp
                  LEFT JOIN Pessoa AS Agente ON Agente.Id = Alp.Pessoa_Id_AgenteEmitente
                  LEFT JOIN PessoaFuncionario AS Funcionario ON Funcionario.Pessoa_Id = Agente.Id
                  LEFT JOIN (%2) AS Valores ON Valores.ALP_Id = Alp.Id
                 WHERE %3
                   AND (:Agente_Emitente IS NULL OR Funcionario.Codigo = :Agente_Emitente)) AS V
         CROSS JOIN (SELECT IFNULL(SUM(E.Tipo = '1'), 0) AS Escuras, IFNULL(SUM(E.Tipo = '2'), 0) AS Reprovadas,
                            IFNULL(SUM(E.Tipo = '3'), 0) AS Abandonadas
                       FROM (SELECT %4 AS Tipo FROM AgenciaVirtualEmail
                              WHERE AgenciaVirtualEmail.DataHoraRegistro >= :Emissao_Inicial
                                AND AgenciaVirtualEmail.DataHoraRegistro < DATE_ADD(:Emissao_Final, INTERVAL 1 DAY))
                            AS E) AS N
         GROUP BY V.Atendente
         ORDER BY Receita DESC, V.Atendente)")
                            .arg(tipo, SqlValoresAlp(SCondicaoTelevendas), SCondicaoTelevendas,
                                 TipoProtocolo("AgenciaVirtualEmail.Protocolo"));
    // A null Agente_Emitente switches the attendant filter off. The dates have no such way out:
    // BETWEEN with a null limit is never true, so without both of them no voucher is found.
    AbrirDemonstrativo(Conexao, sql,
                       {{"Emissao_Inicial", DataOuNulo(P.DataInicial), ftDate},
                        {"Emissao_Final", DataOuNulo(P.DataFinal), ftDate},
                        {"Agente_Emitente", TextoOuNulo(P.Atendente_Codigo), ftString},
                        {"Agencia", CodigoAgenciaDigital(Conexao)}},
                       campos, Lista);
}

// The inner query turns each reservation into flags of 0 or 1 and the outer one sums them per
// attendant. Confirmadas is not a flag but the number of rows linked to the reservation, so one
// with two links adds 2. Ten reservations with four in status 'S' and three links give Percentual
// 30.00 and Substituidas 4 - 3 = 1. FORCE INDEX names an index that must exist, or MySQL rejects
// the query. The text expects the binds Emissao_Inicial, Emissao_Final, Agencia and
// Agente_Emitente, which CarregarReservasAgenciaDigital supplies.
QString SqlReservasAgenciaDigital()
{
    // A departure at the boarding stop's local time to the second is neither expired nor open.
    return QStringLiteral(R"(
        SELECT MAX(R.AgenteId) AS AgenteId, MAX(R.AgenteCodigo) AS AgenteCodigo,
               IFNULL(R.Atendente, 'Total') AS Atendente, MAX(R.AgenciaEmitente) AS AgenciaEmitente,
               COUNT(*) AS Quantidade, SUM(R.Confirmadas) AS Confirmadas,
               ROUND(SUM(R.Confirmadas) * 100 / COUNT(*), 2) AS Percentual,
               SUM(R.Disponivel) AS Disponiveis, SUM(R.Expirada) AS Expiradas, SUM(R.Cancelada) AS Canceladas,
               SUM(R.Substituida) - SUM(R.Confirmadas) AS Substituidas
          FROM (SELECT IF(Passagem.SitBilh = 'C', 1, 0) AS Cancelada, IF(Passagem.SitBilh = 'S', 1, 0) AS Substituida,
                       IF(Passagem.SitBilh = 'N' AND TIMESTAMP(Passagem.Viagem, Passagem.HorPart)
                                                      < Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP), 1, 0)
                           AS Expirada,
                       IF(Passagem.SitBilh = 'N' AND TIMESTAMP(Passagem.Viagem, Passagem.HorPart)
                                                      > Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP), 1, 0)
                           AS Disponivel,
                       (SELECT COUNT(*) FROM PassagemVinculo WHERE PassagemVinculo.Passagem_Id_Principal = Passagem.Id)
                           AS Confirmadas,
                       Funcionario.Pessoa_Id AS AgenteId, Passagem.Operador AS AgenteCodigo,
                       CONCAT(Funcionario.Codigo, ' - ', Agente.Nome) AS Atendente,
                       CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS AgenciaEmitente
                  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
                  LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
                  LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
                  LEFT JOIN PessoaFuncionario AS Funcionario ON Funcionario.CodigoZVD = Passagem.Operador
                  LEFT JOIN Pessoa AS Agente ON Agente.Id = Funcionario.Pessoa_Id
                 WHERE Passagem.Venda BETWEEN :Emissao_Inicial AND :Emissao_Final
                   AND Passagem.TipoBilh = '04' AND Passagem.CodAgExt = :Agencia
                   AND (:Agente_Emitente IS NULL OR Funcionario.Codigo = :Agente_Emitente)) AS R
         GROUP BY R.Atendente
         ORDER BY Quantidade DESC, Atendente)");
}

// Fills Lista with the reservation counts per attendant for the period and the digital agency,
// using the binds that SqlReservasAgenciaDigital names.
void CarregarReservasAgenciaDigital(SqlConnection& Conexao, const TParametrosIndicadores& P, TKyClientDataSet& Lista)
{
    static const std::vector<TCampoDemonstrativo> campos = {
        {"AgenteId", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"AgenteCodigo", ftString, 5, nullptr, 0, nullptr, coOculto},
        {"Atendente", ftString, 40, "Atendente"},
        {"AgenciaEmitente", ftString, 40, "Agência emitente", 30},
        {"Quantidade", ftInteger, 0, "Quant. reservas", 21, nullptr, coCentro},
        {"Confirmadas", ftInteger, 0, "Confirmadas", 15, nullptr, coCentro},
        {"Percentual", ftFloat, 0, "Percentual", 21, "#,##0.00%", coCentro},
        {"Disponiveis", ftInteger, 0, "Disponíveis", 15, nullptr, coCentro},
        {"Expiradas", ftInteger, 0, "Expiradas", 0, nullptr, coCentro},
        {"Canceladas", ftInteger, 0, "Canceladas", 0, nullptr, coCentro},
        {"Substituidas", ftInteger, 0, "Substituídas", 15, nullptr, coCentro},
    };
    // The attendant filter compares the employee's Codigo, whereas the hidden AgenteCodigo column
    // shows the operator code of the ticket, matched through CodigoZVD. Without a filter,
    // reservations whose operator has no employee record are counted as well; with one they drop
    // out, because their Codigo is NULL.
    AbrirDemonstrativo(Conexao, SqlReservasAgenciaDigital(),
                       {{"Emissao_Inicial", DataOuNulo(P.DataInicial), ftDate},
                        {"Emissao_Final", DataOuNulo(P.DataFinal), ftDate},
                        {"Agente_Emitente", TextoOuNulo(P.Atendente_Codigo), ftString},
                        {"Agencia", CodigoAgenciaDigital(Conexao)}},
                       campos, Lista);
}

// Lists the single tele-sales behind one attendant's figures, newest first. AgenteId is the person
// id that CarregarIndicadoresTelevenda returns in its hidden column of that name, not the employee
// code. Contested vouchers are left out here but not in the indicators, so the rows can add up to
// less than the attendant's line there.
void CarregarTelevendasAtendente(SqlConnection& Conexao, const TDateTime& DataInicial, const TDateTime& DataFinal,
                                 int AgenteId, TKyClientDataSet& Lista)
{
    using namespace agenciaDigital;
    static const std::vector<TCampoDemonstrativo> campos = {
        {"TelevendaId", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"Numero", ftInteger, 0, "Nº da Televenda", 10},
        {"DataVenda", ftDate, 0, "Data de venda", 14},
        {"Valor", ftCurrency, 0, "Valor", 14, "#,##0.00"},
        {"Passagens", ftInteger, 0, "Passagens", 12},
        {"Cliente", ftString, 160, "Cliente", 40},
        {"Protocolo", ftString, 50, "Protocolo"},
        {"TipoEvento", ftString, 20, "Tipo do evento", 16},
        {"Atendente", ftString, 160, "Atendente", 40},
    };
    const QString tipo = TipoProtocolo("Alp.AgenciaVirtualProtocolo");
    // Used twice in the query: inside SqlValoresAlp, so that only this attendant's vouchers are
    // summed, and in the outer WHERE, which picks the rows. Building it once keeps the two in
    // step; if they differed, a listed voucher could show 0 as its value.
    const QString condicao =
        SCondicaoTelevendas + QStringLiteral(" AND Alp.Contestada = 0 AND Alp.Pessoa_Id_AgenteEmitente = :AgenteId");
    // The CASE turns the protocol's kind into the event texts of TiposEventoAgenciaDigital: "2-77"
    // gives 'Venda reprovada'. A protocol that is missing, has no hyphen or starts with another
    // character gives an empty text.
    AbrirDemonstrativo(Conexao,
                       QStringLiteral(R"(
        SELECT Alp.Id AS TelevendaId, Alp.Numero, Alp.DataRegistro AS DataVenda, IFNULL(Valores.Receita, 0) AS Valor,
               IFNULL(Valores.Quantidade, 0) AS Passagens, CONCAT(Cliente.Id, ' - ', Cliente.Nome) AS Cliente,
               Alp.AgenciaVirtualProtocolo AS Protocolo,
               CASE %1 WHEN '1' THEN 'Venda escura' WHEN '2' THEN 'Venda reprovada' WHEN '3' THEN 'Venda abandonada'
                       ELSE '' END AS TipoEvento,
               CONCAT(Funcionario.Codigo, ' - ', Agente.Nome) AS Atendente
          FROM Alp
          LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
          LEFT JOIN Pessoa AS Agente ON Agente.Id = Alp.Pessoa_Id_AgenteEmitente
          LEFT JOIN PessoaFuncionario AS Funcionario ON Funcionario.Pessoa_Id = Agente.Id
          LEFT JOIN (%2) AS Valores ON Valores.ALP_Id = Alp.Id
         WHERE %3
         ORDER BY Alp.DataRegistro DESC, Alp.Id DESC)")
                           .arg(tipo, SqlValoresAlp(condicao), condicao),
                       {{"Emissao_Inicial", DataOuNulo(DataInicial), ftDate},
                        {"Emissao_Final", DataOuNulo(DataFinal), ftDate},
                        {"AgenteId", AgenteId},
                        {"Agencia", CodigoAgenciaDigital(Conexao)}},
                       campos, Lista);
    // Tested after the load, so by the time the error is raised Lista has already been handed to
    // AbrirDemonstrativo and no longer serves as the previous result.
    if (Lista.IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
}

// Footer text for a percentage column, worked out from the column totals and not from the rows'
// percentages, which could not simply be added or averaged. 3 confirmed of 40 notified gives
// "7,50%".
QString PercentualRodapeIndicador(double Confirmadas, double Notificacoes, const QString& Resumo)
{
    // Guards the division; with no notifications the caller's own text is returned untouched.
    if (Notificacoes == 0)
        return Resumo;
    // QString::number writes a point whatever the locale, so the exchange for the Brazilian
    // decimal comma is dependable.
    return QString::number(Confirmadas / Notificacoes * 100, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
           + QLatin1Char('%');
}

// Turns a typed employee code into the name to show beside it. A blank code means no filter and
// returns an empty text without a query; a code that finds no active employee raises an error with
// that code in the message.
QString NomeAtendenteAgenciaDigital(SqlConnection& Conexao, const QString& Codigo, bool NomeUsual)
{
    if (Codigo.trimmed().isEmpty())
        return {};
    // The bound Usual value picks the name column inside the SQL, so one statement serves both
    // forms. Should several people share a code, the lowest Pessoa.Id wins.
    const Variant nome = KyScalar(Conexao,
                                  QStringLiteral("SELECT IF(:Usual = 1, Pessoa.NomeUsual, Pessoa.Nome) FROM Pessoa"
                                                 " JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id"
                                                 " WHERE Pessoa.eFuncionario = 1 AND PessoaFuncionario.Ativo = 1"
                                                 " AND PessoaFuncionario.Codigo = :Codigo ORDER BY Pessoa.Id LIMIT 1"),
                                  {{"Usual", NomeUsual ? 1 : 0}, {"Codigo", Codigo.trimmed()}});
    if (nome.isNullOrUnassigned())
        RaiseErrorFmt(QStringLiteral("Funcionário não cadastrado ou indisponível: %s"), {Codigo.trimmed()});
    return nome.toString();
}

// Builds the voucher search and fills the binds that go with it; text and Valores belong together
// and must be passed on as a pair. The innermost query gathers the facts of each voucher, the
// middle one derives the two situations from them, and the outer one filters on those derived
// columns. Joining SqlLinhas repeats a voucher for each ticket line, and DISTINCT folds the copies
// again. That works because LinhaRetorno is left out of the outer column list; adding it there
// would split a voucher with mixed lines into two rows.
QString SqlAtendimentos(const TParametrosAtendimentos& P, SqlBinds& Valores)
{
    using namespace agenciaDigital;
    // Replaces whatever the caller had in Valores, so this has to come before KyBindList, which
    // receives the same list. Null stands for "no filter"; an entry that can be null names its
    // field type. Numero goes through toInt, which gives 0 for a text that is no integer, and the
    // search is then for number 0. A negative VendaRetorno asks for all vouchers. The passenger
    // pattern from KyLikePrefix has to agree with the ESCAPE '!' in the query.
    Valores = {
        {"Tipo", TextoOuNulo(P.Tipo), ftString},
        {"Numero", P.Numero.trimmed().isEmpty() ? Variant::null() : Variant(P.Numero.trimmed().toInt()), ftInteger},
        {"Agencia_Emitente", TextoOuNulo(P.Agencia_Emitente), ftString},
        {"Agente_Emitente", TextoOuNulo(P.Agente_Emitente), ftString},
        {"Agencia_Destino", TextoOuNulo(P.Agencia_Destino), ftString},
        {"Emissao_Inicial", DataOuNulo(P.DataInicial), ftDate},
        {"Emissao_Final", DataOuNulo(P.DataFinal), ftDate},
        {"Cliente_Id", P.Cliente_Id > 0 ? Variant(P.Cliente_Id) : Variant::null(), ftInteger},
        {"Somente_VendaEscura", P.SomenteVendaEscura ? 1 : 0},
        {"Somente_VendaRetorno", P.VendaRetorno < 0 ? Variant::null() : Variant(P.VendaRetorno), ftInteger},
        {"Passageiro",
         P.Passageiro.trimmed().isEmpty() ? Variant::null() : Variant(KyLikePrefix(P.Passageiro.trimmed())), ftString},
        {"Situacao_ALP", TextoOuNulo(P.Situacao_ALP), ftString},
        {"Situacao_Pagamento", TextoOuNulo(P.Situacao_Pagamento), ftString},
    };
    // The agency list's ids, each bound, when no issuing agency is typed.
    QString agencias;
    // A typed agency code takes precedence over the list. With neither of them no agency condition
    // is added, and vouchers of all agencies are found.
    if (P.Agencia_Emitente.trimmed().isEmpty() && !P.Agencias.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Agencias)
            ids << Variant(id);
        agencias = QStringLiteral(" AND Alp.Seccionamento_Id_AgenciaEmitente IN (%1)")
                       .arg(KyBindList("Agencia", ids, Valores));
    }
    // Each optional filter has the form "bind IS NULL OR comparison", so the text stays the same
    // whichever filters are filled in, except for the agency list. Without a Tipo only 'Televenda'
    // and 'Internet' vouchers are taken. This condition can only use what Alp itself offers,
    // because it is also pasted into SqlValoresAlp and SqlLinhas. Filters on the passenger's name,
    // the situations and the return flag need computed columns and so stand in the outermost
    // WHERE.
    const QString condicao =
        QStringLiteral("((:Tipo IS NULL AND Alp.Tipo IN ('Televenda', 'Internet')) OR Alp.Tipo = :Tipo)"
                       " AND (:Numero IS NULL OR Alp.Numero = :Numero)"
                       " AND (:Emissao_Inicial IS NULL OR Alp.DataRegistro >= :Emissao_Inicial)"
                       " AND (:Emissao_Final IS NULL OR Alp.DataRegistro <= :Emissao_Final)"
                       " AND (:Cliente_Id IS NULL OR Alp.Pessoa_Id_Cliente = :Cliente_Id)"
                       " AND (:Somente_VendaEscura = 0 OR IFNULL(Alp.AgenciaVirtualProtocolo, '') <> '')"
                       " AND (:Agencia_Emitente IS NULL OR Alp.Seccionamento_Id_AgenciaEmitente IN"
                       "      (SELECT Id FROM Seccionamento WHERE Codigo = :Agencia_Emitente))"
                       " AND (:Agencia_Destino IS NULL OR Alp.Seccionamento_Id_AgenciaDestino IN"
                       "      (SELECT Id FROM Seccionamento WHERE Codigo = :Agencia_Destino))"
                       " AND (:Agente_Emitente IS NULL OR Alp.Pessoa_Id_AgenteEmitente IN"
                       "      (SELECT Pessoa_Id FROM PessoaFuncionario WHERE Codigo = :Agente_Emitente))")
        + agencias;
    // One row per voucher and line, kept by the line's return flag, then one per voucher. The
    // situations follow their rules in order; a missing card status satisfies no rule of its own.
    return QStringLiteral(R"(
        SELECT DISTINCT V.ALP_Id, V.Numero, V.DataRegistro, V.HoraRegistro, V.Cliente_Nome,
               V.Parceiro_SeccionamentoResponsavel, V.Parceiro_LocalidadeResponsavel, V.Passageiro_Nome,
               V.AgenteEmitente_Nome, V.AgenciaEmitente_Nome, V.AgenciaDestino_Nome, V.ValorDespesa, V.ValorDinheiro,
               V.TotalPassagem, V.Total, V.TemBilhete, V.TemContraPartida, V.Devolvida, V.Situacao_ALP,
               V.Situacao_Pagamento, V.BilheteEmitido, V.AgenciaVirtualProtocolo, V.VendaRetorno
          FROM (SELECT S.*,
                       CASE WHEN S.Devolvida = 1 THEN 'DEVOLVIDA'
                            WHEN S.TemContraPartida = 1 AND S.TemBilhete = 1 THEN 'CONCLUÍDA'
                            WHEN S.Confirmada = 1 THEN 'CONFIRMADA'
                            ELSE 'NÃO CONFIRMADA' END AS Situacao_ALP,
                       CASE WHEN S.Contestada = 1 THEN 'Contestada'
                            WHEN S.Tipo = 'Internet' AND S.Web = 'CON' THEN 'Confirmada'
                            WHEN S.Tipo = 'Televenda' AND (S.Confirmada = 1 OR S.Cartao NOT IN ('RPA', 'RPP', 'RPQ'))
                                 THEN 'Confirmada'
                            WHEN S.Tipo = 'Internet' AND S.Web = 'PPN' THEN 'Reprovada'
                            WHEN S.Tipo = 'Televenda' AND S.Confirmada = 0 AND S.Cartao IN ('RPA', 'RPP', 'RPQ')
                                 THEN 'Reprovada'
                            WHEN S.Tipo = 'Internet' AND S.Web = 'NEG' THEN 'Negada'
                            WHEN S.Tipo = 'Internet' AND S.Web IN ('ABA', 'EXP') THEN 'Abandonada'
                            WHEN S.Tipo = 'Internet' AND S.Web = 'CAN' THEN 'Cancelada'
                            ELSE 'Outras' END AS Situacao_Pagamento
                  FROM (SELECT Alp.Id AS ALP_Id, Alp.Numero, Alp.DataRegistro, Alp.HoraRegistro, Alp.Tipo,
                               Alp.Confirmada, Alp.Contestada, Cliente.Nome AS Cliente_Nome,
                               CONCAT(Parceiro.Codigo, ' - ', UPPER(Parceiro.Nome)) AS Parceiro_SeccionamentoResponsavel,
                               CONCAT(UPPER(LocalidadeParceiro.Nome), ' / ', UPPER(UFParceiro.Sigla))
                                   AS Parceiro_LocalidadeResponsavel,
                               UPPER(IFNULL(NULLIF(Alp.Pessoa_Nome_Destino, ''), Passageiro.Nome)) AS Passageiro_Nome,
                               UPPER(Agente.Nome) AS AgenteEmitente_Nome,
                               CONCAT(Emitente.Codigo, ' - ', UPPER(Emitente.Nome)) AS AgenciaEmitente_Nome,
                               CONCAT(Destino.Codigo, ' - ', UPPER(Destino.Nome)) AS AgenciaDestino_Nome,
                               IFNULL(Alp.ValorDespesa, 0) AS ValorDespesa, IFNULL(Alp.ValorDinheiro, 0) AS ValorDinheiro,
                               IFNULL(Valores.Receita, 0) AS TotalPassagem,
                               IFNULL(Valores.Receita, 0) + IFNULL(Alp.ValorDespesa, 0) + IFNULL(Alp.ValorDinheiro, 0)
                                   AS Total,
                               IFNULL(Valores.TemBilhete, 0) AS TemBilhete,
                               EXISTS(SELECT 1 FROM ALPContraPartida WHERE ALPContraPartida.ALP_Id = Alp.Id)
                                   AS TemContraPartida,
                               EXISTS(SELECT 1 FROM ALPDevolucao WHERE ALPDevolucao.ALP_Id = Alp.Id) AS Devolvida,
                               IF(IFNULL(Valores.TemBilhete, 0) = 1, 'EMITIDO', 'PENDENTE') AS BilheteEmitido,
                               Alp.AgenciaVirtualProtocolo,
                               IF(IFNULL(Valores.VendaRetorno, 0) = 1, 'Sim', 'Não') AS VendaRetorno,
                               IFNULL(Linha.IdaVolta, 0) AS LinhaRetorno,
                               (SELECT Web.Situacao FROM AlpTransacaoWeb AS Web WHERE Web.ALP_Id = Alp.Id
                                 ORDER BY Web.Id DESC LIMIT 1) AS Web,
                               (SELECT Cartao.ClearSaleStatus FROM AlpTransacao AS Cartao WHERE Cartao.ALP_Id = Alp.Id
                                 ORDER BY Cartao.Id DESC LIMIT 1) AS Cartao
                          FROM Alp
                          JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
                          JOIN Seccionamento AS Destino ON Destino.Id = Alp.Seccionamento_Id_AgenciaDestino
                          JOIN Pessoa AS Agente ON Agente.Id = Alp.Pessoa_Id_AgenteEmitente
                          LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
                          LEFT JOIN Pessoa AS Passageiro ON Passageiro.Id = Alp.Pessoa_Id_Destino
                          LEFT JOIN PessoaParceiro ON PessoaParceiro.Pessoa_Id = Alp.Pessoa_Id_Cliente
                          LEFT JOIN Seccionamento AS Parceiro ON Parceiro.Id = PessoaParceiro.Seccionamento_Id
                          LEFT JOIN Localidade AS LocalidadeParceiro ON LocalidadeParceiro.Id = Parceiro.Localidade_Id
                          LEFT JOIN UF AS UFParceiro ON UFParceiro.Id = LocalidadeParceiro.UF_Id
                          LEFT JOIN (%1) AS Valores ON Valores.ALP_Id = Alp.Id
                          LEFT JOIN (%2) AS Linha ON Linha.ALP_Id = Alp.Id
                         WHERE %3) AS S) AS V
         WHERE (:Somente_VendaRetorno IS NULL OR V.LinhaRetorno = :Somente_VendaRetorno)
           AND (:Passageiro IS NULL OR V.Passageiro_Nome LIKE :Passageiro ESCAPE '!')
           AND (:Situacao_ALP IS NULL OR V.Situacao_ALP = :Situacao_ALP)
           AND (:Situacao_Pagamento IS NULL OR V.Situacao_Pagamento = :Situacao_Pagamento)
         ORDER BY V.Numero, V.ALP_Id)")
        .arg(SqlValoresAlp(condicao), SqlLinhas(condicao), condicao);
}

// Runs the voucher search and fills Lista with one row per voucher. The columns TotalPassagem and
// BilheteEmitido are read again by TotalizarAtendimentos, so their names and the words 'EMITIDO'
// and 'PENDENTE' have to be kept in step with it.
void CarregarAtendimentos(SqlConnection& Conexao, const TParametrosAtendimentos& P, TKyClientDataSet& Lista)
{
    static const std::vector<TCampoDemonstrativo> campos = {
        {"ALP_Id", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"Numero", ftInteger, 0, "Número", 10},
        {"DataRegistro", ftDate, 0, "Data de venda", 10},
        {"HoraRegistro", ftTime, 0, "Hora de venda", 10},
        {"Cliente_Nome", ftString, 150, "Cliente", 35},
        {"Parceiro_SeccionamentoResponsavel", ftString, 80, "Seccionamento (Parceiro)", 25},
        {"Parceiro_LocalidadeResponsavel", ftString, 80, "Localidade (Parceiro)", 25},
        {"Passageiro_Nome", ftString, 150, "Passageiro", 35},
        {"AgenteEmitente_Nome", ftString, 150, "Agente emitente", 35},
        {"AgenciaEmitente_Nome", ftString, 80, "Agência emitente", 35},
        {"AgenciaDestino_Nome", ftString, 80, "Agência de destino", 35},
        {"ValorDespesa", ftCurrency, 0, "Despesa", 12, "#,##0.00"},
        {"ValorDinheiro", ftCurrency, 0, "Dinheiro", 12, "#,##0.00"},
        {"TotalPassagem", ftCurrency, 0, "Passagens", 12, "#,##0.00"},
        {"Total", ftCurrency, 0, "Total", 12, "#,##0.00"},
        {"TemBilhete", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"TemContraPartida", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"Devolvida", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"Situacao_ALP", ftString, 20, "Situação", 20},
        {"Situacao_Pagamento", ftString, 20, "Situação pagamento", 20},
        {"BilheteEmitido", ftString, 10, "Bilhete emitido", 15},
        {"AgenciaVirtualProtocolo", ftString, 50, "Protocolo", 23},
        {"VendaRetorno", ftString, 3, "Venda com retorno", 12},
    };
    SqlBinds valores;
    // Has to be a statement of its own: it fills valores, and within a single call the order in
    // which arguments are evaluated is not fixed, so the binds might be passed on while still
    // empty.
    const QString sql = SqlAtendimentos(P, valores);
    AbrirDemonstrativo(Conexao, sql, valores, campos, Lista);
    // An empty result is reported as an error, so a caller that gets past this function has at
    // least one row.
    if (Lista.IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
}

// Adds up a list loaded by CarregarAtendimentos. Rows of 100 EMITIDO, 50 PENDENTE and 0 PENDENTE
// give Vendas 3, Emitidas 100, Pendentes 50 and Total 150. The loop moves the dataset's own
// cursor, so the caller's current record is lost and the first one is current afterwards.
TTotaisAtendimentos TotalizarAtendimentos(TKyClientDataSet& Lista)
{
    TTotaisAtendimentos t;
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
        // Counted before the amount is tested, so vouchers without ticket revenue still count as
        // sales.
        ++t.Vendas;
        // Takes the tickets' value alone; the Total column would bring in expenses and cash as
        // well.
        const Currency valor = Lista.FieldByName(QStringLiteral("TotalPassagem")).AsCurrency();
        if (valor <= Currency())
            continue;
        const QString emissao = Lista.FieldByName(QStringLiteral("BilheteEmitido")).AsString();
        if (emissao.compare(QStringLiteral("EMITIDO"), Qt::CaseInsensitive) == 0)
            t.Emitidas += valor;
        else if (emissao.compare(QStringLiteral("PENDENTE"), Qt::CaseInsensitive) == 0)
            t.Pendentes += valor;
    }
    Lista.First();
    // Built from the two parts, so Total always equals Emitidas plus Pendentes, and a row with any
    // other issue text enters neither.
    t.Total = t.Emitidas + t.Pendentes;
    return t;
}

// Finds the client for a typed CPF or CNPJ, with or without punctuation. A text without digits
// means no client filter and returns an empty result without a query. Otherwise the check digits
// are tested first, so a mistyped number gets its own message and never reaches the database. A
// valid number that is not registered raises a different error.
TClienteAtendimento ValidarClienteAtendimento(SqlConnection& Conexao, const QString& Texto)
{
    QString digitos;
    for (const QChar c : Texto)
        if (c.isDigit())
            digitos += c;
    if (digitos.isEmpty())
        return {};
    if (!ValidCPFCNPJ(digitos))
        RaiseErrorFmt(QStringLiteral("Número de CPF ou CNPJ inválido: %s"), {FormatCPFCNPJ(digitos)});
    // The search uses the printed form, so "12345678909" is looked up as "123.456.789-09", the
    // form in which the tables must hold it. The same text goes back to the caller.
    const QString documento = FormatCPFCNPJ(digitos);
    // After ValidCPFCNPJ the length can only be 11 or 14, so anything but 11 is a CNPJ here.
    const QString sql =
        digitos.size() == 11
            ? QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome FROM PessoaFisica JOIN Pessoa ON Pessoa.Id ="
                             " PessoaFisica.Pessoa_Id WHERE PessoaFisica.CPF = :Documento ORDER BY Pessoa.Id LIMIT 1")
            : QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome FROM PessoaJuridica JOIN Pessoa ON Pessoa.Id ="
                             " PessoaJuridica.Pessoa_Id WHERE PessoaJuridica.CNPJ = :Documento ORDER BY Pessoa.Id"
                             " LIMIT 1");
    auto q = KyOpenQuery(Conexao, sql, {{"Documento", documento}});
    // Needed before the fields are read below, since without a row there is no client to return.
    // When several people share the document, the query has already settled on the lowest
    // Pessoa.Id.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Cliente não cadastrado."));
    return {documento, q->FieldByName(QStringLiteral("Id")).AsInteger(),
            q->FieldByName(QStringLiteral("Nome")).AsString()};
}

// Gives the name for a typed Seccionamento code in the same manner as NomeAtendenteAgenciaDigital:
// blank returns an empty text without a query, an unknown code raises an error that quotes it. The
// code is trimmed both for the search and for the message.
QString NomeSeccionamentoAtendimento(SqlConnection& Conexao, const QString& Codigo)
{
    if (Codigo.trimmed().isEmpty())
        return {};
    const Variant nome = KyScalar(Conexao, QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo"),
                                  {{"Codigo", Codigo.trimmed()}});
    if (nome.isNullOrUnassigned())
        RaiseErrorFmt(QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {Codigo.trimmed()});
    return nome.toString();
}
