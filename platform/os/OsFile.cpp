/*
 * Writes files so that a failure is noticed and reported, either by appending to an open file or
 * by replacing one through a temporary file beside it. OsSaveFile goes through open, checked
 * writes and commit, where the data is synced before the rename and the folder after it.
 * OsSaveFileGroup does the same for many files but puts off the sync and the renames until a group
 * is full or commit() is called. All of them share the helpers at the top, which return errno
 * values or set errno, and osFileErrorCause() turns those into Portuguese. Because errno is
 * overwritten easily, it is read before any cleanup that could change it.
 */
#include "OsFile.h"

#include "OsErro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system calls take bytes, not QString. The pointer from constData() lives only as long as
// this result, so a temporary serves for a single call and repeated use needs a named variable.
QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

// Groups digits the Brazilian way: 1234567 becomes "1.234.567".
QString bytes(qint64 n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

QString nativeName(const QString& name)
{
    return QDir::toNativeSeparators(name);
}

// Supplies the final full stop, so a cause passed in must not end with one.
QString message(const QString& fileName, const QString& cause)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(nativeName(fileName), cause);
}

// Writes all of Data, as many calls as the system needs; 0 or the errno of the call that failed,
// with Done telling how much had gone.
int writeAll(int fd, const char* data, qint64 size, qint64& done)
{
    done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, std::size_t(size - done));
        if (n < 0) {
            // A signal arrived before any byte went, so the same piece is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress without an error would repeat for ever, so it is reported as a full disk.
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}

QString shortCause(int e, qint64 done, qint64 size)
{
    // The byte counts appear only after partial progress: 20 of 50 bytes adds "(o disco recebeu 20
    // de 50 bytes)", while 0 adds nothing.
    QString cause = osFileErrorCause(e);
    if (done > 0)
        cause += QStringLiteral(" (o disco recebeu %1 de %2 bytes)").arg(bytes(done), bytes(size));
    return cause;
}

// A name beside Target no other file has: ".<name>.<six letters><Suffix>", created now with Mode
// (the process's mask applied). -1 with errno on a failure.
int createBeside(const QString& target, const char* suffix, mode_t mode, QString& name)
{
    const QFileInfo info(target);
    // The bound below is sizeof minus 1, which leaves out the terminating zero: 36 characters, so
    // 36^6, over two thousand million, possible names.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString random;
        for (int i = 0; i < 6; ++i)
            random += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        name = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + random
               + QLatin1String(suffix);
        // O_EXCL makes the check for a free name and the creation a single step, so two processes
        // cannot take the same one. Only EEXIST leads to another name; other errors go to the
        // caller at once.
        const int fd = ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // After 100 taken names errno is set explicitly, since callers read it whenever they get -1.
    errno = EEXIST;
    return -1;
}

// The folder's entries reach the disk (a rename is not durable before). Systems that cannot sync a
// folder say EINVAL: their renames are.
int syncFolder(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The conditional applies to the whole chain of || tests. The result is stored before close(),
    // which could change errno.
    const int r = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno;
    ::close(fd);
    return r;
}

int syncFile(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

// Words the codes for someone saving a file, and leaves the rest to osTextoErro(). ENOENT is
// blamed on the folder because a call that creates its file fails that way when the folder is
// missing, and ELOOP on a link because O_NOFOLLOW reports one so.
QString osFileErrorCause(int Errno)
{
    switch (Errno) {
    case EFBIG: return QStringLiteral("o arquivo passou do tamanho que o disco ou a cota do usuário aceita");
    case ENOSPC: return QStringLiteral("não há espaço livre no disco");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("a cota de disco do usuário se esgotou");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão para gravar na pasta ou no arquivo");
    case EROFS: return QStringLiteral("o disco só permite leitura");
    case ENOENT: return QStringLiteral("a pasta não existe");
    case ENOTDIR: return QStringLiteral("o caminho passa por um nome que não é uma pasta");
    case EISDIR: return QStringLiteral("o nome é de uma pasta");
    case ENAMETOOLONG: return QStringLiteral("o nome do arquivo é longo demais");
    case ELOOP: return QStringLiteral("o nome é um link simbólico");
    case EIO: return QStringLiteral("o disco informou um erro de gravação");
    case EMFILE:
    case ENFILE: return QStringLiteral("há arquivos abertos demais");
    case EXDEV: return QStringLiteral("o arquivo temporário e o final ficaram em discos diferentes");
    case EBUSY: return QStringLiteral("o arquivo está em uso");
    default: return osTextoErro(Errno);
    }
}

bool osOpenAppendOwnerOnly(QFile& File, const QString& FileName, QString& Error)
{
    // O_NOFOLLOW refuses a symbolic link in the last part of the path. The later checks use the
    // descriptor, so they concern the file really opened even if the name is changed meanwhile.
    const QByteArray path = encoded(FileName);
    // Non-blocking only while opening: a FIFO at the name must not hold the program.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Error = osFileErrorCause(errno);
        return false;
    }
    // The cause is built before this runs, so errno is still that of the failed call when close()
    // comes.
    const auto recusar = [&](const QString& motivo) {
        Error = motivo;
        ::close(fd);
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return recusar(osFileErrorCause(errno));
    if (!S_ISREG(st.st_mode))
        return recusar(QStringLiteral("o nome não é de um arquivo comum"));
    // An existing file keeps whatever mode it had unless narrowed here.
    if ((st.st_mode & 07777) != (S_IRUSR | S_IWUSR) && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return recusar(osFileErrorCause(errno));
    // O_NONBLOCK was wanted for the open alone; the other flags, O_APPEND among them, are kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return recusar(osFileErrorCause(errno));
    // AutoCloseHandle makes File the owner of the descriptor once this succeeds. Until then
    // closing it is this function's task.
    if (!File.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        const QString motivo = osMotivoArquivo(File);
        return recusar(motivo);
    }
    Error.clear();
    return true;
}

QString osAppendAll(QFile& File, const QByteArray& Data)
{
    // Data goes straight to the descriptor, so its order after earlier writes depends on the flush
    // below.
    const int fd = File.handle();
    if (!File.isOpen() || fd < 0)
        return QStringLiteral("o arquivo não está aberto");
    // Whatever the device buffered goes first, checked like the rest.
    if (!File.flush())
        return osMotivoArquivo(File);
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return osFileErrorCause(errno);
    qint64 done = 0;
    const int e = writeAll(fd, Data.constData(), Data.size(), done);
    if (e == 0)
        return QString();
    // Only a tail that is this call's own is cut: another writer's line appended since stays.
    QString cause = shortCause(e, done, Data.size());
    // With 100 bytes before and 20 of 50 written, the size must now be exactly 120 for the cut
    // back to 100. Another size means someone else changed the file, so the tail stays and the
    // message says so. Devices and pipes have nothing to cut.
    struct stat after {};
    if (done > 0 && S_ISREG(before.st_mode)
        && (::fstat(fd, &after) != 0 || after.st_size != before.st_size + done || ::ftruncate(fd, before.st_size) != 0))
        cause += QStringLiteral("; a parte gravada ficou no fim do arquivo");
    return cause;
}

bool osAppendWhole(QFile& File, const QByteArray& Data, QString& Error)
{
    const QString cause = osAppendAll(File, Data);
    Error = cause.isEmpty() ? QString() : message(File.fileName(), cause);
    return cause.isEmpty();
}

// ---- OsSaveFile

OsSaveFile::OsSaveFile(const QString& FileName, Options Flags) : m_options(Flags)
{
    const QFileInfo info(FileName);
    // Made absolute once, so a later change of working folder does not move the target. For a link
    // whose target is missing, canonicalFilePath() would be empty, so the link's stated target is
    // used and the file is created there.
    m_target = info.absoluteFilePath();
    // As a link is followed on any write through it, unless the file must stay the owner's.
    if (!(Flags & OwnerOnly) && info.isSymLink())
        m_target = info.exists() ? info.canonicalFilePath() : QFileInfo(info.symLinkTarget()).absoluteFilePath();
}

OsSaveFile::~OsSaveFile()
{
    // Removes a temporary file that was not committed. The second test then undoes a commit that
    // nobody settled with keep() or undo().
    if (m_fd >= 0 || !m_temp.isEmpty())
        discard();
    if (m_committed && (m_options & Undoable) && !m_settled)
        undo();
}

bool OsSaveFile::fail(const QString& Cause)
{
    m_failed = true;
    setErrorString(Cause);
    return false;
}

// Can be called repeatedly, as the descriptor and the name are reset after use.
void OsSaveFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty())
        ::unlink(encoded(m_temp).constData());
    m_temp.clear();
    // The base class's close() is named explicitly: the virtual one calls discard() again, without
    // end while the device is still open.
    if (isOpen())
        QIODevice::close();
}

bool OsSaveFile::open(OpenMode Mode)
{
    // An object that has committed cannot be opened again; one whose writing was discarded can.
    if (isOpen() || m_committed) {
        setErrorString(QStringLiteral("o arquivo já foi aberto"));
        return false;
    }
    // ReadWrite contains ReadOnly and is refused too.
    if ((Mode & (ReadOnly | Append)) || !(Mode & WriteOnly)) {
        setErrorString(QStringLiteral("o arquivo só pode ser aberto para gravação"));
        return false;
    }
    m_failed = false;
    m_written = 0;
    // Zeroed so that, when lstat() finds nothing, the S_ISREG test further down is false and no
    // permissions are copied.
    struct stat st {};
    if (::lstat(encoded(m_target).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return failErrno(EISDIR);
        // With OwnerOnly a link may stand at the name, because the rename in commit() replaces the
        // link itself and leaves its target alone.
        if (!S_ISREG(st.st_mode) && !(S_ISLNK(st.st_mode) && (m_options & OwnerOnly)))
            return fail(QStringLiteral("o nome não é de um arquivo comum"));
    }
    const bool ownerOnly = m_options & OwnerOnly;
    // The ordinary mode is narrowed by the process's mask. OwnerOnly starts at owner read and
    // write, so the contents are not open to others even for a moment.
    m_fd = createBeside(m_target, "", ownerOnly ? S_IRUSR | S_IWUSR : 0666, m_temp);
    if (m_fd < 0) {
        m_temp.clear();
        return failErrno(errno);
    }
    // The file it replaces keeps its permissions in the new one.
    if (!ownerOnly && S_ISREG(st.st_mode) && ::fchmod(m_fd, st.st_mode & 07777) != 0) {
        // Saved because the close and unlink in discard() may overwrite errno.
        const int e = errno;
        discard();
        return failErrno(e);
    }
    QIODevice::open(WriteOnly | Unbuffered);
    return true;
}

// After one failure every later write is refused, so that no bytes can follow a gap.
qint64 OsSaveFile::writeData(const char* Data, qint64 Size)
{
    if (m_failed || m_fd < 0)
        return -1;
    qint64 done = 0;
    const int e = writeAll(m_fd, Data, Size, done);
    m_written += done;
    if (e != 0) {
        // The counts cover the whole file. With 1000 bytes already written and 200 of a 500-byte
        // piece accepted, m_written is 1200 and the total is 1200 - 200 + 500 = 1500.
        fail(shortCause(e, m_written, m_written - done + Size));
        return -1;
    }
    return Size;
}

// Measures the file behind m_fd, so the library must have written into that same file rather than
// put a new one at its name. If the size cannot be read, the old count stays.
void OsSaveFile::adoptWritten()
{
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0)
        m_written = st.st_size;
}

// The order is what protects the earlier file: sync, size check and close all come before the name
// is touched, so a failure in them costs only the temporary file.
bool OsSaveFile::commit()
{
    if (!isOpen() || m_fd < 0) {
        if (!m_failed)
            setErrorString(QStringLiteral("o arquivo não foi aberto"));
        return false;
    }
    // discard() goes first because closing a QIODevice resets its error string; the cause is set
    // afterwards.
    const auto drop = [this](int e) {
        discard();
        return e == 0 ? false : failErrno(e);
    };
    if (m_failed)
        return drop(0);
    if (const int e = syncFile(m_fd))
        return drop(e);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return drop(errno);
    if (st.st_size != m_written) {
        const QString cause =
            QStringLiteral("o disco guardou %1 de %2 bytes").arg(bytes(qint64(st.st_size)), bytes(m_written));
        discard();
        return fail(cause);
    }
    // Cleared before closing so that discard(), on a failed close, does not close the number a
    // second time. EINTR is accepted and not retried.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return drop(errno);

    // m_replaced lets undo() tell a replaced file, which must come back, from a new one, which
    // must go.
    const QByteArray target = encoded(m_target);
    m_replaced = ::lstat(target.constData(), &st) == 0;
    if ((m_options & Undoable) && m_replaced) {
        // The replaced file takes a second name, free and beside it, so that its own is never
        // empty; where the disk gives a file no second name it is moved aside for the moment.
        const int hold = createBeside(m_target, ".anterior", S_IRUSR | S_IWUSR, m_previous);
        if (hold < 0) {
            m_previous.clear();
            return drop(errno);
        }
        ::close(hold);
        const QByteArray previous = encoded(m_previous);
        if (::unlink(previous.constData()) != 0
            || (::link(target.constData(), previous.constData()) != 0
                && ::rename(target.constData(), previous.constData()) != 0)) {
            const int e = errno;
            m_previous.clear();
            return drop(e);
        }
    }
    if (::rename(encoded(m_temp).constData(), target.constData()) != 0) {
        const int e = errno;
        // If the earlier file had been moved aside, its name is now empty and it is moved back. If
        // it only had a second link, its own name still stands and the extra one is removed.
        if (!m_previous.isEmpty()) {
            const QByteArray previous = encoded(m_previous);
            if (::access(target.constData(), F_OK) != 0)
                ::rename(previous.constData(), target.constData());
            else
                ::unlink(previous.constData());
            m_previous.clear();
        }
        return drop(e);
    }
    m_temp.clear();
    QIODevice::close();
    // Set before the folder sync, so when that sync fails and commit() returns false, an Undoable
    // file is still put back by the destructor.
    m_committed = true;
    if (const int e = syncFolder(QFileInfo(m_target).absolutePath())) {
        setErrorString(osFileErrorCause(e)
                       + QStringLiteral(" (o arquivo já está em seu lugar, mas a pasta não confirmou a gravação)"));
        m_failed = true;
        return false;
    }
    return true;
}

void OsSaveFile::cancelWriting()
{
    discard();
}

void OsSaveFile::close()
{
    discard();
}

bool OsSaveFile::undo()
{
    if (!m_committed || m_settled)
        return false;
    // Settled before the attempt, so a failed undo() is not tried again by the destructor.
    m_settled = true;
    const QByteArray target = encoded(m_target);
    int r = 0;
    if (!m_previous.isEmpty())
        r = ::rename(encoded(m_previous).constData(), target.constData());
    else if (!m_replaced)
        r = ::unlink(target.constData());
    if (r != 0) {
        setErrorString(osFileErrorCause(errno));
        return false;
    }
    m_previous.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

// Drops the held file and marks the object settled, after which undo() refuses and the destructor
// leaves the new file in place.
void OsSaveFile::keep()
{
    if (!m_previous.isEmpty())
        ::unlink(encoded(m_previous).constData());
    m_previous.clear();
    m_settled = true;
}

QString OsSaveFile::errorMessage() const
{
    return message(m_target, errorString());
}

bool osWriteFile(const QString& FileName, const QByteArray& Data, QString& Error, OsSaveFile::Options Flags)
{
    OsSaveFile f(FileName, Flags);
    // Evaluation stops at the first step that fails, so the message is taken while that step's
    // cause is still set.
    if (!f.open(QIODevice::WriteOnly) || f.write(Data) != Data.size() || !f.commit()) {
        Error = f.errorMessage();
        return false;
    }
    Error.clear();
    return true;
}

bool osCopyFile(const QString& From, const QString& To, QString& Error)
{
    QFile in(From);
    if (!in.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(nativeName(From), osMotivoArquivo(in));
        return false;
    }
    // Asked before the commit, since afterwards To exists either way.
    const bool existed = QFileInfo::exists(To);
    OsSaveFile out(To);
    bool ok = out.open(QIODevice::WriteOnly);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    while (ok) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0) {
            Error =
                QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(nativeName(From), osMotivoArquivo(in));
            // Leaving here destroys out uncommitted, which removes its temporary file and keeps
            // the earlier To.
            return false;
        }
        if (n == 0)
            break;
        ok = out.write(block.constData(), n) == n;
    }
    if (!ok || !out.commit()) {
        Error = out.errorMessage();
        return false;
    }
    if (!existed && !QFile::setPermissions(out.fileName(), in.permissions())) {
        Error = message(out.fileName(), QStringLiteral("as permissões do arquivo copiado não puderam ser dadas"));
        return false;
    }
    Error.clear();
    return true;
}

// ---- OsSaveFileGroup

OsSaveFileGroup::OsSaveFileGroup(int FilesPerSync, qint64 BytesPerSync)
    : m_filesPerSync(FilesPerSync), m_bytesPerSync(BytesPerSync)
{
}

// Files still waiting are deleted, so a caller must end with commit(), or a last group below both
// limits is lost.
OsSaveFileGroup::~OsSaveFileGroup()
{
    for (const Pending& p : std::as_const(m_pending))
        ::unlink(encoded(p.temp).constData());
}

// The file's name goes into the message at once, because one group object serves many files.
bool OsSaveFileGroup::fail(const QString& FileName, const QString& Cause)
{
    m_error = message(FileName, Cause);
    return false;
}

bool OsSaveFileGroup::write(const QString& FileName, const QByteArray& Data)
{
    const QString target = QFileInfo(FileName).absoluteFilePath();
    struct stat st {};
    const bool exists = ::lstat(encoded(target).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(target, osFileErrorCause(EISDIR));
    // Links are refused here, unlike in OsSaveFile, which follows or replaces them.
    if (exists && !S_ISREG(st.st_mode))
        return fail(target, QStringLiteral("o nome não é de um arquivo comum"));
    QString temp;
    const int fd = createBeside(target, "", 0666, temp);
    if (fd < 0)
        return fail(target, osFileErrorCause(errno));
    const auto drop = [&](const QString& cause) {
        ::close(fd);
        ::unlink(encoded(temp).constData());
        return fail(target, cause);
    };
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0)
        return drop(osFileErrorCause(errno));
    qint64 done = 0;
    if (const int e = writeAll(fd, Data.constData(), Data.size(), done))
        return drop(shortCause(e, done, Data.size()));
#if !defined(__linux__)
    if (const int e = syncFile(fd))
        return drop(osFileErrorCause(e));
#endif
    struct stat written {};
    if (::fstat(fd, &written) != 0)
        return drop(osFileErrorCause(errno));
    if (written.st_size != Data.size())
        return drop(
            QStringLiteral("o disco guardou %1 de %2 bytes").arg(bytes(qint64(written.st_size)), bytes(Data.size())));
    if (::close(fd) != 0 && errno != EINTR) {
        ::unlink(encoded(temp).constData());
        return fail(target, osFileErrorCause(errno));
    }
    m_pending.append({temp, target});
    m_bytes += Data.size();
    // Either limit ends the group. By default that is the 1000th file or 16 MiB, whichever comes
    // first, so a false here may concern another file of the group.
    if (m_pending.size() >= m_filesPerSync || m_bytes >= m_bytesPerSync)
        return commit();
    return true;
}

bool OsSaveFileGroup::commit()
{
    if (m_pending.isEmpty())
        return true;
    // The list is emptied first, so after a failure the object is ready for a new group and the
    // destructor does not handle these files again.
    const QList<Pending> pending = std::exchange(m_pending, {});
    m_bytes = 0;
    // Removes the temporary files from index from onwards and names the file at that index. Those
    // before it have already been renamed and stay in place.
    const auto failAll = [&](qsizetype from, const QString& cause) {
        for (qsizetype i = from; i < pending.size(); ++i)
            ::unlink(encoded(pending[i].temp).constData());
        return fail(pending[from].target, cause);
    };
#if defined(__linux__)
    // One sync of each disk the group's files lie on writes them all out.
    QSet<dev_t> synced;
    for (const Pending& p : pending) {
        struct stat st {};
        const int fd = ::open(encoded(p.temp).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            const int e = errno;
            if (fd >= 0)
                ::close(fd);
            return failAll(0, osFileErrorCause(e));
        }
        int e = 0;
        // The device number identifies the disk: 1000 files on one disk mean 1000 opens but a
        // single syncfs().
        if (!synced.contains(st.st_dev)) {
            e = ::syncfs(fd) == 0 ? 0 : errno;
            synced.insert(st.st_dev);
        }
        ::close(fd);
        if (e != 0)
            return failAll(0, osFileErrorCause(e));
    }
#endif
    // A set, so a folder that received many files is synced once, after all the renames.
    QSet<QString> folders;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (::rename(encoded(pending[i].temp).constData(), encoded(pending[i].target).constData()) != 0)
            return failAll(i, osFileErrorCause(errno));
        folders.insert(QFileInfo(pending[i].target).absolutePath());
    }
    for (const QString& folder : std::as_const(folders))
        if (const int e = syncFolder(folder))
            return fail(folder, osFileErrorCause(e)
                                    + QStringLiteral(" (os arquivos já estão em seu lugar, mas a pasta não confirmou a"
                                                     " gravação)"));
    return true;
}
