#pragma once

// The ERP hand-over query without its screen: what the integration's procedures compute for a
// period (vouchers per company, agency and day; cards per day), each summary with its sale-by-sale
// detail, the state of each integration row by its newest attempt, and the one write the system
// makes there, the row's Reprocessar mark.

#include "DateTime.h"

#include <QList>
#include <optional>
#include <QString>

class SqlConnection;
class TKyClientDataSet;

namespace erp {

enum class TTipoIntegracao { Voucher, Cartao };

extern const QString SMsgSemDados;         // "A consulta não retornou dados."
extern const QString SMsgJaIntegrado;      // "Não é permitido reprocessar um movimento já integrado."
extern const QString SMsgIntervalo;        // "O intervalo não pode ser maior que 15 dias!"
extern const QString SPerguntaReprocessar; // "Deseja realmente marcar o reprocessamento todos ..."

struct TParametrosERP {
    TTipoIntegracao Tipo = TTipoIntegracao::Voucher;
    // The company's Pessoa id when a code was typed (0 when it matched none), null when blank.
    std::optional<int> Empresa_Id{};
    // The agencies (vouchers); none covers every agency.
    QList<int> Agencias{};
    TDateTime DataInicial;
    TDateTime DataFinal;
};

// The first failed check: 0 for "Data inicial", 1 for "Data final" (the date to focus), with its
// message; no value when the dates pass.
struct TErroParametroERP {
    int Campo = 0;
    QString Mensagem;
};
std::optional<TErroParametroERP> ValidarParametros(const TParametrosERP& P);

// The procedure of vouchers on Conexao (the read connection) and its two result tables read on the
// same connection, into the summary and the detail.
void ConsultarVoucher(SqlConnection& Conexao, const TParametrosERP& P, TKyClientDataSet& Resumo,
                      TKyClientDataSet& Detalhe);
// The procedure of cards (the write connection) and its two results.
void ConsultarCartao(SqlConnection& Conexao, const TParametrosERP& P, TKyClientDataSet& Resumo,
                     TKyClientDataSet& Detalhe);
// The integration rows of the period (vouchers also of the company and the agencies) with their
// newest attempt: Integrado "Sim", "Não" or empty without an attempt. A new copy each run, every
// field read-only but Reprocessar.
void ConsultarSituacao(SqlConnection& Conexao, const TParametrosERP& P, TKyClientDataSet& Situacao);

// The row's Reprocessar set to the value, in a transaction of its own, unless it already holds it
// or its newest attempt, read by the update itself, succeeded. False for an integrated row (nothing
// written); a failure rolls back and is raised.
bool ReprocessarRegistro(SqlConnection& Conexao, TTipoIntegracao Tipo, int Id, int Reprocessar);

// The ids as a text of integers for the procedure ("3,7,9"); null text for none.
QString ListaAgenciasERP(const QList<int>& Ids);

// The captions, widths and formats of the five result lists.
void RotularResumoVoucher(TKyClientDataSet& L);
void RotularDetalheVoucher(TKyClientDataSet& L);
void RotularResumoCartao(TKyClientDataSet& L);
void RotularDetalheCartao(TKyClientDataSet& L);
void RotularSituacao(TKyClientDataSet& L);

} // namespace erp
