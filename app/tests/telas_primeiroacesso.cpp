// The first start on a new demo database, as scripts/run leaves it: the program creates the
// initial administrator, the first login changes its password, and the main menu already offers
// every screen that is in the program: the walk-through of docs/administration.md, whose quoted
// texts are the ones asserted here.

#include "telas_apoio.h"

#include "uAbridores.h"
#include "uMenuPrincipal.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using namespace kytelas;

// Whether the item's screen or command is in the program (what the menu binds it to).
bool construido(const TItemMenuPrincipal& item)
{
    switch (item.tipo) {
    case TTipoComando::Abridor:
    case TTipoComando::Componente: return TServico<TAbridor>::Registrado(QString::fromUtf8(item.comando));
    case TTipoComando::Especial:
        for (const TComandoEspecial& c : ComandosEspeciais())
            if (qstrcmp(c.nome, item.comando) == 0)
                return !c.disponivel || c.disponivel();
        return false;
    case TTipoComando::Nenhum: return true;
    }
    return false;
}

// The item and every menu above it show and are enabled.
bool alcancavel(QAction* a)
{
    if (!a->isVisible() || !a->isEnabled())
        return false;
    for (QObject* o : a->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            return alcancavel(menu->menuAction());
    return true;
}

} // namespace

TEST(PrimeiroAcesso, OAdministradorCriadoNoPrimeiroInicioJaVeCadaTelaDoPrograma)
{
    ProgramaDemo programa;
    ASSERT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Login = 'Admin'")), QStringLiteral("0"));
    Mensagens msgs;
    QPointer<TFPrincipal> janela =
        Entrar(QStringLiteral("ADMIN"), QStringLiteral("Inicial1"), QStringLiteral("Admin2025"));
    ASSERT_NE(janela.data(), nullptr) << msgs.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("Perfil_Nome")), QStringLiteral("Administração"));
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")), QStringLiteral("0001"));

    QStringList faltam;
    std::vector<TItemMenuPrincipal> itens = ItensMenuPrincipal();
    // The demo turns the express-parcel module on.
    itens.insert(itens.end(), ItensMenuEncomendas().begin(), ItensMenuEncomendas().end());
    for (const TItemMenuPrincipal& item : itens) {
        if (!*item.nome || !construido(item))
            continue;
        QAction* a = janela->ItemMenu(QString::fromUtf8(item.nome));
        if (!a || !alcancavel(a))
            faltam << QStringLiteral("%1 › %2 (%3)")
                          .arg(QString::fromUtf8(item.topo), QString::fromUtf8(item.caminho),
                               QString::fromUtf8(item.nome));
    }
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
    // What the demo keeps for the administrator came with it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosPerfisDelegaveis d JOIN Usuarios u ON u.IdUser = "
                                   "d.Usuario_id WHERE u.Login = 'Admin'")),
              QStringLiteral("1"));
    delete janela.data();
}
