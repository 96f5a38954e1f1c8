#pragma once

// "Demonstrativo de passagens gratuitas", widget-free: the free and reduced tickets sold by each
// agency in a period, each valued again by the fare engine at its sale date and added to the kinds
// it belongs to, with the "TOTAL" row; the tickets of one agency; the text print.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <array>
#include <functional>

class DataSet;
class SqlConnection;
class TextJob;
class TKyClientDataSet;
class TRecalculoTarifa;

// The kinds in the order of their check boxes.
enum class TTipoGratuidade {
    Idoso,
    IdosoParcial,
    Crianca,
    PasseNormal,
    Deficiente,
    Cortesia,
    Descontos,
    Jovem,
    Militar
};
constexpr std::size_t QtdTiposGratuidade = 9;

struct TParametrosDemoGratuidades {
    // Empty: every agency.
    QString Agencia_Codigo;
    TDateTime DataInicial;
    TDateTime DataFinal;
    std::array<bool, QtdTiposGratuidade> Tipos{true, true, true, true, true, true, true, true, true};
    // The comma-separated models counted as courtesies ("ModeloPassagemCortesia").
    QString ModelosCortesia;
};

// The nine value totals and their counts, in the kinds' order, and their sum.
struct TTotaisDemoGratuidades {
    std::array<Currency, QtdTiposGratuidade> Valor{};
    std::array<int, QtdTiposGratuidade> Quantidade{};
    Currency Geral;
};

// The agency list's fields, labels and widths.
void PrepararDemoGratuidades(TKyClientDataSet& Passagens);

// Rebuilds the list: one row per agency (by name, descending) with what its selected tickets add
// to each kind, then the "TOTAL" row. Refuses with no kind checked ("Nenhum registro encontrado.");
// a ticket's category unknown to the fare engine raises its message and leaves the list empty.
// Passo runs once per ticket (it may abort the build).
TTotaisDemoGratuidades ProcessarDemoGratuidades(TKyClientDataSet& Passagens, SqlConnection& Conexao,
                                                TRecalculoTarifa& Recalculo, const TParametrosDemoGratuidades& P,
                                                const std::function<void(int Total)>& Inicio = {},
                                                const std::function<void()>& Passo = {});

// The tickets of one agency behind its row, labelled by their first kind ("Desconto" after the
// others), only those of the checked kinds. Fills Lista with the query's rows.
void ListarPassagensGratuidades(TKyClientDataSet& Lista, SqlConnection& Conexao, const TParametrosDemoGratuidades& P,
                                const QString& Agencia_Codigo);

struct TCabecalhoDemoGratuidades {
    QString NomeEmpresa;
    QString Agencia_Codigo, Agencia_Nome;
    TDateTime DataInicial, DataFinal;
};

// The statement on 66 lines by 80 columns: header on every page, one line per row of the list (the
// "TOTAL" row included), then the two total lines. Finishes the job; aborts it on an error.
void ImprimirDemoGratuidades(TextJob& RD, DataSet& Passagens, const TTotaisDemoGratuidades& Totais,
                             const TCabecalhoDemoGratuidades& Cabecalho);
