#pragma once

// What the card-terminal hand-off tests share: the data module with the sale-engine tests'
// session (user 57, employee 31, agency 0002 Curitiba, an hour behind the server's clock) and
// network, Londrina 0003 two hours behind; the card-terminal simulator of tools/ named in the
// three parameters with the options of a case, recording the argument list of each of its runs;
// and voucher rows.

#include "confirmacao_gravacao_apoio.h"

#include "KyQuery.h"
#include "PagamentoTEF.h"
#include "SistemaTEF.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace pagamentoTeste {

inline QString simulador()
{
    return KyTestDb::buildDir() + QStringLiteral("/tools/ky-tef-simulador");
}

class PagamentoTEFTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec({QStringLiteral("DELETE FROM AlpRecebimento"), QStringLiteral("DELETE FROM AlpAcertoTEF"),
              QStringLiteral("DELETE FROM AcertoTEF"), QStringLiteral("DELETE FROM AlpDevolucao"),
              QStringLiteral("DELETE FROM VendaAcertoTEF"), QStringLiteral("DELETE FROM VendaItem"),
              QStringLiteral("DELETE FROM Venda"), QStringLiteral("DELETE FROM BloqueioNumeracao"),
              QStringLiteral("DELETE FROM Alp"), QStringLiteral("UPDATE Localidade SET FusoHorario = -120 WHERE Id = 3"),
              QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SistemaAlpTef', ''), ('SistemaTEF', '')")});
        ASSERT_TRUE(pasta.isValid());
        ini = pasta.filePath(QStringLiteral("tef.ini"));
        registro = pasta.filePath(QStringLiteral("argumentos.txt"));
        // The simulator reads its connection from a settings file, the password in the form
        // earlier installations wrote.
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[ConfigPadrao]\nSQLServidorPadrao=%1\nSQLPortaPadrao=%2\nSQLBancoPadrao=%3\n"
                               "SQLUsuarioPadrao=%4\nSQLSenhaPadrao=%5\n")
                    .arg(p.host)
                    .arg(p.port)
                    .arg(p.database, p.user, QString::fromLatin1(p.password.toLatin1().toHex().toUpper()))
                    .toUtf8());
    }

    // The fixed arguments every parameter gives the simulator, then the case's options.
    QStringList fixos(const QString& opcoes = QString()) const
    {
        return QStringList{QStringLiteral("--config=") + ini, QStringLiteral("--registro=") + registro}
               + opcoes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    // Names the program in the three parameters, padded with blanks as a user may type it.
    void programa(const QString& opcoes, const QString& caminho = simulador())
    {
        KyExecSQL(dm.Connection, QStringLiteral(R"(
            UPDATE Parametro
               SET Valor = :Valor
             WHERE Nome IN ('SistemaConfPassagem', 'SistemaAlpTef', 'SistemaTEF'))"),
                  {{"Valor", QStringLiteral("  ") + caminho + QStringLiteral("   ") + fixos(opcoes).join(QStringLiteral("  "))
                                 + QStringLiteral(" ")}});
    }

    // The argument list of each run of the simulator so far.
    QList<QStringList> chamadas() const
    {
        QList<QStringList> lista;
        QFile f(registro);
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

    // A voucher of the type issued at Londrina unless told; its number as SQL.
    int alp(const char* tipo, const char* num = "NULL", int confirmada = 0, int agencia = 3)
    {
        exec({QStringLiteral("INSERT INTO Alp (Tipo, Numero, Confirmada, Seccionamento_Id_AgenciaEmitente) VALUES"
                             " ('%1', %2, %3, %4)")
                  .arg(QString::fromUtf8(tipo), QString::fromUtf8(num))
                  .arg(confirmada)
                  .arg(agencia)});
        return numero(QStringLiteral("SELECT MAX(Id) FROM Alp"));
    }

    QTemporaryDir pasta;
    QString ini;
    QString registro;
};

} // namespace pagamentoTeste
