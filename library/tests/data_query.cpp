#include "KyMysqlTestProxy.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "SqlTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().exec({
            QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest_q"),
            QStringLiteral("DROP TABLE IF EXISTS kytest_q.Numerada"),
            QStringLiteral("CREATE TABLE kytest_q.Numerada (Id INT AUTO_INCREMENT PRIMARY KEY, Serie CHAR(3) NOT NULL,"
                           " Numero INT NOT NULL, Ordem CHAR(2) NULL, Texto VARCHAR(20) NULL, UNIQUE (Serie, Numero))"),
            QStringLiteral("DROP TABLE IF EXISTS kytest_q.Bloqueio"),
            QStringLiteral("CREATE TABLE kytest_q.Bloqueio (Nome VARCHAR(20) PRIMARY KEY)"),
            QStringLiteral("INSERT INTO kytest_q.Bloqueio VALUES ('A')"),
        });
        conn = KyTestDb::instance().connect(QStringLiteral("kytest_q"));
        other = KyTestDb::instance().connect(QStringLiteral("kytest_q"));
    }

    // Rows as another workstation sees them.
    int seen(const QString& where = QStringLiteral("1")) const
    {
        return KyScalar(*other, QStringLiteral("SELECT COUNT(*) FROM Numerada WHERE ") + where).toInt();
    }
    void insert(SqlConnection& c, int numero, const QString& serie = QStringLiteral("A"))
    {
        KyExecSQL(c, QStringLiteral("INSERT INTO Numerada (Serie, Numero) VALUES (:Serie, :Numero)"),
                  {{"Serie", serie}, {"Numero", numero}});
    }
    void kill(SqlConnection& c) const { other->ExecuteDirect(QStringLiteral("KILL ") + QString::number(c.ThreadId())); }

    std::unique_ptr<SqlConnection> conn, other;
};

} // namespace

TEST_F(QueryTest, StatementsTakeTheirValuesInTheSameCall)
{
    EXPECT_EQ(KyExecSQL(*conn,
                        QStringLiteral("INSERT INTO Numerada (Serie, Numero, Texto) VALUES (:Serie, :Numero, :Texto)"),
                        {{"Serie", QStringLiteral("A")}, {"Numero", 7}, {"Texto", Variant::null()}}),
              1);
    auto q = KyOpenQuery(*conn, QStringLiteral("SELECT Numero, Texto FROM Numerada WHERE Serie = :Serie"),
                         {{"Serie", QStringLiteral("A")}});
    EXPECT_EQ(q->FieldByName("Numero").AsInteger(), 7);
    EXPECT_TRUE(q->FieldByName("Texto").IsNull());
    // A kept query runs again with new values.
    q->Close();
    q->bind({{"Serie", QStringLiteral("B")}});
    q->Open();
    EXPECT_TRUE(q->IsEmpty());

    EXPECT_TRUE(KyScalar(*conn, QStringLiteral("SELECT Numero FROM Numerada WHERE Serie = 'X'")).isNull());
    EXPECT_TRUE(KyScalar(*conn, QStringLiteral("SELECT Texto FROM Numerada")).isNull());
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT MAX(Numero) FROM Numerada")).toInt(), 7);
    // A name the statement lacks is an error, not a silently dropped value.
    EXPECT_THROW(KyExecSQL(*conn, QStringLiteral("DELETE FROM Numerada WHERE Id = :Id"), {{"Ids", 1}}), EDatabaseError);
    EXPECT_EQ(seen(), 1);
}

TEST_F(QueryTest, AListIsBoundValueByValueAndAnEmptyOneMatchesNothing)
{
    for (int n : {1, 2, 3})
        insert(*conn, n);
    // Built in one place and run in another: the binds keep their names.
    const auto lista = [](const QList<Variant>& valores, SqlBinds& binds) {
        return QStringLiteral("SELECT GROUP_CONCAT(Numero ORDER BY Numero) FROM Numerada WHERE Serie = :Serie"
                              " AND Numero IN (%1)")
            .arg(KyBindList("Numero", valores, binds));
    };
    SqlBinds binds{{"Serie", QStringLiteral("A")}};
    const QString sql = lista({Variant(3), Variant(1), Variant(QStringLiteral("0) OR (1 = 1"))}, binds);
    EXPECT_EQ(sql.count(QLatin1Char(':')), 4) << sql.toStdString();
    EXPECT_EQ(KyScalar(*conn, sql, binds).toString(), QStringLiteral("1,3")) << "a text stays one value";
    SqlBinds nenhum{{"Serie", QStringLiteral("A")}};
    EXPECT_TRUE(KyScalar(*conn, lista({}, nenhum), nenhum).isNull());
    // Past ten values the names grow a digit and none repeats.
    QList<Variant> doze;
    for (int n = 12; n >= 1; --n)
        doze << Variant(n);
    SqlBinds muitos{{"Serie", QStringLiteral("A")}};
    const QString marcadores = KyBindList("Numero", doze, muitos);
    EXPECT_TRUE(marcadores.startsWith(QStringLiteral(":Numero0, :Numero1, :Numero2,")));
    EXPECT_TRUE(marcadores.endsWith(QStringLiteral(":Numero9, :Numero10, :Numero11"))) << marcadores.toStdString();
    ASSERT_EQ(muitos.size(), 13u);
    EXPECT_STREQ(muitos[11].name, "Numero10");
    EXPECT_EQ(muitos[11].value.toInt(), 2);
    SqlBinds consulta{{"Serie", QStringLiteral("A")}};
    const QString sqlDoze = lista(doze, consulta);
    EXPECT_EQ(KyScalar(*conn, sqlDoze, consulta).toString(), QStringLiteral("1,2,3"));
}

// A typed "%", "_" or "!" is a character to find, not a wildcard.
TEST_F(QueryTest, ALikePrefixTakesTheTypedTextLiterally)
{
    KyExecSQL(*conn, QStringLiteral("INSERT INTO Numerada (Serie, Numero, Texto) VALUES ('A', 1, '50% OFF'),"
                                    " ('A', 2, '50 OFF'), ('A', 3, 'A_B'), ('A', 4, 'AXB'), ('A', 5, 'OI!'),"
                                    " ('A', 6, 'OI!X'), ('A', 7, 'OIX')"));
    const auto achados = [this](const QString& texto) {
        return KyScalar(*conn,
                        QStringLiteral("SELECT GROUP_CONCAT(Numero ORDER BY Numero) FROM Numerada"
                                       " WHERE Texto LIKE :Texto ESCAPE '!'"),
                        {{"Texto", KyLikePrefix(texto)}})
            .toString();
    };
    EXPECT_EQ(achados(QStringLiteral("50%")), QStringLiteral("1"));
    EXPECT_EQ(achados(QStringLiteral("A_")), QStringLiteral("3"));
    EXPECT_EQ(achados(QStringLiteral("OI!")), QStringLiteral("5,6"));
    EXPECT_EQ(achados(QStringLiteral("50")), QStringLiteral("1,2"));
    EXPECT_EQ(achados(QString()), QStringLiteral("1,2,3,4,5,6,7")) << "nothing typed begins every value";

    // Containing and ending with: the same escapes on the other sides.
    const struct {
        QString (*padrao)(const QString&);
        const char *texto, *numeros;
    } casos[] = {
        {KyLikeContains, "0%", "1"},   {KyLikeContains, "_", "3"}, {KyLikeContains, "I!", "5,6"},
        {KyLikeContains, "OF", "1,2"}, {KyLikeSuffix, "!", "5"},   {KyLikeSuffix, "%", ""},
        {KyLikeSuffix, "X", "6,7"},    {KyLikeSuffix, "_B", "3"},  {KyLikeContains, "", "1,2,3,4,5,6,7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(KyScalar(*conn,
                           QStringLiteral("SELECT GROUP_CONCAT(Numero ORDER BY Numero) FROM Numerada"
                                          " WHERE Texto LIKE :Texto ESCAPE '!'"),
                           {{"Texto", c.padrao(QString::fromLatin1(c.texto))}})
                      .toString(),
                  QString::fromLatin1(c.numeros));
    }
}

TEST_F(QueryTest, TheGuardCommitsOrRollsBackOnlyItsOwnTransaction)
{
    {
        SqlTransaction tx(*conn);
        EXPECT_TRUE(tx.owns());
        insert(*conn, 1);
        tx.commit();
    }
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(seen(), 1);

    // Left without commit, also by an exception: nothing stays.
    {
        SqlTransaction tx(*conn);
        insert(*conn, 2);
    }
    EXPECT_THROW(
        {
            SqlTransaction tx(*conn);
            insert(*conn, 3);
            insert(*conn, 1); // duplicate
            tx.commit();
        },
        ESqlError);
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(seen(), 1);

    // Inside a caller's transaction the guard neither commits nor rolls back.
    conn->StartTransaction();
    insert(*conn, 4);
    {
        SqlTransaction inner(*conn);
        EXPECT_FALSE(inner.owns());
        insert(*conn, 5);
        inner.commit();
    }
    EXPECT_TRUE(conn->InTransaction());
    EXPECT_EQ(seen(), 1) << "the caller has not committed yet";
    {
        SqlTransaction inner(*conn);
        insert(*conn, 6);
        // leaves without commit: the caller decides
    }
    EXPECT_TRUE(conn->InTransaction());
    conn->Commit();
    EXPECT_EQ(seen(), 4);
}

TEST_F(QueryTest, AConnectionLostInsideTheGuardNeverReadsAsSaved)
{
    {
        SqlTransaction tx(*conn);
        insert(*conn, 1);
        kill(*conn);
        EXPECT_THROW(tx.commit(), EDatabaseError);
    }
    EXPECT_FALSE(conn->InTransaction()) << "the guard's end clears the lost transaction";
    EXPECT_EQ(seen(), 0);

    // Nested in a caller's transaction, the guard refuses to commit too; the caller's commit fails.
    conn->Reconnect();
    conn->StartTransaction();
    insert(*conn, 2);
    {
        SqlTransaction inner(*conn);
        kill(*conn);
        EXPECT_THROW(insert(*conn, 3), ESqlError);
        EXPECT_THROW(inner.commit(), EDatabaseError);
    }
    EXPECT_TRUE(conn->InTransaction());
    EXPECT_THROW(conn->Commit(), EDatabaseError);
    conn->Rollback();
    EXPECT_EQ(seen(), 0);
}

TEST_F(QueryTest, TheNextNumberFollowsTheSeriesMaximum)
{
    const auto next = [&](const KyNumbering& n, const QString& serie = QStringLiteral("A")) {
        return KyNextNumber(*conn, n, [&](std::int64_t numero) { insert(*conn, int(numero), serie); });
    };
    KyNumbering porSerie;
    porSerie.maximum = QStringLiteral("SELECT MAX(Numero) FROM Numerada WHERE Serie = :Serie FOR UPDATE");
    porSerie.maximumBinds = {{"Serie", QStringLiteral("A")}};
    porSerie.first = 101;
    EXPECT_EQ(next(porSerie), 101) << "no row: the first number";
    EXPECT_EQ(next(porSerie), 102);

    // A maximum kept as zero-filled text, and numbers reported as taken passed over.
    KyExecSQL(*conn, QStringLiteral("INSERT INTO Numerada (Serie, Numero, Ordem) VALUES ('T', 1, '09')"));
    KyNumbering texto;
    texto.maximum = QStringLiteral("SELECT MAX(Ordem) FROM Numerada WHERE Serie = 'T' FOR UPDATE");
    texto.taken =
        QStringLiteral("SELECT COUNT(*) FROM Numerada WHERE Serie = 'A' AND Numero = :Numero LOCK IN SHARE MODE");
    insert(*conn, 10);
    insert(*conn, 11);
    EXPECT_EQ(next(texto), 12);

    // Inside a caller's transaction the number and its row are the caller's to commit.
    conn->StartTransaction();
    EXPECT_EQ(next(porSerie, QStringLiteral("B")), 103);
    EXPECT_TRUE(conn->InTransaction());
    EXPECT_EQ(seen(QStringLiteral("Serie = 'B'")), 0);
    conn->Rollback();
    EXPECT_EQ(seen(QStringLiteral("Serie = 'B'")), 0);
}

// The two forms of a numbered series: a row that stands for the series, locked first; or the
// series' highest row itself, under a lock (the series already has a row).
namespace {
struct SeriesForm {
    const char* lock;
    const char* maximum;
};
const SeriesForm SeriesForms[] = {
    {"SELECT Nome FROM Bloqueio WHERE Nome = 'A' FOR UPDATE",
     "SELECT MAX(Numero) FROM Numerada WHERE Serie = 'A' LOCK IN SHARE MODE"},
    {"", "SELECT MAX(Numero) FROM Numerada WHERE Serie = 'A' FOR UPDATE"},
};
} // namespace

// A transaction that read anything before the series' lock holds that read's snapshot: the number
// another workstation committed since is there only for a locking read. Both forms of the series,
// the second workstation having read before the first commits; a plain read is refused up front.
TEST_F(QueryTest, ANumberTakenAfterAnEarlierReadFollowsTheNumberJustCommitted)
{
    for (const SeriesForm& c : SeriesForms) {
        KyExecSQL(*conn, QStringLiteral("DELETE FROM Numerada"));
        insert(*conn, 1);
        KyNumbering n;
        n.lock = QString::fromLatin1(c.lock);
        n.maximum = QString::fromLatin1(c.maximum);
        other->StartTransaction();
        EXPECT_EQ(KyScalar(*other, QStringLiteral("SELECT COUNT(*) FROM Numerada")).toInt(), 1);
        EXPECT_EQ(KyNextNumber(*conn, n, [&](std::int64_t v) { insert(*conn, int(v)); }), 2) << c.maximum;
        std::int64_t taken = 0;
        EXPECT_NO_THROW(taken = KyNextNumber(*other, n, [&](std::int64_t v) { insert(*other, int(v)); })) << c.maximum;
        EXPECT_EQ(taken, 3) << c.maximum;
        other->Commit();
        EXPECT_EQ(seen(), 3) << c.maximum;
    }

    // The same read without a lock would give 2 again: refused before anything runs, as is a
    // taken-number statement without one.
    KyNumbering plain;
    plain.lock = QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'A' FOR UPDATE");
    plain.maximum = QStringLiteral("SELECT MAX(Numero) FROM Numerada WHERE Serie = 'A'");
    int calls = 0;
    EXPECT_THROW(KyNextNumber(*conn, plain, [&](std::int64_t) { ++calls; }), EDatabaseError);
    plain.maximum += QStringLiteral(" FOR UPDATE");
    plain.taken = QStringLiteral("SELECT COUNT(*) FROM Numerada WHERE Numero = :Numero");
    EXPECT_THROW(KyNextNumber(*conn, plain, [&](std::int64_t) { ++calls; }), EDatabaseError);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(conn->InTransaction());
}

TEST_F(QueryTest, ADuplicateKeyTakesTheNumberAgainAndGivesUpAfterTheAttempts)
{
    KyNumbering n;
    n.maximum = QStringLiteral("SELECT MAX(Numero) FROM Numerada WHERE Serie = 'A' FOR UPDATE");
    const ESqlError duplicate(1062, QStringLiteral("23000"), QStringLiteral("Duplicate entry"));

    std::vector<std::int64_t> tried;
    const auto numero = KyNextNumber(*conn, n, [&](std::int64_t v) {
        tried.push_back(v);
        if (tried.size() == 1) {
            insert(*conn, int(v)); // a writer that took no lock got there first
            throw duplicate;
        }
        insert(*conn, int(v));
    });
    EXPECT_EQ(tried, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(numero, 2);

    int calls = 0;
    EXPECT_THROW(KyNextNumber(*conn, n,
                              [&](std::int64_t) {
                                  ++calls;
                                  throw duplicate;
                              }),
                 ESqlError);
    EXPECT_EQ(calls, n.attempts);
    // Any other error ends it at once, and its transaction leaves nothing.
    EXPECT_THROW(KyNextNumber(*conn, n,
                              [&](std::int64_t v) {
                                  insert(*conn, int(v), QStringLiteral("C"));
                                  throw EDatabaseError(QStringLiteral("recusado"));
                              }),
                 EDatabaseError);
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(seen(), 2);
}

TEST_F(QueryTest, TwoWorkstationsTakingNumbersTogetherGetEachNumberOnce)
{
    constexpr int PerWorkstation = 30;
    const SqlConnectionParams params = KyTestDb::instance().params(QStringLiteral("kytest_q"));
    for (const SeriesForm& c : SeriesForms) {
        KyExecSQL(*conn, QStringLiteral("DELETE FROM Numerada"));
        insert(*conn, 1);
        KyNumbering n;
        n.lock = QString::fromLatin1(c.lock);
        n.maximum = QString::fromLatin1(c.maximum);
        std::atomic<int> failures{0};
        auto work = [&] {
            SqlConnection own;
            own.setParams(params);
            own.Connect();
            for (int i = 0; i < PerWorkstation; ++i) {
                try {
                    KyNextNumber(own, n, [&](std::int64_t v) { insert(own, int(v)); });
                } catch (const std::exception& e) {
                    ADD_FAILURE() << c.maximum << ": " << e.what();
                    ++failures;
                }
            }
        };
        std::thread a(work), b(work);
        a.join();
        b.join();
        EXPECT_EQ(failures.load(), 0) << c.maximum;
        EXPECT_EQ(seen(), 2 * PerWorkstation + 1) << c.maximum;
        EXPECT_EQ(KyScalar(*other, QStringLiteral("SELECT MAX(Numero) FROM Numerada")).toInt(), 2 * PerWorkstation + 1)
            << "no gap: " << c.maximum;
    }
}

// Every run fails on a lock another workstation holds (NOWAIT answers at once with the server's
// lock-wait error): the rule gives up after its limit with that error. Its own transaction leaves
// nothing of any run; without one, each run's statements stood by themselves.
TEST_F(QueryTest, TheRestartRuleGivesUpAfterItsLimitWithTheServersError)
{
    struct Case {
        KyRetryScope scope;
        int rowsLeft;
    };
    for (const Case c : {Case{KyRetryScope::Transaction, 0}, Case{KyRetryScope::Statements, KyRetryRounds}}) {
        KyExecSQL(*conn, QStringLiteral("DELETE FROM Numerada"));
        other->StartTransaction();
        KyExecSQL(*other, QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'A' FOR UPDATE"));
        int runs = 0;
        try {
            KyRetryOnDeadlock(
                *conn,
                [&] {
                    insert(*conn, ++runs);
                    KyExecSQL(*conn, QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'A' FOR UPDATE NOWAIT"));
                },
                c.scope);
            ADD_FAILURE() << "the lock was never free";
        } catch (const ESqlError& e) {
            EXPECT_EQ(e.ErrorCode(), ErrorLockWaitTimeout) << e.what();
        }
        other->Rollback();
        EXPECT_EQ(runs, KyRetryRounds);
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_EQ(seen(), c.rowsLeft);
    }

    // Any other error ends it at once.
    int runs = 0;
    EXPECT_THROW(KyRetryOnDeadlock(*conn,
                                   [&] {
                                       ++runs;
                                       KyExecSQL(*conn, QStringLiteral("SELECT Nada FROM Numerada"));
                                   }),
                 ESqlError);
    EXPECT_EQ(runs, 1);
}

// Two workstations lock two rows in opposite orders; the other one has written more, so the server
// picks the rule's transaction as the victim. It starts over and its second run goes through.
TEST_F(QueryTest, TheRestartRuleStartsItsOwnTransactionOverAfterARealDeadlock)
{
    using namespace std::chrono_literals;
    KyExecSQL(*conn, QStringLiteral("INSERT INTO Bloqueio VALUES ('B')"));
    auto heavier = KyTestDb::instance().connect(QStringLiteral("kytest_q"));
    // Bounded in time: a lock waits at most a few seconds, a signal as long.
    for (SqlConnection* c : {conn.get(), heavier.get()})
        KyExecSQL(*c, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 10"));
    std::promise<void> firstLocked, secondLocked;
    std::string heavierError;
    std::thread workstation([&, first = firstLocked.get_future()] {
        try {
            SqlTransaction tx(*heavier);
            for (int n = 1; n <= 50; ++n)
                insert(*heavier, n, QStringLiteral("W"));
            KyExecSQL(*heavier, QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'B' FOR UPDATE"));
            if (first.wait_for(10s) != std::future_status::ready)
                throw Exception(QStringLiteral("the rule's first run never locked"));
            secondLocked.set_value();
            KyExecSQL(*heavier, QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'A' FOR UPDATE"));
            tx.commit();
        } catch (const std::exception& e) {
            heavierError = e.what();
            try {
                secondLocked.set_value();
            } catch (const std::future_error&) {
            }
        }
    });
    auto second = secondLocked.get_future();
    int runs = 0;
    try {
        KyRetryOnDeadlock(*conn, [&] {
            ++runs;
            KyExecSQL(*conn, QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'A' FOR UPDATE"));
            insert(*conn, runs);
            if (runs == 1) {
                firstLocked.set_value();
                ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
            }
            KyExecSQL(*conn, QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'B' FOR UPDATE"));
        });
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    workstation.join();
    EXPECT_EQ(heavierError, std::string());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seen(QStringLiteral("Serie = 'A'")), 1) << "the first run was rolled back whole";
    EXPECT_EQ(seen(QStringLiteral("Serie = 'A' AND Numero = 2")), 1);
    EXPECT_EQ(seen(QStringLiteral("Serie = 'W'")), 50);
}

// An INSERT ... SELECT of another workstation holds the table's auto-increment lock while it runs;
// the server reports the wait that timed out as a failed auto-increment read, which the rule
// restarts like any lock wait.
TEST_F(QueryTest, TheRestartRuleStartsOverAfterTheAutoIncrementLockTimedOut)
{
    using namespace std::chrono_literals;
    KyExecSQL(*conn, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    std::promise<void> inserting;
    std::string otherError;
    std::thread workstation([&] {
        try {
            inserting.set_value();
            KyExecSQL(*other, QStringLiteral("INSERT INTO Numerada (Serie, Numero)"
                                             " SELECT 'W', Numero + SLEEP(0.5) FROM (SELECT 1 AS Numero UNION ALL"
                                             " SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS Lento"));
        } catch (const std::exception& e) {
            otherError = e.what();
        }
    });
    inserting.get_future().wait();
    std::this_thread::sleep_for(700ms);
    int runs = 0;
    try {
        KyRetryOnDeadlock(*conn, [&] {
            ++runs;
            KyExecSQL(*conn, QStringLiteral("INSERT INTO Numerada (Serie, Numero) SELECT 'A', COUNT(*) FROM Bloqueio"));
        });
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    workstation.join();
    EXPECT_EQ(otherError, std::string());
    EXPECT_GT(runs, 1) << "the first run waited on the other's statement";
    EXPECT_EQ(seen(QStringLiteral("Serie = 'A'")), 1);
    EXPECT_EQ(seen(QStringLiteral("Serie = 'W'")), 4);
}

// The server committed and only its answer to the COMMIT was lost: the connection is opened again
// and the write read back stands. A write not there after the loss (the connection went before
// the COMMIT) raises the loss, and the server kept nothing of it.
TEST_F(QueryTest, AWriteWhoseCommitsAnswerWasLostIsReadBackAndStands)
{
    // The relay reaches the server over TCP, as the program's account: its own schema.
    KyMysqlTestProxy proxy;
    SqlConnection c;
    c.setParams(proxy.params());
    c.Connect();
    auto raiz = KyTestDb::instance().connect();
    const auto gravar = [&](const char* nome) {
        KyExecSQL(c, QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES (:Nome, '1')"),
                  {{"Nome", QString::fromLatin1(nome)}});
    };
    const auto existe = [](SqlConnection& em, const char* nome) {
        return KyScalar(em, QStringLiteral("SELECT COUNT(*) FROM Parametro WHERE Nome = :Nome"),
                        {{"Nome", QString::fromLatin1(nome)}})
                   .toInt()
               == 1;
    };
    proxy.PerderRespostaDoProximoCommit();
    EXPECT_NO_THROW(KyWriteConfirmingCommit(
        c, [&] { gravar("RespostaPerdida"); }, [&] { return existe(c, "RespostaPerdida"); }));
    EXPECT_EQ(proxy.CommitsPerdidos(), 1);
    EXPECT_TRUE(c.Connected());
    EXPECT_TRUE(existe(*raiz, "RespostaPerdida"));

    // Lost before its COMMIT: rolled back, the loss raised.
    EXPECT_THROW(KyWriteConfirmingCommit(
                     c,
                     [&] {
                         gravar("AntesDoCommit");
                         KyExecSQL(*raiz, QStringLiteral("KILL CONNECTION ") + QString::number(c.ThreadId()));
                     },
                     [&] { return existe(c, "AntesDoCommit"); }),
                 EDatabaseError);
    EXPECT_FALSE(existe(*raiz, "AntesDoCommit"));

    // A read after the connection went runs again on a new one.
    c.Reconnect();
    KyExecSQL(*raiz, QStringLiteral("KILL CONNECTION ") + QString::number(c.ThreadId()));
    int leituras = 0;
    KyReconnectOnce(c, [&] {
        ++leituras;
        EXPECT_TRUE(existe(c, "RespostaPerdida"));
    });
    EXPECT_EQ(leituras, 2);
}

// Inside a caller's transaction the rule runs once, neither commits nor rolls back, and lets the
// error go: only the caller can redo its own earlier steps.
TEST_F(QueryTest, TheRestartRuleLeavesACallersTransactionAlone)
{
    conn->StartTransaction();
    insert(*conn, 1);
    KyRetryOnDeadlock(*conn, [&] { insert(*conn, 2); });
    EXPECT_TRUE(conn->InTransaction());
    EXPECT_EQ(seen(), 0) << "not committed by the rule";

    other->StartTransaction();
    KyExecSQL(*other, QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'A' FOR UPDATE"));
    int runs = 0;
    EXPECT_THROW(
        KyRetryOnDeadlock(*conn,
                          [&] {
                              ++runs;
                              KyExecSQL(*conn,
                                        QStringLiteral("SELECT Nome FROM Bloqueio WHERE Nome = 'A' FOR UPDATE NOWAIT"));
                          }),
        ESqlError);
    other->Rollback();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(conn->InTransaction());
    conn->Commit();
    EXPECT_EQ(seen(), 2) << "the caller's rows stand";
}

// A new row's id is read from the connection, as the insert left it: the server's LAST_INSERT_ID()
// without a round trip, with or without bound values, and the first row's for a multi-row insert.
// A routine's CALL does not report the ids of the inserts inside it: there the SQL form stays.
TEST_F(QueryTest, TheNewRowsIdComesFromTheConnectionRightAfterTheInsert)
{
    struct Case {
        const char* name;
        const char* sql;
        SqlBinds binds;
    };
    const Case cases[] = {
        {"bound",
         "INSERT INTO Numerada (Serie, Numero) VALUES (:Serie, :Numero)",
         {{"Serie", QStringLiteral("B")}, {"Numero", 1}}},
        {"the same statement again",
         "INSERT INTO Numerada (Serie, Numero) VALUES (:Serie, :Numero)",
         {{"Serie", QStringLiteral("B")}, {"Numero", 2}}},
        {"as text", "INSERT INTO Numerada (Serie, Numero) VALUES ('T', 1)", {}},
        {"several rows",
         "INSERT INTO Numerada (Serie, Numero) VALUES (:Serie, 1), (:Serie, 2), (:Serie, 3)",
         {{"Serie", QStringLiteral("M")}}},
        {"copied rows",
         "INSERT INTO Numerada (Serie, Numero) SELECT 'C', Numero FROM Numerada WHERE Serie = :Serie",
         {{"Serie", QStringLiteral("M")}}},
    };
    for (const Case& c : cases) {
        KyExecSQL(*conn, QString::fromLatin1(c.sql), c.binds);
        const std::uint64_t id = conn->LastInsertId();
        EXPECT_NE(id, 0u) << c.name;
        EXPECT_EQ(id, KyScalar(*conn, QStringLiteral("SELECT LAST_INSERT_ID()")).toInt64()) << c.name;
    }
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT MIN(Id) FROM Numerada WHERE Serie = 'C'")).toInt64(),
              KyScalar(*conn, QStringLiteral("SELECT LAST_INSERT_ID()")).toInt64())
        << "the first of the rows";

    KyExecSQL(*conn, QStringLiteral("DROP PROCEDURE IF EXISTS InserirNumerada"));
    KyExecSQL(*conn, QStringLiteral("CREATE PROCEDURE InserirNumerada() INSERT INTO Numerada (Serie, Numero)"
                                    " VALUES ('P', 1)"));
    KyExecSQL(*conn, QStringLiteral("CALL InserirNumerada()"));
    const std::int64_t inside = KyScalar(*conn, QStringLiteral("SELECT Id FROM Numerada WHERE Serie = 'P'")).toInt64();
    EXPECT_NE(conn->LastInsertId(), std::uint64_t(inside));
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT LAST_INSERT_ID()")).toInt64(), inside);
}
