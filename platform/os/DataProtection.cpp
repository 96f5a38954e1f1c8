/*
 * Seals texts with libsodium's secretbox and opens them again, and also draws random numbers and
 * wipes text buffers. ProtectText and UnprotectText fetch the user's key from the key file on each
 * call and pass it to the WithKey variants, which do the sealing for a key the caller holds as
 * well. Both directions rely on one layout: the prefix, then base64 of nonce, MAC and ciphertext.
 */
#include "DataProtection.h"

#include "Exception.h"
#include "OsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

static_assert(ProtectionKeySize == crypto_secretbox_KEYBYTES);

namespace {

// Marks a sealed value and is cut off again before decoding; with another prefix, values already
// stored would no longer count as protected.
const QString Prefix = QStringLiteral("ky1:");
QString g_keyFile;

QByteArray loadOrCreateKey()
{
    const QString path = dataProtectionKeyFile();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray key = f.readAll();
        // A key file of another length is refused, not replaced: a new key could not open what was
        // sealed under the old one.
        if (key.size() == crypto_secretbox_KEYBYTES)
            return key;
        throw Exception(QStringLiteral("A chave de proteção de senhas está danificada: %1").arg(path));
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    // Readable by its owner only from its first byte, and whole before it takes its name: a cut key
    // would leave what is sealed under it unreadable.
    QString erro;
    if (!osWriteFile(path, key, erro, OsSaveFile::OwnerOnly))
        throw Exception(QStringLiteral("Não foi possível criar a chave de proteção de senhas: %1").arg(erro));
    return key;
}

void ensureSodium()
{
    // sodium_init returns 1 when the library is already initialised, so each entry point can call
    // this again; only a negative result is a failure.
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("A biblioteca de criptografia não pôde ser iniciada"));
}

} // namespace

void setDataProtectionKeyFile(const QString& fileName)
{
    g_keyFile = fileName;
}

QString dataProtectionKeyFile()
{
    if (!g_keyFile.isEmpty())
        return g_keyFile;
    return QDir::homePath() + QStringLiteral("/.config/ky/protection.key");
}

bool IsProtectedText(const QString& text)
{
    return text.startsWith(Prefix);
}

QString ProtectText(const QString& plain)
{
    ensureSodium();
    return ProtectTextWithKey(plain, loadOrCreateKey());
}

QString UnprotectText(const QString& sealedText, bool* ok)
{
    if (ok)
        *ok = false;
    if (!IsProtectedText(sealedText))
        return QString();
    ensureSodium();
    return UnprotectTextWithKey(sealedText, loadOrCreateKey(), ok);
}

QString ProtectTextWithKey(const QString& plain, const QByteArray& key)
{
    ensureSodium();
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw Exception(QStringLiteral("A chave de proteção não tem o tamanho esperado"));
    const QByteArray message = plain.toUtf8();
    // The nonce takes 24 bytes and the MAC 16, so "abc" gives 24 + 16 + 3 = 43 bytes, 60 base64
    // characters and 64 with the prefix.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh nonce for each call, as secretbox needs under one key; sealing the same text twice
    // therefore gives different values.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(
        nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
        (unsigned long long)message.size(), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

QString UnprotectTextWithKey(const QString& sealedText, const QByteArray& key, bool* ok)
{
    if (ok)
        *ok = false;
    if (!IsProtectedText(sealedText) || key.size() != crypto_secretbox_KEYBYTES)
        return QString();
    ensureSodium();
    const QByteArray sealed = QByteArray::fromBase64(sealedText.mid(Prefix.size()).toLatin1());
    // Anything shorter would make the message size below negative. An empty text seals to exactly
    // 40 bytes and passes.
    if (sealed.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return QString();
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray message(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   (unsigned long long)(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData()))
        != 0)
        return QString();
    // Set only once the MAC has matched, so a caller can tell a sealed empty text from a failure.
    if (ok)
        *ok = true;
    return QString::fromUtf8(message);
}

QByteArray NewProtectionKey()
{
    ensureSodium();
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

quint32 SecureRandomUniform(quint32 upperBound)
{
    ensureSodium();
    // A bound of 0 or 1 gives 0.
    return randombytes_uniform(upperBound);
}

void WipeSharedText(const QString& text)
{
    // The cast avoids data(), which would detach a shared buffer and wipe the new copy instead.
    // Static literals are not mutable and are skipped.
    if (!text.isEmpty() && text.data_ptr().isMutable())
        sodium_memzero(const_cast<QChar*>(text.constData()), std::size_t(text.size()) * sizeof(QChar));
}

void WipeText(QString& text)
{
    // On a shared buffer data() would copy first and wipe only the copy, so then the text just
    // lets go of it.
    if (!text.isEmpty() && text.isDetached())
        sodium_memzero(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text.clear();
}
