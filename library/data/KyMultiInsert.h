#pragma once

// Bulk rows of bound values, sent as multi-row INSERTs of a bounded size: a statement takes rows
// until the next would pass the limit of values or of bytes, so that a large batch meets neither
// the server's packet size nor the prepared statement's limit of markers.
//
//     KyMultiInsert linhas(conn, "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, Ativa)");
//     for (const auto& p : paradas)
//         linhas.Add({viagem, p.ComplementoRota_Id, 1});
//     linhas.Add({viagem, {Variant::null(), ftInteger}, "x"}, "(%1, %2, UPPER(%3))"); // constants among the values
//     linhas.Send();
//
// Rows go out in the order they were added, within the caller's transaction when one is open.
// Rows not yet sent when the object goes are dropped: Send ends every batch.

#include "Params.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

class SqlConnection;

// One value of a row, with the type it travels as when its own type does not say it.
struct KyInsertValue {
    template <typename T> KyInsertValue(const T& v) : value(v) {}
    KyInsertValue(const Variant& v, TFieldType t) : value(v), type(t) {}
    Variant value;
    TFieldType type = ftUnknown;
};

struct KyMultiInsertLimits {
    std::size_t values = 4096;
    // The statement's text and its values, counted at their widest.
    std::size_t bytes = 1024 * 1024;
    // When not 0, a statement also goes as soon as the text of its rows (joined by ", ") reaches
    // that many characters, with the row that reached it.
    std::size_t rowsText = 0;
    // The values written into the statement as literals (texts escaped by the connection, each
    // type as its marker would carry it) and sent as text: the server takes thousands of rows so
    // several times faster than as markers. Only for rows of no secret, as the statement's trace
    // then shows them.
    bool literals = false;
};

class KyMultiInsert {
public:
    // Insert: "INSERT INTO Table (columns)"; Suffix, when given, closes every statement (an
    // "ON DUPLICATE KEY UPDATE ..." clause without markers of its own).
    KyMultiInsert(SqlConnection& Connection, QString Insert, QString Suffix = {}, KyMultiInsertLimits Limits = {});

    // A row of values in column order. Model, when given, places their markers (%1, %2, ...)
    // among constant values, "(%1, %2, CURRENT_DATE)"; otherwise the row is its values alone. A
    // row that would pass a limit sends the rows before it first; a row alone past a limit goes
    // alone.
    void Add(const std::vector<KyInsertValue>& Values, const QString& Model = {});
    // Sends the rows not sent yet.
    void Send();

    // The rows the statements sent so far affected, and how many statements they were.
    std::int64_t RowsAffected() const { return m_affected; }
    int Statements() const { return m_statements; }

private:
    SqlConnection& m_connection;
    QString m_insert;
    QString m_suffix;
    KyMultiInsertLimits m_limits;
    QStringList m_rows;
    SqlBinds m_binds;
    // Values written as literals into the rows not sent yet.
    std::size_t m_values = 0;
    std::size_t m_bytes = 0;
    std::size_t m_rowsText = 0;
    std::int64_t m_affected = 0;
    int m_statements = 0;
};
