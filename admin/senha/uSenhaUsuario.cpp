#include "uSenhaUsuario.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "SqlTransaction.h"

TUserDef UsuarioAtual()
{
    if (TKyUserControl* c = UserControl(); c && c->CurrentUser.UserID > 0)
        return c->CurrentUser;
    TKySession& s = GetSession();
    TUserDef u;
    u.UserID = s.GetAsInteger(QStringLiteral("Usuario_Id"));
    u.LoginName = s.GetAsString(QStringLiteral("Usuario_Login"));
    u.Username = s.GetAsString(QStringLiteral("Usuario_Nome"));
    u.Email = s.GetAsString(QStringLiteral("Usuario_Email"));
    u.Profile = s.GetAsInteger(QStringLiteral("Perfil_Id"));
    return u;
}

TConfigSenhas ConfigSenhas()
{
    if (TKyUserControl* c = UserControl())
        return c->Senhas;
    return TConfigSenhas();
}

bool ConferirSenhaUsuario(int IdUser, const QString& Senha)
{
    auto q = KyOpenQuery(DM->Connection, QStringLiteral("SELECT Senha, SenhaHash FROM Usuarios WHERE IdUser = :IdUser"),
                         {{"IdUser", IdUser}});
    if (q->IsEmpty())
        return false;
    const TSenhaGravada gravada{q->FieldByName("SenhaHash").AsString(), q->FieldByName("Senha").AsString()};
    return ConferirSenha(gravada, Senha, ConfigSenhas().Cifra);
}

bool SenhaAnteriorRepetida(int IdUser, const QString& Senha)
{
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Senha, SenhaHash
          FROM AlteracaoSenha
         WHERE Usuario_Id = :Usuario_Id
         ORDER BY Id DESC
         LIMIT 1, 1)"),
                         {{"Usuario_Id", IdUser}});
    if (q->IsEmpty())
        return false;
    const TSenhaGravada gravada{q->FieldByName("SenhaHash").AsString(), q->FieldByName("Senha").AsString()};
    // A history row without a password in either form repeats nothing.
    if (gravada.Hash.isEmpty() && gravada.Legada.isEmpty())
        return false;
    return ConferirSenha(gravada, Senha, ConfigSenhas().Cifra);
}

void GravarNovaSenhaUsuario(const TUserDef& Usuario, const QString& Senha)
{
    TKyZConnection& c = DM->Connection;
    const TConfigSenhas config = ConfigSenhas();
    // The slow part before the transaction.
    const QString hash = GerarHashSenha(Senha);
    TKyUserControl* controle = UserControl();
    SqlTransaction tx(c);
    GravarSenhaUsuario(c, Usuario.UserID, Usuario.LoginName, Senha, hash, config);
    DM->LogAlteracaoSenha(Usuario.UserID, QString(), hash);
    if (controle && controle->CadastrarUsuarioTS)
        controle->CadastrarUsuarioTS(Usuario.LoginName, Senha, Usuario.Username);
    tx.commit();
}
