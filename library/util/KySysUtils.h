#pragma once

// Small operating-system helpers: where the program lives, the temporary folder, the computer's
// and the remote client's names, the desktop work area, file search and size, inline-if, the
// four-part version of a file and of the program, and the user's Internet proxy settings. None of
// them keeps state.

#include "Exception.h"
#include "Variant.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

// Folder of the running program's file, with a trailing "/".
QString AppPath();
// The system's temporary folder, with a trailing "/".
QString TempPath();
// The computer's network name.
QString ComputerName();
// The login-session id of this process; 0 when the system does not tell.
std::uint32_t CurrentSessionId();
// The client computer of the current remote session (empty at the console).
QString TerminalClientName();
// The environment variable "ClientName" unchanged when it is not blank, else TerminalClientName.
QString ClientComputerName();
// The desktop work area of the primary screen (without panels and task bars); the whole screen
// from (0, 0) when the work area is unknown, an empty rectangle without any screen.
QRect WorkAreaRect();

// Entry attributes of FindFiles. Normal files always match; hidden entries (names beginning with
// ".") and folders only when their attribute is asked for. Read-only and archive never restrict.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

// Appends to List the full path (the mask's folder with a trailing "/", then the name) of every
// entry of the mask's folder whose name matches the mask (wildcards * and ?, ignoring case) and
// the attributes, in name order; subfolders are not searched. True when List holds any entry
// afterwards.
bool FindFiles(QStringList& List, const QString& Mask, int Attributes);
// Size in bytes of the first entry matching Path (any attributes); 0 when there is none.
std::int64_t FileSizeOf(const QString& Path);

QString IIF(bool Condition, const QString& IfTrue, const QString& IfFalse);
QString IIF(bool Condition, const char* IfTrue, const char* IfFalse);
std::int32_t IIF(bool Condition, std::int32_t IfTrue, std::int32_t IfFalse);
std::uint32_t IIF(bool Condition, std::uint32_t IfTrue, std::uint32_t IfFalse);
double IIF(bool Condition, double IfTrue, double IfFalse);
Variant IIF(bool Condition, const Variant& IfTrue, const Variant& IfFalse);

// A four-part version held as two words: MS = major << 16 | minor, LS = release << 16 | build.
struct TFileVersion {
    std::uint32_t MS = 0;
    std::uint32_t LS = 0;

    std::uint16_t Major() const { return std::uint16_t(MS >> 16); }
    std::uint16_t Minor() const { return std::uint16_t(MS & 0xFFFF); }
    std::uint16_t Release() const { return std::uint16_t(LS >> 16); }
    std::uint16_t Build() const { return std::uint16_t(LS & 0xFFFF); }
    friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

// The version record of a program file built with this library (0.0.0.0 when it has none).
void ReadFileVersion(const QString& FileName, TFileVersion& Version);
// ReadFileVersion of the running program's file.
void ReadAppVersion(TFileVersion& Version);
// The first four runs of digits of S become major, minor, release and build (a missing run is 0,
// each keeps its lowest 16 bits); other characters only separate the runs.
void StrToVersion(const QString& S, TFileVersion& Version);
// "major.minor.release.build" in decimal.
QString VersionToStr(const TFileVersion& Version);

// The user's Internet proxy settings live in a settings file of the user's own ("ProxyServer",
// "ProxyEnable" in section "Internet Settings"); tests point it elsewhere.
QString InternetSettingsFileName();
void SetInternetSettingsFileName(const QString& FileName);

// Reads the proxy settings: Server and Port (80 when the text after ":" is not a number or there
// is no ":"); returns whether the proxy is enabled. False, and nothing read, without settings.
bool GetIEProxy(QString& Server, int& Port);
// Writes "host:port" and enables the proxy, or with a blank Server clears and disables it, then
// applies the settings to the program's network proxy. False when the settings cannot be written.
bool SetIEProxy(const QString& Server, int Port);
// Applies the stored settings to the program's network proxy (no proxy when disabled).
void ApplyIEProxy();
