#pragma once

// What the main window asks of the desktop it runs on: ending the user's terminal-server session
// when the program closes there, and the viewer of the context help.

#include <QString>
#include <QStringList>

// The command that ends the session of a terminal server when the program closes on one: a
// program and its arguments, run without a shell. None unless configured, by the setter or by
// the environment variable KY_ENCERRAR_SESSAO_TS (split as a command line); Linux terminal
// servers otherwise end their sessions by their own means.
void osSetTerminalSessionEndCommand(const QStringList& ProgramAndArguments);
QStringList osTerminalSessionEndCommand();
// Starts the configured command on its own, without waiting; does nothing (false) when none is
// configured, false also when it could not be started.
bool osEndTerminalSession();

// The program and arguments that show the topic of help context Context of the compiled help
// file HelpFile: the system's help viewer with its context option. The program is found on the
// search path; when it is not installed its bare name is given, which then fails to start.
QStringList osHelpViewerCommand(const QString& HelpFile, int Context);

// The terminal-server tools of Windows servers (the server's desktop, its administrator): started
// with the show mode where they exist; false where the system has none of them (Linux).
bool osStartTerminalServerTool(const QString& Program, int ShowMode);
