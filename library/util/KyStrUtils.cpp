/*
 * Tests, searches, pads, replaces, splits and joins texts, and builds SQL literals, amounts in
 * words, scrambled passwords and filtered key codes on top of that. Case-blind position search and
 * replacement share one upper-cased copy of the text with a map back to the original positions,
 * since upper-casing can change the length. The padding functions take a direct path for text
 * without surrogates and hand the rest to one common routine, and the zero-filled number forms all
 * end in the left padding. Results are returned by value, except that the token functions shorten
 * the caller's text and the key filter rewrites the caller's key. The two scrambler directions
 * mirror each other step by step and have to be changed together.
 */
#include "KyStrUtils.h"

#include "Accents.h"
#include "Characters.h"
#include "Formats.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A plain range test, because QChar::isDigit would also accept the decimal digits of other
// scripts.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int clampWidth(int width)
{
    // A width of -3 becomes 0, for which PadLeft returns an empty text, and 300 becomes 255.
    return std::clamp(width, 0, 255);
}

// Number of code units of the character that starts at index i (2 for a surrogate pair).
qsizetype charLength(const QString& s, qsizetype i)
{
    // The size test comes before the read at i + 1, so a high surrogate at the very end counts as
    // a lone unit of length 1.
    return (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// The upper-cased text with, for every code unit of it, the index of the character of the
// original text it comes from. Upper-casing may lengthen a character ("ß" gives "SS"), so
// positions found in the upper-cased text are mapped back through this.
struct UpperMap {
    QString text;
    std::vector<qsizetype> origin; // size text.size() + 1; the last entry is the original length
    std::vector<bool> starts;      // the code unit begins the expansion of an original character
};

UpperMap upperMapped(const QString& s)
{
    // For "aßb" the text is "ASSB", origin is {0, 1, 1, 2, 3} and starts is {true, true, false,
    // true, true}.
    UpperMap m;
    m.text.reserve(s.size());
    m.origin.reserve(std::size_t(s.size()) + 1);
    m.starts.reserve(std::size_t(s.size()) + 1);
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair is upper-cased as a whole; taken one half at a time it would have no
        // case mapping.
        const qsizetype len = charLength(s, i);
        const QString up = s.mid(i, len).toUpper();
        for (qsizetype k = 0; k < up.size(); ++k) {
            m.origin.push_back(i);
            m.starts.push_back(k == 0);
        }
        m.text += up;
        i += len;
    }
    // The closing entry lets a match that ends at the end of the text be looked up like one that
    // ends earlier.
    m.origin.push_back(s.size());
    m.starts.push_back(true);
    return m;
}

// Splits a comma-delimited text the way the platform's delimited lists read it: leading and
// trailing blanks (codes 1 to 32) of an item are skipped and a blank also ends an unquoted item;
// an item in double quotes keeps everything up to the closing quote ("" is one quote); a comma
// at the very end adds an empty item; the text ends at a NUL character.
QStringList splitDelimited(const QString& s)
{
    const qsizetype n = s.size();
    // Reading past the end yields 0, so the loops below stop at the end of the text and at a NUL
    // by the same test, and looking at i + 1 needs no check of its own.
    auto at = [&](qsizetype k) { return k < n ? s.at(k).unicode() : char16_t(0); };
    auto isBlank = [](char16_t c) { return c >= 1 && c <= 32; };

    QStringList items;
    qsizetype i = 0;
    while (isBlank(at(i)))
        ++i;
    // Each pass reads one item and then the separator behind it. The text a b,"c ""d""", gives the
    // four items a, b, c "d" and an empty one.
    while (at(i) != 0) {
        QString item;
        if (at(i) == u'"') {
            ++i;
            while (at(i) != 0) {
                if (at(i) == u'"') {
                    if (at(i + 1) == u'"') {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += QChar(at(i));
                ++i;
            }
        } else {
            const qsizetype start = i;
            while (at(i) > 32 && at(i) != u',')
                ++i;
            item = s.mid(start, i - start);
        }
        items.append(item);
        // The comma is optional here: after blanks alone the outer loop simply starts the next
        // item, which is how a blank separates two items.
        while (isBlank(at(i)))
            ++i;
        if (at(i) == u',') {
            // Only the position directly behind the comma is tested, so "a," gives two items while
            // "a, " gives one.
            if (at(i + 1) == 0)
                items.append(QString());
            do
                ++i;
            while (isBlank(at(i)));
        }
    }
    return items;
}

} // namespace

CharSet CharSetOf(const QString& chars)
{
    CharSet set;
    // The range test has to come first, because bitset::set throws for a position of 256 or more.
    for (QChar c : chars)
        if (c.unicode() < 256)
            set.set(c.unicode());
    return set;
}

// ---- Character-class tests ----

bool IsLetter(const QString& S)
{
    if (S.isEmpty())
        return false;
    // A character outside the basic plane is first joined into its code point, since half a pair
    // has no case forms. Digits, punctuation and ideographs have equal forms and give false.
    char32_t cp = S.at(0).unicode();
    if (charLength(S, 0) == 2)
        cp = QChar::surrogateToUcs4(S.at(0), S.at(1));
    return QChar::toUpper(cp) != QChar::toLower(cp);
}

bool IsDigits(const QString& S)
{
    // The emptiness test is needed because all_of is true for an empty range.
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), isAsciiDigit);
}

bool IsDigitsOnly(const QString& S)
{
    return !S.trimmed().isEmpty() && std::all_of(S.begin(), S.end(), isAsciiDigit);
}

bool IsInteger(const QString& S)
{
    // Whatever the conversion raises is turned into "no", so the test can be used on raw input
    // without a handler; the three tests below work the same way.
    try {
        return TryStrToInt(S).has_value();
    } catch (...) {
        return false;
    }
}

bool IsFloat(const QString& S)
{
    try {
        return TryStrToFloat(S).has_value();
    } catch (...) {
        return false;
    }
}

bool IsDate(const QString& S)
{
    try {
        return TryStrToDate(S).has_value();
    } catch (...) {
        return false;
    }
}

bool IsDateTime(const QString& S)
{
    try {
        return TryStrToDateTime(S).has_value();
    } catch (...) {
        return false;
    }
}

// ---- Character filters and single characters ----

QString OnlyDigits(const QString& S)
{
    // Written in place: a document number is checked and written for each of thousands of titles.
    QString r(S.size(), Qt::Uninitialized);
    // The result cannot be longer than S, so the buffer is sized once and d moves only when a
    // digit is kept.
    QChar* d = r.data();
    for (QChar c : S)
        if (isAsciiDigit(c))
            *d++ = c;
    // d stands one past the last digit written, so its distance from the start is the final
    // length. "12.3-4" leaves 4 of 6 units, and the uninitialized tail is cut off before r is
    // returned.
    r.truncate(d - r.constData());
    return r;
}

QString KeepChars(const QString& S, const CharSet& Chars)
{
    QString r;
    r.reserve(S.size());
    // Testing the code first keeps bitset::test from throwing for characters above 255.
    for (QChar c : S)
        if (c.unicode() < 256 && Chars.test(c.unicode()))
            r += c;
    return r;
}

QString RemoveAccents(const QString& S)
{
    return removeLatinAccents(S);
}

QString CharSetToStr(const CharSet& Chars)
{
    QString r;
    for (int i = 0; i < 256; ++i)
        if (Chars.test(std::size_t(i)))
            r += QChar(char16_t(i));
    return r;
}

QChar CharAt(const QString& S, int Index)
{
    if (Index < 1 || Index > S.size())
        return QChar(char16_t(0));
    return S.at(Index - 1);
}

int CountChar(QChar Ch, const QString& S)
{
    return int(S.count(Ch));
}

QString ReverseText(const QString& S)
{
    QString r;
    r.reserve(S.size());
    for (qsizetype i = S.size() - 1; i >= 0; --i) {
        // Walking backwards meets the low half first, so the pair is written high half first and i
        // takes one extra step over it.
        if (S.at(i).isLowSurrogate() && i > 0 && S.at(i - 1).isHighSurrogate()) {
            r += S.at(i - 1);
            r += S.at(i);
            --i;
        } else {
            r += S.at(i);
        }
    }
    return r;
}

// ---- Comparison and search ----

bool TextEquals(const QString& S1, const QString& S2)
{
    // The exact comparison first spares two upper-cased copies when the texts are identical. Since
    // whole texts are upper-cased, "straße" equals "STRASSE".
    return S1 == S2 || S1.toUpper() == S2.toUpper();
}

bool TextContains(const QString& Sub, const QString& S)
{
    // QString::contains is true for an empty argument, so that case is excluded explicitly.
    return !Sub.isEmpty() && S.toUpper().contains(Sub.toUpper());
}

int TextPos(const QString& Sub, const QString& S)
{
    return TextPosEx(Sub, S, 1);
}

int TextPosEx(const QString& Sub, const QString& S, int Offset)
{
    if (Sub.isEmpty() || Offset < 1 || Offset > S.size())
        return 0;
    // S is mapped rather than just upper-cased, so that the result is a position in S. Looking for
    // "b" in "aßb" finds index 3 of "ASSB", whose origin is 2, and returns 3.
    const UpperMap m = upperMapped(S);
    // The origins ascend, so a binary search finds the first upper-cased unit that belongs to
    // Offset or a later character. For "aßb" and Offset 3 that is index 3, not 2.
    const auto from = std::lower_bound(m.origin.begin(), m.origin.end(), qsizetype(Offset - 1)) - m.origin.begin();
    const qsizetype j = m.text.indexOf(Sub.toUpper(), from);
    // A match may begin inside an expanded character, unlike in ReplaceAllText, and then reports
    // that character: "sb" in "aßb" gives 2.
    return j < 0 ? 0 : int(m.origin[std::size_t(j)] + 1);
}

bool TextInArray(const QString& S, const QStringList& Items)
{
    const QString up = S.toUpper();
    return std::any_of(Items.begin(), Items.end(), [&](const QString& item) { return item.toUpper() == up; });
}

bool StrInArray(const QString& S, const QStringList& Items)
{
    return Items.contains(S, Qt::CaseSensitive);
}

bool StrContains(const QString& Sub, const QString& S)
{
    return !Sub.isEmpty() && S.contains(Sub, Qt::CaseSensitive);
}

bool StrInList(const QString& S, const QString& List)
{
    return splitDelimited(List).contains(S, Qt::CaseSensitive);
}

// ---- Fixed width and repetition ----

namespace {

// Says where the fill goes: Direita puts it all after the text, Esquerda all before it, and Centro
// divides it between both sides.
enum class Lado { Direita, Esquerda, Centro };

// A text holding surrogates padded or cut by characters, a pair being one as a file writes it;
// its lone halves become U+FFFD, so that the piece keeps its width wherever it is joined.
QString padCharacters(const QString& S, int N, QChar Ch, Lado Onde)
{
    QString t = S;
    // Done before counting, so that every surrogate left belongs to a pair and the count cannot be
    // thrown off by a stray half.
    replaceLoneSurrogates(t);
    qsizetype chars = 0;
    // The cut is made in code units but the fill is counted in characters. A pair followed by "A"
    // has 3 units and 2 characters, so N = 5 needs a fill of 3; for Centro that is 1 before and 2
    // after, and the result has 6 units.
    const qsizetype units = characterPrefix(t, N, chars);
    t.truncate(units);
    const qsizetype fill = N - chars;
    const qsizetype left = Onde == Lado::Direita ? 0 : Onde == Lado::Esquerda ? fill : fill / 2;
    return QString(left, Ch) + t + QString(fill - left, Ch);
}

// Only the first N units matter, because the rest is cut off anyway. Without surrogates among them
// units and characters are the same, and a cut at N cannot split a pair.
bool surrogatesWithin(const QString& S, int N)
{
    return hasSurrogates(QStringView(S).first(std::min<qsizetype>(S.size(), N)));
}

} // namespace

QString PadRight(const QString& S, int N, QChar Ch)
{
    // This has to stay ahead of surrogatesWithin, which takes a view of N units and needs N not to
    // be negative. PadLeft and PadCenter depend on the same order.
    if (N <= 0)
        return QString();
    if (surrogatesWithin(S, N))
        return padCharacters(S, N, Ch, Lado::Direita);
    if (S.size() >= N)
        return S.left(N);
    // One allocation, as reports pad every value of every row.
    QString r;
    r.reserve(N);
    r.append(S);
    // Only the units added behind S are set to Ch, and they fit in the space reserved above.
    r.resize(N, Ch);
    return r;
}

QString PadLeft(const QString& S, int N, QChar Ch)
{
    if (N <= 0)
        return QString();
    if (surrogatesWithin(S, N))
        return padCharacters(S, N, Ch, Lado::Esquerda);
    if (S.size() >= N)
        return S.left(N);
    QString r(N, Ch);
    // The text overwrites the end of a buffer full of Ch: "42" to 6 is copied to index 4. The size
    // test above guarantees that the offset is positive.
    std::copy(S.cbegin(), S.cend(), r.begin() + (N - S.size()));
    return r;
}

QString PadCenter(const QString& S, int N, QChar Ch)
{
    if (N <= 0)
        return QString();
    if (surrogatesWithin(S, N))
        return padCharacters(S, N, Ch, Lado::Centro);
    if (S.size() >= N)
        return S.left(N);
    const qsizetype fill = N - S.size();
    // The division rounds down, so "abc" to 8 has a fill of 5, with 2 before and 3 after.
    const qsizetype left = fill / 2;
    return QString(left, Ch) + S + QString(fill - left, Ch);
}

QString StrZero(const QString& S, int Width)
{
    return PadLeft(S, clampWidth(Width), QLatin1Char('0'));
}

QString IntToStrZero(std::int32_t Value, int Width)
{
    // The width has to fit the number, because PadLeft keeps the beginning of a longer text: 12345
    // to 3 gives "123".
    return PadLeft(QString::number(Value), clampWidth(Width), QLatin1Char('0'));
}

QString Int64ToStrZero(std::int64_t Value, int Width)
{
    return PadLeft(QString::number(qint64(Value)), clampWidth(Width), QLatin1Char('0'));
}

QString Spaces(int N)
{
    return ReplicateChar(QLatin1Char(' '), N);
}

QString ReplicateChar(QChar Ch, int N)
{
    return N < 1 ? QString() : QString(N, Ch);
}

QString ReplicateStr(const QString& S, int N)
{
    return N < 1 ? QString() : S.repeated(N);
}

// ---- Replacement ----

QString ReplaceAll(const QString& S, const QString& Old, const QString& New)
{
    // QString::replace with an empty search text would insert New between the characters, so this
    // case is kept away from it.
    if (Old.isEmpty())
        return S;
    QString r = S;
    r.replace(Old, New, Qt::CaseSensitive);
    return r;
}

QString ReplaceAllText(const QString& S, const QString& Old, const QString& New)
{
    if (Old.isEmpty() || S.isEmpty())
        return S;
    // The search runs in the upper-cased text while the output is copied from S, so text that is
    // not replaced keeps its case. Replacing "SS" by "x" in "aßb" matches indexes 1 to 3 of
    // "ASSB", copies "a", adds "x" and finally copies "b", giving "axb".
    const UpperMap m = upperMapped(S);
    const QString old = Old.toUpper();
    QString r;
    r.reserve(S.size());
    qsizetype copied = 0; // original characters already in r
    qsizetype from = 0;   // search position in the upper-cased text
    qsizetype j;
    while ((j = m.text.indexOf(old, from)) >= 0) {
        const qsizetype end = j + old.size();
        // A match must cover whole original characters.
        if (!m.starts[std::size_t(j)] || !m.starts[std::size_t(end)]) {
            // The search goes on one unit further, not behind the rejected match, so an
            // overlapping match can still be found. "s" in "aßb" covers half of "ß" at either
            // place and changes nothing.
            from = j + 1;
            continue;
        }
        r += QStringView(S).mid(copied, m.origin[std::size_t(j)] - copied);
        r += New;
        // Both positions move behind the match, each in its own text, so the inserted New is not
        // searched.
        copied = m.origin[std::size_t(end)];
        from = end;
    }
    r += QStringView(S).mid(copied);
    return r;
}

QString ReplaceAllRepeat(const QString& S, const QString& Old, const QString& New, bool Repeat)
{
    QString r = ReplaceAll(S, Old, New);
    if (!Repeat || Old.isEmpty() || New.contains(Old))
        return r;
    // One pass can create new occurrences where its pieces meet, so passes go on until one changes
    // nothing; the last pass only confirms the result. An empty text needs no further pass.
    while (!r.isEmpty()) {
        QString next = ReplaceAll(r, Old, New);
        if (next == r)
            break;
        r = std::move(next);
    }
    return r;
}

QString RemoveDoubleChar(const QString& S, QChar Ch)
{
    // A single Ch does not contain the doubled one, so the repeated passes run: a run of five
    // shrinks to three, then two, then one.
    return ReplaceAllRepeat(S, QString(2, Ch), QString(Ch), true);
}

QString ReplaceLineBreaks(const QString& S, const QString& New)
{
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (c == u'\r') {
            // The LF of a CR LF pair is skipped, so the pair gives one New, while LF followed by
            // CR gives two.
            if (i + 1 < S.size() && S.at(i + 1) == u'\n')
                ++i;
            r += New;
        } else if (c == u'\n') {
            r += New;
        } else {
            r += c;
        }
    }
    return r;
}

QString LineBreaksToSpaces(const QString& S)
{
    return ReplaceLineBreaks(S, QStringLiteral(" "));
}

QString ReplaceAt(const QString& S, int Index, int Count, const QString& Insert)
{
    if (Index < 1 || Index > S.size())
        return S;
    // The upper limit is the number of characters from Index to the end: in "abcdef" with Index 5
    // a Count of 9 becomes 2. A negative Count becomes 0 and makes this a pure insertion.
    const qsizetype count = std::clamp<qsizetype>(Count, 0, S.size() - Index + 1);
    QString r = S;
    r.replace(Index - 1, count, Insert);
    return r;
}

// ---- Tokens and parts ----

bool ExtractToken(QString& S, QString& Token, const CharSet& Delimiters)
{
    // An empty S is the end signal of a token loop. "a;b;" gives "a", then "b", then false, so a
    // delimiter at the end adds no empty token, while one at the start or a doubled one does. S is
    // used up on the way, and Token has to be a different string.
    if (S.isEmpty())
        return false;
    const auto it =
        std::find_if(S.cbegin(), S.cend(), [&](QChar c) { return c.unicode() < 256 && Delimiters.test(c.unicode()); });
    if (it == S.cend()) {
        Token = S;
        S.clear();
    } else {
        const qsizetype i = it - S.cbegin();
        Token = S.left(i);
        S.remove(0, i + 1);
    }
    return true;
}

bool ExtractTokenChar(QString& S, QString& Token, QChar Delimiter)
{
    if (S.isEmpty())
        return false;
    const qsizetype i = S.indexOf(Delimiter);
    if (i < 0) {
        // The token is taken before S is changed, here and in the other branch, because S is the
        // only source of it.
        Token = S;
        S.clear();
    } else {
        Token = S.left(i);
        S.remove(0, i + 1);
    }
    return true;
}

QString GetToken(QString& S, QChar Delimiter)
{
    // An empty result can mean an empty token or an empty S, so a loop has to test S itself to
    // know when to stop.
    QString token;
    ExtractTokenChar(S, token, Delimiter);
    return token;
}

QString TextBefore(const QString& S, QChar Ch)
{
    const qsizetype i = S.indexOf(Ch);
    return i < 0 ? S : S.left(i);
}

QString TextAfter(const QString& S, QChar Ch)
{
    const qsizetype i = S.indexOf(Ch);
    return i < 0 ? QString() : S.mid(i + 1);
}

QString LeftText(const QString& S, int N)
{
    // QString::left returns the whole text for a negative length, so a count below 1 is answered
    // here; RightText does the same.
    return N < 1 ? QString() : S.left(N);
}

QString RightText(const QString& S, int N)
{
    return N < 1 ? QString() : S.right(N);
}

// ---- Joining ----

QString ConcatSep(const QString& S1, const QString& Sep, const QString& S2)
{
    if (S2.isEmpty())
        return S1;
    if (S1.isEmpty())
        return S2;
    return S1 + Sep + S2;
}

QString JoinNonEmpty(const QStringList& Items, const QString& Sep)
{
    QString r;
    bool first = true;
    for (const QString& item : Items) {
        if (item.isEmpty())
            continue;
        if (!first)
            r += Sep;
        r += item;
        first = false;
    }
    return r;
}

QString ListToStr(const QStringList& Lines, const QString& Sep)
{
    // Empty lines keep their separators: "a", "" and "b" with "-" give "a--b", where JoinNonEmpty
    // gives "a-b".
    return Lines.join(Sep);
}

// ---- SQL literals ----

namespace {

// Adds the quotes without escaping anything inside, which suits the digits, hyphens, colons and
// blanks its callers pass; free text goes through QuotedSQL instead.
QString quotedIf(QString s, bool quoted)
{
    if (quoted) {
        s.prepend(QLatin1Char('\''));
        s.append(QLatin1Char('\''));
    }
    return s;
}

QString sqlDate(const TDateTime::Parts& p)
{
    return QString::asprintf("%04d-%02d-%02d", p.year, p.month, p.day);
}

QString sqlTime(const TDateTime::Parts& p)
{
    return QString::asprintf("%02d:%02d:%02d", p.hour, p.minute, p.second);
}

} // namespace

QString DateToSQL(TDateTime Value, bool Quoted)
{
    return quotedIf(sqlDate(Value.decode()), Quoted);
}

QString TimeToSQL(TDateTime Value, bool Quoted)
{
    return quotedIf(sqlTime(Value.decode()), Quoted);
}

QString DateTimeToSQL(TDateTime Value, bool Quoted)
{
    // Both halves are formatted from the same decoded parts, so they describe one moment.
    const TDateTime::Parts p = Value.decode();
    return quotedIf(sqlDate(p) + QLatin1Char(' ') + sqlTime(p), Quoted);
}

QString QuotedSQL(const QString& S)
{
    QString r;
    r.reserve(S.size() + 2);
    r += QLatin1Char('\'');
    // Each character is translated once as it is read, so the characters of an escape are not
    // escaped again. The text it's a\b becomes 'it''s a\\b'.
    for (QChar c : S) {
        switch (c.unicode()) {
        case u'\'': r += QLatin1String("''"); break;
        case u'\\': r += QLatin1String("\\\\"); break;
        case u'\0': r += QLatin1String("\\0"); break;
        default: r += c;
        }
    }
    r += QLatin1Char('\'');
    return r;
}

// ---- Amount in words ----

namespace {

// Words of a group of up to three digits read as an integer (0 gives nothing).
QString groupWords(int n)
{
    // The tables are indexed by the digit or number itself. Numbers up to 19 have words of their
    // own, so the first two entries of Tens are not reached and serve only to keep the index
    // aligned.
    static const char16_t* const Units[20] = {
        u"",    u"UM",   u"DOIS", u"TRÊS",  u"QUATRO",  u"CINCO",  u"SEIS",      u"SETE",      u"OITO",    u"NOVE",
        u"DEZ", u"ONZE", u"DOZE", u"TREZE", u"CATORZE", u"QUINZE", u"DEZESSEIS", u"DEZESSETE", u"DEZOITO", u"DEZENOVE"};
    static const char16_t* const Tens[10] = {u"",          u"",         u"VINTE",   u"TRINTA",  u"QUARENTA",
                                             u"CINQUENTA", u"SESSENTA", u"SETENTA", u"OITENTA", u"NOVENTA"};
    static const char16_t* const Hundreds[10] = {
        u"",           u"CENTO",      u"DUZENTOS",   u"TREZENTOS",  u"QUATROCENTOS",
        u"QUINHENTOS", u"SEISCENTOS", u"SETECENTOS", u"OITOCENTOS", u"NOVECENTOS"};

    if (n <= 0 || n > 999)
        return QString();
    if (n < 20)
        return QString::fromUtf16(Units[n]);
    if (n < 100) {
        QString w = QString::fromUtf16(Tens[n / 10]);
        if (n % 10 != 0)
            w += QLatin1String(" E ") + QString::fromUtf16(Units[n % 10]);
        return w;
    }
    // Exactly one hundred has its own word; "CENTO" from the table is used for 101 to 199.
    if (n == 100)
        return QStringLiteral("CEM");
    QString w = QString::fromUtf16(Hundreds[n / 100]);
    // The remainder is below 100, so the recursion goes one level deep: 345 gives "TREZENTOS" and
    // then the words of 45, "QUARENTA E CINCO".
    if (n % 100 != 0)
        w += QLatin1String(" E ") + groupWords(n % 100);
    return w;
}

void appendPart(QString& out, const QString& separator, const QString& part)
{
    // The separator depends on what has been written so far, so a skipped zero group leaves no
    // stray comma or "E".
    if (!out.isEmpty())
        out += separator;
    out += part;
}

} // namespace

QString Extenso(Currency Value, const QString& Singular, const QString& Plural)
{
    // Rounding comes before the range tests, so they judge the amount that is spelled: -0.004
    // becomes zero and is spelled as such, while an amount that rounds up to 2,147,483,648 gives
    // an empty text.
    const Currency v = Value.rounded(2);
    if (v < Currency(0))
        return QString();
    const std::int64_t whole = v.truncated();
    if (whole > std::int64_t(INT32_MAX))
        return QString();
    const auto integerPart = std::int32_t(whole);
    // raw() counts in units of 1 / Scale, so the remainder is the fraction, and dividing by 100
    // drops the two decimals below the cents. With four decimals 12.34 is 123400, which leaves
    // 3400 and so 34 cents.
    const int cents = int((v.raw() % Currency::Scale) / 100);

    if (integerPart == 0 && cents == 0)
        return (QLatin1String("ZERO ") + Plural).toUpper();

    // The integer groups of "#,##0", most significant first.
    std::vector<int> groups;
    std::int32_t rest = integerPart;
    // Runs at least once, so there is at least one group even for 0 and the units group read below
    // exists. 1234567 gives {1, 234, 567}, and the 32-bit limit allows four groups at most.
    do {
        groups.insert(groups.begin(), int(rest % 1000));
        rest /= 1000;
    } while (rest > 0);

    QString out;
    // g moves on by one for each group taken, zero or not, so after the size tests it points at
    // the units group whatever the number of groups.
    std::size_t g = 0;
    if (groups.size() >= 4) {
        // The leading group cannot be zero, so the billions need no zero test, unlike the groups
        // after them.
        const int n = groups[g++];
        out += groupWords(n) + (n == 1 ? QStringLiteral(" BILHÃO") : QStringLiteral(" BILHÕES"));
    }
    if (groups.size() >= 3) {
        const int n = groups[g++];
        if (n != 0)
            appendPart(out, QStringLiteral(", "),
                       groupWords(n) + (n == 1 ? QStringLiteral(" MILHÃO") : QStringLiteral(" MILHÕES")));
    }
    if (groups.size() >= 2) {
        const int n = groups[g++];
        if (n != 0)
            appendPart(out, QStringLiteral(", "), groupWords(n) + QStringLiteral(" MIL"));
    }
    // Together the groups of 1234567 read "UM MILHÃO, DUZENTOS E TRINTA E QUATRO MIL E QUINHENTOS
    // E SESSENTA E SETE".
    if (const int n = groups[g]; n > 0)
        appendPart(out, QStringLiteral(" E "), groupWords(n));

    if (integerPart == 1)
        out += QLatin1Char(' ') + Singular;
    else if (integerPart == 1000000 || integerPart == 10000000 || integerPart == 100000000 || integerPart == 1000000000)
        out += QLatin1String(" DE ") + Plural;
    else if (integerPart != 0)
        out += QLatin1Char(' ') + Plural;

    if (cents != 0) {
        // With the default names 1.01 reads "UM REAL, UM CENTAVO", while 0.50 has no whole part to
        // name the currency and reads "CINQUENTA CENTAVOS DE REAL".
        if (integerPart > 0)
            out += QLatin1String(", ");
        out += groupWords(cents) + (cents == 1 ? QStringLiteral(" CENTAVO") : QStringLiteral(" CENTAVOS"));
        if (integerPart == 0)
            out += QLatin1String(" DE ") + Singular;
    }
    // The currency names come from the caller in any case, so the finished text is upper-cased as
    // a whole.
    return out.toUpper();
}

QString Extenso(double Value, const QString& Singular, const QString& Plural)
{
    // Outside the range (or not a number) before converting, so the conversion cannot raise.
    if (!std::isfinite(Value) || Value <= -1.0 || Value >= 2147483648.0)
        return QString();
    // Values between -1 and 0 are let through on purpose of the rounding there: -0.004 is spelled
    // as zero and -0.5 gives an empty text.
    return Extenso(Currency::fromDouble(Value), Singular, Plural);
}

// ---- Password scrambler ----

namespace {

// The constants of the stream stage: R becomes A - (R + c) * M modulo 2^16. Every stored
// password was scrambled with them: they are fixed forever and must never change.
constexpr std::uint32_t ScramblerA = 0x5BD1; // 23505
constexpr std::uint32_t ScramblerM = 0x9E35; // 40501

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The 64 characters plus the closing NUL; the 6-bit values used as index run from 0 to 63, and
// alphabetPosition has to stay the exact inverse of this order.
static_assert(sizeof(Alphabet) == 64 + 1);

std::uint16_t nextR(std::uint16_t r, std::uint8_t c)
{
    // The unsigned arithmetic wraps modulo 2^32, and keeping the low 16 bits gives the same as
    // working modulo 2^16. For r = 1 and c = 0, 23505 - 40501 is -16996, which becomes 48540.
    return std::uint16_t(ScramblerA - (std::uint32_t(r) + c) * ScramblerM);
}

int alphabetPosition(char ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A';
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9')
        return ch - '0' + 52;
    if (ch == '+')
        return 62;
    if (ch == '/')
        return 63;
    return 0; // not validated
}

} // namespace

QByteArray EncryptStr(const QByteArray& S, int Key)
{
    const qsizetype n = S.size();
    QByteArray scrambled(n, '\0');
    // Only the low 16 bits of Key count, so 5 and 65541 act alike; the unsigned conversion gives
    // negative keys a defined value too.
    auto r = std::uint16_t(unsigned(Key) & 0xFFFFu);
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = std::uint8_t(S.at(i));
        const auto c = std::uint8_t(b ^ (r >> 8));
        scrambled[i] = char(c);
        // The state is advanced with the scrambled byte, not the plain one, because that is the
        // byte DecryptStr has at hand at the same step.
        r = nextR(r, c);
    }

    QByteArray out;
    // Four thirds of n rounded up: 1 byte takes 2 characters, 2 take 3, 3 take 4 and 4 take 6.
    out.reserve((n * 4 + 2) / 3);
    for (qsizetype i = 0; i < n; i += 3) {
        const qsizetype count = std::min<qsizetype>(3, n - i);
        // The first byte goes into the lowest bits and the lowest 6 bits are written first, the
        // reverse of standard Base64, so an ordinary Base64 decoder does not read the result. The
        // bytes 1 and 2 make 513, which is written as "BIA".
        std::uint32_t v = 0;
        for (qsizetype k = 0; k < count; ++k)
            v |= std::uint32_t(std::uint8_t(scrambled.at(i + k))) << (8 * k);
        for (qsizetype k = 0; k <= count; ++k)
            out += Alphabet[(v >> (6 * k)) & 63];
    }
    return out;
}

QByteArray DecryptStr(const QByteArray& S, int Key)
{
    const qsizetype n = S.size();
    QByteArray scrambled;
    scrambled.reserve(n * 3 / 4 + 1);
    for (qsizetype i = 0; i < n; i += 4) {
        const qsizetype count = std::min<qsizetype>(4, n - i);
        if (count < 2)
            break; // a lone last character carries no whole byte
        std::uint32_t v = 0;
        for (qsizetype k = 0; k < count; ++k)
            v |= std::uint32_t(alphabetPosition(S.at(i + k))) << (6 * k);
        // A group of count characters holds count - 1 bytes: "BIA" reads as 1, 8 and 0, gives 513
        // again and yields the bytes 1 and 2.
        for (qsizetype k = 0; k < count - 1; ++k)
            scrambled += char((v >> (8 * k)) & 0xFF);
    }

    QByteArray out(scrambled.size(), '\0');
    auto r = std::uint16_t(unsigned(Key) & 0xFFFFu);
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        const auto c = std::uint8_t(scrambled.at(i));
        // The byte is restored with the current r before r advances, in the same order as in
        // EncryptStr; swapping the two steps would shift the key stream by one byte.
        out[i] = char(c ^ (r >> 8));
        r = nextR(r, c);
    }
    return out;
}

QString EncryptStr(const QString& S, int Key)
{
    return QString::fromLatin1(EncryptStr(S.toLatin1(), Key));
}

QString DecryptStr(const QString& S, int Key)
{
    // Latin-1 maps each byte to one character and back, so the restored bytes keep their values as
    // text.
    return QString::fromLatin1(DecryptStr(S.toLatin1(), Key));
}

// ---- Key filter of numeric edits ----

void NumericKeyFilter(const KeyFilterTarget* Sender, QChar& Key, int Decimals, int Kind)
{
    static constexpr char16_t Swallowed[] = {0xA2, 0xA3, 0xA7, 0xAA, 0xAC, 0xB0, 0xB2, 0xB3, 0xB9, 0xBA, 0xE7};
    constexpr QChar Nul(char16_t(0));
    constexpr QChar Bell(char16_t(7));

    if (std::find(std::begin(Swallowed), std::end(Swallowed), Key.unicode()) != std::end(Swallowed)) {
        Key = Nul;
        return;
    }

    // Converted before the tests below, so a typed "." or "/" is judged as a comma and is
    // swallowed when the edit already has one.
    if (Key == u'.' || Key == u'/')
        Key = QLatin1Char(',');

    // For "12,34" and Decimals 2 the comma is at 2 and two digits follow it, so a digit is
    // swallowed with the caret at 3 to 5 but accepted at 0 to 2, where the whole part may still
    // grow. A negative Decimals also turns off the check for a second comma.
    if (Decimals >= 0 && Kind == 0 && Sender != nullptr) {
        const QString& text = Sender->text;
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (!text.trimmed().isEmpty() && comma >= 0) {
            if (Key == u',')
                Key = Nul;
            else if (isAsciiDigit(Key) && text.size() - comma - 1 >= Decimals && Sender->cursorPosition > comma)
                Key = Nul;
        }
    }

    if (Kind == 1 && (Key == u'-' || Key == u'.'))
        Key = Bell;
    else if (Kind == 2 && (Key == u'-' || Key == u'.' || Key == u','))
        Key = Bell;

    // Refuses the remaining printable ASCII, letters and "+" included, and lets digits, comma,
    // minus and blank pass. Control codes such as backspace lie below the ranges, and so do the
    // codes 0 and 7 set above, which therefore survive.
    const char16_t k = Key.unicode();
    if ((k >= 33 && k <= 38) || (k >= 40 && k <= 43) || (k >= 58 && k <= 126))
        Key = Bell;
}
