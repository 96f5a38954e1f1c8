#pragma once

// The automatic generation of invoices: the contracts of one type that are due under their
// billing schedule ("Data fixa", "Dia x de cada mês", "A cada x dias") with the requisitions they
// may bill, and the run that turns the chosen ones into pending invoices, each with its
// requisitions as items and one inactive title per instalment of the contract's payment plan. No
// widget: the dialog "Gerar fatura" lists and confirms, the tests and the benchmark call it.

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;

struct TFiltroGeracaoFatura {
    // "Terceiros" or "Passagem Requisitada".
    QString Tipo{};
    // Each applies when not empty (not 0).
    QString Empresa_Codigo{};
    QString Responsavel_Codigo{};
    int Cliente_Id = 0;
    // Only these contracts, when not empty (the run re-reads its candidates).
    QList<int> Contratos{};
};

struct TContratoAFaturar {
    int Contrato_Id = 0;
    int Contrato_Numero = 0;
    QString Contrato_Tipo;
    int TipoOrdem = 0;
    int Cliente_Id = 0;
    QString Cliente_Nome;
    int Empresa_Id = 0;
    QString Empresa_Codigo;
    int Responsavel_Id = 0;
    int PlanoPagto_Id = 0;
    QString PlanoPagto_Descricao;
    int TipoDocumento_Id = 0;
    QString TipoDocumento_Descricao;
    // By the invoice's total rule: the requisitions' values with the agency fee and the
    // percentages of type "Fatura", rounded to 2 decimals.
    Currency Valor_Fatura;
    QString OpcaoFaturamento;
    // Its due requisitions in id order (none when the statement's list came back cut short), and
    // how many the statement counted: the list is whole when both agree.
    std::vector<int> Requisicoes;
    int NRequisicoes = 0;
};

// The due contracts, by client name and contract id, each once.
std::vector<TContratoAFaturar> ContratosAFaturar(SqlConnection& Conexao, const TFiltroGeracaoFatura& Filtro);

struct TRequisicaoAFaturar {
    int Requisicao_Id = 0;
    int Contrato_Id = 0;
    // The system number, else the manual one.
    QString Numero;
    QDate Emissao;
    // Items, else tickets, without fee or percentages.
    Currency Valor;
    QString Situacao;
};
// The requisitions the contracts may bill (all due contracts of the type for an empty list), by
// contract and requisition id.
std::vector<TRequisicaoAFaturar> RequisicoesAFaturar(SqlConnection& Conexao, const QString& Tipo,
                                                     const QList<int>& Contratos);

// The instalments of a total over a plan's shares (percent, in their order): each share of the
// total rounded to 2 decimals, the first also taking what the rounding leaves, so that they add
// up to the total taken to 2 decimals.
std::vector<Currency> DividirParcelas(Currency Total, const std::vector<Currency>& Percentuais);

// One pending invoice per contract given that is still due, with its items and titles, numbered
// in its type's sequence, all in one transaction (the caller's when one is open) with the
// contracts' requisitions locked; Passo runs after each contract (it may raise EAbort, which
// undoes everything). The ids of the new invoices, in the order of the contracts.
QList<int> GerarFaturas(SqlConnection& Conexao, const QString& Tipo, const QList<int>& Contratos,
                        const std::function<void()>& Passo = {});
