#include "uParametro.h"

#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"

namespace {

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

} // namespace

TParametro::TParametro(SqlConnection* connection, TKySession* session)
    : m_connection(connection), m_session(session)
{
}

QString TParametro::sessionSection() const
{
    const TKySession& session = m_session ? *m_session : GetSession();
    return session.GetAsString(QStringLiteral("Seccionamento_Codigo"));
}

QString TParametro::AsString(const QString& Nome, const QString& Seccionamento_Codigo)
{
    // A query of its own per call: nothing is kept between reads.
    auto query =
        KyOpenQuery(RequireConnection(m_connection), SqlParametro, {{"Nome", Nome}, {"Seccionamento_Codigo", Seccionamento_Codigo}});
    if (query->IsEmpty())
        RaiseErrorFmt(QStringLiteral("Parametro não configurado: %s"), {Nome});
    // The first row decides when several share the name.
    query->First();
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
    return TextInArray(AsString(Nome, Seccionamento_Codigo), {QStringLiteral("S"), QStringLiteral("Sim")});
}

bool TParametro::AsBoolean(const QString& Nome)
{
    return AsBoolean(Nome, sessionSection());
}

int TParametro::AsInteger(const QString& Nome, const QString& Seccionamento_Codigo)
{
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
    const QString valor = AsString(Nome, sessionSection()).trimmed();
    return valor.isEmpty() ? Currency() : StrToCurr(valor);
}

TParametro& GetParametro()
{
    static TParametro instance;
    return instance;
}
