// The booked-ticket reports over the demo operator as scripts/run shows them: yesterday's tickets
// through every page of "Relatório de passagens marcadas" and its regulatory twin, each page's rows
// composed through the demo's own stored layout (121, 123, 152, 155, 164, 185), and the elderly
// report 124 from its own statement, the tickets between states (169), the elderly per itinerary
// (175) and the discounted tickets (127), each printing real rows and no field the rows lack.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "PassagemDesconto.h"
#include "PassagemIdosoItinerario.h"
#include "PassagemPorEstados.h"
#include "RsCompositor.h"
#include "RsDados.h"
#include "RsLayout.h"
#include "TextPrint.h"
#include "uRelPassagemMarcada.h"
#include "uRelRegulatorioPassagemMarcada.h"

#include <gtest/gtest.h>

namespace {

using kyforms::Erro;

class DemoMarcadas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override { kyforms::DmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }

    // The pages of the stored report over the rows, as plain text.
    static QString Impresso(int Numero, DataSet& Linhas)
    {
        const TRsLayout layout = RsLerLayout(DM->Connection, Numero);
        TextJob job;
        TRsCompositor compositor(layout, Linhas, job, {});
        compositor.AbrirTrabalho();
        EXPECT_TRUE(compositor.Compor()) << Numero;
        job.finish();
        const QString texto = QString::fromLatin1(TextJobPlainText(job));
        EXPECT_FALSE(texto.contains(QLatin1String("*ERRO*"))) << Numero << "\n" << texto.toStdString();
        return texto;
    }
    static TDateTime Ontem() { return TDateTime::today().addDays(-1); }
};

TEST_F(DemoMarcadas, EveryPageOfYesterdayPrintsThroughItsStoredLayout)
{
    TFRelPassagemMarcada* f = ExibirRelPassagemMarcada();
    ASSERT_EQ(f->Principal->edtDataVendaInicial->AsDate(), Ontem());
    struct Caso {
        WizardPage* Pagina;
        int Relatorio;
        TKyClientDataSet* Linhas;
        const char* Texto;
    };
    const std::vector<Caso> casos = {
        {f->pagTotal, 123, f->cdsTotal, "TOTAL GERAL"},           {f->pagPassagem, 121, f->cdsPassagem, "0000910001"},
        {f->pagIdoso, 155, f->cdsIdoso, "ERNESTO LOPES"},         {f->pagIdoso, 152, f->cdsIdosoPorAgencia, "0010 - "},
        {f->pagDeficiente, 164, f->cdsDeficiente, "IVO MARTINS"}, {f->pagPedagio, 185, f->cdsPedagio, "0010"},
    };
    for (const Caso& c : casos) {
        while (f->Assistente->activePage() != c.Pagina)
            ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
        ASSERT_GT(c.Linhas->RecordCount(), 0) << c.Relatorio;
        const QString texto = Impresso(c.Relatorio, *c.Linhas);
        EXPECT_TRUE(texto.contains(QLatin1String(c.Texto))) << c.Relatorio << "\n" << texto.toStdString();
    }
    // The cancelled ticket in its own column of the totals, and the total paid summed per group.
    f->cdsTotal->Last();
    EXPECT_GT(f->cdsTotal->FieldByName("QtdCancelada").AsInteger(), 0);
    EXPECT_EQ(f->cdsTotal->FieldByName("QtdTelevenda").AsInteger(), 0);
    EXPECT_FALSE(f->cdsTotal->FieldByName("QtdTelevenda").Visible());
    EXPECT_TRUE(Impresso(121, *f->cdsPassagem).contains(QLatin1String("Total Geral")));

    TFRelRegulatorioPassagemMarcada* r = ExibirRelRegulatorioPassagemMarcada();
    while (r->Assistente->activePage() != r->pagPassagem)
        ASSERT_EQ(Erro([&] { r->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_GT(r->cdsPassagem->RecordCount(), 0);
    EXPECT_TRUE(Impresso(121, *r->cdsPassagem).contains(QLatin1String("0000910001")));
}

TEST_F(DemoMarcadas, TheReportsBesideItPrintTheDemoRows)
{
    SqlConnection& c = DM->Connection;
    // 124 selects its tickets from the named parameters, as the print dialog runs it.
    const TRsLayout idosos = RsLerLayout(c, 124);
    Params p;
    p.Add(QStringLiteral("DataInicial")).setAsDate(Ontem());
    p.Add(QStringLiteral("DataFinal")).setAsDate(Ontem());
    auto q = RsAbrirConsulta(DM->ConexaoRelatorio(), idosos.SQL, p, false);
    EXPECT_GE(q->RecordCount(), 2);
    QString texto = Impresso(124, *q);
    EXPECT_TRUE(texto.contains(QLatin1String("FRANCISCA NUNES")) && texto.contains(QLatin1String("Gratuito")))
        << texto.toStdString();
    // One agency's only, its code bound.
    p.Add(QStringLiteral("Agencia_Codigo")).setAsString(QStringLiteral("0010"));
    q = RsAbrirConsulta(DM->ConexaoRelatorio(), idosos.SQL, p, false);
    EXPECT_GE(q->RecordCount(), 2);
    for (q->First(); !q->Eof(); q->Next())
        EXPECT_TRUE(q->FieldByName("Agencia").AsString().startsWith(QLatin1String("0010 - ")));
    p.ParamByName(QStringLiteral("Agencia_Codigo")).setAsString(QStringLiteral("0010' OR '1' = '1"));
    EXPECT_EQ(RsAbrirConsulta(DM->ConexaoRelatorio(), idosos.SQL, p, false)->RecordCount(), 0);

    TParametrosPorEstados e;
    e.UfEmbarque_Id = KyScalar(c, QStringLiteral("SELECT Id FROM UF WHERE Sigla = 'PR'")).toInt();
    e.UfDesembarque_Id = KyScalar(c, QStringLiteral("SELECT Id FROM UF WHERE Sigla = 'SC'")).toInt();
    e.DataInicial = e.DataFinal = Ontem();
    auto estados = AbrirPassagemPorEstados(c, e);
    ASSERT_GT(estados->RecordCount(), 0);
    texto = Impresso(169, *estados);
    EXPECT_TRUE(texto.contains(QLatin1String("0017 - "))) << texto.toStdString();

    TParametrosIdosoItinerario i;
    i.Principal.DataVendaInicial = i.Principal.DataVendaFinal = Ontem();
    TKyClientDataSet itinerario;
    ASSERT_GT(CarregarPassagemIdosoItinerario(c, i, itinerario), 0);
    EXPECT_TRUE(Impresso(175, itinerario).contains(QLatin1String("Total Geral")));

    TParametrosDesconto d;
    d.DataInicial = TDateTime::today().addDays(-60);
    d.DataFinal = TDateTime::today();
    auto descontos = AbrirPassagemDesconto(c, d);
    ASSERT_GT(descontos->RecordCount(), 0);
    descontos->First();
    EXPECT_TRUE(Impresso(127, *descontos).contains(descontos->FieldByName("Bilhete").AsString()));
}

} // namespace
