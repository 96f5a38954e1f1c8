#pragma once

// The loyalty reports without a screen: the tickets of the sales on which loyalty points were
// redeemed, each with its share of the points value, and the cashback credits spent per customer.
// Each fills its result list from one statement with its values bound.

#include "DateTime.h"

#include <QString>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosPontosFidelidade {
    TDateTime DataInicial;
    TDateTime DataFinal;
    // The customer's CPF as stored (999.999.999-99); empty for every customer.
    QString Cliente_CPF;
};

// The tickets of model "VOUCHER" sold in the period (both days included) of the sales with a
// redemption, oldest first; a sale of one ticket takes its whole points value, otherwise each
// ticket its total times the sale's points share (none when the share is negative), rounded to
// cents. "Nenhum registro disponível para esta operação." when none.
void CarregarPontosFidelidade(SqlConnection& Conexao, const TParametrosPontosFidelidade& P,
                              TKyClientDataSet& Resultado);

// The customer field: only the digits of the text kept; empty gives an empty CPF and name; the
// digits must be a CPF or a CNPJ ("Número de CPF ou CNPJ inválido: %s"), eleven of them written
// 999.999.999-99, and a person of that CPF must exist ("Cliente não cadastrado ou inválido: ").
struct TClienteFidelidade {
    QString CPF;
    QString Nome;
};
TClienteFidelidade ValidarClienteFidelidade(SqlConnection& Conexao, const QString& Texto);

// The statement of the cashback report: per customer, the payments made with cashback credits
// registered in the period (each payment once, however many credits paid it), their tickets, and
// the customer's active credit still to spend. Binds DataGravacao_Inicial and DataGravacao_Final.
QString SqlCreditosCashback();
// The report's rows, by customer name; "A consulta não retornou dados." when none.
void CarregarCreditosCashback(SqlConnection& Conexao, const TDateTime& DataInicial, const TDateTime& DataFinal,
                              TKyClientDataSet& Resultado);
