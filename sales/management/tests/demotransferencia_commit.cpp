// The transfer write over the demo operator's network: tomorrow's 07:00 departure of line 00100, the
// two consecutive tickets from Curitiba to Joinville moved to seats 40 and 41 held by the clerk, the
// reservation of seat 40 substituted, the child's linked ticket following on seat 40, the holds
// deleted and the history texts written; a later ticket of the batch failing (its seat taken, its
// fare under the minimum) or Cancel leaving every row, hold and history as they were; the minimum
// fare's cases; two workstations racing for one ticket or one seat while a question is open; and
// seats below 10 kept with two digits, so that no other workstation sells them again.

#include "DataModule.h"
#include "Formats.h"
#include "KyDmTeste.h"
#include "KyMarcacaoPoltronaTS.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "TransferenciaPassagem.h"
#include "uRegistros.h"
#include "uMotoresVendaTS.h"

#include <QRegularExpression>

namespace {

using kyforms::Erro;
using transferenciaPassagem::TTransferencia;
using transferenciaPassagem::TTransferenciaPassagem;

// Calls the transfer object directly, without the wizard, and reads the result from the tables of
// tickets, holds and histories. A test places holds with Segurar, passes their ids with the
// tickets and new seats to Transferencia, runs Transferir and compares the error text and the
// stored rows. The callbacks Agora, Perguntar and Cancelado replace the clock, the question box
// and the Cancel button, so time limits and races can be tested without waiting. Tests that loop
// over cases reuse the same tickets, and so undo each case's changes by SQL before the next one.
class DemoTransferenciaTeste : public kyforms::DemoComTelas {
protected:
    static void SetUpTestSuite()
    {
        DemoComTelas::SetUpTestSuite();
        RegistrarServicosMotoresVenda();
    }
    void SetUp() override
    {
        DemoComTelas::SetUp();
        TKySession& s = GetSession();
        // These four values come back in the expected history text, as the agency and the user of
        // the operation.
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0011"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("RODOVIÁRIA DE CURITIBA"));
        s.SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("000003"));
        s.SetAsString(QStringLiteral("Funcionario_NomeUsual"), QStringLiteral("CARLA"));
        // Tomorrow is worked out by the database, so it does not depend on the clock or time zone
        // of the machine running the test.
        amanha = KyScalar(DM->Connection, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)")).toDateTime();
    }
    void TearDown() override
    {
        // Covers both agents used here, the clerk and the other workstation's 000002, since a hold
        // left by either could block a seat for the next test.
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Agente IN ('000003', '000002')"));
        DemoComTelas::TearDown();
    }

    // A hold of the seat from Curitiba to Joinville by the agent.
    int Segurar(int Poltrona, const char* Agente = "000003")
    {
        TKyMarcacaoPoltrona m;
        m.Connection = &DM->Connection;
        m.Agencia = QStringLiteral("0011");
        m.Agente = QString::fromLatin1(Agente);
        m.Linha = QStringLiteral("00100");
        m.DataSaida = amanha;
        m.HoraSaida = TDateTime::fromTime(7, 0);
        m.Sentido = QStringLiteral("Ida");
        m.Origem = QStringLiteral("0011");
        m.Destino = QStringLiteral("0014");
        m.Embarque = m.Origem;
        m.Desembarque = m.Destino;
        m.Poltrona = Poltrona;
        // Needed for seat 40, where ticket 900044 is a reservation. It does not open a sold seat,
        // as the last test shows.
        m.PodeSobreporReserva = true;
        m.DataViagem = amanha;
        // The trip is identified by its 07:00 departure, while 08:55 is the time of boarding in
        // Curitiba. The time limits are measured from the second.
        m.HoraViagem = TDateTime::fromTime(8, 55);
        m.Marcar();
        // The id of the hold just written, which the ticket taking this seat hands over as its
        // Semaforo_Id. When the seat is refused, Marcar throws and no id is returned.
        return m.Semaforo_Id();
    }

    // Builds a batch whose destination is the departure the tickets are already on, so by default
    // only the seat changes. Tests that need another situation alter AlterarPoltrona or Direitos
    // on the returned value.
    TTransferencia Transferencia(std::vector<transferenciaPassagem::TPassagemNova> Passagens)
    {
        TTransferencia t;
        t.Empresa = QStringLiteral("00001");
        t.Modelo = QStringLiteral("BPR");
        t.Serie = QStringLiteral("1");
        t.AlterarPoltrona = true;
        t.Partida = {.Empresa_Codigo = QStringLiteral("00001"),
                     .Linha_Codigo = QStringLiteral("00100"),
                     .Linha_Descricao = DM->Linha_Descricao(QStringLiteral("00100")),
                     .Sentido = QStringLiteral("Ida"),
                     .Categoria_Codigo = QStringLiteral("03"),
                     .DataHoraSaida = TDateTime::fromQDateTime(QDateTime(amanha.toQDate(), QTime(7, 0))),
                     .DataHoraViagem = TDateTime::fromQDateTime(QDateTime(amanha.toQDate(), QTime(8, 55))),
                     .Origem_Codigo = QStringLiteral("0011"),
                     .Destino_Codigo = QStringLiteral("0014"),
                     .Embarque_Codigo = QStringLiteral("0011"),
                     .Desembarque_Codigo = QStringLiteral("0014"),
                     .Agencia_Codigo = QStringLiteral("0011"),
                     .DataViagem = amanha,
                     .Passagem_Id = 0,
                     .PodeSobreporReserva = true};
        t.Passagens = std::move(Passagens);
        return t;
    }

    // Gives each ticket's last two digits, status, seat and number of history rows: 44:S:40:1 is
    // ticket 900044 with status S on seat 40 and one history row. With the count included, a
    // history left behind by a failed transfer would show up here too.
    static QString Estado()
    {
        return kyforms::Lista(QStringLiteral(
            "SELECT CONCAT(RIGHT(Bilhete, 2), ':', SitBilh, ':', IFNULL(Poltrona, '-'), ':',"
            " (SELECT COUNT(*) FROM RoDaz.MZVDA63 H WHERE H.cCodigo = P.Codigo AND H.cMod = P.Modelo"
            "   AND H.cSerie = P.Serie AND H.cBilhet = P.Bilhete))"
            " FROM RoDaz.MVDQA50 P WHERE Codigo = '00001' AND Bilhete BETWEEN '0000900041' AND '0000900044'"
            " ORDER BY Bilhete"));
    }
    static int Id(const char* Bilhete)
    {
        return kyforms::Contar(QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Bilhete = :B"),
                               {{"B", QLatin1String(Bilhete)}});
    }
    // Gives 1 while the hold exists and 0 once it is deleted, so the sum for two holds tells
    // whether both are still there.
    static int Segurando(int Semaforo_Id)
    {
        return kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE Id = :Id"),
                               {{"Id", Semaforo_Id}});
    }

    TDateTime amanha;
};

TEST_F(DemoTransferenciaTeste, FalhaNumBilheteDoLoteNadaMudaEOLoteDepoisPassa)
{
    const QString antes = QStringLiteral("41:N:27:0|42:N:28:0|43:N:27:0|44:N:40:0");
    ASSERT_EQ(Estado(), antes);
    // h31 is the hold of seat 40 and h32 the hold of seat 41; the batch pairs them with 900041 and
    // 900042 in that order.
    const int h31 = Segurar(40);
    const int h32 = Segurar(41);
    ASSERT_GT(h31, 0);
    ASSERT_GT(h32, 0);
    // Builds the same batch afresh for each of the three attempts below.
    const auto lote = [&] {
        return Transferencia({{.Id = Id("0000900041"), .Bilhete = 900041, .Poltrona = 40, .Semaforo_Id = h31},
                              {.Id = Id("0000900042"), .Bilhete = 900042, .Poltrona = 41, .Semaforo_Id = h32}});
    };

    // The second ticket's fare is now below the departure's minimum.
    KyExecSQL(DM->Connection, QStringLiteral("UPDATE RoDaz.MVDQA50 SET Tarifa = 1 WHERE Bilhete = '0000900042'"));
    TTransferenciaPassagem t;
    EXPECT_EQ(Erro([&] { t.Transferir(lote()); }),
              QStringLiteral("A tarifa da passagem 900042 está menor que o mínimo permitido para este horário."));
    // Nothing was wrong with the first ticket, yet it has not moved either: a batch goes through
    // whole or not at all, and its holds remain for another attempt.
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Segurando(h31) + Segurando(h32), 2);
    // A fare of 150 is well over the minimum, so the attempts that follow cannot fail for this
    // reason again.
    KyExecSQL(DM->Connection, QStringLiteral("UPDATE RoDaz.MVDQA50 SET Tarifa = 150 WHERE Bilhete = '0000900042'"));

    // Cancel of the wait window after the first ticket.
    t.Cancelado = [] { return true; };
    // Erro gives "(abort)" for a transfer that stops silently, without a message for the user.
    EXPECT_EQ(Erro([&] { t.Transferir(lote()); }), QStringLiteral("(abort)"));
    EXPECT_EQ(Estado(), antes);
    // The same object is used once more, and with the callback still set the third attempt would
    // be cancelled as well.
    t.Cancelado = nullptr;

    t.Transferir(lote());
    // The reservation of seat 40 gave way; the child follows on seat 40 with no history.
    EXPECT_EQ(Estado(), QStringLiteral("41:N:40:1|42:N:41:1|43:N:40:0|44:S:40:1"));
    EXPECT_EQ(Segurando(h31) + Segurando(h32), 0);
    const QString texto = kyforms::Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cCodigo = '00001'"
                                                        " AND cBilhet = '0000900041'"));
    // The date fills both places of %2 and the line's name both places of %1, because the trip is
    // the same before and after; only the seat goes from 27 to 40. The old departure is printed
    // with seconds and the new one without.
    const QString dia = FormatDateTime(QStringLiteral("dd/mm/yyyy"), amanha);
    // The time of writing differs on each run, so it is replaced by a fixed word. The pattern
    // stops at the carriage return and leaves the following lines alone. A copy is edited because
    // replace works in place and texto is const.
    EXPECT_EQ(QString(texto).replace(QRegularExpression(QStringLiteral("Data e hora\\.\\.: [^\\r]*")),
                                     QStringLiteral("Data e hora..: <agora>")),
              QStringLiteral("Operação.....: Transferência (Tramela ZoriDiruvi)\r\nSeccionamento: 0011 - RODOVIÁRIA DE "
                             "CURITIBA\r\nUsuário......: 000003 - CARLA\r\nData e hora..: <agora>\r\n  DE\r\n"
                             "Linha........: 00100 - %1\r\nSentido......: Ida     Poltrona.....: 27\r\n"
                             "Saída em.....: %2 às 07:00:00\r\nEmbarque.....: 0011\r\nDesembarque..: 0014\r\n  PARA\r\n"
                             "Linha........: 00100 - %1\r\nSentido......: Ida     Poltrona.....: 40\r\n"
                             "Saída em.....: %2 às 07:00\r\nEmbarque.....: 0011\r\nDesembarque..: 0014")
                  .arg(DM->Linha_Descricao(QStringLiteral("00100")), dia));
    // Skips the first four lines of the reservation's history and compares the rest, which names
    // the ticket that took its seat, 900041.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cCodigo = '00001'"
                                            " AND cBilhet = '0000900044'"))
                  .section(QStringLiteral("\r\n"), 4),
              QStringLiteral("Empresa......: 00001\r\nModelo.......: BPR\r\nSérie........: 1\r\nBilhete......: "
                             "0000900041"));
}

TEST_F(DemoTransferenciaTeste, PoltronaTomadaEntreAMarcacaoEAGravacao)
{
    const int h29 = Segurar(42);
    // Another agent holds seat 43 meanwhile: the batch's second seat is refused and nothing moves.
    const int outro = Segurar(43, "000002");
    ASSERT_GT(outro, 0);
    const QString antes = Estado();
    TTransferenciaPassagem t;
    const std::optional<QString> erro = Erro([&] {
        // The first ticket brings a valid hold of seat 42. The second has none, as Semaforo_Id is
        // 0, and its seat 43 is held by agent 000002.
        t.Transferir(Transferencia({{.Id = 0, .Bilhete = 900041, .Poltrona = 42, .Semaforo_Id = h29},
                                    {.Id = 0, .Bilhete = 900042, .Poltrona = 43, .Semaforo_Id = 0}}));
    });
    // The value is dereferenced on the next line, so the test has to stop here if there was no
    // error.
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->contains(QStringLiteral("43"))) << erro->toStdString();
    EXPECT_EQ(Estado(), antes);
    // The clerk's own hold outlives the refused batch, so she can try again with the seat still
    // hers.
    EXPECT_EQ(Segurando(h29), 1);
}

TEST_F(DemoTransferenciaTeste, EmbarqueConfiguradoEAtrasoAntesDaTransacao)
{
    const QString configurado =
        QStringLiteral("Não é permitido transferir uma passagem que tenha configurado o embarque.");
    const QString atraso = QStringLiteral(
        "A passagem 900042 não pode ser transferida porque o usuário não tem permissão para desmarcar passagem com "
        "atraso.");
    // The limit falls between 61 and 59 minutes before boarding. Inside it a change of seat alone
    // passes, while other transfers are refused, or put to the user who has the right
    // LimiteTempoExcedido. After boarding time even a change of seat needs the right ComAtraso.
    const struct {
        // Counted back from the 08:55 boarding: 61 sets the clock to 07:54, 59 to 07:56, and -1 to
        // 08:56, one minute late.
        int minutosAntes;
        bool alterarPoltrona;
        transferenciaPassagem::TDireitosTransferencia direitos;
        std::optional<QString> erro;
        int perguntas;
    } casos[] = {
        {61, false, {}, std::nullopt, 0},
        {59, true, {}, std::nullopt, 0},
        {59, false, {}, configurado + QStringLiteral("\r\r*** Use a remarcação de passagem no Tramela PDV."), 0},
        {59, false, {.LimiteTempoExcedido = true}, QStringLiteral("(abort)"), 1},
        {-1, true, {}, atraso, 0},
        {-1, true, {.ComAtraso = true}, std::nullopt, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.minutosAntes);
        // Held again for each case, because the end of the loop deletes the clerk's holds.
        const int h = Segurar(44);
        TTransferenciaPassagem t;
        const TDateTime embarque = TDateTime::fromQDateTime(QDateTime(amanha.toQDate(), QTime(8, 55)));
        t.Agora = [&](const QString&) {
            // The sign is turned around, so a positive count goes back from boarding and -1 adds
            // sixty seconds to it.
            return TDateTime::fromQDateTime(embarque.toQDateTime().addSecs(-qint64(c.minutosAntes) * 60));
        };
        int perguntas = 0;
        // No at the question: the transfer ends silently before the transaction.
        t.Perguntar = [&](const QString& texto) {
            ++perguntas;
            EXPECT_TRUE(
                texto.startsWith(configurado + QStringLiteral("\r*** Use a remarcação de passagem no QBX Novo.")));
            return false;
        };
        TTransferencia lote = Transferencia({{.Id = 0, .Bilhete = 900042, .Poltrona = 44, .Semaforo_Id = h}});
        lote.AlterarPoltrona = c.alterarPoltrona;
        lote.Direitos = c.direitos;
        EXPECT_EQ(Erro([&] { t.Transferir(lote); }), c.erro);
        // The number of questions is checked apart from the error, so a case meant to be refused
        // outright cannot pass after asking the user first.
        EXPECT_EQ(perguntas, c.perguntas);
        // Put back what a transfer that went through changed.
        KyExecSQL(DM->Connection,
                  QStringLiteral("UPDATE RoDaz.MVDQA50 SET Poltrona = 28 WHERE Bilhete = '0000900042'"));
        // A refused transfer keeps its hold, which would still be there when the next case marks
        // seat 44.
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Agente = '000003'"));
    }
}

TEST_F(DemoTransferenciaTeste, TarifaMinimaDaPartida)
{
    // The departure's fare from Curitiba to Joinville in category 03 is 42.40, with no discount.
    const QString minimo =
        QStringLiteral("A tarifa da passagem 900042 está menor que o mínimo permitido para este horário.");
    // The cases sit one cent on either side of each edge: 42.39 is refused and 42.40 passes. For
    // type 11 the edge is half of that, 21.20, so 21.19 is refused.
    const struct {
        // Fares are kept as text and reach the SQL as written, so no binary rounding can blur a
        // difference of one cent.
        const char *tipo, *tarifa;
        bool direito;
        std::optional<QString> erro;
    } casos[] = {
        {"01", "42.39", false, minimo},       {"01", "42.40", false, std::nullopt},
        {"01", "30", true, std::nullopt},                                       // the right skips it
        {"11", "21.20", false, std::nullopt},                                   // a paid elderly ticket pays half
        {"11", "21.19", false, minimo},       {"06", "1", false, std::nullopt}, // a type that never pays it
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.tarifa);
        KyExecSQL(DM->Connection,
                  QStringLiteral("UPDATE RoDaz.MVDQA50 SET TipoBilh = :T, Tarifa = :V WHERE Bilhete = '0000900042'"),
                  {{"T", QLatin1String(c.tipo)}, {"V", QLatin1String(c.tarifa)}});
        const int h = Segurar(44);
        TTransferencia lote = Transferencia({{.Id = 0, .Bilhete = 900042, .Poltrona = 44, .Semaforo_Id = h}});
        // Only the case with a fare of 30 turns this right on, and there a fare under 42.40 goes
        // through.
        lote.Direitos.TarifaMaior = c.direito;
        TTransferenciaPassagem t;
        EXPECT_EQ(Erro([&] { t.Transferir(lote); }), c.erro);
        // The stored seat has to agree with the error: a refused ticket is still on 28, and one
        // that passed is on 44.
        EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT Poltrona FROM RoDaz.MVDQA50 WHERE Bilhete = '0000900042'")),
                  c.erro ? QStringLiteral("28") : QStringLiteral("44"));
        KyExecSQL(DM->Connection,
                  QStringLiteral("UPDATE RoDaz.MVDQA50 SET Poltrona = 28 WHERE Bilhete = '0000900042'"));
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Agente = '000003'"));
    }
    // The loop puts back only the seat. Its last case leaves type 06 and a fare of 1 on the
    // ticket, so both are restored here for whatever uses it next.
    KyExecSQL(DM->Connection,
              QStringLiteral("UPDATE RoDaz.MVDQA50 SET TipoBilh = '01', Tarifa = 150 WHERE Bilhete = '0000900042'"));
}

TEST_F(DemoTransferenciaTeste, DuasEstacoesNaMesmaPassagemOuNaMesmaPoltrona)
{
    // Half an hour before boarding the clerk is asked whether to go on without the rebooking fee;
    // while her box is open another workstation moves the same ticket, or takes the same seat.
    const TDateTime agora = TDateTime::fromQDateTime(QDateTime(amanha.toQDate(), QTime(8, 25)));
    const struct {
        const char* nome;
        int bilhete, poltrona; // what the other workstation moves
        QString erro;
    } casos[] = {
        {"the same ticket to seat 43", 900041, 43,
         QStringLiteral("A passagem foi alterada por outra operação enquanto a transferência era confirmada.\rConfira "
                        "os dados e transfira-a novamente.")},
        {"another ticket to the same seat", 900042, 44, QStringLiteral("44")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int h44 = Segurar(44);
        // In the second case both transfers go for seat 44 with the one hold h44; in the first the
        // other workstation gets its own hold of seat 43.
        const int outra = c.poltrona == 44 ? h44 : Segurar(c.poltrona);
        TTransferencia minha = Transferencia({{.Id = 0, .Bilhete = 900041, .Poltrona = 44, .Semaforo_Id = h44}});
        // Both settings are needed for the question to come up at 08:25, thirty minutes before
        // boarding: a change of seat alone is not asked about, and without the right the transfer
        // is refused with no question.
        minha.AlterarPoltrona = false;
        minha.Direitos.LimiteTempoExcedido = true;
        TTransferenciaPassagem t;
        t.Agora = [agora](const QString&) { return agora; };
        // Set only inside the question's callback, so the test also fails if the question is never
        // asked.
        bool semEspera = false;
        std::optional<QString> daOutra;
        QString durante;
        t.Perguntar = [&](const QString&) {
            // Nothing of this transfer is locked: another connection takes both tickets' rows at once.
            SqlConnection outraEstacao;
            // A connection of its own is needed, since a transaction is not blocked by locks that
            // it holds itself.
            outraEstacao.setParams(KyTestDb::instance().tcpParams());
            outraEstacao.Connect();
            {
                // The inner block ends this transaction before the other workstation's transfer
                // starts, which needs the same rows.
                SqlTransaction tx(outraEstacao);
                // With a wait of one second, a lock left by the clerk's transfer shows up quickly
                // as an error and does not stall the test.
                KyExecSQL(outraEstacao, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
                KyOpenQuery(outraEstacao, QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Codigo = '00001'"
                                                         " AND Bilhete IN ('0000900041', '0000900042') FOR UPDATE"));
                // Reached only if both rows could be locked; a timeout would throw before it.
                semEspera = true;
            }
            // The other workstation's transfer goes through first.
            TTransferencia dela =
                Transferencia({{.Id = 0, .Bilhete = c.bilhete, .Poltrona = c.poltrona, .Semaforo_Id = outra}});
            // A second transfer object plays the other workstation, running from start to end
            // inside the first one's callback. It changes only the seat, so it goes through
            // without a question of its own.
            TTransferenciaPassagem e;
            daOutra = Erro([&] { e.Transferir(dela); });
            // Taken after the other transfer, which does change rows. Comparing with this state
            // later singles out what the clerk's own transfer wrote, histories included.
            durante = Estado();
            // The clerk answers Yes, and her transfer goes on although the tickets are no longer
            // as they were when it began.
            return true;
        };
        std::optional<QString> erro = Erro([&] { t.Transferir(minha); });
        EXPECT_TRUE(semEspera);
        EXPECT_EQ(daOutra, std::nullopt);
        // Going on without an error would mean a ticket moved twice or a seat given to two
        // tickets, so a missing error ends the test at once.
        ASSERT_TRUE(erro.has_value());
        EXPECT_TRUE(erro->contains(c.erro)) << erro->toStdString();
        // Nothing of the clerk's transfer was written.
        EXPECT_EQ(Estado(), durante);
        // Put back what the other workstation changed.
        KyExecSQL(DM->Connection,
                  QStringLiteral("UPDATE RoDaz.MVDQA50 SET Poltrona = IF(Bilhete = '0000900042', 28, 27)"
                                 " WHERE Codigo = '00001' AND Bilhete IN ('0000900041', '0000900042',"
                                 " '0000900043')"));
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Agente = '000003'"));
    }
}

TEST_F(DemoTransferenciaTeste, PoltronasAbaixoDeDezNaoSeVendemDeNovo)
{
    // Seats with one digit are the point of this test: the rows must hold 03 and 07, while the
    // code that asks for them uses the numbers 3 and 7.
    const int h3 = Segurar(3);
    const int h7 = Segurar(7);
    ASSERT_GT(h3, 0);
    ASSERT_GT(h7, 0);
    TTransferenciaPassagem t;
    t.Transferir(Transferencia({{.Id = Id("0000900041"), .Bilhete = 900041, .Poltrona = 3, .Semaforo_Id = h3},
                                {.Id = Id("0000900042"), .Bilhete = 900042, .Poltrona = 7, .Semaforo_Id = h7}}));
    // Stored as every sale stores a seat; the child's ticket of 900041 follows on the same seat.
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT(RIGHT(Bilhete, 2), ':', Poltrona) FROM RoDaz.MVDQA50"
                                            " WHERE Codigo = '00001' AND Bilhete BETWEEN '0000900041' AND"
                                            " '0000900043' ORDER BY Bilhete")),
              QStringLiteral("41:03|42:07|43:03"));

    // Another workstation can neither hold the seats nor have them pass the sale's check.
    for (const int poltrona : {3, 7}) {
        SCOPED_TRACE(poltrona);
        // The hold and the sale's check have to refuse with this same text, so one expected
        // message serves both.
        const QString vendida = QStringLiteral("Poltrona %1 já vendida neste trecho.").arg(poltrona);
        // The request carries the number 3 and the row holds the text 03; the refusal shows that
        // the two are recognised as the same seat.
        EXPECT_EQ(Erro([&] { Segurar(poltrona, "000002"); }), vendida);
        // This asks the sale's check about the seat directly, without placing a hold, for the same
        // departure and the same stretch from 0011 to 0014.
        TVerificaPoltrona v;
        v.Agencia = QStringLiteral("0011");
        v.Agente = QStringLiteral("000002");
        v.Linha = QStringLiteral("00100");
        v.DataHoraSaida = TDateTime::fromQDateTime(QDateTime(amanha.toQDate(), QTime(7, 0)));
        v.Sentido = QStringLiteral("Ida");
        v.Embarque = QStringLiteral("0011");
        v.Desembarque = QStringLiteral("0014");
        v.Poltrona = poltrona;
        // The right to take a reserved seat is given on purpose: it must not help with a seat that
        // is already sold.
        v.PodeSobreporReserva = true;
        EXPECT_EQ(Erro([&] { DM->VerificarPoltrona(v); }), vendida);
    }
    // The child's 900043 is restored too, since it moved along with 900041. The IF gives seat 28
    // to 900042 and 27 to the other two.
    KyExecSQL(DM->Connection,
              QStringLiteral("UPDATE RoDaz.MVDQA50 SET Poltrona = IF(Bilhete = '0000900042', '28', '27')"
                             " WHERE Codigo = '00001' AND Bilhete IN ('0000900041', '0000900042', '0000900043')"));
}

} // namespace
