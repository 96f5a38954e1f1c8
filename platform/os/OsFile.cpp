#include "OsFile.h"

#include "OsErro.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool osOpenAppendOwnerOnly(QFile& File, const QString& FileName, QString& Error)
{
    const QByteArray path = QFile::encodeName(FileName);
    // Non-blocking only while opening: a FIFO at the name must not hold the program.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int e = errno;
        Error = e == ELOOP ? QStringLiteral("o nome é um link simbólico") : osTextoErro(e);
        return false;
    }
    const auto recusar = [&](const QString& motivo) {
        Error = motivo;
        ::close(fd);
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return recusar(osTextoErro(errno));
    if (!S_ISREG(st.st_mode))
        return recusar(QStringLiteral("o nome não é de um arquivo comum"));
    // An existing file keeps whatever mode it had unless narrowed here.
    if ((st.st_mode & 07777) != (S_IRUSR | S_IWUSR) && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return recusar(osTextoErro(errno));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return recusar(osTextoErro(errno));
    if (!File.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        const QString motivo = osMotivoArquivo(File);
        return recusar(motivo);
    }
    Error.clear();
    return true;
}
