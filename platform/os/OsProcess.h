#pragma once

// Starting programs as processes of their own: the restart after a self-update, and the outside
// programs the system waits for (the card-terminal program).

#include <QString>
#include <QtGlobal>
#include <QStringList>

// Starts Program with Arguments as an independent process (its own session, none of our open
// descriptors beyond standard input, output and error), without waiting for it. False when it
// could not be started.
bool osStartDetachedProgram(const QString& Program, const QStringList& Arguments);

// The restart after an update: erases OldProgramFile (the renamed file of the running program;
// the system lets a file in use be erased, the running process keeps its copy) when one is named,
// then starts Program with no arguments. False when the program could not be started; a file
// that cannot be erased is left.
bool osRestartProgram(const QString& Program, const QString& OldProgramFile);

// Starts Program with Arguments (no shell between: every argument reaches the program as it
// stands) in WorkingFolder, as a child of this process. Its id, or 0 with the system's text for
// the failure in Error.
qint64 osStartProcess(const QString& Program, const QStringList& Arguments, const QString& WorkingFolder,
                      QString& Error);
// True while a process started by osStartProcess runs; once it has ended it is reaped and False.
// For any other id: whether a process with that id exists.
bool osProcessRunning(qint64 ProcessId);
// Ends the process at once. True when the system ended it; False when it had ended already, does
// not exist or may not be ended by this user.
bool osKillProcess(qint64 ProcessId);
