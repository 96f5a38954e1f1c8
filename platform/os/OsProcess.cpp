#include "OsProcess.h"

#include <QByteArray>
#include <QFile>

#include <spawn.h>
#include <unistd.h>

#include <vector>

extern char** environ;

bool osStartDetachedProgram(const QString& Program, const QStringList& Arguments)
{
    const QByteArray program = QFile::encodeName(Program);
    std::vector<QByteArray> args;
    args.push_back(program);
    for (const QString& a : Arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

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
