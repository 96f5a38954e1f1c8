#pragma once

// Handing bytes for a printer to the operating system unchanged (no driver in between): a
// text-mode printer receives its own command language.

#include <QByteArray>
#include <QString>

// Printer: an absolute path (a file, or the printer's device) gets the bytes written to it;
// anything else names a print queue of the system, which receives them as a raw job through the
// system's print command ("lp", or the command in KY_RAW_PRINT_COMMAND), named Title in the
// queue when one is given. False with the reason in Error when the bytes could not be handed over.
bool osSendRawToPrinter(const QString& Printer, const QByteArray& Data, QString& Error, const QString& Title = {});
