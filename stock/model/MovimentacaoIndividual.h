#pragma once

// Every stock movement of one printed number of one product, without widgets: its entry, the
// shipments and receipts between stock points, to collectors and agents, the pouches, and each
// write-off with its reversal, oldest first. Reversed entries and shipments leave the history;
// sales are not part of it.

#include "DateTime.h"

#include <QString>

#include <vector>

class SqlConnection;

struct TMovimentoIndividual {
    // The document's id.
    int Id = 0;
    QString TipoMov;
    TDateTime DataMov;
    TDateTime HoraMov;
    QString Seccionamento;
    QString Funcionario;
    QString Usuario;
    long long NumeroInicial = 0;
    long long NumeroFinal = 0;
};

// The eleven reads in their order, their rows ordered by date and time (a tie keeps that order).
std::vector<TMovimentoIndividual> MovimentacaoIndividual(SqlConnection& Conexao, const QString& Produto_Codigo,
                                                         long long Numero);
