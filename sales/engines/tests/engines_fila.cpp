// Queuing a ticket layout at the print queue of the user's workstation: a database "Impressao"
// on the client's address, reached with an insert-only account at an address the settings allow.

#include "engines_support.h"

#include "DataProtection.h"
#include "uConfigLocal.h"

#include <QTemporaryDir>

namespace {

class FilaImpressaoTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is written to a
        // key or settings file in a folder that could not be created.
        ASSERT_TRUE(pasta.isValid());
        // The queue lives in a database of its own, so it is created if absent and emptied here
        // for every test. Replacing the users also resets their grants: fila may only insert into
        // the one table, filaampla may read as well and serves the refusal test.
        exec({
            QStringLiteral("CREATE DATABASE IF NOT EXISTS Impressao"),
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS Impressao.FilaImpressao (Id INT AUTO_INCREMENT PRIMARY KEY,"
                " Impressora VARCHAR(255), QtdLinhas INT, QtdColunas INT, QtdLPP VARCHAR(5), Layout MEDIUMTEXT,"
                " DataOperacao DATE, HoraOperacao TIME, Impresso INT)"),
            QStringLiteral("DELETE FROM Impressao.FilaImpressao"),
            QStringLiteral("CREATE OR REPLACE USER 'fila'@'127.0.0.1' IDENTIFIED BY 'fila-senha-1'"),
            QStringLiteral("GRANT INSERT ON Impressao.FilaImpressao TO 'fila'@'127.0.0.1'"),
            QStringLiteral("CREATE OR REPLACE USER 'filaampla'@'127.0.0.1' IDENTIFIED BY 'fila-senha-2'"),
            QStringLiteral("GRANT INSERT, SELECT ON Impressao.* TO 'filaampla'@'127.0.0.1'"),
        });
        // The key file and the settings file are redirected before conta() runs, because conta()
        // protects the password and writes it to those settings. In another order the test would
        // touch the files configured for the process.
        setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        conta("fila", "fila-senha-1");
        GetConfigLocal().WriteInteger(QStringLiteral("FilaImpressaoPorta"), KyTestDb::instance().port());
        GetConfigLocal().WriteString(QStringLiteral("FilaImpressaoEnderecos"), QStringLiteral("10.0.0.0/8; 127.0.0.1"));
        // The client address is taken from the process environment. Variables inherited from the
        // shell that runs the tests are cleared so that SSH_CLIENT, set below as address, client
        // port and server port, decides the outcome.
        qunsetenv("SSH_CONNECTION");
        qunsetenv("DISPLAY");
        qputenv("SSH_CLIENT", "127.0.0.1 50022 22");
    }
    void TearDown() override
    {
        // Environment and settings file name are global to the process and would otherwise carry
        // over into the tests that follow.
        qunsetenv("SSH_CLIENT");
        SetConfigLocalFileName(QString());
    }

    static void conta(const char* usuario, const char* senha)
    {
        GetConfigLocal().WriteString(QStringLiteral("FilaImpressaoUsuario"), QString::fromLatin1(usuario));
        GetConfigLocal().WriteString(QStringLiteral("FilaImpressaoSenha"), ProtectText(QString::fromLatin1(senha)));
    }
    // Returns the error text, or an empty text when the layout was queued, so that success and
    // refusal are compared in the same way.
    QString gravar()
    {
        return erroDe([] {
            DM->GravarBancoDadosCliente(QStringLiteral("A_1_1___10_0_0_0@"), QStringLiteral("Bilheteria"),
                                        QStringLiteral("Oito"), 12, 80);
        });
    }
    // The queue belongs to the workstation's own server, not to the program's account: it is read
    // as that server's administrator.
    static QString fila(const QString& sql)
    {
        // A new administrator connection is opened for each query, because the insert-only account
        // cannot read back what it wrote.
        TKyZMisc misc;
        const auto root = KyTestDb::instance().connect();
        misc.setConnection(root.get());
        return misc.AsString(sql);
    }
    int linhas() { return fila(QStringLiteral("SELECT COUNT(*) FROM Impressao.FilaImpressao")).toInt(); }

    QTemporaryDir pasta;
};

TEST_F(FilaImpressaoTest, TheClientsAddressOfTheRemoteSession)
{
    EXPECT_EQ(TDM::BuscarIpCliente(), QStringLiteral("127.0.0.1"));
    // An IPv4 address written in its IPv6-mapped form is reduced to the plain IPv4 part. A true
    // IPv6 address such as fe80::1 gives an empty text, the same answer as no remote session.
    qputenv("SSH_CLIENT", "::ffff:10.1.2.3 50022 22");
    EXPECT_EQ(TDM::BuscarIpCliente(), QStringLiteral("10.1.2.3"));
    qputenv("SSH_CLIENT", "fe80::1 50022 22");
    EXPECT_EQ(TDM::BuscarIpCliente(), QString()) << "not an IPv4 address";
    qunsetenv("SSH_CLIENT");
    EXPECT_EQ(TDM::BuscarIpCliente(), QString()) << "at the console";
}

TEST_F(FilaImpressaoTest, TheLayoutIsQueuedWithTheFormsSize)
{
    EXPECT_EQ(gravar(), QString());
    // Rows and columns arrive as 12 and 80, in the order of the call. CONCAT_WS skips NULL values,
    // so a column left unfilled would shorten the text and fail the comparison.
    EXPECT_EQ(
        fila(QStringLiteral(
            "SELECT CONCAT_WS('|', Impressora, QtdLinhas, QtdColunas, QtdLPP, Layout, DataOperacao = CURRENT_DATE,"
            " HoraOperacao IS NOT NULL, Impresso) FROM Impressao.FilaImpressao")),
        QStringLiteral("Bilheteria|12|80|Oito|A_1_1___10_0_0_0@|1|1|0"));
}

TEST_F(FilaImpressaoTest, OnlyAnInsertOnlyAccountAtAnAllowedAddressIsUsed)
{
    // The login itself is valid and includes the insert right; it is refused for being able to
    // read too. The row count proves that the refusal comes before the insert.
    conta("filaampla", "fila-senha-2");
    EXPECT_EQ(gravar(),
              QStringLiteral("A conta da fila de impressão deve ter apenas permissão de inclusão em FilaImpressao."));
    EXPECT_EQ(linhas(), 0);

    conta("fila", "fila-senha-1");
    qputenv("SSH_CLIENT", "192.168.1.5 50022 22");
    EXPECT_EQ(gravar(), QStringLiteral("O endereço 192.168.1.5 não está autorizado para a fila de impressão."));
    qunsetenv("SSH_CLIENT");
    EXPECT_EQ(gravar(), QStringLiteral("O endereço (nenhum) não está autorizado para a fila de impressão."));
    EXPECT_EQ(linhas(), 0);

    // The address is allowed again here, so the wrong password is the sole cause of the failure.
    // Its text is not compared, just that an error reaches the caller.
    conta("fila", "errada");
    qputenv("SSH_CLIENT", "127.0.0.1 50022 22");
    EXPECT_FALSE(gravar().isEmpty()) << "a refused login is raised";
}

} // namespace
