#pragma once

// The electronic boarding-ticket report and the travel-insurance sales statement, widget-free:
// the filter their parameter pages and lists give (line, company, granting authority, agency or
// agencies, lines), the sold and the cancelled branch of each, alone or one after the other, and
// the fields of their results. Every value is bound; a period's end includes its whole last day.
//   SqlBinds binds;
//   auto q = KyOpenQuery(DM->Connection, SqlTicketEmbarque(p, binds), binds);

#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>

class DataSet;
class TKyClientDataSet;

struct TParametrosEmbarqueSeguro {
    QString Linha_Codigo{};
    QString Empresa_Codigo{};
    int PoderConcedente_Id = 0;
    // A typed agency wins over the listed ones.
    QString Agencia_Codigo{};
    QList<int> Agencias{};
    QList<int> Linhas{};
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // "Todos" (both branches), "Somente os vendidos", "Somente os cancelados".
    enum class Situacao { Todos = 0, Vendidos = 1, Cancelados = 2 } Filtro = Situacao::Todos;
};

// " AND ..." of the line code, the company, the granting authority, the agency and the lines
// (the issuing agency is the section "Seccionamento", the line "Linha"); empty for none.
QString FiltroEmbarqueSeguro(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds);

// The boarding tickets: each boarding-fee ticket of the service ("VENDIDO" for "Normal",
// "CANCELADO" for "Cancelado") registered in the period, with its passenger ticket; by issuing
// agency, sold before cancelled, then by the ticket's sale.
void PrepararTicketEmbarque(TKyClientDataSet& Demo);
QString SqlTicketEmbarque(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds);

// The insurance policies registered in the period ("VENDIDO") and those with a cancellation
// registered in it ("CANCELADO", each once), with their insured voucher; sold before cancelled,
// then by the voucher's sale.
void PrepararSeguroViagem(TKyClientDataSet& Demo);
QString SqlSeguroViagem(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds);

// Appends the row to the result, each field from the column of its name (the boarding ticket's
// registration moment kept as its day), and posts it.
void AcrescentarResultado(TKyClientDataSet& Demo, const DataSet& Linha);
