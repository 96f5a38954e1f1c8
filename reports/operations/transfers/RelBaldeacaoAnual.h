#pragma once

// "Relatório de baldeações anual", widget-free: the transfers of a calendar year per reason and
// month, the technical classifications under each reason ("Analítico"), "PROBLEMAS MECÂNICOS",
// "TOTAL", the mean per month with transfers and the two shares, in the result list the grid
// shows, exports and report 170 prints.

#include "BaldeacaoMotivos.h"

#include "Variant.h"

class TKyClientDataSet;

struct TParametrosBaldeacaoAnual {
    int Ano = 0;
    // The filters; its dates are set from the year.
    TFiltroBaldeacaoMotivo Filtro;
    bool Analitico = true;
    // The state of the parameters page as its rows carry it: name, " / ", code; empty for none.
    QString Baldeacao;
};

// cdsDados: Id, Ordenado, Baldeacao, Origem (hidden), Motivo, Jan ... Dez (Sete, Outu), Media,
// Total, TotalPerc, MecPerc; read-only on screen.
void PrepararBaldeacaoAnual(TKyClientDataSet& Dados);
// The rows in their order; reads "MotivoBaldeacao" first ("Parametro não configurado: %s") and
// raises "Nenhum registro encontrado." with the list emptied when no transfer matches. A mean or
// a share over nothing (no month, a total below 1) is left empty.
void CarregarBaldeacaoAnual(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosBaldeacaoAnual& P);

// How the grid paints a row of the list: reason and mechanical rows of an analytical list green
// and bold, the TOTAL row white bold on black.
enum class TCorLinhaBaldeacao { Normal, Motivo, Total };
TCorLinhaBaldeacao CorLinhaBaldeacaoAnual(const Variant& Id, const QString& Motivo, bool Analitico);
