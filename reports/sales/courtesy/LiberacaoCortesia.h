#pragma once

// "Relatório de liberação de cortesia", widget-free: the courtesy tickets (models 66 and 166,
// sold) of a sale period, of one agency when given, each priced by the fare engine as if sold on
// its sale date: fare, insurance, boarding fee and add-ons less the line-resource discount; zero
// when the engine finds no fare.

#include "DateTime.h"

#include <QColor>
#include <QString>

#include <functional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosCortesia {
    QString Agencia_Codigo = {};
    TDateTime DataInicial = {}, DataFinal = {};
};

// The rows without a fare are painted in this colour.
inline const QColor CorCortesiaSemTarifa = QColor(166, 202, 240);

// cdsPassagem's fields, empty.
void PrepararCortesia(TKyClientDataSet& Passagem);
// Empties the result, then fills it ticket by ticket. Passo runs before each ticket and may throw
// (a cancel). A category the engine does not know ends the load with its message.
void ProcessarCortesia(TKyClientDataSet& Passagem, SqlConnection& Conexao, const TParametrosCortesia& P,
                       const std::function<void()>& Passo = {});
