#pragma once

// A result list of the reports filled from a query in one go: each field of the table taken by
// name from the query's row, texts cut to their size, money as currency, dates and times as
// themselves, money shown "#,##0.00" and times "hh:nn". Widget-free.

#include "KyDBClient.h"

#include <functional>
#include <vector>

class DataSet;

// Creates the list anew with the query's rows (from its first); Linha, when given, may change a
// row's values before it is kept (in the table's order). Returns the number of rows; -1 when
// Continuar, asked before each row, answers false, the list left as it was.
int ListaDaConsulta(DataSet& Consulta, const std::vector<TKyCampoMemoria>& Campos, TKyClientDataSet& Lista,
                    const std::function<void(std::vector<Variant>&)>& Linha = {},
                    const std::function<bool()>& Continuar = {});
