#pragma once

// The user-control component: the one object that knows who is working. One instance sits on the
// main window. It keeps its tables in the main database (users and profiles, rights, extra rights,
// access log) and creates the missing ones at start, makes sure the initial login user exists with
// its first rights, runs the automatic logon or the login window, holds the logged-in user, binds
// three main-menu items and one catalogue action to its windows, and applies the logged-in user's
// rights to every main-menu item of its owner window and to every action of the permission
// catalogue, once, right after the login.
//
// It is configured entirely through its properties; it never reads the workstation settings or
// the system parameters itself. Every statement runs on Connection with its values bound.
//
// The tables and their statements are the store's (KyUserStore.h), the rights on menu items and
// actions the applier's (KyRightsApplier.h); both are made from the properties when an operation
// needs them, so the component keeps only the properties, the events, the current user and the
// windows.
//
// Passwords: see KySenhas.h. The current user holds no password, and no event receives one.

#include "KyRightsApplier.h"
#include "KySenhas.h"
#include "KyUserSettings.h"
#include "KyUserStore.h"
#include "Params.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class Field;
class QAction;
class QMenu;
class QDialog;
class QMenuBar;
class QWidget;
class SqlConnection;
class TKyZReadOnlyQuery;
class TPermissionCatalogue;

enum TGetLoginName { lnNone, lnUserName, lnMachineName };

// An extra right on a control of another form (none in this program).
struct TUCCollectionItem {
    QString FormName;
    QString CompName;
    QString Caption;
    QString GroupName;
    QString DisplayName() const { return FormName + QLatin1Char('.') + CompName; }
};

// A window opener: a menu item, a catalogue action, or both.
struct TUCOpener {
    QPointer<QAction> MenuItem;
    QPointer<QAction> Action;
};

class TKyUserControl : public QObject {
    Q_OBJECT
public:
    explicit TKyUserControl(QObject* owner = nullptr);
    ~TKyUserControl() override;

    // ---- Properties (the values of this program are set by the main window) ----
    bool AutoStart = false;
    QString ApplicationID;
    // The window whose main menu receives rights (the main window).
    QPointer<QWidget> OwnerForm;
    struct {
        QPointer<TPermissionCatalogue> ActionList;
    } Actions;
    struct : TUCOpener {
        bool UsePrivilegedField = false;
        bool ProtectAdmin = true;
    } UsersForm;
    // The legacy cipher and the compatibility digests (EncryptKey is Senhas.Cifra.Chave).
    TConfigSenhas Senhas;
    TKyNotAllowedItems NotAllowedItems;
    struct {
        struct {
            bool Active = false;
            QString User;
            QString Password;
            bool MessageOnError = true;
        } AutoLogon;
        struct {
            QString User;
            // Given to the initial user when it is created; empty: it is not created.
            QString Password;
            QString Email;
            QStringList InitialRights;
        } InitialLogin;
        int MaxLoginAttempts = 0;
        TGetLoginName GetLoginName = lnNone;
    } Login;
    struct : TUCOpener {
        bool Active = false;
        QString TableLog = QStringLiteral("UCLog");
    } LogControl;
    QList<TUCCollectionItem> ExtraRight;
    struct : TUCOpener {
        bool Active = true;
    } UsersProfile;
    QString TableUsers;
    QString TableRights;
    struct : TUCOpener {
        bool ForcePassword = false;
        int MinPasswordLength = 0;
    } ChangePasswordForm;
    QPointer<SqlConnection> Connection;
    QString About() const;

    TUserSettings UserSettings;
    // The logged-in user.
    TUserDef CurrentUser;
    // Failed attempts since the built-in login window opened.
    int LoginAttempts() const { return m_attempts; }

    // ---- Events ----
    std::function<void(TKyUserControl& Sender)> OnStartApplication;
    std::function<void(TKyUserControl& Sender, QString& User)> OnLogin;
    std::function<void(TKyUserControl& Sender, int IdUser, const QString& Usuario, const QString& Nome,
                       const QString& Email, bool Privilegiado)>
        OnLoginSucess;
    std::function<void(TKyUserControl& Sender, const QString& Usuario)> OnLoginError;
    std::function<void(TKyUserControl& Sender, QAction* MenuItem)> OnApplyRightsMenuIt;
    std::function<void(TKyUserControl& Sender, QAction* Action)> OnApplyRightsActionIt;
    using TCustomForm = std::function<void(TKyUserControl& Sender, QDialog*& CustomForm)>;
    TCustomForm OnCustomUsersForm, OnCustomUsersProfileForm, OnCustomLoginForm, OnCustomChangePasswordForm,
        OnCustomLogControlForm;
    std::function<void(TKyUserControl& Sender, QDialog*& CustomForm, QStringList& Msg)> OnCustomInitialMsg;
    std::function<void(TKyUserControl& Sender, QString& Login, QString& Name, QString& Mail, int& Profile,
                       bool& Privuser)>
        OnAddUser;
    std::function<void(TKyUserControl& Sender, int IDUser, QString& Login, QString& Name, QString& Mail, int& Profile,
                       bool& Privuser)>
        OnChangeUser;
    std::function<void(TKyUserControl& Sender, int IDUser, bool& CanDelete, QString& ErrorMsg)> OnDeleteUser;
    std::function<void(TKyUserControl& Sender, QString& Profile)> OnAddProfile;
    std::function<void(TKyUserControl& Sender, int IDProfile, bool& CanDelete, QString& ErrorMsg)> OnDeleteProfile;
    // A password was changed through the component; SenhaHash is the stored form.
    std::function<void(TKyUserControl& Sender, int IDUser, const QString& Login, const QString& SenhaHash)>
        OnChangePassword;
    std::function<void(TKyUserControl& Sender, int IDUser)> OnLogoff;

    // The windows the maintenance screens supply (users, profiles, log); empty: nothing opens.
    std::function<QDialog*(TKyUserControl&Sender)> CreateUsersForm, CreateProfilesForm, ShowLogForm;
    // Queues the setting of a user's terminal-server account to a password just typed (the data
    // module's command queue); empty: nothing is queued and users marked for it stay marked.
    std::function<void(const QString& Login, const QString& Senha, const QString& Nome)> CadastrarUsuarioTS;
    // Ends the program (the application told to terminate); the default only records it.
    std::function<void()> OnTerminate;
    bool Terminated() const { return m_terminated; }
    void Terminate();

    // ---- Operations ----

    // The checks of loading: the required openers and names (raising their messages, steps already
    // done stay done), the bindings of the openers, OnStartApplication, and with AutoStart the
    // start-up once the connection is up.
    void Loaded();
    // Creates the missing tables, prepares the initial user, runs the automatic logon or the login
    // window, and applies the rights. An error of the tables or the initial user reaches the
    // caller after the login and the rights.
    void Execute();
    // The login check: on success the user becomes the current user (OnLoginSucess fires); on
    // failure OnLoginError fires and the current user stays. A row still in the legacy form is
    // rewritten with its hash at its first successful login.
    bool VerificaLogin(const QString& User, const QString& Password);
    // The password check of a re-check: true when Password is the stored password of the user with
    // that login; loads nothing and fires nothing.
    bool ConfereSenha(const QString& Login, const QString& Password);
    void Logoff();
    // Adds a user (id: the highest plus 1, under a lock) and returns its id.
    int AddUser(const QString& Login, const QString& Password, bool PrivUser, int Profile, const QString& Mail,
                const QString& Name);
    void ChangeUser(int IDUser, const QString& Login, bool PrivUser, int Profile, const QString& Mail,
                    const QString& Name);
    void ChangePassword(int IDUser, const QString& NewPassword);
    void Log(const QString& Msg, int Nivel = 0);
    // Rows of the users table under the caller's condition (typed values only as parameters). The
    // dataset is the caller's.
    std::unique_ptr<TKyZReadOnlyQuery> BuscaUsuario(const QString& Condition, const SqlBinds& Params = {});
    // A field text handler that shows "(Campo Bloqueado)" instead of the value.
    static void HideField(Field& Sender, QString& Text, bool DisplayText);

    void ShowUsersWindow();
    void ShowProfilesWindow();
    void ShowChangePasswordWindow();
    void ShowLoginWindow();

    // ---- Rights ----

    // Reads the current user's rights (one statement for the user's rows, one for the profile's)
    // and applies them to the menu items and actions.
    void ApplyRights();
    // Applies one result set: own rows (name → granted) or profile rows (name → blocked for the user).
    void ApplyRightRows(const QHash<QString, bool>& Rows, bool Profile);
    // The objects under rights: the named items of the owner's main menu at every level (submenu
    // headers and separators included), parents before their items, and the catalogue's actions.
    QList<QAction*> MenuItems() const;
    QList<QAction*> CatalogueActions() const;
    // The name of a menu item or action as the rights rows hold it (a submenu header takes its
    // menu's name when it has none of its own).
    static QString ObjName(const QAction* Object);

    void InsertRight(int IdUser, const QString& Modulo, const QString& ObjName, bool ComBloqueio, int Bloqueio);
    void UpdateRightBlock(int IdUser, const QString& Modulo, const QString& ObjName, int Bloqueio);
    void DeleteRight(int IdUser, const QString& Modulo, const QString& ObjName);
    bool UserRightExists(int IdUser, const QString& ObjName);
    void WriteRightHistory(int Usuario, const QString& Entidade, const QString& ObjName, const QString& Operacao,
                           int Tipo, int Chave);

    // ---- Maintenance of users, profiles and rights ----

    // The next id of a user or a profile, one sequence for both: the highest plus 1, 1 on an empty
    // table. Only a proposal: AddUser and AddProfile take theirs under a lock.
    int NextUserId();
    // Adds a profile (OnAddProfile may change the description first) with an id taken under a
    // lock inside the insert's transaction; returns the id.
    int AddProfile(const QString& Nome);
    void ChangeProfile(int IdProfile, const QString& Nome);
    // Another profile (an id other than ExceptId) has exactly that description.
    bool ProfileExists(const QString& Nome, int ExceptId);
    // A user row names the profile.
    bool ProfileHasUsers(int IdProfile);
    // Deletes the profile and its rights rows unless OnDeleteProfile refuses (false, with the
    // handler's message in ErrorMsg). The caller checks ProfileHasUsers first.
    bool DeleteProfile(int IdProfile, QString& ErrorMsg);
    // Whether the logged-in user may edit the rights of that user row: with ProtectAdmin, the
    // initial account's rights only by the initial account itself.
    bool MayEditRights(int IdUser, const QString& Login) const;

    using TRightNode = TKyRightNode;
    // The rights rows of one holder in this module: name → Bloqueio.
    QHash<QString, int> RightRows(int IdUser);
    // The rights editor for a user (with its profile) or a profile, modal; parent: the list window.
    void ShowUserRights(int IdUser, int Perfil, const QString& Login, QWidget* Parent = nullptr);
    // The rights editor for the user with that id, reached through the users window (built, never
    // shown, freed in every case); "Usuário não encontrado." when its list has no such user.
    void ShowUserPermission(int IdUser);
    void ShowProfileRights(int IdProfile, const QString& Nome, QWidget* Parent = nullptr);
    // Stores the changed nodes of the editor with an audit row each; a user row equal to what the
    // profile gives is removed. Each node's row and its audit row are written together.
    void SaveUserRights(int IdUser, const QSet<QString>& ProfileRights, const std::vector<TRightNode>& Nodes);
    void SaveProfileRights(int IdProfile, const std::vector<TRightNode>& Nodes);
    // The owner form's main menu (nullptr when it has none).
    QMenuBar* MainMenu() const;

    // ---- Access log ----

    // Log rows with the user's name whose Data lies between De and Ate (both "yyyyMMddhhmmss",
    // bounds included), newest first; NivelMinimo < 0 and IdUser 0 do not restrict.
    std::unique_ptr<TKyZReadOnlyQuery> OpenLog(const QString& De, const QString& Ate, int NivelMinimo, int IdUser);
    // Deletes the log rows of the period up to NivelMaximo (of IdUser unless 0).
    void DeleteLog(const QString& De, const QString& Ate, int NivelMaximo, int IdUser);

    // ---- Data access ----
    // Connection, for the component's statements and its windows'; without one they fail as any
    // query without a connection does.
    SqlConnection& Conexao() const;
    bool TableExists(const QString& Name);
    bool IsConnected() const;
    // The store and the rights applier over the current properties.
    TKyUserStore Store() const;
    TKyRightsApplier Rights();

private:
    void bind(TUCOpener& opener, void (TKyUserControl::*show)());
    void createTables();
    void PrepareUsersTable(bool Exists);
    void showInitialMessage();
    void AutoLogon();
    void LoadUser(const TUserDef& User);
    void queueTerminalAccount(int IdUser, const QString& Login, const QString& Password, const QString& Nome);
    void showBuiltInLogin();
    void showCustom(TCustomForm& custom, std::function<QDialog*(TKyUserControl&)>& create);

    int m_attempts = 0;
    bool m_terminated = false;
    QTimer m_autoStart;
};

// The component of the main window (nullptr while there is none).
TKyUserControl* UserControl();
void SetUserControl(TKyUserControl* Control);
