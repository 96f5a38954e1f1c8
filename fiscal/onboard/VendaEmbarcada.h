#pragma once

// The vouchers sold on board in a period, without widgets: those the on-board application imported
// and that became legacy vouchers with a BP-e sale item, per issuing agency and agent, with the value
// paid and the ticket issued for each; a voucher whose issued voucher was returned or substituted is
// left out.

#include "DateTime.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosVendaEmbarcada {
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    QString Agencia_Codigo{}; // empty: every agency
    QString Agente_Codigo{};  // the agent code (CodigoZVD); empty: every agent
};

// Id, Empresa, Modelo, Serie, Bilhete, Situacao, Agencia, Emissor, Valor, PassagemEmitida,
// VendaData, VendaHora, DataCaixa (hidden), ordered by agency, operator, sale date and time.
std::unique_ptr<TKyClientDataSet> CarregarVendaEmbarcada(SqlConnection& Conexao, const TParametrosVendaEmbarcada& P);
