/*
 * Turns passwords into their stored forms and checks typed ones against them. The legacy cipher
 * and its inverse share one key-stream step and one alphabet order, so a change to either must
 * keep both directions in step. For a new password the caller takes the string from GerarHashSenha
 * and hands it to GravarSenhaUsuario. A login check goes through ConferirSenha, which picks the
 * hash or the legacy form by what the row holds.
 */
#include "KySenhas.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyCodePage.h"
#include "KyMD5.h"
#include "KyMessages.h"
#include "KyQuery.h"

#include <sodium.h>

#include <algorithm>

namespace {

constexpr char Alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int posicaoAlfabeto(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return 0; // outside the alphabet: 0, as earlier installations read it
}

std::uint16_t proximaChave(std::uint16_t k, std::uint8_t c, const TCifraSenha& cifra)
{
    // The widening to 32 bits keeps the product unsigned, so an overflow wraps and the low 16 bits
    // stay right; as int it would be undefined.
    return std::uint16_t((std::uint32_t(c) + k) * cifra.Multiplicador + cifra.Incremento);
}

void inicializarSodium()
{
    // sodium_init may be called repeatedly: it returns 1 when already initialised and a negative
    // value only on failure.
    if (sodium_init() < 0)
        RaiseError(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}

void apagar(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), std::size_t(bytes.size()));
}

} // namespace

// With Chave 256 the first key byte is 1, so "A" (65) becomes 64, which is written lowest six bits
// first as "AB".
QString CifraSenha(const QString& Senha, const TCifraSenha& Cifra)
{
    QByteArray bytes = StringToWin1252(Senha);
    std::uint16_t k = Cifra.Chave;
    for (char& ch : bytes) {
        // The stream advances on the enciphered byte, not the clear one, so deciphering can
        // rebuild the same keys.
        const auto c = std::uint8_t(std::uint8_t(ch) ^ (k >> 8));
        ch = char(c);
        k = proximaChave(k, c, Cifra);
    }
    QString texto;
    texto.reserve((bytes.size() * 4 + 2) / 3);
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype n = std::min<qsizetype>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (qsizetype j = 0; j < n; ++j)
            v |= std::uint32_t(std::uint8_t(bytes.at(i + j))) << (8 * j);
        // A group of n bytes gives n + 1 characters without padding: 22 bytes make seven groups of
        // four and a last one of two, 30 in all.
        for (qsizetype j = 0; j <= n; ++j)
            texto += QLatin1Char(Alfabeto[(v >> (6 * j)) & 63]);
    }
    apagar(bytes);
    return texto;
}

QString DecifraSenha(const QString& Texto, const TCifraSenha& Cifra)
{
    QByteArray bytes;
    bytes.reserve(Texto.size() * 3 / 4 + 1);
    for (qsizetype i = 0; i < Texto.size(); i += 4) {
        const qsizetype n = std::min<qsizetype>(4, Texto.size() - i);
        if (n < 2)
            break; // a lone last character carries no whole byte
        std::uint32_t v = 0;
        for (qsizetype j = 0; j < n; ++j)
            v |= std::uint32_t(posicaoAlfabeto(Texto.at(i + j))) << (6 * j);
        for (qsizetype j = 0; j < n - 1; ++j)
            bytes += char((v >> (8 * j)) & 0xFF);
    }
    std::uint16_t k = Cifra.Chave;
    for (char& ch : bytes) {
        // The enciphered byte is kept before ch is overwritten, because the next key depends on
        // it.
        const auto c = std::uint8_t(ch);
        ch = char(c ^ (k >> 8));
        k = proximaChave(k, c, Cifra);
    }
    QString senha = Win1252ToString(bytes);
    apagar(bytes);
    return senha;
}

QString GerarHashSenha(const QString& Senha)
{
    inicializarSodium();
    QByteArray bytes = Senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int r = crypto_pwhash_str(hash, bytes.constData(), (unsigned long long)bytes.size(),
                                    std::max<unsigned long long>(SenhaHashPassos, crypto_pwhash_OPSLIMIT_MIN),
                                    std::max<std::size_t>(SenhaHashMemoria, crypto_pwhash_MEMLIMIT_MIN));
    // Wiped before the result is tested, so the failure path leaves no copy in this buffer either.
    apagar(bytes);
    if (r != 0)
        RaiseError(QStringLiteral("Memória insuficiente para proteger a senha."));
    return QString::fromLatin1(hash);
}

// The salt and the costs are read from the stored string, so hashes made with other cost settings
// still verify.
bool ConferirHashSenha(const QString& Hash, const QString& Senha)
{
    if (!EhHashSenha(Hash))
        return false;
    inicializarSodium();
    const QByteArray h = Hash.toLatin1();
    QByteArray bytes = Senha.toUtf8();
    const bool ok = crypto_pwhash_str_verify(h.constData(), bytes.constData(), (unsigned long long)bytes.size()) == 0;
    apagar(bytes);
    return ok;
}

bool EhHashSenha(const QString& Texto)
{
    // crypto_pwhash_STRBYTES counts the terminating zero, hence the strict comparison.
    return Texto.startsWith(QLatin1String("$argon2id$")) && Texto.size() < qsizetype(crypto_pwhash_STRBYTES);
}

QString SenhaMD5(const QString& Login, const QString& Senha)
{
    QString texto = Login.toLower() + QLatin1Char('\r') + Senha;
    const QString hex = MD5DigestToHex(MD5String(texto));
    ApagarSenha(texto);
    return hex;
}

bool ConferirSenha(const TSenhaGravada& Gravada, const QString& Senha, const TCifraSenha& Cifra)
{
    // A stored hash decides alone; the legacy form is not tried when it fails.
    if (!Gravada.Hash.isEmpty())
        return ConferirHashSenha(Gravada.Hash, Senha);
    // No password stored: nothing matches, the empty password included, until one is set.
    if (Gravada.Legada.isEmpty())
        return false;
    if (!Cifra.Configurada)
        return false;
    QString cifrada = CifraSenha(Senha, Cifra);
    // The sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // texts.
    const bool ok =
        cifrada.size() == Gravada.Legada.size()
        && sodium_memcmp(cifrada.constData(), Gravada.Legada.constData(), std::size_t(cifrada.size()) * sizeof(QChar))
               == 0;
    ApagarSenha(cifrada);
    return ok;
}

void GravarSenhaUsuario(SqlConnection& Conexao, int IdUser, const QString& Login, const QString& Senha,
                        const QString& Hash, const TConfigSenhas& Config, const QString& Tabela)
{
    // The table name is put into the text because SQL cannot bind an identifier; the values are
    // bound.
    if (Config.FormasCompativeis)
        KyExecSQL(Conexao,
                  QStringLiteral(R"(
            UPDATE %1
               SET SenhaHash = :SenhaHash, Senha = NULL, SenhaSHA512 = :SenhaSHA512, MD5 = :MD5
             WHERE IdUser = :IdUser)")
                      .arg(Tabela),
                  {{"SenhaSHA512", TDM::CriptografaSenhaSHA512(Senha)},
                   {"MD5", SenhaMD5(Login, Senha)},
                   {"SenhaHash", Hash},
                   {"IdUser", IdUser}});
    else
        KyExecSQL(Conexao,
                  QStringLiteral(R"(
            UPDATE %1
               SET SenhaHash = :SenhaHash, Senha = NULL
             WHERE IdUser = :IdUser)")
                      .arg(Tabela),
                  {{"SenhaHash", Hash}, {"IdUser", IdUser}});
}

void ApagarSenha(QString& Senha)
{
    // On a shared string data() would make a copy and wipe only that, so a shared text is merely
    // released.
    if (!Senha.isEmpty() && Senha.isDetached())
        sodium_memzero(Senha.data(), std::size_t(Senha.size()) * sizeof(QChar));
    Senha.clear();
}
