// The main window's login with the accounts' own rules: an account without a stored password is
// refused by the automatic logon and by the login window alike, and a password change queues the
// user's terminal-server account only on a workstation holding the queue's control number.

#include "admin_support.h"

#include "KyConnect.h"
#include "KyLogLogger.h"
#include "KyStdCtrls.h"
#include "Principal.h"
#include "uAlterarSenhaDlg.h"
#include "uLoginPrincipal.h"
#include "uNewSplashScreen.h"

#include <QFile>
#include <QLineEdit>

namespace {

// Runs whole logins from the automatic logon file. The key file and the local settings sit in a
// temporary folder, while the registered callback and the user control are global and have to be
// undone after each test.
class LoginContasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recomecar();
        setDataProtectionKeyFile(dir.filePath(QStringLiteral("chave")));
        SetConfigLocalFileName(dir.filePath(QStringLiteral("retaguarda.ini")));
        GravarLoginInicial(QStringLiteral("Inicial1"), QString());
        sql({

            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'Curitiba', 1, 0)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (1, '0001', "
                           "'Matriz', 'Administração', 1)"),
            QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES (1, 'Normal')")});
        for (const auto& [nome, v] : {std::pair{"PrazoLimiteEmDiasParaAcessoTerceiroVencido", "0"},
                                      std::pair{"ListaTS", ""}, std::pair{"HabilitarModuloEncomendasExpress", "N"},
                                      std::pair{"HabilitarProgramaFidelidade", "N"}, std::pair{"QBXServicesWS", ""}})
            parametro(QString::fromLatin1(nome), QString::fromLatin1(v));
        // Points the public address lookup at the local machine, so a login under test asks no
        // outside service.
        TKyLogger::SetPublicAddressServices({QStringLiteral("http://127.0.0.1:9/")});
        // Logged in here by the automatic logon, without the expiry checks.
        usuario(7, QStringLiteral("MARIA"), QStringLiteral("Maria123"), 0, QStringLiteral("NaoExpirarSenha=1"));
        // DM is tested when the callback runs, not when it is registered, because no data module
        // need exist at either moment.
        RegistrarCadastroUsuarioTS([](const QString& Login, const QString& Senha, const QString& Nome) {
            if (DM)
                DM->CadastrarUsuarioTS(Login, Senha, Nome);
        });
    }
    void TearDown() override
    {
        // A file left behind would feed its account to the next login, so it goes even when the
        // test failed.
        QFile::remove(ArquivoAutoLogon());
        RegistrarCadastroUsuarioTS({});
        SetUserControl(nullptr);
        SetConfigLocalFileName(QString());
    }

    // Truncating lets a later pass replace the former account. The file is closed when the local
    // object goes out of scope, so the login that follows reads complete contents.
    static void autoLogon(const char* usuario, const char* senha)
    {
        QFile arquivo(ArquivoAutoLogon());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(QByteArray("[USER]\nUsuario=") + usuario + "\nPassword=" + senha + "\n");
    }

    QTemporaryDir dir;
};

} // namespace

// The account exists but has no stored password. An empty password in the file and a made-up one
// in the window must both fail, and closing the window then ends the login with nobody logged in.
TEST_F(LoginContasTest, AnAccountWithoutAStoredPasswordIsRefusedByTheAutomaticLogonAndTheLogin)
{
    usuario(8, QStringLiteral("SEMSENHA"), QString(), 0, QStringLiteral("NaoExpirarSenha=1"));
    autoLogon("SEMSENHA", "");
    Mensagens msgs;
    // Set by the handler, because its checks would prove nothing if the window never opened.
    bool janela = false;
    // Prepared before Executar, which does not return while the window is open.
    whenModal([&](QWidget* w) {
        auto* s = qobject_cast<TfrmNewSplashScreen*>(w);
        ASSERT_NE(s, nullptr);
        janela = true;
        EXPECT_TRUE(esperar([s] { return s->cxGrpLogin->isVisible(); }));
        s->edtUsuario->setText(QStringLiteral("SEMSENHA"));
        s->edtSenha->setText(QStringLiteral("qualquer1"));
        KyGuarded([s] { s->EfetuarLogin(); });
        processar();
        EXPECT_TRUE(s->isVisible());
        s->ImgFecharClick();
        closeIfOpen(*s);
    });
    TFPrincipal principal;
    TLoginPrincipal login(principal);
    EXPECT_FALSE(login.Executar());
    EXPECT_TRUE(janela) << "the failed automatic logon leads to the login window";
    EXPECT_TRUE(msgs.textos.contains(QStringLiteral("Falha de auto-logon!\r\nInforme um usuário e senha válidos.")))
        << msgs.textos.join(QLatin1Char('|')).toStdString();
    // The window gives the same answer as for an unknown user, and gives it once; the failed
    // automatic logon is reported among the plain messages instead.
    EXPECT_EQ(msgs.erros, QStringList{QStringLiteral("Usuário não cadastrado ou senha inválida.")});
    EXPECT_EQ(login.Controle()->CurrentUser.UserID, 0);
}

// Logs in and changes the password twice, once with the control number in the local settings and
// once with it empty. The change itself must succeed both times; only the queued command differs,
// 1 against 0.
TEST_F(LoginContasTest, APasswordChangeQueuesTheTerminalServerAccountOnlyWithTheControlNumber)
{
    struct Caso {
        const char* numero;
        int comandos;
    };
    for (const Caso& c : {Caso{"20261215", 1}, Caso{"", 0}}) {
        SCOPED_TRACE(c.numero);
        // The first pass leaves a queued command and a new password behind. Both are put back, so
        // the second pass can log in with Maria123 again and count from zero.
        sql({QStringLiteral("DELETE FROM KyWinCmd"), QStringLiteral("DELETE FROM AlteracaoSenha"),
             QStringLiteral("UPDATE Usuarios SET SenhaHash = '%1' WHERE IdUser = 7")
                 .arg(GerarHashSenha(QStringLiteral("Maria123")))});
        // Written before the main window and the login are created for this pass.
        GetConfigLocal().WriteString(QStringLiteral("ControleFilaComandos"), QString::fromLatin1(c.numero));
        autoLogon("MARIA", "Maria123");
        Mensagens msgs;
        TFPrincipal principal;
        TLoginPrincipal login(principal);
        ASSERT_TRUE(login.Executar()) << msgs.textos.join(QLatin1Char('|')).toStdString()
                                      << msgs.erros.join(QLatin1Char('|')).toStdString();

        // "Alterar minha senha", as the user fills it in.
        responderAlterarSenha(QStringLiteral("Maria123"), QStringLiteral("Maria456"));
        login.Controle()->ShowChangePasswordWindow();
        EXPECT_TRUE(msgs.erros.isEmpty()) << msgs.erros.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(login.Controle()->ConfereSenha(QStringLiteral("MARIA"), QStringLiteral("Maria456")))
            << "the password changed";
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KyWinCmd")), QString::number(c.comandos));
        if (c.comandos > 0) {
            // The command is stored as hexadecimal text and has to be decoded first. Only its
            // beginning is compared: the account and the new password, with further options after
            // the blank.
            const QString comando =
                QString::fromLatin1(HexToStr(valor(QStringLiteral("SELECT Comando FROM KyWinCmd"))));
            EXPECT_TRUE(comando.startsWith(QStringLiteral("NET USER \"MARIA\" \"Maria456\" ")))
                << comando.toStdString();
        }
    }
}
