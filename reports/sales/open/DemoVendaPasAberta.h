#pragma once

// "Demonstrativo da venda de passagens em aberto", widget-free: the tickets sold in a period that
// are still open (valid, of a sold type, bound to no trip), by company, issuing agency and its
// state and line type, one row per ticket with its fare parts, discounts and the surcharge paid,
// then the grand total "TOTAL GERAL". Typed codes reach the query bound.

#include "DateTime.h"

#include <QString>

#include <functional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosVendaPasAberta {
    QString Empresa_Codigo{};
    // None: every agency (only a user free of the sector rule leaves it empty).
    QString Agencia_Codigo{};
    QString UF_Sigla{};
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // "", "Estadual" or "Federal".
    QString TipoLinha{};
};

void PrepararDemoVendaPasAberta(TKyClientDataSet& Demo);

// Rebuilds the list; the number of tickets. Continuar is asked before each ticket: false stops
// the build, the list then left empty, and gives -1. "Nenhum registro encontrado." when no open
// ticket matches.
int ProcessarDemoVendaPasAberta(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosVendaPasAberta& P,
                                const std::function<bool()>& Continuar = {});

// Whether the row is the grand total (its alighting column "TOTAL GERAL", in any case).
bool TotalGeralVendaPasAberta(const QString& SeccDesembarque);
