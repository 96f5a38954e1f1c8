#pragma once

// Starting a program as a process of its own, for the restart after a self-update.

#include <QString>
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
