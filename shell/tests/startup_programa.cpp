/*
 * Runs the whole start-up of the program against the test database and checks its order: connect,
 * check for updates, show the main window, and end when it closes. The fixture saves connection
 * settings, registers a factory for a window that closes itself, and counts calls through hooks
 * placed on the data module. Each test saves good or bad settings first, then calls run() and
 * reads the counters. The failing cases decide in the dialog callback whether the start-up gives
 * up or tries again.
 */
#include "DataModule.h"
#include "DataProtection.h"
#include "KyMessageBox.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uConfigLocal.h"
#include "uPrograma.h"
#include "ResourceStrings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ProgramaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key and the settings file both live in the fixture's temporary directory, so the
        // settings a test saves go away with it.
        setDataProtectionKeyFile(dir.filePath(QStringLiteral("key")));
        SetConfigLocalFileName(dir.filePath(QStringLiteral("programa.ini")));
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        good = {p.host, p.database, p.port, p.user, p.password};
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('UrlBaseAtualizacaoRetaguarda', 'https://x'),"
                            " ('NomeArquivoZipAtualizacaoRetaguarda', 'pacote.zip')")});
        RegistrarJanelaPrincipal([this]() -> QWidget* {
            ++windows;
            // DM is tested before its connections are used; the flag becomes true only if both the
            // main and the read connection are open when the window is requested.
            connectedWhenCreated = DM && DM->Connection.Connected() && DM->ConnectionLeitura.Connected();
            auto* w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            // The timer fires once the event loop runs, so the window closes itself and the
            // start-up can return. With w as context, the call is dropped if the window is
            // destroyed first.
            QTimer::singleShot(0, w, &QWidget::close);
            return w;
        });
    }
    void TearDown() override
    {
        // The registered factory captures this fixture, so it is withdrawn before the fixture is
        // destroyed.
        RegistrarJanelaPrincipal(nullptr);
        SetConfigLocalFileName(QString());
    }

    void settings(const TConexaoConfig& c)
    {
        // Both servers get the same parameters, so a bad value affects the main and the read
        // connection alike.
        GetConfigLocal().setConexao(TServidor::Principal, c);
        GetConfigLocal().setConexao(TServidor::Leitura, c);
    }

    // The start-up with the update check answered and the settings dialog answered by `dialog`.
    int run(std::function<bool()> dialog)
    {
        TInicioPrograma inicio;
        // The hooks are set on the data module that the start-up hands over, before it needs them.
        // The result of the dialog callback decides what follows a failed connection: true tries
        // again, false ends the program.
        inicio.PrepararDataModule = [this, dialog](TDM& dm) {
            dm.OnVerificaAtualizacao = [this] { ++updateChecks; };
            dm.OnExecutarBancoDadosDlg = [this, dialog] {
                ++dialogs;
                return dialog();
            };
        };
        return ExecutarPrograma(inicio);
    }

    QTemporaryDir dir;
    TConexaoConfig good;
    int windows = 0, dialogs = 0, updateChecks = 0;
    bool connectedWhenCreated = false;
};

} // namespace

TEST_F(ProgramaTest, ConnectsChecksForUpdatesThenRunsTheMainWindowUntilItCloses)
{
    settings(good);
    EXPECT_EQ(run([] { return false; }), 0);
    EXPECT_EQ(ProgramTitle(), QStringLiteral("Tramela ZoriDiruvi v2.0"));
    // No display name of the program's own: the window system would add it to every caption.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(connectedWhenCreated);
    EXPECT_FALSE(ProgramaTerminando());
    EXPECT_EQ(DM, nullptr) << "the data module ends with the program";
}

TEST_F(ProgramaTest, AWrongPasswordShowsTheErrorAndCancelEndsBeforeAnyMainWindow)
{
    TConexaoConfig bad = good;
    bad.Senha = QStringLiteral("errada");
    settings(bad);
    QStringList boxes;
    KyMessageResponder responder([&](KyMessage& m) {
        boxes << m.text;
        return int(mrOk);
    });
    EXPECT_EQ(run([] { return false; }), 0);
    EXPECT_EQ(dialogs, 1);
    // A fatal assertion, because boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Access denied"))) << boxes[0].toStdString();
    EXPECT_EQ(updateChecks, 0);
    EXPECT_EQ(windows, 0);
    // The exit code is 0 here as well as after a normal run, so this flag is what tells the two
    // endings apart.
    EXPECT_TRUE(ProgramaTerminando());
}

TEST_F(ProgramaTest, OkInTheSettingsTriesAgainWithWhatWasSaved)
{
    TConexaoConfig bad = good;
    bad.Servidor = QStringLiteral("127.0.0.2");
    bad.Porta = 1;
    settings(bad);
    KyMessageResponder responder([](KyMessage&) { return int(mrOk); });
    // The good settings are saved before true is returned. A start-up that retried with the old
    // values would fail again and open the dialog a second time, which the count of one rules out.
    EXPECT_EQ(run([this] {
                  settings(good);
                  return true;
              }),
              0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(connectedWhenCreated);
}
