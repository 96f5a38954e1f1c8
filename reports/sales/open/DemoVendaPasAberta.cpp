/*
 * Builds the in-memory list of open tickets by running one SQL query and copying its rows, cut to
 * the column sizes, into a client dataset. The dataset is first created empty, then the rows and
 * their running sums are collected in plain vectors, and the dataset is created again with
 * everything at once. Because of that order, a build that stops early leaves an empty list with
 * its columns in place. Rows are filled by position, so the field list, the array of money columns
 * and the row-building code must keep the same order.
 */
#include "DemoVendaPasAberta.h"

#include "Currency.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QStringList>

#include <array>
#include <vector>

namespace {

// The position of each entry is its index in a row vector: SeccDesembarque is 9, Tarifa 11, Total
// 19 and NomePass 21. Inserting or moving a field means changing PrimeiroValorAberta, the index of
// the total's label and the order in which the rows are filled.
const std::vector<TKyCampoMemoria> CamposVendaPasAberta = {
    {"AgenciaEmitente", ftString, 30, "Agência emitente", 30},
    {"DataVenda", ftDate, 0, "Data venda", 10},
    {"Codigo", ftString, 5, "Empresa", 10},
    {"Modelo", ftString, 10, "Modelo", 10},
    {"Serie", ftString, 5, "Série", 7},
    {"Bilhete", ftString, 10, "Bilhete", 12},
    {"SitBilhete", ftString, 2, "Situação", 10},
    {"TipoBilhete", ftString, 2, "Tipo", 10},
    {"SeccEmbarque", ftString, 30, "Embarque", 30},
    {"SeccDesembarque", ftString, 30, "Desembarque", 30},
    {"TipoLinha", ftString, 10, "Tipo de linha", 12},
    {"Tarifa", ftCurrency, 0, "Tarifa", 12},
    {"Seguro", ftCurrency, 0, "Seguro", 12},
    {"Pedagio", ftCurrency, 0, "Pedágio", 12},
    {"Balsa", ftCurrency, 0, "Balsa", 12},
    {"TaxaEmb", ftCurrency, 0, "Taxa embarque", 12},
    {"IntermediacaoValor", ftCurrency, 0, "Intermediação", 12},
    {"TaxaServicoValor", ftCurrency, 0, "Taxa serviço", 12},
    {"Descontos", ftCurrency, 0, "Desconto", 12},
    {"Total", ftCurrency, 0, "Total", 12},
    {"AcrescimoPago", ftCurrency, 0, "Acréscimo pago", 12},
    {"NomePass", ftString, 30, "Passageiro", 30},
};
// The money columns from Tarifa on, in the field order; Total is computed.
constexpr int PrimeiroValorAberta = 11;
// These names serve both as dataset fields and as column aliases of the query, except Total at
// index 8, which the query does not return. Index i here is column PrimeiroValorAberta + i, so
// Descontos, at 7, lands in column 18.
const std::array<const char*, 10> ValoresAberta = {
    "Tarifa",           "Seguro",    "Pedagio", "Balsa",        "TaxaEmb", "IntermediacaoValor",
    "TaxaServicoValor", "Descontos", "Total",   "AcrescimoPago"};

// Without rows this gives an empty list that still has its columns. The display formats are set
// again on each call, after the fields have been created.
void criarVendaPasAberta(TKyClientDataSet& d, std::vector<std::vector<Variant>> linhas = {})
{
    d.Criar(CamposVendaPasAberta, std::move(linhas));
    for (const char* c : ValoresAberta)
        d.FieldByName(c).setDisplayFormat(FmtNumber2);
}

} // namespace

// The grid code recognises the total row by this text, so it must match the label written at the
// end of ProcessarDemoVendaPasAberta.
bool TotalGeralVendaPasAberta(const QString& SeccDesembarque)
{
    return SeccDesembarque.compare(QStringLiteral("TOTAL GERAL"), Qt::CaseInsensitive) == 0;
}

void PrepararDemoVendaPasAberta(TKyClientDataSet& Demo)
{
    criarVendaPasAberta(Demo);
}

int ProcessarDemoVendaPasAberta(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosVendaPasAberta& P,
                                const std::function<bool()>& Continuar)
{
    // Emptying the list before the query means that an exception or a cancel further down cannot
    // leave the rows of an earlier search on show.
    PrepararDemoVendaPasAberta(Demo);
    // Only the day counts: datePart drops a time of day from both limits before they are bound.
    SqlBinds b{{"DataInicial", P.DataInicial.datePart(), ftDate}, {"DataFinal", P.DataFinal.datePart(), ftDate}};
    QStringList f;
    // Each optional filter adds its condition and its bind together, so the statement never names
    // a parameter without a value. An empty code adds neither.
    if (!P.Empresa_Codigo.isEmpty()) {
        f << QStringLiteral("Passagem.Codigo = :Empresa");
        b.push_back({"Empresa", P.Empresa_Codigo});
    }
    if (!P.Agencia_Codigo.isEmpty()) {
        f << QStringLiteral("Seccionamento.Codigo = :Agencia");
        b.push_back({"Agencia", P.Agencia_Codigo});
    }
    // The state tested is that of the issuing agency, reached through the unaliased Localidade and
    // UF joins, not that of the boarding or alighting stop.
    if (!P.UF_Sigla.isEmpty()) {
        f << QStringLiteral("UF.Sigla = :UF");
        b.push_back({"UF", P.UF_Sigla});
    }
    // The period is added unconditionally, so the list of conditions is never empty and the
    // statement cannot end in a dangling AND.
    f << QStringLiteral("Passagem.Venda >= :DataInicial") << QStringLiteral("Passagem.Venda <= :DataFinal");
    // One expression feeds both the selected column and the filter, so the line type shown and the
    // one searched for agree. Two stops in the same state give 'Estadual', two different states
    // 'Federal'.
    const QString tipoLinha = QStringLiteral("IF(UFEmbarque.Id = UFDesembarque.Id, 'Estadual', 'Federal')");
    if (!P.TipoLinha.isEmpty()) {
        f << tipoLinha + QStringLiteral(" = :TipoLinha");
        b.push_back({"TipoLinha", P.TipoLinha});
    }
    // Discounts and surcharges are summed in subqueries rather than joined, so a ticket with three
    // discount items still yields one row. The other tables are inner joins: a ticket without its
    // complement row, stops or agency does not appear. A null boarding or alighting code falls
    // back to the ticket's origin or destination.
    const QString sql = QStringLiteral(R"(
    SELECT CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS AgenciaEmitente, Passagem.Venda,
           Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete, UPPER(Passagem.NomePass) AS NomePass,
           CONCAT(SeccEmbarque.Codigo, ' - ', SeccEmbarque.Nome) AS SeccEmbarque,
           CONCAT(SeccDesembarque.Codigo, ' - ', SeccDesembarque.Nome) AS SeccDesembarque,
           Passagem.SitBilh, Passagem.TipoBilh AS TipoBilhete, )")
                        + tipoLinha + QStringLiteral(R"( AS TipoLinha,
           COALESCE(Passagem.Tarifa, 0) AS Tarifa, COALESCE(Passagem.Seguro, 0) AS Seguro,
           COALESCE(Passagem.Pedagio, 0) AS Pedagio, COALESCE(Passagem.Balsa, 0) AS Balsa,
           COALESCE(Passagem.TaxaEmb, 0) AS TaxaEmb,
           COALESCE(Complemento.IntermediacaoValor, 0) AS IntermediacaoValor,
           COALESCE(Complemento.TaxaServicoValor, 0) AS TaxaServicoValor,
           COALESCE((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                      WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Bilhete = Passagem.Bilhete
                        AND TRIM(DescontoItem.Modelo) = TRIM(Passagem.Modelo)
                        AND TRIM(DescontoItem.Serie) = TRIM(Passagem.Serie)), 0) AS Descontos,
           COALESCE((SELECT SUM(VendaPagamentoAcrescimo.Valor) FROM VendaPagamentoAcrescimo
                      WHERE VendaPagamentoAcrescimo.Passagem_Id = Passagem.Id), 0) AS AcrescimoPago
      FROM RoDaz.MVDQA50 AS Passagem
      JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
      JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig)
      JOIN Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, Passagem.CodDes)
      JOIN Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id
      JOIN Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id
      JOIN UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id
      JOIN UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id
      JOIN Seccionamento ON Seccionamento.Codigo = Passagem.CodAgExt
      JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
      JOIN UF ON UF.Id = Localidade.UF_Id
     WHERE Passagem.Viagem IS NULL AND Passagem.SitBilh = 'N'
       AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO')
       AND Passagem.TipoBilh IN ('01', '02', '03', '07', '11', '12', '13', '14', '15', '16', '17', '18', '19', '20',
                                 '21', '22', '23', '26')
       AND )") + f.join(QStringLiteral(" AND "))
                        + QStringLiteral("\n     ORDER BY Passagem.CodAgExt");
    const auto q = KyOpenQuery(Conexao, sql, b);
    if (q->IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));

    // Cuts the text to the size its field has in CamposVendaPasAberta; the lengths passed below
    // must follow that list.
    const auto texto = [&](const char* campo, int tamanho) {
        return Variant(q->FieldByName(campo).AsString().left(tamanho));
    };
    std::array<Currency, ValoresAberta.size()> somas{};
    std::vector<std::vector<Variant>> linhas;
    for (; !q->Eof(); q->Next()) {
        // Leaving here drops the rows collected so far. Demo still holds the empty list created at
        // the start, and -1 cannot be confused with a ticket count.
        if (Continuar && !Continuar())
            return -1;
        // Index 8 is skipped while reading and computed afterwards. With a fare of 100.00,
        // insurance 2.00, toll 5.00, a discount of 10.00, a surcharge of 3.00 and the rest 0,
        // Total becomes 97.00.
        std::array<Currency, ValoresAberta.size()> v{};
        for (std::size_t i = 0; i < v.size(); ++i)
            if (i != 8)
                v[i] = q->FieldByName(ValoresAberta[i]).AsCurrency();
        // The surcharge paid is shown beside the total, not in it.
        v[8] = v[0] + v[1] + v[2] + v[5] + v[6] + v[3] + v[4] - v[7];
        // A zero date becomes a null cell instead of being stored as a real date.
        const TDateTime venda = q->FieldByName("Venda").AsDateTime();
        std::vector<Variant> r{texto("AgenciaEmitente", 30),
                               venda.isZero() ? Variant() : Variant(venda.datePart()),
                               texto("Codigo", 5),
                               texto("Modelo", 10),
                               texto("Serie", 5),
                               texto("Bilhete", 10),
                               texto("SitBilh", 2),
                               texto("TipoBilhete", 2),
                               texto("SeccEmbarque", 30),
                               texto("SeccDesembarque", 30),
                               texto("TipoLinha", 10)};
        // The row holds 11 cells at this point, so the money values fall into columns 11 to 20.
        // The same pass adds them to the grand total.
        for (std::size_t i = 0; i < v.size(); ++i) {
            r.push_back(v[i]);
            somas[i] += v[i];
        }
        r.push_back(texto("NomePass", 30));
        linhas.push_back(std::move(r));
    }
    // Taken before the total row is appended, so the result counts tickets and not rows.
    const int n = int(linhas.size());
    // Cells not set below stay null. The form relies on the empty Bilhete to tell that this row
    // has no ticket to open.
    std::vector<Variant> total(CamposVendaPasAberta.size());
    total[9] = QStringLiteral("TOTAL GERAL");
    for (std::size_t i = 0; i < somas.size(); ++i)
        total[PrimeiroValorAberta + i] = somas[i];
    linhas.push_back(std::move(total));
    criarVendaPasAberta(Demo, std::move(linhas));
    Demo.First();
    return n;
}
