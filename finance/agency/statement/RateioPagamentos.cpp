#include "RateioPagamentos.h"

#include <unordered_map>

namespace demonstrativo {

Currency ParcelaPagamento(Currency valor, std::optional<Currency> forma, Currency total)
{
    if (!forma || total.raw() == 0)
        return {};
    // In units of 1/10000: v * f / t is rv * rf / (rt * 10000); in cents, rv * rf / (rt * 100).
    const __int128 num = static_cast<__int128>(valor.raw()) * forma->raw();
    __int128 den = static_cast<__int128>(total.raw()) * 100;
    __int128 n = num;
    if (den < 0) {
        den = -den;
        n = -n;
    }
    const bool negativo = n < 0;
    const __int128 a = negativo ? -n : n;
    __int128 centavos = (a + den / 2) / den;
    if (negativo)
        centavos = -centavos;
    return Currency::fromRaw(static_cast<std::int64_t>(centavos * 100));
}

std::vector<TParcelasFormas> RatearPagamentos(const std::vector<TItemRateio>& itens)
{
    std::vector<TParcelasFormas> parcelas(itens.size());
    struct TVenda {
        Currency valores;
        TParcelasFormas somas{};
        std::size_t ultimo = 0;
    };
    std::unordered_map<int, TVenda> vendas;
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const TItemRateio& item = itens[i];
        TVenda& v = vendas[item.Venda_Id];
        v.valores += item.ValorPassagem;
        v.ultimo = i;
        for (int f = 0; f < kFormasRateio; ++f) {
            parcelas[i][f] = ParcelaPagamento(item.ValorPassagem, item.Formas[f], item.ValorTotalVenda);
            v.somas[f] += parcelas[i][f];
        }
    }
    // Only a sale listed whole gives its last ticket the remainder: with a ticket missing from the
    // list, its share is not the last one's to take.
    for (const auto& [id, v] : vendas) {
        const TItemRateio& ultimo = itens[v.ultimo];
        if (ultimo.ValorTotalVenda.raw() == 0 || v.valores != ultimo.ValorTotalVenda)
            continue;
        for (int f = 0; f < kFormasRateio; ++f)
            if (ultimo.Formas[f])
                parcelas[v.ultimo][f] += *ultimo.Formas[f] - v.somas[f];
    }
    return parcelas;
}

} // namespace demonstrativo
