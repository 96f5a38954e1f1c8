// The demo operator's shipments between stock points as a user meets them: the one in transit to
// Ponta Grossa received there, the pending one confirmed, the reversed one refused, the automatic
// filling at Ponta Grossa finding yesterday's cancelled vouchers, and the query listing them all.

#include "ConsultaRemessaEstoque.h"
#include "RecebimentoRemessa.h"
#include "RemessaEstoque.h"
#include "SelecaoRemessaAuto.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Runs the demo's shipments through the query, receipt, confirmation and automatic selection
// services over one shared connection, with the session at 0001 while the receipt and the
// selection are given 0010. The demo is loaded once for the suite, and the steps write to it, so
// their order matters. The query counts confirmed shipments before the pending one is confirmed,
// and the ledger is read straight after that confirmation.
class DemoRemessas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
    }
    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    // Contar returns the query's number, which here is the shipment's id and not a count.
    static int Remessa(const char* lote)
    {
        return Contar(QStringLiteral("SELECT Id FROM RemessaEstoque WHERE Lote = :L"),
                      {{"L", QString::fromLatin1(lote)}});
    }
};

TEST_F(DemoRemessas, RemessasDaDemo)
{
    TOperacoesRemessa r(C());
    const int pendente = Remessa("DEMO-PEND"), transito = Remessa("DEMO-TRANS"), estornada = Remessa("DEMO-EST");
    // One product covers all three: a single id of 0 makes it 0 and stops the test.
    ASSERT_GT(pendente * transito * estornada, 0);

    TParametrosConsRemessa p;
    p.Confirmada = QStringLiteral("Sim");
    p.DataRemessaInicial = QDate::currentDate().addDays(-10);
    SqlBinds binds;
    // The call hands back the SQL and its binds together, so it has to run before the query is
    // opened.
    const QString sql = SqlConsRemessa(p, binds);
    EXPECT_EQ(KyOpenQuery(C(), sql, binds)->RecordCount(), 3) << "in transit, received and reversed";

    TRecebimentoRemessaEstoque rec(C(), QStringLiteral("0010"));
    const auto faixas = rec.CarregarItens(transito);
    ASSERT_EQ(faixas.size(), 1u);
    rec.Receber(transito, faixas);
    // Counts every VAL number at 0010 that is out of transit, not just this shipment's, so 100
    // also means no others were there.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual n JOIN Seccionamento s"
                                    " ON s.Id = n.Seccionamento_Id AND s.Codigo = '0010' JOIN Produto p"
                                    " ON p.Id = n.Produto_Id AND p.Codigo = 'VAL' WHERE n.EmTransito = 0")),
              100);
    // The items are loaded inside the lambda too, so the message may come from either call.
    EXPECT_EQ(kyforms::Erro([&] { rec.Receber(estornada, rec.CarregarItens(estornada)); }),
              QStringLiteral("Este registro já foi estornado."));

    EXPECT_TRUE(r.ForaDePacotesInteiros(pendente).empty());
    EXPECT_TRUE(r.Indisponiveis(pendente).empty());
    EXPECT_TRUE(r.ComUtilizados(pendente).empty());
    r.Confirmar(pendente);
    // Takes the newest ledger row with no filter by shipment, so nothing that writes to the ledger
    // may be put between the confirmation and this check.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Tipo FROM SeccionamentoInventario ORDER BY Id DESC LIMIT 1")),
              QStringLiteral("Saída"));

    TParametrosRemessaAuto a;
    a.Origem_Codigo = QStringLiteral("0010");
    a.DataInicial = a.DataFinal = QDate::currentDate().addDays(-1);
    const auto cancelados = TSelecaoRemessaAuto(C()).Selecionar(a);
    ASSERT_EQ(cancelados.size(), 1u);
    EXPECT_EQ(QStringLiteral("%1 %2-%3")
                  .arg(cancelados[0].Codigo)
                  .arg(cancelados[0].NumeroInicial)
                  .arg(cancelados[0].NumeroFinal),
              QStringLiteral("VAL 61-65"));
    // Only the option changes; the origin and the one-day period stay. The default gave 61-65, the
    // cancelled numbers alone, while this one also takes used numbers and so starts earlier, at
    // 51.
    a.Opcao = TOpcaoImpressos::TodosUtilizadosCancelados;
    const auto todos = TSelecaoRemessaAuto(C()).Selecionar(a);
    // Calling front() on an empty list is undefined, hence the ASSERT before it.
    ASSERT_FALSE(todos.empty());
    EXPECT_EQ(todos.front().NumeroInicial, 51);
}

} // namespace
} // namespace estoqueTeste
