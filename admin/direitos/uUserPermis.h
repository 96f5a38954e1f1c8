#pragma once

// The rights editor: every item of the main menu and every action of the permission catalogue as
// two trees, granted or revoked for one profile or one user. A user's state of an object is the
// profile's, corrected by the user's own row; saving writes only the changed nodes, through the
// user-control component. Nothing is written before "&Gravar"; rights of the running program do
// not change, which the editor says on closing after a change of the menu tree.

#include "KyUserControl.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// A node of either tree.
struct TTreeMenu {
    bool Grupo = false;  // a heading (of the action tree, or a submenu without a name), not an object
    int Selecionado = 0; // 1 granted, 0 revoked
    int Alterado = 0;    // 1 once changed since the editor opened
    QString MenuName;
};
using TTreeAction = TTreeMenu;

class TUserPermis : public QDialog {
    Q_OBJECT
public:
    explicit TUserPermis(TKyUserControl& Control, QWidget* Parent = nullptr);
    ~TUserPermis() override;

    // Loads the states for a user (its own rows over its profile's) or for a profile.
    void AbrirUsuario(int IdUser, int Perfil, const QString& Login);
    void AbrirPerfil(int IdProfile, const QString& Nome);

    QLabel* LbUser = nullptr;
    QLabel* LbDescricao = nullptr;
    QTabWidget* PageControl = nullptr;
    QTreeWidget* TreeMenu = nullptr;
    QTreeWidget* TreeAction = nullptr;
    QPushButton* BtLibera = nullptr;
    QPushButton* BtBloqueia = nullptr;
    QPushButton* BtGrava = nullptr;
    QPushButton* BtCancel = nullptr;

    // The node data of a tree item (nullptr for none).
    TTreeMenu* No(QTreeWidgetItem* Item) const;
    // The item of an object's name in a tree (nullptr when absent).
    QTreeWidgetItem* Item(QTreeWidget* Tree, const QString& MenuName) const;
    // The editor's changed flag: the menu tree was changed.
    bool FAlteracao = false;

    // The operations of the clicks and buttons.
    void TreeMenuClick(QTreeWidgetItem* Item);
    void TreeMenuDblClick(QTreeWidgetItem* Item);
    void TreeActionClick(QTreeWidgetItem* Item);
    void BtLiberaClick();
    void BtBloqueiaClick();
    void BtGravaClick();

    void done(int r) override;

private:
    void montarMenu();
    void montarAcoes();
    void carregarEstados();
    void marcar(QTreeWidgetItem* item, int selecionado);
    void todos(int selecionado);
    std::vector<TKyUserControl::TRightNode> nos(QTreeWidget* tree) const;
    QTreeWidgetItem* novoNo(QTreeWidget* tree, QTreeWidgetItem* pai, const QString& texto, const TTreeMenu& dados);

    TKyUserControl& m_controle;
    bool m_usuario = false;
    int m_id = 0;
    QHash<QString, int> m_proprias; // the user's own rows (name → Bloqueio) or the profile's
    QSet<QString> m_perfil;         // the rows of the user's profile
    std::vector<std::unique_ptr<TTreeMenu>> m_nos;
};
