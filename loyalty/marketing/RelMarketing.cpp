/*
 * Loads the marketing lists about ticket buyers: purchase behaviour, abandoned carts, account
 * confirmations, buyer-data completeness per agency, that agency's tickets, and new registrations.
 * A loader takes the period and filters, binds them to one SQL statement on the caller's
 * connection and fills the caller's Lista according to a column table whose names match the
 * statement's result columns. Purchase behaviour and account confirmations add values worked out
 * here row by row, while the other loaders pass SQL and columns straight to AbrirDemonstrativo.
 * Nothing is kept between calls except the constant column tables, so the loaders don't depend on
 * one another's order.
 */
#include "RelMarketing.h"

#include "Demonstrativos.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>

namespace relMarketing {

// The ticket types the purchase behaviour lists, and those the completeness counts.
const QString STiposComportamento =
    QStringLiteral("'01','02','03','07','10','11','12','13','14','15','18','19','20','21','22','26'");
// This list has every code of the one above plus '16', '17' and '23'. The quotes are part of the
// text because it is pasted as it stands between the parentheses of an IN; it is not bound as a
// parameter.
const QString STiposEstatistica =
    QStringLiteral("'01','02','03','07','10','11','12','13','14','15','16','17','18','19','20','21','22','23','26'");

// The sum of a ticket's discounts, the model and series compared trimmed.
QString SqlDescontos(const char* Passagem)
{
    // Passagem is the alias of the ticket table in the enclosing query, and arg() puts it in at
    // every %1, so one text serves both the listed ticket and the earlier ones. A ticket without
    // discount rows has a NULL sum; IFNULL makes it 0, since a NULL would turn the whole fare
    // calculation around it into NULL and drop the ticket from the average.
    return QStringLiteral("IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem"
                          " WHERE DescontoItem.Empresa = %1.Codigo AND TRIM(DescontoItem.Modelo) = TRIM(%1.Modelo)"
                          " AND TRIM(DescontoItem.Serie) = TRIM(%1.Serie) AND DescontoItem.Bilhete = %1.Bilhete), 0)")
        .arg(QLatin1String(Passagem));
}

} // namespace relMarketing

// The position of a name here is its key: DiasFrequenciaCompras uses it as the index into its
// table of days. Adding, removing or moving a name needs the same change there.
QStringList FrequenciasCompras()
{
    // The spelling, accents and capitals count, because the lookup by name compares the text
    // exactly.
    return {QStringLiteral("Diário"),     QStringLiteral("Semanal"),       QStringLiteral("Bissemanal"),
            QStringLiteral("Quinzenal"),  QStringLiteral("Mensal"),        QStringLiteral("Bimensal"),
            QStringLiteral("Trimestral"), QStringLiteral("Quadrimestral"), QStringLiteral("Semestral"),
            QStringLiteral("Anual"),      QStringLiteral("Quinquenal")};
}

// Turns a frequency name into its length in days by finding its position in FrequenciasCompras.
// "Trimestral" is at index 6 and gives 90; a name that isn't in the list, the empty text included,
// gives 0.
int DiasFrequenciaCompras(const QString& Entrada)
{
    // Eleven lengths for eleven names, in the same order. The last is five years of 365 days,
    // 1825. A name added without a length here would read past the end of the array.
    static const int dias[] = {1, 7, 14, 15, 30, 60, 90, 120, 180, 365, 1825};
    // The search is case-sensitive, so "mensal" is not found although "Mensal" is.
    const qsizetype i = FrequenciasCompras().indexOf(Entrada);
    // indexOf answers -1 when nothing matches, which must not reach the array as an index.
    return i < 0 ? 0 : dias[i];
}

// Gives the Portuguese weekday name of a date, or an empty text for a zero date. It serves the
// computed column Venda_DiaSemana in CarregarComportamentoCompras.
QString DiaDaSemana(const TDateTime& Data)
{
    // The week starts on Monday here to agree with QDate, which numbers Monday 1 and Sunday 7.
    static const char* const dias[] = {"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira",
                                       "Sexta-feira",   "Sábado",      "Domingo"};
    // A zero value means that there is no date, so it must leave before a weekday is worked out
    // for it.
    if (Data.isZero())
        return {};
    // The minus one turns Qt's 1 to 7 into the index 0 to 6: a Wednesday is 3 and reads entry 2,
    // "Quarta-feira". The names hold accented letters, hence the conversion from UTF-8.
    return QString::fromUtf8(dias[Data.toQDate().dayOfWeek() - 1]);
}

// Stops the purchase list before any query when its period is not accepted. The limit handed to
// the check depends on the customer: Cliente_Id 15 passes 0, while Cliente_Id 0 or less, meaning
// no customer chosen, passes 30.
void VerificarPeriodoComportamento(const TParametrosComportamento& P)
{
    // The result is declared inside the condition and tested there, so its message is used only
    // when it reports a failure.
    if (const TFalhaPeriodo f = VerificarPeriodoDemonstrativo(P.DataInicial, P.DataFinal, P.Cliente_Id > 0 ? 0 : 30))
        RaiseError(f.Mensagem);
}

// Builds the purchase query. DataViagem picks the word Viagem or Venda for %4, which names both
// the filtered date column and the forced index, so an index of each name must exist on the ticket
// table. The inner query finds each ticket's sale and the customer's history; the outer one drops
// tickets without a sale and words the recency and payment. The average takes fare, boarding fee,
// insurance and ferry less discounts: 100 + 5 + 2 + 0 - 7 is 100, and with another ticket of 50
// gives 75.00. A NULL customer, line or state switches that filter off.
QString SqlComportamentoCompras(bool DataViagem)
{
    using namespace relMarketing;
    // The sale of a ticket: its BP-e item, else its fiscal-printer item, else the item of its
    // printed form. A payment is cash on the cash plan without instalments, a card otherwise.
    return QStringLiteral(R"(
        SELECT T.*,
               IF(T.DataUltimaViagem IS NULL, '',
                  IF(T.DataUltimaViagem = CURRENT_DATE, 'Hoje',
                     CONCAT(DATEDIFF(CURRENT_DATE, T.DataUltimaViagem), ' dia(s)'))) AS UltimaViagem,
               IF(:CalcularFrequencia = 1, Func_CalcularFrequenciaCompras(T.Cliente_Id, :PrazoCalculoFrequencia),
                  'Sem cálculo de frequencia') AS Frequencia,
               IFNULL((SELECT GROUP_CONCAT(DISTINCT
                                  IF(VendaPlanoAcerto.PlanoAcerto_Id IS NOT NULL AND PlanoAcerto.PlanoPagto_Id = :PlanoDinheiro
                                         AND AcertoTEF.QtdParcela IS NULL, 'Dinheiro',
                                     IF(AcertoTEF.TipoCartao = 0, 'Cartão de débito', 'Cartão de crédito'))
                                  ORDER BY 1 SEPARATOR ' / ')
                         FROM Venda
                         LEFT JOIN VendaPlanoAcerto ON VendaPlanoAcerto.Venda_Id = Venda.Id
                         LEFT JOIN PlanoAcerto ON PlanoAcerto.Id = VendaPlanoAcerto.PlanoAcerto_Id
                         LEFT JOIN PlanoAcertoTEF ON PlanoAcertoTEF.PlanoAcerto_Id = PlanoAcerto.Id
                         LEFT JOIN VendaAcertoTEF ON VendaAcertoTEF.Venda_Id = Venda.Id AND PlanoAcertoTEF.Id IS NULL
                         LEFT JOIN AcertoTEF
                              ON AcertoTEF.Id = IFNULL(PlanoAcertoTEF.AcertoTEF_Id, VendaAcertoTEF.AcertoTEF_Id)
                        WHERE Venda.Id = T.Venda_Id
                          AND (VendaPlanoAcerto.Id IS NOT NULL OR VendaAcertoTEF.Id IS NOT NULL)), 'Dinheiro')
                   AS FormaPagamento
          FROM (SELECT Passagem.Id AS Passagem_Id, Cliente.Id AS Cliente_Id, Cliente.Nome AS Cliente_Nome,
                       ClientePF.CPF AS Cliente_CPF, IFNULL(ClientePF.RG, Passagem.NumDoc) AS Cliente_NumDoc,
                       Passagem.OrgExp AS Passagem_DocOrgaoExpeditor,
                       IFNULL(Cliente.Telefone3, IFNULL(Cliente.Telefone1, Passagem.Fone)) AS Cliente_Fone,
                       (SELECT COUNT(*) FROM RoDaz.MVDQA50Complemento AS Historico FORCE INDEX (IDXPessoa_Id)
                         WHERE Historico.Pessoa_Id = Cliente.Id AND Historico.DataHoraGravacao >= :InicioHistorico)
                           AS QtdCompras,
                       (SELECT MAX(Anterior.Viagem) FROM RoDaz.MVDQA50Complemento AS Historico FORCE INDEX (IDXPessoa_Id)
                          JOIN RoDaz.MVDQA50 AS Anterior ON Anterior.Id = Historico.MVDQA50_Id
                         WHERE Historico.Pessoa_Id = Cliente.Id
                           AND TIMESTAMP(Anterior.Viagem, IFNULL(Anterior.HorPart, '00:00:00')) < NOW())
                           AS DataUltimaViagem,
                       (SELECT ROUND(AVG(IFNULL(Anterior.Tarifa, 0) + IFNULL(Anterior.TaxaEmb, 0)
                                         + IFNULL(Anterior.Seguro, 0) + IFNULL(Anterior.Balsa, 0) - %2), 2)
                          FROM RoDaz.MVDQA50Complemento AS Historico FORCE INDEX (IDXPessoa_Id)
                          JOIN RoDaz.MVDQA50 AS Anterior ON Anterior.Id = Historico.MVDQA50_Id
                         WHERE Historico.Pessoa_Id = Cliente.Id AND Historico.DataHoraGravacao >= :InicioHistorico)
                           AS TicketMedio,
                       Passagem.Codigo AS Empresa, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie,
                       Passagem.Bilhete,
                       CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome) AS Linha_Descricao,
                       CONCAT(Embarque.Codigo, ' - ', Embarque.Nome, ' x ', Desembarque.Codigo, ' - ', Desembarque.Nome)
                           AS Trecho,
                       CONCAT_WS(' | ', Passagem.Codigo, TRIM(Passagem.Modelo), TRIM(Passagem.Serie), Passagem.Bilhete)
                           AS Passagem,
                       CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia_Emitente,
                       CONCAT(Embarque.Codigo, ' - ', Embarque.Nome) AS Embarque,
                       CONCAT(Desembarque.Codigo, ' - ', Desembarque.Nome) AS Desembarque,
                       IF(LocalidadeEmbarque.UF_Id = LocalidadeDesembarque.UF_Id, 'Estadual', 'Federal') AS Linha_Tipo,
                       Linha.Sentido AS Linha_Sentido, Passagem.TipoBilh AS Bilhete_Tipo,
                       Passagem.SitBilh AS Bilhete_Situacao, Passagem.Venda AS Venda_Data, Passagem.Hora AS Venda_Hora,
                       Passagem.Viagem AS Viagem_Data, Passagem.HorPart AS Viagem_Hora,
                       DATEDIFF(Passagem.Viagem, Passagem.Venda) AS Antecedencia,
                       IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmbarque,
                       IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0) AS Adicionais,
                       %3 AS Desconto, Passagem.NomePass AS Passageiro_Nome,
                       COALESCE((SELECT VendaItemBPe.Venda_Id FROM VendaItemBPe
                                  WHERE VendaItemBPe.MVDQA50_Id = Passagem.Id ORDER BY VendaItemBPe.Id LIMIT 1),
                                (SELECT VendaItemECF.Venda_Id FROM VendaItemECF
                                  WHERE VendaItemECF.MVDQA50_Id = Passagem.Id ORDER BY VendaItemECF.Id LIMIT 1),
                                (SELECT VendaItem.Venda_Id
                                   FROM ProdutoIndividual
                                   JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
                                   JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
                                   JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
                                   JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
                                   JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
                                   JOIN VendaItem ON VendaItem.ProdutoIndividual_Id = ProdutoIndividual.Id
                                  WHERE PessoaEmpresa.Codigo = Passagem.Codigo
                                    AND ModeloImpresso.Codigo = TRIM(Passagem.Modelo)
                                    AND SerieImpresso.Codigo = TRIM(Passagem.Serie)
                                    AND Passagem.Bilhete REGEXP '^[0-9]+$'
                                    AND ProdutoIndividual.Numero = CAST(Passagem.Bilhete AS UNSIGNED)
                                  ORDER BY VendaItem.Id LIMIT 1)) AS Venda_Id
                  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (%4)
                  JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
                  JOIN Pessoa AS Cliente ON Cliente.Id = Complemento.Pessoa_Id
                  LEFT JOIN PessoaFisica AS ClientePF ON ClientePF.Pessoa_Id = Cliente.Id
                  LEFT JOIN Linha ON Linha.Codigo = Passagem.CodLin
                  LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
                  LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
                  LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
                  LEFT JOIN Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = Embarque.Localidade_Id
                  LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
                  LEFT JOIN Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = Desembarque.Localidade_Id
                  LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
                 WHERE Passagem.%4 BETWEEN :DataInicial AND :DataFinal
                   AND Passagem.TipoBilh IN (%1) AND Passagem.SitBilh = 'N'
                   AND TRIM(Passagem.Modelo) NOT IN ('RESERVA', 'CORTESIA', 'CONEXAO')
                   AND (:Cliente_Id IS NULL OR Cliente.Id = :Cliente_Id)
                   AND (:Linha_Codigo IS NULL OR Passagem.CodLin = :Linha_Codigo)
                   AND (:UF_Sigla IS NULL OR EXISTS (
                           SELECT 1 FROM PessoaEndereco
                             JOIN Localidade AS LocalidadeCliente ON LocalidadeCliente.Id = PessoaEndereco.Localidade_Id
                             JOIN UF AS UFCliente ON UFCliente.Id = LocalidadeCliente.UF_Id
                            WHERE PessoaEndereco.Pessoa_Id = Cliente.Id AND PessoaEndereco.Tipo = 'Residencial'
                              AND UFCliente.Sigla = :UF_Sigla))) AS T
         WHERE T.Venda_Id IS NOT NULL
         ORDER BY T.Passagem_Id)")
        .arg(STiposComportamento, SqlDescontos("Anterior"), SqlDescontos("Passagem"),
             DataViagem ? QStringLiteral("Viagem") : QStringLiteral("Venda"));
}

// Checks the period, runs the purchase query and copies its rows into Lista, adding the weekday of
// the sale. A customer of 0 or less is bound as NULL, which the query reads as no filter. The
// start of the history and the cash plan are looked up on the same connection while the parameters
// are built, so before the main query opens.
void CarregarComportamentoCompras(SqlConnection& Conexao, const TParametrosComportamento& P, TKyClientDataSet& Lista)
{
    // This comes first because the query reads history for every ticket found, and a refused
    // period should cost no database work and leave Lista untouched.
    VerificarPeriodoComportamento(P);
    // Venda_DiaSemana is the one name here that the SQL doesn't return; it is filled by the
    // callback below. A second computed column would need that callback to look at the name it
    // receives, which it now ignores. Empresa, Modelo, Serie and Bilhete are marked coOculto, and
    // the column Passagem carries the same four joined by ' | '.
    static const std::vector<TCampoDemonstrativo> campos = {
        {"Cliente_Id", ftInteger, 0, "Código", 10},
        {"Cliente_Nome", ftString, 150, "Cliente", 55},
        {"Cliente_CPF", ftString, 20, "CPF", 16},
        {"Cliente_NumDoc", ftString, 30, "Documento", 20},
        {"Passagem_DocOrgaoExpeditor", ftString, 20, "Org. Expeditor", 15},
        {"Cliente_Fone", ftString, 30, "Contato", 15},
        {"QtdCompras", ftInteger, 0, "Passagens compradas", 18},
        {"DataUltimaViagem", ftDate, 0, "Data última viagem", 17},
        {"UltimaViagem", ftString, 20, "Recência (Última viagem)", 25},
        {"TicketMedio", ftCurrency, 0, "Ticket médio", 15, "#,##0.00"},
        {"Frequencia", ftString, 100},
        {"Empresa", ftString, 5, nullptr, 0, nullptr, coOculto},
        {"Modelo", ftString, 10, nullptr, 0, nullptr, coOculto},
        {"Serie", ftString, 5, nullptr, 0, nullptr, coOculto},
        {"Bilhete", ftString, 10, nullptr, 0, nullptr, coOculto},
        {"Linha_Descricao", ftString, 120, "Descrição da linha", 55},
        {"Trecho", ftString, 160},
        {"Passagem", ftString, 40},
        {"Agencia_Emitente", ftString, 80, "Agência emitente", 30},
        {"Embarque", ftString, 80},
        {"Desembarque", ftString, 80},
        {"Linha_Tipo", ftString, 10, "Tipo da linha", 20},
        {"Linha_Sentido", ftString, 20, "Sentido", 12},
        {"Bilhete_Tipo", ftString, 2, "Tipo bilhete", 17},
        {"Bilhete_Situacao", ftString, 1, "Situação", 25},
        {"Venda_Data", ftDate, 0, "Venda/Data", 15},
        {"Venda_Hora", ftTime, 0, "Venda/Hora", 15},
        {"Viagem_Data", ftDate, 0, "Viagem/Data", 15},
        {"Viagem_Hora", ftTime, 0, "Viagem/Hora", 15},
        {"Antecedencia", ftInteger, 0, "Antecedência (dias)", 16},
        {"Venda_DiaSemana", ftString, 20, "Dia da semana", 18},
        {"Tarifa", ftCurrency, 0, "Tarifa", 15, "#,##0.00"},
        {"TaxaEmbarque", ftCurrency, 0, "Tx. embarque", 11, "#,##0.00"},
        {"Adicionais", ftCurrency, 0, nullptr, 0, "#,##0.00"},
        {"Desconto", ftCurrency, 0, nullptr, 0, "#,##0.00"},
        {"Passageiro_Nome", ftString, 100, "Passageiro", 55},
        {"FormaPagamento", ftString, 100, "Forma de pagamento", 40},
    };
    // The weekday is named here rather than by the server, whose names follow the session's
    // language: the shared connection's setting stays as every later statement expects it.
    auto q = KyOpenQuery(Conexao, SqlComportamentoCompras(P.DataViagem),
                         {{"DataInicial", DataOuNulo(P.DataInicial), ftDate},
                          {"DataFinal", DataOuNulo(P.DataFinal), ftDate},
                          {"Cliente_Id", P.Cliente_Id > 0 ? Variant(P.Cliente_Id) : Variant::null(), ftInteger},
                          {"Linha_Codigo", TextoOuNulo(P.Linha_Codigo), ftString},
                          {"UF_Sigla", TextoOuNulo(P.UF_Sigla), ftString},
                          {"CalcularFrequencia", P.CalcularFrequencia ? 1 : 0},
                          {"PrazoCalculoFrequencia", P.PrazoCalculoFrequencia},
                          {"InicioHistorico", Variant(InicioHistoricoCompras(Conexao)), ftDate},
                          {"PlanoDinheiro", PlanoPagamentoDinheiro(Conexao)}});
    // Held as a reference to the query's field, not as a copy of its value, so a read gives the
    // date of the row the query stands on at that moment. The query must therefore outlive the
    // callback, as it does within this method.
    const Field& venda = q->FieldByName(QStringLiteral("Venda_Data"));
    // A missing sale date gives a null weekday. The test is on the field itself, before AsDateTime
    // is asked for a value that isn't there.
    PreencherDemonstrativo(*q, campos, Lista, [&venda](const char*) {
        return venda.IsNull() ? Variant::null() : Variant(DiaDaSemana(venda.AsDateTime()));
    });
    // Without the calculation the SQL puts the same fixed text in every row, so the column is
    // hidden. It has to follow the filling, when Lista has its fields.
    Lista.FieldByName(QStringLiteral("Frequencia")).setVisible(P.CalcularFrequencia);
    // Leaves the cursor on the first row for whoever shows the list.
    Lista.First();
}

// Finds the name for a customer code typed as a filter. The person must also be flagged eCliente =
// 1, a condition that the purchase query itself doesn't apply.
QString NomeClienteComportamento(SqlConnection& Conexao, int Cliente_Id)
{
    // The code is bound as a parameter, so it never becomes part of the SQL text.
    return KyScalar(Conexao, QStringLiteral("SELECT Nome FROM Pessoa WHERE Id = :Id AND eCliente = 1"),
                    {{"Id", Cliente_Id}})
        .toString();
}

// Looks up a state's name by its abbreviation. A blank abbreviation answers with an empty text and
// does not go to the database.
QString NomeUF(SqlConnection& Conexao, const QString& Sigla)
{
    // Trimmed for the test as well as for the search below, so that spaces alone count as no
    // state.
    if (Sigla.trimmed().isEmpty())
        return {};
    return KyScalar(Conexao, QStringLiteral("SELECT Nome FROM UF WHERE Sigla = :Sigla"), {{"Sigla", Sigla.trimmed()}})
        .toString();
}

// Lists the carts with one row for each customer and e-mail key. The final date is included whole:
// a period ending on 31 January takes what was recorded before midnight of 1 February. The send
// count is 1 while the group's highest SegundoEnvio is 0 and otherwise 2, and a single seat with
// an ALP_ID is enough to show the cart as recovered.
void CarregarCarrinhosAbandonados(SqlConnection& Conexao, const TDateTime& DataInicial, const TDateTime& DataFinal,
                                  TKyClientDataSet& Lista)
{
    // The names must match the aliases of the outer SELECT below. In the time mask nn stands for
    // the minutes, in the Delphi manner.
    static const std::vector<TCampoDemonstrativo> campos = {
        {"Pessoa_EmailWeb", ftString, 100, "E-mail", 35},
        {"Linha_Descricao", ftString, 70, "Linha", 70},
        {"Horario_HoraSaida", ftTime, 0, "Horário", 8, "hh:nn"},
        {"Embarque_Descricao", ftString, 70, "Embarque", 35},
        {"Embarque_Localidade", ftString, 70, "Embarque localidade", 35},
        {"Desembarque_Descricao", ftString, 70, "Desembarque", 35},
        {"Desembarque_Localidade", ftString, 70, "Desembarque localidade", 35},
        {"ValorTotal", ftCurrency, 0, "Valor total", 12, "#,##0.00"},
        {"QuantidadePoltronas", ftInteger, 0, "Qtd. Poltronas", 12},
        {"EmailQuantidadeEnvio", ftInteger, 0, "Qtd. Envio", 12},
        {"EmailDataEnvio", ftDate, 0, "Data do envio", 12},
        {"CarrinhoRecuperado", ftString, 10, "Recuperado?", 12},
        {"CarrinhoRecuperadoQtd", ftInteger, 0, "Qtd. Recuperado", 15},
    };
    // One row per customer and e-mail key of the seats whose trip and stops are known, its trip
    // and stops those of its first seat.
    const QString juncoes = QStringLiteral(R"(
          JOIN Pessoa ON Pessoa.Id = Carrinho.Pessoa_Id
          JOIN Viagem ON Viagem.Id = Carrinho.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Seccionamento AS Embarque ON Embarque.Codigo = Carrinho.Embarque
          JOIN Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = Embarque.Localidade_Id
          JOIN UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id
          JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Carrinho.Desembarque
          JOIN Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = Desembarque.Localidade_Id
          JOIN UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id)");
    // The same joins go in at both %1, in the grouping and around it, which works because both
    // levels call the cart table Carrinho. Being inner joins, they remove incomplete seats before
    // the group is formed, so the first seat chosen is sure to be found again outside. With seats
    // 10, 11 and 12 worth 50, 50 and 60, and no trip for 10, the row has 2 seats, a total of 110
    // and the trip of seat 11.
    AbrirDemonstrativo(Conexao,
                       QStringLiteral(R"(
        SELECT LOWER(Pessoa.eMailWeb) AS Pessoa_EmailWeb,
               CONCAT(Linha.Codigo, ' - ', IFNULL(Func_LinhaDescricao(Linha.Codigo), '')) AS Linha_Descricao,
               Horario.HoraSaida AS Horario_HoraSaida,
               CONCAT(Embarque.Codigo, ' - ', Embarque.Nome) AS Embarque_Descricao,
               CONCAT(UPPER(LocalidadeEmbarque.Nome), ' / ', UFEmbarque.Sigla) AS Embarque_Localidade,
               CONCAT(Desembarque.Codigo, ' - ', Desembarque.Nome) AS Desembarque_Descricao,
               CONCAT(UPPER(LocalidadeDesembarque.Nome), ' / ', UFDesembarque.Sigla) AS Desembarque_Localidade,
               Grupo.ValorTotal, Grupo.QuantidadePoltronas, IF(Grupo.SegundoEnvio = 0, 1, 2) AS EmailQuantidadeEnvio,
               DATE(Grupo.Gravacao) AS EmailDataEnvio, IF(Grupo.ALP_ID IS NULL, 'NÃO', 'SIM') AS CarrinhoRecuperado,
               IF(Grupo.ALP_ID IS NULL, 0, 1) AS CarrinhoRecuperadoQtd
          FROM (SELECT MIN(Carrinho.Id) AS Primeiro_Id, SUM(Carrinho.Valor) AS ValorTotal,
                       COUNT(*) AS QuantidadePoltronas, MAX(Carrinho.SegundoEnvio) AS SegundoEnvio,
                       MIN(Carrinho.DataHoraGravacao) AS Gravacao, MAX(Carrinho.ALP_ID) AS ALP_ID
                  FROM CarrinhoAbandonado AS Carrinho %1
                 WHERE Carrinho.DataHoraGravacao >= :DataGravacao_Inicial
                   AND Carrinho.DataHoraGravacao < DATE_ADD(:DataGravacao_Final, INTERVAL 1 DAY)
                 GROUP BY Carrinho.Pessoa_Id, Carrinho.ChaveEmail) AS Grupo
          JOIN CarrinhoAbandonado AS Carrinho ON Carrinho.Id = Grupo.Primeiro_Id %1
         ORDER BY Grupo.Gravacao, Grupo.Primeiro_Id)")
                           .arg(juncoes),
                       {{"DataGravacao_Inicial", DataOuNulo(DataInicial), ftDate},
                        {"DataGravacao_Final", DataOuNulo(DataFinal), ftDate}},
                       campos, Lista);
    // Having no carts is raised as an error here, whereas the agency statistics and the new
    // registrations report an empty result through RaiseInfo.
    if (Lista.IsEmpty())
        RaiseError(QStringLiteral("A consulta não retornou dados."));
}

// Takes the name and the promotional code out of the stored sign-up text. It doesn't fail on bad
// input: text that can't be parsed, or that holds something other than an object, gives an empty
// result.
TDadosCadastroJson LerCadastroJson(const QString& Json)
{
    // fromJson returns a null document for malformed or empty text, and a null document is not an
    // object, so the next test covers both cases.
    const QJsonDocument d = QJsonDocument::fromJson(Json.toUtf8());
    if (!d.isObject())
        return {};
    const QJsonObject o = d.object();
    // The values go in by position, so their order must follow the fields of TDadosCadastroJson,
    // Nome and then PromoCode. A missing key or a value that isn't text, such as the number 123,
    // becomes an empty string.
    return {o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("origin_promo_code")).toString()};
}

// Lists the confirmation e-mails with at least two attempts and tells whether a person now has
// that address. The rows are assembled in memory because the name and the code may come from
// either the person or the JSON. The join is by e-mail address, so two people sharing one address
// would give two rows for the same e-mail.
void CarregarConfirmacoesConta(SqlConnection& Conexao, const TDateTime& DataInicial, const TDateTime& DataFinal,
                               TKyClientDataSet& Lista)
{
    // The order matters as well as the names: the rows built below are plain lists of values,
    // matched to these columns by position.
    static const std::vector<TKyCampoMemoria> campos = {
        {"Id", ftInteger, 0, "Id", 10},
        {"Email", ftString, 150, "Email", 40},
        {"Pessoa_Id", ftInteger, 0, "Pessoa Id", 12},
        {"Nome", ftString, 150, "Nome", 30},
        {"DataHoraEnvioEmail", ftDateTime, 0, "Data Hora Envio", 20},
        {"Confirmou", ftInteger, 0, "Cadastrado confirmado", 20},
        {"DataHoraRegistro", ftDateTime, 0, "Data hora cadastro", 20},
        {"PromoCodeOrigem", ftString, 50, "Código promocional de origem", 30},
    };
    // Both tables have a DataHoraRegistro. The one of the e-mail is renamed DataHoraEnvioEmail,
    // and the person's keeps its name and is NULL when nobody has registered. The final day is
    // included whole by comparing with the day after it.
    auto q =
        KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Envio.Id, Envio.Email, Pessoa.Id AS Pessoa_Id, Pessoa.Nome, Envio.DataHoraRegistro AS DataHoraEnvioEmail,
               IF(Pessoa.Id IS NULL, 0, 1) AS Confirmou, Pessoa.DataHoraRegistro,
               PessoaFidelidade.PromoCodeOrigem, Envio.RedisJsonData
          FROM TransacaoFidelidadeEmail AS Envio
          LEFT JOIN Pessoa ON Pessoa.eMailWeb = Envio.Email
          LEFT JOIN PessoaFidelidade ON PessoaFidelidade.Pessoa_Id = Pessoa.Id
         WHERE Envio.Tentativas >= 2
           AND Envio.DataHoraRegistro >= :pDataInicial
           AND Envio.DataHoraRegistro < DATE_ADD(:pDataFinal, INTERVAL 1 DAY))"),
                    {{"pDataInicial", DataOuNulo(DataInicial), ftDate}, {"pDataFinal", DataOuNulo(DataFinal), ftDate}});
    // Without a person the name and the code come from the sign-up data, read as JSON.
    std::vector<std::vector<Variant>> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        // Shortens the field lookups of the current row. It returns a reference into the query, so
        // what it gives must be read before Next moves on.
        const auto campo = [&](const char* nome) -> const Field& { return q->FieldByName(QLatin1String(nome)); };
        // Parsed for every row, even when there is a person, because the person's promotional code
        // may still be missing.
        const TDadosCadastroJson json = LerCadastroJson(campo("RedisJsonData").AsString());
        // The person's key decides this, not the name, since only a row without a match in the
        // left join has a NULL key.
        const bool pessoa = !campo("Pessoa_Id").IsNull();
        // The code kept with the person wins; a NULL or empty one falls back to the JSON. So a row
        // can show the name of the person and the code of the sign-up data, unlike the name, which
        // depends on the person alone.
        const QString promo = campo("PromoCodeOrigem").IsNull() || campo("PromoCodeOrigem").AsString().isEmpty()
                                  ? json.PromoCode
                                  : campo("PromoCodeOrigem").AsString();
        // Eight values in the order of the eight columns above; a new column needs its value at
        // the same place. A name from the JSON is put in capitals, "Ana" becoming "ANA", while a
        // person's name is shown as stored. Missing keys and dates stay null instead of turning
        // into 0 or a zero date.
        linhas.push_back(
            {Variant(campo("Id").AsInteger()), Variant(campo("Email").AsString()),
             pessoa ? Variant(campo("Pessoa_Id").AsInteger()) : Variant::null(),
             Variant(pessoa ? campo("Nome").AsString() : json.Nome.toUpper()),
             Variant(campo("DataHoraEnvioEmail").AsDateTime()), Variant(campo("Confirmou").AsInteger()),
             campo("DataHoraRegistro").IsNull() ? Variant::null() : Variant(campo("DataHoraRegistro").AsDateTime()),
             Variant(promo)});
    }
    // Closes whatever the list held from an earlier load before its columns and rows are created
    // anew.
    Lista.Close();
    // The rows are moved, not copied, so linhas must not be used after this.
    Lista.Criar(campos, std::move(linhas));
    // By now the old content is gone, so a caller that catches this error has a list with the
    // columns but no rows.
    if (Lista.IsEmpty())
        RaiseError(QStringLiteral("A consulta não retornou dados."));
    Lista.First();
}

// Counts, for each agency, how many tickets came with the buyer's data. The inner query gives each
// ticket flags of 0 or 1 and the outer one adds them up: 6 of 8 tickets with a CPF give 75.00 and
// 25.00 percent. The left joins keep tickets without a buyer in the total, with the buyer's flags
// at 0. A missing date opens that end of the period, and a missing agency or state drops the
// filter; with a state given, agencies without a known locality fall out.
void CarregarEstatisticaPassageiro(SqlConnection& Conexao, const TParametrosEstatistica& P, TKyClientDataSet& Lista)
{
    using namespace relMarketing;
    // The two percentages share the caption "%", so each has to stay right after the count it
    // belongs to. The hidden id is the highest in the group, because the grouping is by the
    // agency's text and not by its id.
    static const std::vector<TCampoDemonstrativo> campos = {
        {"AgenciaEmitenteId", ftInteger, 0, nullptr, 0, nullptr, coOculto},
        {"AgenciaEmitente", ftString, 80, "Agência emitente", 40},
        {"TotalBilhetes_Quant", ftInteger, 0, "Quant. total vendido", 21},
        {"InformaramCPF_Quant", ftInteger, 0, "CPF informado", 13},
        {"InformaramCPF_Percent", ftFloat, 0, "%", 7},
        {"NaoInformaramCPF_Quant", ftInteger, 0, "CPF não informado", 18},
        {"NaoInformaramCPF_Percent", ftFloat, 0, "%", 7},
        {"InformaramEmail_Quant", ftInteger, 0, "E-mail", 7},
        {"InformaramTelefone_Quant", ftInteger, 0, "Telefone", 9},
        {"CPFTelefone_Quant", ftInteger, 0, "CPF e telefone", 15},
        {"CPFeEmail_Quant", ftInteger, 0, "CPF e e-mail", 13},
        {"EmailTelefone_Quant", ftInteger, 0, "E-mail e telefone", 17},
        {"CPFTelefoneEmail_Quant", ftInteger, 0, "CPF, telefone e e-mail", 20},
    };
    // The agency's state is its locality's (the sections have no city of their own). An empty CPF
    // text is a CPF given; a phone counts from the ticket or the buyer, but only the buyer's in
    // the combinations.
    AbrirDemonstrativo(Conexao,
                       QStringLiteral(R"(
        SELECT MAX(B.AgenciaId) AS AgenciaEmitenteId, B.AgenciaEmitente, COUNT(*) AS TotalBilhetes_Quant,
               SUM(B.CPF) AS InformaramCPF_Quant, ROUND(SUM(B.CPF) * 100 / COUNT(*), 2) AS InformaramCPF_Percent,
               SUM(1 - B.CPF) AS NaoInformaramCPF_Quant,
               ROUND(SUM(1 - B.CPF) * 100 / COUNT(*), 2) AS NaoInformaramCPF_Percent,
               SUM(B.Email) AS InformaramEmail_Quant, SUM(B.FoneBilhete OR B.FoneComprador) AS InformaramTelefone_Quant,
               SUM(B.CPF AND B.FoneComprador) AS CPFTelefone_Quant, SUM(B.CPF AND B.Email) AS CPFeEmail_Quant,
               SUM(B.Email AND B.FoneComprador) AS EmailTelefone_Quant,
               SUM(B.CPF AND B.FoneComprador AND B.Email) AS CPFTelefoneEmail_Quant
          FROM (SELECT Agencia.Id AS AgenciaId, CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS AgenciaEmitente,
                       IF(CompradorPF.CPF IS NOT NULL, 1, 0) AS CPF,
                       IF(IFNULL(Comprador.eMailWeb, '') <> '', 1, 0) AS Email,
                       IF(IFNULL(Passagem.Fone, '') <> '', 1, 0) AS FoneBilhete,
                       IF(IFNULL(Comprador.Telefone3, '') <> '' OR IFNULL(Comprador.Telefone1, '') <> '', 1, 0)
                           AS FoneComprador
                  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
                  LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
                  LEFT JOIN Pessoa AS Comprador ON Comprador.Id = Complemento.Pessoa_Id
                  LEFT JOIN PessoaFisica AS CompradorPF ON CompradorPF.Pessoa_Id = Comprador.Id
                  LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
                  LEFT JOIN Localidade AS LocalidadeAgencia ON LocalidadeAgencia.Id = Agencia.Localidade_Id
                  LEFT JOIN UF AS UFAgencia ON UFAgencia.Id = LocalidadeAgencia.UF_Id
                 WHERE Passagem.Venda BETWEEN IFNULL(:DataInicial, '1000-01-01') AND IFNULL(:DataFinal, '9999-12-31')
                   AND Passagem.SitBilh = 'N' AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO')
                   AND Passagem.TipoBilh IN (%1)
                   AND (:Agencia IS NULL OR Passagem.CodAgExt = :Agencia)
                   AND (:UF IS NULL OR UFAgencia.Sigla = :UF)) AS B
         GROUP BY B.AgenciaEmitente
         ORDER BY InformaramCPF_Percent DESC, B.AgenciaEmitente)")
                           .arg(STiposEstatistica),
                       {{"DataInicial", DataOuNulo(P.DataInicial), ftDate},
                        {"DataFinal", DataOuNulo(P.DataFinal), ftDate},
                        {"Agencia", TextoOuNulo(P.Agencia_Codigo), ftString},
                        {"UF", TextoOuNulo(P.UF_Sigla), ftString}},
                       campos, Lista);
    // Lista has already been loaded when this is tested, so the message comes on top of an empty
    // result.
    if (Lista.IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));
}

// Lists the single tickets of one agency, with the same ticket types as the statistics. Both dates
// and the agency are needed here, since a NULL in BETWEEN or = matches no row; the state in P is
// not used. The model RESERVA is left out as well, which the statistics don't do, so the rows can
// be fewer than the total counted there. An empty result raises no message.
void CarregarPassagensAgencia(SqlConnection& Conexao, const TParametrosEstatistica& P, TKyClientDataSet& Lista)
{
    using namespace relMarketing;
    // Empresa, Modelo, Serie and Bilhete together identify the ticket, and the SQL trims all four
    // for display.
    static const std::vector<TCampoDemonstrativo> campos = {
        {"AgenciaEmitente", ftString, 80, "Agência emitente", 40},
        {"Empresa", ftString, 5, "Empresa", 8},
        {"Modelo", ftString, 10, "Modelo", 10},
        {"Serie", ftString, 5, "Série", 6},
        {"Bilhete", ftString, 10, "Bilhete", 12},
        {"CodCliente", ftInteger, 0, "Cód. cliente", 12},
        {"Nome", ftString, 150, "Nome", 50},
        {"Email", ftString, 150, "E-mail", 30},
        {"Telefone", ftString, 30},
        {"CPF", ftString, 20},
    };
    // The telephone is the first that isn't empty: the ticket's own, then the buyer's Telefone3,
    // then Telefone1, and otherwise an empty text. NULLIF is needed because COALESCE skips only
    // NULL and would stop at an empty string. Tickets without a buyer stay in the list, with the
    // customer columns null.
    AbrirDemonstrativo(Conexao,
                       QStringLiteral(R"(
        SELECT CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS AgenciaEmitente, TRIM(Passagem.Codigo) AS Empresa,
               TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie, TRIM(Passagem.Bilhete) AS Bilhete,
               Comprador.Id AS CodCliente, Comprador.Nome, Comprador.eMailWeb AS Email,
               COALESCE(NULLIF(Passagem.Fone, ''), NULLIF(Comprador.Telefone3, ''), NULLIF(Comprador.Telefone1, ''), '')
                   AS Telefone,
               CompradorPF.CPF
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
          LEFT JOIN Pessoa AS Comprador ON Comprador.Id = Complemento.Pessoa_Id
          LEFT JOIN PessoaFisica AS CompradorPF ON CompradorPF.Pessoa_Id = Comprador.Id
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
         WHERE Passagem.Venda BETWEEN :DataInicial AND :DataFinal
           AND Passagem.CodAgExt = :Agencia AND Passagem.SitBilh = 'N'
           AND TRIM(Passagem.Modelo) NOT IN ('RESERVA', 'CORTESIA', 'CONEXAO') AND Passagem.TipoBilh IN (%1)
         ORDER BY Passagem.Venda, Passagem.Id)")
                           .arg(STiposEstatistica),
                       {{"DataInicial", DataOuNulo(P.DataInicial), ftDate},
                        {"DataFinal", DataOuNulo(P.DataFinal), ftDate},
                        {"Agencia", TextoOuNulo(P.Agencia_Codigo), ftString}},
                       campos, Lista);
}

// Lists the people whose situation was recorded in the period by a user of the chosen agency; the
// agency is that of the user, not of any ticket. The situations are joined newest first, the
// higher id winning on the same date, and the first piece is kept: one of 3 March and one of 10
// March give the Tipo and the date of the 10th. Both dates and the agency must be given, or
// nothing matches.
void CarregarNovosCadastros(SqlConnection& Conexao, const TParametrosEstatistica& P, TKyClientDataSet& Lista)
{
    // Tipo is the situation's text, cut at the first line break of the joined list, so a situation
    // that itself contained a line break would show only its first line. Telefone prefers
    // Telefone1 to Telefone3, the reverse of the ticket list.
    static const std::vector<TCampoDemonstrativo> campos = {
        {"CodCliente", ftInteger, 0, "Cód. cliente", 12},
        {"Nome", ftString, 150, "Nome", 50},
        {"CPF", ftString, 20},
        {"Telefone", ftString, 30},
        {"Email", ftString, 150, "E-mail", 30},
        {"Tipo", ftString, 30, "Tipo", 15},
        {"DataCadastro", ftDate, 0, "Data cadastro", 14},
    };
    // One row per person: the newest of its situations in the period.
    AbrirDemonstrativo(Conexao, QStringLiteral(R"(
        SELECT Pessoa.Id AS CodCliente, MAX(Pessoa.Nome) AS Nome, MAX(PessoaFisica.CPF) AS CPF,
               MAX(COALESCE(NULLIF(Pessoa.Telefone1, ''), NULLIF(Pessoa.Telefone3, ''))) AS Telefone,
               MAX(Pessoa.eMailWeb) AS Email,
               SUBSTRING_INDEX(GROUP_CONCAT(Situacao.Situacao ORDER BY Situacao.DataSituacao DESC, Situacao.Id DESC
                                            SEPARATOR '\n'), '\n', 1) AS Tipo,
               MAX(Situacao.DataSituacao) AS DataCadastro
          FROM PessoaSituacao AS Situacao
          JOIN Usuarios ON Usuarios.IdUser = Situacao.Usuario_Id
          JOIN Seccionamento AS Agencia ON Agencia.Id = Usuarios.Seccionamento_Id
          JOIN Pessoa ON Pessoa.Id = Situacao.Pessoa_Id
          JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
         WHERE Situacao.DataSituacao BETWEEN :DataInicial AND :DataFinal AND Agencia.Codigo = :Agencia
         GROUP BY Pessoa.Id
         ORDER BY DataCadastro DESC, Pessoa.Id)"),
                       {{"DataInicial", DataOuNulo(P.DataInicial), ftDate},
                        {"DataFinal", DataOuNulo(P.DataFinal), ftDate},
                        {"Agencia", TextoOuNulo(P.Agencia_Codigo), ftString}},
                       campos, Lista);
    // Reached also when a date or the agency was left out, as the query then finds no rows.
    if (Lista.IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));
}
