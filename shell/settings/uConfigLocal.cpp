/*
 * Reads and writes the workstation's settings in one ini file. GetConfigLocal creates the shared
 * object on first use, with the path ConfigLocalFileName works out or the one set through
 * SetConfigLocalFileName. Working values go through the base class's ReadString and WriteString,
 * for which DoRead and DoWrite supply the section, while the "...Padrao" defaults go straight to
 * the ini object. A working read takes the matching default as its fallback, and passwords pass
 * through ProtectText on the way out and DecodePassword on the way in. The proxy is the exception:
 * it is kept outside the ini file.
 */
#include "uConfigLocal.h"

#include "DataProtection.h"
#include "KyCodePage.h"
#include "KyIniFile.h"
#include "KyMD5.h"
#include "KySysUtils.h"
#include "OsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// SectionName() in the header repeats this literal, so the two have to change together. The GPS
// address is the one ini value here that lies in another section.
const QString Section = QStringLiteral("ConfigPadrao");

// Owner of the single instance, held in a function so that both GetConfigLocal and
// SetConfigLocalFileName reach the same pointer. It is null until the first GetConfigLocal and
// again after each change of file name.
std::unique_ptr<TConfigLocal>& configLocal()
{
    static std::unique_ptr<TConfigLocal> config;
    return config;
}

// The path set through SetConfigLocalFileName. Empty means that none was set and
// ConfigLocalFileName works the path out itself.
QString& overrideFileName()
{
    static QString name;
    return name;
}

// Start of a server's key names: with "Banco" added, the main server gives "SQLBanco" and the
// replica "SQLLeituraBanco". These texts are the ones passed to KY_SERVER_PROPERTIES below; if
// they differed, Conexao() and the named properties would use different keys.
QString prefixOf(TServidor s)
{
    switch (s) {
    // The main server has no case of its own and takes the plain "SQL" of the default branch; so
    // would a server added to TServidor without a case here, sharing the main server's keys.
    case TServidor::Leitura: return QStringLiteral("SQLLeitura");
    case TServidor::Vizo: return QStringLiteral("SQLVizo");
    default: return QStringLiteral("SQL");
    }
}

} // namespace

QString ConfigLocalFileName()
{
    // A path that was set wins over everything below, so no folder is probed or created and no
    // file copied.
    if (!overrideFileName().isEmpty())
        return overrideFileName();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // completeBaseName drops only the last suffix: a program named "caixa.loja.exe" gets
    // "caixa.loja.ini".
    const QString beside =
        program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
    if (QFileInfo(program.absolutePath()).isWritable())
        return beside;
    // writableLocation only names the folder, which may not exist yet, so mkpath has to create it
    // before the copy or a later write can put a file there.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    const QString own = dir + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
    // A copy the disk takes only part of is left out: the settings beside the program are read
    // again next time.
    QString erro;
    // The copy is made only while the user has no file yet. Once there is one, it is left alone,
    // so the user's own changes are not overwritten and later edits to the file beside the program
    // no longer reach this user.
    if (!QFile::exists(own) && QFile::exists(beside))
        osCopyFile(beside, own, erro);
    return own;
}

// Dropping the instance makes the next GetConfigLocal open the new file. References obtained
// earlier refer to the destroyed object and must be fetched again, and the version kept in memory
// by setSVersaoTS goes with it. An empty name returns to the path worked out from the program.
void SetConfigLocalFileName(const QString& fileName)
{
    overrideFileName() = fileName;
    configLocal().reset();
}

TConfigLocal& GetConfigLocal()
{
    // No QObject owner is given because the unique_ptr owns the object; a parent would delete it a
    // second time.
    if (!configLocal())
        configLocal() = std::make_unique<TConfigLocal>(nullptr, ConfigLocalFileName());
    return *configLocal();
}

// An empty file name stands for the program's own settings file. Working that path out can create
// the user's folder and copy the installed file, so even constructing an object may touch the
// disk.
TConfigLocal::TConfigLocal(QObject* owner, const QString& fileName)
    : TKyConfig(owner), m_ini(std::make_unique<TIniFile>(fileName.isEmpty() ? ConfigLocalFileName() : fileName))
{
}

// Defined here and not in the header, because the unique_ptr needs the full TIniFile type to
// delete it and the header only declares the class.
TConfigLocal::~TConfigLocal() = default;

QString TConfigLocal::FileName() const
{
    return m_ini->FileName();
}

// Override for the base class's reads: it adds the section and hands back through Value what the
// file holds, or DefValue as the ini object applies it.
void TConfigLocal::DoRead(const QString& Ident, const QString& DefValue, QString& Value)
{
    Value = m_ini->ReadString(Section, Ident, DefValue);
}

void TConfigLocal::DoWrite(const QString& Ident, const QString& Value)
{
    m_ini->WriteString(Section, Ident, Value);
}

// The forms are tried in a fixed order: empty, protected, hexadecimal. Text that fits none of them
// gives an empty password and no error, so a plain password typed into the file, such as
// "segredo", is not used.
QString TConfigLocal::DecodePassword(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    if (IsProtectedText(stored))
        return UnprotectText(stored);
    // Earlier installations wrote the password's bytes as hexadecimal digits.
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    // Each pair of digits is one byte of Windows-1252 text: "41E7" becomes the bytes 41 and E7,
    // which read "Aç". The pattern takes whole pairs only, so "41E" is refused and falls through
    // to the empty result.
    if (hex.match(stored).hasMatch())
        return Win1252ToString(HexToStr(stored));
    return QString();
}

QString TConfigLocal::defaultText(const QString& key)
{
    return m_ini->ReadString(Section, key, QString());
}

// A missing port gives 0, which TConexaoConfig::Aplicar later turns into 3306.
int TConfigLocal::defaultInt(const QString& key)
{
    return m_ini->ReadInteger(Section, key, 0);
}

// Writes the default key alone. A working key that already has a value still wins when workingText
// reads it.
void TConfigLocal::setDefault(const QString& key, const QString& v)
{
    m_ini->WriteString(Section, key, v);
}

// For prefix "SQLLeitura" and name "Banco" it reads SQLLeituraBanco and offers the value of
// SQLLeituraBancoPadrao as the fallback. The default is looked up on each call, so a changed
// default shows at once where no working value is stored.
QString TConfigLocal::workingText(const QString& prefix, const QString& name)
{
    return ReadString(prefix + name, defaultText(prefix + name + QStringLiteral("Padrao")));
}

int TConfigLocal::workingPort(const QString& prefix)
{
    return ReadInteger(prefix + QStringLiteral("Porta"), defaultInt(prefix + QStringLiteral("PortaPadrao")));
}

QString TConfigLocal::defaultPassword(const QString& prefix)
{
    return DecodePassword(defaultText(prefix + QStringLiteral("SenhaPadrao")));
}

// Unlike the other values, the fallback is decided after decoding: a working password that is
// missing, empty or unreadable gives way to the default one. An empty working password therefore
// cannot override a default that is set.
QString TConfigLocal::workingPassword(const QString& prefix)
{
    const QString p = DecodePassword(ReadString(prefix + QStringLiteral("Senha")));
    return p.isEmpty() ? defaultPassword(prefix) : p;
}

TConexaoConfig TConfigLocal::Conexao(TServidor servidor)
{
    const QString p = prefixOf(servidor);
    // The values follow the member order of TConexaoConfig: server, database, port, user,
    // password. Four of them are strings, so a swapped pair would still compile.
    return {workingText(p, QStringLiteral("Servidor")), workingText(p, QStringLiteral("Banco")), workingPort(p),
            workingText(p, QStringLiteral("Usuario")), workingPassword(p)};
}

// Writes the working keys only; the defaults stay as they are. All five values are replaced, so a
// caller changing one should start from what Conexao() returns.
void TConfigLocal::setConexao(TServidor servidor, const TConexaoConfig& c)
{
    const QString p = prefixOf(servidor);
    WriteString(p + QStringLiteral("Servidor"), c.Servidor);
    WriteString(p + QStringLiteral("Banco"), c.Banco);
    WriteInteger(p + QStringLiteral("Porta"), c.Porta);
    WriteString(p + QStringLiteral("Usuario"), c.Usuario);
    // An empty password is stored as empty text and not protected, which DecodePassword recognises
    // at once without unprotecting anything.
    WriteString(p + QStringLiteral("Senha"), c.Senha.isEmpty() ? QString() : ProtectText(c.Senha));
}

// Server, database and port are those of the read replica, including their fallback to its
// defaults. User and password are both replaced, with no fallback: an account that is not set
// comes back empty and does not borrow the replica's login.
TConexaoConfig TConfigLocal::ContaRelatorio()
{
    TConexaoConfig c = Conexao(TServidor::Leitura);
    c.Usuario = ReadString(QStringLiteral("SQLRelatorioUsuario"));
    c.Senha = DecodePassword(ReadString(QStringLiteral("SQLRelatorioSenha")));
    return c;
}

void TConfigLocal::setContaRelatorio(const QString& Usuario, const QString& Senha)
{
    WriteString(QStringLiteral("SQLRelatorioUsuario"), Usuario);
    WriteString(QStringLiteral("SQLRelatorioSenha"), Senha.isEmpty() ? QString() : ProtectText(Senha));
}

// Reads the default keys alone, without looking at the working ones. The value order is again that
// of TConexaoConfig.
TConexaoConfig TConfigLocal::ConexaoPadrao(TServidor servidor)
{
    const QString p = prefixOf(servidor);
    return {defaultText(p + QStringLiteral("ServidorPadrao")), defaultText(p + QStringLiteral("BancoPadrao")),
            defaultInt(p + QStringLiteral("PortaPadrao")), defaultText(p + QStringLiteral("UsuarioPadrao")),
            defaultPassword(p)};
}

void TConfigLocal::setConexaoPadrao(TServidor servidor, const TConexaoConfig& c)
{
    const QString p = prefixOf(servidor);
    setDefault(p + QStringLiteral("ServidorPadrao"), c.Servidor);
    setDefault(p + QStringLiteral("BancoPadrao"), c.Banco);
    // setDefault takes text only, so the port is written as decimal digits, which defaultInt reads
    // back as a number.
    setDefault(p + QStringLiteral("PortaPadrao"), QString::number(c.Porta));
    setDefault(p + QStringLiteral("UsuarioPadrao"), c.Usuario);
    setDefault(p + QStringLiteral("SenhaPadrao"), c.Senha.isEmpty() ? QString() : ProtectText(c.Senha));
}

// The named properties of the three servers, each on the common routines above.
#define KY_SERVER_PROPERTIES(P, Prefix)                                                                                \
    QString TConfigLocal::P##ServidorPadrao()                                                                          \
    {                                                                                                                  \
        return defaultText(QStringLiteral(Prefix "ServidorPadrao"));                                                   \
    }                                                                                                                  \
    void TConfigLocal::set##P##ServidorPadrao(const QString& v)                                                        \
    {                                                                                                                  \
        setDefault(QStringLiteral(Prefix "ServidorPadrao"), v);                                                        \
    }                                                                                                                  \
    QString TConfigLocal::P##BancoPadrao()                                                                             \
    {                                                                                                                  \
        return defaultText(QStringLiteral(Prefix "BancoPadrao"));                                                      \
    }                                                                                                                  \
    void TConfigLocal::set##P##BancoPadrao(const QString& v)                                                           \
    {                                                                                                                  \
        setDefault(QStringLiteral(Prefix "BancoPadrao"), v);                                                           \
    }                                                                                                                  \
    int TConfigLocal::P##PortaPadrao()                                                                                 \
    {                                                                                                                  \
        return defaultInt(QStringLiteral(Prefix "PortaPadrao"));                                                       \
    }                                                                                                                  \
    void TConfigLocal::set##P##PortaPadrao(int v)                                                                      \
    {                                                                                                                  \
        setDefault(QStringLiteral(Prefix "PortaPadrao"), QString::number(v));                                          \
    }                                                                                                                  \
    QString TConfigLocal::P##UsuarioPadrao()                                                                           \
    {                                                                                                                  \
        return defaultText(QStringLiteral(Prefix "UsuarioPadrao"));                                                    \
    }                                                                                                                  \
    void TConfigLocal::set##P##UsuarioPadrao(const QString& v)                                                         \
    {                                                                                                                  \
        setDefault(QStringLiteral(Prefix "UsuarioPadrao"), v);                                                         \
    }                                                                                                                  \
    QString TConfigLocal::P##SenhaPadrao()                                                                             \
    {                                                                                                                  \
        return defaultPassword(QStringLiteral(Prefix));                                                                \
    }                                                                                                                  \
    void TConfigLocal::set##P##SenhaPadrao(const QString& v)                                                           \
    {                                                                                                                  \
        setDefault(QStringLiteral(Prefix "SenhaPadrao"), v.isEmpty() ? QString() : ProtectText(v));                    \
    }                                                                                                                  \
    QString TConfigLocal::P##Servidor()                                                                                \
    {                                                                                                                  \
        return workingText(QStringLiteral(Prefix), QStringLiteral("Servidor"));                                        \
    }                                                                                                                  \
    void TConfigLocal::set##P##Servidor(const QString& v)                                                              \
    {                                                                                                                  \
        WriteString(QStringLiteral(Prefix "Servidor"), v);                                                             \
    }                                                                                                                  \
    QString TConfigLocal::P##Banco()                                                                                   \
    {                                                                                                                  \
        return workingText(QStringLiteral(Prefix), QStringLiteral("Banco"));                                           \
    }                                                                                                                  \
    void TConfigLocal::set##P##Banco(const QString& v)                                                                 \
    {                                                                                                                  \
        WriteString(QStringLiteral(Prefix "Banco"), v);                                                                \
    }                                                                                                                  \
    int TConfigLocal::P##Porta()                                                                                       \
    {                                                                                                                  \
        return workingPort(QStringLiteral(Prefix));                                                                    \
    }                                                                                                                  \
    void TConfigLocal::set##P##Porta(int v)                                                                            \
    {                                                                                                                  \
        WriteInteger(QStringLiteral(Prefix "Porta"), v);                                                               \
    }                                                                                                                  \
    QString TConfigLocal::P##Usuario()                                                                                 \
    {                                                                                                                  \
        return workingText(QStringLiteral(Prefix), QStringLiteral("Usuario"));                                         \
    }                                                                                                                  \
    void TConfigLocal::set##P##Usuario(const QString& v)                                                               \
    {                                                                                                                  \
        WriteString(QStringLiteral(Prefix "Usuario"), v);                                                              \
    }                                                                                                                  \
    QString TConfigLocal::P##Senha()                                                                                   \
    {                                                                                                                  \
        return workingPassword(QStringLiteral(Prefix));                                                                \
    }                                                                                                                  \
    void TConfigLocal::set##P##Senha(const QString& v)                                                                 \
    {                                                                                                                  \
        WriteString(QStringLiteral(Prefix "Senha"), v.isEmpty() ? QString() : ProtectText(v));                         \
    }

// Each line defines the 20 accessors the header declares for one server: a getter and a setter for
// five working and five default values. The first argument is pasted into the method names; the
// second must be a string literal, since the key is formed by joining adjacent literals, as in
// "SQL" "Banco". A new server needs a line here, its declarations in the header and a case in
// prefixOf.
KY_SERVER_PROPERTIES(SQL, "SQL")
KY_SERVER_PROPERTIES(SQLLeitura, "SQLLeitura")
KY_SERVER_PROPERTIES(SQLVizo, "SQLVizo")
#undef KY_SERVER_PROPERTIES

int TConfigLocal::TempoLimiteFiltroSQL()
{
    return ReadInteger(QStringLiteral("TempoLimiteFiltroSQL"), 30, 1, 3600);
}
void TConfigLocal::setTempoLimiteFiltroSQL(int v)
{
    // The value is written as given; the bounds 1 and 3600 are passed only when reading.
    WriteInteger(QStringLiteral("TempoLimiteFiltroSQL"), v);
}

int TConfigLocal::TempoLimiteLeitura(TServidor servidor)
{
    // Ten minutes for the replica, two for the other servers. The upper bound of 86400 seconds is
    // one day.
    const int padrao = servidor == TServidor::Leitura ? 600 : 120;
    return ReadInteger(prefixOf(servidor) + QStringLiteral("TempoLimiteLeitura"), padrao, 1, 86400);
}

int TConfigLocal::TempoLimiteEscrita(TServidor servidor)
{
    // Sending has the same default of 60 seconds for all servers, as only waiting for the answer
    // grows with long queries.
    return ReadInteger(prefixOf(servidor) + QStringLiteral("TempoLimiteEscrita"), 60, 1, 86400);
}

QString TConfigLocal::SQLMonitor()
{
    return ReadString(QStringLiteral("SQLMonitor"));
}
void TConfigLocal::setSQLMonitor(const QString& v)
{
    WriteString(QStringLiteral("SQLMonitor"), v);
}
QString TConfigLocal::PastaModelosImpressao()
{
    // Trimmed so that a value of blanks alone counts as empty, which callers take to mean the
    // program's folder.
    return ReadString(QStringLiteral("PastaModelosImpressao")).trimmed();
}
QString TConfigLocal::ProgCalculadora()
{
    // Trimmed for the same reason: blanks alone mean that no calculator is offered.
    return ReadString(QStringLiteral("ProgCalculadora")).trimmed();
}
void TConfigLocal::setProgCalculadora(const QString& v)
{
    WriteString(QStringLiteral("ProgCalculadora"), v);
}
QString TConfigLocal::ServidorAntifraude()
{
    return ReadString(QStringLiteral("ServidorAntifraude"));
}
void TConfigLocal::setServidorAntifraude(const QString& v)
{
    WriteString(QStringLiteral("ServidorAntifraude"), v);
}
QString TConfigLocal::AntifraudeToken()
{
    // Decoded like a password, so a token stored as plain text normally reads as empty.
    return DecodePassword(ReadString(QStringLiteral("AntifraudeToken")));
}
QString TConfigLocal::AntifraudeCertificados()
{
    return ReadString(QStringLiteral("AntifraudeCertificados")).trimmed();
}

// All three keys are rewritten on each call. An empty token clears the stored one, so a caller
// that means to keep it must pass it in again. Address and authority are trimmed, but the token is
// stored exactly as given.
void TConfigLocal::GravarAntifraude(const QString& Endereco, const QString& Token, const QString& Autoridade)
{
    setServidorAntifraude(Endereco.trimmed());
    WriteString(QStringLiteral("AntifraudeToken"), Token.isEmpty() ? QString() : ProtectText(Token));
    WriteString(QStringLiteral("AntifraudeCertificados"), Autoridade.trimmed());
}
bool TConfigLocal::AtualizacaoAtiva()
{
    // Updates are on unless the file turns them off, so a file without this key has them active.
    return ReadBool(QStringLiteral("AtualizacaoAtiva"), true);
}
QString TConfigLocal::ProgGpsEndereco()
{
    // Goes to the ini object directly because DoRead is tied to the "ConfigPadrao" section and
    // this value lies in "ProgGps".
    return m_ini->ReadString(QStringLiteral("ProgGps"), QStringLiteral("Endereco"), QString());
}
void TConfigLocal::setProgGpsEndereco(const QString& v)
{
    m_ini->WriteString(QStringLiteral("ProgGps"), QStringLiteral("Endereco"), v);
}

// Taken from the user's system proxy settings and not from the ini file, so it does not depend on
// which settings file is in use. Without a server the result is empty, not ":0".
QString TConfigLocal::ProxyEndereco()
{
    QString server;
    int port = 0;
    GetIEProxy(server, port);
    if (server.isEmpty())
        return QString();
    return server + QLatin1Char(':') + QString::number(port);
}

// Splits at the first colon: "proxy:3128" gives server "proxy" and port 3128. With no colon, as in
// "proxy", or with a port that is not a number, as in "proxy:abc", the server is still set and the
// port is 0.
void TConfigLocal::setProxyEndereco(const QString& v)
{
    const qsizetype colon = v.indexOf(QLatin1Char(':'));
    const QString server = colon < 0 ? v : v.left(colon);
    bool ok = false;
    const int port = colon < 0 ? 0 : v.mid(colon + 1).toInt(&ok);
    SetIEProxy(server, ok ? port : 0);
}
