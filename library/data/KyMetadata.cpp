/*
 * Builds the SQL statements of a dataset from a description of its tables, fields and conditions,
 * and checks conditions typed by a user. The description comes in through Describe, AddFields or
 * AddField; the statement builders then walk the fields in order, their flags and the Modified
 * mark deciding which columns take part. Conditions are joined by ComposeConditions, which
 * requires each to keep to itself. CheckUserFilter is a separate and stricter step: it splits the
 * text into tokens and accepts only columns of this description, operator words and listed
 * functions. The statement builders do not run it on the filters they receive.
 */
#include "KyMetadata.h"

#include "Exception.h"
#include "Formats.h"

#include <QSet>

#include <vector>

namespace {

const QString SMetaPropertyNotSet = QStringLiteral("Propriedade não configurada: %s.%s");
const QString SFieldNotFound = QStringLiteral("Campo não encontrado: %s");
const QString SBadCondition = QStringLiteral("Condição inválida no filtro: %s");

// True when the condition keeps to itself: balanced parentheses outside literals, no comment, no
// statement separator, no literal left open.
bool selfContained(const QString& c)
{
    int depth = 0;
    const qsizetype n = c.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = c[i];
        // Quoted text is skipped as a whole, so parentheses, semicolons and comment marks inside
        // it do not count.
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    return false;
                // A backslash takes the next character with it, so the middle quote of 'a\'b' does
                // not end the literal. Between backticks it is an ordinary character.
                if (c[j] == QLatin1Char('\\') && ch != QLatin1Char('`')) {
                    ++j;
                    continue;
                }
                if (c[j] == ch) {
                    // A doubled quote belongs to the text: 'd''oeste' is one literal, not two.
                    if (j + 1 < n && c[j + 1] == ch) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            // Here j stands on the closing quote, and the loop's own step moves past it.
            i = j;
            continue;
        }
        if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            // Tested at every closing parenthesis, not just at the end: "a) OR (b" comes out
            // balanced, but its first parenthesis would close the one ComposeConditions puts
            // around the condition.
            if (--depth < 0)
                return false;
        } else if (ch == QLatin1Char(';') || ch == QLatin1Char('#')) {
            return false;
        } else if (i + 1 < n) {
            // Two minus signs are refused whatever follows them, so "5--3" does not pass either;
            // "5 - -3" does.
            const QChar next = c[i + 1];
            if ((ch == QLatin1Char('-') && next == QLatin1Char('-'))
                || (ch == QLatin1Char('/') && next == QLatin1Char('*'))
                || (ch == QLatin1Char('*') && next == QLatin1Char('/')))
                return false;
        }
    }
    return depth == 0;
}

// ---- A condition typed by the user, read token by token ----

enum class CondTokenKind { Name, Literal, Number, Symbol };

// One piece of a condition. Literals and numbers carry no text, since the callers need to know
// only that one stands there.
struct CondToken {
    CondTokenKind kind;
    // Name: its parts, unquoted ("Pessoa.Nome" and "`Pessoa`.`Nome`" both give Pessoa, Nome).
    QStringList parts;
    // Symbol: the operator.
    QString text;
    // Name: one part written without backticks, so it may be a keyword or a function.
    bool bare = false;
};

bool condNameChar(QChar c)
{
    // Every character beyond ASCII counts, which also covers both halves of a surrogate pair.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 0x7f;
}

// Splits a condition into tokens. Strict (the user's text): false on anything a condition has no
// use for and that could change how the server reads the rest — comments, variables, parameters,
// backslashes, stray dots, unfinished literals. Lenient (the program's own FROM and joins): such
// characters come out as symbols and comments are skipped.
bool tokenizeCondition(const QString& s, bool strict, std::vector<CondToken>& out)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Gives a null character past the end, so the look-ahead below needs no bounds checks of its
    // own.
    auto at = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
    // Reads one part of a name at i and leaves i behind it. It fails on a backtick left open and
    // where no name character stands.
    auto namePart = [&](QString& part, bool& quoted) {
        part.clear();
        quoted = at(i) == QLatin1Char('`');
        if (quoted) {
            for (qsizetype j = i + 1; j < n; ++j) {
                if (s[j] != QLatin1Char('`')) {
                    part += s[j];
                } else if (at(j + 1) == QLatin1Char('`')) {
                    // Adds one backtick and steps over the second, so `a``b` gives the name a`b.
                    part += s[j++];
                } else {
                    i = j + 1;
                    return true;
                }
            }
            return false;
        }
        const qsizetype start = i;
        while (i < n && condNameChar(s[i]))
            ++i;
        part = s.mid(start, i - start);
        return i > start;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const QChar next = at(i + 1);
        const bool lineComment = c == QLatin1Char('#') || (c == QLatin1Char('-') && next == QLatin1Char('-'));
        if (lineComment || (c == QLatin1Char('/') && next == QLatin1Char('*'))
            || (c == QLatin1Char('*') && next == QLatin1Char('/'))) {
            if (strict)
                return false;
            const qsizetype end =
                lineComment ? s.indexOf(QLatin1Char('\n'), i) : s.indexOf(QStringLiteral("*/"), i + 2);
            // A comment without an end takes the rest of the text with it.
            i = end < 0 ? n : end + (lineComment ? 1 : 2);
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    return false;
                // The server reads a backslash as an escape or not by its mode: never guess.
                if (s[j] == QLatin1Char('\\')) {
                    if (strict)
                        return false;
                    ++j;
                } else if (s[j] == c) {
                    // A quote followed by the same quote is part of the literal; any other ends
                    // it, with j on the closing quote.
                    if (at(j + 1) != c)
                        break;
                    ++j;
                }
            }
            out.push_back({CondTokenKind::Literal, {}, QString(), false});
            i = j + 1;
            continue;
        }
        // A number is measured with j while i stays at its start, so the text can still be read as
        // a name when letters turn out to follow.
        if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            qsizetype j = i;
            bool plain = true; // digits only: a name may start with them
            if (c == QLatin1Char('0')
                && (next == QLatin1Char('x') || next == QLatin1Char('X') || next == QLatin1Char('b')
                    || next == QLatin1Char('B'))) {
                // Takes all ASCII letters and digits after 0x or 0b without checking that they
                // suit the base.
                j = i + 2;
                while (j < n && s[j].isLetterOrNumber() && s[j].unicode() < 0x80)
                    ++j;
            } else {
                while (at(j).isDigit())
                    ++j;
                if (at(j) == QLatin1Char('.')) {
                    plain = false;
                    ++j;
                    while (at(j).isDigit())
                        ++j;
                }
                const QChar e = at(j);
                // The letter belongs to the number only when digits follow, with or without a
                // sign: "1e5" and "1e+5" are numbers, while "1e" falls through and is read as a
                // name.
                if ((e == QLatin1Char('e') || e == QLatin1Char('E'))
                    && (at(j + 1).isDigit()
                        || ((at(j + 1) == QLatin1Char('+') || at(j + 1) == QLatin1Char('-')) && at(j + 2).isDigit()))) {
                    plain = false;
                    j += 2;
                    while (at(j).isDigit())
                        ++j;
                }
            }
            // "12" ends here as a number. In "2via" the digits stop before the v, so plain is
            // still true and the whole word is read as a name below.
            if (!condNameChar(at(j))) {
                out.push_back({CondTokenKind::Number, {}, QString(), false});
                i = j;
                continue;
            }
            if (!plain) {
                if (strict)
                    return false;
                // Lenient reading drops the number without a token and goes on with the letters
                // behind it.
                i = j;
                continue;
            }
            // Digits followed by letters: a name, as the server reads it.
        }
        if (c == QLatin1Char('`') || condNameChar(c)) {
            CondToken t{CondTokenKind::Name, {}, QString(), false};
            bool anyQuoted = false;
            for (;;) {
                QString part;
                bool quoted = false;
                if (!namePart(part, quoted))
                    return false;
                t.parts << part;
                anyQuoted = anyQuoted || quoted;
                // A dot continues the name only when another part follows directly. In "Pessoa .
                // Nome" it is left over, and strict reading then refuses it as a symbol.
                if (at(i) != QLatin1Char('.') || !(at(i + 1) == QLatin1Char('`') || condNameChar(at(i + 1))))
                    break;
                ++i;
            }
            // Backticks or a dot rule out a keyword: `OR` is looked up as a column, while OR is
            // the operator.
            t.bare = !anyQuoted && t.parts.size() == 1;
            // A literal's prefix (X'41', N'texto', _utf8mb4'texto') belongs to the literal.
            if (t.bare) {
                const QString w = t.parts[0].toUpper();
                qsizetype k = i;
                // Only a character set name may have blanks before its literal. In "N 'a'" the N
                // stays a name of its own.
                if (w.startsWith(QLatin1Char('_')))
                    while (at(k).isSpace())
                        ++k;
                if ((w == QLatin1String("X") || w == QLatin1String("B") || w == QLatin1String("N")
                     || w.startsWith(QLatin1Char('_')))
                    && (at(k) == QLatin1Char('\'') || at(k) == QLatin1Char('"'))) {
                    // No token is put out for the prefix; the next round starts at the quote and
                    // reads the literal.
                    i = k;
                    continue;
                }
            }
            out.push_back(std::move(t));
            continue;
        }
        static const QString twoChar[] = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                          QStringLiteral("!="), QStringLiteral("<<"), QStringLiteral(">>"),
                                          QStringLiteral("&&"), QStringLiteral("||")};
        QString op;
        // The longest operator is tried first, otherwise "<=>" would come out as "<=" and ">".
        if (s.mid(i, 3) == QLatin1String("<=>")) {
            op = QStringLiteral("<=>");
        } else {
            for (const QString& two : twoChar)
                if (s.mid(i, 2) == two)
                    op = two;
        }
        if (op.isEmpty()) {
            // In strict reading a character outside this list ends the check, among them the dot,
            // the backslash, the colon and the at sign.
            if (!QStringLiteral("=<>+-*/%(),!~&|^").contains(c) && strict)
                return false;
            // The operator is never empty from here on, so i moves forward in every round.
            op = c;
        }
        out.push_back({CondTokenKind::Symbol, {}, op, false});
        i += op.size();
    }
    return true;
}

// The words must be given in capitals, because the lookups compare them with names turned to upper
// case.
QSet<QString> condWords(std::initializer_list<const char*> words)
{
    QSet<QString> set;
    for (const char* w : words)
        set.insert(QString::fromLatin1(w));
    return set;
}

// Words accepted without a column lookup, whether or not a parenthesis follows: "IN (1, 2)" passes
// here and the function list is not asked.
const QSet<QString>& condOperatorWords()
{
    static const QSet<QString> words = condWords(
        {"AND", "OR", "NOT", "XOR", "IS", "NULL", "TRUE", "FALSE", "UNKNOWN", "LIKE", "ESCAPE", "IN", "BETWEEN", "CASE",
         "WHEN", "THEN", "ELSE", "END", "DIV", "MOD", "REGEXP", "RLIKE", "SOUNDS", "BINARY", "INTERVAL",
         // The current moment, written without parentheses.
         "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "LOCALTIME", "LOCALTIMESTAMP", "UTC_DATE", "UTC_TIME",
         "UTC_TIMESTAMP"});
    return words;
}

// Scalar functions that read only their arguments and the clock: no files, locks, waits, other
// rows or server state.
const QSet<QString>& condHarmlessFunctions()
{
    // CheckUserFilter refuses a call to a name that is in neither this list nor the operator
    // words, apart from the types inside a cast. A function added here becomes open to every typed
    // filter.
    static const QSet<QString> names = condWords(
        {// text
         "ASCII", "BIT_LENGTH", "CHAR", "CHAR_LENGTH", "CHARACTER_LENGTH", "CONCAT", "CONCAT_WS", "ELT", "FIELD",
         "FIND_IN_SET", "FORMAT", "HEX", "INSERT", "INSTR", "LCASE", "LEFT", "LENGTH", "LOCATE", "LOWER", "LPAD",
         "LTRIM", "MID", "OCTET_LENGTH", "ORD", "POSITION", "REPEAT", "REPLACE", "REVERSE", "RIGHT", "RPAD", "RTRIM",
         "SOUNDEX", "SPACE", "STRCMP", "SUBSTR", "SUBSTRING", "SUBSTRING_INDEX", "TRIM", "UCASE", "UNHEX", "UPPER",
         "REGEXP_INSTR", "REGEXP_REPLACE", "REGEXP_SUBSTR", "MD5", "SHA1", "SHA2", "CRC32",
         // numbers
         "ABS", "CEIL", "CEILING", "CONV", "EXP", "FLOOR", "GREATEST", "LEAST", "LN", "LOG", "LOG10", "LOG2", "MOD",
         "PI", "POW", "POWER", "ROUND", "SIGN", "SQRT", "TRUNCATE",
         // dates and times
         "ADDDATE", "ADDTIME", "CURDATE", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURTIME", "DATE",
         "DATEDIFF", "DATE_ADD", "DATE_FORMAT", "DATE_SUB", "DAY", "DAYNAME", "DAYOFMONTH", "DAYOFWEEK", "DAYOFYEAR",
         "EXTRACT", "FROM_DAYS", "FROM_UNIXTIME", "HOUR", "LAST_DAY", "LOCALTIME", "LOCALTIMESTAMP", "MAKEDATE",
         "MAKETIME", "MICROSECOND", "MINUTE", "MONTH", "MONTHNAME", "NOW", "PERIOD_ADD", "PERIOD_DIFF", "QUARTER",
         "SECOND", "SEC_TO_TIME", "STR_TO_DATE", "SUBDATE", "SUBTIME", "SYSDATE", "TIME", "TIMEDIFF", "TIMESTAMP",
         "TIMESTAMPADD", "TIMESTAMPDIFF", "TIME_FORMAT", "TIME_TO_SEC", "TO_DAYS", "TO_SECONDS", "UNIX_TIMESTAMP",
         "UTC_DATE", "UTC_TIME", "UTC_TIMESTAMP", "WEEK", "WEEKDAY", "WEEKOFYEAR", "YEAR", "YEARWEEK",
         // choices and conversions
         "IF", "IFNULL", "NULLIF", "COALESCE", "ISNULL", "CAST", "CONVERT"});
    return names;
}

// These words count as units only in the places CheckUserFilter names. Anywhere else DAY without a
// parenthesis is looked up as a column.
const QSet<QString>& condDateUnits()
{
    static const QSet<QString> units =
        condWords({// single
                   "MICROSECOND", "SECOND", "MINUTE", "HOUR", "DAY", "WEEK", "MONTH", "QUARTER", "YEAR",
                   // compound
                   "SECOND_MICROSECOND", "MINUTE_MICROSECOND", "MINUTE_SECOND", "HOUR_MICROSECOND", "HOUR_SECOND",
                   "HOUR_MINUTE", "DAY_MICROSECOND", "DAY_SECOND", "DAY_MINUTE", "DAY_HOUR", "YEAR_MONTH"});
    return units;
}

// The types CAST(... AS type) and CONVERT(..., type) convert to.
const QSet<QString>& condCastTypes()
{
    static const QSet<QString> types = condWords({"CHAR", "NCHAR", "DATE", "DATETIME", "TIME", "DECIMAL", "SIGNED",
                                                  "UNSIGNED", "INTEGER", "INT", "DOUBLE", "FLOAT", "BINARY"});
    return types;
}

// A table of the dataset's FROM or joins: the names a condition may qualify its columns with
// (its alias, or its name with and without the schema) and the columns the fields read from it.
struct CondTable {
    QStringList names;
    QSet<QString> columns;
};

// The form in which names are stored and compared: `Pessoa`.Nome becomes "pessoa.nome", so quoting
// and case make no difference.
QString condKey(const QStringList& parts)
{
    return parts.join(QLatin1Char('.')).toLower();
}

// The tables named in a FROM list or in join lines, with their aliases.
void collectCondTables(const QString& text, bool startsWithTable, std::vector<CondTable>& tables)
{
    std::vector<CondToken> tokens;
    // A text that cannot be split adds no tables. Qualified columns are then accepted only in the
    // spelling of the fields' origins.
    if (!tokenizeCondition(text, false, tokens))
        return;
    static const QSet<QString> notAlias =
        condWords({"ON", "USING", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "NATURAL", "JOIN", "STRAIGHT_JOIN",
                   "FULL", "FORCE", "USE", "IGNORE", "WHERE"});
    // The keyword at k in capitals, or an empty text for anything else, the end of the list
    // included. A name in backticks gives the empty text and so may serve as an alias even when it
    // spells a keyword.
    auto word = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == CondTokenKind::Name && tokens[k].bare
                   ? tokens[k].parts[0].toUpper()
                   : QString();
    };
    // True while the next name is a table. A FROM list begins with one; a join line names its
    // first after JOIN.
    bool expectTable = startsWithTable;
    int depth = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const CondToken& t = tokens[k];
        if (t.kind == CondTokenKind::Symbol) {
            if (t.text == QLatin1String("("))
                ++depth;
            else if (t.text == QLatin1String(")"))
                --depth;
            else if (t.text == QLatin1String(",") && depth == 0 && startsWithTable)
                expectTable = true;
            // Any other symbol cancels the expectation, so the opening parenthesis of a subquery
            // after JOIN is not followed by a table name.
            if (t.text != QLatin1String(","))
                expectTable = false;
            continue;
        }
        const QString w = word(k);
        if (w == QLatin1String("JOIN") || w == QLatin1String("STRAIGHT_JOIN")) {
            expectTable = true;
            continue;
        }
        if (!expectTable || t.kind != CondTokenKind::Name)
            continue;
        expectTable = false;
        CondTable table;
        std::size_t a = k + 1;
        if (word(a) == QLatin1String("AS"))
            ++a;
        // The alias takes the place of the name: "Pessoa P" can be qualified as p only. In "Pessoa
        // LEFT JOIN Cidade" the word LEFT is on the list above and the table keeps its own name.
        if (a < tokens.size() && tokens[a].kind == CondTokenKind::Name && tokens[a].parts.size() == 1
            && !notAlias.contains(word(a))) {
            table.names << tokens[a].parts[0].toLower();
            // Steps over the alias so that the loop does not read it again.
            k = a;
        } else {
            // "ky.Pessoa" is known as "ky.pessoa" and as "pessoa".
            table.names << condKey(t.parts);
            if (t.parts.size() > 1)
                table.names << t.parts.last().toLower();
        }
        tables.push_back(std::move(table));
    }
}

} // namespace

// Copies the description and the event handlers, member by member. TKyMetaFields copies its fields
// through this method, so a new member has to be added here or it is lost in every copy of a list.
void TKyMetaField::Assign(const TKyMetaField& s)
{
    FieldName = s.FieldName;
    Origin = s.Origin;
    DataType = s.DataType;
    Size = s.Size;
    DefaultValue = s.DefaultValue;
    Alignment = s.Alignment;
    DisplayLabel = s.DisplayLabel;
    DisplayFormat = s.DisplayFormat;
    DisplayWidth = s.DisplayWidth;
    EditMask = s.EditMask;
    ValidChars = s.ValidChars;
    MinValue = s.MinValue;
    MaxValue = s.MaxValue;
    Flags = s.Flags;
    Modified = s.Modified;
    OnChange = s.OnChange;
    OnGetText = s.OnGetText;
    OnSetText = s.OnSetText;
}

QString TKyMetaField::GetOrigin() const
{
    // A field without an origin is read from the column of its own name.
    return Origin.isEmpty() ? FieldName : Origin;
}

QString TKyMetaField::GetOriginField() const
{
    const QString o = GetOrigin();
    // Cuts the table or alias off at the first dot: "p.Nome" gives "Nome", the form used where a
    // statement writes to a single table.
    const qsizetype dot = o.indexOf(QLatin1Char('.'));
    return dot < 0 ? o : o.mid(dot + 1);
}

QString TKyMetaField::GetDisplayName() const
{
    if (!DisplayLabel.isEmpty())
        return DisplayLabel;
    if (!FieldName.isEmpty())
        return FieldName;
    return QStringLiteral("TKyMetaField");
}

TKyMetaFields& TKyMetaFields::operator=(const TKyMetaFields& other)
{
    // Without this test, assigning a list to itself would clear the fields it is about to copy.
    if (this == &other)
        return *this;
    // The former fields are destroyed, so pointers and references to them end here. The copies are
    // new objects created by this list.
    m_items.clear();
    for (const auto& f : other.m_items)
        Add().Assign(*f);
    return *this;
}

TKyMetaField& TKyMetaFields::Add()
{
    // Each field has its own allocation, so the reference returned stays good while further fields
    // are added, until the list is cleared or assigned to.
    m_items.push_back(std::make_unique<TKyMetaField>(this));
    return *m_items.back();
}

TKyMetadata::TKyMetadata(QObject* owner) : QObject(owner), m_fields(this) {}

TKyMetadata::~TKyMetadata() = default;

TKyMetaField& TKyMetadata::AddField()
{
    return m_fields.Add();
}

// Members without a parameter here, such as Size or the event handlers, keep their defaults and
// can be set through the reference returned.
TKyMetaField& TKyMetadata::AddField(const QString& fieldName, const QString& origin, TFieldType dataType,
                                    const QString& displayLabel, const QString& displayFormat, int displayWidth,
                                    TKyMetaFieldFlags flags)
{
    TKyMetaField& f = m_fields.Add();
    f.FieldName = fieldName;
    f.Origin = origin;
    f.DataType = dataType;
    f.DisplayLabel = displayLabel;
    f.DisplayFormat = displayFormat;
    f.DisplayWidth = displayWidth;
    f.Flags = flags;
    return f;
}

TKyMetaField& TKyMetadata::AddField(const QString& fieldName, TFieldType dataType, const QString& displayLabel,
                                    const QString& displayFormat, int displayWidth, TKyMetaFieldFlags flags)
{
    // The empty origin makes GetOrigin fall back on the field name.
    return AddField(fieldName, QString(), dataType, displayLabel, displayFormat, displayWidth, flags);
}

TKyMetaField& TKyMetadata::AddField(const QString& fieldName, TFieldType dataType, TKyMetaFieldFlags flags)
{
    return AddField(fieldName, QString(), dataType, QString(), QString(), 0, flags);
}

TKyMetaField& TKyMetadata::AddField(const QString& fieldName, const QString& origin, TFieldType dataType,
                                    TKyMetaFieldFlags flags)
{
    return AddField(fieldName, origin, dataType, QString(), QString(), 0, flags);
}

namespace {

QString defText(const char* utf8)
{
    // A null pointer is an entry left out of the table and gives an empty text.
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

} // namespace

void TKyMetadata::AddFields(std::initializer_list<TKyMetaFieldDef> fields)
{
    // The fields are added behind those already there; Describe clears the list first when it is
    // to be replaced.
    for (const TKyMetaFieldDef& d : fields) {
        TKyMetaField& f = m_fields.Add();
        f.FieldName = defText(d.FieldName);
        f.Origin = defText(d.Origin);
        f.DataType = d.DataType;
        f.Size = d.Size;
        f.Alignment = d.Alignment;
        f.DisplayFormat = defText(d.DisplayFormat);
        f.DisplayLabel = defText(d.DisplayLabel);
        f.DisplayWidth = d.DisplayWidth;
        f.DefaultValue = d.DefaultValue;
        f.Flags = d.Flags;
        f.EditMask = defText(d.EditMask);
        f.ValidChars = defText(d.ValidChars);
        f.MinValue = d.MinValue;
        f.MaxValue = d.MaxValue;
        f.OnChange = d.OnChange;
        f.OnGetText = d.OnGetText;
        f.OnSetText = d.OnSetText;
    }
}

// Replaces the whole description, so nothing of a former one is left. The joins arrive as one text
// and become a single entry of the list, or none when the pointer is null.
void TKyMetadata::Describe(const TKyMetadataDef& table, std::initializer_list<TKyMetaFieldDef> fields)
{
    m_tableName = defText(table.TableName);
    m_updateTable = defText(table.UpdateTable);
    m_joins.clear();
    if (table.Joins)
        m_joins << defText(table.Joins);
    m_constFilter = defText(table.ConstFilter);
    m_filter = defText(table.Filter);
    m_order = defText(table.Order);
    m_fields.Clear();
    AddFields(fields);
}

TKyMetaField* TKyMetadata::FindField(const QString& fieldName) const
{
    // Compared in place: every post looks each field up here.
    for (const auto& f : m_fields) {
        // With two fields of the same name the first one is found.
        if (f->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

TKyMetaField& TKyMetadata::FieldByName(const QString& fieldName) const
{
    // For callers that cannot go on without the field: a missing one raises an exception, where
    // FindField gives a null pointer.
    if (TKyMetaField* f = FindField(fieldName))
        return *f;
    throw Exception(Format(SFieldNotFound, {fieldName}));
}

void TKyMetadata::SetModified(bool modified)
{
    // Sets the mark on all fields. ModifySQL, LockSQL and StoredSQL for an update read it to
    // choose their columns, so it has to be set before they are called.
    for (const auto& f : m_fields)
        f->Modified = modified;
}

void TKyMetadata::SetModified(const QString& fieldName, bool modified)
{
    // An unknown name is passed over without an error.
    if (TKyMetaField* f = FindField(fieldName))
        f->Modified = modified;
}

// Called first by the statement builders, so that a missing table or an empty field list raises a
// clear message instead of giving broken SQL.
void TKyMetadata::check() const
{
    if (m_tableName.trimmed().isEmpty())
        throw Exception(Format(SMetaPropertyNotSet, {QStringLiteral("TKyMetadata"), QStringLiteral("TableName")}));
    if (m_fields.Count() == 0)
        throw Exception(Format(SMetaPropertyNotSet, {objectName(), QStringLiteral("Fields")}));
}

QString TKyMetadata::ComposeConditions(const QStringList& conditions)
{
    QString built;
    for (const QString& c : conditions) {
        // Blank conditions are left out, so callers can pass all their filters whether they are
        // set or not. With none left the result is empty and no WHERE is needed.
        if (c.trimmed().isEmpty())
            continue;
        if (!selfContained(c))
            throw Exception(Format(SBadCondition, {c}));
        // The conditions so far are wrapped again before the next is added: a, b and c give
        // "(((a)) AND (b)) AND (c)". An OR inside one of them therefore cannot reach into its
        // neighbours.
        if (!built.isEmpty())
            built = QLatin1Char('(') + built + QStringLiteral(") AND ");
        built += QLatin1Char('(') + c + QLatin1Char(')');
    }
    return built;
}

// Returns when the condition is accepted and raises an exception otherwise; the text itself is not
// changed. It first gathers the names the condition may use and then walks the tokens once,
// accepting each by its place.
void TKyMetadata::CheckUserFilter(const QString& condition) const
{
    // Throws, so the code after a call to it can rely on the test that led there.
    const auto refuse = [&] { throw Exception(Format(SBadCondition, {condition})); };
    std::vector<CondToken> tokens;
    if (!tokenizeCondition(condition, true, tokens))
        refuse();

    // What the condition may name: the fields (by name, by origin, by the origin's column) and
    // those columns qualified by the tables and aliases of the FROM and joins.
    std::vector<CondTable> tables;
    // The tables come first because the loop over the fields below hands each column to the tables
    // that own it.
    collectCondTables(m_tableName, true, tables);
    for (const QString& line : m_joins)
        collectCondTables(line, false, tables);
    QSet<QString> names;
    QSet<QString> anyTable; // columns of origins written without a table
    for (const auto& f : m_fields) {
        // Calculated fields have no column in the SELECT, so a condition cannot name them.
        if (f->has(ffCalc))
            continue;
        names.insert(f->FieldName.toLower());
        std::vector<CondToken> origin;
        // An origin that is an expression gives more than one token. Such a field can be named by
        // its field name alone.
        if (!tokenizeCondition(f->GetOrigin(), false, origin) || origin.size() != 1
            || origin[0].kind != CondTokenKind::Name)
            continue;
        const QStringList& parts = origin[0].parts;
        const QString column = parts.last().toLower();
        // A field Cliente with the origin "p.Nome" may be written as Cliente, p.Nome or Nome.
        names.insert(condKey(parts));
        names.insert(column);
        if (parts.size() == 1) {
            // The origin does not say which table it belongs to, so the column is accepted behind
            // the name of any of them.
            anyTable.insert(column);
            continue;
        }
        const QString owner = condKey(parts.mid(0, parts.size() - 1));
        for (CondTable& t : tables)
            if (t.names.contains(owner))
                t.columns.insert(column);
    }
    // Looks for the name as it stands and then, when it is qualified, for its column in the table
    // named. With the table "ky.Pessoa" and the origin "Pessoa.Nome", "ky.Pessoa.Nome" is found by
    // the second way.
    const auto known = [&](const CondToken& t) {
        if (names.contains(condKey(t.parts)))
            return true;
        if (t.parts.size() < 2)
            return false;
        const QString owner = condKey(t.parts.mid(0, t.parts.size() - 1));
        const QString column = t.parts.last().toLower();
        for (const CondTable& table : tables)
            if (table.names.contains(owner) && (table.columns.contains(column) || anyTable.contains(column)))
                return true;
        return false;
    };

    // Each open parenthesis remembers the function it belongs to (empty for a plain one) and
    // whether an INTERVAL came inside it, which makes a unit of the next date word.
    struct Frame {
        QString function;
        bool interval = false;
    };
    // The first frame stands for the text outside all parentheses, so a size of 1 means that none
    // is open.
    std::vector<Frame> frames(1);
    // The function just named, kept for the opening parenthesis that follows it. It is cleared at
    // every token, so a plain parenthesis gets an empty name.
    QString calling;
    const auto isSymbol = [&](std::size_t k, const char* op) {
        return k < tokens.size() && tokens[k].kind == CondTokenKind::Symbol && tokens[k].text == QLatin1String(op);
    };
    const auto isBareName = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == CondTokenKind::Name && tokens[k].bare;
    };
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const CondToken& t = tokens[k];
        if (t.kind == CondTokenKind::Symbol) {
            if (t.text == QLatin1String("(")) {
                frames.push_back(Frame{calling, false});
            } else if (t.text == QLatin1String(")")) {
                // The outer frame must stay, because frames.back() is read for every unquoted
                // name.
                if (frames.size() == 1)
                    refuse();
                frames.pop_back();
            }
            calling.clear();
            continue;
        }
        calling.clear();
        if (t.kind != CondTokenKind::Name)
            continue;
        // The tokens hold no blanks, so "LEFT (Nome, 3)" is a call just as "LEFT(Nome, 3)" is.
        const bool call = isSymbol(k + 1, "(");
        // The order of these tests matters: words that have a meaning in their place are taken out
        // first, and what remains is a function call or a column.
        if (t.bare) {
            const QString w = t.parts[0].toUpper();
            const QString& in = frames.back().function;
            const bool cast = in == QLatin1String("CAST") || in == QLatin1String("CONVERT");
            if (condOperatorWords().contains(w)) {
                // The mark lasts until the parenthesis closes. In DATE_ADD(Data, INTERVAL 1 DAY)
                // it is set on the frame of DATE_ADD and lets DAY pass as a unit.
                if (w == QLatin1String("INTERVAL"))
                    frames.back().interval = true;
                continue;
            }
            if (w == QLatin1String("COLLATE") || (w == QLatin1String("USING") && in == QLatin1String("CONVERT"))) {
                // The word after it is a collation or character set and is skipped without a
                // lookup, so it has to be a plain name; a literal, a symbol or the end of the text
                // is refused.
                if (!isBareName(k + 1))
                    refuse();
                ++k; // the collation or character set
                continue;
            }
            // These words are syntax only inside such functions, as in EXTRACT(YEAR FROM Data) or
            // SUBSTRING(Nome FROM 2 FOR 3). Elsewhere they go on to the column lookup.
            if ((w == QLatin1String("FROM") || w == QLatin1String("FOR"))
                && (in == QLatin1String("EXTRACT") || in == QLatin1String("TRIM") || in == QLatin1String("SUBSTRING")
                    || in == QLatin1String("SUBSTR")))
                continue;
            if ((w == QLatin1String("LEADING") || w == QLatin1String("TRAILING") || w == QLatin1String("BOTH"))
                && in == QLatin1String("TRIM"))
                continue;
            // Type names pass only directly inside a cast. In CAST(Valor AS DECIMAL(10,2)) the
            // inner parenthesis belongs to DECIMAL, so the cast rules do not apply within it.
            if (cast && (w == QLatin1String("AS") || condCastTypes().contains(w))) {
                if (call)
                    calling = w; // DECIMAL(10,2), CHAR(20)
                continue;
            }
            // With a parenthesis behind it the word is a function, as in DAY(Data), and is left to
            // the function list.
            if (!call && condDateUnits().contains(w)
                && (frames.back().interval || in == QLatin1String("EXTRACT") || in == QLatin1String("TIMESTAMPADD")
                    || in == QLatin1String("TIMESTAMPDIFF")))
                continue;
            // DATE '2024-01-01' and its kin.
            if ((w == QLatin1String("DATE") || w == QLatin1String("TIME") || w == QLatin1String("TIMESTAMP"))
                && k + 1 < tokens.size() && tokens[k + 1].kind == CondTokenKind::Literal)
                continue;
            if (call) {
                // Only an unquoted name without a dot gets here, so this is the one place where a
                // function is accepted by name.
                if (!condHarmlessFunctions().contains(w))
                    refuse();
                calling = w;
                continue;
            }
        }
        // Refuses calls to names in backticks or with a dot, and names that are no known column.
        // Words found in none of the lists, SELECT among them, end up in this lookup too.
        if (call || !known(t))
            refuse();
    }
    // A parenthesis still open would take in whatever SQL follows the condition.
    if (frames.size() != 1)
        refuse();
}

QString TKyMetadata::columnList(const QString& sep) const
{
    QStringList items;
    for (const auto& f : m_fields) {
        if (f->has(ffCalc))
            continue;
        QString item = f->GetOrigin();
        // The alias is added only when the column would not come back under the field's name:
        // "p.Nome" serves a field Nome as it is, and a field Cliente gets "p.Nome AS Cliente".
        if (f->FieldName != f->GetOriginField())
            item += QStringLiteral(" AS ") + f->FieldName;
        items << item;
    }
    return items.join(sep);
}

QString TKyMetadata::fromClause() const
{
    QString s = QStringLiteral(" FROM ") + m_tableName;
    // Joins made of blank lines alone count as none. Otherwise each line ends in a break, which
    // keeps the next one, or the WHERE, apart from it.
    if (!m_joins.join(QLatin1Char('\n')).trimmed().isEmpty()) {
        s += QLatin1Char(' ');
        for (const QString& line : m_joins)
            s += line + QLatin1Char('\n');
    }
    return s;
}

// Compares the key fields in one of two forms. For a field Id with the origin "p.Id" the old form
// gives "Id = :OLD_Id", for writing to the one table; the other gives "p.Id = :Id", for the SELECT
// with its joins. The parameters carry the field name, not the column's.
QString TKyMetadata::keyList(bool old) const
{
    QStringList keys;
    for (const auto& f : m_fields) {
        if (f->has(ffKey))
            keys << (old ? f->GetOriginField() + QStringLiteral(" = :OLD_") : f->GetOrigin() + QStringLiteral(" = :"))
                        + f->FieldName;
    }
    return keys.join(QStringLiteral(" AND "));
}

QString TKyMetadata::SelectSQL(const QString& addFilter) const
{
    check();
    QString sql = QStringLiteral("SELECT ") + columnList(QStringLiteral(",")) + fromClause();
    // The fixed filter, the current filter and the one passed in must all hold; those left blank
    // drop out.
    const QString where = ComposeConditions({m_constFilter, m_filter, addFilter});
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_order;
    return sql;
}

// Reads records again by their key. Unlike SelectSQL it leaves out the fixed and the current
// filter, so a record is found even when it no longer meets them.
QString TKyMetadata::RefreshSQL(const QString& addFilter) const
{
    check();
    QString sql = QStringLiteral("SELECT ") + columnList(QStringLiteral(", ")) + fromClause();
    const QString keys = keyList(false);
    QString where = keys;
    if (!addFilter.trimmed().isEmpty()) {
        // The extra condition passes the same test as in SelectSQL and comes back in parentheses,
        // giving "(p.Id = :Id) AND (extra)".
        const QString extra = ComposeConditions({addFilter});
        where = keys.isEmpty() ? extra : QLatin1Char('(') + keys + QStringLiteral(") AND ") + extra;
    }
    sql += QStringLiteral(" WHERE ") + where;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_order;
    return sql;
}

QString TKyMetadata::InsertSQL() const
{
    check();
    QStringList cols, values;
    for (const auto& f : m_fields) {
        // A calculated field is left out even when it carries the insert flag, as it has no column
        // to write to.
        if (!f->has(ffInsert) || f->has(ffCalc))
            continue;
        // The two lists grow together, so each column stands at the same place as its value. The
        // column comes from the origin and the parameter from the field name.
        cols << f->GetOriginField();
        values << QStringLiteral(" :") + f->FieldName;
    }
    // An empty text tells the caller that there is nothing to insert; the other builders that
    // choose columns by flag do the same.
    if (cols.isEmpty())
        return QString();
    return QStringLiteral("INSERT INTO ") + UpdateTable() + QLatin1Char('(') + cols.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES(") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Sets the columns that may be changed and are marked as modified. The new values are bound under
// the field names and the key under the OLD_ names, so a record whose key changes is still found
// by its former one.
QString TKyMetadata::ModifySQL() const
{
    check();
    QStringList sets;
    for (const auto& f : m_fields) {
        if (f->has(ffModify) && f->Modified && !f->has(ffCalc))
            sets << f->GetOriginField() + QStringLiteral(" = :") + f->FieldName;
    }
    if (sets.isEmpty())
        return QString();
    return QStringLiteral("UPDATE ") + UpdateTable() + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE ") + keyList(true);
}

// Reads the columns ModifySQL would set, from the same table and by the same old key, and locks
// the record with FOR UPDATE. The choice of columns has to stay the same in both methods, or the
// values read will not match those about to be written.
QString TKyMetadata::LockSQL() const
{
    check();
    QStringList cols;
    for (const auto& f : m_fields) {
        if (!f->has(ffModify) || !f->Modified || f->has(ffCalc))
            continue;
        QString item = f->GetOriginField();
        if (f->FieldName != item)
            item += QStringLiteral(" AS ") + f->FieldName;
        cols << item;
    }
    if (cols.isEmpty())
        return QString();
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + UpdateTable()
           + QStringLiteral(" WHERE ") + keyList(true) + QStringLiteral(" FOR UPDATE");
}

// Reads back the columns an insert or an update has written. The key is compared with the new
// values, ":Id" and not ":OLD_Id", because after the write the record is stored under them.
QString TKyMetadata::StoredSQL(bool inserting) const
{
    check();
    QStringList cols, keys;
    for (const auto& f : m_fields) {
        if (f->has(ffKey))
            keys << f->GetOriginField() + QStringLiteral(" = :") + f->FieldName;
        // An insert writes every column flagged for it, whatever the Modified mark says; for an
        // update the mark decides as well.
        if (f->has(ffCalc) || !(inserting ? f->has(ffInsert) : f->has(ffModify) && f->Modified))
            continue;
        QString item = f->GetOriginField();
        if (f->FieldName != item)
            item += QStringLiteral(" AS ") + f->FieldName;
        cols << item;
    }
    // Without a key the record could not be told from the others, so there is nothing to read
    // back.
    if (cols.isEmpty() || keys.isEmpty())
        return QString();
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + UpdateTable()
           + QStringLiteral(" WHERE ") + keys.join(QStringLiteral(" AND "));
}

QString TKyMetadata::DeleteSQL() const
{
    check();
    // The record is found by its old key, so edits to the key fields that were not saved do not
    // matter.
    return QStringLiteral("DELETE FROM ") + UpdateTable() + QStringLiteral(" WHERE ") + keyList(true);
}
