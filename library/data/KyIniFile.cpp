/*
 * Reads and writes single keys of an INI file, holding the whole file as a list of lines for the
 * length of one call. The public methods load the file afresh, look for the header with
 * findSection and then for the key with findKey, so nothing but the file name lives on between
 * calls. WriteString changes or inserts its line and hands the list to save, which restores the
 * encoding, byte order mark and line ending that load noted.
 */
#include "KyIniFile.h"

#include "Formats.h"
#include "KyCodePage.h"
#include "KySysUtils.h"
#include "OsFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

// What save needs to give the file back in the form load found it. The defaults stand for a file
// that does not exist yet.
struct IniText {
    QStringList lines;
    bool utf8 = true;
    bool bom = false;
    QString lineEnd = QStringLiteral("\n");
};

IniText load(const QString& fileName)
{
    IniText t;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    QByteArray bytes = f.readAll();
    // The mark is noted for save and cut from the bytes, so neither of the two decodings below
    // sees it.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        t.bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // The decoder does its work when its result becomes a QString, so the error can be asked for
    // only after that. One invalid sequence is enough to decode the whole file again as
    // Windows-1252.
    if (decoder.hasError()) {
        t.utf8 = false;
        text = Win1252ToString(bytes);
    }
    // One CR LF anywhere makes save use it for all lines, so a file with mixed breaks comes out
    // uniform.
    if (text.contains(QLatin1String("\r\n")))
        t.lineEnd = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.lines = text.split(QLatin1Char('\n'));
    // The break after the last line is no line of its own.
    if (!t.lines.isEmpty() && t.lines.last().isEmpty())
        t.lines.removeLast();
    return t;
}

void save(const QString& fileName, const IniText& t)
{
    QString text;
    // The last line gets a break as well, even when the loaded file ended without one.
    for (const QString& line : t.lines)
        text += line + t.lineEnd;
    QByteArray bytes = t.utf8 ? text.toUtf8() : StringToWin1252(text);
    if (t.bom)
        bytes.prepend("\xEF\xBB\xBF");
    OsSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EInOutError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, f.errorString()));
}

bool isSectionLine(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    if (name) {
        // Text after the bracket is ignored, and a header without a closing bracket runs to the
        // end of its line: "[Geral" still gives Geral.
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    }
    return true;
}

bool isKeyLine(const QString& line, QString* key = nullptr, QString* value = nullptr)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    // The first sign splits the line, so "Filtro=a=b" gives the key Filtro and the value "a=b". A
    // line that starts with the sign has no key and is refused.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

// Index of the section's header line, or -1.
qsizetype findSection(const QStringList& lines, const QString& section)
{
    QString name;
    // With two headers of the same name the first one wins; keys under the second are not found.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isSectionLine(lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Index of the key's line inside the section starting at header, or -1.
qsizetype findKey(const QStringList& lines, qsizetype header, const QString& ident, QString* value = nullptr)
{
    QString key;
    // The value is filled by every key line passed on the way, so it means something only when an
    // index is returned.
    for (qsizetype i = header + 1; i < lines.size() && !isSectionLine(lines[i]); ++i)
        if (isKeyLine(lines[i], &key, value) && key.compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString oneLine(QString s)
{
    // Each character is replaced by itself, so a CR LF pair leaves two blanks.
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

TIniFile::TIniFile(const QString& FileName) : m_fileName(FileName) {}

QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const IniText t = load(m_fileName);
    const qsizetype header = findSection(t.lines, Section);
    QString value;
    if (header < 0 || findKey(t.lines, header, Ident, &value) < 0)
        return Default;
    // The size test keeps a value that is one lone quote from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

int TIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    // Going through ReadString means a number in quotes loses them before it is converted.
    return TryStrToInt(ReadString(Section, Ident, QString())).value_or(Default);
}

bool TIniFile::SectionExists(const QString& Section) const
{
    return findSection(load(m_fileName).lines, Section) >= 0;
}

bool TIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    const IniText t = load(m_fileName);
    const qsizetype header = findSection(t.lines, Section);
    return header >= 0 && findKey(t.lines, header, Ident) >= 0;
}

void TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    IniText t = load(m_fileName);
    const QString ident = oneLine(Ident).trimmed();
    const QString line = ident + QLatin1Char('=') + oneLine(Value);
    const qsizetype header = findSection(t.lines, Section);
    if (header < 0) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!t.lines.isEmpty() && !t.lines.last().trimmed().isEmpty())
            t.lines.append(QString());
        t.lines.append(QLatin1Char('[') + oneLine(Section).trimmed() + QLatin1Char(']'));
        t.lines.append(line);
    } else if (const qsizetype at = findKey(t.lines, header, ident); at >= 0) {
        // The key is taken from the line found, so its own spelling stays: writing NOME over "Nome
        // = a" gives "Nome=" and the new value.
        QString key;
        isKeyLine(t.lines[at], &key);
        t.lines[at] = key + QLatin1Char('=') + oneLine(Value);
    } else {
        // After the section's last key line, before the blank lines that end it.
        qsizetype insertAt = header + 1;
        // Comment lines count too. With the header at 3, keys at 4 and 5 and a blank line at 6,
        // insertAt ends at 6 and the blank line moves down.
        for (qsizetype i = header + 1; i < t.lines.size() && !isSectionLine(t.lines[i]); ++i)
            if (!t.lines[i].trimmed().isEmpty())
                insertAt = i + 1;
        t.lines.insert(insertAt, line);
    }
    save(m_fileName, t);
}

void TIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}
