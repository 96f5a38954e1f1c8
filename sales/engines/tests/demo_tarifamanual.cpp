// The manual fare table over the demo operator: line 00100 in its validity of 2026 with the manual
// fares of the executive and sleeper coaches, and the manual fares of 2025 the generation raises.

#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "TarifasManuais.h"

#include <gtest/gtest.h>

namespace demotarifamanual {

// Lists the manual fares of one line and fetches those of the previous validity as the source of a
// generation. SetUp looks up the line's PoderConcedente_Id and puts it with the line code in a
// filter. Both queries share that filter, the first with a validity date in it, the second with
// the date cleared and the validity passed as an id.
class DemoTarifaManualTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }

    void SetUp() override
    {
        c.setParams(KyTestDb::instance().tcpParams());
        c.Connect();
        f.Linha_Codigo = QStringLiteral("00100");
        f.PoderConcedente_Id =
            KyScalar(c, QStringLiteral("SELECT PoderConcedente_Id FROM Linha WHERE Codigo = '00100'")).toInt();
    }

    SqlConnection c;
    TFiltroTarifaManual f;
};

TEST_F(DemoTarifaManualTest, AsTarifasManuaisDaLinhaESuaVigenciaAnterior)
{
    f.DataVigencia = TDateTime::fromDate(2026, 1, 1);
    TKyClientDataSet cds;
    PrepararCdsTarifaManual(cds);
    CarregarTarifasManuais(c, f, cds);
    ASSERT_GT(cds.RecordCount(), 0);
    QStringList manuais;
    for (cds.First(); !cds.Eof(); cds.Next())
        if (cds.FieldByName("TarifaIda").AsCurrency() > Currency())
            manuais << cds.FieldByName("SeccInicial_Codigo").AsString() + QLatin1Char('-')
                           + cds.FieldByName("SeccFinal_Codigo").AsString() + QLatin1Char(' ')
                           + cds.FieldByName("TipoVeiculo_Descricao").AsString() + QLatin1Char(' ')
                           + cds.FieldByName("TarifaIda").DisplayText();
    // Sorted so that the comparison does not depend on the row order of the query.
    manuais.sort();
    EXPECT_EQ(manuais, (QStringList{QStringLiteral("0010-0017 EXEC 135,90"), QStringLiteral("0010-0017 LEITO 189,90"),
                                    QStringLiteral("0011-0017 LEITO 160,00")}));

    // The id is looked up by date and PoderConcedente_Id, so the test does not depend on how the
    // demo data numbers its validities.
    const int vigencia2025 = KyScalar(c,
                                      QStringLiteral("SELECT Id FROM VigenciaTarifa WHERE PoderConcedente_Id = :P"
                                                     " AND VigenciaTarifaData = '2025-01-01'"),
                                      {{"P", *f.PoderConcedente_Id}})
                                 .toInt();
    // The filter still holds 1 January 2026 from the first half, while this query is about 2025.
    f.DataVigencia.reset();
    EXPECT_EQ(ConsultarTarifasGeracao(c, f, vigencia2025, ttManual)->RecordCount(), 2);
}

} // namespace demotarifamanual
