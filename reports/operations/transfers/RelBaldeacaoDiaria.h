#pragma once

// "Relatório de baldeação diaria.", widget-free: the transfers of one month per reason and day,
// "PROBLEMAS MECÂNICOS" and "TOTAL" as in the yearly report, and its text print in two
// fortnights, a page never overrun: a reason row that does not fit starts a new page under the
// header repeated.

#include "BaldeacaoMotivos.h"

#include <QDateTime>

class DataSet;
class TextJob;
class TKyClientDataSet;

struct TParametrosBaldeacaoDiaria {
    int Ano = 0;
    int Mes = 1;
    // The filters; its dates are set from the month, EmTrecho is "Em rodovia?".
    TFiltroBaldeacaoMotivo Filtro;
    // The state as the rows carry it (name, " / ", code); empty for none.
    QString Baldeacao;
};

// cds: Ordenado, Baldeacao, Origem (hidden), Motivo, "1" ... "31", Total.
void PrepararBaldeacaoDiaria(TKyClientDataSet& Dados);
// With a reason given, its row alone (no Total, no subtotal); otherwise every reason (15 and 16
// left out on the road), the mechanical subtotal and the total. Reads "MotivoBaldeacao" first;
// "Nenhum registro encontrado." with the list emptied when nothing matches.
void CarregarBaldeacaoDiaria(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosBaldeacaoDiaria& P);

// What the print's header shows beside the month: each line only when its text is not empty.
struct TCabecalhoBaldeacaoDiaria {
    int Mes = 1;
    QString Motivo = {};      // "12 - PANE"
    QString UF = {};          // "PR - PARANÁ"
    QString TipoLinha = {};   // "Estadual"
    QString TipoVeiculo = {}; // "Rodoviário"
};
void MontarImpressaoBaldeacaoDiaria(TextJob& Job, DataSet& Dados, const TCabecalhoBaldeacaoDiaria& C,
                                    const QString& Empresa, const QDateTime& Agora);
