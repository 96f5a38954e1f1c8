#pragma once

// The lists of the financial movement statement without widgets: the vouchers sold in a period
// (legacy voucher tickets and online items, each ticket's value split into the agency's fees and
// the operator's fare, the sale's payments spread over its tickets by form so that each form's
// shares add up to what the sale received in it) and what went back to customers (refunds, credit
// requests issued and written off, vouchers cancelled after their sale day, online
// cancellations). The screen reads its parameters into TParametrosDemonstrativo and hands a
// callback that lets the wait window repaint and take a cancel (it raises EAbort).

#include "FiltroMovimento.h"

#include <functional>

class SqlConnection;
class TKyClientDataSet;

namespace demonstrativo {

// "Tipo de movimento": both halves, only the legacy tickets, only the online sales.
enum class TTipoMovimento { Ambos, Tramela, Gateway };

struct TParametrosDemonstrativo {
    // The operating company's code ("Empresa"), zero-filled; empty for every company.
    QString Empresa;
    TTipoMovimento Tipo = TTipoMovimento::Ambos;
    TParametrosMovimento Filtro;

    bool operator==(const TParametrosDemonstrativo&) const = default;
};

// Called before each row is copied; may raise EAbort to stop with the rows so far.
using TAcompanharCarga = std::function<void()>;

// The fields of the lists, in their column order, with captions, widths, formats and visibility.
void CriarCamposVoucher(TKyClientDataSet& Lista);
void CriarCamposReembolso(TKyClientDataSet& Lista);
// The columns whose footer shows a sum ("#,##0.00"); the count goes under "Bilhete".
const QStringList& CamposSomadosVoucher();
const QStringList& CamposSomadosReembolso();

// The statements, their values appended to Binds.
QString ConsultaVoucher(const TParametrosDemonstrativo& P, SqlBinds& Binds);
QString ConsultaReembolso(const TParametrosDemonstrativo& P, SqlBinds& Binds);

// Append to the list (emptied by the caller) one row per voucher sold, or per ticket returned,
// read on the connection (the read replica). A failure while copying a voucher raises
// "Problemas ao inserir dados: " and its message; the rows before it stay.
void CarregarVoucher(SqlConnection& Conexao, const TParametrosDemonstrativo& P, TKyClientDataSet& Lista,
                     const TAcompanharCarga& Acompanhar = {});
void CarregarReembolso(SqlConnection& Conexao, const TParametrosDemonstrativo& P, TKyClientDataSet& Lista,
                       const TAcompanharCarga& Acompanhar = {});

} // namespace demonstrativo
