// The 80-column print of the passengers per schedule statement as golden text pages: two lines of
// thirty schedule rows each, two "Total da linha" blocks, one "TOTAL GERAL" and the page break.

#include "DemoPasHorario.h"
#include "ImpressaoDemoPasHorario.h"

#include "KyDBClient.h"
#include "KyGolden.h"
#include "TextPrint.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Flattens the job to one text line per run, under a header for each page: line number padded to
// two, cpi, N for bold or a blank, then the text. A change of position, pitch or weight thus shows
// up in the golden comparison as well as a change of wording.
QByteArray PaginasPas(const TextJob& Job)
{
    QStringList r;
    int pagina = 0;
    for (const TextJobPage& p : Job.pages()) {
        // The counter goes up here, before the runs are read, so expanded() below gets the 1-based
        // number of the page it is on.
        r << QStringLiteral("== Página %1").arg(++pagina);
        for (const TextRun& t : p.runs)
            r << QStringLiteral("%1 %2%3 %4")
                     .arg(t.line, 2)
                     .arg(t.cpi)
                     .arg(QLatin1String(t.style.bold ? "N" : " "), Job.expanded(t, pagina));
    }
    return (r.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

TEST(PasHorarioImpressao, TwoLinesOverTwoPages)
{
    TKyClientDataSet horario, viagem;
    PrepararDemoPasHorario(horario, viagem);
    // Appends one row. Quebra 0 is a schedule, 1 the total of a line and 2 the grand total; the
    // total rows leave code, time, direction and type unset.
    const auto linha = [&](int quebra, const char* codigo, int minutos, int passagens, double receita, double maxima) {
        horario.Append();
        horario.FieldByName("Quebra").setAsInteger(quebra);
        if (quebra == 0) {
            horario.FieldByName("Linha_Codigo").setAsString(QString::fromLatin1(codigo));
            horario.FieldByName("Viagem_HoraSaida").setValue(Variant(TDateTime::fromTime(minutos / 60, minutos % 60)));
            horario.FieldByName("Horario_Sentido").setAsString(QStringLiteral("Ida"));
            horario.FieldByName("Viagem_Tipo").setAsString(QStringLiteral("Normal"));
        }
        horario.FieldByName("QtdPassagem").setAsInteger(passagens);
        horario.FieldByName("Receita").setValue(Variant(receita));
        horario.FieldByName("QtdViagem").setAsInteger(quebra == 0 ? 2 : 60);
        horario.FieldByName("ReceitaPorViagem").setValue(Variant(receita / 2));
        horario.FieldByName("KmPercurso").setValue(Variant(200.0));
        horario.FieldByName("ReceitaPorKm").setValue(Variant(receita / 200));
        horario.FieldByName("QtdPoltrona").setAsInteger(80);
        horario.FieldByName("ReceitaMaxima").setValue(Variant(maxima));
        // The grand total passes 0 as maximum, so its Aproveitamento stays unset and nothing is
        // divided by zero. Otherwise it is a percentage to two decimals: 19350 of 60000 gives
        // 32.25.
        if (maxima > 0)
            horario.FieldByName("Aproveitamento").setValue(Variant(qRound(receita / maxima * 10000) / 100.0));
        horario.Post();
    };
    for (const char* codigo : {"00100", "00200"}) {
        // Departures run half-hourly from 05:00 (300 minutes) to 19:30 (1170), all within one day.
        for (int i = 0; i < 30; ++i)
            linha(0, codigo, 300 + i * 30, 10 + i, 500 + i * 10, 2000);
        // Totals are typed in, not summed, and must follow the loop above: 10 to 39 passengers
        // make 735, 500 to 790 make 19350, and 30 times 2000 makes 60000.
        linha(1, "", 0, 735, 19350, 60000);
    }
    linha(2, "", 0, 1470, 38700, 0);
    TextJob job;
    MontarImpressaoDemoPasHorario(job, horario,
                                  {.DataInicial = TDateTime::fromDate(2025, 3, 1),
                                   .DataFinal = TDateTime::fromDate(2025, 3, 31),
                                   .Linha_Codigo = QStringLiteral("00100"),
                                   .Linha_Descricao = QStringLiteral("ORIGEM x DESTINO"),
                                   .NomeEmpresaSistema = QStringLiteral("VIAÇÃO TESTE LTDA"),
                                   .Agora = QDateTime(QDate(2025, 4, 2), QTime(9, 30))});
    ASSERT_EQ(job.pages().size(), 2u);
    // Filling left the cursor on the last of 63 rows; after printing it must stand on the first.
    EXPECT_EQ(horario.RecNo(), 1);
    ExpectGolden(PaginasPas(job), QStringLiteral("reports/operations/tests/golden/demo_pas_horario.txt"));

    // An empty list prints no page.
    horario.EmptyDataSet();
    // A fresh job is needed, as the first one already holds two pages.
    TextJob vazio;
    MontarImpressaoDemoPasHorario(vazio, horario, {});
    EXPECT_TRUE(vazio.pages().empty());
}

} // namespace
