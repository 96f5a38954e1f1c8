#pragma once

// "Relatório de segmentação de clientes", widget-free: the registered customers (natural persons
// with a birth date) ranked by what they bought in a period, one row per customer and month of
// each year, with its share of the grand total and the "TOTAL GERAL" row; and the tickets of one
// row's customer and month.

#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <memory>

class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

struct TParametrosSegmentacao {
    TDateTime DataInicial = {}, DataFinal = {};
    // 0: every customer.
    int Cliente_Id = 0;
};

// The personal-data columns, shown only under the right to see personal data.
extern const QStringList SCamposDadosPessoais;

// cds's fields, empty; the personal data hidden.
void PrepararSegmentacao(TKyClientDataSet& Dados);
// Empties the result, then fills it: customers and months by value, the total last.
void ProcessarSegmentacao(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosSegmentacao& P);
// The tickets the customer bought in that year and month of the period, by the sale's registration.
std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagensSegmentacao(SqlConnection& Conexao, const TParametrosSegmentacao& P,
                                                             int Cliente_Id, int Ano, int Mes);
