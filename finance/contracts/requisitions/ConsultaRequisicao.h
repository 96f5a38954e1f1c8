#pragma once

// The requisitions query, apart from its screen: the list of the filters with each requisition's
// value and whether an invoice holds it, its totals invoiced and to invoice, the check flag turned
// over, the issue date changed, and a requisition's items, tickets and invoices.

#include "Currency.h"
#include "DateTime.h"
#include "KyZQuery.h"

#include <QString>

#include <memory>

class DataSet;
class SqlConnection;

inline const QString SConsultaSituacaoTodas = QStringLiteral("Todas");
inline const QString SConsultaTipoPassagem = QStringLiteral("Passagem");
inline const QString SConsultaTipoTerceiros = QStringLiteral("Terceiros");
inline const QString SConsultaAFaturar = QStringLiteral("A faturar");
inline const QString SConsultaFaturadas = QStringLiteral("Faturadas");

// What the parameters page gives; an empty text, a 0 id or a zero date does not filter, and the
// period filters only with both dates.
struct TFiltroConsultaRequisicao {
    QString Numero;       // the system number contains it
    QString NumeroManual; // the manual number contains it
    int Cliente_Id = 0;
    int Contrato_Id = 0;
    QString Situacao = QStringLiteral("Normal"); // "Normal", "Cancelada" or "Todas"
    TDateTime EmissaoInicial;
    TDateTime EmissaoFinal;
    QString TipoRequisicao = QStringLiteral("Todas"); // "Todas", "Passagem" or "Terceiros"
    QString Bilhete;                                  // with "Passagem": the ticket number ends with it
    QString FiltroExtra = QStringLiteral("Todas");    // "Todas", "A faturar" or "Faturadas"
};

// Contrato, Cliente_Nome, Id, Numero (the manual number, else the system one), DataEmissao, Valor,
// Situacao, Conferida ("Sim" or "Não") and Faturada (1 when an invoice item holds it), each
// requisition once.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaRequisicao(SqlConnection& Conexao, const TFiltroConsultaRequisicao& F);

struct TTotaisConsultaRequisicao {
    Currency Faturadas;
    int QtdFaturadas = 0;
    Currency AFaturar;
    int QtdAFaturar = 0;
    // "Faturadas R$ 1.234,50 ( 3 )" and "A Faturar R$ ... ( n )".
    QString TextoFaturadas() const;
    QString TextoAFaturar() const;
};
// One pass over the rows; the current row is kept.
TTotaisConsultaRequisicao TotalizarConsultaRequisicao(DataSet& Lista);

// The check flag turned over (one statement, committed by itself).
void ConferirRequisicao(SqlConnection& Conexao, int Requisicao_Id);
void AlterarEmissaoRequisicao(SqlConnection& Conexao, int Requisicao_Id, TDateTime Data);

// The contract type of the requisition (empty without one).
QString TipoContratoRequisicao(SqlConnection& Conexao, int Requisicao_Id);
// The items of a requisition by its contract's type: of a service contract its typed items
// (Quantidade, Descricao, Unitario, Valor, Tipo); of a requisitioned-ticket contract its
// requisitioned tickets, the BP-e tickets and the online items of its sales, each of quantity 1 and a
// value above 0 (Qtd, Descricao, Tarifa, Seguro, Adicionais, Embarque, Unitario, Desconto,
// Acrescimo, Valor, Tipo); none for another type.
std::unique_ptr<TKyZReadOnlyQuery> AbrirItensRequisicao(SqlConnection& Conexao, int Requisicao_Id,
                                                        const QString& TipoContrato);
// The invoices that hold the requisition: Id, Fatura, Data, Contrato, Empresa, Cliente, Valor,
// Status, Aprovacao, AprovadoPor.
std::unique_ptr<TKyZReadOnlyQuery> AbrirFaturasRequisicao(SqlConnection& Conexao, int Requisicao_Id);
