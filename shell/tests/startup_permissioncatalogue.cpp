/*
 * Checks a catalogue of named user rights in its two forms: the plain entries returned by
 * Permissoes() and the QAction objects that TPermissionCatalogue hands out for them. The first
 * test counts and validates the entries, and the second looks actions up by name and compares them
 * with the expected texts. The third changes the enabled and visible states of one action and
 * follows what Permitido and VerificarPermissao answer. The second and third tests each build a
 * catalogue object of their own.
 */
#include "Exception.h"
#include "PermissionCatalogue.h"

#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// A null pointer becomes an empty QString, so an entry without a category is counted under the
// empty key, and one without a caption fails the emptiness check.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

TEST(PermissionCatalogue, EveryRightOnceWithItsCategoryAndCaption)
{
    const auto entries = Permissoes();
    // Adding or removing a right means changing this total, the action count in the next test and,
    // where its category is checked below, that count too.
    ASSERT_EQ(entries.size(), 264u);
    QSet<QString> names;
    QMap<QString, int> byCategory, byCaption;
    int shortcuts = 0, hints = 0;
    for (const TPermissao& p : entries) {
        const QString name = text(p.Nome);
        EXPECT_TRUE(name.startsWith("act")) << p.Nome;
        // Names are compared in lower case because Action() finds them whatever their case: two
        // names differing only in case could not be told apart there.
        EXPECT_FALSE(names.contains(name.toLower())) << "repeated: " << p.Nome;
        names.insert(name.toLower());
        EXPECT_FALSE(text(p.Titulo).trimmed().isEmpty()) << p.Nome;
        // QAction reads an ampersand in its text as the mark of a mnemonic, so a caption holding
        // one would not be shown as written.
        EXPECT_FALSE(text(p.Titulo).contains('&')) << p.Nome;
        ++byCategory[text(p.Categoria)];
        ++byCaption[text(p.Titulo)];
        // The comparison adds 0 or 1, so this counts entries whose pointer is set, not the length
        // or content of the shortcut.
        shortcuts += p.Atalho != nullptr;
        hints += p.Dica != nullptr;
    }
    EXPECT_EQ(byCategory.value(""), 2);
    EXPECT_EQ(byCategory.value("Passagens"), 38);
    EXPECT_EQ(byCategory.value("ALP"), 36);
    EXPECT_EQ(byCategory.value("Usuários"), 5);
    EXPECT_EQ(byCategory.value("WebParceiro"), 1);
    // Captions repeat across categories; the category tells them apart.
    EXPECT_EQ(byCaption.value("Voltar pendente"), 7);
    EXPECT_EQ(byCaption.value("Alterar data caixa"), 3);
    EXPECT_EQ(byCaption.value("Aprovar contrato"), 6);
    EXPECT_EQ(shortcuts, 1);
    EXPECT_EQ(hints, 1);
}

TEST(PermissionCatalogue, ActionsCarryTheRights)
{
    TPermissionCatalogue catalogue;
    ASSERT_EQ(catalogue.Actions().size(), 264);
    for (QAction* action : catalogue.Actions()) {
        // One action is expected to start both disabled and hidden; the others start enabled and
        // visible.
        const bool usuario = action->objectName() == "actUsuario";
        EXPECT_EQ(action->isEnabled(), !usuario) << qPrintable(action->objectName());
        EXPECT_EQ(action->isVisible(), !usuario) << qPrintable(action->objectName());
    }
    // The samples cover accented text, an empty category, a caption equal to the name, a caption
    // shared between categories and the action that starts hidden.
    struct Case {
        const char* nome;
        const char* categoria;
        const char* titulo;
    } cases[] = {
        {"actNaoRestringirSetor", "Usuários", "Não restringir setor de trabalho"},
        {"actEscalarVeiculo", "Escalas", "Escalar veículos"},
        {"actPermitirPrecificacaoDinamica", "Linhas, horários e viagens", "actPermitirPrecificacaoDinamica"},
        {"actVoltarPendenteFatura", "Fatura", "Voltar pendente"},
        {"actConsultarTarifaHorarioRestrito", "", "Consultar tarifa mesmo em horário restrito"},
        {"actUsuario", "Lista de passageiros", "Usuario"},
    };
    for (const Case& c : cases) {
        QAction* action = catalogue.Action(QString::fromUtf8(c.nome));
        // A fatal assertion, since the lines after it dereference the pointer.
        ASSERT_NE(action, nullptr) << c.nome;
        EXPECT_EQ(action->objectName(), QString::fromUtf8(c.nome));
        EXPECT_EQ(TPermissionCatalogue::Categoria(action), QString::fromUtf8(c.categoria)) << c.nome;
        EXPECT_EQ(action->text(), QString::fromUtf8(c.titulo)) << c.nome;
    }
    // Comparing pointers shows that both spellings reach the same object, not two actions with
    // equal contents.
    EXPECT_EQ(catalogue.Action("ACTESCALARVEICULO"), catalogue.Action("actEscalarVeiculo"));
    EXPECT_EQ(catalogue.Action("actInexistente"), nullptr);
    // An action renamed after the catalogue was made answers to its new name only.
    QAction* renomeada = catalogue.Action("actEscalarVeiculo");
    // The lookup has to follow the current objectName: the old name must stop matching, and the
    // new one must match in another case too.
    renomeada->setObjectName(QStringLiteral("actEscalarOutroVeiculo"));
    EXPECT_EQ(catalogue.Action("actEscalarVeiculo"), nullptr);
    EXPECT_EQ(catalogue.Action("ACTESCALAROUTROVEICULO"), renomeada);
    renomeada->setObjectName(QStringLiteral("actEscalarVeiculo"));
    EXPECT_EQ(catalogue.Action("actImpressaoEncomenda")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(catalogue.Action("actAtenderContratoClienteDescto")->toolTip(),
              catalogue.Action("actAtenderContratoClienteDescto")->text());
}

TEST(PermissionCatalogue, ARightIsTheEnabledStateOfItsAction)
{
    TPermissionCatalogue catalogue;
    QAction* escalar = catalogue.Action("actEscalarVeiculo");
    EXPECT_TRUE(catalogue.Permitido("actEscalarVeiculo"));
    EXPECT_NO_THROW(catalogue.VerificarPermissao("actEscalarVeiculo"));

    // A right the user lacks: disabled and still visible.
    escalar->setEnabled(false);
    EXPECT_FALSE(catalogue.Permitido("actEscalarVeiculo"));
    try {
        catalogue.VerificarPermissao("actEscalarVeiculo");
        // FAIL returns from the test function, so the steps after the try block do not run when no
        // exception comes.
        FAIL() << "no refusal";
    } catch (const Exception& e) {
        // The message is a fixed sentence, a carriage return and the caption of the action, not
        // its name.
        EXPECT_EQ(e.message(), "Usuário sem permissão para esta operação:\rEscalar veículos");
    }
    // A right blocked for the user: hidden, which is no right either.
    escalar->setEnabled(true);
    escalar->setVisible(false);
    EXPECT_FALSE(catalogue.Permitido("actEscalarVeiculo"));
    // Enabled while hidden, in whatever order the rights are applied, it is still no right: the
    // enabled state alone tells a right held and not blocked.
    escalar->setEnabled(false);
    // QAction keeps a hidden action disabled and only remembers this request, which is why
    // isEnabled() stays false on the next line.
    escalar->setEnabled(true);
    EXPECT_FALSE(escalar->isEnabled());
    EXPECT_FALSE(catalogue.Permitido(QStringLiteral("actEscalarVeiculo")));
    // Showing the action applies the remembered request, so the right returns without another
    // setEnabled call.
    escalar->setVisible(true);
    EXPECT_TRUE(catalogue.Permitido("actEscalarVeiculo"));

    EXPECT_FALSE(catalogue.Permitido("actUsuario"));
    EXPECT_FALSE(catalogue.Permitido("actInexistente"));
    // An unknown name is refused like a missing right, so a misspelt name never grants anything
    // here.
    EXPECT_THROW(catalogue.VerificarPermissao("actInexistente"), Exception);

    // Executing an action changes nothing.
    escalar->trigger();
    EXPECT_TRUE(escalar->isEnabled());
    EXPECT_TRUE(escalar->isVisible());
    EXPECT_EQ(escalar->text(), "Escalar veículos");
}
