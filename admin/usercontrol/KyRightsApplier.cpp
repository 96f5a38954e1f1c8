/*
 * Turns the rights stored for users and profiles into the enabled and visible state of menu items
 * and catalogue actions, and writes edited rights back. An object and its row meet through
 * ObjName, so renaming an object cuts it off from its stored rights. Applying takes two passes:
 * the user's own rows set every named object, then the profile's rows change only those they
 * mention. Saving goes through the store in transactions, and for edited nodes the right and its
 * audit row are committed together.
 */
#include "KyRightsApplier.h"

#include "PermissionCatalogue.h"
#include "SqlTransaction.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <utility>

TKyRightsApplier::TKyRightsApplier(TKyUserStore Store, QWidget* OwnerForm, TPermissionCatalogue* ActionList,
                                   TKyNotAllowedItems NotAllowed)
    : m_store(std::move(Store)), m_owner(OwnerForm), m_actions(ActionList), m_notAllowed(NotAllowed)
{
}

QMenuBar* TKyRightsApplier::MainMenu() const
{
    if (!m_owner)
        return nullptr;
    // The window's own bar is preferred; the deeper search comes second, so a bar inside some
    // child widget is used only when the window has none.
    if (auto* bar = m_owner->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    return m_owner->findChild<QMenuBar*>();
}

QString TKyRightsApplier::ObjName(const QAction* Object)
{
    if (!Object)
        return QString();
    // The action that opens a submenu often has no name of its own, so the menu's name serves as
    // its key.
    if (!Object->objectName().isEmpty())
        return Object->objectName();
    if (QMenu* menu = Object->menu())
        return menu->objectName();
    return QString();
}

QList<QAction*> TKyRightsApplier::MenuItems() const
{
    QList<QAction*> itens;
    QMenuBar* bar = MainMenu();
    if (!bar)
        return itens;
    // A std::function, because the lambda has to call itself. Each heading is listed before its
    // own items.
    std::function<void(const QList<QAction*>&)> percorrer = [&](const QList<QAction*>& acoes) {
        for (QAction* a : acoes) {
            itens << a;
            if (QMenu* sub = a->menu())
                percorrer(sub->actions());
        }
    };
    percorrer(bar->actions());
    return itens;
}

QAction* TKyRightsApplier::parentItem(const QAction* item) const
{
    QMenuBar* bar = MainMenu();
    if (!bar || !item)
        return nullptr;
    // Null means either a top-level item or one that is not in the menu. Callers climbing the tree
    // stop in both cases.
    std::function<QAction*(const QList<QAction*>&, QAction*)> procurar = [&](const QList<QAction*>& acoes,
                                                                             QAction* pai) -> QAction* {
        for (QAction* a : acoes) {
            if (a == item)
                return pai;
            if (QMenu* sub = a->menu())
                if (QAction* achado = procurar(sub->actions(), a))
                    return achado;
        }
        return nullptr;
    };
    return procurar(bar->actions(), nullptr);
}

QList<QAction*> TKyRightsApplier::CatalogueActions() const
{
    return m_actions ? m_actions->Actions() : QList<QAction*>();
}

void TKyRightsApplier::ApplyRights(int UserID, int Profile)
{
    QHash<QString, bool> proprias;
    if (UserID > 0)
        proprias = m_store.OwnRights(UserID);
    // With nobody logged in the rows are empty, and this pass still has to run: it is what
    // withdraws the rights of whoever was there before.
    ApplyRightRows(proprias, false);
    if (UserID <= 0 || Profile <= 0)
        return;
    // This must come second. The first pass sets every named object, so in the reverse order it
    // would wipe out profile grants for which the user has no row.
    ApplyRightRows(m_store.ProfileRights(UserID, Profile), true);
}

void TKyRightsApplier::applyObject(QAction* object, const QHash<QString, bool>& rows, bool profile, bool menuItem)
{
    const QString nome = ObjName(object);
    // An item without a name has no rights key; its state is the menu's own.
    if (nome.isEmpty())
        return;
    const auto it = rows.constFind(nome);
    const bool achado = it != rows.constEnd();
    if (!profile) {
        object->setEnabled(achado);
        object->setVisible(achado || (menuItem ? m_notAllowed.MenuVisible : m_notAllowed.ActionVisible));
    } else if (achado) {
        // Granted by the profile, unless the user blocks it.
        const bool liberado = !it.value();
        object->setEnabled(liberado);
        object->setVisible(liberado);
    }
}

void TKyRightsApplier::ApplyRightRows(const QHash<QString, bool>& Rows, bool Profile)
{
    for (QAction* item : MenuItems()) {
        applyObject(item, Rows, Profile, true);
        // The hook runs once per pass, so a user with a profile triggers it twice for each item;
        // only the second call sees the final state. Items without a name reach it too.
        if (OnMenuItem)
            OnMenuItem(item);
    }
    for (QAction* action : CatalogueActions()) {
        applyObject(action, Rows, Profile, false);
        if (OnAction)
            OnAction(action);
    }
}

void TKyRightsApplier::GrantInitialRights(int IdUser, const QList<QAction*>& Objects)
{
    QSet<QString> concedidos;
    SqlTransaction tx(m_store.Conexao());
    for (QAction* objeto : Objects)
        // The item and every parent item up to the menu's root, each once.
        for (QAction* a = objeto; a; a = parentItem(a)) {
            const QString nome = ObjName(a);
            // Items under one heading share their parents, and a second insert of the same right
            // would fail. The continue still moves on to the parent, so an unnamed item does not
            // end the climb.
            if (nome.isEmpty() || concedidos.contains(nome))
                continue;
            concedidos.insert(nome);
            m_store.InsertRight(IdUser, m_store.Tables().ApplicationID, nome, false, 0);
        }
    tx.commit();
}

void TKyRightsApplier::SaveUserRights(int Alterador, int IdUser, const QSet<QString>& ProfileRights,
                                      const std::vector<TKyRightNode>& Nodes)
{
    const QString& modulo = m_store.Tables().ApplicationID;
    for (const TKyRightNode& no : Nodes) {
        if (!no.Alterado || no.MenuName.isEmpty())
            continue;
        const bool perfil = ProfileRights.contains(no.MenuName);
        SqlTransaction tx(m_store.Conexao());
        // The user's rows hold only differences from the profile. If the choice equals what the
        // profile gives, the row is deleted; ticked without the profile stores Bloqueio 0, and
        // unticked against the profile stores 1.
        if (no.Selecionado == perfil)
            m_store.DeleteRight(IdUser, modulo, no.MenuName);
        else if (m_store.UserRightExists(IdUser, no.MenuName))
            m_store.UpdateRightBlock(IdUser, modulo, no.MenuName, no.Selecionado ? 0 : 1);
        else
            m_store.InsertRight(IdUser, modulo, no.MenuName, true, no.Selecionado ? 0 : 1);
        m_store.WriteRightHistory(Alterador, QStringLiteral("Permissoes"), no.MenuName,
                                  no.Selecionado ? QStringLiteral("Inclusão") : QStringLiteral("Exclusão"), 10, IdUser);
        tx.commit();
    }
}

void TKyRightsApplier::SaveProfileRights(int Alterador, int IdProfile, const std::vector<TKyRightNode>& Nodes)
{
    const QString& modulo = m_store.Tables().ApplicationID;
    for (const TKyRightNode& no : Nodes) {
        if (!no.Alterado || no.MenuName.isEmpty())
            continue;
        // One transaction per node: if a later node fails, those already committed stay saved.
        SqlTransaction tx(m_store.Conexao());
        if (no.Selecionado) {
            // A profile has no blocks, so a grant is simply a row and its removal a delete. The
            // check avoids inserting a right that is already there.
            if (!m_store.UserRightExists(IdProfile, no.MenuName))
                m_store.InsertRight(IdProfile, modulo, no.MenuName, false, 0);
        } else {
            m_store.DeleteRight(IdProfile, modulo, no.MenuName);
        }
        m_store.WriteRightHistory(Alterador, QStringLiteral("Permissoes"), no.MenuName,
                                  no.Selecionado ? QStringLiteral("Inclusão") : QStringLiteral("Exclusão"), 10,
                                  IdProfile);
        tx.commit();
    }
}
