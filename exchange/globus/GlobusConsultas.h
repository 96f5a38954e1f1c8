#pragma once

// The five read-only queries the ticket-office file is derived from: sold tickets, refunds,
// cancellations, agency vouchers and refunded vouchers of one company in a period, each one
// set-based statement with the stored BP-e document's values read from its XML. No widgets here.

#include "Params.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

namespace globus {

struct TParametrosGlobus {
    QString Empresa_Codigo;
    // Empty: every agency.
    QString Agencia_Codigo;
    QDate DataInicial;
    QDate DataFinal;
};

// The export's settings (Parametro), with the values shipped when an installation has none.
struct TConfiguracaoGlobus {
    // Vouchers whose ticket was issued at one of these agencies are left out.
    QStringList AgenciasSemAlp{QStringLiteral("9999"), QStringLiteral("9993")};
    // Tickets of vouchers issued at these agencies are paid "PD".
    QStringList AgenciasPD{QStringLiteral("9994"), QStringLiteral("9996"), QStringLiteral("9998")};
    // A cancelled ticket without a line gets this line, origin and destination.
    QString LinhaCancelada = QStringLiteral("99999");
    QString OrigemCancelada = QStringLiteral("0208");
    QString DestinoCancelada = QStringLiteral("0346");
};
TConfiguracaoGlobus CarregarConfiguracaoGlobus(SqlConnection& Conexao);

enum class TConsultaGlobus { Passagens, Devolucoes, Cancelamentos, Alps, DevolucoesAlp };

// The conditions of the ticket, refund and cancellation queries ("Passagem", "Devolução",
// "Cancelamento"), and of the two voucher queries ("Passagem", "Devolução"), joined with " AND ",
// over the binds :Empresa_Codigo, :Agencia_Codigo (only when ComAgencia), :DataInicial, :DataFinal.
QString FiltroPassagens(const QString& Tipo, bool ComAgencia);
QString FiltroAlps(const QString& Tipo, bool ComAgencia);

// What the ticket, refund and cancellation queries read of a ticket's stored BP-e document: its
// columns over the alias Msg, and the join of Msg with the document's values read out once.
QString ColunasBPe();
QString JuncaoDocumento();

// The statement of one query with its binds appended.
QString SqlConsultaGlobus(TConsultaGlobus Consulta, const TParametrosGlobus& Parametros,
                          const TConfiguracaoGlobus& Configuracao, SqlBinds& Binds);
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaGlobus(SqlConnection& Conexao, TConsultaGlobus Consulta,
                                                       const TParametrosGlobus& Parametros,
                                                       const TConfiguracaoGlobus& Configuracao);

} // namespace globus
