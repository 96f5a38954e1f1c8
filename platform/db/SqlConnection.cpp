/*
 * Runs SQL on a MySQL or MariaDB connection through the client library and gives back rows held in
 * compact blocks. A statement passes the transaction check, startStatement and beforeSend, which
 * sends a delayed transaction start, then goes as text or, when it carries values, as a cached
 * prepared statement. Calls that may block pass through awaitServer, which moves them to a worker
 * thread while a SqlServerWait is alive, so the calling thread can pulse and cancel. Errors meet
 * in noteError, which marks a lost connection or transaction; after that beforeSend refuses
 * statements until the transaction is rolled back.
 */
#include "SqlConnection.h"
#include "BlockAllocate.h"
#include "SqlCellRead.h"

#include "Formats.h"
#include "Params.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <QHash>
#include <QRegularExpression>

#include <QScopeGuard>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <list>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// noteError picks one of these two texts when a transaction dies and keeps it in
// m_transactionLostMessage; beforeSend and Commit raise it until Rollback or Disconnect clears the
// state.
const QString SMsgTransactionLost =
    QStringLiteral("A conexão com o banco de dados foi perdida durante a transação; nada dela foi gravado");
const QString SMsgTransactionDeadlock = QStringLiteral(
    "A transação foi desfeita pelo banco de dados por um conflito com outra estação; nada dela foi gravado");

namespace {

void initLibrary()
{
    // mysql_library_init is not safe to run from two threads at once, so connections created in
    // parallel share this single guarded call.
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

const QString MsgNotConnected = QStringLiteral("Não há conexão com o banco de dados");

// The waits alive on this thread, the innermost last.
thread_local std::vector<SqlServerWait*> serverWaits;

// The client options every connection of the program is opened with.
MYSQL* openMysql(const SqlConnectionParams& params)
{
    // The handle belongs to this function until it is returned: the path where connecting fails
    // closes it before raising.
    MYSQL* m = mysql_init(nullptr);
    if (!m)
        throw EDatabaseError(QStringLiteral("Memória insuficiente para a conexão com o banco de dados"));
    const QByteArray charset = params.characterSet.toLatin1();
    mysql_options(m, MYSQL_SET_CHARSET_NAME, charset.constData());
    // The three time limits are raised to at least one second, so a setting of 0 or less cannot
    // reach the library: 0 becomes 1, 30 stays 30.
    unsigned timeout = unsigned(std::max(1, params.connectTimeoutSeconds));
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    unsigned readTimeout = unsigned(std::max(1, params.readTimeoutSeconds));
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    unsigned writeTimeout = unsigned(std::max(1, params.writeTimeoutSeconds));
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
    // With automatic reconnection on, the library could replace a dropped session silently, and
    // the open transaction, the prepared statements and the isolation level would vanish without
    // noteError hearing of it.
    my_bool reconnect = 0;
    mysql_options(m, MYSQL_OPT_RECONNECT, &reconnect);
    // Turned off so that a server cannot ask this client to send it a local file.
    unsigned localInfile = 0;
    mysql_options(m, MYSQL_OPT_LOCAL_INFILE, &localInfile);
    const QByteArray host = params.host.toUtf8(), user = params.user.toUtf8(), pass = params.password.toUtf8(),
                     db = params.database.toUtf8(), sock = params.socket.toUtf8();
    // A socket path takes the place of the host: the host is then passed as null below, and the
    // protocol is left for the library to choose.
    if (sock.isEmpty()) {
        // "localhost" means the server's port here too, as it does on the operator's workstations.
        unsigned protocol = MYSQL_PROTOCOL_TCP;
        mysql_options(m, MYSQL_OPT_PROTOCOL, &protocol);
    }
    // CLIENT_FOUND_ROWS makes an UPDATE report the rows it matched, not those it changed: setting
    // a row to the value it already has counts 1, not 0. CLIENT_MULTI_RESULTS allows several
    // results from one statement. Several statements in one text are not enabled, which is why
    // runSteps wraps its steps in a compound.
    if (!mysql_real_connect(m, sock.isEmpty() ? host.constData() : nullptr, user.constData(), pass.constData(),
                            db.isEmpty() ? nullptr : db.constData(), unsigned(params.port),
                            sock.isEmpty() ? nullptr : sock.constData(), CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        // The error is copied out before mysql_close, which frees the handle its texts lie in.
        ESqlError e(int(mysql_errno(m)), QString::fromLatin1(mysql_sqlstate(m)), QString::fromUtf8(mysql_error(m)));
        mysql_close(m);
        throw e;
    }
    return m;
}

// The most bytes one character takes in a column's character set, by the set's number in the
// metadata. describe divides byte lengths by it to get sizes in characters, so it must not return
// 0.
int mbMaxLen(unsigned charset)
{
    switch (charset) {
    case 63: // binary
    case 5:
    case 8:
    case 15:
    case 31:
    case 47:
    case 48:
    case 49:
    case 94: // latin1
    case 11:
    case 65: // ascii
        return 1;
    case 33:
    case 83:
    case 223: return 3;
    default:
        if (charset >= 192 && charset <= 215)
            return 3;
        // Numbers not listed count as four bytes a character; for a set with narrower characters
        // the size then comes out smaller than declared.
        return 4;
    }
}

// The one mapping from server column types to field types (the codes are stored in audit rows):
//   DECIMAL/NUMERIC with up to 4 decimals and 18 digits -> ftBCD (money, exact Currency);
//   wider DECIMAL -> ftFMTBcd (double);  FLOAT, DOUBLE -> ftFloat;
//   TINYINT, SMALLINT, YEAR -> ftSmallint (TINYINT is never a boolean: yes/no columns hold
//   1, 0 and -1);  SMALLINT UNSIGNED, MEDIUMINT, INT -> ftInteger;  INT UNSIGNED, BIGINT -> ftLargeint;
//   BIT(1) -> ftBoolean, wider BIT -> ftLargeint;  DATE -> ftDate;  TIME -> ftTime;
//   DATETIME, TIMESTAMP -> ftDateTime;  CHAR, VARCHAR, ENUM, SET -> ftString (size in characters);
//   TEXT types and JSON -> ftMemo;  BINARY -> ftBytes;  VARBINARY -> ftVarBytes;  BLOB, GEOMETRY -> ftBlob.
void describe(SqlColumn& c, const MYSQL_FIELD& f, bool names = true)
{
    // readFirstCell passes false here, since decoding a cell needs the type and not the five
    // names.
    if (names) {
        c.name = QString::fromUtf8(f.name, int(f.name_length));
        c.table = QString::fromUtf8(f.table, int(f.table_length));
        c.orgTable = QString::fromUtf8(f.org_table, int(f.org_table_length));
        c.orgName = QString::fromUtf8(f.org_name, int(f.org_name_length));
        c.db = QString::fromUtf8(f.db, int(f.db_length));
    }
    c.mysqlType = int(f.type);
    c.flags = f.flags;
    c.length = f.length;
    c.decimals = f.decimals;
    c.charset = f.charsetnr;
    const bool isUnsigned = (f.flags & UNSIGNED_FLAG) != 0;
    const bool binary = f.charsetnr == 63;
    c.size = 0;
    c.precision = 0;
    switch (f.type) {
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: {
        // The server counts the decimal point and the sign in the length, so both are taken off. A
        // signed DECIMAL(10,2) arrives with length 12: 12 - 1 - 1 = 10 digits, which with 2
        // decimals gives ftBCD. A signed DECIMAL(20,2) arrives with 22, giving 20 digits, and
        // becomes ftFMTBcd.
        const int precision = int(f.length) - (f.decimals > 0 ? 1 : 0) - (isUnsigned ? 0 : 1);
        c.precision = precision;
        c.size = int(f.decimals);
        c.fieldType = (f.decimals <= 4 && precision <= 18) ? ftBCD : ftFMTBcd;
        break;
    }
    case MYSQL_TYPE_TINY: c.fieldType = ftSmallint; break;
    case MYSQL_TYPE_SHORT: c.fieldType = isUnsigned ? ftInteger : ftSmallint; break;
    case MYSQL_TYPE_INT24: c.fieldType = ftInteger; break;
    case MYSQL_TYPE_LONG: c.fieldType = isUnsigned ? ftLargeint : ftInteger; break;
    case MYSQL_TYPE_LONGLONG: c.fieldType = ftLargeint; break;
    case MYSQL_TYPE_YEAR: c.fieldType = ftSmallint; break;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: c.fieldType = ftFloat; break;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: c.fieldType = ftDate; break;
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2: c.fieldType = ftTime; break;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_DATETIME2:
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIMESTAMP2: c.fieldType = ftDateTime; break;
    case MYSQL_TYPE_BIT: c.fieldType = f.length == 1 ? ftBoolean : ftLargeint; break;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB: c.fieldType = binary ? ftBlob : ftMemo; break;
    case MYSQL_TYPE_JSON: c.fieldType = ftMemo; break;
    case MYSQL_TYPE_GEOMETRY: c.fieldType = ftBlob; break;
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
        c.fieldType = binary ? ftVarBytes : ftString;
        // The length is in bytes: a VARCHAR(50) in a four-byte set arrives as 200, and 200 / 4 =
        // 50. A binary column divides by 1 and keeps its size in bytes.
        c.size = int(f.length) / mbMaxLen(f.charsetnr);
        break;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
    case MYSQL_TYPE_NULL:
    default:
        // ENUM and SET columns may arrive as MYSQL_TYPE_STRING with a flag set, so the flags are
        // tested too; otherwise one with a binary character set would be read as raw bytes.
        c.fieldType =
            (binary && f.type == MYSQL_TYPE_STRING && !(f.flags & (ENUM_FLAG | SET_FLAG))) ? ftBytes : ftString;
        c.size = int(f.length) / mbMaxLen(f.charsetnr);
        break;
    }
}

// Succeeds only when the whole text is the number: "12" parses, while "12a", an empty text or a
// number too large for T gives false, and decodeSqlCell then tries its next reading.
template <typename T> bool parseNumber(const char* p, std::uint32_t n, T& out)
{
    auto r = std::from_chars(p, p + n, out);
    return r.ec == std::errc() && r.ptr == p + n;
}

// The number in decimal, zero-filled to `width` digits (more when it needs them).
char* putNumber(char* out, unsigned long value, int width)
{
    // The digits come out last first, zeros are added up to the width, and the whole is written
    // backwards: 7 with width 2 is stored as '7', '0' and written as "07". The width must not pass
    // the 24 places of this buffer; the callers here ask for at most 6.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n < width)
        digits[n++] = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// Text of a temporal value as the server writes it in the text protocol. Written digit by digit:
// every date of a large result passes here.
std::size_t formatTime(char* out, const MYSQL_TIME& t, int type)
{
    // No terminating zero is written, so the returned length is the only mark of the text's end.
    // The buffer must hold the longest form; runPrepared passes 64 bytes.
    char* p = out;
    const auto date = [&] {
        p = putNumber(p, t.year, 4);
        *p++ = '-';
        p = putNumber(p, t.month, 2);
        *p++ = '-';
        p = putNumber(p, t.day, 2);
    };
    const auto time = [&](unsigned long hours) {
        p = putNumber(p, hours, 2);
        *p++ = ':';
        p = putNumber(p, t.minute, 2);
        *p++ = ':';
        p = putNumber(p, t.second, 2);
        // The fraction is left out when it is zero, else it gets six digits: 5000 microseconds
        // give ".005000".
        if (t.second_part) {
            *p++ = '.';
            p = putNumber(p, t.second_part % 1000000, 6);
        }
    };
    switch (type) {
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: date(); break;
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2:
        if (t.neg)
            *p++ = '-';
        // A TIME is a length of time, so days are folded into the hours: 2 days and 3 hours give
        // "51:00:00", not a clock time.
        time(t.day * 24ul + t.hour);
        break;
    default:
        date();
        *p++ = ' ';
        time(t.hour);
        break;
    }
    return std::size_t(p - out);
}

// Fills the library's date structure from a value counted in days. `type` decides which parts are
// set: a time of day or duration, a date alone, or both.
void toMysqlTime(MYSQL_TIME& out, const TDateTime& dt, TFieldType type)
{
    // The ftDate branch returns with the time parts untouched and the ftTime branch sets no date
    // parts, so both rely on this clearing.
    std::memset(&out, 0, sizeof out);
    if (type == ftTime) {
        // A duration may pass 24 hours or be negative.
        double v = dt.value();
        out.neg = v < 0;
        if (v < 0)
            v = -v;
        // Rounded to whole milliseconds, because a fraction of a day seldom has an exact double
        // and cutting it off could lose one. The hours are not reduced to a day: 1.5 gives
        // 129600000 ms, hence 36:00:00, and -0.25 gives 6 hours with `neg` set.
        const auto ms = std::int64_t(std::llround(v * 86400000.0));
        out.hour = unsigned(ms / 3600000);
        out.minute = unsigned(ms / 60000 % 60);
        out.second = unsigned(ms / 1000 % 60);
        out.second_part = (unsigned long)(ms % 1000) * 1000;
        out.time_type = MYSQL_TIMESTAMP_TIME;
        return;
    }
    const TDateTime::Parts p = dt.decode();
    out.year = unsigned(p.year);
    out.month = unsigned(p.month);
    out.day = unsigned(p.day);
    if (type == ftDate) {
        out.time_type = MYSQL_TIMESTAMP_DATE;
        return;
    }
    out.hour = unsigned(p.hour);
    out.minute = unsigned(p.minute);
    out.second = unsigned(p.second);
    out.second_part = (unsigned long)p.msec * 1000;
    out.time_type = MYSQL_TIMESTAMP_DATETIME;
}

// A statement that opens, ends or marks a transaction by itself, past leading blanks and comments:
// the connection would not know of the transaction it leaves.
bool transactionStatement(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    // Most statements are told apart by their first letter.
    const char16_t first = i < sql.size() ? QChar::toUpper(sql[i].unicode()) : u' ';
    // A cheap test before the pattern below: 'U' for UPDATE ends here, while 'S' goes on because
    // SELECT shares it with START, SAVEPOINT and SET. An empty text gives a blank, which is not in
    // the list. A keyword added to the pattern needs its first letter here too.
    if (!QStringView(u"SBCRX/-#").contains(QChar(first)))
        return false;
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:\s+|/\*.*?\*/|(?:--(?:\s|$)|#)[^\n]*(?:\n|$))*)"
                       R"((?:START\s+TRANSACTION\b|BEGIN(?!\s+NOT\s+ATOMIC\b)(?:\s|;|$)|COMMIT\b|ROLLBACK\b)"
                       R"(|SAVEPOINT\b|RELEASE\s+SAVEPOINT\b|XA\s)"
                       R"(|SET\s+(?:(?:SESSION|LOCAL)\s+|@@(?:SESSION\.|LOCAL\.)?)?AUTOCOMMIT\b))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(sql).hasMatch();
}

// Transactions must go through StartTransaction, Commit, Rollback and the savepoint methods, since
// those keep m_inTransaction and m_beginPending in step with the server. The message quotes at
// most 60 characters of the statement.
void refuseTransactionStatement(const QString& sql)
{
    if (transactionStatement(sql))
        throw EDatabaseError(QStringLiteral("Transações e pontos de salvamento são abertos e encerrados pela camada de"
                                            " dados, nunca por uma instrução em texto: %1")
                                 .arg(sql.trimmed().left(60)));
}

// Reads and drops what is left of a statement's results once their reader has stopped; the error
// code of a later step that failed (0 when none).
int dropResults(MYSQL* m, MYSQL_STMT* stmt)
{
    // The connection accepts no new statement while results are waiting, so they are read to the
    // end even though nobody wants them. `stmt` is null for a text statement.
    for (;;) {
        const int next = stmt ? mysql_stmt_next_result(stmt) : mysql_next_result(m);
        if (next < 0)
            return 0;
        if (next > 0)
            return int(stmt ? mysql_stmt_errno(stmt) : mysql_errno(m));
        if (stmt) {
            if (MYSQL_RES* meta = mysql_stmt_result_metadata(stmt)) {
                mysql_stmt_store_result(stmt);
                mysql_free_result(meta);
                mysql_stmt_free_result(stmt);
            }
        } else if (MYSQL_RES* res = mysql_use_result(m)) {
            while (mysql_fetch_row(res)) {
            }
            mysql_free_result(res);
        }
    }
}

// Storage that keeps a bound value alive until the statement has run.
struct BindSlot {
    // The library's bindings point into these fields, so the vector of slots is sized once and
    // must not grow after the first binding.
    long long i = 0;
    double d = 0;
    MYSQL_TIME t{};
    QByteArray bytes;
    unsigned long length = 0;
};

// The columns of a result, described once for each metadata the server sends: a statement run
// again and again (a write-out's look-ups, a screen's query) gets the same columns, and making
// five names of each column into texts on every run cost more than the rest of its reading.
class DescribedColumns {
public:
    // The reference points into the kept map and lasts until a later call empties it, so a caller
    // takes the columns from it at once.
    const std::vector<SqlColumn>& of(const MYSQL_FIELD* fields, unsigned count)
    {
        // The metadata's every byte describe reads is the key.
        m_key.clear();
        const auto put = [this](const void* p, std::size_t n) { m_key.append(static_cast<const char*>(p), n); };
        const auto text = [&put](const char* p, unsigned n) {
            // Each text is preceded by its length; without it the names "ab", "c" and "a", "bc"
            // would make the same key and share one description.
            put(&n, sizeof n);
            if (n)
                put(p, n);
        };
        for (unsigned c = 0; c < count; ++c) {
            const MYSQL_FIELD& f = fields[c];
            text(f.name, f.name_length);
            text(f.table, f.table_length);
            text(f.org_table, f.org_table_length);
            text(f.org_name, f.org_name_length);
            text(f.db, f.db_length);
            // If describe starts to read another member of MYSQL_FIELD, that member must join the
            // key, or two different results would get the same columns.
            const unsigned long numbers[] = {(unsigned long)f.type, f.flags, f.length, f.decimals, f.charsetnr};
            put(numbers, sizeof numbers);
        }
        if (const auto found = m_kept.find(m_key); found != m_kept.end())
            return found->second;
        // Forgotten all at once past the bound, as few as the statements a screen runs.
        if (m_kept.size() >= 256)
            m_kept.clear();
        std::vector<SqlColumn> columns(count);
        for (unsigned c = 0; c < count; ++c)
            describe(columns[c], fields[c]);
        return m_kept.emplace(m_key, std::move(columns)).first->second;
    }

private:
    std::string m_key;
    std::unordered_map<std::string, std::vector<SqlColumn>> m_kept;
};

// The UTF-8 of the texts sent: a query of a kept text sends the one text it shares with the other
// queries of it on every run, found again by that sharing alone (no compare of its characters). A
// write-out runs a hundred statements a seat, so the few a screen runs would not hold them.
class SentTexts {
public:
    // Returns the UTF-8 form of a statement, from the kept copies when the same shared text was
    // converted before. A text equal in characters but held in another buffer is converted anew.
    QByteArray utf8(const QString& sql)
    {
        // The address alone finds the entry; sharing and size are then checked, because the same
        // buffer does not by itself prove the same length. The kept copy holds a reference to the
        // buffer, so its address cannot be reused by another text meanwhile.
        if (const auto found = m_sent.constFind(sql.constData());
            found != m_sent.cend() && found->text.isSharedWith(sql) && found->text.size() == sql.size())
            return found->utf8;
        QByteArray out = sql.toUtf8();
        // Only a shared text can be found again (not a literal, which has no data of its own). All
        // are forgotten at once past the bound, as the kept parses are.
        if (!sql.isDetached() && sql.isSharedWith(sql) && sql.size() <= MostBytes / 16) {
            // Each text is counted at three bytes a character, two for UTF-16 and about one for
            // UTF-8: 1000 characters count 3000. The largest text let in, 262144 characters,
            // counts 786432 and so fits after a clearing.
            if (m_sent.size() >= MostKept || m_bytes + 3 * sql.size() > MostBytes) {
                m_sent.clear();
                m_bytes = 0;
            }
            m_sent.insert(sql.constData(), Sent{sql, out});
            m_bytes += 3 * sql.size();
        }
        return out;
    }

private:
    static constexpr qsizetype MostKept = 512;
    static constexpr qsizetype MostBytes = 4 * 1024 * 1024;
    struct Sent {
        QString text;
        QByteArray utf8;
    };
    // By the address of the text's characters, which the kept copy holds for its own.
    QHash<const QChar*, Sent> m_sent;
    qsizetype m_bytes = 0;
};

} // namespace

// Statements with parameters are prepared once per connection and kept, most recently used
// first, so a repeated statement costs one round trip.
struct SqlConnection::StatementCache {
    static constexpr std::size_t Capacity = 128;
    using Order = std::list<std::pair<QByteArray, MYSQL_STMT*>>;
    // The list owns the statements and the hash points into it. List iterators stay valid when
    // other entries move or go, so an entry must leave both containers together.
    Order order;
    // Keyed by the statement's own text (shared with the list's copy, never copied).
    QHash<QByteArray, Order::iterator> bySql;
    DescribedColumns columns;
    SentTexts sent;

    // A hit moves the entry to the front, which is what keeps statements in use away from the end
    // where add() evicts. splice moves the node itself, so the iterator in the hash still holds.
    MYSQL_STMT* find(const QByteArray& sql)
    {
        auto it = bySql.constFind(sql);
        if (it == bySql.constEnd())
            return nullptr;
        order.splice(order.begin(), order, it.value());
        return it.value()->second;
    }
    // For a text that find() has just missed: adding one twice would leave the older list entry
    // without its place in the hash.
    void add(const QByteArray& sql, MYSQL_STMT* stmt)
    {
        order.emplace_front(sql, stmt);
        bySql.insert(sql, order.begin());
        if (order.size() > Capacity) {
            // The least recently used statement is closed on the server as well. The one just
            // added sits at the front, so it survives its own insertion.
            mysql_stmt_close(order.back().second);
            bySql.remove(order.back().first);
            order.pop_back();
        }
    }
    // Closes a statement that failed, so its text is prepared afresh next time. The search goes by
    // handle through the list, at most 128 entries long, and the handle must not be used
    // afterwards.
    void discard(MYSQL_STMT* stmt)
    {
        for (auto it = order.begin(); it != order.end(); ++it) {
            if (it->second == stmt) {
                bySql.remove(it->first);
                order.erase(it);
                break;
            }
        }
        mysql_stmt_close(stmt);
    }
    void clear()
    {
        for (auto& e : order)
            mysql_stmt_close(e.second);
        order.clear();
        bySql.clear();
    }
};

// The base class is built first, while serverMessage still has its text; only after that is it
// moved into the member.
ESqlError::ESqlError(int code, QString sqlState, QString serverMessage)
    : EDatabaseError(QStringLiteral("SQL Error: ") + serverMessage), m_code(code), m_sqlState(std::move(sqlState)),
      m_serverMessage(std::move(serverMessage))
{
}

// Codes after which the session is gone, from the client library as well as from the server.
// noteError marks the connection lost on these, so a code added here also makes an open
// transaction count as lost.
bool ESqlError::isConnectionLostCode(int code)
{
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == ER_CONNECTION_KILLED
           || code == CR_SERVER_LOST_EXTENDED || code == 4031 /* disconnected for inactivity */
           || code == ER_SERVER_SHUTDOWN;
}

bool ESqlError::ConnectionLost() const
{
    return isConnectionLostCode(m_code);
}

bool ESqlError::StatementTimedOut() const
{
    return m_code == ER_STATEMENT_TIMEOUT;
}

bool SqlColumn::isPrimaryKey() const
{
    return flags & PRI_KEY_FLAG;
}
bool SqlColumn::isAutoIncrement() const
{
    return flags & AUTO_INCREMENT_FLAG;
}
bool SqlColumn::isNotNull() const
{
    return flags & NOT_NULL_FLAG;
}

SqlResult::SqlResult() = default;

SqlResult::~SqlResult() = default;

char* SqlResult::allocate(std::size_t n)
{
    return allocateInBlocks(m_blocks, m_blockUsed, m_blockSize, m_allocated, n, 256 << 10);
}

// Stores a row as an end offset per column followed by the cell bytes. For "ab", NULL and "cde"
// the ends are 2, 2 with NullBit, and 5, and the row takes 12 + 5 bytes rounded up to 20. A null
// cell pointer means NULL; an empty cell differs from it by lacking the bit.
void SqlResult::addRow(const char* const* cells, const unsigned long* lengths)
{
    const std::size_t cols = m_columns.size();
    std::size_t data = 0;
    for (std::size_t c = 0; c < cols; ++c)
        data += cells[c] ? lengths[c] : 0;
    // The top mark of an offset is NullBit, so the cell bytes of a row must stay below it or an
    // offset would read as NULL.
    if (data >= NullBit)
        throw EDatabaseError(QStringLiteral("Registro grande demais para a memória do programa"));
    // Rows stay 4-byte aligned for their offset table.
    const std::size_t total = (cols * sizeof(std::uint32_t) + data + 3) & ~std::size_t(3);
    char* row = allocate(total);
    auto* ends = reinterpret_cast<std::uint32_t*>(row);
    char* out = row + cols * sizeof(std::uint32_t);
    std::uint32_t at = 0;
    for (std::size_t c = 0; c < cols; ++c) {
        if (!cells[c]) {
            // A NULL keeps the running offset under its mark, because the next cell takes its
            // start from this entry.
            ends[c] = at | NullBit;
            continue;
        }
        std::memcpy(out + at, cells[c], lengths[c]);
        at += std::uint32_t(lengths[c]);
        ends[c] = at;
    }
    m_rows.push_back(row);
}

std::size_t SqlResult::memoryUsed() const
{
    return m_allocated + m_rows.capacity() * sizeof(const char*);
}

Variant SqlResult::value(int row, int col) const
{
    std::uint32_t n;
    const char* p = cell(row, col, &n);
    return decodeSqlCell(m_columns[std::size_t(col)], p, n);
}

// Turns the server's text form of a cell into a typed value. Numbers that do not parse are
// returned as their text so nothing is lost, while dates and times that do not parse become null.
Variant decodeSqlCell(const SqlColumn& column, const char* p, std::uint32_t n)
{
    if (!p)
        return Variant::null();
    const std::string_view text(p, n);
    switch (column.fieldType) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: {
        if (column.mysqlType == MYSQL_TYPE_BIT) {
            std::uint64_t v = 0;
            // BIT values arrive as raw bytes, highest first: 0x01 0x02 gives 1 * 256 + 2 = 258.
            for (std::uint32_t k = 0; k < n; ++k)
                v = (v << 8) | static_cast<unsigned char>(p[k]);
            return Variant(static_cast<long long>(v));
        }
        long long v = 0;
        if (parseNumber(p, n, v))
            return Variant(v);
        // Reached by a number beyond the signed 64-bit range, such as 18446744073709551615. It
        // becomes a double, which holds its size but not its last digits.
        unsigned long long u = 0;
        if (parseNumber(p, n, u))
            return Variant(double(u));
        return Variant(QString::fromUtf8(p, qsizetype(n)));
    }
    // A BIT cell is a raw byte, so false is the byte 0; in a cell of digits false is the character
    // '0'. An empty cell is false in both.
    case ftBoolean: return Variant(n > 0 && (column.mysqlType == MYSQL_TYPE_BIT ? p[0] != 0 : p[0] != '0'));
    case ftFloat:
    case ftFMTBcd: {
        double d = 0;
        if (parseNumber(p, n, d))
            return Variant(d);
        return Variant(QString::fromUtf8(p, qsizetype(n)));
    }
    case ftBCD:
        if (auto c = Currency::parse(text))
            return Variant(*c);
        return Variant(QString::fromUtf8(p, qsizetype(n)));
    case ftDate:
        // The server's zero date stands for no date, hence null. ftTime below has no such test,
        // since 00:00:00 is a real time.
        if (auto d = TDateTime::parseSqlDate(text))
            return d->isZero() ? Variant::null() : Variant(*d);
        return Variant::null();
    case ftDateTime:
        if (auto d = TDateTime::parseSqlDateTime(text))
            return d->isZero() ? Variant::null() : Variant(*d);
        return Variant::null();
    case ftTime:
        if (auto d = TDateTime::parseSqlTime(text))
            return Variant(*d);
        return Variant::null();
    case ftBlob:
    case ftBytes:
    case ftVarBytes: return Variant(QByteArray(p, qsizetype(n)));
    default: return Variant(QString::fromUtf8(p, qsizetype(n)));
    }
}

// This and the three functions after it give the inline readers of SqlCellRead.h an ordinary
// linkable form; the rules of each type live there alone.
bool decodeSqlInt64(const SqlCell& cell, std::int64_t& out)
{
    return sqlcell::readInt64(cell, out);
}

bool decodeSqlCurrency(const SqlCell& cell, Currency& out)
{
    return sqlcell::readCurrency(cell, out);
}

bool decodeSqlDateTime(const SqlCell& cell, TDateTime& out)
{
    return sqlcell::readDateTime(cell, out);
}

bool decodeSqlString(const SqlCell& cell, QString& out)
{
    return sqlcell::readString(cell, out);
}

SqlServerWait::SqlServerWait(std::function<bool(const SqlWaitPulse&)> goOn, std::function<bool()> stopped)
    : m_goOn(std::move(goOn)), m_stopped(std::move(stopped))
{
    // The list holds a bare pointer and belongs to the thread, so the object must stay at its
    // address and be destroyed on the thread that made it. While several are alive, the innermost
    // one rules.
    serverWaits.push_back(this);
}

SqlServerWait::~SqlServerWait()
{
    std::erase(serverWaits, this);
}

// The one thread a connection's waited calls run on, so the calling thread stays free to pulse.
struct SqlConnection::ServerWorker {
    // Guards `call`, `error`, `finished` and `stop`, which the calling thread and the worker
    // share.
    std::mutex mutex;
    std::condition_variable wake, done;
    // Points at the caller's function without copying it, so that function must live until waitFor
    // has returned true. awaitServer ensures this by not leaving its loop earlier.
    const std::function<void()>* call = nullptr;
    std::exception_ptr error;
    bool finished = false;
    bool stop = false;
    // Declared last because members are built in order: the thread starts at once and uses the
    // mutex, conditions and flags above.
    std::thread thread{[this] { loop(); }};

    // The loop looks at `call` before it gives up, so a call already posted is still run before
    // the thread is joined.
    ~ServerWorker()
    {
        {
            std::lock_guard l(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }
    void loop()
    {
        // The client library keeps data per thread, set up here and released by mysql_thread_end
        // when the loop ends.
        mysql_thread_init();
        std::unique_lock l(mutex);
        for (;;) {
            wake.wait(l, [this] { return call || stop; });
            if (!call)
                break;
            const std::function<void()>* c = call;
            // The call runs unlocked; otherwise waitFor could not take the mutex to time out, and
            // the calling thread would not pulse.
            l.unlock();
            std::exception_ptr e;
            try {
                (*c)();
            } catch (...) {
                // An exception leaving the thread's function would end the program, so it is
                // carried over and raised again by awaitServer on the calling thread.
                e = std::current_exception();
            }
            l.lock();
            call = nullptr;
            error = e;
            finished = true;
            done.notify_one();
        }
        mysql_thread_end();
    }
    // Hands over one call. There is room for a single one, so the previous call must have
    // finished; `finished` is reset under the lock so that waitFor cannot see the old result.
    void post(const std::function<void()>& c)
    {
        {
            std::lock_guard l(mutex);
            call = &c;
            finished = false;
            error = nullptr;
        }
        wake.notify_one();
    }
    // True once the posted call has ended, false when `ms` milliseconds pass first. The condition
    // is tested under the lock, so an end signalled before the wait began is not missed.
    bool waitFor(int ms)
    {
        std::unique_lock l(mutex);
        return done.wait_for(l, std::chrono::milliseconds(ms), [this] { return finished; });
    }
};

SqlConnection::SqlConnection(QObject* parent) : QObject(parent), m_statements(std::make_unique<StatementCache>())
{
    initLibrary();
}

SqlConnection::~SqlConnection()
{
    // The worker is joined first, so no thread is using the handle when the statements and then
    // the connection are closed.
    m_worker.reset();
    closeStatements();
    if (m_mysql)
        mysql_close(m_mysql);
}

void SqlConnection::closeStatements()
{
    m_statements->clear();
}

// Returns the cached statement for this exact text or prepares one. The cache owns it: callers
// must not close it, and it stays valid until it is evicted, discarded or the cache is cleared.
void* SqlConnection::preparedStatement(const QByteArray& sql)
{
    if (MYSQL_STMT* stmt = m_statements->find(sql))
        return stmt;
    MYSQL_STMT* stmt = mysql_stmt_init(m_mysql);
    if (!stmt)
        raiseError();
    // Preparing waits for the tables' metadata locks too.
    int rc = 0;
    awaitServer([&] { rc = mysql_stmt_prepare(stmt, sql.constData(), (unsigned long)sql.size()); });
    if (rc != 0) {
        // The details are copied first because mysql_stmt_close frees them. The statement has not
        // entered the cache yet, so it is closed directly and not through discard.
        ESqlError e(int(mysql_stmt_errno(stmt)), QString::fromLatin1(mysql_stmt_sqlstate(stmt)),
                    QString::fromUtf8(mysql_stmt_error(stmt)));
        mysql_stmt_close(stmt);
        noteError(e.ErrorCode());
        // A cancel makes the server fail the statement with an error of its own; the user asked
        // for that, so it surfaces as EAbort. The other raising methods do the same.
        if (m_canceled)
            raiseCanceled();
        throw e;
    }
    m_statements->add(sql, stmt);
    return stmt;
}

// Does nothing on a live connection; a lost one is closed and opened again. m_mysql is null while
// openMysql runs, so a failed attempt leaves the object plainly disconnected.
void SqlConnection::Connect()
{
    if (m_mysql && !m_lost)
        return;
    if (m_mysql) {
        closeStatements();
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    if (BeforeConnect)
        BeforeConnect(*this);
    m_mysql = openMysql(m_params);
    m_lost = false;
    // A transaction lost with the old connection stays failed until the caller rolls it back.
    if (!m_transactionLost) {
        m_inTransaction = false;
        m_beginPending = false;
    }
    // Indexed by the integer value of m_isolation, so the order must follow the enumeration.
    // Default sends nothing and keeps the server's own level.
    static const char* const levels[] = {nullptr, "READ UNCOMMITTED", "READ COMMITTED", "REPEATABLE READ",
                                         "SERIALIZABLE"};
    if (m_isolation != TransactionIsolation::Default) {
        try {
            ExecuteDirect(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL ")
                          + QLatin1String(levels[int(m_isolation)]));
        } catch (...) {
            // A session at the wrong isolation level is not kept: closing it makes the next
            // Connect start from the beginning.
            mysql_close(m_mysql);
            m_mysql = nullptr;
            throw;
        }
    }
    if (AfterConnect)
        AfterConnect(*this);
}

// Closing the session makes the server roll back whatever was open, so the transaction flags are
// cleared without sending ROLLBACK, including the mark of a lost one.
void SqlConnection::Disconnect()
{
    if (!m_mysql)
        return;
    if (BeforeDisconnect)
        BeforeDisconnect(*this);
    closeStatements();
    mysql_close(m_mysql);
    m_mysql = nullptr;
    m_lost = false;
    m_inTransaction = false;
    m_beginPending = false;
    m_transactionLost = false;
    if (AfterDisconnect)
        AfterDisconnect(*this);
}

bool SqlConnection::Ping()
{
    if (!m_mysql || m_lost)
        return false;
    // Its statement is running on the server, which answers it.
    if (m_busy)
        return true;
    if (mysql_ping(m_mysql) == 0)
        return true;
    // A failed ping that means a lost connection goes through the same marking as a failed
    // statement, connectionLost signal included.
    noteError(int(mysql_errno(m_mysql)));
    return false;
}

// Replaces the session even when it still answers, which Connect by itself would not do. If
// opening fails, the object is left disconnected.
void SqlConnection::Reconnect()
{
    if (m_mysql) {
        closeStatements();
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    m_lost = false;
    Connect();
}

void SqlConnection::checkConnected() const
{
    if (!m_mysql || m_lost)
        throw EDatabaseError(MsgNotConnected);
}

// The one place where an error code changes the connection's state. It closes the cached
// statements on a loss, so a caller holding a failed statement must discard it first, as
// raiseStmtError does.
void SqlConnection::noteError(int code)
{
    if (ESqlError::isConnectionLostCode(code) && !m_lost) {
        // Set before the signal is emitted, so a slot finds the state complete, and a second error
        // on the same dead session does not emit again.
        m_lost = true;
        closeStatements();
        if (m_inTransaction && !m_transactionLost) {
            m_transactionLost = true;
            m_transactionLostMessage = SMsgTransactionLost;
        }
        emit connectionLost();
    } else if (code == ErrorDeadlock && m_inTransaction && !m_transactionLost) {
        // The server rolled the whole transaction back: what follows must not run in autocommit
        // as if the earlier steps still stood.
        m_transactionLost = true;
        m_transactionLostMessage = SMsgTransactionDeadlock;
    }
}

// For errors of the connection handle. The error is copied before noteError, whose closing of
// statements uses the same handle and could replace it.
void SqlConnection::raiseError()
{
    ESqlError e(int(mysql_errno(m_mysql)), QString::fromLatin1(mysql_sqlstate(m_mysql)),
                QString::fromUtf8(mysql_error(m_mysql)));
    noteError(e.ErrorCode());
    if (m_canceled)
        raiseCanceled();
    throw e;
}

// The flag is cleared before raising, so the cancel ends this statement and does not carry into
// the next.
void SqlConnection::raiseCanceled()
{
    m_canceled = false;
    throw EAbort();
}

void SqlConnection::startStatement()
{
    // Only the events of a wait's pulse reach a busy connection (a timer's look-up): their work
    // waits for its next turn, silently.
    if (m_busy)
        throw EAbort();
    // The work under a cancelled wait goes no further, whether or not a statement was running.
    if (!serverWaits.empty() && !serverWaits.back()->m_pulsing && serverWaits.back()->m_stopped
        && serverWaits.back()->m_stopped())
        throw EAbort();
    m_canceled = false;
}

// Catches a cancel that came too late to make the server fail the statement: it still ends in
// EAbort and its result is dropped, though the server may have completed it.
void SqlConnection::endStatement()
{
    if (m_canceled)
        raiseCanceled();
}

// Runs a blocking library call so that the calling thread can still show progress and cancel. It
// returns only when the call has ended, even after a cancel, because the handle cannot be used
// before that.
void SqlConnection::awaitServer(const std::function<void()>& call)
{
    SqlServerWait* wait = serverWaits.empty() ? nullptr : serverWaits.back();
    // Called directly when there is nobody to pulse, when already inside a pulse (work on another
    // connection), and for control statements, which must not be cut short.
    if (!wait || wait->m_pulsing || m_control) {
        call();
        return;
    }
    if (!m_worker)
        m_worker = std::make_unique<ServerWorker>();
    // Read before the call is posted, since from then on the handle belongs to the worker.
    const unsigned long id = mysql_thread_id(m_mysql);
    m_busy = true;
    // Clears the mark on the way out by exception too; left set, it would make later statements
    // end in EAbort.
    const auto idle = qScopeGuard([this] { m_busy = false; });
    m_worker->post(call);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> killed;
    // A call that ends within the first PulseMs causes no pulse at all, so short statements cost
    // only the hand-over.
    while (!m_worker->waitFor(SqlServerWait::PulseMs)) {
        // A cancel given during an earlier call of the same statement is still in force here: the
        // callback is not asked again, and the kill goes out after the first wait.
        if (!m_canceled) {
            wait->m_pulsing = true;
            // Stays false if the callback throws, so an exception there counts as a cancel. It is
            // not let through, as the worker is still using the handle and the caller's variables.
            bool goOn = false;
            try {
                const SqlWaitPulse pulse{
                    .readingOnly = m_readingOnly,
                    .elapsedMs =
                        int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count())};
                goOn = wait->m_goOn(pulse);
            } catch (...) {
            }
            wait->m_pulsing = false;
            m_canceled = !goOn;
        }
        // Sent again while the server keeps the statement: the first may have reached it between
        // two steps of the call.
        if (m_canceled && (!killed || Clock::now() - *killed >= std::chrono::seconds(1))) {
            killRunning(id);
            killed = Clock::now();
        }
    }
    // Raised only after the loop, when the worker is idle again and the connection can take the
    // next call.
    if (m_worker->error)
        std::rethrow_exception(m_worker->error);
}

// Opens a second, short-lived connection, because the first is occupied by the statement to be
// stopped.
bool SqlConnection::killRunning(unsigned long threadId) const
{
    try {
        SqlConnectionParams side = m_params;
        // This runs on the calling thread between pulses, so a configured 30 seconds for
        // connecting is cut to 5, while a configured 3 stays 3.
        side.connectTimeoutSeconds = std::min(side.connectTimeoutSeconds, 5);
        MYSQL* m = openMysql(side);
        // KILL QUERY ends the running statement and leaves the session, so the connection remains
        // usable afterwards.
        const QByteArray sql = "KILL QUERY " + QByteArray::number(qulonglong(threadId));
        const bool sent = mysql_real_query(m, sql.constData(), (unsigned long)sql.size()) == 0;
        mysql_close(m);
        return sent;
    } catch (const Exception&) {
        // Tried again on the next pulse.
        return false;
    }
}

void SqlConnection::raiseStmtError(void* stmtPtr)
{
    auto* stmt = static_cast<MYSQL_STMT*>(stmtPtr);
    ESqlError e(int(mysql_stmt_errno(stmt)), QString::fromLatin1(mysql_stmt_sqlstate(stmt)),
                QString::fromUtf8(mysql_stmt_error(stmt)));
    // A statement that failed is not reused: its state after the error is not to be trusted.
    m_statements->discard(stmt);
    noteError(e.ErrorCode());
    if (m_canceled)
        raiseCanceled();
    throw e;
}

// Sends nothing yet: the start goes out with the first statement, so a transaction opened and
// closed without work costs no round trip. Transactions do not nest; savepoints serve for that.
void SqlConnection::StartTransaction(TransactionAccess access)
{
    checkConnected();
    if (m_busy)
        throw EAbort();
    if (m_inTransaction)
        throw EDatabaseError(QStringLiteral("Já existe uma transação ativa nesta conexão"));
    m_inTransaction = true;
    m_beginPending = true;
    m_beginReadOnly = access == TransactionAccess::ReadOnly;
}

void SqlConnection::sendBegin()
{
    static const QString begin = QStringLiteral("START TRANSACTION"),
                         readOnly = QStringLiteral("START TRANSACTION READ ONLY");
    const QString& sql = m_beginReadOnly ? readOnly : begin;
    // Cleared before running. The text goes straight to runText, past the check in run() that
    // refuses START TRANSACTION.
    m_beginPending = false;
    if (OnTrace)
        OnTrace(sql);
    if (OnTraceValues)
        OnTraceValues(sql, {});
    try {
        SqlRunInfo info;
        runText(sql.toLatin1(), info);
    } catch (...) {
        // Lost with its connection it stays lost until rolled back; otherwise the next statement
        // tries again.
        m_beginPending = !m_transactionLost;
        throw;
    }
}

void SqlConnection::Commit()
{
    // A transaction that was lost with its connection must not read as committed.
    if (m_transactionLost)
        throw EDatabaseError(m_transactionLostMessage);
    if (!m_inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação ativa nesta conexão"));
    // Cleared before COMMIT is sent, so a connection lost at that moment raises the server's own
    // error and is not reported as a transaction known to be undone.
    m_inTransaction = false;
    if (m_beginPending) {
        // Nothing reached the server: there is nothing to commit.
        m_beginPending = false;
        return;
    }
    sendControl(QStringLiteral("COMMIT"), false);
}

// Sends a COMMIT or savepoint statement. Savepoints pass true for pendingBegin, because the
// transaction must be open on the server before a mark can be set in it.
void SqlConnection::sendControl(const QString& sql, bool pendingBegin)
{
    if (m_busy)
        throw EAbort();
    const QByteArray text = beforeSend(sql, {}, pendingBegin);
    // Makes awaitServer run the call directly, without pulses, so a cancel cannot leave it unknown
    // whether the statement took effect. A pending start sent by beforeSend just above still runs
    // as an ordinary call.
    m_control = true;
    const auto done = qScopeGuard([this] { m_control = false; });
    SqlRunInfo info;
    runText(text, info);
}

QString SqlConnection::savepointStatement(const char* verb, const QString& name) const
{
    // A savepoint's name cannot be a bound value and is joined to the text, so its form is limited
    // to an identifier of up to 64 characters: "item_1" passes, "1item" or "a b" raises.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    if (!identifier.match(name).hasMatch())
        throw EDatabaseError(QStringLiteral("Nome de ponto de salvamento inválido: %1").arg(name.left(70)));
    if (!m_inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação ativa nesta conexão"));
    return QLatin1String(verb) + name;
}

void SqlConnection::Savepoint(const QString& name)
{
    sendControl(savepointStatement("SAVEPOINT ", name), true);
}

// Undoes the work since the mark and leaves the transaction open. After a deadlock it raises the
// lost-transaction message from beforeSend, since the server has dropped the marks as well.
void SqlConnection::RollbackToSavepoint(const QString& name)
{
    sendControl(savepointStatement("ROLLBACK TO SAVEPOINT ", name), true);
}

void SqlConnection::ReleaseSavepoint(const QString& name)
{
    sendControl(savepointStatement("RELEASE SAVEPOINT ", name), true);
}

// Does nothing outside a transaction, so it can stand in clean-up code. It is also the step that
// makes a connection usable again after a lost transaction.
void SqlConnection::Rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    // Remembered before the flag is cleared: if the start never went out, the server has nothing
    // to roll back.
    const bool sent = !m_beginPending;
    m_beginPending = false;
    if (m_transactionLost) {
        // The server rolled it back already (the connection went, or a deadlock).
        m_transactionLost = false;
        return;
    }
    if (!sent || !m_mysql || m_lost)
        return;
    if (mysql_real_query(m_mysql, "ROLLBACK", 8) != 0) {
        const int code = int(mysql_errno(m_mysql));
        noteError(code);
        // A connection lost here is not raised, since the server rolls back when a session ends;
        // noteError has already marked it. Other failures are raised.
        if (!ESqlError::isConnectionLostCode(code))
            raiseError();
    }
}

// For a statement without values. The count is the rows affected, or the number of rows read when
// the statement returns a result.
std::int64_t SqlConnection::ExecuteDirect(const QString& sql)
{
    SqlRunInfo info;
    run(sql, {}, info);
    return info.rowsAffected;
}

// The common gate before sending: it refuses a dead connection or a lost transaction, sends the
// pending start, traces, and returns the UTF-8. The start comes first, so traces show the
// statements in the order the server gets them.
QByteArray SqlConnection::beforeSend(const QString& sql, const std::vector<const Param*>& binds, bool pendingBegin)
{
    checkConnected();
    // After a lost transaction nothing may run in autocommit as if it were still inside it.
    if (m_transactionLost)
        throw EDatabaseError(m_transactionLostMessage);
    if (pendingBegin && m_beginPending)
        sendBegin();
    if (OnTrace)
        OnTrace(sql);
    if (OnTraceValues)
        OnTraceValues(sql, binds);
    return m_statements->sent.utf8(sql);
}

std::unique_ptr<SqlResult> SqlConnection::run(const QString& sql, const std::vector<const Param*>& binds,
                                              SqlRunInfo& info)
{
    refuseTransactionStatement(sql);
    startStatement();
    const QByteArray text = beforeSend(sql, binds, true);
    // Without values the statement goes as plain text in one round trip; with values it is
    // prepared, so they travel apart from the text.
    auto result = binds.empty() ? runText(text, info) : runPrepared(text, binds, info);
    endStatement();
    return result;
}

// Runs several statements in one round trip and hands each result to `each` as it arrives. `steps`
// holds them separated by semicolons, without one at the end, as "; END" is added here.
void SqlConnection::runSteps(const QString& steps, const std::vector<const Param*>& binds, const ResultSink& each)
{
    // The compound opens the pending transaction itself, with its first statement.
    startStatement();
    const bool begins = m_beginPending;
    // With a pending start, the steps "A; B" become "BEGIN NOT ATOMIC START TRANSACTION; A; B;
    // END". The form without the start is a different text and so is cached as a statement of its
    // own.
    const QString sql = (begins ? (m_beginReadOnly ? QStringLiteral("BEGIN NOT ATOMIC START TRANSACTION READ ONLY; ")
                                                   : QStringLiteral("BEGIN NOT ATOMIC START TRANSACTION; "))
                                : QStringLiteral("BEGIN NOT ATOMIC "))
                        + steps + QStringLiteral("; END");
    const QByteArray text = beforeSend(sql, binds, false);
    // Always prepared, so that a failure before the compound ran (its text refused, values that do
    // not match its markers) is told apart from one of its steps: only the first leaves the
    // transaction's start for the next statement.
    auto* stmt = static_cast<MYSQL_STMT*>(preparedStatement(text));
    if (mysql_stmt_param_count(stmt) != binds.size())
        throw EDatabaseError(Format(QStringLiteral("A instrução tem %d parâmetros, mas %d valores foram informados"),
                                    {int(mysql_stmt_param_count(stmt)), int(binds.size())}));
    // From here the compound may have opened the transaction even if a later step fails, so the
    // start must not be sent again.
    m_beginPending = false;
    SqlRunInfo info;
    runPrepared(text, binds, info, &each);
    endStatement();
}

// Reads the first column of the first row without building a SqlResult. Returns false when the
// statement gave no result; `read` gets null when there was no row, and a cell with null data for
// a NULL. The cell is valid only during that call.
bool SqlConnection::readFirstCell(const QString& sql, const std::function<void(const SqlCell*)>& read)
{
    refuseTransactionStatement(sql);
    startStatement();
    const QByteArray text = beforeSend(sql, {}, true);
    int rc = 0;
    awaitServer([&] { rc = mysql_real_query(m_mysql, text.constData(), (unsigned long)text.size()); });
    if (rc != 0)
        raiseError();
    // Stored, so that the connection is free again before `read` runs (and may raise).
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> first(nullptr, &mysql_free_result);
    for (;;) {
        if (mysql_field_count(m_mysql) > 0) {
            MYSQL_RES* res = nullptr;
            awaitServer([&] { res = mysql_store_result(m_mysql); });
            if (!res)
                raiseError();
            // Further results are fetched and dropped, as leaving them unread would block the next
            // statement on this connection.
            if (first)
                mysql_free_result(res);
            else
                first.reset(res);
        }
        int next = 0;
        awaitServer([&] { next = mysql_next_result(m_mysql); });
        if (next < 0)
            break;
        if (next > 0)
            raiseError();
    }
    endStatement();
    if (!first)
        return false;
    SqlColumn column;
    describe(column, *mysql_fetch_field_direct(first.get(), 0), false);
    MYSQL_ROW row = mysql_fetch_row(first.get());
    if (!row) {
        read(nullptr);
        return true;
    }
    const SqlCell cell{row[0], row[0] ? std::uint32_t(mysql_fetch_lengths(first.get())[0]) : 0, &column};
    read(&cell);
    return true;
}

// Runs a statement as text. Without `each` it returns the first result and reads past the others;
// with it, each result is handed over and the return value is null.
std::unique_ptr<SqlResult> SqlConnection::runText(const QByteArray& sql, SqlRunInfo& info, const ResultSink* each)
{
    int rc = 0;
    awaitServer([&] { rc = mysql_real_query(m_mysql, sql.constData(), (unsigned long)sql.size()); });
    if (rc != 0)
        raiseError();
    std::unique_ptr<SqlResult> result;
    bool first = true;
    for (;;) {
        if (mysql_field_count(m_mysql) > 0) {
            // Rows are streamed straight into the result's own storage.
            MYSQL_RES* res = mysql_use_result(m_mysql);
            if (!res)
                raiseError();
            std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> guard(res, &mysql_free_result);
            // Results that are not wanted are still read row by row below, because the connection
            // stays occupied until the last row has been taken.
            const bool keep = !result || each;
            if (keep) {
                result = std::make_unique<SqlResult>();
                result->m_columns = m_statements->columns.of(mysql_fetch_fields(res), mysql_num_fields(res));
            }
            awaitServer([&] {
                while (MYSQL_ROW row = mysql_fetch_row(res)) {
                    if (keep)
                        result->addRow(row, mysql_fetch_lengths(res));
                }
            });
            // mysql_fetch_row returns null at the end of the rows and on an error alike; only the
            // error code tells a complete result from a broken one.
            if (mysql_errno(m_mysql))
                raiseError();
            if (keep)
                result->m_rows.shrink_to_fit();
            // The count comes from the first step alone: an UPDATE of 5 rows followed by a SELECT
            // of 2 reports 5, though the rows returned are those of the SELECT.
            if (keep && first)
                info.rowsAffected = result->rowCount();
            if (keep && each) {
                // The library's result must be freed before the next one is asked for, which
                // dropResults does if the callback throws.
                guard.reset();
                try {
                    (*each)(std::move(result));
                } catch (...) {
                    // The callback's exception is the one that goes on; an error met while
                    // emptying the connection is only noted, so a lost connection or transaction
                    // is still marked.
                    if (const int code = dropResults(m_mysql, nullptr))
                        noteError(code);
                    throw;
                }
            }
        } else if (first) {
            info.rowsAffected = std::int64_t(mysql_affected_rows(m_mysql));
            info.insertId = mysql_insert_id(m_mysql);
        }
        first = false;
        int next = 0;
        awaitServer([&] { next = mysql_next_result(m_mysql); });
        if (next < 0)
            break;
        if (next > 0)
            raiseError();
    }
    return result;
}

// Runs a statement with values and turns the typed cells it receives back into the server's text
// form, so both ways of running fill SqlResult alike and share decodeSqlCell.
std::unique_ptr<SqlResult> SqlConnection::runPrepared(const QByteArray& sql, const std::vector<const Param*>& binds,
                                                      SqlRunInfo& info, const ResultSink* each)
{
    auto* stmt = static_cast<MYSQL_STMT*>(preparedStatement(sql));
    // Checked before binding, since the library reads as many bindings as the statement has
    // markers, whatever the length of the array.
    if (mysql_stmt_param_count(stmt) != binds.size()) {
        const int expected = int(mysql_stmt_param_count(stmt));
        throw EDatabaseError(Format(QStringLiteral("A instrução tem %d parâmetros, mas %d valores foram informados"),
                                    {expected, int(binds.size())}));
    }

    std::vector<MYSQL_BIND> in(binds.size());
    std::vector<BindSlot> bindSlots(binds.size());
    if (!in.empty())
        std::memset(in.data(), 0, in.size() * sizeof(MYSQL_BIND));
    for (std::size_t k = 0; k < binds.size(); ++k) {
        const Param& p = *binds[k];
        MYSQL_BIND& b = in[k];
        BindSlot& s = bindSlots[k];
        const Variant& v = p.Value();
        // The library gets addresses into the slot, not copies, so the slots must stay untouched
        // until mysql_stmt_execute has returned.
        switch (v.type()) {
        case Variant::Type::Unassigned:
        case Variant::Type::Null: b.buffer_type = MYSQL_TYPE_NULL; break;
        case Variant::Type::Bool:
        case Variant::Type::Int:
            s.i = v.toInt64();
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &s.i;
            break;
        case Variant::Type::Double:
            s.d = v.toDouble();
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &s.d;
            break;
        case Variant::Type::Currency:
            // As a decimal, so the server compares and stores it exactly.
            s.bytes = v.get<Currency>()->toFixed(4).toLatin1();
            // 12.5 is sent as the text "12.5000". The length is held in the slot because the
            // binding refers to it by address.
            s.length = (unsigned long)s.bytes.size();
            b.buffer_type = MYSQL_TYPE_NEWDECIMAL;
            b.buffer = s.bytes.data();
            b.buffer_length = s.length;
            b.length = &s.length;
            break;
        case Variant::Type::DateTime: {
            // The value alone cannot say whether it is a date, a time or both, so the parameter's
            // declared type decides; a type other than ftDate or ftTime sends the full date and
            // time.
            const TFieldType t = (p.DataType() == ftDate || p.DataType() == ftTime) ? p.DataType() : ftDateTime;
            toMysqlTime(s.t, *v.get<TDateTime>(), t);
            b.buffer_type = t == ftDate ? MYSQL_TYPE_DATE : t == ftTime ? MYSQL_TYPE_TIME : MYSQL_TYPE_DATETIME;
            b.buffer = &s.t;
            break;
        }
        case Variant::Type::String:
            s.bytes = v.get<QString>()->toUtf8();
            s.length = (unsigned long)s.bytes.size();
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = s.bytes.data();
            b.buffer_length = s.length;
            b.length = &s.length;
            break;
        case Variant::Type::Bytes:
            s.bytes = *v.get<QByteArray>();
            s.length = (unsigned long)s.bytes.size();
            b.buffer_type = MYSQL_TYPE_BLOB;
            b.buffer = s.bytes.data();
            b.buffer_length = s.length;
            b.length = &s.length;
            break;
        }
    }
    if (!in.empty() && mysql_stmt_bind_param(stmt, in.data()) != 0)
        raiseStmtError(stmt);
    int rc = 0;
    awaitServer([&] { rc = mysql_stmt_execute(stmt); });
    if (rc != 0)
        raiseStmtError(stmt);

    std::unique_ptr<SqlResult> result;
    bool first = true;
    for (;;) {
        MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
        if (meta) {
            my_bool updateMax = 1;
            // Must be set before the result is stored: it makes the library record the widest
            // value of each column in max_length, which sizes the buffers below.
            mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMax);
            int stored = 0;
            awaitServer([&] { stored = mysql_stmt_store_result(stmt); });
            if (stored != 0) {
                mysql_free_result(meta);
                raiseStmtError(stmt);
            }
            if (!result || each) {
                result = std::make_unique<SqlResult>();
                const unsigned cols = mysql_num_fields(meta);
                const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
                result->m_columns = m_statements->columns.of(fields, cols);
                std::vector<MYSQL_BIND> out(cols);
                std::memset(out.data(), 0, out.size() * sizeof(MYSQL_BIND));
                struct OutSlot {
                    long long i = 0;
                    float f = 0;
                    double d = 0;
                    MYSQL_TIME t{};
                    std::vector<char> buf;
                    unsigned long length = 0;
                    my_bool isNull = 0;
                    my_bool error = 0;
                };
                std::vector<OutSlot> os(cols);
                for (unsigned c = 0; c < cols; ++c) {
                    MYSQL_BIND& b = out[c];
                    OutSlot& s = os[c];
                    b.is_null = &s.isNull;
                    b.length = &s.length;
                    b.error = &s.error;
                    switch (fields[c].type) {
                    case MYSQL_TYPE_TINY:
                    case MYSQL_TYPE_SHORT:
                    case MYSQL_TYPE_INT24:
                    case MYSQL_TYPE_LONG:
                    case MYSQL_TYPE_LONGLONG:
                    case MYSQL_TYPE_YEAR:
                        // The integer types share one 64-bit buffer and the library widens them.
                        // The unsigned flag is kept so that a BIGINT UNSIGNED is not read as
                        // negative.
                        b.buffer_type = MYSQL_TYPE_LONGLONG;
                        b.buffer = &s.i;
                        b.is_unsigned = (fields[c].flags & UNSIGNED_FLAG) != 0;
                        break;
                    case MYSQL_TYPE_FLOAT:
                        // Kept as a float and not widened to double, so that its shortest text is
                        // used: 0.1 is written "0.1" and not "0.10000000149011612".
                        b.buffer_type = MYSQL_TYPE_FLOAT;
                        b.buffer = &s.f;
                        break;
                    case MYSQL_TYPE_DOUBLE:
                        b.buffer_type = MYSQL_TYPE_DOUBLE;
                        b.buffer = &s.d;
                        break;
                    case MYSQL_TYPE_DATE:
                    case MYSQL_TYPE_NEWDATE:
                    case MYSQL_TYPE_TIME:
                    case MYSQL_TYPE_TIME2:
                    case MYSQL_TYPE_DATETIME:
                    case MYSQL_TYPE_DATETIME2:
                    case MYSQL_TYPE_TIMESTAMP:
                    case MYSQL_TYPE_TIMESTAMP2:
                        b.buffer_type = fields[c].type;
                        b.buffer = &s.t;
                        break;
                    default:
                        // Decimals, texts and bytes are received as they are, in a buffer as wide
                        // as the column's longest value; at least one byte keeps the buffer's
                        // address valid when the values are empty.
                        s.buf.resize(std::max<unsigned long>(fields[c].max_length, 1));
                        b.buffer_type = MYSQL_TYPE_STRING;
                        b.buffer = s.buf.data();
                        b.buffer_length = (unsigned long)s.buf.size();
                        break;
                    }
                }
                if (mysql_stmt_bind_result(stmt, out.data()) != 0) {
                    mysql_free_result(meta);
                    raiseStmtError(stmt);
                }
                result->m_rows.reserve(std::size_t(mysql_stmt_num_rows(stmt)));
                std::string scratch;
                std::vector<const char*> cells(cols);
                std::vector<unsigned long> lengths(cols);
                std::vector<std::size_t> offsets(cols);
                for (;;) {
                    const int rc = mysql_stmt_fetch(stmt);
                    if (rc == MYSQL_NO_DATA)
                        break;
                    // Only 1 is an error. Another nonzero code reports a truncated value, and such
                    // a row is still taken.
                    if (rc == 1) {
                        mysql_free_result(meta);
                        raiseStmtError(stmt);
                    }
                    // Each cell in the text form the server would have sent.
                    scratch.clear();
                    for (unsigned c = 0; c < cols; ++c) {
                        OutSlot& s = os[c];
                        // Offsets are noted and not pointers, because scratch may move as it
                        // grows; the pointers are made in the second loop, once the row is
                        // complete.
                        offsets[c] = scratch.size();
                        if (s.isNull) {
                            // An impossible length marks a NULL, so that an empty text, of length
                            // 0, stays distinct from it until the pointers are set.
                            lengths[c] = ~0UL;
                            continue;
                        }
                        char tmp[64];
                        std::size_t n = 0;
                        if (out[c].buffer_type == MYSQL_TYPE_LONGLONG) {
                            // The buffer is signed either way; the cast restores an unsigned
                            // value, so bits that read as -1 are written as 18446744073709551615.
                            auto r = out[c].is_unsigned
                                         ? std::to_chars(tmp, tmp + sizeof tmp, static_cast<unsigned long long>(s.i))
                                         : std::to_chars(tmp, tmp + sizeof tmp, s.i);
                            n = std::size_t(r.ptr - tmp);
                        } else if (out[c].buffer_type == MYSQL_TYPE_FLOAT) {
                            n = std::size_t(std::to_chars(tmp, tmp + sizeof tmp, s.f).ptr - tmp);
                        } else if (out[c].buffer_type == MYSQL_TYPE_DOUBLE) {
                            n = std::size_t(std::to_chars(tmp, tmp + sizeof tmp, s.d).ptr - tmp);
                        } else if (out[c].buffer == &s.t) {
                            n = formatTime(tmp, s.t, int(fields[c].type));
                        } else {
                            // The length is that of the whole value and may pass the buffer if it
                            // was truncated, so the copy stops at the buffer's end.
                            scratch.append(s.buf.data(), std::min<std::size_t>(s.length, s.buf.size()));
                            lengths[c] = (unsigned long)(scratch.size() - offsets[c]);
                            continue;
                        }
                        scratch.append(tmp, n);
                        lengths[c] = (unsigned long)n;
                    }
                    for (unsigned c = 0; c < cols; ++c) {
                        cells[c] = lengths[c] == ~0UL ? nullptr : scratch.data() + offsets[c];
                        if (!cells[c])
                            lengths[c] = 0;
                    }
                    result->addRow(cells.data(), lengths.data());
                }
                if (first)
                    info.rowsAffected = result->rowCount();
            }
            mysql_free_result(meta);
            // Frees the stored rows so the cached statement can move to its next result or run
            // again; it stays prepared.
            mysql_stmt_free_result(stmt);
            if (each) {
                try {
                    (*each)(std::move(result));
                } catch (...) {
                    // The statement goes back to the cache if its remaining results could be read.
                    // If not, it is discarded before noteError, which may close the statements
                    // still in the cache.
                    if (const int code = dropResults(m_mysql, stmt)) {
                        m_statements->discard(stmt);
                        noteError(code);
                    }
                    throw;
                }
            }
        } else if (first) {
            info.rowsAffected = std::int64_t(mysql_stmt_affected_rows(stmt));
            info.insertId = mysql_stmt_insert_id(stmt);
        }
        first = false;
        int next = 0;
        awaitServer([&] { next = mysql_stmt_next_result(stmt); });
        if (next < 0)
            break;
        if (next > 0)
            raiseStmtError(stmt);
    }
    return result;
}

// Escapes a text for use between quotes in a statement; the quotes are not added. It needs an open
// connection, because the rules depend on the session's character set.
QString SqlConnection::EscapeString(const QString& text) const
{
    checkConnected();
    const QByteArray in = text.toUtf8();
    // In the worst case each byte gains a backslash, and the library adds a terminating zero: 10
    // bytes need room for 21. The zero is cut off again below.
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(m_mysql, out.data(), in.constData(), (unsigned long)in.size());
    out.truncate(qsizetype(n));
    return QString::fromUtf8(out);
}

// Read from the handle, so it speaks of the latest statement and must be asked for before another
// one runs.
std::uint64_t SqlConnection::LastInsertId() const
{
    checkConnected();
    return mysql_insert_id(m_mysql);
}

// The server's number for this session, the same one killRunning names in KILL QUERY. A new
// connection gets a new number, so it should not be kept across Connect or Reconnect.
unsigned long SqlConnection::ThreadId() const
{
    checkConnected();
    return mysql_thread_id(m_mysql);
}

QString SqlConnection::ServerInfo() const
{
    checkConnected();
    return QString::fromUtf8(mysql_get_server_info(m_mysql));
}
