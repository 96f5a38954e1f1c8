#pragma once

// The passenger lists of an RMD without their dialog: the legacy tickets behind its item ranges
// split into those a list takes (with a trip date, leaving from the RMD's agency, on a known
// line) and those it ignores; then one list per departure (trip date, time, line and category)
// with one item per ticket, all in one transaction.

#include <QString>
#include <QStringList>

#include <functional>

class SqlConnection;
class TKyClientDataSet;

// The two sets' fields, the sets created empty: trip date, time, category, line, direction,
// series, model, ticket number, fare, issuing and destination sections.
void CriarCamposListaPassageiros(TKyClientDataSet& Dados);

// The tickets of the RMD's items of those line types (all when none), "considered" and "ignored",
// each in the order trip date, time, line code, category and ticket number. Continuar is asked
// between tickets (false: EAbort).
void CarregarPassagensLista(SqlConnection& Conexao, int Rmd_Id, const QStringList& TiposLinha,
                            TKyClientDataSet& Consideradas, TKyClientDataSet& Ignoradas,
                            const std::function<bool()>& Continuar = {});

struct TResultadoListasPassageiros {
    int Listas = 0;
    int Itens = 0;
};

// One list per departure of the considered tickets: a departure whose first ticket is already in
// a list is left out whole. The RMD is locked for the whole write, so two workstations never list
// one departure twice.
TResultadoListasPassageiros GravarListasPassageiros(SqlConnection& Conexao, int Rmd_Id, TKyClientDataSet& Consideradas);

// The condition of an RMD item (alias RMDItem) that some passenger-list item holds a ticket of.
extern const char* const SEmListaPasRmd;
