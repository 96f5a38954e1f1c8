#pragma once

// Files the program writes beside the user's data whose contents must stay the owner's.

#include <QString>

class QFile;

// Opens FileName for appending, readable and writable by its owner only whether it is new or
// existed before (an existing file's permissions are narrowed). A symbolic link at the name, or
// anything but a regular file, is refused and nothing is written through it. False with the
// reason in Error.
bool osOpenAppendOwnerOnly(QFile& File, const QString& FileName, QString& Error);
