#pragma once

// The audit rows of rows written set-based, every audited attribute of a row in one statement.

#include "Field.h"
#include "Params.h"

#include <QString>

#include <cstdint>
#include <vector>

class SqlConnection;

// One audited attribute: its name in the audit rows and its field type.
struct TKyAtributoAuditado {
    QString Atributo;
    TFieldType Tipo;
};

// One audit row of Operacao for every attribute of every row that the statement Linhas selects (its
// columns Chave, then Valor1, Valor2, ... the texts of the attributes' values in the order of
// Atributos), written as the rows' posts would write them: a row's attributes one after the other,
// in the order given, the rows in the order Linhas reads them; dated by the workstation clock,
// Usuario or else the session's "Usuario_Id". Run it in the statement's transaction, as
// KyAuditarEmLote. Returns the audit rows written.
std::int64_t KyAuditarAtributosEmLote(SqlConnection& Connection, const QString& Operacao, const QString& Entidade,
                                      const std::vector<TKyAtributoAuditado>& Atributos, const QString& Linhas,
                                      const SqlBinds& Binds = {}, const QString& Usuario = QString());
