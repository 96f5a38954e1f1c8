// The voucher and BP-e statement over the demo operator: the last six weeks show rows on every
// page, the fiscal ticket exchanged for a voucher and the written-off SCD among them.

#include "voucher_apoio.h"

#include "Formats.h"

using namespace voucherTeste;

namespace {

class DemoVoucherBPe : public VoucherBPeTeste {
protected:
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().loadDemo();
    }
};

TEST_F(DemoVoucherBPe, EveryPageHasRowsOverTheLastSixWeeks)
{
    TParametros p;
    p.DataInicial = DateToStr(TDateTime::today().addDays(-45));
    p.DataFinal = DateToStr(TDateTime::today());
    for (TPagina pagina : STodasPaginas) {
        auto lista = Carregar(pagina, p);
        EXPECT_GT(lista->RecordCount(), 0) << NomePagina(pagina).toStdString();
    }
    auto fiscal = Carregar(TPagina::BPe, p);
    ASSERT_TRUE(Ir(*fiscal, QStringLiteral("7800003")));
    EXPECT_EQ(Valor(*fiscal, "ValorSubstituicao"), QStringLiteral("55,00"));
    EXPECT_EQ(Valor(*fiscal, "BilheteOrigemDados"), QStringLiteral("00001 / VOUCHER / 78 / 7800001"));
    auto reembolso = Carregar(TPagina::Reembolso, p);
    QStringList scd;
    for (reembolso->First(); !reembolso->Eof(); reembolso->Next())
        if (reembolso->FieldByName("Tipo").AsString().startsWith(QLatin1String("SCD")))
            scd << Valores(*reembolso, {"Tipo", "Bilhete", "ValorDevolver"});
    scd.sort();
    EXPECT_TRUE(scd.contains(QStringLiteral("SCD - Baixado|7800007|60,00")))
        << scd.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(scd.contains(QStringLiteral("SCD - Emitido|7800008|0,00"))) << scd.join(QLatin1Char(';')).toStdString();
}

} // namespace
