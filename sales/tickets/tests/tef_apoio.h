#pragma once

// The card-terminal simulator of tools/ on the test server, for the tests of the ticket sales that
// hand a payment to the card program: a folder of its own holding the simulator's settings file
// (the test server's connection, its password in the form earlier installations wrote) and the
// record of the argument list of each of its runs.
//
//     SimuladorTEFTeste tef;
//     KyExecSQL(..., "UPDATE Parametro SET Valor = :Valor WHERE Nome = 'SistemaAlpTef'",
//               {{"Valor", tef.Linha(QStringLiteral("--acao=gravar"))}});

#include "KyTestDb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QTemporaryDir>

class SimuladorTEFTeste {
public:
    SimuladorTEFTeste()
    {
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        QFile f(Ini());
        m_valido =
            m_pasta.isValid() && f.open(QIODevice::WriteOnly)
            && f.write(QStringLiteral("[ConfigPadrao]\nSQLServidorPadrao=%1\nSQLPortaPadrao=%2\nSQLBancoPadrao=%3\n"
                                      "SQLUsuarioPadrao=%4\nSQLSenhaPadrao=%5\n")
                           .arg(p.host)
                           .arg(p.port)
                           .arg(p.database, p.user, QString::fromLatin1(p.password.toLatin1().toHex().toUpper()))
                           .toUtf8())
                   > 0;
    }

    static QString Programa() { return KyTestDb::buildDir() + QStringLiteral("/tools/ky-tef-simulador"); }

    // The settings file was written.
    bool Valido() const { return m_valido; }
    QString Ini() const { return m_pasta.filePath(QStringLiteral("tef.ini")); }
    QString Registro() const { return m_pasta.filePath(QStringLiteral("argumentos.txt")); }
    QString Arquivo(const QString& nome) const { return m_pasta.filePath(nome); }

    // The settings and record arguments, then the case's options.
    QStringList Fixos(const QString& opcoes = QString()) const
    {
        return QStringList{QStringLiteral("--config=") + Ini(), QStringLiteral("--registro=") + Registro()}
               + opcoes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // The program and those arguments as a parameter names them.
    QString Linha(const QString& opcoes = QString()) const
    {
        return (QStringList{Programa()} + Fixos(opcoes)).join(QLatin1Char(' '));
    }

    // The argument list of each run so far.
    QList<QStringList> Chamadas() const
    {
        QList<QStringList> lista;
        QFile f(Registro());
        if (!f.open(QIODevice::ReadOnly))
            return lista;
        while (!f.atEnd()) {
            QStringList args;
            for (const QJsonValue& v : QJsonDocument::fromJson(f.readLine()).array())
                args << v.toString();
            lista << args;
        }
        return lista;
    }

private:
    QTemporaryDir m_pasta;
    bool m_valido = false;
};
