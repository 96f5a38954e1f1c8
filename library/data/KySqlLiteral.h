#pragma once

// A value written into a statement as the SQL literal its marker would stand for, for statements
// sent as text (the server takes them faster, and a text holds no markers to find):
//
//     KyOpenQuery(conn, "SELECT ... WHERE Dia = " + KySqlLiteral(conn, dia, ftDate));
//     KyOpenQuery(conn, KySqlWithLiterals(conn, "SELECT ... WHERE Linha = :Linha", {{"Linha", linha}}));
//
// Only for values of no secret: the statement's trace then shows them.

#include "Params.h"
#include "Variant.h"

#include <QString>

class SqlConnection;

// NULL; integers and booleans as numbers; a double in full (a non-finite one refused); money with
// its four places; a date, a time (the whole value as a duration, as its marker carries it) or a
// date and time by Type (a date and time when Type says neither), the milliseconds only when there
// are some; a text escaped by the connection; bytes in hexadecimal.
QString KySqlLiteral(SqlConnection& Connection, const Variant& Value, TFieldType Type = ftUnknown);

// Sql with each :name outside string literals, quoted names and comments written as its bind's
// literal (names compare ignoring case; a name with no bind is refused).
QString KySqlWithLiterals(SqlConnection& Connection, const QString& Sql, const SqlBinds& Binds);
