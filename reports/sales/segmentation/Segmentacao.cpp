/*
 * Groups the tickets bought by identified customers into one row per customer and month, with the
 * value, the share of the grand total and the personal data. ProcessarSegmentacao prepares the
 * columns, runs one grouped query and reads it twice, first for the grand total and then for the
 * rows that need it, and closes with a total row. AbrirPassagensSegmentacao opens single tickets
 * of one customer and month. Both queries are built on the same joins and the same ticket value,
 * so a change to either shared piece affects both.
 */
#include "Segmentacao.h"

#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlConnection.h"

#include <vector>

// The names must match fields created in PrepararSegmentacao, which looks each of them up to hide
// it.
const QStringList SCamposDadosPessoais = {
    QStringLiteral("Genero"),     QStringLiteral("DataNascimento"), QStringLiteral("Idade"),
    QStringLiteral("Logradouro"), QStringLiteral("Numero"),         QStringLiteral("Bairro"),
    QStringLiteral("Cidade"),     QStringLiteral("Estado"),         QStringLiteral("Pais")};

namespace {

// The sold tickets of the customers' sales: each sale item's printed form leads to its ticket.
const char* const SItensVendidos = R"(
  FROM Venda
  JOIN VendaItem ON VendaItem.Venda_Id = Venda.Id
  JOIN ProdutoIndividual ON ProdutoIndividual.Id = VendaItem.ProdutoIndividual_Id
  JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
  JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
  JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
  JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Codigo = LPAD(PessoaEmpresa.Codigo, 5, '0')
   AND Passagem.Modelo = LPAD(ModeloImpresso.Codigo, 10, ' ') AND Passagem.Serie = LPAD(SerieImpresso.Codigo, 5, ' ')
   AND Passagem.Bilhete = LPAD(ProdutoIndividual.Numero, 10, '0')
  LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
  LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
  LEFT JOIN Pessoa AS Vendedor ON Vendedor.Id = Venda.Pessoa_Id_Vendedor)";

// The value of one ticket as an SQL expression: fare, insurance, toll and boarding fee less the
// discounts, so 100 + 2 + 5 + 3 - 10 gives 100. Each amount goes through IFNULL because a single
// NULL would make the whole sum NULL. The discount text follows the minus sign directly, so it has
// to hold together as one operand. The expression relies on the alias Passagem from
// SItensVendidos.
QString valorPassagem()
{
    return QStringLiteral("IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)"
                          " + IFNULL(Passagem.TaxaEmb, 0) - ")
           + SqlDescontosPassagem(QStringLiteral("Passagem"));
}

// Indexed by month minus one. "MARÇO" is not plain ASCII, so the names have to be read as UTF-8.
const char* const SMeses[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                              "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

} // namespace

// Creates the 21 columns in the order in which ProcessarSegmentacao fills them by position; an
// inserted column shifts every value after it unless the rows and the total row follow. The text
// sizes are repeated there as the lengths at which values are cut.
void PrepararSegmentacao(TKyClientDataSet& Dados)
{
    Dados.Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Cliente_Codigo", ftInteger, 0, "Código", 10},
                 {"Cliente_Nome", ftString, 20, "Cliente", 25},
                 {"QuantidadeComprado", ftInteger, 0, "Quantidade"},
                 {"ValorTotal", ftCurrency, 0, "Valor total R$"},
                 {"Margem", ftFloat, 0, "Margem", 7},
                 {"Ano", ftInteger, 0, nullptr, 0, coOculto},
                 {"Mes", ftInteger, 0, nullptr, 0, coOculto},
                 {"MesDescricao", ftString, 20, "Mês", 18},
                 {"Vendedor_Nome", ftString, 20, nullptr, 0, coOculto},
                 {"ProdutosDeCompra", ftString, 50, nullptr, 0, coOculto},
                 {"Genero", ftString, 10},
                 {"DataNascimento", ftDate},
                 {"Idade", ftInteger},
                 {"Logradouro", ftString, 25},
                 {"Numero", ftInteger},
                 {"Bairro", ftString, 20},
                 {"Cidade", ftString, 20},
                 {"Estado", ftString, 2},
                 {"Pais", ftString, 2},
                 {"Passagem", ftString, 50, nullptr, 0, coOculto}});
    Dados.FieldByName("QuantidadeComprado").setDisplayFormat(FmtInteger);
    Dados.FieldByName("ValorTotal").setDisplayFormat(FmtNumber2);
    Dados.FieldByName("Margem").setDisplayFormat(FmtPercent2);
    // These columns are created without the hidden option and then made invisible one by one, so
    // their data is in each customer row even while the grid does not show it.
    for (const QString& c : SCamposDadosPessoais)
        Dados.FieldByName(c).setVisible(false);
}

// Fills the dataset afresh for the period, for one customer or all. The inner join demands a date
// of birth, so customers without one are absent from the rows and from the total. The address is
// the residential one with the lowest Id, which keeps a customer with several addresses from
// having tickets counted more than once. A house number that is not one to nine digits, such as
// "12A", becomes NULL because the column is an integer.
void ProcessarSegmentacao(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosSegmentacao& P)
{
    PrepararSegmentacao(Dados);
    // Grouped by year and month, so that one month of two years makes two rows.
    const QString sql = QStringLiteral(R"(SELECT MIN(VendaItem.Id) AS Id, Cliente.Id AS Cliente_Codigo,
       Cliente.Nome AS Cliente_Nome, COUNT(*) AS QuantidadeComprado,
       GROUP_CONCAT(IFNULL(Vendedor.Nome, '') ORDER BY VendaItem.Id SEPARATOR ' | ') AS Vendedor_Nome,
       GROUP_CONCAT(CONCAT(IFNULL(Passagem.CodEmb, ''), ' x ', IFNULL(Passagem.Desemb, '')) ORDER BY VendaItem.Id
                    SEPARATOR ' | ') AS ProdutosDeCompra,
       MIN(ClientePF.Sexo) AS Genero, MIN(ClientePF.DataNascimento) AS DataNascimento,
       TIMESTAMPDIFF(YEAR, MIN(ClientePF.DataNascimento), CURDATE()) AS Idade,
       MIN(Endereco.Logradouro) AS Logradouro,
       MIN(IF(Endereco.Numero REGEXP '^[0-9]{1,9}$', CAST(Endereco.Numero AS UNSIGNED), NULL)) AS Numero,
       MIN(Endereco.Bairro) AS Bairro, MIN(Cidade.Nome) AS Cidade, MIN(Estado.Sigla) AS Estado,
       MIN(Pais.Sigla) AS Pais, YEAR(Passagem.Venda) AS Ano, MONTH(Passagem.Venda) AS Mes,
       GROUP_CONCAT(CONCAT(' Modelo: ', TRIM(Passagem.Modelo), ' Série: ', TRIM(Passagem.Serie), ' Bilhete: ',
                           TRIM(Passagem.Bilhete)) ORDER BY VendaItem.Id SEPARATOR ' | ') AS Passagem,
       SUM(%1) AS ValorTotal%2
  JOIN Pessoa AS Cliente ON Cliente.Id = Venda.Pessoa_Id_Cliente
  JOIN PessoaFisica AS ClientePF ON ClientePF.Pessoa_Id = Cliente.Id AND ClientePF.DataNascimento IS NOT NULL
  LEFT JOIN PessoaEndereco AS Endereco ON Endereco.Id = (SELECT MIN(Residencia.Id) FROM PessoaEndereco AS Residencia
                                                          WHERE Residencia.Pessoa_Id = Cliente.Id
                                                            AND Residencia.Tipo = 'Residencial')
  LEFT JOIN Localidade AS Cidade ON Cidade.Id = Endereco.Localidade_Id
  LEFT JOIN UF AS Estado ON Estado.Id = Cidade.UF_Id
  LEFT JOIN Pais ON Pais.Id = Estado.Pais_Id
 WHERE Venda.Pessoa_Id_Cliente IS NOT NULL AND (:Cliente_Codigo IS NULL OR Venda.Pessoa_Id_Cliente = :Cliente_Codigo)
   AND Venda.DataRegistro BETWEEN :DataInicial AND :DataFinal
 GROUP BY Cliente.Id, YEAR(Passagem.Venda), MONTH(Passagem.Venda)
 ORDER BY ValorTotal DESC, Cliente.Id, Ano, Mes)")
                            .arg(valorPassagem(), QLatin1String(SItensVendidos));
    // An Id of zero or less is bound as NULL, which makes the first half of the customer condition
    // true and admits all customers. Both texts are put into the SQL by one call of arg, and the
    // joins begin with a line break, which separates them from the alias before them.
    auto q = KyOpenQuery(Conexao, sql,
                         {{"Cliente_Codigo", P.Cliente_Id > 0 ? Variant(P.Cliente_Id) : Variant::null()},
                          {"DataInicial", P.DataInicial, ftDate},
                          {"DataFinal", P.DataFinal, ftDate}});
    // The share of each row needs the grand total, so a first pass over the result adds it up
    // before any row is built.
    Currency total;
    qint64 quantidade = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        total += q->FieldByName("ValorTotal").AsCurrency();
        quantidade += q->FieldByName("QuantidadeComprado").AsInt64();
    }
    // Cuts a text to its column's size and passes NULL through instead of turning it into an empty
    // text. The cut is to be expected in the joined columns: sellers are listed once per ticket
    // with ' | ' between them, so a few tickets already exceed 20 characters. It reads whichever
    // row the query stands on.
    const auto texto = [&](const char* campo, int tamanho) {
        const Variant v = q->FieldByName(campo).Value();
        return v.isNullOrUnassigned() ? v : Variant(v.toString().left(tamanho));
    };
    std::vector<std::vector<Variant>> linhas;
    // The first pass left the query at its end, so it is rewound here.
    for (q->First(); !q->Eof(); q->Next()) {
        const int mes = q->FieldByName("Mes").AsInteger(), ano = q->FieldByName("Ano").AsInteger();
        const Currency valor = q->FieldByName("ValorTotal").AsCurrency();
        const bool nascimento = !q->FieldByName("DataNascimento").IsNull();
        // The values follow the column order of PrepararSegmentacao. A row worth 250 in a total of
        // 1000 has a Margem of 25, already a percentage and not a fraction. Month 3 of 2024 is
        // described as "MARÇO/2024"; a month outside 1 to 12 gets no description, which also keeps
        // the index within SMeses.
        linhas.push_back(
            {q->FieldByName("Id").Value(), q->FieldByName("Cliente_Codigo").Value(), texto("Cliente_Nome", 20),
             q->FieldByName("QuantidadeComprado").Value(), valor,
             // A share of a zero total is none.
             total == Currency() ? Variant::null() : Variant(valor.toDouble() * 100 / total.toDouble()), ano, mes,
             mes >= 1 && mes <= 12
                 ? Variant(QString::fromUtf8(SMeses[mes - 1]) + QLatin1Char('/') + QString::number(ano))
                 : Variant::null(),
             texto("Vendedor_Nome", 20), texto("ProdutosDeCompra", 50), texto("Genero", 10),
             q->FieldByName("DataNascimento").Value(), nascimento ? q->FieldByName("Idade").Value() : Variant::null(),
             texto("Logradouro", 25), q->FieldByName("Numero").Value(), texto("Bairro", 20), texto("Cidade", 20),
             texto("Estado", 2), texto("Pais", 2), texto("Passagem", 50)});
    }
    // The size is the number of columns, and 2, 3 and 4 are the positions of the name, the
    // quantity and the value. All else stays NULL, including the customer code, by which this row
    // can be told from a customer's. It is added even when the query found nothing, so the dataset
    // then holds one row with zeros.
    std::vector<Variant> rodape(21, Variant::null());
    rodape[2] = QStringLiteral("TOTAL GERAL");
    rodape[3] = quantidade;
    rodape[4] = total;
    linhas.push_back(std::move(rodape));
    // The rows keep the order of the query, highest value first, with the total row last; sorting
    // the dataset would move the total in among the customers.
    Dados.AppendRecords(std::move(linhas));
    Dados.First();
}

// Gives one row per sale item, in the order of the items, and hands the open query over to the
// caller. Only the period is taken from P; the customer is the one passed separately, even if P
// names another or none.
std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagensSegmentacao(SqlConnection& Conexao, const TParametrosSegmentacao& P,
                                                             int Cliente_Id, int Ano, int Mes)
{
    // The month narrows the period and does not replace it: with a period from 15 March to 10
    // April, month 3 gives the sales of 15 to 31 March. In Trecho each part goes through IFNULL
    // because CONCAT returns NULL if one argument is NULL, and a stop code without a matching
    // Seccionamento leaves the name NULL; the code is then shown with nothing after its dash.
    return KyOpenQuery(Conexao,
                       QStringLiteral(R"(SELECT TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie,
       TRIM(Passagem.Bilhete) AS Bilhete,
       CONCAT(IFNULL(Passagem.CodEmb, ''), ' - ', IFNULL(Embarque.Nome, ''), ' x ', IFNULL(Passagem.Desemb, ''), ' - ',
              IFNULL(Desembarque.Nome, '')) AS Trecho,
       Vendedor.Nome AS Vendedor, %1 AS Total%2
 WHERE Venda.Pessoa_Id_Cliente = :Cliente_Id AND Venda.DataRegistro BETWEEN :DataInicial AND :DataFinal
   AND YEAR(Venda.DataRegistro) = :Ano AND MONTH(Venda.DataRegistro) = :Mes
 ORDER BY VendaItem.Id)")
                           .arg(valorPassagem(), QLatin1String(SItensVendidos)),
                       {{"Cliente_Id", Cliente_Id},
                        {"DataInicial", P.DataInicial, ftDate},
                        {"DataFinal", P.DataFinal, ftDate},
                        {"Ano", Ano},
                        {"Mes", Mes}});
}
