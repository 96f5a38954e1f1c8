/*
 * Answers a read of a named parameter with one query that brings back the stored value and two
 * flags: whether the parameter is limited to sections, and whether the asked section is among
 * them. AsString with a section decides from these flags, and the typed readers convert its text.
 * The overloads without a section mostly just fetch the session's section code and pass it on. Ler
 * applies the same rule to a list of names and copies the values into a TParametrosLidos, which is
 * then read without the database. The connection has to be set before the first read.
 */
#include "uParametro.h"

#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"

namespace {

// A yes: "S" or "Sim" in any case, nothing else (not trimmed).
bool valorSim(const QString& Valor)
{
    return TextInArray(Valor, {QStringLiteral("S"), QStringLiteral("Sim")});
}

// The flags are worked out beside the value, so one round trip tells the three cases apart: no
// section list (0 and 0), listed (1 and 1), listed for other sections only (1 and 0).
const QString SqlParametro = QStringLiteral(R"(
    SELECT Parametro.Valor,
           EXISTS(SELECT *
                    FROM ParametroSeccionamento
                   WHERE ParametroSeccionamento.Parametro_Id = Parametro.Id) AS ExisteSeccionamento,
           EXISTS(SELECT *
                    FROM ParametroSeccionamento
                    JOIN Seccionamento ON Seccionamento.Id = ParametroSeccionamento.Seccionamento_Id
                   WHERE ParametroSeccionamento.Parametro_Id = Parametro.Id
                     AND Seccionamento.Codigo = :Seccionamento_Codigo) AS SeccionamentoOk
      FROM Parametro
     WHERE Parametro.Nome = :Nome)");

// The same for a list of names.
const QString SqlParametroLista = QStringLiteral(R"(
    SELECT Parametro.Nome,
           Parametro.Valor,
           EXISTS(SELECT *
                    FROM ParametroSeccionamento
                   WHERE ParametroSeccionamento.Parametro_Id = Parametro.Id) AS ExisteSeccionamento,
           EXISTS(SELECT *
                    FROM ParametroSeccionamento
                    JOIN Seccionamento ON Seccionamento.Id = ParametroSeccionamento.Seccionamento_Id
                   WHERE ParametroSeccionamento.Parametro_Id = Parametro.Id
                     AND Seccionamento.Codigo = :Seccionamento_Codigo) AS SeccionamentoOk
      FROM Parametro
     WHERE Parametro.Nome IN (%1))");

const QString SParametroNaoConfigurado = QStringLiteral("Parametro não configurado: %s");

} // namespace

TParametro::TParametro(SqlConnection* connection, TKySession* session) : m_connection(connection), m_session(session) {}

QString TParametro::sessionSection() const
{
    // The section is looked up at each call, so a change of section in the session counts from the
    // next read on.
    const TKySession& session = m_session ? *m_session : GetSession();
    return session.GetAsString(QStringLiteral("Seccionamento_Codigo"));
}

QString TParametro::AsString(const QString& Nome, const QString& Seccionamento_Codigo)
{
    // A query of its own per call: nothing is kept between reads.
    auto query = KyOpenQuery(RequireConnection(m_connection), SqlParametro,
                             {{"Nome", Nome}, {"Seccionamento_Codigo", Seccionamento_Codigo}});
    if (query->IsEmpty())
        RaiseErrorFmt(SParametroNaoConfigurado, {Nome});
    // The first row decides when several share the name.
    query->First();
    // A parameter limited to sections 10 and 20 and asked for 30 gives the flags 1 and 0 and reads
    // as empty, without an error. One without a list gives 0 and 0 and goes on to its value.
    if (query->FieldByName("ExisteSeccionamento").AsInteger() != 0
        && query->FieldByName("SeccionamentoOk").AsInteger() == 0)
        return QString();
    return query->FieldByName("Valor").AsString();
}

QString TParametro::AsString(const QString& Nome)
{
    return AsString(Nome, sessionSection());
}

bool TParametro::AsBoolean(const QString& Nome, const QString& Seccionamento_Codigo)
{
    // A section outside the parameter's list therefore reads as false, while a name missing from
    // Parametro still raises.
    return valorSim(AsString(Nome, Seccionamento_Codigo));
}

bool TParametro::AsBoolean(const QString& Nome)
{
    return AsBoolean(Nome, sessionSection());
}

int TParametro::AsInteger(const QString& Nome, const QString& Seccionamento_Codigo)
{
    // The empty text of a section outside the parameter's list reaches the conversion too, so for
    // a limited parameter this read raises there instead of giving 0. The other numeric and date
    // readers with a section behave alike.
    return StrToInt(AsString(Nome, Seccionamento_Codigo).trimmed());
}

int TParametro::AsInteger(const QString& Nome)
{
    return AsInteger(Nome, sessionSection());
}

double TParametro::AsFloat(const QString& Nome, const QString& Seccionamento_Codigo)
{
    return StrToFloat(AsString(Nome, Seccionamento_Codigo).trimmed());
}

double TParametro::AsFloat(const QString& Nome)
{
    return AsFloat(Nome, sessionSection());
}

TDateTime TParametro::AsDate(const QString& Nome, const QString& Seccionamento_Codigo)
{
    return StrToDate(AsString(Nome, Seccionamento_Codigo).trimmed());
}

TDateTime TParametro::AsDate(const QString& Nome)
{
    return AsDate(Nome, sessionSection());
}

TDateTime TParametro::AsTime(const QString& Nome, const QString& Seccionamento_Codigo)
{
    return StrToTime(AsString(Nome, Seccionamento_Codigo).trimmed());
}

TDateTime TParametro::AsTime(const QString& Nome)
{
    return AsTime(Nome, sessionSection());
}

TDateTime TParametro::AsDateTime(const QString& Nome, const QString& Seccionamento_Codigo)
{
    return StrToDateTime(AsString(Nome, Seccionamento_Codigo).trimmed());
}

TDateTime TParametro::AsDateTime(const QString& Nome)
{
    return AsDateTime(Nome, sessionSection());
}

Currency TParametro::AsCurrency(const QString& Nome, const QString& Seccionamento_Codigo)
{
    return StrToCurr(AsString(Nome, Seccionamento_Codigo).trimmed());
}

Currency TParametro::AsCurrency(const QString& Nome)
{
    // Does its own read instead of calling the overload with a section, because that one would
    // pass an empty value to StrToCurr and raise.
    const QString valor = AsString(Nome, sessionSection()).trimmed();
    return valor.isEmpty() ? Currency() : StrToCurr(valor);
}

TParametrosLidos TParametro::Ler(const QStringList& Nomes, const QString& Seccionamento_Codigo)
{
    TParametrosLidos lidos;
    // An empty list would leave "IN ()", which MySQL rejects as a syntax error. The empty result
    // raises for whatever name is read from it.
    if (Nomes.isEmpty())
        return lidos;
    SqlBinds binds{{"Seccionamento_Codigo", Seccionamento_Codigo}};
    QList<Variant> nomes;
    for (const QString& n : Nomes)
        nomes << n;
    // The returned text fills %1 of the statement, and binds also goes through this call, so the
    // query has to be opened after it.
    const QString in = KyBindList("Nome", nomes, binds);
    auto query = KyOpenQuery(RequireConnection(m_connection), SqlParametroLista.arg(in), binds);
    for (query->First(); !query->Eof(); query->Next()) {
        const bool foraDaLista = query->FieldByName("ExisteSeccionamento").AsInteger() != 0
                                 && query->FieldByName("SeccionamentoOk").AsInteger() == 0;
        // The key is folded to lower case here and in AsString and Configurado; the three must
        // stay alike or a stored name is not found. A name without a row gets no entry, which is
        // what delays its error until it is read.
        lidos.m_valores.insert(query->FieldByName("Nome").AsString().toLower(),
                               foraDaLista ? QString() : query->FieldByName("Valor").AsString());
    }
    return lidos;
}

TParametrosLidos TParametro::Ler(const QStringList& Nomes)
{
    return Ler(Nomes, sessionSection());
}

QString TParametrosLidos::AsString(const QString& Nome) const
{
    const auto it = m_valores.constFind(Nome.toLower());
    if (it == m_valores.constEnd())
        RaiseErrorFmt(SParametroNaoConfigurado, {Nome});
    return *it;
}

bool TParametrosLidos::AsBoolean(const QString& Nome) const
{
    return valorSim(AsString(Nome));
}

int TParametrosLidos::AsInteger(const QString& Nome) const
{
    return StrToInt(AsString(Nome).trimmed());
}

TParametro& GetParametro()
{
    // Built without a connection or a session. The constructor of TDM hands it the main
    // connection, so reads belong after that; with no session set, sessionSection falls back on
    // GetSession.
    static TParametro instance;
    return instance;
}
