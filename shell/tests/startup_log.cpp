/*
 * Checks the logs the data module writes: operations, personal data audit, record history,
 * password changes and the numbered history of each ticket. A test calls the logging method and
 * reads the rows back as one text joined with "|", which compares all columns at once. User 7,
 * login maria and section 1 come from the session that DMTest sets up. The operations log also has
 * a text file beside the program for when the server is gone. The history tests use further
 * connections as other workstations, to see locks and numbering from outside.
 */
#include "startup_dm_support.h"

#include "Exception.h"
#include "KyCodePage.h"
#include "KyStrUtils.h"
#include "KyTravas.h"
#include "KyZDataSet.h"

#include <QFile>

#include <thread>

namespace {

// Adds two tickets and readers for the text log and the ticket history to the connected data
// module of DMTest.
class LogTest : public DMTest {
protected:
    void SetUp() override
    {
        // The base SetUp goes first: it empties the database and connects, and the tickets
        // inserted below would not survive its reset.
        DMTest::SetUp();
        // The text log is a file beside the program, which the database reset does not touch, so
        // lines of an earlier run would spoil the counts.
        QFile::remove(TDM::ArquivoLog());
        // The two tickets differ only in the last digit of Bilhete, so a history that ignored part
        // of the key would mix them. Modelo and Serie are filled with blanks on the left, which
        // belong to the key.
        exec({QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete) VALUES"
                             " (1, '00012', '       BPE', '    1', '0000004711'), (2, '00012', '       BPE', '    1', "
                             "'0000004712')")});
    }
    void TearDown() override { QFile::remove(TDM::ArquivoLog()); }

    // The file is Windows-1252 with CRLF line ends. A missing file gives an empty list, the same
    // as nothing logged.
    QStringList linhasLog()
    {
        QFile f(TDM::ArquivoLog());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return Win1252ToString(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // History rows hold no ticket Id, only its four key columns, so the Id is reached through the
    // join. A key written without its blanks would not match and the entry would be missing here.
    // The sort on cOrdem is by text, which suits orders of two digits.
    QStringList historico(int passagem)
    {
        std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
        q->setSQL(QStringLiteral("SELECT CONCAT_WS('|', cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) FROM RoDaz.MZVDA63"
                                 " JOIN RoDaz.MVDQA50 ON MVDQA50.Codigo = cCodigo AND MVDQA50.Modelo = cMod"
                                 "   AND MVDQA50.Serie = cSerie AND MVDQA50.Bilhete = cBilhet"
                                 " WHERE MVDQA50.Id = :Id ORDER BY cOrdem"));
        q->ParamByName(QStringLiteral("Id")).setAsInteger(passagem);
        q->Open();
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldAt(0).AsString();
        return rows;
    }
};

} // namespace

TEST_F(LogTest, TheOperationsLogFallsBackToTheTextLogWhenTheServerIsDown)
{
    dm.LogBanco(QStringLiteral("Vizo"), QStringLiteral("proc_baixanoqbx"), QStringLiteral("Título 12"),
                QStringLiteral("OK"), 1);
    // The last 1 is the comparison DataOperacao = CURRENT_DATE, true; the 1 before it is
    // Atualizado.
    EXPECT_EQ(dm.ZMisc.AsString(
                  QStringLiteral("SELECT CONCAT_WS('|', Usuario_Id, Sistema, Operacao, Texto, Mensagem, Atualizado,"
                                 " DataOperacao = CURRENT_DATE) FROM LogSistema")),
              QStringLiteral("7|Vizo|proc_baixanoqbx|Título 12|OK|1|1"));
    EXPECT_TRUE(linhasLog().isEmpty());

    // The server gone: no error for the caller, a line in the text log beside the program.
    const SqlConnectionParams up = dm.Connection.params();
    SqlConnectionParams down = up;
    down.port = 1;
    // The open connection keeps its old parameters, so it is killed as well; the reconnection then
    // goes to port 1 and fails.
    dm.Connection.setParams(down);
    KyTestDb::instance().connect()->ExecuteDirect(QStringLiteral("KILL ") + QString::number(dm.Connection.ThreadId()));
    EXPECT_NO_THROW(dm.LogBanco(QStringLiteral("QBX"), QStringLiteral("UsuarioInativo"),
                                QStringLiteral("Usuário inativo: ana"), QString(), 0));
    // This login has 19 characters, more than its column of 15, to show that it is cut and not
    // pushed into the next column.
    sessao(QStringLiteral("Usuario_Login"), QStringLiteral("administrador.geral"));
    EXPECT_NO_THROW(dm.LogBanco(QStringLiteral("QBX"), QStringLiteral("Confirmação de passagem em contingência"),
                                QStringLiteral("Bilhete 4711"), QString(), 0));
    const QStringList linhas = linhasLog();
    ASSERT_EQ(linhas.size(), 2);
    // After the stamp "dd/mm/yyyy hh:nn:ss ": the login in 15 columns, the operation in 20.
    EXPECT_EQ(linhas[0].mid(20), QStringLiteral("maria          UsuarioInativo      Usuário inativo: ana"));
    // Both columns are full here, so no blank divides them: the login ends at "administrador.g"
    // and the operation at "Confirmação de passa", its first 20 characters. The stamp skipped by
    // mid(20) is 19 characters and a blank.
    EXPECT_EQ(linhas[1].mid(20), QStringLiteral("administrador.gConfirmação de passaBilhete 4711"));

    dm.Connection.setParams(up);
    dm.Connection.Reconnect();
    // Still the one row from the start: the two entries that went to the text log are not added to
    // the table after the reconnection.
    EXPECT_EQ(dm.ZMisc.Count(QStringLiteral("LogSistema")), 1);
    // The first argument does not reach the line. Here the text log is used although the server is
    // up.
    dm.LogArquivoTeste(QStringLiteral("ignorada"), QStringLiteral("só o texto"));
    // value(2) gives an empty string if the third line is missing, so the check fails without
    // reading past the list.
    EXPECT_EQ(linhasLog().value(2).mid(20), QStringLiteral("só o texto"));
}

TEST_F(LogTest, PersonalDataAuditAndPasswordRows)
{
    // Person 0 and an empty text are both stored as NULL, as the first row shows below.
    dm.LogSistemaLGPD(0, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o relatório"),
                      QString());
    dm.LogSistemaLGPD(42, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o cadastro"),
                      QStringLiteral("Tela"));
    // CONCAT_WS skips NULL values, which would shift the columns without a trace; IFNULL writes
    // 'nulo' in their place.
    EXPECT_EQ(dm.ZMisc.AsString(QStringLiteral(
                  "SELECT GROUP_CONCAT(CONCAT_WS('|', IFNULL(Pessoa_Id, 'nulo'), Usuario_Id, Seccionamento_Id,"
                  " Operacao, IFNULL(Texto, 'nulo')) ORDER BY Id SEPARATOR ';') FROM LogSistemaLGPD")),
              QStringLiteral("nulo|7|1|LGPD - Visualizou o relatório|nulo;42|7|1|LGPD - Visualizou o cadastro|Tela"));
    EXPECT_EQ(dm.ZMisc.Count(QStringLiteral("LogSistemaLGPD"), QStringLiteral("DataHoraRegistro IS NULL")), 0);

    dm.LogHistorico(QStringLiteral("Alteracao"), QStringLiteral("Viagem"), QStringLiteral("Confirmado"),
                    QStringLiteral("1"), 3, 99);
    // The arguments are not in column order: the value "1" comes before the type 3 and the key 99,
    // and the user 7 comes from the session.
    EXPECT_EQ(dm.ZMisc.AsString(
                  QStringLiteral("SELECT CONCAT_WS('|', Operacao, Entidade, Chave, Atributo, Valor, Tipo, Usuario,"
                                 " DataOperacao = CURRENT_DATE) FROM Historico.Historico")),
              QStringLiteral("Alteracao|Viagem|99|Confirmado|1|3|7|1"));

    // Usuario 12 is the one whose password changed; the one who changed it, 7, is the session's
    // user.
    dm.LogAlteracaoSenha(12, QStringLiteral("cifrada"));
    EXPECT_EQ(dm.ZMisc.AsString(QStringLiteral(
                  "SELECT CONCAT_WS('|', Usuario_Id, Usuario_Id_Alterador, Senha, DataAlteracao = CURRENT_DATE)"
                  " FROM AlteracaoSenha")),
              QStringLiteral("12|7|cifrada|1"));
}

TEST_F(LogTest, RegistryChangesAreLoggedOnlyForFieldsThatChanged)
{
    // The scratch schema is the test's own: the program's account gets there the data statements it
    // has on the system's schemas.
    exec({QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest_log"),
          QStringLiteral("DROP TABLE IF EXISTS kytest_log.Cadastro"),
          QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON kytest_log.* TO '%1'@'127.0.0.1'")
              .arg(KyTestDb::instance().programUser()),
          QStringLiteral("CREATE TABLE kytest_log.Cadastro (Id INT PRIMARY KEY, Nome VARCHAR(40), Nascimento DATE,"
                         " Registro DATETIME, Limite DECIMAL(10,2))"),
          QStringLiteral(
              "INSERT INTO kytest_log.Cadastro VALUES (3, 'Maria Silva', NULL, '2026-05-04 10:30:00', 100)")});
    TKyZDataSet ds;
    ds.setConnection(&dm.Connection);
    TKyMetadata& md = ds.Metadata();
    md.setTableName(QStringLiteral("kytest_log.Cadastro"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("Cadastro.Id"), ftInteger, ffKey | ffReadOnly);
    // The DisplayLabel is the name the log uses for the field, as in "Alterou o Nome de:".
    md.AddField(QStringLiteral("Nome"), QStringLiteral("Cadastro.Nome"), ftString, ffInsert | ffModify).DisplayLabel =
        QStringLiteral("Nome");
    md.AddField(QStringLiteral("Nascimento"), QStringLiteral("Cadastro.Nascimento"), ftDate, ffInsert | ffModify)
        .DisplayLabel = QStringLiteral("Data de nascimento");
    md.AddField(QStringLiteral("Registro"), QStringLiteral("Cadastro.Registro"), ftDateTime, ffInsert | ffModify);
    md.AddField(QStringLiteral("Limite"), QStringLiteral("Cadastro.Limite"), ftBCD, ffInsert | ffModify).DisplayLabel =
        QStringLiteral("Limite");
    ds.Open();
    Field& id = ds.FieldByName(QStringLiteral("Id"));

    // Nothing changed (a date-time with its time included): nothing written.
    ds.Edit();
    // The log methods compare the record's old and current values, so both run on an edit with no
    // change and must write nothing. Registro, with its 10:30 time, would show up if the time were
    // lost in the comparison.
    dm.LogLGPDCompararCadastro(ds, id);
    dm.LogSistemaCupomDesconto(ds, id);
    EXPECT_EQ(dm.ZMisc.Count(QStringLiteral("LogSistemaLGPD")), 0);
    EXPECT_EQ(dm.ZMisc.Count(QStringLiteral("LogSistema")), 0);

    // One capital letter and a date set from NULL.
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Maria SIlva"));
    // The old value is NULL, so the text has nothing between "de:" and "para:", only the two
    // blanks.
    ds.FieldByName(QStringLiteral("Nascimento")).setAsDateTime(TDateTime::fromDate(1980, 2, 29));
    dm.LogLGPDCompararCadastro(ds, id);
    ds.Post();
    // One line for each changed field, in field order and closed by CRLF. Limite and Registro did
    // not change and are absent.
    const QString mudancas = QStringLiteral("Alterou o Nome de: Maria Silva para: Maria SIlva\r\n"
                                            "Alterou o Data de nascimento de:  para: 29/02/1980\r\n");
    EXPECT_EQ(dm.ZMisc.AsString(
                  QStringLiteral("SELECT CONCAT_WS('|', Pessoa_Id, Sistema, Operacao, Texto) FROM LogSistemaLGPD")),
              QStringLiteral("3|Tramela ZoriDiruvi|LGPD - Atualização de cadastro|") + mudancas);

    // The coupon log goes to the operations log, here after the post.
    dm.LogSistemaCupomDesconto(ds, id);
    // The old values are still there after the post, so the text is the same. The empty place
    // before the last 1 shows that Mensagem is an empty string: CONCAT_WS would have skipped a
    // NULL.
    EXPECT_EQ(dm.ZMisc.AsString(QStringLiteral(
                  "SELECT CONCAT_WS('|', Sistema, Operacao, Texto, Mensagem, Atualizado) FROM LogSistema")),
              QStringLiteral("Tramela ZoriDiruvi|Cupom de desconto|Cupom desconto Id: 3 - ") + mudancas
                  + QStringLiteral("||1"));
}

TEST_F(LogTest, TicketHistoryIsNumberedPerTicketUnderALock)
{
    for (int i = 1; i <= 10; ++i)
        dm.GravarHistoricoPassagem(1, QStringLiteral("Entrada %1").arg(i));
    // A count of its own: this entry gets 01 although the other ticket is already at 10.
    dm.GravarHistoricoPassagem(2, QStringLiteral("Outra passagem"));
    const QStringList h = historico(1);
    ASSERT_EQ(h.size(), 10);
    // The key exactly as the ticket row keeps it, blanks on the left included.
    EXPECT_EQ(h.first(), QStringLiteral("00012|       BPE|    1|0000004711|01|Entrada 1"));
    EXPECT_EQ(h.last(), QStringLiteral("00012|       BPE|    1|0000004711|10|Entrada 10"));
    EXPECT_EQ(historico(2), QStringList{QStringLiteral("00012|       BPE|    1|0000004712|01|Outra passagem")});
    // Called outside a transaction, the method opens its own for the row lock and must end it.
    EXPECT_FALSE(dm.Connection.InTransaction());

    EXPECT_EQ(erroDe([&] { dm.GravarHistoricoPassagem(999, QStringLiteral("x")); }),
              QStringLiteral("Passagem não encontrada no sistema: 999"));

    // Inside the caller's transaction the ticket row stays locked until the caller ends it, and
    // the caller's rollback takes the entry with it.
    dm.Connection.StartTransaction();
    dm.GravarHistoricoPassagem(1, QStringLiteral("Em transação"));
    EXPECT_TRUE(dm.Connection.InTransaction());
    // A second connection tests the lock. NOWAIT makes the server refuse at once instead of
    // waiting for the row; ticket 2 stays free because only the one row is locked.
    auto outra = KyTestDb::instance().connect();
    EXPECT_THROW(outra->ExecuteDirect(QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Id = 1 FOR UPDATE NOWAIT")),
                 ESqlError);
    EXPECT_NO_THROW(
        outra->ExecuteDirect(QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Id = 2 FOR UPDATE NOWAIT")));
    dm.Connection.Rollback();
    EXPECT_NO_THROW(
        outra->ExecuteDirect(QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Id = 1 FOR UPDATE NOWAIT")));
    // Still ten entries: "Em transação" went with the rollback.
    EXPECT_EQ(historico(1).size(), 10);

    // Two digits hold 99 entries; the hundredth is refused and nothing is written.
    QStringList entradas;
    // Written directly to save time: orders 11 to 99 are 89 rows, which with the ten above make
    // 99.
    for (int i = 11; i <= 99; ++i)
        entradas << QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)"
                                   " VALUES ('00012', '       BPE', '    1', '0000004711', '%1', 'x')")
                        .arg(i);
    exec(entradas);
    EXPECT_EQ(erroDe([&] { dm.GravarHistoricoPassagem(1, QStringLiteral("Centésima")); }),
              QStringLiteral("A passagem 1 já tem 99 registros de histórico; não é possível registrar outro."));
    EXPECT_EQ(historico(1).size(), 99);
    // The refusal must also end the method's own transaction, or the ticket would stay locked.
    EXPECT_FALSE(dm.Connection.InTransaction());
}

// Another workstation writes an entry inside its transaction, holding the ticket's row; this one's
// transaction has read before that commit, waits for the row (seen on the server) and numbers its
// entry after the one just committed.
TEST_F(LogTest, AnEntryAfterAnEarlierReadFollowsTheEntryJustCommitted)
{
    dm.GravarHistoricoPassagem(1, QStringLiteral("Primeira"));
    auto outra = KyTestDb::instance().connect();
    auto sonda = KyTestDb::instance().connect();
    dm.Connection.StartTransaction();
    // Takes order 02 but is not committed yet, so the ticket's row stays locked by this
    // connection.
    dm.GravarHistoricoPassagem(1, QStringLiteral("Da outra estação"));
    outra->StartTransaction();
    // The first read fixes what this transaction sees in plain reads under InnoDB's default
    // isolation. Entry 02, committed later, would be invisible to them, and the next number would
    // come out as 02 again.
    KyScalar(*outra, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63"));
    // The static overload writes through the connection it is given. While outra waits for the
    // row, sonda watches the server, and the last callback commits 02 and frees the row.
    const KySegundaEstacao estacao = KyNaSegundaEstacao(
        *outra, *sonda, [&] { TDM::GravarHistoricoPassagem(*outra, 1, QStringLiteral("Desta estação")); },
        [&] { dm.Connection.Commit(); });
    // Without a real wait the two entries would simply have followed each other, and the numbering
    // below would prove nothing about the lock.
    EXPECT_TRUE(estacao.esperou) << "this workstation never waited for the ticket's row";
    EXPECT_EQ(estacao.erro, QString());
    const QStringList h = historico(1);
    ASSERT_EQ(h.size(), 3);
    EXPECT_TRUE(h[1].endsWith(QStringLiteral("|02|Da outra estação"))) << h[1].toStdString();
    EXPECT_TRUE(h[2].endsWith(QStringLiteral("|03|Desta estação"))) << h[2].toStdString();
}

TEST_F(LogTest, TheNextHistoryOrderReadsTheStoredOrdersAsNumbers)
{
    // Orders left by other writers: a one-digit "9" must not outrank "10" as it would as text, and
    // one that is no number counts as 0.
    exec({QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES"
                         " ('00012', '       BPE', '    1', '0000004711', '01', 'a'),"
                         " ('00012', '       BPE', '    1', '0000004711', '9', 'b'),"
                         " ('00012', '       BPE', '    1', '0000004711', '10', 'c'),"
                         " ('00012', '       BPE', '    1', '0000004712', 'X1', 'd')")});
    // The highest of 1, 9 and 10 is 10, so the next is 11. Compared as text, "9" would win and
    // give a second 10.
    dm.GravarHistoricoPassagem(1, QStringLiteral("Próxima"));
    // "X1" counts as 0, so this ticket's next order is 01.
    dm.GravarHistoricoPassagem(2, QStringLiteral("Primeira numerada"));
    // ORDER BY Id keeps the two entries in the order they were written; GROUP_CONCAT promises no
    // order without it.
    EXPECT_EQ(
        dm.ZMisc.AsString(QStringLiteral("SELECT GROUP_CONCAT(cOrdem ORDER BY Id SEPARATOR '|') FROM RoDaz.MZVDA63"
                                         " WHERE mOp IN ('Próxima', 'Primeira numerada')")),
        QStringLiteral("11|01"));
}
