/*
 * Checks when a seat on a departure may be sold, by laying the requested stretch over the tickets
 * and temporary holds already stored for that departure. The fixture builds a route with its
 * stops, two tickets and two holds; a helper then fills in a request that individual cases adjust.
 * Requests go through the data module first and then straight to the verifier class, which takes
 * the same facts in a slightly different form. A last test covers the stamp written on a hold.
 */
#include "engines_support.h"

#include "KyVerificaPoltronaTS.h"
#include "uRegistros.h"

namespace {

// Line 00010 outbound at 08:30: São Paulo (km 0), Ponta Grossa (km 300), Curitiba (km 400). The
// departure of 20/05/2024 has seat 5 sold from São Paulo to Ponta Grossa, seat 6 held by agent Z31
// for the whole way and seat 7 held by a reservation.
class PoltronaTest : public VendaTest {
protected:
    // The route is joined through several tables: section ids 1, 4 and 2 become stops 1, 2 and 3,
    // each with its kilometre and its timetable entry. Tickets and holds instead repeat line,
    // date, time and direction as text, with '1' where the timetable says 'Ida', so these values
    // must stay in step for a seat to be matched.
    void SetUp() override
    {
        VendaTest::SetUp();
        exec({
            QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id) VALUES (1, 1)"),
            QStringLiteral("INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (1, 1), (2, 4), (3, 2)"),
            QStringLiteral(
                "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso) VALUES"
                " (1, 1, 'Ida', 0), (1, 2, 'Ida', 300), (1, 3, 'Ida', 400)"),
            QStringLiteral(
                "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Confirmado) VALUES (1, 1, 'Ida', '08:30', 1)"),
            QStringLiteral(
                "INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 3)"),
            QStringLiteral("INSERT INTO Vigencia (Id) VALUES (1)"),
            QStringLiteral(
                "INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) VALUES (1, 1), (2, 1), (3, 1)"),
            QStringLiteral(
                "INSERT INTO RoDaz.MVDQA50 (Id, Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic, "
                "Sentido,"
                " CodEmb, Desemb, Poltrona, SitBilh) VALUES (70, '00001', '00001', '       BPR', '    1', '0000000123',"
                " '00010', '2024-05-20', '08:30:00', '1', '0001', '0004', '05', 'N'),"
                " (71, '00001', '00001', '       BPR', '    1', '0000000124', '00010', '2024-05-20',"
                " '08:30:00', '1', '0001', '0002', '08', 'C')"),
            QStringLiteral(
                "INSERT INTO RoDaz.MVDQA90 (Id, Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona, "
                "Reserva,"
                " Agencia, Agente, dGrav, cHoraGr) VALUES"
                " (900, '00001', '00010', '2024-05-20', '08:30:00', '1', '0001', '0002', 6, 0, '0002', 'Z31',"
                " CURRENT_DATE, CURRENT_TIME),"
                " (901, '00001', '00010', '2024-05-20', '08:30:00', '1', '0001', '0002', 7, 1, '0002', 'Z32',"
                " CURRENT_DATE, CURRENT_TIME)"),
        });
    }

    // Asks as agent Z31, who also owns the hold on seat 6. Passagem_Id, Semaforo_Id and
    // PodeSobreporReserva stay at their defaults, so the request claims no ticket or hold as its
    // own.
    TVerificaPoltrona poltrona(int numero, const char* embarque, const char* desembarque)
    {
        TVerificaPoltrona d;
        d.Agencia = QStringLiteral("0002");
        d.Agente = QStringLiteral("Z31");
        d.Linha = QStringLiteral("00010");
        d.DataHoraSaida = TDateTime::fromDateTime(2024, 5, 20, 8, 30);
        d.Sentido = QStringLiteral("Ida");
        d.Embarque = QString::fromLatin1(embarque);
        d.Desembarque = QString::fromLatin1(desembarque);
        d.Poltrona = numero;
        return d;
    }
};

TEST_F(PoltronaTest, ASeatIsRefusedWhereASaleOrAnotherHoldCoversPartOfTheStretch)
{
    struct Caso {
        TVerificaPoltrona dados;
        const char* mensagem;
    };
    TVerificaPoltrona editada = poltrona(5, "0001", "0002");
    // Names the ticket being edited, so that its own sale does not block it.
    editada.Passagem_Id = 70;
    TVerificaPoltrona propria = poltrona(6, "0001", "0002");
    // Only the hold's id makes it the caller's own. The same agent without this id is refused on
    // seat 6 in the table below.
    propria.Semaforo_Id = 900;
    TVerificaPoltrona sobrepoe = poltrona(7, "0004", "0002");
    // Lifts the refusal caused by a hold that comes from a reservation, as on seat 7.
    sobrepoe.PodeSobreporReserva = true;
    // Stretches are compared by kilometre, and touching ends do not overlap. Seat 5 is sold for km
    // 0-300: asking for 0-400 collides, while 300-400 is free because the passenger leaves where
    // the next one boards. An empty message means that no error is expected.
    const Caso casos[] = {
        {poltrona(5, "0001", "0002"), "Poltrona 5 já vendida neste trecho."},
        {poltrona(5, "0004", "0002"), ""},
        {editada, ""},
        {poltrona(6, "0004", "0002"), "Poltrona 6 em uso por outra venda neste trecho."},
        {propria, ""},
        {poltrona(7, "0004", "0002"), "Poltrona 7 em uso por outra venda neste trecho."},
        {sobrepoe, ""},
        // A cancelled ticket frees its seat; a stretch whose stops the departure does not make is
        // refused.
        {poltrona(8, "0001", "0002"), ""},
        {poltrona(5, "0003", "0002"), "O itinerário 0003 x 0002 não está disponível."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(erroDe([&] { dm.VerificarPoltrona(c.dados); }), QString::fromUtf8(c.mensagem))
            << c.dados.Poltrona << " " << c.dados.Embarque.toStdString() << "-" << c.dados.Desembarque.toStdString();

    // The verifier itself, as the seat-map frame uses it, also inside a caller's transaction.
    dm.Connection.StartTransaction();
    // Unlike the request structure, the verifier takes date and time separately and the direction
    // as the stored '1'.
    TKyVerificaPoltrona v;
    v.Connection = &dm.Connection;
    v.Agencia = QStringLiteral("0002");
    v.Agente = QStringLiteral("Z32");
    v.Linha = QStringLiteral("00010");
    v.DataSaida = TDateTime::fromDate(2024, 5, 20);
    v.HoraSaida = TDateTime::fromTime(8, 30);
    v.Sentido = QStringLiteral("1");
    v.Embarque = QStringLiteral("0001");
    v.Desembarque = QStringLiteral("0004");
    v.Poltrona = 6;
    // The request for km 0-300 lies inside the hold's 0-400, so partial cover is enough to refuse.
    EXPECT_EQ(erroDe([&] { v.Verificar(); }), QStringLiteral("Poltrona 6 em uso por outra venda neste trecho."));
    // A refusal must leave the caller's transaction open; ending it stays the caller's task.
    EXPECT_TRUE(dm.Connection.InTransaction());
    dm.Connection.Rollback();
}

TEST_F(PoltronaTest, TheHoldStampCarriesTheServersDateAndTheSystemsName)
{
    dm.AtualizarSemaforo(900);
    // Each true condition contributes a 1, so one text proves the date, the time and the system
    // name together.
    EXPECT_EQ(
        texto(QStringLiteral(
            "SELECT CONCAT(dGrav = CURRENT_DATE, cHoraGr IS NOT NULL, Sistema) FROM RoDaz.MVDQA90 WHERE Id = 900")),
        QStringLiteral("11QBX"));
    // The fixture leaves Sistema null on both holds, so a count of 1 shows that hold 901 was not
    // stamped as well.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE Sistema IS NOT NULL")), 1);
}

} // namespace
