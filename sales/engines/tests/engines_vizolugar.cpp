// The seat-map engine over the shared departure.

#include "engines_partida.h"

#include "KyHorarioTS.h"
#include "KyStrUtils.h"
#include "KyVizoLugarRoDazTS.h"

namespace {

// Runs the seat-map engine against the departure the base fixture builds. One engine object serves
// a whole test, so runs that follow each other also check that Executar replaces the lists of the
// run before.
class VizoLugarTest : public PartidaTest {
protected:
    // The trip (or, with viagem 0, the schedule on the trip's date) for a stretch, sold at 0002.
    void executar(const char* embarque, const char* desembarque, int viagem = Viagem, const char* agencia = "0002")
    {
        // Sets these inputs again on every run, so none is left from an earlier one. Passagem_Id
        // is the exception: it keeps its value, and a test that uses it must reset it itself.
        v.Connection = &dm.Connection;
        v.setHorario_Id(Horario);
        v.setViagem_Id(viagem);
        v.DataViagem = TDateTime::fromDate(2031, 3, 10);
        v.DataSaida = TDateTime::fromDate(2031, 3, 10);
        v.Embarque = QString::fromLatin1(embarque);
        v.Desembarque = QString::fromLatin1(desembarque);
        v.Agencia = QString::fromLatin1(agencia);
        v.Executar();
    }

    TKyVizoLugarPoltronaSituacao situacao(int poltrona) const
    {
        // A seat missing from the map is reported as mlBloqueada, a state no test here expects, so
        // a missing seat fails the comparison instead of dereferencing a null pointer.
        const TKyVizoLugarVizoPoltronaItem* p = v.VizoPoltrona().ItemLista.Buscar(poltrona);
        return p ? p->Situacao : mlBloqueada;
    }

    QList<int> poltronas() const
    {
        // Keeps the order of the map, so comparing with a list checks the order as well as the
        // numbers.
        QList<int> r;
        for (int i = 0; i < v.VizoPoltrona().ItemLista.Count(); ++i)
            r.append(v.VizoPoltrona().ItemLista.GetItem(i)->Numero);
        return r;
    }

    TKyVizoLugarRoDaz v;
};

// The request is 0005 -> 0004 (positions 1 to 2 of 0..3) on seat 3 unless a case says otherwise.
TEST_F(VizoLugarTest, EachSeatTakesTheStateItsMarkingsBedsSpecialSeatsAndQuotasGive)
{
    // The stops are 0001, 0005, 0004 and 0002, at positions 0 to 3. A sale 0001 to 0005 covers 0
    // to 1 and only touches the request at 1 to 2, while 0001 to 0004 covers 0 to 2 and overlaps
    // it. The selling agency and the edited ticket have defaults, so only the cases that need
    // others name them.
    struct Caso {
        const char* nome;
        QStringList sql;
        TKyVizoLugarPoltronaSituacao esperado;
        const char* agencia = "0002";
        int passagem = 0;
    };
    // The placeholder is the agency that owns the quota: 2 is the seller itself, whose quota
    // leaves the seat free, and 3 is another agency.
    const QString cota =
        QStringLiteral("INSERT INTO HorarioCota (Id, Horario_Id, Seccionamento_Id_Agencia) VALUES (1, 1, %1)");
    // A quota takes three rows to work: its head, the seat it covers and a validity period. Period
    // 901 is not inserted here and has to come from the fixture.
    const QStringList cotaItem = {
        QStringLiteral("INSERT INTO HorarioCotaItem (HorarioCota_Id, Poltrona) VALUES (1, 3)"),
        QStringLiteral("INSERT INTO HorarioCotaVigencia (HorarioCota_Id, Vigencia_Id) VALUES (1, 901)"),
    };
    const QString cama = QStringLiteral("INSERT INTO ViagemCamaMotorista (Id, Viagem_Id, Poltrona) VALUES (1, 1, 3)");
    // The placeholder is the kind of special seat. This row names no seat; the next statement ties
    // it to seat 3.
    const QString especial =
        QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Id, Viagem_Id, Tipo, Quantidade) VALUES (1, 1, '%1', 1)");
    const QString numero =
        QStringLiteral("INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona, Plataforma)"
                       " VALUES (1, 3, 'Ambos')");
    // clang-format off
    const Caso casos[] = {
        {"nothing on the seat", {}, mlLivre},
        {"a sale alighting where the request boards is graded on one side", {bilhete(1, 3, "0001", "0005")}, mlAprovBom},
        {"a sale boarding where the request alights", {bilhete(1, 3, "0004", "0002")}, mlAprovBom},
        {"sales touching both ends fill the gap", {bilhete(1, 3, "0001", "0005"), bilhete(2, 3, "0004", "0002", "BPR", "00", "0002", "11:00")}, mlAprovOtimo},
        {"an overlapping sale", {bilhete(1, 3, "0001", "0004")}, mlVendida},
        {"an unknown boarding stop counts from the first stop", {bilhete(1, 3, "9999", "0004")}, mlVendida},
        {"an unknown alighting stop counts to the last stop", {bilhete(1, 3, "0004", "9999")}, mlAprovBom},
        {"a sale then a reservation", {bilhete(1, 3, "0005", "0004", "BPR", "00", "0002", "08:00"), bilhete(2, 3, "0005", "0004", "RESERVA", "00", "0002", "09:00")}, mlVendida},
        {"a reservation then a sale", {bilhete(1, 3, "0005", "0004", "RESERVA", "00", "0002", "08:00"), bilhete(2, 3, "0001", "0002", "BPR", "00", "0003", "09:00")}, mlVendida},
        {"an elderly gratuity then the seller's own reservation stays sold", {bilhete(1, 3, "0005", "0004", "BPR", "11", "0002", "08:00"), bilhete(2, 3, "0005", "0004", "RESERVA", "00", "0002", "09:00")}, mlPassIdoso},
        {"a youth gratuity then another agency's reservation", {bilhete(1, 3, "0005", "0004", "BPR", "10", "0002", "08:00"), bilhete(2, 3, "0005", "0004", "RESERVA", "00", "0003", "09:00")}, mlResNaoDisp},
        {"a promotional-action gratuity", {bilhete(1, 3, "0001", "0002", "BPR", "11", "0002", "08:30", "5")}, mlPassAcoesPromocionais},
        {"a disabled passenger's gratuity", {bilhete(1, 3, "0001", "0002", "BPR", "06")}, mlPassDeficiente},
        {"the seller's reservation for the stretch", {bilhete(1, 3, "0005", "0004", "RESERVA")}, mlResDisp},
        {"the seller's reservation for another stretch", {bilhete(1, 3, "0001", "0004", "RESERVA")}, mlResNaoDisp},
        {"a digital agency's reservation for the stretch", {bilhete(1, 3, "0005", "0004", "RESERVA", "00", "0006")}, mlResDisp},
        {"an agency voucher's reservation", {bilhete(1, 3, "0005", "0004", "RESERVA"), QStringLiteral("INSERT INTO AlpPassagemReserva (MVDQA50_Id) VALUES (1)")}, mlALPReserva},
        {"a cancelled ticket", {bilhete(1, 3, "0001", "0002"), QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C'")}, mlLivre},
        {"the edited ticket does not occupy its seat", {bilhete(7, 3, "0001", "0002")}, mlAprovMinimo, "0002", 7},
        {"a driver's bed for the whole trip over a sale", {bilhete(1, 3, "0001", "0002"), cama}, mlCamaMotorista},
        {"a driver's bed on a stretch elsewhere", {cama, QStringLiteral("INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id, Desembarque_Id) VALUES (1, 1, 5)")}, mlAprovMinimo},
        {"a driver's bed on an overlapping stretch", {cama, QStringLiteral("INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id, Desembarque_Id) VALUES (1, 1, 5), (1, 5, 2)")}, mlCamaMotorista},
        {"an elderly special seat", {especial.arg(QStringLiteral("Idoso")), numero}, mlReservaIdoso},
        {"a special seat of an unnamed kind", {especial.arg(QStringLiteral("Militar")), numero}, mlReservaIdoso},
        {"a women's space with a marking elsewhere", {bilhete(1, 3, "0001", "0005"), especial.arg(QStringLiteral("Espaço mulher")), numero}, mlEspacoMulher},
        {"a quota of another agency", QStringList{cota.arg(3)} + cotaItem, mlCota},
        {"the selling agency's own quota", QStringList{cota.arg(2)} + cotaItem, mlLivre},
        {"a quota on a special seat gives way", QStringList{cota.arg(3), especial.arg(QStringLiteral("Jovem")), numero} + cotaItem, mlReservaJovem},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The cases insert rows with the same ids and some change tickets already there, so the
        // departure is built afresh for each one.
        montar();
        exec(c.sql);
        // Set on every pass, also back to 0: ticket 7, edited in one case, would otherwise still
        // be ignored in the cases after it.
        v.Passagem_Id = c.passagem;
        executar("0005", "0004", Viagem, c.agencia);
        EXPECT_EQ(situacao(3), c.esperado) << c.nome;
    }
}

TEST_F(VizoLugarTest, TheSeatMapOfTheStretchHoldsTheSeatsOfEveryVehicleInService)
{
    // The whole line is served by both vehicles, and the map is cut to six seats. The next request
    // ends where vehicle 102 joins, so it does not count, and eight seats are offered.
    executar("0001", "0002");
    EXPECT_EQ(poltronas(), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(v.VeiculoLista().Count(), 2);
    EXPECT_EQ(v.VizoPoltrona().Id, 1);

    // Vehicle 102 joins at Ponta Grossa, where this request alights.
    executar("0001", "0004");
    EXPECT_EQ(poltronas().size(), 8);
    // A passenger who boards where 102 joins gets seat map 2, with its six seats.
    executar("0004", "0002");
    EXPECT_EQ(v.VizoPoltrona().Id, 2);
    EXPECT_EQ(poltronas().size(), 6);

    // A first vehicle that joins after the boarding stop leaves the trip's own seat map whole.
    exec({QStringLiteral("UPDATE ViagemVeiculo SET ViagemItem_Id = 32 WHERE Veiculo_Id = 1")});
    executar("0001", "0002");
    EXPECT_EQ(poltronas().size(), 8);
    // A cancelled assignment no longer serves the trip.
    exec({QStringLiteral(
        "INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id) SELECT Id FROM ViagemVeiculo WHERE Veiculo_Id = 2")});
    // The change to vehicle 1 above is still in force, so the one assignment left is a vehicle
    // that joins later, and the map stays whole with eight seats.
    executar("0005", "0002");
    EXPECT_EQ(v.VeiculoLista().Count(), 1);
    EXPECT_EQ(poltronas().size(), 8);

    // A seat map's vehicle types: the range of the greatest first seat up to the number.
    const TKyVizoLugarVizoPoltronaTipoVeiculoLista& tipos = v.VizoPoltrona().TipoVeiculoLista;
    EXPECT_TRUE(v.VizoPoltrona().TipoVeiculoMisto);
    // Seat 4 is still in the range of type 01 and seat 5 is the first of type 02. Seat 0 lies
    // below the first range and finds nothing, so callers must expect a null pointer.
    EXPECT_EQ(tipos.BuscarCategoria(4)->CategoriaZVD, QStringLiteral("01"));
    EXPECT_EQ(tipos.BuscarCategoria(5)->CategoriaZVD, QStringLiteral("02"));
    EXPECT_EQ(tipos.BuscarCategoria(0), nullptr);
}

// A line of two stretches, the second beginning at Ponta Grossa where vehicle 102 joins: the
// stop has a kilometre row in each stretch, and still counts once, with its vehicle once.
TEST_F(VizoLugarTest, AStopThatEndsOneStretchAndBeginsTheNextCountsOnce)
{
    // Cuts the line at point 13: the first stretch now ends there and a second runs from 13 to 14.
    // The procedure then rebuilds the kilometre rows from the stretches.
    exec({QStringLiteral("UPDATE ItinerarioLinhaRota SET ComplementoRotaFinal_Id = 13 WHERE Id = 1"),
          QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                         " ComplementoRotaFinal_Id) VALUES (2, 1, 1, 13, 14)"),
          QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 1)")});
    // Makes sure the stop really has two rows in this direction; with one row the checks below
    // would pass without testing anything.
    ASSERT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LinhaKmTempo WHERE ComplementoRota_Id = 13"
                                    " AND Sentido = 'Ida'")),
              2);
    // Runs as a trip and then, with 0, as a schedule; the trace names the mode when a check fails.
    for (int viagem : {Viagem, 0}) {
        SCOPED_TRACE(viagem);
        executar("0001", "0002", viagem);
        QStringList paradas;
        for (int i = 0; i < v.SeccLista().Count(); ++i)
            paradas << v.SeccLista().GetItem(i)->Codigo;
        EXPECT_EQ(paradas, (QStringList{"0001", "0005", "0004", "0002"}));
        // The schedule has no vehicles assigned, so nothing cuts its map and it keeps eight seats
        // against the trip's six.
        EXPECT_EQ(v.VeiculoLista().Count(), viagem ? 2 : 0);
        EXPECT_EQ(poltronas().size(), viagem ? 6 : 8);
    }
    // Boarding at the doubled stop itself must still lead to the map of the vehicle that joins
    // there.
    executar("0004", "0002");
    EXPECT_EQ(v.VizoPoltrona().Id, 2);
}

TEST_F(VizoLugarTest, ScheduleModeReadsTheScheduleOnTheDateAndTripModeTheTrip)
{
    // The driver's bed is on seat 8 in the schedule and on seat 7 in the trip, so the blocked seat
    // tells which of the two was read. Seat 2 is sold for the whole line.
    exec({QStringLiteral("INSERT INTO HorarioCamaMotorista (Id, Horario_Id, Poltrona) VALUES (1, 1, 8)"),
          QStringLiteral("INSERT INTO ViagemCamaMotorista (Id, Viagem_Id, Poltrona) VALUES (1, 1, 7)"),
          QStringLiteral("UPDATE Horario SET VendaMultiplasTarifas = 1"), bilhete(1, 2, "0001", "0002")});
    executar("0001", "0002", 0);
    EXPECT_EQ(v.VeiculoLista().Count(), 0);
    EXPECT_EQ(poltronas().size(), 8);
    // The helper does not set line, company, direction or departure time; the engine fills them in
    // from the schedule.
    EXPECT_EQ(v.Linha, QStringLiteral("00010"));
    EXPECT_EQ(v.Empresa, QStringLiteral("00001"));
    EXPECT_EQ(v.Sentido, mlIda);
    EXPECT_EQ(v.HoraSaida, TDateTime::fromTime(8, 30));
    // Stays 0 although the schedule row was just set to 1; the trip run at the end of the test
    // reports 1.
    EXPECT_EQ(v.VendaMultiplasTarifas, 0);
    EXPECT_EQ(situacao(8), mlCamaMotorista);
    EXPECT_EQ(situacao(7), mlLivre);
    // The schedule's markings are the departure's tickets, trip row or not.
    EXPECT_EQ(situacao(2), mlVendida);
    QStringList paradas;
    for (int i = 0; i < v.SeccLista().Count(); ++i)
        paradas << v.SeccLista().GetItem(i)->Codigo;
    EXPECT_EQ(paradas, (QStringList{"0001", "0005", "0004", "0002"}));

    // A stop whose validity has ended is not a stop of the schedule that day.
    exec({QStringLiteral("INSERT INTO Vigencia (Id, DataFinal) VALUES (903, '2031-01-31')"),
          QStringLiteral("UPDATE HorarioItemDetalhe SET Vigencia_Id = 903 WHERE HorarioItem_Id = 22")});
    // Period 903 ended in January and the trip is in March, so one of the four stops drops out.
    executar("0001", "0002", 0);
    EXPECT_EQ(v.SeccLista().Count(), 3);

    // A second trip row of the same departure does not double the ticket; without any trip row
    // the schedule still shows it sold.
    exec({QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id) VALUES"
                         " (2, 1, 'Extra', '2031-03-10', '08:30', 1)")});
    executar("0001", "0004");
    EXPECT_EQ(v.MarcacaoLista().Count(), 2);
    // Moves the remaining trip to the next day, so no trip row is left on the 10th while the
    // ticket itself is unchanged.
    exec({QStringLiteral("DELETE FROM Viagem WHERE Id = 2"),
          QStringLiteral("UPDATE Viagem SET DataSaida = '2031-03-11'")});
    executar("0001", "0002", 0);
    EXPECT_EQ(situacao(2), mlVendida);
    // Puts the trip back on its date for the trip-mode checks that follow.
    exec({QStringLiteral("UPDATE Viagem SET DataSaida = '2031-03-10'")});

    executar("0001", "0004");
    EXPECT_EQ(v.Horario_Id(), Horario);
    EXPECT_EQ(v.VendaMultiplasTarifas, 1);
    // The trip still has all four stops although the schedule has lost one, since it reads its own
    // stops.
    EXPECT_EQ(v.SeccLista().Count(), 4);
    EXPECT_EQ(situacao(7), mlCamaMotorista);
    EXPECT_EQ(situacao(8), mlLivre);
    EXPECT_EQ(v.TipoVeiculo().CategoriaZVD, QStringLiteral("01"));
    // Of the eight seats on this stretch, seat 2 is sold and seat 7 is the driver's bed, which
    // leaves six.
    EXPECT_EQ(v.QuantidadePoltronaLivre(), 6);
}

TEST_F(VizoLugarTest, TheGradesAreReadBackAndAprovIdealTellsAFilledGap)
{
    // Seat 1 has sales touching the request at both ends, seat 2 only before it, seat 3 only after
    // it, and seat 4 one that overlaps it. The other seats have none.
    exec({bilhete(1, 1, "0001", "0005"), bilhete(2, 1, "0004", "0002", "BPR", "00", "0002", "11:00"),
          bilhete(3, 2, "0001", "0005"), bilhete(4, 3, "0004", "0002"), bilhete(5, 4, "0001", "0004")});
    executar("0005", "0004");
    EXPECT_EQ(situacao(1), mlAprovOtimo);
    EXPECT_EQ(situacao(2), mlAprovBom);
    EXPECT_EQ(situacao(3), mlAprovBom);
    EXPECT_EQ(situacao(4), mlVendida);
    EXPECT_EQ(situacao(5), mlLivre);
    // Only a gap filled on both sides is ideal: seat 2, filled on one side, is not, and neither is
    // the empty seat 5.
    EXPECT_TRUE(v.AprovIdeal(1));
    EXPECT_FALSE(v.AprovIdeal(2));
    EXPECT_FALSE(v.AprovIdeal(5));
    // Graded seats count as free, so of eight seats only the sold seat 4 is taken off.
    EXPECT_EQ(v.QuantidadePoltronaLivre(), 7);

    // With Londrina before São Paulo: one stop left unused on each side is medium, more is minimum.
    exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50"), bilhete(1, 1, "0003", "0001"),
          QStringLiteral("INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (15, 3)"),
          QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (1, 15, -20)")});
    // The time of -20 sorts the new stop before the first one. Seat 1 is now taken from 0003 to
    // 0001 and the request starts at 0005, so one stop is left unused before it and one, 0002,
    // after it.
    executar("0005", "0004");
    EXPECT_EQ(situacao(1), mlAprovMedio);
    exec({QStringLiteral("INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (16, 6)"),
          QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (1, 16, 400)")});
    // The stop at 400 becomes the new end of the line, so two stops are left unused after the
    // request and the grade drops from medium to minimum.
    executar("0005", "0004");
    EXPECT_EQ(situacao(1), mlAprovMinimo);

    // The whole line is always ideal; the schedule has no grades.
    executar("0003", "0006");
    EXPECT_TRUE(v.AprovIdeal(3));
    executar("0004", "0002", 0);
    EXPECT_EQ(situacao(1), mlAprovMinimo);
}

TEST_F(VizoLugarTest, ConfigurationFaultsAreRaisedWithTheirMessages)
{
    // Each entry pairs the statements that break the departure with the exact message expected,
    // including the id or vehicle number at fault.
    const QList<std::pair<QStringList, const char*>> casos = {
        {{QStringLiteral("DELETE FROM Viagem")}, "Viagem não encontrada: 1"},
        {{QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 50")}, "Vizo de poltronas não cadastrado: 50"},
        {{QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (3, 'Vazio')"),
          QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 3")},
         "Vizo de poltronas sem poltronas: 3"},
        {{QStringLiteral("DELETE FROM VizoPoltronaTipoVeiculo WHERE VizoPoltrona_Id = 2")},
         "Vizo de poltronas sem tipo de veículo: 2"},
        {{QStringLiteral("UPDATE Veiculo SET VizoPoltrona_Id = NULL WHERE Id = 2")},
         "O veículo 102 está sem vizo de poltronas."},
    };
    for (const auto& [sql, mensagem] : casos) {
        // Each fault starts from a sound departure, so a message cannot come from the case before
        // it.
        montar();
        exec(sql);
        // The run is wrapped in a lambda so that erroDe can catch what it raises. The messages
        // hold accented letters and are decoded as UTF-8.
        EXPECT_EQ(erroDe([&] { executar("0001", "0002"); }), QString::fromUtf8(mensagem));
    }
    // The last case has left vehicle 102 without a seat map, so the schedule has to be checked
    // before the vehicles for this message to appear.
    EXPECT_EQ(erroDe([&] {
                  v.setHorario_Id(99);
                  v.Executar();
              }),
              QStringLiteral("Horário não encontrado: 99"));
}

// The fixed-width text of the legacy terminal, built from lists filled by hand.
TEST_F(VizoLugarTest, TheLegacySeatMapTextKeepsItsWidths)
{
    // This object has no connection and is never executed: the text is built from its lists alone.
    TKyVizoLugarRoDaz z;
    for (int n : {1, 2, 4}) {
        TKyVizoLugarVizoPoltronaItem* p = z.VizoPoltrona().ItemLista.Add();
        p->Numero = n;
    }
    z.VizoPoltrona().ItemLista.Buscar(2)->Situacao = mlVendida;
    z.VizoPoltrona().ItemLista.Buscar(4)->Situacao = mlAprovBom;
    z.Mensagem = QStringLiteral("Boa viagem");
    // The 04 is the highest seat number, not the count of three. Then comes one character per
    // seat: # for seat 1, V for the sold seat 2, C for seat 3, which is not in the map, and A for
    // the graded seat 4. Without markings their block is empty, not padded. The final 02 counts
    // the free seats 1 and 4.
    const QString vazio =
        QStringLiteral("VIZO04#VCA") + Spaces(96) + QStringLiteral("&|Boa viagem") + Spaces(110) + QStringLiteral("02");
    EXPECT_EQ(z.RetornoZVD(), vazio);

    // A reservation with a long name, accents and an ampersand, to show how the text is cut and
    // its characters are replaced.
    TKyVizoLugarMarcacao* r = z.MarcacaoLista().Add();
    r->Poltrona = 2;
    r->Tipo = mlReserva;
    r->Embarque = QStringLiteral("0005");
    r->Desembarque = QStringLiteral("0002");
    r->Passageiro.Nome = QStringLiteral("José & Antônio Souza");
    r->Bilhete.Numero = QStringLiteral("0000000123");
    r->Bilhete.Modelo = QStringLiteral("   RESERVA");
    r->Bilhete.Serie = QStringLiteral("99999");
    r->DataViagem = TDateTime::fromDate(2031, 3, 10);
    r->HoraViagem = TDateTime::fromTime(14, 5);
    TKyVizoLugarMarcacao* s = z.MarcacaoLista().Add();
    // Seat 104 does not fit the two digits of its column; only its first two, 10, appear in the
    // text.
    s->Poltrona = 104;
    s->Embarque = QStringLiteral("0001");
    s->Desembarque = QStringLiteral("0004");
    s->Passageiro.Nome = QStringLiteral("Ana");
    s->Bilhete.Numero = QStringLiteral("0000000124");
    s->Bilhete.Modelo = QStringLiteral("BPR");
    s->Bilhete.Serie = QStringLiteral("    1");
    s->HoraViagem = TDateTime::fromTime(8, 30);
    // Each marking takes 50 characters: seat 2, stops 4 and 4, name 11, ticket number 10, then 15
    // more and the time 4. For a sale the 15 are series and model; for a reservation they are the
    // trip's time and date, 14:05 and 10/03/2031. The name loses its accents and the ampersand
    // becomes a hyphen.
    EXPECT_EQ(z.RetornoZVD().mid(107, 100), QStringLiteral("0200050002Jose - Anto000000012314:0510/03/20311405"
                                                           "1000010004Ana        0000000124    1BPR       0830"));
    // The parts in order: the word VIZO, the seat count, 100 states, a separator, two markings of
    // 50, a separator, the message padded to 120 and the free seats, 330 characters in all.
    EXPECT_EQ(z.RetornoZVD().size(), 4 + 2 + 100 + 1 + 100 + 1 + 120 + 2);

    // Over 99 seats: the count and the states stop at 99.
    for (int n = 5; n <= 101; ++n)
        z.VizoPoltrona().ItemLista.Add()->Numero = n;
    const QString grande = z.RetornoZVD();
    EXPECT_EQ(grande.left(6), QStringLiteral("VIZO99"));
    // Seats 5 to 99 add 95 free marks to the first four, which makes 99, and one space fills the
    // block to 100.
    EXPECT_EQ(grande.mid(6, 100), QStringLiteral("#VCA") + QString(95, QLatin1Char('#')) + QLatin1Char(' '));
    // Seats 1, 4 and 5 to 99 are free, 97 in all; seats 100 and 101 are left out.
    EXPECT_EQ(grande.right(2), QStringLiteral("97"));
    // The flag adds the seconds. An undefined time becomes four spaces, as wide as the hour and
    // minute it replaces, so the columns after it do not move.
    EXPECT_EQ(FormatarHora(true, TDateTime::fromTime(7, 5, 9)), QStringLiteral("070509"));
    EXPECT_EQ(FormatarHora(false, TKyHorarioBusca::Indefinida()), QStringLiteral("    "));
}

} // namespace
