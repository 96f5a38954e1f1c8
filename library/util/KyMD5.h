#pragma once

// The MD5 digest of a text as the system stores it (users' password digests, the control digest
// of queued commands) and the hexadecimal form of 8-bit strings (the older form of the settings
// file's passwords).

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

using TMD5Digest = std::array<std::uint8_t, 16>;

// The digest of the first N bytes of Text's UTF-16LE form, N being its number of characters:
// "abc" hashes 61 00 62. Every stored digest was made so; do not hash the whole text.
TMD5Digest MD5String(const QString& Text);
// 32 upper-case hexadecimal digits, two per byte in byte order.
QString MD5DigestToHex(const TMD5Digest& Digest);

// Each byte as two upper-case hexadecimal digits.
QString StrToHex(const QByteArray& S);
// Text through the fixed Windows-1252 code page, then StrToHex.
QString StrToHex(const QString& S);
// Length(H) div 2 bytes, each from two digits (either case). Conversion stops at the first pair
// that is not two hexadecimal digits; the bytes from there on are zero. An odd last digit is
// ignored.
QByteArray HexToStr(const QString& H);
