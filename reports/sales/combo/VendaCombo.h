#pragma once

// "Relatório de vendas combo por agente", widget-free: per sales agent of one agency and a sales
// period the outbound sales (issued and boarding at the agency) and the return sales (issued at
// the agency and bound to it; agency 0235 shares its returns with 5549), each as value and count,
// and the agent's share of the listed agents' return value; a closing "TOTAL" row.

#include "DateTime.h"

#include <QString>

#include <functional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosVendaCombo {
    QString Agencia_Codigo;
    // Empty: every agent.
    QString Agente_Codigo;
    TDateTime DataInicial, DataFinal;
};

// The rule the parameter page shows; its agency pair is the one the return statement shares.
inline const QString SRegraVendaCombo =
    QStringLiteral("Regra: Vendas nas agências 0235 e 5549 são compartilhadas a volta.");

// cdsPassagem's fields, captions and formats, empty.
void PrepararVendaCombo(TKyClientDataSet& Passagem);
// Empties the result, then fills it: agents by ascending share, the "TOTAL" row last. Passo runs
// before each outbound row and may throw (a cancel): the result is then left empty.
void ProcessarVendaCombo(TKyClientDataSet& Passagem, SqlConnection& Conexao, const TParametrosVendaCombo& P,
                         const std::function<void()>& Passo = {});
