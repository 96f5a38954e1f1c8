#include "KyTestDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace resetBanco {

// Every row of every table of the system's schemas, table by table (only the tables that hold
// rows), read one table at a time so that nothing of the reset's own bookkeeping is trusted.
using Conteudo = std::map<QString, QStringList>;

Conteudo conteudo(SqlConnection& c)
{
    SqlRunInfo info;
    const auto tabelas = c.run(QStringLiteral(R"(
        SELECT CONCAT('`', TABLE_SCHEMA, '`.`', TABLE_NAME, '`')
          FROM information_schema.TABLES
         WHERE TABLE_SCHEMA NOT IN ('mysql', 'sys', 'information_schema', 'performance_schema', 'kyteste_sementes')
           AND TABLE_TYPE = 'BASE TABLE')"),
                               {}, info);
    Conteudo out;
    for (int t = 0; t < tabelas->rowCount(); ++t) {
        const QString tabela = tabelas->value(t, 0).toString();
        const auto r = c.run(QStringLiteral("SELECT * FROM ") + tabela, {}, info);
        QStringList linhas;
        for (int i = 0; i < r->rowCount(); ++i) {
            QStringList valores;
            for (int j = 0; j < r->columnCount(); ++j)
                valores << (r->value(i, j).isNull() ? QStringLiteral("<null>") : r->value(i, j).toString());
            linhas << valores.join(QLatin1Char('|'));
        }
        linhas.sort();
        if (!linhas.isEmpty())
            out[tabela] = linhas;
    }
    return out;
}

// What differs between two contents, table by table (rows only on one side): gtest prints a map's
// first 32 entries alone, so a difference further on would not show.
std::string diferencas(const Conteudo& antes, const Conteudo& depois)
{
    QStringList out;
    std::set<QString> tabelas;
    for (const auto& [t, _] : antes)
        tabelas.insert(t);
    for (const auto& [t, _] : depois)
        tabelas.insert(t);
    for (const QString& t : tabelas) {
        const auto a = antes.count(t) ? antes.at(t) : QStringList();
        const auto d = depois.count(t) ? depois.at(t) : QStringList();
        if (a == d)
            continue;
        QStringList so;
        for (const QString& l : a)
            if (!d.contains(l))
                so << QStringLiteral("  - ") + l;
        for (const QString& l : d)
            if (!a.contains(l))
                so << QStringLiteral("  + ") + l;
        out << t + QLatin1Char('\n') + so.join(QLatin1Char('\n'));
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// The AUTO_INCREMENT counter of each table of the system's schemas that has one.
std::map<QString, qint64> contadores(SqlConnection& c)
{
    SqlRunInfo info;
    const auto r = c.run(QStringLiteral(R"(
        SELECT CONCAT(TABLE_SCHEMA, '.', TABLE_NAME), AUTO_INCREMENT
          FROM information_schema.TABLES
         WHERE TABLE_SCHEMA NOT IN ('mysql', 'sys', 'information_schema', 'performance_schema', 'kyteste_sementes')
           AND AUTO_INCREMENT IS NOT NULL)"),
                         {}, info);
    std::map<QString, qint64> out;
    for (int i = 0; i < r->rowCount(); ++i)
        out[r->value(i, 0).toString()] = r->value(i, 1).toString().toLongLong();
    return out;
}

// The tables whose counter went back from where it stood.
std::string voltaram(const std::map<QString, qint64>& antes, const std::map<QString, qint64>& depois)
{
    QStringList out;
    for (const auto& [t, n] : antes)
        if (depois.count(t) && depois.at(t) < n)
            out << QStringLiteral("%1: %2 -> %3").arg(t).arg(n).arg(depois.at(t));
    return out.join(QLatin1Char('\n')).toStdString();
}

qint64 statusGlobal(SqlConnection& c, const char* nome)
{
    SqlRunInfo info;
    const auto r = c.run(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE"
                                        " VARIABLE_NAME = '%1'")
                             .arg(QLatin1String(nome)),
                         {}, info);
    return r->value(0, 0).toString().toLongLong();
}

// Rows in parents and children with their keys checked, in the audit and legacy schemas, and in a
// table the program created after the server started.
const QStringList linhasDeTeste = {
    QStringLiteral("INSERT INTO qbx.Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'Matriz')"),
    QStringLiteral("INSERT INTO qbx.SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES (1, 'Ativo')"),
    QStringLiteral("INSERT INTO qbx.Horario (Id, Linha_Id, HoraSaida) VALUES (5, 1, '08:30')"),
    QStringLiteral("INSERT INTO qbx.HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (50, 5, 1)"),
    QStringLiteral("INSERT INTO qbx.HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) VALUES (50, 1)"),
    QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave, DataOperacao, HoraOperacao) VALUES"
                   " ('Alteração', 'Seccionamento', 1, '2031-01-01', '08:00')"),
    QStringLiteral("INSERT INTO RoDaz.Desconto (Id, Nome) VALUES (3, 'ANA')"),
    QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo) VALUES"
                   " (3, '00001', 'M1', 'A', '120', 'Passagem')"),
    QStringLiteral(
        "INSERT INTO KyPassagem.Gateway (Id, Description, Category, Type) VALUES (1, 'Loja', 'Cartão', 'Loja')"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS qbx.ZZCriadaDepois (Id INT PRIMARY KEY)"),
    QStringLiteral("INSERT INTO qbx.ZZCriadaDepois VALUES (1)"),
};

class ResetTest : public ::testing::Test {
protected:
    // What the server held before any test wrote: the rows db/ seeds.
    static void SetUpTestSuite()
    {
        KyTestDb::startWithSeedsOnly();
        semeado() = conteudo(*KyTestDb::instance().connect());
    }
    static Conteudo& semeado()
    {
        static Conteudo c;
        return c;
    }
    void SetUp() override { c = KyTestDb::instance().connect(); }
    void exec(const QStringList& sql)
    {
        for (const QString& s : sql)
            c->ExecuteDirect(s);
    }

    std::unique_ptr<SqlConnection> c;
};

TEST_F(ResetTest, EveryRowGoesButTheSeededOnesWhicheverWayTheyWereChanged)
{
    ASSERT_TRUE(semeado().count(QStringLiteral("`qbx`.`traducaofk`")));
    const int semeadas = int(semeado()[QStringLiteral("`qbx`.`traducaofk`")].size());
    ASSERT_GT(semeadas, 2);
    const struct {
        const char* caso;
        QStringList sql;
    } casos[] = {
        {"untouched", {}},
        {"one changed", {QStringLiteral("UPDATE qbx.TraducaoFK SET Mestre = 'outro' ORDER BY Id LIMIT 1")}},
        {"one gone", {QStringLiteral("DELETE FROM qbx.TraducaoFK ORDER BY Id LIMIT 1")}},
        {"one more",
         {QStringLiteral("INSERT INTO qbx.TraducaoFK (Chave, Mestre, Detalhe) VALUES ('FK_Teste', 'A', 'B')")}},
        {"all gone", {QStringLiteral("DELETE FROM qbx.TraducaoFK")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        exec(linhasDeTeste + caso.sql);
        ASSERT_NE(conteudo(*c), semeado());
        KyTestDb::instance().reset();
        EXPECT_EQ(diferencas(semeado(), conteudo(*c)), "");
    }
    exec({QStringLiteral("DROP TABLE qbx.ZZCriadaDepois")});
}

// The demo's larger tables are emptied another way than the rest; their counters stay where they
// stood, as a DELETE leaves them.
TEST_F(ResetTest, AfterTheDemoOnlyTheSeededRowsRemain)
{
    KyTestDb::instance().loadDemo();
    ASSERT_GT(conteudo(*c).size(), semeado().size() + 20);
    const auto contadoresDaDemo = contadores(*c);
    ASSERT_GT(contadoresDaDemo.at(QStringLiteral("rodaz.mvdqa50")), 1000);
    KyTestDb::instance().reset();
    EXPECT_EQ(diferencas(semeado(), conteudo(*c)), "");
    EXPECT_EQ(voltaram(contadoresDaDemo, contadores(*c)), "");
}

// The demo kept and put back: every row, every trigger (its order on its table, its body) and the
// demo's routines, as the load left them.
TEST_F(ResetTest, AKeptDemoPutsBackTheRowsTriggersAndRoutinesItWasKeptWith)
{
    const auto definicoes = [&] {
        SqlRunInfo info;
        QStringList out;
        for (const char* sql : {"SELECT CONCAT_WS('|', TRIGGER_SCHEMA, TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_ORDER,"
                                " ACTION_TIMING, EVENT_MANIPULATION, ACTION_STATEMENT, SQL_MODE)"
                                " FROM information_schema.TRIGGERS ORDER BY 1",
                                "SELECT CONCAT_WS('|', ROUTINE_SCHEMA, ROUTINE_NAME, ROUTINE_DEFINITION)"
                                " FROM information_schema.ROUTINES WHERE ROUTINE_NAME LIKE 'Demo%' ORDER BY 1"}) {
            const auto r = c->run(QString::fromLatin1(sql), {}, info);
            for (int i = 0; i < r->rowCount(); ++i)
                out << r->value(i, 0).toString();
        }
        return out;
    };
    exec({QStringLiteral("CREATE TABLE IF NOT EXISTS qbx.ZZCriadaDepois (Id INT PRIMARY KEY)")});
    KyTestDb::instance().loadDemo();
    const Conteudo demo = conteudo(*c);
    const QStringList ddl = definicoes();
    ASSERT_TRUE(ddl.join(QLatin1Char('\n')).contains(QLatin1String("TRG_Demo_Usuarios_Admin")));
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    KyTestDb::instance().guardarDemo(pasta.filePath(QStringLiteral("demo")));
    KyTestDb::instance().reset();
    ASSERT_EQ(conteudo(*c), semeado());
    ASSERT_TRUE(KyTestDb::instance().restaurarDemo(pasta.filePath(QStringLiteral("demo"))));
    EXPECT_EQ(diferencas(demo, conteudo(*c)), "");
    EXPECT_EQ(definicoes(), ddl);
    // After a test that changed a few rows (one of the demo's larger tables among them), left a
    // trigger, dropped one of the demo's on a table it did not write and changed a routine of the
    // demo, only what it changed goes back.
    const auto contadoresDaDemo = contadores(*c);
    exec({QStringLiteral("UPDATE qbx.Seccionamento SET Nome = 'OUTRO' ORDER BY Id LIMIT 1"),
          QStringLiteral("DELETE FROM qbx.ViagemSituacao ORDER BY Id LIMIT 1"),
          QStringLiteral("DELETE FROM RoDaz.MVDQA50 ORDER BY Id DESC LIMIT 1"),
          QStringLiteral("INSERT INTO qbx.ZZCriadaDepois VALUES (1)"),
          QStringLiteral("CREATE TRIGGER qbx.ZZRecusa BEFORE DELETE ON qbx.Linha FOR EACH ROW"
                         " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'"),
          QStringLiteral("DROP TRIGGER qbx.TRG_Demo_Usuarios_Admin_Criado"),
          QStringLiteral("CREATE OR REPLACE PROCEDURE qbx.Demo_PrepararAdministrador(IN Administrador_Id INT)"
                         " BEGIN END")});
    ASSERT_NE(conteudo(*c), demo);
    ASSERT_NE(definicoes(), ddl);
    ASSERT_TRUE(KyTestDb::instance().restaurarDemo(pasta.filePath(QStringLiteral("demo"))));
    EXPECT_EQ(diferencas(demo, conteudo(*c)), "");
    EXPECT_EQ(definicoes(), ddl);
    EXPECT_EQ(voltaram(contadoresDaDemo, contadores(*c)), "");
    EXPECT_FALSE(KyTestDb::instance().restaurarDemo(pasta.filePath(QStringLiteral("nenhuma"))));
    KyTestDb::instance().reset();
    exec({QStringLiteral("DROP TABLE qbx.ZZCriadaDepois")});
}

// scripts/run applies db/ with the demo again at every start of a server that holds it: the same
// day's second load writes nothing new and fails nowhere.
TEST_F(ResetTest, TheDemoAppliesAgainOverItselfAsEachStartDoes)
{
    const auto dia = [&] {
        SqlRunInfo info;
        return c->run(QStringLiteral("SELECT CURRENT_DATE"), {}, info)->value(0, 0).toString();
    };
    const QString antes = dia();
    KyTestDb::instance().loadDemo();
    const Conteudo demo = conteudo(*c);
    QProcess load;
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(KyTestDb::sourceDir() + QStringLiteral("/db/load"),
               {QStringLiteral("--socket=") + KyTestDb::instance().socketPath(), QStringLiteral("--demo")});
    ASSERT_TRUE(load.waitForFinished(-1));
    EXPECT_EQ(load.exitCode(), 0) << load.readAll().toStdString();
    // A load of the next day adds that day's rows, as it should: both loads lie within one day
    // (midnight passed neither during the first nor between them) or nothing is compared.
    if (dia() == antes) {
        EXPECT_EQ(diferencas(demo, conteudo(*c)), "");
    }
    KyTestDb::instance().reset();
}

// The demo writes a parameter only where none stands: a row an earlier test of the program left
// would otherwise stay in its place.
TEST_F(ResetTest, TheDemoLoadsOverTheSeededRowsAloneWhateverRanBefore)
{
    exec({QStringLiteral(
              "INSERT INTO qbx.Parametro (Nome, Valor) VALUES ('UrlBaseAtualizacaoRetaguarda', 'https://outro')"),
          QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, DataOperacao, HoraOperacao) VALUES"
                         " ('Inclusão', 'ZZAntes', '2031-01-01', '08:00')")});
    KyTestDb::instance().loadDemo();
    SqlRunInfo info;
    EXPECT_EQ(c->run(QStringLiteral("SELECT GROUP_CONCAT(Valor) FROM qbx.Parametro"
                                    " WHERE Nome = 'UrlBaseAtualizacaoRetaguarda'"),
                     {}, info)
                  ->value(0, 0)
                  .toString(),
              QStringLiteral("https://atualizacao.operador-demo.com.br/retaguarda"));
    EXPECT_EQ(c->run(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'ZZAntes'"), {}, info)
                  ->value(0, 0)
                  .toInt(),
              0);
    KyTestDb::instance().reset();
}

TEST_F(ResetTest, OnlyTheTablesHoldingRowsAreEmptiedAndASecondResetWritesNothing)
{
    KyTestDb::instance().reset();
    exec({QStringLiteral("INSERT INTO qbx.Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'Matriz')"),
          QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, DataOperacao, HoraOperacao) VALUES"
                         " ('Inclusão', 'Seccionamento', '2031-01-01', '08:00')")});
    const qint64 deletes = statusGlobal(*c, "COM_DELETE");
    KyTestDb::instance().reset();
    EXPECT_EQ(statusGlobal(*c, "COM_DELETE"), deletes + 2);
    const qint64 escritas = statusGlobal(*c, "HANDLER_WRITE") + statusGlobal(*c, "HANDLER_DELETE");
    KyTestDb::instance().reset();
    EXPECT_EQ(statusGlobal(*c, "COM_DELETE"), deletes + 2);
    EXPECT_EQ(statusGlobal(*c, "HANDLER_WRITE") + statusGlobal(*c, "HANDLER_DELETE"), escritas);
    EXPECT_EQ(diferencas(semeado(), conteudo(*c)), "");
}

TEST_F(ResetTest, ATriggerATestLeftIsDroppedBeforeItCanRefuseTheReset)
{
    exec({QStringLiteral("INSERT INTO qbx.Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'Matriz')"),
          QStringLiteral("CREATE TRIGGER qbx.ZZRecusa BEFORE DELETE ON qbx.Seccionamento FOR EACH ROW"
                         " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'")});
    KyTestDb::instance().reset();
    EXPECT_EQ(diferencas(semeado(), conteudo(*c)), "");
    SqlRunInfo info;
    // The test's trigger goes; the schema's own stay.
    EXPECT_EQ(c->run(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'qbx'"
                                    " AND TRIGGER_NAME = 'ZZRecusa'"),
                     {}, info)
                  ->value(0, 0)
                  .toInt(),
              0);
    EXPECT_EQ(c->run(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'qbx'"
                                    " AND TRIGGER_NAME = 'TRG_EncomendaExpedicao_Linha_Inc'"),
                     {}, info)
                  ->value(0, 0)
                  .toInt(),
              1);
}

TEST_F(ResetTest, TheCallersTemporaryTablesStay)
{
    // One of its own and one that hides a real table, as a routine's result table does.
    exec({QStringLiteral("CREATE TEMPORARY TABLE qbx.ZZTemporaria (Id INT)"),
          QStringLiteral("INSERT INTO qbx.ZZTemporaria VALUES (1), (2)"),
          QStringLiteral("CREATE TEMPORARY TABLE qbx.Pais (Id INT)"), QStringLiteral("INSERT INTO qbx.Pais VALUES (3)"),
          QStringLiteral("INSERT INTO qbx.Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'Matriz')")});
    KyTestDb::instance().reset();
    SqlRunInfo info;
    EXPECT_EQ(c->run(QStringLiteral("SELECT COUNT(*) FROM qbx.ZZTemporaria"), {}, info)->value(0, 0).toInt(), 2);
    EXPECT_EQ(c->run(QStringLiteral("SELECT COUNT(*) FROM qbx.Pais"), {}, info)->value(0, 0).toInt(), 1);
    EXPECT_EQ(c->run(QStringLiteral("SELECT COUNT(*) FROM qbx.Seccionamento"), {}, info)->value(0, 0).toInt(), 0);
}

// A server folder that cannot be made (a full disk) ends the program, and the folder it runs in
// stays: an empty path would have named it, and the failed start removed it.
TEST(TestServerFolder, OneThatCannotBeMadeEndsTheProgramAndLeavesItsWorkingFolder)
{
    QTemporaryDir trabalho;
    ASSERT_TRUE(trabalho.isValid());
    const QString marca = trabalho.filePath(QStringLiteral("marca"));
    QFile f(marca);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A file where the temp folder should be: no folder can be made under it.
    env.insert(QStringLiteral("TMPDIR"), marca);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(trabalho.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ResetTest.OnlyTheTablesHoldingRowsAreEmptiedAndASecondResetWritesNothing")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromLocal8Bit(p.readAll());
    EXPECT_TRUE(p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QLatin1String("no folder for the test server"))) << saida.toStdString();
    EXPECT_TRUE(QFile::exists(marca)) << "the working folder was removed";
}

} // namespace resetBanco
