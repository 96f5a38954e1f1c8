/*
 * Asks the user for a file or folder path, either in a small window with a text box or directly in
 * Qt's file dialog. Both windows run through runPathWindow, which builds the controls and calls
 * back into the owner's virtual DoBrowse and DoCloseQuery. Browsing only rewrites the text box;
 * the path reaches the caller's variable after the close check has passed and the form has ended
 * with mrOk. The free functions skip that window and open the browser at once, and
 * SelectClientFolder first decides whether the session must stay inside the client's drive share.
 */
#include "KyAmpulheta.h"
#include "KyFileDlg.h"

#include "KyInputDlgForm.h"
#include "KyMessages.h"
#include "KySysUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <functional>

namespace {

// The file and folder windows share one shape: the prompt, the box below it, then OK, Cancel and
// "&Procurar..." 80 pixels wide each, OK ending 250 pixels short of the box's right edge.
bool runPathWindow(const QString& Title, const QString& Prompt, int Margin, QString& Text,
                   const std::function<void(QLineEdit&)>& Browse, const std::function<void(QLineEdit&)>& CloseQuery)
{
    // The form lives on the stack and its execute blocks until it closes, so the handlers below
    // may capture the callbacks and the edit by reference. They must not outlive this call.
    KyInputDlgForm form;
    form.setNoBorderIcons();
    form.setWindowTitle(Title);
    auto* prompt = new QLabel(Prompt, &form);
    prompt->adjustSize();
    prompt->move(Margin, Margin);
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edtNome"));
    edit->setGeometry(Margin, prompt->geometry().bottom() + 1 + 3, 350, edit->sizeHint().height());
    edit->setText(Text);
    const int top = edit->geometry().bottom() + 1 + Margin;
    QPushButton* ok = form.addOkButton();
    // QRect::right() is left + width - 1, hence each "+ 1". With Margin 10 the box spans 10 to
    // 360, OK starts at 110, Cancel at 195 and Procurar at 280, ending at 360. The 250 is three
    // buttons of 80 plus two gaps of 5, so changing a width means changing it too.
    ok->setGeometry(edit->geometry().right() + 1 - 250, top, 80, 25);
    QPushButton* cancel = form.addCancelButton();
    cancel->setGeometry(ok->geometry().right() + 1 + 5, top, 80, 25);
    auto* browse = new QPushButton(QStringLiteral("&Procurar..."), &form);
    browse->setObjectName(QStringLiteral("btnProcurar"));
    browse->setAutoDefault(false);
    browse->setGeometry(cancel->geometry().right() + 1 + 5, top, 80, 25);
    form.setClientSize(browse->geometry().right() + 1 + Margin, browse->geometry().bottom() + 1 + Margin);
    QObject::connect(browse, &QPushButton::clicked, &form, [&] { Browse(*edit); });
    form.onCloseQuery = [&] { CloseQuery(*edit); };
    edit->setFocus();
    if (form.execute() != mrOk)
        return false;
    // Read only after the close check, which may have trimmed the edit. On any other result Text
    // keeps its former value.
    Text = edit->text();
    return true;
}

// The platform's description|pattern pairs as the system dialog's filters.
QStringList nameFilters(const QString& Filter)
{
    // Qt takes the patterns from the parentheses, separated by blanks: "Textos|*.txt;*.log"
    // becomes "Textos (*.txt *.log)". The loop needs a full pair, so a last description without a
    // pattern is dropped.
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

QString withDelimiter(const QString& Folder)
{
    // An empty folder must stay empty: adding the slash would turn "no folder" into the file
    // system's root.
    if (Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) || Folder.endsWith(QDir::separator()))
        return Folder;
    return Folder + QLatin1Char('/');
}

// The system folder browser rooted at Root (empty: the whole computer) with Folder selected.
QString browseFolder(const QString& Caption, const QString& Root, const QString& Folder)
{
    QFileDialog dlg(QApplication::activeWindow(), Caption);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setDirectory(Folder.isEmpty() ? (Root.isEmpty() ? QDir::rootPath() : Root) : Folder);
    // A share root keeps the browser on the client's disks.
    if (!Root.isEmpty()) {
        // Copied into the handler by value, in the absolute form that the entered folder is also
        // brought to before the two are compared.
        const QString root = QDir(Root).absolutePath();
        QObject::connect(&dlg, &QFileDialog::directoryEntered, &dlg, [&dlg, root](const QString& entered) {
            if (!QDir(entered).absolutePath().startsWith(root))
                dlg.setDirectory(root);
        });
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// Set by SetClientDrivesRoot for the whole process; while empty, ClientDrivesRoot looks elsewhere.
QString clientDrivesRoot;

} // namespace

TKyFileDlg::TKyFileDlg(QObject* AOwner) : QObject(AOwner) {}

bool TKyFileDlg::Execute()
{
    return runPathWindow(
        Title, QStringLiteral("Digite o endereço do arquivo ou clique em Procurar"), 10, FileName,
        [this](QLineEdit& e) { DoBrowse(e); }, [this](QLineEdit& e) { DoCloseQuery(e); });
}

// The plain window has no dialog to open, so its button does nothing until a subclass overrides
// this.
void TKyFileDlg::DoBrowse(QLineEdit&) {}

void TKyFileDlg::DoCloseQuery(QLineEdit& Edit)
{
    // The trimmed text goes back into the edit because runPathWindow later copies the edit, not a
    // local value, into FileName.
    Edit.setText(Edit.text().trimmed());
    if (Edit.text().isEmpty())
        RaiseError(QStringLiteral("Nome de arquivo inválido."));
}

TKySaveDlg::TKySaveDlg(QObject* AOwner) : TKyFileDlg(AOwner)
{
    Title = QStringLiteral("Salvar");
}

bool TKySaveDlg::ClassExecute(const QString& ATitle, const QString& AFilter, QString& AFileName)
{
    TKySaveDlg dlg;
    dlg.Title = ATitle;
    dlg.Filter = AFilter;
    dlg.FileName = AFileName;
    if (!dlg.Execute())
        return false;
    // The caller's name changes only here, so a cancel leaves it as it was passed in.
    AFileName = dlg.FileName;
    return true;
}

void TKySaveDlg::DoBrowse(QLineEdit& Edit)
{
    // Parented to the path window, so the save dialog is modal over it and not over the
    // application's main window.
    QFileDialog dlg(Edit.window());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The window asks before replacing, once, when it closes.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setNameFilters(nameFilters(Filter));
    if (!Edit.text().isEmpty())
        dlg.selectFile(Edit.text());
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        Edit.setText(QDir::toNativeSeparators(dlg.selectedFiles().constFirst()));
}

void TKySaveDlg::DoCloseQuery(QLineEdit& Edit)
{
    // The base check must come first: it trims the text that the existence test then uses, and it
    // raises on an empty name before any question is asked.
    TKyFileDlg::DoCloseQuery(Edit);
    if (QFileInfo::exists(Edit.text())
        && !ConfirmMsgFmt(QStringLiteral("O arquivo\r\r%s\r\rjá existe. Substituir?"), {Edit.text()}))
        throw EAbort();
}

TKyDirDlg::TKyDirDlg(QObject* AOwner) : QObject(AOwner) {}

QString TKyDirDlg::Dir() const
{
    // FDir keeps the text as set or typed; the delimiter is added only on reading, so the window
    // shows the folder without an added one.
    return withDelimiter(FDir);
}

bool TKyDirDlg::Execute()
{
    return runPathWindow(
        Title, Prompt, 15, FDir, [this](QLineEdit& e) { DoBrowse(e); }, [this](QLineEdit& e) { DoCloseQuery(e); });
}

void TKyDirDlg::DoBrowse(QLineEdit& Edit)
{
    const QString chosen = browseFolder(Title, QString(), Edit.text().trimmed());
    if (!chosen.isEmpty())
        Edit.setText(QDir::toNativeSeparators(chosen));
}

void TKyDirDlg::DoCloseQuery(QLineEdit& Edit)
{
    // Without dopValidate the text is accepted exactly as typed, not even trimmed, and dopCreate
    // and dopCreatePrompt have no effect.
    if (!Options.contains(dopValidate))
        return;
    Edit.setText(Edit.text().trimmed());
    const QString folder = Edit.text();
    if (folder.isEmpty())
        RaiseError(QStringLiteral("Pasta inválida."));
    if (QFileInfo(folder).isDir())
        return;
    if (!Options.contains(dopCreate))
        RaiseErrorFmt(QStringLiteral("A pasta não existe.\r\r%s"), {folder});
    if (Options.contains(dopCreatePrompt)
        && !ConfirmMsgFmt(QStringLiteral("A pasta não existe. Criar agora?\r\r%s"), {folder}))
        throw EAbort();
    // mkpath also creates missing parent folders. Success is judged by the folder being there
    // afterwards, not by the call's result.
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir())
        RaiseErrorFmt(QStringLiteral("Erro ao criar a pasta.\r\r%s"), {folder});
}

bool TKyDirDlg::ClassExecute(QString& ADir, const QString& ATitle, const QString& APrompt, TKyDirOptions AOptions)
{
    TKyDirDlg dlg;
    dlg.setDir(ADir);
    dlg.Title = ATitle;
    dlg.Prompt = APrompt;
    dlg.Options = AOptions;
    if (!dlg.Execute())
        return false;
    ADir = dlg.Dir();
    return true;
}

bool TKyDirDlg::ClassExecute(QString& ADir, const QString& ATitle, TKyDirOptions AOptions)
{
    // A temporary dialog supplies the default prompt, so that its text is kept only in the class
    // declaration.
    return ClassExecute(ADir, ATitle, TKyDirDlg().Prompt, AOptions);
}

bool TKyDirDlg::ClassExecute(QString& ADir, const QString& ATitle)
{
    return ClassExecute(ADir, ATitle, AllDirOptions);
}

bool TKyDirDlg::ClassExecute(QString& ADir, TKyDirOptions AOptions)
{
    return ClassExecute(ADir, QStringLiteral("Pasta"), AOptions);
}

bool TKyDirDlg::ClassExecute(QString& ADir)
{
    return ClassExecute(ADir, QStringLiteral("Pasta"), AllDirOptions);
}

QString ClientDrivesRoot()
{
    // Each source is looked up again on every call, so a later SetClientDrivesRoot takes effect at
    // once, and passing it an empty text brings back the environment variable or the home folder.
    if (!clientDrivesRoot.isEmpty())
        return withDelimiter(clientDrivesRoot);
    const QString env = qEnvironmentVariable("KY_CLIENT_DRIVES");
    if (!env.isEmpty())
        return withDelimiter(env);
    return withDelimiter(QDir::home().filePath(QStringLiteral("thinclient_drives")));
}

void SetClientDrivesRoot(const QString& Folder)
{
    clientDrivesRoot = Folder;
}

bool ClientDrivesMapped()
{
    TAmpulheta hourglass;
    const QDir root(ClientDrivesRoot());
    // The folder's existence is not enough: a share folder without subfolders counts as not
    // mapped.
    return root.exists() && !root.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

bool CheckClientDrives()
{
    if (ClientDrivesMapped())
        return true;
    ErrorMsg(
        QStringLiteral("O acesso às unidades de disco locais não está\rconfigurado para esta conexão de terminal."));
    return false;
}

bool SelectFolder(QString& Folder, const QString& Caption)
{
    const QString chosen = browseFolder(Caption, QString(), Folder.trimmed());
    if (chosen.isEmpty())
        return false;
    Folder = withDelimiter(QDir::toNativeSeparators(chosen));
    return true;
}

bool SelectClientFolder(QString& Folder)
{
    // Cleared first, so a cancel or an error leaves Folder empty, unlike SelectFolder, which keeps
    // the old value.
    Folder.clear();
    try {
        QString root;
        if (ClientComputerName().compare(QStringLiteral("Console"), Qt::CaseInsensitive) != 0) {
            if (!CheckClientDrives())
                return false;
            // Only a terminal session gets a root; at the console it stays empty and browseFolder
            // offers the whole computer.
            root = ClientDrivesRoot();
        }
        // Handles the events already waiting, such as repaints, before the modal browser opens.
        QCoreApplication::processEvents();
        const QString chosen = browseFolder(QStringLiteral("Selecione uma pasta e clique em Ok."), root, QString());
        if (chosen.isEmpty())
            return false;
        Folder = withDelimiter(QDir::toNativeSeparators(chosen));
        return true;
    } catch (...) {
        return false;
    }
}

bool SelectOpenFile(QString& FileName, const QString& Caption, const QString& Filter)
{
    QFileDialog dlg(QApplication::activeWindow(), Caption);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(nameFilters(Filter));
    if (!FileName.isEmpty()) {
        // The name is split because the dialog takes folder and file separately; a relative name
        // is resolved against the current directory.
        const QFileInfo atual(FileName);
        dlg.setDirectory(atual.absolutePath());
        dlg.selectFile(atual.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    FileName = QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
    return true;
}
