/*
 * Checks a registry that maps an interface, and optionally a name, to one implementation, together
 * with the controls and menu items whose visibility follows it. Callers obtain an implementation
 * through TServico or register a plain function as a named opener. Bound buttons and actions must
 * appear and disappear as registrations come and go, without showing what the rights hid.
 * Registrations outlive the test that makes them, so the tests withdraw their own, in the body or
 * in the fixture's TearDown. The later tests build the real main window over a test database and
 * trigger its items, recording what reaches small fakes.
 */
#include "DataModule.h"
#include "DataProtection.h"
#include "Exception.h"
#include "KyControls.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uConfigLocal.h"
#include "uMenuPrincipal.h"
#include "uMotoresVenda.h"
#include "uServicos.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "mainwindow_support.h"

#include <memory>

namespace {

// A screen of a higher subsystem opened on a line and a date.
struct TConsultaLinhaData {
    QString Linha_Codigo;
    TDateTime Data;
};

class IConsultaTeste {
public:
    // Obter raises this text when nothing is registered for the interface; an interface without
    // such a member, like ISemRecusa below, gets a general message instead.
    static constexpr const char* NaoRegistrado = "A consulta de teste não está no programa.";
    virtual ~IConsultaTeste() = default;
    virtual void Abrir(const TConsultaLinhaData& Consulta) = 0;
};

class TConsultaTeste : public IConsultaTeste {
public:
    // Keeps a reference to the caller's vector, so calls can be inspected after ownership of the
    // object passes to the registry. The vector has to outlive every call to Abrir.
    explicit TConsultaTeste(std::vector<TConsultaLinhaData>& abertas) : m_abertas(abertas) {}
    void Abrir(const TConsultaLinhaData& Consulta) override { m_abertas.push_back(Consulta); }

private:
    std::vector<TConsultaLinhaData>& m_abertas;
};

// An interface that gives no refusal of its own.
class ISemRecusa {
public:
    virtual ~ISemRecusa() = default;
};

class TRelatorioHtmlTeste : public IRelatorioHtml {
public:
    explicit TRelatorioHtmlTeste(std::vector<TRelatorioHtml>& mostrados) : m_mostrados(mostrados) {}
    void ExecutarRelatorioHtmlDlg(const TRelatorioHtml& Relatorio) override { m_mostrados.push_back(Relatorio); }

private:
    std::vector<TRelatorioHtml>& m_mostrados;
};

// Runs f and returns the message of the Exception it raises, or an empty string when it raises
// none. A refusal that fails to happen therefore shows up as a mismatch against the expected text.
QString recusa(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(Servicos, ACallerReachesTheRegisteredImplementationWithItsValues)
{
    using Consulta = TServico<IConsultaTeste>;
    // Relies on no earlier test leaving an unnamed IConsultaTeste registered.
    EXPECT_FALSE(Consulta::Registrado());
    EXPECT_EQ(recusa([] { Consulta::Obter(); }), QStringLiteral("A consulta de teste não está no programa."));
    EXPECT_EQ(recusa([] { TServico<ISemRecusa>::Obter(); }), QStringLiteral("O serviço chamado não foi registrado."));
    // The data module's refusal of the sale engines stays its own.
    EXPECT_EQ(recusa([] { MotoresVenda(); }),
              QStringLiteral("Os serviços de tarifa, desconto e poltrona não foram registrados."));

    std::vector<TConsultaLinhaData> abertas, outras;
    Consulta::Registrar(std::make_unique<TConsultaTeste>(abertas));
    ASSERT_TRUE(Consulta::Registrado());
    Consulta::Obter().Abrir({QStringLiteral("00010"), TDateTime::fromDate(2024, 3, 5)});
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0].Linha_Codigo, QStringLiteral("00010"));
    EXPECT_EQ(abertas[0].Data, TDateTime::fromDate(2024, 3, 5));

    // A name tells implementations of one interface apart; the unnamed one is not any of them.
    Consulta::Registrar(QStringLiteral("Outra"), std::make_unique<TConsultaTeste>(outras));
    Consulta::Obter(QStringLiteral("Outra")).Abrir({QStringLiteral("00020"), {}});
    // Still 1 from the first call: the call under the name went to the other object and was
    // recorded only in outras.
    EXPECT_EQ(abertas.size(), 1u);
    EXPECT_EQ(outras.size(), 1u);
    EXPECT_FALSE(Consulta::Registrado(QStringLiteral("Terceira")));
    // An opener is the implementation of its own interface under its name.
    RegistrarAbridor(QStringLiteral("Outra"), [] {});
    EXPECT_TRUE(TServico<TAbridor>::Registrado(QStringLiteral("Outra")));
    // An empty function withdraws the opener. The consultation registered under the same name
    // stays, because each interface has its own set of names.
    RegistrarAbridor(QStringLiteral("Outra"), {});
    EXPECT_TRUE(Consulta::Registrado(QStringLiteral("Outra")));

    // Held across a replacement, the implementation being called stays alive.
    std::shared_ptr<IConsultaTeste> emUso = Consulta::Implementacao();
    // Drops the registry's share of the object while emUso still holds one, so the call below
    // reaches a live object and takes abertas from 1 to 2.
    Consulta::Remover();
    Consulta::Remover(QStringLiteral("Outra"));
    EXPECT_FALSE(Consulta::Registrado());
    emUso->Abrir({QStringLiteral("00030"), {}});
    EXPECT_EQ(abertas.size(), 2u);
}

TEST(Servicos, BoundControlsAreOfferedOnlyWhileTheirTargetIsRegistered)
{
    using Consulta = TServico<IConsultaTeste>;
    std::vector<TConsultaLinhaData> abertas;
    QWidget tela;
    auto* botao = new QPushButton(&tela);
    auto* item = new QAction(&tela);
    // One the rights hid before it was bound.
    auto* negado = new QAction(&tela);
    // Hidden and disabled before binding, this state must count as a refusal that a later
    // registration cannot lift.
    negado->setVisible(false);
    negado->setEnabled(false);
    // A child widget reports isVisible as true only when its parent is shown too, so without this
    // the button would read as hidden even when offered.
    tela.show();

    VincularServico<IConsultaTeste>(botao);
    VincularServico<IConsultaTeste>(item);
    VincularServico<IConsultaTeste>(negado);
    // Reads the live state at each call, as visible and enabled pairs in the order button, item,
    // denied item.
    const auto oferecidos = [&] {
        return std::vector<bool>{botao->isVisible(), botao->isEnabled(),  item->isVisible(),
                                 item->isEnabled(),  negado->isVisible(), negado->isEnabled()};
    };
    // Binding takes effect at once: with no implementation registered, the button and the item are
    // hidden and disabled without waiting for a change.
    EXPECT_EQ(oferecidos(), std::vector<bool>(6, false));

    Consulta::Registrar(std::make_unique<TConsultaTeste>(abertas));
    EXPECT_EQ(oferecidos(), (std::vector<bool>{true, true, true, true, false, false}));

    // A binding of the same control replaces its condition; a control that goes is left alone.
    VincularAbridor(item, QStringLiteral("ExibirTeste"));
    // IConsultaTeste is still registered here, yet the item hides because it now depends only on
    // an opener that does not exist yet.
    EXPECT_FALSE(item->isVisible());
    // Deleted while still bound, so the removal that follows has to update the bindings with one
    // control already gone.
    delete botao;
    Consulta::Remover();
    EXPECT_FALSE(negado->isVisible());
    RegistrarAbridor(QStringLiteral("ExibirTeste"), [] {});
    EXPECT_TRUE(item->isVisible() && item->isEnabled());
    RegistrarAbridor(QStringLiteral("ExibirTeste"), {});
}

// The items a screen's menu offers for other screens: in their order before the given item,
// shown while their opener is registered, running it, an opener's error reaching the user.
TEST(Servicos, MenuItemsOfOpenersFollowTheirRegistration)
{
    QMenu menu;
    QAction* ultimo = menu.addAction(QStringLiteral("Ajuda"));
    const TAbridorMenu itens[] = {
        {"mniTesteA", "ExibirTesteA", "Primeira tela"},
        {"mniTesteB", "ExibirTesteB", "Relatório da tela"},
    };
    // Each item goes in before the same last action, so the table's order is kept: A lands before
    // Ajuda, then B lands between A and Ajuda.
    for (const TAbridorMenu& i : itens)
        InserirItemAbridor(&menu, ultimo, i.Item, QString::fromUtf8(i.Texto), QString::fromLatin1(i.Abridor));
    QStringList textos;
    for (const QAction* a : menu.actions())
        textos << a->objectName() + QLatin1Char('=') + a->text();
    // Ajuda was added without an object name, which leaves nothing before its equals sign.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("mniTesteA=Primeira tela"),
                                   QStringLiteral("mniTesteB=Relatório da tela"), QStringLiteral("=Ajuda")}));
    // Stops the test here if the insertion failed, since the two at() calls below need indexes 0
    // and 1 to exist.
    ASSERT_GE(menu.actions().size(), 2);
    QAction* a = menu.actions().at(0);
    QAction* b = menu.actions().at(1);
    EXPECT_FALSE(a->isVisible() || a->isEnabled() || b->isVisible());

    int abertas = 0;
    RegistrarAbridor(QStringLiteral("ExibirTesteA"), [&abertas] { ++abertas; });
    RegistrarAbridor(QStringLiteral("ExibirTesteB"), [] { throw Exception(QStringLiteral("tela indisponível")); });
    EXPECT_TRUE(a->isVisible() && a->isEnabled() && b->isVisible());
    QStringList erros;
    // The handler is global and captures a local list by reference, so it is cleared below before
    // the list goes out of scope.
    ApplicationOnException = [&erros](const Exception& e) { erros << e.message(); };
    a->trigger();
    b->trigger();
    // The error travels to the handler through the event loop.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ApplicationOnException = nullptr;
    EXPECT_EQ(abertas, 1);
    // One message only: the first item's opener ran normally, and the second's exception came
    // through the handler instead of escaping trigger().
    EXPECT_EQ(erros, QStringList{QStringLiteral("tela indisponível")});

    RegistrarAbridor(QStringLiteral("ExibirTesteA"), {});
    RegistrarAbridor(QStringLiteral("ExibirTesteB"), {});
    EXPECT_FALSE(a->isVisible() || b->isVisible());
}

namespace {

// Gives each test a prepared menu environment and undoes the global registrations afterwards. The
// test creates the window itself, so it can first choose which items the rights deny.
class MenuServicosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The login step calls this for each named action, reading negados at that moment. Names
        // must be in the set before the window is created to have effect.
        PrepararMenu(dir, [this](const QString& item) { return !negados.contains(item); });
    }
    void TearDown() override
    {
        // The window goes first, while the services and openers its items are bound to are still
        // in place. If the test never created one, the pointer is null and the delete does
        // nothing.
        delete janela.data();
        TServico<IRelatorioHtml>::Remover();
        RegistrarAbridor(QStringLiteral("ExibirCadTabelaProfissao"), {});
        RegistrarAbridor(QStringLiteral("ExibirCadTabelaFuncao"), {});
        // Empty functions take back the menu and the login step that PrepararMenu registered; the
        // login step holds a lambda pointing at this fixture.
        RegistrarMenuPrincipal({});
        RegistrarLogin({});
        // Done before the temporary folder holding the settings file is removed with the fixture's
        // members.
        SetConfigLocalFileName(QString());
    }

    // Needs a window, so tests assert that janela is not null before calling it.
    QAction* item(const char* nome) { return janela->ItemMenu(QString::fromLatin1(nome)); }

    QTemporaryDir dir;
    QPointer<TFPrincipal> janela;
    QSet<QString> negados;
};

} // namespace

namespace {

class TAcessoAuditoriaTeste : public IAcessoAuditoriaLGPD {
public:
    // Holds a reference rather than a copy, so a test can change the answer between two triggers
    // without registering again.
    explicit TAcessoAuditoriaTeste(bool& acesso) : m_acesso(acesso) {}
    bool PossuiAcessoAuditoriaLGPD() override { return m_acesso; }

private:
    bool& m_acesso;
};

} // namespace

// The audit log report asks the registered access test before it opens; the item waits for both.
TEST_F(MenuServicosTest, TheAuditLogReportOpensOnlyForWhomTheAccessTestAllows)
{
    janela = TFPrincipal::Criar();
    ASSERT_NE(janela, nullptr);
    int abertos = 0;
    bool acesso = false;
    RegistrarAbridor(QStringLiteral("ExibirRelLogSistemaLGPD"), [&abertos] { ++abertos; });
    // The opener is registered by now, but on its own it is not enough to show the item.
    EXPECT_FALSE(item("mniRelLogSistemaLGPD")->isVisible()) << "no access test registered";
    TServico<IAcessoAuditoriaLGPD>::Registrar(std::make_unique<TAcessoAuditoriaTeste>(acesso));
    ASSERT_TRUE(item("mniRelLogSistemaLGPD")->isVisible());

    QStringList erros;
    ApplicationOnException = [&erros](const Exception& e) { erros << e.message(); };
    item("mniRelLogSistemaLGPD")->trigger();
    // The refusal reaches the application's handler from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(erros, QStringList{QStringLiteral("Operação não permitida.")});
    EXPECT_EQ(abertos, 0);
    // The same registered object now answers true, so the second trigger opens the report and the
    // count goes from 0 to 1.
    acesso = true;
    item("mniRelLogSistemaLGPD")->trigger();
    EXPECT_EQ(abertos, 1);
    ApplicationOnException = nullptr;
    // TearDown does not withdraw this service or the opener below, and both refer to locals of
    // this test.
    TServico<IAcessoAuditoriaLGPD>::Remover();
    RegistrarAbridor(QStringLiteral("ExibirRelLogSistemaLGPD"), {});
}

// An item follows its target's registration after the window is built, within what the rights
// allow.
TEST_F(MenuServicosTest, ItemsFollowTheRegistrationOfTheirTargetsWithinTheRights)
{
    negados = {QStringLiteral("mniCadFuncao")};
    janela = TFPrincipal::Criar();
    ASSERT_NE(janela, nullptr);
    EXPECT_FALSE(item("mniCadProfissao")->isVisible());
    EXPECT_FALSE(item("mniCadProfissao")->isEnabled());
    RegistrarAbridor(QStringLiteral("ExibirCadTabelaProfissao"), [] {});
    RegistrarAbridor(QStringLiteral("ExibirCadTabelaFuncao"), [] {});
    EXPECT_TRUE(item("mniCadProfissao")->isVisible());
    EXPECT_TRUE(item("mniCadProfissao")->isEnabled());
    // Its opener was registered just above, but the login step denied the item, and registration
    // must not override that.
    EXPECT_FALSE(item("mniCadFuncao")->isVisible());
    RegistrarAbridor(QStringLiteral("ExibirCadTabelaProfissao"), {});
    EXPECT_FALSE(item("mniCadProfissao")->isVisible());
    EXPECT_FALSE(item("mniCadProfissao")->isEnabled());
}

// The version history reaches the report viewer registered by a higher subsystem with its title,
// subtitle and page: a heading before the first note of each published version.
TEST_F(MenuServicosTest, TheVersionHistoryReachesTheRegisteredReportViewer)
{
    // Versions 1 and 2 are the ones expected in the report. Version 3 is unpublished and version 4
    // belongs to another system, so their notes must stay out. Version 2 has two notes on one day,
    // which tests ordering by time.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Sistema (Id, Descricao) VALUES (1, 'QBX'), (2, 'Outro')"),
        QStringLiteral(
            "INSERT INTO Versao (Id, Sistema_Id, Descricao, DataPublicacao, Publicada, Critica, TipoAtualizacao, "
            "ArquivoZip, Ativo)"
            " VALUES (1, 1, '2.0', '2024-01-10', 1, 0, 'Todos', '', 1), (2, 1, '2.1', '2024-03-05', 1, 0, 'Todos', '', "
            "1),"
            " (3, 1, '2.2', '2024-04-01', 0, 0, 'Todos', '', 1), (4, 2, '9.0', '2024-05-01', 1, 0, 'Todos', '', 1)"),
        QStringLiteral("INSERT INTO VersaoHistorico (Versao_Id, Texto, DataRegistro, HoraRegistro) VALUES"
                       " (1, '<p>a</p>', '2024-01-09', '10:00'), (2, '<p>b</p>', '2024-03-04', '09:00'),"
                       " (2, '<p>c</p>', '2024-03-04', '11:00'), (3, '<p>rascunho</p>', NULL, NULL), (4, "
                       "'<p>outro</p>', NULL, NULL)"),
    });
    janela = TFPrincipal::Criar();
    ASSERT_NE(janela, nullptr);
    EXPECT_FALSE(item("mniHistoricoVersoes")->isVisible());

    std::vector<TRelatorioHtml> mostrados;
    TServico<IRelatorioHtml>::Registrar(std::make_unique<TRelatorioHtmlTeste>(mostrados));
    ASSERT_TRUE(item("mniHistoricoVersoes")->isVisible());
    item("mniHistoricoVersoes")->trigger();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0].Titulo, QStringLiteral("Histórico de versões"));
    EXPECT_EQ(mostrados[0].Subtitulo, QStringLiteral("Histórico de versões do sistema QBX."));
    const QString& html = mostrados[0].Html;
    // Newest first at both levels: 2.1 of March precedes 2.0 of January, and within 2.1 the 11:00
    // note c precedes the 09:00 note b under a single heading.
    const QString conteudo = QStringLiteral("<hr><h2>05 DE MARÇO DE 2024 - Versão 2.1</h2><p>c</p><p>b</p>"
                                            "<hr><h2>10 DE JANEIRO DE 2024 - Versão 2.0</h2><p>a</p>");
    EXPECT_TRUE(html.contains(QStringLiteral("<div align=\"justify\">") + conteudo + QStringLiteral("</div>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Tramela ZoriDiruvi :: Histórico de versões</title>")));
}

// Every item of the menu's own names a command of the table, and every command serves an item.
TEST(MenuComandos, EveryCommandItemResolvesToItsCommand)
{
    // Command names used by items of both menus, to be compared as sets. Equality fails in either
    // direction: an item naming an unknown command, or a command that no item uses.
    QSet<QString> usados;
    for (const auto* itens : {&ItensMenuPrincipal(), &ItensMenuEncomendas()})
        for (const TItemMenuPrincipal& i : *itens)
            if (i.tipo == TTipoComando::Especial)
                usados << QString::fromUtf8(i.comando);
    QSet<QString> comandos;
    for (const TComandoEspecial& c : ComandosEspeciais()) {
        // A command whose function is empty would still match by name, so it is checked
        // separately.
        EXPECT_TRUE(bool(c.executar)) << c.nome;
        comandos << QString::fromUtf8(c.nome);
    }
    EXPECT_EQ(usados, comandos);
}
