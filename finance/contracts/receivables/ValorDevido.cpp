#include "ValorDevido.h"

#include "KyMessages.h"

#include <algorithm>

namespace {

// N / D rounded to a whole number, halves away from zero (D > 0).
std::int64_t dividirArredondando(__int128 N, __int128 D)
{
    const __int128 q = N / D;
    const __int128 r = N % D;
    if (2 * (r < 0 ? -r : r) >= D)
        return std::int64_t(N < 0 ? q - 1 : q + 1);
    return std::int64_t(q);
}

} // namespace

TValorDevido CalcularValorDevido(const TTituloDevido& t, QDate Referencia)
{
    TValorDevido v;
    v.Carencia = std::max(t.CarenciaDias, 0);
    const QDate ate = t.DataRecebimento ? *t.DataRecebimento : Referencia;
    v.Atraso = int(std::max<qint64>(t.DataVencimento.addDays(v.Carencia).daysTo(ate), 0));
    v.Diferenca = t.Diferenca;
    v.ValorTitulo = t.Valor + t.Diferenca;
    v.TaxaJuro = t.JurosMensal;
    // Value and rate in units of 1/10000: the interest in cents is their product times Atraso over
    // Scale² × 30 (the percent's 100 and the cents' 100 cancel).
    const __int128 n = __int128(v.ValorTitulo.raw()) * v.TaxaJuro.raw() * v.Atraso;
    const __int128 d = __int128(Currency::Scale) * Currency::Scale * 30;
    v.ValorJuro = Currency::fromRaw(dividirArredondando(n, d) * (Currency::Scale / 100));
    v.TotalTitulo = v.ValorTitulo + v.ValorJuro;
    return v;
}

Currency ValorDiferenca(const QString& Tipo, Currency Valor)
{
    const std::int64_t centavos = (Valor.raw() < 0 ? -Valor.raw() : Valor.raw()) / (Currency::Scale / 100);
    const Currency v = Currency::fromRaw(centavos * (Currency::Scale / 100));
    int sinal = 0;
    if (Tipo == SDiferencaPrevidencia || Tipo == SDiferencaDesconto)
        sinal = -1;
    else if (Tipo == SDiferencaAcrescimo)
        sinal = 1;
    else
        RaiseError(QStringLiteral("Tipo de diferença inválido: %1").arg(Tipo));
    if (v == Currency())
        RaiseError(QStringLiteral("O valor da diferença não pode ser zero."));
    return sinal < 0 ? -v : v;
}
