/*
 * Computes MD5 digests of texts and converts bytes to and from hexadecimal. Both directions work
 * on raw bytes: the StrToHex overloads and MD5DigestToHex end in toHex, while HexToStr reads
 * digits through hexValue.
 */
#include "KyMD5.h"

#include "KyCodePage.h"

#include <QCryptographicHash>

#include <algorithm>

TMD5Digest MD5String(const QString& Text)
{
    // Byte k of the UTF-16LE form is the low (even k) or high (odd k) byte of character k / 2.
    const qsizetype n = Text.size();
    // One byte per character, though each character has two in UTF-16, so only about the first
    // half of the text enters the digest.
    QByteArray bytes(n, '\0');
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = Text[k / 2].unicode();
        bytes[k] = char(k % 2 == 0 ? (c & 0xFF) : (c >> 8));
    }
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    TMD5Digest digest{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(hash.constData()), digest.size(), digest.begin());
    return digest;
}

namespace {

const char HexDigits[] = "0123456789ABCDEF";

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    // No digit has a negative value, so -1 marks any other character.
    return -1;
}

QString toHex(const std::uint8_t* data, qsizetype n)
{
    QString out(n * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) {
        // High half first: the byte 0xAF gives A, then F.
        out[2 * i] = QLatin1Char(HexDigits[data[i] >> 4]);
        out[2 * i + 1] = QLatin1Char(HexDigits[data[i] & 0x0F]);
    }
    return out;
}

} // namespace

QString MD5DigestToHex(const TMD5Digest& Digest)
{
    return toHex(Digest.data(), qsizetype(Digest.size()));
}

QString StrToHex(const QByteArray& S)
{
    return toHex(reinterpret_cast<const std::uint8_t*>(S.constData()), S.size());
}

QString StrToHex(const QString& S)
{
    return StrToHex(StringToWin1252(S));
}

QByteArray HexToStr(const QString& H)
{
    // Starts zero-filled, so stopping early leaves zeros: 41G042 gives 0x41, 0, 0.
    QByteArray out(H.size() / 2, '\0');
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int hi = hexValue(H[2 * i]);
        const int lo = hexValue(H[2 * i + 1]);
        if (hi < 0 || lo < 0)
            break;
        out[i] = char(hi * 16 + lo);
    }
    return out;
}
