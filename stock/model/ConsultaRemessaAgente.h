#pragma once

// The queries of agent and collector shipments without widgets: their parameters (the state and
// the periods checked as the shipment query's, VerificarConsRemessa) and their statements with
// every value bound. A restricted user's rows are those of his sectors, and those addressed to
// him as agent or collector.

#include "ConsultaRemessaEstoque.h"

struct TParametrosConsRemessaAgente : TParametrosConsRemessa {
    // The agent query's agency, the collector query's places (Origem_Codigo, Destino_Codigo).
    QString Agencia_Codigo;
    QString AgenteOrigem_Codigo;
    QString AgenteDestino_Codigo;
    QString Cobrador_Codigo;
    // The program's condition limiting the agency ("Agencia.Id") to the user's sectors; the
    // collector query uses the origin's and destination's of the base. Empty: not limited.
    QString FiltroSetorAgencia;
    // The user's own employee, who sees what is addressed to him whatever its sector (0: none).
    int Funcionario_Id = 0;
};

// One row per agent shipment ordered by emission, its Tipo hidden for "Detalhes".
QString SqlConsRemessaAgente(const TParametrosConsRemessaAgente& P, SqlBinds& Binds);
QString SqlConsRemessaCob(const TParametrosConsRemessaAgente& P, SqlBinds& Binds);
// The items of one shipment (":Id") as "Itens" shows them.
QString SqlItensConsRemessaAgente();
QString SqlItensConsRemessaCob();

// The agent shipment screen of a Tipo (ignoring case): the main-menu item that grants it and
// its caption; "Remessa", "Transferência", anything else a return.
struct TTelaRemessaAgente {
    const char* Item;
    const char* Legenda;
};
TTelaRemessaAgente TelaRemessaAgente(const QString& Tipo);
