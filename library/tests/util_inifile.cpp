/*
 * Checks the settings file class against real files in a temporary folder. A test usually writes
 * exact bytes, works on them through TIniFile and reads the bytes back, so a change in line ends,
 * comments, encoding or neighbouring lines is noticed. The fixture makes a new folder for each
 * test, so no file exists until the test or TIniFile creates it. The last tests cover writes that
 * fail.
 */
#include "KyFileSizeLimit.h"
#include "KyIniFile.h"
#include "KySysUtils.h"
#include "KyTestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(QStringLiteral("Retaguarda.ini")); }
    // Opening for writing empties the file first, so a second call replaces the content. The file
    // closes on return, before a TIniFile reads it. A failed open ends only this function, not the
    // calling test.
    void write(const QByteArray& bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that can't be opened gives empty bytes, the same as an empty file.
    QByteArray read() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(IniFile, ReadsNamesIgnoringCaseAndValuesTrimmedOfBlanksAndQuotes)
{
    write("; workstation\r\n[ConfigPadrao]\r\nSQLServidor = db01 \r\nSQLPorta=3307\r\nSQLBanco=\"qbx\"\r\n"
          "Vazio=\r\n\r\n[Outra]\r\nSQLServidor=outro\r\n");
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("configpadrao"), QStringLiteral("sqlservidor"), QString()),
              QStringLiteral("db01"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLBanco"), QString()),
              QStringLiteral("qbx"));
    // A key that is present but empty gives an empty text; the default is only for a key that is
    // absent, like Falta below.
    EXPECT_EQ(ini.ReadString(QStringLiteral("ConfigPadrao"), QStringLiteral("Vazio"), QStringLiteral("def")),
              QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("ConfigPadrao"), QStringLiteral("Falta"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Outra"), QStringLiteral("SQLServidor"), QString()),
              QStringLiteral("outro"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLPorta"), 0), 3307);
    // "db01" is not a number, so the default 7 comes back.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLServidor"), 7), 7);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("OUTRA")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("USER")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("ConfigPadrao"), QStringLiteral("Vazio")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Outra"), QStringLiteral("SQLPorta")));
}

TEST_F(IniFile, WritesChangeOnlyTheirLine)
{
    write("; workstation\r\n[ConfigPadrao]\r\nSQLServidor=db01\r\nSQLPorta=3306\r\n\r\n[Outra]\r\nChave=1\r\n");
    TIniFile ini(path());
    // The line found keeps its own spelling: the file still says SQLPorta although SQLPORTA was
    // asked for.
    ini.WriteString(QStringLiteral("configpadrao"), QStringLiteral("SQLPORTA"), QStringLiteral("3307"));
    // A new key goes after the last key of its section and before the blank line that closes it; a
    // new section, as in the next write, goes to the end after a blank line.
    ini.WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLMonitor"), QStringLiteral("/tmp/trace.txt"));
    ini.WriteInteger(QStringLiteral("ProgGps"), QStringLiteral("Endereco"), 5);
    EXPECT_EQ(read(),
              QByteArray("; workstation\r\n[ConfigPadrao]\r\nSQLServidor=db01\r\nSQLPorta=3307\r\n"
                         "SQLMonitor=/tmp/trace.txt\r\n\r\n[Outra]\r\nChave=1\r\n\r\n[ProgGps]\r\nEndereco=5\r\n"));
}

TEST_F(IniFile, NewFileAndValuesThatCannotAddLines)
{
    TIniFile ini(path());
    ini.WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("Nome"), u8("João\r\nSQLServidor=outro"));
    // The carriage return and the line feed each became a blank, hence the two blanks after João.
    // Written as they came, they would have started a second line that reads as the key
    // SQLServidor. A new file gets UTF-8 and plain line feeds.
    EXPECT_EQ(read(), u8("[ConfigPadrao]\nNome=João  SQLServidor=outro\n").toUtf8());
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLServidor")));
}

TEST_F(IniFile, FilesOfTheFirstWorkstationsStayInWindows1252)
{
    // The byte E3 is ã in Windows-1252; followed by a plain letter it is not valid UTF-8.
    write("[ConfigPadrao]\r\nCidade=S\xE3o Paulo\r\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("ConfigPadrao"), QStringLiteral("Cidade"), QString()), u8("São Paulo"));
    ini.WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("Estado"), u8("Paraná"));
    // The new á is the single byte E1, so the file doesn't end up with two encodings.
    EXPECT_EQ(read(), QByteArray("[ConfigPadrao]\r\nCidade=S\xE3o Paulo\r\nEstado=Paran\xE1\r\n"));
}

TEST_F(IniFile, AFileThatCannotBeWrittenRaises)
{
    // Creating the object on a missing folder raises nothing; the error comes with the write.
    TIniFile ini(m_dir.filePath(QStringLiteral("missing/folder/x.ini")));
    EXPECT_THROW(ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V")), EInOutError);
}

// A disk that takes only part of the settings: the write raises in words and the settings file
// stands as it was, the connection's lines and all.
TEST_F(IniFile, ADiskThatTakesOnlyPartOfTheFileLeavesItAsItWas)
{
    QByteArray antes = "[Conexao]\r\nServidor=10.0.0.5\r\nBanco=qbx\r\n[Impressao]\r\n";
    // These lines bring the file to 1424 bytes, long enough for a write to break off partway.
    for (int i = 0; i < 60; ++i)
        antes += "Modelo" + QByteArray::number(i) + "=EPSON LX-300\r\n";
    write(antes);
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        TIniFile ini(path());
        QString erro;
        {
            // The limit lives only in this block, so the checks below run without it.
            KyFileSizeLimit limitado(limite);
            erro = errorOf([&] { ini.WriteString(QStringLiteral("Conexao"), QStringLiteral("Porta"), "3306"); });
        }
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": o arquivo passou do"
                                                   " tamanho que o disco ou a cota do usuário aceita")
                                        .arg(path())))
            << erro.toStdString();
        EXPECT_EQ(read(), antes);
        // Hidden files are counted too: the settings file must be alone, with no partial or
        // temporary file left beside it.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

} // namespace
