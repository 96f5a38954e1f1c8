#pragma once

// What the statements of tickets sold per line share (promotional seat usage, planned against
// realised fare): the parameters page's values and the ticket filter they give, each typed value
// bound.

#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TParametrosVendaLinha {
    QString Linha_Codigo;
    // "", "Ida" or "Volta".
    QString Sentido;
    // The departure time, when ComHora.
    bool ComHora = false;
    TDateTime HoraSaida;
    QString Empresa_Codigo;
    int PoderConcedente_Id = 0;
    TDateTime DataVendaInicial;
    TDateTime DataVendaFinal;
    // The ids of the listed lines (none: every line).
    QList<int> Linhas;
};

// The conditions of the line, direction, sale dates, departure time, company, authority and the
// listed lines on Passagem, Linha and PessoaEmpresa, appended to Condicoes, their values to Binds.
void FiltroVendaLinha(const TParametrosVendaLinha& P, QStringList& Condicoes, SqlBinds& Binds);
