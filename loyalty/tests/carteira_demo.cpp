// The demo operator's loyalty rows through the services the screens call: the pending rule passes
// its confirmation checks, the wallet's statement and totals, today's points shares and the
// cashback of the last month.

#include "CarteiraDigital.h"
#include "DataModule.h"
#include "Fidelidade.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "RelFidelidade.h"

#include <gtest/gtest.h>

namespace {

using kyforms::Texto;

// The demo data is loaded once for the suite, while the session's user is set before each test.
// The connection lives in the test data module, which is released at the end of the suite, so no
// reference from C() may be kept beyond that.
class DemoFidelidade : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    }
    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    // Joins the display texts of the named fields with a bar, one string per row, so the expected
    // values also check the display format, as in "20,00" for an amount. It leaves the dataset
    // past its last row.
    static QStringList Linhas(TKyClientDataSet& ds, std::initializer_list<const char*> campos)
    {
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList l;
            for (const char* c : campos)
                l << ds.FieldByName(QLatin1String(c)).DisplayText();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_F(DemoFidelidade, RegrasCarteiraERelatorios)
{
    EXPECT_EQ(Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'HabilitarProgramaFidelidade'")),
              QStringLiteral("S"));
    const int pendente =
        Texto(QStringLiteral("SELECT Id FROM Fidelidade WHERE Descricao = 'PONTOS EM DOBRO LINHA 00100'")).toInt();
    // The demo rule still awaits confirmation, so its data must satisfy the checks; a change to
    // the demo rows that removes its percentage or platform would fail here.
    EXPECT_NO_THROW(VerificarConfirmacaoRegra(C(), VariacaoFidelidade(), pendente));
    const int upgrade =
        Texto(QStringLiteral("SELECT Id FROM Fidelidade WHERE Descricao = 'UPGRADE POLTRONAS DA FRENTE'")).toInt();
    EXPECT_EQ(ConfirmadoRegra(C(), VariacaoFidelidade(), upgrade), 1);

    const int carteira = Texto(QStringLiteral("SELECT c.Id FROM CarteiraDigital c JOIN Pessoa p ON p.Id = c.Pessoa_Id"
                                              " WHERE p.Nome = 'CARLOS EDUARDO LIMA'"))
                             .toInt();
    TKyClientDataSet extrato;
    const TTotaisCarteira t = GerarExtratoCarteira(C(), carteira, extrato);
    // The balance runs down the rows: the credit of 20,00 already used in a payment leaves 0,00,
    // then 12,50 gives 12,50 and 8,30 brings it to 20,80.
    EXPECT_EQ(Linhas(extrato, {"Utilizado", "Credito", "Saldo"}),
              (QStringList{QStringLiteral("Pagamento|20,00|0,00"), QStringLiteral("|12,50|12,50"),
                           QStringLiteral("|8,30|20,80")}));
    // Raw units are ten-thousandths: 208000 is 20,80, the last balance of the statement.
    EXPECT_EQ(t.Disponivel, Currency::fromRaw(208000));

    TKyClientDataSet pontos;
    CarregarPontosFidelidade(C(), {TDateTime::today(), TDateTime::today(), QStringLiteral("613.508.247-71")}, pontos);
    EXPECT_EQ(Linhas(pontos, {"Bilhete", "SituacaoPassagem", "ValorTotal"}),
              (QStringList{QStringLiteral("0000007001|Normal|35,00"), QStringLiteral("0000007002|Normal|30,00"),
                           QStringLiteral("0000007003|Remarcada|20,00")}));

    TKyClientDataSet cashback;
    // The 20,00 used and 20,80 active expected below agree with the wallet statement above, so a
    // change to the demo credits has to be made in both expectations.
    CarregarCreditosCashback(C(), TDateTime::today().addDays(-30), TDateTime::today(), cashback);
    EXPECT_EQ(Linhas(cashback, {"Pessoa_Nome", "QuantidadeDeCompras", "ValorDeCashbackUsado", "ValorDeCashbackAtivo"}),
              QStringList{QStringLiteral("CARLOS EDUARDO LIMA|1|20,00|20,80")});
}

} // namespace
