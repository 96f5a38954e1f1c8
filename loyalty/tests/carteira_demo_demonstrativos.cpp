// The demo operator's digital-agency and marketing rows through the services the statements call,
// each with today's default period: the attendants' indicators, reservations and vouchers, the
// customers' purchases, the carts, the sign-up e-mails and the completeness of the Curitiba station.

#include "AgenciaDigital.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "RelMarketing.h"

#include <gtest/gtest.h>

namespace {

// Loads the demo data once for the suite, then calls one statement loader after another on the
// test data module's connection, each refilling the same client dataset. Coluna flattens a column
// of the current result into one string, so a single comparison pins the values, their order and
// the number of rows. The periods are built from the current day, so the expectations hold only
// while the demo rows fall inside them.
class DemoDemonstrativos : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    }
    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    // Reads displayed text, not raw values, so formatting and translated words are part of the
    // comparison. The cursor ends past the last row, and an empty dataset gives an empty string.
    static QString Coluna(TKyClientDataSet& ds, const char* campo)
    {
        QStringList l;
        for (ds.First(); !ds.Eof(); ds.Next())
            l << ds.FieldByName(QLatin1String(campo)).DisplayText();
        return l.join(QLatin1Char('|'));
    }
};

TEST_F(DemoDemonstrativos, CadaDemonstrativoTemLinhas)
{
    // Read once, so the periods below share the same day even if midnight passes during the test.
    const TDateTime hoje = TDateTime::today();
    TKyClientDataSet lista;
    CarregarIndicadoresTelevenda(C(), {hoje, hoje, {}}, lista);
    EXPECT_EQ(Coluna(lista, "Atendente"), QStringLiteral("0401 - PATRÍCIA ALVES|0402 - RENATO DIAS"));
    EXPECT_EQ(Coluna(lista, "NotificacoesVendasEscuras"), QStringLiteral("3|3"));
    EXPECT_EQ(Coluna(lista, "QuantidadeRetorno"), QStringLiteral("2|0"));
    CarregarReservasAgenciaDigital(C(), {hoje, hoje, {}}, lista);
    EXPECT_EQ(Coluna(lista, "Atendente"), QStringLiteral("0401 - PATRÍCIA ALVES|Total"));
    EXPECT_EQ(Coluna(lista, "Confirmadas"), QStringLiteral("1|0"));

    CarregarAtendimentos(C(), {.Agencia_Emitente = QStringLiteral("4000"), .DataInicial = hoje, .DataFinal = hoje},
                         lista);
    EXPECT_EQ(Coluna(lista, "Numero"), QStringLiteral("94001|94002|94003|94004|94101|94102"));
    EXPECT_EQ(Coluna(lista, "Situacao_Pagamento"),
              QStringLiteral("Confirmada|Contestada|Confirmada|Confirmada|Confirmada|Abandonada"));
    EXPECT_EQ(Coluna(lista, "VendaRetorno"), QStringLiteral("Sim|Não|Não|Não|Não|Não"));

    CarregarComportamentoCompras(C(), {.DataInicial = hoje.addDays(-30), .DataFinal = hoje}, lista);
    // A lower bound and one known name leave room for further demo purchases within the thirty
    // days.
    EXPECT_GE(lista.RecordCount(), 4);
    EXPECT_TRUE(Coluna(lista, "Cliente_Nome").contains(QStringLiteral("ANA PAULA SOUZA")));

    CarregarCarrinhosAbandonados(C(), hoje, hoje, lista);
    EXPECT_EQ(Coluna(lista, "QuantidadePoltronas"), QStringLiteral("2|1"));
    EXPECT_EQ(Coluna(lista, "CarrinhoRecuperado"), QStringLiteral("SIM|NÃO"));

    CarregarConfirmacoesConta(C(), hoje.addDays(-30), hoje, lista);
    EXPECT_EQ(lista.RecordCount(), 2);
    // Counts whole parts equal to "1", so exactly one of the two accounts is confirmed, whichever
    // row it is on.
    EXPECT_EQ(Coluna(lista, "Confirmou").split(QLatin1Char('|')).count(QStringLiteral("1")), 1);

    CarregarEstatisticaPassageiro(C(), {hoje.addDays(-30), hoje, QStringLiteral("0011"), {}}, lista);
    EXPECT_EQ(Coluna(lista, "AgenciaEmitente"), QStringLiteral("0011 - RODOVIÁRIA DE CURITIBA"));
    // Checks only that nothing is thrown; the rows themselves are not pinned.
    EXPECT_NO_THROW(CarregarNovosCadastros(C(), {hoje.addDays(-30), hoje, QStringLiteral("0011"), {}}, lista));
}

} // namespace
