#include "KyCheckName.h"

#include <gtest/gtest.h>

namespace {

bool plausible(const QString& name)
{
    TKyCheckFullName check;
    check.setText(name);
    return check.Check();
}

TEST(CheckFullName, Names)
{
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"Maria da Silva", true},
        {"Maria", false},       // one word
        {"João  Carlos", true}, // two blanks, an accent
        {"  joão carlos  ", true},
        {"José Carlos D'Ávila", true},
        {"José D' Ávila", false},           // a blank after the apostrophe
        {"José 'Ávila Souza", false},       // nothing before the apostrophe
        {"Ana Paula Santos-Silva", false},  // hyphen
        {"Ana Paula 2", false},             // digit
        {"Pedro A. Souza", true},           // middle abbreviation
        {"Pedro A.Souza", true},            // glued dot
        {"Pedro Abc. Souza", true},         // three letters before the dot
        {"P. Souza", false},                // abbreviation first
        {"Pedro Souza A.", false},          // abbreviation last
        {"Pedro Abcd. Souza", false},       // four letters before the dot
        {"Asdf Silva", false},              // keyboard run
        {"Roberty Silva", true},            // ERTY is an ignored run of the top row
        {"Lkjh Silva", false},              // middle row read backwards
        {"Abcde Silva", false},             // alphabet run
        {"Aeiou Silva", false},             // vowel run
        {"Mario Silva e Souza", true},      // E is ignored
        {"Mario Silva Silva Silva", false}, // a word three times
        {"Mario Silva Silva", true},
        {"Mario silva SILVA silva", false}, // repetition ignores case
        {"Brrrrrno Silva", false},          // seven consonants in a row
        {"Ferreira Silva", true},           // doubled letters pass
        {"Pstrwx Silva", false},            // no vowel, six consonants in a row
        {"Jo Li", true},
        {"J Silva", false}, // one-letter word
        {"Silva J", false},
        {"", false},
        {"   ", false},
        {"E I Y", false}, // only ignored words
    };
    for (const auto& c : cases)
        EXPECT_EQ(plausible(QString::fromUtf8(c.name)), c.accepted) << c.name;
}

// A dot after blanks is glued to the word before it, which makes that word an abbreviation in its
// place; an ignored word at the end leaves the word before it last.
TEST(CheckFullName, GluedDotsAndIgnoredWordsMoveThePlaces)
{
    TKyCheckFullName check;
    check.setText(QStringLiteral("Pedro . Souza"));
    EXPECT_EQ(check.Text(), QStringLiteral("Pedro. Souza"));
    EXPECT_FALSE(check.Check()); // "PEDRO." is a first-word abbreviation of five letters

    check.setText(QStringLiteral("Ana Maria e"));
    EXPECT_TRUE(check.Check());
    check.setText(QStringLiteral("Ana M. e"));
    EXPECT_FALSE(check.Check()); // with "E" removed, "M." is the last word
}

TEST(CheckFullName, Normalisation)
{
    TKyCheckFullName check;
    const struct {
        const char* typed;
        const char* normal;
    } cases[] = {
        {"  João   Carlos  ", "João Carlos"},
        {"Pedro A.Souza", "Pedro A. Souza"},
        {"Pedro A .  Souza", "Pedro A. Souza"},
        {"Pedro Souza.", "Pedro Souza."},
        {".Pedro", ". Pedro"},
    };
    for (const auto& c : cases) {
        check.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(check.Text(), QString::fromUtf8(c.normal)) << c.typed;
    }
    // A dot with nothing before it.
    check.setText(QStringLiteral(".Pedro Souza"));
    EXPECT_FALSE(check.Check());
}

TEST(CheckFullName, SettingsChangeTheOutcome)
{
    TKyCheckFullName check;
    EXPECT_EQ(check.CheckWord().objectName(), QStringLiteral("CheckWord"));
    check.Abbreviation().setFirstName(true);
    check.setText(QStringLiteral("P. Souza"));
    EXPECT_TRUE(check.Check());
    check.setMaxWordRepetition(2);
    check.setText(QStringLiteral("Mario Silva Silva Silva"));
    EXPECT_TRUE(check.Check());
    check.setMinWordCount(3);
    check.setText(QStringLiteral("Maria Silva"));
    EXPECT_FALSE(check.Check());
    check.setMinWordCount(1);
    check.setText(QStringLiteral("Maria"));
    EXPECT_TRUE(check.Check());
}

TEST(CheckWord, Rules)
{
    TKyCustomCheckName word;
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"Silva", true},    {"  Silva ", true}, // trimmed
        {"S", false},                           // shorter than 2
        {"O'Neil", true},   {"O'", false},
        {"O''Neil", false},                   // two symbols side by side (and no letter between the apostrophes)
        {"Qwe", true},                        // runs longer than 3 only
        {"Tyui", false},                      // top row
        {"Zxcv", false},                      // bottom row
        {"Mnbv", false},                      // bottom row backwards
        {"Hjkl", false},    {"Rstv", false},  // consonants of the alphabet
        {"Abc.", true},                       // an abbreviation ends the tests
        {"Bcd.", true},     {"Aaaaa", false}, // five vowels in a row
        {"Aaaab", true},    {"Yyyyy", false}, // Y is a vowel here
        {"Xp", false},                        // no vowel
        {"Aa", false},                        // no consonant
    };
    for (const auto& c : cases) {
        word.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(word.Check(), c.accepted) << c.text;
    }
}

TEST(CheckWord, CharSetsAndSequences)
{
    TKyCheckCharSet set(2, 3, 9);
    EXPECT_EQ(set.MaxRepetition(), 9);
    EXPECT_FALSE(set.Check(QStringLiteral("AXB"), QStringLiteral("X"))); // one X, two needed
    EXPECT_TRUE(set.Check(QStringLiteral("XAXB"), QStringLiteral("X")));
    EXPECT_FALSE(set.Check(QStringLiteral("XXXX"), QStringLiteral("X"))); // four in a row
    EXPECT_TRUE(set.Check(QStringLiteral("XXX"), QStringLiteral("X")));
    EXPECT_TRUE(set.Check(QStringLiteral("ABC"), QString())); // no set, no amount
    TKyCheckCharSet zero(0, 1, 0);
    EXPECT_TRUE(zero.Check(QStringLiteral("AB"), QStringLiteral("B")));
    EXPECT_FALSE(zero.Check(QStringLiteral("ABC"), QStringLiteral("BC")));

    TKyCheckSequences sequences;
    sequences.Add(QStringLiteral("QWERTY"), 2, {QStringLiteral("wer")});
    EXPECT_TRUE(sequences.Check(QStringLiteral("QW")));
    EXPECT_FALSE(sequences.Check(QStringLiteral("AQWE")));
    EXPECT_FALSE(sequences.Check(QStringLiteral("YTR")));  // backwards
    EXPECT_TRUE(sequences.Check(QStringLiteral("WER")));   // ignored, in any case
    EXPECT_FALSE(sequences.Check(QStringLiteral("WERT"))); // ERT is not ignored
    sequences.Add();
    EXPECT_EQ(sequences.Count(), 2);
    EXPECT_TRUE(sequences.Check(QStringLiteral("QW"))); // an empty item refuses nothing
}

} // namespace
