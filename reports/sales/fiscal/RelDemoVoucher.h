#pragma once

// "Demonstrativo de voucher", widget-free: the vouchers sold in a period (legacy ticket rows of
// model "VOUCHER"), newest first, with what was paid, their ticket type, their agency's CEEM and
// state, and the ticket they were exchanged for, if any.

#include "DateTime.h"
#include "Params.h"

#include <QString>

#include <optional>

class DataSet;

struct TParametrosRelDemoVoucher {
    // Each left empty lets every row pass; the CEEM is its whole-number code.
    QString AgenciaEmitente = {}, UF_Sigla = {};
    std::optional<int> CEEM = {};
    // A zero date matches nothing, as a NULL does.
    TDateTime DataInicial = {}, DataFinal = {};
    // Only the vouchers of a configured voucher-emission rule (Tipo "8").
    bool VoucherConfigurado = false;
};

// The query with every value bound.
QString SqlRelDemoVoucher(const TParametrosRelDemoVoucher& P, SqlBinds& Binds);
// The result's captions and widths, its hidden columns and the money format.
void FormatarRelDemoVoucher(DataSet& Resultado);
