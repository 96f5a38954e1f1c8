#pragma once

// The files the program writes: whole or not at all, and owner-only where their contents must
// stay the owner's.

#include <QIODevice>
#include <QList>
#include <QString>

class QFile;

// Opens FileName for appending, readable and writable by its owner only whether it is new or
// existed before (an existing file's permissions are narrowed). A symbolic link at the name, or
// anything but a regular file, is refused and nothing is written through it. False with the
// reason in Error. File holds the descriptor and no name: a failed write names FileName itself
// (osAppendAll).
bool osOpenAppendOwnerOnly(QFile& File, const QString& FileName, QString& Error);

// As osAppendWhole, the cause alone (empty when every byte went), for a temporary file whose name
// means nothing to the user or a file that has no name of its own.
QString osAppendAll(QFile& File, const QByteArray& Data);

// Appends Data to the open File in one go, past any buffer of File's, checking that every byte
// reached the file (or the device); a part written to a file before a failure is cut off again, so
// a log never keeps half a line. False with the whole message (the file's name and the cause) in
// Error.
bool osAppendWhole(QFile& File, const QByteArray& Data, QString& Error);

// The cause of a failed file operation for that errno, in the words the user reads.
QString osFileErrorCause(int Errno);

// A file written whole or not at all. The bytes go to a temporary file in the final name's folder,
// every write is checked as it is made, and commit() syncs the file to the disk, compares its size
// there with the bytes written, moves it over the final name and syncs the folder. Until then the
// earlier file at the name is left as it was, and a failure (or the object going without commit)
// removes the temporary file. errorString() is the cause in Portuguese, errorMessage() the whole
// sentence naming the file:
//
//     OsSaveFile f(nome);
//     if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
//         throw EInOutError(f.errorMessage());
class OsSaveFile : public QIODevice {
public:
    enum Option {
        NoOption = 0,
        // Readable and writable by its owner only, from its first byte, whether it replaces a file
        // or not; a symbolic link at the name is replaced, not followed.
        OwnerOnly = 1,
        // After commit() the file it replaced (or the absence of one) is kept aside until keep():
        // undo() puts it back, and so does the destructor when neither was called. For a file an
        // outside program takes once a database commit that follows says it may.
        Undoable = 2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit OsSaveFile(const QString& FileName, Options Flags = NoOption);
    ~OsSaveFile() override;
    OsSaveFile(const OsSaveFile&) = delete;
    OsSaveFile& operator=(const OsSaveFile&) = delete;

    // The final name (a symbolic link's target, unless OwnerOnly).
    QString fileName() const { return m_target; }
    // WriteOnly only; the temporary file is made now.
    bool open(OpenMode Mode) override;
    bool commit();
    // Drops what was written; the earlier file stays.
    void cancelWriting();
    // Without commit() a close drops what was written, as cancelWriting().
    void close() override;
    bool undo();
    void keep();

    // The temporary file's descriptor while open, for hints to the system about its pages.
    int handle() const { return m_fd; }
    // For a library that writes by name: the temporary file's name while open. Once the library
    // has closed it and the caller has checked its contents, adoptWritten() counts its bytes as
    // written and commit() goes on as for bytes written here.
    QString temporaryFileName() const { return m_temp; }
    void adoptWritten();

    QString errorMessage() const;
    qint64 size() const override { return m_written; }
    bool seek(qint64 Pos) override { return Pos == m_written && QIODevice::seek(Pos); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Size) override;

private:
    bool fail(const QString& Cause);
    bool failErrno(int Errno) { return fail(osFileErrorCause(Errno)); }
    void discard();

    QString m_target;
    Options m_options;
    QString m_temp;
    QString m_previous; // Undoable: where the replaced file waits
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_failed = false;
    bool m_committed = false;
    bool m_replaced = false;
    bool m_settled = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(OsSaveFile::Options)

// Writes Data as FileName through OsSaveFile; false with errorMessage() in Error.
bool osWriteFile(const QString& FileName, const QByteArray& Data, QString& Error,
                 OsSaveFile::Options Flags = OsSaveFile::NoOption);

// Copies From over To through OsSaveFile, a block at a time; a new To takes From's permissions, as
// a copy does. False with the whole message in Error.
bool osCopyFile(const QString& From, const QString& To, QString& Error);

// Many small files written as OsSaveFile writes one, for an export of thousands of them: each is
// written aside and checked at once, and they are moved into place a group at a time after one
// sync of their disk, so a file per sync is not paid for. A file that fails leaves the earlier
// files of the group waiting: commit() puts them into place, the destructor removes them.
class OsSaveFileGroup {
public:
    explicit OsSaveFileGroup(int FilesPerSync = 1000, qint64 BytesPerSync = 16 * 1024 * 1024);
    ~OsSaveFileGroup();
    OsSaveFileGroup(const OsSaveFileGroup&) = delete;
    OsSaveFileGroup& operator=(const OsSaveFileGroup&) = delete;

    // False, with nothing of this file left and the earlier file at its name intact, on a failure.
    bool write(const QString& FileName, const QByteArray& Data);
    // Syncs and moves into place every file written since the last group.
    bool commit();
    QString errorMessage() const { return m_error; }

private:
    struct Pending {
        QString temp;
        QString target;
    };
    bool fail(const QString& FileName, const QString& Cause);

    int m_filesPerSync;
    qint64 m_bytesPerSync;
    qint64 m_bytes = 0;
    QList<Pending> m_pending;
    QString m_error;
};
