#pragma once

// The 8-bit code page of the system's stored texts (hexadecimal passwords, the text log): Windows
// code page 1252 by a fixed table, whatever the machine's own locale.

#include <QByteArray>
#include <QString>

// Each byte as its Windows-1252 character (the five bytes the code page leaves undefined map to
// the control characters of the same code, as Windows does).
QString Win1252ToString(const QByteArray& Bytes);
// Each character as its Windows-1252 byte; a character the code page lacks becomes "?".
QByteArray StringToWin1252(const QString& Text);
// The same bytes appended to Into, for a file written line after line.
void AppendWin1252(QByteArray& Into, QStringView Text);
