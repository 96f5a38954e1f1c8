// The settlement amounts and the split of a sale among its payments: the Part's cases of one and
// several payments, nothing paid, the voucher's whole payments, more codes than values and a value
// that is not a number stopping with the ticket named, and the companies' AIDF.

#include "GlobusRateio.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyTestUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace rateioTeste {

// Currency counts ten-thousandths, so one cent is 100 raw units: R(3000) is raw 300000, the amount
// 30,00.
inline Currency R(std::int64_t centavos)
{
    return Currency::fromRaw(centavos * 100);
}

// Model and series arrive padded with blanks, while the messages expected below read "modelo BPE,
// série 1"; company and number keep their zeros. The constant is built during static
// initialisation, so DescreverBilhete must not depend on a global of another source file being
// ready.
const QString kBilhete = globus::DescreverBilhete(QStringLiteral("00001"), QStringLiteral("       BPE"),
                                                  QStringLiteral("    1"), QStringLiteral("0000000101"));

TEST(RateioGlobus, SettlementAmountOfFourteenCharacters)
{
    EXPECT_EQ(globus::FormatarValorAcerto(QStringLiteral("85,5")), QStringLiteral("00000000085,50"));
    EXPECT_EQ(globus::FormatarValorAcerto(QStringLiteral("0")), QStringLiteral("00000000000,00"));
    // Half a cent rounds up here: 20,0050 becomes 20,01.
    EXPECT_EQ(globus::FormatarValorAcerto(QStringLiteral("20,0050")), QStringLiteral("00000000020,01"));
    // The zeros go in front of the sign: "-150,00" has 7 characters, so 7 zeros complete the 14.
    EXPECT_EQ(globus::FormatarValorAcerto(QStringLiteral("-150,00")), QStringLiteral("0000000-150,00"));
    // Fourteen is a minimum width: twelve digits, the comma and two decimals make 15 characters
    // and none is cut.
    EXPECT_EQ(globus::FormatarValorAcerto(QStringLiteral("123456789012,5")), QStringLiteral("123456789012,50"));
    // An empty text, a point as decimal sign and a stray separator are refused instead of being
    // read as zero or as part of a number.
    for (const char* ruim : {"", "abc", "12.5", "1;2"})
        EXPECT_EQ(errorOf([&] { globus::FormatarValorAcerto(QString::fromUtf8(ruim), kBilhete); }),
                  QStringLiteral("Valor de pagamento inválido na passagem empresa 00001, modelo BPE, série 1, número "
                                 "0000000101: \"%1\".")
                      .arg(QString::fromUtf8(ruim)))
            << ruim;
}

// The amount written straight gives what toFixed(2, ",") zero-filled to 14 gives: rounding half
// away from zero at the cent, a negative that rounds to nothing, the largest amounts.
TEST(RateioGlobus, SettlementAmountOfAValueAsItsFixedText)
{
    // Raw 99999999 is 9999,9999 and has to carry through to 10000,00. The two extremes stop 100
    // raw units short of the 64-bit limits, which leaves room to add the 50 of half a cent without
    // overflow.
    for (std::int64_t raw :
         {std::int64_t(0), std::int64_t(1), std::int64_t(49), std::int64_t(50), std::int64_t(-49), std::int64_t(-50),
          std::int64_t(-150) * 10000, std::int64_t(855000), std::int64_t(99999999),
          std::int64_t(123456789012) * 10000 + 5000, std::numeric_limits<std::int64_t>::max() - 100,
          std::numeric_limits<std::int64_t>::min() + 100}) {
        const Currency v = Currency::fromRaw(raw);
        const QString fixo = v.toFixed(2, QLatin1Char(','));
        EXPECT_EQ(globus::ValorAcertoGlobus(v), fixo.size() >= 14 ? fixo : fixo.rightJustified(14, QLatin1Char('0')))
            << raw;
    }
}

TEST(RateioGlobus, TextHelpers)
{
    EXPECT_EQ(globus::ContarOcorrencias(QStringLiteral("DH;CC;CD"), QStringLiteral(";")), 2);
    // Matches do not overlap, so "aaaa" holds two of "aa" and not three; an empty sought text,
    // next, counts 0.
    EXPECT_EQ(globus::ContarOcorrencias(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(globus::ContarOcorrencias(QStringLiteral("DH"), QString()), 0);
    // Blanks around each part are dropped, so the amounts can be parsed as they come.
    EXPECT_EQ(globus::SepararTexto(QStringLiteral(" 80,00 ; 40,00"), QStringLiteral(";")),
              (QStringList{QStringLiteral("80,00"), QStringLiteral("40,00")}));
    EXPECT_EQ(globus::SepararTexto(QStringLiteral("DH"), QStringLiteral(";")), QStringList{QStringLiteral("DH")});
}

TEST(RateioGlobus, SplitsAsThePeerReadsThem)
{
    struct Caso {
        const char* Nome;
        const char* Formas;
        const char* Valores;
        Currency Total, Pago;
        const char* Percentual;
        const char* Acerto;
        std::optional<QString> Forma;
    };
    // An amount is value × paid / total: 80,00 × 30,00 / 120,00 gives 20,00, and 40,00 gives
    // 10,00. The percentages ignore the amounts: 100 divided by the number of codes, cut to a
    // whole number, in three digits each, hence 050050, or 033 three times. In the three-way split
    // each payment gets 3,33 and the cent left over goes to none. A single code takes the paid
    // amount without reading the values, and its "100" has no zero in front.
    const std::vector<Caso> casos = {
        {"two payments, the ticket a quarter of the sale", "DH;CC", "80,00;40,00", R(12000), R(3000), "050050",
         "00000000020,0000000000010,00", std::nullopt},
        {"three payments, share truncated to two decimals", "DH;CC;CD", "10,00;10,00;10,00", R(3000), R(1000),
         "033033033", "00000000003,3300000000003,3300000000003,33", std::nullopt},
        {"one code copied with the paid amount", "CC", "", R(12000), R(3000), "100", "00000000030,00",
         QStringLiteral("CC")},
        {"nothing paid leaves the split empty", "DH;CC", "80,00;40,00", R(12000), R(0), "", "", std::nullopt},
        {"one code with nothing paid", "CC", "", R(12000), R(0), "", "", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const globus::TRateio r = globus::RatearPagamentos(QString::fromUtf8(c.Formas), QString::fromUtf8(c.Valores),
                                                           c.Total, c.Pago, kBilhete);
        EXPECT_EQ(r.Percentual, QString::fromUtf8(c.Percentual));
        EXPECT_EQ(r.ValorAcerto, QString::fromUtf8(c.Acerto));
        EXPECT_EQ(r.FormaPagamento, c.Forma);
    }
    // A voucher's payments taken whole.
    const globus::TRateio alp =
        globus::RatearPagamentosAlp(QStringLiteral("DH;CC"), QStringLiteral("50,00;25,50"), R(7550), kBilhete);
    // No proportion is applied: 50,00 and 25,50 go in as they stand and add up to the 75,50 passed
    // as the amount.
    EXPECT_EQ(alp.ValorAcerto, QStringLiteral("00000000050,0000000000025,50"));
    EXPECT_EQ(alp.Percentual, QStringLiteral("050050"));
}

TEST(RateioGlobus, TooFewValuesOrNotANumberNameTheTicket)
{
    EXPECT_EQ(errorOf([] {
                  globus::RatearPagamentos(QStringLiteral("DH;CC;CD"), QStringLiteral("80,00;40,00"), R(12000), R(3000),
                                           kBilhete);
              }),
              QStringLiteral("O pagamento da passagem empresa 00001, modelo BPE, série 1, número 0000000101 tem 3 "
                             "formas de pagamento e 2 valor(es)."));
    // One bad value stops the whole split, even after a good one, and the message quotes the text
    // that failed.
    EXPECT_EQ(errorOf([] {
                  globus::RatearPagamentos(QStringLiteral("DH;CC"), QStringLiteral("80,00;x"), R(12000), R(3000),
                                           kBilhete);
              }),
              QStringLiteral("Valor de pagamento inválido na passagem empresa 00001, modelo BPE, série 1, número "
                             "0000000101: \"x\"."));
}

TEST(RateioGlobus, CompanyDefaultAidf)
{
    KyTestDb::instance().reset();
    auto c = KyTestDb::instance().connect();
    KyExecSQL(*c, QStringLiteral("INSERT INTO GlobusEmpresaAIDF (Empresa_Codigo, NumeroAIDF) VALUES ('00016', '05')"));
    const auto aidf = globus::CarregarAIDFEmpresas(*c);
    EXPECT_EQ(globus::NumeroAIDFGlobus(QString(), QStringLiteral("00016"), aidf), QStringLiteral("05"));
    // The ticket's own number wins over the company's.
    EXPECT_EQ(globus::NumeroAIDFGlobus(QStringLiteral("123"), QStringLiteral("00016"), aidf), QStringLiteral("123"));
    EXPECT_EQ(globus::NumeroAIDFGlobus(QString(), QStringLiteral("00099"), aidf), QString());
    // Company codes are matched as text, zeros included: "16" does not find "00016" and the result
    // is empty, as for an unknown company.
    EXPECT_EQ(globus::NumeroAIDFGlobus(QString(), QStringLiteral("16"), aidf), QString());
}

} // namespace rateioTeste
