/*
 * Runs the user control of the program: start-up, login, the windows for users and profiles, and
 * the rights on menus and actions. Loaded checks the properties and binds the menu items, then the
 * timer waits for the connection and calls Execute, which prepares the tables, logs somebody in
 * and applies the rights. CurrentUser is the shared state: LoadUser fills it, Logoff empties it,
 * and the login window, the log and the rights read it. Database work goes to a store and rights
 * work to an applier, both built afresh for each call from the current properties, while this
 * class adds the events and the windows.
 */
#include "KyUserControl.h"

#include "Exception.h"
#include "Field.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySysUtils.h"
#include "OsSystem.h"
#include "PermissionCatalogue.h"
#include "SqlConnection.h"
#include "uBase.h"
#include "uCadUser.h"
#include "uUserPermis.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Does not own the control; the QPointer turns null when the object is destroyed, so UserControl()
// can return nullptr.
QPointer<TKyUserControl> g_control;

// The applier over the component's properties, without its events.
TKyRightsApplier aplicador(const TKyUserControl& c)
{
    return TKyRightsApplier(c.Store(), c.OwnerForm, c.Actions.ActionList, c.NotAllowedItems);
}

// The built-in login window, shown only when the owner supplies none.
class TLoginWindow : public QDialog {
public:
    // The window keeps a reference to the control, takes its texts and login options from it, and
    // reports back through VerificaLogin and Terminate.
    explicit TLoginWindow(TKyUserControl& control) : m_control(control)
    {
        const TLoginFormMSG& t = control.UserSettings.Login;
        setObjectName(QStringLiteral("LoginWindow"));
        setWindowTitle(t.WindowCaption);
        auto* form = new QFormLayout;
        EditUsuario = new QLineEdit(this);
        EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
        // Longer input is cut by the field itself, so a login over 15 characters or a password
        // over 10 cannot be typed in this window.
        EditUsuario->setMaxLength(15);
        EditSenha = new QLineEdit(this);
        EditSenha->setObjectName(QStringLiteral("EditSenha"));
        EditSenha->setMaxLength(10);
        EditSenha->setEchoMode(QLineEdit::Password);
        form->addRow(t.LabelUser, EditUsuario);
        form->addRow(t.LabelPassword, EditSenha);
        auto* esqueci = new QLabel(QStringLiteral("Esqueci a senha"), this);
        esqueci->setObjectName(QStringLiteral("lbEsqueci"));
        // Only with an e-mail component, which this program has none of.
        esqueci->setVisible(false);
        esqueci->setEnabled(false);
        auto* botoes = new QDialogButtonBox(this);
        BtOK = botoes->addButton(t.BtOk, QDialogButtonBox::AcceptRole);
        BtOK->setObjectName(QStringLiteral("BtOK"));
        BtOK->setDefault(true);
        BtCancela = botoes->addButton(t.BtCancel, QDialogButtonBox::RejectRole);
        BtCancela->setObjectName(QStringLiteral("BtCancela"));
        auto* coluna = new QVBoxLayout(this);
        coluna->addLayout(form);
        coluna->addWidget(esqueci);
        coluna->addWidget(botoes);
        KyConnect(BtOK, &QPushButton::clicked, this, [this] { ok(); });
        connect(BtCancela, &QPushButton::clicked, this, [this] {
            // Terminate must come before done: with nobody logged in, done closes the window only
            // once the control is marked as terminated.
            m_control.Terminate();
            done(QDialog::Rejected);
        });
        if (control.Login.GetLoginName == lnUserName)
            EditUsuario->setText(osUserName());
        else if (control.Login.GetLoginName == lnMachineName)
            EditUsuario->setText(ComputerName());
        // With a name suggested, the user only has the password left to type.
        if (control.Login.GetLoginName != lnNone)
            EditSenha->setFocus();
    }

    // QDialog sends accept, reject, the Escape key and the closing of the window through done, so
    // this one override holds them all back.
    void done(int r) override
    {
        // Nobody logged in: the window stays, unless the program is ending.
        if (m_control.CurrentUser.UserID == 0 && !m_control.Terminated())
            return;
        QDialog::done(r);
    }

    QLineEdit* EditUsuario = nullptr;
    QLineEdit* EditSenha = nullptr;
    QPushButton* BtOK = nullptr;
    QPushButton* BtCancela = nullptr;

private:
    void ok()
    {
        QString usuario = EditUsuario->text();
        // The handler runs before the check and is given the local copy of the name that
        // VerificaLogin then receives.
        if (m_control.OnLogin)
            m_control.OnLogin(m_control, usuario);
        QString senha = EditSenha->text();
        // The field is emptied before the check, so a refused attempt leaves no old password to be
        // sent again.
        EditSenha->clear();
        const bool aceito = m_control.VerificaLogin(usuario, senha);
        ApagarSenha(senha);
        if (aceito) {
            // This closes the window because VerificaLogin has already filled CurrentUser through
            // LoadUser.
            done(QDialog::Accepted);
            return;
        }
        WarningMsg(m_control.UserSettings.CommonMessages.InvalidLogin);
        // A limit of 0 or less means unlimited attempts, and nothing is counted then. With a limit
        // of 3, the first two refusals leave the window open and the third ends the program's
        // login.
        if (m_control.Login.MaxLoginAttempts > 0 && ++m_tentativas >= m_control.Login.MaxLoginAttempts) {
            ErrorMsg(Format(m_control.UserSettings.CommonMessages.MaxLoginAttemptsError,
                            {m_control.Login.MaxLoginAttempts}));
            m_control.Terminate();
            done(QDialog::Rejected);
        }
    }

    TKyUserControl& m_control;
    // Counts the refused attempts of this window only; a new login window starts again at 0.
    int m_tentativas = 0;
};

} // namespace

TKyUserControl* UserControl()
{
    return g_control.data();
}

void SetUserControl(TKyUserControl* Control)
{
    // Ownership stays with the caller; passing nullptr unregisters the current control.
    g_control = Control;
}

TKyUserControl::TKyUserControl(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("UserControl"));
    // The timer is only prepared here. Once Loaded starts it, it looks every 50 ms whether the
    // connection is there.
    m_autoStart.setInterval(50);
    KyConnect(&m_autoStart, &QTimer::timeout, this, [this] {
        if (!IsConnected())
            return;
        // Stopped before Execute, because the modal windows opened there run their own event loop,
        // in which the timer would fire again.
        m_autoStart.stop();
        Execute();
    });
}

TKyUserControl::~TKyUserControl()
{
    // The QPointer would be cleared only later, in the QObject destructor; this keeps
    // UserControl() from returning a half-destroyed object. Another control registered since then
    // is left in place.
    if (g_control == this)
        g_control = nullptr;
}

QString TKyUserControl::About() const
{
    return QStringLiteral("Controle de usuários 1.0");
}

void TKyUserControl::Terminate()
{
    // The flag is set before the handler runs, so a login window still open can already be closed
    // from inside it.
    m_terminated = true;
    if (OnTerminate)
        OnTerminate();
}

// ---- Loading ----

void TKyUserControl::bind(TUCOpener& opener, void (TKyUserControl::*show)())
{
    // Either of the two may be missing, and when both are set each opens the same window. Loaded
    // has checked that at least one exists.
    for (QAction* a : {opener.MenuItem.data(), opener.Action.data()}) {
        if (!a)
            continue;
        // The binding replaces whatever the item did before.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        KyConnect(a, &QAction::triggered, this, [this, show] { (this->*show)(); });
    }
}

void TKyUserControl::Loaded()
{
    // Call this once the properties are set. Each check raises at the first gap, so bindings made
    // before it remain, while OnStartApplication and the automatic start are not reached.
    if (!UsersForm.MenuItem && !UsersForm.Action)
        RaiseError(QStringLiteral("Informe na propriedade UsersForm.MenuItem ou UsersForm.Action o Item responsável "
                                  "pelo controle de usuários"));
    bind(UsersForm, &TKyUserControl::ShowUsersWindow);
    if (UsersProfile.Active) {
        if (!UsersProfile.MenuItem && !UsersProfile.Action)
            RaiseError(QStringLiteral("Informe na propriedade UsersProfile.MenuItem ou UsersProfile.Action o Item "
                                      "responsável pelo controle de Perfil de usuários"));
        bind(UsersProfile, &TKyUserControl::ShowProfilesWindow);
    }
    if (!ChangePasswordForm.MenuItem && !ChangePasswordForm.Action)
        RaiseError(QStringLiteral("Informe na propriedade ChangePasswordForm.MenuItem or .Action o Item que permite ao "
                                  "usuário alterar sua senha"));
    bind(ChangePasswordForm, &TKyUserControl::ShowChangePasswordWindow);
    if (LogControl.Active) {
        if (!LogControl.MenuItem && !LogControl.Action)
            RaiseError(QStringLiteral("Informe o menu/action do Log"));
        for (QAction* a : {LogControl.MenuItem.data(), LogControl.Action.data()}) {
            if (!a)
                continue;
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            KyConnect(a, &QAction::triggered, this, [this] {
                // ShowLogForm is read at the click, so a function assigned after loading is still
                // used. showCustom takes references to non-const objects, hence the named locals;
                // the empty one means there is no custom event for the log.
                std::function<QDialog*(TKyUserControl&)> criar = ShowLogForm;
                TCustomForm nenhum;
                showCustom(nenhum, criar);
            });
        }
    }
    if (ApplicationID.isEmpty())
        RaiseError(QStringLiteral(
            "Na propriedade ApplicationID informe um nome para identificar a aplicação na tabela de permissões"));
    if (TableUsers.isEmpty())
        RaiseError(QStringLiteral(
            "Na propriedade TableUsers informe o nome da tabela que será criada para armazenar os dados dos usuários"));
    if (TableRights.isEmpty())
        RaiseError(QStringLiteral("Na propriedade TableRights informe o nome da tabela que será criada para armazenar "
                                  "as permissões dos usuários"));
    if (OnStartApplication)
        OnStartApplication(*this);
    // Started last, after OnStartApplication has had its chance to change settings. Without
    // AutoStart the program has to call Execute itself.
    if (AutoStart)
        m_autoStart.start();
}

// ---- Start-up ----

void TKyUserControl::Execute()
{
    // Once only, whoever starts it.
    m_autoStart.stop();
    // A failure while preparing the tables is held back so that the login and the rights still
    // run; it is raised again at the end, when the menus are already in their proper state.
    std::exception_ptr erro;
    try {
        createTables();
    } catch (...) {
        erro = std::current_exception();
    }
    if (Login.AutoLogon.Active)
        AutoLogon();
    else
        ShowLoginWindow();
    // Applied even when the login ended without a user: CurrentUser then has UserID 0 and no
    // object is granted.
    ApplyRights();
    if (erro)
        std::rethrow_exception(erro);
}

void TKyUserControl::createTables()
{
    TKyUserStore loja = Store();
    loja.CreateMissingTables(LogControl.Active);
    // The check is made here and its result handed over, so PrepareUsersTable creates the users
    // table only when it is absent.
    PrepareUsersTable(loja.TableExists(TableUsers));
}

// Each step looks first at what is already there, so it can run at every start: the table, then
// the initial user, then that user's rights.
void TKyUserControl::PrepareUsersTable(bool Exists)
{
    TKyUserStore loja = Store();
    if (!Exists)
        loja.CreateUsersTable();

    const QString inicial = Login.InitialLogin.User;
    if (inicial.isEmpty())
        return;
    int id = loja.IdOfLogin(inicial);
    if (id == 0) {
        // No built-in password: without the setting the account is not created.
        if (Login.InitialLogin.Password.isEmpty())
            RaiseErrorFmt(QStringLiteral("O usuário inicial %s não foi criado: a senha inicial não está configurada."),
                          {inicial});
        // Goes through this class's AddUser rather than the store's, so OnAddUser fires for the
        // initial user too. The account is privileged, has no profile and takes its login as its
        // name.
        id = AddUser(inicial, Login.InitialLogin.Password, true, 0, Login.InitialLogin.Email, inicial);
    }
    // Wiped on both paths, also when the account already existed and the password was not needed.
    ApagarSenha(Login.InitialLogin.Password);

    // An initial user who holds any right is left as is, so rights taken away later do not come
    // back at the next start, and the message is shown only after a first grant.
    if (loja.HasRights(id))
        return;
    // Some of these may be null, as only one of MenuItem and Action is required;
    // GrantInitialRights skips them.
    QList<QAction*> objetos{UsersForm.MenuItem.data(),          UsersForm.Action.data(),
                            UsersProfile.MenuItem.data(),       UsersProfile.Action.data(),
                            ChangePasswordForm.MenuItem.data(), ChangePasswordForm.Action.data()};
    if (LogControl.Active)
        objetos << LogControl.MenuItem.data() << LogControl.Action.data();
    // The names are object names looked up below OwnerForm at any depth; one that is not found
    // adds a null entry, which grants nothing.
    for (const QString& nome : Login.InitialLogin.InitialRights)
        objetos << (OwnerForm && !nome.isEmpty() ? OwnerForm->findChild<QAction*>(nome) : nullptr);
    Rights().GrantInitialRights(id, objetos);
    showInitialMessage();
}

void TKyUserControl::showInitialMessage()
{
    // A copy, so the setting keeps its :user mark for a later call.
    QStringList linhas = UserSettings.CommonMessages.InitialMessage;
    for (QString& l : linhas)
        l.replace(QStringLiteral(":user"), Login.InitialLogin.User);
    QDialog* form = nullptr;
    if (OnCustomInitialMsg)
        OnCustomInitialMsg(*this, form, linhas);
    if (form) {
        // The dialog a handler supplies becomes ours and is deleted on leaving, also by an
        // exception; it must not delete itself on closing.
        std::unique_ptr<QDialog> dono(form);
        if (auto* base = qobject_cast<TFBase*>(form))
            base->ShowModal();
        else
            form->exec();
        return;
    }
    InfoMsg(linhas.join(QStringLiteral("\r\n")));
}

void TKyUserControl::AutoLogon()
{
    QString senha = Login.AutoLogon.Password;
    // The setting is released first, so that the local copy can be the last holder of the
    // characters and the second ApagarSenha really wipes them instead of only letting go.
    ApagarSenha(Login.AutoLogon.Password);
    const bool aceito = VerificaLogin(Login.AutoLogon.User, senha);
    ApagarSenha(senha);
    if (aceito)
        return;
    if (Login.AutoLogon.MessageOnError)
        WarningMsg(UserSettings.CommonMessages.AutoLogonError);
    // Reached only after a refusal; MessageOnError decides about the warning, not about this
    // fallback.
    ShowLoginWindow();
}

void TKyUserControl::ShowLoginWindow()
{
    m_attempts = 0;
    QDialog* form = nullptr;
    if (OnCustomLoginForm)
        OnCustomLoginForm(*this, form);
    // Without a handler, or when it leaves form null, the built-in window is used.
    if (!form) {
        showBuiltInLogin();
        return;
    }
    std::unique_ptr<QDialog> dono(form);
    if (auto* base = qobject_cast<TFBase*>(form))
        base->ShowModal();
    else
        form->exec();
}

void TKyUserControl::showBuiltInLogin()
{
    TLoginWindow janela(*this);
    // Blocks until done lets the window close, that is, after a login or Terminate.
    janela.exec();
}

// ---- Login ----

bool TKyUserControl::VerificaLogin(const QString& User, const QString& Password)
{
    // The one way in for the login window and the automatic logon: a match fills CurrentUser, a
    // refusal leaves it untouched and fires OnLoginError.
    if (const std::optional<TKyLoginMatch> achado = Store().CheckLogin(User, Password)) {
        // Done here because the typed password is at hand at this moment; what CheckLogin returns
        // is the user and this flag.
        if (achado->CriarContaTS)
            queueTerminalAccount(achado->User.UserID, achado->User.LoginName, Password, achado->User.Username);
        LoadUser(achado->User);
        return true;
    }
    if (OnLoginError)
        OnLoginError(*this, User);
    return false;
}

bool TKyUserControl::ConfereSenha(const QString& LoginName, const QString& Password)
{
    // Only compares: nobody is logged in and no event fires, unlike VerificaLogin.
    return Store().ConfereSenha(LoginName, Password);
}

void TKyUserControl::queueTerminalAccount(int IdUser, const QString& LoginName, const QString& Password,
                                          const QString& Nome)
{
    if (!CadastrarUsuarioTS)
        return;
    // The callback refers to this method's parameters, so it is valid only while the call lasts
    // and must not be kept for later.
    Store().QueueTerminalAccount(IdUser, [&] { CadastrarUsuarioTS(LoginName, Password, Nome); });
}

void TKyUserControl::LoadUser(const TUserDef& User)
{
    // Set before the event, so a handler that asks the control for the current user already gets
    // the new one.
    CurrentUser = User;
    if (OnLoginSucess)
        OnLoginSucess(*this, User.UserID, User.LoginName, User.Username, User.Email, User.Privilegiado);
}

void TKyUserControl::Logoff()
{
    // Fired while CurrentUser still holds the user who is leaving; after the reset the id would be
    // gone.
    if (OnLogoff)
        OnLogoff(*this, CurrentUser.UserID);
    CurrentUser = TUserDef();
    ShowLoginWindow();
    // Applied after the window has closed, for whoever logged in there, or for nobody if the login
    // was given up.
    ApplyRights();
}

// ---- Users ----

int TKyUserControl::AddUser(const QString& LoginName, const QString& Password, bool PrivUser, int Profile,
                            const QString& Mail, const QString& Name)
{
    const int id = Store().AddUser(LoginName, Password, PrivUser, Profile, Mail, Name);
    if (OnAddUser) {
        // The handler gets copies, and the row is already stored, so what it changes in them has
        // no effect on the new user.
        QString login = LoginName, nome = Name, mail = Mail;
        int perfil = Profile;
        bool priv = PrivUser;
        OnAddUser(*this, login, nome, mail, perfil, priv);
    }
    return id;
}

void TKyUserControl::ChangeUser(int IDUser, const QString& LoginName, bool PrivUser, int Profile, const QString& Mail,
                                const QString& Name)
{
    Store().ChangeUser(IDUser, LoginName, PrivUser, Profile, Mail, Name);
    if (OnChangeUser) {
        QString login = LoginName, nome = Name, mail = Mail;
        int perfil = Profile;
        bool priv = PrivUser;
        OnChangeUser(*this, IDUser, login, nome, mail, perfil, priv);
    }
}

void TKyUserControl::ChangePassword(int IDUser, const QString& NewPassword)
{
    // The handlers run inside the password's transaction: a failure there keeps the old one.
    Store().ChangePassword(IDUser, NewPassword, [&](const QString& login, const QString& nome, const QString& hash) {
        if (OnChangePassword)
            OnChangePassword(*this, IDUser, login, hash);
        if (CadastrarUsuarioTS)
            CadastrarUsuarioTS(login, NewPassword, nome);
    });
}

void TKyUserControl::Log(const QString& Msg, int Nivel)
{
    // With the log switched off the message is dropped silently, so callers need not check first.
    if (!LogControl.Active)
        return;
    Store().WriteLog(CurrentUser.UserID, Msg, Nivel);
}

std::unique_ptr<TKyZReadOnlyQuery> TKyUserControl::BuscaUsuario(const QString& Condition, const SqlBinds& Params)
{
    return Store().BuscaUsuario(Condition, Params);
}

void TKyUserControl::HideField(Field&, QString& Text, bool)
{
    Text = QStringLiteral("(Campo Bloqueado)");
}

// ---- Windows ----

void TKyUserControl::showCustom(TCustomForm& custom, std::function<QDialog*(TKyUserControl&)>& create)
{
    QDialog* form = nullptr;
    if (custom)
        custom(*this, form);
    // The custom event has precedence, and create is asked only when it gave no dialog. If neither
    // gives one, the call ends without a window.
    if (!form && create)
        form = create(*this);
    if (!form)
        return;
    std::unique_ptr<QDialog> dono(form);
    if (auto* base = qobject_cast<TFBase*>(form))
        base->ShowModal();
    else
        form->exec();
}

void TKyUserControl::ShowUsersWindow()
{
    showCustom(OnCustomUsersForm, CreateUsersForm);
}

void TKyUserControl::ShowProfilesWindow()
{
    showCustom(OnCustomUsersProfileForm, CreateProfilesForm);
}

void TKyUserControl::ShowChangePasswordWindow()
{
    // There is no built-in window for this one, so without OnCustomChangePasswordForm the menu
    // item does nothing.
    std::function<QDialog*(TKyUserControl&)> nenhum;
    showCustom(OnCustomChangePasswordForm, nenhum);
}

// ---- Rights ----

TKyRightsApplier TKyUserControl::Rights()
{
    // The callbacks hold this control, so the returned applier must not outlive it. They test the
    // event when an object is processed, not when the applier is built.
    TKyRightsApplier direitos = aplicador(*this);
    direitos.OnMenuItem = [this](QAction* item) {
        if (OnApplyRightsMenuIt)
            OnApplyRightsMenuIt(*this, item);
    };
    direitos.OnAction = [this](QAction* action) {
        if (OnApplyRightsActionIt)
            OnApplyRightsActionIt(*this, action);
    };
    return direitos;
}

QMenuBar* TKyUserControl::MainMenu() const
{
    // Reading the menu fires no events, so the plain applier is enough here and in the other
    // queries.
    return aplicador(*this).MainMenu();
}

QString TKyUserControl::ObjName(const QAction* Object)
{
    return TKyRightsApplier::ObjName(Object);
}

QList<QAction*> TKyUserControl::MenuItems() const
{
    return aplicador(*this).MenuItems();
}

QList<QAction*> TKyUserControl::CatalogueActions() const
{
    return aplicador(*this).CatalogueActions();
}

void TKyUserControl::ApplyRights()
{
    Rights().ApplyRights(CurrentUser.UserID, CurrentUser.Profile);
}

void TKyUserControl::ApplyRightRows(const QHash<QString, bool>& Rows, bool Profile)
{
    Rights().ApplyRightRows(Rows, Profile);
}

void TKyUserControl::InsertRight(int IdUser, const QString& Modulo, const QString& Name, bool ComBloqueio, int Bloqueio)
{
    Store().InsertRight(IdUser, Modulo, Name, ComBloqueio, Bloqueio);
}

void TKyUserControl::UpdateRightBlock(int IdUser, const QString& Modulo, const QString& Name, int Bloqueio)
{
    Store().UpdateRightBlock(IdUser, Modulo, Name, Bloqueio);
}

void TKyUserControl::DeleteRight(int IdUser, const QString& Modulo, const QString& Name)
{
    Store().DeleteRight(IdUser, Modulo, Name);
}

bool TKyUserControl::UserRightExists(int IdUser, const QString& Name)
{
    return Store().UserRightExists(IdUser, Name);
}

void TKyUserControl::WriteRightHistory(int Usuario, const QString& Entidade, const QString& Name,
                                       const QString& Operacao, int Tipo, int Chave)
{
    Store().WriteRightHistory(Usuario, Entidade, Name, Operacao, Tipo, Chave);
}

// ---- Maintenance of users, profiles and rights ----

int TKyUserControl::NextUserId()
{
    return Store().NextUserId();
}

int TKyUserControl::AddProfile(const QString& Nome)
{
    // The event comes before the insert, and the name passed to the handler is the variable that
    // is then stored.
    QString nome = Nome;
    if (OnAddProfile)
        OnAddProfile(*this, nome);
    return Store().AddProfile(nome);
}

void TKyUserControl::ChangeProfile(int IdProfile, const QString& Nome)
{
    Store().ChangeProfile(IdProfile, Nome);
}

bool TKyUserControl::ProfileExists(const QString& Nome, int ExceptId)
{
    return Store().ProfileExists(Nome, ExceptId);
}

bool TKyUserControl::ProfileHasUsers(int IdProfile)
{
    return Store().ProfileHasUsers(IdProfile);
}

bool TKyUserControl::DeleteProfile(int IdProfile, QString& ErrorMsg)
{
    bool podeExcluir = true;
    // Emptied first, so a text left over from an earlier call is not taken for the reason of this
    // refusal.
    ErrorMsg.clear();
    if (OnDeleteProfile)
        OnDeleteProfile(*this, IdProfile, podeExcluir, ErrorMsg);
    // False means that the handler refused and nothing was deleted; without a handler the deletion
    // goes ahead.
    if (!podeExcluir)
        return false;
    Store().DeleteProfile(IdProfile);
    return true;
}

bool TKyUserControl::MayEditRights(int IdUser, const QString& LoginName) const
{
    if (!UsersForm.ProtectAdmin || Login.InitialLogin.User.isEmpty())
        return true;
    // Logins compare as the login does (ignoring case); the initial account is recognised by its
    // own id, not by a name another user may share.
    if (LoginName.compare(Login.InitialLogin.User, Qt::CaseInsensitive) != 0)
        return true;
    // So only the initial user, logged in, may edit those rights. The test for more than 0 keeps a
    // missing login from matching an IdUser of 0.
    return CurrentUser.UserID > 0 && CurrentUser.UserID == IdUser;
}

QHash<QString, int> TKyUserControl::RightRows(int IdUser)
{
    return Store().RightRows(IdUser);
}

void TKyUserControl::ShowUserRights(int IdUser, int Perfil, const QString& LoginName, QWidget* Parent)
{
    if (IdUser <= 0) {
        InfoMsg(QStringLiteral("Informe um usuário!"));
        return;
    }
    // Returns without a message, so the caller sees no difference between a protected account and
    // a closed editor.
    if (!MayEditRights(IdUser, LoginName))
        return;
    TUserPermis editor(*this, Parent);
    editor.AbrirUsuario(IdUser, Perfil, LoginName);
    editor.exec();
}

void TKyUserControl::ShowUserPermission(int IdUser)
{
    // The users window serves here only to find the record and start its rights function; this
    // method does not show it.
    const auto usuarios = std::make_unique<TCadUser>(*this);
    if (!usuarios->LocalizarId(IdUser))
        RaiseError(QStringLiteral("Usuário não encontrado."));
    usuarios->Acessos();
}

void TKyUserControl::ShowProfileRights(int IdProfile, const QString& Nome, QWidget* Parent)
{
    // An invalid profile id is ignored silently, while ShowUserRights tells the user about it.
    if (IdProfile <= 0)
        return;
    TUserPermis editor(*this, Parent);
    editor.AbrirPerfil(IdProfile, Nome);
    editor.exec();
}

void TKyUserControl::SaveUserRights(int IdUser, const QSet<QString>& ProfileRights,
                                    const std::vector<TRightNode>& Nodes)
{
    // The logged-in user is passed as the author of the change, separate from IdUser, whose rights
    // are being edited.
    Rights().SaveUserRights(CurrentUser.UserID, IdUser, ProfileRights, Nodes);
}

void TKyUserControl::SaveProfileRights(int IdProfile, const std::vector<TRightNode>& Nodes)
{
    Rights().SaveProfileRights(CurrentUser.UserID, IdProfile, Nodes);
}

// ---- Access log ----

std::unique_ptr<TKyZReadOnlyQuery> TKyUserControl::OpenLog(const QString& De, const QString& Ate, int NivelMinimo,
                                                           int IdUser)
{
    // The caller owns the returned query.
    return Store().OpenLog(De, Ate, NivelMinimo, IdUser);
}

void TKyUserControl::DeleteLog(const QString& De, const QString& Ate, int NivelMaximo, int IdUser)
{
    Store().DeleteLog(De, Ate, NivelMaximo, IdUser);
}

// ---- Data access ----

TKyUserStore TKyUserControl::Store() const
{
    // Built anew for each call, so a changed table name, connection or password setting takes
    // effect at the next call and nothing has to be refreshed.
    return TKyUserStore(Connection.data(), TKyUserTables{TableUsers, TableRights, LogControl.TableLog, ApplicationID},
                        Senhas);
}

SqlConnection& TKyUserControl::Conexao() const
{
    return Store().Conexao();
}

bool TKyUserControl::TableExists(const QString& Name)
{
    return Store().TableExists(Name);
}

bool TKyUserControl::IsConnected() const
{
    return Store().IsConnected();
}
