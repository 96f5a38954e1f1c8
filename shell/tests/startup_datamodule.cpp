/*
 * Drives TDM against the private test server: connecting from stored settings or from a profile
 * file, living through outages, tracing statements, plus its in-memory SQL and text file helpers.
 * The usual path is that a test stores settings, assigns callbacks that stand in for dialogs and
 * messages, and calls DataModuleCreate, which reads the settings and opens the connections.
 * Whatever that call needs must be in place before it. The configuration, the session and the test
 * server are shared by the whole process, so the fixture prepares them again before each test.
 */
#include "DataModule.h"
#include "DataProtection.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyFileSizeLimit.h"
#include "KyIniFile.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyTestUtil.h"
#include "KyZMisc.h"
#include "KyZQuery.h"
#include "uConfigLocal.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so dir and good are fresh each time, while the
// configuration, the session and the server outlive it and have to be set again in SetUp.
class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key file and the settings file both go into the temporary folder, before any setting
        // is written, so a run leaves the workstation's own settings alone.
        setDataProtectionKeyFile(dir.filePath(QStringLiteral("key")));
        SetConfigLocalFileName(dir.filePath(QStringLiteral("programa.ini")));
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        // The braces fill TConexaoConfig by position: server, database, port, user, password.
        // Reordering its fields would mix these up, and two swapped strings would still compile.
        good = {p.host, p.database, p.port, p.user, p.password};
        // The reset has to come before the inserts, which use fixed Ids and would otherwise meet
        // rows of an earlier test.
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(
            {QStringLiteral(
                 "INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'Matriz'), (2, '0002', 'Agência')"),
             QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('UrlBaseAtualizacaoRetaguarda', 'https://x'),"
                            " ('NomeArquivoZipAtualizacaoRetaguarda', 'pacote.zip')")});
        // Section 2 is the starting point of the session. The first test moves it to 1 and back to
        // tell one visible section from two.
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("2"));
    }
    // The settings file name is dropped while its folder still exists: dir deletes the folder only
    // when the fixture is destroyed, after TearDown.
    void TearDown() override { SetConfigLocalFileName(QString()); }

    // Gives the write server (Principal) and the read server (Leitura) the same settings, so both
    // connections reach the one test server. It only stores them; a connection attempt made
    // afterwards picks them up.
    void settings(const TConexaoConfig& c)
    {
        GetConfigLocal().setConexao(TServidor::Principal, c);
        GetConfigLocal().setConexao(TServidor::Leitura, c);
    }

    QTemporaryDir dir;
    // The settings that work. Tests copy them and spoil one value, such as the password, to get a
    // failure with a known cause.
    TConexaoConfig good;
};

} // namespace

TEST_F(DataModuleTest, ConnectsBothConnectionsFromTheWorkstationSettings)
{
    settings(good);
    TDM dm;
    // Constructing a TDM is enough to set the global DM to it; DataModuleCreate has not run yet.
    EXPECT_EQ(DM, &dm);
    int checks = 0;
    // Set before DataModuleCreate because the update check is called from inside it. One call is
    // expected although two connections are opened.
    dm.OnVerificaAtualizacao = [&] { ++checks; };
    dm.DataModuleCreate();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(dm.Connection.Connected());
    EXPECT_TRUE(dm.ConnectionLeitura.Connected());
    EXPECT_TRUE(dm.TmrKeepAlive.isActive());
    EXPECT_EQ(dm.DadosConexao.SQLServidor, good.Servidor);
    // The sections the user answers for: only the session's own unless the right says otherwise.
    EXPECT_EQ(dm.qrySetorResponsavel.RecordCount(), 2); // every right holds until the login sets them
    // The action's enabled state stands for the right. Disabled, with the session at section 1,
    // the query holds one row; enabled again, it holds both. The test never reopens the query
    // itself, so the new count must come from the data module.
    dm.ActionList.Action(QStringLiteral("actNaoRestringirSetor"))->setEnabled(false);
    GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
    EXPECT_EQ(dm.qrySetorResponsavel.RecordCount(), 1);
    dm.ActionList.Action(QStringLiteral("actNaoRestringirSetor"))->setEnabled(true);
    GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("2"));
    EXPECT_EQ(dm.qrySetorResponsavel.RecordCount(), 2);
    // The server's clock through the session.
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("SQLDate")), DateToStr(dm.ZMisc.Date()));
    // The caller owns the queries that CriarROQuery and CriarFDQuery return. Declared after dm,
    // they are destroyed before it.
    std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
    q->setSQL(QStringLiteral("SELECT COUNT(*) FROM Seccionamento"));
    q->Open();
    EXPECT_EQ(q->FieldAt(0).AsInteger(), 2);
    std::unique_ptr<TKyZReadOnlyQuery> fd(dm.CriarFDQuery());
    fd->setSQL(QStringLiteral("SELECT Nome FROM Seccionamento ORDER BY Id"));
    fd->Open();
    EXPECT_EQ(fd->FieldAt(0).AsString(), QStringLiteral("Matriz"));
}

TEST_F(DataModuleTest, TheReportsConnectionUsesTheReportsAccountOfTheSettingsOrNone)
{
    settings(good);
    TDM dm;
    dm.OnVerificaAtualizacao = [] {};
    dm.DataModuleCreate();
    // No account named: refused, never the write connection in its place.
    try {
        // The message is compared as well as the type, hence try and catch in place of
        // EXPECT_THROW. ADD_FAILURE lets the test go on if nothing is thrown.
        dm.ConexaoRelatorio();
        ADD_FAILURE() << "a reports connection without its account";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A conta de banco de dados dos relatórios não está configurada nesta "
                                              "estação (SQLRelatorioUsuario e SQLRelatorioSenha)."));
    }
    const KyTestDb& db = KyTestDb::instance();
    GetConfigLocal().setContaRelatorio(db.reportUser(), db.reportPassword());
    // ReadString gives the value as it stands in the settings, so this looks for the plain
    // password in the stored text.
    EXPECT_FALSE(GetConfigLocal().ReadString(QStringLiteral("SQLRelatorioSenha")).contains(db.reportPassword()))
        << "kept protected";
    // The account was added after the first connection, so the databases are connected again
    // before the reports connection is asked for.
    dm.ConectarBancoDados();
    TKyZMisc misc;
    misc.setConnection(&dm.ConexaoRelatorio());
    // CURRENT_USER() is the account the server matched at login, not the name the client sent, so
    // it proves which grants apply. The ON after it shows that the session's transactions are
    // read-only by default.
    EXPECT_EQ(misc.AsString(QStringLiteral("SELECT CONCAT(CURRENT_USER(), ' ', @@tx_read_only)")),
              db.reportUser() + QStringLiteral("@127.0.0.1 ON"));
    EXPECT_EQ(misc.AsInteger(QStringLiteral("SELECT COUNT(*) FROM Seccionamento")), 2);
    // The same connection has just counted the sections, so the error here comes from the password
    // column being closed to the reports account, not from a broken connection.
    EXPECT_THROW(misc.AsString(QStringLiteral("SELECT SenhaHash FROM Usuarios LIMIT 1")), ESqlError);
}

TEST_F(DataModuleTest, AFailedConnectionShowsTheErrorAndCancelEndsQuietly)
{
    // Only the password is wrong, so the server is reached and refuses the login. That gives the
    // "Access denied" text checked below.
    TConexaoConfig bad = good;
    bad.Senha = QStringLiteral("errada");
    settings(bad);
    TDM dm;
    QStringList errors;
    bool terminated = false;
    int dialogs = 0;
    dm.OnErro = [&](const Exception& e) { errors << e.message(); };
    dm.OnTerminar = [&] { terminated = true; };
    dm.OnExecutarBancoDadosDlg = [&] {
        ++dialogs;
        // False stands for Cancel in the settings dialog. It must end the attempt: with true, the
        // same wrong password would be tried again and the dialog would come back without end.
        return false;
    };
    // EAbort is the silent exception. The user has already seen the error through OnErro, so it
    // must not be shown a second time.
    EXPECT_THROW(dm.DataModuleCreate(), EAbort);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(terminated);
    // ASSERT stops the test here if the list is empty, which keeps errors[0] below within range.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Access denied"))) << errors[0].toStdString();
    EXPECT_FALSE(dm.Connection.Connected());

    // OK in the settings tries again from the start.
    dm.OnExecutarBancoDadosDlg = [&] {
        // The stored settings are still the wrong ones when the second call starts. Its first
        // attempt fails, this callback stores the good ones and returns true, and the next attempt
        // connects, so the settings must be read again after the dialog.
        settings(good);
        return true;
    };
    // The same object is used again: a cancelled start must leave it able to run DataModuleCreate
    // once more.
    dm.DataModuleCreate();
    EXPECT_TRUE(dm.Connection.Connected());
}

TEST_F(DataModuleTest, AMissingUpdateParameterIsReportedOnceConnected)
{
    settings(good);
    // Removes one of the two parameters SetUp inserted. It has to happen before DataModuleCreate,
    // which reads them.
    KyTestDb::instance().exec(
        {QStringLiteral("DELETE FROM Parametro WHERE Nome = 'NomeArquivoZipAtualizacaoRetaguarda'")});
    TDM dm;
    bool checked = false;
    dm.OnVerificaAtualizacao = [&] { checked = true; };
    try {
        dm.DataModuleCreate();
        // FAIL leaves the test at once, so the checks below run only after the expected error.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parametro não configurado: NomeArquivoZipAtualizacaoRetaguarda"));
    }
    // The parameters come from the database, so the error is raised with the connection already
    // open, and it stays open. The update check behind it is not reached.
    EXPECT_TRUE(dm.Connection.Connected());
    EXPECT_FALSE(checked);
}

TEST_F(DataModuleTest, ProfileFilesBesideTheProgramAreOfferedAndUsed)
{
    // Profiles are looked for beside the running program, here the test binary, so the temporary
    // folder cannot be used for them.
    const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    const QString f53 = folder + QStringLiteral("/Homologacao_53.ini"),
                  f220 = folder + QStringLiteral("/Homologacao_220.ini");
    // Left beside the program, they would be offered to every later data module of the program.
    const auto remover = qScopeGuard([&] {
        QFile::remove(f53);
        QFile::remove(f220);
    });
    // This profile carries everything a connection needs. The password goes through ProtectText,
    // after SetUp has named the key file.
    TIniFile ini(f220);
    ini.WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLServidor"), good.Servidor);
    ini.WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLBancoPadrao"), good.Banco);
    ini.WriteInteger(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLPortaPadrao"), good.Porta);
    ini.WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLUsuarioPadrao"), good.Usuario);
    ini.WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLSenhaPadrao"), ProtectText(good.Senha));
    // A server name is enough for a profile to be offered. This one is never chosen, so no
    // connection to "nenhum" is tried.
    TIniFile(f53).WriteString(QStringLiteral("ConfigPadrao"), QStringLiteral("SQLServidor"), QStringLiteral("nenhum"));
    settings({}); // the settings file is not used on the profile path
    TDM dm;
    QList<QStringList> offered;
    dm.OnEscolherPerfil = [&](const QStringList& captions) {
        offered << captions;
        // The captions are added first, so the size is 1 on the first call, which answers -1
        // (cancelled). The second call returns the position of "Homologação 220", which is 1.
        return offered.size() == 1 ? -1 : int(captions.indexOf(QStringLiteral("Homologação 220")));
    };
    dm.DataModuleCreate();
    ASSERT_EQ(offered.size(), 2); // a cancelled chooser comes back
    // 53 comes before 220; sorted as text, "220" would come first. The captions also carry the
    // accents that the file names leave out.
    EXPECT_EQ(offered[0], (QStringList{QStringLiteral("Homologação 53"), QStringLiteral("Homologação 220")}));
    EXPECT_TRUE(dm.Connection.Connected());
    // The profile names a single server, and the read connection uses it too.
    EXPECT_EQ(dm.ConnectionLeitura.HostName(), good.Servidor);
}

TEST_F(DataModuleTest, TheKeepAliveReconnectsAndShowsOneMessagePerOutage)
{
    settings(good);
    TDM dm;
    dm.DataModuleCreate();
    int reconnected = 0;
    // Assigned after DataModuleCreate, so the first connection is not counted and the counter
    // shows keep-alive reconnections only.
    dm.OnMostraBaseDados = [&] { ++reconnected; };
    QStringList errors;
    dm.OnErro = [&](const Exception& e) { errors << e.message(); };

    // A connection the server dropped is opened again on the next tick.
    KyTestDb::instance().connect()->ExecuteDirect(QStringLiteral("KILL ") + QString::number(dm.Connection.ThreadId()));
    // The tick is called directly. The test runs no event loop of its own, so it need not wait for
    // the timer and knows exactly how many ticks there were.
    dm.TmrKeepAliveTimer();
    EXPECT_TRUE(dm.Connection.Connected());
    EXPECT_EQ(reconnected, 1);

    // The server gone: one message, however many ticks, and the ticks slow down.
    SqlConnectionParams down = dm.Connection.params();
    // Copied before the port is changed, to have the working parameters for the recovery.
    const SqlConnectionParams up = down;
    down.port = 1; // nothing listens there
    // New parameters do not disturb an open connection; they count at the next connect. That is
    // why the connection is also killed, from another connection and by the thread id it has while
    // still open.
    dm.Connection.setParams(down);
    KyTestDb::instance().connect()->ExecuteDirect(QStringLiteral("KILL ") + QString::number(dm.Connection.ThreadId()));
    for (int i = 0; i < 3; ++i)
        dm.TmrKeepAliveTimer();
    // Three failed ticks, one message: the data module remembers that it has reported this outage.
    EXPECT_EQ(errors.size(), 1);
    // 3000 ms is the normal interval, as the check after the recovery shows. During an outage it
    // grows, but the timer must keep running or nothing would reconnect later.
    EXPECT_GT(dm.TmrKeepAlive.interval(), 3000);
    EXPECT_TRUE(dm.TmrKeepAlive.isActive());
    // Back again: reconnected, and the next outage is reported again.
    dm.Connection.setParams(up);
    dm.TmrKeepAliveTimer();
    EXPECT_TRUE(dm.Connection.Connected());
    EXPECT_EQ(dm.TmrKeepAlive.interval(), 3000);
    // The second outage is made like the first. The count goes from 1 to 2 only if the successful
    // reconnection cleared the memory of the earlier message.
    dm.Connection.setParams(down);
    KyTestDb::instance().connect()->ExecuteDirect(QStringLiteral("KILL ") + QString::number(dm.Connection.ThreadId()));
    dm.TmrKeepAliveTimer();
    EXPECT_EQ(errors.size(), 2);
}

TEST_F(DataModuleTest, AServerThatStopsAnsweringEndsTheStatementAtTheSettingsTimeLimit)
{
    // Unset, the read server waits longer than the write server.
    EXPECT_GT(GetConfigLocal().TempoLimiteLeitura(TServidor::Leitura),
              GetConfigLocal().TempoLimiteLeitura(TServidor::Principal));
    settings(good);
    // One second for reading and writing on both servers keeps the test short. The values must be
    // stored before DataModuleCreate, which copies them into the connection parameters.
    for (const char* key : {"SQLTempoLimiteLeitura", "SQLTempoLimiteEscrita", "SQLLeituraTempoLimiteLeitura",
                            "SQLLeituraTempoLimiteEscrita"})
        GetConfigLocal().WriteInteger(QString::fromLatin1(key), 1);
    TDM dm;
    dm.DataModuleCreate();
    QStringList errors;
    dm.OnErro = [&](const Exception& e) { errors << e.message(); };
    EXPECT_EQ(dm.ConnectionLeitura.params().readTimeoutSeconds, 1);

    // A suspended server keeps its connections open but does not answer, so the statement gets no
    // error from it and has to be ended by the client's time limit.
    KyTestDb::instance().suspendServer();
    // Resumes the server even if an exception leaves the test early; left suspended, it would hold
    // up the tests that follow.
    auto resume = qScopeGuard([] { KyTestDb::instance().resumeServer(); });
    try {
        // DO 0 touches no table and gives no result, so there is nothing to fail in it except the
        // missing answer.
        dm.ZMiscLeitura.Execute(QStringLiteral("DO 0"));
        ADD_FAILURE() << "a statement on a stopped server came back";
    } catch (const ESqlError& e) {
        EXPECT_TRUE(e.ConnectionLost()) << e.message().toStdString();
    }
    // After a time-out the connection is closed, not reused: a late answer could otherwise be read
    // as the reply to the next statement.
    EXPECT_FALSE(dm.ConnectionLeitura.Connected());
    // The keep-alive finds the write connection silent too, and says so once (its reconnection
    // waits out the connect timeout, shortened here).
    SqlConnectionParams curto = dm.Connection.params();
    curto.connectTimeoutSeconds = 1;
    dm.Connection.setParams(curto);
    dm.TmrKeepAliveTimer();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(dm.Connection.Connected());

    // The guard is dismissed because the server is resumed by hand here; the rest of the test
    // needs it answering.
    resume.dismiss();
    KyTestDb::instance().resumeServer();
    // One tick brings back both connections, the read one lost in the statement and the write one
    // lost in the previous tick, and a recovery adds no message.
    dm.TmrKeepAliveTimer();
    EXPECT_TRUE(dm.Connection.Connected());
    EXPECT_TRUE(dm.ConnectionLeitura.Connected());
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(DataModuleTest, TheTraceWritesStatementsButNoValuesInAnOwnerOnlyFile)
{
    settings(good);
    const QString traceFile = dir.filePath(QStringLiteral("trace.txt"));
    GetConfigLocal().setSQLMonitor(traceFile);
    TDM dm;
    dm.DataModuleCreate();
    // The trace is off until it is switched on, even with a file named in the settings.
    dm.setSQLMonitorAtivo(true);
    std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
    q->setSQL(QStringLiteral("SELECT Id FROM Seccionamento WHERE Nome = :Senha"));
    q->ParamByName(QStringLiteral("Senha")).setAsString(QStringLiteral("segredo"));
    q->Open();
    // Read while the trace is on and the query is open, so the entry must already have reached the
    // file when Open returns.
    QFile f(traceFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // An entry keeps the parameter's name, :Senha, in place of its value and is closed by a line
    // of 80 dashes. The value "segredo" must appear nowhere.
    EXPECT_TRUE(text.contains("SELECT Id FROM Seccionamento WHERE Nome = :Senha\r\n" + QByteArray(80, '-')));
    EXPECT_FALSE(text.contains("segredo"));
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
}

// A disk that takes only part of a statement's lines: the cut part is taken off again, the trace
// stops and says so once, and the statement itself goes on.
TEST_F(DataModuleTest, ATraceLineTheDiskTakesOnlyPartOfIsCutOffAndTheTraceStops)
{
    settings(good);
    const QString traceFile = dir.filePath(QStringLiteral("trace.txt"));
    GetConfigLocal().setSQLMonitor(traceFile);
    TDM dm;
    dm.DataModuleCreate();
    QStringList errors;
    dm.OnErro = [&](const Exception& e) { errors << e.message(); };
    // The 900 letters make each entry long enough to run into the limits below. No section has
    // that name, so the condition holds for both rows and the query has a result to count.
    const auto consultar = [&] {
        std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
        q->setSQL(
            QStringLiteral("SELECT Id FROM Seccionamento WHERE Nome <> '%1'").arg(QString(900, QLatin1Char('x'))));
        q->Open();
        return q->RecordCount();
    };
    dm.setSQLMonitorAtivo(true);
    consultar();
    QFile f(traceFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One complete entry, the content the file must return to after every cut write.
    const QByteArray antes = f.readAll();
    f.close();
    ASSERT_GT(antes.size(), 900);
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        errors.clear();
        // Switched on in each pass, because the failure in the pass before has turned it off.
        dm.setSQLMonitorAtivo(true);
        int linhas = -1;
        {
            // The limit is the present size plus limite, so the old content fits and the new entry
            // fits only in part. It is lifted at the end of this block, before the file is read.
            KyFileSizeLimit limitado(antes.size() + limite);
            linhas = consultar();
            // The first query meets the limit and stops the trace; this one runs with the trace
            // off, so there is still one message, not two.
            consultar();
        }
        EXPECT_GT(linhas, 0);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": o arquivo passou do"
                                                        " tamanho")
                                             .arg(traceFile)))
            << errors[0].toStdString();
        EXPECT_TRUE(errors[0].endsWith(QStringLiteral(" O monitor de SQL foi desligado."))) << errors[0].toStdString();
        EXPECT_FALSE(dm.SQLMonitorAtivo());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Equal to the byte, so nothing of the cut entry remains, and the next pass starts from
        // the same size.
        EXPECT_EQ(f.readAll(), antes);
        f.close();
    }
}

TEST_F(DataModuleTest, TheTraceNarrowsAnExistingFileAndRefusesALinkAtItsName)
{
    settings(good);
    TDM dm;
    dm.DataModuleCreate();
    // Switched on once only. Each setSQLMonitor below sends the next statement to another file
    // without switching again, so the name is taken from the settings as statements are traced.
    dm.setSQLMonitorAtivo(true);
    const auto consultar = [&] {
        std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
        q->setSQL(QStringLiteral("SELECT Nome FROM Seccionamento WHERE Id = 1"));
        q->Open();
    };
    // The file's mode bits (the "user" flags only repeat the owner's for the owner).
    const auto modo = [](const QString& nome) {
        return QFile::permissions(nome)
               & ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const QFileDevice::Permissions p0600 = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // A file left readable by everyone (0644) keeps its lines and becomes the owner's alone.
    const QString existente = dir.filePath(QStringLiteral("existente.txt"));
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antes\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(existente, p0600 | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Confirms the wide mode was really set; otherwise the narrowing to 0600 checked below would
    // prove nothing.
    ASSERT_EQ(modo(existente), p0600 | QFileDevice::ReadGroup | QFileDevice::ReadOther) << "0644";
    GetConfigLocal().setSQLMonitor(existente);
    consultar();
    EXPECT_EQ(modo(existente), p0600);
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old line is still at the start with the statement after it: the trace appends and does
    // not begin the file anew.
    const QByteArray texto = f.readAll();
    EXPECT_TRUE(texto.startsWith("antes\r\n"));
    EXPECT_TRUE(texto.contains("SELECT Nome FROM Seccionamento WHERE Id = 1"));

    // A symbolic link at the name is not followed: its target stays as it was.
    const QString alvo = dir.filePath(QStringLiteral("alvo.txt"));
    {
        QFile a(alvo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("alvo");
    }
    // Mode 0604 differs from the 0600 the trace would set, so a mode change made through the link
    // would show.
    ASSERT_TRUE(QFile::setPermissions(alvo, p0600 | QFileDevice::ReadOther));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(alvo, link));
    GetConfigLocal().setSQLMonitor(link);
    // The refused link must not stop the query: consultar has no catch, so an exception would fail
    // the test.
    consultar();
    QFile a(alvo);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("alvo"));
    EXPECT_EQ(modo(alvo), p0600 | QFileDevice::ReadOther) << "the target's mode is not touched either";
}

// The program's account (the one the workstations hold) works on the system's schemas only: no
// server tables, no files of the server, no schema changes beyond what the program runs itself.
TEST_F(DataModuleTest, TheProgramsAccountReachesNeitherTheServersTablesNorItsFiles)
{
    SqlConnection programa;
    programa.setParams(KyTestDb::instance().tcpParams());
    programa.Connect();
    TKyZMisc misc;
    misc.setConnection(&programa);
    EXPECT_THROW(misc.AsInteger(QStringLiteral("SELECT COUNT(*) FROM mysql.user")), ESqlError);
    EXPECT_THROW(misc.AsString(QStringLiteral("SELECT Priv FROM mysql.global_priv LIMIT 1")), ESqlError);

    // A file the server itself reads (root gets it) is NULL to the program's account.
    const QString arquivo = dir.filePath(QStringLiteral("do-servidor.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo");
    }
    // Readable by all, because the server may run under another user. The root query below
    // confirms that it can read the file.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                       | QFileDevice::ReadOther);
    const QString sql = QStringLiteral("SELECT LOAD_FILE('%1') IS NULL").arg(arquivo);
    auto root = KyTestDb::instance().connect();
    TKyZMisc miscRoot;
    miscRoot.setConnection(root.get());
    ASSERT_EQ(miscRoot.AsInteger(sql), 0) << "the server reads the file, so the account's NULL is its grant";
    // NULL and an outright refusal both count as denied: an ESqlError leaves nulo at true, and
    // only content read from the file makes it false.
    bool nulo = true;
    try {
        nulo = misc.AsInteger(sql) == 1;
    } catch (const ESqlError&) {
    }
    EXPECT_TRUE(nulo);

    // Its own temporary tables, yes; dropping or changing the system's tables, or tables in the
    // audit schema, no.
    EXPECT_NO_THROW(programa.ExecuteDirect(QStringLiteral("CREATE TEMPORARY TABLE Rascunho (Id INT)")));
    EXPECT_THROW(programa.ExecuteDirect(QStringLiteral("ALTER TABLE Seccionamento ADD COLUMN Intrusa INT")), ESqlError);
    EXPECT_THROW(programa.ExecuteDirect(QStringLiteral("DROP TABLE KyWinCmd")), ESqlError);
    EXPECT_THROW(programa.ExecuteDirect(QStringLiteral("CREATE TABLE Historico.Intrusa (Id INT)")), ESqlError);
    EXPECT_THROW(programa.ExecuteDirect(QStringLiteral("CREATE USER 'outro'@'%'")), ESqlError);
}

TEST_F(DataModuleTest, LocalSqlOverDatasetsInMemory)
{
    // No DataModuleCreate here: these statements run over the data sets passed in, without the
    // server.
    TDM dm;
    TKyClientDataSet viagens;
    // The object name is the table name in the SQL, hence FROM dsViagem.
    viagens.setObjectName(QStringLiteral("dsViagem"));
    viagens.FieldDefs().Add(QStringLiteral("Linha"), ftString, 5);
    viagens.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
    viagens.FieldDefs().Add(QStringLiteral("Saida"), ftDateTime);
    viagens.CreateDataSet();
    for (auto [linha, valor] : {std::pair{"00012", "10.50"}, {"00012", "2.25"}, {"00030", "7"}}) {
        viagens.Append();
        viagens.FieldByName(QStringLiteral("Linha")).setAsString(QString::fromLatin1(linha));
        viagens.FieldByName(QStringLiteral("Valor")).setAsCurrency(*Currency::parse(std::string_view(valor)));
        viagens.FieldByName(QStringLiteral("Saida")).setAsDateTime(TDateTime::fromDateTime(2024, 3, 5, 17, 45));
        viagens.Post();
    }
    const auto all = dm.getQueryMemoria({&viagens}, QStringLiteral("SELECT * FROM dsViagem"));
    EXPECT_EQ(all->RecordCount(), 3);
    EXPECT_EQ(all->FieldByName(QStringLiteral("Saida")).AsDateTime(), TDateTime::fromDateTime(2024, 3, 5, 17, 45));
    const auto sum = dm.getQueryMemoria(
        {&viagens}, QStringLiteral("SELECT Linha, SUM(Valor) AS Total FROM dsViagem GROUP BY Linha ORDER BY Linha"));
    EXPECT_EQ(sum->FieldByName(QStringLiteral("Total")).AsString(), QStringLiteral("12,75"));
    // An empty statement gives a result object without fields, not an error.
    const auto none = dm.getQueryMemoria({&viagens}, QString());
    EXPECT_EQ(none->FieldCount(), 0);
    try {
        dm.getQueryMemoria({&viagens}, QStringLiteral("SELECT x FROM nada"));
        FAIL() << "a bad statement gave a result";
    } catch (const Exception& e) {
        // The text names the function and the class of the original error, which would otherwise
        // be lost in the general Exception.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("falha na função getQueryMemoria: ESQLiteError: ")))
            << e.message().toStdString();
    }
}

TEST_F(DataModuleTest, FileAndTextUtilities)
{
    // The tag is matched whatever its case: Nome replaces both <#nome> and <#NOME>.
    EXPECT_EQ(
        TDM::SubstituiCampo(QStringLiteral("Olá <#nome>, <#NOME>!"), QStringLiteral("Nome"), QStringLiteral("Ana")),
        QStringLiteral("Olá Ana, Ana!"));
    const QString file = dir.filePath(QStringLiteral("saida.txt"));
    TDM::SalvarArquivo(file, QString::fromUtf8("ação\nlinha 2"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One byte per accented letter (ç is E7, ã is E3 in Windows-1252), each LF turned into CRLF,
    // and a line end added after the last line.
    EXPECT_EQ(f.readAll(), QByteArray("a\xe7\xe3o\r\nlinha 2\r\n"));
    EXPECT_EQ(TDM::LerArquivo(file), QString::fromUtf8("ação\r\nlinha 2\r\n"));
    // A disk that takes only part of it: refused in words, the earlier file whole.
    for (const qint64 limite : KyFileSizeLimits) {
        QString erro;
        {
            KyFileSizeLimit limitado(limite);
            // The 3000 letters must exceed every limit in the list, or the write would succeed and
            // erro stay empty.
            erro = errorOf([&] { TDM::SalvarArquivo(file, QString(3000, QLatin1Char('y'))); });
        }
        EXPECT_TRUE(erro.startsWith(
            QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo passou do tamanho").arg(file)))
            << erro.toStdString();
        EXPECT_EQ(TDM::LerArquivo(file), QString::fromUtf8("ação\r\nlinha 2\r\n"));
        // No hidden working file starting with ".saida" may be left in the folder after the
        // refused write.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".saida*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    TDM dm;
    TKyClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Codigo"), ftString, 5);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 3);
    ds.CreateDataSet();
    const QString fixed = dir.filePath(QStringLiteral("fixo.txt"));
    dm.DataSetToFile(ds, fixed);
    // Without records the file has no content, not even a heading line.
    EXPECT_EQ(QFileInfo(fixed).size(), 0);
    ds.Append();
    ds.FieldByName(QStringLiteral("Codigo")).setAsString(QStringLiteral("12"));
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Ana"));
    ds.Post();
    dm.DataSetToFile(ds, fixed);
    EXPECT_EQ(TDM::LerArquivo(fixed), QStringLiteral("12   Ana\r\n")); // each field to its size
}
