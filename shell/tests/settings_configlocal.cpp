/*
 * Checks how connection settings, passwords and the proxy address pass between a local ini file
 * and TConfigLocal. A test plants raw keys through TIniFile or saves through the config object,
 * then looks at the result from the other side, so both the stored form and the returned value are
 * covered. The ini file, the password key and the internet settings file sit in one temporary
 * folder per test. The two path setters work outside the config object, so they have to run before
 * it touches a password or the proxy.
 */
#include "DataProtection.h"
#include "KyIniFile.h"
#include "KyMD5.h"
#include "KySysUtils.h"
#include "uConfigLocal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ConfigLocalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both redirections come before a test builds its TConfigLocal; otherwise passwords and
        // the proxy would go through whatever files were set before.
        setDataProtectionKeyFile(dir.filePath(QStringLiteral("key")));
        SetInternetSettingsFileName(dir.filePath(QStringLiteral("internet.ini")));
        file = dir.filePath(QStringLiteral("programa.ini"));
    }
    // Bypasses TConfigLocal, so a test can plant forms that its setters would not store, such as a
    // plain hex password or a port that is no number.
    void write(const QString& key, const QString& value)
    {
        TIniFile(file).WriteString(QStringLiteral("ConfigPadrao"), key, value);
    }
    // Gives the text as it stands in the file, still protected or in hex; a missing key reads as
    // an empty string.
    QString raw(const QString& key)
    {
        return TIniFile(file).ReadString(QStringLiteral("ConfigPadrao"), key, QString());
    }

    QTemporaryDir dir;
    QString file;
};

} // namespace

TEST_F(ConfigLocalTest, WorkingKeysFallBackToTheirDefaults)
{
    // Unprotected passwords are stored as hex digits, two per character here: 73656E6861 is
    // expected back as "senha". A working port that is no number counts as absent, so "abc" gives
    // way to the default 3306, and with neither key the port is 0.
    struct Case {
        QStringList stored; // key=value
        QString servidor, senha;
        int porta;
    } cases[] = {
        {{}, "", "", 0},
        {{"SQLServidorPadrao=padrao", "SQLSenhaPadrao=" + QString("73656E6861")}, "padrao", "senha", 0},
        {{"SQLServidorPadrao=padrao", "SQLServidor=trabalho", "SQLPortaPadrao=3306", "SQLPorta=3307"},
         "trabalho",
         "",
         3307},
        {{"SQLPortaPadrao=3306", "SQLPorta=abc"}, "", "", 3306},
        {{"SQLSenhaPadrao=706164726E616F", "SQLSenha="}, "", "padrnao", 0}, // an empty working password falls back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char(' ')).toStdString());
        // Keys from the previous case would otherwise still be in the file and hide a missing
        // fallback.
        QFile::remove(file);
        // The name ends at the first "=" and the rest is the value, so "SQLSenha=" stores an empty
        // value rather than no key.
        for (const QString& kv : c.stored)
            write(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        TConfigLocal config(nullptr, file);
        EXPECT_EQ(config.SQLServidor(), c.servidor);
        EXPECT_EQ(config.SQLSenha(), c.senha);
        EXPECT_EQ(config.SQLPorta(), c.porta);
        EXPECT_TRUE(config.AtualizacaoAtiva());
    }
}

TEST_F(ConfigLocalTest, PasswordsAreWrittenProtectedAndReadBack)
{
    write(QStringLiteral("SQLLeituraSenha"), QString::fromLatin1("E7E3")); // "çã" in Windows-1252 hex
    TConfigLocal config(nullptr, file);
    EXPECT_EQ(config.SQLLeituraSenha(), QString::fromUtf8("çã"));
    // The password travels through this struct in its readable form; changing just the server
    // still makes the save write the password again, now protected.
    TConexaoConfig c = config.Conexao(TServidor::Leitura);
    c.Servidor = QStringLiteral("replica");
    config.setConexao(TServidor::Leitura, c); // the next save writes the protected form
    const QString stored = raw(QStringLiteral("SQLLeituraSenha"));
    EXPECT_TRUE(IsProtectedText(stored));
    EXPECT_FALSE(stored.contains(QString::fromUtf8("çã")));
    // A new object has to get the password from the file, so a value kept in memory by config
    // cannot satisfy the check.
    EXPECT_EQ(TConfigLocal(nullptr, file).SQLLeituraSenha(), QString::fromUtf8("çã"));
    EXPECT_EQ(TConfigLocal(nullptr, file).SQLLeituraServidor(), QStringLiteral("replica"));

    // Sealed under another user's key, or altered: never read as a password.
    setDataProtectionKeyFile(dir.filePath(QStringLiteral("other-key")));
    EXPECT_TRUE(TConfigLocal(nullptr, file).SQLLeituraSenha().isEmpty());
    // The first key is put back before the text is altered, so the next empty result comes from
    // the alteration and not from the key.
    setDataProtectionKeyFile(dir.filePath(QStringLiteral("key")));
    write(QStringLiteral("SQLLeituraSenha"), stored.left(stored.size() - 4) + QStringLiteral("AAAA"));
    EXPECT_TRUE(TConfigLocal(nullptr, file).SQLLeituraSenha().isEmpty());
    // The mask keeps the read bits of group and others; zero means that neither may read the key
    // file.
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("key"))).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              0);
}

TEST_F(ConfigLocalTest, DefaultKeysOtherSectionsAndProxy)
{
    TConfigLocal config(nullptr, file);
    config.setConexaoPadrao(TServidor::Vizo, {QStringLiteral("zark"), QStringLiteral("financeiro"), 3310,
                                              QStringLiteral("u"), QStringLiteral("s")});
    // The default setter writes the keys ending in "Padrao"; the plain getters below find these
    // values because no working key exists.
    EXPECT_EQ(raw(QStringLiteral("SQLVizoPortaPadrao")), QStringLiteral("3310"));
    EXPECT_EQ(config.SQLVizoServidor(), QStringLiteral("zark"));
    EXPECT_EQ(config.SQLVizoSenha(), QStringLiteral("s"));
    config.setSQLMonitor(QStringLiteral("/tmp/trace.txt"));
    EXPECT_EQ(config.SQLMonitor(), QStringLiteral("/tmp/trace.txt"));
    config.setProgGpsEndereco(QStringLiteral("gps:1"));
    EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("ProgGps"), QStringLiteral("Endereco"), QString()),
              QStringLiteral("gps:1"));
    // Written behind an object that is already built: the getter has to see it, so the flag cannot
    // be fixed at construction.
    write(QStringLiteral("AtualizacaoAtiva"), QStringLiteral("0"));
    EXPECT_FALSE(config.AtualizacaoAtiva());

    config.setProxyEndereco(QStringLiteral("proxy.local:8080"));
    EXPECT_EQ(config.ProxyEndereco(), QStringLiteral("proxy.local:8080"));
    config.setProxyEndereco(QString());
    EXPECT_EQ(config.ProxyEndereco(), QString());
}

TEST_F(ConfigLocalTest, EachServerFallsBackToItsOwnDefaultKeysAndTheProxyReadsWhileDisabled)
{
    write(QStringLiteral("SQLServidorPadrao"), QStringLiteral("principal"));
    write(QStringLiteral("SQLSenhaPadrao"), StrToHex(QStringLiteral("p")));
    write(QStringLiteral("SQLLeituraServidorPadrao"), QStringLiteral("replica"));
    write(QStringLiteral("SQLLeituraSenhaPadrao"), StrToHex(QStringLiteral("l")));
    write(QStringLiteral("SQLVizoPortaPadrao"), QStringLiteral("3310"));
    TConfigLocal config(nullptr, file);
    const TConexaoConfig leitura = config.Conexao(TServidor::Leitura);
    EXPECT_EQ(leitura.Servidor, QStringLiteral("replica"));
    EXPECT_EQ(leitura.Senha, QStringLiteral("l"));
    EXPECT_EQ(leitura.Porta, 0);
    // Vizo has just a default port here. Its server and password stay empty although the main
    // connection has both, so no value crosses from one server to another.
    const TConexaoConfig vizo = config.Conexao(TServidor::Vizo);
    EXPECT_EQ(vizo.Servidor, QString());
    EXPECT_EQ(vizo.Senha, QString());
    EXPECT_EQ(vizo.Porta, 3310);
    EXPECT_EQ(config.SQLLeituraServidor(), QStringLiteral("replica"));
    EXPECT_EQ(config.SQLVizoPorta(), 3310);
    EXPECT_EQ(config.SQLSenha(), QStringLiteral("p"));

    // A proxy that is set but switched off still reads as server and port.
    TIniFile internet(dir.filePath(QStringLiteral("internet.ini")));
    internet.WriteString(QStringLiteral("Internet Settings"), QStringLiteral("ProxyServer"),
                         QStringLiteral("proxy.local:3128"));
    internet.WriteString(QStringLiteral("Internet Settings"), QStringLiteral("ProxyEnable"), QStringLiteral("0"));
    EXPECT_EQ(config.ProxyEndereco(), QStringLiteral("proxy.local:3128"));
}
