/*
 * Chooses and starts the outside programs for ending a terminal session and composes the command
 * that shows a help page. A session command set by the program takes precedence over the
 * environment variable.
 */
#include "OsDesktop.h"

#include "OsProcess.h"
#include "OsSystem.h"

#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

namespace {

QMutex g_lock;
// Tells an empty command set on purpose, which turns the feature off, from none set at all.
bool g_set = false;
QStringList g_command;

// A program named without a folder is looked for on the search path.
QString resolved(const QString& program)
{
    if (program.contains(QLatin1Char('/')))
        return program;
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? program : found;
}

} // namespace

void osSetTerminalSessionEndCommand(const QStringList& ProgramAndArguments)
{
    QMutexLocker lock(&g_lock);
    g_set = true;
    g_command = ProgramAndArguments;
}

QStringList osTerminalSessionEndCommand()
{
    {
        QMutexLocker lock(&g_lock);
        if (g_set)
            return g_command;
    }
    // Double quotes keep spaces together: prog "a b" splits into prog and a b.
    return QProcess::splitCommand(osEnvironmentVariable(QStringLiteral("KY_ENCERRAR_SESSAO_TS")).trimmed());
}

bool osEndTerminalSession()
{
    QStringList command = osTerminalSessionEndCommand();
    if (command.isEmpty() || command.first().isEmpty())
        return false;
    // Taking the program off the list leaves only its arguments for the start below.
    const QString program = resolved(command.takeFirst());
    return osStartDetachedProgram(program, command);
}

QStringList osHelpViewerCommand(const QString& HelpFile, int Context)
{
    return {resolved(QStringLiteral("xchm")), QStringLiteral("-c"), QString::number(Context),
            QFileInfo(HelpFile).absoluteFilePath()};
}

bool osStartTerminalServerTool(const QString& Program, int ShowMode)
{
    // Windows tools: a Linux server has neither its desktop program nor its administrator.
    Q_UNUSED(Program);
    Q_UNUSED(ShowMode);
    return false;
}
