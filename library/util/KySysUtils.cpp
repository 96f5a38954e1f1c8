/*
 * Answers questions about the machine, the file system and the program's own version, and keeps
 * the user's proxy choice. File search and file size share one matcher, findEntries, so names and
 * wildcards are treated alike in both. The version text is parsed at compile time into a record
 * inside the binary, and ReadFileVersion takes it out again by section name. Proxy data goes from
 * SetIEProxy into an ini file, then through GetIEProxy and ApplyIEProxy to Qt's application-wide
 * proxy. The settings path is the one changeable value held here, guarded by a mutex.
 */
#include "KySysUtils.h"

#include "Formats.h"
#include "KyIniFile.h"
#include "OsSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

#include <cstring>
#include <mutex>

namespace {

// ---- The program's version record ----

// The record sits in a section of its own in the program file, where ReadFileVersion finds it;
// its layout follows the fixed file information of version resources.
struct VersionRecord {
    std::uint32_t signature;
    std::uint32_t structVersion;
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
};
constexpr std::uint32_t VersionSignature = 0xFEEF04BDu;
// Must stay equal to the section name in ProgramVersion's attribute, because ReadFileVersion looks
// the record up by this text.
constexpr const char VersionSection[] = "ky_version";

// Returns the run of digits at position index, counting from 0: each round skips to the next run
// and overwrites value. For "2.10.5" index 1 gives 10, and index 3 gives 0 because p already rests
// on the terminator. Masking after each digit keeps 16 bits (65537 becomes 1) and the product
// within 32.
constexpr std::uint32_t versionNumber(const char* text, int index)
{
    const char* p = text;
    std::uint32_t value = 0;
    for (int k = 0; k <= index; ++k) {
        value = 0;
        while (*p && (*p < '0' || *p > '9'))
            ++p;
        while (*p >= '0' && *p <= '9')
            value = (value * 10 + std::uint32_t(*p++ - '0')) & 0xFFFF;
    }
    return value;
}

constexpr VersionRecord makeRecord(const char* text)
{
    return {VersionSignature, 0x00010000u, versionNumber(text, 0) << 16 | versionNumber(text, 1),
            versionNumber(text, 2) << 16 | versionNumber(text, 3)};
}

// Being constexpr, the finished bytes lie in the section and can be read without running the
// program. "used" stops the compiler from dropping the object, "retain" stops the linker's section
// garbage collection.
[[gnu::used, gnu::retain, gnu::section("ky_version")]] constexpr VersionRecord ProgramVersion = makeRecord(KY_VERSION);

// ---- Proxy settings store ----

const QString InternetSection = QStringLiteral("Internet Settings");
const QString ProxyServerKey = QStringLiteral("ProxyServer");
const QString ProxyEnableKey = QStringLiteral("ProxyEnable");

std::mutex g_settingsMutex;
// Empty means the default path; read and written only while g_settingsMutex is held.
QString g_settingsFile;

bool isDecimalInteger(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re.match(s).hasMatch();
}

// ---- File search ----

int attributesOf(const QFileInfo& info)
{
    int attr = 0;
    if (info.fileName().startsWith(QLatin1Char('.')))
        attr |= faHidden;
    // A link whose target is gone is neither folder nor file, so it also counts as faSysFile.
    if (info.isDir())
        attr |= faDirectory;
    else if (!info.isFile())
        attr |= faSysFile; // devices, sockets, pipes
    if (!info.isWritable())
        attr |= faReadOnly;
    return attr;
}

// The entries of Mask's folder that match it, in name order.
QFileInfoList findEntries(const QString& Mask, int Attributes)
{
    const QFileInfo maskInfo(Mask);
    const QString pattern = maskInfo.fileName();
    const QString folder = Mask.left(Mask.size() - pattern.size());
    if (pattern.isEmpty())
        return {};
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    // The converted pattern is unanchored and would let "*.txt" accept "a.txt.bak"; anchoring
    // demands a match of the whole name.
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()), re.patternOptions());
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QFileInfoList result;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const int restricting = faHidden | faSysFile | faVolumeID | faDirectory;
    for (const QFileInfo& e : entries) {
        if (!anchored.match(e.fileName()).hasMatch())
            continue;
        // Drops an entry that has a restricting attribute the caller did not ask for. A hidden
        // folder has 0x12; with Attributes 0x10 the bit 0x02 is left over, so it is skipped.
        if ((attributesOf(e) & restricting & ~Attributes) != 0)
            continue;
        result.append(e);
    }
    return result;
}

} // namespace

QString AppPath()
{
    return QFileInfo(osExecutablePath()).absolutePath() + QLatin1Char('/');
}

QString TempPath()
{
    QString path = QDir::tempPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

std::uint32_t CurrentSessionId()
{
    return osSessionId();
}

QString TerminalClientName()
{
    return osRemoteClientName();
}

QString ClientComputerName()
{
    const QString name = osEnvironmentVariable(QStringLiteral("ClientName"));
    if (!name.trimmed().isEmpty())
        return name;
    return TerminalClientName();
}

QRect WorkAreaRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    const QRect area = screen->availableGeometry();
    if (area.isValid() && !area.isEmpty())
        return area;
    return QRect(QPoint(0, 0), screen->size());
}

bool FindFiles(QStringList& List, const QString& Mask, int Attributes)
{
    // Cut from the mask again so that results keep the caller's own spelling of the folder; a mask
    // without a folder yields bare names.
    const QString folder = Mask.left(Mask.size() - QFileInfo(Mask).fileName().size());
    for (const QFileInfo& e : findEntries(Mask, Attributes))
        List.append(folder + e.fileName());
    return !List.isEmpty();
}

std::int64_t FileSizeOf(const QString& Path)
{
    // Path passes through the mask matcher, so case is ignored, * and ? act as wildcards, and the
    // first match in name order decides.
    const QFileInfoList entries = findEntries(Path, faAnyFile);
    if (entries.isEmpty() || entries.first().isDir())
        return 0;
    return entries.first().size();
}

// Unlike the ?: operator, a call evaluates both values first, so neither expression may rely on
// Condition having been tested. This holds for each overload.
QString IIF(bool Condition, const QString& IfTrue, const QString& IfFalse)
{
    return Condition ? IfTrue : IfFalse;
}

QString IIF(bool Condition, const char* IfTrue, const char* IfFalse)
{
    return QString::fromUtf8(Condition ? IfTrue : IfFalse);
}

std::int32_t IIF(bool Condition, std::int32_t IfTrue, std::int32_t IfFalse)
{
    return Condition ? IfTrue : IfFalse;
}

std::uint32_t IIF(bool Condition, std::uint32_t IfTrue, std::uint32_t IfFalse)
{
    return Condition ? IfTrue : IfFalse;
}

double IIF(bool Condition, double IfTrue, double IfFalse)
{
    return Condition ? IfTrue : IfFalse;
}

Variant IIF(bool Condition, const Variant& IfTrue, const Variant& IfFalse)
{
    return Condition ? IfTrue : IfFalse;
}

void ReadFileVersion(const QString& FileName, TFileVersion& Version)
{
    // Cleared first, so that a missing section, a short one or a different signature leaves
    // 0.0.0.0.
    Version = TFileVersion();
    QByteArray data;
    if (!osReadElfSection(FileName, VersionSection, data) || data.size() < qsizetype(sizeof(VersionRecord)))
        return;
    VersionRecord record;
    // Copied because the array's bytes have no guaranteed alignment for the struct. The numbers
    // are taken in this machine's byte order; a file of the opposite order fails the signature
    // test.
    std::memcpy(&record, data.constData(), sizeof record);
    if (record.signature != VersionSignature)
        return;
    Version.MS = record.fileVersionMS;
    Version.LS = record.fileVersionLS;
}

void ReadAppVersion(TFileVersion& Version)
{
    // The record is read from the file that carries it: the program itself, or the library when
    // the subsystems are linked as shared libraries (the test build).
    ReadFileVersion(osModulePath(&ProgramVersion), Version);
}

void StrToVersion(const QString& S, TFileVersion& Version)
{
    std::uint32_t numbers[4] = {};
    qsizetype i = 0;
    const qsizetype n = S.size();
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // Follows the same rules as versionNumber, so both read a text alike: "v3.1 build 7" becomes
    // 3.1.7.0.
    for (std::uint32_t& number : numbers) {
        while (i < n && !isDigit(S[i]))
            ++i;
        while (i < n && isDigit(S[i]))
            number = (number * 10 + std::uint32_t(S[i++].unicode() - u'0')) & 0xFFFF;
    }
    Version.MS = numbers[0] << 16 | numbers[1];
    Version.LS = numbers[2] << 16 | numbers[3];
}

QString VersionToStr(const TFileVersion& Version)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Version.Major())
        .arg(Version.Minor())
        .arg(Version.Release())
        .arg(Version.Build());
}

// Returns a copy and releases the lock on return. GetIEProxy and SetIEProxy thus use the file
// without holding the mutex, which is not recursive and would block on a nested call.
QString InternetSettingsFileName()
{
    std::lock_guard lock(g_settingsMutex);
    if (!g_settingsFile.isEmpty())
        return g_settingsFile;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/ky/InternetSettings.ini");
}

void SetInternetSettingsFileName(const QString& FileName)
{
    std::lock_guard lock(g_settingsMutex);
    g_settingsFile = FileName;
}

// Server and Port are filled even when the proxy turns out to be disabled, and stay as the caller
// set them when ProxyServer is absent.
bool GetIEProxy(QString& Server, int& Port)
{
    const QString fileName = InternetSettingsFileName();
    if (!QFileInfo::exists(fileName))
        return false;
    const TIniFile ini(fileName);
    if (!ini.SectionExists(InternetSection))
        return false;
    if (ini.ValueExists(InternetSection, ProxyServerKey)) {
        const QString text = ini.ReadString(InternetSection, ProxyServerKey, QString());
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            Server = text.left(colon);
            Port = TryStrToInt(text.mid(colon + 1)).value_or(80);
        } else {
            Server = text;
            Port = 80;
        }
    }
    if (!ini.ValueExists(InternetSection, ProxyEnableKey))
        return false;
    // For a number, one non-zero digit is enough: "-1" and "10" enable the proxy, "0" and "000" do
    // not. Testing the text avoids a conversion that could overflow.
    const QString enable = ini.ReadString(InternetSection, ProxyEnableKey, QString());
    // The store keeps texts only: a decimal number stands for the integer the proxy settings
    // write, anything else is a word of the list.
    if (isDecimalInteger(enable))
        return enable.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return QStringList{QStringLiteral("YES"), QStringLiteral("TRUE"), QStringLiteral("T"), QStringLiteral("ENABLED"),
                       QStringLiteral("1")}
        .contains(enable.toUpper());
}

bool SetIEProxy(const QString& Server, int Port)
{
    const QString fileName = InternetSettingsFileName();
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    // The ini object lives only inside this block, so it is destroyed before ApplyIEProxy opens
    // the file anew. Only EInOutError turns into false; other exceptions pass through.
    try {
        TIniFile ini(fileName);
        if (!Server.trimmed().isEmpty()) {
            ini.WriteString(InternetSection, ProxyServerKey, Server + QLatin1Char(':') + QString::number(Port));
            ini.WriteInteger(InternetSection, ProxyEnableKey, 1);
        } else {
            ini.WriteString(InternetSection, ProxyServerKey, QString());
            ini.WriteInteger(InternetSection, ProxyEnableKey, 0);
        }
    } catch (const EInOutError&) {
        return false;
    }
    ApplyIEProxy();
    return true;
}

void ApplyIEProxy()
{
    QString server;
    int port = 80;
    const bool enabled = GetIEProxy(server, port);
    server = server.trimmed();
    if (enabled && !server.isEmpty()) {
        // Must come before the cast to quint16, which would wrap 70000 to 4464.
        if (port <= 0 || port > 65535)
            port = 80;
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, server, quint16(port)));
    } else {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
}
