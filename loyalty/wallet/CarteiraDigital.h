#pragma once

// The digital wallet without a screen: its statement (every credit not reversed, a cashback credit
// only while its cashback is active, in the order credited, with the running balance of the
// unspent ones) and its three totals.

#include "Currency.h"

#include <vector>

class SqlConnection;
class TKyClientDataSet;

struct TTotaisCarteira {
    Currency Credito{};    // "Total em crédito": every credit listed
    Currency Debito{};     // "Total em débito": the spent ones
    Currency Disponivel{}; // "Saldo disponível": the unspent ones, expired or not
};

// "Nenhum registro encontrado." with no item (the statement and the totals as they were); any
// failure raised as "Erro ao gerar o extrato da carteira digital: " and its message. The statement
// is recreated with the fields CarteiraDigital_Id, CarteiraDigitalItem_Id, Referencia_Id,
// Referencia_Tipo, DataHoraRegistro, Utilizado, DataValidade, Credito, Debito, Saldo.
TTotaisCarteira GerarExtratoCarteira(SqlConnection& Conexao, int CarteiraDigital_Id, TKyClientDataSet& Extrato);
