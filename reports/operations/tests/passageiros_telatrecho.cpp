// The passengers by stretch statement offscreen: the checks of its parameters and the stretch
// filter, the chart's points and labels read back from its series, the summary pages reached
// through the chart, and the opener of the schedule lookups, which shows nothing when no stretch is
// left.

#include "operacional_apoio.h"

#include "KyGuiTest.h"
#include "KyJvWizard.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uConsHorarioAlvos.h"
#include "uDemoPasTrecho.h"
#include "uDemonstrativosOperacionais.h"
#include "uServicos.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPointer>

namespace operacional {
namespace {

// One departure with two overlapping tickets, the first from 0001 to 0003 and the second from 0002
// to 0003. The form is not opened here, because one test goes through the menu's opener and the
// other through the service of the lookups.
class TelaTrecho : public Operacional {
protected:
    void SetUp() override
    {
        Operacional::SetUp();
        // The tickets are for March 3 at 08:00, the departure both tests ask for. A change to
        // their stops changes the points of the chart and the counts of the summaries.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ MAPA 40')",
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_40",
            "UPDATE Horario SET VizoPoltrona_Id = 1",
            "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb, Desemb,"
            " Sentido, Viagem, Saida, HorInic, Poltrona, TipoBilh, Tarifa, SitBilh) VALUES"
            " ('00001', 'BPE', '1', '0000000001', '00100', '0001', '0003', '0001', '0003', '1', '2025-03-03',"
            " '2025-03-03', '08:00', '01', '01', 50, 'N'),"
            " ('00001', 'BPE', '1', '0000000002', '00100', '0002', '0003', '0002', '0003', '1', '2025-03-03',"
            " '2025-03-03', '08:00', '02', '01', 30, 'N')",
        });
        Viagem(1, 3);
        RegistrarDemonstrativosOperacionais();
    }
};

TEST_F(TelaTrecho, ChecksChartAndSummaries)
{
    Abridor(QStringLiteral("ExibirDemoPasTrecho"))();
    auto* f = FindForm<TFDemoPasTrecho>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de passagens por trecho"));
    EXPECT_EQ(f->cbxHorario_Sentido->Text(), QStringLiteral("Ida"));
    QStringList titulos;
    for (WizardPage* p : {f->pagMestre, f->pagTipoRmd, f->pagGraficoPasTrecho, f->pagResumoPasTrecho,
                          f->pagResumoPasItinerario, f->pagResumoPasTipo})
        titulos << p->title();
    EXPECT_EQ(titulos, (QStringList{"Parâmetros", "Tipo de RMD", "Gráfico por trecho", "Resumo por trecho",
                                    "Resumo por itinerário", "Resumo por tipo"}));
    EXPECT_FALSE(f->pagResumoPasTrecho->isEnabled()) << "through the chart only";

    // The parameters are checked on the way to the chart; the RMD types come before it.
    const auto grafico = [&] { f->Assistente->setActivePage(f->pagGraficoPasTrecho); };
    EXPECT_EQ(Erro(grafico), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    f->edtViagem_DataSaidaInicial->setAsDate(Dia(3));
    f->edtViagem_DataSaidaFinal->setAsDate(Dia(3));
    EXPECT_EQ(Erro(grafico), QStringLiteral("O campo 'Hora saída' não pode ficar em branco."));
    f->edtViagem_HoraSaida->setText(QStringLiteral("08:00"));
    // Both ends of the stretch filter or neither, on any move.
    f->edtSeccInicial_Codigo->setText(QStringLiteral("2"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Destino' não pode ficar em branco."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // Back to neither end, otherwise the same check would stop the move to the chart below.
    f->edtSeccInicial_Codigo->setText(QString());

    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagGraficoPasTrecho); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagGraficoPasTrecho);
    // 0001 boards 1, 0002 boards 1, 0003 alights 2: two stretches with 1 and 2 on board.
    ASSERT_EQ(f->GraficoSerie->count(), 2);
    // x is the position of the stretch, counted from 0, and y the passengers on board. The ticket
    // from 0001 is alone up to 0002, where the second passenger joins.
    EXPECT_EQ(f->GraficoSerie->at(0), QPointF(0, 1));
    EXPECT_EQ(f->GraficoSerie->at(1), QPointF(1, 2));
    // value(0) gives null when the chart has no horizontal axis and the cast passes that on, so
    // the assertion below catches both a missing axis and one of another type.
    auto* eixo = qobject_cast<QCategoryAxis*>(f->GraficoPasTrecho->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(eixo, nullptr);
    EXPECT_EQ(eixo->categoriesLabels(), (QStringList{"0001 x 0002", "0002 x 0003"}));
    EXPECT_EQ(eixo->titleText(), QStringLiteral("Trechos"));
    // Takes the position of a stretch in the series: 1 is 0002 x 0003. The panel shows the names
    // of the stops where the axis shows their codes.
    f->MostrarTrecho(1);
    EXPECT_EQ(f->pnlGraficoTrecho->text(), QStringLiteral("MEIO x DESTINO"));
    EXPECT_EQ(f->pnlGraficoQtdPassagem->text(), QStringLiteral("2"));
    // -1 stands for no stretch and empties the panel.
    f->MostrarTrecho(-1);
    EXPECT_TRUE(f->pnlGraficoTrecho->text().isEmpty());
    EXPECT_TRUE(f->pagResumoPasTrecho->isEnabled());

    f->Assistente->selectNextPage();
    EXPECT_EQ(f->cdsResumoPasTrecho->RecordCount(), 2);
    f->Assistente->selectNextPage();
    ASSERT_EQ(f->Assistente->activePage(), f->pagResumoPasItinerario);
    // Counts pairs of boarding and alighting stops, not stretches: 0001 with 0003 and 0002 with
    // 0003. That the chart also has two points is down to these tickets.
    EXPECT_EQ(f->cdsResumoPasItinerario->RecordCount(), 2);
    f->Assistente->selectNextPage();
    ASSERT_EQ(f->Assistente->activePage(), f->pagResumoPasTipo);
    EXPECT_EQ(f->cdsResumoPasItinerario->FieldByName("Linha_Descricao").AsString().left(8), QStringLiteral("00100 - "))
        << "the print's header";

    // A QPointer turns null when its object is destroyed, which makes the closing visible. f
    // itself must not be used after the key.
    QPointer<TFDemoPasTrecho> aberto(f);
    sendKey(f, Qt::Key_Escape);
    // Lets pending events run, so that a deletion put off by the closing takes place before the
    // check.
    kyforms::Processar();
    EXPECT_TRUE(aberto.isNull()) << "Esc closes it";
}

TEST_F(TelaTrecho, TheLookupsOpenItOnTheDepartureOrShowOnlyTheMessage)
{
    ASSERT_TRUE(TServico<TAbrirDemoPassagens>::Registrado(QStringLiteral("TFDemoPasTrecho")));
    // No series has -1 points, so a statement that never opens is told apart from one with an
    // empty chart.
    int pontos = -1;
    whenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TFDemoPasTrecho*>(w)) {
            pontos = d->GraficoSerie->count();
            d->close();
        }
    });
    TServico<TAbrirDemoPassagens>::Obter(QStringLiteral("TFDemoPasTrecho"))
        .Abrir(QStringLiteral("00100"), QStringLiteral("Ida"), Dia(3), Dia(3), TDateTime::fromTime(8, 0));
    EXPECT_EQ(pontos, 2);
    // Clears what is still armed from the first opening before the second call, which is expected
    // to end in a message.
    disarmModalAnswers();
    // No ticket at 10:00 and the line's ends no selling stops: only the message.
    Exec(QStringLiteral("UPDATE Seccionamento SET Tipo = 'Garagem'"));
    pontos = -1;
    // The message comes out of the opener as an error, so the caller of the service is the one
    // that receives it.
    EXPECT_EQ(Erro([&] {
                  TServico<TAbrirDemoPassagens>::Obter(QStringLiteral("TFDemoPasTrecho"))
                      .Abrir(QStringLiteral("00100"), QStringLiteral("Ida"), Dia(3), Dia(3),
                             TDateTime::fromTime(10, 0));
              }),
              QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(pontos, -1);
}

} // namespace
} // namespace operacional
