#pragma once

// The SQL fragments the voucher and BP-e statements compose from: the ticket's joins, its payer's
// amounts and totals, the columns of the derived table and its allocation, and the filters on the
// parameters.

#include "DemoVoucherBPeSql.h"

#include <QString>
#include <QStringList>

namespace voucherBPe::fragmentosVoucher {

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
    // The sale total over the BP-e tickets (Func_VendaValorTotalVoucher, from the grouped tables
    // the page joins) instead of over every item table (Func_VendaValorTotalPassagens), and
    // whether the PIX and card amounts count a sale's card settlements at the terminal.
    bool TotalVoucher = false;
    // That total and the sale's items read from the grouped tables joined on the payer (a page
    // without dates, which reads every sale) instead of a subquery a row (a period's few).
    bool TotalJuntado = false;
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

// ---- The fragments, each described at its definition

QString valorPassagem(bool Agenciadora = true);
QString juncoesPassagem(bool Forcar, bool OrigemDestinoExigidos = false);
QString juncaoAlp(const char* Passagem);
QString juncaoAnterior(const char* Tipos);
QString juncoesPagamento(const QString& Tipo, const QString& Id);
QString valorPagamento(TForma Forma, bool Total);
QString passagemValor(const QString& Id);
QString qtdItens(const QString& Tipo, const QString& Id);
QString qtdItensJuncao(const QString& Tipo, const QString& Id);
QString totalVoucher(const QString& Tipo, const QString& Id);
QString juncoesTotalVoucher(const QString& Tipo, const QString& Id);
QString totalVoucherJuncao(const QString& Tipo);
QString totalPassagens(const QString& Tipo, const QString& Id);
QString juncoesCartao();
QString comPagamento(const QString& Origem);
QString situacaoPassagem(bool Emitida);
QString empresaOperadora();
QStringList colunasPassagem(const TVariante& V);
QStringList colunasRateio(const TRateio& R);
QString sobreConsulta(const QStringList& Externas, const QString& Interna, const QString& Depois = {});
QString semFusao(const QString& Sql);
QString selecao(const QStringList& Colunas, const QString& Origem, const QString& Condicoes);
void vincularPeriodo(const TParametros& P, SqlBinds& Binds);
QString condicaoAgencia(const TParametros& P, SqlBinds& Binds, const QString& Codigo, const QString& Id);
QString filtroConsulta(const TParametros& P, SqlBinds& Binds);
QString periodo(const QString& Coluna, const TParametros& P, SqlBinds& Binds);
QString condicaoCEEM(const TParametros& P, SqlBinds& Binds);

} // namespace voucherBPe::fragmentosVoucher
