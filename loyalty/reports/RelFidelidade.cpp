/*
 * Loads the two loyalty reports into a list in memory and checks the customer typed for one of
 * them. Both loaders take the same path: a fixed table of columns, a statement opened with its
 * values bound, Preencher to copy the rows, Formatar for the money columns, then the test for an
 * empty result. The column table ties statement and list together by name, so an alias changed in
 * the SQL has to change there too, and in the grids that use it.
 */
#include "RelFidelidade.h"

#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyValidation.h"
#include "SqlConnection.h"

#include <vector>

namespace relFidelidade {

// The rows of the query into the list, each column by the field of the same name (texts cut to
// their size), the list recreated with these fields.
void Preencher(TKyZReadOnlyQuery& q, const std::vector<TKyCampoMemoria>& Campos, TKyClientDataSet& Lista)
{
    // Looked up once, in the order of Campos, so that origem[i], Campos[i] and the i-th value of a
    // row are the same column. The pointers belong to the fields of q, which has to stay open
    // until the loop ends.
    std::vector<const Field*> origem;
    for (const TKyCampoMemoria& m : Campos)
        origem.push_back(&q.FieldByName(QLatin1String(m.Nome)));
    std::vector<std::vector<Variant>> linhas;
    linhas.reserve(std::size_t(q.RecordCount()));
    for (q.First(); !q.Eof(); q.Next()) {
        std::vector<Variant> l;
        l.reserve(Campos.size());
        for (std::size_t i = 0; i < Campos.size(); ++i) {
            const Field& f = *origem[i];
            // Null is tested first and stays null, so an unknown value does not become an empty
            // text or a zero. After that the type of the list's column decides the conversion,
            // whatever type the query gave. The last branch takes the remaining types as a date
            // and time, so a column of a new type needs a branch of its own. A text of 60
            // characters in a column of size 50 keeps its first 50.
            if (f.IsNull())
                l.push_back(Variant::null());
            else if (Campos[i].Tipo == ftString)
                l.push_back(Variant(f.AsString().left(Campos[i].Tamanho)));
            else if (Campos[i].Tipo == ftCurrency)
                l.push_back(Variant(f.AsCurrency()));
            else if (Campos[i].Tipo == ftInteger)
                l.push_back(Variant(f.AsInteger()));
            else
                l.push_back(Variant(f.AsDateTime()));
        }
        linhas.push_back(std::move(l));
    }
    // The old content is dropped only here, with the new rows complete: an error while reading
    // leaves the list as it was. The rows are moved into the list, so linhas is spent afterwards.
    Lista.Close();
    Lista.Criar(Campos, std::move(linhas));
}

// Has to run after Preencher, because the format is set on the fields of the list just recreated;
// each name must be one of its columns.
void Formatar(TKyClientDataSet& Lista, std::initializer_list<const char*> Dinheiro)
{
    for (const char* m : Dinheiro)
        Lista.FieldByName(QLatin1String(m)).setDisplayFormat(QStringLiteral("#,##0.00"));
}

} // namespace relFidelidade

// An inner select gathers the amounts of each ticket and the outer one turns them into a status
// and a share. With a points value of 50.00 and a voucher total of 200.00, a ticket of 80.00 takes
// 80 x 50 / 200 = 20.00 and one of 120.00 takes 30.00. A voucher total of zero makes the division
// NULL in MySQL, which IFNULL turns into 0. A ticket with SitBilh 'D' is 'Devolvida' if it has a
// return whose type is not 9, a null type included, and 'Remarcada' otherwise.
void CarregarPontosFidelidade(SqlConnection& Conexao, const TParametrosPontosFidelidade& P, TKyClientDataSet& Resultado)
{
    // Each name is an alias of the statement below, but the order is the list's own:
    // SituacaoPassagem is last but one in the SELECT and eleventh here.
    static const std::vector<TKyCampoMemoria> campos = {
        {"Id", ftInteger, 0, "Ident.", 10},
        {"DataHoraRegistro", ftDateTime, 0, "Data hora registro", 20},
        {"AgenciaEmitente", ftString, 50, "Agência emitente", 35},
        {"Cliente", ftString, 50, "Cliente", 35},
        {"Cliente_Doc", ftString, 20, "Cliente Doc", 20},
        {"Empresa", ftString, 5, "Empresa", 10},
        {"Modelo", ftString, 10, "Modelo", 10},
        {"Serie", ftString, 5, "Série", 7},
        {"Bilhete", ftString, 10, "Bilhete", 12},
        {"Itinerario", ftString, 50, "Itinerátio", 40},
        {"SituacaoPassagem", ftString, 10, "Status", 12},
        {"TotalPassagem", ftCurrency, 0, "Total passagem", 18},
        {"ValorTotal", ftCurrency, 0, "Valor resgate", 18},
        {"Pontos", ftInteger, 0, "Pontos", 18},
        {"Sistema", ftString, 20, "Sistema", 18},
    };
    // The share is the ticket's total times the points value over the sale's voucher total,
    // multiplied before it is divided so that DECIMAL keeps the cents exact before the rounding.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Consulta.Id, Consulta.DataHoraRegistro, Consulta.AgenciaEmitente, Consulta.Cliente,
               Consulta.Cliente_Doc, Consulta.Empresa, Consulta.Modelo, Consulta.Serie, Consulta.Bilhete,
               Consulta.Itinerario, Consulta.TotalPassagem, Consulta.Pontos, Consulta.Sistema,
               IF(Consulta.SitBilh = 'D',
                  IF(EXISTS(SELECT 1 FROM DevolucaoPassagemItem
                              JOIN DevolucaoPassagem ON DevolucaoPassagem.Id = DevolucaoPassagemItem.DevolucaoPassagem_Id
                             WHERE DevolucaoPassagemItem.MVDQA50_Id = Consulta.Passagem_Id
                               AND IFNULL(DevolucaoPassagem.DevolucaoPassagemTipo_Id, 0) <> 9),
                     'Devolvida', 'Remarcada'),
                  Consulta.Situacao) AS SituacaoPassagem,
               ROUND(IF(Consulta.QtdVendaItem = 1, Consulta.ValorPontos,
                        IF(Consulta.ValorPontos / Consulta.ValorTotalVenda < 0, 0,
                           IFNULL(Consulta.TotalPassagem * Consulta.ValorPontos / Consulta.ValorTotalVenda, 0))),
                     2) AS ValorTotal
          FROM (SELECT Resgate.Id, Resgate.DataRegistro AS DataHoraRegistro,
                       CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS AgenciaEmitente, Cliente.Nome AS Cliente,
                       ClientePF.CPF AS Cliente_Doc, Passagem.Id AS Passagem_Id, Passagem.Codigo AS Empresa,
                       Passagem.Modelo, Passagem.Serie, Passagem.Bilhete,
                       CONCAT(Origem.Codigo, ' - ', Origem.Nome, ' x ', Destino.Codigo, ' - ', Destino.Nome)
                           AS Itinerario,
                       Passagem.SitBilh,
                       CASE Passagem.SitBilh WHEN 'E' THEN 'Emitida' WHEN 'N' THEN 'Normal'
                            WHEN 'C' THEN 'Cancelada' WHEN 'D' THEN 'Devolvida' WHEN 'S' THEN 'Substituída'
                            ELSE Passagem.SitBilh END AS Situacao,
                       IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
                           + IFNULL(Passagem.TaxaEmb, 0) + IFNULL(Complemento.IntermediacaoValor, 0) AS TotalPassagem,
                       Resgate.TotalPontos AS Pontos, Resgate.Sistema,
                       Func_QtdItensPorTipo('Venda', VendaItemBPe.Venda_Id) AS QtdVendaItem,
                       Func_VendaValorTotalVoucher('Venda', VendaItemBPe.Venda_Id) AS ValorTotalVenda,
                       Func_VendaValor_Pontos('Venda', VendaItemBPe.Venda_Id) AS ValorPontos,
                       Passagem.Venda, Passagem.Hora
                  FROM VendaItemBPe
                  JOIN transacaofidelidaderesgate AS Resgate
                       ON Resgate.ReferenciaTipo = 'Venda' AND Resgate.Referencia_Id = VendaItemBPe.Venda_Id
                  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = VendaItemBPe.MVDQA50_Id
                  LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
                  JOIN Venda ON Venda.Id = VendaItemBPe.Venda_Id
                  LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = Venda.Seccionamento_Id
                  LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
                  LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
                  LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Resgate.Pessoa_Id
                  LEFT JOIN PessoaFisica AS ClientePF ON ClientePF.Pessoa_Id = Cliente.Id
                 WHERE ((:Cliente_CPF IS NULL) OR (ClientePF.CPF = :Cliente_CPF))
                   AND TRIM(Passagem.Modelo) = 'VOUCHER'
                   AND Passagem.Venda BETWEEN :DataInicial AND :DataFinal) AS Consulta
         ORDER BY Consulta.Venda, Consulta.Hora, Consulta.Id, Consulta.Passagem_Id)"),
                         {{"Cliente_CPF", P.Cliente_CPF.isEmpty() ? Variant::null() : Variant(P.Cliente_CPF)},
                          {"DataInicial", Variant(P.DataInicial.datePart())},
                          {"DataFinal", Variant(P.DataFinal.datePart())}});
    // An empty CPF was bound as null, which makes the statement's first test true for every row;
    // an empty text would be compared with the stored CPFs instead. Only the date parts were
    // bound, so a time in the parameters does not narrow the period.
    relFidelidade::Preencher(*q, campos, Resultado);
    relFidelidade::Formatar(Resultado, {"TotalPassagem", "ValorTotal"});
    // Tested after the list was recreated, so a caller that catches this error holds the columns
    // without rows.
    if (Resultado.IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    Resultado.First();
}

// Turns what was typed into the stored form of the CPF, which the points statement compares by
// equality, and fetches the name that goes with it. Punctuation makes no difference: "12345678909"
// and "123.456.789-09" both give 123.456.789-09.
TClienteFidelidade ValidarClienteFidelidade(SqlConnection& Conexao, const QString& Texto)
{
    QString digitos;
    for (const QChar c : Texto)
        if (c.isDigit())
            digitos += c;
    // An empty field is an answer, not an error: the empty CPF returned here makes
    // CarregarPontosFidelidade read every customer.
    if (digitos.isEmpty())
        return {};
    if (!ValidCPFCNPJ(digitos))
        RaiseErrorFmt(QStringLiteral("Número de CPF ou CNPJ inválido: %s"), {digitos});
    // Eleven digits are cut into 3, 3, 3 and 2, starting at positions 0, 3 and 6 and taking the
    // last two from the end. Another length that passed the check goes on as bare digits.
    QString cpf = digitos;
    if (digitos.size() == 11)
        cpf = digitos.left(3) + QLatin1Char('.') + digitos.mid(3, 3) + QLatin1Char('.') + digitos.mid(6, 3)
              + QLatin1Char('-') + digitos.right(2);
    // If several persons share the CPF, the lowest Id gives the name, so the answer does not vary
    // between calls.
    const Variant nome = KyScalar(Conexao,
                                  QStringLiteral("SELECT Pessoa.Nome FROM PessoaFisica"
                                                 " JOIN Pessoa ON Pessoa.Id = PessoaFisica.Pessoa_Id"
                                                 " WHERE PessoaFisica.CPF = :CPF ORDER BY Pessoa.Id LIMIT 1"),
                                  {{"CPF", cpf}});
    if (nome.isNullOrUnassigned())
        RaiseError(QStringLiteral("Cliente não cadastrado ou inválido: ") + cpf);
    return {cpf, nome.toString()};
}

QString SqlCreditosCashback()
{
    // One row per payment and customer (however many of the customer's credits paid it), then one
    // per customer with the active credit read once; a reversed credit is no credit.
    return QStringLiteral(R"(
        SELECT MAX(Consulta.Nome) AS Pessoa_Nome, MAX(Consulta.eMailWeb) AS Pessoa_EmailWeb,
               SUM(Consulta.QuantidadeDeCompras) AS QuantidadeDeCompras,
               SUM(Consulta.ValorDeCompras) AS ValorDeCompras,
               IFNULL((SELECT SUM(Ativo.Valor)
                         FROM CarteiraDigitalItem AS Ativo
                         JOIN CarteiraDigital AS CarteiraAtivo ON CarteiraAtivo.Id = Ativo.CarteiraDigital_Id
                         JOIN CarteiraDigitalItemCashback AS Cashback ON Cashback.CarteiraDigitalItem_Id = Ativo.Id
                        WHERE CarteiraAtivo.Pessoa_Id = Consulta.Pessoa_Id AND Cashback.Ativo = 1
                          AND Ativo.Utilizado <> 'Pagamento' AND Ativo.Estornado = 0
                          AND DATE(Ativo.DataValidade) >= CURRENT_DATE), 0)
                   AS ValorDeCashbackAtivo,
               SUM(Consulta.ValorDeCashbackUsado) AS ValorDeCashbackUsado
          FROM (SELECT Pares.Pessoa_Id, UPPER(Pessoa.Nome) AS Nome, LOWER(Pessoa.eMailWeb) AS eMailWeb,
                       (SELECT COUNT(*) FROM VendaItemBPe WHERE VendaItemBPe.Venda_Id = VendaPagamento.Venda_Id)
                           AS QuantidadeDeCompras,
                       IFNULL(VendaPagamento.Valor, 0) AS ValorDeCompras,
                       IFNULL(VendaPagamento.Valor, 0) AS ValorDeCashbackUsado
                  FROM (SELECT DISTINCT CarteiraDigitalItemVendaPagamento.VendaPagamento_Id, CarteiraDigital.Pessoa_Id
                          FROM CarteiraDigitalItem
                          JOIN CarteiraDigital ON CarteiraDigital.Id = CarteiraDigitalItem.CarteiraDigital_Id
                          JOIN CarteiraDigitalItemVendaPagamento
                               ON CarteiraDigitalItemVendaPagamento.CarteiraDigitalItem_Id = CarteiraDigitalItem.Id
                         WHERE CarteiraDigitalItem.Tipo = 'Cashback'
                           AND CarteiraDigitalItem.DataHoraRegistro >= :DataGravacao_Inicial
                           AND CarteiraDigitalItem.DataHoraRegistro
                               < DATE_ADD(:DataGravacao_Final, INTERVAL 1 DAY)) AS Pares
                  JOIN Pessoa ON Pessoa.Id = Pares.Pessoa_Id
                  LEFT JOIN VendaPagamento ON VendaPagamento.Id = Pares.VendaPagamento_Id) AS Consulta
         GROUP BY Consulta.Pessoa_Id
         ORDER BY Pessoa_Nome, Consulta.Pessoa_Id)");
}

void CarregarCreditosCashback(SqlConnection& Conexao, const TDateTime& DataInicial, const TDateTime& DataFinal,
                              TKyClientDataSet& Resultado)
{
    static const std::vector<TKyCampoMemoria> campos = {
        {"Pessoa_Nome", ftString, 100, "Cliente", 50},
        {"QuantidadeDeCompras", ftInteger, 0, "Qtd. de compras", 15},
        {"ValorDeCompras", ftCurrency, 0, "Valor de compras", 15},
        {"ValorDeCashbackAtivo", ftCurrency, 0, "Créditos ativos", 15},
        {"ValorDeCashbackUsado", ftCurrency, 0, "Créditos usados", 15},
        {"Pessoa_EmailWeb", ftString, 100, "E-mail", 35},
    };
    // The statement takes registrations before the final date plus one day: a final date of 31
    // January ends at 1 February 00:00, so a credit registered on the 31st at 23:59 counts. A time
    // left in the parameter would push that end into the next day, hence datePart.
    auto q = KyOpenQuery(Conexao, SqlCreditosCashback(),
                         {{"DataGravacao_Inicial", Variant(DataInicial.datePart())},
                          {"DataGravacao_Final", Variant(DataFinal.datePart())}});
    relFidelidade::Preencher(*q, campos, Resultado);
    relFidelidade::Formatar(Resultado, {"ValorDeCompras", "ValorDeCashbackAtivo", "ValorDeCashbackUsado"});
    if (Resultado.IsEmpty())
        RaiseError(QStringLiteral("A consulta não retornou dados."));
    Resultado.First();
}
