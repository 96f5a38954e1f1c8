// The seat-map frame over the demo operator's departure of tomorrow on line 00100 (Curitiba 0011
// to Florianópolis 0014), sold by agent 000002 at Curitiba: two seats held, painted black and all
// released.

#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "uFrameVizoPoltrona.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Loads the demo data once for the whole suite and releases the shared test data module after the
// last test.
class DemoFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
};

TEST_F(DemoFrameTest, TwoSeatsOfTomorrowsDepartureAreHeldShownBlackAndReleased)
{
    TDM& dm = kyforms::DmDeTeste();
    // No agent is set on the frame below; the session carries the agent's code, so it is filled in
    // before the frame exists.
    GetSession().SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("000002"));
    const TDateTime amanha =
        KyScalar(dm.Connection, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)")).toDateTime();
    const int viagem = KyScalar(dm.Connection, QStringLiteral(R"(
        SELECT Viagem.Id FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Linha.Codigo = "00100" AND Viagem.DataSaida = :Dia)"),
                                {{"Dia", amanha, ftDate}})
                           .toInt();
    // A query without a row would convert to 0, so this stops the test before the frame is given a
    // trip that does not exist.
    ASSERT_GT(viagem, 0);
    // Taken as a baseline: the later checks compare against holds0 and do not need the table to
    // start empty.
    const int holds0 = KyScalar(dm.Connection, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")).toInt();

    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* frame = new TFrameVizoPoltrona(&janela);
    layout->addWidget(frame);
    janela.resize(360, 640);
    frame->PrepararFrame();
    janela.show();
    frame->Viagem_Id = viagem;
    // A date is a day number plus a fraction of a day, so 07:00 adds 7/24, about 0.2917. This is
    // the line's departure; the next line is the 08:55 passage at the boarding stop.
    frame->DataHoraSaida = TDateTime(amanha.value() + TDateTime::fromTime(7, 0).value());
    frame->DataHoraViagem = TDateTime(amanha.value() + TDateTime::fromTime(8, 55).value());
    frame->Empresa_Codigo = QStringLiteral("00001");
    frame->Linha_Codigo = QStringLiteral("00100");
    frame->Sentido = QStringLiteral("Ida");
    frame->Categoria_Codigo = QStringLiteral("05");
    frame->Agencia_Codigo = frame->Origem_Codigo = frame->Embarque_Codigo = QStringLiteral("0011");
    frame->Destino_Codigo = frame->Desembarque_Codigo = QStringLiteral("0014");
    frame->MinMarcacaoPoltrona = 1;
    frame->CarregarVizoPoltrona();
    ASSERT_EQ(frame->VizoLugar().VizoPoltrona().ItemLista.Count(), 46);

    // The first two free seats of the first deck, by their cells.
    TKyDBGrid* g = frame->grdVizo1;
    frame->pgcVizo->setCurrentWidget(frame->tabVizo1);
    g->setFocus();
    QList<QModelIndex> livres;
    for (int r = 0; r < g->model()->rowCount() && livres.size() < 2; ++r)
        for (int c = 0; c < g->model()->columnCount() && livres.size() < 2; ++c) {
            // A cell whose text is not a number converts to 0 and is skipped, so Buscar is asked
            // only for positive seat numbers; its null result is tested too.
            const int n = g->model()->index(r, c).data().toInt();
            const TKyVizoLugarVizoPoltronaItem* p =
                n > 0 ? frame->VizoLugar().VizoPoltrona().ItemLista.Buscar(n) : nullptr;
            if (p && p->Situacao == mlLivre)
                livres << g->model()->index(r, c);
        }
    ASSERT_EQ(livres.size(), 2);
    // Must exist before the keys are sent: its erros are checked after the marking, and its
    // respostas answer the release question.
    kyforms::Mensagens m;
    for (const QModelIndex& i : livres) {
        // Space acts on the current cell, so each seat is made current first, and pending events
        // are processed before the next one.
        g->setCurrentIndex(i);
        sendKey(g, Qt::Key_Space, QStringLiteral(" "));
        kyforms::Processar();
    }
    EXPECT_EQ(m.erros, QStringList());
    EXPECT_EQ(frame->QuantidadeMarcacao(viagem, QStringLiteral("Nova")), 2);
    // Moves the current cell to the last row before the picture is taken, so that a focus
    // highlight does not hide the colour of the held seats.
    g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 3));
    const QImage imagem = g->viewport()->grab().toImage();
    for (const QModelIndex& i : livres) {
        const QRect r = g->visualRect(i);
        // Samples a point 4 pixels right and 3 down from the cell's corner, inside the border,
        // where the background colour shows.
        EXPECT_EQ(QColor(imagem.pixel(r.left() + 4, r.top() + 3)), QColor(0, 0, 0))
            << i.data().toString().toStdString();
    }
    EXPECT_EQ(KyScalar(dm.Connection, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")).toInt(), holds0 + 2);

    // The yes is queued before the release calls, because a question raised inside them needs its
    // answer ready.
    m.respostas = {mrYes};
    frame->ConfDesmarcarPoltronas();
    frame->DesmarcarPoltronas();
    EXPECT_EQ(frame->cdsMarcacaoNova->RecordCount(), 0);
    // Back at the baseline, so the release removed the stored holds as well as the frame's own
    // list of new markings.
    EXPECT_EQ(KyScalar(dm.Connection, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")).toInt(), holds0);
}

} // namespace
