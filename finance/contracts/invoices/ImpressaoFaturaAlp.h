#pragma once

// The ALP invoice printed in text mode on a page of 66 lines by 136 columns: the header of every
// page (on the following ones with the invoice's number and client), the invoice block, one group
// per ticket line of its vouchers with their tickets (a voucher going on to a new page repeats its
// heading), the credits block "CRÉDITO DE ESTORNOS", and the totals with their legend. No widget: the screen asks
// for the company and the printer and shows the preview; the tests compare the page's text.

#include "TextPrint.h"
#include "Variant.h"

#include <QDateTime>

class SqlConnection;

// The settings of the page: 66 lines at 6 per inch, the 80-column form on a 136-column grid.
TextJobSettings AjustesImpressaoFaturaAlp();

// Fills the job (opened here) with the invoice's pages, the company Empresa_Id heading them (the
// contract's when null), the clock Agora on every header; "Nenhum registro encontrado." for an
// unknown invoice.
void MontarImpressaoFaturaAlp(TextJob& Job, SqlConnection& Conexao, int Fatura_Id, const Variant& Empresa_Id,
                              const QDateTime& Agora);
