#pragma once

// What the audit browsers read of the audit table and what the entity registry writes, apart from
// the screens: the history of one entity under the conditions given (newest first, at most
// LimiteHistorico rows), the columns of an audited table with their descriptions, and the missing
// attribute rows of an entity.

#include "DateTime.h"
#include "Variant.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

constexpr int LimiteHistorico = 5000;

// The conditions of a search; an empty text, a Null key or a zero date is a condition not given.
struct TFiltroHistorico {
    QString Entidade{};
    QString Atributo{};
    QString Operacao{};
    Variant Chave{};
    TDateTime DataOperacao{};
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // The browser with descriptions: the entity's and attribute's descriptions beside their names
    // (that browser offers no operation and no key).
    bool ComDescricao = false;
};

// The statement of the search: only the conditions given reach its WHERE, each as a bound value,
// so the index of entity, key and row serves it. A period with one date only matches nothing, as
// the range of a missing date does.
QString SqlHistorico(const TFiltroHistorico& Filtro);
// The rows, opened on the connection.
std::unique_ptr<TKyZReadOnlyQuery> BuscarHistorico(SqlConnection& Conexao, const TFiltroHistorico& Filtro);

// The columns of every table of that name in the server's catalogue, each with its description
// (Nome, Descricao, and AtributoDescricao: the description, or the name when it has none), in the
// table's column order.
std::unique_ptr<TKyZReadOnlyQuery> BuscarAtributos(SqlConnection& Conexao, const QString& Entidade);

// Creates, in one statement, the attribute rows an entity lacks: one per column of the tables of
// its name, without description. Returns how many were created.
int CriarAtributosEntidade(SqlConnection& Conexao, int Entidade_Id, const QString& Entidade);
