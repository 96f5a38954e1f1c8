#pragma once

// The rights on the objects under rights: every item of the owner window's main menu and every
// action of the permission catalogue. It applies the logged-in user's rights to them, grants the
// initial user its first ones and stores what the rights editor changed; the rows are read and
// written through the store.

#include "KyUserStore.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;
class TPermissionCatalogue;

// What an object without a right looks like: disabled, and hidden unless these say visible.
struct TKyNotAllowedItems {
    bool MenuVisible = true;
    bool ActionVisible = true;
};

// What the rights editor hands to the saving per node: the object's name, its state and
// whether it was changed.
struct TKyRightNode {
    QString MenuName;
    bool Selecionado = false;
    bool Alterado = false;
};

class TKyRightsApplier {
public:
    TKyRightsApplier(TKyUserStore Store, QWidget* OwnerForm, TPermissionCatalogue* ActionList,
                     TKyNotAllowedItems NotAllowed);

    // After the rights of each menu item, and of each action, were applied.
    std::function<void(QAction*)> OnMenuItem;
    std::function<void(QAction*)> OnAction;

    // Reads the user's rights (one statement for the user's rows, one for the profile's) and
    // applies them; UserID 0 leaves every object not granted.
    void ApplyRights(int UserID, int Profile);
    // Applies one result set: own rows (name → granted) or profile rows (name → blocked for the user).
    void ApplyRightRows(const QHash<QString, bool>& Rows, bool Profile);
    // The objects under rights: the named items of the owner's main menu at every level (submenu
    // headers and separators included), parents before their items, and the catalogue's actions.
    QList<QAction*> MenuItems() const;
    QList<QAction*> CatalogueActions() const;
    // The owner form's main menu (nullptr when it has none).
    QMenuBar* MainMenu() const;
    // The name of a menu item or action as the rights rows hold it (a submenu header takes its
    // menu's name when it has none of its own).
    static QString ObjName(const QAction* Object);

    // Grants each object and every parent item up to the menu's root, each name once, in one
    // transaction; empty references grant nothing.
    void GrantInitialRights(int IdUser, const QList<QAction*>& Objects);
    // Stores the changed nodes of the editor with an audit row each, made by Alterador; a user
    // row equal to what the profile gives is removed. Each node's row and its audit row are
    // written together.
    void SaveUserRights(int Alterador, int IdUser, const QSet<QString>& ProfileRights,
                        const std::vector<TKyRightNode>& Nodes);
    void SaveProfileRights(int Alterador, int IdProfile, const std::vector<TKyRightNode>& Nodes);

private:
    QAction* parentItem(const QAction* item) const;
    void applyObject(QAction* object, const QHash<QString, bool>& rows, bool profile, bool menuItem);

    TKyUserStore m_store;
    QPointer<QWidget> m_owner;
    QPointer<TPermissionCatalogue> m_actions;
    TKyNotAllowedItems m_notAllowed;
};
