#include "DataModule.h"
#include "DataSet.h"
#include "DataProtection.h"
#include "KyFormUtils.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uConfigLocal.h"
#include "uMenuPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mainwindow_support.h"

namespace {

// The caption path of an action from the top of the menu strip, " › " between levels.
QString caminho(QAction* a, QMenuBar* barra)
{
    // Climbs from the action through the parents that are menus, so it relies on each action and
    // submenu being a child of its menu. For mniSair it starts with "&Sair do Tramela", puts
    // "&Ajuda" before it and stops there, as that menu stands in the bar. The "&" marks stay in
    // the result.
    QStringList partes{a->text()};
    QObject* p = a->parent();
    while (auto* menu = qobject_cast<QMenu*>(p)) {
        partes.prepend(menu->title());
        if (barra->actions().contains(menu->menuAction()))
            break;
        p = menu->parent();
    }
    return partes.join(QStringLiteral(" \u203a "));
}

// A screen of the catalogue, opened once and brought to the front afterwards.
class TFTela : public QWidget {
    Q_OBJECT
public:
    explicit TFTela(QWidget* parent = nullptr) : QWidget(parent) {}
};

// The rights test given in SetUp captures this fixture, so the window has to be gone before the
// fixture is.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The login's rights pass: the named items it is given are granted, the rest hidden.
        PrepararMenu(dir, [this](const QString& item) { return concedidos.contains(item) || todos; });
    }
    void TearDown() override
    {
        // janela is null if the case already deleted the window, and deleting a null pointer does
        // nothing.
        delete janela.data();
        // topLevelWidgets() returns a list of its own, so deleting a widget does not disturb the
        // loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFTela*>(w))
                delete w;
        // An opener left registered would make its item show in later cases, so a case that
        // registers another name needs it in this list.
        for (const char* nome :
             {"ExibirCadTabelaArea", "ExibirCadPessoaFisica", "ExibirCadEncomendaTarifa", "ExibirRelEncomendasExpress"})
            RegistrarAbridor(QString::fromLatin1(nome), {});
        RegistrarMenuPrincipal({});
        RegistrarLogin({});
        SetConfigLocalFileName(QString());
    }

    // Creates the window without calling show(). That is enough here, because QAction::isVisible()
    // is a property of the action and needs no window on the screen.
    TFPrincipal* abrir()
    {
        janela = TFPrincipal::Criar();
        return janela;
    }
    // Null when the window has no item of that name, which some cases check for.
    QAction* item(const char* nome) { return janela->ItemMenu(QString::fromLatin1(nome)); }

    QTemporaryDir dir;
    QPointer<TFPrincipal> janela;
    // Read each time the rights test is called, so it has to be filled before abrir().
    QSet<QString> concedidos;
    // Grants every name, leaving the existence of a screen as the only thing that can hide an
    // item.
    bool todos = false;
};

} // namespace

TEST_F(MenuTest, TheTreeHasEveryItemUnderItsPathWithItsName)
{
    // The commands of each top-level menu, in the counts the menu is drawn with; the security
    // items the user-control component binds and "Sobre" come on top of them.
    const QHash<QString, int> comandos = {{"mnuCadastro", 75},         {"mnucdTarifas", 16}, {"mnicdTrafego", 20},
                                          {"mnucrContasaReceber", 12}, {"Agencia1", 29},     {"mniVDQ", 83},
                                          {"mnuFerramentas", 37},      {"mnuAJuda", 3}};
    // The comparison of the two hashes fails on a missing, an extra or a differently sized menu,
    // so a command added to the table needs its count above raised too.
    QHash<QString, int> contados;
    QSet<QString> nomes;
    for (const TItemMenuPrincipal& i : ItensMenuPrincipal()) {
        ++contados[QString::fromLatin1(i.topo)];
        // Items are looked up by name, so two rows with one name could not be told apart.
        EXPECT_FALSE(nomes.contains(QString::fromLatin1(i.nome))) << i.nome;
        nomes << QString::fromLatin1(i.nome);
    }
    EXPECT_EQ(contados, comandos);

    todos = true;
    ASSERT_NE(abrir(), nullptr);
    QStringList topo;
    for (QAction* a : janela->Menu->actions())
        topo << a->objectName();
    // The order counts as well. The parcel menu is not among them, because it joins the bar only
    // when its parameter is on.
    EXPECT_EQ(topo, QStringList({"mnuCadastro", "mnucdTarifas", "mnicdTrafego", "mnucrContasaReceber", "Agencia1",
                                 "mniVDQ", "mnuFerramentas", "mnuAJuda"}));
    const struct {
        const char* nome;
        const char* caminho;
    } amostras[] = {
        {"mniAreas", "Catálogo › Áreas"},
        {"mniExtravio", "Catálogo › Comercial › Impressos › Baixas de estoque › &Extravio"},
        {"mnicdAlteraoManual", "&Precificação › Tarifa manual"},
        {"mniTrocaSenha", "F&erramentas › Sistema › Segurança do sistema › Alterar minha senha"},
        {"mniSair", "&Ajuda › &Sair do Tramela"},
    };
    for (const auto& a : amostras) {
        QAction* acao = item(a.nome);
        ASSERT_NE(acao, nullptr) << a.nome;
        EXPECT_EQ(caminho(acao, janela->Menu), QString::fromUtf8(a.caminho));
    }
    // Every table row is an action of the window under its name; headers have no name.
    for (const TItemMenuPrincipal& i : ItensMenuPrincipal())
        EXPECT_NE(item(i.nome), nullptr) << i.nome;
    for (QMenu* m : janela->findChildren<QMenu*>()) {
        // Only the menus standing in the bar may have a name; rights are given by name, so a
        // header below them cannot be granted or refused by itself.
        if (!janela->Menu->actions().contains(m->menuAction())) {
            EXPECT_TRUE(m->menuAction()->objectName().isEmpty()) << m->title().toStdString();
        }
    }
}

TEST_F(MenuTest, OnlyItemsWhoseScreenExistsShowAndHeadersFollowTheirItems)
{
    // Counts runs of the opener, while telas below counts windows; together they tell a reused
    // screen from a command that did not run.
    int aberturas = 0;
    RegistrarAbridor(QStringLiteral("ExibirCadTabelaArea"), [&] {
        ++aberturas;
        ShowForm<TFTela>();
    });
    todos = true;
    ASSERT_NE(abrir(), nullptr);
    // Granted, but no screen: hidden and disabled whatever the rights.
    EXPECT_FALSE(item("mniCadProfissao")->isVisible());
    EXPECT_FALSE(item("mniCadProfissao")->isEnabled());
    EXPECT_TRUE(item("mniAreas")->isVisible());
    EXPECT_TRUE(item("mniAreas")->isEnabled());
    // "Financeiro" has no item that can run: its header is hidden; "Catálogo" shows.
    QAction* financeiro = nullptr;
    // Found by its title, since a header has no object name for item() to look up.
    for (QMenu* m : janela->findChildren<QMenu*>())
        if (m->title() == QStringLiteral("Financeiro"))
            financeiro = m->menuAction();
    ASSERT_NE(financeiro, nullptr);
    EXPECT_FALSE(financeiro->isVisible());
    EXPECT_TRUE(item("mnuCadastro")->isVisible());
    // A menu whose items all lack screens is hidden; the commands of the menu's own stay.
    EXPECT_FALSE(item("mnucrContasaReceber")->isVisible());
    EXPECT_TRUE(item("mniSair")->isVisible());
    EXPECT_FALSE(item("mniHistoricoVersoes")->isVisible());

    // The opener runs on the click, and a second click brings the same screen to the front.
    item("mniAreas")->trigger();
    item("mniAreas")->trigger();
    // Two runs of the opener, yet one window below: ShowForm found the screen that was already
    // open.
    EXPECT_EQ(aberturas, 2);
    int telas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        telas += qobject_cast<TFTela*>(w) ? 1 : 0;
    EXPECT_EQ(telas, 1);
}

TEST_F(MenuTest, RightsDecideAmongTheItemsThatCanRun)
{
    // An opener that does nothing still counts as a screen that exists, unlike the empty function
    // with which TearDown clears it.
    RegistrarAbridor(QStringLiteral("ExibirCadTabelaArea"), [] {});
    // Both names are needed: the item, and the menu that holds it.
    concedidos = {QStringLiteral("mnuAJuda"), QStringLiteral("mniSair")};
    ASSERT_NE(abrir(), nullptr);
    // The screen exists but the right is missing; a named menu without its right stays hidden
    // even with an item inside granted.
    EXPECT_FALSE(item("mniAreas")->isVisible());
    EXPECT_FALSE(item("mnuCadastro")->isVisible());
    EXPECT_TRUE(item("mnuAJuda")->isVisible());
    EXPECT_TRUE(item("mniSair")->isVisible());
    // The second set of rights is tried on a new window, so the first has to go before abrir()
    // replaces the pointer.
    delete janela.data();
    concedidos = {QStringLiteral("mniAreas")};
    ASSERT_NE(abrir(), nullptr);
    EXPECT_FALSE(item("mnuCadastro")->isVisible());
    EXPECT_FALSE(item("mniAreas")->isVisible() && item("mnuCadastro")->isVisible());
}

TEST_F(MenuTest, TheParcelMenuFollowsItsParameterAndSeparatorsOnlyStandBetweenShownItems)
{
    todos = true;
    ASSERT_NE(abrir(), nullptr);
    // No parameter was set, so the menu is left out of the tree altogether and not merely hidden.
    EXPECT_EQ(item("mniEncomendas"), nullptr);
    delete janela.data();

    parametro(QStringLiteral("HabilitarModuloEncomendasExpress"), QStringLiteral("S"));
    RegistrarAbridor(QStringLiteral("ExibirCadEncomendaTarifa"), [] {});
    RegistrarAbridor(QStringLiteral("ExibirRelEncomendasExpress"), [] {});
    ASSERT_NE(abrir(), nullptr);
    ASSERT_NE(item("mniEncomendas"), nullptr);
    // The second place in the bar. value() gives null for an index out of range, so a short bar
    // fails the comparison and does not stop the program.
    EXPECT_EQ(janela->Menu->actions().value(1), item("mniEncomendas"));
    QStringList mostrados;
    for (QAction* a : item("mniEncomendas")->menu()->actions())
        if (a->isVisible())
            mostrados << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // One separator between the two shown items: the others in this menu have nothing shown on one
    // side of them and must not appear at the edges or in pairs.
    EXPECT_EQ(mostrados, QStringList({"mniCadEncomendaTarifa", "-", "mniRelEncomenda"}));
    // The order of the table: entrega before saída.
    QStringList ordem;
    // Takes hidden actions too, because the two compared below have no opener here and do not
    // show.
    for (QAction* a : item("mniEncomendas")->menu()->actions())
        if (!a->isSeparator())
            ordem << a->objectName();
    EXPECT_LT(ordem.indexOf("mniEncomendaEntrega"), ordem.indexOf("mniEncomendaSaida"));
}

TEST_F(MenuTest, CommandsOfTheMenusOwn)
{
    parametro(QStringLiteral("URLPrecificacaoPropriaDorvale"), QStringLiteral("https://tarifas.operador-demo.com.br"));
    todos = true;
    ASSERT_NE(abrir(), nullptr);
    {
        // Lives only in this block, so that the printer dialog below goes to whenModal and not to
        // the recorded answers.
        KyMessageResponder respostas{mrOk, mrOk};
        item("arifadinmicaPrpria1")->trigger();
        item("mniDesktopServidor")->trigger();
        ASSERT_EQ(respostas.shown().size(), 2);
        EXPECT_EQ(respostas.shown()[0].text, QStringLiteral("Acesse: https://tarifas.operador-demo.com.br"));
        EXPECT_EQ(respostas.shown()[1].text,
                  QStringLiteral("\"Explorer.exe\" existe somente em servidores de terminais Windows."));
    }
    // The printers of the workstation (none here) in the list dialog.
    QStringList linhas{QStringLiteral("x")};
    // linhas starts with one entry, so it can only end up empty if the list widget was found and
    // had no rows. The callback must close the dialog, or trigger() below would not return.
    whenModal([&](QWidget* w) {
        if (auto* lista = w->findChild<QListWidget*>()) {
            linhas.clear();
            for (int i = 0; i < lista->count(); ++i)
                linhas << lista->item(i)->text();
        }
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Impressoras"));
        if (auto* d = qobject_cast<QDialog*>(w))
            closeIfOpen(*d);
    });
    item("mniImpressoras")->trigger();
    EXPECT_EQ(linhas, QStringList());
}

TEST_F(MenuTest, CreatingAllTerminalServerAccountsMarksTheEligibleUsers)
{
    // Ana, Alberto and Bruno are eligible. Antigo last came in 91 days ago and his password may
    // expire, whereas Alberto has no access date but NaoExpirarSenha set. AMANDA is inactive and
    // ARTUR has profile 99; both logins begin with A, so the filter "A" would bring them in if
    // eligibility did not keep them out.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Tipo) VALUES (1, 'Bilheteria', 'P')"),
        QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, SenhaHash, Tipo, Perfil, Ativo, NaoExpirarSenha, "
                       "DataUltimoAcessoZoridiruvi) VALUES"
                       " (10, 'Ana', 'ANA', 'h', 'U', 1, 1, 0, CURRENT_DATE),"
                       " (11, 'Alberto', 'ALBERTO', 'h', 'U', 1, 1, 1, NULL),"
                       " (12, 'Bruno', 'BRUNO', 'h', 'U', 1, 1, 0, CURRENT_DATE),"
                       " (13, 'Antigo', 'ANTIGO', 'h', 'U', 1, 1, 0, DATE_SUB(CURRENT_DATE, INTERVAL 91 DAY)),"
                       " (14, 'Inativo', 'AMANDA', 'h', 'U', 1, 0, 1, NULL),"
                       " (15, 'Sem perfil', 'ARTUR', 'h', 'U', 99, 1, 1, NULL)"),
    });
    todos = true;
    ASSERT_NE(abrir(), nullptr);
    // Reads the marked logins and then clears the marks, so each run of the command starts with
    // none.
    auto marcados = [] {
        TKyZReadOnlyQuery q;
        q.setConnection(&PrincipalDM().Connection);
        q.setSQL(QStringLiteral("SELECT Login FROM Usuarios WHERE CriarContaTS = 1 ORDER BY Login"));
        q.Open();
        QStringList l;
        for (q.First(); !q.Eof(); q.Next())
            l << q.FieldAt(0).AsString();
        KyTestDb::instance().exec({QStringLiteral("UPDATE Usuarios SET CriarContaTS = 0")});
        return l;
    };
    // Runs the command once with a filter. mrYes answers its question and mrOk a message besides;
    // the filter dialog is a real one, handled in the callback.
    auto criar = [&](const QString& filtro) {
        KyMessageResponder respostas{mrYes, mrOk};
        bool aceito = false;
        whenModal([&](QWidget* w) {
            if (auto* edit = w->findChild<QLineEdit*>())
                edit->setText(filtro);
            // The button is known by being the default one, so the callback does not depend on its
            // caption.
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->isDefault())
                    b->click();
            // Taken before closeIfOpen(), after which the dialog would be hidden whether or not
            // the button had accepted it.
            aceito = !w->isVisible();
            if (auto* d = qobject_cast<QDialog*>(w))
                closeIfOpen(*d);
        });
        item("mniCriarUsuarios")->trigger();
        EXPECT_TRUE(aceito) << filtro.toStdString();
    };
    criar(QStringLiteral("A"));
    EXPECT_EQ(marcados(), QStringList({"ALBERTO", "ANA"}));
    criar(QStringLiteral("BRUNO"));
    EXPECT_EQ(marcados(), QStringList({"BRUNO"}));
    // An empty filter narrows nothing: all three eligible users are marked and the other three
    // still are not.
    criar(QString());
    EXPECT_EQ(marcados(), QStringList({"ALBERTO", "ANA", "BRUNO"}));
    // "No" to the question changes nothing.
    {
        // One answer and no dialog callback, so the refusal has to end the command by itself.
        KyMessageResponder respostas{mrNo};
        item("mniCriarUsuarios")->trigger();
    }
    EXPECT_EQ(marcados(), QStringList());
}

#include "mainwindow_menu.moc"
