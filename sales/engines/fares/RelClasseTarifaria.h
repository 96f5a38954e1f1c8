#pragma once

// What the fare class report reads, apart from its screen: the tickets to which a sale applied a
// fare class in a period, with their companies, issuing agency, keys, situation, ticket type,
// class type, percentage and added value; and the report's period rule.

#include "DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;
class TKyClientDataSet;

// The class types the report filters by, "Todos" first (every type).
const QStringList& TiposClasseTarifariaRelatorio();

struct TFiltroPassagensClasse {
    // Whole days: from the initial one to the end of the final one.
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // "Light", "Standard" or "Premium"; empty or "Todos": every type.
    QString Tipo{};
    // The issuing agency's section code; empty: any.
    QString Agencia_Codigo{};
    // The issuing agencies' section ids; none: any.
    QList<int> Agencias{};
};

// Both dates set with the final before the initial: invalid; either missing: insufficient.
enum class TPeriodoPassagensClasse { Valido, Invalido, Insuficiente };
TPeriodoPassagensClasse VerificarPeriodoPassagensClasse(TDateTime DataInicial, TDateTime DataFinal);

// The report's result (in memory, empty): Agenciadora, Transportadora, Agencia, Codigo (hidden),
// Modelo, Serie, Bilhete, Situacao, TipoBilhete, Tipo, Percentual, ValorAcrescimo, DataHora, with
// their captions, widths and formats.
void PrepararPassagensClasse(TKyClientDataSet& Dados);
// Appends the filter's tickets to the result in the order they were registered, every value
// bound; returns how many. Courtesy, connection, reservation and pass tickets and the ticket types
// 04, 13, 24, 25 and 27 are left out, and so is a voucher cancelled or returned (any other ticket
// is listed also when cancelled or returned).
int CarregarPassagensClasse(SqlConnection& Conexao, const TFiltroPassagensClasse& Filtro, TKyClientDataSet& Dados);
