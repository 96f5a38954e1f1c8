#pragma once

// The statement of requisitioned-ticket sales, apart from its screen: the requisitioned tickets
// (type "02", situation "N") sold in a period, totalled per month of sale (with its year) as
// issued, invoiced (by requisition invoices or by ALP invoices), increases, discounts and still to
// invoice; and the tickets behind one month, to invoice or invoiced.
//
// A ticket's value is its fare, insurance, toll, ferry and boarding fee, each missing part counted
// 0, less its discount items. Its requisition is that of its first requisitioned ticket in
// situation "Normal"; the requisition's invoices are its first approved requisition invoice and its
// first approved invoice of a confirmed requisitioned ALP of it. The invoiced value applies the
// contract's increase and discount of type "Fatura", rounded to cents. Per requisition and month:
// invoiced is 0 without either invoice; the difference issued - invoiced is an increase (negative)
// or a discount (positive) only with a requisition invoice; received is the invoiced value when
// that invoice has an active title received.

#include "Currency.h"
#include "Params.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

class SqlConnection;
class TKyZReadOnlyQuery;

inline const QString SMsgClienteNaoIdentificado = QStringLiteral("CLIENTE NÃO IDENTIFICADO !!!");

// The parameters; an empty code or a 0 id does not filter. Codes are compared as the ticket
// record keeps them: the company zero-filled to 5, the agency to 4.
struct TFiltroDemoRequisitada {
    QString Empresa_Codigo{};
    QString Agencia_Codigo{};
    QString UF_Sigla{};
    QDate Inicial{};
    QDate Final{};
    int Cliente_Id = 0;
};

// One month of sale (Mes is year * 100 + month), or the total row (Quebra 1, Mes 0).
struct TLinhaDemoRequisitada {
    int Quebra = 0;
    int Mes = 0;
    QString MesNome{};
    int Quantidade = 0;
    Currency TotalEmitido{};
    Currency TotalFaturado{};
    Currency TotalFaturadoAcrescimo{};
    Currency TotalFaturadoDesconto{};
    Currency TotalFaturadoRecebido{};
    Currency TotalFaturadoAReceber{};
    Currency TotalAFaturar{};
};

// "JANEIRO" ... "DEZEMBRO" of the month 1 to 12.
QString NomeMes(int Mes);
// The statement's month as shown: "MARÇO/2026".
QString NomeMesDemo(int AnoMes);

// The months of the period in order, then the total row.
std::vector<TLinhaDemoRequisitada> CalcularDemoVendaPasRequisitada(SqlConnection& Conexao,
                                                                   const TFiltroDemoRequisitada& Filtro);

// The tickets of the filter sold in that month of the statement (year * 100 + month), those with
// neither invoice (Faturadas false) or those with either, by month, sale date and client:
// MesNome ("03 MARÇO/2026"), Venda, Codigo, Modelo, Serie, Bilhete (trimmed), SituacaoViagem ("Em
// aberto" or "Marcada"), Viagem, Itinerario, Valor, Cliente (upper case, or SMsgClienteNaoIdentificado),
// Requisicao_Id; with the columns' labels, widths and formats.
std::unique_ptr<TKyZReadOnlyQuery>
AbrirPassagensDemoRequisitada(SqlConnection& Conexao, const TFiltroDemoRequisitada& Filtro, int AnoMes, bool Faturadas);

// The statement's SQL and its bound values, for the same plan run on another connection.
QString SqlDemoVendaPasRequisitada();
SqlBinds ParametrosDemoVendaPasRequisitada(const TFiltroDemoRequisitada& Filtro);
