#pragma once

// Text, number and SQL-literal utilities used by every subsystem: character tests and filters,
// case-insensitive comparison, fixed-width padding (the cut and fill rules are part of the text
// prints and fixed-width export files), replacement, tokens, joining, SQL literals, the amount in
// Portuguese words, the password scrambler and the key filter of numeric edits.
//
// Texts are QString; a "character" is one UTF-16 code unit and positions are 1-based. "Ignoring
// case" means both sides upper-cased before comparing. Nothing here keeps state, and nothing
// raises for ordinary input.

#include "Currency.h"
#include "DateTime.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>

// A set of 8-bit characters (Latin-1 codes 0..255).
using CharSet = std::bitset<256>;
// The set of the characters of `chars`; characters above 255 are ignored.
CharSet CharSetOf(const QString& chars);

// ---- Character-class tests ----

// S is not empty and its first character has different upper- and lower-case forms.
bool IsLetter(const QString& S);
// S is not empty and every character is 0 to 9.
bool IsDigits(const QString& S);
// S trimmed is not empty and every character of S (untrimmed) is 0 to 9.
bool IsDigitsOnly(const QString& S);
// S converts to a 32-bit integer / a number / a date / a date and time under the process formats.
// These never raise.
bool IsInteger(const QString& S);
bool IsFloat(const QString& S);
bool IsDate(const QString& S);
bool IsDateTime(const QString& S);

// ---- Character filters and single characters ----

// S without every character other than 0 to 9.
QString OnlyDigits(const QString& S);
// The characters of S that are in Chars, in order (characters above 255 are dropped).
QString KeepChars(const QString& S, const CharSet& Chars);
// S with the accented Latin-1 letters (and capital Y with diaeresis) replaced by plain letters.
QString RemoveAccents(const QString& S);
// The characters of the set in ascending code order.
QString CharSetToStr(const CharSet& Chars);
// The character at Index (1-based), or the character with code 0 outside 1..Length.
QChar CharAt(const QString& S, int Index);
// How often Ch occurs in S.
int CountChar(QChar Ch, const QString& S);
// S with its characters in reverse order (a surrogate pair is kept as one character).
QString ReverseText(const QString& S);

// ---- Comparison and search ----

// S1 equals S2 ignoring case.
bool TextEquals(const QString& S1, const QString& S2);
// Sub occurs in S ignoring case (an empty Sub never occurs).
bool TextContains(const QString& Sub, const QString& S);
// Position of the first Sub in S ignoring case; 0 when absent or Sub is empty.
int TextPos(const QString& Sub, const QString& S);
// As TextPos, searching from the position Offset; 0 when Offset is outside 1..Length.
int TextPosEx(const QString& Sub, const QString& S, int Offset);
// S equals one element ignoring case.
bool TextInArray(const QString& S, const QStringList& Items);
// S equals one element exactly.
bool StrInArray(const QString& S, const QStringList& Items);
// Sub occurs in S exactly (case-sensitive; an empty Sub never occurs).
bool StrContains(const QString& Sub, const QString& S);
// S equals (case-sensitive) an item of List, split as a comma-delimited text: blanks outside
// double quotes also split, double quotes group ("" inside them is one quote).
bool StrInList(const QString& S, const QString& List);

// ---- Fixed width and repetition ----

// Exactly N characters: the first N characters of S when longer, else S followed by Ch.
QString PadRight(const QString& S, int N, QChar Ch = QLatin1Char(' '));
// Exactly N characters: the first N characters of S when longer, else Ch repeated, then S.
QString PadLeft(const QString& S, int N, QChar Ch = QLatin1Char(' '));
// Exactly N characters: the first N characters of S when longer, else S centred, the odd fill
// character going to the right.
QString PadCenter(const QString& S, int N, QChar Ch = QLatin1Char(' '));
// PadLeft with "0"; Width is taken in 0..255 (clamped).
QString StrZero(const QString& S, int Width);
// The decimal text of Value, PadLeft with "0" ("-5" to 4 gives "00-5"); Width in 0..255 (clamped).
QString IntToStrZero(std::int32_t Value, int Width);
QString Int64ToStrZero(std::int64_t Value, int Width);
// N blanks.
QString Spaces(int N);
// N copies of Ch.
QString ReplicateChar(QChar Ch, int N);
// N copies of S back to back; empty when N < 1.
QString ReplicateStr(const QString& S, int N);

// ---- Replacement ----

// Every Old replaced by New, case-sensitive, left to right, inserted text not rescanned.
// An empty Old changes nothing.
QString ReplaceAll(const QString& S, const QString& Old, const QString& New);
// The same ignoring case.
QString ReplaceAllText(const QString& S, const QString& Old, const QString& New);
// ReplaceAll; with Repeat (and a non-empty result) repeated until the text no longer changes.
// A New that contains Old would never end: it is then replaced in one pass only.
QString ReplaceAllRepeat(const QString& S, const QString& Old, const QString& New, bool Repeat);
// Every run of Ch collapsed into one Ch.
QString RemoveDoubleChar(const QString& S, QChar Ch);
// Every CR LF, then every other CR, then every other LF of S replaced by New (a CR or LF inside
// New is not replaced again).
QString ReplaceLineBreaks(const QString& S, const QString& New);
// ReplaceLineBreaks with one blank.
QString LineBreaksToSpaces(const QString& S);
// Count characters deleted at Index (1-based) and Insert put there; S unchanged when Index is
// outside 1..Length.
QString ReplaceAt(const QString& S, int Index, int Count, const QString& Insert);

// ---- Tokens and parts ----

// False (Token untouched) when S is empty; else Token = S up to the first delimiter character (or
// all of S), S loses the token and that delimiter, and True.
bool ExtractToken(QString& S, QString& Token, const CharSet& Delimiters);
// ExtractToken with one delimiter.
bool ExtractTokenChar(QString& S, QString& Token, QChar Delimiter);
// The token of ExtractTokenChar, or empty when S was empty.
QString GetToken(QString& S, QChar Delimiter);
// The part before the first Ch; all of S when absent.
QString TextBefore(const QString& S, QChar Ch);
// The part after the first Ch; empty when absent.
QString TextAfter(const QString& S, QChar Ch);
// The first N characters (all of S when shorter, empty when N < 1).
QString LeftText(const QString& S, int N);
// The last N characters (all of S when shorter, empty when N < 1).
QString RightText(const QString& S, int N);

// ---- Joining ----

// S1 when S2 is empty; S2 when S1 is empty; else S1, Sep, S2.
QString ConcatSep(const QString& S1, const QString& Sep, const QString& S2);
// The non-empty elements joined by Sep.
QString JoinNonEmpty(const QStringList& Items, const QString& Sep);
// All lines joined by Sep.
QString ListToStr(const QStringList& Lines, const QString& Sep);

// ---- SQL literals ----

// "yyyy-mm-dd", "hh:nn:ss" and "yyyy-mm-dd hh:nn:ss" (milliseconds dropped), in single quotes
// when Quoted.
QString DateToSQL(TDateTime Value, bool Quoted = true);
QString TimeToSQL(TDateTime Value, bool Quoted = true);
QString DateTimeToSQL(TDateTime Value, bool Quoted = true);
// S as a MySQL string literal in single quotes ('' for a quote, \\ for a backslash, \0 for NUL).
QString QuotedSQL(const QString& S);

// ---- Amount in words ----

// The amount in upper-case Portuguese words ("UM MIL E DUZENTOS E CINQUENTA REAIS"), rounded to
// cents first. Value must be in 0 .. 2,147,483,647.99; outside it (or not a number) the result is
// empty.
QString Extenso(Currency Value, const QString& Singular = QStringLiteral("Real"),
                const QString& Plural = QStringLiteral("Reais"));
QString Extenso(double Value, const QString& Singular = QStringLiteral("Real"),
                const QString& Plural = QStringLiteral("Reais"));

// ---- Password scrambler ----

// Scrambles an 8-bit text with Key into characters of the Base64 alphabet (four thirds of the
// length, rounded up, no padding); DecryptStr with the same Key gives the text back. Input to
// DecryptStr is not validated: characters outside the alphabet read as 0 and a lone last
// character is ignored.
QByteArray EncryptStr(const QByteArray& S, int Key);
QByteArray DecryptStr(const QByteArray& S, int Key);
// The same through Latin-1 (characters above 255 become "?").
QString EncryptStr(const QString& S, int Key);
QString DecryptStr(const QString& S, int Key);

// ---- Key filter of numeric edits ----

// What the key filter reads of the edit that receives the key: its text and the caret position
// (the number of characters before the caret, as QLineEdit::cursorPosition).
struct KeyFilterTarget {
    QString text;
    int cursorPosition = 0;
};

// Filters the key typed into a numeric edit. Kind 0 allows a sign and a decimal comma, 1 refuses
// the minus sign, 2 also refuses the comma; Decimals -1 means no limit of decimals (the limit is
// checked for Kind 0 only, against Sender; a null Sender counts as an empty edit). Key becomes
// code 0 when swallowed silently and code 7 (bell) when refused with the warning sound; "." and
// "/" become ",".
void NumericKeyFilter(const KeyFilterTarget* Sender, QChar& Key, int Decimals, int Kind);
