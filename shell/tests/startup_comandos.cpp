/*
 * Checks how Windows commands are queued for the agent in table KyWinCmd. Each test calls a method
 * of dm, such as KyWinCmd or CadastrarUsuarioTS, and reads the queue back through fila(). A row
 * holds the command as hexadecimal text and a control value computed from the command and a number
 * kept in the local configuration. SetUp writes that number first, since without it a command is
 * refused.
 */
#include "startup_dm_support.h"

#include "Exception.h"
#include "KyMD5.h"
#include "KyZQuery.h"
#include "uConfigLocal.h"

#include <QTemporaryDir>

namespace {

class ComandosTest : public DMTest {
protected:
    void SetUp() override
    {
        DMTest::SetUp();
        // The file name is set before the number is written, so the value lands in a file of the
        // test's own temporary directory.
        SetConfigLocalFileName(dir.filePath(QStringLiteral("retaguarda.ini")));
        GetConfigLocal().WriteString(QStringLiteral("ControleFilaComandos"), QStringLiteral("20261215"));
    }

    // The queued rows as the agent reads them: the command decoded from its hexadecimal text.
    QList<QPair<QString, QString>> fila()
    {
        std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
        q->setSQL(QStringLiteral("SELECT Comando, Controle FROM KyWinCmd ORDER BY Id"));
        q->Open();
        QList<QPair<QString, QString>> rows;
        for (q->First(); !q->Eof(); q->Next())
            rows.append({q->FieldAt(0).AsString(), q->FieldAt(1).AsString()});
        return rows;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ComandosTest, CommandsAreQueuedAsHexWithTheControlTheAgentRecomputes)
{
    dm.KyWinCmd(QStringLiteral("AB"));
    dm.KyWinCmd(QStringLiteral("AB"));
    const auto rows = fila();
    ASSERT_EQ(rows.size(), 2);
    // Two hexadecimal digits stand for each character: A is 41 and B is 42. Equal commands give
    // equal rows, and the second is queued again rather than merged.
    EXPECT_EQ(rows[0].first, QStringLiteral("4142"));
    EXPECT_EQ(rows[0], rows[1]);
    // The agent's check: MD5 of the decoded text followed by the shared number.
    EXPECT_EQ(rows[0].second, MD5DigestToHex(MD5String(QStringLiteral("AB20261215"))));
    EXPECT_EQ(rows[0].second.size(), 32);

    // Without the number on this workstation nothing is queued.
    GetConfigLocal().WriteString(QStringLiteral("ControleFilaComandos"), QString());
    EXPECT_FALSE(erroDe([&] { dm.KyWinCmd(QStringLiteral("AB")); }).isEmpty());
    EXPECT_EQ(fila().size(), 2);
}

TEST_F(ComandosTest, TheAccountScriptCreatesOrUpdatesAndMovesTheUserToTheRemoteDesktopGroup)
{
    dm.CadastrarUsuarioTS(QStringLiteral("maria.silva"), QStringLiteral("Nova#Senha9"),
                          QStringLiteral("Maria da Silva"));
    const auto rows = fila();
    ASSERT_EQ(rows.size(), 1);
    const QString texto = QString::fromLatin1(HexToStr(rows[0].first));
    // The same account command appears twice in the script: first to change an existing account,
    // then with /ADD after the label :Novo. IF ERRORLEVEL 2 is true for 2 or more, so a successful
    // change jumps to :Fim and skips the creation.
    const QString conta = QStringLiteral(
        "NET USER \"maria.silva\" \"Nova#Senha9\" /PASSWORDCHG:NO /EXPIRES:NEVER /FULLNAME:\"Maria da Silva\" "
        "/COMMENT:\"Tramela ZoriDiruvi v2.0\"");
    EXPECT_EQ(
        texto,
        conta + QStringLiteral("\r\nIF ERRORLEVEL 2 GOTO :Novo\r\nGOTO :Fim\r\n:Novo\r\n") + conta
            + QStringLiteral(
                " /ADD\r\nNET LOCALGROUP \"Usu\u00e1rios\" \"maria.silva\" /DELETE\r\n"
                "NET LOCALGROUP \"Usu\u00e1rios da \u00e1rea de trabalho remota\" \"maria.silva\" /ADD\r\n:Fim\r\n"));
    // The text went through the 8-bit code page: "á" is one byte.
    EXPECT_TRUE(HexToStr(rows[0].first).contains("Usu\xe1rios"));
    EXPECT_EQ(rows[0].second, dm.CalcMD5(QString::fromLatin1(HexToStr(rows[0].first))));

    dm.ExcluirUsuarioTS(QStringLiteral("maria.silva"));
    // last() needs a filled list, hence the assertion first. The deletion is queued after the
    // account script, so it is the newest row.
    ASSERT_FALSE(fila().isEmpty());
    EXPECT_EQ(QString::fromLatin1(HexToStr(fila().last().first)), QStringLiteral("NET USER \"maria.silva\" /DELETE"));
}

TEST_F(ComandosTest, ValuesTheCommandInterpreterWouldActOnQueueNothing)
{
    // mensagem is the start of the expected error and tells which field was refused; the other
    // fields of a case are acceptable.
    const struct {
        const char* login;
        const char* senha;
        const char* nome;
        const char* mensagem;
    } casos[] = {
        {"maria\" & del", "x", "Maria", "Login inválido"},
        {"maria silva", "x", "Maria", "Login inválido"},
        {"", "x", "Maria", "Login inválido"},
        {"maria", "a%PATH%", "Maria", "A senha contém"},
        {"maria", "a|b", "Maria", "A senha contém"},
        {"maria", "linha\r\nNET USER x", "Maria", "A senha contém"},
        {"maria", "boa", "Maria \"Chefe\"", "O nome contém"},
        {"maria", "boa", "Maria & Cia", "O nome contém"},
        {"maria", "boa", "Maria<b>", "O nome contém"},
    };
    for (const auto& c : casos) {
        const QString erro = erroDe([&] {
            dm.CadastrarUsuarioTS(QString::fromUtf8(c.login), QString::fromUtf8(c.senha), QString::fromUtf8(c.nome));
        });
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.mensagem)))
            << c.login << " / " << c.nome << ": " << erro.toStdString();
        // The refusal never repeats the password.
        EXPECT_FALSE(erro.contains(QString::fromUtf8(c.senha)) && QByteArray(c.senha).size() > 1) << erro.toStdString();
    }
    EXPECT_FALSE(erroDe([&] { dm.ExcluirUsuarioTS(QStringLiteral("a\"b")); }).isEmpty());
    // Checked once after the loop: a row left by one of the refused calls would show here.
    EXPECT_TRUE(fila().isEmpty());
}
