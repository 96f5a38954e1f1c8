#pragma once

// The two look-ups of the RMD screen without their windows: the fares in force on a date on every
// itinerary with the agency at one end, computed by the fare routines of the database, and the
// agencies of a state that issued tickets of a company in a period.

#include <QDate>
#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

// Columns Destino, TarifaIda, TarifaVolta, Seguro, TaxaEmbarque and Adicional, the distinct rows in
// ascending order of TarifaIda; itineraries of 0 kilometres left out.
std::unique_ptr<TKyZReadOnlyQuery> AbrirTarifasAgencia(SqlConnection& Conexao, const QString& Agencia,
                                                       const QDate& DataVenda);

// Columns Codigo, Nome, Localidade and UF of the issuing agencies, by name; "Nenhum registro
// encontrado." when there is none.
std::unique_ptr<TKyZReadOnlyQuery> AbrirAgenciasComMovimento(SqlConnection& Conexao, const QString& Empresa,
                                                             const QString& UF, const QDate& Inicio, const QDate& Fim);
