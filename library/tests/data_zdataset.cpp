/*
 * Runs an editable dataset against a real server and checks three results of a post or delete
 * together: the stored row, the audit rows in Historico.Historico and the state left in memory.
 * The fixture makes the tables afresh and describes the dataset through its metadata; the tests
 * then go through Append or Edit, set fields and Post, and read the outcome back by SQL. Other
 * workstations are played by extra connections, some on their own threads. The functions that
 * audit many rows by one statement are held to the rows that single posts write.
 */
#include "KyAuditoriaLote.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZDataSet.h"
#include "KyZMisc.h"
#include "SqlTransaction.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyTestUtil.h"
#include "KyTravas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// The helper that reads results shares the dataset's connection, so it also sees what an open
// transaction has written and not yet committed.
class ZDataSetTest : public ::testing::Test {
protected:
    // The schema has to exist before conn connects to it by name. Dropping both tables starts the
    // rows and the automatic keys anew; the audit table is not cleared here, so the exact audit
    // counts in the tests lean on reset().
    void SetUp() override
    {
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest_zds"),
            QStringLiteral("DROP TABLE IF EXISTS kytest_zds.Item"),
            QStringLiteral("DROP TABLE IF EXISTS kytest_zds.Grupo"),
            QStringLiteral(
                "CREATE TABLE kytest_zds.Grupo (Id INT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(40) NOT NULL UNIQUE,"
                " Setor INT, Criado DATE, Saldo DECIMAL(12,2))"),
            QStringLiteral("CREATE TABLE kytest_zds.Item (Id INT AUTO_INCREMENT PRIMARY KEY, Grupo_Id INT NOT NULL, "
                           "Descricao VARCHAR(40))"),
        });
        conn.setParams(KyTestDb::instance().params(QStringLiteral("kytest_zds")));
        conn.Connect();
        misc.setConnection(&conn);
        describe(grupo);
    }

    // Takes the dataset as a parameter so that a second one can be described just like grupo. It
    // ties the dataset to the fixture's connection, so a caller with a connection of its own must
    // call setConnection again afterwards, before opening.
    void describe(TKyZDataSet& ds)
    {
        ds.setConnection(&conn);
        TKyMetadata& md = ds.Metadata();
        md.setTableName(QStringLiteral("Grupo"));
        md.setOrder(QStringLiteral("Grupo.Nome"));
        // The key is read-only to the user: the server numbers it, and the post brings the number
        // into the record.
        md.AddField(QStringLiteral("Id"), QStringLiteral("Grupo.Id"), ftInteger, ffKey | ffReadOnly);
        // The label set here is the name the user meets when the required field is left empty, in
        // place of the column's name.
        md.AddField(QStringLiteral("Nome"), QStringLiteral("Grupo.Nome"), ftString,
                    ffInsert | ffModify | ffRequired | ffHistory)
            .DisplayLabel = QStringLiteral("Nome do grupo");
        // The default is a placeholder resolved at Append, not here: with Seccionamento_Id at 12
        // in the session, a new record starts with Setor 12.
        md.AddField(QStringLiteral("Setor"), QStringLiteral("Grupo.Setor"), ftInteger, 134).DefaultValue =
            Variant(QStringLiteral("{KySession.Seccionamento_Id}"));
        md.AddField(QStringLiteral("Criado"), QStringLiteral("Grupo.Criado"), ftDate, 134).DefaultValue =
            Variant(QStringLiteral("{date}"));
        // Saldo carries no ffHistory, which makes it the field to change when a test needs a
        // stored change that leaves no audit row.
        md.AddField(QStringLiteral("Saldo"), QStringLiteral("Grupo.Saldo"), ftBCD, ffInsert | ffModify).DefaultValue =
            Variant(0);
    }

    // The filter goes into the statement as SQL text; the default 1 = 1 counts the whole audit
    // table.
    int auditRows(const QString& filter = QStringLiteral("1 = 1"))
    {
        return misc.Count(QStringLiteral("Historico.Historico"), filter);
    }

    // Needs an open dataset. The new row stays the current one, so a test can edit it or read its
    // key at once; an error of the post goes through to the caller.
    void add(const QString& nome)
    {
        grupo.Append();
        grupo.FieldByName(QStringLiteral("Nome")).setAsString(nome);
        grupo.Post();
    }

    // Declared before misc and grupo, which both point to it: members are destroyed in reverse
    // order, so the connection outlives them.
    TKyZConnection conn;
    TKyZMisc misc;
    TKyZDataSet grupo;
};

} // namespace

TEST_F(ZDataSetTest, AnInsertReadsItsKeyAndAuditsEveryAuditedField)
{
    // Both values must be in the session before the record is made: the first fills Setor at
    // Append, the second becomes the Usuario of the audit rows.
    GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("12"));
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    grupo.Open();
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).DisplayLabel(), QStringLiteral("Nome do grupo"));
    grupo.Append();
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Setor")).AsInteger(), 12);
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Criado")).AsDateTime(), TDateTime::today());
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Saldo")).AsCurrency(), Currency());
    // A quote and a backslash would break or alter a text put unescaped into SQL; the same value
    // is checked in the row and in its audit row.
    const QString tricky = QStringLiteral("O'Brien \\ barra");
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(tricky);
    grupo.Post();
    const int id = grupo.FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(misc.AsString("Nome", "Grupo", QStringLiteral("Id = %1").arg(id)), tricky);
    // Nome, Setor and Criado are audited; Saldo is not.
    ASSERT_EQ(auditRows(), 3);
    // One text per audit row, joined in the order written, so a missing, extra or misplaced row
    // shows. The number before the user follows the field's type: 1 for the string, 3 for the
    // integer, 9 for the date. The name and the date go in by one arg call, so a percent sign in
    // the name could not be taken for a place to fill.
    EXPECT_EQ(
        misc.AsString("SELECT GROUP_CONCAT(CONCAT_WS('|', Operacao, Entidade, Chave, Atributo, Valor, Tipo, Usuario)"
                      " ORDER BY Id SEPARATOR '/') FROM Historico.Historico"),
        QStringLiteral("Inclusao|Grupo|%1|Nome|%2|1|7/Inclusao|Grupo|%1|Setor|12|3|7/Inclusao|Grupo|%1|Criado|%3|9|7")
            .arg(id)
            .arg(tricky, DateToStr(TDateTime::today())));
    // The post opened a transaction of its own and has to end it as well.
    EXPECT_FALSE(conn.InTransaction());
}

TEST_F(ZDataSetTest, AnEditWritesOnlyWhatChangedAndAnUnchangedOneWritesNothing)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    // Taken after the insert, whose own audit rows would otherwise hide whether the edits add any.
    const int before = auditRows();
    grupo.Edit();
    grupo.Post();
    EXPECT_EQ(auditRows(), before);
    grupo.Edit();
    // Typed with a decimal comma, as the user would: 10,50 must reach the server as 10.5.
    grupo.FieldByName(QStringLiteral("Saldo")).setAsString(QStringLiteral("10,50")); // not audited
    grupo.Post();
    EXPECT_EQ(auditRows(), before);
    EXPECT_EQ(misc.AsCurrency("SELECT Saldo FROM Grupo"), *Currency::parse(std::string_view("10.5")));
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Beta"));
    grupo.Post();
    EXPECT_EQ(auditRows("Operacao = 'Alteracao' AND Valor = 'Beta'"), 1);
    // After the post the value from before the edit is still there to be asked for.
    EXPECT_EQ(grupo.OldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Alfa"));

    grupo.Delete();
    // A deletion is audited with the value the row held last, Beta, not with the one it was
    // inserted with.
    EXPECT_EQ(auditRows("Operacao = 'Exclusao' AND Valor = 'Beta'"), 1);
    EXPECT_EQ(misc.Count("Grupo"), 0);
}

TEST_F(ZDataSetTest, ASetBasedChangeIsAuditedInTheShapeOfAPost)
{
    GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("12"));
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    grupo.Open();
    // The four rows start with Setor 12 from the session. The steps below leave 12 in Alfa and
    // Beta, NULL in Gama and 5 in Delta.
    for (const char* nome : {"Alfa", "Beta", "Gama", "Delta"})
        add(QString::fromLatin1(nome));
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Setor")).setAsInteger(5);
    grupo.Post(); // Delta, through the dataset
    KyExecSQL(conn, QStringLiteral("UPDATE Grupo SET Setor = NULL WHERE Nome = 'Gama'"));
    // Removes the rows of the four inserts, so that what remains to compare is changes: Delta's,
    // from its post, and those the call below adds.
    KyExecSQL(conn, QStringLiteral("DELETE FROM Historico.Historico WHERE Operacao = 'Inclusao'"));

    // Alfa and Gama change (a null counts as a change); Beta is left out and Delta, already 5, has
    // the row its post wrote.
    const QString chaves =
        QStringLiteral("SELECT Id AS Chave FROM Grupo WHERE Nome <> :Fora AND NOT (Setor <=> :Setor)");
    // Alfa (12) and Gama (NULL) differ from 5, Beta is excluded by name and Delta already has 5:
    // two rows. With = in place of <=>, Gama's NULL would make the condition NULL and drop it. The
    // select finds the rows still to be changed, so it has to run before the UPDATE it accounts
    // for.
    EXPECT_EQ(KyAuditarAlteracaoEmLote(conn, QStringLiteral("Grupo"), QStringLiteral("Setor"), ftInteger,
                                       QStringLiteral("5"), chaves, {{"Fora", QStringLiteral("Beta")}, {"Setor", 5}}),
              2);
    // DISTINCT folds equal rows into one. If a row written by the set-based call differed from
    // Delta's in any of these columns, a second text would appear after a comma.
    const QString forma = QStringLiteral(
        "SELECT GROUP_CONCAT(DISTINCT CONCAT_WS('|', Operacao, Entidade, Atributo, Valor, Tipo, DataOperacao, Usuario))"
        " FROM Historico.Historico");
    EXPECT_EQ(misc.AsString(forma), QStringLiteral("Alteracao|Grupo|Setor|5|3|%1|7")
                                        .arg(FormatDateTime(QStringLiteral("yyyy-mm-dd"), TDateTime::today())));
    // Joins back by key, since the shape compared above does not say which rows were audited.
    EXPECT_EQ(misc.AsString("SELECT GROUP_CONCAT(g.Nome ORDER BY g.Nome) FROM Historico.Historico h"
                            " JOIN Grupo g ON g.Id = h.Chave"),
              QStringLiteral("Alfa,Delta,Gama"));

    // A user given is the rows' user; no key selected, no row.
    EXPECT_EQ(KyAuditarAlteracaoEmLote(conn, QStringLiteral("Grupo"), QStringLiteral("Setor"), ftInteger,
                                       QStringLiteral("6"), chaves, {{"Fora", QStringLiteral("Beta")}, {"Setor", 6}},
                                       QStringLiteral("9")),
              3);
    // The earlier call only wrote audit rows and left Grupo alone, so Alfa, Gama and Delta all
    // still differ from 6. The user 9 given in the call wins over the session's 7.
    EXPECT_EQ(auditRows("Valor = '6' AND Usuario = 9"), 3);
    EXPECT_EQ(KyAuditarAlteracaoEmLote(conn, QStringLiteral("Grupo"), QStringLiteral("Setor"), ftInteger,
                                       QStringLiteral("1"),
                                       QStringLiteral("SELECT Id AS Chave FROM Grupo WHERE 1 = 0")),
              0);
}

// Rows inserted or deleted by one statement, each audited with its own value.
TEST_F(ZDataSetTest, RowsInsertedOrDeletedSetBasedAreAuditedEachWithItsValue)
{
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    grupo.Open();
    for (const char* nome : {"Alfa", "Beta"})
        add(QString::fromLatin1(nome));
    KyExecSQL(conn, QStringLiteral("DELETE FROM Historico.Historico"));
    // The select has to name its columns Chave and Valor, and for a deletion it must run while the
    // rows are still there. Both names end in a, so '%a' takes the two of them.
    EXPECT_EQ(KyAuditarEmLote(conn, QStringLiteral("Exclusao"), QStringLiteral("Grupo"), QStringLiteral("Nome"),
                              ftString,
                              QStringLiteral("SELECT Id AS Chave, Nome AS Valor FROM Grupo WHERE Nome LIKE :Nome"),
                              {{"Nome", QStringLiteral("%a")}}),
              2);
    EXPECT_EQ(misc.AsString("SELECT GROUP_CONCAT(CONCAT_WS('|', Operacao, Entidade, Atributo, Valor, Tipo, Usuario) "
                            "ORDER BY Valor) FROM Historico.Historico"),
              QStringLiteral("Exclusao|Grupo|Nome|Alfa|1|7,Exclusao|Grupo|Nome|Beta|1|7"));
    EXPECT_EQ(
        misc.AsString(
            "SELECT GROUP_CONCAT(g.Nome ORDER BY g.Nome) FROM Historico.Historico h JOIN Grupo g ON g.Id = h.Chave"),
        QStringLiteral("Alfa,Beta"));
}

// Several attributes of rows written set-based give the rows their posts wrote, in their order:
// each row's attributes together, in the order given.
TEST_F(ZDataSetTest, SeveralAttributesAuditedSetBasedAsThePostsWroteThem)
{
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("12"));
    grupo.Open();
    for (const char* nome : {"Alfa", "O'Brien", "Gama"})
        add(QString::fromUtf8(nome));
    // Criado is left out because the set-based call below is not given it. Ordering by Id makes
    // the order of writing part of what is compared.
    const QString linhas =
        QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', Operacao, Entidade, Chave, Atributo, Valor, Tipo,"
                       " DataOperacao, Usuario) ORDER BY Id SEPARATOR '/') FROM Historico.Historico"
                       " WHERE Atributo <> 'Criado'");
    // Kept before the audit table is emptied: this is the text that the set-based call has to
    // reproduce.
    const QString dosPosts = misc.AsString(linhas);
    KyExecSQL(conn, QStringLiteral("DELETE FROM Historico.Historico"));
    // Columns pair with the attributes by position: Valor1 goes with Nome and Valor2 with Setor.
    // Three rows by two attributes make six audit rows.
    EXPECT_EQ(KyAuditarAtributosEmLote(
                  conn, QStringLiteral("Inclusao"), QStringLiteral("Grupo"),
                  {{QStringLiteral("Nome"), ftString}, {QStringLiteral("Setor"), ftInteger}},
                  QStringLiteral("SELECT Id AS Chave, Nome AS Valor1, Setor AS Valor2 FROM Grupo WHERE Setor = :Setor"),
                  {{"Setor", 12}}),
              6);
    EXPECT_EQ(misc.AsString(linhas), dosPosts);
    // The time of the operation may differ between the posts and this call, so it stays out of the
    // comparison and is only checked to be filled in.
    EXPECT_EQ(auditRows("HoraOperacao IS NULL"), 0);

    // No row selected or no attribute: nothing written.
    EXPECT_EQ(KyAuditarAtributosEmLote(conn, QStringLiteral("Exclusao"), QStringLiteral("Grupo"),
                                       {{QStringLiteral("Nome"), ftString}},
                                       QStringLiteral("SELECT Id AS Chave, Nome AS Valor1 FROM Grupo WHERE 1 = 0")),
              0);
    // This select would return three keys, but with no attribute there is nothing to write for
    // them.
    EXPECT_EQ(KyAuditarAtributosEmLote(conn, QStringLiteral("Exclusao"), QStringLiteral("Grupo"), {},
                                       QStringLiteral("SELECT Id AS Chave FROM Grupo")),
              0);
    EXPECT_EQ(auditRows(), 6);
}

TEST_F(ZDataSetTest, AFailedPostRollsBackAndKeepsTheTypedValues)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    grupo.Append();
    // Nome is unique in the table, so the server refuses this second Alfa.
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Alfa"));
    EXPECT_THROW(grupo.Post(), ESqlError);
    // The record stays in insert with its text, so the user corrects the name and posts again
    // without retyping the rest.
    EXPECT_EQ(grupo.State(), TDataSetState::dsInsert);
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Alfa"));
    EXPECT_FALSE(conn.InTransaction());
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Gama"));
    grupo.Post();
    EXPECT_EQ(misc.Count("Grupo"), 2);
    // One row for Alfa and one for Gama; a third would mean that the refused post had kept its
    // audit row.
    EXPECT_EQ(auditRows("Operacao = 'Inclusao' AND Atributo = 'Nome'"), 2); // nothing of the failed attempt stayed

    grupo.Append();
    try {
        grupo.Post();
        FAIL() << "an empty required field was accepted";
    } catch (const EDatabaseError& e) {
        // The message carries the label given in the metadata, not the column's name.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nome do grupo")));
    }
    grupo.Cancel();
}

TEST_F(ZDataSetTest, APostedValueRefusedByTheServerLeavesTheRecordAsStored)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    add(QStringLiteral("Beta"));
    // One call does what Edit, the assignment and Post would do, and ends in browse.
    grupo.PostValue(QStringLiteral("Nome"), Variant(QStringLiteral("Gama")));
    EXPECT_EQ(grupo.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(misc.Count("Grupo", QStringLiteral("Nome = 'Gama'")), 1);
    // Unlike a refused Post, this leaves no edit open: nobody typed the value into the record, so
    // there is nothing to keep, and the field goes back to the stored Gama.
    EXPECT_THROW(grupo.PostValue(QStringLiteral("Nome"), Variant(QStringLiteral("Alfa"))), ESqlError);
    EXPECT_EQ(grupo.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Gama"));
}

// Another workstation's deadlock with the post's first run (a check of the post locking one row,
// then another that workstation holds): the post starts over whole and is saved and audited once,
// and its check runs again.
TEST_F(ZDataSetTest, APostEndedByADeadlockStartsOverWhole)
{
    using namespace std::chrono_literals;
    // Two rows to lock in opposite order: the post takes A and then asks for B, while the other
    // station holds B and then asks for A.
    KyTestDb::instance().exec({QStringLiteral("DROP TABLE IF EXISTS kytest_zds.Trava"),
                               QStringLiteral("CREATE TABLE kytest_zds.Trava (Nome CHAR(1) PRIMARY KEY)"),
                               QStringLiteral("INSERT INTO kytest_zds.Trava VALUES ('A'), ('B')")});
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    auto outra = KyTestDb::instance().connect(QStringLiteral("kytest_zds"));
    // Bounded in time: a lock waits at most a few seconds, a signal as long.
    for (SqlConnection* c : {static_cast<SqlConnection*>(&conn), outra.get()})
        KyExecSQL(*c, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 10"));
    // The first promise tells that the post holds A, the second that the other station holds B.
    // Neither side asks for its second lock before both hold their first, so the deadlock does not
    // depend on timing.
    std::promise<void> primeiraTravou, outraTravou;
    std::string erroOutra;
    // The future is moved into the thread, as it cannot be copied. An exception that left the
    // thread would end the whole program, hence the catch around its body and the text kept for
    // the test to check.
    std::thread estacao([&, primeira = primeiraTravou.get_future()] {
        try {
            SqlTransaction tx(*outra);
            // Heavier than the post, so the server picks the post's transaction to undo.
            for (int n = 1; n <= 50; ++n)
                KyExecSQL(*outra, QStringLiteral("INSERT INTO Item (Grupo_Id) VALUES (:N)"), {{"N", n}});
            KyExecSQL(*outra, QStringLiteral("SELECT Nome FROM Trava WHERE Nome = 'B' FOR UPDATE"));
            // A bounded wait: if the post fails before it locks A, the thread gives up and the
            // test ends with a message instead of hanging.
            if (primeira.wait_for(10s) != std::future_status::ready)
                throw Exception(QStringLiteral("the post's first run never locked"));
            outraTravou.set_value();
            KyExecSQL(*outra, QStringLiteral("SELECT Nome FROM Trava WHERE Nome = 'A' FOR UPDATE"));
            // Lets go of both rows, which the second run of the post needs in order to pass.
            tx.commit();
        } catch (const std::exception& e) {
            erroOutra = e.what();
            try {
                // Wakes the post's side at once when this thread fails early. If the signal was
                // already given, a second set_value throws, and that is ignored.
                outraTravou.set_value();
            } catch (const std::future_error&) {
            }
        }
    });
    auto segunda = outraTravou.get_future();
    int rodadas = 0;
    // Runs in each run of the post, so the count shows how often it started over. Its locks belong
    // to the post's transaction and go when that is undone.
    grupo.BeforeUpdate = [&](DataSet&, TUpdateKind) {
        ++rodadas;
        KyExecSQL(conn, QStringLiteral("SELECT Nome FROM Trava WHERE Nome = 'A' FOR UPDATE"));
        // The signals belong to the first run alone: a promise can be set once, and a second
        // set_value would throw in the repeated run.
        if (rodadas == 1) {
            primeiraTravou.set_value();
            // A failed ASSERT returns from this handler only, not from the test; the post would
            // then go on.
            ASSERT_EQ(segunda.wait_for(10s), std::future_status::ready);
        }
        KyExecSQL(conn, QStringLiteral("SELECT Nome FROM Trava WHERE Nome = 'B' FOR UPDATE"));
    };
    grupo.Open();
    // An error must not skip the join below: destroying a thread that is still joinable ends the
    // program.
    try {
        add(QStringLiteral("Alfa"));
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    estacao.join();
    // Read after the join, which makes sure the thread has finished writing it.
    EXPECT_EQ(erroOutra, std::string());
    EXPECT_EQ(rodadas, 2);
    EXPECT_EQ(grupo.State(), TDataSetState::dsBrowse);
    // The key in memory is that of the row which was kept, not of anything from the undone run.
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Id")).AsInteger(), misc.AsInteger("SELECT MAX(Id) FROM Grupo"));
    EXPECT_EQ(misc.Count("Grupo"), 1);
    EXPECT_EQ(auditRows("Operacao = 'Inclusao' AND Atributo = 'Nome'"), 1);
    // The other station's 50 rows are there, so the transaction undone was the post's.
    EXPECT_EQ(misc.Count("Item"), 50);
}

TEST_F(ZDataSetTest, ACallersTransactionIsNeitherCommittedNorRolledBack)
{
    grupo.Open();
    conn.StartTransaction();
    // The post finds a transaction already open and works inside it, so its row and its audit rows
    // stay pending until the caller ends it.
    add(QStringLiteral("Dentro"));
    EXPECT_TRUE(conn.InTransaction());
    grupo.Append();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Dentro"));
    // The second Dentro breaks the unique name. The refusal undoes no more than this post's own
    // work and leaves the transaction open.
    EXPECT_THROW(grupo.Post(), ESqlError);
    EXPECT_TRUE(conn.InTransaction()); // the caller decides
    grupo.Cancel();
    conn.Rollback();
    // The caller's rollback takes away the first post too, with its audit rows; had that post
    // committed on its own, one row would remain.
    EXPECT_EQ(misc.Count("Grupo"), 0);
    EXPECT_EQ(auditRows(), 0);
}

TEST_F(ZDataSetTest, ARowChangedByAnotherUserFailsLoudly)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    auto other = KyTestDb::instance().connect(QStringLiteral("kytest_zds"));
    // The row disappears behind the dataset's back, which still shows it as the current record.
    other->ExecuteDirect(QStringLiteral("DELETE FROM Grupo"));
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Perdida"));
    // An UPDATE that finds no row is no error to the server, so the dataset itself has to notice
    // it and raise this one.
    EXPECT_EQ(errorOf([&] { grupo.Post(); }), QStringLiteral("Record not found or changed by another user"))
        << "an update of a deleted row was reported as saved";
    EXPECT_EQ(grupo.State(), TDataSetState::dsEdit);
    grupo.Cancel();
    EXPECT_THROW(grupo.RefreshRecord(), EDatabaseError);
    EXPECT_THROW(grupo.Delete(), EDatabaseError);
    // The failed refresh and the failed delete leave the row in memory; it does not vanish from
    // the user's list without a word.
    EXPECT_EQ(grupo.RecordCount(), 1);
    EXPECT_TRUE(grupo.FieldByName(QStringLiteral("Id")).ReadOnly()); // flags restored after the failed refresh
}

TEST_F(ZDataSetTest, ARefusedChangeInsideACallersTransactionLeavesNothingOfItsOwn)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    auto other = KyTestDb::instance().connect(QStringLiteral("kytest_zds"));
    // To a collation that ignores case, Alfa and ALFA are equal. The check against the value first
    // read has to be exact, or this change would be overwritten.
    other->ExecuteDirect(QStringLiteral("UPDATE Grupo SET Nome = 'ALFA'"));
    const int before = auditRows();
    conn.StartTransaction();
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Beta"));
    EXPECT_EQ(errorOf([&] { grupo.Post(); }), QStringLiteral("Record not found or changed by another user"))
        << "a change of case only elsewhere went unnoticed";
    EXPECT_TRUE(conn.InTransaction());
    grupo.Cancel();
    // Committed on purpose: a rollback would hide an audit row left behind by the refused post,
    // while a commit keeps it for the count below.
    conn.Commit();
    EXPECT_EQ(misc.AsString("Nome", "Grupo", ""), QStringLiteral("ALFA"));
    EXPECT_EQ(auditRows(), before) << "the refused change left its audit row";
}

TEST_F(ZDataSetTest, RefreshRecordAndRefreshAllReadWhatOthersWrote)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    add(QStringLiteral("Beta"));
    auto other = KyTestDb::instance().connect(QStringLiteral("kytest_zds"));
    other->ExecuteDirect(QStringLiteral("UPDATE Grupo SET Saldo = 99 WHERE Nome = 'Beta'"));
    other->ExecuteDirect(QStringLiteral("INSERT INTO Grupo (Nome) VALUES ('Zeta')"));
    ASSERT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Beta"));
    // The handlers are set after Open and the two inserts, so the counts start at zero for the
    // refreshes alone.
    int afterOpen = 0;
    grupo.AfterOpen = [&](DataSet&) { ++afterOpen; };
    int edits = 0;
    grupo.BeforeEdit = grupo.BeforePost = grupo.AfterPost = [&](DataSet&) { ++edits; };
    std::vector<int> changedRows;
    int reloads = 0;
    // Rows in the signal count from 0 and RecNo from 1, so a refresh of record 2 is announced as
    // row 1.
    QObject::connect(&grupo, &DataSet::rowsChanged, [&](int first, int) { changedRows.push_back(first); });
    QObject::connect(&grupo, &DataSet::dataSetChanged, [&] { ++reloads; });
    // Reads the current row again and nothing else: Beta shows the new balance, while Zeta, added
    // elsewhere, is not seen yet and the count stays at 2.
    grupo.RefreshRecord();
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Saldo")).AsCurrency(), Currency(99));
    EXPECT_EQ(grupo.RecordCount(), 2);
    EXPECT_EQ(grupo.RecNo(), 2);
    EXPECT_EQ(grupo.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(edits, 0) << "a refresh is no edit of the user's";
    EXPECT_EQ(changedRows, std::vector<int>{1}) << "the views hear of the one row";
    EXPECT_EQ(reloads, 0);
    // Runs the query again: Alfa, Beta and Zeta come back in order of name, and the dataset
    // returns to Beta, still record 2. It counts as one opening, so AfterOpen runs once.
    grupo.RefreshAll();
    EXPECT_EQ(grupo.RecordCount(), 3);
    EXPECT_EQ(grupo.RecNo(), 2);
    EXPECT_EQ(afterOpen, 1);
}

TEST_F(ZDataSetTest, ADetailFollowsItsMasterAndNeedsOne)
{
    TKyZDataSet item;
    item.setConnection(&conn);
    item.Metadata().setTableName(QStringLiteral("Item"));
    item.Metadata().AddField(QStringLiteral("Id"), QStringLiteral("Item.Id"), ftInteger, ffKey);
    item.Metadata().AddField(QStringLiteral("Grupo_Id"), QStringLiteral("Item.Grupo_Id"), ftInteger, ffInsert);
    item.Metadata().AddField(QStringLiteral("Descricao"), QStringLiteral("Item.Descricao"), ftString, 134);
    DataSource masterSource(&grupo);
    item.setMasterSource(&masterSource);
    // The master's Id is matched with the detail's Grupo_Id, both to choose the rows shown and to
    // fill the field in a new one.
    item.setMasterFields(QStringLiteral("Id"));
    item.setDetailFields(QStringLiteral("Grupo_Id"));
    grupo.Open();
    // The master is open but empty at this point; the detail may be opened so, yet refuses a new
    // record until there is a master row to belong to.
    item.Open();
    try {
        item.Append();
        FAIL() << "a detail without master was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Falta o registro principal."));
    }
    add(QStringLiteral("Alfa"));
    const int alfa = grupo.FieldByName(QStringLiteral("Id")).AsInteger();
    item.Append();
    // Append filled the link from the master's current row; the test did not set it.
    EXPECT_EQ(item.FieldByName(QStringLiteral("Grupo_Id")).AsInteger(), alfa);
    item.FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("um"));
    item.Post();
    add(QStringLiteral("Beta"));
    EXPECT_EQ(item.RecordCount(), 0); // followed the master to Beta
    // The master is ordered by name, so the first row is Alfa, which owns the one item.
    grupo.First();
    EXPECT_EQ(item.RecordCount(), 1);
    EXPECT_EQ(item.FieldByName(QStringLiteral("Descricao")).AsString(), QStringLiteral("um"));

    // The master reopened under another filter: the open detail follows it, empty while it is closed.
    grupo.Close();
    // Closing the master does not close the detail: it stays open with no rows, ready to fill
    // again when the master returns.
    EXPECT_TRUE(item.Active());
    EXPECT_EQ(item.RecordCount(), 0);
    grupo.Open();
    EXPECT_EQ(item.RecordCount(), 1);
}

TEST_F(ZDataSetTest, ClosingWritesAPendingEdit)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Omega"));
    // No Post is called: Close writes the record still in edit, so whoever wants to drop it has to
    // Cancel first.
    grupo.Close();
    EXPECT_EQ(misc.AsString("Nome", "Grupo", ""), QStringLiteral("Omega"));
}

TEST_F(ZDataSetTest, AConcurrentEditOfAChangedFieldIsRefusedAndKeepsTheTypedValues)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    TKyZConnection conn2;
    conn2.setParams(KyTestDb::instance().params(QStringLiteral("kytest_zds")));
    conn2.Connect();
    TKyZDataSet outro;
    describe(outro);
    // Replaces the fixture's connection that describe() has just set. On a shared connection the
    // two datasets would not stand for two users.
    outro.setConnection(&conn2);
    // Opened before either edit, so both datasets start from the same Alfa.
    outro.Open();

    // Both edit the name; the first post wins, the second is refused and stays as typed.
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Beta"));
    outro.Edit();
    outro.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Gama"));
    grupo.Post();
    // The second edit began from Alfa but the server now holds Beta, so the update is refused
    // although its key still exists.
    EXPECT_EQ(errorOf([&] { outro.Post(); }), QStringLiteral("Record not found or changed by another user"))
        << "the second edit overwrote the first";
    EXPECT_EQ(outro.State(), TDataSetState::dsEdit);
    EXPECT_EQ(outro.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Gama"));
    EXPECT_FALSE(conn2.InTransaction());
    EXPECT_EQ(misc.AsString("Nome", "Grupo", ""), QStringLiteral("Beta"));
    outro.Cancel();

    // The rule: only the fields this post writes are compared. A field changed elsewhere that this
    // edit leaves alone neither blocks it nor is overwritten (the UPDATE writes only its own).
    outro.Edit();
    // After the cancel this dataset still has the old Alfa in memory. The post compares Saldo
    // alone, 0 in both places, so it passes and the name Beta survives.
    outro.FieldByName(QStringLiteral("Saldo")).setAsString(QStringLiteral("7"));
    outro.Post();
    EXPECT_EQ(misc.AsString("Nome", "Grupo", ""), QStringLiteral("Beta"));
    EXPECT_EQ(misc.AsCurrency("SELECT Saldo FROM Grupo"), Currency(7));
    // The other dataset's change to Saldo blocks this one's until the record is read again.
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Saldo")).setAsString(QStringLiteral("8"));
    EXPECT_THROW(grupo.Post(), EDatabaseError) << "Saldo was 0 when this edit began, 7 now";
    grupo.Cancel();
    // Brings the stored 7 into the record, so the next edit begins from it and the same typed 8 is
    // accepted.
    grupo.RefreshRecord();
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Saldo")).setAsString(QStringLiteral("8"));
    grupo.Post();
    EXPECT_EQ(misc.AsCurrency("SELECT Saldo FROM Grupo"), Currency(8));
}

TEST_F(ZDataSetTest, AConnectionLostAtCommitLeavesTheRecordInEditAndNothingWritten)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    // A connection apart from the one to be killed: it gives the KILL and then reads the tables
    // while conn is down.
    auto root = KyTestDb::instance().connect(QStringLiteral("kytest_zds"));
    // Inside the post's transaction, after its statements: the connection goes before COMMIT.
    grupo.AfterUpdate = [&](DataSet&, TUpdateKind) {
        // The thread number is asked for at each call, because Reconnect gives the connection a
        // new one.
        root->ExecuteDirect(QStringLiteral("KILL ") + QString::number(conn.ThreadId()));
    };
    SqlRunInfo info;
    auto count = [&](const char* sql) { return root->run(QString::fromLatin1(sql), {}, info)->value(0, 0).toInt(); };

    grupo.Append();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Perdida"));
    EXPECT_THROW(grupo.Post(), EDatabaseError);
    EXPECT_EQ(grupo.State(), TDataSetState::dsInsert);
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Perdida"));
    // The INSERT did run, but its transaction was never committed, so a key kept here would name a
    // row that does not exist.
    EXPECT_TRUE(grupo.FieldByName(QStringLiteral("Id")).IsNull()) << "no key of an insert that was not committed";
    EXPECT_EQ(grupo.RecordCount(), 1) << "the rows in memory are as before";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Grupo"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Historico.Historico WHERE Valor = 'Perdida'"), 0);
    grupo.Cancel();

    // The handler is still in place, so after reconnecting the edit meets the same loss as the
    // insert did.
    conn.Reconnect();
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Omega"));
    EXPECT_THROW(grupo.Post(), EDatabaseError);
    EXPECT_EQ(grupo.State(), TDataSetState::dsEdit);
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Omega"));
    grupo.Cancel();
    // Cancel returns to the value before the edit, which is also what the server still holds.
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Alfa"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Grupo WHERE Nome = 'Alfa'"), 1);

    // Connected again, the same post goes through.
    grupo.AfterUpdate = nullptr;
    conn.Reconnect();
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Omega"));
    grupo.Post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Grupo WHERE Nome = 'Omega'"), 1);
}

// Two workstations post the same name while a third holds it in an open transaction and then
// gives it up: the two meet in a deadlock. The victim's post starts over and meets the other's row,
// which its update-error handler turns into its refusal, not into the server's text.
TEST_F(ZDataSetTest, APostThatLosesADeadlockStartsOverAndMeetsTheDuplicateItRefuses)
{
    using namespace std::chrono_literals;
    // The third station's uncommitted Rio makes the other two inserts wait on the unique name
    // instead of failing at once.
    auto terceira = KyTestDb::instance().connect(QStringLiteral("kytest_zds"));
    terceira->StartTransaction();
    KyExecSQL(*terceira, QStringLiteral("INSERT INTO Grupo (Nome) VALUES ('Rio')"));
    // One slot for each thread, read after both are joined, so no lock is needed.
    QString resultados[2];
    std::vector<std::thread> estacoes;
    for (int n = 0; n < 2; ++n)
        estacoes.emplace_back([&, n] {
            TKyZConnection c;
            c.setParams(KyTestDb::instance().params(QStringLiteral("kytest_zds")));
            c.Connect();
            TKyZDataSet ds;
            describe(ds);
            // Each thread has to post on its own connection; describe() left the dataset on the
            // fixture's.
            ds.setConnection(&c);
            // Turns the duplicate key alone into the program's own message; for other errors the
            // handler does nothing.
            ds.OnUpdateError = [](DataSet&, TUpdateKind, const ESqlError& e) {
                if (e.ErrorCode() == ErrorDuplicateKey)
                    RaiseError(QStringLiteral("Grupo já cadastrado."));
            };
            try {
                ds.Open();
                ds.Append();
                ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Rio"));
                ds.Post();
                resultados[n] = QStringLiteral("gravado");
            } catch (const Exception& e) {
                resultados[n] = e.message();
            }
        });
    // Both wait on the third's row; giving it up lets both on at once.
    EXPECT_TRUE(KyEsperarTravas(2));
    // Must come after both inserts are seen waiting. Then both get a shared lock on the name and
    // each needs the other's to go before it can insert, which is the deadlock; if only one were
    // waiting, it would simply insert.
    terceira->Rollback();
    for (std::thread& t : estacoes)
        t.join();
    QStringList vistos{resultados[0], resultados[1]};
    // Which station wins is up to the server, so the two results are compared sorted: one saved,
    // one refused with the handler's message.
    vistos.sort();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Grupo já cadastrado."), QStringLiteral("gravado")}));
    EXPECT_EQ(misc.Count(QStringLiteral("Grupo"), QStringLiteral("Nome = 'Rio'")), 1);
}

TEST_F(ZDataSetTest, TheRecordHoldsWhatTheServerStoredSoTheNextEditStartsFromIt)
{
    grupo.Open();
    // Two decimals in the column: the server rounds the third away, on insert and on edit.
    grupo.Append();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Alfa"));
    // Raw values carry four decimals: 105550 is 10.5550, which the column rounds to 10.56, raw
    // 105600. The record has to show that and not what was typed.
    grupo.FieldByName(QStringLiteral("Saldo")).setAsCurrency(Currency::fromRaw(105550));
    grupo.Post();
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Saldo")).AsCurrency(), Currency::fromRaw(105600));
    grupo.Edit();
    // 3.333 is stored as 3.33. Were the typed value kept as the starting point of the next edit,
    // it would not match the column and the check for other users' changes would refuse the post.
    grupo.FieldByName(QStringLiteral("Saldo")).setAsCurrency(Currency::fromRaw(33330));
    grupo.Post();
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Saldo")).AsCurrency(), Currency::fromRaw(33300));
    // The edit began from the stored 3.33, not the typed 3.333: it is no change by another user.
    grupo.Edit();
    grupo.FieldByName(QStringLiteral("Saldo")).setAsCurrency(Currency(5));
    grupo.Post();
    EXPECT_EQ(misc.AsCurrency("SELECT Saldo FROM Grupo"), Currency(5));
}

// A field read from an expression is audited under its own name, not under the expression's
// text after its first dot.
TEST_F(ZDataSetTest, AnAuditedExpressionIsNamedByItsField)
{
    // With ffHistory as its only flag the field is audited but not written to the table. Cutting
    // the name at the first dot of its expression would give a piece of the CONCAT instead of
    // NomeSetor.
    grupo.Metadata().AddField(QStringLiteral("NomeSetor"), QStringLiteral("CONCAT(Grupo.Nome, '/', Grupo.Setor)"),
                              ftString, ffHistory);
    grupo.Open();
    grupo.Append();
    grupo.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Alfa"));
    grupo.FieldByName(QStringLiteral("NomeSetor")).setAsString(QStringLiteral("Alfa/1"));
    grupo.Post();
    EXPECT_EQ(
        misc.AsString("SELECT GROUP_CONCAT(CONCAT(Atributo, '=', Valor) ORDER BY Atributo) FROM Historico.Historico"
                      " WHERE Atributo IN ('Nome', 'NomeSetor')"),
        QStringLiteral("Nome=Alfa,NomeSetor=Alfa/1"));
}

// A change the server stores as typed is checked on the server by the UPDATE itself, with no row
// read (no SELECT runs); one stored otherwise (a decimal rounded, a blank trimmed) is read back,
// as is every change of a table whose BEFORE UPDATE trigger may rewrite it, and every change when
// the session assigns an UPDATE's columns all at once.
TEST_F(ZDataSetTest, AChangeStoredAsTypedReadsNothingBackAndOneStoredOtherwiseIsReadBack)
{
    grupo.Open();
    add(QStringLiteral("Alfa"));
    // The server counts the SELECTs of this session. SHOW STATUS is not one of them, so reading
    // the counter does not move it.
    const auto selects = [&] {
        return KyOpenQuery(conn, QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'"))->FieldAt(1).AsInteger();
    };
    // Returns how many SELECTs the post itself ran: the first reading comes after the fields are
    // set, the second right after Post.
    const auto edit = [&](const QString& nome, Currency saldo, TDateTime criado) {
        grupo.Edit();
        grupo.FieldByName(QStringLiteral("Nome")).setAsString(nome);
        grupo.FieldByName(QStringLiteral("Saldo")).setAsCurrency(saldo);
        grupo.FieldByName(QStringLiteral("Criado")).setAsDateTime(criado);
        const int before = selects();
        grupo.Post();
        return selects() - before;
    };
    // The first post also asks the server about triggers, so its count is not checked; it clears
    // the way for the zero expected next.
    edit(QStringLiteral("Beta"), Currency(3), TDateTime::fromDate(2024, 3, 5)); // the table's triggers asked
    // Raw 42500 is 4.25, which fits the two decimals, so this change is stored as typed.
    EXPECT_EQ(edit(QStringLiteral("Gama ç"), Currency::fromRaw(42500), TDateTime::fromDate(2024, 3, 6)), 0);
    EXPECT_EQ(misc.AsString("SELECT CONCAT_WS('|', Nome, Saldo, Criado) FROM Grupo"),
              QStringLiteral("Gama ç|4.25|2024-03-06"));
    EXPECT_EQ(auditRows(QStringLiteral("Atributo = 'Nome' AND Valor = 'Gama ç'")), 1);

    // Raw 10050 is 1.005, which the column rounds to 1.01. The stored value differs from the typed
    // one, so the row has to be read.
    EXPECT_GT(edit(QStringLiteral("Delta "), Currency::fromRaw(10050), TDateTime::fromDate(2024, 3, 7)), 0);
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Saldo")).AsCurrency(), Currency::fromRaw(10100));
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Delta "));
    EXPECT_EQ(edit(QStringLiteral("Delta"), Currency::fromRaw(10100), TDateTime::fromDate(2024, 3, 7)), 0)
        << "the next edit starts from what the server stored";

    // Added to the session's modes instead of replacing them. An UPDATE normally assigns its
    // columns from left to right, so a later expression sees the new values; in this mode it sees
    // the old ones and cannot check what was stored.
    conn.ExecuteDirect(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',SIMULTANEOUS_ASSIGNMENT')"));
    EXPECT_GT(edit(QStringLiteral("Epsilon"), Currency(5), TDateTime::fromDate(2024, 3, 8)), 0);
    EXPECT_EQ(misc.AsString("SELECT CONCAT_WS('|', Nome, Saldo, Criado) FROM Grupo"),
              QStringLiteral("Epsilon|5.00|2024-03-08"));

    // Dropping the table takes its triggers along, so SetUp clears this one away before the next
    // test.
    KyTestDb::instance().exec({QStringLiteral("CREATE TRIGGER kytest_zds.TRG_Grupo_Maiusculas BEFORE UPDATE ON"
                                              " kytest_zds.Grupo FOR EACH ROW SET NEW.Nome = UPPER(NEW.Nome)")});
    // Asked once per session and open: the trigger counts from the next open on a new session.
    grupo.Close();
    // The new session also starts without the mode added above, so the read-back that follows is
    // owed to the trigger.
    conn.Reconnect();
    grupo.Open();
    edit(QStringLiteral("Zeta"), Currency(6), TDateTime::fromDate(2024, 3, 9));
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("ZETA"));
    // The typed Zeta differs from the stored ZETA, but the trigger turns it back into ZETA; the
    // record must again show the server's form.
    edit(QStringLiteral("Zeta"), Currency(7), TDateTime::fromDate(2024, 3, 9));
    EXPECT_EQ(grupo.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("ZETA"));
    EXPECT_EQ(misc.AsString("Nome", "Grupo", ""), QStringLiteral("ZETA"));
}

// Each column type the server compares exactly changes without a row read when stored as typed; a
// value the column stores otherwise, and the types not compared exactly, are read back; the row
// holds what was typed or what the server stored.
TEST_F(ZDataSetTest, EachColumnTypeIsCheckedOnTheServerOrReadBack)
{
    // SetUp does not drop this table, so it is replaced here. Its single row starts with the key
    // and nulls.
    KyTestDb::instance().exec({
        QStringLiteral(
            "CREATE OR REPLACE TABLE kytest_zds.Tipos (Id INT PRIMARY KEY, Momento DATETIME(3), Hora TIME(3),"
            " Taxa DOUBLE, Tipo ENUM('a','b'), Codigo CHAR(5), Obs TEXT, Dados VARBINARY(8), Simples FLOAT,"
            " Ativo BIT(1), Ano YEAR)"),
        QStringLiteral("INSERT INTO kytest_zds.Tipos (Id) VALUES (1)"),
    });
    TKyZDataSet tipos;
    tipos.setConnection(&conn);
    TKyMetadata& md = tipos.Metadata();
    md.setTableName(QStringLiteral("Tipos"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("Tipos.Id"), ftInteger, ffKey);
    // The metadata gives no type for these columns, so what is tested is how the column itself is
    // handled.
    for (const char* nome : {"Momento", "Hora", "Taxa", "Tipo", "Codigo", "Obs", "Dados", "Simples", "Ativo", "Ano"})
        md.AddField(QLatin1String(nome), QStringLiteral("Tipos.") + QLatin1String(nome), ftUnknown,
                    ffInsert | ffModify);
    tipos.Open();
    const auto selects = [&] {
        return KyOpenQuery(conn, QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'"))->FieldAt(1).AsInteger();
    };
    // Changes a single field, so the SELECTs counted can be put down to that one column type.
    const auto post = [&](const char* nome, const Variant& valor) {
        tipos.Edit();
        tipos.FieldByName(QLatin1String(nome)).setValue(valor);
        const int before = selects();
        tipos.Post();
        return selects() - before;
    };
    // A year other than the 2021 used below: with the same one, that later case would change
    // nothing and prove nothing.
    post("Ano", Variant(2020)); // the table's triggers asked
    // The two Codigo cases part on the value: a CHAR column drops the trailing blank of 'cd ', so
    // that one is read back. Simples and Ativo part on the type: 0.5 is exact even in a FLOAT, yet
    // the row is still read.
    const struct {
        const char* campo;
        Variant valor;
        bool lido; // read back
        const char* guardado;
    } casos[] = {
        {"Momento", Variant(TDateTime::fromDateTime(2024, 3, 5, 17, 45, 30, 250)), false, "2024-03-05 17:45:30.250"},
        {"Hora", Variant(TDateTime::fromTime(10, 15, 0, 500)), false, "10:15:00.500"},
        {"Taxa", Variant(0.1), false, "0.1"},
        {"Tipo", Variant(QStringLiteral("b")), false, "b"},
        {"Codigo", Variant(QStringLiteral("ab")), false, "ab"},
        {"Codigo", Variant(QStringLiteral("cd ")), true, "cd"},
        {"Obs", Variant(QStringLiteral("Observação")), false, "Observação"},
        {"Dados", Variant(QByteArray("\x01\x02", 2)), false, "0102"},
        {"Simples", Variant(0.5), true, "0.5"},
        {"Ativo", Variant(true), true, "1"},
        {"Ano", Variant(2021), false, "2021"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(post(caso.campo, caso.valor) > 0, caso.lido) << caso.campo;
        const QString coluna = QLatin1String(caso.campo);
        // Bytes and bits do not compare well as text, so Dados is read in hexadecimal and Ativo as
        // a number; the others are cast to characters.
        const QString sql = coluna == QLatin1String("Dados") ? QStringLiteral("SELECT HEX(Dados) FROM Tipos")
                            : coluna == QLatin1String("Ativo")
                                ? QStringLiteral("SELECT Ativo + 0 FROM Tipos")
                                : QStringLiteral("SELECT CAST(%1 AS CHAR) FROM Tipos").arg(coluna);
        EXPECT_EQ(misc.AsString(sql), QString::fromUtf8(caso.guardado)) << caso.campo;
        tipos.Edit(); // the next edit starts from the stored value: nothing changed, nothing sent
        tipos.Post();
    }
    // The record holds the column's form without the blank, the one read back after the second
    // Codigo case.
    EXPECT_EQ(tipos.FieldByName(QStringLiteral("Codigo")).AsString(), QStringLiteral("cd"));
}
