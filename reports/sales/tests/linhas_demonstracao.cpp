// The demo operator's sales as the statements read them: this year's months against the same
// days of last year per line with the comparison filled, and the demo lines per direction.

#include "receita_apoio.h"

#include "DemoPasLinha.h"
#include "DemoVendaPasRMDLinha.h"
#include "ListasSelecao.h"
#include "VendaCombo.h"

#include <QDate>

namespace receita {
namespace {

class Demonstracao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().loadDemo();
    }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
};

TEST_F(Demonstracao, StatementsShowTheDemoSales)
{
    // January of last year against the year before; all road lines of the demo.
    const int ano = QDate::currentDate().year() - 1;
    TKyClientDataSet lista, demo;
    PrepararListaLinhas(lista);
    ASSERT_GT(AdicionarLinhasComReceita(lista, C()), 0);
    TParametrosReceitaBruta p;
    p.Periodo = {Dia(ano, 1, 1), Dia(ano, 1, 31)};
    p.AnoComparacao = ano - 1;
    p.Linhas = LinhasReceitaBruta(lista, {});
    ProcessarDemoReceitaBruta(demo, C(), p);
    int linhas = 0;
    for (demo.First(); !demo.Eof(); demo.Next())
        if (demo.FieldByName("Quebra_Grupo").AsInteger() == 0) {
            ++linhas;
            EXPECT_GT(demo.FieldByName("QtdPassagem").AsInteger(), 0);
            EXPECT_GT(demo.FieldByName("AnoAntQtdPassagem").AsInteger(), 0)
                << demo.FieldByName("Linha_Codigo").AsString().toStdString();
        }
    EXPECT_GE(linhas, 2);
    demo.Last();
    EXPECT_EQ(demo.FieldByName("Linha_Descricao").AsString(), QStringLiteral("TOTAL GERAL"));

    // The leap day of 2024 has its sales; a whole year, both directions of 00100.
    EXPECT_GT(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Venda = '2024-02-29'")), 0);
    TKyClientDataSet linha, dados;
    TParametrosPasLinha q;
    q.DataVenda_Inicial = Dia(ano - 1, 1, 1);
    q.DataVenda_Final = Dia(ano - 1, 12, 31);
    q.Linha_Codigo = QStringLiteral("00100");
    ProcessarDemoPasLinha(linha, dados, C(), q);
    EXPECT_EQ(linha.RecordCount(), 2);

    // The RMDs of the last days declare the demo's tickets of those days.
    TParametrosVendaRMDLinha r;
    r.DataInicial = TDateTime::today().addDays(-2);
    r.DataFinal = TDateTime::today().addDays(-1);
    r.Municipal = r.Estadual = r.Federal = true;
    TKyClientDataSet rmd;
    ProcessarDemoVendaPasRMDLinha(rmd, C(), r);
    EXPECT_GT(TotaisVendaRMDLinha(rmd).Quantidade, 0);
}

TEST_F(Demonstracao, ComboSalesOfTheAgencyPair)
{
    // The round trips of 0235 five weeks ago: both agents with returns, those bound to 5549 among them.
    TKyClientDataSet d;
    ProcessarVendaCombo(d, C(),
                        {.Agencia_Codigo = QStringLiteral("0235"),
                         .Agente_Codigo = QString(),
                         .DataInicial = TDateTime::today().addDays(-40),
                         .DataFinal = TDateTime::today().addDays(-30)});
    ASSERT_EQ(d.RecordCount(), 3);
    d.Last();
    EXPECT_EQ(d.FieldByName("Agente_Nome").AsString(), QStringLiteral("TOTAL"));
    EXPECT_EQ(d.FieldByName("Qtd").AsInteger(), 3);
    EXPECT_EQ(d.FieldByName("QtdVolta").AsInteger(), 2);
    EXPECT_NEAR(d.FieldByName("Percentual").AsFloat(), 100, 0.02);
}

} // namespace
} // namespace receita
