#include "KyUserControl.h"

#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "Formats.h"
#include "KyControlKeys.h"
#include "KyMessages.h"
#include "KySysUtils.h"
#include "KyZQuery.h"
#include "OsSystem.h"
#include "PermissionCatalogue.h"
#include "SqlConnection.h"
#include "uBase.h"
#include "uCadUser.h"
#include "uUserPermis.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

QPointer<TKyUserControl> g_control;

constexpr int ErroChaveDuplicada = 1062;
constexpr int TentativasNovoId = 3;


// Runs Work inside the connection's open transaction, or inside one of its own.
template <typename F> void emTransacao(SqlConnection& c, F&& work)
{
    const bool propria = !c.InTransaction();
    if (propria)
        c.StartTransaction();
    try {
        work();
        if (propria)
            c.Commit();
    } catch (...) {
        if (propria)
            c.Rollback();
        throw;
    }
}

bool verdadeiro(const Field& f)
{
    // Booleans are written as -1 and 0; any non-zero value reads as true, an empty one as false.
    if (f.IsNull())
        return false;
    bool ok = false;
    const int v = f.AsString().trimmed().toInt(&ok);
    return ok && v != 0;
}

// The built-in login window, shown only when the owner supplies none.
class TLoginWindow : public QDialog {
public:
    explicit TLoginWindow(TKyUserControl& control) : m_control(control)
    {
        const TLoginFormMSG& t = control.UserSettings.Login;
        setObjectName(QStringLiteral("LoginWindow"));
        setWindowTitle(t.WindowCaption);
        auto* form = new QFormLayout;
        EditUsuario = new QLineEdit(this);
        EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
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
        connect(BtOK, &QPushButton::clicked, this, [this] { KyControlKeys::guarded([this] { ok(); }); });
        connect(BtCancela, &QPushButton::clicked, this, [this] {
            m_control.Terminate();
            done(QDialog::Rejected);
        });
        if (control.Login.GetLoginName == lnUserName)
            EditUsuario->setText(osUserName());
        else if (control.Login.GetLoginName == lnMachineName)
            EditUsuario->setText(ComputerName());
        if (control.Login.GetLoginName != lnNone)
            EditSenha->setFocus();
    }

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
        if (m_control.OnLogin)
            m_control.OnLogin(m_control, usuario);
        QString senha = EditSenha->text();
        EditSenha->clear();
        const bool aceito = m_control.VerificaLogin(usuario, senha);
        ApagarSenha(senha);
        if (aceito) {
            done(QDialog::Accepted);
            return;
        }
        WarningMsg(m_control.UserSettings.CommonMessages.InvalidLogin);
        if (m_control.Login.MaxLoginAttempts > 0 && ++m_tentativas >= m_control.Login.MaxLoginAttempts) {
            ErrorMsg(Format(m_control.UserSettings.CommonMessages.MaxLoginAttemptsError, {m_control.Login.MaxLoginAttempts}));
            m_control.Terminate();
            done(QDialog::Rejected);
        }
    }

    TKyUserControl& m_control;
    int m_tentativas = 0;
};

} // namespace

TKyUserControl* UserControl()
{
    return g_control.data();
}

void SetUserControl(TKyUserControl* Control)
{
    g_control = Control;
}

TKyUserControl::TKyUserControl(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("UserControl"));
    m_autoStart.setInterval(50);
    connect(&m_autoStart, &QTimer::timeout, this, [this] {
        if (!IsConnected())
            return;
        m_autoStart.stop();
        KyControlKeys::guarded([this] { Execute(); });
    });
}

TKyUserControl::~TKyUserControl()
{
    if (g_control == this)
        g_control = nullptr;
}

QString TKyUserControl::About() const
{
    return QStringLiteral("Controle de usuários 1.0");
}

void TKyUserControl::Terminate()
{
    m_terminated = true;
    if (OnTerminate)
        OnTerminate();
}

// ---- Loading ----

void TKyUserControl::bind(TUCOpener& opener, void (TKyUserControl::*show)())
{
    for (QAction* a : {opener.MenuItem.data(), opener.Action.data()}) {
        if (!a)
            continue;
        // The binding replaces whatever the item did before.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, [this, show] { KyControlKeys::guarded([this, show] { (this->*show)(); }); });
    }
}

void TKyUserControl::Loaded()
{
    if (!UsersForm.MenuItem && !UsersForm.Action)
        RaiseError(QStringLiteral("Informe na propriedade UsersForm.MenuItem ou UsersForm.Action o Item responsável pelo controle de usuários"));
    bind(UsersForm, &TKyUserControl::ShowUsersWindow);
    if (UsersProfile.Active) {
        if (!UsersProfile.MenuItem && !UsersProfile.Action)
            RaiseError(QStringLiteral("Informe na propriedade UsersProfile.MenuItem ou UsersProfile.Action o Item responsável pelo controle de Perfil de usuários"));
        bind(UsersProfile, &TKyUserControl::ShowProfilesWindow);
    }
    if (!ChangePasswordForm.MenuItem && !ChangePasswordForm.Action)
        RaiseError(QStringLiteral("Informe na propriedade ChangePasswordForm.MenuItem or .Action o Item que permite ao usuário alterar sua senha"));
    bind(ChangePasswordForm, &TKyUserControl::ShowChangePasswordWindow);
    if (LogControl.Active) {
        if (!LogControl.MenuItem && !LogControl.Action)
            RaiseError(QStringLiteral("Informe o menu/action do Log"));
        for (QAction* a : {LogControl.MenuItem.data(), LogControl.Action.data()}) {
            if (!a)
                continue;
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] {
                KyControlKeys::guarded([this] {
                    std::function<QDialog*(TKyUserControl&)> criar = ShowLogForm;
                    TCustomForm nenhum;
                    showCustom(nenhum, criar);
                });
            });
        }
    }
    if (ApplicationID.isEmpty())
        RaiseError(QStringLiteral("Na propriedade ApplicationID informe um nome para identificar a aplicação na tabela de permissões"));
    if (TableUsers.isEmpty())
        RaiseError(QStringLiteral("Na propriedade TableUsers informe o nome da tabela que será criada para armazenar os dados dos usuários"));
    if (TableRights.isEmpty())
        RaiseError(QStringLiteral("Na propriedade TableRights informe o nome da tabela que será criada para armazenar as permissões dos usuários"));
    if (OnStartApplication)
        OnStartApplication(*this);
    if (AutoStart)
        m_autoStart.start();
}

// ---- Start-up ----

void TKyUserControl::Execute()
{
    // Once only, whoever starts it.
    m_autoStart.stop();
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
    ApplyRights();
    if (erro)
        std::rethrow_exception(erro);
}

void TKyUserControl::createTables()
{
    if (!TableExists(TableRights))
        ExecSQL(QStringLiteral("CREATE TABLE %1 (IdUser INT NOT NULL, Modulo VARCHAR(50) NOT NULL, ObjName VARCHAR(50) NOT NULL,"
                               " Bloqueio INT NOT NULL DEFAULT 0, UNIQUE KEY UK_%1 (IdUser, Modulo, ObjName))")
                    .arg(TableRights));
    if (!TableExists(TableRights + QStringLiteral("EX")))
        ExecSQL(QStringLiteral("CREATE TABLE %1EX (IdUser INT NOT NULL, Modulo VARCHAR(50) NOT NULL, ObjName VARCHAR(50) NOT NULL,"
                               " FormName VARCHAR(50) NOT NULL)")
                    .arg(TableRights));
    if (LogControl.Active && !TableExists(LogControl.TableLog))
        ExecSQL(QStringLiteral("CREATE TABLE %1 (IdUser INT, MSG VARCHAR(250), Data VARCHAR(14), Nivel INT)").arg(LogControl.TableLog));
    PrepareUsersTable(TableExists(TableUsers));
}

void TKyUserControl::PrepareUsersTable(bool Exists)
{
    if (!Exists)
        // With the key and the columns the login reads, so a user created here can log in.
        ExecSQL(QStringLiteral("CREATE TABLE %1 (IdUser INT NOT NULL AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(30), Login VARCHAR(15),"
                               " Senha VARCHAR(30), SenhaHash VARCHAR(255), Email VARCHAR(100), Privilegiado INT, Tipo CHAR(1), Perfil INT,"
                               " Seccionamento_Id INT NULL, Pessoa_Id_Funcionario INT NULL, Ativo INT NOT NULL DEFAULT 1,"
                               " NaoExpirarSenha INT NOT NULL DEFAULT 0, DataUltimoAcessoZoridiruvi DATE NULL, SenhaSHA512 VARCHAR(128),"
                               " MD5 VARCHAR(32), CriarContaTS INT NOT NULL DEFAULT 0, KEY IX_%1_Login (Login))")
                    .arg(TableUsers));

    const QString inicial = Login.InitialLogin.User;
    if (inicial.isEmpty())
        return;
    int id = 0;
    {
        auto q = OpenQuery(QStringLiteral("SELECT IdUser FROM %1 WHERE Login = :Login ORDER BY IdUser").arg(TableUsers),
                           {{QStringLiteral("Login"), inicial}});
        if (!q->IsEmpty())
            id = q->FieldByName(QStringLiteral("IdUser")).AsInteger();
    }
    if (id == 0) {
        // No built-in password: without the setting the account is not created.
        if (Login.InitialLogin.Password.isEmpty())
            RaiseErrorFmt(QStringLiteral("O usuário inicial %s não foi criado: a senha inicial não está configurada."), {inicial});
        id = AddUser(inicial, Login.InitialLogin.Password, true, 0, Login.InitialLogin.Email, inicial);
    }
    ApagarSenha(Login.InitialLogin.Password);

    {
        auto q = OpenQuery(QStringLiteral("SELECT 1 FROM %1 WHERE IdUser = :IdUser AND Modulo = :Modulo LIMIT 1").arg(TableRights),
                           {{QStringLiteral("IdUser"), id}, {QStringLiteral("Modulo"), ApplicationID}});
        if (!q->IsEmpty())
            return;
    }
    QSet<QString> concedidos;
    emTransacao(*Connection, [&] {
        for (QAction* objeto : {UsersForm.MenuItem.data(), UsersForm.Action.data(), UsersProfile.MenuItem.data(),
                                UsersProfile.Action.data(), ChangePasswordForm.MenuItem.data(), ChangePasswordForm.Action.data()})
            grantInitialRight(id, objeto, concedidos);
        if (LogControl.Active) {
            grantInitialRight(id, LogControl.MenuItem, concedidos);
            grantInitialRight(id, LogControl.Action, concedidos);
        }
        for (const QString& nome : Login.InitialLogin.InitialRights) {
            QAction* objeto = OwnerForm && !nome.isEmpty() ? OwnerForm->findChild<QAction*>(nome) : nullptr;
            grantInitialRight(id, objeto, concedidos);
        }
    });
    showInitialMessage();
}

void TKyUserControl::grantInitialRight(int IdUser, QAction* Object, QSet<QString>& granted)
{
    // The item and every parent item up to the menu's root, each once.
    for (QAction* a = Object; a; a = parentItem(a)) {
        const QString nome = ObjName(a);
        if (nome.isEmpty() || granted.contains(nome))
            continue;
        granted.insert(nome);
        InsertRight(IdUser, ApplicationID, nome, false, 0);
    }
}

void TKyUserControl::showInitialMessage()
{
    QStringList linhas = UserSettings.CommonMessages.InitialMessage;
    for (QString& l : linhas)
        l.replace(QStringLiteral(":user"), Login.InitialLogin.User);
    QDialog* form = nullptr;
    if (OnCustomInitialMsg)
        OnCustomInitialMsg(*this, form, linhas);
    if (form) {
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
    ApagarSenha(Login.AutoLogon.Password);
    const bool aceito = VerificaLogin(Login.AutoLogon.User, senha);
    ApagarSenha(senha);
    if (aceito)
        return;
    if (Login.AutoLogon.MessageOnError)
        WarningMsg(UserSettings.CommonMessages.AutoLogonError);
    ShowLoginWindow();
}

void TKyUserControl::ShowLoginWindow()
{
    m_attempts = 0;
    QDialog* form = nullptr;
    if (OnCustomLoginForm)
        OnCustomLoginForm(*this, form);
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
    janela.exec();
}

// ---- Login ----

bool TKyUserControl::VerificaLogin(const QString& User, const QString& Password)
{
    auto q = OpenQuery(QStringLiteral("SELECT IdUser, Nome, Login, Senha, SenhaHash, Email, Privilegiado, Perfil, CriarContaTS"
                                      " FROM %1 WHERE Tipo = 'U' AND Login = :Login ORDER BY IdUser")
                           .arg(TableUsers),
                       {{QStringLiteral("Login"), User}});
    for (q->First(); !q->Eof(); q->Next()) {
        const TSenhaGravada gravada{q->FieldByName(QStringLiteral("SenhaHash")).AsString(),
                                    q->FieldByName(QStringLiteral("Senha")).AsString()};
        if (!ConferirSenha(gravada, Password, Senhas.Cifra))
            continue;
        TUserDef user;
        user.UserID = q->FieldByName(QStringLiteral("IdUser")).AsInteger();
        user.Username = q->FieldByName(QStringLiteral("Nome")).AsString();
        user.LoginName = q->FieldByName(QStringLiteral("Login")).AsString();
        user.Email = q->FieldByName(QStringLiteral("Email")).AsString();
        user.Privilegiado = verdadeiro(q->FieldByName(QStringLiteral("Privilegiado")));
        const Field& perfil = q->FieldByName(QStringLiteral("Perfil"));
        user.Profile = perfil.IsNull() ? 0 : perfil.AsInteger();
        const bool marcado = verdadeiro(q->FieldByName(QStringLiteral("CriarContaTS")));
        if (gravada.Hash.isEmpty() && !gravada.Legada.isEmpty())
            upgradeLegacy(user.UserID, user.LoginName, Password);
        if (marcado)
            queueTerminalAccount(user.UserID, user.LoginName, Password, user.Username);
        q.reset();
        LoadUser(user);
        return true;
    }
    if (OnLoginError)
        OnLoginError(*this, User);
    return false;
}

bool TKyUserControl::ConfereSenha(const QString& LoginName, const QString& Password)
{
    auto q = OpenQuery(QStringLiteral("SELECT IdUser, Login, Senha, SenhaHash FROM %1 WHERE Tipo = 'U' AND Login = :Login ORDER BY IdUser")
                           .arg(TableUsers),
                       {{QStringLiteral("Login"), LoginName}});
    if (q->IsEmpty())
        return false;
    const TSenhaGravada gravada{q->FieldByName(QStringLiteral("SenhaHash")).AsString(), q->FieldByName(QStringLiteral("Senha")).AsString()};
    if (!ConferirSenha(gravada, Password, Senhas.Cifra))
        return false;
    if (gravada.Hash.isEmpty() && !gravada.Legada.isEmpty())
        upgradeLegacy(q->FieldByName(QStringLiteral("IdUser")).AsInteger(), q->FieldByName(QStringLiteral("Login")).AsString(), Password);
    return true;
}

void TKyUserControl::upgradeLegacy(int IdUser, const QString& LoginName, const QString& Password)
{
    // The row and the user's history leave the reversible form together.
    const QString hash = GerarHashSenha(Password);
    auto historico = OpenQuery(QStringLiteral("SELECT Id, Senha FROM AlteracaoSenha WHERE Usuario_Id = :Usuario_Id AND SenhaHash IS NULL"
                                              " AND Senha IS NOT NULL AND Senha <> ''"),
                               {{QStringLiteral("Usuario_Id"), IdUser}});
    std::vector<std::pair<int, QString>> hashes;
    for (historico->First(); !historico->Eof(); historico->Next()) {
        QString antiga = DecifraSenha(historico->FieldByName(QStringLiteral("Senha")).AsString(), Senhas.Cifra);
        hashes.emplace_back(historico->FieldByName(QStringLiteral("Id")).AsInteger(), GerarHashSenha(antiga));
        ApagarSenha(antiga);
    }
    historico.reset();
    emTransacao(*Connection, [&] {
        GravarSenhaUsuario(*Connection, IdUser, LoginName, Password, hash, Senhas);
        TKyZReadOnlyQuery q;
        q.setConnection(Connection);
        q.setSQL(QStringLiteral("UPDATE AlteracaoSenha SET SenhaHash = :SenhaHash, Senha = NULL WHERE Id = :Id"));
        for (const auto& [id, h] : hashes) {
            q.ParamByName(QStringLiteral("SenhaHash")).setAsString(h);
            q.ParamByName(QStringLiteral("Id")).setAsInteger(id);
            q.ExecSQL();
        }
    });
}

void TKyUserControl::queueTerminalAccount(int IdUser, const QString& LoginName, const QString& Password, const QString& Nome)
{
    if (!CadastrarUsuarioTS)
        return;
    emTransacao(*Connection, [&] {
        CadastrarUsuarioTS(LoginName, Password, Nome);
        TKyZReadOnlyQuery q;
        q.setConnection(Connection);
        q.setSQL(QStringLiteral("UPDATE %1 SET CriarContaTS = 0 WHERE IdUser = :IdUser").arg(TableUsers));
        q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IdUser);
        q.ExecSQL();
    });
}

void TKyUserControl::LoadUser(const TUserDef& User)
{
    CurrentUser = User;
    if (OnLoginSucess)
        OnLoginSucess(*this, User.UserID, User.LoginName, User.Username, User.Email, User.Privilegiado);
}

void TKyUserControl::Logoff()
{
    if (OnLogoff)
        OnLogoff(*this, CurrentUser.UserID);
    CurrentUser = TUserDef();
    ShowLoginWindow();
    ApplyRights();
}

// ---- Users ----

int TKyUserControl::AddUser(const QString& LoginName, const QString& Password, bool PrivUser, int Profile, const QString& Mail,
                            const QString& Name)
{
    // The hash is made before the lock is taken: it is the slow part.
    const QString hash = Password.isEmpty() ? QString() : GerarHashSenha(Password);
    const bool compat = Senhas.FormasCompativeis && !Password.isEmpty();
    const int id = InserirComNovoId([&](int novo) {
        TKyZReadOnlyQuery q;
        q.setConnection(Connection);
        q.setSQL(QStringLiteral("INSERT INTO %1 (IdUser, Nome, Login, SenhaHash, Email, Privilegiado, Perfil, Tipo%2)"
                                " VALUES (:IdUser, :Nome, :Login, :SenhaHash, :Email, :Privilegiado, :Perfil, 'U'%3)")
                     .arg(TableUsers, compat ? QStringLiteral(", SenhaSHA512, MD5") : QString(),
                          compat ? QStringLiteral(", :SenhaSHA512, :MD5") : QString()));
        q.ParamByName(QStringLiteral("IdUser")).setAsInteger(novo);
        q.ParamByName(QStringLiteral("Nome")).setAsString(Name);
        q.ParamByName(QStringLiteral("Login")).setAsString(LoginName);
        Param& h = q.ParamByName(QStringLiteral("SenhaHash"));
        h.setAsString(hash);
        if (hash.isEmpty())
            h.Clear();
        q.ParamByName(QStringLiteral("Email")).setAsString(Mail);
        q.ParamByName(QStringLiteral("Privilegiado")).setAsInteger(PrivUser ? -1 : 0);
        q.ParamByName(QStringLiteral("Perfil")).setAsInteger(Profile);
        if (compat) {
            q.ParamByName(QStringLiteral("SenhaSHA512")).setAsString(TDM::CriptografaSenhaSHA512(Password));
            q.ParamByName(QStringLiteral("MD5")).setAsString(SenhaMD5(LoginName, Password));
        }
        q.ExecSQL();
    });
    if (OnAddUser) {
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
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("UPDATE %1 SET Nome = :Nome, Login = :Login, Email = :Email, Privilegiado = :Privilegiado, Perfil = :Perfil"
                            " WHERE IdUser = :IdUser")
                 .arg(TableUsers));
    q.ParamByName(QStringLiteral("Nome")).setAsString(Name);
    q.ParamByName(QStringLiteral("Login")).setAsString(LoginName);
    q.ParamByName(QStringLiteral("Email")).setAsString(Mail);
    q.ParamByName(QStringLiteral("Privilegiado")).setAsInteger(PrivUser ? -1 : 0);
    q.ParamByName(QStringLiteral("Perfil")).setAsInteger(Profile);
    q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IDUser);
    q.ExecSQL();
    if (OnChangeUser) {
        QString login = LoginName, nome = Name, mail = Mail;
        int perfil = Profile;
        bool priv = PrivUser;
        OnChangeUser(*this, IDUser, login, nome, mail, perfil, priv);
    }
}

void TKyUserControl::ChangePassword(int IDUser, const QString& NewPassword)
{
    QString login, nome;
    {
        auto q = OpenQuery(QStringLiteral("SELECT Login, Nome FROM %1 WHERE IdUser = :IdUser").arg(TableUsers),
                           {{QStringLiteral("IdUser"), IDUser}});
        if (q->IsEmpty())
            RaiseError(QStringLiteral("Usuário não encontrado."));
        login = q->FieldByName(QStringLiteral("Login")).AsString();
        nome = q->FieldByName(QStringLiteral("Nome")).AsString();
    }
    const QString hash = GerarHashSenha(NewPassword);
    emTransacao(*Connection, [&] {
        GravarSenhaUsuario(*Connection, IDUser, login, NewPassword, hash, Senhas);
        if (OnChangePassword)
            OnChangePassword(*this, IDUser, login, hash);
        if (CadastrarUsuarioTS)
            CadastrarUsuarioTS(login, NewPassword, nome);
    });
}

void TKyUserControl::Log(const QString& Msg, int Nivel)
{
    if (!LogControl.Active)
        return;
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("INSERT INTO %1 (IdUser, MSG, Data, Nivel) VALUES (:IdUser, :MSG, :Data, :Nivel)").arg(LogControl.TableLog));
    q.ParamByName(QStringLiteral("IdUser")).setAsInteger(CurrentUser.UserID);
    q.ParamByName(QStringLiteral("MSG")).setAsString(Msg.left(250));
    q.ParamByName(QStringLiteral("Data")).setAsString(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    q.ParamByName(QStringLiteral("Nivel")).setAsInteger(Nivel);
    q.ExecSQL();
}

TKyZReadOnlyQuery* TKyUserControl::BuscaUsuario(const QString& Condition, const std::vector<std::pair<QString, Variant>>& Params)
{
    QString sql = QStringLiteral("SELECT * FROM %1").arg(TableUsers);
    if (!Condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Condition;
    auto q = std::make_unique<TKyZReadOnlyQuery>();
    q->setConnection(Connection);
    q->setSQL(sql);
    for (const auto& [nome, v] : Params)
        q->ParamByName(nome).setValue(v);
    q->Open();
    m_queries.push_back(std::move(q));
    return m_queries.back().get();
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
    std::function<QDialog*(TKyUserControl&)> nenhum;
    showCustom(OnCustomChangePasswordForm, nenhum);
}

// ---- Rights ----

QMenuBar* TKyUserControl::menuBar() const
{
    if (!OwnerForm)
        return nullptr;
    if (auto* bar = OwnerForm->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    return OwnerForm->findChild<QMenuBar*>();
}

QString TKyUserControl::ObjName(const QAction* Object)
{
    if (!Object)
        return QString();
    if (!Object->objectName().isEmpty())
        return Object->objectName();
    if (QMenu* menu = Object->menu())
        return menu->objectName();
    return QString();
}

QList<QAction*> TKyUserControl::MenuItems() const
{
    QList<QAction*> itens;
    QMenuBar* bar = menuBar();
    if (!bar)
        return itens;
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

QAction* TKyUserControl::parentItem(const QAction* item) const
{
    QMenuBar* bar = menuBar();
    if (!bar || !item)
        return nullptr;
    std::function<QAction*(const QList<QAction*>&, QAction*)> procurar = [&](const QList<QAction*>& acoes, QAction* pai) -> QAction* {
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

QList<QAction*> TKyUserControl::CatalogueActions() const
{
    return Actions.ActionList ? Actions.ActionList->Actions() : QList<QAction*>();
}

void TKyUserControl::ApplyRights()
{
    QHash<QString, bool> proprias;
    const int usuario = CurrentUser.UserID;
    if (usuario > 0) {
        auto q = OpenQuery(QStringLiteral("SELECT ObjName FROM %1 WHERE IdUser = :IdUser AND Modulo = :Modulo AND Bloqueio = 0").arg(TableRights),
                           {{QStringLiteral("IdUser"), usuario}, {QStringLiteral("Modulo"), ApplicationID}});
        Field& nome = q->FieldByName(QStringLiteral("ObjName"));
        for (q->First(); !q->Eof(); q->Next())
            proprias.insert(nome.AsString(), true);
    }
    ApplyRightRows(proprias, false);
    if (usuario <= 0 || CurrentUser.Profile <= 0)
        return;
    QHash<QString, bool> perfil;
    auto q = OpenQuery(QStringLiteral("SELECT ObjName, UsuarioBloqueado FROM (SELECT Perfil.ObjName,"
                                      " MAX(EXISTS(SELECT 1 FROM %1 AS Bloqueio WHERE Bloqueio.IdUser = :IdUser"
                                      " AND Bloqueio.Modulo = Perfil.Modulo AND Bloqueio.ObjName = Perfil.ObjName AND Bloqueio.Bloqueio = 1))"
                                      " AS UsuarioBloqueado FROM %1 AS Perfil WHERE Perfil.IdUser = :Perfil AND Perfil.Modulo = :Modulo"
                                      " GROUP BY Perfil.Modulo, Perfil.IdUser, Perfil.ObjName) AS Direitos")
                           .arg(TableRights),
                       {{QStringLiteral("IdUser"), usuario},
                        {QStringLiteral("Perfil"), CurrentUser.Profile},
                        {QStringLiteral("Modulo"), ApplicationID}});
    Field& nome = q->FieldByName(QStringLiteral("ObjName"));
    Field& bloqueado = q->FieldByName(QStringLiteral("UsuarioBloqueado"));
    for (q->First(); !q->Eof(); q->Next())
        perfil.insert(nome.AsString(), bloqueado.AsInteger() != 0);
    ApplyRightRows(perfil, true);
}

void TKyUserControl::applyObject(QAction* object, const QHash<QString, bool>& rows, bool profile, bool menuItem)
{
    const QString nome = ObjName(object);
    // An item without a name has no rights key; its state is the menu's own.
    if (nome.isEmpty())
        return;
    const auto it = rows.constFind(nome);
    const bool achado = it != rows.constEnd();
    if (!profile) {
        object->setEnabled(achado);
        object->setVisible(achado || (menuItem ? NotAllowedItems.MenuVisible : NotAllowedItems.ActionVisible));
    } else if (achado) {
        // Granted by the profile, unless the user blocks it.
        const bool liberado = !it.value();
        object->setEnabled(liberado);
        object->setVisible(liberado);
    }
}

void TKyUserControl::ApplyRightRows(const QHash<QString, bool>& Rows, bool Profile)
{
    for (QAction* item : MenuItems()) {
        applyObject(item, Rows, Profile, true);
        if (OnApplyRightsMenuIt)
            OnApplyRightsMenuIt(*this, item);
    }
    for (QAction* action : CatalogueActions()) {
        applyObject(action, Rows, Profile, false);
        if (OnApplyRightsActionIt)
            OnApplyRightsActionIt(*this, action);
    }
}

void TKyUserControl::InsertRight(int IdUser, const QString& Modulo, const QString& Name, bool ComBloqueio, int Bloqueio)
{
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(ComBloqueio ? QStringLiteral("INSERT INTO %1 (IdUser, Modulo, ObjName, Bloqueio) VALUES (:IdUser, :Modulo, :ObjName, :Bloqueio)")
                               .arg(TableRights)
                         : QStringLiteral("INSERT INTO %1 (IdUser, Modulo, ObjName) VALUES (:IdUser, :Modulo, :ObjName)").arg(TableRights));
    q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IdUser);
    q.ParamByName(QStringLiteral("Modulo")).setAsString(Modulo);
    q.ParamByName(QStringLiteral("ObjName")).setAsString(Name);
    if (ComBloqueio)
        q.ParamByName(QStringLiteral("Bloqueio")).setAsInteger(Bloqueio);
    q.ExecSQL();
}

void TKyUserControl::UpdateRightBlock(int IdUser, const QString& Modulo, const QString& Name, int Bloqueio)
{
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("UPDATE %1 SET Bloqueio = :Bloqueio WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName")
                 .arg(TableRights));
    q.ParamByName(QStringLiteral("Bloqueio")).setAsInteger(Bloqueio);
    q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IdUser);
    q.ParamByName(QStringLiteral("Modulo")).setAsString(Modulo);
    q.ParamByName(QStringLiteral("ObjName")).setAsString(Name);
    q.ExecSQL();
}

void TKyUserControl::DeleteRight(int IdUser, const QString& Modulo, const QString& Name)
{
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("DELETE FROM %1 WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName").arg(TableRights));
    q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IdUser);
    q.ParamByName(QStringLiteral("Modulo")).setAsString(Modulo);
    q.ParamByName(QStringLiteral("ObjName")).setAsString(Name);
    q.ExecSQL();
}

bool TKyUserControl::UserRightExists(int IdUser, const QString& Name)
{
    auto q = OpenQuery(QStringLiteral("SELECT 1 FROM %1 WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName LIMIT 1").arg(TableRights),
                       {{QStringLiteral("IdUser"), IdUser},
                        {QStringLiteral("Modulo"), ApplicationID},
                        {QStringLiteral("ObjName"), Name}});
    return !q->IsEmpty();
}

void TKyUserControl::WriteRightHistory(int Usuario, const QString& Entidade, const QString& Name, const QString& Operacao, int Tipo,
                                       int Chave)
{
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("INSERT INTO Historico.Historico (Usuario, Entidade, Atributo, Chave, Operacao, Tipo, Valor, DataOperacao,"
                            " HoraOperacao) VALUES (:Usuario, :Entidade, 'ObjName', :Chave, :Operacao, :Tipo, :Valor, CURRENT_DATE,"
                            " CURRENT_TIME)"));
    q.ParamByName(QStringLiteral("Usuario")).setAsInteger(Usuario);
    q.ParamByName(QStringLiteral("Entidade")).setAsString(Entidade);
    q.ParamByName(QStringLiteral("Chave")).setAsInteger(Chave);
    q.ParamByName(QStringLiteral("Operacao")).setAsString(Operacao);
    q.ParamByName(QStringLiteral("Tipo")).setAsInteger(Tipo);
    q.ParamByName(QStringLiteral("Valor")).setAsString(Name);
    q.ExecSQL();
}

// ---- Maintenance of users, profiles and rights ----

int TKyUserControl::NextUserId()
{
    auto q = OpenQuery(QStringLiteral("SELECT COALESCE(MAX(IdUser), 0) + 1 AS IdUser FROM %1").arg(TableUsers));
    return q->FieldByName(QStringLiteral("IdUser")).AsInteger();
}

int TKyUserControl::AddProfile(const QString& Nome)
{
    QString nome = Nome;
    if (OnAddProfile)
        OnAddProfile(*this, nome);
    return InserirComNovoId([&](int id) {
        TKyZReadOnlyQuery q;
        q.setConnection(Connection);
        q.setSQL(QStringLiteral("INSERT INTO %1 (IdUser, Nome, Tipo) VALUES (:IdUser, :Nome, 'P')").arg(TableUsers));
        q.ParamByName(QStringLiteral("IdUser")).setAsInteger(id);
        q.ParamByName(QStringLiteral("Nome")).setAsString(nome);
        q.ExecSQL();
    });
}

int TKyUserControl::InserirComNovoId(const std::function<void(int)>& Inserir)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            int id = 0;
            emTransacao(*Connection, [&] {
                // The highest id stays locked until the insert commits, so no other save takes it.
                {
                    auto q = OpenQuery(QStringLiteral("SELECT COALESCE(MAX(IdUser), 0) + 1 AS Novo FROM %1 FOR UPDATE").arg(TableUsers));
                    id = q->FieldByName(QStringLiteral("Novo")).AsInteger();
                }
                Inserir(id);
            });
            return id;
        } catch (const ESqlError& e) {
            if (e.ErrorCode() != ErroChaveDuplicada || tentativa >= TentativasNovoId || Connection->InTransaction())
                throw;
        }
    }
}

void TKyUserControl::ChangeProfile(int IdProfile, const QString& Nome)
{
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("UPDATE %1 SET Nome = :Nome WHERE IdUser = :IdUser AND Tipo = 'P'").arg(TableUsers));
    q.ParamByName(QStringLiteral("Nome")).setAsString(Nome);
    q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IdProfile);
    q.ExecSQL();
}

bool TKyUserControl::ProfileExists(const QString& Nome, int ExceptId)
{
    auto q = OpenQuery(QStringLiteral("SELECT 1 FROM %1 WHERE Tipo = 'P' AND Nome = :Nome AND IdUser <> :IdUser LIMIT 1").arg(TableUsers),
                       {{QStringLiteral("Nome"), Nome}, {QStringLiteral("IdUser"), ExceptId}});
    return !q->IsEmpty();
}

bool TKyUserControl::ProfileHasUsers(int IdProfile)
{
    auto q = OpenQuery(QStringLiteral("SELECT 1 FROM %1 WHERE Tipo = 'U' AND Perfil = :Perfil LIMIT 1").arg(TableUsers),
                       {{QStringLiteral("Perfil"), IdProfile}});
    return !q->IsEmpty();
}

bool TKyUserControl::DeleteProfile(int IdProfile, QString& ErrorMsg)
{
    bool podeExcluir = true;
    ErrorMsg.clear();
    if (OnDeleteProfile)
        OnDeleteProfile(*this, IdProfile, podeExcluir, ErrorMsg);
    if (!podeExcluir)
        return false;
    // The profile and its rights go together: no rights rows are left for an id that a later
    // user or profile could take.
    emTransacao(*Connection, [&] {
        TKyZReadOnlyQuery q;
        q.setConnection(Connection);
        q.setSQL(QStringLiteral("DELETE FROM %1 WHERE IdUser = :IdUser AND Tipo = 'P'").arg(TableUsers));
        q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IdProfile);
        q.ExecSQL();
        q.setSQL(QStringLiteral("DELETE FROM %1 WHERE IdUser = :IdUser").arg(TableRights));
        q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IdProfile);
        q.ExecSQL();
    });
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
    return CurrentUser.UserID > 0 && CurrentUser.UserID == IdUser;
}

QHash<QString, int> TKyUserControl::RightRows(int IdUser)
{
    QHash<QString, int> linhas;
    auto q = OpenQuery(QStringLiteral("SELECT ObjName, Bloqueio FROM %1 WHERE IdUser = :IdUser AND Modulo = :Modulo").arg(TableRights),
                       {{QStringLiteral("IdUser"), IdUser}, {QStringLiteral("Modulo"), ApplicationID}});
    Field& nome = q->FieldByName(QStringLiteral("ObjName"));
    Field& bloqueio = q->FieldByName(QStringLiteral("Bloqueio"));
    for (q->First(); !q->Eof(); q->Next())
        linhas.insert(nome.AsString(), bloqueio.IsNull() ? 0 : bloqueio.AsInteger());
    return linhas;
}

void TKyUserControl::ShowUserRights(int IdUser, int Perfil, const QString& LoginName, QWidget* Parent)
{
    if (IdUser <= 0) {
        InfoMsg(QStringLiteral("Informe um usuário!"));
        return;
    }
    if (!MayEditRights(IdUser, LoginName))
        return;
    TUserPermis editor(*this, Parent);
    editor.AbrirUsuario(IdUser, Perfil, LoginName);
    editor.exec();
}

void TKyUserControl::ShowUserPermission(int IdUser)
{
    const auto usuarios = std::make_unique<TCadUser>(*this);
    if (!usuarios->LocalizarId(IdUser))
        RaiseError(QStringLiteral("Usuário não encontrado."));
    usuarios->Acessos();
}

void TKyUserControl::ShowProfileRights(int IdProfile, const QString& Nome, QWidget* Parent)
{
    if (IdProfile <= 0)
        return;
    TUserPermis editor(*this, Parent);
    editor.AbrirPerfil(IdProfile, Nome);
    editor.exec();
}

void TKyUserControl::SaveUserRights(int IdUser, const QSet<QString>& ProfileRights, const std::vector<TRightNode>& Nodes)
{
    for (const TRightNode& no : Nodes) {
        if (!no.Alterado || no.MenuName.isEmpty())
            continue;
        const bool perfil = ProfileRights.contains(no.MenuName);
        emTransacao(*Connection, [&] {
            if (no.Selecionado == perfil)
                DeleteRight(IdUser, ApplicationID, no.MenuName);
            else if (UserRightExists(IdUser, no.MenuName))
                UpdateRightBlock(IdUser, ApplicationID, no.MenuName, no.Selecionado ? 0 : 1);
            else
                InsertRight(IdUser, ApplicationID, no.MenuName, true, no.Selecionado ? 0 : 1);
            WriteRightHistory(CurrentUser.UserID, QStringLiteral("Permissoes"), no.MenuName,
                              no.Selecionado ? QStringLiteral("Inclusão") : QStringLiteral("Exclusão"), 10, IdUser);
        });
    }
}

void TKyUserControl::SaveProfileRights(int IdProfile, const std::vector<TRightNode>& Nodes)
{
    for (const TRightNode& no : Nodes) {
        if (!no.Alterado || no.MenuName.isEmpty())
            continue;
        emTransacao(*Connection, [&] {
            if (no.Selecionado) {
                if (!UserRightExists(IdProfile, no.MenuName))
                    InsertRight(IdProfile, ApplicationID, no.MenuName, false, 0);
            } else {
                DeleteRight(IdProfile, ApplicationID, no.MenuName);
            }
            WriteRightHistory(CurrentUser.UserID, QStringLiteral("Permissoes"), no.MenuName,
                              no.Selecionado ? QStringLiteral("Inclusão") : QStringLiteral("Exclusão"), 10, IdProfile);
        });
    }
}

// ---- Access log ----

std::unique_ptr<TKyZReadOnlyQuery> TKyUserControl::OpenLog(const QString& De, const QString& Ate, int NivelMinimo, int IdUser)
{
    QString sql = QStringLiteral("SELECT Log.IdUser, Log.MSG, Log.Data, Log.Nivel, Usuario.Nome FROM %1 AS Log LEFT JOIN %2 AS Usuario"
                                 " ON Usuario.IdUser = Log.IdUser WHERE Log.Data BETWEEN :De AND :Ate")
                      .arg(LogControl.TableLog, TableUsers);
    if (NivelMinimo >= 0)
        sql += QStringLiteral(" AND Log.Nivel >= :Nivel");
    if (IdUser != 0)
        sql += QStringLiteral(" AND Log.IdUser = :IdUser");
    sql += QStringLiteral(" ORDER BY Log.Data DESC");
    auto q = std::make_unique<TKyZReadOnlyQuery>();
    q->setConnection(Connection);
    q->setSQL(sql);
    q->ParamByName(QStringLiteral("De")).setAsString(De);
    q->ParamByName(QStringLiteral("Ate")).setAsString(Ate);
    if (NivelMinimo >= 0)
        q->ParamByName(QStringLiteral("Nivel")).setAsInteger(NivelMinimo);
    if (IdUser != 0)
        q->ParamByName(QStringLiteral("IdUser")).setAsInteger(IdUser);
    q->Open();
    return q;
}

void TKyUserControl::DeleteLog(const QString& De, const QString& Ate, int NivelMaximo, int IdUser)
{
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("DELETE FROM %1 WHERE Data BETWEEN :De AND :Ate AND Nivel <= :Nivel%2")
                 .arg(LogControl.TableLog, IdUser != 0 ? QStringLiteral(" AND IdUser = :IdUser") : QString()));
    q.ParamByName(QStringLiteral("De")).setAsString(De);
    q.ParamByName(QStringLiteral("Ate")).setAsString(Ate);
    q.ParamByName(QStringLiteral("Nivel")).setAsInteger(NivelMaximo);
    if (IdUser != 0)
        q.ParamByName(QStringLiteral("IdUser")).setAsInteger(IdUser);
    q.ExecSQL();
}

void TKyUserControl::FreeQuery(TKyZReadOnlyQuery* Query)
{
    std::erase_if(m_queries, [Query](const std::unique_ptr<TKyZReadOnlyQuery>& q) { return q.get() == Query; });
}

// ---- Data access ----

void TKyUserControl::ExecSQL(const QString& Text)
{
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(Text);
    q.ExecSQL();
}

std::unique_ptr<TKyZReadOnlyQuery> TKyUserControl::OpenQuery(const QString& Text, std::initializer_list<TUCParam> Params)
{
    auto q = std::make_unique<TKyZReadOnlyQuery>();
    q->setConnection(Connection);
    q->setSQL(Text);
    for (const TUCParam& p : Params) {
        if (p.EhInteiro)
            q->ParamByName(p.Nome).setAsInteger(p.Inteiro);
        else
            q->ParamByName(p.Nome).setAsString(p.Texto);
    }
    q->Open();
    return q;
}

bool TKyUserControl::TableExists(const QString& Name)
{
    auto q = OpenQuery(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
    QSet<QString> nomes;
    Field& f = q->FieldByName(QStringLiteral("TABLE_NAME"));
    for (q->First(); !q->Eof(); q->Next())
        nomes.insert(f.AsString());
    return nomes.contains(Name) || nomes.contains(Name.toUpper()) || nomes.contains(Name.toLower());
}

bool TKyUserControl::IsConnected() const
{
    return Connection && Connection->Connected();
}
