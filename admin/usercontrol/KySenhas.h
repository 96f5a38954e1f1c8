#pragma once

// How users' passwords are kept. A password is stored as an Argon2id string (libsodium's
// crypto_pwhash_str) in Usuarios.SenhaHash and in each row of the password history; the clear
// text is never stored, logged or handed to an event, and the buffers holding it here are wiped
// after use.
//
// Earlier installations kept a reversible form (`Senha`): the bytes of the password in the
// Windows-1252 code page, each XORed with the high byte of a 16-bit key stream, written as 6-bit
// text. Such a row is checked once against that form, with the key and the two stream constants
// the installation carries over (settings; no value lives in the code), and is then rewritten
// with its hash. The digests other programs may read (SenhaSHA512, MD5) are written only when the
// installation asks for them, computed here so the password never travels inside SQL text.

#include <QString>

#include <cstdint>

class SqlConnection;

// The legacy cipher's parameters: the key (the component's EncryptKey) and the key stream's
// multiplier and addend: k := (c + k) * Multiplicador + Incremento, modulo 65536.
struct TCifraSenha {
    std::uint16_t Chave = 0;
    std::uint16_t Multiplicador = 0;
    std::uint16_t Incremento = 0;
    // False when the installation gave no parameters: legacy rows then never match.
    bool Configurada = false;
};

// The legacy form of a password, and back. An empty text gives an empty text; a password of 22
// single-byte characters gives 30 characters.
QString CifraSenha(const QString& Senha, const TCifraSenha& Cifra);
QString DecifraSenha(const QString& Texto, const TCifraSenha& Cifra);

// Argon2id with the OWASP minimum (two passes over 19 MiB) or more.
inline constexpr unsigned long long SenhaHashPassos = 2;
inline constexpr std::size_t SenhaHashMemoria = 19u * 1024u * 1024u;

// A fresh Argon2id string of the password (a new salt each time).
QString GerarHashSenha(const QString& Senha);
// True when Hash is an Argon2id string of Senha.
bool ConferirHashSenha(const QString& Hash, const QString& Senha);
// True for a text that is a password hash of this program.
bool EhHashSenha(const QString& Texto);

// The MD5 compatibility form: the lower-case login, a carriage return and the password through the
// library's MD5String, as 32 upper-case digits (the SHA-512 form is TDM::CriptografaSenhaSHA512).
QString SenhaMD5(const QString& Login, const QString& Senha);

// A stored password as the users table and the history hold it: the hash, or the legacy form.
struct TSenhaGravada {
    QString Hash;
    QString Legada;
};
// True when the typed password matches the stored one. With neither form stored nothing matches:
// an account without a password cannot log in until one is set; a legacy form is compared with
// Cifra.
bool ConferirSenha(const TSenhaGravada& Gravada, const QString& Senha, const TCifraSenha& Cifra);

// What an installation says about its stored passwords.
struct TConfigSenhas {
    TCifraSenha Cifra;
    // Also write SenhaSHA512 and MD5 of a new password.
    bool FormasCompativeis = false;
};

// Stores a new password for the user: SenhaHash gets Hash (GerarHashSenha of the password), the
// legacy form is cleared, and SenhaSHA512 and MD5 are set only with FormasCompativeis (else left
// as they were). Values go bound; runs inside the caller's transaction when one is open. Tabela is
// the users table the component was set up with.
void GravarSenhaUsuario(SqlConnection& Conexao, int IdUser, const QString& Login, const QString& Senha,
                        const QString& Hash, const TConfigSenhas& Config,
                        const QString& Tabela = QStringLiteral("Usuarios"));

// Wipes the characters of a text that held a password (what Qt lets us reach of it).
void ApagarSenha(QString& Senha);
