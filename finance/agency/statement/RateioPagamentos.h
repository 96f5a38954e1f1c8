#pragma once

// The payment shares of the movement statement: what each ticket of a sale received of each
// payment form. A share is the ticket's value times the form's amount over the sale's total,
// computed multiply-first and rounded to cents; when every ticket of the sale is listed, the last
// one takes what rounding left, so the shares of a form add up to what the sale received in it.

#include "Currency.h"

#include <array>
#include <optional>
#include <vector>

namespace demonstrativo {

// The payment forms spread over the tickets, in the statement's column order.
enum class TFormaRateio { Dinheiro, PIX, CartaoCredito, CartaoDebito, CarteiraDigital, PagamentoPorLink };
inline constexpr int kFormasRateio = 6;

using TValoresFormas = std::array<std::optional<Currency>, kFormasRateio>;
using TParcelasFormas = std::array<Currency, kFormasRateio>;

struct TItemRateio {
    int Venda_Id = 0;
    Currency ValorPassagem;
    // The sum of the values of the sale's tickets the statement lists (ValorTotalVenda).
    Currency ValorTotalVenda;
    // What the sale received in each form; none when it has no payment of that form.
    TValoresFormas Formas{};
};

// One share: valor * forma / total rounded half away from zero to cents; 0 without an amount or
// without a total.
Currency ParcelaPagamento(Currency valor, std::optional<Currency> forma, Currency total);

// The shares of every item, in the items' order. The items of one sale need not be adjacent;
// its last item in the list is the one that takes the remainder.
std::vector<TParcelasFormas> RatearPagamentos(const std::vector<TItemRateio>& itens);

} // namespace demonstrativo
