#pragma once

// The settlement of a ticket-office row: its amounts of 14 characters, the split of a sale paid
// by several payments, and the company's AIDF for a form that carries none. No widgets here.

#include "Currency.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlConnection;

namespace globus {

// A money text with decimal "," as "###0.00" zero-filled to 14 characters (a longer text uncut);
// raises a Portuguese error naming Bilhete when it is not a number.
QString FormatarValorAcerto(const QString& Valor, const QString& Bilhete = QString());
// The same, the ticket's name made only for the error.
QString FormatarValorAcerto(const QString& Valor, const std::function<QString()>& Bilhete);
// A value as FormatarValorAcerto writes the text of it.
QString ValorAcertoGlobus(Currency Valor);
// Non-overlapping occurrences of Parte in Texto (none for an empty Parte).
int ContarOcorrencias(const QString& Texto, const QString& Parte);
// The parts of Texto between the separators, each trimmed.
QStringList SepararTexto(const QString& Texto, const QString& Separador);

// "empresa 00001, modelo BPE, série 1, número 0000000101": how the messages name a ticket.
QString DescreverBilhete(const QString& Empresa, const QString& Modelo, const QString& Serie, const QString& Numero);

struct TRateio {
    // Set only when the split copies the query's payment codes (a single code).
    std::optional<QString> FormaPagamento;
    QString Percentual;
    QString ValorAcerto;
    bool Aplicado = false;
};

// The ticket's share of each payment of its sale: the share ValorPagoTarifa / ValorTotal x 100
// truncated to two decimals, each part rounded to four, 100 / n per payment. Kept as the peer
// reads it, so the parts need not add up to the ticket's amount. More codes than values, or a
// value that is not a number, raise a Portuguese error naming Bilhete.
TRateio RatearPagamentos(const QString& FormaPagamento, const QString& ValorAcerto, Currency ValorTotal,
                         Currency ValorPagoTarifa, const QString& Bilhete);
TRateio RatearPagamentos(const QString& FormaPagamento, const QString& ValorAcerto, Currency ValorTotal,
                         Currency ValorPagoTarifa, const std::function<QString()>& Bilhete);
// The voucher's split: every payment taken whole (the paid amount stands for the total).
TRateio RatearPagamentosAlp(const QString& FormaPagamento, const QString& ValorAcerto, Currency ValorPagoTarifa,
                            const QString& Bilhete);
TRateio RatearPagamentosAlp(const QString& FormaPagamento, const QString& ValorAcerto, Currency ValorPagoTarifa,
                            const std::function<QString()>& Bilhete);

// Company code -> default AIDF, from GlobusEmpresaAIDF.
QHash<QString, QString> CarregarAIDFEmpresas(SqlConnection& Conexao);
// The form's AIDF, or when empty the company's default (exact code), or an empty text.
QString NumeroAIDFGlobus(const QString& NumeroAIDF, const QString& Empresa_Codigo,
                         const QHash<QString, QString>& AIDFEmpresas);

} // namespace globus
