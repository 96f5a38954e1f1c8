// The change-password dialog (its rules, the history check, the one transaction) and the
// password re-check, on real modal windows answered from the event loop.

#include "admin_support.h"

#include "KyStdCtrls.h"
#include "uAlterarSenhaDlg.h"
#include "uConfSenhaDlg.h"

#include <QLineEdit>

namespace {

// The dialogs run as real modal windows: an action is registered first, the Executar call then
// blocks until the window closes, and its boolean answer is checked. Inside the action, setting a
// modal result and processing events stands for pressing a button, and a window still visible
// means the attempt was refused. Refusal texts are gathered in Mensagens, while the stored hashes
// and the history are read straight from the database. The fixture lends its own user control to
// the dialogs for the length of each test, so the current user and the account hook come from
// there.
class SenhaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recomecar();
        usuario(7, QStringLiteral("MARIA"), QStringLiteral("Atual123"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &AdminDM().Connection;
        // The id 7 and the login must agree with the row created above and with the session values
        // below, since the tests read the results back by IdUser 7.
        controle.CurrentUser =
            TUserDef{7, 0, QStringLiteral("MARIA da Silva"), QStringLiteral("MARIA"), QString(), false};
        SetUserControl(&controle);
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("MARIA"));
    }
    // The global control points at a member of this fixture, so it is cleared before the fixture
    // is destroyed and the pointer would dangle.
    void TearDown() override { SetUserControl(nullptr); }

    // Types the three passwords and presses OK; true while the dialog stays open.
    static bool tentar(TFAlterarSenhaDlg* d, const QString& atual, const QString& nova, const QString& conf)
    {
        d->edtSenhaAtual->setText(atual);
        d->edtNovaSenha->setText(nova);
        d->edtConfNovaSenha->setText(conf);
        d->setModalResult(mrOk);
        // The outcome is read after the pending events have run; asking for visibility before that
        // could miss the dialog closing.
        processar();
        return d->isVisible();
    }

    // One run of the change dialog driven by Acao.
    bool alterar(const std::function<void(TFAlterarSenhaDlg*)>& acao)
    {
        // The action has to be registered before the dialog is executed, because that call does
        // not return while the window is open.
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFAlterarSenhaDlg*>(w);
            ASSERT_NE(d, nullptr);
            acao(d);
            // An action may end with the dialog still open, for example after a failed
            // expectation; closing it here lets the modal call return instead of hanging the test.
            closeIfOpen(*d);
        });
        return ExecutarAlterarSenhaDlg();
    }

    bool senhaAtualE(const QString& senha)
    {
        // The column holds a hash, so the candidate password is verified against it rather than
        // compared as text.
        return ConferirHashSenha(valor(QStringLiteral("SELECT SenhaHash FROM Usuarios WHERE IdUser = 7")), senha);
    }

    TKyUserControl controle;
};

} // namespace

TEST_F(SenhaTest, ChangeRefusesEachRuleKeepingTheDialogOpenThenStoresTheHashAndHistory)
{
    Mensagens msgs;
    struct Caso {
        const char* atual;
        const char* nova;
        const char* conf;
        const char* erro;
    };
    // Each case breaks one rule. In the second, the blanks around the current password are
    // trimmed, so it is accepted, and "aTUAL123" is refused as the same password because that
    // comparison ignores case. In the third, three blanks count as an empty field. "Ab123" has
    // five characters, one short of the minimum.
    const Caso casos[] = {
        {"Atual12", "Nova1234", "Nova1234", "Senha atual inválida."},
        {" Atual123 ", "aTUAL123", "aTUAL123", "Informe uma nova senha diferenta da anterior!"},
        {"Atual123", "   ", "", "O campo 'Informe a nova senha' deve ter um valor"},
        {"Atual123", "Ab123", "Ab123", "Informe uma nova senha com pelo menos 6 caracteres."},
        {"Atual123", "Nova1234", "Nova1235", "Confirmação inválida da nova senha."},
    };
    const bool mudou = alterar([&](TFAlterarSenhaDlg* d) {
        for (const Caso& c : casos) {
            // Clearing before each attempt makes the comparison below prove that exactly one
            // message came from this attempt.
            msgs.erros.clear();
            EXPECT_TRUE(tentar(d, QString::fromUtf8(c.atual), QString::fromUtf8(c.nova), QString::fromUtf8(c.conf)))
                << c.erro;
            EXPECT_EQ(msgs.erros, QStringList{QString::fromUtf8(c.erro)});
        }
        EXPECT_EQ(d->edtSenhaAtual->Text(), QStringLiteral("Atual123")) << "the texts stay, trimmed";
        // Exactly six characters are enough, as the dialog's note and the refusal both say.
        EXPECT_EQ(d->lblTamanho->text(), QStringLiteral("A sua senha deverá ter pelo menos 6 caracteres."));
        msgs.erros.clear();
        // The new password is trimmed from eight characters to six, which both meets the minimum
        // and matches the confirmation.
        EXPECT_FALSE(tentar(d, QStringLiteral("Atual123"), QStringLiteral(" Nova12 "), QStringLiteral("Nova12")));
        EXPECT_TRUE(msgs.erros.isEmpty()) << msgs.erros.join(QLatin1Char('|')).toStdString();
    });
    EXPECT_TRUE(mudou);
    EXPECT_TRUE(senhaAtualE(QStringLiteral("Nova12")));
    // The history row names user 7 as both owner and author of the change, leaves the Senha column
    // null and carries today's date, hence 7, 7, 1, 1.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT CONCAT_WS('|', Usuario_Id, Usuario_Id_Alterador, Senha IS NULL, DataAlteracao = CURRENT_DATE)"
                  " FROM AlteracaoSenha")),
              QStringLiteral("7|7|1|1"));
    EXPECT_TRUE(
        ConferirHashSenha(valor(QStringLiteral("SELECT SenhaHash FROM AlteracaoSenha")), QStringLiteral("Nova12")));
    // Each IS NULL gives 1, so the three other password columns of the user are empty after the
    // change and the hash is what remains.
    EXPECT_EQ(
        valor(QStringLiteral(
            "SELECT CONCAT_WS('|', Senha IS NULL, SenhaSHA512 IS NULL, MD5 IS NULL) FROM Usuarios WHERE IdUser = 7")),
        QStringLiteral("1|1|1"));

    // Twice in a row back to the first new password: the history refuses it.
    EXPECT_TRUE(alterar([&](TFAlterarSenhaDlg* d) {
        // This moves the current password on to Outra123, so the refusal of Nova12 in the next run
        // cannot come from the comparison with the current one.
        EXPECT_FALSE(tentar(d, QStringLiteral("Nova12"), QStringLiteral("Outra123"), QStringLiteral("Outra123")));
    }));
    msgs.erros.clear();
    EXPECT_FALSE(alterar([&](TFAlterarSenhaDlg* d) {
        EXPECT_TRUE(tentar(d, QStringLiteral("Outra123"), QStringLiteral("Nova12"), QStringLiteral("Nova12")));
        EXPECT_EQ(msgs.erros, QStringList{QStringLiteral("Informe uma senha diferente da atual e anterior!")});
        // Cancelling after the refusal makes the run answer false, and the stored password stays
        // Outra123.
        d->setModalResult(mrCancel);
        processar();
    }));
    EXPECT_TRUE(senhaAtualE(QStringLiteral("Outra123")));
}

TEST_F(SenhaTest, NewPasswordWithoutDigitsIsRefusedWhenTheFocusLeavesIt)
{
    Mensagens msgs;
    alterar([&](TFAlterarSenhaDlg* d) {
        d->activateWindow();
        // The focus has to be in the new password first, otherwise moving to the confirmation
        // would not count as leaving it.
        d->edtNovaSenha->Editor()->setFocus();
        processar();
        // Seven letters satisfy the length rule, so the missing digit is the one reason left to
        // refuse.
        d->edtNovaSenha->setText(QStringLiteral("abcdefg"));
        d->edtConfNovaSenha->Editor()->setFocus();
        processar();
        EXPECT_EQ(msgs.erros, QStringList{QStringLiteral("A Senha deverá conter \"Letras e Números\"")});
        // The refusal also brings the focus back, so the user cannot move past the field; a single
        // digit in "abcdef1" is enough to let it go.
        EXPECT_TRUE(d->edtNovaSenha->Editor()->hasFocus());
        msgs.erros.clear();
        d->edtNovaSenha->setText(QStringLiteral("abcdef1"));
        d->edtConfNovaSenha->Editor()->setFocus();
        processar();
        EXPECT_TRUE(msgs.erros.isEmpty());
        d->setModalResult(mrCancel);
        processar();
    });
}

TEST_F(SenhaTest, TerminalAccountIsQueuedInTheSameTransactionAsThePassword)
{
    Mensagens msgs;
    QStringList fila;
    bool falhar = true;
    // The hook fails on its first call and clears the flag before throwing, so a second OK in the
    // same dialog goes through.
    controle.CadastrarUsuarioTS = [&](const QString& login, const QString& senha, const QString& nome) {
        if (falhar) {
            falhar = false;
            throw Exception(QStringLiteral("fila indisponível"));
        }
        fila << login + QLatin1Char('|') + senha + QLatin1Char('|') + nome;
    };
    EXPECT_TRUE(alterar([&](TFAlterarSenhaDlg* d) {
        EXPECT_TRUE(tentar(d, QStringLiteral("Atual123"), QStringLiteral("Nova1234"), QStringLiteral("Nova1234")));
        EXPECT_EQ(msgs.erros, QStringList{QStringLiteral("fila indisponível")});
        EXPECT_TRUE(senhaAtualE(QStringLiteral("Atual123"))) << "rolled back with the queue";
        // The history row is undone together with the password, so the failed attempt leaves no
        // trace that could refuse the same password on the retry.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AlteracaoSenha")), QStringLiteral("0"));
        EXPECT_FALSE(tentar(d, QStringLiteral("Atual123"), QStringLiteral("Nova1234"), QStringLiteral("Nova1234")));
    }));
    // One entry is expected, since the failed call threw before appending. The hook receives the
    // new password as typed, not its hash, along with the login and the full name of the current
    // user.
    EXPECT_EQ(fila, QStringList{QStringLiteral("MARIA|Nova1234|MARIA da Silva")});
    EXPECT_TRUE(senhaAtualE(QStringLiteral("Nova1234")));
}

TEST_F(SenhaTest, ReCheckAcceptsOnlyTheRightPasswordAndCancelAnswersFalse)
{
    Mensagens msgs;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Segurança do sistema"));
        EXPECT_EQ(d->pagMestre->subtitle(), QStringLiteral("Para esta operação é necessário confirmar sua senha."));
        EXPECT_EQ(d->edtUsuario->Text(), QStringLiteral("MARIA"));
        EXPECT_TRUE(d->edtUsuario->ReadOnly());
        d->edtSenha->setText(QStringLiteral("Atual12"));
        d->setModalResult(mrOk);
        processar();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(msgs.erros, QStringList{QStringLiteral("Senha inválida.")});
        // The same window takes a second attempt after the refusal, and the right password makes
        // the call answer true.
        d->edtSenha->setText(QStringLiteral("Atual123"));
        d->setModalResult(mrOk);
        processar();
        closeIfOpen(*d);
    });
    EXPECT_TRUE(ExecutarConfSenhaDlg());

    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->pagMestre->subtitle(), QStringLiteral("Confirme para cancelar a passagem."));
        d->edtSenha->setText(QStringLiteral("Atual123"));
        // The password typed is the right one, so the false answer below comes from the cancel
        // alone.
        d->setModalResult(mrCancel);
        processar();
        closeIfOpen(*d);
    });
    // The text passed here takes the place of the default subtitle checked in the first run.
    EXPECT_FALSE(ExecutarConfSenhaDlg(QStringLiteral("Confirme para cancelar a passagem.")));
    // Only the password was checked: nobody was logged in again.
    EXPECT_EQ(valor(QStringLiteral("SELECT DataUltimoAcessoZoridiruvi IS NULL FROM Usuarios WHERE IdUser = 7")),
              QStringLiteral("1"));
}
