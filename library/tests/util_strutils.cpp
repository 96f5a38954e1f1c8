/*
 * Pins down the text helpers: character tests, comparison and search, fixed-width padding,
 * replacement, token extraction, SQL literals, amounts in words, the password scrambler and the
 * numeric key filter. Most tests are tables whose rows pair the result of a call with the value it
 * must have, and expectRows walks them and reports the row number on a failure. Positions in these
 * helpers start at 1, and 0 means not found. Several results end up in stored data or fixed-width
 * files, so the exact text matters even where it looks odd.
 */
#include "KyCodePage.h"
#include "KyStrUtils.h"
#include "KyTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ostream>

namespace {

// A table row: what a call returned and what it must return.
struct TextCase {
    QString got;
    QString want;
};

// The type of the rows picks the overload, so tables of texts and of booleans are written alike.
// All calls in a table run before the first comparison, while the list is being built; after that
// a mismatch does not stop the later rows. Rows are numbered from 0.
void expectRows(std::initializer_list<TextCase> rows)
{
    int row = 0;
    for (const TextCase& c : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << row++);
        EXPECT_EQ(c.got, c.want);
    }
}

// Separate from TextCase so that a table of booleans selects the overload below.
struct BoolCase {
    bool got;
    bool want;
};

void expectRows(std::initializer_list<BoolCase> rows)
{
    int row = 0;
    for (const BoolCase& c : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << row++);
        EXPECT_EQ(c.got, c.want);
    }
}

} // namespace

TEST(StrUtils, CharacterClassTests)
{
    expectRows({
        {IsLetter("a"), true},
        {IsLetter(u8("ç")), true},
        {IsLetter("1a"), false}, // only the first character counts
        {IsLetter("-"), false},
        {IsLetter(""), false},
        {IsDigits("0123456789"), true},
        {IsDigits(""), false},
        {IsDigits("12 "), false},
        {IsDigits(u8("١٢")), false}, // other scripts' digits are not 0 to 9
        {IsDigitsOnly("123"), true},
        {IsDigitsOnly("   "), false},
        {IsDigitsOnly(" 123"), false},
    });
}

TEST(StrUtils, ConversionTestsUseTheProcessFormatsAndNeverRaise)
{
    // The integer test has the 32-bit range: -2147483648 passes and 2147483648, one above the
    // maximum, does not. Dates are day first and must exist, so 31/02 fails, and the decimal
    // separator is the comma.
    expectRows({
        {IsInteger("123"), true},
        {IsInteger("-2147483648"), true},
        {IsInteger("2147483648"), false},
        {IsInteger("12a"), false},
        {IsInteger(""), false},
        {IsFloat("1,5"), true},
        {IsFloat("abc"), false},
        {IsDate("05/03/2024"), true},
        {IsDate("31/02/2024"), false},
        {IsDate("x"), false},
        {IsDateTime("05/03/2024 10:30"), true},
        {IsDateTime("05/03/2024 25:30"), false},
    });
}

TEST(StrUtils, FiltersAndSingleCharacters)
{
    // "€" is U+20AC: its low byte (0xAC) is in the set, but characters above 255 never are.
    const CharSet set = CharSetOf(u8("ab\u00AC€"));
    // KeepChars drops what is not in the set: from "a1b2€c¬" only a, b and ¬ remain. CharSetToStr
    // lists a set in code order without repeats, so "cba€a" comes back as "abc".
    expectRows({
        {OnlyDigits(u8("(11) 98765-4321 ١")), "11987654321"},
        {KeepChars(u8("a1b2€c¬"), set), u8("ab¬")},
        {CharSetToStr(CharSetOf(u8("cba€a"))), "abc"},
        {CharSetToStr(CharSet()), ""},
        {RemoveAccents(u8("AÇÃO É ÓTIMA")), "ACAO E OTIMA"},
        {ReverseText("abc"), "cba"},
        {ReverseText(u8("a😀b")), u8("b😀a")}, // a surrogate pair stays in order
    });

    // The whole Latin-1 upper half, and capital Y with diaeresis.
    QString upperHalf;
    for (char16_t c = 192; c <= 255; ++c)
        upperHalf += QChar(c);
    // Only letters that are a base letter plus an accent change. Æ, Ð, Ø, Þ and ß are letters of
    // their own and stay, as do the signs × and ÷.
    EXPECT_EQ(RemoveAccents(upperHalf + u8("Ÿ")),
              u8("AAAAAAÆCEEEEIIIIÐNOOOOO×ØUUUUYÞßaaaaaaæceeeeiiiiðnooooo÷øuuuuyþyY"));

    EXPECT_EQ(CharAt("abc", 1), QLatin1Char('a'));
    EXPECT_EQ(CharAt("abc", 3), QLatin1Char('c'));
    // Outside 1 to the length the result is the null character, so a caller may look one place
    // past either end.
    EXPECT_EQ(CharAt("abc", 0).unicode(), 0);
    EXPECT_EQ(CharAt("abc", 4).unicode(), 0);
    EXPECT_EQ(CountChar(QLatin1Char('a'), "banana"), 3);
    EXPECT_EQ(CountChar(QLatin1Char('A'), "banana"), 0);
}

TEST(StrUtils, Comparisons)
{
    // The sought text comes first in the Contains calls. An empty one is never found, although two
    // empty texts are equal. The Text forms ignore case and the Str forms do not.
    expectRows({
        {TextEquals(u8("ação"), u8("AÇÃO")), true},
        {TextEquals(u8("straße"), "STRASSE"), true}, // upper-casing, not one-to-one folding
        {TextEquals("abc", "abd"), false},
        {TextEquals("", ""), true},
        {TextContains(u8("ÇÃ"), u8("ação")), true},
        {TextContains("x", "abc"), false},
        {TextContains("", "abc"), false},
        {TextInArray("abc", {"X", "ABC"}), true},
        {TextInArray("abc", {}), false},
        {StrInArray("abc", {"ABC"}), false},
        {StrInArray("abc", {"x", "abc"}), true},
        {StrContains("b", "abc"), true},
        {StrContains("B", "abc"), false},
        {StrContains("", "abc"), false},
    });
}

TEST(StrUtils, TextPositionsAreInTheOriginalText)
{
    EXPECT_EQ(TextPos("B", "abcb"), 2);
    // The start position is itself searched: from 2, the "b" at 2 is found. A start of 0 or past
    // the end gives 0.
    EXPECT_EQ(TextPosEx("B", "abcb", 3), 4);
    EXPECT_EQ(TextPosEx("b", "abcb", 2), 2);
    EXPECT_EQ(TextPosEx("b", "abcb", 5), 0);
    EXPECT_EQ(TextPosEx("a", "abc", 0), 0);
    EXPECT_EQ(TextPos("", "abc"), 0);
    EXPECT_EQ(TextPos("x", "abc"), 0);
    // "ß" upper-cases to two letters: positions after it must not shift.
    EXPECT_EQ(TextPos("E", u8("straße")), 6);
    // "ß" matches "ss" as a whole, and the result is the place of the "ß" itself.
    EXPECT_EQ(TextPos("ss", u8("straße")), 5);
    // Upper-cased, the text is "SSESSE" and the second E is its sixth letter; counted in the
    // original it is the fourth. The start, 3, is also a position in the original.
    EXPECT_EQ(TextPosEx("E", u8("ßeße"), 3), 4);
}

TEST(StrUtils, StrInListSplitsLikeADelimitedText)
{
    // Blanks around an item are dropped, so " b" is never an unquoted item. An empty list text has
    // no items at all, while "a," has two, the second one empty.
    expectRows({
        {StrInList("b", "a,b,c"), true},
        {StrInList("B", "a,b,c"), false},
        {StrInList("b", "a b"), true}, // a blank also splits
        {StrInList("a b", "a b"), false},
        {StrInList("b c", "a,\"b c\",d"), true}, // quotes group
        {StrInList("x\"y", "\"x\"\"y\""), true}, // a doubled quote inside quotes
        {StrInList("b", "a ,  b  ,c"), true},
        {StrInList(" b", "a, b"), false},
        {StrInList("", "a,"), true}, // a final comma adds an empty item
        {StrInList("", "a,,b"), true},
        {StrInList("", ""), false},
    });
}

TEST(StrUtils, FixedWidthCutsAndFills)
{
    // Text that is too long is cut on the right in every pad function, PadLeft included. In
    // PadCenter an odd fill puts the extra character on the right: width 5 for "AB" leaves 3, one
    // before and two after. Numbers are padded as plain text, so the zeros come before the sign
    // (-5 in 4 places is "00-5") and a narrow width loses the last digits. A width of zero or less
    // gives an empty text.
    expectRows({
        {PadRight("ABCDE", 3, QLatin1Char('*')), "ABC"},
        {PadRight("ABCDE", 7, QLatin1Char('*')), "ABCDE**"},
        {PadRight("AB", 0, QLatin1Char('*')), ""},
        {PadRight("AB", -3), ""},
        {PadRight("", 3), "   "},
        {PadLeft("ABCDE", 3, QLatin1Char('*')), "ABC"}, // the left part is kept
        {PadLeft("AB", 5, QLatin1Char('*')), "***AB"},
        {PadLeft("ABC", 3, QLatin1Char('*')), "ABC"},
        {PadCenter("AB", 5, QLatin1Char('-')), "-AB--"},
        {PadCenter("AB", 6, QLatin1Char('-')), "--AB--"},
        {PadCenter("ABCDE", 2, QLatin1Char('-')), "AB"},
        {StrZero("42", 5), "00042"},
        {StrZero("42", -1), ""},
        {IntToStrZero(42, 5), "00042"},
        {IntToStrZero(-5, 4), "00-5"},
        {IntToStrZero(123456, 3), "123"},
        {IntToStrZero(-123, 2), "-1"},
        {IntToStrZero(INT_MIN, 12), "0-2147483648"},
        {IntToStrZero(7, 300), QString(254, QLatin1Char('0')) + "7"}, // width at most 255
        {Int64ToStrZero(1234567890123, 15), "001234567890123"},
        {Int64ToStrZero(INT64_MIN, 20), "-9223372036854775808"},
        {Spaces(3), "   "},
        {Spaces(-1), ""},
        {ReplicateChar(QLatin1Char('='), 4), "===="},
        {ReplicateStr("ab", 3), "ababab"},
        {ReplicateStr("ab", 0), ""},
        {ReplicateStr("ab", -2), ""},
    });
}

// A fixed-width file writes a character outside the 16-bit range as one byte: the width counts such
// a pair as one character and a cut never splits it; a lone half is U+FFFD, so two padded pieces
// never join into one character.
TEST(StrUtils, FixedWidthCountsASurrogatePairAsOneCharacter)
{
    // One character that takes two UTF-16 units, so its length() is 2 while its width in the file
    // is 1.
    const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The two halves of such a pair, each alone, and the character that replaces a lone half.
    const QString alta(QChar(0xD83D)), baixa(QChar(0xDE00)), troca(QChar(QChar::ReplacementCharacter));
    struct Caso {
        QString got;
        // The width asked for, which must also be the number of bytes written.
        int largura;
        QString want;
    } casos[] = {
        {PadRight("A" + e + "B", 4, QLatin1Char('*')), 4, "A" + e + "B*"},
        {PadRight("AB" + e, 2), 2, "AB"},
        {PadRight("A" + e + "BC", 2), 2, "A" + e},
        {PadLeft("A" + e, 4, QLatin1Char('0')), 4, "00A" + e},
        {PadLeft(e + e + e, 2), 2, e + e},
        {PadCenter(e, 4, QLatin1Char('-')), 4, "-" + e + "--"},
        {StrZero(e, 3), 3, "00" + e},
        {PadRight("A" + alta, 3), 3, "A" + troca + " "},
        {PadLeft(baixa + "B", 3), 3, " " + troca + "B"},
        {PadRight(baixa + alta, 2), 2, troca + troca},
        {PadRight("AB" + alta, 2), 2, "AB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.want.toStdString());
        EXPECT_EQ(c.got, c.want);
        // A pair becomes a single "?" in the code page, so the byte count equals the width even
        // where the text has more units.
        EXPECT_EQ(StringToWin1252(c.got).size(), c.largura);
    }
    // If the halves were kept, joining the pieces would form one valid pair and give the three
    // bytes "A?B", moving every later field of the line by one.
    EXPECT_EQ(StringToWin1252(PadRight("A" + alta, 2) + PadRight(baixa + "B", 2)), QByteArray("A??B"));
}

TEST(StrUtils, Replacement)
{
    // A single pass over four blanks leaves two; with the repeat flag the passes go on until one
    // is left. When the new text contains the old one there is just one pass: "xaax" gives
    // "xaaaax". In ReplaceLineBreaks "\r\n" is one break but "\n\r" is two. ReplaceAt counts from
    // 1, limits the length to what is there, and leaves the text alone when the position is
    // outside it.
    expectRows({
        {ReplaceAll("aXbXc", "X", "--"), "a--b--c"},
        {ReplaceAll("aaa", "aa", "a"), "aa"}, // inserted text is not rescanned
        {ReplaceAll("Aba", "a", "x"), "Abx"},
        {ReplaceAll("abc", "", "z"), "abc"},
        {ReplaceAllText("AbA", "a", "x"), "xbx"},
        {ReplaceAllText(u8("Straße"), "SS", "ss"), "Strasse"},
        {ReplaceAllText(u8("Straße"), "S", "z"), u8("ztraße")}, // half of "ß" is not replaced
        {ReplaceAllText(u8("ÁgUA"), u8("á"), "a"), "agUA"},
        {ReplaceAllRepeat("a    b", "  ", " ", true), "a b"},
        {ReplaceAllRepeat("a    b", "  ", " ", false), "a  b"},
        {ReplaceAllRepeat("aaaa", "aa", "a", true), "a"},
        {ReplaceAllRepeat("xaax", "a", "aa", true), "xaaaax"}, // a growing replacement still ends
        {RemoveDoubleChar("a,,,b,,c,", QLatin1Char(',')), "a,b,c,"},
        {ReplaceLineBreaks("a\r\nb\rc\nd", "|"), "a|b|c|d"},
        {ReplaceLineBreaks("a\n\rb", "|"), "a||b"},
        {ReplaceLineBreaks("a\r\nb\n", "\r\n"), "a\r\nb\r\n"}, // New is not replaced again
        {LineBreaksToSpaces("a\r\nb\n"), "a b "},
        {ReplaceAt("abcdef", 2, 3, "XY"), "aXYef"},
        {ReplaceAt("abc", 1, 0, "X"), "Xabc"},
        {ReplaceAt("abc", 3, 10, "X"), "abX"},
        {ReplaceAt("abc", 0, 1, "X"), "abc"},
        {ReplaceAt("abc", 4, 1, "X"), "abc"},
    });
}

TEST(StrUtils, ExtractTokenConsumesTheText)
{
    QString s = "A;B";
    QString token = "untouched";
    // Takes the text up to the first delimiter and removes both from s. The last token has no
    // delimiter and leaves s empty.
    ASSERT_TRUE(ExtractToken(s, token, CharSetOf(";")));
    EXPECT_EQ(token, "A");
    EXPECT_EQ(s, "B");
    ASSERT_TRUE(ExtractToken(s, token, CharSetOf(";")));
    EXPECT_EQ(token, "B");
    EXPECT_EQ(s, "");
    token = "untouched";
    // The return value marks the end: with nothing left it is false and token keeps its old
    // content.
    EXPECT_FALSE(ExtractToken(s, token, CharSetOf(";")));
    EXPECT_EQ(token, "untouched");

    s = ";x,y";
    // A leading delimiter gives an empty token and still returns true, so a loop must test the
    // result, not the token.
    ASSERT_TRUE(ExtractToken(s, token, CharSetOf(";,")));
    EXPECT_EQ(token, "");
    EXPECT_EQ(s, "x,y");
    ASSERT_TRUE(ExtractToken(s, token, CharSetOf(";,")));
    EXPECT_EQ(token, "x");
    EXPECT_EQ(s, "y");

    // "€" (U+20AC) is not the delimiter 0xAC.
    s = u8("a€b¬c");
    ASSERT_TRUE(ExtractToken(s, token, CharSetOf(u8("¬"))));
    EXPECT_EQ(token, u8("a€b"));
    EXPECT_EQ(s, "c");

    s = u8("k€v€w");
    // Compares whole characters, so a delimiter above 255, which a CharSet cannot hold, works
    // here.
    ASSERT_TRUE(ExtractTokenChar(s, token, QChar(0x20AC)));
    EXPECT_EQ(token, "k");
    EXPECT_EQ(s, u8("v€w"));
    EXPECT_EQ(GetToken(s, QChar(0x20AC)), "v");
    EXPECT_EQ(GetToken(s, QChar(0x20AC)), "w");
    // GetToken returns empty text when nothing is left, which looks the same as an empty token; a
    // caller that must tell them apart needs ExtractToken.
    EXPECT_EQ(GetToken(s, QChar(0x20AC)), "");
    EXPECT_EQ(s, "");
}

TEST(StrUtils, PartsAndJoining)
{
    // Without the separator, TextBefore returns the whole text and TextAfter nothing. ConcatSep
    // adds its separator only between two non-empty parts, which suits conditions built up one by
    // one. JoinNonEmpty skips empty items, while ListToStr keeps their place.
    expectRows({
        {TextBefore("key=val=x", QLatin1Char('=')), "key"},
        {TextBefore("key", QLatin1Char('=')), "key"},
        {TextAfter("key=val=x", QLatin1Char('=')), "val=x"},
        {TextAfter("key", QLatin1Char('=')), ""},
        {LeftText("abc", 2), "ab"},
        {LeftText("abc", 5), "abc"},
        {LeftText("abc", -1), ""},
        {RightText("abc", 2), "bc"},
        {RightText("abc", 5), "abc"},
        {RightText("abc", -1), ""},
        {ConcatSep("", " AND ", "x = 1"), "x = 1"},
        {ConcatSep("x = 1", " AND ", ""), "x = 1"},
        {ConcatSep("x = 1", " AND ", "y = 2"), "x = 1 AND y = 2"},
        {ConcatSep("", " AND ", ""), ""},
        {JoinNonEmpty({"a", "", "b", ""}, ", "), "a, b"},
        {JoinNonEmpty({"", ""}, ", "), ""},
        {ListToStr({"a", "", "b"}, ";"), "a;;b"},
    });
}

TEST(StrUtils, SqlLiterals)
{
    const TDateTime d = TDateTime::fromDate(2024, 3, 5);
    // The last instant of a year: rounding the milliseconds up would carry into the next day and
    // year.
    const TDateTime dt = TDateTime::fromDateTime(2024, 12, 31, 23, 59, 59, 999);
    // Built in steps because a literal with a null inside would be taken to end there.
    QString nul = "a";
    nul += QChar(u'\0');
    nul += "b";
    // The flag adds the quotes around dates and times. QuotedSQL doubles quotes and backslashes
    // and writes a null character as \0; without the doubling, the backslash ending "C:\dir\"
    // would escape the closing quote. The wildcards % and _ stay as they are, so the result is a
    // plain literal and not an escaped LIKE pattern. An empty TDateTime is the zero date,
    // 1899-12-30.
    expectRows({
        {DateToSQL(d, true), "'2024-03-05'"},
        {DateToSQL(d, false), "2024-03-05"},
        {DateToSQL(dt, false), "2024-12-31"},
        {TimeToSQL(dt, true), "'23:59:59'"}, // milliseconds are dropped, not rounded
        {TimeToSQL(TDateTime::fromTime(7, 5, 9), false), "07:05:09"},
        {DateTimeToSQL(dt, true), "'2024-12-31 23:59:59'"},
        {DateTimeToSQL(TDateTime(), false), "1899-12-30 00:00:00"},
        {QuotedSQL(""), "''"},
        {QuotedSQL(u8("São Paulo")), u8("'São Paulo'")},
        {QuotedSQL("O'Brien"), "'O''Brien'"},
        {QuotedSQL("C:\\dir\\"), "'C:\\\\dir\\\\'"},
        {QuotedSQL("\\'"), "'\\\\'''"},
        {QuotedSQL(nul), "'a\\0b'"},
        {QuotedSQL("%_\"\n"), "'%_\"\n'"},
    });
}

TEST(StrUtils, AmountInWords)
{
    // Takes cents and scales them to Currency's four decimals: 101 becomes raw 10100, which is
    // 1.01.
    auto reais = [](std::int64_t cents) { return Extenso(Currency::fromRaw(cents * 100)); };
    // The wording is pinned exactly, "UM MIL" and the places with and without "DE" included. The
    // largest amount is 2147483647.99; one cent more, a negative amount or a NaN gives an empty
    // text. Rounding to cents comes first: raw 9950 is 0.995 and reads as one real, raw 49 is
    // 0.0049 and reads as zero. The double 1.005 is stored slightly below its name, yet must still
    // round up to 1.01.
    expectRows({
        {reais(0), "ZERO REAIS"},
        {reais(100), "UM REAL"},
        {reais(101), "UM REAL, UM CENTAVO"},
        {reais(1), "UM CENTAVO DE REAL"},
        {reais(50), "CINQUENTA CENTAVOS DE REAL"},
        {reais(300), u8("TRÊS REAIS")},
        {reais(2100), "VINTE E UM REAIS"},
        {reais(10000), "CEM REAIS"},
        {reais(10100), "CENTO E UM REAIS"},
        {reais(11500), "CENTO E QUINZE REAIS"},
        {reais(20000), "DUZENTOS REAIS"},
        {reais(100000), "UM MIL REAIS"},
        {reais(125000), "UM MIL E DUZENTOS E CINQUENTA REAIS"},
        {reais(100000000), u8("UM MILHÃO DE REAIS")},
        {reais(100000100), u8("UM MILHÃO E UM REAIS")},
        {reais(200000000), u8("DOIS MILHÕES REAIS")},
        {reais(200100000), u8("DOIS MILHÕES, UM MIL REAIS")},
        {reais(1000000000), u8("DEZ MILHÕES DE REAIS")},
        {reais(123456789), u8("UM MILHÃO, DUZENTOS E TRINTA E QUATRO MIL E QUINHENTOS E SESSENTA E SETE REAIS, "
                              "OITENTA E NOVE CENTAVOS")},
        {reais(100000000000), u8("UM BILHÃO DE REAIS")},
        {reais(100100000000), u8("UM BILHÃO, UM MILHÃO REAIS")},
        {reais(200000000000), u8("DOIS BILHÕES REAIS")},
        {reais(214748364799), u8("DOIS BILHÕES, CENTO E QUARENTA E SETE MILHÕES, QUATROCENTOS E OITENTA E TRÊS MIL "
                                 "E SEISCENTOS E QUARENTA E SETE REAIS, NOVENTA E NOVE CENTAVOS")},
        // Rounded to cents first.
        {Extenso(Currency::fromRaw(9950)), "UM REAL"},
        {Extenso(Currency::fromRaw(49)), "ZERO REAIS"},
        // Other currency words are upper-cased too.
        {Extenso(Currency(2), u8("Dólar"), u8("Dólares")), u8("DOIS DÓLARES")},
        {Extenso(Currency(1), u8("Dólar"), u8("Dólares")), u8("UM DÓLAR")},
        // From a double.
        {Extenso(1250.0), "UM MIL E DUZENTOS E CINQUENTA REAIS"},
        {Extenso(0.5), "CINQUENTA CENTAVOS DE REAL"},
        {Extenso(1.005), "UM REAL, UM CENTAVO"},
        // Outside the limits.
        {reais(-1), ""},
        {reais(214748364800), ""},
        {Extenso(-3.0), ""},
        {Extenso(3e12), ""},
        {Extenso(std::nan("")), ""},
    });
}

namespace {

// The scrambler's output must stay within these 64 characters; there is no "=" padding as in
// Base64.
bool onlyAlphabet(const QByteArray& s)
{
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    return std::all_of(s.begin(), s.end(), [](char c) { return alphabet.contains(c); });
}

} // namespace

TEST(StrUtils, ScramblerRoundTripsEveryByteValue)
{
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += char(b);

    // Includes the extremes of int: INT_MIN has the same low 16 bits as 0, and INT_MAX the same as
    // -1.
    for (int key : {0, 1, 12345, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(::testing::Message() << "key " << key);
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            const QByteArray enc = EncryptStr(one, key);
            // Eight bits need two characters of six bits each.
            ASSERT_EQ(enc.size(), 2);
            ASSERT_EQ(DecryptStr(enc, key), one) << "byte " << b;
        }
        // Every length of last group, and all values in one text.
        for (qsizetype n = 0; n <= 256; n += (n < 8 ? 1 : 31)) {
            const QByteArray text = allBytes.left(n);
            const QByteArray enc = EncryptStr(text, key);
            // This is 4n/3 rounded up: 1 byte gives 2 characters, 2 give 3, 3 give 4, and 256 give
            // 342.
            EXPECT_EQ(enc.size(), (n * 4 + 2) / 3);
            EXPECT_TRUE(onlyAlphabet(enc));
            EXPECT_EQ(DecryptStr(enc, key), text) << "length " << n;
        }
        // Reversing puts each value at another position, after other bytes than before.
        QByteArray reversed = allBytes;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(DecryptStr(EncryptStr(reversed, key), key), reversed);
    }
}

TEST(StrUtils, ScramblerNeedsTheSameKey)
{
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += char(b);
    for (const QByteArray& text : {QByteArray("senha123"), allBytes}) {
        const QByteArray enc = EncryptStr(text, 12345);
        // 12345 + 256 changes only the upper byte of the 16-bit key and the XOR only its top bit,
        // so these bits must count as well.
        for (int wrong : {12346, 12345 + 256, 12345 ^ 0x8000, 0, -12345})
            EXPECT_NE(DecryptStr(enc, wrong), text) << "key " << wrong;
    }
    // Only the low 16 bits of the key count.
    EXPECT_EQ(EncryptStr(allBytes, 12345 + 65536), EncryptStr(allBytes, 12345));
}

TEST(StrUtils, ScramblerOutputIsFixedForever)
{
    // Stored passwords depend on these: the constants and the bit order must never change.
    EXPECT_EQ(EncryptStr(QByteArray("\x01"), 0), "BA"); // key 0: the first byte is not changed
    // Bits go out lowest first: 0x41 has 1 in its low six bits, "B", and 1 in its top two, "B"
    // again.
    EXPECT_EQ(EncryptStr(QByteArray("A"), 0), "BB");
    // With key 0 the second byte does change: 0x62 comes out as 0x0B, so the bytes after the first
    // are not scrambled on their own.
    EXPECT_EQ(EncryptStr(QByteArray("ab"), 0), "htA");
    EXPECT_EQ(EncryptStr(QByteArray("senha123"), 12345), "D966Jd5n6JB");
    EXPECT_EQ(EncryptStr(QByteArray("Adm!n\xe7"), -1), "+qe+DEly");
    EXPECT_EQ(EncryptStr(QByteArray(), 7), "");

    // Latin-1 texts.
    EXPECT_EQ(EncryptStr(u8("Adm!nç"), -1), "+qe+DEly");
    // The text form turns "ç" into the single byte E7, so it gives the same output as the byte
    // form above.
    EXPECT_EQ(DecryptStr(QStringLiteral("+qe+DEly"), -1), u8("Adm!nç"));

    // Foreign input is not validated: a lone last character is ignored, unknown characters read as 0.
    EXPECT_EQ(DecryptStr(EncryptStr(QByteArray("abc"), 0) + "A", 0), "abc");
    // The first two characters carry the first byte, 1. The fifth is left over after a full group
    // of four and adds nothing.
    EXPECT_EQ(DecryptStr(QByteArray("BAAA!"), 0).left(1), "\x01");
    EXPECT_EQ(DecryptStr(QByteArray("?*"), 0).size(), 1);
}

namespace {

struct KeyCase {
    const char* text; // nullptr: no edit
    // The number of characters before the caret.
    int cursor;
    char16_t key;
    // The most digits allowed after the comma; -1 means no limit.
    int decimals;
    // 0 accepts sign and comma, 1 the comma but no sign, 2 digits alone.
    int kind;
    // The key after filtering: itself, a comma, 0 when swallowed, or Bell when refused.
    char16_t want;
};

} // namespace

TEST(StrUtils, NumericKeyFilter)
{
    constexpr char16_t Bell = 7;
    // The point and the slash are turned into a comma before the kind is checked, so kind 2
    // refuses them as it refuses a comma. The decimal limit applies to a digit typed after the
    // comma: in "12,34" with a limit of 2 it is swallowed at caret 3 or 5 and accepted at 2. A
    // second comma is swallowed wherever the caret is.
    const KeyCase cases[] = {
        // Swallowed symbols, whatever the kind.
        {nullptr, 0, 0xA7, -1, 0, 0},    // §
        {nullptr, 0, 0xE7, -1, 2, 0},    // ç
        {nullptr, 0, 0xB0, 2, 1, 0},     // °
        {nullptr, 0, 0xC7, -1, 0, 0xC7}, // Ç is not listed: it passes
        {nullptr, 0, 0xE9, -1, 0, 0xE9}, // é passes
        // Point and slash become the comma.
        {nullptr, 0, u'.', -1, 0, u','},
        {nullptr, 0, u'/', -1, 0, u','},
        {nullptr, 0, u'.', -1, 1, u','},
        {nullptr, 0, u'.', -1, 2, Bell},
        // Sign and comma by kind.
        {nullptr, 0, u'-', -1, 0, u'-'},
        {nullptr, 0, u'-', -1, 1, Bell},
        {nullptr, 0, u'-', -1, 2, Bell},
        {nullptr, 0, u',', -1, 1, u','},
        {nullptr, 0, u',', -1, 2, Bell},
        // Other printable characters.
        {nullptr, 0, u'!', -1, 0, Bell},
        {nullptr, 0, u'&', -1, 0, Bell},
        {nullptr, 0, u'(', -1, 0, Bell},
        {nullptr, 0, u'+', -1, 0, Bell},
        {nullptr, 0, u':', -1, 0, Bell},
        {nullptr, 0, u'a', -1, 0, Bell},
        {nullptr, 0, u'~', -1, 0, Bell},
        {nullptr, 0, u'\'', -1, 0, u'\''},
        {nullptr, 0, u' ', -1, 0, u' '},
        {nullptr, 0, u'\b', -1, 0, u'\b'},
        {nullptr, 0, u'\r', -1, 0, u'\r'},
        {nullptr, 0, 127, -1, 0, 127},
        {nullptr, 0, u'7', -1, 2, u'7'},
        // Decimal limit (kind 0): "12,34" with the caret at each place.
        {"12,34", 5, u'5', 2, 0, 0},
        {"12,34", 3, u'5', 2, 0, 0},     // just after the comma
        {"12,34", 2, u'5', 2, 0, u'5'},  // before the comma
        {"12,34", 5, u'5', 3, 0, u'5'},  // room for one more
        {"12,34", 5, u'5', -1, 0, u'5'}, // no limit
        {"12,34", 5, u'5', 2, 1, u'5'},  // kind 1 has no limit
        {"12,", 3, u'5', 0, 0, 0},
        {"12,34", 1, u',', 2, 0, 0}, // a second comma
        {"12,34", 1, u'.', 2, 0, 0},
        {"12,34", 5, u'-', 2, 0, u'-'},
        {"12,34", 5, u'\b', 2, 0, u'\b'},
        {"12", 2, u',', 2, 0, u','},
        {"", 0, u',', 2, 0, u','},
        {nullptr, 0, u',', 2, 0, u','}, // no edit counts as empty
    };
    int row = 0;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << row++);
        // A row without text still builds a target, but the call below then gets a null pointer,
        // which stands for no edit at all.
        KeyFilterTarget edit{c.text ? QString::fromUtf8(c.text) : QString(), c.cursor};
        QChar key(c.key);
        // The filter rewrites key through the reference, so the result is read from key
        // afterwards.
        NumericKeyFilter(c.text ? &edit : nullptr, key, c.decimals, c.kind);
        EXPECT_EQ(key.unicode(), c.want);
    }
}
