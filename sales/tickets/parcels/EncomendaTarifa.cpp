/*
 * Prices a parcel route by turning each stretch into kilometres and asking the database for its
 * fare. Section codes become ids, the ids become kilometres, and the rounded kilometres choose a
 * band unless a promotional fare takes precedence. Pricing has a single path, the route
 * calculation, so one stretch alone costs the same as it does inside a route. Nothing is kept
 * between calls: the results depend on the arguments and the tables read.
 */
#include "EncomendaTarifa.h"

#include "EncomendaModelo.h"
#include "KyQuery.h"

#include <QStringList>

namespace encomendaTarifa {

namespace {

// Each order of the two sections is read in line order by its index and stops at the first line
// that carries parcels, known from the count of legs kept per line (LinhaEncomendaExpedicao).
const QString SKmTrecho = QStringLiteral(R"(
    SELECT SUM(KmPisoTrecho.Km) AS Km
      FROM ItinerarioLinha
      JOIN KmPisoTrecho ON KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id
     WHERE ((ItinerarioLinha.SeccionamentoInicial_Id = :Inicial AND ItinerarioLinha.SeccionamentoFinal_Id = :Final)
         OR (ItinerarioLinha.SeccionamentoInicial_Id = :Final AND ItinerarioLinha.SeccionamentoFinal_Id = :Inicial))
       AND ItinerarioLinha.Linha_Id =
           (SELECT MIN(Primeira.Linha_Id)
              FROM ((SELECT Ida.Linha_Id
                       FROM ItinerarioLinha Ida
                      WHERE Ida.SeccionamentoInicial_Id = :Inicial AND Ida.SeccionamentoFinal_Id = :Final
                        AND EXISTS (SELECT 1 FROM LinhaEncomendaExpedicao
                                     WHERE LinhaEncomendaExpedicao.Linha_Id = Ida.Linha_Id
                                       AND LinhaEncomendaExpedicao.Quantidade > 0)
                      ORDER BY Ida.Linha_Id
                      LIMIT 1)
                    UNION ALL
                    (SELECT Volta.Linha_Id
                       FROM ItinerarioLinha Volta
                      WHERE Volta.SeccionamentoInicial_Id = :Final AND Volta.SeccionamentoFinal_Id = :Inicial
                        AND EXISTS (SELECT 1 FROM LinhaEncomendaExpedicao
                                     WHERE LinhaEncomendaExpedicao.Linha_Id = Volta.Linha_Id
                                       AND LinhaEncomendaExpedicao.Quantidade > 0)
                      ORDER BY Volta.Linha_Id
                      LIMIT 1)) Primeira))");

// One row per stretch of %1 (Ordem, Inicial, Final, Km): its promotional fare and its band's fare.
const QString STarifaTrechos = QStringLiteral(R"(
    SELECT Trecho.Ordem,
           (SELECT p.Valor
              FROM EncomendaTarifaPromocional p
             WHERE p.Ativo = 1
               AND ((p.Seccionamento_Id_Inicial = Trecho.Inicial AND p.Seccionamento_Id_Final = Trecho.Final)
                 OR (p.Seccionamento_Id_Inicial = Trecho.Final AND p.Seccionamento_Id_Final = Trecho.Inicial))
             ORDER BY p.Id
             LIMIT 1) AS Promocional,
           (SELECT b.Valor
              FROM EncomendaTarifa b
             WHERE b.Km > Trecho.Km
             ORDER BY b.Km, b.Id
             LIMIT 1) AS Faixa
      FROM (%1) Trecho
     ORDER BY Trecho.Ordem)");

} // namespace

Currency CalcularKmTrecho(SqlConnection& Conexao, int Seccionamento_Id_Inicial, int Seccionamento_Id_Final)
{
    return KyScalar(Conexao, SKmTrecho, {{"Inicial", Seccionamento_Id_Inicial}, {"Final", Seccionamento_Id_Final}})
        .toCurrency();
}

// Both codes are subqueries of a SELECT without a table, so one row comes back even when neither
// code exists, and the fields can be read without testing for Eof. The kilometres come last
// because they are looked up by the ids just read.
TTrecho MontarTrecho(SqlConnection& Conexao, const QString& Origem_Codigo, const QString& Destino_Codigo)
{
    const auto q =
        KyOpenQuery(Conexao,
                    QStringLiteral("SELECT (SELECT Id FROM Seccionamento WHERE Codigo = :Origem) AS Origem_Id,"
                                   " (SELECT Id FROM Seccionamento WHERE Codigo = :Destino) AS Destino_Id"),
                    {{"Origem", Origem_Codigo}, {"Destino", Destino_Codigo}});
    TTrecho t;
    t.Seccionamento_Id_Inicial = q->FieldByName(QStringLiteral("Origem_Id")).AsInteger();
    t.Seccionamento_Id_Final = q->FieldByName(QStringLiteral("Destino_Id")).AsInteger();
    t.Km = CalcularKmTrecho(Conexao, t.Seccionamento_Id_Inicial, t.Seccionamento_Id_Final);
    return t;
}

// Works on the scaled integer, so no floating point enters the decision on a half: 12.5 gives 12
// and 13.5 gives 14.
std::int64_t KmArredondado(Currency Km)
{
    const std::int64_t raw = Km.raw();
    std::int64_t inteiro = raw / Currency::Scale;
    std::int64_t resto = raw % Currency::Scale; // same sign as raw
    // Division truncates toward zero, so a negative value is moved to its floor before the half is
    // tested. For -2.5, -2 and minus a half become -3 and plus a half; -3 is odd, so the result is
    // -2.
    if (resto < 0) {
        inteiro -= 1;
        resto += Currency::Scale;
    }
    const std::int64_t meio = Currency::Scale / 2;
    if (resto > meio || (resto == meio && inteiro % 2 != 0))
        inteiro += 1;
    return inteiro;
}

QString TTarifaTrecho::Marca() const
{
    return encomendaModelo::SimNao(Promocional);
}

TTarifaTrecho CalcularTarifaTrecho(SqlConnection& Conexao, int Seccionamento_Id_Inicial, int Seccionamento_Id_Final,
                                   Currency Km)
{
    // The statement returns one row per stretch whether or not a fare is found, so the front
    // element exists.
    return CalcularPrecoRota(Conexao, {{Seccionamento_Id_Inicial, Seccionamento_Id_Final, Km}}).Trechos.front();
}

TPrecoRota CalcularPrecoRota(SqlConnection& Conexao, const std::vector<TTrecho>& Trechos)
{
    TPrecoRota preco;
    if (Trechos.empty())
        return preco;
    QList<Variant> iniciais, finais, kms;
    for (const TTrecho& t : Trechos) {
        iniciais << Variant(t.Seccionamento_Id_Inicial);
        finais << Variant(t.Seccionamento_Id_Final);
        // The band's limit must be strictly above this rounded value: 99.6 km becomes 100, which
        // skips a band limited at 100 and takes the next.
        kms << Variant(static_cast<long long>(KmArredondado(t.Km)));
    }
    SqlBinds binds;
    // The three lists share one set of binds, so their name prefixes must differ. Splitting gives
    // back the single markers, which are then regrouped by stretch.
    const QStringList i = KyBindList("TrechoInicial", iniciais, binds).split(QStringLiteral(", "));
    const QStringList f = KyBindList("TrechoFinal", finais, binds).split(QStringLiteral(", "));
    const QStringList k = KyBindList("TrechoKm", kms, binds).split(QStringLiteral(", "));
    QStringList linhas;
    for (qsizetype n = 0; n < i.size(); ++n)
        linhas << QStringLiteral("SELECT %1 AS Ordem, CAST(%2 AS SIGNED) AS Inicial, CAST(%3 AS SIGNED) AS Final,"
                                 " CAST(%4 AS SIGNED) AS Km")
                      .arg(n)
                      .arg(i[n], f[n], k[n]);
    const auto q = KyOpenQuery(Conexao, STarifaTrechos.arg(linhas.join(QStringLiteral(" UNION ALL "))), binds);
    for (q->First(); !q->Eof(); q->Next()) {
        TTarifaTrecho t;
        const Field& promocional = q->FieldByName(QStringLiteral("Promocional"));
        // Null, not zero, means no promotion, so a promotional fare of 0 still wins over the band.
        t.Promocional = !promocional.IsNull();
        t.Tarifa = t.Promocional ? promocional.AsCurrency() : q->FieldByName(QStringLiteral("Faixa")).AsCurrency();
        preco.Total += t.Tarifa;
        preco.Trechos.push_back(t);
    }
    return preco;
}

} // namespace encomendaTarifa
