// The payment shares of the movement statement as one table of sales: each form's shares add up
// to what the sale received in it, the rounding left on the sale's last listed ticket, and a sale
// not listed whole or without payments spreading nothing it should not.

#include "RateioPagamentos.h"

#include <gtest/gtest.h>

using namespace demonstrativo;

namespace {

Currency M(const char* texto)
{
    return *Currency::parse(std::string_view(texto));
}

struct TCaso {
    const char* nome;
    std::vector<TItemRateio> itens;
    // Per item, the expected share of each form that has one; the others are 0.
    std::vector<std::vector<std::pair<TFormaRateio, const char*>>> esperado;
};

TItemRateio Item(int venda, const char* valor, const char* total,
                 std::initializer_list<std::pair<TFormaRateio, const char*>> formas)
{
    TItemRateio i;
    i.Venda_Id = venda;
    i.ValorPassagem = M(valor);
    i.ValorTotalVenda = M(total);
    for (const auto& [f, v] : formas)
        i.Formas[static_cast<int>(f)] = M(v);
    return i;
}

using F = TFormaRateio;

TEST(RateioPagamentos, SharesAddUpToEachFormPerSale)
{
    const TCaso casos[] = {
        {"one form", {Item(1, "55.90", "55.90", {{F::Dinheiro, "55.90"}})}, {{{F::Dinheiro, "55.90"}}}},
        {"two forms over two tickets",
         {Item(2, "30.00", "70.00", {{F::PIX, "50.00"}, {F::CartaoCredito, "20.00"}}),
          Item(2, "40.00", "70.00", {{F::PIX, "50.00"}, {F::CartaoCredito, "20.00"}})},
         {{{F::PIX, "21.43"}, {F::CartaoCredito, "8.57"}}, {{F::PIX, "28.57"}, {F::CartaoCredito, "11.43"}}}},
        // 10 / 3 does not divide: two tickets get 3.33 and the last one what is left.
        {"three tickets with cents that do not divide",
         {Item(3, "10.00", "30.00", {{F::Dinheiro, "10.00"}, {F::CartaoDebito, "20.00"}}),
          Item(3, "10.00", "30.00", {{F::Dinheiro, "10.00"}, {F::CartaoDebito, "20.00"}}),
          Item(3, "10.00", "30.00", {{F::Dinheiro, "10.00"}, {F::CartaoDebito, "20.00"}})},
         {{{F::Dinheiro, "3.33"}, {F::CartaoDebito, "6.67"}},
          {{F::Dinheiro, "3.33"}, {F::CartaoDebito, "6.67"}},
          {{F::Dinheiro, "3.34"}, {F::CartaoDebito, "6.66"}}}},
        {"a gateway item paid by link and wallet",
         {Item(4, "120.37", "120.37", {{F::PagamentoPorLink, "100.00"}, {F::CarteiraDigital, "20.37"}})},
         {{{F::PagamentoPorLink, "100.00"}, {F::CarteiraDigital, "20.37"}}}},
        {"a sale with no payment", {Item(5, "80.00", "80.00", {})}, {{}}},
        // Another sale between its tickets: the remainder still goes to sale 6's last ticket.
        {"a sale's tickets apart in the list",
         {Item(6, "1.00", "3.00", {{F::Dinheiro, "1.00"}}), Item(7, "5.00", "5.00", {{F::PIX, "5.00"}}),
          Item(6, "1.00", "3.00", {{F::Dinheiro, "1.00"}}), Item(6, "1.00", "3.00", {{F::Dinheiro, "1.00"}})},
         {{{F::Dinheiro, "0.33"}}, {{F::PIX, "5.00"}}, {{F::Dinheiro, "0.33"}}, {{F::Dinheiro, "0.34"}}}},
        // A ticket of the sale not listed: its share is not the listed ones' to take.
        {"a sale not listed whole",
         {Item(8, "10.00", "30.00", {{F::Dinheiro, "10.00"}}), Item(8, "10.00", "30.00", {{F::Dinheiro, "10.00"}})},
         {{{F::Dinheiro, "3.33"}}, {{F::Dinheiro, "3.33"}}}},
        {"a total of zero", {Item(9, "0.00", "0.00", {{F::Dinheiro, "5.00"}})}, {{}}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::vector<TParcelasFormas> r = RatearPagamentos(c.itens);
        ASSERT_EQ(r.size(), c.esperado.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            TParcelasFormas esperado{};
            for (const auto& [f, v] : c.esperado[i])
                esperado[static_cast<int>(f)] = M(v);
            for (int f = 0; f < kFormasRateio; ++f)
                EXPECT_EQ(r[i][f].toFixed(4), esperado[f].toFixed(4)) << "item " << i << " form " << f;
        }
    }
}

TEST(RateioPagamentos, ShareRoundsHalfAwayFromZeroAfterMultiplying)
{
    // 0.05 * 0.30 / 0.20 is exactly 0.075, a half cent; a negative value rounds away from zero too.
    EXPECT_EQ(ParcelaPagamento(M("0.05"), M("0.30"), M("0.20")).toFixed(2), QStringLiteral("0.08"));
    EXPECT_EQ(ParcelaPagamento(M("1.00"), M("0.01"), M("3.00")).toFixed(2), QStringLiteral("0.00"));
    EXPECT_EQ(ParcelaPagamento(M("-0.05"), M("0.30"), M("0.20")).toFixed(2), QStringLiteral("-0.08"));
    EXPECT_EQ(ParcelaPagamento(M("33.33"), std::nullopt, M("100")).toFixed(2), QStringLiteral("0.00"));
    // Large amounts do not overflow the product.
    EXPECT_EQ(ParcelaPagamento(M("900000000.00"), M("900000000.00"), M("900000000.00")).toFixed(2),
              QStringLiteral("900000000.00"));
}

} // namespace
