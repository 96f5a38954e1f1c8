// The demo's passengers per schedule statement as scripts/run shows it: the past month of line
// 00100 with the statistics, read a week at a time, gives schedule rows and a line total whose
// sums are those of its rows, and the seatless, discounted and intermediated tickets count.

#include "DemoPasHorario.h"
#include "DemoPasTrecho.h"
#include "ReceitaTransportada.h"

#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyGolden.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "RsCompositor.h"
#include "RsLayout.h"
#include "TextPrint.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(PasHorarioDemo, ThePastMonthOfTheDemoLines)
{
    KyTestDb::instance().loadDemo();
    SqlConnection& c = kyforms::DmDeTeste().Connection;
    EXPECT_EQ(DiasPorConsulta(c), 7);
    TParametrosDemoPasHorario p;
    p.Linha_Codigo = QStringLiteral("00100");
    // The four weeks before today within the year of the trip the voucher's ticket travels on: the
    // statement takes one year at a time, and in January the four weeks cross its turn.
    const QString ano = QStringLiteral("(SELECT YEAR(b.Saida) FROM RoDaz.MVDQA50 v"
                                       " JOIN qbx.PassagemVinculo l ON l.Passagem_Id_Principal = v.Id"
                                       " JOIN RoDaz.MVDQA50 b ON b.Id = l.Passagem_Id_Vinculada"
                                       " WHERE v.Bilhete = '0000970001' AND TRIM(v.Modelo) = 'VOUCHER')");
    p.DataFinal = KyScalar(c, QStringLiteral("SELECT LEAST(DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY),"
                                             " MAKEDATE(%1 + 1, 1) - INTERVAL 1 DAY)")
                                  .arg(ano))
                      .toDateTime();
    p.DataInicial =
        KyScalar(c,
                 QStringLiteral("SELECT GREATEST(DATE_SUB(CURRENT_DATE, INTERVAL 28 DAY), MAKEDATE(%1, 1))").arg(ano))
            .toDateTime();
    ASSERT_FALSE(p.DataInicial.isZero());
    p.CalcularAproveitamento = p.CalcularIAPHorario = p.CalcularIAPViagem = true;
    p.CalcularKmVendidoRodado = p.CalcularPoltronasLivre = p.CalcularTempoAntecedencia = true;
    TKyClientDataSet horario, viagem;
    PrepararDemoPasHorario(horario, viagem);
    CalcularDemonstrativo(c, p, DiasPorConsulta(c), horario, viagem);
    double passagens = 0, receita = 0;
    int horarios = 0;
    for (horario.First(); !horario.Eof(); horario.Next()) {
        if (horario.FieldByName("Quebra").AsInteger() == 0) {
            ++horarios;
            passagens += horario.FieldByName("QtdPassagem").AsFloat();
            receita += horario.FieldByName("Receita").AsFloat();
            EXPECT_GT(horario.FieldByName("IAP").AsFloat(), 0)
                << horario.FieldByName("Viagem_HoraSaida").AsString().toStdString();
        } else {
            EXPECT_EQ(horario.FieldByName("Viagem_Descricao").AsString(), QStringLiteral("Total da linha"));
            EXPECT_EQ(horario.FieldByName("QtdPassagem").AsFloat(), passagens);
            EXPECT_NEAR(horario.FieldByName("Receita").AsFloat(), receita, 0.001);
            EXPECT_FALSE(horario.FieldByName("TempoAntecedenciaMinimo").AsString().isEmpty());
        }
    }
    EXPECT_GT(horarios, 0);
    EXPECT_GT(passagens, 0);
    // The transported revenue lists the tickets issued at an agency, one of them from the voucher.
    TKyClientDataSet transportada;
    PrepararReceitaTransportada(transportada);
    EXPECT_GT(CarregarReceitaTransportada(c, p, transportada), 0);
    int vouchers = 0;
    for (transportada.First(); !transportada.Eof(); transportada.Next())
        vouchers += transportada.FieldByName("OrigemBilhete").AsString() == QLatin1String("0000970001");
    EXPECT_EQ(vouchers, 1);
    kyforms::LiberarDmDeTeste();
}

// The demo's layouts 156 and 157 print the stretch statement's two summaries from its rows.
TEST(PasHorarioDemo, TheStretchSummariesPrintAsReports156And157)
{
    KyTestDb::instance().loadDemo();
    SqlConnection& c = kyforms::DmDeTeste().Connection;
    TKyClientDataSet trechos, itinerario;
    PrepararResumoPasTrecho(trechos);
    MontarResumoTrecho({{"0010", "CURITIBA", "Agência", 0, 3, 0},
                        {"0011", "PONTA GROSSA", "Agência", 110, 1, 2},
                        {"0014", "LONDRINA", "Agência", 380, 0, 2}},
                       40, {}, false, QStringLiteral("00100 - CURITIBA x LONDRINA"),
                       QStringLiteral("01/03/2025 até 31/03/2025"), QStringLiteral("Ida"), trechos);
    PrepararResumoPasItinerario(itinerario);
    itinerario.Append();
    itinerario.FieldByName("SeccEmbarque").setAsString(QStringLiteral("0010 - CURITIBA"));
    itinerario.FieldByName("SeccDesembarque").setAsString(QStringLiteral("0014 - LONDRINA"));
    itinerario.FieldByName("KmPercurso").setValue(Variant(Currency::fromDouble(380)));
    itinerario.FieldByName("QtdPassagem").setAsInteger(2);
    itinerario.FieldByName("QtdPoltrona").setAsInteger(40);
    itinerario.FieldByName("Linha_Descricao").setAsString(QStringLiteral("00100 - CURITIBA x LONDRINA"));
    itinerario.FieldByName("Periodo").setAsString(QStringLiteral("01/03/2025 até 31/03/2025"));
    itinerario.FieldByName("Sentido").setAsString(QStringLiteral("Ida"));
    itinerario.Post();
    // The line, direction and period in the header above the columns, then the rows.
    for (const auto& [numero, lista, golden] : std::initializer_list<std::tuple<int, TKyClientDataSet*, const char*>>{
             {156, &trechos, "reports/operations/tests/golden/resumo_pas_trecho.txt"},
             {157, &itinerario, "reports/operations/tests/golden/resumo_pas_itinerario.txt"}}) {
        const TRsLayout layout = RsLerLayout(c, numero);
        TextJob job;
        TRsCompositor compositor(layout, *lista, job, {});
        compositor.AbrirTrabalho();
        ASSERT_TRUE(compositor.Compor()) << numero;
        job.finish();
        // The layout's code is the demo's insertion order: not compared.
        QString texto = QString::fromLatin1(TextJobPlainText(job));
        texto.replace(QRegularExpression(QStringLiteral("(?m)^\\d+ - Resumo")), QStringLiteral("#### - Resumo"));
        ExpectGolden(texto.toLatin1(), QString::fromLatin1(golden));
    }
    kyforms::LiberarDmDeTeste();
}

} // namespace
