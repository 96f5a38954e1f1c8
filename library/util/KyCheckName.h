#pragma once

// The plausibility test of a typed person's name: the full name is split into words and each word
// is handed to a word checker. Keyboard and alphabet runs, too many consonants or vowels in a row,
// stray symbols, single letters, misplaced abbreviations and one word repeated are refused. Purely
// textual: no dictionary, no database.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Limits of the characters of one set within a text.
class TKyCheckCharSet {
public:
    TKyCheckCharSet() = default;
    TKyCheckCharSet(int minAmount, int maxGroup, int maxRepetition)
        : FMinAmount(minAmount), FMaxGroup(maxGroup), FMaxRepetition(maxRepetition)
    {
    }

    // The fewest characters of the set the text must hold (at least 1 when the set is not empty).
    int MinAmount() const { return FMinAmount; }
    void setMinAmount(int value) { FMinAmount = value; }
    // The most characters of the set in a row.
    int MaxGroup() const { return FMaxGroup; }
    void setMaxGroup(int value) { FMaxGroup = value; }
    // Kept and copied with the others, but no part of Check: doubled letters (the RR of FERREIRA)
    // must pass.
    int MaxRepetition() const { return FMaxRepetition; }
    void setMaxRepetition(int value) { FMaxRepetition = value; }
    void Assign(const TKyCheckCharSet& source) { *this = source; }

    // False when ACharSet is not empty and too few characters of AText belong to it, or when more
    // than MaxGroup characters in a row belong to it.
    bool Check(const QString& AText, const QString& ACharSet) const;

private:
    int FMinAmount = 0;
    int FMaxGroup = 0;
    int FMaxRepetition = 0;
};

// A run of characters that must not appear in a word longer than MaxLength, such as a keyboard row.
class TKyCheckSequence {
public:
    // The characters in their fixed order.
    QString CharSet() const { return FCharSet; }
    void setCharSet(const QString& value) { FCharSet = value; }
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int value) { FMaxLength = value; }
    // Runs exempt from the test (compared ignoring case).
    QStringList& IgnoredSequences() { return FIgnoredSequences; }
    const QStringList& IgnoredSequences() const { return FIgnoredSequences; }
    void setIgnoredSequences(const QStringList& value) { FIgnoredSequences = value; }

    // False when a run of MaxLength + 1 characters of AText, not ignored, occurs in CharSet as it
    // is or read backwards.
    bool Check(const QString& AText) const;

private:
    QString FCharSet;
    int FMaxLength = 0;
    QStringList FIgnoredSequences;
};

class TKyCheckSequences {
public:
    int Count() const { return int(FItems.size()); }
    TKyCheckSequence& Items(int index) { return *FItems.at(std::size_t(index)); }
    const TKyCheckSequence& Items(int index) const { return *FItems.at(std::size_t(index)); }
    TKyCheckSequence& Add();
    TKyCheckSequence& Add(const QString& CharSet, int MaxLength);
    TKyCheckSequence& Add(const QString& CharSet, int MaxLength, const QStringList& IgnoredSequences);
    void Clear() { FItems.clear(); }
    // True when every item's check is True.
    bool Check(const QString& AText) const;

private:
    std::vector<std::unique_ptr<TKyCheckSequence>> FItems;
};

// Where a word ending in "." may stand, and how long it may be.
class TKyCheckAbbreviation {
public:
    bool FirstName() const { return FFirstName; }
    void setFirstName(bool value) { FFirstName = value; }
    bool MiddleName() const { return FMiddleName; }
    void setMiddleName(bool value) { FMiddleName = value; }
    bool LastName() const { return FLastName; }
    void setLastName(bool value) { FLastName = value; }
    // The most letters before the dot.
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int value) { FMaxLength = value; }

private:
    bool FFirstName = false;
    bool FMiddleName = true;
    bool FLastName = false;
    int FMaxLength = 3;
};

// The word checker.
class TKyCustomCheckName : public QObject {
public:
    explicit TKyCustomCheckName(QObject* owner = nullptr);

    TKyCheckCharSet& Consonants() { return FConsonants; }
    TKyCheckCharSet& Vowels() { return FVowels; }
    TKyCheckCharSet& Symbols() { return FSymbols; }
    TKyCheckSequences& Sequences() { return FSequences; }
    // The characters allowed in names (upper case, without accents).
    QString CharSet() const { return FCharSet; }
    void setCharSet(const QString& value) { FCharSet = value; }
    int MinLength() const { return FMinLength; }
    void setMinLength(int value) { FMinLength = value; }
    // The word to check; trimmed when set.
    QString Text() const { return FText; }
    void setText(const QString& value) { FText = value.trimmed(); }

    // True when Text is a plausible word of a name.
    bool Check() const;

private:
    TKyCheckCharSet FConsonants{1, 5, 1};
    TKyCheckCharSet FVowels{1, 4, 1};
    TKyCheckCharSet FSymbols{0, 1, 0};
    TKyCheckSequences FSequences;
    QString FCharSet;
    int FMinLength = 2;
    QString FText;
};

// The full-name checker: callers set Text to the typed name, call Check, and on False refuse the
// name with their own message.
class TKyCheckFullName : public QObject {
public:
    explicit TKyCheckFullName(QObject* owner = nullptr);

    // The word checker, a sub-component named "CheckWord".
    TKyCustomCheckName& CheckWord() { return *FCheckWord; }
    TKyCheckAbbreviation& Abbreviation() { return FAbbreviation; }
    // Words left out of the test ("E", "I", "Y"), compared ignoring case.
    QStringList& IgnoredWords() { return FIgnoredWords; }
    void setIgnoredWords(const QStringList& value) { FIgnoredWords = value; }
    // Characters allowed besides the letters of CheckWord's CharSet and the blank.
    QString Symbols() const { return FSymbols; }
    void setSymbols(const QString& value) { FSymbols = value; }
    int MinWordCount() const { return FMinWordCount; }
    void setMinWordCount(int value) { FMinWordCount = value; }
    int MinFirstLength() const { return FMinFirstLength; }
    void setMinFirstLength(int value) { FMinFirstLength = value; }
    int MinLastLength() const { return FMinLastLength; }
    void setMinLastLength(int value) { FMinLastLength = value; }
    // How often a word may occur again after its first occurrence.
    int MaxWordRepetition() const { return FMaxWordRepetition; }
    void setMaxWordRepetition(int value) { FMaxWordRepetition = value; }

    // The name; setting it normalises the blanks (one between words, none at the ends) and glues
    // each "." to the word before it, followed by one blank.
    QString Text() const { return FText; }
    void setText(const QString& value);

    // True when the name is plausible.
    bool Check();

private:
    TKyCustomCheckName* FCheckWord;
    TKyCheckAbbreviation FAbbreviation;
    QStringList FIgnoredWords;
    QString FSymbols;
    int FMinWordCount = 2;
    int FMinFirstLength = 2;
    int FMinLastLength = 2;
    int FMaxWordRepetition = 1;
    QString FText;
};
