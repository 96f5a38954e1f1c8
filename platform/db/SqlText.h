#pragma once

#include <QString>
#include <QStringList>

// A statement with its named parameters (":Nome") found outside string literals, quoted
// identifiers and comments. `marked` is the statement with every parameter replaced by "?", in
// the order of `names` (a name used twice appears twice).
struct ParsedSql {
    QString marked;
    QStringList names;
};

ParsedSql parseNamedParams(const QString& sql);

// The distinct parameter names in order of first use (case of the first use kept; names compare
// ignoring case).
QStringList distinctParamNames(const QStringList& names);

// A parameter name as names compare: ASCII folded without Qt's Unicode tables (statement names
// are ASCII, and a statement binds thousands), any other name folded as Qt folds it.
QString foldedParamName(const QString& name);
