#pragma once

// The one way screens and engines run their statements: the SQL and its bound values in one
// call, the query owned by the caller.
//
//     auto q = KyOpenQuery(conn, R"(SELECT Id, Nome FROM Pessoa WHERE Id = :Id)", {{"Id", id}});
//     KyExecSQL(conn, "UPDATE Pessoa SET Nome = :Nome WHERE Id = :Id", {{"Nome", nome}, {"Id", id}});
//     const Variant nome = KyScalar(conn, "SELECT Nome FROM Pessoa WHERE Id = :Id", {{"Id", id}});
//
// A query kept for several runs takes new values with q->bind({...}) before Open or ExecSQL.

#include "KyZQuery.h"
#include "Params.h"
#include "SqlConnection.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// A read-only query with its values bound, not yet opened.
std::unique_ptr<TKyZReadOnlyQuery> KyReadQuery(SqlConnection& connection, const QString& sql,
                                               const SqlBinds& binds = {});
// The same, opened.
std::unique_ptr<TKyZReadOnlyQuery> KyOpenQuery(SqlConnection& connection, const QString& sql,
                                               const SqlBinds& binds = {});
// A query that writes its posted and deleted records back, with its values bound, not yet opened.
std::unique_ptr<TKyZQuery> KyWriteQuery(SqlConnection& connection, const QString& sql, const SqlBinds& binds = {});
// Runs a statement without result rows; returns the rows affected.
std::int64_t KyExecSQL(SqlConnection& connection, const QString& sql, const SqlBinds& binds = {});
// The first column of the first row: Null when there is no row (or the value is NULL).
Variant KyScalar(SqlConnection& connection, const QString& sql, const SqlBinds& binds = {});

// A list of values for an IN (...) condition, each bound under a name of its own (prefix and
// position: "Id0", "Id1", ...) appended to `binds`; returns the markers (":Id0, :Id1") or "NULL"
// for an empty list, which matches nothing. The names live as long as the program, so the binds
// may be run long after this call.
//     SqlBinds binds;
//     KyOpenQuery(conn, "SELECT Nome FROM Pessoa WHERE Id IN (" + KyBindList("Id", ids, binds) + ")", binds);
QString KyBindList(const char* prefix, const QList<Variant>& values, SqlBinds& binds);

// A pattern for "LIKE :Valor ESCAPE '!'" matching the values that begin with the text taken
// literally: its "%", "_" and "!" are escaped, and "%" follows it.
//     KyOpenQuery(conn, "SELECT Id FROM Pessoa WHERE Nome LIKE :Nome ESCAPE '!'", {{"Nome", KyLikePrefix(typed)}});
QString KyLikePrefix(const QString& text);
// The same for the values that contain the text ("%" on both sides) and for those that end with
// it ("%" before it).
QString KyLikeContains(const QString& text);
QString KyLikeSuffix(const QString& text);

// The one restart rule after a deadlock or a lock-wait timeout (a row's, or a table's auto-increment
// lock's, which the server reports as a failed auto-increment read): runs `step` in a transaction of its
// own and, when the server ends it on either, rolls it back and starts it over after a short random
// pause, up to KyRetryRounds runs in all; the last run's error is raised. Inside a caller's open
// transaction (also one already lost) `step` runs once and every error goes to the caller: a
// deadlock there rolled back the caller's earlier steps too, which only the caller can redo.
// KyRetryScope::Statements runs `step` without a transaction of its own, each statement committing
// by itself (or inside the caller's transaction), under the same rule.
//     KyRetryOnDeadlock(conn, [&] { KyExecSQL(conn, ...); KyExecSQL(conn, ...); });
enum class KyRetryScope { Transaction, Statements };
// Six runs: a deadlock is answered at once, and two workstations taking numbers of one series meet
// on its gap locks several times in a row; a lock-wait timeout pays the server's wait on each run.
constexpr int KyRetryRounds = 6;
void KyRetryOnDeadlock(SqlConnection& connection, const std::function<void()>& step,
                       KyRetryScope scope = KyRetryScope::Transaction);

// A lost connection is opened again once and `step` runs anew: for the reads, and the writes that
// may run twice, that follow an outside program's writes or a write whose answer was lost. Inside
// an open transaction (which the loss took with it) the loss goes to the caller.
void KyReconnectOnce(SqlConnection& connection, const std::function<void()>& step);

// `write` in a transaction of its own under the restart rule. A connection lost at the COMMIT may
// have lost only the server's answer: the connection is opened again and `stands` reads whether
// the write is there; true returns as a commit does, false raises the loss. Inside a caller's open
// transaction `write` runs once and the commit is the caller's.
void KyWriteConfirmingCommit(SqlConnection& connection, const std::function<void()>& write,
                             const std::function<bool()>& stands);

// Takes the next number of a "maximum plus one" series and hands it to `write`, which stores the
// row that holds it; all in one transaction (the caller's when one is open). The `maximum`
// statement reads the series' current highest number with a locking read (FOR UPDATE, or LOCK IN
// SHARE MODE after a `lock` statement that locks a row standing for the series): a plain read in a
// transaction that read anything before sees that first read's snapshot, without the number
// another workstation has just committed. `first` is taken when it reads no row or NULL. A number
// that `taken` reports as used (its statement gets the candidate as ":Numero" and answers
// non-zero; a locking read too) is passed over. The locking clause belongs to the select that
// reads the rows: one around a derived table, or outside a subquery, leaves those rows read from
// the snapshot. A statement without any locking clause is refused before anything runs. When `write` hits a duplicate
// key (a writer that took no lock) the number is read again, up to `attempts` times in all; a deadlock or a lock-wait
// timeout starts the whole transaction over (KyRetryOnDeadlock). `write` must store the numbered
// row first, so that a refused insert leaves nothing of its own behind.
struct KyNumbering {
    QString lock;
    SqlBinds lockBinds;
    QString maximum;
    SqlBinds maximumBinds;
    QString taken;
    SqlBinds takenBinds;
    std::int64_t first = 1;
    int attempts = 3;
};
std::int64_t KyNextNumber(SqlConnection& connection, const KyNumbering& numbering,
                          const std::function<void(std::int64_t number)>& write);
