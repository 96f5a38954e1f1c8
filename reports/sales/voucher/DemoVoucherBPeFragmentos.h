#pragma once

// The SQL fragments and the parameters' filters the current version's ticket pages compose
// (DemoVoucherBPe.cpp): the ticket's joins and values, its sale and agency voucher, the payer's
// amounts by payment form, the descriptive columns, the split over a ticket and the statement
// over the derived table. The first version reaches them through DemoVoucherBPeSql.h.

#include "DemoVoucherBPeSql.h"

#include "KyQuery.h"

#include <QString>
#include <QStringList>

namespace voucherBPe {

using sql::TForma;
using sql::TRateio;

// The sale through the ticket's own BP-e item; the agency voucher through the ticket's own issue.
inline const char* const kVendaBPe = R"(
  LEFT JOIN qbx.VendaItemBPe ON VendaItemBPe.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.Venda ON Venda.Id = VendaItemBPe.Venda_Id)";

// The sale of the ticket's own sale item: BP-e, fiscal printer, plain or third-party, the first
// one there is.
inline const char* const kItensVenda = R"(
  LEFT JOIN qbx.VendaItemBPe AS ItemBPe ON ItemBPe.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.VendaItemECF AS ItemECF ON ItemECF.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.VendaItem AS ItemVenda ON ItemVenda.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.VendaItemTerceiro AS ItemTerceiro ON ItemTerceiro.MVDQA50_Id = Passagem.Id)";

inline const char* const kVendaPropria =
    "COALESCE(ItemBPe.Venda_Id, ItemECF.Venda_Id, ItemVenda.Venda_Id, ItemTerceiro.Venda_Id)";

// Who pays, for the money routines: the agency voucher when the ticket came from one, else the
// sale; the routines take the kind, since vouchers and sales number their ids apart.
inline const char* const kPagador = "IF(Alp.Id IS NOT NULL, 'ALP', 'Venda'), IFNULL(Alp.Id, Venda.Id)";

// The payer of the ticket pages' joins: the agency voucher when the ticket came from one, else
// the sale.
inline const char* const kPagadorTipo = "IF(Alp.Id IS NOT NULL, 'ALP', 'Venda')";

// How a page's columns vary.
struct TVariante {
    // The sale-total routine, and whether the PIX and card routines are the "_Total" ones.
    const char* RotinaTotal = "Func_VendaValorTotalPassagens";
    bool RotinasTotal = false;
    bool Pontos = false;
    bool Carteira = false;
    // The state shown as the issuer's: the issuing agency's (true) or the origin's.
    bool UFEmissor = true;
    bool SituacaoEmitida = true;
    // The selling company shown: the ticket's own, or the one of its earlier voucher ticket
    // (linked by the types given) when there is one.
    const char* AgenciadoraVoucher = nullptr;
    // Or the selling company as an expression of its own.
    QString Agenciadora = {};
    bool OperadoraMaiuscula = false;
};

inline const QString kSeparador = QStringLiteral(",\n       ");

inline const char* const kModelosNaoFiscais = "('CORTESIA', 'CONEXAO', 'RESERVA', 'VOUCHER')";

inline const char* const kSemVinculo3 =
    " AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo v3 JOIN RoDaz.MVDQA50 a3"
    " ON a3.Id = v3.Passagem_Id_Principal WHERE v3.Passagem_Id_Vinculada = Passagem.Id"
    " AND v3.Tipo = 3)";

// A legacy ticket's paid value over the ticket and complement aliases: fare, intermediation,
// service fee, insurance, ferry, toll and boarding fee less its discounts, a missing part 0.
// Agenciadora false: the operating company's part, without intermediation and service fee.
QString valorPassagem(bool Agenciadora = true);
// The ticket with its complement, type, issuing agency (its locality and state required),
// origin and destination with their states, the selling and operating companies and the CEEM of
// the issuing agency's pole. Forcar: read by the sale-date index.
QString juncoesPassagem(bool Forcar, bool OrigemDestinoExigidos = false);
// The agency voucher a ticket (alias) was issued from.
QString juncaoAlp(const char* Passagem);
// The earlier ticket a fiscal ticket replaces or was issued from (alias Voucher), by the link
// types given (none: any), with that ticket's selling company.
QString juncaoAnterior(const char* Tipos);
// The payer's amounts by payment form, as the sale-value routines give them (a sale's payments,
// its card settlements at the terminal when it has no card payment of that kind, a voucher's
// cash plans, card settlements and confirmed web transactions, the points redeemed), read from
// grouped tables of the payments joined once per ticket: a routine call per form and row cost
// up to fourteen calls a ticket. Tipo and Id are the payer's kind ('ALP', 'Venda') and id.
QString juncoesPagamento(const QString& Tipo, const QString& Id);
// The payer's amount of one form over those joins, typed as the routines return it. Total: a
// sale without card payments of that kind counts its card settlements at the terminal.
QString valorPagamento(TForma Forma, bool Total);
QString comPagamento(const QString& Origem);
QString situacaoPassagem(bool Emitida);
// The selling company of the earlier voucher ticket linked to this one by the types given.
QString agenciadoraVoucher(const char* Tipos);
// The operating company: the ticket's, else the company of its line, else of its trip's line.
QString empresaOperadora();
// The columns of the inner query (the derived table Consulta) every ticket page reads: the
// ticket, its values, what its payer's routines give, the descriptive columns and the card data
// of its sale. The sale is joined as Venda, the agency voucher as Alp.
QStringList colunasPassagem(const TVariante& V);
// The outer columns of the allocation: ValorTotalVenda, the shares, the allocated values, web
// portals and the substitution value, over the columns of Consulta.
QStringList colunasRateio(const TRateio& R);
// The statement over the derived table: its outer columns (Consulta.* first), the inner select
// and what follows the derived table. The derived table is kept whole (not merged into the outer
// select), so that each routine runs once per ticket however often the outer columns read it.
QString sobreConsulta(const QStringList& Externas, const QString& Interna, const QString& Depois = {});
QString semFusao(const QString& Sql);
QString selecao(const QStringList& Colunas, const QString& Origem, const QString& Condicoes);
// A date text of the page as the server's date; the platform's invalid-date error when it is no
// date.
TDateTime data(const QString& Texto);
void vincularPeriodo(const TParametros& P, SqlBinds& Binds);
// Company, agency and state of the refunds and of the ALP page, on the derived table's columns.
// The agency condition of the kit on the columns given; nothing for an agency outside the user's
// sectors.
QString condicaoAgencia(const TParametros& P, SqlBinds& Binds, const QString& Codigo, const QString& Id);
QString filtroConsulta(const TParametros& P, SqlBinds& Binds);
QString periodo(const QString& Coluna, const TParametros& P, SqlBinds& Binds);
QString condicaoCEEM(const TParametros& P, SqlBinds& Binds);

} // namespace voucherBPe
