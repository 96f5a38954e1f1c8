#pragma once

// The agency productivity statement and the line-resource discount report, widget-free.
// Productivity: per issuing agency and period the gross and net ticket sales, the authorized
// discounts, the refunded tickets, the return-trip sales and the express parcels. Line-resource
// discounts: the "Recurso" discount items granted in a period, by line.

#include "DateTime.h"

#include <QString>

#include <functional>
#include <memory>

class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

struct TParametrosProdutividade {
    // Empty: every agency.
    QString Agencia_Codigo = {};
    TDateTime DataInicial = {}, DataFinal = {};
};

// The result's fields, empty.
void PrepararProdutividade(TKyClientDataSet& Dados);
// Empties the result, then one row per agency with ticket or parcel sales. Passo runs before each
// row and may throw (a cancel).
void ProcessarProdutividade(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosProdutividade& P,
                            const std::function<void()>& Passo = {});

struct TParametrosDescontoRecurso {
    // Empty: every line.
    QString Linha_Codigo = {};
    TDateTime DataInicial = {}, DataFinal = {};
};

// The "Recurso" items of sold tickets, the lines in descending order, with their labels.
std::unique_ptr<TKyZReadOnlyQuery> AbrirDescontoRecursoPorLinha(SqlConnection& Conexao,
                                                                const TParametrosDescontoRecurso& P);
