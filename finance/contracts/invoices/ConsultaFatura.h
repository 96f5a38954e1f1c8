#pragma once

// The invoice query: invoices by id, number, client, contract, situation, contract type and
// issue date, each criterion a bound value applied only when given, and the stored report each
// contract type prints with.

#include "DateTime.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

struct TFiltroConsultaFatura {
    // Typed texts; a text that is not a whole number matches nothing.
    QString Id{};
    QString Numero{};
    int Cliente_Id = 0;
    int Contrato_Id = 0;
    // "Aprovada", "Pendente", "Cancelada"; empty for all.
    QString Situacao{};
    // "Passagem Requisitada", "Terceiros", "Vendas Parceiros"; empty for all.
    QString TipoContrato{};
    // Applies only when both are given.
    TDateTime DataInicial{};
    TDateTime DataFinal{};
};

// Id, Numero, DataFatura, Situacao, Contrato_id, Cliente_Nome, Empresa_Nome, PlanoPagto_Descricao,
// TipoDocumento_Descricao, ValorFatura, Faturamento, TipoFatura; by invoice id. Invoices whose
// contract lacks a client, a company, a plan or a document type are not listed.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarFaturas(SqlConnection& Conexao, const TFiltroConsultaFatura& Filtro);

// The stored report of an invoice of that contract type: 55 (detailed) or 184 (summary) for
// requisitioned tickets, 81 for third parties and partners, 0 for any other type.
int RelatorioFatura(const QString& TipoContrato, bool Resumida);
