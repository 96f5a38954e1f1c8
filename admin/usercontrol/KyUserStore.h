#pragma once

// The user-control component's tables, with no window in sight: users and profiles (one table,
// one id sequence), their stored passwords, the rights rows and the access log. A store is a light
// view over one connection and the component's table names, made where it is needed; every
// statement runs on that connection with its values bound, and every error reaches the caller.
//
// Passwords: see KySenhas.h.

#include "KySenhas.h"
#include "Params.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SqlConnection;
class TKyZReadOnlyQuery;

// The logged-in user (UserID 0: nobody).
struct TUserDef {
    int UserID = 0;
    int Profile = 0;
    QString Username;
    QString LoginName;
    QString Email;
    bool Privilegiado = false;
};

// The tables a store works on, and the module its rights rows belong to.
struct TKyUserTables {
    QString Users;
    // The extra rights live in this name followed by "EX".
    QString Rights;
    QString Log = QStringLiteral("UCLog");
    QString ApplicationID;
};

// A user whose password matched, and whether its terminal-server account waits to be set.
struct TKyLoginMatch {
    TUserDef User;
    bool CriarContaTS = false;
};

class TKyUserStore {
public:
    // Without a connection every statement fails as any query without a connection does.
    TKyUserStore(SqlConnection* Connection, TKyUserTables Tables, TConfigSenhas Senhas = {});

    SqlConnection& Conexao() const;
    bool IsConnected() const;
    const TKyUserTables& Tables() const { return m_tables; }

    // ---- Tables ----

    // The name unchanged, in upper case or in lower case is a table of the connection's schema.
    bool TableExists(const QString& Name) const;
    // Creates the rights and extra-rights tables and, WithLog, the log table, where missing.
    void CreateMissingTables(bool WithLog);
    void CreateUsersTable();

    // ---- Users and passwords ----

    // The id of the first row with that login (0: none).
    int IdOfLogin(const QString& Login) const;
    // The user with that login whose stored password is Password; a row still in the legacy
    // form is rewritten with its hash on the way.
    std::optional<TKyLoginMatch> CheckLogin(const QString& Login, const QString& Password);
    // Whether Password is the stored password of the first user with that login (legacy rows
    // upgraded as by CheckLogin).
    bool ConfereSenha(const QString& Login, const QString& Password);
    // Rewrites the user's row and its password history from the legacy form to hashes.
    void UpgradeLegacy(int IdUser, const QString& Login, const QString& Password);
    // Runs Queue and clears the user's terminal-server mark in one transaction.
    void QueueTerminalAccount(int IdUser, const std::function<void()>& Queue);
    // Adds a user (id: the highest plus 1, under a lock) and returns its id.
    int AddUser(const QString& Login, const QString& Password, bool PrivUser, int Profile, const QString& Mail,
                const QString& Name);
    // Name, login, e-mail, flag and profile; the stored password stays.
    void ChangeUser(int IDUser, const QString& Login, bool PrivUser, int Profile, const QString& Mail,
                    const QString& Name);
    // Stores the new password; Inside runs before the commit with the user's login, name and the
    // stored hash ("Usuário não encontrado." for an unknown id).
    void ChangePassword(
        int IDUser, const QString& NewPassword,
        const std::function<void(const QString& Login, const QString& Nome, const QString& Hash)>& Inside = {});
    // Rows of the users table under the caller's condition (typed values only as parameters); the
    // dataset is the caller's.
    std::unique_ptr<TKyZReadOnlyQuery> BuscaUsuario(const QString& Condition, const SqlBinds& Params = {}) const;

    // ---- Profiles ----

    // The next id of a user or a profile, one sequence for both: the highest plus 1, 1 on an empty
    // table. Only a proposal: AddUser and AddProfile take theirs under a lock.
    int NextUserId() const;
    int AddProfile(const QString& Nome);
    void ChangeProfile(int IdProfile, const QString& Nome);
    // Another profile (an id other than ExceptId) has exactly that description.
    bool ProfileExists(const QString& Nome, int ExceptId) const;
    // A user row names the profile.
    bool ProfileHasUsers(int IdProfile) const;
    // The profile and all its rights rows, together.
    void DeleteProfile(int IdProfile);

    // ---- Rights rows (of this module) ----

    // The holder has at least one row.
    bool HasRights(int IdUser) const;
    // The names the user's own rows grant (name → true).
    QHash<QString, bool> OwnRights(int IdUser) const;
    // Each name the profile holds → whether the user blocks it.
    QHash<QString, bool> ProfileRights(int IdUser, int Perfil) const;
    // The rows of one holder: name → Bloqueio.
    QHash<QString, int> RightRows(int IdUser) const;
    void InsertRight(int IdUser, const QString& Modulo, const QString& ObjName, bool ComBloqueio, int Bloqueio);
    void UpdateRightBlock(int IdUser, const QString& Modulo, const QString& ObjName, int Bloqueio);
    void DeleteRight(int IdUser, const QString& Modulo, const QString& ObjName);
    bool UserRightExists(int IdUser, const QString& ObjName) const;
    void WriteRightHistory(int Usuario, const QString& Entidade, const QString& ObjName, const QString& Operacao,
                           int Tipo, int Chave);

    // ---- Access log ----

    // Appends a row with the local date and time and the first 250 characters of Msg.
    void WriteLog(int IdUser, const QString& Msg, int Nivel);
    // Log rows with the user's name whose Data lies between De and Ate (both "yyyyMMddhhmmss",
    // bounds included), newest first; NivelMinimo < 0 and IdUser 0 do not restrict.
    std::unique_ptr<TKyZReadOnlyQuery> OpenLog(const QString& De, const QString& Ate, int NivelMinimo,
                                               int IdUser) const;
    // Deletes the log rows of the period up to NivelMaximo (of IdUser unless 0).
    void DeleteLog(const QString& De, const QString& Ate, int NivelMaximo, int IdUser);

private:
    // Runs the insert with the next id of users and profiles, taken under a lock in the insert's
    // transaction and taken again when another save got it first; the id inserted.
    int InserirComNovoId(const std::function<void(int)>& Inserir);

    SqlConnection* m_connection = nullptr;
    TKyUserTables m_tables;
    TConfigSenhas m_senhas;
};
