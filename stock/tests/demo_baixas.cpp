// The demo's write-offs through their services and screens: the lost ticket form's history from
// its entry to the loss with the ticket's own history lines, the destruction reversed, the
// consumption reversed as a user would, the cancelled blank manual forms with their legacy rows,
// and the stock queries over the head office.

#include "BaixaEstoque.h"
#include "ConsultasEstoque.h"
#include "DataModule.h"
#include "MovimentacaoIndividual.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Reads the loaded demo database and changes it through the write-off service, as user 1 at the
// head office 0001. The suite loads the data once, and the helper queries and the services share
// the test data module's connection. The test's steps depend on their order: the consumption is
// reversed first, and the refusal of a second reversal rests on that. Expected values are literal
// texts and ranges of the demo rows, so a change in the demo data has to be followed here.
class DemoBaixas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        s.SetAsString(QStringLiteral("Seccionamento_Id"),
                      Texto(QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = '0001'")));
    }
    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    // Finds a write-off by its exact note, since the demo's ids are not fixed here. Text that is
    // not a number becomes 0 through toInt, which the caller's ASSERT_GT turns into a stop.
    static int Baixa(const char* obs)
    {
        return Texto(QStringLiteral("SELECT Id FROM BaixaEstoque WHERE Obs = :O"), {{"O", QString::fromUtf8(obs)}})
            .toInt();
    }
};

TEST_F(DemoBaixas, HistoricoReversaoECancelamento)
{
    QStringList tipos;
    for (const TMovimentoIndividual& m : MovimentacaoIndividual(C(), QStringLiteral("BPR"), 2101))
        tipos << m.TipoMov;
    // The lists compare in order, so the entry must come before the loss.
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("Entrada"), QStringLiteral("Extravio")}));
    EXPECT_TRUE(Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000002101'"))
                    .startsWith(QStringLiteral("Operação.....: EXTRAVIO! Entre em contato com a central\r\n")));
    tipos.clear();
    for (const TMovimentoIndividual& m : MovimentacaoIndividual(C(), QStringLiteral("BPR"), 2160))
        tipos << m.TipoMov;
    // A reversal adds a third movement and leaves the destruction in the history.
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("Entrada"), QStringLiteral("Destruição"),
                                  QStringLiteral("Estorno destruição")}));

    const int consumo = Baixa("Formulários usados no controle de caixa");
    ASSERT_GT(consumo, 0);
    TOperacoesBaixa b(C(), TMotivoBaixa::Consumo);
    b.Estornar(consumo, QStringLiteral("LANÇADO EM DUPLICIDADE"));
    // Counts over the whole FCI product, so one number still marked as used fails it.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual i JOIN Produto p ON p.Id = i.Produto_Id"
                                    " WHERE p.Codigo = 'FCI' AND i.Utilizado <> 0")),
              0);
    EXPECT_EQ(kyforms::Erro([&] { b.VerificarEstorno(consumo); }), QStringLiteral("Este registro já foi estornado."));

    // The LEFT JOIN keeps a ticket with no cancellation row, which would show as 0 instead of
    // vanishing. In "0000000102 01C 1" the last figure is that count, and LPAD matches the model
    // stored right-aligned in ten characters.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(TRIM(p.Bilhete), ' ', p.TipoBilh, p.SitBilh, ' ', COUNT(c.Id))"
                                   " FROM RoDaz.MVDQA50 p LEFT JOIN PassagemCancelamento c ON c.MVDQA50_Id = p.Id"
                                   " WHERE p.Modelo = LPAD('BPM', 10, ' ') AND p.Bilhete IN ('0000000102',"
                                   " '0000000103') GROUP BY p.Id ORDER BY p.Bilhete")),
              QStringLiteral("0000000102 01C 1|0000000103 01C 1"));
    EXPECT_EQ(kyforms::Erro([&] {
                  TOperacoesBaixa(C(), TMotivoBaixa::Cancelamento)
                      .VerificarEstorno(Baixa("Bilhetes manuais em branco rasgados"));
              }),
              QStringLiteral("Não é permitido estornar."));

    estoque::TFiltroIntervalo f;
    f.Seccionamento_Codigo = QStringLiteral("0001");
    f.Produto_Codigo = QStringLiteral("BPR");
    f.Extraviado = false;
    QStringList faixas;
    for (const auto& i : estoque::EstoqueIntervalo(C(), f, false))
        faixas << QStringLiteral("%1-%2").arg(i.NumeroInicial).arg(i.NumeroFinal);
    // The gap 2101-2150 holds the lost 2101, left out by Extraviado = false. Ticket 2160, whose
    // destruction was reversed, lies inside 2151-2500 without splitting it.
    EXPECT_EQ(faixas, (QStringList{QStringLiteral("1-2100"), QStringLiteral("2151-2500")}));
}

} // namespace
} // namespace estoqueTeste
