/*
 * Counts and sums excess-baggage tickets for a period and for its counterpart in an earlier year,
 * using one query whose flag tells the two apart. The grouped rows are held in memory to be sorted
 * and totalled, and only then written to the dataset. They are written by position, so the fields
 * that PrepararDemoExcessoBagagem creates and the rows that ProcessarDemoExcessoBagagem builds
 * must keep the same order. The latter creates the fields itself but does not check the period,
 * which the caller has to do first with PeriodoExcessoBagagemValido.
 */
#include "DemoExcessoBagagem.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QByteArray>
#include <QDate>

#include <algorithm>

namespace {

// ValorAtual / ValorAnterior x 100 - 100 to two decimals; 100 without an earlier value.
Currency percentualBagagem(Currency atual, Currency anterior)
{
    // Also avoids dividing by zero. Without an earlier value the result is 100 whatever the
    // current one is, even zero.
    if (anterior <= Currency())
        return Currency(100);
    // 150 against 120 gives 25.00, and 90 against 120 gives -25.00.
    return Currency::fromDouble(double(RoundDec(2, atual.toDouble() / anterior.toDouble() * 100 - 100)));
}

} // namespace

// A period of a single day passes. The earlier year must be strictly before the start's, because
// the query takes any sale from the start date on as current: for a start in 2024, 2023 passes and
// 2024 does not.
bool PeriodoExcessoBagagemValido(const TParametrosExcessoBagagem& P)
{
    return !(P.Periodo.Final < P.Periodo.Inicial) && P.AnoAnterior < P.Periodo.Inicial.toQDate().year();
}

void PrepararDemoExcessoBagagem(TKyClientDataSet& Demo, const TParametrosExcessoBagagem& P)
{
    // Without a start date, as when the form creates the fields before any run, the captions use
    // today's year.
    const int ano = P.Periodo.Inicial.isZero() ? QDate::currentDate().year() : P.Periodo.Inicial.toQDate().year();
    // The captions are passed on as bare pointers, so these arrays have to live until Criar
    // returns.
    const QByteArray qa = "Quant. em " + QByteArray::number(ano), va = "Valor. em " + QByteArray::number(ano),
                     qn = "Quant. em " + QByteArray::number(P.AnoAnterior),
                     vn = "Valor. em " + QByteArray::number(P.AnoAnterior);
    // Only the column of the chosen key is visible, but all three exist and are filled, so code
    // may read Agencia whatever the key is.
    Demo.Criar({{"Agencia", ftString, 30, "Agência", 35, Se(P.TipoFiltro != 0, coOculto)},
                {"Estado", ftString, 30, "Estado", 35, Se(P.TipoFiltro != 1, coOculto)},
                {"Agente", ftString, 30, "Agente", 35, Se(P.TipoFiltro != 2, coOculto)},
                {"QtdAtual", ftInteger, 0, qa.constData(), 12},
                {"ValorAtual", ftCurrency, 0, va.constData(), 8},
                {"QtdAnterior", ftInteger, 0, qn.constData(), 12},
                {"ValorAnterior", ftCurrency, 0, vn.constData(), 8},
                {"QtdDiferenca", ftInteger, 0, "Quant. diferença", 11},
                {"ValorDiferenca", ftCurrency, 0, "Valor diferença", 8},
                {"PercDiferenca", ftCurrency, 0, "Percentual", 14}});
    // The caption is passed again unchanged because it carries the year set above.
    for (const char* c : {"ValorAtual", "ValorAnterior", "ValorDiferenca"})
        SetFieldDisplay(Demo, QString::fromLatin1(c), Demo.FieldByName(c).DisplayLabel(), 8, FmtNumber2);
    SetFieldDisplay(Demo, QStringLiteral("PercDiferenca"), QStringLiteral("Percentual"), 14, FmtPercent2);
}

void ProcessarDemoExcessoBagagem(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosExcessoBagagem& P)
{
    PrepararDemoExcessoBagagem(Demo, P);
    const TPeriodoVenda anterior = PeriodoComparado(P.Periodo, P.AnoAnterior);
    // The dates are bound first; each filter below then adds its condition to w and its value to b
    // together, so that no placeholder lacks a value.
    SqlBinds b{{"Inicial", P.Periodo.Inicial, ftDate},
               {"Final", P.Periodo.Final, ftDate},
               {"AntInicial", anterior.Inicial, ftDate},
               {"AntFinal", anterior.Final, ftDate}};
    QStringList w;
    if (!P.Empresa_Codigo.isEmpty()) {
        w << QStringLiteral("Passagem.Codigo = :Empresa");
        b.push_back({"Empresa", P.Empresa_Codigo});
    }
    if (!P.Agencia_Codigo.isEmpty()) {
        w << QStringLiteral("Seccionamento.Codigo = :Agencia");
        b.push_back({"Agencia", P.Agencia_Codigo});
    } else if (!P.Agencias.isEmpty()) {
        QList<Variant> v;
        for (int id : P.Agencias)
            v << id;
        w << QStringLiteral("Seccionamento.Id IN (%1)").arg(KyBindList("Lista", v, b));
    }
    // The state comes through LEFT JOINs, so with this filter a ticket whose agency or state is
    // not found drops out, while without it the ticket is counted. The agency filters above act
    // likewise.
    if (!P.UF_Sigla.isEmpty()) {
        w << QStringLiteral("UF.Sigla = :UF");
        b.push_back({"UF", P.UF_Sigla});
    }
    // The key of the totalling: per agent the agent alone, so his sales at every agency add up.
    const QString chave = P.TipoFiltro == 1   ? QStringLiteral("Consulta.Estado")
                          : P.TipoFiltro == 2 ? QStringLiteral("Consulta.Agente")
                                              : QStringLiteral("Consulta.Agencia");
    // The inner query gives one flag per ticket row, 1 for a sale from the start date on and 0 for
    // an earlier one, so summing the flag or its negation counts tickets. Current fares of 30 and
    // 20 and an earlier one of 40 give 2, 50, 1 and 40. MIN picks one name for the columns outside
    // the key, so an agent with several agencies carries just one of them. Tickets without a known
    // state or agent fall together into one row with a null key.
    const QString sql =
        QStringLiteral(R"(SELECT %1 AS Chave, MIN(Consulta.Agencia) AS Agencia, MIN(Consulta.Estado) AS Estado,
       MIN(Consulta.Agente) AS Agente,
       SUM(Consulta.Atual) AS QtdAtual, SUM(IF(Consulta.Atual, Consulta.Tarifa, 0)) AS ValorAtual,
       SUM(NOT Consulta.Atual) AS QtdAnterior, SUM(IF(Consulta.Atual, 0, Consulta.Tarifa)) AS ValorAnterior
  FROM (SELECT CONCAT(IFNULL(Passagem.CodAgExt, ''), ' - ', IFNULL(Seccionamento.Nome, '')) AS Agencia,
               UF.Nome AS Estado, Pessoa.Nome AS Agente, IFNULL(Passagem.Tarifa, 0) AS Tarifa,
               Passagem.Venda >= :Inicial AS Atual
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
          LEFT JOIN PessoaFuncionario ON PessoaFuncionario.CodigoZVD = Passagem.Operador
          LEFT JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id
          LEFT JOIN Seccionamento ON Seccionamento.Codigo = Passagem.CodAgExt
          LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
         WHERE Passagem.TipoBilh = '13' AND Passagem.SitBilh = 'N'
           AND (Passagem.Venda BETWEEN :Inicial AND :Final OR Passagem.Venda BETWEEN :AntInicial AND :AntFinal)%2)
       AS Consulta
 GROUP BY %1)")
            .arg(chave, w.isEmpty()
                            ? QString()
                            : QStringLiteral("\n           AND ") + w.join(QStringLiteral("\n           AND ")));
    std::vector<std::vector<Variant>> linhas;
    // The running totals of the "TOTAL" row; the counts are 64-bit, wider than those of a single
    // row.
    qint64 qa = 0, qn = 0;
    Currency va, vn;
    auto q = KyOpenQuery(Conexao, sql, b);
    for (q->First(); !q->Eof(); q->Next()) {
        const int qtdAtual = q->FieldByName("QtdAtual").AsInteger(),
                  qtdAnterior = q->FieldByName("QtdAnterior").AsInteger();
        const Currency valorAtual = q->FieldByName("ValorAtual").AsCurrency(),
                       valorAnterior = q->FieldByName("ValorAnterior").AsCurrency();
        // Cut to the 30 characters that the name fields hold.
        const auto texto = [&](const char* c) { return q->FieldByName(c).AsString().left(30); };
        linhas.push_back({texto("Agencia"), texto("Estado"), texto("Agente"), qtdAtual, valorAtual, qtdAnterior,
                          valorAnterior, qtdAtual - qtdAnterior, valorAtual - valorAnterior,
                          percentualBagagem(valorAtual, valorAnterior)});
        qa += qtdAtual;
        qn += qtdAnterior;
        va += valorAtual;
        vn += valorAnterior;
    }
    // Thrown before any row is written, so Demo is left with its fields and empty.
    if (linhas.empty())
        throw EInformation(QStringLiteral("Nenhum registro encontrado."));
    // In order of the current value; the total last.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const auto& a, const auto& b) { return a[4].toCurrency() < b[4].toCurrency(); });
    // Added after the sort, or it would be placed by its value. The percentage comes from the
    // summed values, not from the rows' percentages: 100 against 50 and 50 against 100 total 150
    // against 150, which is 0. The word goes in all three name columns so that it shows whichever
    // is visible.
    linhas.push_back({QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), qa, va, qn, vn,
                      qa - qn, va - vn, percentualBagagem(va, vn)});
    // Value i goes to field i, so each row must have as many values as there are fields.
    for (auto& r : linhas) {
        Demo.Append();
        for (std::size_t i = 0; i < r.size(); ++i)
            Demo.Fields()[i]->setValue(r[i]);
        Demo.Post();
    }
    Demo.First();
}
