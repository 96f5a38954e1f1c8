#include "OsProcess.h"

#include "OsErro.h"

#include <QByteArray>
#include <QFile>

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

// The program and its arguments as the system's argument vector (the texts stay owned by Args).
std::vector<char*> argumentVector(const QString& Program, const QStringList& Arguments, std::vector<QByteArray>& Args)
{
    Args.push_back(QFile::encodeName(Program));
    for (const QString& a : Arguments)
        Args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : Args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

} // namespace

bool osStartDetachedProgram(const QString& Program, const QStringList& Arguments)
{
    std::vector<QByteArray> args;
    const std::vector<char*> argv = argumentVector(Program, Arguments, args);
    const QByteArray& program = args.front();

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attr) != 0)
        return false;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attr);
        return false;
    }
    // A session of its own: the new instance outlives this one and its terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Database sockets and files of this instance must not stay open in the new one.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.constData(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

bool osRestartProgram(const QString& Program, const QString& OldProgramFile)
{
    if (!OldProgramFile.isEmpty())
        ::unlink(QFile::encodeName(OldProgramFile).constData());
    return osStartDetachedProgram(Program, {});
}

namespace {

// The children osStartProcess started and nobody has reaped yet: an ended one is reaped by the
// next look at it, or by the next start, so none stays behind as a zombie for long.
QMutex childrenLock;
QSet<pid_t> children;

// True when the child ended and was reaped now. Called with the lock held.
bool reapIfEnded(pid_t pid)
{
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) {
        children.remove(pid);
        return true;
    }
    return false;
}

void reapEnded()
{
    const QSet<pid_t> started = children;
    for (pid_t pid : started)
        reapIfEnded(pid);
}

} // namespace

qint64 osStartProcess(const QString& Program, const QStringList& Arguments, const QString& WorkingFolder,
                      QString& Error)
{
    const QByteArray folder = QFile::encodeName(WorkingFolder);
    std::vector<QByteArray> args;
    const std::vector<char*> argv = argumentVector(Program, Arguments, args);
    const QByteArray& program = args.front();

    QMutexLocker lock(&childrenLock);
    reapEnded();
    posix_spawn_file_actions_t actions;
    int rc = posix_spawn_file_actions_init(&actions);
    if (rc == 0) {
        if (!folder.isEmpty())
            rc = posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Database sockets and files of this program must not stay open in the child.
        if (rc == 0)
            rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
        pid_t pid = 0;
        if (rc == 0)
            rc = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc == 0) {
            children.insert(pid);
            return pid;
        }
    }
    Error = osTextoErro(rc);
    return 0;
}

bool osProcessRunning(qint64 ProcessId)
{
    if (ProcessId <= 0)
        return false;
    const auto pid = static_cast<pid_t>(ProcessId);
    QMutexLocker lock(&childrenLock);
    if (children.contains(pid))
        return !reapIfEnded(pid);
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool osKillProcess(qint64 ProcessId)
{
    if (ProcessId <= 0)
        return false;
    const auto pid = static_cast<pid_t>(ProcessId);
    QMutexLocker lock(&childrenLock);
    const bool child = children.contains(pid);
    // A child that has ended is only a zombie: it cannot be ended again.
    if (child && reapIfEnded(pid))
        return false;
    if (::kill(pid, SIGKILL) != 0)
        return false;
    if (child) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        children.remove(pid);
    }
    return true;
}
