#include "KyUserControl.h"

#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "Formats.h"
#include "KyControlKeys.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySysUtils.h"
#include "OsSystem.h"
#include "PermissionCatalogue.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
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

constexpr int TentativasNovoId = 3;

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
        KyExecSQL(Conexao(), QStringLiteral(R"(
            CREATE TABLE %1 (
                IdUser INT NOT NULL,
                Modulo VARCHAR(50) NOT NULL,
                ObjName VARCHAR(50) NOT NULL,
                Bloqueio INT NOT NULL DEFAULT 0,
                UNIQUE KEY UK_%1 (IdUser, Modulo, ObjName)))")
                                 .arg(TableRights));
    if (!TableExists(TableRights + QStringLiteral("EX")))
        KyExecSQL(Conexao(), QStringLiteral(R"(
            CREATE TABLE %1EX (
                IdUser INT NOT NULL,
                Modulo VARCHAR(50) NOT NULL,
                ObjName VARCHAR(50) NOT NULL,
                FormName VARCHAR(50) NOT NULL))")
                                 .arg(TableRights));
    if (LogControl.Active && !TableExists(LogControl.TableLog))
        KyExecSQL(Conexao(), QStringLiteral(R"(
            CREATE TABLE %1 (
                IdUser INT,
                MSG VARCHAR(250),
                Data VARCHAR(14),
                Nivel INT))").arg(LogControl.TableLog));
    PrepareUsersTable(TableExists(TableUsers));
}

void TKyUserControl::PrepareUsersTable(bool Exists)
{
    if (!Exists)
        // With the key and the columns the login reads, so a user created here can log in.
        KyExecSQL(Conexao(), QStringLiteral(R"(
            CREATE TABLE %1 (
                IdUser INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
                Nome VARCHAR(30),
                Login VARCHAR(15),
                Senha VARCHAR(30),
                SenhaHash VARCHAR(255),
                Email VARCHAR(100),
                Privilegiado INT,
                Tipo CHAR(1),
                Perfil INT,
                Seccionamento_Id INT NULL,
                Pessoa_Id_Funcionario INT NULL,
                Ativo INT NOT NULL DEFAULT 1,
                NaoExpirarSenha INT NOT NULL DEFAULT 0,
                DataUltimoAcessoZoridiruvi DATE NULL,
                SenhaSHA512 VARCHAR(128),
                MD5 VARCHAR(32),
                CriarContaTS INT NOT NULL DEFAULT 0,
                KEY IX_%1_Login (Login)))")
                                 .arg(TableUsers));

    const QString inicial = Login.InitialLogin.User;
    if (inicial.isEmpty())
        return;
    int id = 0;
    {
        auto q = KyOpenQuery(Conexao(), QStringLiteral(R"(
            SELECT IdUser
              FROM %1
             WHERE Login = :Login
             ORDER BY IdUser)").arg(TableUsers), {{"Login", inicial}});
        if (!q->IsEmpty())
            id = q->FieldByName("IdUser").AsInteger();
    }
    if (id == 0) {
        // No built-in password: without the setting the account is not created.
        if (Login.InitialLogin.Password.isEmpty())
            RaiseErrorFmt(QStringLiteral("O usuário inicial %s não foi criado: a senha inicial não está configurada."), {inicial});
        id = AddUser(inicial, Login.InitialLogin.Password, true, 0, Login.InitialLogin.Email, inicial);
    }
    ApagarSenha(Login.InitialLogin.Password);

    const Variant temDireito = KyScalar(Conexao(), QStringLiteral(R"(
        SELECT 1
          FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo
         LIMIT 1)").arg(TableRights), {{"IdUser", id}, {"Modulo", ApplicationID}});
    if (!temDireito.isNull())
        return;
    QSet<QString> concedidos;
    {
        SqlTransaction tx(Conexao());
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
        tx.commit();
    }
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
    auto q = KyOpenQuery(Conexao(), QStringLiteral(R"(
        SELECT IdUser, Nome, Login, Senha, SenhaHash, Email, Privilegiado, Perfil, CriarContaTS
          FROM %1
         WHERE Tipo = 'U' AND Login = :Login
         ORDER BY IdUser)").arg(TableUsers),
                         {{"Login", User}});
    for (q->First(); !q->Eof(); q->Next()) {
        const TSenhaGravada gravada{q->FieldByName("SenhaHash").AsString(), q->FieldByName("Senha").AsString()};
        if (!ConferirSenha(gravada, Password, Senhas.Cifra))
            continue;
        TUserDef user;
        user.UserID = q->FieldByName("IdUser").AsInteger();
        user.Username = q->FieldByName("Nome").AsString();
        user.LoginName = q->FieldByName("Login").AsString();
        user.Email = q->FieldByName("Email").AsString();
        user.Privilegiado = verdadeiro(q->FieldByName("Privilegiado"));
        const Field& perfil = q->FieldByName("Perfil");
        user.Profile = perfil.IsNull() ? 0 : perfil.AsInteger();
        const bool marcado = verdadeiro(q->FieldByName("CriarContaTS"));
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
    auto q = KyOpenQuery(Conexao(), QStringLiteral(R"(
        SELECT IdUser, Login, Senha, SenhaHash
          FROM %1
         WHERE Tipo = 'U' AND Login = :Login
         ORDER BY IdUser)").arg(TableUsers),
                         {{"Login", LoginName}});
    if (q->IsEmpty())
        return false;
    const TSenhaGravada gravada{q->FieldByName("SenhaHash").AsString(), q->FieldByName("Senha").AsString()};
    if (!ConferirSenha(gravada, Password, Senhas.Cifra))
        return false;
    if (gravada.Hash.isEmpty() && !gravada.Legada.isEmpty())
        upgradeLegacy(q->FieldByName("IdUser").AsInteger(), q->FieldByName("Login").AsString(), Password);
    return true;
}

void TKyUserControl::upgradeLegacy(int IdUser, const QString& LoginName, const QString& Password)
{
    // The row and the user's history leave the reversible form together.
    const QString hash = GerarHashSenha(Password);
    auto historico = KyOpenQuery(Conexao(), QStringLiteral(R"(
        SELECT Id, Senha
          FROM AlteracaoSenha
         WHERE Usuario_Id = :Usuario_Id
           AND SenhaHash IS NULL
           AND Senha IS NOT NULL AND Senha <> '')"),
                                 {{"Usuario_Id", IdUser}});
    std::vector<std::pair<int, QString>> hashes;
    for (historico->First(); !historico->Eof(); historico->Next()) {
        QString antiga = DecifraSenha(historico->FieldByName("Senha").AsString(), Senhas.Cifra);
        hashes.emplace_back(historico->FieldByName("Id").AsInteger(), GerarHashSenha(antiga));
        ApagarSenha(antiga);
    }
    historico.reset();
    SqlTransaction tx(Conexao());
    GravarSenhaUsuario(Conexao(), IdUser, LoginName, Password, hash, Senhas);
    auto q = KyReadQuery(Conexao(), QStringLiteral(R"(
        UPDATE AlteracaoSenha
           SET SenhaHash = :SenhaHash, Senha = NULL
         WHERE Id = :Id)"));
    for (const auto& [id, h] : hashes) {
        q->bind({{"SenhaHash", h}, {"Id", id}});
        q->ExecSQL();
    }
    tx.commit();
}

void TKyUserControl::queueTerminalAccount(int IdUser, const QString& LoginName, const QString& Password, const QString& Nome)
{
    if (!CadastrarUsuarioTS)
        return;
    SqlTransaction tx(Conexao());
    CadastrarUsuarioTS(LoginName, Password, Nome);
    KyExecSQL(Conexao(), QStringLiteral("UPDATE %1 SET CriarContaTS = 0 WHERE IdUser = :IdUser").arg(TableUsers),
              {{"IdUser", IdUser}});
    tx.commit();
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
    SqlBinds compatibilidade;
    if (compat)
        compatibilidade = {{"SenhaSHA512", TDM::CriptografaSenhaSHA512(Password)},
                           {"MD5", SenhaMD5(LoginName, Password)}};
    const int id = InserirComNovoId([&](int novo) {
        SqlBinds valores{{"IdUser", novo},
                         {"Nome", Name},
                         {"Login", LoginName},
                         {"SenhaHash", hash.isEmpty() ? Variant::null() : Variant(hash), ftString},
                         {"Email", Mail},
                         {"Privilegiado", PrivUser ? -1 : 0},
                         {"Perfil", Profile}};
        valores.insert(valores.end(), compatibilidade.begin(), compatibilidade.end());
        KyExecSQL(Conexao(), QStringLiteral(R"(
            INSERT INTO %1 (IdUser, Nome, Login, SenhaHash, Email, Privilegiado, Perfil, Tipo%2)
            VALUES (:IdUser, :Nome, :Login, :SenhaHash, :Email, :Privilegiado, :Perfil, 'U'%3))")
                                 .arg(TableUsers, compat ? QStringLiteral(", SenhaSHA512, MD5") : QString(),
                                      compat ? QStringLiteral(", :SenhaSHA512, :MD5") : QString()),
                  valores);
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
    KyExecSQL(Conexao(), QStringLiteral(R"(
        UPDATE %1
           SET Nome = :Nome, Login = :Login, Email = :Email, Privilegiado = :Privilegiado, Perfil = :Perfil
         WHERE IdUser = :IdUser)").arg(TableUsers),
              {{"Nome", Name},
               {"Login", LoginName},
               {"Email", Mail},
               {"Privilegiado", PrivUser ? -1 : 0},
               {"Perfil", Profile},
               {"IdUser", IDUser}});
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
        auto q = KyOpenQuery(Conexao(),
                             QStringLiteral("SELECT Login, Nome FROM %1 WHERE IdUser = :IdUser").arg(TableUsers),
                             {{"IdUser", IDUser}});
        if (q->IsEmpty())
            RaiseError(QStringLiteral("Usuário não encontrado."));
        login = q->FieldByName("Login").AsString();
        nome = q->FieldByName("Nome").AsString();
    }
    const QString hash = GerarHashSenha(NewPassword);
    SqlTransaction tx(Conexao());
    GravarSenhaUsuario(Conexao(), IDUser, login, NewPassword, hash, Senhas);
    if (OnChangePassword)
        OnChangePassword(*this, IDUser, login, hash);
    if (CadastrarUsuarioTS)
        CadastrarUsuarioTS(login, NewPassword, nome);
    tx.commit();
}

void TKyUserControl::Log(const QString& Msg, int Nivel)
{
    if (!LogControl.Active)
        return;
    KyExecSQL(Conexao(), QStringLiteral(R"(
        INSERT INTO %1 (IdUser, MSG, Data, Nivel)
        VALUES (:IdUser, :MSG, :Data, :Nivel))").arg(LogControl.TableLog),
              {{"IdUser", CurrentUser.UserID},
               {"MSG", Msg.left(250)},
               {"Data", QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))},
               {"Nivel", Nivel}});
}

TKyZReadOnlyQuery* TKyUserControl::BuscaUsuario(const QString& Condition, const SqlBinds& Params)
{
    QString sql = QStringLiteral("SELECT * FROM %1").arg(TableUsers);
    if (!Condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Condition;
    m_queries.push_back(KyOpenQuery(Conexao(), sql, Params));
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
        auto q = KyOpenQuery(Conexao(), QStringLiteral(R"(
            SELECT ObjName
              FROM %1
             WHERE IdUser = :IdUser AND Modulo = :Modulo AND Bloqueio = 0)").arg(TableRights),
                             {{"IdUser", usuario}, {"Modulo", ApplicationID}});
        Field& nome = q->FieldByName("ObjName");
        for (q->First(); !q->Eof(); q->Next())
            proprias.insert(nome.AsString(), true);
    }
    ApplyRightRows(proprias, false);
    if (usuario <= 0 || CurrentUser.Profile <= 0)
        return;
    QHash<QString, bool> perfil;
    auto q = KyOpenQuery(Conexao(), QStringLiteral(R"(
        SELECT ObjName, UsuarioBloqueado
          FROM (SELECT Perfil.ObjName,
                       MAX(EXISTS(SELECT 1
                                    FROM %1 AS Bloqueio
                                   WHERE Bloqueio.IdUser = :IdUser
                                     AND Bloqueio.Modulo = Perfil.Modulo
                                     AND Bloqueio.ObjName = Perfil.ObjName
                                     AND Bloqueio.Bloqueio = 1)) AS UsuarioBloqueado
                  FROM %1 AS Perfil
                 WHERE Perfil.IdUser = :Perfil AND Perfil.Modulo = :Modulo
                 GROUP BY Perfil.Modulo, Perfil.IdUser, Perfil.ObjName) AS Direitos)").arg(TableRights),
                         {{"IdUser", usuario}, {"Perfil", CurrentUser.Profile}, {"Modulo", ApplicationID}});
    Field& nome = q->FieldByName("ObjName");
    Field& bloqueado = q->FieldByName("UsuarioBloqueado");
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
    if (ComBloqueio)
        KyExecSQL(Conexao(), QStringLiteral(R"(
            INSERT INTO %1 (IdUser, Modulo, ObjName, Bloqueio)
            VALUES (:IdUser, :Modulo, :ObjName, :Bloqueio))").arg(TableRights),
                  {{"IdUser", IdUser}, {"Modulo", Modulo}, {"ObjName", Name}, {"Bloqueio", Bloqueio}});
    else
        KyExecSQL(Conexao(), QStringLiteral(R"(
            INSERT INTO %1 (IdUser, Modulo, ObjName)
            VALUES (:IdUser, :Modulo, :ObjName))").arg(TableRights),
                  {{"IdUser", IdUser}, {"Modulo", Modulo}, {"ObjName", Name}});
}

void TKyUserControl::UpdateRightBlock(int IdUser, const QString& Modulo, const QString& Name, int Bloqueio)
{
    KyExecSQL(Conexao(), QStringLiteral(R"(
        UPDATE %1
           SET Bloqueio = :Bloqueio
         WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName)").arg(TableRights),
              {{"Bloqueio", Bloqueio}, {"IdUser", IdUser}, {"Modulo", Modulo}, {"ObjName", Name}});
}

void TKyUserControl::DeleteRight(int IdUser, const QString& Modulo, const QString& Name)
{
    KyExecSQL(Conexao(), QStringLiteral(R"(
        DELETE FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName)").arg(TableRights),
              {{"IdUser", IdUser}, {"Modulo", Modulo}, {"ObjName", Name}});
}

bool TKyUserControl::UserRightExists(int IdUser, const QString& Name)
{
    return !KyScalar(Conexao(), QStringLiteral(R"(
        SELECT 1
          FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName
         LIMIT 1)").arg(TableRights),
                     {{"IdUser", IdUser}, {"Modulo", ApplicationID}, {"ObjName", Name}})
                .isNull();
}

void TKyUserControl::WriteRightHistory(int Usuario, const QString& Entidade, const QString& Name, const QString& Operacao, int Tipo,
                                       int Chave)
{
    KyExecSQL(Conexao(), QStringLiteral(R"(
        INSERT INTO Historico.Historico
               (Usuario, Entidade, Atributo, Chave, Operacao, Tipo, Valor, DataOperacao, HoraOperacao)
        VALUES (:Usuario, :Entidade, 'ObjName', :Chave, :Operacao, :Tipo, :Valor, CURRENT_DATE, CURRENT_TIME))"),
              {{"Usuario", Usuario},
               {"Entidade", Entidade},
               {"Chave", Chave},
               {"Operacao", Operacao},
               {"Tipo", Tipo},
               {"Valor", Name}});
}

// ---- Maintenance of users, profiles and rights ----

int TKyUserControl::NextUserId()
{
    return KyScalar(Conexao(), QStringLiteral("SELECT COALESCE(MAX(IdUser), 0) + 1 AS IdUser FROM %1").arg(TableUsers))
        .toInt();
}

int TKyUserControl::AddProfile(const QString& Nome)
{
    QString nome = Nome;
    if (OnAddProfile)
        OnAddProfile(*this, nome);
    return InserirComNovoId([&](int id) {
        KyExecSQL(Conexao(),
                  QStringLiteral("INSERT INTO %1 (IdUser, Nome, Tipo) VALUES (:IdUser, :Nome, 'P')").arg(TableUsers),
                  {{"IdUser", id}, {"Nome", nome}});
    });
}

int TKyUserControl::InserirComNovoId(const std::function<void(int)>& Inserir)
{
    // The highest id stays locked until the insert commits, so no other save takes it.
    KyNumbering numeracao;
    numeracao.maximum = QStringLiteral("SELECT MAX(IdUser) FROM %1 FOR UPDATE").arg(TableUsers);
    numeracao.first = 1;
    numeracao.attempts = TentativasNovoId;
    return int(KyNextNumber(Conexao(), numeracao, [&](std::int64_t id) { Inserir(int(id)); }));
}

void TKyUserControl::ChangeProfile(int IdProfile, const QString& Nome)
{
    KyExecSQL(Conexao(),
              QStringLiteral("UPDATE %1 SET Nome = :Nome WHERE IdUser = :IdUser AND Tipo = 'P'").arg(TableUsers),
              {{"Nome", Nome}, {"IdUser", IdProfile}});
}

bool TKyUserControl::ProfileExists(const QString& Nome, int ExceptId)
{
    return !KyScalar(Conexao(), QStringLiteral(R"(
        SELECT 1
          FROM %1
         WHERE Tipo = 'P' AND Nome = :Nome AND IdUser <> :IdUser
         LIMIT 1)").arg(TableUsers), {{"Nome", Nome}, {"IdUser", ExceptId}})
                .isNull();
}

bool TKyUserControl::ProfileHasUsers(int IdProfile)
{
    return !KyScalar(Conexao(),
                     QStringLiteral("SELECT 1 FROM %1 WHERE Tipo = 'U' AND Perfil = :Perfil LIMIT 1").arg(TableUsers),
                     {{"Perfil", IdProfile}})
                .isNull();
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
    SqlTransaction tx(Conexao());
    KyExecSQL(Conexao(), QStringLiteral("DELETE FROM %1 WHERE IdUser = :IdUser AND Tipo = 'P'").arg(TableUsers),
              {{"IdUser", IdProfile}});
    KyExecSQL(Conexao(), QStringLiteral("DELETE FROM %1 WHERE IdUser = :IdUser").arg(TableRights),
              {{"IdUser", IdProfile}});
    tx.commit();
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
    auto q = KyOpenQuery(Conexao(), QStringLiteral(R"(
        SELECT ObjName, Bloqueio
          FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo)").arg(TableRights),
                         {{"IdUser", IdUser}, {"Modulo", ApplicationID}});
    Field& nome = q->FieldByName("ObjName");
    Field& bloqueio = q->FieldByName("Bloqueio");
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
        SqlTransaction tx(Conexao());
        if (no.Selecionado == perfil)
            DeleteRight(IdUser, ApplicationID, no.MenuName);
        else if (UserRightExists(IdUser, no.MenuName))
            UpdateRightBlock(IdUser, ApplicationID, no.MenuName, no.Selecionado ? 0 : 1);
        else
            InsertRight(IdUser, ApplicationID, no.MenuName, true, no.Selecionado ? 0 : 1);
        WriteRightHistory(CurrentUser.UserID, QStringLiteral("Permissoes"), no.MenuName,
                          no.Selecionado ? QStringLiteral("Inclusão") : QStringLiteral("Exclusão"), 10, IdUser);
        tx.commit();
    }
}

void TKyUserControl::SaveProfileRights(int IdProfile, const std::vector<TRightNode>& Nodes)
{
    for (const TRightNode& no : Nodes) {
        if (!no.Alterado || no.MenuName.isEmpty())
            continue;
        SqlTransaction tx(Conexao());
        if (no.Selecionado) {
            if (!UserRightExists(IdProfile, no.MenuName))
                InsertRight(IdProfile, ApplicationID, no.MenuName, false, 0);
        } else {
            DeleteRight(IdProfile, ApplicationID, no.MenuName);
        }
        WriteRightHistory(CurrentUser.UserID, QStringLiteral("Permissoes"), no.MenuName,
                          no.Selecionado ? QStringLiteral("Inclusão") : QStringLiteral("Exclusão"), 10, IdProfile);
        tx.commit();
    }
}

// ---- Access log ----

std::unique_ptr<TKyZReadOnlyQuery> TKyUserControl::OpenLog(const QString& De, const QString& Ate, int NivelMinimo, int IdUser)
{
    QString sql = QStringLiteral(R"(
        SELECT Log.IdUser, Log.MSG, Log.Data, Log.Nivel, Usuario.Nome
          FROM %1 AS Log
          LEFT JOIN %2 AS Usuario ON Usuario.IdUser = Log.IdUser
         WHERE Log.Data BETWEEN :De AND :Ate)").arg(LogControl.TableLog, TableUsers);
    SqlBinds valores{{"De", De}, {"Ate", Ate}};
    if (NivelMinimo >= 0) {
        sql += QStringLiteral(" AND Log.Nivel >= :Nivel");
        valores.push_back({"Nivel", NivelMinimo});
    }
    if (IdUser != 0) {
        sql += QStringLiteral(" AND Log.IdUser = :IdUser");
        valores.push_back({"IdUser", IdUser});
    }
    sql += QStringLiteral(" ORDER BY Log.Data DESC");
    return KyOpenQuery(Conexao(), sql, valores);
}

void TKyUserControl::DeleteLog(const QString& De, const QString& Ate, int NivelMaximo, int IdUser)
{
    SqlBinds valores{{"De", De}, {"Ate", Ate}, {"Nivel", NivelMaximo}};
    if (IdUser != 0)
        valores.push_back({"IdUser", IdUser});
    const QString doUsuario = IdUser != 0 ? QStringLiteral(" AND IdUser = :IdUser") : QString();
    KyExecSQL(Conexao(),
              QStringLiteral("DELETE FROM %1 WHERE Data BETWEEN :De AND :Ate AND Nivel <= :Nivel%2")
                  .arg(LogControl.TableLog, doUsuario),
              valores);
}

void TKyUserControl::FreeQuery(TKyZReadOnlyQuery* Query)
{
    std::erase_if(m_queries, [Query](const std::unique_ptr<TKyZReadOnlyQuery>& q) { return q.get() == Query; });
}

// ---- Data access ----

SqlConnection& TKyUserControl::Conexao() const
{
    if (!Connection)
        throw EDatabaseError(QStringLiteral("A consulta não tem uma conexão com o banco de dados"));
    return *Connection;
}

bool TKyUserControl::TableExists(const QString& Name)
{
    auto q = KyOpenQuery(Conexao(), QStringLiteral(R"(
        SELECT TABLE_NAME
          FROM information_schema.TABLES
         WHERE TABLE_SCHEMA = DATABASE())"));
    QSet<QString> nomes;
    Field& f = q->FieldByName("TABLE_NAME");
    for (q->First(); !q->Eof(); q->Next())
        nomes.insert(f.AsString());
    return nomes.contains(Name) || nomes.contains(Name.toUpper()) || nomes.contains(Name.toLower());
}

bool TKyUserControl::IsConnected() const
{
    return Connection && Connection->Connected();
}
