#pragma once

// Starting an outside program and waiting for it (the card-terminal program of the sales), and
// ending a process by its id.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>

// The timeout that waits as long as the program runs.
constexpr std::uint32_t KyWaitForever = 0xFFFFFFFFu;
// The window show mode of a normal window (the only mode a program started here gets).
constexpr int SW_SHOWNORMAL = 5;

// Starts FileName with Params in the program's own folder and waits until it ends or Timeout
// milliseconds pass; returns its id (it may still run when the time ran out). The parameters are
// the program's arguments, never a command for a shell: a text is split at blanks outside double
// quotes. With ProcessMessages the window stays responsive during the wait (user actions and
// timers run); without, the caller is blocked. A program that cannot be started raises "Não foi
// possível criar o processo.\r%s.\r\r%s" with the system's text and the command line.
qint64 ExecuteProcess(const QString& FileName, const QString& Params, int ShowWindow, std::uint32_t Timeout,
                      bool ProcessMessages);
qint64 ExecuteProcess(const QString& FileName, const QStringList& Params, int ShowWindow, std::uint32_t Timeout,
                      bool ProcessMessages);

// Ends the process; True when the system ended it, False when it had ended already, does not
// exist or may not be ended. Never raises.
bool KillProcess(qint64 ProcessId);
