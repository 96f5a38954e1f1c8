// The web-sold tickets report over the demo: the last week's web sales of line 00100, the web
// agency's own ticket left out by its setting, the first ticket's fee, discount and surcharge.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyFormUtils.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uOperacoesPassagens.h"
#include "uRelPassagemWEB.h"

namespace {

using kyforms::Erro;

class DemoInternet : public kyforms::DemoComTelas {
protected:
    static void SetUpTestSuite()
    {
        DemoComTelas::SetUpTestSuite();
        RegistrarOperacoesPassagens();
    }
};

TEST_F(DemoInternet, VendasDaSemana)
{
    Abridor(QStringLiteral("ExibirRelPassagemWEB"))();
    auto* f = FindForm<TFRelPassagemWEB>();
    ASSERT_NE(f, nullptr);
    f->edtDataVendaInicial->setAsDate(TDateTime::today().addDays(-7));
    f->edtDataVendaFinal->setAsDate(TDateTime::today());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagPassagem);
    TKyClientDataSet& d = *f->cdsPassagem;
    QStringList bilhetes;
    for (d.First(); !d.Eof(); d.Next())
        bilhetes << d.FieldByName("Bilhete").AsString();
    bilhetes.sort();
    EXPECT_EQ(bilhetes, (QStringList{"0000900301", "0000900302", "0000900303", "0000900304"}));
    ASSERT_TRUE(d.Locate(QStringLiteral("Bilhete"), Variant(QStringLiteral("0000900301"))));
    // 62.40 + 2.10 + 3.40 + 6.50 + 4.90 + 1.50 - 6.24; the surcharge apart.
    EXPECT_EQ(d.FieldByName("TotalPago").AsCurrency(), Currency::fromRaw(745600));
    EXPECT_EQ(d.FieldByName("AcrescimoPago").AsCurrency(), Currency::fromRaw(37500));
}

} // namespace
