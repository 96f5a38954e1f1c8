// The demo's pricing, cashback and configuration rows as a new user meets them: the provider's name
// in the caption, the confirmed pricing rule answering for its stretch only, the pending seat-mode
// rule ready to be confirmed, the cashback's agencies, the configurations in force today and the
// rights of the administrator and the ticket office.

#include "CicloRegra.h"
#include "Configuracoes.h"
#include "Precificacao.h"
#include "uMenuPrincipal.h"

#include "regras_apoio.h"

namespace {

using namespace regrasApoio;

// Drives pricing, cashback and configuration rules against the demo rows. SetUp runs before each
// test, loading the demo rows first and then calling DmDeTeste, so the data module is requested
// with the rows already in place. The teardown runs once, after the suite's last test.
class DemoPrecificacao : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().loadDemo();
        kyforms::DmDeTeste();
    }
};

TEST_F(DemoPrecificacao, RegrasDaDemo)
{
    EXPECT_EQ(TituloTarifaDinamica(), QStringLiteral("Tarifa dinâmica - Provedor de demonstração"));
    // The dates follow the current day, with departure two days after the sale. Only the stretch
    // varies between calls, so differing answers come from origin and destination.
    const auto precificado = [](const char* origem, const char* destino) {
        return DM->ePrecificacao(TDateTime::fromQDate(QDate::currentDate()),
                                 TDateTime::fromQDate(QDate::currentDate().addDays(2)), QLatin1String(origem),
                                 QLatin1String(destino), QLatin1String(origem), QLatin1String(destino),
                                 QStringLiteral("0010"), QStringLiteral("00100"), 0, 0, 0);
    };
    EXPECT_TRUE(precificado("0011", "0014"));
    EXPECT_FALSE(precificado("0010", "0017"));

    // Contar serves here to fetch an id. Without an ORDER BY, the id is certain only while a
    // single demo rule is in seat mode.
    const int poltronas = Contar(QStringLiteral("SELECT Id FROM Precificacao WHERE PermitirPrecificacaoPoltrona = 1"));
    ConfirmarRegra(DM->Connection, VariacaoPrecificacao(), poltronas, 1);
    // Confirmation in seat mode must keep the seat list, so the four demo seats remain.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PrecificacaoPoltrona WHERE Precificacao_Id = :R"),
                     {{"R", poltronas}}),
              4);

    // Both sides are counted in the same database, so a section added to the demo must also reach
    // the confirmed cashback's agencies.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM CashbackAgencia JOIN Cashback ON Cashback.Id = Cashback_Id"
                              " WHERE Cashback.Confirmado = 1")),
        Contar(QStringLiteral("SELECT COUNT(*) FROM Seccionamento JOIN Localidade ON Localidade.Id = Localidade_Id"
                              " JOIN UF ON UF.Id = Localidade.UF_Id WHERE UF.Sigla = 'PR' OR Codigo = '0014'")));
    // CURRENT_DATE makes this expectation hold only if the demo's frequencies give the same answer
    // on whatever day the test runs.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(TipoBilhete.Codigo, '=', Func_VendaBilheteFrequencia(VendaBilhete.Id,"
                                   " CURRENT_DATE, '0010')) FROM VendaBilhete JOIN TipoBilhete"
                                   " ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id ORDER BY TipoBilhete.Codigo")),
              QStringLiteral("00=0|AP=1"));
    EXPECT_EQ(Erro([&] {
                  VerificarConfirmacaoRegra(DM->Connection, VariacaoConfigEmitirVoucher(),
                                            Contar(QStringLiteral("SELECT MIN(Id) FROM ConfigEmitirVoucher")));
              }),
              SMsgRegraConfirmada);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VendaParcelamentoExcecao WHERE DataExpiracao > NOW()")), 1);
    // Two users times four menu items gives 8 rows.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Permissoes WHERE IdUser IN (1, 2) AND ObjName IN"
                                    " ('mniPrecificacao', 'mniCashback', 'mniCadVendaBilhete',"
                                    " 'mniCadastroVendaParcelamentoExcecao')")),
              8);
}

} // namespace
