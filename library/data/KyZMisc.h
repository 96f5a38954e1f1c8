#pragma once

#include "Currency.h"
#include "DateTime.h"
#include "SqlConnection.h"
#include "Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <initializer_list>

class Field;

using FormatArgs = std::initializer_list<Variant>;

// One-shot SQL bound to a connection: runs one statement and returns one value. Every reading
// operation takes the statement whole, as a format and its arguments, or as a field, a table and
// a filter ("SELECT field FROM table WHERE filter"; a filter without a table is dropped). With no
// row the result is 0, an empty text or the zero date. Nothing is cached.
class TKyZMisc : public QObject {
    Q_OBJECT
public:
    explicit TKyZMisc(QObject* owner = nullptr);
    ~TKyZMisc() override;

    SqlConnection* Connection() const { return m_connection; }
    void setConnection(SqlConnection* c) { m_connection = c; }

    // Runs a statement without rows; returns the rows affected.
    int Execute(const QString& sql);
    int Execute(const QString& sql, FormatArgs args);

    // True when the first column of "SELECT 1 FROM table WHERE filter" is the integer 1.
    bool Exists(const QString& tableName, const QString& filter);
    // True when "SELECT EXISTS(sql)" is not zero.
    bool Exists(const QString& sql);
    bool Exists(const QString& sql, FormatArgs args);

    int LastInsertId();

    int AsInteger(const QString& sql);
    int AsInteger(const QString& sql, FormatArgs args);
    int AsInteger(const QString& fieldName, const QString& tableName, const QString& filter);
    std::int64_t AsInt64(const QString& sql);
    std::int64_t AsInt64(const QString& sql, FormatArgs args);
    std::int64_t AsInt64(const QString& fieldName, const QString& tableName, const QString& filter);
    double AsFloat(const QString& sql);
    double AsFloat(const QString& sql, FormatArgs args);
    double AsFloat(const QString& fieldName, const QString& tableName, const QString& filter);
    Currency AsCurrency(const QString& sql);
    Currency AsCurrency(const QString& sql, FormatArgs args);
    Currency AsCurrency(const QString& fieldName, const QString& tableName, const QString& filter);
    // The whole-day part of the value.
    TDateTime AsDate(const QString& sql);
    TDateTime AsDate(const QString& sql, FormatArgs args);
    TDateTime AsDate(const QString& fieldName, const QString& tableName, const QString& filter);
    // The time-of-day part of the value (zero date).
    TDateTime AsTime(const QString& sql);
    TDateTime AsTime(const QString& sql, FormatArgs args);
    TDateTime AsTime(const QString& fieldName, const QString& tableName, const QString& filter);
    TDateTime AsDateTime(const QString& sql);
    TDateTime AsDateTime(const QString& sql, FormatArgs args);
    TDateTime AsDateTime(const QString& fieldName, const QString& tableName, const QString& filter);
    QString AsString(const QString& sql);
    QString AsString(const QString& sql, FormatArgs args);
    QString AsString(const QString& fieldName, const QString& tableName, const QString& filter);
    // True when there is no row or the first column is NULL.
    bool IsNull(const QString& sql);
    bool IsNull(const QString& sql, FormatArgs args);
    bool IsNull(const QString& fieldName, const QString& tableName, const QString& filter);

    // COUNT(fieldName) over table and filter; an empty field name counts "*".
    int Count(const QString& fieldName, const QString& tableName, const QString& filter);
    int Count(const QString& tableName, const QString& filter);
    int Count(const QString& tableName);

    int SumAsInteger(const QString& fieldName, const QString& tableName, const QString& filter);
    std::int64_t SumAsInt64(const QString& fieldName, const QString& tableName, const QString& filter);
    double SumAsFloat(const QString& fieldName, const QString& tableName, const QString& filter);
    Currency SumAsCurrency(const QString& fieldName, const QString& tableName, const QString& filter);
    int AvgAsInteger(const QString& fieldName, const QString& tableName, const QString& filter);
    std::int64_t AvgAsInt64(const QString& fieldName, const QString& tableName, const QString& filter);
    double AvgAsFloat(const QString& fieldName, const QString& tableName, const QString& filter);
    Currency AvgAsCurrency(const QString& fieldName, const QString& tableName, const QString& filter);
    int MaxAsInteger(const QString& fieldName, const QString& tableName, const QString& filter);
    std::int64_t MaxAsInt64(const QString& fieldName, const QString& tableName, const QString& filter);
    double MaxAsFloat(const QString& fieldName, const QString& tableName, const QString& filter);
    Currency MaxAsCurrency(const QString& fieldName, const QString& tableName, const QString& filter);
    TDateTime MaxAsDate(const QString& fieldName, const QString& tableName, const QString& filter);
    TDateTime MaxAsTime(const QString& fieldName, const QString& tableName, const QString& filter);
    TDateTime MaxAsDateTime(const QString& fieldName, const QString& tableName, const QString& filter);
    QString MaxAsString(const QString& fieldName, const QString& tableName, const QString& filter);
    int MinAsInteger(const QString& fieldName, const QString& tableName, const QString& filter);
    std::int64_t MinAsInt64(const QString& fieldName, const QString& tableName, const QString& filter);
    double MinAsFloat(const QString& fieldName, const QString& tableName, const QString& filter);
    Currency MinAsCurrency(const QString& fieldName, const QString& tableName, const QString& filter);
    TDateTime MinAsDate(const QString& fieldName, const QString& tableName, const QString& filter);
    TDateTime MinAsTime(const QString& fieldName, const QString& tableName, const QString& filter);
    TDateTime MinAsDateTime(const QString& fieldName, const QString& tableName, const QString& filter);
    QString MinAsString(const QString& fieldName, const QString& tableName, const QString& filter);

    // The server's clock and account.
    TDateTime Date();
    TDateTime Time();
    TDateTime DateTime();
    // The account name without its host part.
    QString UserName();

    // "SELECT field[ FROM table[ WHERE filter]]".
    static QString ComposeSQL(const QString& fieldName, const QString& tableName, const QString& filter);

private:
    // Opens the statement and hands the first column of the first row (nullptr when there is no
    // row) to `read`.
    template <typename Read> auto withFirst(const QString& sql, Read read);
    // The connection set; raises while there is none.
    SqlConnection& connection() const;

    QPointer<SqlConnection> m_connection;
};
