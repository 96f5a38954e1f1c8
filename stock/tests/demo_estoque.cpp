// The demo operator's stock through its screens and services: the numbers the confirmed entries
// brought to the head office with the ledger that counts them, the pending entry confirmed as a
// user would, the three stock reports reading the demo's rows with the parameters their screens
// give, the manual form the ticket confirmation picks and the layout of the computer-issued ticket
// with its printer.

#include "ArquivoFormulario.h"
#include "ConfirmacaoEntrada.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "RsDados.h"
#include "RsLayout.h"
#include "uConsProdutoIndividual.h"
#include "uRelEntradasEstoque.h"
#include "uRelProdutos.h"

#include "estoque_apoio.h"

#include <QTemporaryDir>

namespace estoqueTeste {
namespace {

class DemoEstoque : public ::testing::Test {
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
    void TearDown() override { kyforms::LiberarForms(); }

    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    static QString NaMatriz()
    {
        return Lista(QStringLiteral("SELECT CONCAT(p.Codigo, ' ', COUNT(*), ' ', MIN(i.Numero), '-', MAX(i.Numero))"
                                    " FROM ProdutoIndividual i JOIN Produto p ON p.Id = i.Produto_Id"
                                    " JOIN Seccionamento s ON s.Id = i.Seccionamento_Id AND s.Codigo = '0001'"
                                    " GROUP BY p.Codigo ORDER BY p.Codigo"));
    }
    static QString Razao()
    {
        return Texto(
            QStringLiteral("SELECT CONCAT(SUM(IF(SeccionamentoInventario.Tipo = 'Entrada', MovQtd, -MovQtd)), ' ',"
                           " (SELECT EstoqueQtd FROM SeccionamentoInventario"
                           " WHERE Seccionamento_Id = s.Id ORDER BY Id DESC LIMIT 1))"
                           " FROM SeccionamentoInventario JOIN Seccionamento s ON s.Codigo = '0001'"
                           " WHERE Seccionamento_Id = s.Id"));
    }
};

// The demo's numbers at the head office and its ledger agree; the pending entry passes its checks
// and brings BPR 2501 to 3000, the ledger following.
TEST_F(DemoEstoque, EntradasConfirmadasEAPendente)
{
    EXPECT_EQ(NaMatriz(),
              QStringLiteral("BEB 400 1-400|BPR 2500 1-2500|FCI 200 1-200|MAL 20 1-20|RPS 250 1-250|VAL 450 1-500"));
    EXPECT_EQ(Razao(), QStringLiteral("3770 3770"));
    const int pendente = Texto(QStringLiteral("SELECT Id FROM EntradaEstoque WHERE Numero = 'E-2025-002'")).toInt();
    ASSERT_GT(pendente, 0);
    TConfirmacaoEntrada c(C());
    c.Verificar(pendente);
    EXPECT_TRUE(c.ForaDePacotesInteiros(pendente).empty());
    EXPECT_TRUE(c.NumerosExistentes(pendente).empty());
    EXPECT_TRUE(c.PassagensRegistradas(pendente).empty());
    EXPECT_TRUE(c.Confirmar(pendente).Confirmada);
    EXPECT_EQ(NaMatriz(),
              QStringLiteral("BEB 400 1-400|BPR 3000 1-3000|FCI 200 1-200|MAL 20 1-20|RPS 250 1-250|VAL 450 1-500"));
    EXPECT_EQ(Razao(), QStringLiteral("4270 4270"));
}

// Each report on the reports account, with its screen's parameters and without any.
TEST_F(DemoEstoque, RelatoriosLeemAsLinhasDaDemo)
{
    const auto linhas = [](int relatorio, const Params& p) {
        const TRsLayout layout = RsLerLayout(RsConexaoConsulta(), relatorio);
        return RsAbrirConsulta(RsConexaoConsulta(), layout.SQL, p, false)->RecordCount();
    };
    TFRelProdutos* produtos = ExibirRelProdutos();
    EXPECT_EQ(linhas(104, produtos->ParametrosRelatorio()), 7) << "the internal control form among them";
    produtos->edtEmbalagem_Id->setText(Texto(QStringLiteral("SELECT Id FROM Embalagem WHERE Descricao = 'CAIXA'")));
    EXPECT_EQ(linhas(104, produtos->ParametrosRelatorio()), 1) << "the pouch";

    TFConsProdutoIndividual* numeros = ExibirConsProdutoIndividual(QStringLiteral("VAL"), 401, 600);
    EXPECT_EQ(numeros->cdsResultado->RecordCount(), 100);
    EXPECT_EQ(linhas(108, numeros->ParametrosRelatorio()), 100);

    TFRelEntradasEstoque* entradas = ExibirRelEntradasEstoque();
    entradas->edtProduto_Codigo->setText(QStringLiteral("BPR"));
    EXPECT_EQ(linhas(128, entradas->ParametrosRelatorio()), 5);
    EXPECT_EQ(linhas(128, Params()), 14) << "with the agents' forms at Ponta Grossa and the internal control forms";
}

// The manual form of agency 0010 the ticket confirmation picks; the computer-issued ticket's layout
// written to its file and read back over itself, and its printer at CAIXA01.
TEST_F(DemoEstoque, ImpressoManualLayoutEImpressora)
{
    TImpresso i;
    ASSERT_TRUE(DM->ExisteImpresso(QStringLiteral("00001"), QStringLiteral("BPM"), QStringLiteral("M1"), 101, i));
    EXPECT_TRUE(i.ExisteEstoque);
    EXPECT_EQ(i.Seccionamento_Codigo, QStringLiteral("0010"));

    const int layout = Texto(QStringLiteral("SELECT f.Id FROM Formulario f JOIN ProdutoFormulario l"
                                            " ON l.Formulario_Id = f.Id JOIN Produto p ON p.Id = l.Produto_Id"
                                            " WHERE p.Codigo = 'BPR'"))
                           .toInt();
    ASSERT_GT(layout, 0);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("bilhete.for"));
    formularios::ExportarFormulario(C(), layout, arquivo);
    EXPECT_EQ(formularios::ImportarFormulario(C(), arquivo), layout);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FormularioCampo WHERE Formulario_Id = :F"), {{"F", layout}}),
              7);
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(t.Terminal, ' ', p.Codigo, ' ', i.Impressora) FROM ProdutoImpressora i"
                             " JOIN SeccionamentoPDV t ON t.Id = i.SeccionamentoPDV_Id"
                             " JOIN Produto p ON p.Id = i.Produto_Id")),
        QStringLiteral("CAIXA01 BPR EPSON LX-300"));
}

} // namespace
} // namespace estoqueTeste
