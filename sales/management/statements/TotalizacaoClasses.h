#pragma once

// The one engine of the ticket totals by class: one row per break value with the counts of a
// table of classes (those with revenue first, then those without), the revenue and non-revenue
// subtotals and the row's grand total, groups of nothing dropped, and the closing "TOTAL GERAL"
// row. Each report gives its classes and the statement of one row per ticket (a break text
// Descricao, an order Ordem and a 0/1 flag per class). Widget-free.

#include "Params.h"

#include <QString>

#include <vector>

class SqlConnection;
class TKyClientDataSet;

struct TClasseTotal {
    // The column, also the flag's name in the per-ticket statement.
    const char* Campo;
    const char* Rotulo;
    bool ComReceita;
};

// The sums per break value over the per-ticket statement, in the break's order, only the rows
// counting something.
QString SqlSomasClasses(const QString& PorBilhete, const std::vector<TClasseTotal>& Classes);

// The totals of the sums statement (SqlSomasClasses) into the list (its columns made afresh: Descricao, the classes
// with revenue, QtdComReceita, those without, QtdSemReceita, QtdGeral, as hidden zeros the classes of stored report
// 123 this table lacks, the hidden DetalhesRelatorio), the "TOTAL GERAL" row last; Descricao captioned Rotulo with the
// width given. No row raises "Nenhum registro encontrado." and leaves the list empty.
void CarregarTotaisClasses(SqlConnection& Conexao, const QString& SqlSomas, const SqlBinds& Binds,
                           const std::vector<TClasseTotal>& Classes, TKyClientDataSet& Total, const QString& Rotulo,
                           int Largura);
