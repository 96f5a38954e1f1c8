// The users and profiles screens against the test server: the one id sequence of users and
// profiles, the profile dialog's checks and messages, the delete of a profile, and the users
// screen's search.

#include "admin_support.h"

#include "DBGrid.h"
#include "uCadUser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every test starts on a reset server with its own TKyUserControl, wired to the menu window but
// never logged in: the current user is simply set to id 1. The screens and dialogs under test all
// take this one component by reference.
class PerfisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before anything else so that ids and row counts in the tests start from
        // empty user tables; rows a test needs are inserted after this.
        recomecar();
        tela.configurar(controle);
        controle.CurrentUser.UserID = 1;
    }

    // Types the description in a new add (IdUser 0) or change dialog of the screen and saves.
    void gravar(TCadPerfil& perfis, int id, const QString& atual, const QString& digitado, bool fechou)
    {
        TIncPerfil dlg(controle, perfis, id, atual);
        dlg.show();
        // Cleared first so that the field holds only the typed keys, whatever text the dialog
        // opened with.
        dlg.EditDescricao->clear();
        QTest::keyClicks(dlg.EditDescricao, digitado);
        QTest::mouseClick(dlg.BtGravar, Qt::LeftButton);
        // The dialog's visibility is the verdict: it closes when the save is accepted and stays
        // open when it is refused. A refused dialog goes away with this function's scope.
        EXPECT_EQ(!dlg.isVisible(), fechou) << digitado.toStdString();
    }

    // Lists the profiles as "id=name" in id order with nothing between "=" and the name, so a
    // stored leading blank stays visible, as in "6= CAIXA".
    QString perfis()
    {
        return valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(IdUser, '=', Nome) ORDER BY IdUser SEPARATOR ',') FROM "
                                    "Usuarios WHERE Tipo = 'P'"));
    }

    // Declared before controle, so it is destroyed after it: the component holds pointers to this
    // window and its menu items.
    JanelaTeste tela;
    TKyUserControl controle;
};

} // namespace

TEST_F(PerfisTest, UsersAndProfilesShareOneIdSequenceStartingAtOne)
{
    // Asking for the next id reserves nothing: it answers 1 here, and the profile added next still
    // gets 1.
    EXPECT_EQ(controle.NextUserId(), 1);
    EXPECT_EQ(controle.AddProfile(QStringLiteral("CAIXA")), 1);
    EXPECT_EQ(
        controle.AddUser(QStringLiteral("ana"), QStringLiteral("Ana12345"), false, 1, QString(), QStringLiteral("Ana")),
        2);
    EXPECT_EQ(controle.AddProfile(QStringLiteral("GERENCIA")), 3);
    EXPECT_EQ(controle.NextUserId(), 4);
    // Reads each id with its row type, so "1P,2U,3P" shows profile, user and profile drawing from
    // the same numbers.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(IdUser, Tipo) ORDER BY IdUser) FROM Usuarios")),
              QStringLiteral("1P,2U,3P"));
}

TEST_F(PerfisTest, IdsTakenInsideTheCallersTransactionAreUndoneWithIt)
{
    SqlConnection& c = *controle.Connection;
    c.StartTransaction();
    EXPECT_EQ(controle.AddProfile(QStringLiteral("CAIXA")), 1);
    EXPECT_EQ(
        controle.AddUser(QStringLiteral("ana"), QStringLiteral("Ana12345"), false, 1, QString(), QStringLiteral("Ana")),
        2);
    // Neither add may commit or end a transaction it did not start. This is an ASSERT because the
    // rollback below only means something while the transaction is open.
    ASSERT_TRUE(c.InTransaction()) << "the caller's transaction is the caller's to end";
    c.Rollback();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Usuarios")), QStringLiteral("0"));
    EXPECT_EQ(controle.AddProfile(QStringLiteral("CAIXA")), 1) << "the ids rolled back are free again";
    // With no outer transaction, AddProfile must not leave one open behind it.
    EXPECT_FALSE(c.InTransaction());
}

TEST_F(PerfisTest, TheProfileDialogChecksTheTrimmedDescriptionAndStoresWhatWasTyped)
{
    // The seeded id 5 is the highest in the table, so the first profile the dialog adds must get
    // 6.
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (5, 'BILHETERIA', '', 'P')")});
    Mensagens msgs;
    TCadPerfil lista(controle);
    EXPECT_EQ(lista.DBGrid->dataSet()->RecordCount(), 1);

    const QString vazio = QStringLiteral("Informe uma descrição válida para o perfil!");
    const QString repetido = QStringLiteral("Já existe um perfil com essa descrição!");
    // An id of 0 is an add, any other id a change of that row; an empty mensagem means that no
    // message box may appear.
    struct Caso {
        int id;
        const char* atual;
        const char* digitado;
        bool fechou;
        QString mensagem;
    } casos[] = {
        {0, "", "   ", false, vazio},
        {0, "", " bilheteria ", false, repetido},
        // Its own description unchanged is no duplicate.
        {5, "BILHETERIA", "BILHETERIA", true, QString()},
        // Capitals, blanks kept, and a new id after the highest.
        {0, "", " caixa", true, QString()},
    };
    // The cases share one table and run in order. The two refused ones must leave no row and use
    // up no id, or the last one would not end up as id 6.
    for (const Caso& c : casos) {
        msgs.textos.clear();
        gravar(lista, c.id, QString::fromUtf8(c.atual), QString::fromUtf8(c.digitado), c.fechou);
        EXPECT_EQ(msgs.textos, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.digitado;
    }
    // " bilheteria " was refused because the check ignores outer blanks and case, while " caixa"
    // is stored in capitals with its blank.
    EXPECT_EQ(perfis(), QStringLiteral("5=BILHETERIA,6= CAIXA"));
    // The list was re-opened on the saved profile.
    EXPECT_EQ(lista.Lista()->FieldByName(QStringLiteral("IdUser")).AsInteger(), 6);
    EXPECT_EQ(lista.Lista()->RecordCount(), 2);

    // Renamed through "A&lterar" on the current row.
    msgs.textos.clear();
    gravar(lista, 6, QStringLiteral(" CAIXA"), QStringLiteral("tesouraria"), true);
    EXPECT_EQ(perfis(), QStringLiteral("5=BILHETERIA,6=TESOURARIA"));
    EXPECT_TRUE(msgs.textos.isEmpty());
}

TEST_F(PerfisTest, AProfileHeldByAUserIsNotDeletedAndAFreeOneGoesAtOnceWithItsRights)
{
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (5, 'BILHETERIA', '', 'P'), (6, "
                        "'CAIXA', '', 'P')"),
         QStringLiteral("INSERT INTO Permissoes (IdUser, Modulo, ObjName) VALUES (5, 'VRNQ', 'mniCadPessoa'), (6, "
                        "'VRNQ', 'mniCadPessoa'),"
                        " (6, 'VRNQ', 'mniCadLinha')")});
    usuario(7, QStringLiteral("ana"), QString(), 5);
    Mensagens msgs;
    TCadPerfil lista(controle);
    // DeleteProfile works on the list's current row, so a failed Locate has to stop the test
    // before another profile is deleted.
    ASSERT_TRUE(lista.Lista()->Locate(QStringLiteral("IdUser"), Variant(5)));
    lista.DeleteProfile();
    EXPECT_EQ(msgs.textos,
              QStringList{QStringLiteral("Existem usuários vinculados a este perfil, não é possível excluir!")});
    EXPECT_EQ(perfis(), QStringLiteral("5=BILHETERIA,6=CAIXA"));

    msgs.textos.clear();
    ASSERT_TRUE(lista.Lista()->Locate(QStringLiteral("IdUser"), Variant(6)));
    lista.DeleteProfile();
    EXPECT_TRUE(msgs.textos.isEmpty()) << "no question";
    EXPECT_EQ(perfis(), QStringLiteral("5=BILHETERIA"));
    // Both rights of profile 6 went with it, and the one of profile 5 is untouched.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(IdUser) FROM Permissoes")), QStringLiteral("5"));
    EXPECT_EQ(lista.Lista()->RecordCount(), 1);

    // A handler that refuses keeps the profile and shows its message.
    controle.OnDeleteProfile = [](TKyUserControl&, int, bool& pode, QString& erro) {
        pode = false;
        erro = QStringLiteral("Recusado");
    };
    // Unlinks the user first, so the handler is the only thing left that can refuse. Profile 5 is
    // the only row in the list and needs no Locate.
    sql({QStringLiteral("UPDATE Usuarios SET Perfil = 0 WHERE IdUser = 7")});
    lista.DeleteProfile();
    EXPECT_EQ(msgs.textos, QStringList{QStringLiteral("Recusado")});
    EXPECT_EQ(perfis(), QStringLiteral("5=BILHETERIA"));
}

TEST_F(PerfisTest, TheUsersScreenOpensEmptyAndFindsByIdOrByPartOfTheLogin)
{
    usuario(3, QStringLiteral("MARIA"), QString(), 5);
    usuario(4, QStringLiteral("MARIANA"), QString());
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (5, 'BILHETERIA', '', 'P')")});
    Mensagens msgs;
    // This local hides the fixture's member of the same name until the end of the test.
    TCadUser tela(controle);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Segurança"));
    EXPECT_EQ(tela.Lista()->RecordCount(), 0);
    QStringList titulos;
    for (TColumn* c : tela.DBGrid->Columns())
        titulos << c->TitleCaption();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Nome"), QStringLiteral("Login"), QStringLiteral("Email")}));
    // No command adds, changes or deletes a user or sets a password.
    QStringList botoes;
    for (QPushButton* b : tela.findChildren<QPushButton*>())
        botoes << b->text();
    // Sorted because the order of the child widgets is not what is checked; "&" sorts before the
    // letters, which puts "&Fechar" first.
    botoes.sort();
    EXPECT_EQ(botoes,
              (QStringList{QStringLiteral("&Fechar"), QStringLiteral("A&cessos"), QStringLiteral("Localizar")}));

    // Both commands are called on the empty screen: one has no user to work on, the other no
    // search text, and the messages must come in that order.
    tela.Acessos();
    tela.Localizar();
    EXPECT_EQ(msgs.textos, (QStringList{QStringLiteral("Informe um usuário!"),
                                        QStringLiteral("Atenção, preencha a busca para continuar")}));

    msgs.textos.clear();
    tela.show();
    tela.edtBusca->setFocus();
    QTest::keyClicks(tela.edtBusca, QStringLiteral("aria"));
    QTest::keyClick(tela.edtBusca, Qt::Key_Return);
    // "aria" is inside both MARIA and MARIANA, so the match ignores case and position.
    EXPECT_EQ(tela.Lista()->RecordCount(), 2);
    // A quote in the typed text is only text.
    tela.edtBusca->setText(QStringLiteral("x' OR '1'='1"));
    tela.Localizar();
    EXPECT_EQ(tela.Lista()->RecordCount(), 0);
    EXPECT_EQ(msgs.textos, QStringList{QStringLiteral("Nenhum registro encontrado!")});

    // By id: a profile's row is found too.
    tela.cbCampo->setCurrentIndex(0);
    EXPECT_EQ(tela.lbCampo->text(), QStringLiteral("Código"));
    tela.edtBusca->setText(QStringLiteral("5"));
    tela.Localizar();
    // Id 5 is the BILHETERIA profile; an ASSERT, since the next line reads the current row.
    ASSERT_EQ(tela.Lista()->RecordCount(), 1);
    EXPECT_EQ(tela.Lista()->FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("P"));
    tela.close();
}
