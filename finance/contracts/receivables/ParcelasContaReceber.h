#pragma once

// The instalments of an invoice's or a contract's receivable titles: the split of a total into
// instalment titles with their numbers and due dates, and the replacement of the stored titles of
// that invoice or contract by them. The instalment dialog drives it; the charter contracts and the
// invoices hand it their record.

#include "Currency.h"

#include <QDate>
#include <QString>

#include <vector>

class SqlConnection;

// What the caller hands the instalment dialog and gets back. Ids are decimal texts, empty when absent.
struct TDadosContasReceberDlg {
    QString Seccionamento_Id_Responsavel{};
    QString Contrato_Id{};
    QString Fatura_Id{};
    QString AlpRequisitadaFatura_Id{};
    QString Pessoa_Id_Cliente{};
    QString TipoDocumento_Id{};
    QString TipoDocumento_Descricao{};
    QString PlanoPagto_Id{};
    QString PlanoPagto_Descricao{};
    double ValorTotal = 0;
    // The number the titles' numbers start with ("1.123"): their own is it, "-" and the instalment.
    QString NumeroPadrao{};
};

struct TParcelaContaReceber {
    int TipoDocumento_Id = 0;
    QString TipoDocumento_Descricao{};
    // i and N in two digits each ("01/03").
    QString Parcela{};
    QString Numero{};
    QDate DataVencimento{};
    Currency Valor{};
};

struct TPlanoParcelas {
    Currency Total{};
    int Parcelas = 1;
    int PrazoInicial = 30;
    int Intervalo = 30;
    QDate Hoje{};
    QString NumeroPadrao{};
    int TipoDocumento_Id = 0;
    QString TipoDocumento_Descricao{};
};

// The instalments of the plan: the first due PrazoInicial days after today, each further one
// Intervalo days after the one before (calendar days); each worth the total (taken to 2 decimals)
// over their number rounded to 2 decimals, halves away from zero, the first one also taking what
// that rounding leaves, so that they add up to the total exactly. None for no instalment.
std::vector<TParcelaContaReceber> GerarParcelas(const TPlanoParcelas& Plano);

// The instalments add up to the total (both to 2 decimals) and there is at least one.
bool TotalParcelasConfere(const std::vector<TParcelaContaReceber>& Parcelas, Currency Total);
inline const QString SMsgTotalParcelas =
    QStringLiteral("O total das parcelas à receber deve ser igual ao valor total.");

// Replaces the stored titles of the record's contract or invoice (those of its contract, invoice,
// client and section, each that the record gives) by one inactive title per instalment, numbered
// and dated as the instalment, worth it to 2 decimals, entered today by the server's clock, with
// the history "Título gerado automaticamente". Refuses a record with neither contract nor invoice
// and instalments that do not add up to its total; the delete and the inserts are one unit of
// work, also inside a caller's transaction (a failure half-way leaves the former titles).
void GravarParcelas(SqlConnection& Conexao, const TDadosContasReceberDlg& Dados,
                    const std::vector<TParcelaContaReceber>& Parcelas);
