/*
 * Drives the database settings dialog through its real widgets and checks what it shows, which
 * connections it tries and what it writes to the ini file. Each test prepares the file, calls run
 * with an action that answers the modal dialog, then compares the file's keys or bytes with what
 * they should be. The connections are real ones to the test database; failures come from a wrong
 * password, an unknown database or a port where nothing listens. Message boxes are answered
 * automatically and recorded in order, so the tests check their number as well as their kind and
 * text.
 */
#include "DataModule.h"
#include "DataProtection.h"
#include "KyGuiTest.h"
#include "KyIniFile.h"
#include "KyMD5.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "forms_support.h"
#include "uBancoDadosDlg.h"
#include "uConfigLocal.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using K = TKyJvWizardButtonKind;

// Characters typed one by one into the focused editor.
void digitar(QWidget* w, const QString& text)
{
    // Sends each character as a key press and release, handled at once by sendEvent. The character
    // travels in the event's text, so an accented letter needs no key of its own.
    for (QChar ch : text) {
        // Qt's codes for the basic letters and digits equal their upper-case character codes, for
        // example 'a' gives 0x41, Qt::Key_A. Other characters go with key 0 and only their text.
        const int key = ch.isLetterOrNumber() ? ch.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// A loopback port on which nothing listens.
int closedPort()
{
    // Port 0 lets the system pick a free port. The number is read before close, since a closed
    // server reports 0, and once closed a connection to that port is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

// Gives each test an ini file and a protection key file in a temporary directory, the settings of
// the test database and a recorder for message boxes. Nothing is written to the ini file here, so
// a test that needs saved settings writes them first.
class BancoDadosDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key file is set before any password is saved, so protecting and reading back within
        // a test use the same key.
        setDataProtectionKeyFile(dir.filePath(QStringLiteral("key")));
        file = dir.filePath(QStringLiteral("programa.ini"));
        SetConfigLocalFileName(file);
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        // The order is that of TConexaoConfig: server, database, port, user, password.
        good = {p.host, p.database, p.port, p.user, p.password};
    }
    void TearDown() override
    {
        // The forms go first, while the file names they were used with are still in force; the
        // names are reset after that.
        FreeForms();
        SetConfigLocalFileName(QString());
        setDataProtectionKeyFile(QString());
    }

    QString raw(const QString& key) const
    {
        // Reads the file afresh instead of asking the configuration object, so it shows what is
        // really stored. The default tells a missing key from one stored empty.
        return TIniFile(file).ReadString(QStringLiteral("ConfigPadrao"), key, QStringLiteral("<none>"));
    }
    QByteArray bytes() const
    {
        // The result is empty when the file can't be opened. Comparing two results shows whether
        // anything at all was written between them.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeGood()
    {
        // Saves the same working connection as the working keys of the three servers.
        for (TServidor s : {TServidor::Principal, TServidor::Leitura, TServidor::Vizo})
            GetConfigLocal().setConexao(s, good);
    }

    // Runs the dialog the way the program does, `act` answering it while it is up; every box is
    // answered OK and recorded in `boxes`.
    bool run(const std::function<void(TFBancoDadosDlg*)>& act)
    {
        // Armed before the dialog is run, because ExecutarBancoDadosDlg returns only when the
        // dialog has closed.
        whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TFBancoDadosDlg*>(w);
            EXPECT_NE(dlg, nullptr);
            if (dlg)
                act(dlg);
            // An ASSERT that fails in `act` leaves only the action, with the dialog still up.
            // Closing it here ends the modal run, so the test can't hang.
            ProcessPending();
            if (auto* d = qobject_cast<QDialog*>(w))
                closeIfOpen(*d);
        });
        // True after a successful "Ok", false after "Cancelar".
        return ExecutarBancoDadosDlg();
    }
    static void pressButton(TFBancoDadosDlg* dlg, K kind)
    {
        // Goes through the wizard, so the button acts as if the user had pressed it, and what it
        // queued is handled before the caller checks.
        dlg->Assistente->clickButton(kind);
        ProcessPending();
    }
    static void replacePassword(TKyPassEdit* edit, const QString& text)
    {
        // The editor shows only asterisks, so the new password is typed over the selection as a
        // user would do it; setting the editor's text would not follow that path.
        edit->setFocus();
        edit->SelectAll();
        digitar(edit->Editor(), text);
    }

    QTemporaryDir dir;
    QString file;
    TConexaoConfig good;
    // Answers boxes for the whole life of the fixture. The list of shown boxes keeps growing, so
    // later checks count from what was there before.
    KyMessageResponder boxes{[](KyMessage&) { return mrOk; }};
};

} // namespace

// Each server's settings are stored in a different way: the main password in hexadecimal, the read
// server's in its working keys and the third's in default keys only. The dialog must show the
// three alike.
TEST_F(BancoDadosDlgTest, ShowsTheThreeServersSettingsWithPasswordsMaskedAndCancelSavesNothing)
{
    TConfigLocal& config = GetConfigLocal();
    // The password is left empty because the next step writes its older form straight to the file.
    config.setConexao(TServidor::Principal, {QStringLiteral("srv-principal"), QStringLiteral("qbx"), 3307,
                                             QStringLiteral("gravador"), QString()});
    // The main server's password as earlier installations wrote it.
    TIniFile(file).WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLSenha"),
                               StrToHex(QStringLiteral("sênha1")));
    config.setConexao(TServidor::Leitura, {QStringLiteral("srv-leitura"), QStringLiteral("qbx_r"), 3308,
                                           QStringLiteral("leitor"), QStringLiteral("senha2")});
    // The third server only through its default keys.
    config.setConexaoPadrao(TServidor::Vizo, {QStringLiteral("srv-zark"), QStringLiteral("zark"), 3309,
                                              QStringLiteral("zark"), QStringLiteral("senha3")});
    config.setSQLMonitor(QStringLiteral("/tmp/comandos.txt"));
    // Taken after the last preparation, so a difference at the end can come only from the dialog.
    const QByteArray before = bytes();

    const bool ok = run([&](TFBancoDadosDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Configuração do banco de dados"));
        EXPECT_EQ(dlg->Assistente->button(K::Finish)->text(), QStringLiteral("Ok"));
        EXPECT_EQ(dlg->Assistente->button(K::Cancel)->text(), QStringLiteral("Cancelar"));
        // The page count is asserted because the loop below reads pages 0 to 2.
        ASSERT_EQ(dlg->Assistente->pageCount(), 3);
        EXPECT_EQ(dlg->Assistente->activePage(), dlg->pagMestre);
        EXPECT_EQ(dlg->ActiveControl(), dlg->edtSQLServidor);
        const QStringList titles{QStringLiteral("MySQL"), QStringLiteral("MySQL leitura"),
                                 QStringLiteral("MySQL Vizo")};
        const QStringList subtitles{QStringLiteral("Configuração do banco de dados MySQL principal."),
                                    QStringLiteral("Configuração da base de dados MySQL para leitura."),
                                    QStringLiteral("Configuração da base de dados MySQL Vizo de viagem.")};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dlg->Assistente->page(i)->title(), titles[i]);
            EXPECT_EQ(dlg->Assistente->page(i)->subtitle(), subtitles[i]);
        }
        EXPECT_EQ(dlg->edtSQLPorta->Label()->text(), QStringLiteral("Porta"));
        EXPECT_EQ(dlg->edtSQLMonitor->Label()->text(), QStringLiteral("Salvar comandos em"));
        EXPECT_EQ(dlg->btnSQLVizoDefinirComoPadrao->text(), QStringLiteral("Definir como padrão"));

        // Pairs the boxes of one page with the settings they should hold, so the same checks run
        // for the three servers.
        struct Expected {
            TKyEdit *servidor, *banco, *porta, *usuario;
            TKyPassEdit* senha;
            TConexaoConfig c;
        } expected[] = {
            {dlg->edtSQLServidor,
             dlg->edtSQLBanco,
             dlg->edtSQLPorta,
             dlg->edtSQLUsuario,
             dlg->edtSQLSenha,
             {QStringLiteral("srv-principal"), QStringLiteral("qbx"), 3307, QStringLiteral("gravador"),
              QStringLiteral("sênha1")}},
            {dlg->edtSQLLeituraServidor,
             dlg->edtSQLLeituraBanco,
             dlg->edtSQLLeituraPorta,
             dlg->edtSQLLeituraUsuario,
             dlg->edtSQLLeituraSenha,
             {QStringLiteral("srv-leitura"), QStringLiteral("qbx_r"), 3308, QStringLiteral("leitor"),
              QStringLiteral("senha2")}},
            {dlg->edtSQLVizoServidor,
             dlg->edtSQLVizoBanco,
             dlg->edtSQLVizoPorta,
             dlg->edtSQLVizoUsuario,
             dlg->edtSQLVizoSenha,
             {QStringLiteral("srv-zark"), QStringLiteral("zark"), 3309, QStringLiteral("zark"),
              QStringLiteral("senha3")}},
        };
        for (const Expected& e : expected) {
            EXPECT_EQ(e.servidor->Text(), e.c.Servidor);
            EXPECT_EQ(e.banco->Text(), e.c.Banco);
            EXPECT_EQ(e.porta->AsInteger(), e.c.Porta);
            EXPECT_EQ(e.usuario->Text(), e.c.Usuario);
            // Text() gives the real password while the inner editor holds one asterisk per
            // character: "sênha1" shows as six.
            EXPECT_EQ(e.senha->Text(), e.c.Senha);
            EXPECT_EQ(e.senha->Editor()->text(), QString(e.c.Senha.size(), QLatin1Char('*')));
        }
        EXPECT_EQ(dlg->edtSQLMonitor->Text(), QStringLiteral("/tmp/comandos.txt"));
        // No widget's text, nor the form's definition, holds a password.
        const QString definition = dlg->TextoFormulario();
        // Looks at the form's definition and at each line editor in the dialog, so a password
        // can't slip into a box other than its own.
        for (const QString& senha : {QStringLiteral("sênha1"), QStringLiteral("senha2"), QStringLiteral("senha3")}) {
            EXPECT_FALSE(definition.contains(senha));
            for (QLineEdit* line : dlg->findChildren<QLineEdit*>())
                EXPECT_FALSE(line->text().contains(senha)) << line->objectName().toStdString();
        }

        // "Ok" stays Enter's button on the pages after the first.
        pressButton(dlg, K::Next);
        EXPECT_EQ(dlg->Assistente->activePage(), dlg->pagSQLLeitura);
        // The wizard's "Next" must not take over as default button, or Enter would change the page
        // instead of confirming.
        EXPECT_TRUE(dlg->Assistente->button(K::Finish)->isDefaultButton());
        EXPECT_FALSE(dlg->Assistente->button(K::Next)->isDefaultButton());

        // A changed box makes the cancel meaningful: the new server name must not reach the file.
        dlg->edtSQLLeituraServidor->setText(QStringLiteral("outro"));
        pressButton(dlg, K::Cancel);
        EXPECT_FALSE(dlg->isVisible());
    });
    EXPECT_FALSE(ok);
    // Byte for byte the same, so the older hexadecimal password wasn't rewritten either just by
    // being shown.
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// One box is expected per test button pressed, so the sizes run 1, 2, 3 and the newest box is at
// index size minus one. Each size is asserted before its index is read.
TEST_F(BancoDadosDlgTest, TestarConnectsWithThePagesBoxesAndShowsSuccessOrTheConnectionError)
{
    writeGood();
    const int fechada = closedPort();
    run([&](TFBancoDadosDlg* dlg) {
        // The first page is tested as loaded, which also shows that the saved password works from
        // its masked box.
        dlg->btnSQLTestar->click();
        ProcessPending();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].type, mtInformation);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Conexão estabelecida com sucesso."));

        // What is typed counts, not what was saved.
        pressButton(dlg, K::Next);
        // The saved password is still the right one, so "Access denied" can come only from the
        // text just typed.
        replacePassword(dlg->edtSQLLeituraSenha, QStringLiteral("errada"));
        EXPECT_EQ(dlg->edtSQLLeituraSenha->Text(), QStringLiteral("errada"));
        dlg->btnSQLLeituraTestar->click();
        ProcessPending();
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].type, mtError);
        EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("Access denied")))
            << boxes.shown()[1].text.toStdString();
        // The error shown to the user must not repeat the password.
        EXPECT_FALSE(boxes.shown()[1].text.contains(QStringLiteral("errada")));

        pressButton(dlg, K::Next);
        // A refused port gives a connection error without waiting for a server to answer. The
        // dialog must stay open after it.
        dlg->edtSQLVizoPorta->setAsInteger(fechada);
        dlg->btnSQLVizoTestar->click();
        ProcessPending();
        ASSERT_EQ(boxes.shown().size(), 3);
        EXPECT_EQ(boxes.shown()[2].type, mtError);
        EXPECT_TRUE(dlg->isVisible());
        pressButton(dlg, K::Cancel);
    });
    // Testing saves nothing: after the cancel the configuration still has the working password.
    EXPECT_EQ(GetConfigLocal().SQLLeituraSenha(), good.Senha);
}

// Tries the button on two pages in one run, the read page with working settings and the main page
// with a wrong password, then cancels. The file must end up with the read page's default keys
// alone.
TEST_F(BancoDadosDlgTest, DefinirComoPadraoWritesThePagesDefaultKeysOnlyWhenItConnects)
{
    const bool ok = run([&](TFBancoDadosDlg* dlg) {
        // An empty file: the boxes are empty (the port reads 0).
        EXPECT_EQ(dlg->edtSQLLeituraServidor->Text(), QString());
        pressButton(dlg, K::Next);
        dlg->edtSQLLeituraServidor->setText(good.Servidor);
        dlg->edtSQLLeituraBanco->setText(good.Banco);
        dlg->edtSQLLeituraPorta->setAsInteger(good.Porta);
        dlg->edtSQLLeituraUsuario->setText(good.Usuario);
        replacePassword(dlg->edtSQLLeituraSenha, good.Senha);
        dlg->btnSQLLeituraDefinirComoPadrao->click();
        ProcessPending();
        // Success is silent here, unlike the test button, so the proof that the keys were written
        // comes from the file afterwards.
        EXPECT_TRUE(boxes.shown().isEmpty());

        // A page whose connection fails writes nothing.
        pressButton(dlg, K::Back);
        dlg->edtSQLServidor->setText(good.Servidor);
        dlg->edtSQLPorta->setAsInteger(good.Porta);
        dlg->edtSQLUsuario->setText(good.Usuario);
        // The server, port and user are right, so the password alone is enough to make the
        // connection fail.
        replacePassword(dlg->edtSQLSenha, QStringLiteral("errada"));
        dlg->btnSQLDefinirComoPadrao->click();
        ProcessPending();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].type, mtError);
        pressButton(dlg, K::Cancel);
    });
    EXPECT_FALSE(ok);
    // The default keys stay written after Cancel; no working key was.
    EXPECT_EQ(raw(QStringLiteral("SQLLeituraServidorPadrao")), good.Servidor);
    EXPECT_EQ(raw(QStringLiteral("SQLLeituraBancoPadrao")), good.Banco);
    EXPECT_EQ(raw(QStringLiteral("SQLLeituraPortaPadrao")), QString::number(good.Porta));
    EXPECT_EQ(raw(QStringLiteral("SQLLeituraUsuarioPadrao")), good.Usuario);
    // The password is checked in three ways: stored in protected form, read back correctly by a
    // new configuration object, and absent from the file as plain text.
    EXPECT_TRUE(IsProtectedText(raw(QStringLiteral("SQLLeituraSenhaPadrao"))));
    EXPECT_EQ(TConfigLocal(nullptr, file).SQLLeituraSenhaPadrao(), good.Senha);
    EXPECT_FALSE(bytes().contains(good.Senha.toUtf8()));
    // The first two would be working keys of the read page, the others keys of the main page,
    // whose connection failed.
    for (const char* key :
         {"SQLLeituraServidor", "SQLLeituraSenha", "SQLServidorPadrao", "SQLSenhaPadrao", "SQLServidor"})
        EXPECT_EQ(raw(QString::fromLatin1(key)), QStringLiteral("<none>")) << key;
}

// Each case starts with three working connections and spoils one, on a different page each time,
// so "Ok" has to try them all and not just the page in view.
TEST_F(BancoDadosDlgTest, OkWithAnyConnectionFailingShowsItsErrorSavesNothingAndStaysOpen)
{
    const int fechada = closedPort();
    struct Case {
        const char* name;
        std::function<void(TFBancoDadosDlg*)> spoil;
    } cases[] = {
        {"main password", [](TFBancoDadosDlg* dlg) { replacePassword(dlg->edtSQLSenha, QStringLiteral("errada")); }},
        {"read database", [](TFBancoDadosDlg* dlg) { dlg->edtSQLLeituraBanco->setText(QStringLiteral("nao_existe")); }},
        // The third page left empty is tested too: no server answers for it.
        {"third page empty",
         [fechada](TFBancoDadosDlg* dlg) {
             // The port is set to one where nothing listens, so the attempt fails even where an
             // empty server name means this machine.
             for (TKyEdit* e : {dlg->edtSQLVizoServidor, dlg->edtSQLVizoBanco, dlg->edtSQLVizoUsuario})
                 e->setText(QString());
             dlg->edtSQLVizoSenha->Clear();
             dlg->edtSQLVizoPorta->setAsInteger(fechada);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh file, so nothing saved by the case before can affect the
        // snapshot taken below.
        QFile::remove(file);
        SetConfigLocalFileName(file);
        writeGood();
        const QByteArray before = bytes();
        // The recorder keeps the boxes of earlier cases, so one more than this number means
        // exactly one error for this "Ok".
        const qsizetype shownBefore = boxes.shown().size();
        TDM dm;
        // Begins with the trace off; a trace file named in the dialog would switch it on if "Ok"
        // went ahead in spite of the failure.
        dm.setSQLMonitorAtivo(false);
        const bool ok = run([&](TFBancoDadosDlg* dlg) {
            c.spoil(dlg);
            dlg->edtSQLMonitor->setText(dir.filePath(QStringLiteral("comandos.txt")));
            pressButton(dlg, K::Finish);
            EXPECT_TRUE(dlg->isVisible());
            ASSERT_EQ(boxes.shown().size(), shownBefore + 1);
            EXPECT_EQ(boxes.shown().last().type, mtError);
            // Checked while the dialog is still open, right after the failed "Ok", and again after
            // the cancel, so neither step may write.
            EXPECT_EQ(bytes(), before);
            EXPECT_FALSE(dm.SQLMonitorAtivo());
            pressButton(dlg, K::Cancel);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(bytes(), before);
    }
}

// Covers the whole path of a successful "Ok": values loaded from default keys and an old password,
// a trace file picked in the chooser, Enter as confirmation, then the saved file and the running
// trace.
TEST_F(BancoDadosDlgTest, OkWithEveryConnectionAnsweringSavesPasswordsProtectedAndSwitchesTheTrace)
{
    // Only the default keys, and the main password in the older hexadecimal form.
    TConfigLocal& config = GetConfigLocal();
    // The working keys stay absent, so finding them later shows that "Ok" wrote them.
    for (TServidor s : {TServidor::Principal, TServidor::Leitura, TServidor::Vizo})
        config.setConexaoPadrao(s, good);
    const QString hex = StrToHex(good.Senha);
    // Written straight to the file, since this older form must be read without going through the
    // saving code.
    TIniFile(file).WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLSenha"), hex);

    TDM dm;
    // Off at the start, so finding it on afterwards shows that "Ok" switched it.
    dm.setSQLMonitorAtivo(false);
    const QString trace = dir.filePath(QStringLiteral("comandos"));
    bool ok = run([&](TFBancoDadosDlg* dlg) {
        // The box holds the decoded password and not the hexadecimal text, otherwise the
        // connection and the later save would use the wrong one.
        EXPECT_EQ(dlg->edtSQLSenha->Text(), good.Senha);
        // The trace file through the chooser: a new name takes the text extension.
        whenModal(
            [&](QWidget* w) {
                auto* chooser = qobject_cast<QFileDialog*>(w);
                EXPECT_NE(chooser, nullptr);
                if (chooser) {
                    EXPECT_EQ(chooser->defaultSuffix(), QStringLiteral("txt"));
                    EXPECT_EQ(chooser->nameFilters(), QStringList({QStringLiteral("Arquivos de texto (*.txt)"),
                                                                   QStringLiteral("Todos arquivos (*.*)")}));
                    // The name is given without an extension, so "comandos" must come back as
                    // "comandos.txt" through the default suffix.
                    chooser->selectFile(trace);
                    // QFileDialog's accept is protected, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(chooser, "accept");
                }
                if (auto* d = qobject_cast<QDialog*>(w))
                    closeIfOpen(*d);
            },
            dlg);
        // The click returns only when the chooser has closed, which is why its answer is armed
        // before and the box can be checked right after.
        dlg->edtSQLMonitor->Button()->click();
        EXPECT_EQ(dlg->edtSQLMonitor->Text(), trace + QStringLiteral(".txt"));
        // Enter in a box presses "Ok".
        dlg->edtSQLServidor->setFocus();
        // Enter is sent to the inner editor of the box, which has to let it through to the default
        // button.
        typeKey(dlg->edtSQLServidor->Editor(), Qt::Key_Return);
        ProcessPending();
    });
    EXPECT_TRUE(ok);
    // Just the notice about the next start: had a connection failed, an error box would be here
    // instead.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].type, mtWarning);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Esta alteração terá efeito a partir da próxima vez\rem que este programa for iniciado."));
    // The prefixes build the working keys, for example "SQLLeitura" with "Porta" gives
    // SQLLeituraPorta. The port is stored as decimal text.
    for (const char* p : {"SQL", "SQLLeitura", "SQLVizo"}) {
        const QString prefix = QString::fromLatin1(p);
        EXPECT_EQ(raw(prefix + QStringLiteral("Servidor")), good.Servidor) << p;
        EXPECT_EQ(raw(prefix + QStringLiteral("Banco")), good.Banco) << p;
        EXPECT_EQ(raw(prefix + QStringLiteral("Porta")), QString::number(good.Porta)) << p;
        EXPECT_EQ(raw(prefix + QStringLiteral("Usuario")), good.Usuario) << p;
        EXPECT_TRUE(IsProtectedText(raw(prefix + QStringLiteral("Senha")))) << p;
    }
    EXPECT_EQ(TConfigLocal(nullptr, file).SQLSenha(), good.Senha);
    EXPECT_FALSE(bytes().contains(good.Senha.toUtf8()));
    // The main password's old hexadecimal form must have been replaced, not left in the file
    // beside the protected one.
    EXPECT_FALSE(bytes().contains(hex.toLatin1()));
    EXPECT_EQ(raw(QStringLiteral("SQLMonitor")), trace + QStringLiteral(".txt"));
    // The trace starts in the data module that is already running, without waiting for the next
    // start.
    EXPECT_TRUE(dm.SQLMonitorAtivo());

    // A blank trace name switches the trace off.
    ok = run([&](TFBancoDadosDlg* dlg) {
        // Two spaces count as blank. The other boxes keep the settings just saved, so the three
        // connections answer again and "Ok" goes through.
        dlg->edtSQLMonitor->setText(QStringLiteral("  "));
        pressButton(dlg, K::Finish);
    });
    EXPECT_TRUE(ok);
    // The same data module is checked as before, so its trace must go from on to off.
    EXPECT_FALSE(dm.SQLMonitorAtivo());
}
