#pragma once

// "Demonstrativo de passagens vendidas e transportadas", widget-free: up to nine totals of the
// ticket value of a period (sold, sold and travelling in it, sold but open, ..., travelling in it
// and sold before it), the difference row when the transported totals do not close, and the saved
// snapshots of earlier runs compared item by item with this run. A snapshot is written whole or
// not at all and never changed afterwards.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

// One of the nine totals: its check box and caption, the group it belongs to and its condition.
struct TItemVendidoTransportado {
    const char* CheckBox;
    const char* Caption;
    bool Transportado;
    const char* Condicao;
};
constexpr int QtdItensVendidoTransportado = 9;
extern const std::array<TItemVendidoTransportado, QtdItensVendidoTransportado> ItensVendidoTransportado;
// The caption without "Exibir total ", in lower case with the first letter in upper case.
QString RotuloItemVendidoTransportado(int Item);
// The label of the difference row.
extern const QString SRotuloDiferencaVendidoTransportado;

// The value of one total over the period: the sold query by sale date, the transported one by
// travel date counting each ticket once when its trip exists.
Currency TotalVendidoTransportado(SqlConnection& Conexao, int Item, TDateTime DataInicial, TDateTime DataFinal);

// This run's totals, 0 for an unchecked one, and the rows of the result.
struct TTotaisVendidoTransportado {
    std::array<Currency, QtdItensVendidoTransportado> Valores = {};
    std::array<bool, QtdItensVendidoTransportado> Marcados = {};
};
// cdsDemo's fields, empty.
void PrepararVendidoTransportado(TKyClientDataSet& Demo);
// Runs every checked total in order (Passo before each, with its caption; it may throw to
// cancel), and fills the result: the sold group, a separator, the transported group, a
// separator and the difference row when due.
TTotaisVendidoTransportado CarregarVendidoTransportado(TKyClientDataSet& Demo, SqlConnection& Conexao,
                                                       const std::array<bool, QtdItensVendidoTransportado>& Marcados,
                                                       TDateTime DataInicial, TDateTime DataFinal,
                                                       const std::function<void(const QString& Caption)>& Passo = {});

// The snapshot lists' fields, empty; the items restricted to the current snapshot.
void PrepararEspelhos(TKyClientDataSet& Espelho, TKyClientDataSet& EspelhoItem);
// Every saved snapshot (of any period and user) and its items but the difference row, each item
// beside this run's value of its label, the difference and its percentage (none when the saved
// value is 0). The first snapshot ends current.
void CarregarEspelhos(TKyClientDataSet& Espelho, TKyClientDataSet& EspelhoItem, SqlConnection& Conexao,
                      const TTotaisVendidoTransportado& Totais);

// Saves the result's rows of a label (not the separators) as one snapshot in one transaction;
// returns its id.
struct TEspelhoNovo {
    QString Descricao, Periodo;
    TDateTime DataHora;
    int Usuario_Id = 0;
};
int GravarEspelho(SqlConnection& Conexao, const TEspelhoNovo& Espelho, TKyClientDataSet& Demo);
