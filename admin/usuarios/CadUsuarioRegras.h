#pragma once

// The rules of the user registry that need no window: the checks a login and an employee link
// must pass (read under a lock inside the save's transaction, behind the schema's unique keys),
// the text of a profile change, the partner-platform profile a saved user gets, the stored forms of
// a password an administrator sets, and the deletion of a user with the rows that are only its own.

#include <QString>

#include <optional>

class SqlConnection;

inline constexpr const char* SMsgLoginEmUso = "Nome de login inválido, já utilizado por outro usuário.";
inline constexpr const char* SMsgPessoaComUsuario =
    "Já existe um usuário cadastrado para esta pessoa, utilize a opção alterar!";
inline constexpr const char* SMsgFuncionarioVinculado = "Funcionário já está vinculado a outro usuário.";
inline constexpr const char* SMsgUsuarioComVinculo =
    "Este usuário possui vínculo com outros registros, utilize a opção inativar.";

// Another row (not IdUser; 0 for a new one) has the login. Lock: read under a row lock, for a
// check inside the save's transaction.
bool LoginEmUso(SqlConnection& Conexao, const QString& Login, int IdUser, bool Lock);
// The active user of the person, 0 when there is none.
int UsuarioAtivoDaPessoa(SqlConnection& Conexao, int Pessoa_Id, bool Lock);
// The number of rows other than IdUser linked to the employee's person.
int UsuariosDoFuncionario(SqlConnection& Conexao, int Pessoa_Id, int IdUser, bool Lock);

// The operations-log text of a profile change (CR between its lines).
QString TextoAlteracaoPerfil(const QString& Nome, const QString& PerfilAnterior, const QString& PerfilAtual);

// The partner-platform profile row of a user without one, with the profile number of parameter
// "usuarioPerfilOrvitaParceirosDefault" when its value is a whole number; true when one was added.
bool GravarPerfilParceiro(SqlConnection& Conexao, int IdUser);

// A password's stored forms, made before any transaction (the hash is the slow part).
struct TSenhaDefinida {
    QString Hash;
    // Only when the installation asks for the compatibility forms.
    QString SHA512;
    QString MD5;
};
TSenhaDefinida PrepararSenha(const QString& Login, const QString& Senha);

// Deletes the rows that belong to the user alone (its rights, sections, groups and delegable
// profiles), inside the caller's transaction, before the user's own row goes.
void ExcluirDadosDoUsuario(SqlConnection& Conexao, int IdUser);
// Whether an error of a delete is the database refusing it for rows that refer to it.
bool RecusaPorVinculo(const std::exception& Erro);
