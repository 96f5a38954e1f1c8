/*
 * Turns the agency, state and period parameters of the movement statement into SQL conditions and
 * binds for the two halves of its voucher query. One builder works from a table of column and bind
 * names, and the two exported functions differ only in the table they pass. Typed text and dates
 * leave as binds, while the integer list and the sector condition are written into the text
 * itself.
 */
#include "FiltroMovimento.h"

#include "DateTime.h"
#include "SeccionamentosFiltro.h"

#include <QStringList>

namespace demonstrativo {

namespace {

struct TColunas {
    const char* id;
    const char* codigo;
    const char* uf;
    const char* data;
    // One bind name per value and side: both halves of the union run in one statement.
    const char* bindAgencia;
    const char* bindUF;
    const char* bindInicial;
    const char* bindFinal;
};

QString Filtro(const TParametrosMovimento& P, const TColunas& c, SqlBinds& Binds)
{
    QStringList r;
    const QString id = QString::fromLatin1(c.id);
    // The agency sources exclude each other in this order: a code beats a list, and a list beats
    // the sector condition. With a code and five ids given, the ids add nothing.
    if (!P.Agencia.trimmed().isEmpty()) {
        r << QStringLiteral("%1 = :%2").arg(QString::fromLatin1(c.codigo), QString::fromLatin1(c.bindAgencia));
        Binds.push_back({c.bindAgencia, P.Agencia.trimmed()});
    } else if (!P.Agencias.isEmpty()) {
        r << QStringLiteral("%1 IN (%2)").arg(id, ListaInteiros(P.Agencias));
    } else if (!P.FiltroSetor.isEmpty()) {
        r << QString(P.FiltroSetor).replace(QStringLiteral("<agency column>"), id);
    }
    if (!P.UF.trimmed().isEmpty()) {
        r << QStringLiteral("%1 = :%2").arg(QString::fromLatin1(c.uf), QString::fromLatin1(c.bindUF));
        Binds.push_back({c.bindUF, P.UF.trimmed()});
    }
    // Each end of the period is optional, so one valid date alone gives a range open on the other
    // side.
    if (P.DataInicial.isValid()) {
        r << QStringLiteral("%1 >= :%2").arg(QString::fromLatin1(c.data), QString::fromLatin1(c.bindInicial));
        Binds.push_back({c.bindInicial, TDateTime::fromQDate(P.DataInicial), ftDate});
    }
    if (P.DataFinal.isValid()) {
        r << QStringLiteral("%1 <= :%2").arg(QString::fromLatin1(c.data), QString::fromLatin1(c.bindFinal));
        Binds.push_back({c.bindFinal, TDateTime::fromQDate(P.DataFinal), ftDate});
    }
    // With no parts the result has to be empty, because a lone AND would break the caller's WHERE.
    return r.isEmpty() ? QString() : QStringLiteral(" AND ") + r.join(QStringLiteral(" AND "));
}

} // namespace

QString FiltroPassagem(const TParametrosMovimento& P, SqlBinds& Binds)
{
    return Filtro(P,
                  {"Seccionamento.Id", "Seccionamento.Codigo", "UF.Sigla", "Passagem.Venda", "FPAgencia", "FPUF",
                   "FPDataInicial", "FPDataFinal"},
                  Binds);
}

QString FiltroGateway(const TParametrosMovimento& P, SqlBinds& Binds)
{
    return Filtro(P,
                  {"SeccAgencia.Id", "SeccAgencia.Codigo", "UFEmitente.Sigla", "Venda.DataOperacao", "FGAgencia",
                   "FGUF", "FGDataInicial", "FGDataFinal"},
                  Binds);
}

} // namespace demonstrativo
