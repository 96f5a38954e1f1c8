#pragma once

// The print of the voucher query's result on the text-mode printer: 66 lines of 80 columns, the
// page header on every page, one condensed line per voucher, the sums of its values and, for a
// user who may see them, the own tickets' totals. Built as a text job the preview shows.

#include "ConsultaAlp.h"
#include "DateTime.h"

#include <QDateTime>
#include <QString>

class DataSet;
class TextJob;

struct TImpressaoConsultaAlp {
    TDateTime EmissaoInicial, EmissaoFinal; // the period line only when both are given
    QString Tipo;                           // the type chosen, as shown
    bool MostrarTotalizacao = false;        // the right "Mostrar a totalização de passagem na consulta"
    TTotaisConsultaAlp Totais;
    QDateTime Agora; // the moment in the header
};

// Lines per page and the last line a voucher may start on.
inline constexpr int LinhasPaginaConsultaAlp = 66;
inline constexpr int UltimaLinhaItemConsultaAlp = LinhasPaginaConsultaAlp - 4;

// Opens the job and places every page; the result is left where it was. An error aborts the job
// (no page remains) and is raised again.
void MontarImpressaoConsultaAlp(TextJob& Job, DataSet& Resultado, const TImpressaoConsultaAlp& Dados);
