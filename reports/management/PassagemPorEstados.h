#pragma once

// "Relatório de passagem por estados": the tickets sold in a period boarding in one state and
// alighting in another (or the same), of any of its twelve classes, optionally of one line and
// departure time and of chosen boarding sections, counted and valued per alighting section.
// Widget-free.

#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

struct TParametrosPorEstados {
    int UfEmbarque_Id = 0, UfDesembarque_Id = 0;
    TDateTime DataInicial = {}, DataFinal = {};
    // The line's code and "code-description"; a time counts only with a line.
    QString Linha_Codigo = {}, Linha_Descricao = {};
    QString HorarioInicial = {};
    QList<int> SeccEmbarque = {};
};

struct TConsultaPorEstados {
    QString Sql;
    SqlBinds Binds;
};
TConsultaPorEstados SqlPassagemPorEstados(const TParametrosPorEstados& P);

// The result opened (Periodo, Linha_Descricao, HorarioInicial, Quebra, UfEmbarque_Nome,
// UfDesembarque_Nome, SeccDesembarque, Qtd, Total), ordered by the alighting section.
std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagemPorEstados(SqlConnection& Conexao, const TParametrosPorEstados& P);
