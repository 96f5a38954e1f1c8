// The demo's fiscal printers and companies' AIDF as the record and the settlement read them.

#include "GlobusBilheteria.h"
#include "GlobusRateio.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

namespace demoTeste {

TEST(DemoGlobus, PrintersAndAidfOfTheDemo)
{
    KyTestDb::instance().loadDemo();
    auto c = KyTestDb::instance().connect();
    EXPECT_EQ(globus::CarregarCaixasImpressoras(*c).value(QStringLiteral("DM990000000000000001")),
              QStringLiteral("0001"));
    EXPECT_EQ(globus::NumeroAIDFGlobus(QString(), QStringLiteral("00001"), globus::CarregarAIDFEmpresas(*c)),
              QStringLiteral("01"));
    KyTestDb::instance().reset();
}

} // namespace demoTeste
