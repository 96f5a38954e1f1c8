#pragma once

// The tickets reservation centres confirmed or issued, counted by sale category (with and without
// revenue) per group of a chosen key, in one grouped statement over the two halves (the
// confirming centre, the issuing centre: a ticket meeting both counts twice), with the final
// "TOTAL GERAL" row. Widget-free.

#include "RelPassagemWEB.h"

#include <QList>
#include <QString>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosCentral {
    // The main page's values and its boarding and alighting states.
    TParametrosRelPassagem Principal;
    QList<int> Centrais;
    QList<int> RegiaoEmbarque, RegiaoDesembarque;
    QList<int> LocalidadeEmbarque, LocalidadeDesembarque;
    QList<int> SeccionamentoEmbarque, SeccionamentoDesembarque;
    QString OperadorEmitiu, OperadorConfirmou;
    // 0 "Agência", 1 "Central de reserva", 2 "Embarque", 3 "Desembarque", 4 "Itinerário", 5 "UF".
    int AgruparPor = 0;
};

// The grouping's captions in their order.
const QStringList& AgrupamentosCentral();

// The statement of the totals, with its values.
TConsultaRel SqlTotalCentral(const TParametrosCentral& P);

// The totals into the list (its columns made afresh), the total row last. No centre: "Central de
// reserva não informada!..."; no group: "Nenhum registro encontrado.".
void TotalizarCentral(SqlConnection& Conexao, const TParametrosCentral& P, TKyClientDataSet& Total);
