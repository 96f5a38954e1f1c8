#include "KyCodePage.h"
#include "KyMD5.h"
#include "KyTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(MD5String, DigestsCoverTheFirstNBytesOfTheUtf16Text)
{
    struct Case {
        QString text;
        const char* digest;
    };
    const Case cases[] = {
        {QString(), "D41D8CD98F00B204E9800998ECF8427E"},              // zero bytes: the RFC 1321 empty value
        {u8("a"), "0CC175B9C0F1B6A831C399E269772661"},                // the byte 61 alone
        {u8("abc"), "70350F6027BCE3713F6B76473084309B"},              // 61 00 62, not 61 62 63
        {u8("ção"), "1495486C91A4B015412BF9647A2EA0B8"},              // E7 00 E3
        {u8("joao\rsegredo123"), "5B0458E6F19E3498F07A5CD08361C0E4"}, // a stored password digest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MD5DigestToHex(MD5String(c.text)), QString::fromLatin1(c.digest));
    }
}

TEST(MD5DigestToHex, ThirtyTwoUpperCaseDigitsInByteOrder)
{
    TMD5Digest d{};
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = std::uint8_t(i * 0x11);
    EXPECT_EQ(MD5DigestToHex(d), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
}

TEST(HexText, BytesRoundTripThroughUpperCaseHex)
{
    EXPECT_EQ(StrToHex(QByteArray("\x0A\xFF", 2)), QStringLiteral("0AFF"));
    EXPECT_EQ(HexToStr(QStringLiteral("0aff")), QByteArray("\x0A\xFF", 2));
    EXPECT_EQ(HexToStr(QStringLiteral("0AFF")), QByteArray("\x0A\xFF", 2));
    EXPECT_EQ(HexToStr(QString()), QByteArray());
    EXPECT_EQ(StrToHex(QByteArray()), QString());

    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(HexToStr(StrToHex(all)), all);
}

TEST(HexText, OddDigitIgnoredAndConversionStopsAtABadPair)
{
    EXPECT_EQ(HexToStr(QStringLiteral("414")), QByteArray("A"));
    const QByteArray cut = HexToStr(QStringLiteral("41zz42"));
    ASSERT_EQ(cut.size(), 3);
    EXPECT_EQ(cut.at(0), 'A');
}

TEST(HexText, TextGoesThroughTheFixedWindows1252Table)
{
    // "Senha€ç" as the first workstations stored it: one byte per character, euro sign 0x80.
    EXPECT_EQ(StrToHex(u8("Senha€ç")), QStringLiteral("53656E686180E7"));
    EXPECT_EQ(Win1252ToString(HexToStr(QStringLiteral("53656E686180E7"))), u8("Senha€ç"));
    EXPECT_EQ(Win1252ToString(QByteArray("\x93\x94\x9F\x81", 4)), u8("“”Ÿ\u0081"));
    // Characters the code page lacks become "?".
    EXPECT_EQ(StringToWin1252(u8("a→b😀")), QByteArray("a?b?"));
    // Long runs of plain text go a block at a time: any character in or after a block is
    // converted as on its own.
    for (qsizetype at : {0, 15, 16, 17, 31, 40}) {
        QString texto(41, QLatin1Char('x'));
        QByteArray esperado(41, 'x');
        texto[at] = QChar(u'€');
        esperado[at] = '\x80';
        texto.append(u8("ç😀"));
        esperado.append("\xE7?");
        QByteArray bytes("ab");
        AppendWin1252(bytes, texto);
        EXPECT_EQ(bytes, QByteArray("ab") + esperado) << at;
    }
}

} // namespace
