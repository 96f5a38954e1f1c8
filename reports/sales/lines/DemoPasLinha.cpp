/*
 * Builds the figures of tickets per line from two MySQL queries over RoDaz.MVDQA50, with no
 * widgets involved. ProcessarDemoPasLinha turns the parameters into a list of conditions with
 * named binds, reads one grouped row per line and direction, and then walks those rows once to
 * interleave line totals and a grand total. The raw rows end in Linha and the rows with totals in
 * Dados. TiposPassagemLinha takes one line and direction from such a row and splits its tickets by
 * type. Both queries share the same validity condition, discount join and marking filter, so a
 * change to one of these moves both results.
 */
#include "DemoPasLinha.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

namespace {

// Both queries embed this text, so each must give the ticket table the alias Passagem.
const char* const CondicaoValida =
    "Passagem.SitBilh = 'N' AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', "
    "'11', '12', '13', '14', '15', '16', '17', '18', '19', '20', '21', '22', '23', '26')";

// A ticket's discounts: the rows of its company, model, series and number.
const char* const JuncaoDesconto = R"(
  LEFT JOIN (SELECT Empresa, Modelo, Serie, Bilhete, SUM(ValorDesconto) AS Valor
               FROM RoDaz.DescontoItem
              GROUP BY Empresa, Modelo, Serie, Bilhete) AS Desconto
         ON Desconto.Empresa = Passagem.Codigo AND Desconto.Modelo = TRIM(Passagem.Modelo)
        AND Desconto.Serie = TRIM(Passagem.Serie) AND Desconto.Bilhete = Passagem.Bilhete)";

// Rows are built by position, so this order is a contract: ProcessarDemoPasLinha reads index 2 as
// the line code, 5 as the ticket count and 6 as the revenue. Moving a column means changing those
// indices, the row read from the query and the total rows together.
const std::vector<TKyCampoMemoria> CamposPasLinha = {
    {"Quebra", ftInteger, 0, nullptr, 0, coOculto}, {"Periodo", ftString, 25, nullptr, 0, coOculto},
    {"Linha_Codigo", ftString, 5, "Linha", 6},      {"Linha_Descricao", ftString, 65, "Descrição", 55},
    {"Linha_Sentido", ftString, 5, "Sentido", 10},  {"QtdPassagem", ftInteger, 0, "Passagens", 10},
    {"Receita", ftCurrency, 0, "Receita", 12},
};

// Called after each Criar with these columns, since the display formats are set on the dataset's
// fields and not in the column list.
void formatarPasLinha(TKyClientDataSet& d)
{
    SetFieldDisplay(d, QStringLiteral("QtdPassagem"), QStringLiteral("Passagens"), 10, FmtInteger);
    SetFieldDisplay(d, QStringLiteral("Receita"), QStringLiteral("Receita"), 12, FmtNumber2);
}

// The text starts with " AND", so it can only follow a condition already in the WHERE clause. A
// value other than 1 or 2 gives an empty string and so no restriction.
QString filtroMarcacao(int Filtro)
{
    if (Filtro == 1)
        return QStringLiteral(" AND Passagem.Viagem IS NOT NULL");
    if (Filtro == 2)
        return QStringLiteral(" AND Passagem.Viagem IS NULL");
    return QString();
}

} // namespace

// Gives both datasets their columns without any rows, so that the form can bind its grid and read
// fields before the first query has run.
void PrepararDemoPasLinha(TKyClientDataSet& Linha, TKyClientDataSet& Dados)
{
    for (TKyClientDataSet* d : {&Linha, &Dados}) {
        d->Criar(CamposPasLinha);
        formatarPasLinha(*d);
    }
}

void ProcessarDemoPasLinha(TKyClientDataSet& Linha, TKyClientDataSet& Dados, SqlConnection& Conexao,
                           const TParametrosPasLinha& P)
{
    // Done before the query, so that a failure or the "Nenhum registro encontrado." message does
    // not leave the figures of an earlier run on show.
    PrepararDemoPasLinha(Linha, Dados);
    // SQL text and bind values grow side by side: a condition added to w must have its named value
    // in b.
    SqlBinds b{{"Inicial", P.DataVenda_Inicial, ftDate}, {"Final", P.DataVenda_Final, ftDate}};
    QStringList w{QString::fromLatin1(CondicaoValida)};
    if (!P.Linha_Codigo.isEmpty()) {
        w << QStringLiteral("Passagem.CodLin = :Linha_Codigo");
        b.push_back({"Linha_Codigo", P.Linha_Codigo});
    }
    // Both bounds are inclusive; equal dates select a single day of sales.
    w << QStringLiteral("Passagem.Venda >= :Inicial") << QStringLiteral("Passagem.Venda <= :Final");
    if (!P.Empresa_Codigo.isEmpty()) {
        w << QStringLiteral("PessoaEmpresa.Codigo = :Empresa_Codigo");
        b.push_back({"Empresa_Codigo", P.Empresa_Codigo});
    }
    // Zero stands for no authority chosen, so it must not reach the query as a value.
    if (P.PoderConcedente_Id != 0) {
        w << QStringLiteral("Linha.PoderConcedente_Id = :PoderConcedente_Id");
        b.push_back({"PoderConcedente_Id", P.PoderConcedente_Id});
    }
    // An empty list has to skip the condition, because MySQL rejects "IN ()". KyBindList receives
    // b as well, so the list's values travel with the other binds.
    if (!P.TiposRmd.isEmpty()) {
        QList<Variant> v;
        for (const QString& t : P.TiposRmd)
            v << t;
        w << QStringLiteral("Passagem.CodOAg IN (%1)").arg(KyBindList("TipoRmd", v, b));
    }
    if (!P.Linhas.isEmpty()) {
        QList<Variant> v;
        for (int id : P.Linhas)
            v << id;
        w << QStringLiteral("Linha.Id IN (%1)").arg(KyBindList("Linha", v, b));
    }
    // STRAIGHT_JOIN makes MySQL read the tables in the order written, starting from the tickets
    // through the Venda index. Direction '1' is described as origin x destination and the others
    // reversed. IFNULL keeps one missing amount from making a ticket's whole sum null: fare 50,
    // insurance 2, no toll and discount 5 give 47. Discounts are summed per ticket before the
    // join, so two discount rows do not count a ticket twice. The ordering by Linha_Codigo is
    // needed by the totals loop below, which expects a line's rows side by side.
    const QString sql = QStringLiteral(R"(SELECT STRAIGHT_JOIN MIN(Linha.Codigo) AS Linha_Codigo,
       MIN(IF(Passagem.Sentido = '1', CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome),
              CONCAT(DestinoLinha.Nome, ' x ', OrigemLinha.Nome))) AS Linha_Descricao,
       IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Linha_Sentido, COUNT(*) AS QtdPassagem,
       SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
           + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.ExcBag, 0) + IFNULL(Passagem.TaxaEmb, 0)
           - IFNULL(Desconto.Valor, 0)) AS Receita
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
  JOIN Linha ON Linha.Codigo = Passagem.CodLin
  JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id)")
                        + QLatin1String(JuncaoDesconto) + QStringLiteral("\n WHERE ")
                        + w.join(QStringLiteral("\n   AND ")) + filtroMarcacao(P.Filtro)
                        + QStringLiteral("\n GROUP BY Passagem.CodLin, Passagem.Sentido"
                                         "\n ORDER BY Linha_Codigo, Linha_Sentido");
    auto q = KyOpenQuery(Conexao, sql, b);
    std::vector<std::vector<Variant>> lidas, dados;
    // Texts are cut to the sizes declared in CamposPasLinha, 5 for the code and 65 for the
    // description.
    for (q->First(); !q->Eof(); q->Next())
        lidas.push_back({0, Variant(), q->FieldByName("Linha_Codigo").AsString().left(5),
                         q->FieldByName("Linha_Descricao").AsString().left(65),
                         q->FieldByName("Linha_Sentido").AsString(), q->FieldByName("QtdPassagem").AsInteger(),
                         q->FieldByName("Receita").AsCurrency()});
    if (lidas.empty())
        throw EInformation(QStringLiteral("Nenhum registro encontrado."));

    // A total row leaves the line code empty and puts its caption in the description. The form
    // relies on the empty code to tell that the row has no breakdown by type.
    const auto total = [&](int quebra, const char* texto, qint64 qtd, Currency receita) {
        dados.push_back({quebra, Variant(), QString(), QString::fromUtf8(texto), QString(), qtd, receita});
    };
    qint64 qtdGeral = 0;
    Currency receitaGeral;
    int linhas = 0;
    // The outer loop does not advance i; the inner one does, and it runs at least once because
    // codigo comes from row i. With 0101 Ida 30 tickets, 0101 Volta 20 and 0102 Ida 10, it writes
    // two rows and a total of 50, then one row and a total of 10; linhas ends at 2 and qtdGeral at
    // 60.
    for (std::size_t i = 0; i < lidas.size();) {
        const QString codigo = lidas[i][2].toString();
        qint64 qtd = 0;
        Currency receita;
        for (; i < lidas.size() && lidas[i][2].toString() == codigo; ++i) {
            dados.push_back(lidas[i]);
            qtd += lidas[i][5].toInt();
            receita += lidas[i][6].toCurrency();
        }
        total(1, "Total da linha", qtd, receita);
        qtdGeral += qtd;
        receitaGeral += receita;
        ++linhas;
    }
    // With a single line the grand total would merely repeat the line's total.
    if (linhas > 1)
        total(2, "Total geral", qtdGeral, receitaGeral);
    // The rows are moved out only here, after the loop has finished reading them.
    Linha.Criar(CamposPasLinha, std::move(lidas));
    formatarPasLinha(Linha);
    Dados.Criar(CamposPasLinha, std::move(dados));
    formatarPasLinha(Dados);
    Dados.First();
}

// Labels each ticket in an inner query, then counts and sums by label in the outer one. Unlike
// ProcessarDemoPasLinha it raises nothing when no ticket matches; Tipos is then created without
// rows.
void TiposPassagemLinha(TKyClientDataSet& Tipos, SqlConnection& Conexao, const TParametrosPasLinha& P,
                        const QString& Linha_Codigo, const QString& Sentido)
{
    // The first matching CASE branch wins, so a ticket of type '01' whose product has subtype
    // 'Cortesia' counts as 'Cortesia', not 'Normal'. Type '11' is split by fare: above zero is
    // 'Idoso parcial', zero or null is 'Idoso gratuita'. A type without a branch, such as '10',
    // falls to 'Desconhecido'. Nulls become 0 in the inner query, which lets the outer one add and
    // subtract the amounts directly.
    const QString sql = QStringLiteral(R"(SELECT Passagem.TipoPassagem, COUNT(*) AS Quantidade,
       SUM(Passagem.Tarifa) AS Tarifa, SUM(Passagem.Seguro) AS Seguro, SUM(Passagem.TaxaEmb) AS TaxaEmb,
       SUM(Passagem.Adicional) AS Adicional, SUM(Passagem.Desconto) AS Desconto,
       SUM(Passagem.Tarifa + Passagem.Seguro + Passagem.TaxaEmb + Passagem.Adicional - Passagem.Desconto) AS Receita
  FROM (SELECT STRAIGHT_JOIN CASE WHEN ProdutoImpresso.SubTipo = 'Cortesia' THEN 'Cortesia'
                    WHEN Passagem.TipoBilh IN ('01', '07') THEN 'Normal'
                    WHEN Passagem.TipoBilh = '02' THEN 'Requisitada'
                    WHEN Passagem.TipoBilh = '03' THEN 'ALP'
                    WHEN Passagem.TipoBilh = '06' THEN 'Passe'
                    WHEN Passagem.TipoBilh = '09' THEN 'Conexão'
                    WHEN Passagem.TipoBilh = '11' THEN IF(IFNULL(Passagem.Tarifa, 0) > 0, 'Idoso parcial', 'Idoso gratuita')
                    WHEN Passagem.TipoBilh = '12' THEN 'Televenda'
                    WHEN Passagem.TipoBilh = '13' THEN 'Excesso de bagagem'
                    WHEN Passagem.TipoBilh = '14' THEN 'Cliente com desconto'
                    WHEN Passagem.TipoBilh = '15' THEN 'Internet'
                    WHEN Passagem.TipoBilh = '16' THEN 'Militar'
                    WHEN Passagem.TipoBilh = '17' THEN 'Cortesia'
                    WHEN Passagem.TipoBilh = '18' THEN 'Estudante parcial'
                    ELSE 'Desconhecido' END AS TipoPassagem,
               IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(Passagem.Seguro, 0) AS Seguro,
               IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmb, IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0) AS Adicional,
               IFNULL(Desconto.Valor, 0) AS Desconto
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
          JOIN PessoaEmpresa ON PessoaEmpresa.Codigo = Passagem.Codigo
          JOIN ModeloImpresso ON ModeloImpresso.Codigo = TRIM(Passagem.Modelo)
          JOIN SerieImpresso ON SerieImpresso.Codigo = TRIM(Passagem.Serie)
          JOIN ProdutoImpresso ON ProdutoImpresso.ModeloImpresso_Id = ModeloImpresso.Id
               AND ProdutoImpresso.SerieImpresso_Id = SerieImpresso.Id
          JOIN Produto ON Produto.Id = ProdutoImpresso.Produto_Id AND Produto.Pessoa_Id_Empresa = PessoaEmpresa.Pessoa_Id)")
                        + QLatin1String(JuncaoDesconto) + QStringLiteral(R"(
         WHERE )") + QLatin1String(CondicaoValida)
                        + QStringLiteral(" AND Passagem.CodLin = :Linha_Codigo AND Passagem.Sentido = :Sentido"
                                         " AND Passagem.Venda BETWEEN :Inicial AND :Final")
                        + filtroMarcacao(P.Filtro) + QStringLiteral(R"() AS Passagem
 GROUP BY Passagem.TipoPassagem
 ORDER BY Passagem.TipoPassagem)");
    // Sentido arrives as the label shown in the grid and is turned back into the stored code:
    // "Ida" becomes '1', any other text '2'.
    auto q = KyOpenQuery(Conexao, sql,
                         {{"Linha_Codigo", Linha_Codigo},
                          {"Sentido", Sentido == QLatin1String("Ida") ? QStringLiteral("1") : QStringLiteral("2")},
                          {"Inicial", P.DataVenda_Inicial, ftDate},
                          {"Final", P.DataVenda_Final, ftDate}});
    // The values are matched by position to the columns given to Criar below, so both lists must
    // keep the same order.
    std::vector<std::vector<Variant>> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("TipoPassagem").AsString().left(30), q->FieldByName("Quantidade").AsInteger(),
                     q->FieldByName("Tarifa").AsCurrency(), q->FieldByName("Seguro").AsCurrency(),
                     q->FieldByName("TaxaEmb").AsCurrency(), q->FieldByName("Adicional").AsCurrency(),
                     q->FieldByName("Desconto").AsCurrency(), q->FieldByName("Receita").AsCurrency()});
    Tipos.Criar({{"TipoPassagem", ftString, 30, "Tipo", 15},
                 {"Quantidade", ftInteger, 0, "Quantidade", 10},
                 {"Tarifa", ftCurrency, 0, "Tarifa", 10},
                 {"Seguro", ftCurrency, 0, "Seguro", 10},
                 {"TaxaEmb", ftCurrency, 0, "Taxa emb.", 10},
                 {"Adicional", ftCurrency, 0, "Adicionais", 10},
                 {"Desconto", ftCurrency, 0, "Desconto", 10},
                 {"Receita", ftCurrency, 0, "Receita", 12}},
                std::move(r));
    SetFieldDisplay(Tipos, QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), 10, FmtInteger);
    // These three have a caption equal to the field name; the others are set one by one because
    // their caption, width or format differs.
    for (const char* c : {"Tarifa", "Seguro", "Desconto"})
        SetFieldDisplay(Tipos, QString::fromLatin1(c), QString::fromLatin1(c), 10, FmtNumber2);
    SetFieldDisplay(Tipos, QStringLiteral("TaxaEmb"), QStringLiteral("Taxa emb."), 10, FmtNumber2);
    SetFieldDisplay(Tipos, QStringLiteral("Adicional"), QStringLiteral("Adicionais"), 10, FmtNumber2);
    SetFieldDisplay(Tipos, QStringLiteral("Receita"), QStringLiteral("Receita"), 12, FmtNumber2);
    Tipos.First();
}
