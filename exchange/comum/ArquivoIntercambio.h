#pragma once

// What every file written for an outside system shares: its lines as Windows-1252 bytes with CR LF
// after each, and the file written aside and moved into the chosen folder under a name that cannot
// leave it.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every line in Windows-1252, one byte a character, CR LF after each (the last too), no
// byte-order mark.
QByteArray LinhasWin1252(const QStringList& Linhas);

// Bytes written as Nome inside Pasta (aside, then moved over a file of that name). A name that
// would leave the folder, a missing folder and a failed write raise a Portuguese error. The path
// written.
QString GravarArquivoNaPasta(const QString& Pasta, const QString& Nome, const QByteArray& Bytes);

// Every control character (CR, LF, TAB, ...) as a blank, so no text breaks a fixed width.
QString SemCaracteresControle(const QString& Texto);
