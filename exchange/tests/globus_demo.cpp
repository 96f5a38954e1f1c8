// The demo's fiscal printers and companies' AIDF as the record and the settlement read them.

#include "GlobusBilheteria.h"
#include "GlobusDerivacao.h"
#include "GlobusOutrasReceitas.h"
#include "GlobusRateio.h"
#include "KyDBClient.h"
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
    // November at the demo company: the month's tickets, the refund, the cancellation and the two
    // vouchers; and the other revenue of the month, all written as records.
    TKyClientDataSet dados;
    const int n = globus::CarregarPassagens(*c, {"00001", "", QDate(2026, 11, 1), QDate(2026, 11, 30)}, dados,
                                            globus::CarregarOpcoesDerivacao(*c));
    EXPECT_GE(n, 30 + 1 + 1 + 2 + 1) << "besides the other demo sales of the month";
    QStringList linhas;
    EXPECT_EQ(globus::GerarRegistroBilheteria(dados, linhas, globus::CarregarCaixasImpressoras(*c)), n);
    EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [](const QString& l) { return l.mid(566, 4) == "0001"; }))
        << "the fiscal printer's box";
    EXPECT_GE(globus::CarregarOutrasReceitas(*c, "00001", "", QDate(2026, 11, 1), QDate(2026, 11, 30), dados), 8);
    KyTestDb::instance().reset();
}

} // namespace demoTeste
