/*
 * Builds, binds and runs SQL statements, and decides when failed work may run again. The query
 * functions share one template that sets connection, text and values in that order; they differ in
 * the query class and in whether the query is opened, executed or handed back unopened.
 * KyNextNumber and KyWriteConfirmingCommit pass their work as a callback to KyRetryOnDeadlock, so
 * a callback can run several times and must set anew whatever it captures. KyReconnectOnce stands
 * apart: it answers a lost connection, not a server error.
 */
#include "KyQuery.h"

#include "Exception.h"
#include "SqlTransaction.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

namespace {

template <typename Q> std::unique_ptr<Q> build(SqlConnection& connection, const QString& sql, const SqlBinds& binds)
{
    auto q = std::make_unique<Q>();
    q->setConnection(&connection);
    q->setSQL(sql);
    q->bind(binds);
    return q;
}

// The number a maximum column holds (stored as text by some legacy tables); nullopt for none.
std::optional<std::int64_t> numberOf(const Field& f)
{
    if (f.IsNull())
        return std::nullopt;
    // A text such as " 007 " reads as 7. One that is no whole number, such as "12A", counts as no
    // number, and the series then starts at its first value.
    if (f.DataType() == ftString || f.DataType() == ftMemo || f.DataType() == ftFixedChar) {
        bool ok = false;
        const qlonglong v = f.AsString().trimmed().toLongLong(&ok);
        return ok ? std::optional<std::int64_t>(v) : std::nullopt;
    }
    return f.AsInt64();
}

} // namespace

QString KyBindList(const char* prefix, const QList<Variant>& values, SqlBinds& binds)
{
    // The binds stay untouched here. Under NOT IN the lone NULL matches no row either, so a caller
    // excluding an empty list must leave the condition out.
    if (values.isEmpty())
        return QStringLiteral("NULL");
    // Lists run to thousands of values: one name buffer and one marker text, written in place.
    QByteArray name(prefix);
    const qsizetype base = name.size();
    QString markers;
    // Room for ", ", ":", the prefix and six digits for each value: with "Id" that is 11
    // characters, as in ", :Id123456".
    markers.reserve(values.size() * (base + 9));
    for (qsizetype i = 0; i < values.size(); ++i) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
        // Back to the bare prefix: without this the digits would pile up, "Id9" becoming "Id910"
        // instead of "Id10".
        name.truncate(base);
        name.append(digits, end - digits);
        // The bind keeps only a pointer, and the buffer is rewritten on the next turn, so it must
        // point to the kept copy.
        const char* kept = KeptBindName(name);
        binds.push_back({kept, values[i]});
        if (i > 0)
            markers += QLatin1String(", ");
        markers += QLatin1Char(':');
        markers += QLatin1String(kept, name.size());
    }
    return markers;
}

namespace {

// The text with its "%", "_" and "!" escaped by "!".
QString likeLiteral(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    for (QChar c : text) {
        // The escape character is escaped too, or a typed "!" would change the meaning of the
        // character after it: "5%_a!" becomes "5!%!_a!!".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('!');
        pattern += c;
    }
    return pattern;
}

} // namespace

QString KyLikePrefix(const QString& text)
{
    return likeLiteral(text) + QLatin1Char('%');
}

QString KyLikeContains(const QString& text)
{
    return QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%');
}

QString KyLikeSuffix(const QString& text)
{
    return QLatin1Char('%') + likeLiteral(text);
}

std::unique_ptr<TKyZReadOnlyQuery> KyReadQuery(SqlConnection& connection, const QString& sql, const SqlBinds& binds)
{
    return build<TKyZReadOnlyQuery>(connection, sql, binds);
}

std::unique_ptr<TKyZReadOnlyQuery> KyOpenQuery(SqlConnection& connection, const QString& sql, const SqlBinds& binds)
{
    auto q = KyReadQuery(connection, sql, binds);
    q->Open();
    return q;
}

std::unique_ptr<TKyZQuery> KyWriteQuery(SqlConnection& connection, const QString& sql, const SqlBinds& binds)
{
    return build<TKyZQuery>(connection, sql, binds);
}

std::int64_t KyExecSQL(SqlConnection& connection, const QString& sql, const SqlBinds& binds)
{
    // A read-only query serves for writing statements too: ExecSQL runs the text as given, and no
    // records are posted back.
    auto q = KyReadQuery(connection, sql, binds);
    q->ExecSQL();
    return q->RowsAffected();
}

Variant KyScalar(SqlConnection& connection, const QString& sql, const SqlBinds& binds)
{
    auto q = KyOpenQuery(connection, sql, binds);
    if (q->IsEmpty() || q->FieldCount() == 0)
        return Variant::null();
    return q->FieldAt(0).Value();
}

namespace {

// The server rolled back the statement (a lock wait) or the whole transaction (a deadlock): work
// in a transaction of the rule's own can start over.
bool restartable(const ESqlError& e)
{
    return e.Deadlock() || e.LockWaitTimeout() || e.ErrorCode() == ErrorAutoIncrementRead;
}

// Short and random, so that the two that met do not meet again at once; longer each round.
void pauseBeforeRound(int round)
{
    thread_local std::minstd_rand pause(std::random_device{}());
    // Round 1 waits 2 to 20 ms, round 5 waits 2 to 100 ms. Each thread has a generator and a seed
    // of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(2, 20 * round)(pause)));
}

// A read of current rows: a plain read inside a transaction sees its first read's snapshot.
bool lockingRead(const QString& sql)
{
    // Any white space may part the words, line breaks included, since statements are often written
    // over several lines.
    static const QRegularExpression clause(QStringLiteral(R"(\b(FOR\s+UPDATE|LOCK\s+IN\s+SHARE\s+MODE)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return clause.match(sql).hasMatch();
}

// Runs inside the transaction KyNextNumber arranges: the locks taken by these reads must last
// until the numbered row is committed, or another writer could read the same maximum.
std::int64_t takeNumber(SqlConnection& connection, const KyNumbering& numbering,
                        const std::function<void(std::int64_t number)>& write)
{
    // Taken before the maximum is read, so that a second writer waits here and then reads the
    // number the first one stored.
    if (!numbering.lock.isEmpty())
        KyExecSQL(connection, numbering.lock, numbering.lockBinds);
    auto maximum = KyReadQuery(connection, numbering.maximum, numbering.maximumBinds);
    std::unique_ptr<TKyZReadOnlyQuery> taken;
    if (!numbering.taken.isEmpty())
        taken = KyReadQuery(connection, numbering.taken, numbering.takenBinds);
    for (int attempt = 1;; ++attempt) {
        // Closed and opened on every attempt, so that a retry after a duplicate key reads the
        // maximum anew.
        maximum->Close();
        maximum->Open();
        std::optional<std::int64_t> highest;
        if (!maximum->IsEmpty() && maximum->FieldCount() > 0)
            highest = numberOf(maximum->FieldAt(0));
        // A highest of 41 gives 42; an empty series gives the configured first number.
        std::int64_t number = highest ? *highest + 1 : numbering.first;
        // Steps up by one until the statement answers no row, NULL or zero: with 42 and 43 in use,
        // 44 is written. The query is reused, only its candidate changes.
        while (taken) {
            taken->Close();
            taken->ParamByName("Numero").setAsInt64(number);
            taken->Open();
            if (taken->IsEmpty() || taken->FieldAt(0).IsNull() || taken->FieldAt(0).AsInt64() == 0)
                break;
            ++number;
        }
        // With three attempts, the third duplicate key goes to the caller; any other error goes
        // there at once.
        try {
            write(number);
        } catch (const ESqlError& e) {
            // A duplicate key only rolls back the refused statement; the transaction goes on.
            if (e.ErrorCode() != ErrorDuplicateKey || attempt >= numbering.attempts)
                throw;
            continue;
        }
        return number;
    }
}

} // namespace

void KyRetryOnDeadlock(SqlConnection& connection, const std::function<void()>& step, KyRetryScope scope)
{
    // Read before the loop, because afterwards a transaction opened here could not be told from
    // the caller's.
    const bool callers = connection.InTransaction();
    for (int round = 1;; ++round) {
        try {
            // Statements that already committed in a failed round run again in the next one, so a
            // step used with this scope must bear repetition.
            if (scope == KyRetryScope::Statements) {
                step();
                return;
            }
            // Declared inside the try, so it is destroyed before the catch block runs and the
            // pause does not hold this round's transaction open.
            SqlTransaction tx(connection);
            step();
            tx.commit();
            return;
        } catch (const ESqlError& e) {
            if (callers || !restartable(e) || round >= KyRetryRounds)
                throw;
        }
        pauseBeforeRound(round);
    }
}

void KyReconnectOnce(SqlConnection& connection, const std::function<void()>& step)
{
    try {
        step();
        return;
    } catch (const EDatabaseError&) {
        // A statement on a connection already lost raises no server error: its state tells.
        if (connection.Connected() || connection.InTransaction())
            throw;
    }
    connection.Reconnect();
    // Outside the try: a second failure goes to the caller.
    step();
}

void KyWriteConfirmingCommit(SqlConnection& connection, const std::function<void()>& write,
                             const std::function<bool()>& stands)
{
    if (connection.InTransaction()) {
        write();
        return;
    }
    // Tells a loss during the write, which was never committed, from a loss at the commit, whose
    // outcome is unknown.
    bool committing = false;
    try {
        KyRetryOnDeadlock(connection, [&] {
            // Reset on each round: if round 1 reached its commit and was restarted, a connection
            // lost within the write of round 2 would otherwise pass for a lost commit.
            committing = false;
            write();
            committing = true;
        });
    } catch (const EDatabaseError&) {
        if (!committing || connection.Connected())
            throw;
        connection.Reconnect();
        // The rethrown error is the original loss, not one from the check.
        if (!stands())
            throw;
    }
}

std::int64_t KyNextNumber(SqlConnection& connection, const KyNumbering& numbering,
                          const std::function<void(std::int64_t number)>& write)
{
    if (!lockingRead(numbering.maximum) || (!numbering.taken.isEmpty() && !lockingRead(numbering.taken)))
        throw EDatabaseError(QStringLiteral("A numeração lê o maior número e os números tomados com uma leitura que"
                                            " trava (FOR UPDATE ou LOCK IN SHARE MODE): uma leitura simples vê as"
                                            " linhas como estavam na primeira leitura da transação."));
    // Kept outside the callback and overwritten by each round, so the number returned is the one
    // of the run that committed.
    std::int64_t number = 0;
    KyRetryOnDeadlock(connection, [&] { number = takeNumber(connection, numbering, write); });
    return number;
}
