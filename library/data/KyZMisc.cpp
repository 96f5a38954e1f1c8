/*
 * Runs short SQL statements over one connection and hands back the first column of the first row
 * as a plain C++ value. The public readers differ in how the statement text is made (given whole,
 * formatted from arguments, or composed from field, table and filter) and then meet in withFirst,
 * which fetches the cell and applies a small reader function to it. Most statements take a direct
 * path, where the cell is dressed as a field by a one-row data set kept per thread and type; the
 * rest open an ordinary query. The connection must be set before any call that reaches the server.
 */
#include "KyZMisc.h"

#include "DataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "KyQuery.h"

#include <memory>
#include <optional>

namespace {

const QString SMiscPropertyNotSet = QStringLiteral("Propriedade não configurada: %s");
const QString SCurrentDate = QStringLiteral("CURRENT_DATE");
const QString SCurrentTime = QStringLiteral("CURRENT_TIME");
const QString SCurrentTimestamp = QStringLiteral("CURRENT_TIMESTAMP");
const QString SCurrentUser = QStringLiteral("CURRENT_USER");

QString wrap(const char* function, const QString& fieldName)
{
    return QLatin1String(function) + QLatin1Char('(') + fieldName + QLatin1Char(')');
}

// One cell as a read-only data set of one field of the cell's type, so that the readers convert it
// exactly as a query's field does, without the query's parsing, parameters and options. Kept for
// the thread's next read of a cell of that type: only the cell changes.
class CellColumn final : public DataSet {
public:
    explicit CellColumn(TFieldType type) : m_type(type)
    {
        // Opening here runs InternalOpen of this class, since the base is already built, so the
        // single field exists before the first serve. No cell has been served yet, which is why
        // the accessors below test for a null column.
        setReadOnly(true);
        Open();
    }
    // The returned field belongs to this kept data set, and the next serve of the same type on the
    // thread replaces its value. A reader must therefore take the value out at once and never hold
    // on to the field.
    Field& serve(const SqlCell& cell)
    {
        m_cell = cell;
        // With a single column, the end of its bytes is simply the cell's length: a five-byte text
        // gives 5. A cell without data is marked by NullBit instead, so Null and an empty text
        // stay distinct.
        m_end = cell.data ? cell.length : SqlRowCells::NullBit;
        rowCellsChanged();
        Field& f = FieldAt(0);
        // The data set is shared by all columns of its type, so size, precision and scale are set
        // again for each cell; otherwise a decimal would be read with the scale of the column
        // served before it.
        f.setSize(cell.column->size);
        f.setPrecision(cell.column->precision);
        f.setScale(int(cell.column->decimals));
        return f;
    }
    // The thread's data set for cells of the type.
    static CellColumn& forType(TFieldType type)
    {
        // One slot per field type and per thread, so no lock is needed. ftSingle is the last valid
        // index, and a type outside the range is sent to the ftUnknown slot to stay within the
        // array.
        thread_local std::unique_ptr<CellColumn> kept[ftSingle + 1];
        std::unique_ptr<CellColumn>& c = kept[type >= ftUnknown && type <= ftSingle ? type : ftUnknown];
        if (!c)
            c = std::make_unique<CellColumn>(type);
        return *c;
    }

protected:
    void InternalOpen() override
    {
        addField(QString(), m_type);
        m_autoFields = true;
    }
    void InternalClose() override {}
    int InternalRecordCount() const override { return 1; }
    Variant InternalGetValue(int, int) const override
    {
        return m_cell.column ? decodeSqlCell(*m_cell.column, m_cell.data, m_cell.length) : Variant::null();
    }
    bool InternalGetCell(int, int, SqlCell& cell) const override
    {
        cell = m_cell;
        return m_cell.column != nullptr;
    }
    // The cell as a row of one, read in place like a query's.
    bool InternalGetRowCells(int, SqlRowCells& cells) const override
    {
        if (!m_cell.column)
            return false;
        // Points at the m_end member, not at a local, because the caller reads the offset after
        // this method has returned.
        cells = {&m_end, m_cell.data, m_cell.column, 1};
        return true;
    }
    int InternalPost(bool, int, std::vector<Variant>&) override
    {
        throw EDatabaseError(QStringLiteral("O valor lido não pode ser gravado"));
    }
    void InternalDelete(int) override { throw EDatabaseError(QStringLiteral("O valor lido não pode ser excluído")); }

private:
    TFieldType m_type;
    SqlCell m_cell;
    std::uint32_t m_end = SqlRowCells::NullBit;
};

// True for an empty text as well as for one made only of white space.
bool blank(const QString& sql)
{
    for (const QChar c : sql) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace

TKyZMisc::TKyZMisc(QObject* owner) : QObject(owner) {}

TKyZMisc::~TKyZMisc() = default;

QString TKyZMisc::ComposeSQL(const QString& fieldName, const QString& tableName, const QString& filter)
{
    // The pieces are joined exactly as given, with no quoting, so the caller supplies valid SQL.
    // Without a table the filter is ignored: "CURRENT_DATE" alone gives "SELECT CURRENT_DATE".
    QString sql = QStringLiteral("SELECT ") + fieldName;
    if (!tableName.isEmpty()) {
        sql += QStringLiteral(" FROM ") + tableName;
        if (!filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter;
    }
    return sql;
}

// The return type is deduced from the reader, so this body has to stay above the methods that call
// it.
template <typename Read> auto TKyZMisc::withFirst(const QString& sql, Read read)
{
    // A statement that may name parameters (which the query binds as Null) or holds none goes the
    // query's own way, its errors with it.
    if (sql.contains(QLatin1Char(':')) || blank(sql)) {
        // The reader runs while q is still alive and returns a value, so nothing refers to the
        // query's field once it closes. A colon inside a literal, such as '10:30', also brings a
        // statement here.
        const auto q = KyOpenQuery(connection(), sql);
        return read(q->IsEmpty() ? nullptr : &q->FieldAt(0));
    }
    // The first cell read where the connection holds it, straight into the reader's value.
    std::optional<decltype(read(nullptr))> value;
    // A null cell stands for a result without rows and reaches the reader as a null field. The
    // reader has to finish inside the callback, while the cell is still where the connection holds
    // it.
    const bool rows = connection().readFirstCell(sql, [&](const SqlCell* cell) {
        value.emplace(read(cell ? &CellColumn::forType(cell->column->fieldType).serve(*cell) : nullptr));
    });
    // Raised for a statement that yields no result set at all, which is different from a result
    // set with no rows.
    if (!rows)
        throw EDatabaseError(QStringLiteral("A instrução não retorna um conjunto de registros"));
    return std::move(*value);
}

SqlConnection& TKyZMisc::connection() const
{
    if (!m_connection)
        throw Exception(Format(SMiscPropertyNotSet, {QStringLiteral("Connection")}));
    return *m_connection;
}

int TKyZMisc::Execute(const QString& sql)
{
    return int(KyExecSQL(connection(), sql));
}

int TKyZMisc::Execute(const QString& sql, FormatArgs args)
{
    return Execute(Format(sql, args));
}

bool TKyZMisc::Exists(const QString& tableName, const QString& filter)
{
    // Selects the constant 1 for the matching rows, so a first cell equal to 1 means that at least
    // one row matched, and no row arrives as a null field and gives false.
    return withFirst(ComposeSQL(QStringLiteral("1"), tableName, filter),
                     [](Field* f) { return f && !f->IsNull() && isIntegerType(f->DataType()) && f->AsInt64() == 1; });
}

bool TKyZMisc::Exists(const QString& sql)
{
    // The statement becomes a subquery inside the parentheses, so it must be a SELECT without a
    // closing semicolon.
    return AsInteger(QStringLiteral("SELECT EXISTS(") + sql + QLatin1Char(')')) != 0;
}

bool TKyZMisc::Exists(const QString& sql, FormatArgs args)
{
    return Exists(Format(sql, args));
}

int TKyZMisc::LastInsertId()
{
    // The id comes from the connection, so ask for it after the insert and before Connection is
    // switched to another one.
    return int(connection().LastInsertId());
}

// Readers of the first column; no row gives the type's empty value.
namespace {
const auto firstInteger = [](Field* f) { return f ? f->AsInteger() : 0; };
const auto firstInt64 = [](Field* f) { return f ? f->AsInt64() : std::int64_t(0); };
const auto firstFloat = [](Field* f) { return f ? f->AsFloat() : 0.0; };
const auto firstCurrency = [](Field* f) { return f ? f->AsCurrency() : Currency(); };
const auto firstDate = [](Field* f) { return f ? f->AsDateTime().datePart() : TDateTime(); };
const auto firstTime = [](Field* f) { return f ? f->AsDateTime().timePart() : TDateTime(); };
const auto firstDateTime = [](Field* f) { return f ? f->AsDateTime() : TDateTime(); };
const auto firstString = [](Field* f) { return f ? f->AsString() : QString(); };
// No row and a Null value both answer true; use Exists to tell them apart.
const auto firstIsNull = [](Field* f) { return !f || f->IsNull(); };
} // namespace

// Defines the three forms of each reader. Only the second passes through Format, so a percent sign
// in a LIKE pattern reaches the server untouched in the first and third.
#define KY_ZMISC_READER(Name, Type, reader)                                                                            \
    Type TKyZMisc::Name(const QString& sql)                                                                            \
    {                                                                                                                  \
        return withFirst(sql, reader);                                                                                 \
    }                                                                                                                  \
    Type TKyZMisc::Name(const QString& sql, FormatArgs args)                                                           \
    {                                                                                                                  \
        return withFirst(Format(sql, args), reader);                                                                   \
    }                                                                                                                  \
    Type TKyZMisc::Name(const QString& fieldName, const QString& tableName, const QString& filter)                     \
    {                                                                                                                  \
        return withFirst(ComposeSQL(fieldName, tableName, filter), reader);                                            \
    }

KY_ZMISC_READER(AsInteger, int, firstInteger)
KY_ZMISC_READER(AsInt64, std::int64_t, firstInt64)
KY_ZMISC_READER(AsFloat, double, firstFloat)
KY_ZMISC_READER(AsCurrency, Currency, firstCurrency)
KY_ZMISC_READER(AsDate, TDateTime, firstDate)
KY_ZMISC_READER(AsTime, TDateTime, firstTime)
KY_ZMISC_READER(AsDateTime, TDateTime, firstDateTime)
KY_ZMISC_READER(AsString, QString, firstString)
KY_ZMISC_READER(IsNull, bool, firstIsNull)
#undef KY_ZMISC_READER

int TKyZMisc::Count(const QString& fieldName, const QString& tableName, const QString& filter)
{
    // An empty field name counts rows with COUNT(*), while a named field counts only the rows
    // where it is not Null.
    return AsInteger(wrap("COUNT", fieldName.isEmpty() ? QStringLiteral("*") : fieldName), tableName, filter);
}

int TKyZMisc::Count(const QString& tableName, const QString& filter)
{
    return Count(QString(), tableName, filter);
}

int TKyZMisc::Count(const QString& tableName)
{
    return Count(QString(), tableName, QString());
}

// Reader is the name of a method above, called in its field, table and filter form. SUM, AVG, MAX
// and MIN over no rows still return one row holding Null, so the reader gets a Null field and not
// a missing one; calling IsNull with the same aggregate text tells that case from a real zero.
#define KY_ZMISC_AGGREGATE(Name, Function, Type, Reader)                                                               \
    Type TKyZMisc::Name(const QString& fieldName, const QString& tableName, const QString& filter)                     \
    {                                                                                                                  \
        return Reader(wrap(Function, fieldName), tableName, filter);                                                   \
    }

KY_ZMISC_AGGREGATE(SumAsInteger, "SUM", int, AsInteger)
KY_ZMISC_AGGREGATE(SumAsInt64, "SUM", std::int64_t, AsInt64)
KY_ZMISC_AGGREGATE(SumAsFloat, "SUM", double, AsFloat)
KY_ZMISC_AGGREGATE(SumAsCurrency, "SUM", Currency, AsCurrency)
KY_ZMISC_AGGREGATE(AvgAsInteger, "AVG", int, AsInteger)
KY_ZMISC_AGGREGATE(AvgAsInt64, "AVG", std::int64_t, AsInt64)
KY_ZMISC_AGGREGATE(AvgAsFloat, "AVG", double, AsFloat)
KY_ZMISC_AGGREGATE(AvgAsCurrency, "AVG", Currency, AsCurrency)
KY_ZMISC_AGGREGATE(MaxAsInteger, "MAX", int, AsInteger)
KY_ZMISC_AGGREGATE(MaxAsInt64, "MAX", std::int64_t, AsInt64)
KY_ZMISC_AGGREGATE(MaxAsFloat, "MAX", double, AsFloat)
KY_ZMISC_AGGREGATE(MaxAsCurrency, "MAX", Currency, AsCurrency)
KY_ZMISC_AGGREGATE(MaxAsDate, "MAX", TDateTime, AsDate)
KY_ZMISC_AGGREGATE(MaxAsTime, "MAX", TDateTime, AsTime)
KY_ZMISC_AGGREGATE(MaxAsDateTime, "MAX", TDateTime, AsDateTime)
KY_ZMISC_AGGREGATE(MaxAsString, "MAX", QString, AsString)
KY_ZMISC_AGGREGATE(MinAsInteger, "MIN", int, AsInteger)
KY_ZMISC_AGGREGATE(MinAsInt64, "MIN", std::int64_t, AsInt64)
KY_ZMISC_AGGREGATE(MinAsFloat, "MIN", double, AsFloat)
KY_ZMISC_AGGREGATE(MinAsCurrency, "MIN", Currency, AsCurrency)
KY_ZMISC_AGGREGATE(MinAsDate, "MIN", TDateTime, AsDate)
KY_ZMISC_AGGREGATE(MinAsTime, "MIN", TDateTime, AsTime)
KY_ZMISC_AGGREGATE(MinAsDateTime, "MIN", TDateTime, AsDateTime)
KY_ZMISC_AGGREGATE(MinAsString, "MIN", QString, AsString)
#undef KY_ZMISC_AGGREGATE

TDateTime TKyZMisc::Date()
{
    // With no table the statement has no FROM, and the date is the server's, not the
    // workstation's.
    return AsDate(SCurrentDate, QString(), QString());
}

TDateTime TKyZMisc::Time()
{
    return AsTime(SCurrentTime, QString(), QString());
}

TDateTime TKyZMisc::DateTime()
{
    return AsDateTime(SCurrentTimestamp, QString(), QString());
}

QString TKyZMisc::UserName()
{
    const QString user = AsString(SCurrentUser, QString(), QString());
    // The server may answer with user and host together: "ana@localhost" gives "ana", and a name
    // without the sign is returned whole.
    const qsizetype at = user.indexOf(QLatin1Char('@'));
    return at < 0 ? user : user.left(at);
}
