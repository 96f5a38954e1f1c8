#pragma once

#include <QByteArray>
#include <QString>

// The workstation's data protection for secrets kept in settings files: authenticated encryption
// (XSalsa20-Poly1305) under a key of the current user, kept in a file only its owner can read
// (created on first use). A protected value cannot be read on another account or altered unseen.
//
// The key file is ~/.config/ky/protection.key unless set (tests give their own).
void setDataProtectionKeyFile(const QString& fileName);
QString dataProtectionKeyFile();

// "ky1:" followed by the base64 of the nonce and the sealed text.
QString ProtectText(const QString& plain);
// The plain text of a protected value. A value sealed under another key, altered, or not
// protected at all gives ok = false and an empty text.
QString UnprotectText(const QString& sealed, bool* ok = nullptr);
bool IsProtectedText(const QString& text);

// The same sealing under a key the caller keeps (ProtectionKeySize bytes), for a secret stored where
// several workstations read it, which the installation's shared key opens on each of them. A value
// sealed under another key, altered or not sealed gives ok = false and an empty text.
constexpr int ProtectionKeySize = 32;
QString ProtectTextWithKey(const QString& plain, const QByteArray& key);
QString UnprotectTextWithKey(const QString& sealed, const QByteArray& key, bool* ok = nullptr);
// A new random key of that size.
QByteArray NewProtectionKey();
// A number from 0 to upperBound - 1 of the operating system's secure random source, every one as
// likely (for codes that stand for a credential and must not be foreseen).
quint32 SecureRandomUniform(quint32 upperBound);

// Overwrites a secret's characters where the text holds its own buffer (a buffer it shares with
// another string stays for that string's owner) and empties it, so a freed buffer keeps nothing.
void WipeText(QString& text);
// Overwrites the characters of the text's buffer in place even when another object shares it: for
// that object's own copy of a secret, reached only through a shared one (an edit's text). The
// owner must replace its copy right after; static texts are left alone.
void WipeSharedText(const QString& text);
