// The main window's login: the steps after a successful check (expiry warnings and the forced
// change, the inactivity lock, the active flag, the employee's leave, the terminal), and the whole
// login through the splash window into the main window.

#include "admin_support.h"

#include "KyConnect.h"
#include "KyLogLogger.h"
#include "KyStdCtrls.h"
#include "KySysUtils.h"
#include "Principal.h"
#include "uAlterarSenhaDlg.h"
#include "uLoginPrincipal.h"
#include "uNewSplashScreen.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Prepares user 7 in section 1 for two kinds of test: those that call a single login step
// directly, and those that run the whole login through the splash window.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recomecar();
        // The key file and the local settings go to the temporary folder, so the workstation's own
        // are neither read nor changed.
        setDataProtectionKeyFile(dir.filePath(QStringLiteral("chave")));
        SetConfigLocalFileName(dir.filePath(QStringLiteral("retaguarda.ini")));
        sql({

            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'Curitiba', 1, 0)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (1, '0001', "
                           "'Matriz', 'Administração', 1)")});
        // The limits the tests count against: 30 days without access before the lock, 90 days of
        // password life, and 30 more for an outsourced agency. The expiry and inactivity cases are
        // worked out from these numbers.
        for (const auto& [nome, v] :
             {std::pair{"TempoBloquearAcesso", "30"}, std::pair{"TempoBloquearAcessoExtra", "0"},
              std::pair{"TempoVencSenha", "90"}, std::pair{"TempoVencSenhaTerceiros", "30"},
              std::pair{"PrazoLimiteEmDiasParaAcessoTerceiroVencido", "0"}, std::pair{"ListaTS", ""},
              std::pair{"HabilitarModuloEncomendasExpress", "N"}, std::pair{"HabilitarProgramaFidelidade", "N"},
              std::pair{"QBXServicesWS", ""}})
            parametro(QString::fromLatin1(nome), QString::fromLatin1(v));
        TKyLogger::SetPublicAddressServices({QStringLiteral("http://127.0.0.1:9/")});
        usuario(7, QStringLiteral("MARIA"), QStringLiteral("Maria123"));
        // A full login would fill these values in. The tests that call one step directly need them
        // already in the session.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
    }
    void TearDown() override
    {
        // The login registration and the user control outlive the fixture, so they are cleared for
        // the next test.
        RegistrarLogin({});
        SetUserControl(nullptr);
        SetConfigLocalFileName(QString());
    }

    // A change of the user's own password so many days ago.
    static void trocaHa(int dias, int alterador = 7)
    {
        // The server computes the date, so the age in days does not depend on the test machine's
        // clock. An author other than 7 makes the row a reset by someone else, which forces a
        // change whatever its age.
        sql({QStringLiteral("INSERT INTO AlteracaoSenha (Usuario_Id, Usuario_Id_Alterador, DataAlteracao, "
                            "HoraAlteracao, SenhaHash)"
                            " VALUES (7, %1, DATE_SUB(CURRENT_DATE, INTERVAL %2 DAY), '08:00', '%3')")
                 .arg(alterador)
                 .arg(dias)
                 .arg(GerarHashSenha(QStringLiteral("Maria123")))});
    }

    QTemporaryDir dir;
};

} // namespace

// ---- Password expiry ----

TEST_F(LoginTest, ExpiryWarnsFromFiveDaysAheadAndTheLoginGoesOnWhateverTheAnswer)
{
    struct Caso {
        int diasAtras;
        const char* tipoSecao;
        const char* pergunta; // none: no question
    };
    // With 90 days of life, a change 87 days ago leaves 3, 89 leaves 1 ("amanhã") and 90 leaves 0
    // ("hoje"); 84 leaves 6, one too many for a warning. An outsourced agency has 90 + 30 = 120
    // days, so 118 leaves 2.
    for (const Caso& c : {Caso{87, "Administração", "Sua senha vence em 3 dias.\rDeseja alterá-la agora?"},
                          Caso{89, "Administração", "Sua senha vence amanhã.\rDeseja alterá-la agora?"},
                          Caso{90, "Administração", "Sua senha vence hoje.\rDeseja alterá-la agora?"},
                          Caso{84, "Administração", nullptr},
                          Caso{118, "agência terceirizada", "Sua senha vence em 2 dias.\rDeseja alterá-la agora?"}}) {
        // Removes the former case's change, so the one inserted next is the only one the check can
        // find.
        sql({QStringLiteral("DELETE FROM AlteracaoSenha"),
             QStringLiteral("UPDATE Seccionamento SET Tipo = '%1' WHERE Id = 1").arg(QString::fromUtf8(c.tipoSecao))});
        trocaHa(c.diasAtras);
        TFPrincipal janela;
        TLoginPrincipal login(janela);
        // Answers No to the question; the check must still return normally so that the login can
        // go on.
        Mensagens msgs(mrNo);
        EXPECT_NO_THROW(login.VerificarVencimentoSenha(7));
        // A case without a question expects an empty list, so an unexpected message fails as well
        // as a missing one.
        EXPECT_EQ(msgs.textos, c.pergunta ? QStringList{QString::fromUtf8(c.pergunta)} : QStringList()) << c.diasAtras;
    }
}

// Three stages on one login object: no change on record, a reset by user 1, and then the user's
// own fresh change. Each stage builds on the rows left by the one before.
TEST_F(LoginTest, ExpiredPasswordOrOneSetByAnotherUserMustBeChanged)
{
    TFPrincipal janela;
    TLoginPrincipal login(janela);
    // Never changed: the dialog comes; cancelling it ends the login silently.
    int dialogos = 0;
    whenModal([&](QWidget* w) {
        ++dialogos;
        auto* d = qobject_cast<TFAlterarSenhaDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->setModalResult(mrCancel);
        processar();
        closeIfOpen(*d);
    });
    // The cancelled dialog ends the step with the abort exception, which stops the login without
    // an error message of its own.
    EXPECT_THROW(login.VerificarVencimentoSenha(7), EAbort);
    EXPECT_EQ(dialogos, 1);

    // Reset by an administrator: changed here, and the login goes on.
    trocaHa(1, 1);
    // The reset is only a day old, so its age cannot be the reason for the dialog; its author is.
    // The answer is prepared first because the dialog blocks the call below.
    responderAlterarSenha(QStringLiteral("Maria123"), QStringLiteral("Maria456"));
    EXPECT_NO_THROW(login.VerificarVencimentoSenha(7));
    // The newest row now names user 7 as the author, which is what stops the next check from
    // asking again.
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario_Id_Alterador FROM AlteracaoSenha ORDER BY Id DESC LIMIT 1")),
              QStringLiteral("7"));
    Mensagens msgs;
    login.VerificarVencimentoSenha(7);
    EXPECT_TRUE(msgs.textos.isEmpty()) << "a fresh own change asks nothing";
}

// ---- Inactivity, active flag, leave ----

TEST_F(LoginTest, InactivityLockCountsServerDaysAndSparesLeavesAndNewUsers)
{
    // The user is linked to person 50, while leaves hang on employee record 60 of that person.
    // Both links are needed for a leave to be found from the user.
    sql({QStringLiteral("INSERT INTO Pessoa (Id, Nome) VALUES (50, 'Maria da Silva')"),
         QStringLiteral("INSERT INTO PessoaFuncionario (Id, Pessoa_Id, Codigo, Ativo) VALUES (60, 50, '123', 1)"),
         QStringLiteral("UPDATE Usuarios SET Pessoa_Id_Funcionario = 50 WHERE IdUser = 7")});
    struct Caso {
        // Placed in the statement as it stands, without quotes, so a case can give a date
        // calculation or NULL.
        const char* ultimoAcesso; // SQL expression
        bool afastamentoMesPassado;
        bool ativo;
    };
    // The limit is 30 days: 30 without access still passes and 31 locks. The same 31 days with a
    // leave in between do not lock, and neither does an empty date, which stands for a user who
    // has never logged in.
    for (const Caso& c : {Caso{"DATE_SUB(CURRENT_DATE, INTERVAL 30 DAY)", false, true},
                          Caso{"DATE_SUB(CURRENT_DATE, INTERVAL 31 DAY)", false, false},
                          Caso{"DATE_SUB(CURRENT_DATE, INTERVAL 31 DAY)", true, true}, Caso{"NULL", false, true}}) {
        // An earlier case may have locked the user or added a leave, so each one starts active and
        // without leaves.
        sql({QStringLiteral("UPDATE Usuarios SET Ativo = 1, DataUltimoAcessoZoridiruvi = %1 WHERE IdUser = 7")
                 .arg(QLatin1String(c.ultimoAcesso)),
             QStringLiteral("DELETE FROM PessoaFuncionarioAfastamento")});
        // A leave of a single day one month ago, which is 28 to 31 days back, falls on or after
        // the last access 31 days ago.
        if (c.afastamentoMesPassado)
            sql({QStringLiteral(
                "INSERT INTO PessoaFuncionarioAfastamento (PessoaFuncionario_Id, Motivo, DataInicial, DataFinal, Ativo)"
                " VALUES (60, 'Licença', DATE_SUB(CURRENT_DATE, INTERVAL 1 MONTH), DATE_SUB(CURRENT_DATE, INTERVAL 1 "
                "MONTH), 1)")});
        TFPrincipal janela;
        TLoginPrincipal login(janela);
        // This step raises nothing when it locks: it only clears the active flag. The refusal
        // comes from VerificarUsuarioAtivo, called further down for the locked case.
        login.VerificarBloqueioInatividade(7);
        EXPECT_EQ(valor(QStringLiteral("SELECT Ativo FROM Usuarios WHERE IdUser = 7")),
                  c.ativo ? QStringLiteral("1") : QStringLiteral("0"))
            << c.ultimoAcesso << c.afastamentoMesPassado;
        // A user who passes gets today as the last access; a locked one keeps the old date.
        EXPECT_EQ(
            valor(QStringLiteral("SELECT DataUltimoAcessoZoridiruvi = CURRENT_DATE FROM Usuarios WHERE IdUser = 7")),
            c.ativo ? QStringLiteral("1") : QStringLiteral("0"));
        if (!c.ativo) {
            try {
                login.VerificarUsuarioAtivo(7, QStringLiteral("Maria da Silva"));
                // Reached only when the call above raised nothing.
                ADD_FAILURE() << "an inactive user is refused";
            } catch (const Exception& e) {
                EXPECT_EQ(
                    e.message(),
                    QStringLiteral("Usuário não está ativo no sistema.\rEntre em contato com o suporte técnico."));
            }
            // Only one of the four cases ends locked, so the log holds a single row and needs no
            // filter.
            EXPECT_EQ(
                valor(QStringLiteral("SELECT CONCAT_WS('|', Sistema, Operacao, Texto, Atualizado) FROM LogSistema")),
                QStringLiteral("QBX|UsuarioInativo|Maria da Silva|1"));
        }
    }
}

// Two active leaves are on record, one that ended yesterday and one that starts today. The reason
// in the message tells which of them was used.
TEST_F(LoginTest, EmployeeOnLeaveTodayOrInactiveIsRefused)
{
    sql({QStringLiteral("INSERT INTO Pessoa (Id, Nome) VALUES (50, 'Maria da Silva')"),
         QStringLiteral("INSERT INTO PessoaFuncionario (Id, Pessoa_Id, Codigo, Ativo) VALUES (60, 50, '123', 1)"),
         QStringLiteral("UPDATE Usuarios SET Pessoa_Id_Funcionario = 50 WHERE IdUser = 7"),
         QStringLiteral("INSERT INTO PessoaFuncionarioAfastamento (PessoaFuncionario_Id, Motivo, DataInicial, "
                        "DataFinal, Ativo) VALUES"
                        " (60, 'Férias vencidas', DATE_SUB(CURRENT_DATE, INTERVAL 10 DAY), DATE_SUB(CURRENT_DATE, "
                        "INTERVAL 1 DAY), 1),"
                        " (60, 'Férias', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 9 DAY), 1)")});
    TFPrincipal janela;
    TLoginPrincipal login(janela);
    // Turns a refusal into its message and a pass into an empty text, so both outcomes can be
    // compared alike.
    auto recusa = [&]() -> QString {
        try {
            login.VerificarFuncionarioAfastado(QStringLiteral("MARIA"));
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    };
    // The first day of a leave already counts, and the one that ended yesterday is passed over.
    EXPECT_EQ(recusa(), QStringLiteral("Usuário sem acesso ao sistema por motivo de: Férias"));
    // The reason is matched whole, so 'Férias vencidas' stays active and shows that an ended leave
    // alone does not refuse.
    sql({QStringLiteral("UPDATE PessoaFuncionarioAfastamento SET Ativo = 0 WHERE Motivo = 'Férias'")});
    EXPECT_EQ(recusa(), QString()) << "only a leave in force covering today refuses";
    // Inactive without any leave row in force: refused all the same.
    sql({QStringLiteral("DELETE FROM PessoaFuncionarioAfastamento"),
         QStringLiteral("UPDATE PessoaFuncionario SET Ativo = 0")});
    // This is the employee record's own flag, not the user's, and it has a reason text of its own.
    EXPECT_EQ(recusa(), QStringLiteral("Usuário sem acesso ao sistema por motivo de: Cadastro inativo."));
}

// The first call inserts a terminal for the section; the second has to find that row again instead
// of adding another.
TEST_F(LoginTest, FirstLoginFromAWorkstationRegistersItsTerminalOnce)
{
    TFPrincipal janela;
    TLoginPrincipal login(janela);
    login.RegistrarTerminal();
    const QString id = valor(QStringLiteral("SELECT Id FROM SeccionamentoPDV WHERE Seccionamento_Id = 1"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("SeccionamentoPDV_Id")), id);
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("Terminal")), ComputerName());
    // Forgets the id as a new session would, so the second call has to get it from the table.
    GetSession().DeleteValue(QStringLiteral("SeccionamentoPDV_Id"));
    login.RegistrarTerminal();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoPDV")), QStringLiteral("1"));
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("SeccionamentoPDV_Id")), id);
}

// ---- The whole login through the splash window ----

namespace {

// Waits (inside the window's modal loop) for the login box after the introduction.
TfrmNewSplashScreen* splash(QWidget* w)
{
    // The cast gives null for any other window; the wait is then skipped and the callers assert on
    // the result.
    auto* s = qobject_cast<TfrmNewSplashScreen*>(w);
    if (s) {
        EXPECT_TRUE(esperar([s] { return s->cxGrpLogin->isVisible(); }));
    }
    return s;
}

} // namespace

// Follows one login from the registration of the user control to the main window. The handler
// works inside the splash window's modal loop while Criar waits; the session, the terminal and the
// menu rights are checked once it returns.
TEST_F(LoginTest, SplashChecksItsFieldsLogsInAndTheMainWindowGetsTheRights)
{
    GravarLoginInicial(QStringLiteral("Inicial1"), QStringLiteral("admin@operador.com.br"));
    // The profile is itself a row of Usuarios, with type 'P'. MARIA has no permissions of her own
    // here: she gets those of profile 2, which is what the menu checks at the end rely on.
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (2, 'Bilheteria', '', 'P')"),
         QStringLiteral("UPDATE Usuarios SET Perfil = 2 WHERE IdUser = 7"),
         QStringLiteral(
             "INSERT INTO Permissoes (IdUser, Modulo, ObjName) VALUES (2, 'VRNQ', 'mnuFerramentas'), (2, 'VRNQ', "
             "'mniSistema'),"
             " (2, 'VRNQ', 'mnuUsuariosdoSistema'), (2, 'VRNQ', 'mniTrocaSenha'), (2, 'VRNQ', 'actCancelarALP')"),
         QStringLiteral(
             "INSERT INTO SeccionamentoContrato (Seccionamento_Id, Numero, DataInicial, DataFinal, Situacao) VALUES"
             " (1, 'C-1', DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR), DATE_ADD(CURRENT_DATE, INTERVAL 1 YEAR), 'Ativo')"),
         QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES (1, 'Normal')")});
    // The company of the printed headers comes with the session.
    parametro(QStringLiteral("NomeEmpresaSistema"), QStringLiteral("VIAÇÃO TESTE LTDA."));
    // An own change 10 days ago leaves 80 of the 90 days. Without any change on record, the forced
    // dialog would come up in the middle of the login.
    trocaHa(10);
    RegistrarControleUsuarios();
    Mensagens msgs;
    whenModal([&](QWidget* w) {
        TfrmNewSplashScreen* s = splash(w);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->size(), QSize(600, 361));
        EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(s->lbBtEntrar->text(), QStringLiteral("Entrar"));
        EXPECT_TRUE(s->lbVersao->text().startsWith(QStringLiteral("ZoriDiruvi  |  Versão: ")));
        // The maker's name beside its mark ends inside the picture instead of being cut at its edge.
        const QImage logo = s->ImgLogoTessar->pixmap().toImage();
        for (int y = 0; y < logo.height(); ++y)
            EXPECT_EQ(qAlpha(logo.pixel(logo.width() - 1, y)), 0) << "row " << y;
        // Messages may have arrived before the window was ready, such as the one about the initial
        // administrator. Only those after this point belong to the field checks.
        const int iniciais = msgs.textos.size();
        s->EfetuarLogin();
        s->activateWindow();
        s->edtUsuario->setFocus();
        // Typed key by key, as the user would; the field turns the letters into capitals itself.
        QTest::keyClicks(s->edtUsuario, QStringLiteral("maria"));
        EXPECT_EQ(s->edtUsuario->text(), QStringLiteral("MARIA"));
        // Blanks alone count as no password and get the prompt, not the refusal for a wrong one.
        s->edtSenha->setText(QStringLiteral("   "));
        s->EfetuarLogin();
        EXPECT_EQ(msgs.textos.mid(iniciais), (QStringList{QStringLiteral("Informe o nome de usuário!"),
                                                          QStringLiteral("Informe a senha de usuário!")}));
        // The password is not trimmed before the check, so one extra blank at the end makes it
        // wrong.
        s->edtSenha->setText(QStringLiteral("Maria123 "));
        KyGuarded([s] { s->EfetuarLogin(); });
        processar();
        EXPECT_EQ(msgs.erros, QStringList{QStringLiteral("Usuário não cadastrado ou senha inválida.")})
            << "a trailing blank counts";
        EXPECT_TRUE(s->isVisible());
        // Enter in the password field logs in as the button does.
        s->edtSenha->setText(QStringLiteral("Maria123"));
        // The key has to go to the inner editor, which is the widget that takes the typing.
        s->edtSenha->Editor()->setFocus();
        QTest::keyClick(s->edtSenha->Editor(), Qt::Key_Return);
        EXPECT_TRUE(esperar([s] { return !s->isVisible(); }));
        closeIfOpen(*s);
    });
    // Criar returns only after the splash has closed, and gives null when the login did not
    // succeed, hence the messages in the assertion.
    QPointer<TFPrincipal> janela = TFPrincipal::Criar();
    ASSERT_NE(janela.data(), nullptr) << msgs.textos.join(QLatin1Char('|')).toStdString()
                                      << msgs.erros.join(QLatin1Char('|')).toStdString();
    // The initial administrator was prepared on the way (its message once), MARIA logged in.
    EXPECT_EQ(msgs.textos.count(QStringLiteral(
                  "ATENÇÃO Login inicial:\r\n\r\nUsuário : Admin\r\n\r\nDefina as permissões para este usuário.")),
              1);
    TKySession& s = GetSession();
    EXPECT_EQ(s.GetAsString(QStringLiteral("Usuario_Login")), QStringLiteral("MARIA"));
    // The name comes from the profile row linked to the user.
    EXPECT_EQ(s.GetAsString(QStringLiteral("Perfil_Nome")), QStringLiteral("Bilheteria"));
    EXPECT_EQ(s.GetAsString(QStringLiteral("Seccionamento_Nome")), QStringLiteral("Matriz"));
    EXPECT_EQ(s.GetAsString(QStringLiteral("Empresa_Nome")), QStringLiteral("VIAÇÃO TESTE LTDA."));
    // The login registers the workstation's terminal on its way, without a separate call.
    EXPECT_FALSE(s.GetAsString(QStringLiteral("SeccionamentoPDV_Id")).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT DataUltimoAcessoZoridiruvi = CURRENT_DATE FROM Usuarios WHERE IdUser = 7")),
              QStringLiteral("1"));
    // The profile was granted the first item and not the second, so one must be shown and enabled
    // and the other neither.
    QAction* troca = janela->ItemMenu(QStringLiteral("mniTrocaSenha"));
    QAction* permissoes = janela->ItemMenu(QStringLiteral("mniCadPermissoesUser"));
    ASSERT_TRUE(troca && permissoes);
    EXPECT_TRUE(troca->isVisible() && troca->isEnabled());
    EXPECT_FALSE(permissoes->isVisible() || permissoes->isEnabled());
    // Actions follow the same permissions as the menu: only the first of these two was granted.
    EXPECT_TRUE(AdminDM().ActionList.Permitido(QStringLiteral("actCancelarALP")));
    EXPECT_FALSE(AdminDM().ActionList.Permitido(QStringLiteral("actDevolverALP")));
    // The test owns the window that Criar returned and deletes it before the fixture is taken
    // down.
    delete janela.data();
}

// Starts the program twice and expects no main window either time: first with the splash closed by
// the user, then with the right password for an inactive account.
TEST_F(LoginTest, ClosingTheSplashOrARefusalAfterTheCheckEndsTheProgram)
{
    GravarLoginInicial(QStringLiteral("Inicial1"), QString());
    RegistrarControleUsuarios();
    Mensagens msgs;
    whenModal([&](QWidget* w) {
        // Casts directly instead of using the splash helper, which would wait for the login box;
        // here the window is closed before that.
        auto* s = qobject_cast<TfrmNewSplashScreen*>(w);
        ASSERT_NE(s, nullptr);
        // During the introduction already.
        s->ImgFecharClick();
        closeIfOpen(*s);
    });
    EXPECT_EQ(TFPrincipal::Criar(), nullptr);

    // An inactive user passes the check, is refused by the session start, and the program ends.
    sql({QStringLiteral("UPDATE Usuarios SET Ativo = 0, NaoExpirarSenha = 1 WHERE IdUser = 7")});
    // Drops the messages of the first start, so the list can be compared whole at the end. The
    // account is also set not to expire, because without any change on record it would otherwise
    // meet the password dialog.
    msgs.textos.clear();
    whenModal([&](QWidget* w) {
        TfrmNewSplashScreen* s = splash(w);
        ASSERT_NE(s, nullptr);
        s->edtUsuario->setText(QStringLiteral("MARIA"));
        s->edtSenha->setText(QStringLiteral("Maria123"));
        // The user and the password are right, so the window itself has nothing to refuse; the
        // refusal comes after it has closed.
        s->EfetuarLogin();
        EXPECT_TRUE(esperar([s] { return !s->isVisible(); })) << "the window still closes with OK";
        closeIfOpen(*s);
    });
    EXPECT_EQ(TFPrincipal::Criar(), nullptr);
    EXPECT_EQ(msgs.textos, QStringList{QStringLiteral(
                               "Usuário não está ativo no sistema.\rEntre em contato com o suporte técnico.")});
}

// Writes the same account in plain text under two sections, reads each through its own path, and
// checks that the password comes back readable while the file no longer holds it.
TEST_F(LoginTest, AutomaticLogonFileIsReadProtectedAndItsPlainPasswordRewritten)
{
    QFile arquivo(ArquivoAutoLogon());
    ASSERT_FALSE(arquivo.exists()) << "the test leaves no file behind";
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The two sections name the password key differently, Password and Senha, so each reader has
    // to be given the right name.
    arquivo.write("[USER]\nUsuario=MARIA\nPassword=Maria123\n[Principal]\nUsuario=MARIA\nSenha=Maria123\n");
    arquivo.close();
    // This fixture's TearDown does not remove the file, so a local object does, even when an
    // assertion leaves the test early.
    struct Remover {
        ~Remover() { QFile::remove(ArquivoAutoLogon()); }
    } remover;

    TFPrincipal janela;
    TLoginPrincipal login(janela);
    TKyUserControl controle;
    // Hands the account to the control and, in the same call, replaces the plain password of the
    // USER section in the file.
    login.UserControlStartApplication(controle);
    EXPECT_TRUE(controle.Login.AutoLogon.Active);
    EXPECT_EQ(controle.Login.AutoLogon.User, QStringLiteral("MARIA"));
    EXPECT_EQ(controle.Login.AutoLogon.Password, QStringLiteral("Maria123"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    arquivo.close();
    EXPECT_FALSE(conteudo.contains("Password=Maria123")) << conteudo.toStdString();
    // The prefix marks a protected value, which the next read has to recognize and turn back into
    // the password.
    EXPECT_TRUE(conteudo.contains("Password=ky1:"));
    // Read again from the protected form; the splash's section the same way.
    EXPECT_EQ(LerAutoLogon(QStringLiteral("USER"), QStringLiteral("Usuario"), QStringLiteral("Password")).Senha,
              QStringLiteral("Maria123"));
    const TAutoLogon principal =
        LerAutoLogon(QStringLiteral("Principal"), QStringLiteral("Usuario"), QStringLiteral("Senha"));
    EXPECT_TRUE(principal.Existe);
    EXPECT_EQ(principal.Senha, QStringLiteral("Maria123"));
    // A section missing from the file is reported through the flag, not by an error.
    EXPECT_FALSE(LerAutoLogon(QStringLiteral("Outra"), QStringLiteral("Usuario"), QStringLiteral("Senha")).Existe);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // By now both sections have been read, so the plain password must be gone from the whole file
    // and not just from the first section.
    EXPECT_FALSE(arquivo.readAll().contains("Maria123"));
}
