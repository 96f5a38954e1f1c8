/*
 * Judges a typed full name in two stages. The full-name checker stores a normalised text, then
 * tests its dots, characters and repeated words as a whole before walking the words from last to
 * first. Ordinary words go to its child word checker, which tests length, apostrophes, character
 * runs and the presence of consonants and vowels; abbreviations are judged by place and length
 * instead. Letter sets and sequences are compared with an unaccented upper-case copy, so they must
 * be given in that form. Text must be set before Check, which may overwrite the child's own Text.
 */
#include "KyCheckName.h"

#include "KyStrUtils.h"

#include <algorithm>

namespace {

// A letter is a character whose two cases differ, so accented letters count while digits, dots and
// apostrophes do not.
bool isLetterChar(QChar c)
{
    return c.toUpper() != c.toLower();
}

QString plainUpper(const QString& s)
{
    return RemoveAccents(s).toUpper();
}

} // namespace

// ---- TKyCheckCharSet ----

bool TKyCheckCharSet::Check(const QString& AText, const QString& ACharSet) const
{
    if (!ACharSet.isEmpty()) {
        const auto amount = std::count_if(AText.begin(), AText.end(), [&](QChar c) { return ACharSet.contains(c); });
        if (amount < std::max(FMinAmount, 1))
            return false;
    }
    int group = 0;
    for (const QChar c : AText) {
        // A character outside the set restarts the count: with MaxGroup 5, a sixth consonant in a
        // row refuses the text.
        group = ACharSet.contains(c) ? group + 1 : 0;
        if (group > FMaxGroup)
            return false;
    }
    return true;
}

// ---- TKyCheckSequence ----

bool TKyCheckSequence::Check(const QString& AText) const
{
    if (AText.size() <= FMaxLength)
        return true;
    const int runLength = FMaxLength + 1;
    // With MaxLength 3 the window is four characters wide. An ignored run exempts only its own
    // window: ERTY passes, but ERTYU still fails on RTYU.
    for (qsizetype i = 0; i + runLength <= AText.size(); ++i) {
        const QString run = AText.mid(i, runLength);
        if (TextInArray(run, FIgnoredSequences))
            continue;
        if (FCharSet.contains(run) || FCharSet.contains(ReverseText(run)))
            return false;
    }
    return true;
}

TKyCheckSequence& TKyCheckSequences::Add()
{
    // Each item has its own heap object, so references returned earlier stay valid when the vector
    // grows.
    FItems.push_back(std::make_unique<TKyCheckSequence>());
    return *FItems.back();
}

TKyCheckSequence& TKyCheckSequences::Add(const QString& CharSet, int MaxLength)
{
    return Add(CharSet, MaxLength, {});
}

TKyCheckSequence& TKyCheckSequences::Add(const QString& CharSet, int MaxLength, const QStringList& IgnoredSequences)
{
    TKyCheckSequence& item = Add();
    item.setCharSet(CharSet);
    item.setMaxLength(MaxLength);
    item.setIgnoredSequences(IgnoredSequences);
    return item;
}

bool TKyCheckSequences::Check(const QString& AText) const
{
    return std::all_of(FItems.begin(), FItems.end(), [&](const auto& item) { return item->Check(AText); });
}

// ---- TKyCustomCheckName ----

TKyCustomCheckName::TKyCustomCheckName(QObject* owner)
    : QObject(owner), FCharSet(QStringLiteral("'ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
{
    // The top letter row without W (ERTY is common in names), the middle row followed by C, the
    // bottom row, the alphabet, its consonants and the vowels.
    FSequences.Add(QStringLiteral("QERTYUIOP"), 3, {QStringLiteral("ERTY")});
    FSequences.Add(QStringLiteral("ASDFGHJKLC"), 3);
    FSequences.Add(QStringLiteral("ZXCVBNM"), 3);
    FSequences.Add(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 3);
    FSequences.Add(QStringLiteral("BCDFGHJKLMNPQRSTVWXYZ"), 3);
    FSequences.Add(QStringLiteral("AEIOU"), 3);
}

bool TKyCustomCheckName::Check() const
{
    const QString& word = FText;
    if (word.size() < FMinLength)
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != QLatin1Char('\''))
            continue;
        // The edge tests come first to keep both neighbour indexes in range. D'AVILA passes,
        // 'AVILA does not.
        if (i == 0 || i + 1 >= word.size() || !isLetterChar(word[i - 1]) || !isLetterChar(word[i + 1]))
            return false;
    }
    const QString upper = plainUpper(word);
    if (!FSequences.Check(upper))
        return false;
    // The set is built from the word's own symbols, so the minimum is met by construction and only
    // adjacent symbols can fail.
    QString symbols;
    for (const QChar c : word)
        if (!isLetterChar(c) && !symbols.contains(c))
            symbols += c;
    if (!FSymbols.Check(word, symbols))
        return false;
    // An abbreviation such as DR. may lack a vowel, so it skips the letter tests below.
    if (upper.endsWith(QLatin1Char('.')))
        return true;
    return FConsonants.Check(upper, QStringLiteral("BCDFGHJKLMNPQRSTVWXZ"))
           && FVowels.Check(upper, QStringLiteral("AEIOUY"));
}

// ---- TKyCheckFullName ----

TKyCheckFullName::TKyCheckFullName(QObject* owner)
    : QObject(owner), FCheckWord(new TKyCustomCheckName(this)), FIgnoredWords{QStringLiteral("E"), QStringLiteral("I"),
                                                                              QStringLiteral("Y")},
      FSymbols(QStringLiteral("."))
{
    FCheckWord->setObjectName(QStringLiteral("CheckWord"));
}

// "JOSE  A .B. SILVA" becomes "JOSE A. B. SILVA": the doubled blank is dropped, and the blank
// before the dot is cut.
void TKyCheckFullName::setText(const QString& value)
{
    QString result;
    for (const QChar c : value) {
        if (c == QLatin1Char(' ')) {
            if (!result.isEmpty() && !result.endsWith(QLatin1Char(' ')))
                result += c;
        } else if (c == QLatin1Char('.')) {
            while (result.endsWith(QLatin1Char(' ')))
                result.chop(1);
            result += QStringLiteral(". ");
        } else {
            result += c;
        }
    }
    FText = result.trimmed();
}

bool TKyCheckFullName::Check()
{
    const QString upper = plainUpper(FText);
    if (upper.isEmpty())
        return false;

    for (qsizetype i = 0; i < FText.size(); ++i) {
        if (FText[i] != QLatin1Char('.'))
            continue;
        if (i == 0 || !isLetterChar(FText[i - 1]))
            return false;
        if (i + 1 < FText.size() && FText[i + 1] != QLatin1Char(' '))
            return false;
    }

    const QString allowed = FCheckWord->CharSet();
    for (const QChar c : upper)
        if (c != QLatin1Char(' ') && !allowed.contains(c) && !FSymbols.contains(c))
            return false;

    QStringList words = upper.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    // Only later equal words are counted, so with a limit of 1 a word may appear twice but not
    // three times. Ignored words still count here.
    for (qsizetype i = 0; i < words.size(); ++i) {
        int again = 0;
        for (qsizetype j = i + 1; j < words.size(); ++j)
            if (TextEquals(words[i], words[j]))
                ++again;
        if (again > FMaxWordRepetition)
            return false;
    }

    // Walking backwards keeps the indexes still to visit valid after removeAt, and makes "last"
    // mean the last word that was kept.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        const QString word = words[i];
        if ((word.size() == 1 && FSymbols.contains(word[0])) || TextInArray(word, FIgnoredWords)) {
            words.removeAt(i);
            continue;
        }
        if (word.size() < FCheckWord->MinLength())
            return false;
        if (!word.endsWith(QLatin1Char('.'))) {
            FCheckWord->setText(word);
            if (!FCheckWord->Check())
                return false;
            continue;
        }
        const bool first = i == 0;
        const bool last = i == words.size() - 1;
        bool placeAllowed;
        // A word that is both first and last needs both permissions.
        if (first || last)
            placeAllowed = (!first || FAbbreviation.FirstName()) && (!last || FAbbreviation.LastName());
        else
            placeAllowed = FAbbreviation.MiddleName();
        // The extra 1 is the dot: with MaxLength 3, DRA. fits and PROF. does not.
        if (!placeAllowed || word.size() > FAbbreviation.MaxLength() + 1)
            return false;
    }

    // Ignored words are gone by now, so "ANA E" counts as one word. The empty test protects
    // first() and last() when the minimum is 0.
    if (words.isEmpty() || words.size() < FMinWordCount)
        return false;
    if (words.first().size() < FMinFirstLength)
        return false;
    return words.last().size() >= FMinLastLength;
}
