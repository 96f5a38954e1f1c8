#pragma once

// The ticket-office rows derived from the five queries: per ticket event its situation and sort
// rank, payment codes, settlement amounts with their percentages and instalments, the AIDF, the
// substitutes of a cancelled ticket without a line, and the voucher rows. No widgets here: the
// caller shows the wait and progress windows through the callbacks.

#include "GlobusConsultas.h"

#include <QHash>
#include <QString>

#include <functional>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

namespace globus {

struct TOpcoesDerivacao {
    TConfiguracaoGlobus Configuracao;
    // Company code -> default AIDF.
    QHash<QString, QString> AIDFEmpresas;
};
TOpcoesDerivacao CarregarOpcoesDerivacao(SqlConnection& Conexao);

struct TAcompanhamentoGlobus {
    // A query opens under the wait message; Aguardado when it is open.
    std::function<void(const QString& Mensagem)> Aguardar;
    std::function<void()> Aguardado;
    // A derivation of Maximo rows under the caption; Passo after each row, false to cancel.
    std::function<void(const QString& Titulo, int Maximo)> Processar;
    std::function<bool()> Passo;
};

// One row per query row of the ticket, refund or cancellation query, the pass named "passagens",
// "devoluções" or "cancelamentos". A settlement that cannot be split stops with a Portuguese
// message naming the ticket.
void IncluirPassagens(DataSet& Consulta, const QString& Nome, TKyClientDataSet& Dados, const TOpcoesDerivacao& Opcoes,
                      const std::function<bool()>& Passo = {});
// One row per voucher ticket of the voucher or refunded-voucher query.
void IncluirAlps(DataSet& Consulta, TKyClientDataSet& Dados, const TOpcoesDerivacao& Opcoes,
                 const std::function<bool()>& Passo = {});

// The five passes into Dados (created afresh), left on its first row in index order; the number
// of rows. A cancel from the progress raises EAbort.
int CarregarPassagens(SqlConnection& Conexao, const TParametrosGlobus& Parametros, TKyClientDataSet& Dados,
                      const TOpcoesDerivacao& Opcoes, const TAcompanhamentoGlobus& Acompanhamento = {});

// A card number as the preview shows it: every digit but the last four as "*".
QString MascararCartao(const QString& Numero);
// The working table's card number shown masked wherever it is displayed (the file keeps it whole).
void MascararCartaoNaExibicao(TKyClientDataSet& Dados);

} // namespace globus
