#pragma once

// "Relatório de passagem com desconto": the tickets of a sale period that received a discount
// (items of any type but "RECURSO", which lower the normal fare instead), with the fare before and
// after it and the discount's receipt, of an agency and an agent when given. Widget-free.

#include "DateTime.h"
#include "Params.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

struct TParametrosDesconto {
    QString Agencia_Codigo = {};
    QString Funcionario_CodigoZVD = {};
    TDateTime DataInicial = {}, DataFinal = {};
    // "ORDER BY AgenteEmitente" or, with PorVenda, "ORDER BY Venda".
    bool PorVenda = false;
};

std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagemDesconto(SqlConnection& Conexao, const TParametrosDesconto& P);
