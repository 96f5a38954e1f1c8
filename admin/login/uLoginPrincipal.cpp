/*
 * Sets up the user-control component on the main window, runs its start-up and answers its events.
 * RegistrarControleUsuarios hands the window a function that builds a TLoginPrincipal and calls
 * Executar, which reads the local settings, fills in the component, connects the handlers and
 * executes it. After a login is accepted, UserControlLoginSucess loads the session first, because
 * later steps read the user's section from it, and then applies the access rules one by one. A
 * rule refuses by throwing; the handler terminates the component, and Executar returns false.
 */
#include "uLoginPrincipal.h"

#include "DataModule.h"
#include "DataProtection.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KySysUtils.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uAlterarSenhaDlg.h"
#include "uCadUser.h"
#include "uConfigLocal.h"
#include "uNewSplashScreen.h"
#include "uParametro.h"
#include "uViewLog.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Holds the one registered queue function. The static is built on the first call, so registration
// does not depend on initialization order between source files, and it stays an empty function
// until RegistrarCadastroUsuarioTS fills it.
TCadastrarUsuarioTS& cadastroTS()
{
    static TCadastrarUsuarioTS cadastrar;
    return cadastrar;
}

// Accepts a decimal number from 0 to 65535, with blanks around it allowed. "65535" passes, while
// "65536", "-1" and an empty text return false and leave valor as it was.
bool numero16(const QString& texto, std::uint16_t& valor)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 65535)
        return false;
    valor = std::uint16_t(v);
    return true;
}

} // namespace

// Builds a fresh structure from the settings at each call, so a caller sees what
// GravarLoginInicial wrote before it. Nothing is cached here.
TConfigControleUsuario LerConfigControleUsuario()
{
    TConfigLocal& c = GetConfigLocal();
    TConfigControleUsuario r;
    TCifraSenha& cifra = r.Senhas.Cifra;
    // The && chain stops at the first key that is missing or out of range, so the numbers after it
    // keep their defaults. Configurada is true when all three were read; check it before using any
    // of them.
    cifra.Configurada = numero16(c.ReadString(QStringLiteral("SenhaChaveCifra")), cifra.Chave)
                        && numero16(c.ReadString(QStringLiteral("SenhaMultiplicadorCifra")), cifra.Multiplicador)
                        && numero16(c.ReadString(QStringLiteral("SenhaIncrementoCifra")), cifra.Incremento);
    // Just the text "1" switches this on, after trimming; "true" or "01" leave it off.
    r.Senhas.FormasCompativeis = c.ReadString(QStringLiteral("SenhaFormasCompativeis")).trimmed() == QLatin1String("1");
    // Counterpart of GravarLoginInicial, which stores this key in protected form; the e-mail next
    // to it is kept as plain text.
    r.SenhaInicial = TConfigLocal::DecodePassword(c.ReadString(QStringLiteral("LoginInicialSenha")));
    r.EmailInicial = c.ReadString(QStringLiteral("LoginInicialEmail"));
    return r;
}

// Finds a user who still has no password and lets the user store write the new one, so the stored
// form follows the same settings that Executar gives the component.
bool GravarSenhaInicialUsuario(SqlConnection& Conexao, const QString& Login, const QString& Senha)
{
    // Refused before the database is touched: an empty password would leave the user looking as if
    // none had been given.
    if (Senha.isEmpty())
        RaiseError(QStringLiteral("A senha inicial não pode ser vazia."));
    // Both columns must be without a password: SenhaHash null, and Senha null or empty. Other
    // values of Tipo are left out, and if several rows share the login the lowest IdUser is taken.
    const int id = KyScalar(Conexao, QStringLiteral(R"(
        SELECT IdUser
          FROM Usuarios
         WHERE Tipo = 'U' AND Login = :Login AND SenhaHash IS NULL AND COALESCE(Senha, '') = ''
         ORDER BY IdUser
         LIMIT 1)"),
                            {{"Login", Login}})
                       .toInt();
    // An id of 0 stands for no match, which covers both an unknown login and a user who already
    // has a password.
    if (id == 0)
        return false;
    // The table names and the application id repeat the ones Executar sets on the component.
    // Change them together, or the first password is written where the login does not look.
    TKyUserStore(&Conexao,
                 TKyUserTables{QStringLiteral("Usuarios"), QStringLiteral("Permissoes"), QStringLiteral("UCLog"),
                               QStringLiteral("VRNQ")},
                 LerConfigControleUsuario().Senhas)
        .ChangePassword(id, Senha);
    return true;
}

// Overwrites both keys at each call, so passing an empty e-mail erases the one stored before.
void GravarLoginInicial(const QString& Senha, const QString& Email)
{
    TConfigLocal& c = GetConfigLocal();
    // An empty password is written as an empty value instead of being protected, so the key reads
    // as blank.
    c.WriteString(QStringLiteral("LoginInicialSenha"), Senha.isEmpty() ? QString() : ProtectText(Senha));
    c.WriteString(QStringLiteral("LoginInicialEmail"), Email);
}

// Replaces whatever was registered before. Executar copies the function into the component, so a
// registration made after it has run does not reach that component.
void RegistrarCadastroUsuarioTS(TCadastrarUsuarioTS Cadastrar)
{
    cadastroTS() = std::move(Cadastrar);
}

// Nothing is built here: the lambda runs when the main window starts its login. The new object is
// a QObject child of the window, which deletes it, so the lambda keeps no pointer.
void RegistrarControleUsuarios()
{
    RegistrarLogin([](TFPrincipal& janela) {
        auto* login = new TLoginPrincipal(janela);
        return login->Executar();
    });
}

// ---- The component on the main window ----

TLoginPrincipal::TLoginPrincipal(TFPrincipal& Janela) : QObject(&Janela), m_janela(Janela)
{
    setObjectName(QStringLiteral("LoginPrincipal"));
}

TLoginPrincipal::~TLoginPrincipal() = default;

// Finds or creates the three nested menus and then adds just the missing items, so a partly built
// menu tree is completed without duplicates.
void TLoginPrincipal::GarantirItensSeguranca(TFPrincipal& Janela)
{
    const char* const itens[] = {"mniCadPermissoesUser", "mniPerfil", "mniTrocaSenha"};
    // Leaves early when all three items are present. With one missing, the code below runs and
    // skips the two that exist.
    if (std::all_of(std::begin(itens), std::end(itens),
                    [&](const char* nome) { return Janela.ItemMenu(QString::fromLatin1(nome)); }))
        return;
    // Returns the menu of that name, creating it when neither lookup finds it. A null parent puts
    // the new menu on the window's menu bar.
    auto submenu = [&](QMenu* pai, const char* nome, const QString& caption) {
        const QString n = QString::fromLatin1(nome);
        if (QMenu* m = Janela.findChild<QMenu*>(n))
            return m;
        // Covers a submenu whose action carries the name while the QMenu itself does not. An
        // action without a submenu cannot hold items, so it falls through to creation.
        if (QAction* a = Janela.ItemMenu(n); a && a->menu())
            return a->menu();
        QMenu* m = pai ? pai->addMenu(caption) : Janela.Menu->addMenu(caption);
        m->setObjectName(n);
        // The menu and its action both get the name, because the lookups above search for a QMenu
        // and for a menu item.
        m->menuAction()->setObjectName(n);
        return m;
    };
    // Outermost first: each menu is the parent under which the next one is created if it is
    // missing.
    QMenu* ferramentas = submenu(nullptr, "mnuFerramentas", QStringLiteral("&Ferramentas"));
    QMenu* sistema = submenu(ferramentas, "mniSistema", QStringLiteral("Sistema"));
    QMenu* seguranca = submenu(sistema, "mnuUsuariosdoSistema", QStringLiteral("Segurança do sistema"));
    // The captions hold accented letters and are read as UTF-8, while the object names are plain
    // ASCII. The names are the keys that Executar uses to bind the items, so they must stay the
    // same in both places.
    for (const auto& [nome, caption] : {std::pair{"mniCadPermissoesUser", "Permissões de usuário"},
                                        std::pair{"mniPerfil", "Cadastro e permissões de perfil"},
                                        std::pair{"mniTrocaSenha", "Alterar minha senha"}}) {
        if (Janela.ItemMenu(QString::fromLatin1(nome)))
            continue;
        QAction* a = seguranca->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(nome));
    }
}

// The order matters: menu items first, then settings and handlers, then Loaded, then the openers,
// and Execute last, since the events fire while it runs.
bool TLoginPrincipal::Executar()
{
    // Has to come before the ItemMenu lookups below, which would otherwise find no item to bind on
    // a menu tree that lacks them.
    GarantirItensSeguranca(m_janela);
    m_controle = new TKyUserControl(&m_janela);
    // Published before Execute, so code reached during the login can already get at the component.
    SetUserControl(m_controle);
    TKyUserControl& c = *m_controle;
    const TConfigControleUsuario config = LerConfigControleUsuario();
    c.AutoStart = false;
    c.ApplicationID = QStringLiteral("VRNQ");
    c.OwnerForm = &m_janela;
    // Without the data module the component gets no action list and no connection; the rest of the
    // configuration still applies.
    if (DM) {
        c.Actions.ActionList = &DM->ActionList;
        c.UsersForm.Action = DM->ActionList.Action(QStringLiteral("actUsuario"));
        c.Connection = &DM->Connection;
    }
    c.UsersForm.MenuItem = m_janela.ItemMenu(QStringLiteral("mniCadPermissoesUser"));
    c.UsersForm.UsePrivilegedField = true;
    c.UsersForm.ProtectAdmin = true;
    // The same password settings that GravarSenhaInicialUsuario passes to the user store, so a
    // first password handed out there is checked here by the same rules.
    c.Senhas = config.Senhas;
    c.NotAllowedItems.MenuVisible = false;
    c.NotAllowedItems.ActionVisible = true;
    // Starts switched off; UserControlStartApplication turns it on when the start-up supplies a
    // user and password.
    c.Login.AutoLogon.Active = false;
    c.Login.AutoLogon.MessageOnError = true;
    c.Login.InitialLogin.User = QStringLiteral("Admin");
    // The initial account's password and e-mail come from the local settings and are blank when
    // GravarLoginInicial has not filled them.
    c.Login.InitialLogin.Password = config.SenhaInicial;
    c.Login.InitialLogin.Email = config.EmailInicial;
    c.Login.MaxLoginAttempts = 3;
    c.Login.GetLoginName = lnNone;
    c.LogControl.Active = false;
    c.LogControl.TableLog = QStringLiteral("UCLog");
    c.UsersProfile.Active = true;
    c.UsersProfile.MenuItem = m_janela.ItemMenu(QStringLiteral("mniPerfil"));
    c.TableUsers = QStringLiteral("Usuarios");
    c.TableRights = QStringLiteral("Permissoes");
    c.ChangePasswordForm.MenuItem = m_janela.ItemMenu(QStringLiteral("mniTrocaSenha"));
    c.ChangePasswordForm.ForcePassword = true;
    c.ChangePasswordForm.MinPasswordLength = 0;
    // Without the queue's control number this workstation keeps no terminal-server accounts: a
    // password change queues nothing and users marked for an account stay marked.
    if (TDM::FilaComandosConfigurada())
        c.CadastrarUsuarioTS = cadastroTS();

    // The handlers capture this object by pointer, so it must live as long as the component can
    // raise events. Both are tied to the main window.
    c.OnStartApplication = [this](TKyUserControl& s) { UserControlStartApplication(s); };
    c.OnCustomLoginForm = [this](TKyUserControl& s, QDialog*& f) { UserControlCustomLoginForm(s, f); };
    c.OnLoginSucess = [this](TKyUserControl& s, int id, const QString& u, const QString& n, const QString& e, bool p) {
        UserControlLoginSucess(s, id, u, n, e, p);
    };
    c.OnCustomChangePasswordForm = [this](TKyUserControl& s, QDialog*& f) {
        UserControlCustomChangePasswordForm(s, f);
    };
    c.OnChangePassword = [this](TKyUserControl& s, int id, const QString& l, const QString& h) {
        UserControlChangePassword(s, id, l, h);
    };
    // Each factory returns a newly allocated dialog and passes it to the component; this class
    // keeps no pointer to it.
    c.CreateUsersForm = [](TKyUserControl& s) -> QDialog* { return new TCadUser(s); };
    c.CreateProfilesForm = [](TKyUserControl& s) -> QDialog* { return new TCadPerfil(s); };
    c.ShowLogForm = [](TKyUserControl& s) -> QDialog* { return new TViewLog(s); };

    // Called once the settings, handlers and factories above are in place; anything assigned below
    // this line would come after the component's loading step.
    c.Loaded();
    // The menu shows the component's items whose windows exist: the password change, the users and
    // the profiles windows.
    RegistrarAbridor(QStringLiteral("mniTrocaSenha"), [ctl = QPointer<TKyUserControl>(m_controle)] {
        // The opener is registered outside this object and may be called after the component is
        // gone. The QPointer then reads as null and the click does nothing.
        if (ctl)
            ctl->ShowChangePasswordWindow();
    });
    if (c.CreateUsersForm)
        RegistrarAbridor(QStringLiteral("mniCadPermissoesUser"), [ctl = QPointer<TKyUserControl>(m_controle)] {
            if (ctl)
                ctl->ShowUsersWindow();
        });
    if (c.CreateProfilesForm)
        RegistrarAbridor(QStringLiteral("mniPerfil"), [ctl = QPointer<TKyUserControl>(m_controle)] {
            if (ctl)
                ctl->ShowProfilesWindow();
        });
    // EAbort means a deliberate stop and is swallowed without a message. For other errors the bare
    // throw hands the exception being handled to KyGuarded, and the result is still decided by the
    // return below.
    try {
        c.Execute();
    } catch (const EAbort&) {
    } catch (const std::exception&) {
        // The tables or the initial user failed: the login and the rights went on; the error is
        // reported and the window goes on with them.
        KyGuarded([] { throw; });
    }
    // Both tests are needed. A user can be identified and then refused by an access rule, which
    // terminates the component, and the start-up can also end with no user at all.
    return !c.Terminated() && c.CurrentUser.UserID > 0;
}

// ---- Events ----

void TLoginPrincipal::UserControlStartApplication(TKyUserControl& Sender)
{
    // The three texts name where the automatic logon's values are looked up; Existe tells whether
    // one was supplied.
    const TAutoLogon auto_ =
        LerAutoLogon(QStringLiteral("USER"), QStringLiteral("Usuario"), QStringLiteral("Password"));
    // Active keeps the false set by Executar.
    if (!auto_.Existe)
        return;
    Sender.Login.AutoLogon.User = auto_.Usuario;
    Sender.Login.AutoLogon.Password = auto_.Senha;
    Sender.Login.AutoLogon.Active = true;
}

void TLoginPrincipal::UserControlCustomLoginForm(TKyUserControl& Sender, QDialog*& CustomForm)
{
    // Created without a parent and handed over through the reference parameter, so the component
    // takes charge of it from here.
    auto* janela = new TfrmNewSplashScreen;
    // The window does no checking of its own: it passes what was typed to the component and gets
    // the verdict back. Both lambdas hold the component by reference, so the window must not
    // outlive it.
    janela->VerificaLogin = [&Sender](const QString& u, const QString& s) { return Sender.VerificaLogin(u, s); };
    janela->OnTerminar = [&Sender] { Sender.Terminate(); };
    CustomForm = janela;
}

void TLoginPrincipal::UserControlCustomChangePasswordForm(TKyUserControl&, QDialog*& CustomForm)
{
    CustomForm = CreateForm<TFAlterarSenhaDlg>();
}

void TLoginPrincipal::UserControlChangePassword(TKyUserControl&, int IDUser, const QString&, const QString& SenhaHash)
{
    // The stored form already holds the compatibility digests when the installation asks for them.
    if (DM)
        DM->LogAlteracaoSenha(IDUser, QString(), SenhaHash);
}

void TLoginPrincipal::UserControlLoginSucess(TKyUserControl& Sender, int IdUser, const QString&, const QString& Nome,
                                             const QString&, bool)
{
    // Any exception from the steps below ends the program's start. The steps signal refusal by
    // throwing, so a new rule placed inside this block needs no return value.
    try {
        // First, because VerificarBloqueioInatividade and RegistrarTerminal read the user's
        // section from the session it fills.
        CarregarSessao(Sender.CurrentUser.LoginName);
        m_janela.TimerDataHoraTimer();
        const int naoExpirar =
            KyScalar(DM->Connection, QStringLiteral("SELECT NaoExpirarSenha FROM Usuarios WHERE IdUser = :IdUser"),
                     {{"IdUser", IdUser}})
                .toInt();
        // A user whose password does not expire also skips the inactivity block. The last access
        // is recorded here directly, since for other users VerificarBloqueioInatividade does it.
        if (naoExpirar != 0) {
            RegistrarUltimoAcesso(IdUser);
            VerificarUsuarioAtivo(IdUser, Nome);
        } else {
            // May set Ativo to 0 without throwing; VerificarUsuarioAtivo, further down, turns that
            // into the refusal. It must therefore stay after this call.
            VerificarBloqueioInatividade(IdUser);
            VerificarVencimentoSenha(IdUser);
            VerificarUsuarioAtivo(IdUser, Nome);
        }
        VerificarFuncionarioAfastado(Sender.CurrentUser.LoginName);
        RegistrarTerminal();
        DM->VerificarSeccionamentoContrato();
        // Reached when no rule has refused the user, so the shortcuts are not requested for a
        // login about to be terminated.
        m_janela.PostarCarregarAtalhos();
    } catch (const EAbort&) {
        // A quiet refusal, such as cancelling a compulsory password change: no message is shown.
        // This handler stands before the general ones so that they do not report it.
        Sender.Terminate();
    } catch (const Exception& e) {
        ErrorMsg(e.message());
        Sender.Terminate();
    } catch (const std::exception& e) {
        ErrorMsg(QString::fromUtf8(e.what()));
        Sender.Terminate();
    }
}

// ---- The steps of the login ----

void TLoginPrincipal::CarregarSessao(const QString& Usuario_Login)
{
    // The column aliases become the session's key names, so renaming one changes what GetAsString
    // and GetAsInteger must ask for. The left joins keep the user's row when there is no section,
    // profile or employee. Profiles are rows of Usuarios too, hence the second join to that table.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Usuarios.IdUser AS Usuario_Id,
               Usuarios.Login AS Usuario_Login,
               Usuarios.Nome AS Usuario_Nome,
               Usuarios.Email AS Usuario_Email,
               Seccionamento.Id AS Seccionamento_Id,
               Seccionamento.Codigo AS Seccionamento_Codigo,
               Seccionamento.Nome AS Seccionamento_Nome,
               Perfil.IdUser AS Perfil_Id,
               Perfil.Nome AS Perfil_Nome,
               Funcionario.Id AS Funcionario_Id,
               Funcionario.Codigo AS Funcionario_Codigo,
               Funcionario.CodigoZVD AS Funcionario_CodigoZVD,
               Funcionario.Nome AS Funcionario_Nome,
               Funcionario.NomeUsual AS Funcionario_NomeUsual
          FROM Usuarios
          LEFT JOIN Seccionamento ON Seccionamento.Id = Usuarios.Seccionamento_Id
          LEFT JOIN Usuarios AS Perfil ON Perfil.IdUser = Usuarios.Perfil
          LEFT JOIN (SELECT Pessoa.Id, PessoaFuncionario.Codigo, PessoaFuncionario.CodigozVD,
                            Pessoa.Nome, Pessoa.NomeUsual
                       FROM Pessoa
                       JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id) AS Funcionario
                 ON Funcionario.Id = Usuarios.Pessoa_Id_Funcionario
         WHERE Usuarios.Login = :Usuario_Login)"),
                         {{"Usuario_Login", Usuario_Login}});
    TKySession& s = GetSession();
    // Writes each column, with an empty text for a null or when no row was found, so values from
    // an earlier login do not remain under these keys.
    for (int i = 0; i < q->FieldCount(); ++i) {
        const Field& f = q->FieldAt(i);
        s.SetAsString(f.FieldName(), f.IsNull() || q->IsEmpty() ? QString() : f.AsString());
    }
    // The company named in the printed headers, read for the section just loaded; an installation
    // that has not configured it prints none rather than refusing the login.
    const QString nomeEmpresa = QStringLiteral("NomeEmpresaSistema");
    const TParametrosLidos p = GetParametro().Ler({nomeEmpresa});
    s.SetAsString(QStringLiteral("Empresa_Nome"), p.Configurado(nomeEmpresa) ? p.AsString(nomeEmpresa) : QString());
}

// Uses the database server's date, the same clock VerificarBloqueioInatividade measures against,
// so a wrong workstation date has no effect.
void TLoginPrincipal::RegistrarUltimoAcesso(int Usuario_Id)
{
    KyExecSQL(DM->Connection, QStringLiteral(R"(
        UPDATE Usuarios
           SET DataUltimoAcessoZoridiruvi = CURRENT_DATE
         WHERE Iduser = :Usuario_Id)"),
              {{"Usuario_Id", Usuario_Id}});
}

// Either renews the last access or deactivates the user. It does not refuse the login itself, and
// a deactivated user keeps the old access date.
void TLoginPrincipal::VerificarBloqueioInatividade(int Usuario_Id)
{
    // The days since the last access by the server's calendar.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT DATEDIFF(CURRENT_DATE, DataUltimoAcessoZoridiruvi) AS DiasSemAcesso,
               EXISTS(SELECT PessoaFuncionario.Id
                        FROM PessoaFuncionario
                        JOIN PessoaFuncionarioAfastamento AS Afastamento
                             ON Afastamento.PessoaFuncionario_Id = PessoaFuncionario.Id AND Afastamento.Ativo
                       WHERE PessoaFuncionario.Pessoa_Id = Usuarios.Pessoa_Id_Funcionario
                         AND EXTRACT(MONTH FROM (DATE_SUB(CURRENT_DATE, INTERVAL 1 MONTH)))
                             BETWEEN EXTRACT(MONTH FROM (Afastamento.DataInicial))
                                 AND EXTRACT(MONTH FROM (Afastamento.DataFinal)))
               AS ExisteAfastamento
          FROM Usuarios
         WHERE IdUser = :Usuario_Id)"),
                         {{"Usuario_Id", Usuario_Id}});
    if (q->IsEmpty())
        return;
    // The limit is inclusive. With 30 days plus 15 extra for the section, 45 days without access
    // still passes and 46 deactivates the user.
    int limite = GetParametro().AsInteger(QStringLiteral("TempoBloquearAcesso"));
    if (DM->TempoExtraBloqueioHabilitado(GetSession().GetAsString("Seccionamento_Codigo")))
        limite += GetParametro().AsInteger(QStringLiteral("TempoBloquearAcessoExtra"));
    const Field& dias = q->FieldByName("DiasSemAcesso");
    // A user who never logged in has no last access to measure from.
    if (dias.IsNull() || dias.AsInteger() <= limite || q->FieldByName("ExisteAfastamento").AsInteger() != 0) {
        RegistrarUltimoAcesso(Usuario_Id);
        return;
    }
    KyExecSQL(DM->Connection, QStringLiteral("UPDATE Usuarios SET Ativo = 0 WHERE IdUser = :Usuario_Id"),
              {{"Usuario_Id", Usuario_Id}});
}

// Turns the latest password change into days left: more than 5 passes silently, 0 to 5 offers a
// change, and a negative number demands one.
void TLoginPrincipal::VerificarVencimentoSenha(int Usuario_Id)
{
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT DataAlteracao,
               Usuario_Id_Alterador,
               (SELECT Seccionamento.Tipo
                  FROM Seccionamento
                  JOIN Usuarios ON Usuarios.Seccionamento_Id = Seccionamento.Id
                 WHERE Usuarios.IdUser = AlteracaoSenha.Usuario_Id) AS SeccionamentoTipo,
               DATEDIFF(DataAlteracao, CURRENT_DATE) AS Desde
          FROM AlteracaoSenha
         WHERE Usuario_Id = :Usuario_Id
         ORDER BY DataAlteracao DESC, HoraAlteracao DESC, Id DESC
         LIMIT 1)"),
                         {{"Usuario_Id", Usuario_Id}});
    // No change of one's own (never, or a reset by someone else): long expired.
    int dias = -1;
    // The change counts when the user made it. A password set by someone else leaves dias at -1,
    // which forces the user to choose a new one at this login.
    if (!q->IsEmpty() && q->FieldByName("Usuario_Id_Alterador").AsInteger() == Usuario_Id) {
        // Desde is zero or negative for past changes. With a term of 30 days, a change made 28
        // days ago gives -28 + 30 = 2, a warning; one made 31 days ago gives -1, a compulsory
        // change.
        int prazo = GetParametro().AsInteger(QStringLiteral("TempoVencSenha"));
        if (QString::compare(q->FieldByName("SeccionamentoTipo").AsString(), QStringLiteral("Agência Terceirizada"),
                             Qt::CaseInsensitive)
            == 0)
            prazo += GetParametro().AsInteger(QStringLiteral("TempoVencSenhaTerceiros"));
        // The change's day plus the term, against the server's current date.
        dias = q->FieldByName("Desde").AsInteger() + prazo;
    }
    if (dias > 5)
        return;
    if (dias >= 0) {
        const QString quando = dias == 0   ? QStringLiteral("hoje")
                               : dias == 1 ? QStringLiteral("amanhã")
                                           : Format(QStringLiteral("em %d dias"), {dias});
        // Declining, or closing the password window without a change, does not stop the login
        // while the password is still within its term.
        if (WarningConfirmMsg(Format(QStringLiteral("Sua senha vence %s.\rDeseja alterá-la agora?"), {quando})))
            ExecutarAlterarSenhaDlg();
        return;
    }
    // The password has expired, so giving up the change gives up the login: UserControlLoginSucess
    // catches the EAbort and terminates without a message.
    if (!ExecutarAlterarSenhaDlg())
        throw EAbort();
}

void TLoginPrincipal::VerificarUsuarioAtivo(int Usuario_Id, const QString& Nome)
{
    // Read again from the table, not from the session, because VerificarBloqueioInatividade may
    // have changed it moments ago.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral("SELECT Ativo FROM Usuarios WHERE IdUser = :Usuario_Id"),
                         {{"Usuario_Id", Usuario_Id}});
    if (!q->IsEmpty() && q->FieldByName("Ativo").AsInteger() != 0)
        return;
    // Logged before RaiseError, which leaves the method. A user whose row is no longer found is
    // logged and refused in the same way.
    DM->LogBanco(QStringLiteral("QBX"), QStringLiteral("UsuarioInativo"), Nome, QString(), 1);
    RaiseError(QStringLiteral("Usuário não está ativo no sistema.\rEntre em contato com o suporte técnico."));
}

void TLoginPrincipal::VerificarFuncionarioAfastado(const QString& Usuario_Login)
{
    // The employee's record itself, with a leave covering today when there is one: an inactive
    // employee is refused with or without leave rows.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT PessoaFuncionario.id, Afastamento.Motivo, PessoaFuncionario.Ativo
          FROM PessoaFuncionario
          JOIN Pessoa ON Pessoa.id = PessoaFuncionario.Pessoa_id
          JOIN Usuarios ON Usuarios.Pessoa_id_Funcionario = Pessoa.id
          LEFT JOIN PessoaFuncionarioAfastamento AS Afastamento
               ON Afastamento.PessoaFuncionario_id = PessoaFuncionario.id
              AND Afastamento.Ativo
              AND CURRENT_DATE BETWEEN Afastamento.DataInicial AND Afastamento.DataFinal
         WHERE Usuarios.Login = :Usuario_Login
           AND ((NOT PessoaFuncionario.Ativo) OR Afastamento.Id IS NOT NULL)
         ORDER BY PessoaFuncionario.Ativo, Afastamento.DataInicial)"),
                         {{"Usuario_Login", Usuario_Login}});
    // No row means nothing stands against the user. That includes users not linked to an employee,
    // whom the inner joins leave out.
    if (q->IsEmpty())
        return;
    // The ordering puts an inactive record before active ones and then the earliest leave, so the
    // first row decides the reason: the inactive registration if there is one, otherwise the
    // leave's Motivo.
    const bool ativo = q->FieldByName("Ativo").AsInteger() != 0;
    RaiseErrorFmt(QStringLiteral("Usuário sem acesso ao sistema por motivo de: %s"),
                  {ativo ? q->FieldByName("Motivo").AsString() : QStringLiteral("Cadastro inativo.")});
}

void TLoginPrincipal::RegistrarTerminal()
{
    TKySession& s = GetSession();
    // On a terminal server the computer name would be the same for all its users, so the
    // connecting client's name identifies the workstation there.
    const QString terminal = m_janela.ServidorTerminal() ? ClientComputerName() : ComputerName();
    s.SetAsString(QStringLiteral("Terminal"), terminal);
    const int secao = s.GetAsInteger(QStringLiteral("Seccionamento_Id"));
    // A user without a section has no terminal to register; the contract check refuses next.
    if (secao == 0)
        return;
    // Shared by the search and the insert, so the row written is the one the search looks for.
    const SqlBinds pdv{{"Seccionamento_Id", secao}, {"Terminal", terminal}};
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT SeccionamentoPDV.Id AS PDV_Id, SeccionamentoPDV.Terminal
          FROM SeccionamentoPDV
         WHERE SeccionamentoPDV.Seccionamento_Id = :Seccionamento_Id
           AND SeccionamentoPDV.Terminal = :Terminal)"),
                         pdv);
    if (q->IsEmpty()) {
        // Another login of the same workstation may register it at the same moment: the key keeps
        // one row, and the row found afterwards is the session's.
        KyExecSQL(DM->Connection, QStringLiteral(R"(
            INSERT IGNORE INTO SeccionamentoPDV(Seccionamento_Id, Terminal)
            VALUES(:Seccionamento_Id, :Terminal))"),
                  pdv);
        // Closing and opening runs the search again with the same values, which gets the new row's
        // id whether this login or another one inserted it.
        q->Close();
        q->Open();
    }
    // If the row is still not found, the login goes on and the session key is left untouched.
    if (!q->IsEmpty())
        s.SetAsString(QStringLiteral("SeccionamentoPDV_Id"), q->FieldByName("PDV_Id").AsString());
}
