#pragma once

// Requisitioned tickets bound to requisitions, apart from the screens: the contract's tickets still
// without a requisition (which "Gerar requisição" puts in a new numbered requisition), and the
// requisitioned tickets of the legacy ticket record that never reached the requisitioned-ticket
// table, recorded there inside a chosen requisition. Every write is one transaction: a failure
// leaves nothing half-done and says so.

#include "DateTime.h"
#include "KyZQuery.h"

#include <QList>
#include <QString>

#include <memory>

class SqlConnection;

inline const QString SMsgRequisicaoConferida =
    QStringLiteral("Não foi possível processar pois a requisição já está conferida.");

// The typed filters; an empty one does not filter. Ticket numbers: with both a range, with one of
// them from or up to it.
struct TFiltroGeracao {
    int Contrato_Id = 0;
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString BilheteInicial;
    QString BilheteFinal;
};
// Id, Empresa (the company's usual name), Modelo and Serie trimmed, Bilhete, Itinerario, Tarifa,
// Seguro, Adicionais, TaxaEmbarque, Desconto, Acrescimo, Total, DataVenda, Situacao; by company,
// model, series and number.
std::unique_ptr<TKyZReadOnlyQuery> ListarPassagensGeracao(SqlConnection& Conexao, const TFiltroGeracao& F);

struct TFiltroProcessamento {
    TDateTime DataInicial;
    TDateTime DataFinal;
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString Bilhete;
};
// The legacy record's requisitioned tickets (type "02") sold in the period, read through its
// sale-date index, that no requisitioned ticket records.
std::unique_ptr<TKyZReadOnlyQuery> ListarPassagensProcessamento(SqlConnection& Conexao, const TFiltroProcessamento& F);
// The legacy tickets recorded as requisitioned tickets of the requisition and of its contract (those
// recorded meanwhile left out); refused for a checked requisition. Returns the rows recorded.
int ProcessarPassagens(SqlConnection& Conexao, int Requisicao_Id, const QList<int>& Bilhetes);
