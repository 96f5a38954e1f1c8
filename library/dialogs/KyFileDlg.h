#pragma once

// Where to write or read a file: small windows with a name box and "&Procurar..." (the system's
// save dialog or folder browser), and the folder chooser that also works inside a terminal
// session, on the user's own disks reached through the terminal client's drive share.

#include "KyTypes.h"

#include <QObject>
#include <QString>

class QLineEdit;

// The file window: "Digite o endereço do arquivo ou clique em Procurar", the name box, OK,
// Cancel and "&Procurar...". OK runs DoCloseQuery; an error it raises is shown and the window
// stays open. Cancel leaves FileName as it was.
class TKyFileDlg : public QObject {
public:
    explicit TKyFileDlg(QObject* AOwner = nullptr);

    QString Title;
    // The system dialog's file types as description|pattern pairs.
    QString Filter = QStringLiteral("Todos os arquivos|*.*");
    QString FileName;

    bool Execute();

protected:
    virtual void DoBrowse(QLineEdit& Edit);
    virtual void DoCloseQuery(QLineEdit& Edit);
};

class TKySaveDlg : public TKyFileDlg {
public:
    explicit TKySaveDlg(QObject* AOwner = nullptr);

    static bool ClassExecute(const QString& ATitle, const QString& AFilter, QString& AFileName);

protected:
    void DoBrowse(QLineEdit& Edit) override;
    // Asks before replacing a file that exists; any answer but Yes keeps the window open.
    void DoCloseQuery(QLineEdit& Edit) override;
};

enum TKyDirOption { dopValidate, dopCreate, dopCreatePrompt };
using TKyDirOptions = TSet<TKyDirOption>;
inline const TKyDirOptions AllDirOptions{dopValidate, dopCreate, dopCreatePrompt};

// The folder window: Prompt, the folder box, OK, Cancel and "&Procurar...". With dopValidate OK
// refuses an empty text and a missing folder, or creates it (asking first with dopCreatePrompt).
class TKyDirDlg : public QObject {
public:
    explicit TKyDirDlg(QObject* AOwner = nullptr);

    // With a trailing path delimiter (an empty folder stays empty).
    QString Dir() const;
    void setDir(const QString& Value) { FDir = Value; }
    TKyDirOptions Options = AllDirOptions;
    QString Title = QStringLiteral("Pasta");
    QString Prompt = QStringLiteral("Digite o endereço da pasta ou clique em Procurar");

    bool Execute();

    static bool ClassExecute(QString& ADir, const QString& ATitle, const QString& APrompt, TKyDirOptions AOptions);
    static bool ClassExecute(QString& ADir, const QString& ATitle, TKyDirOptions AOptions);
    static bool ClassExecute(QString& ADir, const QString& ATitle);
    static bool ClassExecute(QString& ADir, TKyDirOptions AOptions);
    static bool ClassExecute(QString& ADir);

protected:
    virtual void DoBrowse(QLineEdit& Edit);
    virtual void DoCloseQuery(QLineEdit& Edit);

private:
    QString FDir;
};

// Where the terminal client's disks appear on this computer (the share of a remote session): the
// folder given to SetClientDrivesRoot, else the environment variable KY_CLIENT_DRIVES, else
// "thinclient_drives" in the user's home folder, where the remote-desktop server mounts them.
QString ClientDrivesRoot();
void SetClientDrivesRoot(const QString& Folder);
// True when the client's disks are reached through the share (it exists and holds a disk);
// shows the hourglass while it looks.
bool ClientDrivesMapped();
// ClientDrivesMapped, telling the user when the disks are not shared.
bool CheckClientDrives();
// The folder browser on the whole computer at the console, on the client's disks in a terminal
// session; True with the chosen folder (trailing delimiter) in Folder. Never raises.
bool SelectClientFolder(QString& Folder);
// The system folder browser titled Caption, starting at Folder (the root when empty); True with
// the chosen folder (trailing delimiter) in Folder, which a cancel leaves unchanged.
bool SelectFolder(QString& Folder, const QString& Caption);
// The system's open dialog for one existing file, titled Caption, of the Filter's description|pattern
// pairs, starting at FileName; false when it is closed without a file.
bool SelectOpenFile(QString& FileName, const QString& Caption, const QString& Filter);
