#pragma once

// The ticket refunds of a period without widgets: refunds registered at the agencies, the
// write-offs of their credit requests (SCD) and the online cancellations, one row per refunded
// ticket, refund payment and payment item, each with its kind ("DINHEIRO", "SOLICITAÇÃO",
// "SCD BAIXADA", "SCD EMITIDA" or its own situation), which decides the page it shows on. The
// footers sum the refund-level amounts once per refund, not once per joined payment row.

#include "Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

namespace devolucao {

struct TParametrosDevolucao {
    QDate DataInicial;
    QDate DataFinal;
    // Zero-filled agency code, the agent's code, the card establishment; empty for any.
    QString Agencia;
    QString Agente;
    QString Estabelecimento;
    // 0 for any.
    int Tipo_Id = 0;
    int Numero = 0;
    int Cliente_Id = 0;
};

// The lines of "Não foi possível executar a consulta." ("- Campo: Data inicial é obrigatório",
// ...), none when the parameters hold; Hoje is the workstation's day.
QStringList ValidarParametrosDevolucao(const TParametrosDevolucao& P, const QDate& Hoje);

// The one statement, on the read connection.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarDevolucoes(SqlConnection& Conexao, const TParametrosDevolucao& P);

// The result list's fields, built once, and the copy of every answer row into it (emptied first).
void PrepararResultadoDevolucao(TKyClientDataSet& Resultado);
void CopiarResultadoDevolucao(DataSet& Consulta, TKyClientDataSet& Resultado);

// The kinds, in page order, with their pages' headings.
struct TPaginaDevolucao {
    const char* Tipo;
    const char* Titulo;
};
extern const TPaginaDevolucao kPaginasDevolucao[4];

// The footer's sums over the rows in view: the refund-level amounts once per refund (its source
// and id), the payment amounts per row.
struct TTotaisDevolucao {
    Currency ValorMulta, ValorViaAgencia, ValorViaFatura, VendaValorTotal, ValorPagamento, PagamentoValor;
};
TTotaisDevolucao TotalizarDevolucoes(DataSet& Resultado);

} // namespace devolucao
