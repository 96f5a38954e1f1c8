// The departure lookup form offscreen over the shared departure of the seat-map tests (line 00010
// São Paulo 0001 - Registro 0005 - Ponta Grossa 0004 - Curitiba 0002, 08:30 on 10/03/2031): the
// parameters' checks in their order, the search into the result rows, parcels mode, the day
// buttons, the special-seat texts and the confirmation checks.

#include "../../sales/engines/tests/engines_partida.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace consulta {

using kyforms::Erro;
using kyforms::Processar;

// A Monday, the day of the shared departure. The empty-day test switches off Tuesday departures
// and so relies on the next day being a Tuesday.
const TDateTime kDiaConsulta = TDateTime::fromDate(2031, 3, 10);

// Gives each test its own dialog over the database that PartidaTest prepares. Tests fill the
// parameters with trecho, search by changing page or by calling ConsultarHorarios, and read the
// outcome back through linhas or PegaDado.
class ConsultaTest : public PartidaTest {
protected:
    void SetUp() override
    {
        PartidaTest::SetUp();
        // Written before the dialog is built, so anything it reads while being constructed already
        // finds these rows. The resource parameter starts at 'N';
        // ParametroDeRecursoDescartaTrechoParcial turns it on with an UPDATE, which needs the row
        // to exist.
        exec(
            {QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
             QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES"
                            " ('DesabilitarHorarioDeLinhaSemRecursoCadastrado', 'N'), ('LinhaBloqueioMarcacao', '')")});
        dlg = new TFConsHorarioDlg();
        // Fares stay out of the searches here. ModoEncomendaEscondeTarifaMapaERodape ticks the box
        // itself to show that the mode clears it.
        dlg->ckbMostrarTarifa->setChecked(false);
    }

    void TearDown() override
    {
        // Goes before the base teardown, in the reverse order of SetUp, so the dialog is gone
        // before what it was built on is taken down.
        delete dlg;
        PartidaTest::TearDown();
    }

    // Fills every search parameter, so a second call leaves nothing of the first behind. Without
    // the optional stops the passenger boards at the origin and leaves at the destination:
    // trecho("0001", "0002") asks for the whole line, while trecho("0001", "0002", "0005", "0004")
    // boards at Registro and leaves at Ponta Grossa.
    void trecho(const char* origem, const char* destino, const char* embarque = nullptr,
                const char* desembarque = nullptr, const char* agencia = "0002")
    {
        const auto pora = [](TKyComboEdit* e, const char* c) {
            e->setText(QString::fromLatin1(c));
            e->Validate();
        };
        pora(dlg->edtOrigem_Codigo, origem);
        pora(dlg->edtDestino_Codigo, destino);
        // Must come after the origin. Validating a valid origin copies it into an unlocked
        // boarding edit, so in the other order a boarding stop of "0005" would be replaced by
        // "0001".
        pora(dlg->edtEmbarque_Codigo, embarque ? embarque : origem);
        pora(dlg->edtDesembarque_Codigo, desembarque ? desembarque : destino);
        pora(dlg->edtAgencia_Codigo, agencia);
        dlg->edtDataViagem->setAsDate(kDiaConsulta);
    }

    // Lists the result rows as line code and boarding time, for example "00010 10:10". The walk
    // moves the dataset's current row and does not put it back; the searches here find one row at
    // most, so reading PegaDado afterwards still meets that row.
    QStringList linhas() const
    {
        QStringList r;
        TKyClientDataSet* c = dlg->cdsHorario;
        // DataHoraViagem is the time at the boarding stop, not at the start of the line: boarding
        // at Registro gives 10:10 although the bus leaves São Paulo at 08:30.
        for (c->First(); !c->Eof(); c->Next())
            r << c->FieldByName(QStringLiteral("Linha_Codigo")).AsString() + QLatin1Char(' ')
                     + FormatDateTime(QStringLiteral("hh:nn"),
                                      c->FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime());
        return r;
    }

    TFConsHorarioDlg* dlg = nullptr;
};

// Each row of the table spoils one parameter and keeps the others valid, so the message shows
// which check stopped the search.
TEST_F(ConsultaTest, ValidacaoNaOrdemComSuasMensagens)
{
    struct Caso {
        const char *origem, *destino, *embarque, *desembarque, *agencia;
        bool militar;
        const char* mensagem;
    };
    // The last two rows differ in the boarding stop alone. São Paulo to Curitiba crosses a state
    // border and refuses military service; Ponta Grossa to Curitiba stays within Paraná and
    // passes, although origin and destination are the same in both.
    const std::vector<Caso> casos = {
        {"", "0002", "0001", "0002", "0002", false, "O campo 'Origem' não pode ficar em branco."},
        {"0099", "0002", "0001", "0002", "0002", false, "Seccionamento não cadastrado ou indisponível: 0099"},
        {"0001", "", "0001", "0002", "0002", false, "O campo 'Destino' não pode ficar em branco."},
        {"0001", "0001", "0001", "0002", "0002", false, "'Origem' e 'Destino' não podem ser iguais."},
        {"0001", "0002", "0001", "0098", "0002", false, "Seccionamento não cadastrado ou indisponível: 0098"},
        {"0001", "0002", "0001", "0002", "", false, "O campo 'Agência' não pode ficar em branco."},
        {"0001", "0002", "0004", "0004", "0002", false, "'Embarque' e 'Desembarque' não podem ser iguais."},
        {"0001", "0002", "0001", "0002", "0002", true, "Não é permitido atendimento militar em trecho federal!"},
        {"0001", "0002", "0004", "0002", "0002", true, ""},
    };
    for (const Caso& c : casos) {
        trecho(c.origem, c.destino, c.embarque, c.desembarque, c.agencia);
        dlg->MarcacaoMilitar = c.militar;
        // Erro gives no value when nothing is thrown. Turning that into an empty string lets the
        // row with the empty message go through the same comparison as the failures.
        EXPECT_EQ(Erro([&] { dlg->ValidarParametros(); }).value_or(QString()), QString::fromUtf8(c.mensagem))
            << c.origem << c.destino << c.embarque << c.desembarque;
    }
    // MarcacaoMilitar is still true from the last row, and this stretch is one that refuses
    // military service. Expecting the date message therefore also fixes the order: the empty date
    // is reported before the military rule.
    trecho("0001", "0002");
    dlg->edtDataViagem->setText(QString());
    EXPECT_EQ(Erro([&] { dlg->ValidarParametros(); }),
              QStringLiteral("O campo 'Data da viagem' não pode ficar em branco."));
}

// A valid origin carries boarding along; a locked boarding edit stays.
TEST_F(ConsultaTest, OrigemLevaOEmbarque)
{
    dlg->edtOrigem_Codigo->setText(QStringLiteral("0004"));
    dlg->edtOrigem_Codigo->Validate();
    EXPECT_EQ(dlg->edtEmbarque_Codigo->Text(), QStringLiteral("0004"));
    EXPECT_EQ(dlg->edtEmbarque_Nome->Text(), QStringLiteral("Ponta Grossa"));
    // Locked once boarding holds 0004, so that the new origin 0001 would show if it were still
    // carried along.
    dlg->HabilitarItinerario(false);
    dlg->edtOrigem_Codigo->setText(QStringLiteral("0001"));
    dlg->edtOrigem_Codigo->Validate();
    EXPECT_EQ(dlg->edtEmbarque_Codigo->Text(), QStringLiteral("0004"));
}

// Entering the results page is what runs the search, so the test changes pages instead of calling
// it directly.
TEST_F(ConsultaTest, BuscaPreencheAsLinhasEPosiciona)
{
    trecho("0001", "0002", "0005", "0004");
    dlg->Assistente->setActivePage(dlg->pagHorario);
    // Stops the test if the page change did not hold, since the checks below read the row it
    // should have found.
    ASSERT_EQ(dlg->Assistente->activePage(), dlg->pagHorario);
    EXPECT_EQ(linhas(), QStringList{"00010 10:10"});
    EXPECT_EQ(dlg->PegaDado(QStringLiteral("Viagem_Id")).toInt(), Viagem);
    // The departure keeps the 08:30 of the first stop, while the listed time above is the 10:10 of
    // the boarding stop; the two fields must not be swapped.
    EXPECT_EQ(dlg->PegaDado(QStringLiteral("DataHoraSaida")).toDateTime(), TDateTime::fromDateTime(2031, 3, 10, 8, 30));
    EXPECT_EQ(dlg->PegaDado(QStringLiteral("Categoria_Codigo")).toString(), QStringLiteral("01"));
    EXPECT_TRUE(dlg->pnlHorarioTempo->Caption().endsWith(QLatin1Char('s')));
    EXPECT_EQ(dlg->edtHorarioEmbarque->Text(), QStringLiteral("0005 - Registro"));
    EXPECT_TRUE(dlg->pagHorario->enabledButtons().contains(WizardButtonKind::Finish));
    // The seat frame shows the row's departure.
    EXPECT_EQ(dlg->FrameVizoPoltrona->Viagem_Id, Viagem);
    EXPECT_EQ(dlg->FrameVizoPoltrona->Embarque_Codigo, QStringLiteral("0005"));
    // An unknown field name has to raise an error; an empty value handed back instead could be
    // taken for real data.
    EXPECT_TRUE(Erro([&] { dlg->PegaDado(QStringLiteral("NaoExiste")); }).has_value());

    // An empty direction is both; "Volta" finds nothing and leaves Finish off.
    dlg->Assistente->setActivePage(dlg->pagMestre);
    // The dialog is back on the parameters page by now, so the next line is a real page change and
    // searches again with the new direction.
    dlg->cbxHorario_Sentido->setText(QStringLiteral("Volta"));
    dlg->Assistente->setActivePage(dlg->pagHorario);
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_FALSE(dlg->pagHorario->enabledButtons().contains(WizardButtonKind::Finish));
}

// The search loads the seat map of the row it stops on once, on the way to the results and when a
// day button searches again.
TEST_F(ConsultaTest, BuscaCarregaOMapaDaLinhaUmaVez)
{
    trecho("0001", "0002", "0005", "0004");
    int mapas = 0;
    // Both connections are watched, so the count holds whichever of them carries the seat-map
    // call.
    for (TKyZConnection* c : {&DM->Connection, &DM->ConnectionLeitura})
        c->OnTrace = [&mapas](const QString& sql) {
            // The opening bracket belongs to the search text, so a procedure whose longer name
            // merely begins the same way is not counted.
            mapas += sql.contains(QLatin1String("Proc_ConsAproveitamentoPoltrona2(")) ? 1 : 0;
        };
    // Zeroes the counter before running the action, which gives the number of map loads for that
    // step alone instead of a running total.
    const auto contados = [&](const std::function<void()>& buscar) {
        mapas = 0;
        buscar();
        return mapas;
    };
    EXPECT_EQ(contados([&] { dlg->Assistente->setActivePage(dlg->pagHorario); }), 1);
    EXPECT_EQ(dlg->FrameVizoPoltrona->Viagem_Id, Viagem);
    // At most one is accepted for the next day, so the step passes whether or not a map is loaded
    // for it. The return to the 10th must load exactly one again.
    EXPECT_LE(contados([&] { dlg->btnProximoDiaClick(); }), 1);
    EXPECT_EQ(contados([&] { dlg->btnDiaAnteriorClick(); }), 1);
    EXPECT_EQ(dlg->FrameVizoPoltrona->Viagem_Id, Viagem);
    // The traces hold a reference to the local counter and the connections outlive this function.
    // Left in place, a later statement, such as one in the teardown, would write to a variable
    // that no longer exists.
    for (TKyZConnection* c : {&DM->Connection, &DM->ConnectionLeitura})
        c->OnTrace = nullptr;
}

// With the parameter on, a partial stretch of a line without resource shows nothing while the
// full stretch still does.
TEST_F(ConsultaTest, ParametroDeRecursoDescartaTrechoParcial)
{
    // The dialog already exists at this point, so the test passes only if the parameter is read
    // when searching and not kept from construction.
    exec({QStringLiteral(
        "UPDATE Parametro SET Valor = 'S' WHERE Nome = 'DesabilitarHorarioDeLinhaSemRecursoCadastrado'")});
    trecho("0001", "0002", "0005", "0004");
    dlg->ConsultarHorarios();
    EXPECT_TRUE(linhas().isEmpty());
    // Boarding and landing fall back to the ends of the line, which makes this the full stretch.
    // The same line and parameter now give a row, so the stretch alone made the difference above.
    trecho("0001", "0002");
    dlg->ConsultarHorarios();
    EXPECT_EQ(linhas(), QStringList{"00010 08:30"});
}

TEST_F(ConsultaTest, ModoEncomendaEscondeTarifaMapaERodape)
{
    // SetUp left the box unticked; ticking it first gives the mode something to clear.
    dlg->ckbMostrarTarifa->setChecked(true);
    dlg->setModoEncomenda(true);
    EXPECT_FALSE(dlg->ckbMostrarTarifa->isChecked());
    EXPECT_FALSE(dlg->ckbMostrarTarifa->isEnabled());
    trecho("0001", "0002");
    // The mode is set before the search, and the visibility of the result fields is read after it.
    dlg->ConsultarHorarios();
    EXPECT_FALSE(dlg->cdsHorario->FieldByName(QStringLiteral("TarifaVisualizar")).Visible());
    EXPECT_FALSE(dlg->cdsHorario->FieldByName(QStringLiteral("CategVisualizar")).Visible());
    EXPECT_FALSE(dlg->pnlVizo->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->pnlRodape->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->grdMarcacao->isVisibleTo(dlg));
}

// The day buttons search the other day with both date edits; Finish counts the new markings.
TEST_F(ConsultaTest, BotoesDoDiaPerguntamAntesDeLiberar)
{
    trecho("0001", "0002");
    dlg->Assistente->setActivePage(dlg->pagHorario);
    dlg->btnProximoDiaClick();
    // Both edits have to move together: one is the search parameter and the other the date on the
    // results page. From the 10th they go to the 11th and then back.
    EXPECT_EQ(dlg->edtDataViagem->AsDate(), kDiaConsulta.addDays(1));
    EXPECT_EQ(dlg->edtHorarioDataViagem->AsDate(), kDiaConsulta.addDays(1));
    dlg->btnDiaAnteriorClick();
    EXPECT_EQ(dlg->edtDataViagem->AsDate(), kDiaConsulta);
    ASSERT_EQ(linhas(), QStringList{"00010 08:30"});

    // Finish counts the new markings against the minimum.
    dlg->MinMarcacaoPoltrona = 2;
    // No seat is marked, so the count is 0 against a minimum of 2. The handler raises the message
    // with the minimum in its text.
    EXPECT_EQ(Erro([&] { dlg->pagHorarioFinishButtonClick(); }), QStringLiteral("Marque pelo menos 2 poltrona(s)."));
}

// Moving to a day without departures empties the seat map and says so: nothing of the day before
// is left to be sold; coming back shows the departure's map again.
TEST_F(ConsultaTest, UmDiaSemPartidasMostraOMapaVazioEDizQueNaoHa)
{
    // Adds the grid rows of both seat-map tabs. It counts rows, not seats, which is enough to tell
    // an empty map from a filled one.
    const auto poltronas = [this] {
        return dlg->FrameVizoPoltrona->grdVizo1->model()->rowCount()
               + dlg->FrameVizoPoltrona->grdVizo2->model()->rowCount();
    };
    QLabel* aviso = dlg->FrameVizoPoltrona->lblSemPartida;
    ASSERT_NE(aviso, nullptr);
    // The daily schedule does not run on Tuesday 11/03/2031.
    exec({QStringLiteral("UPDATE Frequencia SET Terca = 0")});
    trecho("0001", "0002");
    dlg->Assistente->setActivePage(dlg->pagHorario);
    ASSERT_EQ(linhas(), QStringList{"00010 08:30"});
    // Shows that there was a map to lose; without this the zero expected after the day change
    // could pass on a map that was never loaded.
    EXPECT_GT(poltronas(), 0);
    // The dialog is not shown in this test, so isVisible would be false in any case. isVisibleTo
    // answers as if the dialog were on screen.
    EXPECT_FALSE(aviso->isVisibleTo(dlg));

    dlg->btnProximoDiaClick();
    ASSERT_TRUE(linhas().isEmpty());
    EXPECT_EQ(poltronas(), 0);
    // Zero ids and an empty marking set matter as much as the empty grids: a trip id kept from the
    // 10th could still lead to a sale on it.
    EXPECT_EQ(dlg->FrameVizoPoltrona->Viagem_Id, 0);
    EXPECT_EQ(dlg->FrameVizoPoltrona->VizoPoltrona_Id, 0);
    EXPECT_EQ(dlg->FrameVizoPoltrona->cdsMarcacao->RecordCount(), 0);
    EXPECT_TRUE(aviso->isVisibleTo(dlg));
    EXPECT_EQ(aviso->text(), QStringLiteral("Nenhum horário em 11/03/2031 para os parâmetros informados."));
    EXPECT_FALSE(dlg->pagHorario->enabledButtons().contains(WizardButtonKind::Finish));

    // Coming back must undo each effect of the empty day: the row, the map, the trip id and the
    // notice.
    dlg->btnDiaAnteriorClick();
    ASSERT_EQ(linhas(), QStringList{"00010 08:30"});
    EXPECT_GT(poltronas(), 0);
    EXPECT_EQ(dlg->FrameVizoPoltrona->Viagem_Id, Viagem);
    EXPECT_FALSE(aviso->isVisibleTo(dlg));
}

TEST_F(ConsultaTest, HoraDeReferenciaSoComConfirmacao)
{
    trecho("0001", "0002");
    dlg->ConsultarHorarios();
    dlg->HoraSaidaRef = TDateTime::fromDateTime(2031, 3, 10, 9, 0);
    // With no confirmation handler the reference time is ignored, although 09:00 is later than the
    // row's 08:30.
    EXPECT_EQ(Erro([&] { dlg->pagHorarioFinishButtonClick(); }), std::nullopt);
    int confirmou = 0;
    dlg->OnConfirmar = [&](QObject* s) { confirmou += s == dlg; };
    // The same row and time are now refused because a handler is set. The handler must not run on
    // this attempt, which the final count of 1 proves.
    EXPECT_EQ(Erro([&] { dlg->pagHorarioFinishButtonClick(); }),
              QStringLiteral("A viagem deverá ter data e hora de embarque maior ou igual a 10/03/2031 09:00."));
    // The row's 08:30 is not before 08:00, so this attempt confirms.
    dlg->HoraSaidaRef = TDateTime::fromDateTime(2031, 3, 10, 8, 0);
    dlg->pagHorarioFinishButtonClick();
    EXPECT_EQ(confirmou, 1);
}

TEST_F(ConsultaTest, TextoDasPoltronasEspeciais)
{
    // The arrays run in parallel, one position for each kind of special seat: 0 is Idoso, 1 Jovem
    // and 2 the promotional kind. Mandatory seat numbers within one kind are separated by line
    // breaks.
    struct Caso {
        int quantidade[4];
        const char* ident[4];
        int marcadas[4];
        const char *texto, *painel;
        int disponiveis[4];
    };
    // Seats beyond the named ones are of free choice: 3 with one named leaves 2, worded "outras";
    // 2 with one named leaves 1, worded "outra"; 2 with both named drops that line. The available
    // figure is the named seats less those already marked, so 1 - 1 = 0 in the second row. Kinds
    // with quantity zero add no text.
    const std::vector<Caso> casos = {
        {{3, 0, 0, 0},
         {"07", "", "", ""},
         {0, 0, 0, 0},
         "3 POLTRONAS IDOSO\r\n  07 Obrigatória\r\n  e outras de livre escolha\r\n"
         "----------------------------------------------------------",
         " P.Especiais: 3 Idoso",
         {1, 0, 0, 0}},
        {{2, 0, 0, 0},
         {"07", "", "", ""},
         {1, 0, 0, 0},
         "2 POLTRONAS IDOSO\r\n  07 Obrigatória\r\n  e outra de livre escolha\r\n"
         "----------------------------------------------------------",
         " P.Especiais: 2 Idoso",
         {0, 0, 0, 0}},
        {{0, 2, 1, 0},
         {"", "07\n12", "", ""},
         {0, 0, 0, 0},
         "2 POLTRONAS JOVEM\r\n  07, 12 Obrigatórias\r\n----------------------------------------------------------"
         "1 POLTRONAS AÇÃO PROMOCIONAL ( Especial )\r\n----------------------------------------------------------",
         " P.Especiais: 2 Jovem, 1 Especial",
         {0, 2, 0, 0}},
        {{0, 0, 0, 0}, {"", "", "", ""}, {0, 0, 0, 0}, "", "", {0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        // Seat numbers are plain digits, so Latin-1 will do; the expected texts carry accents and
        // are read as UTF-8.
        const QString ident[4] = {QString::fromLatin1(c.ident[0]), QString::fromLatin1(c.ident[1]),
                                  QString::fromLatin1(c.ident[2]), QString::fromLatin1(c.ident[3])};
        const TPoltronasEspeciaisTexto r = TFConsHorarioDlg::MontarPoltronasEspeciais(c.quantidade, ident, c.marcadas);
        EXPECT_EQ(r.Texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(r.Painel, QString::fromUtf8(c.painel));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.Disponiveis[i], c.disponiveis[i]) << c.texto;
    }
    // 135 minutes are 2 × 60 + 15.
    EXPECT_EQ(TFConsHorarioDlg::FormatarMinutos(135), QStringLiteral("02h:15m"));
}

} // namespace consulta

namespace consulta {

// The telemetry and delay panel reads the furthest stop with a recorded departure (Registro is
// planned for 10:10, Ponta Grossa for 11:30).
TEST_F(ConsultaTest, TempoDeAtrasoNaParadaMaisDistanteComSaida)
{
    struct Caso {
        const char* carros; // CarroTransito rows: (ViagemItem_Id, DataSaida, HoraSaida, Importado)
        const char* painel;
    };
    // Item 32 is Registro and 33 Ponta Grossa. 10:25 against 10:10 is 15 minutes late; 11:20
    // against 11:30 is early and shows as zero, not negative. A stop without a departure time is
    // passed over together with its Importado flag, so the fourth row answers from Registro. 13:45
    // against 11:30 gives 02h:15m.
    const std::vector<Caso> casos = {
        {"", ""},
        {"(32, '2031-03-10', '10:25', 0)", " Telemetria: Não | Tempo de atraso: 00h:15m"},
        {"(32, '2031-03-10', '10:25', 0), (33, '2031-03-10', '11:20', 1)",
         " Telemetria: Sim | Tempo de atraso: 00:00h"},
        {"(32, '2031-03-10', '10:25', 0), (33, NULL, NULL, 1)", " Telemetria: Não | Tempo de atraso: 00h:15m"},
        {"(33, '2031-03-10', '13:45', 1)", " Telemetria: Sim | Tempo de atraso: 02h:15m"},
    };
    for (const Caso& c : casos) {
        // Rows of the previous case would otherwise take part, and a further stop left behind
        // would win over a nearer one.
        exec({QStringLiteral("DELETE FROM CarroTransito")});
        // An INSERT needs at least one row after VALUES, so the case without stops just leaves the
        // table empty.
        if (*c.carros)
            exec({QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id, DataSaida, HoraSaida, Importado) VALUES ")
                  + QString::fromLatin1(c.carros)});
        EXPECT_EQ(TFConsHorarioDlg::TextoTempoAtraso(DM->ConnectionLeitura, Viagem), QString::fromUtf8(c.painel))
            << c.carros;
    }
    // The row's panel follows its trip.
    trecho("0001", "0002");
    // The last case's CarroTransito row is still in the table, which is where the expected 02h:15m
    // comes from. Reordering the cases changes this result.
    dlg->Assistente->setActivePage(dlg->pagHorario);
    EXPECT_EQ(dlg->pnlTempoAtrasoETelemetria->Caption(), QStringLiteral(" Telemetria: Sim | Tempo de atraso: 02h:15m"));
}

} // namespace consulta

namespace consulta {

// F3 on the results page opens the special-seat memo; Tab and Shift+Tab walk the fixed ring
// from the travel date through the grids.
TEST_F(ConsultaTest, F3EAnelDeTabulacao)
{
    // Inserted before the search, so the button that F3 stands for is enabled when the row is
    // loaded.
    exec({QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade) VALUES (1, 'Idoso', 2)")});
    trecho("0001", "0002");
    dlg->show();
    dlg->activateWindow();
    dlg->Assistente->setActivePage(dlg->pagHorario);
    QApplication::processEvents();
    ASSERT_TRUE(dlg->btnPoltronasEspeciais->isEnabled());

    QString titulo, texto;
    // Arranged before the key is sent, because the modal window holds FormKeyDown until it closes.
    // The callback has to close it, or the test would wait there for good.
    whenModal(
        [&](QWidget* w) {
            titulo = w->windowTitle();
            if (auto* m = w->findChild<QPlainTextEdit*>())
                texto = m->toPlainText();
            w->close();
        },
        dlg);
    // The handler takes the key by reference and sets it to 0 once it has used it, so the key must
    // be a variable.
    int tecla = Qt::Key_F3;
    dlg->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(titulo, QStringLiteral("Poltronas especiais"));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("2 POLTRONAS IDOSO"))) << texto.toStdString();

    const auto tab = [&](Qt::KeyboardModifiers m) {
        int k = Qt::Key_Tab;
        dlg->FormKeyDown(k, m);
        QApplication::processEvents();
        return dlg->focusWidget();
    };
    // The memo took the activation when it opened. Focus can only be checked in an active window,
    // so the dialog is activated again before the ring is walked.
    dlg->activateWindow();
    QApplication::processEvents();
    // The date edit is a composite: the focus sits on its inner editor, which is also where the
    // backward walk must end.
    dlg->edtHorarioDataViagem->Editor()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(dlg->edtHorarioDataViagem->Editor()->hasFocus());
    EXPECT_EQ(tab(Qt::NoModifier), dlg->grdHorario);
    EXPECT_EQ(tab(Qt::NoModifier), dlg->FrameVizoPoltrona->grdVizo1);
    EXPECT_EQ(tab(Qt::NoModifier), dlg->grdMarcacao);
    EXPECT_EQ(tab(Qt::ShiftModifier), dlg->FrameVizoPoltrona->grdVizo1);
    EXPECT_EQ(tab(Qt::ShiftModifier), dlg->grdHorario);
    EXPECT_EQ(tab(Qt::ShiftModifier), dlg->edtHorarioDataViagem->Editor());
    dlg->hide();
}

} // namespace consulta
