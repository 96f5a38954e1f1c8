/*
 * Checks and prints Brazilian document numbers and checks e-mail syntax. The check digits rest on
 * weighted digit sums taken from the right and reduced modulo 11, and the validators compare the
 * result with the digits in the text. Formatting tests only length and digits, never the check
 * digits, so a wrong number is still punctuated. ValidEmail stands apart as a small state machine
 * that reads each character once.
 */
#include "KyValidation.h"

#include "Formats.h"
#include "KyStrUtils.h"

namespace {

// The value of one digit; any other character raises the integer conversion error.
int digitValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    return StrToInt(QString(c));
}

int mod11(int sum)
{
    // For r of 0 or 1 the difference 11 - r would be 11 or 10, which is no single digit, hence 0.
    const int r = sum % 11;
    return r <= 1 ? 0 : 11 - r;
}

bool isAtomChar(char16_t c)
{
    // Lower-case letters are covered by the range from '^' to '~'. The dot is left out because
    // ValidEmail gives it a state change of its own.
    return c == '!' || (c >= '#' && c <= '\'') || c == '*' || c == '+' || c == '-' || (c >= '0' && c <= '9') || c == '='
           || c == '?' || (c >= 'A' && c <= 'Z') || (c >= '^' && c <= '~') || (c >= 128 && c <= 255);
}

bool isDomainChar(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Groups of digits joined by the separators: "999.999.999-99" from the sizes 3, 3, 3, 2.
QString punctuate(const QString& s, std::initializer_list<std::pair<int, char>> groups)
{
    // The sizes must add up to the length of s, as text beyond them would be lost. A separator of
    // 0 ends the last group without a mark: "12345678" with 2, 3, 3 becomes "12.345-678".
    QString out;
    int pos = 0;
    for (const auto& [size, separator] : groups) {
        out += s.mid(pos, size);
        pos += size;
        if (separator)
            out += QLatin1Char(separator);
    }
    return out;
}

bool digitsOfLength(const QString& s, int length)
{
    return s.size() == length && IsDigits(s);
}

} // namespace

int WeightedDigitSum(const QString& Digits, int MinWeight, int MaxWeight, int FirstWeight)
{
    int sum = 0;
    int weight = FirstWeight;
    // With weights 2 to 3 starting at 2, "123" gives 3*2 + 2*3 + 1*2 = 14.
    for (qsizetype i = Digits.size() - 1; i >= 0; --i) {
        sum += digitValue(Digits[i]) * weight;
        if (++weight > MaxWeight)
            weight = MinWeight;
    }
    return sum;
}

int Mod11Digit(const QString& Digits, int MinWeight, int MaxWeight, int FirstWeight)
{
    return mod11(WeightedDigitSum(Digits, MinWeight, MaxWeight, FirstWeight));
}

int WeightedDigitSumDir(const QString& Digits, int WeightA, int WeightB, int FirstWeight)
{
    int sum = 0;
    int weight = FirstWeight;
    for (qsizetype i = Digits.size() - 1; i >= 0; --i) {
        sum += digitValue(Digits[i]) * weight;
        // Equal limits enter neither branch, so the weight then stays at FirstWeight. Falling from
        // 3 to 2, "123" gives 3*3 + 2*2 + 1*3 = 16.
        if (WeightA < WeightB) {
            if (++weight > WeightB)
                weight = WeightA;
        } else if (WeightA > WeightB) {
            if (--weight < WeightB)
                weight = WeightA;
        }
    }
    return sum;
}

int WeightedDigitSumFrom(const QString& Digits, int WeightA, int WeightB)
{
    return WeightedDigitSumDir(Digits, WeightA, WeightB, WeightA);
}

QChar Mod11Base7Digit(const QString& Digits)
{
    // Here the remainder itself is the digit, not 11 - r as in Mod11Digit: "12" gives 2*2 + 1*3 =
    // 7, hence '7'.
    const int r = WeightedDigitSumFrom(Digits, 2, 7) % 11;
    if (r == 1 || r == 10)
        return QLatin1Char('0');
    return QChar(char16_t('0' + r));
}

bool ValidCPF(const QString& S)
{
    if (!digitsOfLength(S, 11))
        return false;
    // Repetitions need their own test because the arithmetic accepts them: for eleven ones the
    // sums are 54 and 65, both with remainder 10, so both check digits come out as 1.
    if (S == QString(11, S[0]))
        return false;
    // The second digit is computed over the first one as well. For 12345678909 the sums are 210
    // (remainder 1, digit 0) and 255 (remainder 2, digit 9).
    return digitValue(S[9]) == Mod11Digit(S.left(9), 2, 11, 2) && digitValue(S[10]) == Mod11Digit(S.left(10), 2, 11, 2);
}

bool ValidCNPJ(const QString& S)
{
    if (!digitsOfLength(S, 14))
        return false;
    return digitValue(S[12]) == Mod11Digit(S.left(12), 2, 9, 2) && digitValue(S[13]) == Mod11Digit(S.left(13), 2, 9, 2);
}

bool ValidCPFCNPJ(const QString& S)
{
    return ValidCPF(S) || ValidCNPJ(S);
}

bool ValidEmail(const QString& S)
{
    // LocalStart and AfterDot accept the same characters, which rules out a leading dot, two dots
    // in a row and a dot before "@". AfterHyphen keeps a label from ending in a hyphen but lets
    // "a--b" through.
    enum State { LocalStart, InAtom, InQuoted, Escaped, AfterQuoted, AfterDot, LabelStart, InLabel, AfterHyphen };
    State state = LocalStart;
    int labels = 0;
    for (const QChar ch : S) {
        const char16_t c = ch.unicode();
        switch (state) {
        case LocalStart:
        case AfterDot:
            if (isAtomChar(c))
                state = InAtom;
            else if (c == '"')
                state = InQuoted;
            else
                return false;
            break;
        case InAtom:
            if (c == '@')
                state = LabelStart;
            else if (c == '.')
                state = AfterDot;
            else if (!isAtomChar(c))
                return false;
            break;
        case InQuoted:
            if (c == '"')
                state = AfterQuoted;
            else if (c == '\\')
                state = Escaped;
            else if (c > 255 || c == '\r')
                return false;
            break;
        case Escaped: state = InQuoted; break;
        case AfterQuoted:
            if (c == '@')
                state = LabelStart;
            else if (c == '.')
                state = AfterDot;
            else
                return false;
            break;
        case LabelStart:
            if (!isDomainChar(c))
                return false;
            ++labels;
            state = InLabel;
            break;
        case InLabel:
            if (c == '.')
                state = LabelStart;
            else if (c == '-')
                state = AfterHyphen;
            else if (!isDomainChar(c))
                return false;
            break;
        case AfterHyphen:
            if (isDomainChar(c))
                state = InLabel;
            else if (c != '-')
                return false;
            break;
        }
    }
    // Ending in any other state means an unfinished address, such as "a@b." or an empty text.
    // "a@b" ends in InLabel but has one label, so it fails too.
    return state == InLabel && labels >= 2;
}

QString FormatCPF(const QString& S)
{
    return digitsOfLength(S, 11) ? punctuate(S, {{3, '.'}, {3, '.'}, {3, '-'}, {2, 0}}) : S;
}

QString FormatCNPJ(const QString& S)
{
    return digitsOfLength(S, 14) ? punctuate(S, {{2, '.'}, {3, '.'}, {3, '/'}, {4, '-'}, {2, 0}}) : S;
}

QString FormatCPFCNPJ(const QString& S)
{
    // Only the length chooses the form; the called function still checks for digits, so eleven
    // letters come back unchanged.
    if (S.size() == 11)
        return FormatCPF(S);
    if (S.size() == 14)
        return FormatCNPJ(S);
    return S;
}

QString FormatCEP(const QString& S)
{
    return digitsOfLength(S, 8) ? punctuate(S, {{2, '.'}, {3, '-'}, {3, 0}}) : S;
}
