// The voucher model on the private server: the derived values and states over a table of vouchers,
// the line values, the change guard and its right, the number of each kind under concurrent
// confirmations, the validity and its push, and the deletion of a pending voucher with its rows.

#include "alp_apoio.h"

#include "SqlTransaction.h"

#include <atomic>
#include <functional>
#include <thread>

namespace alpTeste {
namespace alpModeloTestes {

using namespace alpModelo;

// A zero date gives a null string, which compares equal to the empty text the cases use for no
// date. The time of day is dropped, so comparisons made through it are by day.
QString data(TDateTime d)
{
    return d.isZero() ? QString() : d.toQDate().toString(Qt::ISODate);
}

// Checks each voucher twice: through LerAlp as soon as it is built, then through the SQL
// expressions in one SELECT over the whole table. The second pass pairs rows with cases by
// position, so it needs an empty Alp table at the start, one voucher per case and ids that grow in
// the order of the cases.
TEST_F(AlpTest, DerivedValuesAndStatesOfEachKindOfVoucher)
{
    // montar inserts the voucher with its rows and returns its id; the other members are what must
    // be read back. An empty devolucao or checkin means there is none, and checkin is compared in
    // the SQL pass alone.
    struct Caso {
        const char* nome;
        std::function<int()> montar;
        const char* totalPassagens;
        const char* total;
        int itinerarios;
        TSituacao situacao;
        bool contraPartida;
        bool contestada;
        bool noCaixa;
        bool estornoSite;
        const char* devolucao;
        const char* checkin;
    };
    // The lambdas run later, in the loop below, so building this table inserts nothing.
    const Caso casos[] = {
        {"no lines, cash only",
         [&] {
             // Cash 100 plus expense 5.5 less discount 0.5 makes 105, while the sum of the lines
             // stays 0.
             return alp({{"ValorDinheiro", "100"}, {"ValorDespesa", "5.5"}, {"ValorDesconto", "0.5"}});
         },
         "0", "105", 0, TSituacao::Pendente, false, false, false, false, "", ""},
        {"two lines, the fare parts with four decimals and no rounding",
         [&] {
             // The voucher's own discount comes off after the lines are summed: 111.7468 - 1.7468
             // = 110. Rounding the sum to cents first would give 110.0032.
             const int a = alp({{"Tipo", "'Agência'"}, {"ValorDesconto", "1.7468"}});
             // Fare parts, extras and discounts are all per ticket: 2 x (50.1234 + 1 + 2 + 0.75 -
             // 3) = 101.7468. The second line adds 10, which makes 111.7468.
             const int l =
                 linha(a, {{"Quantidade", "2"}, {"Tarifa", "50.1234"}, {"Seguro", "1"}, {"TaxaEmbarque", "2"}});
             adicional(l, "0.50");
             adicional(l, "0.25");
             desconto(l, "Recurso", "3");
             linha(a, {{"Tarifa", "10"}});
             return a;
         },
         "111.7468", "110", 2, TSituacao::Pendente, false, false, false, false, "", ""},
        {"elderly, a line with two discount rows: every row counts, the sum rounded half away from zero",
         [&] {
             const int a = alp({{"Idoso", "1"}});
             // Rounding comes after multiplying by the quantity: 3 x (40.005 - 1 - 2) = 111.015,
             // which becomes 111.02. Rounding the ticket first would give 3 x 37.01 = 111.03.
             const int l = linha(a, {{"Quantidade", "3"}, {"Tarifa", "40.005"}});
             desconto(l, "Recurso", "1");
             desconto(l, "Limite", "2");
             return a;
         },
         "111.02", "111.02", 1, TSituacao::Pendente, false, false, false, false, "", ""},
        {"refunded",
         [&] {
             // The voucher stays marked as confirmed, so this case also shows that a refund row
             // outranks Confirmada when the state is derived. The total is still the 20 in cash.
             const int a = alp({{"Confirmada", "1"}, {"Numero", "4"}, {"ValorDinheiro", "20"}});
             inserir(
                 QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (%1, '2026-11-30')").arg(a));
             return a;
         },
         "0", "20", 0, TSituacao::Devolvida, false, false, false, false, "2026-11-30", ""},
        {"counter-entered",
         [&] {
             // A counter-entry row raises its own flag but, unlike a refund, leaves the state at
             // Confirmada.
             const int a = alp({{"Confirmada", "1"}, {"ValorDinheiro", "20"}});
             inserir(QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id, DataOperacao) VALUES (%1, CURRENT_DATE)")
                         .arg(a));
             return a;
         },
         "0", "20", 0, TSituacao::Confirmada, true, false, false, false, "", ""},
        {"contested, in a cash closing, with a web credit and check-ins",
         [&] {
             // DataCaixa is what puts the voucher in a cash closing, and Contestada does not
             // change the state either.
             const int a = alp({{"Confirmada", "1"}, {"Contestada", "1"}, {"DataCaixa", "'2026-12-01'"}});
             const int l = linha(a, {{"Tarifa", "30"}});
             // The credit hangs on the line, not on the voucher, and is not taken off the total,
             // which stays 30.
             inserir(QStringLiteral("INSERT INTO PessoaCredito (AlpPassagem_Id, Valor) VALUES (%1, 30)").arg(l));
             // Two check-ins on one line: the later one is the value expected.
             inserir(QStringLiteral("INSERT INTO AlpPassagemCheckin (AlpPassagem_Id, DataHoraCheckIn) VALUES"
                                    " (%1, '2026-12-02 10:15:00'), (%1, '2026-12-03 07:00:00')")
                         .arg(l));
             return a;
         },
         "30", "30", 1, TSituacao::Confirmada, false, true, true, true, "", "2026-12-03 07:00"},
    };
    std::vector<int> ids;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = c.montar();
        ids.push_back(id);
        const TAlp a = LerAlp(dm.Connection, id);
        // Stops the test here, since the values of a voucher that was not found would say nothing.
        ASSERT_TRUE(a.Existe);
        EXPECT_EQ(a.TotalPassagens, reais(c.totalPassagens));
        EXPECT_EQ(a.Total, reais(c.total));
        EXPECT_EQ(a.QtdItinerario, c.itinerarios);
        EXPECT_EQ(a.Situacao(), c.situacao);
        EXPECT_EQ(a.Pendente(), c.situacao == TSituacao::Pendente);
        EXPECT_EQ(a.ComContraPartida, c.contraPartida);
        EXPECT_EQ(a.Contestada, c.contestada);
        EXPECT_EQ(a.NoCaixa(), c.noCaixa);
        EXPECT_EQ(a.EstornoSite, c.estornoSite);
        EXPECT_EQ(data(a.Devolucao_DataOperacao), QString::fromLatin1(c.devolucao));
    }

    // The same expressions in any statement over the vouchers, under an alias of its own.
    const QString v = QStringLiteral("Voucher");
    // The alias differs from the table name, so an expression that named Alp itself instead of
    // using its argument would fail in this statement. The check-in is formatted to the minute,
    // and a voucher without one is expected to read as an empty string.
    const auto q = KyOpenQuery(
        dm.Connection, QStringLiteral("SELECT ") + SqlTotalPassagens(v) + QStringLiteral(" AS TP, ") + SqlTotal(v)
                           + QStringLiteral(" AS T, ") + SqlEstornoSite(v) + QStringLiteral(" AS E, DATE_FORMAT(")
                           + SqlCheckin(v) + QStringLiteral(", '%Y-%m-%d %H:%i') AS C, ") + SqlQtdItinerario(v)
                           + QStringLiteral(" AS Q FROM Alp AS Voucher ORDER BY Voucher.Id"));
    int i = 0;
    for (q->First(); !q->Eof(); q->Next(), ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(q->FieldByName("TP").AsCurrency(), reais(c.totalPassagens));
        EXPECT_EQ(q->FieldByName("T").AsCurrency(), reais(c.total));
        EXPECT_EQ(q->FieldByName("E").AsString(), c.estornoSite ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        EXPECT_EQ(q->FieldByName("C").AsString(), QString::fromLatin1(c.checkin));
        EXPECT_EQ(q->FieldByName("Q").AsInteger(), c.itinerarios);
    }
    // Without this count, a result with too few rows would pass, because the loop would just
    // compare fewer cases.
    EXPECT_EQ(i, int(std::size(casos)));
}

// Reads the line expressions as one text per line, for an agency line with extras, discounts,
// credits and issued tickets and for a bare remittance line, then issues the remaining tickets and
// reads the first line again.
TEST_F(AlpTest, LineValuesAndTheTicketsStillToIssue)
{
    const int agencia = alp({{"Tipo", "'Agência'"}});
    // With the rows added below, the line total is 4 x (50 + 1 + 2 + 0.75 - 3 - 1.10 - 0.40) = 4 x
    // 49.25 = 197.
    const int l = linha(agencia, {{"Quantidade", "4"}, {"Tarifa", "50"}, {"Seguro", "1"}, {"TaxaEmbarque", "2"}});
    adicional(l, "0.50");
    adicional(l, "0.25");
    desconto(l, "Recurso", "3");
    desconto(l, "Efetivo", "1.10", "Promocional");
    // The type text is read back for this kind of discount, so "Líquida" must come out and not the
    // "Promocional" of the row before.
    desconto(l, "Limite", "0.40", "Líquida");
    const int totalBus = inserir(QStringLiteral("INSERT INTO ALPPassagemTotalBus (ALPPassagem_Id) VALUES (%1)").arg(l));
    // Two credits are stored against the line; the expression must give one value, the id of this
    // first one.
    const int credito =
        inserir(QStringLiteral("INSERT INTO PessoaCredito (AlpPassagem_Id, Valor) VALUES (%1, 5)").arg(l));
    inserir(QStringLiteral("INSERT INTO PessoaCredito (AlpPassagem_Id, Valor) VALUES (%1, 6)").arg(l));
    // Three tickets issued against it, one of them cancelled since.
    exec({bilhete(901, 1, "0001", "0002"), bilhete(902, 2, "0001", "0002"), bilhete(903, 3, "0001", "0002"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = 903")});
    // The cancelled ticket does not count as issued, so 4 - 2 = 2 tickets are still to issue.
    for (int b : {901, 902, 903})
        inserir(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                    .arg(l)
                    .arg(b));
    // The same line on a remittance is never pending; an open line without trip or discounts.
    const int remessa = alp();
    const int r = linha(remessa, {{"Quantidade", "2"}, {"Viagem_Id", "NULL"}, {"Tarifa", "10"}});

    const QString L = QStringLiteral("L");
    // CONCAT returns NULL as soon as one argument is NULL, so each expression that can be NULL is
    // wrapped in IFNULL; otherwise a single missing value would blank the whole line. The order
    // here is the order of the parts in the expected texts.
    const QString colunas = QStringList{SqlAdicional(L),
                                        SqlDescontoRecurso(L),
                                        SqlDescontoEfetivo(L),
                                        SqlDescontoLimite(L),
                                        QStringLiteral("IFNULL(") + SqlDescontoLimiteTipo(L) + QStringLiteral(", '-')"),
                                        QStringLiteral("IFNULL(") + SqlEmpresa(L) + QStringLiteral(", '-')"),
                                        QStringLiteral("IFNULL(") + SqlTotalBus(L) + QStringLiteral(", 0)"),
                                        QStringLiteral("IFNULL(") + SqlExistePessoaCredito(L) + QStringLiteral(", 0)"),
                                        SqlTotalLinha(L),
                                        SqlQuantidadePendente(L),
                                        SqlLinhaPendente(QStringLiteral("A"), L)}
                                .join(QStringLiteral(", '|', "));
    // The voucher is joined in as A because whether a line is pending depends on the voucher as
    // well as on the line.
    const auto linhaDe = [&](int id) {
        return KyScalar(
                   dm.Connection,
                   QStringLiteral("SELECT CONCAT(") + colunas
                       + QStringLiteral(") FROM AlpPassagem AS L JOIN Alp AS A ON A.Id = L.ALP_Id WHERE L.Id = :Id"),
                   {{"Id", id}})
            .toString();
    };
    EXPECT_EQ(
        linhaDe(l),
        QStringLiteral("0.7500|3.0000|1.1000|0.4000|Líquida|Teste|%1|%2|197.0000|2|1").arg(totalBus).arg(credito));
    // The last two parts differ in meaning: 2 tickets are not issued, yet the line is not pending
    // because of the kind of its voucher.
    EXPECT_EQ(linhaDe(r), QStringLiteral("0.0000|0.0000|0.0000|0.0000|-|-|0|0|20.0000|2|0"));
    // Every ticket issued: no longer pending.
    exec({bilhete(904, 4, "0001", "0002"), bilhete(905, 5, "0001", "0002")});
    for (int b : {904, 905})
        inserir(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                    .arg(l)
                    .arg(b));
    // Five tickets less the cancelled one cover the quantity of 4, so both the remaining quantity
    // and the pending flag end at 0.
    EXPECT_TRUE(linhaDe(l).endsWith(QStringLiteral("|0|0"))) << linhaDe(l).toStdString();
}

TEST_F(AlpTest, TheChangeGuardItsRightTheRequisitionedRefusalAndTheLock)
{
    const int pendente = alp();
    const int confirmada = alp({{"Confirmada", "1"}});
    // Confirmed and refunded at once: the refusal expected further down is the one for the refund,
    // so that check has to come before the one for confirmation.
    const int devolvida = alp({{"Confirmada", "1"}});
    inserir(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (%1, CURRENT_DATE)").arg(devolvida));
    const int requisitada = alp({{"Tipo", "'Requisitada'"}});

    struct Caso {
        int id;
        bool direito;
        QString erro;
    };
    // Without the right, confirmed and refunded vouchers are refused, each with its own message;
    // with it, both pass. A requisitioned voucher passes this guard, because its refusal belongs
    // to VerificarRequisitada, which a caller has to invoke separately.
    const Caso casos[] = {
        {pendente, false, {}}, {confirmada, false, SConfirmada}, {devolvida, false, SDevolvida}, {confirmada, true, {}},
        {devolvida, true, {}}, {requisitada, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        // Set for each case, since the right would otherwise carry over from the case before.
        direito("actTelevendaFazerReserva", c.direito);
        EXPECT_EQ(erroDe([&] { VerificarAlteracao(dm.Connection, c.id); }), c.erro);
    }
    EXPECT_EQ(erroDe([&] { VerificarRequisitada(LerAlp(dm.Connection, requisitada)); }), SRequisitada);
    EXPECT_EQ(erroDe([&] { VerificarRequisitada(LerAlp(dm.Connection, pendente)); }), QString());
    // An unknown id is reported through Existe and not by an exception, so callers have to look at
    // it.
    EXPECT_FALSE(LerAlp(dm.Connection, 999999).Existe);

    // The validity day is over once the day itself has begun.
    exec({QStringLiteral("UPDATE Alp SET DataValidade = '2026-05-10' WHERE Id = %1").arg(pendente)});
    const TAlp a = LerAlp(dm.Connection, pendente);
    // The validity is compared as a point in time, midnight at the start of 10 May: that instant
    // itself is not yet expired, one minute later is, and 23:59 the day before is not.
    EXPECT_FALSE(a.Vencida(TDateTime::fromDate(2026, 5, 10)));
    EXPECT_TRUE(a.Vencida(TDateTime::fromDateTime(2026, 5, 10, 0, 1)));
    EXPECT_FALSE(a.Vencida(TDateTime::fromDateTime(2026, 5, 9, 23, 59)));

    // Read under lock, the row waits for the reader's transaction.
    auto outra = KyTestDb::instance().connect();
    // NOWAIT makes a held lock fail at once with an error; a plain FOR UPDATE would block the test
    // until the server's lock timeout.
    const QString semEspera = QStringLiteral("SELECT Id FROM Alp WHERE Id = %1 FOR UPDATE NOWAIT").arg(pendente);
    {
        // The lock lives as long as this transaction. The block ends it, which is why the same
        // statement succeeds right after.
        SqlTransaction tx(dm.Connection);
        EXPECT_TRUE(LerAlp(dm.Connection, pendente, Bloquear).Existe);
        EXPECT_THROW(KyScalar(*outra, semEspera), ESqlError);
    }
    EXPECT_EQ(KyScalar(*outra, semEspera).toInt(), pendente);
}

// The order of the calls matters, because each expected number depends on those given before it
// and the audit rows are compared in order of creation.
TEST_F(AlpTest, NumbersRunPerKindFromZeroAndAVoucherBackToPendingKeepsItsOwn)
{
    const int a = alp(), b = alp(), c = alp(), internet = alp({{"Tipo", "'Internet'"}});
    // A number written by another program counts too.
    alp({{"Tipo", "'Internet'"}, {"Numero", "7"}, {"Confirmada", "1"}});
    EXPECT_EQ(Numerar(dm.Connection, a), 0);
    EXPECT_EQ(Numerar(dm.Connection, b), 1);
    // The Internet kind already holds a 7, so it goes on with 8 and takes nothing from the
    // sequence of the other three vouchers.
    EXPECT_EQ(Numerar(dm.Connection, internet), 8);
    // b set back to pending keeps 1: the next voucher does not get it, and b gets it again.
    exec({QStringLiteral("UPDATE Alp SET Confirmada = 0 WHERE Id = %1").arg(b)});
    EXPECT_EQ(Numerar(dm.Connection, c), 2);
    EXPECT_EQ(Numerar(dm.Connection, b), 1);
    EXPECT_EQ(lista(QStringLiteral("SELECT Numero FROM Alp WHERE Id IN (%1, %2, %3) ORDER BY Id").arg(a).arg(b).arg(c)),
              QStringLiteral("0|1|2"));
    // Each number given leaves its audit row, as a post of the column would.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', Operacao, Entidade, Chave, Atributo, Valor, Tipo) FROM"
                                   " Historico.Historico ORDER BY Id")),
              QStringLiteral("Alteracao/Alp/%1/Numero/0/%4|Alteracao/Alp/%2/Numero/1/%4|Alteracao/Alp/%3/Numero/8/%4|"
                             "Alteracao/Alp/%5/Numero/2/%4")
                  .arg(a)
                  .arg(b)
                  .arg(internet)
                  .arg(int(ftInteger))
                  .arg(c));
    EXPECT_EQ(erroDe([&] { Numerar(dm.Connection, 999999); }), SNenhumRegistro);
}

// Two threads with a connection each number 15 vouchers apiece. The vouchers all exist before the
// threads start, so numbering is the one thing the two sides compete for.
TEST_F(AlpTest, TwoConnectionsNumberingVouchersOfOneKindTogetherNeverShareANumber)
{
    constexpr int PorEstacao = 15;
    std::vector<int> vouchers[2];
    for (auto& v : vouchers)
        for (int i = 0; i < PorEstacao; ++i)
            v.push_back(alp());
    std::atomic<int> falhas{0};
    const auto estacao = [&](const std::vector<int>& minhas) {
        // Each thread opens its own connection, since the two transactions must be separate on the
        // server.
        auto c = KyTestDb::instance().connect();
        for (int id : minhas) {
            try {
                c->StartTransaction();
                // A plain read first, as the confirmation does: the transaction's snapshot is older
                // than the other station's numbers.
                KyScalar(*c, QStringLiteral("SELECT COUNT(*) FROM Alp WHERE Numero IS NOT NULL"));
                Numerar(*c, id);
                c->Commit();
            } catch (const std::exception& e) {
                // Caught inside the thread because an exception that leaves a thread function
                // terminates the process.
                ADD_FAILURE() << e.what();
                ++falhas;
                // Ends the failed transaction so that its locks are released and the next voucher
                // can start a new one.
                if (c->InTransaction())
                    c->Rollback();
            }
        }
    };
    std::thread primeira(estacao, std::cref(vouchers[0])), segunda(estacao, std::cref(vouchers[1]));
    // Both threads must have finished before the numbers are read, and before the vectors they
    // refer to go out of scope.
    primeira.join();
    segunda.join();
    EXPECT_EQ(falhas.load(), 0);
    // Thirty distinct numbers from 0 to 29 leave room for neither a repeat nor a skipped number.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('|', COUNT(DISTINCT Numero), MIN(Numero), MAX(Numero)) FROM Alp")),
              QStringLiteral("30|0|29"));
}

TEST_F(AlpTest, ValidityOfANewVoucherAndItsPushToTheLastTrip)
{
    // The initial validity is 30 days after the given day: 31 January plus 30 is 1 March in 2028,
    // with its 29 February, and 2 March in 2027.
    const char* const iniciais[][2] = {
        {"2028-01-31", "2028-03-01"}, // a leap February
        {"2027-01-31", "2027-03-02"},
        {"2028-12-15", "2029-01-14"},
    };
    for (const auto& d : iniciais)
        EXPECT_EQ(data(DataValidadeInicial(
                      dm.Connection, TDateTime::fromQDate(QDate::fromString(QString::fromLatin1(d[0]), Qt::ISODate)))),
                  QString::fromLatin1(d[1]))
            << d[0];

    struct Caso {
        const char* nome;
        QStringList viagens; // the trips of its lines; empty text: an open line without trip
        bool empurrada;
        const char* validade; // empty: unchanged
    };
    // A push happens when the latest trip lies more than 30 days from today, and sets the validity
    // to the day after that trip. Day 30 does not push; day 31 does and gives today plus 32. The
    // far dates have to stay beyond that term for their cases to hold.
    const Caso casos[] = {
        {"month and year end", {QStringLiteral("'2031-12-31'")}, true, "2032-01-01"},
        {"the latest of its lines, onto a leap day",
         {QStringLiteral("'2031-03-10'"), QStringLiteral("'2032-02-28'")},
         true,
         "2032-02-29"},
        {"from a leap day", {QStringLiteral("'2032-02-29'")}, true, "2032-03-01"},
        {"a trip inside the term", {QStringLiteral("DATE_ADD(CURRENT_DATE, INTERVAL 10 DAY)")}, false, ""},
        {"a trip on the term's last day", {QStringLiteral("DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY)")}, false, ""},
        {"a trip a day beyond it", {QStringLiteral("DATE_ADD(CURRENT_DATE, INTERVAL 31 DAY)")}, true, ""},
        {"no trip", {QString()}, false, ""},
        {"no lines", {}, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int a = alp({{"DataValidade", "'2027-01-01'"}});
        // viagem takes an SQL expression, which is why the literal dates carry their own quotes.
        // Empty text becomes a NULL trip, a line that can never push the validity.
        for (const QString& v : c.viagens)
            linha(a, {{"Viagem_Id", v.isEmpty() ? QStringLiteral("NULL") : QString::number(viagem(v))}});
        EXPECT_EQ(EmpurrarValidade(dm.Connection, a), c.empurrada);
        // A case pushed without a fixed date can only be the 31-day trip, so its date is worked
        // out by the server, from the same CURRENT_DATE that placed the trip.
        const QString esperada =
            *c.validade ? QString::fromLatin1(c.validade)
            : c.empurrada
                ? texto(QStringLiteral("SELECT DATE_FORMAT(DATE_ADD(CURRENT_DATE, INTERVAL 32 DAY), '%Y-%m-%d')"))
                : QStringLiteral("2027-01-01");
        EXPECT_EQ(data(LerAlp(dm.Connection, a).DataValidade), esperada);
    }
}

// First the refusals, which must change nothing, then a full deletion compared with its audit
// rows, then the deletion that leaves the voucher row to its caller.
TEST_F(AlpTest, APendingVoucherIsDeletedWithItsLinesChildRowsAndFormLeavingAnAuditRowForEach)
{
    // The refusals, in their order.
    const int reservada = alp();
    const int linhaReservada = linha(reservada);
    exec({bilhete(911, 1, "0001", "0002", "RESERVA", "04")});
    inserir(QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, 911)")
                .arg(linhaReservada));
    // Requisitioned, confirmed and refunded at once: three refusals apply and the requisitioned
    // one must win. The next voucher, refunded and confirmed, shows that the refund comes before
    // the confirmation.
    const int devolvidaRequisitada = alp({{"Tipo", "'Requisitada'"}, {"Confirmada", "1"}});
    inserir(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (%1)").arg(devolvidaRequisitada));
    const int devolvida = alp({{"Confirmada", "1"}});
    inserir(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (%1)").arg(devolvida));
    const int confirmada = alp({{"Confirmada", "1"}});
    for (const auto& recusa : {std::pair{devolvidaRequisitada, SRequisitada}, std::pair{devolvida, SDevolvida},
                               std::pair{confirmada, SConfirmada}, std::pair{reservada, SDesmarcarReservas},
                               std::pair{999999, SNenhumRegistro}}) {
        SCOPED_TRACE(recusa.first);
        EXPECT_EQ(erroDe([&] { Excluir(dm.Connection, recusa.first); }), recusa.second);
    }
    // The four vouchers are still there, no audit row was written, and no refused call left its
    // transaction open.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Alp")), 4);
    EXPECT_EQ(auditoria(), QString());
    EXPECT_FALSE(dm.Connection.InTransaction());

    // A reservation cancelled since no longer holds it back; every child row goes with its line.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = 911")});
    const int reserva = numero(QStringLiteral("SELECT Id FROM AlpPassagemReserva"));
    const int outra = linha(reservada, {{"Viagem_Id", "NULL"}});
    QStringList esperadas;
    // Inserts a minimal child row for a line and returns the audit entry its deletion must leave.
    // The entry carries the voucher's id as its key and the child's table and id as the attribute
    // and value.
    const auto filho = [&](const char* tabela, const char* coluna, int l) {
        const int id = inserir(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(tabela), QLatin1String(coluna)).arg(l));
        return QStringLiteral("Exclusão/ALP/%1/%2.Id/%3").arg(reservada).arg(QLatin1String(tabela)).arg(id);
    };
    // The rows are spread over both lines, so deleting the children of just one line would leave
    // some behind.
    esperadas << filho("AlpPassagemRecurso", "AlpPassagem_Id", linhaReservada)
              << filho("AlpPassagemRecurso", "AlpPassagem_Id", outra);
    esperadas << QStringLiteral("Exclusão/ALP/%1/AlpPassagemDesconto.Id/%2")
                     .arg(reservada)
                     .arg(desconto(outra, "Limite", "1"));
    esperadas << QStringLiteral("Exclusão/ALP/%1/AlpPassagemAdicional.Id/%2").arg(reservada).arg(adicional(outra, "2"));
    esperadas << filho("AlpPassagemPassageiro", "ALPPassagem_Id", outra);
    esperadas << filho("AlpPassagemCheckin", "AlpPassagem_Id", linhaReservada);
    esperadas << filho("AlpPassagemBPe", "ALPPassagem_Id", linhaReservada);
    esperadas << filho("ALPPassagemTotalBus", "ALPPassagem_Id", outra);
    esperadas << QStringLiteral("Exclusão/ALP/%1/AlpPassagemReserva.Id/%2").arg(reservada).arg(reserva);
    esperadas << QStringLiteral("Exclusão/ALP/%1/AlpPassagem.Id/%2").arg(reservada).arg(linhaReservada);
    esperadas << QStringLiteral("Exclusão/ALP/%1/AlpPassagem.Id/%2").arg(reservada).arg(outra);
    esperadas << QStringLiteral("Exclusão/ALP/%1/AlpManual.Id/%2")
                     .arg(reservada)
                     .arg(inserir(QStringLiteral("INSERT INTO AlpManual (Alp_Id) VALUES (%1)").arg(reservada)));
    esperadas << QStringLiteral("Exclusão/ALP/%1/Alp.Id/%1").arg(reservada);
    // Another voucher's line stays.
    const int mantida = linha(confirmada);
    inserir(QStringLiteral("INSERT INTO AlpPassagemRecurso (AlpPassagem_Id) VALUES (%1)").arg(mantida));

    ASSERT_EQ(erroDe([&] { Excluir(dm.Connection, reservada); }), QString());
    // The rows of one statement come in no set order.
    QStringList obtidas = auditoria().split(QLatin1Char('|'));
    obtidas.sort();
    esperadas.sort();
    EXPECT_EQ(obtidas, esperadas);
    // AlpPassagemRecurso is left out of this list because the kept line still has its row there;
    // it is checked on its own below.
    for (const char* t : {"AlpPassagemDesconto", "AlpPassagemAdicional", "AlpPassagemPassageiro", "AlpPassagemCheckin",
                          "AlpPassagemBPe", "ALPPassagemTotalBus", "AlpPassagemReserva", "AlpManual"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    EXPECT_EQ(lista(QStringLiteral("SELECT AlpPassagem_Id FROM AlpPassagemRecurso")), QString::number(mantida));
    EXPECT_EQ(lista(QStringLiteral("SELECT ALP_Id FROM AlpPassagem")), QString::number(confirmada));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Alp WHERE Id = %1").arg(reservada)), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Id = 911")), 1) << "the ticket stays";

    // For a dataset that deletes the voucher row itself, everything but that row.
    const int pendente = alp();
    linha(pendente);
    // Clears the earlier audit rows, so the count of 1 below is the deleted line alone, with none
    // for the voucher row that stays.
    exec({QStringLiteral("DELETE FROM Historico.Historico")});
    Excluir(dm.Connection, pendente, false);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Alp WHERE Id = %1").arg(pendente)), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpPassagem WHERE ALP_Id = %1").arg(pendente)), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico")), 1);

    AuditarContestacao(dm.Connection, pendente);
    // The leading separator requires an entry before this one, the audit of the deleted line, so
    // the contest is added after it and replaces nothing.
    EXPECT_TRUE(auditoria().endsWith(QStringLiteral("|Alteração/ALP/%1/Contestada/SIM").arg(pendente)));
}

} // namespace alpModeloTestes
} // namespace alpTeste
