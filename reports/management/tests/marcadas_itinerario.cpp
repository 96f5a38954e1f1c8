// The elderly tickets per itinerary: the tariff coefficient routine over the validity in force,
// weighted by the stretch's floor kilometres and NULL where nothing is registered; the stretches
// grouped by their coefficient, free and half-fare kinds, and the period handed to the print.

#include "KyDBClient.h"
#include "KyQuery.h"
#include "PassagemIdosoItinerario.h"
#include "marcadas_apoio.h"

#include <gtest/gtest.h>

namespace marcadasItinerario {
namespace {

using marcadas::TBilhete;

// The tariff tables set up here give one stretch, 00100 from 0001 to 0002, two coefficients in
// turn. The first test asks the database routine for them directly. The second loads the elderly
// tickets and checks that they are split by the same two values.
class Itinerario : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        marcadas::Lugares();
        // Line 00100 CURITIBA to JOINVILLE: 60 km of floor 1 and 40 of floor 2, coefficients 0.1 and
        // 0.2 from 2026-01-01, 0.3 on floor 1 from 2026-11-04.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id)"
                           " VALUES (10, 1, 1, 2)"),
            QStringLiteral("INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (1, 5, 1),"
                           " (2, 5, 2)"),
            QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES"
                           " (10, 1, 60), (10, 2, 40)"),
            QStringLiteral(
                "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (7, 5, 1)"),
            QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData) VALUES"
                           " (1, 5, '2026-01-01'), (2, 5, '2026-11-04')"),
            QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                           " PisoPoderConcedente_Id, Valor) VALUES (1, 7, 1, 0.1), (1, 7, 2, 0.2), (2, 7, 1, 0.3),"
                           " (2, 7, 2, 0.2)"),
        });
    }
    // The default arguments name the one registered combination, so a test changes a single
    // argument to leave it. NULL is turned into the word NULL, which keeps a missing coefficient
    // apart from an empty text.
    static QString Coeficiente(const char* data, int tipo = 1, const char* des = "0002")
    {
        return KyScalar(kyforms::DmDeTeste().Connection,
                        QStringLiteral("SELECT IFNULL(Func_CoeficienteTarifario('00100', '0001', :Des, :Tipo, :Data),"
                                       " 'NULL')"),
                        {{"Des", QString::fromLatin1(des)}, {"Tipo", tipo}, {"Data", QString::fromLatin1(data)}})
            .toString();
    }
};

TEST_F(Itinerario, CoeficienteEmVigor)
{
    // Weighted by kilometres: (60 x 0.1 + 40 x 0.2) / 100 = 0.14.
    EXPECT_EQ(Coeficiente("2026-06-01"), QStringLiteral("0.140000"));
    // A validity counts from its own first day: (60 x 0.3 + 40 x 0.2) / 100 = 0.26.
    EXPECT_EQ(Coeficiente("2026-11-04"), QStringLiteral("0.260000"));
    // The day before the first validity has no coefficient at all, rather than zero or the next
    // one.
    EXPECT_EQ(Coeficiente("2025-12-31"), QStringLiteral("NULL"));
    // Coefficients are registered for vehicle type 1 only.
    EXPECT_EQ(Coeficiente("2026-06-01", 2), QStringLiteral("NULL"));
    // No itinerary row joins 0001 to 0003, so there are no kilometres to weigh.
    EXPECT_EQ(Coeficiente("2026-06-01", 1, "0003"), QStringLiteral("NULL"));
}

TEST_F(Itinerario, TrechosPorCoeficiente)
{
    // Tickets 1 and 2 are sold before the change of 4 November and ticket 3 after it, so one
    // stretch yields two groups. Ticket 4 has type 01, is not an elderly ticket and must not be
    // counted.
    marcadas::Bilhetes({TBilhete{.Bilhete = "1", .Tipo = "11", .Tarifa = "0", .Venda = "2026-11-03"},
                        TBilhete{.Bilhete = "2", .Tipo = "11", .Tarifa = "0", .Venda = "2026-11-03"},
                        TBilhete{.Bilhete = "3", .Tipo = "11", .Tarifa = "25", .Venda = "2026-11-05"},
                        TBilhete{.Bilhete = "4", .Tipo = "01", .Venda = "2026-11-05"}});
    TParametrosIdosoItinerario p;
    p.Principal.DataVendaInicial = TDateTime::fromQDate(QDate(2026, 11, 1));
    p.Principal.DataVendaFinal = TDateTime::fromQDate(QDate(2026, 11, 30));
    TKyClientDataSet d;
    // With no elderly kind chosen, the free and the half-fare tickets both come in. The result is
    // the number of groups, not of tickets.
    ASSERT_EQ(CarregarPassagemIdosoItinerario(kyforms::DmDeTeste().Connection, p, d), 2);
    QStringList r;
    // DisplayText is used for the coefficient so that the comma and the six decimals shown to the
    // user are checked too.
    for (d.First(); !d.Eof(); d.Next())
        r << d.FieldByName("Embarque").AsString() + u'>' + d.FieldByName("Desembarque").AsString() + u':'
                 + d.FieldByName("QtdPassagem").AsString() + u'x' + d.FieldByName("Coeficiente").DisplayText();
    EXPECT_EQ(r.join(u'|'), QStringLiteral("0001 - CURITIBA>0002 - JOINVILLE:2x0,140000|"
                                           "0001 - CURITIBA>0002 - JOINVILLE:1x0,260000"));
    // The loop has already passed the end, so this reads the last row. The period travels as a
    // hidden column of the dataset.
    EXPECT_EQ(d.FieldByName("Periodo").AsString(), QStringLiteral("01/11/2026 até 30/11/2026"));
    EXPECT_FALSE(d.FieldByName("Periodo").Visible());
    // Kind 1 keeps the half fare, which is ticket 3 alone. Kind 0 keeps the free ones, tickets 1
    // and 2, in a single group with a quantity of 2. The same dataset is loaded again each time.
    p.TipoIdoso = 1;
    EXPECT_EQ(CarregarPassagemIdosoItinerario(kyforms::DmDeTeste().Connection, p, d), 1);
    p.TipoIdoso = 0;
    ASSERT_EQ(CarregarPassagemIdosoItinerario(kyforms::DmDeTeste().Connection, p, d), 1);
    EXPECT_EQ(d.FieldByName("QtdPassagem").AsInteger(), 2);
}

} // namespace
} // namespace marcadasItinerario
