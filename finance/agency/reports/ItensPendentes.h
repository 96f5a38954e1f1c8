#pragma once

// The printed ticket forms that keep an agency from closing its books: those the agent used or
// cancelled in the sale period and still holds (no confirmed shipment back to the agency's
// cashier), and those of the agency used or cancelled up to a day and not yet sent for checking.
// Both are grouped into ranges of consecutive numbers for the message that stops the report.

#include "DateTime.h"
#include <QString>

#include <vector>

class SqlConnection;

struct TFaixaImpresso {
    QString Produto_Codigo;
    QString Produto_Descricao;
    QString Empresa_Codigo;
    QString Modelo_Codigo; // trimmed
    QString Serie_Codigo;  // trimmed
    qint64 NumeroInicial = 0;
    qint64 NumeroFinal = 0;
};

// The forms of the agency held by the employee whose legacy code is CodigoZVD, used by a ticket
// sold between the dates or cancelled and written off as cancelled between them (by any section).
// A following number extends a range whatever its product.
std::vector<TFaixaImpresso> ItensEmPoderDoAgente(SqlConnection& Conexao, const QString& Agencia,
                                                 const QString& CodigoZVD, TDateTime De, TDateTime Ate);
// The company's forms in the agency's stock, used by a ticket sold on or before Limite or
// cancelled and written off as cancelled by the same section on or before it. A range holds one
// product.
std::vector<TFaixaImpresso> ItensNaoConferidos(SqlConnection& Conexao, const QString& Empresa, const QString& Agencia,
                                               TDateTime Limite);
