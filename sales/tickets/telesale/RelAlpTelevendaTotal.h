#pragma once

// The rows of the tele-sale totals report, without widgets: one row per confirmed tele-sale of an
// operation-date range with its value sold and, once its tickets were handed out, its
// counter-entry and the value of the tickets issued; and the two totals under the grid. Report
// layout 153 prints these rows.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

constexpr int RelatorioAlpTelevendaTotal = 153;

struct TFiltroAlpTelevendaTotal {
    // Operation dates, whole days, both required.
    TDateTime DataInicial;
    TDateTime DataFinal;
    // The issuing agency's code; empty: every agency.
    QString Agencia_Codigo;
    // "Normal": only the tele-sales with a counter-entry.
    bool SomenteNormal = false;
    bool MostrarDevolvidas = false;
};

// The result's fields in their order, with captions, widths and formats (the hidden ones hidden);
// created empty.
void PrepararAlpTelevendaTotal(TKyClientDataSet& Resultado);
// The rows of the filter from one statement on Conexao, ordered by issuing agency; returns the
// rows appended. A line of an elderly tele-sale holding several discounts or add-ons counts their
// sum.
int CarregarAlpTelevendaTotal(SqlConnection& Conexao, const TFiltroAlpTelevendaTotal& Filtro,
                              TKyClientDataSet& Resultado);

struct TTotaisAlpTelevenda {
    Currency Emissao;   // "Total emissão": the sum of ALP_Total
    Currency Passagens; // "Total passagens": the sum of CP_Total
};
TTotaisAlpTelevenda TotalizarAlpTelevenda(DataSet& Resultado);
