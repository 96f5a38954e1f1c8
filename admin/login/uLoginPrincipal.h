#pragma once

// The main window's side of the login: the user-control component configured for this program,
// the window's answers to its events (where an automatic logon comes from, which login window
// shows, what the session holds, which access rules refuse a user, how the workstation is
// registered for the user's section, what a password change records), and the security items the
// component binds on the main menu.
//
// The program's entry calls RegistrarControleUsuarios once; the main window then runs the login
// while it is created.

#include "KyUserControl.h"

class SqlConnection;

#include <QObject>
#include <QString>

#include <functional>

class QDialog;
class TFPrincipal;

// What the workstation settings file says of the component (section "ConfigPadrao"):
//   SenhaChaveCifra, SenhaMultiplicadorCifra, SenhaIncrementoCifra   the legacy cipher (all three,
//                                                                    numbers 0 to 65535)
//   SenhaFormasCompativeis=1                                         also write SenhaSHA512 and MD5
//   LoginInicialSenha (protected), LoginInicialEmail                 the initial account
struct TConfigControleUsuario {
    TConfigSenhas Senhas;
    QString SenhaInicial;
    QString EmailInicial;
};
TConfigControleUsuario LerConfigControleUsuario();
// Writes the initial account's password (protected) and e-mail into the settings file.
void GravarLoginInicial(const QString& Senha, const QString& Email);
// Gives the user of that login its first password, stored as the login checks it (with the
// settings' compatibility forms), when it has none yet: how an installation's set-up hands out a
// user's first password, which the login then asks the user to change. False when no user has
// that login or it has a password already; a password a user chose is never replaced.
bool GravarSenhaInicialUsuario(SqlConnection& Conexao, const QString& Login, const QString& Senha);

class TLoginPrincipal : public QObject {
    Q_OBJECT
public:
    explicit TLoginPrincipal(TFPrincipal& Janela);
    ~TLoginPrincipal() override;

    // Configures the component, loads it and runs its start-up; true once a user is logged in and
    // the program goes on.
    bool Executar();

    TKyUserControl* Controle() const { return m_controle; }

    // The component's events.
    void UserControlStartApplication(TKyUserControl& Sender);
    void UserControlCustomLoginForm(TKyUserControl& Sender, QDialog*& CustomForm);
    void UserControlLoginSucess(TKyUserControl& Sender, int IdUser, const QString& Usuario, const QString& Nome,
                                const QString& Email, bool Privilegiado);
    void UserControlCustomChangePasswordForm(TKyUserControl& Sender, QDialog*& CustomForm);
    void UserControlChangePassword(TKyUserControl& Sender, int IDUser, const QString& Login, const QString& SenhaHash);

    // The steps of a successful login, in their order.
    void CarregarSessao(const QString& Usuario_Login);
    void RegistrarUltimoAcesso(int Usuario_Id);
    void VerificarBloqueioInatividade(int Usuario_Id);
    void VerificarVencimentoSenha(int Usuario_Id);
    void VerificarUsuarioAtivo(int Usuario_Id, const QString& Nome);
    void VerificarFuncionarioAfastado(const QString& Usuario_Login);
    void RegistrarTerminal();

    // "Ferramentas" > "Sistema" > "Segurança do sistema" with the three items of the component,
    // added to the menu when the menu tree has not built them all (nothing when it has).
    static void GarantirItensSeguranca(TFPrincipal& Janela);

private:
    TFPrincipal& m_janela;
    TKyUserControl* m_controle = nullptr;
};

// Registers the login with the main window.
void RegistrarControleUsuarios();
// How a password typed by its user reaches the terminal-server account queue (the program's entry
// registers the data module's command queue); without one, or on a workstation without the
// queue's control number, nothing is queued.
using TCadastrarUsuarioTS = std::function<void(const QString& Login, const QString& Senha, const QString& Nome)>;
void RegistrarCadastroUsuarioTS(TCadastrarUsuarioTS Cadastrar);
