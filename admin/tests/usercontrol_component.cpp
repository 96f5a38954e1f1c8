// The user-control component against the test server: the first start on empty tables, the login
// check and the stored passwords (the legacy form replaced by its hash), and the rights applied to
// menu items and catalogue actions.

#include "admin_support.h"

#include "PermissionCatalogue.h"
#include "uSenhaUsuario.h"

#include <QPushButton>

namespace {

// GoogleTest builds a new fixture for every test, so the window and the component start fresh each
// time. The tables live on the server and outlast a test, which is why SetUp calls recomecar()
// first: many expectations below name exact ids and row counts.
class UserControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recomecar();
        tela.configurar(controle);
    }

    // The start-up with an automatic logon as the login.
    void executar(const QString& user, const QString& senha)
    {
        // The logon settings have to be in place before Loaded() and Execute() run, in that order.
        // MessageOnError is off, so tests that count messages see only those of the step they
        // check; the test that wants the refusal text sets up its own component and leaves the
        // flag at its default.
        controle.Login.AutoLogon.Active = true;
        controle.Login.AutoLogon.User = user;
        controle.Login.AutoLogon.Password = senha;
        controle.Login.AutoLogon.MessageOnError = false;
        controle.Loaded();
        controle.Execute();
    }

    QStringList direitos(int id)
    {
        // The sort makes the list comparable with a fixed one. There is no DISTINCT, so a right
        // stored twice would lengthen the list and fail the count. Skipping empty parts turns an
        // empty text into an empty list instead of a list with one empty name.
        return valor(QStringLiteral("SELECT GROUP_CONCAT(ObjName ORDER BY ObjName SEPARATOR ',') FROM Permissoes"
                                    " WHERE IdUser = %1 AND Modulo = 'VRNQ'")
                         .arg(id))
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    // Members are destroyed in reverse order, so the component goes first while the window it was
    // configured with still exists. Keep this order.
    JanelaTeste tela;
    TKyUserControl controle;
};

// The catalogue actions belong to AdminDM(), not to the fixture, so every component in this
// program changes the same objects, and their state carries over until rights are applied again.
QAction* acao(const char* nome)
{
    return AdminDM().ActionList.Action(QString::fromLatin1(nome));
}

} // namespace

// ---- The first start ----

TEST_F(UserControlTest, FirstStartCreatesTheInitialUserWithItsRightsOnceAndLogsItIn)
{
    Mensagens msgs;
    // The initial user is created from these settings during the same run that logs it in, so the
    // automatic logon below can succeed only if the creation comes first.
    controle.Login.InitialLogin.Password = QStringLiteral("Inicial1");
    controle.Login.InitialLogin.Email = QStringLiteral("admin@operador.com.br");
    // The logon is typed in capitals while the row stores "Admin": the login name is matched
    // without regard to case.
    executar(QStringLiteral("ADMIN"), QStringLiteral("Inicial1"));

    // A privileged user is stored as -1, not 1. The last two fields show that the legacy column
    // stays NULL and only the Argon2id hash is written. CONCAT_WS leaves out NULL arguments, so a
    // NULL in any column would shorten the text and fail the comparison.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT CONCAT_WS('|', IdUser, Nome, Login, Tipo, Privilegiado, Perfil, Email, Senha IS NULL,"
                  " SenhaHash LIKE '$argon2id$%') FROM Usuarios")),
              QStringLiteral("1|Admin|Admin|U|-1|0|admin@operador.com.br|1|1"));
    // Each item once with its parents, and the users action: seven distinct objects.
    EXPECT_EQ(direitos(1),
              (QStringList{QStringLiteral("actUsuario"), QStringLiteral("mniCadPermissoesUser"),
                           QStringLiteral("mniPerfil"), QStringLiteral("mniSistema"), QStringLiteral("mniTrocaSenha"),
                           QStringLiteral("mnuFerramentas"), QStringLiteral("mnuUsuariosdoSistema")}));
    // An ASSERT, because the next check indexes the first message and must not run on an empty
    // list.
    ASSERT_EQ(msgs.textos.size(), 1);
    EXPECT_EQ(
        msgs.textos[0],
        QStringLiteral("ATENÇÃO Login inicial:\r\n\r\nUsuário : Admin\r\n\r\nDefina as permissões para este usuário."));
    EXPECT_FALSE(msgs.textos[0].contains(QStringLiteral("Inicial1")));
    EXPECT_EQ(controle.CurrentUser.UserID, 1);
    EXPECT_TRUE(controle.CurrentUser.Privilegiado);
    EXPECT_TRUE(controle.Login.InitialLogin.Password.isEmpty()) << "the password is not kept";
    // The rights it got, and nothing more although it is privileged.
    EXPECT_TRUE(tela.trocaSenha->isVisible() && tela.trocaSenha->isEnabled());
    EXPECT_TRUE(tela.ferramentas->menuAction()->isVisible());
    EXPECT_FALSE(tela.pessoa->isVisible() || tela.pessoa->isEnabled());
    EXPECT_TRUE(acao("actUsuario")->isEnabled());
    // The privilege flag plays no part here: TKyRightsApplier::ApplyRights is given only the user
    // id and the profile, so without a row for this action it is disabled like any other.
    EXPECT_FALSE(acao("actNaoRestringirSetor")->isEnabled());

    // A second start finds everything in place.
    TKyUserControl outro;
    tela.configurar(outro);
    // The password is given again because each component holds its own login settings. Having it
    // makes the check stronger: a second creation would be possible, and the unchanged user count,
    // rights count and message count show that none takes place.
    outro.Login.InitialLogin.Password = QStringLiteral("Inicial1");
    outro.Login.AutoLogon = {true, QStringLiteral("Admin"), QStringLiteral("Inicial1"), false};
    outro.Loaded();
    outro.Execute();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Usuarios")), QStringLiteral("1"));
    EXPECT_EQ(direitos(1).size(), 7);
    EXPECT_EQ(msgs.textos.size(), 1);
}

TEST_F(UserControlTest, InitialUserWithoutConfiguredPasswordIsNotCreatedAndTheLoginStillRuns)
{
    Mensagens msgs;
    usuario(5, QStringLiteral("JOSE"), QStringLiteral("Jose1234"));
    // A try block instead of EXPECT_THROW, because the exact text matters. FAIL() returns from the
    // test, so the checks after the catch run only when the exception did arrive.
    try {
        executar(QStringLiteral("JOSE"), QStringLiteral("Jose1234"));
        FAIL() << "the missing setting is reported";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O usuário inicial Admin não foi criado: a senha inicial não está configurada."));
    }
    EXPECT_EQ(controle.CurrentUser.UserID, 5) << "the login ran before the error was passed on";
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Login = 'Admin'")), QStringLiteral("0"));
    EXPECT_TRUE(msgs.textos.isEmpty());
}

TEST_F(UserControlTest, InitialUserWithRowsOnlyInAnotherModuleGetsTheFirstRightsAgain)
{
    Mensagens msgs;
    usuario(3, QStringLiteral("Admin"), QStringLiteral("Inicial1"));
    sql({QStringLiteral("INSERT INTO Permissoes (IdUser, Modulo, ObjName) VALUES (3, 'OUTRO', 'mniPerfil')")});
    // No initial password is configured, and none is needed since the user already exists. The row
    // under OUTRO does not count as a right in VRNQ, so the user is taken as having none: the
    // seven grants and the announcement are made again.
    executar(QStringLiteral("Admin"), QStringLiteral("Inicial1"));
    EXPECT_EQ(direitos(3).size(), 7);
    EXPECT_EQ(msgs.textos.size(), 1);
    EXPECT_EQ(controle.CurrentUser.UserID, 3);
}

TEST_F(UserControlTest, LoadingRequiresTheOpenersAndNames)
{
    TKyUserControl c;
    c.ApplicationID = QStringLiteral("VRNQ");
    EXPECT_THROW(c.Loaded(), Exception);
    tela.configurar(c);
    // configurar() supplies everything that the first attempt lacked, then a single name is taken
    // away, so the error has to point at exactly this property.
    c.TableRights.clear();
    try {
        c.Loaded();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Na propriedade TableRights informe o nome da tabela que será criada "
                                              "para armazenar as permissões dos usuários"));
    }
}

// ---- The login check and the stored passwords ----

TEST_F(UserControlTest, LoginChecksTheHashAndNeverMatchesAProfile)
{
    // MARIA belongs to profile 2, and the profile is itself a row of Usuarios with an empty login
    // and no password. The case with empty login and empty password below is aimed at that row: a
    // lookup that ignored Tipo could find it.
    usuario(7, QStringLiteral("MARIA"), QStringLiteral("Segredo 9"), 2);
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (2, 'Bilheteria', '', 'P')")});
    QStringList eventos;
    controle.OnLoginSucess = [&](TKyUserControl&, int id, const QString& login, const QString& nome, const QString&,
                                 bool priv) {
        // The placeholders are filled in order: the id, then login and name together, then the
        // flag. For MARIA this gives "ok 7 MARIA MARIA da Silva 0". Passing login and name in one
        // call keeps a percent sign in the login from being taken for a placeholder.
        eventos << QStringLiteral("ok %1 %2 %3 %4").arg(id).arg(login, nome).arg(int(priv));
    };
    controle.OnLoginError = [&](TKyUserControl&, const QString& login) { eventos << QStringLiteral("erro ") + login; };

    struct Caso {
        const char* login;
        const char* senha;
        bool aceito;
    };
    // The cases fix the comparison rules: the login ignores case, while the password respects case
    // and counts a trailing space.
    for (const Caso& c :
         {Caso{"MARIA", "Segredo 9", true}, Caso{"maria", "Segredo 9", true}, Caso{"MARIA", "segredo 9", false},
          Caso{"MARIA", "Segredo 9 ", false}, Caso{"", "", false}, Caso{"JOAO", "Segredo 9", false}}) {
        // Cleared before every case, so a refused login has to leave 0 behind; otherwise the 7 of
        // an earlier accepted case would still be there.
        controle.CurrentUser = TUserDef();
        EXPECT_EQ(controle.VerificaLogin(QString::fromUtf8(c.login), QString::fromUtf8(c.senha)), c.aceito)
            << c.login << "/" << c.senha;
        EXPECT_EQ(controle.CurrentUser.UserID, c.aceito ? 7 : 0);
    }
    // The second entry came from typing "maria", so the success event carries the stored login.
    // The error event carries what was typed, including an empty login and one that has no row.
    EXPECT_EQ(eventos,
              (QStringList{QStringLiteral("ok 7 MARIA MARIA da Silva 0"), QStringLiteral("ok 7 MARIA MARIA da Silva 0"),
                           QStringLiteral("erro MARIA"), QStringLiteral("erro MARIA"), QStringLiteral("erro "),
                           QStringLiteral("erro JOAO")}));
    // Still 0, because the loop's last case reset the user and was then refused. Only the accepted
    // login that follows loads profile 2.
    EXPECT_EQ(controle.CurrentUser.Profile, 0);
    ASSERT_TRUE(controle.VerificaLogin(QStringLiteral("MARIA"), QStringLiteral("Segredo 9")));
    EXPECT_EQ(controle.CurrentUser.Profile, 2);
    // The re-check answers without loading anyone again.
    eventos.clear();
    EXPECT_TRUE(controle.ConfereSenha(QStringLiteral("MARIA"), QStringLiteral("Segredo 9")));
    EXPECT_FALSE(controle.ConfereSenha(QStringLiteral("MARIA"), QStringLiteral("Segredo")));
    EXPECT_TRUE(eventos.isEmpty());
}

TEST(SenhaCifra, LegacyFormRoundTripsAndKeepsItsLength)
{
    const TCifraSenha cifra = cifraTeste();
    EXPECT_EQ(CifraSenha(QString(), cifra), QString());
    const QString vinteDois(22, QLatin1Char('x'));
    // The coded text is longer than the password, by four characters for three: 22 is seven groups
    // of three plus one, and 7 * 4 + 2 makes 30.
    EXPECT_EQ(CifraSenha(vinteDois, cifra).size(), 30);
    // Lengths one, two and three cover each remainder of a group of three, the accented text
    // covers characters outside ASCII, and the keys include both ends of the 16-bit range.
    for (const QString& s :
         {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("Ação9 ç"), vinteDois})
        for (std::uint16_t chave : {std::uint16_t(0), std::uint16_t(1), std::uint16_t(0xFFFF), std::uint16_t(0x3A7C)}) {
            // A copy, so that only the key varies and the other cipher settings stay those of
            // cifraTeste().
            TCifraSenha c = cifra;
            c.Chave = chave;
            EXPECT_EQ(DecifraSenha(CifraSenha(s, c), c), s);
        }
    // The stream depends on the key: another key gives another text.
    TCifraSenha outra = cifra;
    // The comparison below means something only while cifraTeste() uses a key other than 1.
    outra.Chave = 1;
    EXPECT_NE(CifraSenha(QStringLiteral("abcdef"), cifra), CifraSenha(QStringLiteral("abcdef"), outra));
    // Hashes: salted, and checked only against the same password.
    const QString h = GerarHashSenha(QStringLiteral("abc123"));
    EXPECT_TRUE(h.startsWith(QLatin1String("$argon2id$")));
    // An encoded Argon2 hash carries its own cost, here 19456 KiB of memory and two passes.
    // Pinning it makes a change of cost show up as a failing test.
    EXPECT_TRUE(h.contains(QStringLiteral("m=19456,t=2"))) << h.toStdString();
    // Two hashes of one password differ because of the salt, so stored hashes can never be
    // compared as strings; ConferirHashSenha is the way to check one.
    EXPECT_NE(h, GerarHashSenha(QStringLiteral("abc123")));
    EXPECT_TRUE(ConferirHashSenha(h, QStringLiteral("abc123")));
    EXPECT_FALSE(ConferirHashSenha(h, QStringLiteral("abc124")));
    // The login is put in lower case and joined to the password by a carriage return, so MARIA
    // with "abc" is digested as "maria\rabc". The same password therefore gives different digests
    // for different logins.
    EXPECT_EQ(SenhaMD5(QStringLiteral("MARIA"), QStringLiteral("abc")),
              MD5DigestToHex(MD5String(QStringLiteral("maria\rabc"))));
}

// Follows one account through the move from cipher to hash: a refused login leaves the row as it
// was, the first accepted one converts the account and its history, and later logins no longer
// need the cipher settings.
TEST_F(UserControlTest, LegacyRowLogsInOnceByTheCipherAndIsThenHashed)
{
    controle.Senhas.Cifra = cifraTeste();
    const QString legada = CifraSenha(QStringLiteral("velha12"), cifraTeste());
    sql({QStringLiteral(
             "INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Senha) VALUES (9, 'Antigo', 'ANTIGO', 'U', '%1')")
             .arg(legada),
         QStringLiteral(
             "INSERT INTO AlteracaoSenha (Usuario_Id, Usuario_Id_Alterador, DataAlteracao, HoraAlteracao, Senha) VALUES"
             " (9, 9, '2024-01-01', '10:00', '%1'), (9, 9, '2024-03-01', '10:00', '%2')")
             .arg(CifraSenha(QStringLiteral("primeira1"), cifraTeste()), legada)});

    // The refused attempt comes first on purpose: the conversion may happen only after the typed
    // password has been proved right, or a wrong one would replace the stored password.
    EXPECT_FALSE(controle.VerificaLogin(QStringLiteral("ANTIGO"), QStringLiteral("velha13")));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Senha, '|', SenhaHash IS NULL) FROM Usuarios WHERE IdUser = 9")),
              legada + QStringLiteral("|1"))
        << "a wrong password changes nothing";

    ASSERT_TRUE(controle.VerificaLogin(QStringLiteral("ANTIGO"), QStringLiteral("velha12")));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT CONCAT(Senha IS NULL, '|', SenhaHash LIKE '$argon2id$%') FROM Usuarios WHERE IdUser = 9")),
              QStringLiteral("1|1"));
    // Both history rows are converted by the one login, the older password as well as the current
    // one.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM AlteracaoSenha WHERE Senha IS NULL AND SenhaHash IS NOT NULL")),
        QStringLiteral("2"))
        << "the history leaves the reversible form too";
    // The lowest Id is the older row. Its hash matches "primeira1", not the password just typed,
    // so each history row is hashed from its own deciphered text.
    const QString antiga = valor(QStringLiteral("SELECT SenhaHash FROM AlteracaoSenha ORDER BY Id LIMIT 1"));
    EXPECT_TRUE(ConferirHashSenha(antiga, QStringLiteral("primeira1")));
    // From now on the hash decides, whatever the cipher says.
    controle.Senhas.Cifra = TCifraSenha();
    EXPECT_TRUE(controle.VerificaLogin(QStringLiteral("ANTIGO"), QStringLiteral("velha12")));

    // A password longer than the legacy column ever held.
    const QString longa = QStringLiteral("abcdefghij0123456789ABCDEFGHI!");
    ASSERT_EQ(longa.size(), 30);
    controle.ChangePassword(9, longa);
    EXPECT_TRUE(controle.VerificaLogin(QStringLiteral("ANTIGO"), longa));
    // The first 22 characters alone are refused, so all 30 count. A check that cut passwords at 22
    // would accept this one.
    EXPECT_FALSE(controle.VerificaLogin(QStringLiteral("ANTIGO"), longa.left(22)));
}

TEST_F(UserControlTest, CompatibilityDigestsAreWrittenOnlyWhenAsked)
{
    // FormasCompativeis is still at its default here, and the row gets neither digest. Switching
    // it on does not fill in existing rows by itself; the digests appear with the next password
    // change, because they need the clear password.
    controle.AddUser(QStringLiteral("ANA"), QStringLiteral("Ana12345"), false, 0, QString(), QStringLiteral("Ana"));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT CONCAT_WS('|', IdUser, Privilegiado, SenhaSHA512 IS NULL, MD5 IS NULL) FROM Usuarios")),
              QStringLiteral("1|0|1|1"));
    controle.Senhas.FormasCompativeis = true;
    controle.ChangePassword(1, QStringLiteral("Nova5678"));
    // The server computes the expected digest, so the stored value is checked against a second
    // implementation. No WHERE is needed, as the table holds a single user.
    EXPECT_EQ(valor(QStringLiteral("SELECT SenhaSHA512 FROM Usuarios")),
              valor(QStringLiteral("SELECT SHA2('Nova5678', 512)")));
    // The login ANA goes into the digest as "ana", while the password keeps its capitals.
    EXPECT_EQ(valor(QStringLiteral("SELECT MD5 FROM Usuarios")),
              MD5DigestToHex(MD5String(QStringLiteral("ana\rNova5678"))));
}

// ---- Rights ----

TEST_F(UserControlTest, RightsOfProfileUserGrantsAndBlocks)
{
    // Profile 2 grants "Cadastros" with its two items and two actions; the user blocks one item
    // and one action, and holds a grant of their own that the profile lacks.
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (2, 'Bilheteria', '', 'P')"),
         QStringLiteral(
             "INSERT INTO Permissoes (IdUser, Modulo, ObjName, Bloqueio) VALUES"
             " (2, 'VRNQ', 'mnuCadastros', 0), (2, 'VRNQ', 'mniCadPessoa', 0), (2, 'VRNQ', 'mniCadLinha', 0),"
             " (2, 'VRNQ', 'actCancelarALP', 0), (2, 'VRNQ', 'actDevolverALP', 0),"
             " (7, 'VRNQ', 'mniCadLinha', 1), (7, 'VRNQ', 'actDevolverALP', 1),"
             " (7, 'VRNQ', 'mnuFerramentas', 0), (7, 'VRNQ', 'mniSistema', 0), (7, 'VRNQ', 'mnuUsuariosdoSistema', 0),"
             " (7, 'VRNQ', 'mniTrocaSenha', 0), (7, 'OUTRO', 'mniPerfil', 0), (9, 'VRNQ', 'mniPerfil', 0)")});
    // Two of the rows above are there to be ignored: mniPerfil is granted to user 7 under the
    // module OUTRO and to user 9 under VRNQ. Neither may reach MARIA, so tela.perfil is expected
    // to stay hidden.
    usuario(7, QStringLiteral("MARIA"), QStringLiteral("Maria123"), 2);
    // An empty initial user switches off its creation. Without this the missing initial password
    // would raise the error tested earlier.
    controle.Login.InitialLogin.User.clear();
    // Enabled beforehand, so that finding it still enabled afterwards shows that applying the
    // rights left it alone.
    tela.itemPopup->setEnabled(true);
    executar(QStringLiteral("MARIA"), QStringLiteral("Maria123"));
    ASSERT_EQ(controle.CurrentUser.UserID, 7);

    struct Estado {
        QAction* objeto;
        bool habilitado;
        bool visivel;
    };
    // mniCadPessoa comes from the profile alone and mniTrocaSenha from the user's own row alone,
    // and both are on. mniCadLinha and actDevolverALP are granted by the profile but blocked by
    // the user, so they are disabled and hidden. actUsuario has no row at all: it is disabled yet
    // stays visible, unlike a blocked action.
    for (const Estado& e :
         {Estado{tela.cadastros->menuAction(), true, true}, Estado{tela.pessoa, true, true},
          Estado{tela.linha, false, false}, Estado{tela.separador, false, false}, Estado{tela.trocaSenha, true, true},
          Estado{tela.perfil, false, false}, Estado{tela.permissoes, false, false},
          Estado{acao("actCancelarALP"), true, true}, Estado{acao("actDevolverALP"), false, false},
          Estado{acao("actUsuario"), false, true}, Estado{tela.itemPopup, true, true}}) {
        EXPECT_EQ(e.objeto->isEnabled(), e.habilitado) << TKyUserControl::ObjName(e.objeto).toStdString();
        EXPECT_EQ(e.objeto->isVisible(), e.visivel) << TKyUserControl::ObjName(e.objeto).toStdString();
    }
}

TEST_F(UserControlTest, NoProfileAndNoRowsHidesEveryItemAndDisablesEveryAction)
{
    usuario(8, QStringLiteral("NOVO"), QStringLiteral("Novo1234"));
    controle.Login.InitialLogin.User.clear();
    executar(QStringLiteral("NOVO"), QStringLiteral("Novo1234"));
    ASSERT_EQ(controle.CurrentUser.UserID, 8);
    for (QAction* item : controle.MenuItems()) {
        EXPECT_FALSE(item->isEnabled()) << TKyUserControl::ObjName(item).toStdString();
        EXPECT_FALSE(item->isVisible()) << TKyUserControl::ObjName(item).toStdString();
    }
    // The walk counts submenu headings and the separator as well as the items that can be chosen.
    // The fixed number also proves that the loop above did not pass merely because the list was
    // empty.
    EXPECT_EQ(controle.MenuItems().size(), 10);
    // Without a right a menu item disappears while an action is only disabled; the applier keeps a
    // separate visibility flag for each kind.
    for (QAction* a : controle.CatalogueActions()) {
        EXPECT_FALSE(a->isEnabled());
        EXPECT_TRUE(a->isVisible());
    }
    // A failed automatic logon with nobody logged in leaves nothing granted either.
    TKyUserControl outro;
    tela.configurar(outro);
    outro.Login.AutoLogon.Active = true;
    outro.Login.AutoLogon.User = QStringLiteral("NOVO");
    outro.Login.AutoLogon.Password = QStringLiteral("errada");
    outro.Login.InitialLogin.User.clear();
    // Then the built-in login window; its Cancel ends the program.
    whenModal([&](QWidget* w) {
        // This runs while the login window is open inside Execute(), which is why it is registered
        // beforehand: Execute() does not return until the window closes. A failing ASSERT leaves
        // only this lambda, not the test.
        auto* janela = qobject_cast<QDialog*>(w);
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Login"));
        janela->findChild<QPushButton*>(QStringLiteral("BtCancela"))->click();
        closeIfOpen(*janela);
    });
    Mensagens msgs;
    outro.Loaded();
    outro.Execute();
    EXPECT_EQ(msgs.textos, QStringList{QStringLiteral("Falha de auto-logon!\r\nInforme um usuário e senha válidos.")});
    EXPECT_TRUE(outro.Terminated());
    EXPECT_FALSE(tela.trocaSenha->isEnabled());
}

TEST_F(UserControlTest, RightRowOperationsKeepOneRowPerObjectAndWriteTheAuditRow)
{
    controle.InsertRight(4, QStringLiteral("VRNQ"), QStringLiteral("mniCadPessoa"), true, 0);
    EXPECT_TRUE(controle.UserRightExists(4, QStringLiteral("mniCadPessoa")));
    // The server refuses a second row for the same user, module and object, even when the fourth
    // argument differs. Callers such as SaveUserRights therefore look for a row before they choose
    // between insert and update.
    EXPECT_THROW(controle.InsertRight(4, QStringLiteral("VRNQ"), QStringLiteral("mniCadPessoa"), false, 0), ESqlError);
    // Blocking changes the existing row in place: the count stays 1 and Bloqueio becomes 1.
    controle.UpdateRightBlock(4, QStringLiteral("VRNQ"), QStringLiteral("mniCadPessoa"), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(COUNT(*), '|', MAX(Bloqueio)) FROM Permissoes WHERE IdUser = 4")),
              QStringLiteral("1|1"));
    controle.DeleteRight(4, QStringLiteral("VRNQ"), QStringLiteral("mniCadPessoa"));
    EXPECT_FALSE(controle.UserRightExists(4, QStringLiteral("mniCadPessoa")));
    // The first argument is who made the change and the last is whose rights were changed, so 1
    // lands in Usuario and 4 in Chave. The object name is stored as the value, under the fixed
    // attribute ObjName.
    controle.WriteRightHistory(1, QStringLiteral("Permissoes"), QStringLiteral("mniCadPessoa"),
                               QStringLiteral("Exclusão"), 10, 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Usuario, Entidade, Atributo, Chave, Operacao, Tipo, Valor, "
                                   "DataOperacao = CURRENT_DATE)"
                                   " FROM Historico.Historico")),
              QStringLiteral("1|Permissoes|ObjName|4|Exclusão|10|mniCadPessoa|1"));
}

TEST_F(UserControlTest, MissingTablesAreCreatedAndFoundInAnySpelling)
{
    // The access-log tests of this program create the log table; the reset empties it but keeps it.
    sql({QStringLiteral("DROP TABLE IF EXISTS UCLog")});
    EXPECT_TRUE(controle.TableExists(QStringLiteral("Permissoes")));
    EXPECT_TRUE(controle.TableExists(QStringLiteral("PERMISSOES")));
    EXPECT_FALSE(controle.TableExists(QStringLiteral("UCLog")));
    // Names that no other test uses force the start-up to create the tables and then fill them
    // with the initial user and its seven rights.
    controle.TableRights = QStringLiteral("PermissoesTeste");
    controle.TableUsers = QStringLiteral("UsuariosTeste");
    controle.Login.InitialLogin.Password = QStringLiteral("Inicial1");
    Mensagens msgs;
    executar(QStringLiteral("Admin"), QStringLiteral("Inicial1"));
    EXPECT_EQ(controle.CurrentUser.UserID, 1);
    // The companion table takes its name from TableRights with EX added, so renaming the one
    // renames the other.
    EXPECT_TRUE(controle.TableExists(QStringLiteral("PermissoesTesteEX")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT ObjName) FROM PermissoesTeste")), QStringLiteral("7"));
    EXPECT_FALSE(controle.TableExists(QStringLiteral("UCLog"))) << "the access log is off";
    // With the log switched off and its table absent, this call has to do nothing; an attempt to
    // write would raise an error and fail the test.
    controle.Log(QStringLiteral("nada"));
    // Left behind, these tables would give the next run an initial user already in place, and the
    // creation would no longer be tested. The checks above use EXPECT, so a failed one still lets
    // this clean-up run.
    sql({QStringLiteral("DROP TABLE PermissoesTeste"), QStringLiteral("DROP TABLE PermissoesTesteEX"),
         QStringLiteral("DROP TABLE UsuariosTeste")});
}

TEST_F(UserControlTest, LoginOfAUserMarkedForTheTerminalServerQueuesItsAccountOnce)
{
    usuario(7, QStringLiteral("MARIA"), QStringLiteral("Maria123"));
    sql({QStringLiteral("UPDATE Usuarios SET CriarContaTS = 1 WHERE IdUser = 7")});
    QStringList fila;
    // The callback receives the clear password, which is at hand only during a login because the
    // table keeps just a hash.
    controle.CadastrarUsuarioTS = [&](const QString& login, const QString& senha, const QString& nome) {
        fila << login + QLatin1Char('|') + senha + QLatin1Char('|') + nome;
    };
    EXPECT_FALSE(controle.VerificaLogin(QStringLiteral("MARIA"), QStringLiteral("errada")));
    EXPECT_TRUE(fila.isEmpty());
    // Two accepted logins in a row, yet one entry in the queue: the first sets CriarContaTS back
    // to 0. The refused login before them queued nothing and left the mark in place.
    ASSERT_TRUE(controle.VerificaLogin(QStringLiteral("MARIA"), QStringLiteral("Maria123")));
    ASSERT_TRUE(controle.VerificaLogin(QStringLiteral("MARIA"), QStringLiteral("Maria123")));
    EXPECT_EQ(fila, QStringList{QStringLiteral("MARIA|Maria123|MARIA da Silva")});
    EXPECT_EQ(valor(QStringLiteral("SELECT CriarContaTS FROM Usuarios WHERE IdUser = 7")), QStringLiteral("0"));
}

TEST_F(UserControlTest, AnAccountWithoutAStoredPasswordNeverLogsInUntilOneIsSet)
{
    usuario(6, QStringLiteral("SEMSENHA"), QString());
    sql({QStringLiteral(
        "INSERT INTO AlteracaoSenha (Usuario_Id, Usuario_Id_Alterador, DataAlteracao, HoraAlteracao) VALUES"
        " (6, 1, '2024-01-01', '10:00'), (6, 1, '2024-02-01', '10:00')")});
    // An empty input is the critical case: it must not be taken as equal to a password that is
    // absent. The four checks cover the separate ways in which a password is compared.
    for (const QString& senha : {QString(), QStringLiteral(" "), QStringLiteral("qualquer1")}) {
        SCOPED_TRACE(qPrintable(senha));
        EXPECT_FALSE(controle.VerificaLogin(QStringLiteral("SEMSENHA"), senha));
        EXPECT_EQ(controle.CurrentUser.UserID, 0);
        EXPECT_FALSE(controle.ConfereSenha(QStringLiteral("SEMSENHA"), senha)) << "the re-check";
        EXPECT_FALSE(ConferirSenhaUsuario(6, senha)) << "the current password of a change";
        EXPECT_FALSE(SenhaAnteriorRepetida(6, senha)) << "history rows without a password repeat nothing";
    }
    // The automatic logon is refused too; the login window that follows is closed.
    whenModal([](QWidget* w) {
        auto* janela = qobject_cast<QDialog*>(w);
        ASSERT_NE(janela, nullptr);
        janela->findChild<QPushButton*>(QStringLiteral("BtCancela"))->click();
        closeIfOpen(*janela);
    });
    controle.Login.InitialLogin.User.clear();
    executar(QStringLiteral("SEMSENHA"), QString());
    EXPECT_EQ(controle.CurrentUser.UserID, 0);
    EXPECT_TRUE(controle.Terminated());

    // An administrator sets a password: from then on it logs in with it, and only with it.
    controle.ChangePassword(6, QStringLiteral("Nova1234"));
    // Setting a password does not open the account to the empty one.
    EXPECT_FALSE(controle.VerificaLogin(QStringLiteral("SEMSENHA"), QString()));
    EXPECT_TRUE(controle.VerificaLogin(QStringLiteral("SEMSENHA"), QStringLiteral("Nova1234")));
}
