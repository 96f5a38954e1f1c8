#pragma once

// The operator's system parameters: named values of table Parametro, read by name at the point of
// use. A parameter may be limited to a list of sections (ParametroSeccionamento); in any other
// section it reads as the empty text. Every read goes to the database, so a change made in the
// registry holds at the next read on every workstation.

#include "Currency.h"
#include "DateTime.h"

#include "SqlConnection.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class TKySession;

// Several parameters read in one statement, for a routine that needs a handful of them at once;
// each value is what AsString would read. A name that was not asked for, or is not configured,
// raises "Parametro não configurado: %s" only when it is read, so a routine may ask for every
// parameter it might need.
class TParametrosLidos {
public:
    QString AsString(const QString& Nome) const;
    bool AsBoolean(const QString& Nome) const;
    int AsInteger(const QString& Nome) const;
    // Whether the name is in Parametro, for a value that may be left out of an installation.
    bool Configurado(const QString& Nome) const { return m_valores.contains(Nome.toLower()); }

private:
    friend class TParametro;
    QHash<QString, QString> m_valores; // by name in lower case
};

class TParametro {
public:
    // The data module hands over its main connection; without a session the process's session
    // store gives the current section.
    explicit TParametro(SqlConnection* connection = nullptr, TKySession* session = nullptr);

    SqlConnection* Connection() const { return m_connection; }
    void setConnection(SqlConnection* connection) { m_connection = connection; }
    TKySession* Session() const { return m_session; }
    void setSession(TKySession* session) { m_session = session; }

    // The value as stored (not trimmed); the empty text for a section outside the parameter's
    // list. A name that is not in Parametro raises "Parametro não configurado: %s". The overloads
    // without a section use the session value "Seccionamento_Codigo".
    QString AsString(const QString& Nome, const QString& Seccionamento_Codigo);
    QString AsString(const QString& Nome);
    // True for "S" or "Sim" in any case, nothing else (not trimmed).
    bool AsBoolean(const QString& Nome, const QString& Seccionamento_Codigo);
    bool AsBoolean(const QString& Nome);
    // The trimmed value converted with the process formats; an empty or malformed value raises
    // the conversion error.
    int AsInteger(const QString& Nome, const QString& Seccionamento_Codigo);
    int AsInteger(const QString& Nome);
    double AsFloat(const QString& Nome, const QString& Seccionamento_Codigo);
    double AsFloat(const QString& Nome);
    TDateTime AsDate(const QString& Nome, const QString& Seccionamento_Codigo);
    TDateTime AsDate(const QString& Nome);
    TDateTime AsTime(const QString& Nome, const QString& Seccionamento_Codigo);
    TDateTime AsTime(const QString& Nome);
    TDateTime AsDateTime(const QString& Nome, const QString& Seccionamento_Codigo);
    TDateTime AsDateTime(const QString& Nome);
    // With an explicit section an empty value raises the conversion error; with the session's
    // section it reads as 0.
    Currency AsCurrency(const QString& Nome, const QString& Seccionamento_Codigo);
    Currency AsCurrency(const QString& Nome);
    // The parameters of the list in one statement.
    TParametrosLidos Ler(const QStringList& Nomes, const QString& Seccionamento_Codigo);
    TParametrosLidos Ler(const QStringList& Nomes);

private:
    QString sessionSection() const;

    QPointer<SqlConnection> m_connection;
    TKySession* m_session = nullptr;
};

// The program's single instance, created on the first call.
TParametro& GetParametro();
