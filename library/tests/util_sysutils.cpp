/*
 * Runs the system helpers against real process state and compares the results: environment
 * variables, files in temporary folders, an ini file of proxy settings and Qt's application-wide
 * proxy. Two free functions write and read the files, and a scoped object puts a changed variable
 * back. The proxy tests share a fixture that points the settings at a new temporary folder before
 * each test and resets the global state afterwards, so one test does not see what another stored.
 */
#include "KySysUtils.h"
#include "KyTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns void because ASSERT_TRUE needs that. A failed open leaves this function only; the
// calling test goes on. The folder must exist already, and an existing file is replaced.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, the same as an empty file, so compare the result
// with non-empty text.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // The old value is already saved here, since the initialiser list runs before the body.
        qputenv(name, value);
    }
    ~EnvVar()
    {
        // qgetenv gives an empty array both for an unset and for an empty variable, so the flag
        // decides between restoring and removing.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object; string literals do.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(SysUtils, ProgramAndTemporaryFolders)
{
    // On Linux this link leads to the running executable, which gives the expected folder without
    // asking the code under test.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    EXPECT_EQ(AppPath(), QFileInfo(exe).absolutePath() + QLatin1Char('/'));
    EXPECT_FALSE(AppPath().endsWith(QStringLiteral("//")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after the folder, so it is destroyed first: TMPDIR is back to its old value before
    // the folder is removed.
    EnvVar tmp("TMPDIR", dir.path().toLocal8Bit());
    EXPECT_EQ(TempPath(), dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(ComputerName().isEmpty());
}

TEST(SysUtils, ClientComputerNameTakesTheEnvironmentFirst)
{
    qunsetenv("DISPLAY");
    // The fields are client address, client port, server address and server port; the first is the
    // expected name.
    EnvVar ssh("SSH_CONNECTION", "10.0.0.5 51000 10.0.0.1 22");
    EXPECT_EQ(TerminalClientName(), QStringLiteral("10.0.0.5"));
    {
        // Blanks alone count as no name, so the SSH address is used. A name with other characters
        // comes back with its blanks, as the last case shows.
        EnvVar client("ClientName", "   ");
        EXPECT_EQ(ClientComputerName(), QStringLiteral("10.0.0.5"));
    }
    {
        EnvVar client("ClientName", "Console");
        EXPECT_EQ(ClientComputerName(), QStringLiteral("Console"));
    }
    {
        // Names of the environment compare ignoring case, as on the first workstations.
        EnvVar client("CLIENTNAME", " PC-CAIXA01 ");
        EXPECT_EQ(ClientComputerName(), QStringLiteral(" PC-CAIXA01 "));
    }
}

TEST(SysUtils, Versions)
{
    TFileVersion v;
    StrToVersion(QStringLiteral("v2.0.15"), v);
    EXPECT_EQ(v.Major(), 2);
    EXPECT_EQ(v.Minor(), 0);
    EXPECT_EQ(v.Release(), 15);
    EXPECT_EQ(v.Build(), 0);
    EXPECT_EQ(VersionToStr(v), QStringLiteral("2.0.15.0"));
    // Each half packs two 16-bit parts, the first in the high word: 2 and 0 give 0x00020000, 15
    // and 0 give 0x000F0000.
    EXPECT_EQ(v.MS, 0x00020000u);
    EXPECT_EQ(v.LS, 0x000F0000u);

    // Runs of digits are the parts, whatever stands between them. A part keeps 16 bits, so 70000 -
    // 65536 = 4464, and the fifth number, 99, is dropped.
    StrToVersion(QStringLiteral("versão 70000-1 (3) b12 99"), v);
    EXPECT_EQ(VersionToStr(v), QStringLiteral("4464.1.3.12"));
    StrToVersion(QString(), v);
    EXPECT_EQ(VersionToStr(v), QStringLiteral("0.0.0.0"));

    TFileVersion app;
    ReadAppVersion(app);
    EXPECT_EQ(VersionToStr(app), QStringLiteral(KY_VERSION));

    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    writeFile(text, "no version here");
    // Starts non-zero, so the zeros expected below prove that a file without a version clears the
    // result.
    TFileVersion none{1, 1};
    ReadFileVersion(text, none);
    EXPECT_EQ(VersionToStr(none), QStringLiteral("0.0.0.0"));
    ReadFileVersion(dir.filePath(QStringLiteral("missing.exe")), none);
    EXPECT_EQ(VersionToStr(none), QStringLiteral("0.0.0.0"));
}

TEST(SysUtils, FindFilesAndFileSize)
{
    QTemporaryDir tmp;
    const QString d = tmp.path() + QLatin1Char('/');
    writeFile(d + QStringLiteral("a.txt"), "12345");
    writeFile(d + QStringLiteral("B.TXT"), "1");
    writeFile(d + QStringLiteral("c.log"), "123");
    writeFile(d + QStringLiteral(".hidden.txt"), "");
    QDir().mkdir(d + QStringLiteral("sub.txt"));
    writeFile(d + QStringLiteral("sub.txt/deep.txt"), "");

    QStringList list;
    // The mask ignores case, and these flags leave out hidden files and folders. The search does
    // not enter sub.txt, so deep.txt is missing.
    EXPECT_TRUE(FindFiles(list, d + QStringLiteral("*.txt"), faArchive | faReadOnly));
    EXPECT_EQ(list, QStringList({d + QStringLiteral("a.txt"), d + QStringLiteral("B.TXT")}));

    list.clear();
    FindFiles(list, d + QStringLiteral("*.txt"), faAnyFile);
    EXPECT_EQ(list, QStringList({d + QStringLiteral(".hidden.txt"), d + QStringLiteral("a.txt"),
                                 d + QStringLiteral("B.TXT"), d + QStringLiteral("sub.txt")}));

    list.clear();
    // Attributes of 0 still find ordinary files; "?" stands for one character.
    FindFiles(list, d + QStringLiteral("?.LOG"), 0);
    EXPECT_EQ(list, QStringList({d + QStringLiteral("c.log")}));

    list.clear();
    EXPECT_FALSE(FindFiles(list, d + QStringLiteral("*.xyz"), faAnyFile));
    list.append(QStringLiteral("kept"));
    // True means that the list has entries, not that this search found some. Existing entries are
    // kept, hence the clear() before the earlier searches.
    EXPECT_TRUE(FindFiles(list, d + QStringLiteral("*.xyz"), faAnyFile));
    EXPECT_EQ(list, QStringList({QStringLiteral("kept")}));

    EXPECT_EQ(FileSizeOf(d + QStringLiteral("a.txt")), 5);
    EXPECT_EQ(FileSizeOf(d + QStringLiteral("*.log")), 3);
    EXPECT_EQ(FileSizeOf(d + QStringLiteral("missing.txt")), 0);
}

TEST(SysUtils, InlineIf)
{
    EXPECT_EQ(IIF(true, QStringLiteral("sim"), QStringLiteral("não")), QStringLiteral("sim"));
    EXPECT_EQ(IIF(false, "sim", "não"), u8("não"));
    EXPECT_EQ(IIF(false, 1, 2), 2);
    // 4000000000 does not fit a 32-bit signed int, so the result has to stay unsigned.
    EXPECT_EQ(IIF(true, 4000000000u, 1u), 4000000000u);
    EXPECT_DOUBLE_EQ(IIF(false, 1.5, 2.5), 2.5);
    EXPECT_EQ(IIF(true, Variant::null(), Variant(3)), Variant::null());
}

TEST(SysUtils, WorkAreaWithoutAnyScreenIsEmpty)
{
    EXPECT_EQ(WorkAreaRect(), QRect());
}

class Proxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The "user" folder does not exist yet, so writing the settings has to create it.
        m_file = m_dir.filePath(QStringLiteral("user/InternetSettings.ini"));
        SetInternetSettingsFileName(m_file);
    }
    // The file name and the proxy belong to the process and would outlast the fixture, whose
    // folder is removed after this.
    void TearDown() override
    {
        SetInternetSettingsFileName(QString());
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    // Writes the file without SetIEProxy, so that tests can store values it would not produce.
    void store(const QByteArray& lines)
    {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        writeFile(m_file, "[Internet Settings]\n" + lines);
    }

    QTemporaryDir m_dir;
    QString m_file;
};

TEST_F(Proxy, NothingIsReadWithoutSettings)
{
    QString server = QStringLiteral("untouched");
    int port = 1;
    EXPECT_FALSE(GetIEProxy(server, port));
    EXPECT_EQ(server, QStringLiteral("untouched"));
    EXPECT_EQ(port, 1);
}

TEST_F(Proxy, WrittenSettingsAreReadBackAndApplied)
{
    ASSERT_TRUE(SetIEProxy(QStringLiteral("proxy.local"), 8080));
    EXPECT_EQ(readFile(m_file), QByteArray("[Internet Settings]\nProxyServer=proxy.local:8080\nProxyEnable=1\n"));
    QString server;
    int port = 0;
    EXPECT_TRUE(GetIEProxy(server, port));
    EXPECT_EQ(server, QStringLiteral("proxy.local"));
    EXPECT_EQ(port, 8080);
    const QNetworkProxy applied = QNetworkProxy::applicationProxy();
    EXPECT_EQ(applied.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(applied.hostName(), QStringLiteral("proxy.local"));
    EXPECT_EQ(applied.port(), 8080);

    // A blank server turns the proxy off, and 3128 is not stored. Reading then returns false but
    // still fills both arguments, with port 80 as the default, unlike the case without a file.
    ASSERT_TRUE(SetIEProxy(QStringLiteral("  "), 3128));
    EXPECT_EQ(readFile(m_file), QByteArray("[Internet Settings]\nProxyServer=\nProxyEnable=0\n"));
    EXPECT_FALSE(GetIEProxy(server, port));
    EXPECT_EQ(server, QString());
    EXPECT_EQ(port, 80);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

TEST_F(Proxy, ServerAndPortText)
{
    struct Case {
        const char* stored;
        const char* server;
        int port;
    };
    // The server ends at the first colon and the whole rest must be a number: "3128:9" is not, so
    // the port falls back to 80.
    const Case cases[] = {{"proxy.local:8080", "proxy.local", 8080},
                          {"proxy.local:abc", "proxy.local", 80},
                          {"proxy.local", "proxy.local", 80},
                          {"10.0.0.1:3128:9", "10.0.0.1", 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store("ProxyServer=" + QByteArray(c.stored) + "\nProxyEnable=1\n");
        QString server;
        int port = 0;
        EXPECT_TRUE(GetIEProxy(server, port));
        EXPECT_EQ(server, QString::fromLatin1(c.server));
        EXPECT_EQ(port, c.port);
    }
}

TEST_F(Proxy, EnabledFlagMatchesWholeWordsOrANonZeroNumber)
{
    struct Case {
        const char* stored;
        bool enabled;
    };
    // "es", "E" and "YES,TRUE" would pass a plain substring search in a list of words; they must
    // fail. Numbers go by value, so "00" is off and "-1" is on.
    const Case cases[] = {{"yes", true}, {"True", true},      {"t", true},   {"ENABLED", true}, {"1", true},
                          {"2", true},   {"-1", true},        {"0", false},  {"00", false},     {"es", false},
                          {"E", false},  {"YES,TRUE", false}, {"no", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store("ProxyServer=p:1\nProxyEnable=" + QByteArray(c.stored) + "\n");
        QString server;
        int port = 0;
        EXPECT_EQ(GetIEProxy(server, port), c.enabled);
    }
    store("ProxyServer=p:1\n");
    QString server;
    int port = 0;
    EXPECT_FALSE(GetIEProxy(server, port));
    EXPECT_EQ(server, QStringLiteral("p"));
}

TEST_F(Proxy, UnwritableSettingsReportFalse)
{
    // A plain file stands where the folder should be, so the write fails even for a user whom
    // permissions would not stop.
    const QString blocker = m_dir.filePath(QStringLiteral("plain-file"));
    writeFile(blocker, "x");
    SetInternetSettingsFileName(blocker + QStringLiteral("/InternetSettings.ini"));
    EXPECT_FALSE(SetIEProxy(QStringLiteral("proxy.local"), 8080));
}

} // namespace
