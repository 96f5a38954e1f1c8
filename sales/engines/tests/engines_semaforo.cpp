// Seat holds and the seat check under the departure's lock, from several connections at once.

#include "engines_partida.h"

#include "KyMarcacaoPoltronaTS.h"
#include "KyMysqlTestProxy.h"
#include "KyVerificaPoltronaTS.h"
#include "KyVizoLugarRoDazTS.h"

#include <atomic>
#include <barrier>
#include <latch>
#include <random>
#include <thread>

namespace {

// Listed in the order the coach makes them, so an index doubles as a position on the way. The
// random test draws stretches as index pairs and compares them as numbers; reordering the list
// would break its overlap check.
const QStringList Paradas = {QStringLiteral("0001"), QStringLiteral("0005"), QStringLiteral("0004"),
                             QStringLiteral("0002")};

// Builds holds, checks and whole ticket sales for one fixed departure, so a test varies only seat,
// stretch, seller and connection. Tests that race use a connection per thread, because
// transactions and the locks they keep belong to a connection; the others mostly work on the
// fixture's own dm.Connection.
class SemaforoTest : public PartidaTest {
protected:
    // Gives the caller a connection of its own, closed with the unique_ptr. A thread calls this
    // for itself before it waits for the start signal, so the time spent connecting does not
    // spread the racers apart.
    static std::unique_ptr<SqlConnection> conectar()
    {
        auto c = std::make_unique<SqlConnection>();
        c->setParams(KyTestDb::instance().tcpParams());
        c->Connect();
        return c;
    }

    // The result keeps a bare pointer to c, so the connection must outlive it and every copy of
    // it. The coach leaves at 08:30 and the passenger's own departure is 10:10; the two differ so
    // that a test reading the row back can tell which column got which.
    static TKyMarcacaoPoltrona marcacao(SqlConnection& c, int poltrona, const QString& embarque,
                                        const QString& desembarque, const char* agente = "Z31")
    {
        TKyMarcacaoPoltrona m;
        m.Connection = &c;
        m.Agencia = QStringLiteral("0002");
        m.Agente = QString::fromLatin1(agente);
        m.Linha = QStringLiteral("00010");
        m.DataSaida = TDateTime::fromDate(2031, 3, 10);
        m.HoraSaida = TDateTime::fromTime(8, 30);
        m.Sentido = QStringLiteral("Ida");
        m.Origem = QStringLiteral("0001");
        m.Destino = QStringLiteral("0002");
        m.Embarque = embarque;
        m.Desembarque = desembarque;
        m.Poltrona = poltrona;
        m.DataViagem = TDateTime::fromDate(2031, 3, 10);
        m.HoraViagem = TDateTime::fromTime(10, 10);
        return m;
    }

    // Describes the same departure as marcacao, so a hold made there is one this check runs into.
    // A semaforo of 0 names no hold, and then even the seller's own hold refuses the seat.
    static TKyVerificaPoltrona verificacao(SqlConnection& c, int poltrona, const QString& embarque,
                                           const QString& desembarque, int semaforo = 0, const char* agente = "Z31")
    {
        TKyVerificaPoltrona v;
        v.Connection = &c;
        v.Agencia = QStringLiteral("0002");
        v.Agente = QString::fromLatin1(agente);
        v.Linha = QStringLiteral("00010");
        v.DataSaida = TDateTime::fromDate(2031, 3, 10);
        v.HoraSaida = TDateTime::fromTime(8, 30);
        v.Sentido = QStringLiteral("Ida");
        v.Embarque = embarque;
        v.Desembarque = desembarque;
        v.Poltrona = poltrona;
        v.Semaforo_Id = semaforo;
        return v;
    }

    // A ticket written as the ticket screens do: check, write, drop the hold, commit. False when
    // the check refused.
    static bool venderBilhete(SqlConnection& c, int id, int poltrona, const QString& embarque,
                              const QString& desembarque, int semaforo = 0)
    {
        // The transaction opens before the check so that the departure's lock lasts until the
        // ticket is committed. With check and insert in separate transactions, two sellers could
        // both pass the check and both write.
        c.StartTransaction();
        try {
            // ESqlError has its own handler ahead of Exception: a database error must reach the
            // caller as an error, while a plain refusal of the seat turns into false. Both paths
            // roll back first, so the connection can start another sale.
            verificacao(c, poltrona, embarque, desembarque, semaforo).Verificar();
        } catch (const ESqlError&) {
            c.Rollback();
            throw;
        } catch (const Exception&) {
            c.Rollback();
            return false;
        }
        KyExecSQL(c, bilhete(id, poltrona, embarque.toLatin1().constData(), desembarque.toLatin1().constData()));
        // The hold goes in the same commit as the ticket, so other connections see the seat pass
        // from held to sold with no free moment between.
        KyExecSQL(c, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Id = :Id"), {{"Id", semaforo}});
        c.Commit();
        return true;
    }

    // Runs both at once from two connections of their own; the errors they raised, in order.
    static QStringList emParalelo(const std::function<void(SqlConnection&)>& a,
                                  const std::function<void(SqlConnection&)>& b)
    {
        // Each thread counts down once it is connected, and neither runs its function until both
        // have. The latch, the array and the lambda are locals used by reference, so both joins
        // must come before the return.
        std::latch largada(2);
        QString erros[2];
        auto correr = [&](int i, const std::function<void(SqlConnection&)>& f) {
            auto c = conectar();
            largada.arrive_and_wait();
            // Each thread writes only its own slot, which needs no lock, and the slots are read
            // after the joins. An empty string means the function raised nothing. The function has
            // to run inside erroDe, since an exception leaving a std::thread ends the process.
            erros[i] = erroDe([&] { f(*c); });
        };
        std::thread x(correr, 0, a), y(correr, 1, b);
        x.join();
        y.join();
        return {erros[0], erros[1]};
    }

    // Counts every row, whatever its seat, departure or age, so a test that expects an exact
    // number has to empty the table or account for what it left there.
    int holds() { return numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")); }
};

TEST_F(SemaforoTest, TwoWorkstationsHoldingOneSeatOnOverlappingStretchesGetOneHold)
{
    // Either station may win, so the race is repeated from an empty table and the checks never ask
    // which one did. By position the stretches are 0 to 2 and 1 to 3, sharing the part from 0005
    // to 0004.
    for (int rodada = 0; rodada < 10; ++rodada) {
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90")});
        std::atomic<int> semaforos{0};
        const QStringList erros = emParalelo(
            [&](SqlConnection& c) {
                TKyMarcacaoPoltrona m = marcacao(c, 3, QStringLiteral("0001"), QStringLiteral("0004"));
                m.Marcar();
                // Adds 1 for a granted hold. The loser's Marcar throws, so its thread never gets
                // here and the total counts winners.
                semaforos += m.Semaforo_Id() > 0;
            },
            [&](SqlConnection& c) {
                TKyMarcacaoPoltrona m = marcacao(c, 3, QStringLiteral("0005"), QStringLiteral("0002"), "Z32");
                m.Marcar();
                semaforos += m.Semaforo_Id() > 0;
            });
        EXPECT_EQ(semaforos.load(), 1);
        EXPECT_EQ(erros.count(QStringLiteral("Poltrona 3 em uso por outra venda neste trecho.")), 1)
            << erros.join('/').toStdString();
        EXPECT_EQ(holds(), 1);
    }

    // Stretches that only touch at Registro both hold the seat.
    exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90")});
    // The first passenger leaves at position 1, where the second boards. Overlap needs each
    // stretch to start before the other ends, and 1 < 1 fails, so both holds stand and neither
    // call reports an error.
    const QStringList erros = emParalelo(
        [&](SqlConnection& c) { marcacao(c, 3, QStringLiteral("0001"), QStringLiteral("0005")).Marcar(); },
        [&](SqlConnection& c) { marcacao(c, 3, QStringLiteral("0005"), QStringLiteral("0002"), "Z32").Marcar(); });
    EXPECT_EQ(erros, (QStringList{QString(), QString()}));
    EXPECT_EQ(holds(), 2);
}

// Neither sale has a hold to lean on, so only the lock taken by the check keeps the second out.
// The tickets carry different ids, which rules out a clash of ids as the reason one is missing.
TEST_F(SemaforoTest, TwoTicketTransactionsRacingAfterTheCheckLeaveOneTicket)
{
    for (int rodada = 0; rodada < 5; ++rodada) {
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50")});
        std::atomic<int> vendidos{0};
        const QStringList erros = emParalelo(
            [&](SqlConnection& c) {
                vendidos += venderBilhete(c, 1, 4, QStringLiteral("0001"), QStringLiteral("0004"));
            },
            [&](SqlConnection& c) {
                vendidos += venderBilhete(c, 2, 4, QStringLiteral("0005"), QStringLiteral("0002"));
            });
        // A refused sale returns false instead of raising, so both texts must be empty even though
        // one sale lost. Text here would mean a database error such as a deadlock.
        EXPECT_EQ(erros, (QStringList{QString(), QString()}));
        EXPECT_EQ(vendidos.load(), 1);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Poltrona = 4 AND SitBilh = 'N'")), 1);
    }
}

TEST_F(SemaforoTest, AnExpiredHoldIsRemovedAndTheHoldTimeIsAParameter)
{
    // Date and time are both taken from the same shifted instant. At 00:05 that gives yesterday
    // and 23:45; shifting only the time would stamp the hold almost a day into the future.
    exec({QStringLiteral(
        "INSERT INTO RoDaz.MVDQA90 (Id, Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona, Agencia,"
        " Agente, dGrav, cHoraGr) VALUES (50, '00001', '00010', '2031-03-10', '08:30', '1', '0001', '0002', 3,"
        " '0003', 'Z32', DATE(NOW() - INTERVAL 20 MINUTE), TIME(NOW() - INTERVAL 20 MINUTE))")});
    // The old hold covers the whole way and belongs to another agency, so this succeeds only if
    // twenty minutes is past the hold time in force before the parameter is set. The count by Id
    // then shows that the row was deleted, not just passed over.
    TKyMarcacaoPoltrona m = marcacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004"));
    m.Marcar();
    EXPECT_GT(m.Semaforo_Id(), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE Id = 50")), 0);

    // Thirty minutes keep a hold stamped twenty minutes ago; a hold never stamped is gone.
    exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('MinutosSemaforoPoltrona', '30')"),
          QStringLiteral(
              "INSERT INTO RoDaz.MVDQA90 (Id, Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona, "
              "Agencia,"
              " Agente, dGrav, cHoraGr) VALUES (41, '00001', '00010', '2031-03-10', '08:30', '1', '0001', '0002', 5,"
              " '0003', 'Z32', DATE(NOW() - INTERVAL 20 MINUTE), TIME(NOW() - INTERVAL 20 MINUTE)),"
              " (42, '00001', '00010', '2031-03-10', '08:30', '1', '0001', '0002', 6, '0003', 'Z32', NULL, NULL)")});
    EXPECT_EQ(erroDe([&] { marcacao(dm.Connection, 5, QStringLiteral("0005"), QStringLiteral("0004")).Marcar(); }),
              QStringLiteral("Poltrona 5 em uso por outra venda neste trecho."));
    EXPECT_EQ(erroDe([&] { marcacao(dm.Connection, 6, QStringLiteral("0005"), QStringLiteral("0004")).Marcar(); }),
              QString());
    // Re-stamping keeps a hold alive.
    dm.AtualizarSemaforo(41);
    // With a limit of one minute, the original stamp of hold 41 would be nineteen minutes too old.
    // The refusal that follows can therefore come only from the new stamp.
    exec({QStringLiteral("UPDATE Parametro SET Valor = '1' WHERE Nome = 'MinutosSemaforoPoltrona'")});
    EXPECT_EQ(erroDe([&] { marcacao(dm.Connection, 5, QStringLiteral("0005"), QStringLiteral("0004")).Marcar(); }),
              QStringLiteral("Poltrona 5 em uso por outra venda neste trecho."));
}

TEST_F(SemaforoTest, RandomInterleavingsNeverLeaveTwoOccupationsOfASeatOnOneStretch)
{
    constexpr int Estacoes = 4;
    constexpr int Passos = 75;
    // Shared by all stations so that no two tickets get the same id. A refused sale uses up its
    // number too, so gaps are expected.
    std::atomic<int> proximoBilhete{1000};
    std::atomic<int> falhas{0};
    std::latch largada(Estacoes);
    auto estacao = [&](int n) {
        auto c = conectar();
        // The seed depends only on the station, 17 for station 0 and 7936 for station 1, and each
        // pass draws exactly four numbers whatever it then does. Every run thus tries the same
        // steps per station; only the interleaving between stations changes.
        std::minstd_rand sorte(unsigned(n) * 7919u + 17u);
        QList<TKyMarcacaoPoltrona> minhas;
        largada.arrive_and_wait();
        for (int passo = 0; passo < Passos; ++passo) {
            const int poltrona = 1 + int(sorte() % 2);
            const int a = int(sorte() % 3);
            // Keeps b after a and inside Paradas. With a = 0, b is 1 to 3; with a = 2 the
            // remainder is taken by 1, so b is 3.
            const int b = a + 1 + int(sorte() % (3 - a));
            // Values 0 to 5 try a hold. With holds in hand, 6 and 7 sell on the oldest and 8 and 9
            // release the newest; with none, 6 to 9 all fall through to a sale without a hold.
            const int acao = int(sorte() % 10);
            try {
                if (acao < 6) {
                    TKyMarcacaoPoltrona m = marcacao(*c, poltrona, Paradas[a], Paradas[b], n % 2 ? "Z31" : "Z32");
                    try {
                        // Being refused is a normal outcome of the race, so the inner handlers
                        // drop it and the hold is not added to the list. Database errors are
                        // rethrown to the outer handler, which counts them as failures.
                        m.Marcar();
                        minhas.append(m);
                    } catch (const ESqlError&) {
                        throw;
                    } catch (const Exception&) {
                    }
                } else if (acao < 8 && !minhas.isEmpty()) {
                    // The hold leaves the list before the sale is tried. If the check refuses,
                    // venderBilhete never reaches its DELETE, so the row stays in the table and
                    // still counts as an occupation at the end.
                    const TKyMarcacaoPoltrona m = minhas.takeFirst();
                    venderBilhete(*c, proximoBilhete++, m.Poltrona, m.Embarque, m.Desembarque, m.Semaforo_Id());
                } else if (!minhas.isEmpty()) {
                    minhas.takeLast().Desmarcar();
                } else {
                    venderBilhete(*c, proximoBilhete++, poltrona, Paradas[a], Paradas[b]);
                }
            } catch (const Exception& e) {
                // Caught inside the loop so the station goes on with its remaining steps, and so
                // that the exception does not leave the thread's function.
                ++falhas;
                ADD_FAILURE() << e.message().toStdString();
            }
        }
    };
    std::vector<std::thread> estacoes;
    for (int n = 0; n < Estacoes; ++n)
        estacoes.emplace_back(estacao, n);
    for (std::thread& t : estacoes)
        t.join();
    EXPECT_EQ(falhas.load(), 0);

    // Every valid ticket and live hold, by seat: no two share a part of the way.
    auto q = KyOpenQuery(dm.Connection, QStringLiteral(R"(
        SELECT Poltrona, CodEmb, Desemb FROM RoDaz.MVDQA50 WHERE SitBilh = 'N'
        UNION ALL
        SELECT Poltrona, CodEmb, Desemb FROM RoDaz.MVDQA90)"));
    // The query joins its halves with UNION ALL because a plain UNION would merge two identical
    // rows, hiding the very case of one seat occupied twice on the same stretch. Stops become
    // positions in Paradas, so stretches can be compared with <.
    QList<std::tuple<int, int, int>> ocupacoes;
    for (; !q->Eof(); q->Next())
        ocupacoes.append({q->FieldAt(0).AsInteger(), int(Paradas.indexOf(q->FieldAt(1).AsString())),
                          int(Paradas.indexOf(q->FieldAt(2).AsString()))});
    // Keeps the pairwise check from passing on a nearly empty table. Two seats with three legs
    // each have room for at most six occupations that do not overlap.
    EXPECT_GT(ocupacoes.size(), 4);
    for (int i = 0; i < ocupacoes.size(); ++i)
        for (int j = i + 1; j < ocupacoes.size(); ++j) {
            const auto [p1, a1, b1] = ocupacoes[i];
            const auto [p2, a2, b2] = ocupacoes[j];
            // Two stretches share a part when each starts before the other ends. Positions 0 to 2
            // and 1 to 3 do, as 0 < 3 and 1 < 2; 0 to 1 and 1 to 3 do not, as 1 < 1 fails.
            EXPECT_FALSE(p1 == p2 && a1 < b2 && a2 < b1) << p1 << ": " << a1 << "-" << b1 << " and " << a2 << "-" << b2;
        }
}

TEST_F(SemaforoTest, AHoldInsideTheCallersTransactionIsTheCallersToCommit)
{
    dm.Connection.StartTransaction();
    TKyMarcacaoPoltrona m = marcacao(dm.Connection, 3, QStringLiteral("0001"), QStringLiteral("0004"));
    m.Marcar();
    EXPECT_GT(m.Semaforo_Id(), 0);
    // The same seller asks again and is refused: a hold over a different, overlapping stretch
    // blocks its own seller too. The refusal must leave the caller's transaction open and the
    // first hold in place, which the next two checks confirm.
    EXPECT_EQ(erroDe([&] { marcacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0002")).Marcar(); }),
              QStringLiteral("Poltrona 3 em uso por outra venda neste trecho."));
    EXPECT_TRUE(dm.Connection.InTransaction());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 1);
    // Had Marcar committed by itself, the hold would survive this rollback.
    dm.Connection.Rollback();
    EXPECT_EQ(holds(), 0);

    // On its own the hold is committed at once, with what the sale recorded.
    TKyMarcacaoPoltrona proprio = marcacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004"));
    proprio.Marcar();
    EXPECT_FALSE(dm.Connection.InTransaction());
    // CONCAT_WS skips NULL arguments, so without the IFNULL an empty Passagem_Id would vanish from
    // the text instead of showing. The row has the direction 'Ida' stored as 1, the coach's 08:30
    // in HorInic and the passenger's 10:10 in HorPart; the final 1 says the hold was stamped
    // today.
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', Empresa, CodLin, Saida, HorInic, Sentido, CodOrig, CodDes, CodEmb, Desemb,"
                  " Poltrona, Agencia, Agente, Reserva, IFNULL(Passagem_Id, 'NULL'), Viagem, HorPart, Sistema,"
                  " dGrav = CURRENT_DATE) FROM RoDaz.MVDQA90")),
              QStringLiteral(
                  "00001|00010|2031-03-10|08:30:00|1|0001|0002|0005|0004|3|0002|Z31|0|NULL|2031-03-10|10:10:00|QBX|1"));
    exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90")});
    TKyMarcacaoPoltrona editado = marcacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004"));
    // Left unset, as in the hold above, this is stored as NULL; once set, it must reach the row.
    editado.Passagem_Id = 70;
    editado.Marcar();
    EXPECT_EQ(numero(QStringLiteral("SELECT Passagem_Id FROM RoDaz.MVDQA90")), 70);

    // The check passes the seller's own hold only when it is named, and only when it is the seller's.
    EXPECT_EQ(
        erroDe([&] { verificacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004")).Verificar(); }),
        QStringLiteral("Poltrona 3 em uso por outra venda neste trecho."));
    EXPECT_EQ(erroDe([&] {
                  verificacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004"), editado.Semaforo_Id())
                      .Verificar();
              }),
              QString());
    EXPECT_EQ(erroDe([&] {
                  verificacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004"), editado.Semaforo_Id(),
                              "Z32")
                      .Verificar();
              }),
              QStringLiteral("Poltrona 3 em uso por outra venda neste trecho."));

    // Releasing takes only the seller's hold of that stretch.
    exec({QStringLiteral(
        "INSERT INTO RoDaz.MVDQA90 (Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona, Agencia,"
        " Agente, dGrav, cHoraGr) VALUES ('00001', '00010', '2031-03-10', '08:30', '1', '0004', '0002', 3, '0002',"
        " 'Z32', CURRENT_DATE, CURRENT_TIME)")});
    // Z32 has a hold on this seat, but from 0004 to 0002, and the one from 0005 to 0004 is Z31's.
    // Nothing matches both seller and stretch, so nothing is removed, and that is not an error.
    marcacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004"), "Z32").Desmarcar();
    EXPECT_EQ(holds(), 2);
    editado.Desmarcar();
    // Agent and boarding stop run together: Z32 and 0004, the hold that was not Z31's to release.
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT(Agente, CodEmb) FROM RoDaz.MVDQA90")), QStringLiteral("Z320004"));
}

TEST_F(SemaforoTest, ASellerWhoIsNoActiveAgentAtAnAgencyIsRefusedAndNothingIsWritten)
{
    // Turns a seller the other tests use into an inactive one, so the table below covers an empty
    // code, an unknown one and a known one that may no longer sell.
    exec({QStringLiteral("UPDATE PessoaFuncionario SET Ativo = 0 WHERE CodigoZVD = 'Z32'")});
    struct Caso {
        const char* agencia;
        const char* agente;
        const char* mensagem;
    };
    // Each case spoils one half only: the agent cases use agency 0002 and the agency cases use
    // agent Z31, both accepted elsewhere. The message names the half that failed.
    const Caso casos[] = {
        {"0002", "", "Agente não cadastrado ou inativo: "},
        {"0002", "Z99", "Agente não cadastrado ou inativo: Z99"},
        {"0002", "Z32", "Agente não cadastrado ou inativo: Z32"},
        {"0004", "Z31", "Agência não cadastrada ou indisponível: 0004"},
        {"9999", "Z31", "Agência não cadastrada ou indisponível: 9999"},
    };
    for (const Caso& c : casos) {
        TKyMarcacaoPoltrona m = marcacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004"), c.agente);
        m.Agencia = QString::fromLatin1(c.agencia);
        // The expected texts have accented letters and are read as UTF-8; fromLatin1 would turn
        // each such letter into two characters and no comparison would match.
        EXPECT_EQ(erroDe([&] { m.Marcar(); }), QString::fromUtf8(c.mensagem));
        TKyVerificaPoltrona v =
            verificacao(dm.Connection, 3, QStringLiteral("0005"), QStringLiteral("0004"), 0, c.agente);
        v.Agencia = m.Agencia;
        EXPECT_EQ(erroDe([&] { v.Verificar(); }), QString::fromUtf8(c.mensagem));
        // Releasing is refused for the same reason, but only the presence of the message is
        // required here, not the exact text.
        EXPECT_TRUE(erroDe([&] { m.Desmarcar(); }).contains(QString::fromUtf8(c.mensagem)));
    }
    EXPECT_EQ(holds(), 0);
    // The refusal has to come before anything is written, so this table must be as empty as the
    // table of holds.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM PoltronaSemaforoViagem")), 0);
}

TEST_F(SemaforoTest, ReservationsBedsAndQuotasTakeTheSeatToo)
{
    // Each seat gets a single obstacle, so the message tells which rule refused: reservations on 1
    // and 2, a driver's bed on 5, a quota on 6. Seat 7 has none, which leaves the itinerary as the
    // only ground for refusing it.
    exec({bilhete(1, 1, "0005", "0004", "RESERVA"), bilhete(2, 2, "0005", "0004", "RESERVA", "00", "0003"),
          QStringLiteral("INSERT INTO ViagemCamaMotorista (Id, Viagem_Id, Poltrona) VALUES (1, 1, 5)"),
          QStringLiteral("INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id, Desembarque_Id) "
                         "VALUES (1, 4, 2)"),
          QStringLiteral("INSERT INTO HorarioCota (Id, Horario_Id, Seccionamento_Id_Agencia) VALUES (1, 1, 3)"),
          QStringLiteral("INSERT INTO HorarioCotaItem (HorarioCota_Id, Poltrona) VALUES (1, 6)"),
          QStringLiteral("INSERT INTO HorarioCotaVigencia (HorarioCota_Id, Vigencia_Id) VALUES (1, 901)")});
    struct Caso {
        int poltrona;
        const char* embarque;
        const char* desembarque;
        bool podeSobrepor;
        const char* mensagem;
    };
    // PodeSobreporReserva opens seat 1 on the reservation's own stretch but not on the wider 0001
    // to 0004, and does not open seat 2 at all. Seat 5 is free to a passenger who leaves at 0004,
    // where the bed's stretch begins. The last two ask for stops in reverse order and for a stop
    // outside Paradas.
    const Caso casos[] = {
        {1, "0005", "0004", false, "Poltrona 1 reservada neste trecho."},
        {1, "0005", "0004", true, ""},
        {1, "0001", "0004", true, "Poltrona 1 reservada neste trecho."},
        {2, "0005", "0004", true, "Poltrona 2 reservada neste trecho."},
        {5, "0005", "0002", false, "Poltrona 5 reservada para o motorista neste trecho."},
        {5, "0001", "0004", false, ""},
        {6, "0001", "0005", false, "Poltrona 6 reservada para a cota de outra agência."},
        {7, "0004", "0005", false, "O itinerário 0004 x 0005 não está disponível."},
        {7, "0001", "0003", false, "O itinerário 0001 x 0003 não está disponível."},
    };
    for (const Caso& c : casos) {
        // The second case succeeds and leaves a hold on seat 1. Without this the third would be
        // refused for that hold instead of for the reservation it is meant to test.
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90")});
        TKyMarcacaoPoltrona m =
            marcacao(dm.Connection, c.poltrona, QString::fromLatin1(c.embarque), QString::fromLatin1(c.desembarque));
        m.PodeSobreporReserva = c.podeSobrepor;
        EXPECT_EQ(erroDe([&] { m.Marcar(); }), QString::fromUtf8(c.mensagem)) << c.poltrona << " " << c.embarque;
    }
}

// A check whose transaction took its snapshot before a reservation (or the reservation's voucher
// link) committed still sees it: the check reads under the departure's lock what is there now.
TEST_F(SemaforoTest, ACheckSeesWhatCommittedAfterItsTransactionFirstRead)
{
    exec({QStringLiteral("INSERT INTO Alp (Id, Tipo, DataValidade) VALUES (70, 'Agência', '2031-12-31')"),
          QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade) VALUES (71, 70, 1)")});
    struct Caso {
        const char* nome;
        QStringList antes;
        QStringList depois;
    };
    // antes is committed before the checking transaction reads, so its snapshot has it; depois is
    // committed after, so the snapshot lacks it. In the second case the snapshot shows a
    // reservation whose time has passed, and only the later link makes it count.
    const Caso casos[] = {
        {"reservation", {}, {bilhete(1, 3, "0001", "0004", "RESERVA")}},
        // Its hold time passed long ago, but a voucher keeps it until the coach is entered.
        {"voucher link",
         {bilhete(1, 3, "0001", "0004", "RESERVA"), QStringLiteral("UPDATE RoDaz.MVDQA50 SET Viagem = '2020-01-01'")},
         {QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (71, 1)")}},
    };
    for (const Caso& caso : casos) {
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50"), QStringLiteral("DELETE FROM AlpPassagemReserva")});
        if (!caso.antes.isEmpty())
            exec(caso.antes);
        auto c = conectar();
        c->StartTransaction();
        // Under InnoDB's repeatable read the snapshot is taken at the first read, not at START
        // TRANSACTION. Without this query the check itself would be the first read and would see
        // the new rows in any case.
        KyScalar(*c, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50"));
        exec(caso.depois);
        EXPECT_EQ(erroDe([&] { verificacao(*c, 3, QStringLiteral("0005"), QStringLiteral("0002")).Verificar(); }),
                  QStringLiteral("Poltrona 3 reservada neste trecho."))
            << caso.nome;
        // Runs in the same transaction, still on the old snapshot, so taking a hold is shown to
        // follow the same rule as the check.
        EXPECT_EQ(erroDe([&] { marcacao(*c, 3, QStringLiteral("0005"), QStringLiteral("0002")).Marcar(); }),
                  QStringLiteral("Poltrona 3 reservada neste trecho."))
            << caso.nome;
        // The refusals left the transaction open. Ending it frees its locks before the next case
        // deletes from the same tables on another connection.
        c->Rollback();
    }
}

// A reservation, six tickets and a hold race for one seat on overlapping stretches, each writer
// having read before its check as the sale screens do: every round has one winner.
TEST_F(SemaforoTest, AReservationTicketsAndAHoldRacingForASeatLeaveOneOccupation)
{
    constexpr int Rodadas = 40;
    constexpr int Estacoes = 8;
    // All eight stretches include the part from 0005 to 0004, so any two of them overlap and a
    // round can have only one winner.
    const QString trechos[Estacoes][2] = {
        {QStringLiteral("0001"), QStringLiteral("0004")}, {QStringLiteral("0005"), QStringLiteral("0002")},
        {QStringLiteral("0001"), QStringLiteral("0002")}, {QStringLiteral("0005"), QStringLiteral("0004")},
        {QStringLiteral("0001"), QStringLiteral("0004")}, {QStringLiteral("0005"), QStringLiteral("0002")},
        {QStringLiteral("0001"), QStringLiteral("0002")}, {QStringLiteral("0005"), QStringLiteral("0002")},
    };
    // One place more than there are stations, for the main thread. It clears the tables while the
    // stations wait at largada and counts the result once all have passed chegada, so it never
    // reads a round half done.
    std::barrier largada(Estacoes + 1);
    std::barrier chegada(Estacoes + 1);
    std::atomic<int> vencedores{0};
    std::atomic<int> rodada{0};
    QStringList erros[Estacoes];
    auto estacao = [&](int n) {
        auto c = conectar();
        for (int r = 0; r < Rodadas; ++r) {
            largada.arrive_and_wait();
            const QString e = trechos[n][0];
            const QString d = trechos[n][1];
            const QString erro = erroDe([&] {
                if (n == Estacoes - 1) {
                    marcacao(*c, 3, e, d, "Z32").Marcar();
                    return;
                }
                // Station 0 reserves, the others sell; all read the departure before the check.
                KyRetryOnDeadlock(*c, [&] {
                    KyScalar(*c, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50"));
                    verificacao(*c, 3, e, d).Verificar();
                    // The id comes from round and station: station 2 in round 3 writes 33.
                    // Stations 0 to 6 add 1 to 7, so ids of different rounds never meet.
                    KyExecSQL(*c, bilhete(rodada.load() * 10 + n + 1, 3, e.toLatin1().constData(),
                                          d.toLatin1().constData(), n == 0 ? "RESERVA" : "BPR"));
                });
            });
            // Losing is expected, and a loser's message begins with the seat, whatever occupied
            // it. Other text, such as a deadlock that got through, is kept for the end, each
            // station writing to its own list.
            if (erro.isEmpty())
                ++vencedores;
            else if (!erro.startsWith(QStringLiteral("Poltrona 3 ")))
                erros[n] << erro;
            // Reached after a win, a refusal or an error alike, because erroDe has already caught
            // what was raised. A station that skipped it would leave the other eight parties
            // waiting for good.
            chegada.arrive_and_wait();
        }
    };
    std::vector<std::thread> estacoes;
    for (int n = 0; n < Estacoes; ++n)
        estacoes.emplace_back(estacao, n);
    for (int r = 0; r < Rodadas; ++r) {
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50"), QStringLiteral("DELETE FROM RoDaz.MVDQA90")});
        rodada = r;
        vencedores = 0;
        largada.arrive_and_wait();
        chegada.arrive_and_wait();
        // EXPECT rather than ASSERT, since a failed ASSERT would return from the test with the
        // stations still at the barrier, and destroying a joinable std::thread ends the process.
        EXPECT_EQ(vencedores.load(), 1) << "round " << r;
        // Checks the tables as well as the answers: the winner must have written its row and the
        // losers none. Tickets are matched on the seat as two-digit text, holds on the number.
        EXPECT_EQ(numero(QStringLiteral("SELECT (SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Poltrona = '03')"
                                        " + (SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE Poltrona = 3)")),
                  1)
            << "round " << r;
    }
    for (std::thread& t : estacoes)
        t.join();
    for (const QStringList& e : erros)
        EXPECT_TRUE(e.isEmpty()) << e.join('/').toStdString();
}

// The operator's routine called bare, each statement committing by itself, still grants one hold:
// its check and its insert share the departure's lock.
TEST_F(SemaforoTest, TheHoldRoutineCalledBareFromEightConnectionsGrantsOneHold)
{
    constexpr int Rodadas = 40;
    constexpr int Estacoes = 8;
    std::barrier largada(Estacoes + 1);
    std::barrier chegada(Estacoes + 1);
    std::atomic<int> semaforos{0};
    QStringList erros[Estacoes];
    auto estacao = [&](int n) {
        auto c = conectar();
        for (int r = 0; r < Rodadas; ++r) {
            largada.arrive_and_wait();
            const QString erro = erroDe([&] {
                // Makes sure the call really is bare. A failure returns only from this lambda, so
                // the station still goes on to the second barrier.
                ASSERT_FALSE(c->InTransaction());
                // Even stations ask as Z32 from 0005, odd ones as Z31 from 0001, and every third
                // goes on to 0002; all share the part from 0005 to 0004. Stations 1, 5 and 7 send
                // identical requests, and even among those only one may be granted.
                KyExecSQL(*c,
                          QStringLiteral("CALL Proc_MarcarPoltrona('0002', :Agente, '00010', '2031-03-10', '08:30',"
                                         " 'Ida', '0001', '0002', :Embarque, :Desembarque, 0, 3, 0, NULL,"
                                         " '2031-03-10', '08:30', NULL, NULL)"),
                          {{"Agente", n % 2 ? QStringLiteral("Z31") : QStringLiteral("Z32")},
                           {"Embarque", n % 2 ? QStringLiteral("0001") : QStringLiteral("0005")},
                           {"Desembarque", n % 3 ? QStringLiteral("0004") : QStringLiteral("0002")}});
                // The routine leaves its answer to be read on the same connection. A refusal shows
                // as a NULL id and not as an error, which is why the lists of errors must stay
                // empty although seven stations lose each round.
                if (!KyScalar(*c, QStringLiteral("SELECT Semaforo_Id FROM Proc_MarcarPoltrona")).isNull())
                    ++semaforos;
            });
            if (!erro.isEmpty())
                erros[n] << erro;
            chegada.arrive_and_wait();
        }
    };
    std::vector<std::thread> estacoes;
    for (int n = 0; n < Estacoes; ++n)
        estacoes.emplace_back(estacao, n);
    for (int r = 0; r < Rodadas; ++r) {
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90")});
        semaforos = 0;
        largada.arrive_and_wait();
        chegada.arrive_and_wait();
        // The first count is of stations told they have the seat, the second of rows written. Both
        // are needed: two stations could be told yes over a single row, or a refused one could
        // leave a row behind.
        EXPECT_EQ(semaforos.load(), 1) << "round " << r;
        EXPECT_EQ(holds(), 1) << "round " << r;
    }
    for (std::thread& t : estacoes)
        t.join();
    for (const QStringList& e : erros)
        EXPECT_TRUE(e.isEmpty()) << e.join('/').toStdString();

    // Inside a caller's transaction the routine leaves the transaction to the caller.
    dm.Connection.StartTransaction();
    // Seat 5 is asked for because the last round's hold on seat 3 is still in the table. If the
    // routine committed, the row would outlast the rollback and the final count would be 1.
    KyExecSQL(dm.Connection, QStringLiteral("CALL Proc_MarcarPoltrona('0002', 'Z31', '00010', '2031-03-10', '08:30',"
                                            " 'Ida', '0001', '0002', '0001', '0002', 0, 5, 0, NULL, '2031-03-10',"
                                            " '08:30', NULL, NULL)"));
    EXPECT_TRUE(dm.Connection.InTransaction());
    dm.Connection.Rollback();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE Poltrona = 5")), 0);
}

// The server committed the hold and only the COMMIT's answer was lost: the hold, read back on a new
// connection, is the seller's, and taking the seat again is not refused by the seller's own hold.
// A release whose answer was lost is done all the same.
TEST_F(SemaforoTest, AHoldOrAReleaseWhoseCommitsAnswerWasLostStands)
{
    // Declared before the connection that runs through it, so it is destroyed after that
    // connection.
    KyMysqlTestProxy proxy;
    SqlConnection c;
    c.setParams(proxy.params());
    c.Connect();
    TKyMarcacaoPoltrona m = marcacao(c, 3, QStringLiteral("0001"), QStringLiteral("0004"));
    proxy.PerderRespostaDoProximoCommit();
    EXPECT_EQ(erroDe([&] { m.Marcar(); }), QString());
    // Shows that an answer really was lost; without it the test would also pass if the proxy had
    // let everything through.
    EXPECT_EQ(proxy.CommitsPerdidos(), 1);
    EXPECT_GT(m.Semaforo_Id(), 0);
    // The id given to the caller must be that of the row the server kept, since the sale names the
    // hold by it later.
    EXPECT_EQ(numero(QStringLiteral("SELECT Id FROM RoDaz.MVDQA90")), m.Semaforo_Id());
    // The ticket writer names the hold and passes its check.
    EXPECT_EQ(
        erroDe([&] { verificacao(c, 3, QStringLiteral("0001"), QStringLiteral("0004"), m.Semaforo_Id()).Verificar(); }),
        QString());

    proxy.PerderRespostaDoProximoCommit();
    EXPECT_EQ(erroDe([&] { m.Desmarcar(); }), QString());
    // The counter runs on from the first loss, so 2 means the release lost its answer too.
    EXPECT_EQ(proxy.CommitsPerdidos(), 2);
    EXPECT_EQ(holds(), 0);
}

// The routines' overlap rule is the engine's, pair by pair, also for stops the trip does not make.
TEST_F(SemaforoTest, TheRoutinesAndTheEngineAgreeOnEveryPairOfStops)
{
    // 9999 is no stop of the route. It is used only as an end of the stretch being sold, while the
    // query pairs the four stops and 0003 as ends of the stretch already taken.
    const QStringList codigos = Paradas + QStringList{QStringLiteral("9999")};
    TKyVizoLugarRoDaz v;
    v.Connection = &dm.Connection;
    // Runs once with a trip and once with 0 for it, where only the schedule and the date are left
    // to give the stops.
    for (int viagem : {Viagem, 0}) {
        for (const QString& e : codigos)
            for (const QString& d : codigos) {
                // One object serves every pair, so all its inputs are set again before each
                // Executar; Sobrepoe then answers from that run for each row of the query.
                v.setHorario_Id(Horario);
                v.setViagem_Id(viagem);
                v.DataSaida = TDateTime::fromDate(2031, 3, 10);
                v.Embarque = e;
                v.Desembarque = d;
                v.Executar();
                auto q =
                    KyOpenQuery(dm.Connection, QStringLiteral(R"(
                    SELECT Marcacao.Embarque, Marcacao.Desembarque,
                           Func_TrechoSobrepostoPartida(:Viagem_Id, :Horario_Id, '2031-03-10', :Embarque, :Desembarque,
                                                        Marcacao.Embarque, Marcacao.Desembarque)
                      FROM (SELECT A.Codigo AS Embarque, B.Codigo AS Desembarque
                              FROM Seccionamento AS A CROSS JOIN Seccionamento AS B
                             WHERE A.Codigo IN ('0001', '0005', '0004', '0002', '0003')
                               AND B.Codigo IN ('0001', '0005', '0004', '0002', '0003')) AS Marcacao)"),
                                {{"Viagem_Id", viagem}, {"Horario_Id", Horario}, {"Embarque", e}, {"Desembarque", d}});
                // Rows include pairs in reverse order and with both ends equal, so the two sides
                // must agree on stretches that cannot be sold as well. Only 1 from the routine
                // counts as an overlap.
                for (; !q->Eof(); q->Next())
                    EXPECT_EQ(q->FieldAt(2).AsInteger() == 1,
                              v.Sobrepoe(q->FieldAt(0).AsString(), q->FieldAt(1).AsString()))
                        << viagem << " " << e.toStdString() << "-" << d.toStdString() << " x "
                        << q->FieldAt(0).AsString().toStdString() << "-" << q->FieldAt(1).AsString().toStdString();
            }
    }
}

} // namespace
