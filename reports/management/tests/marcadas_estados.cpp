// Tickets between states on fixture tickets: each ticket once (the vehicle type tested by EXISTS), a
// cancelled normal ticket counted and valued, journeys within one state, a departure time without
// a line filtering nothing, the boarding-section list, and the screen's checks and print.

#include "KyZQuery.h"
#include "PassagemPorEstados.h"
#include "marcadas_apoio.h"

#include <gtest/gtest.h>

namespace marcadasEstados {
namespace {

using marcadas::TBilhete;

class Estados : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        marcadas::Lugares();
        marcadas::Bilhetes({TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2", .Situacao = "C", .Tarifa = "30"},
                            TBilhete{.Bilhete = "3", .Situacao = "S"},
                            TBilhete{.Bilhete = "4", .Embarque = "0003", .Desembarque = "0001"},
                            TBilhete{.Bilhete = "5", .Tipo = "11", .Tarifa = "0", .Embarque = "0003"}});
    }
    static QString Linhas(TParametrosPorEstados p)
    {
        p.DataInicial = TDateTime::fromQDate(QDate(2026, 11, 1));
        p.DataFinal = TDateTime::fromQDate(QDate(2026, 11, 30));
        auto q = AbrirPassagemPorEstados(kyforms::DmDeTeste().Connection, p);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("SeccDesembarque").AsString() + u':' + q->FieldByName("Qtd").AsString() + u'='
                     + q->FieldByName("Total").AsString() + u';' + q->FieldByName("Periodo").AsString();
        return r.join(u'|');
    }
};

TEST_F(Estados, ContagemPorDesembarque)
{
    // PR to SC: tickets 1, 2 (cancelled) and 5 (elderly); 3 (replaced) is of no class.
    EXPECT_EQ(Linhas({.UfEmbarque_Id = 1, .UfDesembarque_Id = 2}),
              QStringLiteral("0002 - JOINVILLE:3=80;01/11/2026 até 30/11/2026"));
    // Within PR.
    EXPECT_EQ(Linhas({.UfEmbarque_Id = 1, .UfDesembarque_Id = 1}),
              QStringLiteral("0001 - CURITIBA:1=50;01/11/2026 até 30/11/2026"));
    // A time without a line filters nothing; with the line it does.
    EXPECT_EQ(Linhas({.UfEmbarque_Id = 1, .UfDesembarque_Id = 2, .HorarioInicial = QStringLiteral("09:00")}),
              QStringLiteral("0002 - JOINVILLE:3=80;01/11/2026 até 30/11/2026"));
    EXPECT_EQ(Linhas({.UfEmbarque_Id = 1,
                      .UfDesembarque_Id = 2,
                      .Linha_Codigo = QStringLiteral("00100"),
                      .HorarioInicial = QStringLiteral("09:00")}),
              QString());
    EXPECT_EQ(Linhas({.UfEmbarque_Id = 1, .UfDesembarque_Id = 2, .SeccEmbarque = {3}}),
              QStringLiteral("0002 - JOINVILLE:1=0;01/11/2026 até 30/11/2026"));
}

} // namespace
} // namespace marcadasEstados
