/*
 * Starts an outside program and polls until it ends or the time is up. Both ExecuteProcess
 * overloads reduce their parameters to an argument list plus a readable command line and hand them
 * to run, which starts the program and waits either inside an event loop or by sleeping. A timeout
 * ends only the wait; stopping the program takes a separate KillProcess with the returned id.
 */
#include "KyProcess.h"

#include "KyMessages.h"
#include "OsProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// How often the wait looks whether the program has ended.
constexpr int WaitStepMs = 50;
constexpr int BlockedStepMs = 5;

QString quoted(const QString& Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// Runs the event loop for at most Ms milliseconds, sleeping while nothing happens.
void processEventsFor(int Ms)
{
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CommandLine: how the start is named in the failure message.
qint64 run(const QString& FileName, const QStringList& Arguments, const QString& CommandLine, std::uint32_t Timeout,
           bool ProcessMessages)
{
    QString error;
    const qint64 pid = osStartProcess(FileName, Arguments, QFileInfo(FileName).absolutePath(), error);
    if (pid == 0)
        RaiseErrorFmt(QStringLiteral("Não foi possível criar o processo.\r%s.\r\r%s"), {error, CommandLine});

    // KyWaitForever must be singled out, since as a plain number it would expire after some 49
    // days.
    QDeadlineTimer deadline = Timeout == KyWaitForever ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                       : QDeadlineTimer(static_cast<qint64>(Timeout));
    // An event loop needs an application object; without one the wait falls back to sleeping.
    const bool loop = ProcessMessages && QCoreApplication::instance();
    // A Timeout of 0 has expired already, so the id is returned without waiting.
    while (osProcessRunning(pid) && !deadline.hasExpired()) {
        const int left =
            deadline.isForever() ? WaitStepMs : static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
        // The step shrinks near the deadline: with 20 ms left it waits 20, not 50. Handlers run in
        // here, so the caller's state may change before run returns.
        if (loop)
            processEventsFor(std::min(WaitStepMs, left));
        else
            QThread::msleep(static_cast<unsigned long>(std::min(BlockedStepMs, left)));
    }
    return pid;
}

} // namespace

qint64 ExecuteProcess(const QString& FileName, const QString& Params, int /*ShowWindow*/, std::uint32_t Timeout,
                      bool ProcessMessages)
{
    return run(FileName, QProcess::splitCommand(Params), quoted(FileName) + QLatin1Char(' ') + Params, Timeout,
               ProcessMessages);
}

qint64 ExecuteProcess(const QString& FileName, const QStringList& Params, int /*ShowWindow*/, std::uint32_t Timeout,
                      bool ProcessMessages)
{
    QString line = quoted(FileName);
    // The quotes serve only the failure message; run receives the list unchanged.
    for (const QString& p : Params)
        line += QLatin1Char(' ') + (p.contains(QLatin1Char(' ')) ? quoted(p) : p);
    return run(FileName, Params, line, Timeout, ProcessMessages);
}

bool KillProcess(qint64 ProcessId)
{
    return osKillProcess(ProcessId);
}
