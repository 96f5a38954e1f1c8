#pragma once

// The user-control component's maintenance screens. The users screen finds one user (by id or by
// a part of the login) and opens the rights editor for it; users themselves are created, changed
// and given passwords in the user registry, so this screen offers no such command. The profiles
// screen lists, adds, renames and deletes profiles and opens the rights editor for one.

#include <QDialog>
#include <QString>

#include <memory>

class DataSource;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBGrid;
class TKyUserControl;
class TKyZReadOnlyQuery;

class TCadUser : public QDialog {
    Q_OBJECT
public:
    explicit TCadUser(TKyUserControl& Control, QWidget* Parent = nullptr);
    ~TCadUser() override;

    QLabel* LbDescricao = nullptr;
    QComboBox* cbCampo = nullptr;
    QLabel* lbCampo = nullptr;
    QLineEdit* edtBusca = nullptr;
    QPushButton* btLocalizar = nullptr;
    TDBGrid* DBGrid = nullptr;
    QPushButton* BtAcess = nullptr;
    QPushButton* BtExit = nullptr;
    QAction* mniPermissoes = nullptr;

    // The list the grid shows.
    TKyZReadOnlyQuery* Lista() const { return m_lista.get(); }

    void Localizar();
    // Makes the user with that id the list's only row; false when there is no such user.
    bool LocalizarId(int IdUser);
    void Acessos();

private:
    void mostrar(std::unique_ptr<TKyZReadOnlyQuery> lista);
    void protegerAdmin();

    TKyUserControl& m_controle;
    DataSource* m_fonte = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> m_lista;
};

class TCadPerfil : public QDialog {
    Q_OBJECT
public:
    explicit TCadPerfil(TKyUserControl& Control, QWidget* Parent = nullptr);
    ~TCadPerfil() override;

    QLabel* LbDescricao = nullptr;
    TDBGrid* DBGrid = nullptr;
    QPushButton* BtAdic = nullptr;
    QPushButton* BtAlt = nullptr;
    QPushButton* BtExclui = nullptr;
    QPushButton* BtAcess = nullptr;
    QPushButton* BtExit = nullptr;

    TKyZReadOnlyQuery* Lista() const { return m_lista.get(); }
    // Re-opens the list and makes the profile with that id current (none: the first).
    void Reabrir(int IdUser = 0);

    void ShowAddProfile();
    void ShowChangeProfile();
    void DeleteProfile();
    void ShowProfileRights();

private:
    TKyUserControl& m_controle;
    DataSource* m_fonte = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> m_lista;
};

// The small dialog that adds a profile or changes its description.
class TIncPerfil : public QDialog {
    Q_OBJECT
public:
    // IdUser 0: adding.
    TIncPerfil(TKyUserControl& Control, TCadPerfil& Lista, int IdUser, const QString& Nome);

    QLabel* LbDescricao = nullptr;
    QLineEdit* EditDescricao = nullptr;
    QPushButton* BtGravar = nullptr;
    QPushButton* BtCancela = nullptr;

    void SaveProfile();

private:
    TKyUserControl& m_controle;
    TCadPerfil& m_listaPerfis;
    int m_id = 0;
};
