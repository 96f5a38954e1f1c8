#pragma once

// A settings file in the INI layout other tools read: "[Section]" lines and "Key=Value" lines,
// section and key names compared ignoring case, values plain text. Every read reads the file and
// every write goes to the file at once; lines that are not touched (comments, other keys, blank
// lines) are kept as they are. A file that is valid UTF-8 is read and written as UTF-8, any other
// as Windows-1252 (files of the first workstations); a new file is UTF-8.

#include <QString>

class TIniFile {
public:
    explicit TIniFile(const QString& FileName);

    const QString& FileName() const { return m_fileName; }

    // The value with blanks around it removed, and one pair of enclosing quotes (" or ') too;
    // Default when the key is missing.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // Default when the key is missing or its value is not an integer.
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;

    // Writes "Ident=Value", creating the section and the file when missing. Line breaks inside
    // the value are written as blanks, so a value never adds lines of its own. Raises EInOutError
    // when the file cannot be written.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);

private:
    QString m_fileName;
};
