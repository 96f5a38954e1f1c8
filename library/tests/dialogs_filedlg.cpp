/*
 * Drives the save, folder and browse windows the way a user would and checks the answer, the
 * message boxes and the path handed back. run() takes one function that opens a window and another
 * that acts on it while it is open. For a nested file chooser, whenModal() has to be set up before
 * the call that opens it. A KyMessageResponder supplies the replies to message boxes and records
 * what was shown, so each block creates its own to start with a fresh record.
 */
#include "KyFileDlg.h"
#include "KyMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ValueDlgTest.h"

using namespace valuedlg;

namespace {

QLineEdit* nameBox(QDialog* d)
{
    return d->findChild<QLineEdit*>(QStringLiteral("edtNome"));
}

// Finds OK by its being the default button, not by its caption. Gives nullptr if no button is the
// default.
QPushButton* okButton(QDialog* d)
{
    for (auto* b : d->findChildren<QPushButton*>())
        if (b->isDefault())
            return b;
    return nullptr;
}

// Runs Execute while the step types Text and presses OK, and gives what Execute answered.
template <typename D> bool typeAndOk(D& dlg, const QString& text, bool* closedAtFirstOk = nullptr)
{
    // The result is what Execute returns, while closedAtFirstOk tells whether that OK closed the
    // window. A refused name shows up as false in both.
    return run([&] { return dlg.Execute(); },
               [&](QDialog* d) {
                   typeInto(nameBox(d), text);
                   const bool closed = pressOk(d, okButton(d));
                   if (closedAtFirstOk)
                       *closedAtFirstOk = closed;
               });
}

} // namespace

TEST(FileDlg, SaveAsksBeforeReplacingAndKeepsTheNameOnNo)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("dados.xlsx"));
    // The file only has to exist on disk for the question about replacing it to appear; its
    // content does not matter.
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    TKySaveDlg dlg;
    EXPECT_EQ(dlg.Title, QStringLiteral("Salvar"));
    dlg.FileName = QStringLiteral("antes.txt");
    {
        KyMessageResponder answers{mrNo};
        bool closed = true;
        QString boxText;
        EXPECT_FALSE(run([&] { return dlg.Execute(); },
                         [&](QDialog* d) {
                             EXPECT_EQ(nameBox(d)->text(), QStringLiteral("antes.txt"));
                             // The leading spaces must be gone by the time the existence check
                             // runs, otherwise the path would not match the existing file.
                             typeInto(nameBox(d), QStringLiteral("  ") + existing);
                             closed = pressOk(d, okButton(d));
                             boxText = lastBox(answers);
                             // Still open, the trimmed name still in the box.
                             EXPECT_EQ(nameBox(d)->text(), existing);
                         }));
        EXPECT_FALSE(closed);
        EXPECT_EQ(boxText, QStringLiteral("O arquivo\r\r") + existing + QStringLiteral("\r\rjá existe. Substituir?"));
        // Answering No leaves the property at its value from before Execute, although the box held
        // the new path.
        EXPECT_EQ(dlg.FileName, QStringLiteral("antes.txt"));
    }
    {
        KyMessageResponder answers{mrYes};
        // Same path as before, but Yes lets OK close the window, and only now does FileName take
        // the typed path.
        EXPECT_TRUE(typeAndOk(dlg, existing));
        EXPECT_EQ(dlg.FileName, existing);
    }
    // An empty name is refused with its message, and a new file is taken without a question.
    {
        KyMessageResponder answers{mrOk};
        bool closed = true;
        // Three spaces trim to an empty name, so this goes the same way as an empty box.
        EXPECT_FALSE(typeAndOk(dlg, QStringLiteral("   "), &closed));
        EXPECT_FALSE(closed);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().text, QStringLiteral("Nome de arquivo inválido."));
    }
    QString name = QStringLiteral("x");
    {
        KyMessageResponder answers{};
        // Nothing creates this file, so there is nothing to replace. The responder holds no
        // replies, and the check after the run confirms that no box came up.
        const QString fresh = dir.filePath(QStringLiteral("novo.txt"));
        EXPECT_TRUE(run(
            [&] {
                return TKySaveDlg::ClassExecute(QStringLiteral("Exportar dados"), QStringLiteral("Texto|*.txt"), name);
            },
            [&](QDialog* d) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Exportar dados"));
                typeInto(nameBox(d), fresh);
                pressOk(d, okButton(d));
            }));
        EXPECT_TRUE(answers.shown().isEmpty());
        EXPECT_EQ(name, fresh);
    }
}

TEST(FileDlg, BrowseOffersTheFiltersAndPutsTheChosenPathInTheBox)
{
    QTemporaryDir dir;
    // Only a path; the file itself is never created.
    const QString chosen = dir.filePath(QStringLiteral("relatorio.xls"));
    TKySaveDlg dlg;
    // Captions and patterns alternate between the bars, with semicolons between patterns. The
    // chooser must receive them in Qt's form, so *.xls;*.xlsx becomes (*.xls *.xlsx) after its
    // caption.
    dlg.Filter = QStringLiteral("Planilha|*.xls;*.xlsx|Todos os arquivos|*.*");
    // False is expected because the step only browses and never presses OK: choosing a file fills
    // the box but does not accept the window.
    EXPECT_FALSE(run([&] { return dlg.Execute(); },
                     [&](QDialog* d) {
                         whenModal(
                             [&](QWidget* w) {
                                 auto* chooser = qobject_cast<QFileDialog*>(w);
                                 ASSERT_NE(chooser, nullptr);
                                 EXPECT_EQ(chooser->nameFilters(),
                                           QStringList({QStringLiteral("Planilha (*.xls *.xlsx)"),
                                                        QStringLiteral("Todos os arquivos (*.*)")}));
                                 chooser->selectFile(chosen);
                                 // Called by name through the meta-object because QFileDialog
                                 // declares accept() protected.
                                 QMetaObject::invokeMethod(chooser, "accept");
                                 closeIfOpen(*chooser);
                             },
                             d);
                         // The handler is already waiting, since the chooser opens and ends within
                         // this click. The chosen path is in the box as soon as click() returns.
                         d->findChild<QPushButton*>(QStringLiteral("btnProcurar"))->click();
                         EXPECT_EQ(nameBox(d)->text(), chosen);
                     }));
}

TEST(DirDlg, ValidationCreationAndTheTrailingDelimiter)
{
    QTemporaryDir dir;
    // None of the three levels exists yet, so creating the folder means creating its parents too.
    const QString missing = dir.filePath(QStringLiteral("a/b/c"));

    // Only validation: a missing folder is refused and nothing is created.
    {
        TKyDirDlg dlg;
        // With validation as the only option, the box just reports the missing folder. With the
        // default options it asks whether to create it, as the next block shows.
        dlg.Options = {dopValidate};
        KyMessageResponder answers{mrOk};
        bool closed = true;
        EXPECT_FALSE(typeAndOk(dlg, missing, &closed));
        EXPECT_FALSE(closed);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().text, QStringLiteral("A pasta não existe.\r\r") + missing);
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    // All options: No keeps the window open, Yes creates every level.
    {
        TKyDirDlg dlg;
        // The replies are used in order: No for the first OK, Yes for the second. The folder must
        // still be missing between the two.
        KyMessageResponder answers{mrNo, mrYes};
        bool firstClosed = true;
        EXPECT_TRUE(run([&] { return dlg.Execute(); },
                        [&](QDialog* d) {
                            typeInto(nameBox(d), missing);
                            firstClosed = pressOk(d, okButton(d));
                            EXPECT_FALSE(QFileInfo::exists(missing));
                            pressOk(d, okButton(d));
                        }));
        EXPECT_FALSE(firstClosed);
        ASSERT_EQ(answers.shown().size(), 2);
        EXPECT_EQ(answers.shown().first().text, QStringLiteral("A pasta não existe. Criar agora?\r\r") + missing);
        EXPECT_TRUE(QFileInfo(missing).isDir());
        // The path was typed without a final slash; the result gains one.
        EXPECT_EQ(dlg.Dir(), missing + QLatin1Char('/'));
    }
    // Without validation any text is taken, an empty one too; Cancel leaves the folder as it was.
    {
        QString folder = QStringLiteral("/antes");
        KyMessageResponder answers{};
        // An empty option set turns validation off, so no box appears for the empty text.
        EXPECT_TRUE(run([&] { return TKyDirDlg::ClassExecute(folder, TKyDirOptions{}); },
                        [&](QDialog* d) {
                            EXPECT_EQ(d->windowTitle(), QStringLiteral("Pasta"));
                            typeInto(nameBox(d), QString());
                            pressOk(d, okButton(d));
                        }));
        // Empty text stays empty: no slash is added, which would have turned it into the root
        // folder.
        EXPECT_EQ(folder, QString());
        folder = QStringLiteral("/antes");
        // The step types a path but never presses OK, so the typed text is dropped and the
        // caller's variable keeps its value.
        EXPECT_FALSE(run([&] { return TKyDirDlg::ClassExecute(folder); },
                         [&](QDialog* d) { typeInto(nameBox(d), QStringLiteral("/x")); }));
        EXPECT_EQ(folder, QStringLiteral("/antes"));
        EXPECT_TRUE(answers.shown().isEmpty());
    }
}

TEST(SelectFolder, TheBrowserStartsAtTheFolderAndACancelKeepsIt)
{
    QTemporaryDir dir;
    // The folder must exist before the chooser is told to select it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("dne"))));
    QString folder = dir.path();
    whenModal([&](QWidget* w) {
        auto* chooser = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Escolha a pasta e clique em Ok."));
        // Both sides go through absolutePath(), so a difference in how the path is written does
        // not fail the check.
        EXPECT_EQ(chooser->directory().absolutePath(), QDir(dir.path()).absolutePath());
        chooser->selectFile(dir.filePath(QStringLiteral("dne")));
        QMetaObject::invokeMethod(chooser, "accept");
        closeIfOpen(*chooser);
    });
    EXPECT_TRUE(SelectFolder(folder, QStringLiteral("Escolha a pasta e clique em Ok.")));
    // The folder comes back with a final slash that the selection did not have.
    EXPECT_EQ(folder, dir.filePath(QStringLiteral("dne/")));

    whenModal([&](QWidget* w) {
        auto* chooser = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(chooser, nullptr);
        // Rejecting must leave the variable at the folder chosen in the first half, final slash
        // included.
        QMetaObject::invokeMethod(chooser, "reject");
        closeIfOpen(*chooser);
    });
    EXPECT_FALSE(SelectFolder(folder, QStringLiteral("Escolha a pasta e clique em Ok.")));
    EXPECT_EQ(folder, dir.filePath(QStringLiteral("dne/")));
}

TEST(ClientFolder, ATerminalSessionWithoutSharedDisksGetsTheBoxAndNoBrowser)
{
    QTemporaryDir dir;
    qputenv("ClientName", "PC-CAIXA01");
    // The drives folder does not exist yet, which stands for a client that shares no disks.
    SetClientDrivesRoot(dir.filePath(QStringLiteral("drives")));
    {
        KyMessageResponder answers{mrOk};
        QString folder = QStringLiteral("velha");
        EXPECT_FALSE(SelectClientFolder(folder));
        // Here a refusal clears the variable, whereas cancelling SelectFolder keeps the old
        // folder.
        EXPECT_EQ(folder, QString());
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().text,
                  QStringLiteral(
                      "O acesso às unidades de disco locais não está\rconfigurado para esta conexão de terminal."));
        // No override cursor may be left behind on the path that ends early.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // With the client's disk shared the browser opens on the share.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("drives/C:"))));
    QString folder;
    QString browsed;
    whenModal([&](QWidget* w) {
        auto* chooser = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Selecione uma pasta e clique em Ok."));
        // Stored before the selection, so it holds the folder the chooser opened on. That is the
        // root above the shares, not the C: folder inside it.
        browsed = chooser->directory().absolutePath();
        chooser->selectFile(dir.filePath(QStringLiteral("drives/C:")));
        QMetaObject::invokeMethod(chooser, "accept");
        closeIfOpen(*chooser);
    });
    EXPECT_TRUE(SelectClientFolder(folder));
    EXPECT_EQ(browsed, QDir(dir.filePath(QStringLiteral("drives"))).absolutePath());
    EXPECT_EQ(folder, dir.filePath(QStringLiteral("drives/C:/")));
    // The environment belongs to the whole process and the drives root is set outside the test as
    // well, so both are reset to keep later tests from running as a terminal session.
    SetClientDrivesRoot(QString());
    qunsetenv("ClientName");
}
