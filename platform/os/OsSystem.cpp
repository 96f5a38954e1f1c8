/*
 * Answers questions about the process, its session and the machine from /proc, /sys, the
 * environment, the C library and the CPUID instruction. The functions keep no state between calls,
 * and osModulePath falls back on osExecutablePath. Where a source cannot be read the result is an
 * empty string, 0 or false, with no reason given. The ELF reader checks the identification bytes
 * first, and their class byte picks the 32-bit or 64-bit header layout for the search.
 */
#include "OsSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <pwd.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

extern char** environ;

QString osExecutablePath()
{
    // The kernel's link is resolved to the real file; the path comes back empty when that file no
    // longer exists.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString osModulePath(const void* Address)
{
    Dl_info info{};
    if (::dladdr(Address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return osExecutablePath();
    const QString path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    return path.isEmpty() ? osExecutablePath() : path;
}

QString osEnvironmentVariable(const QString& Name)
{
    const QByteArray name = Name.toLocal8Bit();
    if (const char* exact = ::getenv(name.constData()))
        return QString::fromLocal8Bit(exact);
    // The first entry in environ's order wins when several names differ only in case.
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq)
            continue;
        if (QString::fromLocal8Bit(*e, eq - *e).compare(Name, Qt::CaseInsensitive) == 0)
            return QString::fromLocal8Bit(eq + 1);
    }
    return QString();
}

std::uint32_t osSessionId()
{
    QFile f(QStringLiteral("/proc/self/sessionid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    // The range check also keeps the cast below from cutting a larger number down to a false id.
    const qulonglong id = f.readAll().trimmed().toULongLong(&ok);
    // (unsigned)-1 is the kernel's "no login session".
    if (!ok || id >= 0xFFFFFFFFull)
        return 0;
    return std::uint32_t(id);
}

QString osRemoteClientName()
{
    // "SSH_CONNECTION" and "SSH_CLIENT" begin with the client's address.
    for (const char* var : {"SSH_CONNECTION", "SSH_CLIENT"}) {
        const QString v = qEnvironmentVariable(var).trimmed();
        if (!v.isEmpty())
            return v.section(QLatin1Char(' '), 0, 0);
    }
    // A display "host:n" belongs to another machine; ":n" and "unix:n" are local.
    const QString display = qEnvironmentVariable("DISPLAY");
    // The last colon is taken, since a host may hold colons itself: "pc1:10.0" gives 3 and the
    // host "pc1", while ":0" gives 0 and is passed over as local.
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        const QString host = display.left(colon);
        if (host != QLatin1String("unix") && host != QLatin1String("localhost") && !host.startsWith(QLatin1Char('/')))
            return host;
    }
    return QString();
}

QString osUserName()
{
    // The effective user is asked for, so a process running under another identity reports that
    // one; USER serves only when the account has no entry.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

std::uint64_t osTotalPhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened before the product, which would overflow a 32-bit long on a machine
    // with 4 GiB or more.
    return std::uint64_t(pages) * std::uint64_t(pageSize);
}

int osSystemBattery()
{
    const QDir supplies(QStringLiteral("/sys/class/power_supply"));
    if (!supplies.exists())
        return 0;
    const QStringList names = supplies.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        QFile type(supplies.filePath(name + QStringLiteral("/type")));
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "Battery")
            return 1;
    }
    return -1;
}

QString osCpuBrand()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The first query returns the highest extended leaf. The brand takes leaves 0x80000002 to
    // 0x80000004 at 16 bytes each, 48 in all, and the zeroed 49th byte ends the text.
    if (__get_cpuid(0x80000000u, &a, &b, &c, &d) && a >= 0x80000004u) {
        char brand[49] = {};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            unsigned r[4] = {};
            __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
            std::memcpy(brand + leaf * 16, r, 16);
        }
        return QString::fromLatin1(brand);
    }
#endif
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            const QByteArray line = f.readLine();
            if (line.startsWith("model name")) {
                const qsizetype colon = line.indexOf(':');
                return QString::fromLatin1(line.mid(colon + 1).trimmed().left(48));
            }
        }
    }
    return QString();
}

namespace {

// Finds a section by name: reads the file header, loads the table of section names, then walks the
// section headers comparing names. Data is filled only from the first section that matches.
template <typename Ehdr, typename Shdr> bool readSection(QFile& f, const char* sectionName, QByteArray& data)
{
    Ehdr eh;
    if (!f.seek(0) || f.read(reinterpret_cast<char*>(&eh), sizeof eh) != qint64(sizeof eh))
        return false;
    // The entry size must equal the structure read, or the index arithmetic below would land
    // between headers.
    if (eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum)
        return false;
    const qint64 fileSize = f.size();
    auto readHeader = [&](unsigned index, Shdr& sh) {
        const qint64 at = qint64(eh.e_shoff) + qint64(index) * qint64(sizeof(Shdr));
        return at > 0 && at + qint64(sizeof sh) <= fileSize && f.seek(at)
               && f.read(reinterpret_cast<char*>(&sh), sizeof sh) == qint64(sizeof sh);
    };
    auto readBytes = [&](const Shdr& sh, QByteArray& out) {
        // A NOBITS section, such as .bss, has a size but no bytes in the file.
        if (sh.sh_type == SHT_NOBITS || qint64(sh.sh_offset) < 0 || qint64(sh.sh_size) < 0
            || qint64(sh.sh_offset) + qint64(sh.sh_size) > fileSize || !f.seek(qint64(sh.sh_offset)))
            return false;
        out = f.read(qint64(sh.sh_size));
        return out.size() == qsizetype(sh.sh_size);
    };
    Shdr names;
    QByteArray nameTable;
    if (!readHeader(eh.e_shstrndx, names) || !readBytes(names, nameTable))
        return false;
    // The added zero ends the last name, so strcmp stops inside the buffer even if the file's
    // table does not close it.
    nameTable.append('\0');
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        Shdr sh;
        if (!readHeader(i, sh))
            return false;
        if (sh.sh_name >= std::size_t(nameTable.size()))
            continue;
        if (std::strcmp(nameTable.constData() + sh.sh_name, sectionName) == 0)
            return readBytes(sh, data);
    }
    return false;
}

} // namespace

bool osReadElfSection(const QString& FileName, const char* SectionName, QByteArray& Data)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    unsigned char ident[EI_NIDENT];
    if (f.read(reinterpret_cast<char*>(ident), EI_NIDENT) != EI_NIDENT || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return false;
    // Only files of this machine's byte order are read.
    const bool little = ident[EI_DATA] == ELFDATA2LSB;
    if (little != (Q_BYTE_ORDER == Q_LITTLE_ENDIAN))
        return false;
    if (ident[EI_CLASS] == ELFCLASS64)
        return readSection<Elf64_Ehdr, Elf64_Shdr>(f, SectionName, Data);
    if (ident[EI_CLASS] == ELFCLASS32)
        return readSection<Elf32_Ehdr, Elf32_Shdr>(f, SectionName, Data);
    return false;
}
