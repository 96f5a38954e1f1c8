#pragma once

// Where a stored report's rows come from: its own query, with the caller's values or the test
// values its text carries, or a caller's dataset, whose current record then becomes the report's
// sample query.

#include "KyZQuery.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class DataSet;
class Params;
class SqlConnection;

// The test value of a parameter: the text after "=" on the line of the query text that begins
// with "@", the name and "=" (the name compared ignoring case); none when the line is missing or
// the value empty.
std::optional<QString> RsValorTeste(const QString& sql, const QString& nome);

// A report's query is one SELECT (or WITH … SELECT) and nothing else: a second statement, an
// executable comment, INTO (files, variables), a locking read, a procedure, or a function that
// sleeps, takes locks or reads files raises "Operação não permitida em relatórios.". With
// SemInstrucao a text of no statement at all (empty, or comments only) passes: a report fed by its
// caller's rows keeps one, and a query put aside is kept as a comment.
void RsVerificarSQL(const QString& sql, bool SemInstrucao = false);

// The connection the stored reports' statements run on: the data module's reports connection
// (the read server, an account that may only read, read-only transactions), never the write one.
SqlConnection& RsConexaoConsulta();

// The report's query on the connection, opened: checked by RsVerificarSQL first, then run in a
// read-only transaction (unless the connection is inside one already) under the time limit of
// the registries' SQL filter. In test mode every parameter takes its test value (none: null);
// otherwise, when the caller gave values, each parameter takes the value and type of the caller's
// parameter of the same name ignoring case, the others stay null, and values the query does not
// use are ignored.
std::unique_ptr<TKyZReadOnlyQuery> RsAbrirConsulta(SqlConnection& connection, const QString& sql, const Params& valores,
                                                   bool testMode);

// The current record of `dados` as a query of literals, one line per field ("'valor' AS `Campo`"),
// which the designer lists and test-prints.
QString RsSQLAmostra(SqlConnection& connection, DataSet& dados);
// Stores RsSQLAmostra as the query of report number `numero`; nothing else of the layout changes.
void GravarSQLAmostra(SqlConnection& connection, std::int64_t numero, DataSet& dados);
