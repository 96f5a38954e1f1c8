#pragma once

// The agency-and-period conditions of the movement statement's voucher query: the ticket side
// on the issuing agency and the sale day, the gateway side on the selling agency and the
// operation day. Typed values travel as binds and the agency list as integer ids.

#include "Params.h"

#include <QDate>
#include <QList>
#include <QString>

namespace demonstrativo {

struct TParametrosMovimento {
    // The "Agência" code, zero-filled; when given, the agency list is ignored.
    QString Agencia;
    QList<int> Agencias;
    QString UF;
    QDate DataInicial;
    QDate DataFinal;
    // The data module's sector condition on "<agency column>" (empty when the user is not
    // restricted), applied when neither a code nor a list names the agencies.
    QString FiltroSetor;

    bool operator==(const TParametrosMovimento&) const = default;
};

// " AND "-prefixed conditions for a WHERE that already has one, or empty; their binds appended.
QString FiltroPassagem(const TParametrosMovimento& P, SqlBinds& Binds);
QString FiltroGateway(const TParametrosMovimento& P, SqlBinds& Binds);

} // namespace demonstrativo
