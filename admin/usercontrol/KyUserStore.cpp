/*
 * Holds the SQL of the user-control component: users, profiles, rights rows, password storage and
 * the access log. Users and profiles share one table and one id sequence, told apart by Tipo 'U'
 * and 'P', so a rights row needs only an IdUser to name either kind of holder. Table names come
 * from the configured TKyUserTables and are spliced into the statements, since SQL can't bind
 * identifiers, while the values are bound. Operations that change several rows which must agree
 * run in one transaction, with slow password hashing done before it starts. The store caches no
 * rows: each call asks the database again.
 */
#include "KyUserStore.h"

#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

#include <QDateTime>
#include <QSet>

#include <utility>
#include <vector>

namespace {

// Goes into the numbering request of InserirComNovoId, so new users and new profiles share this
// limit.
constexpr int TentativasNovoIdUsuario = 3;

// Goes through the text of the field, so it doesn't depend on the column's type. The text must be
// a whole number: "-1" and "1" give true, "0" gives false, and text such as "S" or "1.5" fails the
// conversion and gives false too.
bool verdadeiroUsuario(const Field& f)
{
    // Booleans are written as -1 and 0; any non-zero value reads as true, an empty one as false.
    if (f.IsNull())
        return false;
    bool ok = false;
    const int v = f.AsString().trimmed().toInt(&ok);
    return ok && v != 0;
}

} // namespace

// Runs no statement, so a store can be built before the connection is up, or with a null one;
// IsConnected answers false for the latter.
TKyUserStore::TKyUserStore(SqlConnection* Connection, TKyUserTables Tables, TConfigSenhas Senhas)
    : m_connection(Connection), m_tables(std::move(Tables)), m_senhas(Senhas)
{
}

// The statements of this class take their connection from here, which keeps the handling of a
// missing one in a single place.
SqlConnection& TKyUserStore::Conexao() const
{
    return RequireConnection(m_connection);
}

bool TKyUserStore::IsConnected() const
{
    return m_connection && m_connection->Connected();
}

// ---- Tables ----

bool TKyUserStore::TableExists(const QString& Name) const
{
    // Reads the names of the current database and compares them in C++, where the comparison is
    // case-sensitive whatever the server's collation. Without a selected database DATABASE() is
    // NULL, no row matches and the answer is false.
    auto q = KyOpenQuery(Conexao(), QStringLiteral(R"(
        SELECT TABLE_NAME
          FROM information_schema.TABLES
         WHERE TABLE_SCHEMA = DATABASE())"));
    QSet<QString> nomes;
    Field& f = q->FieldByName("TABLE_NAME");
    for (q->First(); !q->Eof(); q->Next())
        nomes.insert(f.AsString());
    // Servers may keep table names in another case than the configured one. UCLog is found as
    // UCLog, UCLOG or uclog, but not as Uclog.
    return nomes.contains(Name) || nomes.contains(Name.toUpper()) || nomes.contains(Name.toLower());
}

// Each table is tested on its own, so a run that stopped halfway is completed by the next one, and
// an existing table is left as it is, even with other columns. The server commits implicitly at a
// CREATE TABLE, so don't call this inside a transaction that must still be able to roll back.
void TKyUserStore::CreateMissingTables(bool WithLog)
{
    // The unique key allows one row for each holder, module and object, so a second InsertRight
    // for the same three fails in a table created here. The single argument replaces every %1,
    // which also gives the key its name.
    if (!TableExists(m_tables.Rights))
        KyExecSQL(Conexao(), QStringLiteral(R"(
            CREATE TABLE %1 (
                IdUser INT NOT NULL,
                Modulo VARCHAR(50) NOT NULL,
                ObjName VARCHAR(50) NOT NULL,
                Bloqueio INT NOT NULL DEFAULT 0,
                UNIQUE KEY UK_%1 (IdUser, Modulo, ObjName)))")
                                 .arg(m_tables.Rights));
    if (!TableExists(m_tables.Rights + QStringLiteral("EX")))
        KyExecSQL(Conexao(), QStringLiteral(R"(
            CREATE TABLE %1EX (
                IdUser INT NOT NULL,
                Modulo VARCHAR(50) NOT NULL,
                ObjName VARCHAR(50) NOT NULL,
                FormName VARCHAR(50) NOT NULL))")
                                 .arg(m_tables.Rights));
    // MSG and Data are sized for WriteLog, which cuts the message to 250 characters and writes a
    // time of 14 digits. Change the two places together.
    if (WithLog && !TableExists(m_tables.Log))
        KyExecSQL(Conexao(), QStringLiteral(R"(
            CREATE TABLE %1 (
                IdUser INT,
                MSG VARCHAR(250),
                Data VARCHAR(14),
                Nivel INT))")
                                 .arg(m_tables.Log));
}

// Has no existence test of its own and fails when the table is already there, so the caller checks
// TableExists first. The id column is AUTO_INCREMENT, yet AddUser and AddProfile pass an explicit
// id from InserirComNovoId.
void TKyUserStore::CreateUsersTable()
{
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
                             .arg(m_tables.Users));
}

// ---- Users and passwords ----

int TKyUserStore::IdOfLogin(const QString& Login) const
{
    auto q = KyOpenQuery(Conexao(),
                         QStringLiteral(R"(
        SELECT IdUser
          FROM %1
         WHERE Login = :Login
         ORDER BY IdUser)")
                             .arg(m_tables.Users),
                         {{"Login", Login}});
    // 0 stands for "no such login" and can't be mistaken for a user created here, because the
    // numbering starts at 1. If several rows share the login, the lowest id is returned.
    return q->IsEmpty() ? 0 : q->FieldByName("IdUser").AsInteger();
}

// Tries each user row with that login in id order and returns the first whose password matches. An
// unknown login and a wrong password both give an empty result, so the caller can't tell them
// apart. Profiles are left out by Tipo = 'U'.
std::optional<TKyLoginMatch> TKyUserStore::CheckLogin(const QString& Login, const QString& Password)
{
    auto q = KyOpenQuery(Conexao(),
                         QStringLiteral(R"(
        SELECT IdUser, Nome, Login, Senha, SenhaHash, Email, Privilegiado, Perfil, CriarContaTS
          FROM %1
         WHERE Tipo = 'U' AND Login = :Login
         ORDER BY IdUser)")
                             .arg(m_tables.Users),
                         {{"Login", Login}});
    for (q->First(); !q->Eof(); q->Next()) {
        // Both stored forms are read once, because they are needed twice: for the check, and below
        // to decide whether the row is still in the legacy form.
        const TSenhaGravada gravada{q->FieldByName("SenhaHash").AsString(), q->FieldByName("Senha").AsString()};
        if (!ConferirSenha(gravada, Password, m_senhas.Cifra))
            continue;
        TKyLoginMatch achado;
        TUserDef& user = achado.User;
        user.UserID = q->FieldByName("IdUser").AsInteger();
        user.Username = q->FieldByName("Nome").AsString();
        // Takes the stored spelling, not the typed one: with a collation that ignores case, typing
        // ANA can find the row of ana.
        user.LoginName = q->FieldByName("Login").AsString();
        user.Email = q->FieldByName("Email").AsString();
        user.Privilegiado = verdadeiroUsuario(q->FieldByName("Privilegiado"));
        const Field& perfil = q->FieldByName("Perfil");
        // An empty column becomes 0, meaning no profile; created profiles have ids from 1 up, so 0
        // never points at one of them.
        user.Profile = perfil.IsNull() ? 0 : perfil.AsInteger();
        // Only reported here. The mark stays in the row until QueueTerminalAccount clears it.
        achado.CriarContaTS = verdadeiroUsuario(q->FieldByName("CriarContaTS"));
        // Here the typed password is known to be right, so it can be hashed. Rows that already
        // have a hash, or have neither form, are left alone. An exception during the rewrite
        // leaves CheckLogin before the match is returned.
        if (gravada.Hash.isEmpty() && !gravada.Legada.isEmpty())
            UpgradeLegacy(user.UserID, user.LoginName, Password);
        return achado;
    }
    return std::nullopt;
}

// Answers for a re-check without building a user, but it is not read-only: a row still in the
// legacy form is converted after a successful check, as in CheckLogin. Don't call it where writing
// is not allowed.
bool TKyUserStore::ConfereSenha(const QString& Login, const QString& Password)
{
    auto q = KyOpenQuery(Conexao(),
                         QStringLiteral(R"(
        SELECT IdUser, Login, Senha, SenhaHash
          FROM %1
         WHERE Tipo = 'U' AND Login = :Login
         ORDER BY IdUser)")
                             .arg(m_tables.Users),
                         {{"Login", Login}});
    if (q->IsEmpty())
        return false;
    const TSenhaGravada gravada{q->FieldByName("SenhaHash").AsString(), q->FieldByName("Senha").AsString()};
    if (!ConferirSenha(gravada, Password, m_senhas.Cifra))
        return false;
    if (gravada.Hash.isEmpty() && !gravada.Legada.isEmpty())
        UpgradeLegacy(q->FieldByName("IdUser").AsInteger(), q->FieldByName("Login").AsString(), Password);
    return true;
}

// Works in two phases. First the new hash and those of the old passwords in AlteracaoSenha are
// computed, with no transaction open; then all of them are written in one transaction. Password
// must already have been checked against the row, because it is stored as the user's password
// without another test.
void TKyUserStore::UpgradeLegacy(int IdUser, const QString& Login, const QString& Password)
{
    // The row and the user's history leave the reversible form together.
    const QString hash = GerarHashSenha(Password);
    // Selects only the entries that have a legacy value and no hash yet, so converted entries are
    // not touched again.
    auto historico = KyOpenQuery(Conexao(), QStringLiteral(R"(
        SELECT Id, Senha
          FROM AlteracaoSenha
         WHERE Usuario_Id = :Usuario_Id
           AND SenhaHash IS NULL
           AND Senha IS NOT NULL AND Senha <> '')"),
                                 {{"Usuario_Id", IdUser}});
    std::vector<std::pair<int, QString>> hashes;
    for (historico->First(); !historico->Eof(); historico->Next()) {
        QString antiga = DecifraSenha(historico->FieldByName("Senha").AsString(), m_senhas.Cifra);
        hashes.emplace_back(historico->FieldByName("Id").AsInteger(), GerarHashSenha(antiga));
        // The deciphered text is needed only for the hash, so it is wiped in each round before the
        // next entry is read.
        ApagarSenha(antiga);
    }
    // The results are already in the vector, so the dataset is released before the transaction
    // begins on the same connection.
    historico.reset();
    SqlTransaction tx(Conexao());
    GravarSenhaUsuario(Conexao(), IdUser, Login, Password, hash, m_senhas, m_tables.Users);
    // One statement serves all entries, bound anew for each. Setting Senha to NULL in the same
    // UPDATE that stores the hash means no entry is ever without both forms. With no old entries
    // the loop doesn't run and only the user's row changes.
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

// Queue must not be empty, since calling an empty std::function throws, and it must write through
// this same connection for its work to belong to the transaction.
void TKyUserStore::QueueTerminalAccount(int IdUser, const std::function<void()>& Queue)
{
    SqlTransaction tx(Conexao());
    // Runs before the mark is cleared: if it throws, neither the UPDATE nor the commit is reached
    // and the user stays marked for a later attempt.
    Queue();
    KyExecSQL(Conexao(), QStringLiteral("UPDATE %1 SET CriarContaTS = 0 WHERE IdUser = :IdUser").arg(m_tables.Users),
              {{"IdUser", IdUser}});
    tx.commit();
}

// An empty password is allowed: SenhaHash is then stored as NULL and no compatibility digests are
// made. Otherwise the hash is always stored, and the SHA-512 and MD5 columns are added only when
// FormasCompativeis is on. Returns the id the row received.
int TKyUserStore::AddUser(const QString& Login, const QString& Password, bool PrivUser, int Profile,
                          const QString& Mail, const QString& Name)
{
    // The hash is made before the lock is taken: it is the slow part.
    const QString hash = Password.isEmpty() ? QString() : GerarHashSenha(Password);
    const bool compat = m_senhas.FormasCompativeis && !Password.isEmpty();
    SqlBinds compatibilidade;
    if (compat)
        compatibilidade = {{"SenhaSHA512", TDM::CriptografaSenhaSHA512(Password)}, {"MD5", SenhaMD5(Login, Password)}};
    // The row's values are built inside the callback because the id is known only there; hash and
    // digests come from outside, so a repeated attempt would not compute them again.
    return InserirComNovoId([&](int novo) {
        SqlBinds valores{{"IdUser", novo},   {"Nome", Name},
                         {"Login", Login},   {"SenhaHash", hash.isEmpty() ? Variant::null() : Variant(hash), ftString},
                         {"Email", Mail},    {"Privilegiado", PrivUser ? -1 : 0},
                         {"Perfil", Profile}};
        // The extra values and the extra column and parameter names in the statement depend on the
        // same condition. They must stay in step, or the statement would have a parameter without
        // a value or a value without a parameter.
        valores.insert(valores.end(), compatibilidade.begin(), compatibilidade.end());
        KyExecSQL(Conexao(),
                  QStringLiteral(R"(
            INSERT INTO %1 (IdUser, Nome, Login, SenhaHash, Email, Privilegiado, Perfil, Tipo%2)
            VALUES (:IdUser, :Nome, :Login, :SenhaHash, :Email, :Privilegiado, :Perfil, 'U'%3))")
                      .arg(m_tables.Users, compat ? QStringLiteral(", SenhaSHA512, MD5") : QString(),
                           compat ? QStringLiteral(", :SenhaSHA512, :MD5") : QString()),
                  valores);
    });
}

void TKyUserStore::ChangeUser(int IDUser, const QString& Login, bool PrivUser, int Profile, const QString& Mail,
                              const QString& Name)
{
    // Writes all five columns, so the caller must pass the current value of those it doesn't mean
    // to change. Privilegiado gets the same -1 or 0 as in AddUser, which verdadeiroUsuario reads
    // back.
    KyExecSQL(Conexao(),
              QStringLiteral(R"(
        UPDATE %1
           SET Nome = :Nome, Login = :Login, Email = :Email, Privilegiado = :Privilegiado, Perfil = :Perfil
         WHERE IdUser = :IdUser)")
                  .arg(m_tables.Users),
              {{"Nome", Name},
               {"Login", Login},
               {"Email", Mail},
               {"Privilegiado", PrivUser ? -1 : 0},
               {"Perfil", Profile},
               {"IdUser", IDUser}});
}

// Inside lets the caller add work that must stand or fall with the new password. It receives
// login, name and stored hash, never the password, and runs after the user's row is written but
// before the commit; if it throws, the commit is not reached. It may be empty.
void TKyUserStore::ChangePassword(int IDUser, const QString& NewPassword,
                                  const std::function<void(const QString&, const QString&, const QString&)>& Inside)
{
    QString login, nome;
    {
        // The block ends the life of the dataset before hashing and the transaction start; only
        // the two copied strings go on.
        auto q = KyOpenQuery(Conexao(),
                             QStringLiteral("SELECT Login, Nome FROM %1 WHERE IdUser = :IdUser").arg(m_tables.Users),
                             {{"IdUser", IDUser}});
        if (q->IsEmpty())
            RaiseError(QStringLiteral("Usuário não encontrado."));
        login = q->FieldByName("Login").AsString();
        nome = q->FieldByName("Nome").AsString();
    }
    const QString hash = GerarHashSenha(NewPassword);
    SqlTransaction tx(Conexao());
    GravarSenhaUsuario(Conexao(), IDUser, login, NewPassword, hash, m_senhas, m_tables.Users);
    if (Inside)
        Inside(login, nome, hash);
    tx.commit();
}

// Condition becomes part of the SQL text, so it must be written by the program, with user input
// only in Params. For example, "Tipo = :Tipo" with a bound value "U" lists the users. A blank
// condition returns the whole table, profiles included.
std::unique_ptr<TKyZReadOnlyQuery> TKyUserStore::BuscaUsuario(const QString& Condition, const SqlBinds& Params) const
{
    QString sql = QStringLiteral("SELECT * FROM %1").arg(m_tables.Users);
    if (!Condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Condition;
    return KyOpenQuery(Conexao(), sql, Params);
}

// ---- Profiles ----

int TKyUserStore::NextUserId() const
{
    // MAX is NULL on an empty table, which COALESCE turns into 0, giving 1. With ids 1, 2 and 7
    // the result is 8: gaps are not filled. Nothing is locked, so two callers can see the same
    // number.
    return KyScalar(Conexao(),
                    QStringLiteral("SELECT COALESCE(MAX(IdUser), 0) + 1 AS IdUser FROM %1").arg(m_tables.Users))
        .toInt();
}

int TKyUserStore::AddProfile(const QString& Nome)
{
    // Uses the numbering of the users, which keeps a profile's id different from every user's; the
    // rights table relies on that, as it has no column for the kind of holder.
    return InserirComNovoId([&](int id) {
        KyExecSQL(
            Conexao(),
            QStringLiteral("INSERT INTO %1 (IdUser, Nome, Tipo) VALUES (:IdUser, :Nome, 'P')").arg(m_tables.Users),
            {{"IdUser", id}, {"Nome", Nome}});
    });
}

// Inserir receives the chosen id and must insert the row with exactly that id, through this
// store's connection, so that it runs under the lock. The value returned is the id used.
int TKyUserStore::InserirComNovoId(const std::function<void(int)>& Inserir)
{
    // The highest id stays locked until the insert commits, so no other save takes it.
    KyNumbering numeracao;
    numeracao.maximum = QStringLiteral("SELECT MAX(IdUser) FROM %1 FOR UPDATE").arg(m_tables.Users);
    // Used when the table is empty and MAX gives NULL; it agrees with the 1 that NextUserId
    // proposes in that case.
    numeracao.first = 1;
    numeracao.attempts = TentativasNovoIdUsuario;
    return int(KyNextNumber(Conexao(), numeracao, [&](std::int64_t id) { Inserir(int(id)); }));
}

void TKyUserStore::ChangeProfile(int IdProfile, const QString& Nome)
{
    // The test on Tipo keeps a user's row from being renamed if a user's id is passed by mistake.
    KyExecSQL(Conexao(),
              QStringLiteral("UPDATE %1 SET Nome = :Nome WHERE IdUser = :IdUser AND Tipo = 'P'").arg(m_tables.Users),
              {{"Nome", Nome}, {"IdUser", IdProfile}});
}

bool TKyUserStore::ProfileExists(const QString& Nome, int ExceptId) const
{
    // SELECT 1 can't yield NULL, so a null scalar means that no row was found; the other existence
    // checks here rely on the same rule. ExceptId lets a profile keep its own description while
    // being edited; 0 excludes none of the profiles created here.
    return !KyScalar(Conexao(),
                     QStringLiteral(R"(
        SELECT 1
          FROM %1
         WHERE Tipo = 'P' AND Nome = :Nome AND IdUser <> :IdUser
         LIMIT 1)")
                         .arg(m_tables.Users),
                     {{"Nome", Nome}, {"IdUser", ExceptId}})
                .isNull();
}

bool TKyUserStore::ProfileHasUsers(int IdProfile) const
{
    return !KyScalar(
                Conexao(),
                QStringLiteral("SELECT 1 FROM %1 WHERE Tipo = 'U' AND Perfil = :Perfil LIMIT 1").arg(m_tables.Users),
                {{"Perfil", IdProfile}})
                .isNull();
}

// IdProfile must be the id of a profile: the first DELETE tests Tipo, but the second removes the
// rights of whatever holder has that id. Users who still name the profile are not looked at;
// ProfileHasUsers tells the caller about them.
void TKyUserStore::DeleteProfile(int IdProfile)
{
    // The profile and its rights go together: no rights rows are left for an id that a later
    // user or profile could take.
    SqlTransaction tx(Conexao());
    KyExecSQL(Conexao(), QStringLiteral("DELETE FROM %1 WHERE IdUser = :IdUser AND Tipo = 'P'").arg(m_tables.Users),
              {{"IdUser", IdProfile}});
    // No condition on Modulo, unlike the other rights statements: the id disappears for every
    // module, so its rows in all of them must go.
    KyExecSQL(Conexao(), QStringLiteral("DELETE FROM %1 WHERE IdUser = :IdUser").arg(m_tables.Rights),
              {{"IdUser", IdProfile}});
    tx.commit();
}

// ---- Rights rows ----

bool TKyUserStore::HasRights(int IdUser) const
{
    // Any row of this module counts, including one that blocks an object, so true doesn't mean
    // that something is granted.
    return !KyScalar(Conexao(),
                     QStringLiteral(R"(
        SELECT 1
          FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo
         LIMIT 1)")
                         .arg(m_tables.Rights),
                     {{"IdUser", IdUser}, {"Modulo", m_tables.ApplicationID}})
                .isNull();
}

// Returns only granted objects, each with the value true. A blocked object is simply absent, just
// like one without a row; RightRows tells the two apart.
QHash<QString, bool> TKyUserStore::OwnRights(int IdUser) const
{
    QHash<QString, bool> proprias;
    auto q = KyOpenQuery(Conexao(),
                         QStringLiteral(R"(
        SELECT ObjName
          FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo AND Bloqueio = 0)")
                             .arg(m_tables.Rights),
                         {{"IdUser", IdUser}, {"Modulo", m_tables.ApplicationID}});
    Field& nome = q->FieldByName("ObjName");
    for (q->First(); !q->Eof(); q->Next())
        proprias.insert(nome.AsString(), true);
    return proprias;
}

// The value means the reverse of the one in OwnRights: true says that the user is blocked from an
// object the profile gives. If profile 5 has MenuA and MenuB, and user 9 has an own row for MenuB
// with Bloqueio 1, the result is MenuA false and MenuB true. Objects the profile doesn't have
// never appear, even if the user has rows for them.
QHash<QString, bool> TKyUserStore::ProfileRights(int IdUser, int Perfil) const
{
    QHash<QString, bool> perfil;
    // The grouping gives one row per object even if an older rights table without the unique key
    // holds duplicates. EXISTS yields 0 or 1, and MAX keeps the 1 if there is one.
    auto q = KyOpenQuery(Conexao(),
                         QStringLiteral(R"(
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
                 GROUP BY Perfil.Modulo, Perfil.IdUser, Perfil.ObjName) AS Direitos)")
                             .arg(m_tables.Rights),
                         {{"IdUser", IdUser}, {"Perfil", Perfil}, {"Modulo", m_tables.ApplicationID}});
    Field& nome = q->FieldByName("ObjName");
    Field& bloqueado = q->FieldByName("UsuarioBloqueado");
    for (q->First(); !q->Eof(); q->Next())
        perfil.insert(nome.AsString(), bloqueado.AsInteger() != 0);
    return perfil;
}

// Gives the rows as stored, granted and blocked alike, so a caller can tell "no row" from "row
// with 0". A NULL Bloqueio is reported as 0.
QHash<QString, int> TKyUserStore::RightRows(int IdUser) const
{
    QHash<QString, int> linhas;
    auto q = KyOpenQuery(Conexao(),
                         QStringLiteral(R"(
        SELECT ObjName, Bloqueio
          FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo)")
                             .arg(m_tables.Rights),
                         {{"IdUser", IdUser}, {"Modulo", m_tables.ApplicationID}});
    Field& nome = q->FieldByName("ObjName");
    Field& bloqueio = q->FieldByName("Bloqueio");
    for (q->First(); !q->Eof(); q->Next())
        linhas.insert(nome.AsString(), bloqueio.IsNull() ? 0 : bloqueio.AsInteger());
    return linhas;
}

// With ComBloqueio false the column is left out, the Bloqueio argument is ignored and the table's
// default applies, which is 0, granted, in a table created here. The reading methods look only at
// ApplicationID, so a row written with another Modulo is not seen by them.
void TKyUserStore::InsertRight(int IdUser, const QString& Modulo, const QString& Name, bool ComBloqueio, int Bloqueio)
{
    if (ComBloqueio)
        KyExecSQL(Conexao(),
                  QStringLiteral(R"(
            INSERT INTO %1 (IdUser, Modulo, ObjName, Bloqueio)
            VALUES (:IdUser, :Modulo, :ObjName, :Bloqueio))")
                      .arg(m_tables.Rights),
                  {{"IdUser", IdUser}, {"Modulo", Modulo}, {"ObjName", Name}, {"Bloqueio", Bloqueio}});
    else
        KyExecSQL(Conexao(),
                  QStringLiteral(R"(
            INSERT INTO %1 (IdUser, Modulo, ObjName)
            VALUES (:IdUser, :Modulo, :ObjName))")
                      .arg(m_tables.Rights),
                  {{"IdUser", IdUser}, {"Modulo", Modulo}, {"ObjName", Name}});
}

// Changes an existing row only; without one the UPDATE matches nothing and no row is created.
// UserRightExists tells which of update and insert is needed.
void TKyUserStore::UpdateRightBlock(int IdUser, const QString& Modulo, const QString& Name, int Bloqueio)
{
    KyExecSQL(Conexao(),
              QStringLiteral(R"(
        UPDATE %1
           SET Bloqueio = :Bloqueio
         WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName)")
                  .arg(m_tables.Rights),
              {{"Bloqueio", Bloqueio}, {"IdUser", IdUser}, {"Modulo", Modulo}, {"ObjName", Name}});
}

// Removing the row is not the same as blocking: afterwards the user has no row of its own for the
// object, and what the profile gives applies again.
void TKyUserStore::DeleteRight(int IdUser, const QString& Modulo, const QString& Name)
{
    KyExecSQL(Conexao(),
              QStringLiteral(R"(
        DELETE FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName)")
                  .arg(m_tables.Rights),
              {{"IdUser", IdUser}, {"Modulo", Modulo}, {"ObjName", Name}});
}

bool TKyUserStore::UserRightExists(int IdUser, const QString& Name) const
{
    return !KyScalar(Conexao(),
                     QStringLiteral(R"(
        SELECT 1
          FROM %1
         WHERE IdUser = :IdUser AND Modulo = :Modulo AND ObjName = :ObjName
         LIMIT 1)")
                         .arg(m_tables.Rights),
                     {{"IdUser", IdUser}, {"Modulo", m_tables.ApplicationID}, {"ObjName", Name}})
                .isNull();
}

void TKyUserStore::WriteRightHistory(int Usuario, const QString& Entidade, const QString& Name, const QString& Operacao,
                                     int Tipo, int Chave)
{
    // The object's name goes into Valor, with the fixed text 'ObjName' as the attribute. The table
    // is qualified with its own database, so the connection's user needs access there too. No
    // transaction is opened here; a caller that wants the audit row tied to the change must hold
    // one around both.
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

// ---- Access log ----

void TKyUserStore::WriteLog(int IdUser, const QString& Msg, int Nivel)
{
    // The time comes from this computer's clock, not the server's. Data is text, so the digits
    // must run from year to second with a 24-hour HH: 14:07:09 ends in 140709 and sorts after
    // 09:30:00, which ends in 093000. OpenLog and DeleteLog compare these strings directly.
    KyExecSQL(Conexao(),
              QStringLiteral(R"(
        INSERT INTO %1 (IdUser, MSG, Data, Nivel)
        VALUES (:IdUser, :MSG, :Data, :Nivel))")
                  .arg(m_tables.Log),
              {{"IdUser", IdUser},
               {"MSG", Msg.left(250)},
               {"Data", QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))},
               {"Nivel", Nivel}});
}

std::unique_ptr<TKyZReadOnlyQuery> TKyUserStore::OpenLog(const QString& De, const QString& Ate, int NivelMinimo,
                                                         int IdUser) const
{
    // The LEFT JOIN keeps entries whose user no longer exists; their Nome is NULL.
    QString sql = QStringLiteral(R"(
        SELECT Log.IdUser, Log.MSG, Log.Data, Log.Nivel, Usuario.Nome
          FROM %1 AS Log
          LEFT JOIN %2 AS Usuario ON Usuario.IdUser = Log.IdUser
         WHERE Log.Data BETWEEN :De AND :Ate)")
                      .arg(m_tables.Log, m_tables.Users);
    SqlBinds valores{{"De", De}, {"Ate", Ate}};
    // Each filter adds its text and its value together, so the statement never names a parameter
    // that isn't bound. A level of 0 is a real filter and drops rows whose Nivel is NULL, while -1
    // adds no condition and keeps them.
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

void TKyUserStore::DeleteLog(const QString& De, const QString& Ate, int NivelMaximo, int IdUser)
{
    // The level is an upper bound here, while OpenLog takes a lower one: with 2, the entries of
    // levels 0, 1 and 2 go and level 3 stays. There is no value that switches this condition off,
    // and rows with a NULL level are never deleted.
    SqlBinds valores{{"De", De}, {"Ate", Ate}, {"Nivel", NivelMaximo}};
    if (IdUser != 0)
        valores.push_back({"IdUser", IdUser});
    // Follows the same test as the bind above, so text and value appear together or not at all.
    // With 0 the entries of all users in the period are deleted.
    const QString doUsuario = IdUser != 0 ? QStringLiteral(" AND IdUser = :IdUser") : QString();
    KyExecSQL(Conexao(),
              QStringLiteral("DELETE FROM %1 WHERE Data BETWEEN :De AND :Ate AND Nivel <= :Nivel%2")
                  .arg(m_tables.Log, doUsuario),
              valores);
}
