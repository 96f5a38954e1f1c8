// The rights editor against the test server: the trees it builds from the main menu and the
// catalogue, the states of a user over its profile, what a save writes (own rows, block rows,
// removed rows, one audit row per changed node and none for the others), the profile mode, and the
// restart message; the users screen's protection of the initial account.

#include "admin_support.h"

#include "PermissionCatalogue.h"
#include "uCadUser.h"
#include "uUserPermis.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString Reiniciar = QStringLiteral("Para que as alterações entre em vigor\r\nFavor reiniciar a aplicação QBX");

class DireitosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recomecar();
        tela.configurar(controle);
        usuario(1, QStringLiteral("Admin"), QString());
        // Profile 10 grants the "Cadastros" menu with its "Pessoas" item and one action.
        sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (10, 'BILHETERIA', '', 'P')"),
             QStringLiteral("INSERT INTO Permissoes (IdUser, Modulo, ObjName) VALUES (10, 'VRNQ', 'mnuCadastros'),"
                            " (10, 'VRNQ', 'mniCadPessoa'), (10, 'VRNQ', 'actNaoRestringirSetor')")});
        usuario(11, QStringLiteral("joao"), QString(), 10);
        controle.CurrentUser.UserID = 1;
        controle.CurrentUser.LoginName = QStringLiteral("Admin");
    }

    // "name:Bloqueio" of the holder's rows, sorted.
    QString linhas(int id)
    {
        return valor(
            QStringLiteral(
                "SELECT GROUP_CONCAT(CONCAT(ObjName, ':', Bloqueio) ORDER BY ObjName SEPARATOR ',') FROM Permissoes"
                " WHERE IdUser = %1")
                .arg(id));
    }

    // The audit rows in their order, "Usuario|Entidade|Atributo|Chave|Operacao|Tipo|Valor".
    QString historico()
    {
        return valor(QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT_WS('|', Usuario, Entidade, Atributo, Chave, Operacao, Tipo, Valor) ORDER BY Id"
            " SEPARATOR ',') FROM Historico.Historico"));
    }

    std::unique_ptr<TUserPermis> editorUsuario(int id = 11, int perfil = 10)
    {
        auto e = std::make_unique<TUserPermis>(controle);
        e->AbrirUsuario(id, perfil, QStringLiteral("joao"));
        return e;
    }

    int estado(TUserPermis& e, QTreeWidget* tree, const char* nome)
    {
        QTreeWidgetItem* i = e.Item(tree, QString::fromLatin1(nome));
        return i ? e.No(i)->Selecionado : -1;
    }

    JanelaTeste tela;
    TKyUserControl controle;
};

} // namespace

TEST_F(DireitosTest, TreesShowTheMenuWithoutSeparatorsOrAmpersandsAndTheActionsByCategoryAndName)
{
    TUserPermis e(controle);
    ASSERT_EQ(e.TreeMenu->topLevelItemCount(), 2);
    QTreeWidgetItem* cadastros = e.TreeMenu->topLevelItem(0);
    EXPECT_EQ(cadastros->text(0), QStringLiteral("Cadastros"));
    EXPECT_EQ(e.No(cadastros)->MenuName, QStringLiteral("mnuCadastros"));
    // The separator N1 between "Pessoas" and "Linhas" is not offered.
    ASSERT_EQ(cadastros->childCount(), 2);
    EXPECT_EQ(e.No(cadastros->child(1))->MenuName, QStringLiteral("mniCadLinha"));
    QTreeWidgetItem* seguranca = e.Item(e.TreeMenu, QStringLiteral("mnuUsuariosdoSistema"));
    ASSERT_NE(seguranca, nullptr);
    EXPECT_EQ(seguranca->parent()->text(0), QStringLiteral("Sistema"));
    EXPECT_EQ(seguranca->childCount(), 3);
    EXPECT_TRUE(seguranca->isExpanded());
    EXPECT_EQ(e.PageControl->tabText(0), QStringLiteral("Itens do menu"));
    EXPECT_EQ(e.PageControl->currentWidget(), e.TreeMenu);

    // One heading per category, each action once under its own category, ordered by name there.
    const QList<QAction*>& acoes = AdminDM().ActionList.Actions();
    QSet<QString> categorias;
    for (QAction* a : acoes)
        categorias.insert(TPermissionCatalogue::Categoria(a));
    ASSERT_EQ(e.TreeAction->topLevelItemCount(), categorias.size());
    int total = 0;
    for (int g = 0; g < e.TreeAction->topLevelItemCount(); ++g) {
        QTreeWidgetItem* grupo = e.TreeAction->topLevelItem(g);
        EXPECT_TRUE(e.No(grupo)->Grupo);
        for (int i = 0; i < grupo->childCount(); ++i) {
            QAction* a = AdminDM().ActionList.Action(e.No(grupo->child(i))->MenuName);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(TPermissionCatalogue::Categoria(a).remove(QLatin1Char('&')), grupo->text(0));
            EXPECT_EQ(grupo->child(i)->text(0), a->text().remove(QLatin1Char('&')));
            if (i > 0) {
                EXPECT_LT(e.No(grupo->child(i - 1))->MenuName.compare(a->objectName(), Qt::CaseInsensitive), 0);
            }
            ++total;
        }
    }
    EXPECT_EQ(total, acoes.size());
}

TEST_F(DireitosTest, ASubmenuWithoutANameShowsAsAHeadingAndItsBranchStillTogglesAtOnce)
{
    // The main menu's own submenus carry no name: they have no rights row to show.
    QMenu* comercial = tela.cadastros->addMenu(QStringLiteral("Comercial"));
    comercial->addAction(QStringLiteral("Feriados"))->setObjectName(QStringLiteral("mniCadFeriado"));
    sql({QStringLiteral("INSERT INTO Permissoes (IdUser, Modulo, ObjName) VALUES (10, 'VRNQ', 'mniCadFeriado')")});
    TUserPermis e(controle);
    e.AbrirPerfil(10, QStringLiteral("BILHETERIA"));
    QTreeWidgetItem* cabecalho = e.Item(e.TreeMenu, QStringLiteral("mniCadFeriado"))->parent();
    ASSERT_EQ(cabecalho->text(0), QStringLiteral("Comercial"));
    EXPECT_TRUE(e.No(cabecalho)->Grupo) << "a heading, not a revoked item above a granted one";
    EXPECT_EQ(estado(e, e.TreeMenu, "mniCadFeriado"), 1);
    e.TreeMenuDblClick(cabecalho);
    EXPECT_EQ(estado(e, e.TreeMenu, "mniCadFeriado"), 1) << "the heading's branch is granted as a whole";
}

TEST_F(DireitosTest, UserModeRevokeAndGrantWriteOwnRowsWithTheirAuditAndRegrantingRemovesThem)
{
    Mensagens msgs;
    {
        auto e = editorUsuario();
        EXPECT_EQ(e->LbUser->text(), QStringLiteral("Permissões do usuário joao"));
        EXPECT_EQ(estado(*e, e->TreeMenu, "mniCadPessoa"), 1) << "from the profile";
        EXPECT_EQ(estado(*e, e->TreeMenu, "mniCadLinha"), 0);
        EXPECT_EQ(estado(*e, e->TreeAction, "actNaoRestringirSetor"), 1);
        e->show();
        // Real clicks on two leaves of the menu tree.
        for (const char* nome : {"mniCadPessoa", "mniCadLinha"}) {
            QTreeWidgetItem* i = e->Item(e->TreeMenu, QString::fromLatin1(nome));
            QTest::mouseClick(e->TreeMenu->viewport(), Qt::LeftButton, {}, e->TreeMenu->visualItemRect(i).center());
        }
        EXPECT_EQ(estado(*e, e->TreeMenu, "mniCadPessoa"), 0);
        EXPECT_EQ(estado(*e, e->TreeMenu, "mniCadLinha"), 1);
        EXPECT_TRUE(e->FAlteracao);
        QTest::mouseClick(e->BtGrava, Qt::LeftButton);
        EXPECT_FALSE(e->isVisible());
    }
    EXPECT_EQ(linhas(11), QStringLiteral("mniCadLinha:0,mniCadPessoa:1"));
    EXPECT_EQ(linhas(10), QStringLiteral("actNaoRestringirSetor:0,mniCadPessoa:0,mnuCadastros:0"))
        << "the profile is untouched";
    EXPECT_EQ(historico(),
              QStringLiteral(
                  "1|Permissoes|ObjName|11|Exclusão|10|mniCadPessoa,1|Permissoes|ObjName|11|Inclusão|10|mniCadLinha"));
    EXPECT_EQ(msgs.textos, QStringList{Reiniciar});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE DataOperacao = CURRENT_DATE")),
              QStringLiteral("2"));

    // Reopened: the own rows decide, drawn in their colours; granting and revoking back to the
    // profile's states removes both rows.
    sql({QStringLiteral("DELETE FROM Historico.Historico")});
    {
        auto e = editorUsuario();
        QTreeWidgetItem* pessoa = e->Item(e->TreeMenu, QStringLiteral("mniCadPessoa"));
        QTreeWidgetItem* linha = e->Item(e->TreeMenu, QStringLiteral("mniCadLinha"));
        EXPECT_EQ(e->No(pessoa)->Selecionado, 0);
        EXPECT_EQ(pessoa->foreground(0).color(), QColor(200, 0, 0));
        EXPECT_EQ(e->No(linha)->Selecionado, 1);
        EXPECT_EQ(linha->foreground(0).color(), QColor(0, 128, 0));
        e->TreeMenuClick(pessoa);
        e->TreeMenuClick(linha);
        // The colours show the state at opening.
        EXPECT_EQ(pessoa->foreground(0).color(), QColor(200, 0, 0));
        e->BtGravaClick();
    }
    EXPECT_EQ(linhas(11), QString());
    EXPECT_EQ(historico(),
              QStringLiteral(
                  "1|Permissoes|ObjName|11|Inclusão|10|mniCadPessoa,1|Permissoes|ObjName|11|Exclusão|10|mniCadLinha"));
}

TEST_F(DireitosTest, UserModeUpdatesABlockRowAndSavesANodeToggledTwice)
{
    // An old block of an item the profile no longer grants; an action granted by the profile.
    sql({QStringLiteral(
        "INSERT INTO Permissoes (IdUser, Modulo, ObjName, Bloqueio) VALUES (11, 'VRNQ', 'mniCadLinha', 1)")});
    Mensagens msgs;
    auto e = editorUsuario();
    EXPECT_EQ(estado(*e, e->TreeMenu, "mniCadLinha"), 0);
    e->TreeMenuClick(e->Item(e->TreeMenu, QStringLiteral("mniCadLinha")));
    // Twice: back to the state at opening, still saved.
    QTreeWidgetItem* acao = e->Item(e->TreeAction, QStringLiteral("actNaoRestringirSetor"));
    e->TreeActionClick(acao);
    e->TreeActionClick(acao);
    e->BtGravaClick();
    EXPECT_EQ(linhas(11), QStringLiteral("mniCadLinha:0"));
    EXPECT_EQ(historico(), QStringLiteral("1|Permissoes|ObjName|11|Inclusão|10|mniCadLinha,1|Permissoes|ObjName|11|"
                                          "Inclusão|10|actNaoRestringirSetor"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Permissoes WHERE IdUser = 11")), QStringLiteral("1"));
}

TEST_F(DireitosTest, ActionPagesSaveWithoutTheRestartMessageAndACancelledMenuChangeShowsItAndSavesNothing)
{
    {
        Mensagens msgs;
        auto e = editorUsuario();
        e->PageControl->setCurrentWidget(e->TreeAction);
        e->BtLiberaClick();
        EXPECT_FALSE(e->FAlteracao);
        e->BtGravaClick();
        EXPECT_TRUE(msgs.textos.isEmpty()) << msgs.textos.join(QLatin1Char('|')).toStdString();
        // Every action changed: all but the one the profile grants get a grant row, each an audit row.
        const int acoes = int(AdminDM().ActionList.Actions().size());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Permissoes WHERE IdUser = 11 AND Bloqueio = 0")),
                  QString::number(acoes - 1));
        EXPECT_EQ(valor(QStringLiteral(
                      "SELECT COUNT(*) FROM Permissoes WHERE IdUser = 11 AND ObjName = 'actNaoRestringirSetor'")),
                  QStringLiteral("0"));
        EXPECT_EQ(valor(QStringLiteral(
                      "SELECT COUNT(*) FROM Historico.Historico WHERE Operacao = 'Inclusão' AND Chave = 11")),
                  QString::number(acoes));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Permissoes WHERE ObjName LIKE 'mn%' AND IdUser = 11")),
                  QStringLiteral("0"));
    }
    sql({QStringLiteral("DELETE FROM Historico.Historico"),
         QStringLiteral("DELETE FROM Permissoes WHERE IdUser = 11")});
    Mensagens msgs;
    auto e = editorUsuario();
    e->TreeMenuClick(e->Item(e->TreeMenu, QStringLiteral("mniCadLinha")));
    e->show();
    QTest::mouseClick(e->BtCancel, Qt::LeftButton);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(msgs.textos, QStringList{Reiniciar});
    EXPECT_EQ(linhas(11), QString());
    EXPECT_EQ(historico(), QString());
}

TEST_F(DireitosTest, ADatabaseErrorStopsTheSaveAtItsNodeAndTheEditorStaysOpen)
{
    // An item whose name the rights table cannot hold.
    QAction* longo = tela.cadastros->addAction(QStringLiteral("Longo"));
    longo->setObjectName(QStringLiteral("mni") + QString(120, QLatin1Char('X')));
    Mensagens msgs;
    auto e = editorUsuario();
    for (const QString& nome : {QStringLiteral("mniCadPessoa"), longo->objectName(), QStringLiteral("mniTrocaSenha")})
        e->TreeMenuClick(e->Item(e->TreeMenu, nome));
    e->show();
    QTest::mouseClick(e->BtGrava, Qt::LeftButton);
    processar();
    EXPECT_EQ(msgs.erros.size(), 1) << msgs.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(e->isVisible());
    // The node before stays written with its audit row; the failing one and those after are not.
    EXPECT_EQ(linhas(11), QStringLiteral("mniCadPessoa:1"));
    EXPECT_EQ(historico(), QStringLiteral("1|Permissoes|ObjName|11|Exclusão|10|mniCadPessoa"));
    e->reject();
}

TEST_F(DireitosTest, ProfileModeGrantsAndRemovesPlainRowsAndLeavesUsersBlocksAlone)
{
    sql({QStringLiteral(
        "INSERT INTO Permissoes (IdUser, Modulo, ObjName, Bloqueio) VALUES (11, 'VRNQ', 'mniCadLinha', 1)")});
    Mensagens msgs;
    TUserPermis e(controle);
    e.AbrirPerfil(10, QStringLiteral("BILHETERIA"));
    EXPECT_EQ(e.LbUser->text(), QStringLiteral("Permissões do perfil BILHETERIA"));
    QTreeWidgetItem* cadastros = e.Item(e.TreeMenu, QStringLiteral("mnuCadastros"));
    EXPECT_EQ(e.No(cadastros)->Selecionado, 1);
    // A double-click on the granted branch revokes it whole and collapses it; a second one grants
    // it whole again and expands it.
    e.TreeMenuDblClick(cadastros);
    EXPECT_EQ(estado(e, e.TreeMenu, "mniCadPessoa"), 0);
    EXPECT_EQ(estado(e, e.TreeMenu, "mniCadLinha"), 0);
    EXPECT_FALSE(cadastros->isExpanded());
    e.TreeMenuDblClick(cadastros);
    EXPECT_EQ(estado(e, e.TreeMenu, "mnuCadastros"), 1);
    EXPECT_EQ(estado(e, e.TreeMenu, "mniCadLinha"), 1);
    EXPECT_TRUE(cadastros->isExpanded());
    e.TreeActionClick(e.Item(e.TreeAction, QStringLiteral("actNaoRestringirSetor")));
    // Headings do not react.
    QTreeWidgetItem* grupo = e.TreeAction->topLevelItem(0);
    e.TreeActionClick(grupo);
    EXPECT_EQ(e.No(grupo)->Alterado, 0);
    e.BtGravaClick();
    EXPECT_EQ(linhas(10), QStringLiteral("mniCadLinha:0,mniCadPessoa:0,mnuCadastros:0"));
    EXPECT_EQ(linhas(11), QStringLiteral("mniCadLinha:1"));
    EXPECT_EQ(historico(),
              QStringLiteral(
                  "1|Permissoes|ObjName|10|Inclusão|10|mnuCadastros,1|Permissoes|ObjName|10|Inclusão|10|mniCadPessoa,"
                  "1|Permissoes|ObjName|10|Inclusão|10|mniCadLinha,1|Permissoes|ObjName|10|Exclusão|10|"
                  "actNaoRestringirSetor"));
    EXPECT_EQ(msgs.textos, QStringList{Reiniciar});
}

TEST_F(DireitosTest, OnlyTheInitialAccountItselfOpensTheInitialAccountsRights)
{
    // Another user whose name reads "Admin" too.
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (12, 'Admin', 'outro', 'U')")});
    struct Caso {
        int logado;
        const char* busca;
        bool liberado;
    } casos[] = {{12, "Admin", false}, {12, "joao", true}, {1, "Admin", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.logado);
        controle.CurrentUser.UserID = c.logado;
        controle.CurrentUser.Username = QStringLiteral("Admin");
        Mensagens msgs;
        TCadUser tela(controle);
        tela.edtBusca->setText(QString::fromLatin1(c.busca));
        tela.Localizar();
        ASSERT_EQ(tela.Lista()->RecordCount(), 1);
        EXPECT_EQ(tela.BtAcess->isEnabled(), c.liberado);
        EXPECT_EQ(tela.mniPermissoes->isEnabled(), c.liberado);
        EXPECT_EQ(controle.MayEditRights(1, QStringLiteral("ADMIN")), c.logado == 1);
    }
    // The component refuses too when asked directly.
    controle.CurrentUser.UserID = 12;
    int abertos = 0;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++abertos;
            d->done(0);
        }
    });
    controle.ShowUserRights(1, 0, QStringLiteral("Admin"));
    processar();
    EXPECT_EQ(abertos, 0);
}

TEST_F(DireitosTest, ShowUserPermissionOpensTheEditorOfAKnownUserOnlyAndLeavesNoUsersWindow)
{
    const auto janelasUsuarios = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TCadUser*>(w) != nullptr;
        return n;
    };
    processar();
    const int antes = janelasUsuarios();
    // An unknown id, and a profile's id, which the users list does not hold.
    for (int id : {99, 10}) {
        SCOPED_TRACE(id);
        int abertos = 0;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++abertos;
                d->done(0);
            }
        });
        try {
            controle.ShowUserPermission(id);
            ADD_FAILURE() << "an unknown id is refused";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Usuário não encontrado."));
        }
        processar();
        EXPECT_EQ(abertos, 0);
        EXPECT_EQ(janelasUsuarios(), antes);
    }

    // A known user: the rights editor opens for that user, with its profile's rights, and a save
    // from it writes that user's rows.
    Mensagens msgs;
    int editores = 0;
    whenModal([&](QWidget* w) {
        auto* e = qobject_cast<TUserPermis*>(w);
        ASSERT_NE(e, nullptr);
        ++editores;
        EXPECT_EQ(e->LbUser->text(), QStringLiteral("Permissões do usuário joao"));
        QTreeWidgetItem* pessoa = e->Item(e->TreeMenu, QStringLiteral("mniCadPessoa"));
        ASSERT_NE(pessoa, nullptr);
        EXPECT_EQ(e->No(pessoa)->Selecionado, 1) << "from the profile";
        e->TreeMenuClick(pessoa);
        e->BtGravaClick();
        closeIfOpen(*e);
    });
    controle.ShowUserPermission(11);
    processar();
    EXPECT_EQ(editores, 1);
    EXPECT_EQ(linhas(11), QStringLiteral("mniCadPessoa:1"));
    EXPECT_EQ(janelasUsuarios(), antes);
}
