// The reservation's save on the departure of the sale-engine tests: the expiry's bounds, the rows
// and their columns, an older reservation substituted, a cancel half-way, the log text, two
// workstations reserving one seat, and a voucher line's prices, discounts and passenger.

#include "reserva_apoio.h"
#include "KyTestDescontos.h"

#include "Formats.h"
#include "KyGolden.h"
#include "KyMessages.h"
#include "SqlTransaction.h"
#include "KyTravas.h"

#include <QRegularExpression>

#include <chrono>
#include <future>
#include <thread>

namespace reservaTeste {
namespace {

// Every moment of these tests falls in March 2031, so a day, hour and minute are enough: dh(10,
// 14, 0) is 10/03/2031 14:00, on the departure's own day.
TDateTime dh(int dia, int hora, int minuto)
{
    return TDateTime::fromDateTime(2031, 3, dia, hora, minuto);
}

// Moments are compared as text to the second, so that tiny differences in the fraction of a
// TDateTime don't fail a test and a failure prints readable dates. A zero value becomes "-", which
// is how a bound that was not set is expected.
QString dataHora(TDateTime t)
{
    return t.isZero() ? QStringLiteral("-") : FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), t);
}

// Calls LimitesExpiracao directly, without rows or a save, once for each case of the table. The
// cases share the fixture's database row, action and state, so the loop sets all of them again on
// each pass; a value left over from the case before would change the bounds.
TEST_F(ReservaTest, TheExpiryIsBoundByTheScheduleTheSectionTheRightAndTheVoucherLine)
{
    // The first fields are what the case sets up, from horario to embarque; the rest is what
    // LimitesExpiracao must answer. The bound (maximo) and the preset (data and hora) are held
    // apart because they can differ: the preset's date and time are not always those of the bound.
    struct Caso {
        const char* nome;
        int horario;  // Horario.ExpirarReserva
        int secao;    // ExpiraReserva of the boarding section
        bool direito; // actReservaAteDataHoraViagem
        bool alp;
        int conexao;
        TDateTime embarque;
        bool pergunta;
        TDateTime maximo, data, hora;
    };
    const TDateTime zero;
    // Boarding at 14:00 less the schedule's 120 minutes gives 12:00; with 0 in the schedule the
    // section's 30 minutes count and give 13:30; with neither the bound is boarding itself.
    // Boarding at 01:00 on the 10th less 120 minutes falls on the 9th at 23:00. With the right,
    // the bound and the preset time move to boarding, 01:00, but the preset date stays the 9th
    // that the minutes gave. A voucher line ignores the minutes, and on a connection it has no
    // bounds at all.
    const Caso casos[] = {
        {"schedule minutes", 120, 30, false, false, 0, dh(10, 14, 0), true, dh(10, 12, 0), dh(10, 0, 0),
         TDateTime::fromTime(12, 0)},
        {"section minutes below one of the schedule", 0, 30, false, false, 0, dh(10, 14, 0), true, dh(10, 13, 30),
         dh(10, 0, 0), TDateTime::fromTime(13, 30)},
        {"neither", 0, 0, false, false, 0, dh(10, 14, 0), true, dh(10, 14, 0), dh(10, 0, 0),
         TDateTime::fromTime(14, 0)},
        {"over midnight", 120, 0, false, false, 0, dh(10, 1, 0), true, dh(9, 23, 0), dh(9, 0, 0),
         TDateTime::fromTime(23, 0)},
        {"the right: until boarding, the date kept", 120, 0, true, false, 0, dh(10, 1, 0), true, dh(10, 1, 0),
         dh(9, 0, 0), TDateTime::fromTime(1, 0)},
        {"a plain connection as any plain reservation", 120, 30, false, false, 5, dh(10, 14, 0), true, dh(10, 12, 0),
         dh(10, 0, 0), TDateTime::fromTime(12, 0)},
        {"a voucher line: fixed to boarding", 120, 30, true, true, 0, dh(10, 14, 0), true, dh(10, 14, 0), dh(10, 0, 0),
         TDateTime::fromTime(14, 0)},
        {"a voucher line of a connection: no question", 120, 30, false, true, 5, dh(10, 14, 0), false, zero, zero,
         zero},
    };
    // Read once before the loop; the lower bound of the plain cases is compared with it below,
    // with a margin for the time the cases take.
    const TDateTime localSaoPaulo = dm.Seccionamento_DataHora(QStringLiteral("0001"));
    for (const Caso& c : casos) {
        // The other sections get 999 minutes so that taking the wrong section shows: in the case
        // of 30 minutes the bound would fall at 21:21 on the 9th instead of 13:30 on the 10th.
        exec({QStringLiteral("UPDATE Horario SET ExpirarReserva = %1 WHERE Id = 1").arg(c.horario),
              QStringLiteral("UPDATE Seccionamento SET ExpiraReserva = IF(Codigo = '0001', %1, 999)").arg(c.secao)});
        direito("actReservaAteDataHoraViagem", c.direito);
        estado.AlpTelevenda = c.alp;
        estado.Conexao_Id = c.conexao;
        // The boarding section and the boarding moment are all that these cases give of a row; the
        // trip, seat and hold are left unset.
        TReservaLinha l;
        l.Embarque_Codigo = QStringLiteral("0001");
        l.DataHoraViagem = c.embarque;
        const TExpiracaoReserva r = LimitesExpiracao(estado, l);
        EXPECT_EQ(r.Perguntar, c.pergunta) << c.nome;
        EXPECT_EQ(dataHora(r.MaxDataHora), dataHora(c.maximo)) << c.nome;
        EXPECT_EQ(dataHora(r.Data), dataHora(c.data)) << c.nome;
        EXPECT_EQ(dataHora(r.Hora), dataHora(c.hora)) << c.nome;
        // The lower bound has three forms: zero when nothing is asked, boarding for a voucher line
        // (so that both bounds meet and the expiry can't move), and otherwise the local time of
        // the boarding section. A TDateTime difference is in days, so times 1440 it is in minutes,
        // and up to 2 are accepted.
        if (!c.pergunta)
            EXPECT_TRUE(r.MinDataHora.isZero()) << c.nome;
        else if (c.alp)
            EXPECT_EQ(dataHora(r.MinDataHora), dataHora(c.embarque)) << c.nome;
        else
            EXPECT_LE(std::abs(r.MinDataHora.value() - localSaoPaulo.value()) * 1440, 2.0)
                << c.nome << ": the boarding section's local time";
    }
}

// Adds seat 5 before seat 2, so that the order of the window's rows and the order of the seats
// differ. The save must go by seat: seat 2 is written first, takes number 1 and sets the bound of
// the expiry, while its RecNo still points to the second row of the window.
TEST_F(ReservaTest, EverySeatIsWrittenInSeatOrderWithItsColumnsAndItsHoldDeleted)
{
    // Seat 2 boards at 10:10 in Registro, so 120 minutes put its bound at 08:10. Had seat 5 been
    // taken first, boarding at 08:30, the bound would be 06:30.
    exec({QStringLiteral("UPDATE Horario SET ExpirarReserva = 120")});
    Reserva a;
    a.poltrona = 5;
    adicionar(a);
    Reserva b;
    b.poltrona = 2;
    b.embarque = QStringLiteral("0005");
    b.desembarque = QStringLiteral("0004");
    b.viagem = dh(10, 10, 10);
    b.nome = QStringLiteral("JOSE LIMA");
    adicionar(b);

    ASSERT_EQ(gravar(dh(10, 6, 15)), QString());
    // One answer serves the whole save: the expiry is asked once for both seats and the same
    // moment is stored in both rows.
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(dataHora(limites.MaxDataHora), dataHora(dh(10, 8, 10))) << "the first row in seat order: seat 2";
    ASSERT_EQ(resultado.Reservas.size(), 2u);
    EXPECT_EQ(resultado.Reservas[0].Poltrona, 2);
    EXPECT_EQ(resultado.Reservas[0].RecNo, 2);
    EXPECT_EQ(resultado.Reservas[1].Serie, QStringLiteral(" 0002"));
    EXPECT_EQ(resultado.Reservas[1].Bilhete, QStringLiteral("0000000002"));

    // CONCAT_WS leaves out a null argument with its separator, so the two columns that are
    // expected null go through IFNULL and show as "nulo". Any other column that turned null would
    // shorten the text and fail the comparison.
    const QString colunas = QStringLiteral(
        "SELECT CONCAT_WS('|', Codigo, Empresa, Modelo, Serie, Bilhete, CodLin, Linha, Saida, HorInic, Viagem, HorPart,"
        " Sentido, Categ, Poltrona, CodOrig, CodDes, CodEmb, Desemb, Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, ExcBag,"
        " Desconto, CodAgExt, Operador, TipoBilh, SitBilh, NomePass, NumDoc, OrgExp, Fone, IFNULL(NumAlp, 'nulo'),"
        " IFNULL(Tipo, 'nulo')) FROM RoDaz.MVDQA50 WHERE Id = %1");
    // Viagem and HorPart hold the expiry that was answered, 06:15, and not the boarding at 10:10;
    // the departure stays in Saida and HorInic. The row's own stretch, 0005 to 0004, goes to
    // CodEmb and Desemb, while CodOrig and CodDes keep 0001 and 0002.
    EXPECT_EQ(valor(colunas.arg(resultado.Reservas[0].Id)),
              QStringLiteral("00001|00001|   RESERVA| 0002|0000000001|00010|00010|2031-03-10|08:30:00|2031-03-10|"
                             "06:15:00|1|01|02|0001|0002|0005|0004|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0002|Z31|04|N|"
                             "JOSE LIMA|12.345.678-9|RG|41 3333-4444|nulo|nulo"));
    EXPECT_EQ(valor(colunas.arg(resultado.Reservas[1].Id)),
              QStringLiteral("00001|00001|   RESERVA| 0002|0000000002|00010|00010|2031-03-10|08:30:00|2031-03-10|"
                             "06:15:00|1|01|05|0001|0002|0001|0002|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0002|Z31|04|N|"
                             "ANA SOUZA|12.345.678-9|RG|41 3333-4444|nulo|nulo"));
    // MIN over the comparison is 1 only if it holds in both rows; a single row with another date
    // would bring it to 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT MIN(Venda = DATE(Func_HoraLocalSecc(2, CURRENT_TIMESTAMP)) AND Hora IS NOT"
                                   " NULL) FROM RoDaz.MVDQA50")),
              QStringLiteral("1"))
        << "the selling agency's local moment";
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 0) << "both holds deleted";
    // Two numbers taken leave one counter row with Ultimo at 2. The counter keeps the series as
    // 0002 and the model as RESERVA, while the ticket rows carry them padded on the left with
    // spaces.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Agencia, Empresa, Modelo, Serie, Ultimo) FROM"
                                   " SerieBilheteContador")),
              QStringLiteral("0002|00001|RESERVA|0002|2"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Operacao = 'Confirmação de reserva'")), 2);
    EXPECT_TRUE(caixas.isEmpty());
}

// Three older rows tell what makes one give way: it must be live and its stretch must overlap the
// new one. Seat 3 meets both, seat 4's has expired, and seat 6's starts at the stop where the new
// passenger alights, so the two share no part of the road.
TEST_F(ReservaTest, ALiveOlderReservationOfTheSeatGivesWayAndAnExpiredOneIsLeft)
{
    // Seat 3 held by a plain reservation until 2031 (live), seat 4 by one that expired in 2020;
    // seat 6 by a live one from Ponta Grossa on, where the new one of seat 6 alights.
    const auto reserva = [](int id, const char* poltrona, const char* viagem, const char* desembarque) {
        // Placeholders are filled by number and not by place: the first arg puts the id in both
        // %1, then the three texts go to %2, %3 and %4. The number is the id padded to ten digits,
        // 900 becoming 0000000900, by which the history is looked up below. Viagem with 07:00 is
        // the moment the row expires.
        return QStringLiteral(
                   "INSERT INTO RoDaz.MVDQA50 (Id, Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic,"
                   " Sentido, CodEmb, Desemb, Viagem, HorPart, Poltrona, TipoBilh, SitBilh) VALUES (%1, '00001',"
                   " '00001', '   RESERVA', ' 0001', LPAD(%1, 10, '0'), '00010', '2031-03-10', '08:30', '1', '0001',"
                   " '%4', '%3', '07:00', '%2', '04', 'N')")
            .arg(id)
            .arg(QLatin1String(poltrona), QLatin1String(viagem), QLatin1String(desembarque));
    };
    // The helper fixes the boarding at 0001, so row 902 is moved to start at 0004 afterwards. It
    // then covers 0004 to 0002 against the new 0001 to 0004.
    exec({reserva(900, "03", "2031-03-10", "0002"), reserva(901, "04", "2020-01-01", "0002"),
          reserva(902, "06", "2031-03-10", "0002"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodEmb = '0004' WHERE Id = 902")});
    for (int p : {3, 4, 6}) {
        Reserva r;
        r.poltrona = p;
        if (p == 6)
            r.desembarque = QStringLiteral("0004");
        adicionar(r);
    }
    // Lets the save replace a live reservation of the seat; the field is set on the state that
    // gravar hands over, so it has to come before the call.
    estado.PodeSobreporReserva = true;
    ASSERT_EQ(gravar(dh(10, 7, 0)), QString());

    // S marks the substituted row and N one left as it was. The older row is not deleted: it stays
    // in the table with its new state.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Id, SitBilh ORDER BY Id) FROM RoDaz.MVDQA50 WHERE Id >= 900 AND"
                                   " Id <= 902")),
              QStringLiteral("900S,901N,902N"));
    // The history is checked from both ends because the server's moment stands in the middle and
    // changes from run to run. Its last line names the new reservation: seat 3 is the lowest of
    // the three seats, so it has number 0000000001.
    const QString h = valor(QStringLiteral("SELECT GROUP_CONCAT(mOp) FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000900'"));
    EXPECT_TRUE(h.startsWith(QStringLiteral("Operação.....: Substituição de reserva\r\nSeccionamento: 0002 - Rodoviária"
                                            " Curitiba\r\nUsuário......: Z31 - Maria\r\nData e hora..: ")))
        << h.toStdString();
    EXPECT_TRUE(h.endsWith(QStringLiteral(" (Servidor)\r\nNova reserva.: 0002 - 0000000001"))) << h.toStdString();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")), 1) << "only the substituted row's history";
}

// Calls SubstituirReservas itself with the five rows already stored, once for each value of its
// last argument. Row 914 is live and on the same stretch, and stays out only because its id is
// passed as the writer's own.
TEST_F(ReservaTest, TheSalesTerminalsOwnExpiredReservationGivesWayOnlyWhereTheWriterSaysSo)
{
    // All of seat 3 from São Paulo to Curitiba: 910 live, 911 expired of a voucher, 912 expired of
    // the sales terminals, 913 expired of an agency's series, 914 the writer's own new row.
    const auto reserva = [](int id, const char* serie, const char* viagem) {
        return QStringLiteral(
                   "INSERT INTO RoDaz.MVDQA50 (Id, Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic,"
                   " Sentido, CodEmb, Desemb, Viagem, HorPart, Poltrona, TipoBilh, SitBilh) VALUES (%1, '00001',"
                   " '00001', '   RESERVA', '%2', LPAD(%1, 10, '0'), '00010', '2031-03-10', '08:30', '1', '0001',"
                   " '0002', '%3', '07:00', '03', '04', 'N')")
            .arg(id)
            .arg(QLatin1String(serie), QLatin1String(viagem));
    };
    // The link in AlpPassagemReserva is what tells 911 from 913: both have the same series and
    // expired on the same day, but the voucher's row gives way in both rounds and the other in
    // neither. Row 912 differs from 913 by its series, 99999.
    exec({reserva(910, " 0001", "2031-03-10"), reserva(911, " 0001", "2020-01-01"), reserva(912, "99999", "2020-01-01"),
          reserva(913, " 0001", "2020-01-01"), reserva(914, " 0001", "2031-03-10"),
          QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (1, 911)")});
    // The seat is described by hand, as no window row is involved: the departure, the stretch and
    // the seat are what the older rows are matched with.
    TAssentoVenda a;
    a.Viagem_Id = 1;
    a.Linha_Codigo = QStringLiteral("00010");
    a.Sentido = QStringLiteral("Ida");
    a.Embarque_Codigo = QStringLiteral("0001");
    a.Desembarque_Codigo = QStringLiteral("0002");
    a.DataHoraSaida = kSaida;
    a.Poltrona = 3;
    for (const bool terminais : {false, true}) {
        QStringList ids;
        {
            // The transaction is never committed, so leaving the block undoes the round and the
            // second one starts again with five rows in N. The states are therefore read inside
            // the block, on the same connection.
            SqlTransaction tx(dm.Connection);
            for (const TReservaSubstituida& r : SubstituirReservas(dm.Connection, a, 914, terminais))
                ids << QString::number(r.Id) + QLatin1Char('/') + r.Chave.Serie;
            EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Id, SitBilh ORDER BY Id) FROM RoDaz.MVDQA50")),
                      terminais ? QStringLiteral("910S,911S,912S,913N,914N")
                                : QStringLiteral("910S,911S,912N,913N,914N"))
                << terminais;
        }
        // The returned rows must be the ones whose state changed, in the order of their ids and
        // with their own series.
        EXPECT_EQ(ids.join(QLatin1Char(',')),
                  terminais ? QStringLiteral("910/ 0001,911/ 0001,912/99999") : QStringLiteral("910/ 0001,911/ 0001"))
            << terminais;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(SitBilh ORDER BY Id) FROM RoDaz.MVDQA50")),
              QStringLiteral("N,N,N,N,N"))
        << "nothing is kept without the caller's commit";
}

// The progress handler is the way to cancel: returning false after a seat ends the save with the
// silent abort, and what the seats before it wrote has to go too.
TEST_F(ReservaTest, ACancelAfterTwoOfThreeSeatsLeavesNothing)
{
    // Each row added takes a hold of its own, which gives the three holds counted at the end.
    for (int p : {1, 2, 3}) {
        Reserva r;
        r.poltrona = p;
        adicionar(r);
    }
    std::vector<int> passos;
    EXPECT_EQ(gravar(dh(10, 7, 0), {},
                     [&](int feitas, int total) {
                         // Packs both numbers in one: 1 of 3 is 13 and 2 of 3 is 23. No 33 may
                         // follow, since the false returned at 2 stops the save before the third
                         // seat.
                         passos.push_back(feitas * 10 + total);
                         return feitas < 2;
                     }),
              QStringLiteral("<abort>"));
    EXPECT_EQ(passos, (std::vector<int>{13, 23}));
    // The counter is in the list because the numbers are taken in the save's own transaction:
    // after the abort the series has not moved, so no number is lost.
    for (const char* t : {"RoDaz.MVDQA50", "RoDaz.MZVDA63", "LogSistema", "SerieBilheteContador"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 3) << "the holds stay";
    EXPECT_TRUE(resultado.Reservas.empty());

    // Cancelling the expiry stops before anything starts.
    EXPECT_EQ(erroDe([&] {
                  // Calls Gravar directly because the fixture's gravar always accepts the expiry;
                  // here the question itself answers false.
                  TGravacaoReserva().Gravar(linhas, estado, [](const TExpiracaoReserva&, TDateTime&) { return false; });
              }),
              QStringLiteral("<abort>"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 0);
}

// Compares the whole log text with a stored file, so a change of wording, order or line breaks
// shows up. The row's other columns are checked one by one before it.
TEST_F(ReservaTest, TheLogRowTellsTheReservationInTenLines)
{
    Reserva r;
    r.poltrona = 7;
    adicionar(r);
    ASSERT_EQ(gravar(dh(10, 6, 45)), QString());
    const auto q =
        KyOpenQuery(dm.Connection, QStringLiteral("SELECT Sistema, Operacao, Texto, IFNULL(Mensagem, '') AS Mensagem,"
                                                  " Atualizado FROM LogSistema"));
    // An assertion that stops the test, since the fields read next need the row to exist.
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Sistema").AsString(), QStringLiteral("QBX"));
    EXPECT_EQ(q->FieldByName("Operacao").AsString(), QStringLiteral("Confirmação de reserva"));
    EXPECT_EQ(q->FieldByName("Mensagem").AsString(), QString());
    EXPECT_EQ(q->FieldByName("Atualizado").AsInteger(), 1);
    // The server's moment is the one line that changes from run to run.
    QString log = q->FieldByName("Texto").AsString();
    // The label is captured and put back by \1, and only the date and time after it are replaced.
    // A moment written in another format would not match, would stay in the text and would fail
    // the comparison.
    log.replace(QRegularExpression(QStringLiteral("(Data e hora\\.\\.: )\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")),
                QStringLiteral("\\1<servidor>"));
    ExpectGolden(log.toUtf8(), QStringLiteral("sales/tickets/tests/golden/reserva_log.txt"));
}

TEST_F(ReservaTest, TwoWorkstationsReservingOneSeatLeaveOneReservation)
{
    // The other workstation checks seat 5 through the routine and writes its reservation, then
    // holds its transaction open while this one saves the same seat and stretch.
    OutraEstacao outra(OutraEstacao::Poltrona5(
        "0001", "0002",
        QStringLiteral(
            "INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic,"
            " Sentido, CodEmb, Desemb, Viagem, HorPart, Poltrona, TipoBilh, SitBilh) VALUES ('00001', '00001',"
            " '   RESERVA', '99999', '0000000077', '00010', '2031-03-10', '08:30', '1', '0001', '0002',"
            " '2031-03-10', '08:00', '05', '04', 'N')")));
    // This row's hold is written while the other transaction is still open; the save that follows
    // is the step that must wait.
    Reserva r;
    r.poltrona = 5;
    adicionar(r);
    const QString erro = gravar(dh(10, 7, 0));
    // Has to be read before Terminar, which waits for the other's commit itself and would make the
    // answer true in any case.
    const bool esperou = outra.Confirmou();
    EXPECT_EQ(outra.Terminar(), QString());
    EXPECT_TRUE(esperou) << "this workstation waited for the other's commit";
    // The refusal must carry a message: an empty text would mean that the seat was sold twice, and
    // the silent abort would leave the user without a reason.
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_NE(erro, QStringLiteral("<abort>"));
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Bilhete) FROM RoDaz.MVDQA50 WHERE Poltrona = '05'")),
              QStringLiteral("0000000077"));
    // The refused save leaves no history, no log and no counter row, so the number it might have
    // used is still free.
    for (const char* t : {"RoDaz.MZVDA63", "LogSistema", "SerieBilheteContador"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 1) << "this workstation's hold stays";
}

// Another workstation, heavier with its own writes, locks the next day's departure and then waits
// for this one's, which the save holds after its first seat: the server's deadlock makes this save
// the victim, and it starts over once the other has committed, storing both reservations.
TEST_F(ReservaTest, ADeadlockWithAnotherWorkstationStartsTheSaveOverInsteadOfShowingTheServersText)
{
    // A second trip of the same schedule, a day later, gives the save two departures to lock. With
    // a single departure the two workstations would just queue for it and no deadlock could arise.
    exec({QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                         " VALUES (2, 1, 'Normal', '2031-03-11', '08:30', 1, 1)"),
          QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (2, 11, 0),"
                         " (2, 12, 100), (2, 13, 240), (2, 14, 330)")});
    Reserva a;
    a.poltrona = 2;
    adicionar(a);
    Reserva b;
    b.poltrona = 2;
    b.viagemId = 2;
    b.viagem = TDateTime::fromDateTime(2031, 3, 11, 8, 30);
    // Any value other than 0 keeps adicionar from taking a hold, which segurar would write for the
    // departure of the 10th and not for this row's.
    b.semaforo = 999999;
    adicionar(b);
    // The fixture writes the departure of the 10th in every row, so the last one is moved to the
    // 11th by hand. The time, 08:30, is the same on both days and stays.
    linhas.Last();
    linhas.Edit();
    const TDateTime amanha = TDateTime::fromDateTime(2031, 3, 11, 8, 30);
    linhas.FieldByName("DataSaida").setAsDateTime(amanha.datePart());
    linhas.FieldByName("DataHoraSaida").setAsDateTime(amanha);
    linhas.Post();

    // The two promises fix the order of the locks: primeira tells the other workstation that this
    // save holds the 10th, and segundaTravada tells this save that the other holds the 11th.
    // Without them the runs could pass each other and never deadlock.
    std::promise<void> primeira;
    std::promise<void> segundaTravada;
    QString erroOutra;
    std::thread outra([&] {
        erroOutra = erroDe([&] {
            SqlConnection c;
            c.setParams(KyTestDb::instance().tcpParams());
            c.Connect();
            // The other side is connected by now but opens its transaction only after the signal,
            // when this save already has its first lock.
            primeira.get_future().wait();
            SqlTransaction tx(c);
            // InnoDB rolls back the transaction that has changed fewer rows, so 200 inserts make
            // this one the heavier and leave the save as the victim.
            for (int i = 0; i < 200; ++i)
                KyExecSQL(c, QStringLiteral("INSERT INTO PassagemEvento (MVDQA50_Id, Usuario_Id, Agencia_Id, Tipo)"
                                            " VALUES (0, 57, 2, '9')"));
            KyExecSQL(c,
                      QStringLiteral("CALL Proc_TravarPartidaPoltrona('00001', '00010', '2031-03-11', '08:30', '1')"));
            // Signalled between the two locks: the 11th is held, and the next call asks for the
            // 10th and waits for the save.
            segundaTravada.set_value();
            KyExecSQL(c,
                      QStringLiteral("CALL Proc_TravarPartidaPoltrona('00001', '00010', '2031-03-10', '08:30', '1')"));
            tx.commit();
        });
    });
    int rodadas = 0;
    const QString erro = gravar(dh(10, 7, 0), {}, [&](int feitas, int) {
        // The count goes up when a run finishes its first seat, so it counts runs and not seats.
        // The signals belong to the first run alone, since setting a promise twice throws; the
        // second run goes straight through.
        if (feitas == 1 && ++rodadas == 1) {
            primeira.set_value();
            segundaTravada.get_future().wait();
            // The other's request for this departure waits on this one's lock.
            EXPECT_TRUE(KyEsperarTravas());
        }
        // Going on to the second seat asks for the 11th, which the other holds while it waits for
        // the 10th. That closes the circle.
        return true;
    });
    // The thread writes erroOutra, so it is read only after the join.
    outra.join();
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(erroOutra, QString());
    EXPECT_EQ(rodadas, 2) << "started over once";
    // The result holds the two seats of the second run; the seat stored in the first run is not
    // counted again.
    EXPECT_EQ(resultado.Reservas.size(), 2u);
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Saida, ' ', Poltrona) ORDER BY Saida)"
                                   " FROM RoDaz.MVDQA50")),
              QStringLiteral("2031-03-10 02,2031-03-11 02"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 2) << "nothing of the first run is left";
}

// ---- The series routine

class SerieTest : public ReservaTest {
protected:
    // The routine's answer on that connection, "Serie/Bilhete".
    static QString serie(SqlConnection& c, const char* agencia = "0002", const char* empresa = "00001",
                         const char* modelo = "RESERVA")
    {
        // The routine leaves its answer to be selected by its own name, so the call and the query
        // go over the same connection. The number belongs to the transaction open there and
        // becomes final with its commit.
        KyExecSQL(c, QStringLiteral("CALL Proc_CalcularSerieBilhete(:Agencia, :Empresa, :Modelo)"),
                  {{"Agencia", QString::fromLatin1(agencia)},
                   {"Empresa", QString::fromLatin1(empresa)},
                   {"Modelo", QString::fromLatin1(modelo)}});
        const auto q = KyOpenQuery(c, QStringLiteral("SELECT Serie, Bilhete FROM Proc_CalcularSerieBilhete"));
        return q->FieldByName("Serie").AsString() + QLatin1Char('/') + q->FieldByName("Bilhete").AsString();
    }
};

TEST_F(SerieTest, TwoConnectionsTakeTurnsAndGetDistinctNumbers)
{
    // The other connection takes a number and keeps its transaction open a while.
    QString daOutra;
    // The constructor returns once the other has its number and still holds the transaction open
    // for 500 ms, so daOutra is certain to be the first number. The variable is read after
    // Terminar, when the thread has ended.
    OutraEstacao outra([&](SqlConnection& c) { daOutra = serie(c); }, 500);
    QString desta;
    {
        // Without the wait both sides could read the same counter and get number 1; waiting for
        // the commit is what makes this one see 1 as taken and answer 2.
        SqlTransaction tx(dm.Connection);
        desta = serie(dm.Connection);
        tx.commit();
    }
    const bool esperou = outra.Confirmou();
    EXPECT_EQ(outra.Terminar(), QString());
    EXPECT_TRUE(esperou) << "the second caller waited for the first's commit";
    EXPECT_EQ(daOutra, QStringLiteral(" 0002/0000000001"));
    EXPECT_EQ(desta, QStringLiteral(" 0002/0000000002"));
}

TEST_F(SerieTest, ManyNumbersInOneCallPassOverHeldOnesAndMoveTheCounterPastThem)
{
    // Tickets already hold 2, 3, 6 and 9, which leaves gaps of different sizes: 1, then 4 and 5,
    // then 7 and 8, and from 10 on.
    exec({QStringLiteral(
        "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete) VALUES"
        " ('00001', '   RESERVA', ' 0002', '0000000002'), ('00001', '   RESERVA', ' 0002', '0000000003'),"
        " ('00001', '   RESERVA', ' 0002', '0000000006'), ('00001', '   RESERVA', ' 0002', '0000000009')")});
    // Asks for several numbers in one call and joins them in one text. They are padded to ten
    // digits, so ordering them as text also orders them by value.
    const auto lote = [&](int quantidade) {
        KyExecSQL(dm.Connection, QStringLiteral("CALL Proc_CalcularSerieBilhetes('0002', '00001', 'RESERVA', :N)"),
                  {{"N", quantidade}});
        QStringList r;
        const auto q = KyOpenQuery(
            dm.Connection, QStringLiteral("SELECT Serie, Bilhete FROM Proc_CalcularSerieBilhetes ORDER BY Bilhete"));
        for (; !q->Eof(); q->Next())
            r << q->FieldByName("Serie").AsString() + QLatin1Char('/') + q->FieldByName("Bilhete").AsString();
        return r.join(QLatin1Char(','));
    };
    EXPECT_EQ(lote(1), QStringLiteral(" 0002/0000000001"));
    // Starts after 1, passes over 2 and 3, gives 4 and 5, passes over 6 and gives 7 and 8. The
    // numbers of a lot need not follow one another. The single call then passes over 9 and gives
    // 10.
    EXPECT_EQ(lote(4), QStringLiteral(" 0002/0000000004, 0002/0000000005, 0002/0000000007, 0002/0000000008"));
    EXPECT_EQ(serie(dm.Connection), QStringLiteral(" 0002/0000000010")) << "the single call goes on after them";
    // A quantity of 0 is refused instead of giving an empty list. Only the end of the text is
    // compared, as other text may come before the routine's message.
    EXPECT_TRUE(
        erroDe([&] { lote(0); }).endsWith(QStringLiteral("Informe quantos números da série do bilhete são pedidos.")));
}

TEST_F(SerieTest, ANumberATicketHoldsIsPassedOverAndTheTerminalsSeriesIsNeverGiven)
{
    exec({QStringLiteral(
        "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete) VALUES"
        " ('00001', '   RESERVA', ' 0002', '0000000001'), ('00001', '   RESERVA', ' 0002', '0000000002'),"
        " ('00001', '   RESERVA', ' 0002', '0000000004')")});
    // Numbers 1 and 2 are held, so 3 comes first; the next call passes over 4 and gives 5. The
    // other model starts at 1 although a RESERVA ticket holds that number in the same series.
    EXPECT_EQ(serie(dm.Connection), QStringLiteral(" 0002/0000000003"));
    EXPECT_EQ(serie(dm.Connection), QStringLiteral(" 0002/0000000005"));
    EXPECT_EQ(serie(dm.Connection, "0002", "00001", "OUTRO"), QStringLiteral(" 0002/0000000001"))
        << "every model has its own numbers";
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM BloqueioNumeracao WHERE Nome = 'Reserva:00001'")), 1)
        << "the reservation numbering's lock of the company";

    // The counter row exists since the calls above, so changing its series is enough to make the
    // next call meet 99999 and refuse.
    exec({QStringLiteral(
        "UPDATE SerieBilheteContador SET Serie = '99999' WHERE Agencia = '0002' AND Modelo = 'RESERVA'")});
    const QString S99999 =
        QStringLiteral("Série inválida para a agência: a série 99999 é das reservas dos terminais de venda.");
    EXPECT_TRUE(erroDe([&] { serie(dm.Connection); }).endsWith(S99999));
    EXPECT_TRUE(erroDe([&] {
                    serie(dm.Connection, "", "00001");
                }).endsWith(QStringLiteral("Informe a agência, a empresa e o modelo da série do bilhete.")));
    // The save tells the routine's refusal as it is.
    Reserva r;
    r.poltrona = 2;
    adicionar(r);
    // Compared whole, unlike the direct calls above: the save's error must be the message alone.
    // The hold counted next shows that the refusal left it in place.
    EXPECT_EQ(gravar(dh(10, 7, 0)), S99999);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 1);
}

TEST_F(SerieTest, ANumberWrittenMeanwhileByAWriterWithoutTheLockIsRetried)
{
    // Another writer stores number 1 of the series without asking the routine: the save's
    // insert meets the unique key, and the next number is taken.
    Reserva r;
    r.poltrona = 2;
    adicionar(r);
    // The counter is stored beforehand at 0 because the trigger fires on an update and not on the
    // insert of a new row. When the routine moves it to 1, the trigger stores a ticket with that
    // very number, so the save's own insert meets a duplicate. Its condition on 1 leaves number 2
    // free for the retry.
    exec({QStringLiteral("INSERT INTO SerieBilheteContador (Agencia, Empresa, Modelo, Serie, Ultimo) VALUES"
                         " ('0002', '00001', 'RESERVA', '0002', 0)"),
          QStringLiteral("CREATE OR REPLACE TRIGGER TR_TesteSerie BEFORE UPDATE ON SerieBilheteContador FOR EACH ROW"
                         " INSERT IGNORE INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete) SELECT '00001',"
                         " '   RESERVA', ' 0002', LPAD(NEW.Ultimo, 10, '0') FROM DUAL WHERE NEW.Ultimo = 1")});
    const QString erro = gravar(dh(10, 7, 0));
    // Dropped before the checks, since a failed assertion would leave the test early and the
    // trigger would stay in the database for the tests after it.
    exec({QStringLiteral("DROP TRIGGER IF EXISTS TR_TesteSerie")});
    EXPECT_EQ(erro, QString());
    ASSERT_EQ(resultado.Reservas.size(), 1u);
    EXPECT_EQ(resultado.Reservas[0].Bilhete, QStringLiteral("0000000002"));
}

// ---- Voucher lines

class ReservaAlpTest : public ReservaTest {
protected:
    void SetUp() override
    {
        ReservaTest::SetUp();
        QStringList sql = redeTarifas();
        // The departure keeps its own route, so the statements that would insert routes, their
        // stops and the line's itinerary are taken out before the list runs. The space after each
        // table name keeps the filter from catching tables whose names merely begin the same way.
        sql.removeIf([](const QString& s) {
            return s.contains(QLatin1String("INTO Rota ")) || s.contains(QLatin1String("INTO ComplementoRota "))
                   || s.contains(QLatin1String("INTO ItinerarioLinhaRota "))
                   || s.contains(QLatin1String("Proc_AtualizarLinhaKmTempo"));
        });
        sql << QStringLiteral("INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id,"
                              " ValorIda, ValorIdaReferencial) VALUES (4, 1, 1, 57.35, 60)")
            << QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo) VALUES (70, '70', 'Televenda')")
            << QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade) VALUES (71, 70, 2)");
        exec(sql);
        estado.AlpTelevenda = true;
        estado.NumAlpTelevenda = 70;
    }

    // The handler of the voucher screens: the new row linked to the voucher line.
    TReservaGravarLinha vincular()
    {
        // Gravar calls this for each new row. The link is written on the data module's connection,
        // the one the save uses, so it stands or falls with the save. The arguments are kept as
        // id/trip/boarding/alighting.
        return [this](int id, int viagem, const QString& embarque, const QString& desembarque) {
            chamadas << QStringLiteral("%1/%2/%3/%4").arg(id).arg(viagem).arg(embarque, desembarque);
            KyExecSQL(dm.Connection,
                      QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (71, :Id)"),
                      {{"Id", id}});
        };
    }

    // Grows over all the saves of a test, so a second save needs it cleared first.
    QStringList chamadas;
};

TEST_F(ReservaAlpTest, AVoucherLineIsPricedLinkedAndNamesItsTeleSalePassengerOnce)
{
    Reserva a;
    a.poltrona = 3;
    a.identidade = QStringLiteral("MG-12.345.678/9"); // 15 characters
    adicionar(a);
    Reserva b;
    b.poltrona = 4;
    b.nome = QStringLiteral("JOSE LIMA");
    adicionar(b);
    // With no expiry given the preset is taken, and for a voucher line that is the boarding
    // itself: both bounds are 08:30 and so is the HorPart stored.
    ASSERT_EQ(gravar(std::nullopt, vincular()), QString());
    EXPECT_EQ(dataHora(limites.MinDataHora), dataHora(kSaida));
    EXPECT_EQ(dataHora(limites.MaxDataHora), dataHora(kSaida));
    ASSERT_EQ(resultado.Reservas.size(), 2u);
    const int id = resultado.Reservas[0].Id;
    // Outside a connection the handler gets trip 0 and an empty stretch, hence the two slashes at
    // the end.
    EXPECT_EQ(chamadas,
              (QStringList{QStringLiteral("%1/0//").arg(id), QStringLiteral("%1/0//").arg(resultado.Reservas[1].Id)}));

    const QString t = QString::number(id);
    // The fare of 57.35 is the manual one set up for the line, not its reference value of 60.
    // NumAlp comes from the state, and Tipo stays null because this is no connection.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Viagem, HorPart, Tarifa, Seguro, TaxaEmb, Pedagio, NumAlp,"
                                   " IFNULL(Tipo, 'nulo')) FROM RoDaz.MVDQA50 WHERE Id = ")
                    + t),
              QStringLiteral("2031-03-10|08:30:00|57.35|3.20|7.70|13.40|70|nulo"))
        << "the fare network's fare, insurance, boarding fee and add-ons";
    linhas.First();
    EXPECT_EQ(linhas.FieldByName("Tarifa").AsCurrency(), reais("57.35")) << "the prices back in the window's rows";

    // One passenger for the voucher line, from the first row.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT GROUP_CONCAT(ALPPassagem_Id, '/', CPF, '/', Nome) FROM AlpPassagemPassageiro")),
        QStringLiteral("71/MG-12.345.678/9/ANA SOUZA"));
}

TEST_F(ReservaAlpTest, TheElderlyHalfFareIsRoundedOnceAndStoredWithoutEffectiveDiscount)
{
    // Half a cent goes up: 57.35 halves to 28.675 and gives 28.68, and 57.05 halves to 28.525 and
    // gives 28.53, where rounding to the even cent would give 28.52. An even amount halves
    // exactly, and 0.01 stays 0.01 instead of falling to zero.
    EXPECT_EQ(TarifaIdosoParcial(reais("57.35")), reais("28.68"));
    EXPECT_EQ(TarifaIdosoParcial(reais("57.05")), reais("28.53"));
    EXPECT_EQ(TarifaIdosoParcial(reais("57.04")), reais("28.52"));
    EXPECT_EQ(TarifaIdosoParcial(reais("0.01")), reais("0.01"));

    estado.MarcacaoIdosoParcial = true;
    // A 10% effective discount that would apply to the line: taken off the half fare it would
    // leave about 25.81, so the 28.68 expected below shows that it was left out.
    exec({QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem)"
                         " VALUES ('PROMO', 10, 'Efetivo', 1, 'Cheia', 'PROMOCAO')"),
          QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id) SELECT MAX(Id), 1 FROM Desconto")});
    KyFrequenciaVendaDescontos();
    Reserva r;
    r.poltrona = 2;
    adicionar(r);
    ASSERT_EQ(gravar(std::nullopt, vincular()), QString());
    exec({QStringLiteral("DELETE FROM DescontoLinha"), QStringLiteral("DELETE FROM Desconto")});
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Tarifa) FROM RoDaz.MVDQA50")), QStringLiteral("28.68"));
    // The price must be the same in the window's row as in the table, with the discount column at
    // zero, so that the screen and the stored ticket agree.
    linhas.First();
    EXPECT_EQ(linhas.FieldByName("Tarifa").AsCurrency(), reais("28.68"));
    EXPECT_EQ(linhas.FieldByName("DescontoEfetivo").AsCurrency(), Currency());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.DescontoItem WHERE Tipo = 'Efetivo' AND"
                                    " ValorDesconto <> 0")),
              0);
}

TEST_F(ReservaAlpTest, AConnectionsRowsExpireAtTheirBoardingAndHandOverTheDialogsStretch)
{
    // The journey goes from 0001 to 0003, but the row covers only its first leg, 0001 to 0002. The
    // handler must get the journey's stretch and not the row's.
    estado.Conexao_Id = 5;
    estado.Itinerario = {QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("0001"),
                         QStringLiteral("0003")};
    // The legs are stored in reverse, the second trip first. EmitirDescto is 1 on trip 1 alone,
    // which decides the trip handed over further down.
    exec({QStringLiteral("INSERT INTO HorarioConexao (Id, Confirmado) VALUES (5, 1)"),
          QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                         " Seccionamento_Id_Final, EmitirDescto) VALUES (5, 2, 2, 3, 0), (5, 1, 1, 2, 1)")});
    Reserva r;
    r.poltrona = 6;
    r.viagem = dh(10, 8, 30);
    adicionar(r);
    ASSERT_EQ(gravar(std::nullopt, vincular()), QString());
    EXPECT_EQ(perguntas, 0) << "no expiry asked";
    ASSERT_FALSE(resultado.Reservas.empty());
    const int id = resultado.Reservas[0].Id;
    // Nothing was asked, so Viagem and HorPart take the row's boarding, 08:30; Tipo is 9 here,
    // where the voucher line outside a connection left it null.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Viagem, HorPart, Tipo, NumAlp) FROM RoDaz.MVDQA50")),
              QStringLiteral("2031-03-10|08:30:00|9|70"));
    EXPECT_EQ(chamadas, QStringList{QStringLiteral("%1/0/0001/0003").arg(id)})
        << "no effective discount over the journey: no hand-over trip";

    // With an effective rule of connections the leg that issues the discount is handed over, on
    // its own rows only.
    exec({QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem,"
                         " ExclusivoConexao) VALUES ('CONEXAO', 10, 'Efetivo', 1, 'Cheia', 'CONEXAO', 1)"),
          QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id) SELECT MAX(Id), 1 FROM Desconto")});
    KyFrequenciaVendaDescontos();
    chamadas.clear();
    // The row of seat 6 is already stored, so the window is emptied and the second save takes
    // seats 7 and 8; keeping it would reserve seat 6 again.
    linhas.EmptyDataSet();
    Reserva a;
    a.poltrona = 7;
    adicionar(a);
    Reserva b;
    b.poltrona = 8;
    b.viagemId = 2;
    adicionar(b);
    const QString erro = gravar(std::nullopt, vincular());
    // The rule is removed before the assertions so that a failed one doesn't leave a discount for
    // later tests.
    exec({QStringLiteral("DELETE FROM DescontoLinha"), QStringLiteral("DELETE FROM Desconto")});
    ASSERT_EQ(erro, QString());
    ASSERT_EQ(resultado.Reservas.size(), 2u);
    // Seat 7 is on trip 1, the leg that issues the discount, so its call gets 1; seat 8 is on trip
    // 2 and gets 0. Both get the journey's stretch.
    EXPECT_EQ(chamadas, (QStringList{QStringLiteral("%1/1/0001/0003").arg(resultado.Reservas[0].Id),
                                     QStringLiteral("%1/0/0001/0003").arg(resultado.Reservas[1].Id)}));
}

// The handler runs after the row is written and inside the save's transaction, so its error has to
// undo that row along with the log, the passenger and the discounts. The text arrives unchanged,
// and the hold stays so that the user can try again.
TEST_F(ReservaAlpTest, AnErrorOfTheCallersHandlerLeavesNothing)
{
    Reserva r;
    r.poltrona = 2;
    adicionar(r);
    EXPECT_EQ(
        gravar(std::nullopt, [](int, int, const QString&, const QString&) { RaiseError(QStringLiteral("recusa")); }),
        QStringLiteral("recusa"));
    for (const char* t : {"RoDaz.MVDQA50", "LogSistema", "AlpPassagemPassageiro", "RoDaz.DescontoItem"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 1);
}

} // namespace
} // namespace reservaTeste
