#pragma once

// "Demonstrativo de vendas por linha" of the daily movement summaries, widget-free: every ticket
// of the ticket-number ranges the agencies declared in their RMDs, found by one join of the ranges
// with the ticket table, totalled per line; and its text print.

#include "Currency.h"
#include "DateTime.h"
#include "ImpressaoDemoVenda.h"

#include <QString>

class SqlConnection;
class TextJob;
class TKyClientDataSet;

struct TParametrosVendaRMDLinha {
    QString Empresa_Codigo, Agencia_Codigo, UF_Sigla;
    TDateTime DataInicial, DataFinal;
    bool Municipal = false, Estadual = false, Federal = false;
};

// Linha_Codigo "Linha", QtdPassagem "Quant.", Tarifa, Seguro, Balsa, Pedagio "Pedágio", ExcBag
// "Excesso bagagem", TotValor "Receita total" (fare, insurance, ferry and excess, not the toll),
// in line order.
void PrepararDemoVendaPasRMDLinha(TKyClientDataSet& Demo);
// "Nenhum registro encontrado." when no RMD item matches.
void ProcessarDemoVendaPasRMDLinha(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosVendaRMDLinha& P);

// The sums of the statement's columns, in their order (quantity, fare, insurance, ferry, toll,
// excess, total).
struct TTotaisVendaRMDLinha {
    qint64 Quantidade = 0;
    Currency Tarifa, Seguro, Balsa, Pedagio, ExcBag, Total;
};
TTotaisVendaRMDLinha TotaisVendaRMDLinha(TKyClientDataSet& Demo);
// A total as its box shows it: decimal comma, no thousands separator.
QString TextoTotal(Currency Valor);

// "DEMONSTRATIVO DE VENDA DE PASSAGEM POR LINHA": the header and column heading on every page, the
// rows, the totals and the line types; a row never leaves the totals block that follows it past
// the page end alone.
void ImprimirDemoVendaPasRMDLinha(TextJob& RD, TKyClientDataSet& Demo, const TCabecalhoDemoVenda& Cabecalho,
                                  const TParametrosVendaRMDLinha& P);
