#pragma once

// What the library asks of the operating system about the running process, its session and the
// machine. Linux forms of the calls the program was designed on.

#include <QByteArray>
#include <QString>

#include <cstdint>

// Full path of the running program's file.
QString osExecutablePath();
// Full path of the program or shared library file whose code or data holds Address (the running
// program's file when nothing tells otherwise).
QString osModulePath(const void* Address);

// The environment variable Name; the names are compared ignoring case when no variable has
// exactly that name, as names of the program's first platform are case-insensitive.
QString osEnvironmentVariable(const QString& Name);

// The login-session id of this process as the kernel keeps it; 0 when the system does not tell.
std::uint32_t osSessionId();

// The client computer of a remote session: the address the secure-shell login came from, or
// the host of a remote X display; empty at the console.
QString osRemoteClientName();

// The operating-system user's login name.
QString osUserName();

// Total physical memory in bytes; 0 when unknown.
std::uint64_t osTotalPhysicalMemory();

// -1 when the machine reports no system battery, 1 when it has one, 0 when it cannot tell.
int osSystemBattery();

// The processor's brand name as the processor reports it (at most 48 characters).
QString osCpuBrand();

// The contents of the named section of an ELF program or library file; false when the file is
// not one or has no such section.
bool osReadElfSection(const QString& FileName, const char* SectionName, QByteArray& Data);
