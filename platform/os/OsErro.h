#pragma once

// The operating system's reasons for a failed call in the system's words: the C library describes
// them in English, which no box of the program shows.

#include <QString>

class QFileDevice;

// The reason of a system error code (errno), lower case and without a final full stop; an unknown
// code as "erro do sistema nº N".
QString osTextoErro(int Codigo);

// Why the file operation on File failed, from its error kind and, for an open that failed, from
// what the file and its folder are now; empty when File reports no error.
QString osMotivoArquivo(const QFileDevice& File);
