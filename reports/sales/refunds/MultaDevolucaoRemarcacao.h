#pragma once

// "Demonstrativo de devolução e remarcação de passagens", widget-free: per issuing agency and a
// period the refunds that charged the 5 % penalty and the rebookings with what they charged, each
// with its closing "TOTAL" row. The rebookings' agency and day come from the ticket's history.

#include "DateTime.h"

#include <QString>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosMultaDevolucao {
    TDateTime DataInicial = {}, DataFinal = {};
    // Empty: every agency.
    QString Agencia_Codigo = {};
};

// The refunds' rows (Agencia, Tarifa, Quantidade, Multa), the total last.
void ProcessarMultaDevolucao(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosMultaDevolucao& P);
// The rebookings' rows (Agencia, TotalTarifa, Quantidade, Multa), the total last.
void ProcessarMultaRemarcacao(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosMultaDevolucao& P);
