// The tickets of a schedule: the load day by day in day and seat order with the options and the
// voucher reservations the database function lets through, the type labels by fare, a load that is
// stopped, the screen's Cancel leaving its list and count as they were, and both schedule services
// filling the screen.

#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "PassagensHorario.h"
#include "uConsHorarioAlvos.h"
#include "uConsPasHorario.h"
#include "uGestaoPassagens.h"
#include "uServicosViagem.h"

#include "consultas_apoio.h"

#include <QLabel>

namespace consultasTeste {
namespace {

using kyforms::Erro;

// The tests' dates all fall in May 2030, so a day number is enough: Dia(10) is 10/05/2030, the
// first day with tickets.
TDateTime Dia(int dia)
{
    return TDateTime::fromDate(2030, 5, dia);
}

class PasHorarioTeste : public ConsultasTeste {
protected:
    // Runs once, ahead of the tests that open the screen or call its services. The suite's
    // teardown is the one inherited from ConsultasTeste.
    static void SetUpTestSuite() { RegistrarGestaoPassagens(); }

    void SetUp() override
    {
        // The base comes first: it resets the database, which would wipe tickets inserted earlier,
        // and adds the lines, stops and ticket types these rows refer to.
        ConsultasTeste::SetUp();
        // Each ticket stands for one case. CAIO is cancelled, DANI is of the reservation type 04,
        // and EDU and FABI are of model RESERVA, but only EDU is tied to a voucher, one that
        // expired yesterday whatever day the test runs. BETO boards at a later stop, so his 08:30
        // departure differs from the schedule's 07:00 and he must still be found by the latter.
        exec({
            // A voucher past its validity no longer holds its reservation.
            "INSERT INTO Alp (Id, Numero, Tipo, DataValidade) VALUES (9801, 1, 'Agência',"
            " DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY))",
            "INSERT INTO AlpPassagem (Id, ALP_Id) VALUES (9801, 9801)",
            "INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (9801, 9815)",
            "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb,"
            " Desemb, Sentido, Saida, HorInic, Viagem, HorPart, Poltrona, TipoBilh, Tarifa, NomePass, SitBilh) VALUES"
            " (9811, '08811', '       BPR', '    1', '0000000011', '0801', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-10', '07:00', '2030-05-10', '07:00', '05', '01', 100, 'ANA', 'N'),"
            " (9812, '08811', '       BPR', '    1', '0000000012', '0801', '08801', '0803', '0802', '0801', '0802', "
            "'1',"
            "  '2030-05-10', '07:00', '2030-05-10', '08:30', '02', '01', 90, 'BETO', 'N'),"
            " (9813, '08811', '       BPR', '    1', '0000000013', '0801', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-10', '07:00', '2030-05-10', '07:00', '07', '01', 100, 'CAIO', 'C'),"
            " (9814, '08811', '       BPR', '    1', '0000000014', '0801', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-10', '07:00', '2030-05-10', '07:00', '03', '04', 100, 'DANI', 'N'),"
            " (9815, '08811', '   RESERVA', '99999', '0000000015', '0801', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-10', '07:00', '2030-05-10', '07:00', '04', '01', 100, 'EDU', 'N'),"
            " (9816, '08811', '   RESERVA', '99999', '0000000016', '0801', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-10', '07:00', '2030-05-10', '07:00', '06', '01', 100, 'FABI', 'N'),"
            " (9817, '08811', '       BPR', '    1', '0000000017', '0802', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-11', '07:00', '2030-05-11', '07:00', '01', '01', 100, 'GIL', 'N'),"
            " (9818, '08811', '       BPR', '    1', '0000000018', '0801', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-12', '07:00', '2030-05-12', '07:00', '09', '11', 0, 'HELO', 'N'),"
            " (9819, '08811', '       BPR', '    1', '0000000019', '0801', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-12', '07:00', '2030-05-12', '07:00', '08', '10', 30, 'IVO', 'N'),"
            // Another time, the other direction, another line: never listed.
            " (9820, '08811', '       BPR', '    1', '0000000020', '0801', '08801', '0803', '0802', '0803', '0802', "
            "'1',"
            "  '2030-05-11', '09:00', '2030-05-11', '09:00', '10', '01', 100, 'JOTA', 'N'),"
            " (9821, '08811', '       BPR', '    1', '0000000021', '0801', '08801', '0802', '0803', '0802', '0803', "
            "'2',"
            "  '2030-05-11', '07:00', '2030-05-11', '07:00', '11', '01', 100, 'KIKO', 'N'),"
            " (9822, '08812', '       BPR', '    1', '0000000022', '0801', '08802', '0803', '0801', '0803', '0801', "
            "'1',"
            "  '2030-05-11', '07:00', '2030-05-11', '07:00', '12', '01', 100, 'LEO', 'N')",
        });
    }

    static TParametrosPasHorario Parametros()
    {
        TParametrosPasHorario p;
        p.Linha_Codigo = QStringLiteral("08801");
        p.HoraSaida = TDateTime::fromTime(7, 0);
        p.Sentido = QStringLiteral("Ida");
        p.DataInicial = Dia(10);
        p.DataFinal = Dia(12);
        return p;
    }

    // Loads into a fresh dataset, with no callback to stop it, so the load must report true even
    // when it finds no ticket.
    static QStringList Carregar(const TParametrosPasHorario& p)
    {
        TKyClientDataSet d;
        PrepararPassagensHorario(d);
        EXPECT_TRUE(CarregarPassagensHorario(DM->Connection, p, d));
        return Linhas(d, {"DataSaida", "Poltrona", "Passageiro", "TipoBilhete"});
    }
};

TEST_F(PasHorarioTeste, DiaADiaPorPoltronaComAsOpcoes)
{
    // Days come first, then seats, not the order of insertion. The label depends on the fare as
    // well as the type: type 10 at 30 reads "Jovem parcial" and type 11 at 0 reads "Idoso
    // gratuita". EDU is missing because of the expired voucher.
    const QStringList todas = {"10/05/2030|02|BETO|Normal",        "10/05/2030|03|DANI|Reserva",
                               "10/05/2030|05|ANA|Normal",         "10/05/2030|06|FABI|Normal",
                               "11/05/2030|01|GIL|Normal",         "12/05/2030|08|IVO|Jovem parcial",
                               "12/05/2030|09|HELO|Idoso gratuita"};
    EXPECT_EQ(Carregar(Parametros()), todas);

    TParametrosPasHorario p = Parametros();
    p.SoNormal = false;
    QStringList comCancelada = todas;
    // Seat 07 follows the four tickets of 10 May in seats 02, 03, 05 and 06, hence position 4.
    comCancelada.insert(4, QStringLiteral("10/05/2030|07|CAIO|Normal"));
    EXPECT_EQ(Carregar(p), comCancelada);

    p = Parametros();
    p.MostrarReservas = false;
    QStringList semReserva = todas;
    // Position 1 is DANI, of type 04. FABI stays although the model is RESERVA, so this option
    // goes by the ticket type and not by the model.
    semReserva.removeAt(1);
    EXPECT_EQ(Carregar(p), semReserva) << "the reservation left out, the ticket after it listed";

    p = Parametros();
    // A first day after the last one gives an empty list, not an error, and the load still counts
    // as complete.
    p.DataInicial = Dia(12);
    p.DataFinal = Dia(10);
    EXPECT_EQ(Carregar(p), QStringList());

    // The stops by their names, the trip's time at the boarding stop.
    TKyClientDataSet d;
    PrepararPassagensHorario(d);
    p = Parametros();
    p.DataFinal = Dia(10);
    CarregarPassagensHorario(DM->Connection, p, d);
    // BETO has seat 02 and so comes first. Boarding at 0801 gives CURITIBA while the origin stays
    // PONTA GROSSA, and the time is 08:30 instead of 07:00. With no rows, value(0) gives an empty
    // string, so the comparison fails without a crash.
    EXPECT_EQ(Linhas(d, {"Bilhete", "Agencia", "Origem", "Destino", "Embarque", "Desembarque", "HoraViagem"}).value(0),
              QStringLiteral("0000000012|CURITIBA|PONTA GROSSA|JOINVILLE|CURITIBA|JOINVILLE|08:30"));
}

// The names of a day's sections are read together, once a load: a code no section has names
// nothing, one with a trailing blank the section the server's comparison finds.
TEST_F(PasHorarioTeste, NomesDasSecoesLidosJuntosUmaVezPorCarga)
{
    // Agency 0899 has no section and the boarding code '0802 ' ends in a blank. The ticket is on
    // 13 May, outside the default range, so the other tests do not see it.
    exec({"INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb,"
          " Desemb, Sentido, Saida, HorInic, Viagem, HorPart, Poltrona, TipoBilh, Tarifa, NomePass, SitBilh) VALUES"
          " (9831, '08811', '       BPR', '    1', '0000000031', '0899', '08801', '0803', '0802', '0802 ', '0801',"
          " '1', '2030-05-13', '07:00', '2030-05-13', '07:00', '01', '01', 100, 'MARA', 'N')"});
    int leituras = 0;
    // Counts the statements that read the sections by looking at each SQL text the connection
    // traces.
    DM->Connection.OnTrace = [&leituras](const QString& sql) {
        leituras += sql.contains(QLatin1String("FROM Seccionamento")) ? 1 : 0;
    };
    TKyClientDataSet d;
    PrepararPassagensHorario(d);
    TParametrosPasHorario p = Parametros();
    p.DataFinal = Dia(13);
    CarregarPassagensHorario(DM->Connection, p, d);
    // The handler holds a reference to the local leituras, while the connection lives on after
    // this test, so it is detached as soon as the load ends.
    DM->Connection.OnTrace = nullptr;
    // The first day names three sections, the last two new codes; the days between none.
    EXPECT_EQ(leituras, 2);
    d.Last();
    const QStringList linhas = Linhas(d, {"Passageiro", "Agencia", "Origem", "Destino", "Embarque", "Desembarque"});
    // Stops the test here when nothing was loaded, because last() must not be called on an empty
    // list.
    ASSERT_FALSE(linhas.isEmpty());
    // The unknown agency gives an empty name between the two bars, and the code with the trailing
    // blank still finds JOINVILLE.
    EXPECT_EQ(linhas.last(), QStringLiteral("MARA||PONTA GROSSA|JOINVILLE|JOINVILLE|CURITIBA"));
}

TEST_F(PasHorarioTeste, CargaInterrompidaPara)
{
    TKyClientDataSet d;
    PrepararPassagensHorario(d);
    int lidas = 0;
    // The callback answers whether to go on. It returns true for 1 and 2, then false at the third
    // call, as 3 < 3 does not hold, and the load reports the stop by returning false.
    EXPECT_FALSE(CarregarPassagensHorario(DM->Connection, Parametros(), d, [&lidas] { return ++lidas < 3; }));
    // Exactly three calls: once refused, the load does not ask again.
    EXPECT_EQ(lidas, 3);
    // The tickets read before the stop stay listed (the reservation read among them is not).
    EXPECT_EQ(Linhas(d, {"Passageiro"}), (QStringList{"BETO", "ANA"}));
}

TEST_F(PasHorarioTeste, CancelarNaTelaMantemListaEContagem)
{
    auto* f = ExibirConsPasHorario();
    f->edtLinha_Codigo->setText(QStringLiteral("8801"));
    f->edtHoraSaida->setText(QStringLiteral("07:00"));
    f->edtDataSaidaInicial->setAsDate(Dia(10));
    f->edtDataSaidaFinal->setAsDate(Dia(12));
    // Moving to the next page runs the load, and nullopt means that no error was raised on the
    // way.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // The same seven tickets as in DiaADiaPorPoltronaComAsOpcoes, here with the screen's own
    // options.
    EXPECT_EQ(f->cdsPassagem().RecordCount(), 7);
    EXPECT_EQ(f->pnlPassagemQtd->text(), QStringLiteral(" 7 registro(s)"));

    // Cancel pressed at the first ticket of the next load, and confirmed.
    KyMessageResponder sim{mrYes};
    // Unchecked, a complete load would add CAIO and give 8 rows, so a count still at 7 shows that
    // the earlier list was kept.
    f->chkSoNormal->setChecked(false);
    // Armed before the load because the call below returns only when the load is over; the timer
    // clicks Cancel once the wait window is visible.
    CancelarEspera();
    EXPECT_FALSE(f->CarregarPassagensHorario());
    EXPECT_EQ(f->cdsPassagem().RecordCount(), 7);
    EXPECT_EQ(f->pnlPassagemQtd->text(), QStringLiteral(" 7 registro(s)"));
    // This fixture has no TearDown of its own, so the test releases the screen itself.
    kyforms::LiberarForms();
}

TEST_F(PasHorarioTeste, ServicosDoHorarioPreenchemATela)
{
    // This service takes the date and time as text and fills the parameter page without loading.
    TServico<TAbrirPassagensHorario>::Obter().Abrir(QStringLiteral("8801"), QStringLiteral("10/05/2030"),
                                                    QStringLiteral("07:00"), QStringLiteral("Ida"));
    auto* f = FindForm<TFConsPasHorario>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // The single date fills both ends of the period, and the line typed as 8801 is completed to
    // 08801 with its description.
    EXPECT_EQ(QStringList({f->edtLinha_Codigo->Text(), f->edtLinha_Descricao->Text(), f->edtDataSaidaInicial->Text(),
                           f->edtDataSaidaFinal->Text(), f->edtHoraSaida->Text(), f->cbxSentido->Text()}),
              QStringList({"08801", "PONTA GROSSA x JOINVILLE", "10/05/2030", "10/05/2030", "07:00", "Ida"}));
    EXPECT_EQ(f->cdsPassagem().RecordCount(), 0) << "nothing runs until the user moves on";

    // An empty date keeps the dates on screen; a direction that is no item leaves none.
    TServico<TAbrirPassagensHorario>::Obter().Abrir(QStringLiteral("08801"), QString(), QString(),
                                                    QStringLiteral("Norte"));
    EXPECT_EQ(f->edtDataSaidaInicial->Text(), QStringLiteral("10/05/2030"));
    EXPECT_EQ(f->cbxSentido->ItemIndex(), -1);
    // With no direction selected the validation refuses, so the blank left by the unknown item
    // cannot reach a load.
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("O campo 'Sentido' não pode ficar em branco."));

    // This service takes dates instead of text, loads at once and moves on to the list. It sets
    // the direction again, which the previous call had left blank.
    TServico<TConsultarPassagensHorario>::Obter().Abrir(QStringLiteral("08801"), QStringLiteral("Ida"),
                                                        QStringLiteral("07:00"), Dia(10), Dia(11), true);
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    // The range ends on 11 May, so IVO and HELO of the 12th drop out of the seven and five remain,
    // again by day and seat.
    EXPECT_EQ(Coluna(f->cdsPassagem(), "Passageiro"), QStringLiteral("BETO|DANI|ANA|FABI|GIL"));
    kyforms::LiberarForms();
}

} // namespace
} // namespace consultasTeste
