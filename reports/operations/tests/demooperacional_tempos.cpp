// The demo operator's trip times: the past month of the demo schedule by running time (a late trip
// with its reason, an early one, one without its last entry), the trip pending at Curitiba, the
// shifts of driver 0103 to Joinville and the stop and running times of the Paraná lines.

#include "CarroTransitoGeral.h"
#include "DataModule.h"
#include "DemoTempoHorarioMotorista.h"
#include "KyDBClient.h"
#include "TemposParadaPercurso.h"
#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "uMenuPrincipal.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class DemoTempos : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override { kyforms::DmDeTeste(); }
};

TEST_F(DemoTempos, UltimoMesDoHorarioDemoEPendenciaEmCuritiba)
{
    SqlConnection& c = DM->Connection;
    TParametrosCarroTransitoGeral p;
    p.DataInicial = KyScalar(c, QStringLiteral("SELECT DATE_SUB(CURRENT_DATE, INTERVAL 28 DAY)")).toDateTime();
    p.DataFinal = KyScalar(c, QStringLiteral("SELECT CURRENT_DATE")).toDateTime();
    const Variant linha = KyScalar(c, QStringLiteral("SELECT Id FROM Linha WHERE Codigo = '00100'"));
    p.Linhas = {{linha.toInt(), QStringLiteral("00100"), {}}};
    const auto dias = [&](int filtro) {
        p.Filtro = filtro;
        QStringList r;
        for (const TViagemTempo& v : CarregarCarroTransitoGeral(c, p))
            if (v.Tipo == TViagemTempo::Viagem && v.Viagem_HoraSaida.toQTime().hour() == 7)
                r << QString::number(v.Viagem_DataSaida.toQDate().daysTo(p.DataFinal.toQDate())) + QLatin1Char(':')
                         + QString::number(v.AtrasoMinutos);
        return r;
    };
    EXPECT_EQ(dias(2), QStringList{"9:200"}) << "the late trip, 3 h 20";
    EXPECT_EQ(dias(3).filter(QRegularExpression(QStringLiteral("^11:"))).size(), 1) << "Joinville left untyped";
    const QStringList todas = dias(0);
    EXPECT_TRUE(todas.contains(QStringLiteral("8:0"))) << todas.join(' ').toStdString();
    EXPECT_TRUE(todas.contains(QStringLiteral("10:-20"))) << todas.join(' ').toStdString();

    auto q = KyOpenQuery(c, SqlCarroTransitoPendente(false),
                         {{"Seccionamento_Id", KyScalar(c, QStringLiteral("SELECT Id FROM Seccionamento"
                                                                          " WHERE Codigo = '0011'"))}});
    QList<int> mapas;
    for (q->First(); !q->Eof(); q->Next())
        mapas << q->FieldByName("Viagem_Vizo").AsInteger();
    EXPECT_TRUE(mapas.contains(69990)) << mapas.size();
    EXPECT_EQ(KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM GeraLst WHERE Numero = 180")).toInt(), 1);
}

TEST_F(DemoTempos, TurnosAteJoinvilleETemposDeParadaEPercurso)
{
    SqlConnection& c = DM->Connection;
    // The demo's four weeks within the year of driver 0103's middle shift (eight days back): the
    // statements take one year at a time, and in January the four weeks cross its turn.
    const QString ano = QStringLiteral("YEAR(DATE_SUB(CURRENT_DATE, INTERVAL 8 DAY))");
    const QDate hoje = KyScalar(c, QStringLiteral("SELECT CURRENT_DATE")).toDateTime().toQDate();
    const TDateTime inicio =
        KyScalar(c,
                 QStringLiteral("SELECT GREATEST(DATE_SUB(CURRENT_DATE, INTERVAL 28 DAY), MAKEDATE(%1, 1))").arg(ano))
            .toDateTime();
    const TDateTime ontem = KyScalar(c, QStringLiteral("SELECT LEAST(DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY),"
                                                       " MAKEDATE(%1 + 1, 1) - INTERVAL 1 DAY)")
                                            .arg(ano))
                                .toDateTime();
    const auto noPeriodo = [&](int diasAtras) {
        const QDate d = hoje.addDays(-diasAtras);
        return int(d >= inicio.toQDate() && d <= ontem.toQDate());
    };
    TParametrosTempoMotorista p;
    p.DataInicial = inicio;
    p.DataFinal = ontem;
    p.Motorista_Codigo = QStringLiteral("0103");
    TKyClientDataSet motoristas, turnos;
    ProcessarTempoMotorista(motoristas, turnos, c, p);
    ASSERT_FALSE(motoristas.IsEmpty());
    motoristas.First();
    EXPECT_EQ(motoristas.FieldByName("Motorista_SeccCodigo").AsString(), QStringLiteral("0010"));
    // Untyped 7 days ago, early 8 days ago and late 9 days ago, those of the period (the trips of
    // 10 and 11 days ago are cancelled and blocked).
    EXPECT_EQ(motoristas.FieldByName("QtdViagem").AsInteger(), noPeriodo(7) + noPeriodo(8) + noPeriodo(9));
    EXPECT_EQ(motoristas.FieldByName("QtdAtrasadas").AsInteger(), noPeriodo(9));
    EXPECT_EQ(motoristas.FieldByName("QtdAdiantadas").AsInteger(), 1);
    EXPECT_EQ(motoristas.FieldByName("QtdNaoDigitada").AsInteger(), noPeriodo(7));

    TParametrosTemposParadaPercurso t;
    t.DataInicial = inicio;
    t.DataFinal = ontem;
    TKyClientDataSet demo;
    const int linha = KyScalar(c, QStringLiteral("SELECT Id FROM Linha WHERE Codigo = '00100'")).toInt();
    ProcessarTemposParadaPercurso(demo, c, t,
                                  {{linha, 1, QStringLiteral("LINHAS DO PARANÁ"), QStringLiteral("DEMO"), {}}});
    ASSERT_FALSE(demo.IsEmpty());
    demo.First();
    EXPECT_EQ(demo.FieldByName("Linha_Codigo").AsString(), QStringLiteral("00100"));
    // The nine days before today run normally (the week of entries, then the four weeks' own);
    // over the whole four weeks, more than 20 trips.
    int recentes = 0;
    for (int d = 1; d <= 9; ++d)
        recentes += noPeriodo(d);
    EXPECT_GE(demo.FieldByName("Viagem_Quantidade").AsInteger(), recentes);
    if (inicio.toQDate().daysTo(ontem.toQDate()) == 27) {
        EXPECT_GT(demo.FieldByName("Viagem_Quantidade").AsInteger(), 20);
    }
    EXPECT_GT(demo.FieldByName("TempoTotal_MinutosPrevisto").AsInteger(), 0);
}

} // namespace
