// The tele-sale card checks as tables: the check digit and the brand kept apart, the expiry as
// MMYYYY, the mask, the telephones (the mobile by the database's regular expressions), the brand
// codes; and the attempt rows of AlpTransacao with the passing statuses.

#include "pagamento_antifraude_apoio.h"

namespace pagamentoTeste {
namespace {

TEST(CartaoTeste, TheCheckDigitAndTheBrandAreKeptApart)
{
    const struct {
        const char* numero;
        bool valido;
        const char* autorizadora;
    } casos[] = {
        {"4111111111111111", true, "Visa"},
        {"4111111111111112", false, "Visa"},
        {"378282246310005", true, "American Express"},
        {"5555555555554444", true, "Mastercard"},
        {"6011111111111117", true, ""},
        // A 2-series card is a valid card of no brand the number names, not an invalid one.
        {"2223003122003222", true, ""},
        // Non-digits are skipped by the check, only the first 20 characters count.
        {"4111 1111-1111.1111", true, "Visa"},
        {"4111111111111111   x9", true, "Visa"},
        {"abcd", false, ""},
        {"", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(DigitoCartaoValido(QLatin1String(c.numero)), c.valido);
        EXPECT_EQ(AutorizadoraDoNumero(QLatin1String(c.numero)), QLatin1String(c.autorizadora));
    }
}

TEST(CartaoTeste, TheExpiryIsAMonthAndYearOfSixDigitsNotComparedWithToday)
{
    for (const char* v : {"122025", "012000", "072099", "102030"})
        EXPECT_TRUE(ValidadeCartaoValida(QLatin1String(v))) << v;
    for (const char* v : {"132025", "002025", "12202", "1220255", "12/25", "ab2025", "120000", ""})
        EXPECT_FALSE(ValidadeCartaoValida(QLatin1String(v))) << v;
}

TEST(CartaoTeste, TheMaskKeepsTheFirstSixAndTheCharactersThirteenToSixteen)
{
    const struct {
        const char* numero;
        const char* mascara;
    } casos[] = {
        {"4111111111111111", "411111******1111"},
        {"4111111111111", "411111******1"},
        {"411111111111", "411111"},
        {"4111 1111 1111 1111", "4111 1******11 1"},
        {"4111", "4111"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MascararNumeroCartao(QLatin1String(c.numero)), QLatin1String(c.mascara)) << c.numero;
}

TEST(CartaoTeste, BrandCodesAsTheServiceTakesThem)
{
    QList<int> codigos;
    for (const QString& a : Autorizadoras())
        codigos << CodigoAutorizadora(a);
    EXPECT_EQ(codigos, (QList<int>{1, 2, 3, 5, 6, 33, 41}));
    EXPECT_EQ(CodigoAutorizadora(QString()), 0);
    EXPECT_EQ(CodigoAutorizadora(QStringLiteral("visa")), 0);
}

TEST_F(AntifraudeTest, TelephonesLandLineOfTenDigitsMobileByTheDatabasesPattern)
{
    EXPECT_TRUE(TelefoneValido(QStringLiteral("4133224455")));
    EXPECT_FALSE(TelefoneValido(QStringLiteral("413322445")));
    EXPECT_FALSE(TelefoneValido(QStringLiteral("41332244556")));
    const struct {
        const char* celular;
        bool valido;
    } casos[] = {
        {"41999887766", true},  {"041999887766", true},  {"4199988776", false},    {"41899887766", false},
        {"01999887766", false}, {"419998877661", false}, {"0041999887766", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CelularValido(dm.Connection, QLatin1String(c.celular)), c.valido) << c.celular;
}

TEST_F(AntifraudeTest, AttemptRowsAndThePassingStatusesOfTheSameMaskedCard)
{
    const int alp1 = alp("Televenda");
    const int alp2 = alp("Televenda");
    const QString mascara = MascararNumeroCartao(SNumeroCartao);
    const int id = RegistrarTransacao(dm.Connection, alp1, mascara);
    EXPECT_EQ(numero(QStringLiteral("SELECT MAX(Id) FROM AlpTransacao")), id);
    EXPECT_EQ(tentativas(alp1), QStringList{QStringLiteral("||411111******1111")});
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpTransacao WHERE DataRegistro = CURRENT_DATE"
                                    " AND HoraRegistro IS NOT NULL")),
              1);
    // The row of that id and that ALP only.
    AtualizarTransacao(dm.Connection, id, alp2, QStringLiteral("APA"), QStringLiteral("x"));
    EXPECT_EQ(tentativas(alp1), QStringList{QStringLiteral("||411111******1111")});
    for (const char* status : {"NVO", "RPA", "", "APA", "PAV", "ERR", "APQ"}) {
        AtualizarTransacao(dm.Connection, id, alp1, QLatin1String(status), QStringLiteral("mensagem"));
        const bool passa = QByteArray(status).size() == 3 && QByteArray("APA PAV ERR APQ").contains(status);
        EXPECT_EQ(VerificarTransacaoAprovada(dm.Connection, alp1, mascara), passa) << status;
    }
    EXPECT_FALSE(VerificarTransacaoAprovada(dm.Connection, alp2, mascara));
    EXPECT_FALSE(VerificarTransacaoAprovada(dm.Connection, alp1, QStringLiteral("411111******2222")));
    // A long message is kept to the column's size.
    AtualizarTransacao(dm.Connection, id, alp1, QStringLiteral("APA"), QString(600, QLatin1Char('m')));
    EXPECT_EQ(numero(QStringLiteral("SELECT CHAR_LENGTH(ClearSaleMensagem) FROM AlpTransacao")), 500);
}

} // namespace
} // namespace pagamentoTeste
