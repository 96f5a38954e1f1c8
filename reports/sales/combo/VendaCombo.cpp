/*
 * Builds the agents' result in memory from two queries over the same ticket table: the outbound
 * sales decide which agents are listed, then the returns are matched to them by operator code.
 * Both queries take their period, ticket filter and value expression from condicaoComum and valor,
 * so the two sides stay comparable. The return total must be complete before the shares are worked
 * out, and the "TOTAL" row joins the list after sorting so that it stays last. The dataset is
 * filled in one step at the end.
 */
#include "VendaCombo.h"

#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// One result row while it is being built. The counts start at zero, so an agent whose returns are
// not found still has a complete row.
struct TLinhaCombo {
    QString Codigo, Nome;
    Currency Valor, ValorVolta;
    qint64 Qtd = 0, QtdVolta = 0;
    Currency Percentual;
};

// The tickets both statements count, of the period and the agent when one is given.
QString condicaoComum(const TParametrosVendaCombo& P, SqlBinds& b)
{
    b.push_back({"DataInicial", P.DataInicial, ftDate});
    b.push_back({"DataFinal", P.DataFinal, ftDate});
    // A blank agent is bound as null, which makes the ":Agente_Codigo IS NULL" branch true and
    // lets every operator through; a given code is compared with its outer blanks removed.
    b.push_back(
        {"Agente_Codigo", P.Agente_Codigo.trimmed().isEmpty() ? Variant::null() : Variant(P.Agente_Codigo.trimmed())});
    return QStringLiteral("Passagem.Venda BETWEEN :DataInicial AND :DataFinal AND Passagem.SitBilh = 'N'"
                          " AND Passagem.TipoBilh IN (%1)"
                          " AND (:Agente_Codigo IS NULL OR Passagem.Operador = :Agente_Codigo)")
        .arg(QLatin1String(SqlTiposPassagemContados));
}

// One null part would turn the whole SQL sum into null, hence the IFNULL around each. The text has
// no outer brackets, so it is used as a whole select column or inside SUM().
QString valor()
{
    return QStringLiteral("IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.TaxaEmb, 0) + IFNULL(Passagem.Seguro, 0)"
                          " + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0) - ")
           + SqlDescontosPassagem(QStringLiteral("Passagem"));
}

} // namespace

void PrepararVendaCombo(TKyClientDataSet& Passagem)
{
    // ProcessarVendaCombo appends its records by position, so a field added or moved here must be
    // added or moved there as well.
    Passagem.Criar({{"Agente_Codigo", ftString, 8, "Código", 10},
                    {"Agente_Nome", ftString, 70, "Agente", 70},
                    {"Valor", ftCurrency, 0, "Vendas ida", 8},
                    {"Qtd", ftInteger, 0, "Quant. ida", 10},
                    {"ValorVolta", ftCurrency, 0, "Vendas volta", 8},
                    {"QtdVolta", ftInteger, 0, "Quant. volta", 10},
                    {"Percentual", ftCurrency, 0, "Percentual", 14}});
    SetFieldDisplay(Passagem, QStringLiteral("Valor"), QStringLiteral("Vendas ida"), 8, FmtNumber2);
    SetFieldDisplay(Passagem, QStringLiteral("Qtd"), QStringLiteral("Quant. ida"), 10, FmtInteger);
    SetFieldDisplay(Passagem, QStringLiteral("ValorVolta"), QStringLiteral("Vendas volta"), 8, FmtNumber2);
    SetFieldDisplay(Passagem, QStringLiteral("QtdVolta"), QStringLiteral("Quant. volta"), 10, FmtInteger);
    SetFieldDisplay(Passagem, QStringLiteral("Percentual"), QStringLiteral("Percentual"), 14, FmtPercent2);
}

void ProcessarVendaCombo(TKyClientDataSet& Passagem, SqlConnection& Conexao, const TParametrosVendaCombo& P,
                         const std::function<void()>& Passo)
{
    // A load starts from an empty result, so a cancelled or failed one leaves nothing behind.
    PrepararVendaCombo(Passagem);
    const QString agencia = P.Agencia_Codigo.trimmed();
    // Rows gather here and reach the dataset after both queries and the totals are done, so an
    // exception on the way cannot leave a partial list.
    std::vector<TLinhaCombo> linhas;
    {
        SqlBinds b;
        const QString comum = condicaoComum(P, b);
        b.push_back({"Agencia", agencia});
        // The value is computed in the inner select because WHERE cannot use an alias of its own
        // select; tickets worth zero or less are then neither counted nor summed. The left joins
        // keep an operator who has no employee record. The descending order still matters later,
        // as the order among equal shares.
        const QString sql =
            QStringLiteral(R"(SELECT Ida.Operador, MIN(Pessoa.Nome) AS Agente, SUM(Ida.Valor) AS Valor, COUNT(*) AS Qtd
  FROM (SELECT Passagem.Operador, %1 AS Valor
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
         WHERE %2 AND Passagem.CodEmb = :Agencia AND Passagem.CodAgExt = :Agencia) AS Ida
  LEFT JOIN PessoaFuncionario ON PessoaFuncionario.CodigoZVD = Ida.Operador
  LEFT JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id
 WHERE Ida.Valor > 0
 GROUP BY Ida.Operador
 ORDER BY Valor DESC)")
                .arg(valor(), comum);
        auto q = KyOpenQuery(Conexao, sql, b);
        const Field &fCodigo = q->FieldByName("Operador"), &fNome = q->FieldByName("Agente"),
                    &fValor = q->FieldByName("Valor"), &fQtd = q->FieldByName("Qtd");
        for (q->First(); !q->Eof(); q->Next()) {
            if (Passo)
                Passo();
            const QString codigo = fCodigo.AsString(), nome = fNome.AsString();
            TLinhaCombo l;
            // Code and name are cut to the sizes of their fields, 8 and 70, and an empty one shows
            // as "-".
            l.Codigo = codigo.isEmpty() ? QStringLiteral("-") : codigo.left(8);
            l.Nome = nome.isEmpty() ? QStringLiteral("-") : nome.left(70);
            l.Valor = fValor.AsCurrency();
            l.Qtd = fQtd.AsInt64();
            linhas.push_back(l);
        }
    }
    {
        SqlBinds b;
        const QString comum = condicaoComum(P, b);
        b.push_back({"Agencia", agencia});
        // The agency pair of the rule shares its returns: 0235 also counts those bound to 5549.
        const QString destino = agencia == QLatin1String("0235") ? QStringLiteral("Passagem.CodDes IN ('5549', '0235')")
                                                                 : QStringLiteral("Passagem.CodDes = :Agencia");
        // A return is kept when its fare is above zero, whereas the outbound query tests the whole
        // value after discounts.
        const QString sql = QStringLiteral(R"(SELECT Passagem.Operador, SUM(%1) AS ValorVolta, COUNT(*) AS QtdVolta
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
 WHERE %2 AND Passagem.Tarifa > 0 AND Passagem.CodAgExt = :Agencia AND %3
 GROUP BY Passagem.Operador)")
                                .arg(valor(), comum, destino);
        auto q = KyOpenQuery(Conexao, sql, b);
        const Field &fCodigo = q->FieldByName("Operador"), &fValor = q->FieldByName("ValorVolta"),
                    &fQtd = q->FieldByName("QtdVolta");
        // The first listed agent of that code takes the returns; an agent without outbound
        // sales is not listed and its returns are dropped.
        QHash<QString, std::size_t> primeiro;
        primeiro.reserve(qsizetype(linhas.size()));
        // QHash::insert replaces an existing key, so walking backwards leaves the lowest index.
        // With codes A, B, A the entry for A is first 2 and finally 0. The test before the
        // decrement also ends the loop at once for an empty list.
        for (std::size_t i = linhas.size(); i-- > 0;)
            primeiro.insert(linhas[i].Codigo, i);
        for (q->First(); !q->Eof(); q->Next()) {
            const auto it = primeiro.constFind(fCodigo.AsString());
            if (it == primeiro.cend())
                continue;
            TLinhaCombo& l = linhas[*it];
            // Assigned, not added: the query groups by operator and so gives one row for each.
            l.ValorVolta = fValor.AsCurrency();
            l.QtdVolta = fQtd.AsInt64();
        }
    }
    TLinhaCombo total;
    total.Codigo = QStringLiteral("-");
    total.Nome = QStringLiteral("TOTAL");
    for (const TLinhaCombo& l : linhas) {
        total.Qtd += l.Qtd;
        total.QtdVolta += l.QtdVolta;
        total.Valor += l.Valor;
        total.ValorVolta += l.ValorVolta;
    }
    // The test on the total prevents a division by zero, and an agent without positive returns
    // keeps a share of zero. Returns of 150.00 in a total of 400.00 give 150 * 100 / 400 = 37.50.
    for (TLinhaCombo& l : linhas)
        if (l.Valor > Currency() && l.ValorVolta > Currency() && total.ValorVolta > Currency()) {
            l.Percentual = Currency::fromDouble(
                double(RoundDec(2, (long double)l.ValorVolta.toDouble() * 100 / total.ValorVolta.toDouble())));
            // The closing row adds the rounded shares, so it agrees with the column above it:
            // three equal agents show 33.33 each and a total of 99.99.
            total.Percentual += l.Percentual;
        }
    // Stability keeps agents of equal share, such as all those at zero, in the query's order of
    // falling outbound value.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const TLinhaCombo& a, const TLinhaCombo& b) { return a.Percentual < b.Percentual; });
    linhas.push_back(total);
    std::vector<std::vector<Variant>> registros;
    registros.reserve(linhas.size());
    for (const TLinhaCombo& l : linhas)
        registros.push_back({l.Codigo, l.Nome, l.Valor, l.Qtd, l.ValorVolta, l.QtdVolta, l.Percentual});
    Passagem.AppendRecords(std::move(registros));
    Passagem.First();
}
