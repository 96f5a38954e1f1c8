#pragma once

// "Demonstrativo de excesso de bagagem", widget-free: the excess-baggage tickets sold in a period
// against the same days of an earlier year, per agency, per state or per agent (an agent's sales
// at every agency in one row), with the differences and a "TOTAL" row; both periods read in one
// grouped query.

#include "ComparacaoVendas.h"

#include <QList>
#include <QString>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosExcessoBagagem {
    QString Empresa_Codigo, Agencia_Codigo, UF_Sigla;
    TPeriodoVenda Periodo;
    int AnoAnterior = 0;
    // 0 per agency, 1 per state, 2 per agent.
    int TipoFiltro = 0;
    // The listed agencies, read only when no agency code is given.
    QList<int> Agencias;
};

// "Período inválido." for an end before the start or a comparison year not before the start's.
bool PeriodoExcessoBagagemValido(const TParametrosExcessoBagagem& P);
// The statement's fields with the captions of the periods, the key of the totalling shown.
void PrepararDemoExcessoBagagem(TKyClientDataSet& Demo, const TParametrosExcessoBagagem& P);
// "Nenhum registro encontrado." when neither period has an excess-baggage ticket.
void ProcessarDemoExcessoBagagem(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosExcessoBagagem& P);
