#pragma once

// "Relatório de passes com viagem realizada", widget-free: the tickets issued against confirmed
// passes in a period of sale or travel dates, per institution and beneficiary, a ticket marked when
// its beneficiary travels again on the date of the ticket before it, the count of each institution
// and, on request, each ticket valued at its travel date with its effective discount.

#include "DateTime.h"

#include <QColor>
#include <QString>

class SqlConnection;
class TKyClientDataSet;
class TRecalculoTarifa;
class Variant;

struct TParametrosPassePorViagem {
    // The typed ids (empty: any).
    QString Instituicao_Id;
    QString Beneficiario_Id;
    TDateTime DataInicial;
    TDateTime DataFinal;
    // 0 "Data da venda", 1 "Data da viagem".
    int TipoData = 0;
    // "Todos", "Normal" or "Deficiente".
    QString TipoPasse = QStringLiteral("Todos");
};

// The result's fields, labels, widths and format; the row kind, the mark and the two stops hidden.
void PrepararPassePorViagem(TKyClientDataSet& Dados);

// Rebuilds the result: "Nenhum registro encontrado." when no ticket matches. With Recalculo each
// ticket is valued (its errors, such as an unknown category, end the build with the result
// empty); without it every value is 0 and no total row is written. Returns the tickets listed.
int GerarPassePorViagem(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosPassePorViagem& P,
                        TRecalculoTarifa* Recalculo);

// How a result row is drawn: blue on money green for a repeated travel date, red text on a total
// row; bold for headings, count rows and totals. Invalid colours: the grid's own.
struct TAparenciaPassePorViagem {
    QColor Fundo;
    QColor Texto;
    bool Negrito = false;
};
TAparenciaPassePorViagem AparenciaPassePorViagem(const Variant& Quebra, const Variant& Duplicado,
                                                 const QString& Itinerario);
