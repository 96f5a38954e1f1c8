// What each use relies on after the card-terminal program: the rows the simulator left or did not
// leave, the tele-sale confirmed and numbered under its type's lock, a program that cannot start,
// a caller whose transaction snapshot is older than the program's rows, and the simulator naming
// itself in the three parameters.

#include "pagamento_apoio.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace pagamentoTeste {
namespace {

// Runs the three uses of the card-terminal program (voucher payment, tele-sale confirmation and
// refund) against the simulator and the test database, then looks at the rows left behind. A test
// picks the simulator's action with programa, creates a sale with alp, calls the PagamentoTEF
// function and compares the error text and the tables. The simulator is a separate process that
// commits on its own connection, so its rows outlive a rollback by the caller and may be invisible
// to an older snapshot. Two tests start the simulator themselves, to hold a lock while it runs and
// to let it register itself.
class RetornoTest : public PagamentoTEFTest {
protected:
    // The table name is put into the SQL as it stands, so it must be one of the fixed names the
    // tests pass; it cannot be bound as a parameter.
    int contar(const char* tabela, int Alp_Id)
    {
        return numero(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ALP_Id = %2").arg(QLatin1String(tabela)).arg(Alp_Id));
    }
};

// Each case calls PagarAlp inside a transaction of the caller and then rolls back. The rows
// counted afterwards are those the program committed itself, and they must be there despite the
// rollback.
TEST_F(RetornoTest, AVoucherPaymentNeedsAReceiptOrASettlementAndARefusalLeavesTheCallerToRollBack)
{
    // One receipt or one settlement is enough for success. An empty action behaves like
    // --acao=gravar, and only the case with neither row expects an error.
    const struct {
        const char* acao;
        int recebimentos;
        int acertos;
        QString erro;
    } casos[] = {
        {"--acao=gravar", 1, 0, {}},
        {"", 1, 0, {}},
        {"--acao=acerto", 0, 1, {}},
        {"--acao=omitir", 0, 0, QStringLiteral("Problemas no retorno do sistema TEF.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        programa(QString::fromLatin1(c.acao));
        const int id = alp("Agência");
        dm.Connection.StartTransaction();
        // 99 marks the caller's uncommitted work. Finding Numero null again after the rollback
        // proves that PagarAlp did not commit the transaction on the caller's behalf.
        KyExecSQL(dm.Connection, QStringLiteral("UPDATE Alp SET Numero = 99 WHERE Id = :Id"), {{"Id", id}});
        EXPECT_EQ(erroDe([&] { PagamentoTEF::PagarAlp(dm.Connection, id); }), c.erro);
        EXPECT_TRUE(dm.Connection.InTransaction()) << "the caller's transaction is the caller's";
        dm.Connection.Rollback();
        EXPECT_EQ(contar("AlpRecebimento", id), c.recebimentos);
        EXPECT_EQ(contar("AlpAcertoTEF", id), c.acertos);
        EXPECT_EQ(texto(QStringLiteral("SELECT IFNULL(Numero, 'null') FROM Alp WHERE Id = ") + QString::number(id)),
                  QStringLiteral("null"));
    }
    // The receipts as the voucher's print cuts them: "\" pieces, and the second copy in lines.
    EXPECT_TRUE(texto(QStringLiteral("SELECT ComprovanteTEF FROM AlpRecebimento LIMIT 1")).contains(QLatin1Char('\\')));
    // Just one of the four cases, --acao=acerto, leaves a settlement, so the join must give a
    // single row.
    const auto acerto = KyOpenQuery(dm.Connection, QStringLiteral(R"(
        SELECT AcertoTEF.Codigo, AcertoTEF.Comprovante, AcertoTEF.Comprovante2Via
          FROM AlpAcertoTEF
          JOIN AcertoTEF ON AcertoTEF.Id = AlpAcertoTEF.AcertoTEF_Id)"));
    ASSERT_EQ(acerto->RecordCount(), 1);
    EXPECT_FALSE(acerto->FieldByName("Codigo").AsString().isEmpty());
    EXPECT_TRUE(acerto->FieldByName("Comprovante").AsString().contains(QLatin1Char('\\')));
    // Three pieces mean at least two line breaks, so the second copy really is in separate lines.
    EXPECT_GE(acerto->FieldByName("Comprovante2Via").AsString().split(QStringLiteral("\r\n")).size(), 3);
}

TEST_F(RetornoTest, ATeleSaleConfirmationGivesTheSettlementAndLeavesTheTeleSaleConfirmedAndNumbered)
{
    programa(QStringLiteral("--acao=gravar"));
    // outras are the sales present beforehand and numero is what the new sale already carries. In
    // the second case the tele-sales hold 7 and 20, the latter pending, and the voucher's 50 is of
    // another type, so the next number is 20 + 1 = 21. A sale already numbered 3 keeps its 3, and
    // the first of its type gets 0.
    const struct {
        const char* nome;
        QStringList outras;
        const char* numero;
        int esperado;
    } casos[] = {
        {"the first of its type", {}, "NULL", 0},
        {"after the greatest of its type, also one set back to pending",
         {QStringLiteral("('Televenda', 7, 1)"), QStringLiteral("('Televenda', 20, 0)"),
          QStringLiteral("('Agência', 50, 1)")},
         "NULL",
         21},
        {"numbered before, set back to pending", {QStringLiteral("('Televenda', 7, 1)")}, "3", 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Numbers left by the previous case would count towards the greatest of the type, so the
        // sales are removed first.
        exec({QStringLiteral("DELETE FROM Alp")});
        if (!c.outras.isEmpty())
            exec({QStringLiteral("INSERT INTO Alp (Tipo, Numero, Confirmada) VALUES ")
                  + c.outras.join(QStringLiteral(", "))});
        const int id = alp("Televenda", c.numero);
        const PagamentoTEF::TAcertoTelevenda a = PagamentoTEF::ConfirmarTelevenda(dm.Connection, id);
        EXPECT_EQ(a.Alp_Id, id);
        // Settlements of earlier cases stay in the table, so the newest by Id is the one to
        // compare with the result.
        EXPECT_EQ(a.Codigo, texto(QStringLiteral("SELECT Codigo FROM AcertoTEF ORDER BY Id DESC LIMIT 1")));
        EXPECT_EQ(a.Comprovante, texto(QStringLiteral("SELECT Comprovante FROM AcertoTEF ORDER BY Id DESC LIMIT 1")));
        EXPECT_FALSE(a.Comprovante.isEmpty());
        EXPECT_EQ(
            texto(QStringLiteral("SELECT CONCAT(Confirmada, '/', Numero) FROM Alp WHERE Id = ") + QString::number(id)),
            QStringLiteral("1/") + QString::number(c.esperado));
    }

    // Without a settlement the confirmation raises, and the sale must remain pending and without a
    // number, read here as 0/-.
    programa(QStringLiteral("--acao=omitir"));
    const int pendente = alp("Televenda");
    EXPECT_EQ(erroDe([&] { PagamentoTEF::ConfirmarTelevenda(dm.Connection, pendente); }),
              QStringLiteral("Problema ao confirmar a Televenda."));
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT(Confirmada, '/', IFNULL(Numero, '-')) FROM Alp WHERE Id = ")
                    + QString::number(pendente)),
              QStringLiteral("0/-"));
}

TEST_F(RetornoTest, ATeleSaleRefundNeedsItsRefundRow)
{
    const int televenda = alp("Televenda", "4", 1);
    // Built once and used for both calls, so the refused refund and the successful one differ only
    // in the simulator's action.
    const auto devolucao = PagamentoTEF::TDevolucaoTelevenda::DaSessao(televenda, QStringLiteral("desistiu"));
    programa(QStringLiteral("--acao=omitir"));
    EXPECT_EQ(erroDe([&] { PagamentoTEF::DevolverTelevenda(dm.Connection, devolucao); }),
              QStringLiteral("Problema ao devolver Televenda"));
    EXPECT_EQ(contar("AlpDevolucao", televenda), 0);

    programa(QStringLiteral("--acao=gravar"));
    // The returned id is that of the AlpDevolucao row, which the next line follows back to the
    // refunded sale.
    const int id = PagamentoTEF::DevolverTelevenda(dm.Connection, devolucao);
    EXPECT_EQ(numero(QStringLiteral("SELECT ALP_Id FROM AlpDevolucao WHERE Id = ") + QString::number(id)), televenda);
}

TEST_F(RetornoTest, AProgramThatCannotStartRaisesWithTheCommandLine)
{
    // A path with no program behind it, so the failure happens at the start of the process and not
    // in its result.
    const QString ausente = tef.Arquivo(QStringLiteral("nao-existe"));
    programa(QStringLiteral("--acao=gravar"), ausente);
    const int id = alp("Televenda", "4", 1);
    // The command line as the message must quote it: the program in double quotes, the fixed
    // arguments separated by spaces, and one more space before the operation text of each case.
    const QString linha = QLatin1Char('"') + ausente + QStringLiteral("\" ")
                          + fixos(QStringLiteral("--acao=gravar")).join(QLatin1Char(' ')) + QLatin1Char(' ');
    const struct {
        const char* uso;
        std::function<void()> chamar;
        QString operacao;
    } casos[] = {
        {"voucher", [&] { PagamentoTEF::PagarAlp(dm.Connection, id); }, PagamentoTEF::OperacaoAlp(id)},
        {"tele-sale", [&] { PagamentoTEF::ConfirmarTelevenda(dm.Connection, id); },
         PagamentoTEF::OperacaoConfirmacaoTelevenda(id)},
        {"refund",
         [&] {
             // The operation expected for this refund is written out as far as its last fixed
             // part; the comparison uses startsWith, so what follows it is left open.
             PagamentoTEF::DevolverTelevenda(dm.Connection,
                                             PagamentoTEF::TDevolucaoTelevenda::DaSessao(id, QStringLiteral("x")));
         },
         QStringLiteral("Televenda;Cancelamento;%1;57;31;2;").arg(id)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uso);
        const QString erro = erroDe(c.chamar);
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível criar o processo.\r"))) << erro.toStdString();
        // The message has three parts: a heading ended by a carriage return, the system's text,
        // and the command line after a full stop and two carriage returns.
        const qsizetype corpo = erro.indexOf(QStringLiteral(".\r\r"));
        ASSERT_GT(corpo, 0) << erro.toStdString();
        EXPECT_GT(corpo, qsizetype(QStringLiteral("Não foi possível criar o processo.\r").size()))
            << "the system's text";
        // The 3 skips the full stop and the two carriage returns, so the rest has to begin with
        // the command line.
        EXPECT_TRUE(erro.mid(corpo + 3).startsWith(linha + c.operacao)) << erro.toStdString();
    }
    EXPECT_TRUE(chamadas().isEmpty());
}

TEST_F(RetornoTest, ACallerWhoseSnapshotIsOlderThanTheProgramsRowsStillFindsThem)
{
    programa(QStringLiteral("--acao=gravar"));
    // A connection of its own, so its isolation level and open transaction do not touch
    // dm.Connection, which is used below to see the committed rows.
    SqlConnection c;
    c.setParams(KyTestDb::instance().tcpParams());
    c.setTransactIsolationLevel(TransactionIsolation::RepeatableRead);
    c.Connect();
    const struct {
        const char* uso;
        const char* tabela;
        std::function<void(int)> chamar;
    } casos[] = {
        {"voucher", "AlpRecebimento", [&](int id) { PagamentoTEF::PagarAlp(c, id); }},
        {"tele-sale", "AlpAcertoTEF", [&](int id) { PagamentoTEF::ConfirmarTelevenda(c, id); }},
        {"refund", "AlpDevolucao",
         [&](int id) {
             PagamentoTEF::DevolverTelevenda(c, PagamentoTEF::TDevolucaoTelevenda::DaSessao(id, QStringLiteral("x")));
         }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.uso);
        // Inserted before the transaction starts, so the sale itself belongs to the snapshot and
        // only the program's rows are newer.
        const int id = alp("Televenda", "4");
        const QString plano =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ALP_Id = %2").arg(QLatin1String(k.tabela)).arg(id);
        c.StartTransaction();
        // Under repeatable read the first plain read fixes the snapshot, so this query does more
        // than check for zero: it makes the snapshot older than the rows the program is about to
        // commit.
        EXPECT_EQ(KyScalar(c, plano).toInt(), 0);
        EXPECT_EQ(erroDe([&] { k.chamar(id); }), QString());
        // Still zero after a successful call, so the function cannot have relied on a plain read
        // within this snapshot. After the rollback, contar sees the row through the other
        // connection.
        EXPECT_EQ(KyScalar(c, plano).toInt(), 0) << "the snapshot predates the program's commit";
        c.Rollback();
        EXPECT_EQ(contar(k.tabela, id), 1);
    }
}

// The two possible orders give different numbers. Reading before the lock would see 5 as the
// greatest and give 6; reading after it sees the 9 committed meanwhile and gives 10.
TEST_F(RetornoTest, TheTeleSalesNumberWaitsForItsTypesLockAndReadsWhatWasCommittedMeanwhile)
{
    programa(QString());
    exec({QStringLiteral("INSERT INTO Alp (Tipo, Numero, Confirmada) VALUES ('Televenda', 5, 1)")});
    const int id = alp("Televenda");
    auto outra = KyTestDb::instance().connect();
    outra->StartTransaction();
    // Left uncommitted on purpose: another insert of the same name has to wait until this
    // transaction ends.
    KyExecSQL(*outra, QStringLiteral("INSERT INTO BloqueioNumeracao (Nome) VALUES ('Alp:Televenda')"));

    QProcess p;
    // Started directly and not through ConfirmarTelevenda, because this thread must go on to
    // commit the other transaction while the program waits.
    p.start(simulador(), fixos() << PagamentoTEF::OperacaoConfirmacaoTelevenda(id));
    ASSERT_TRUE(p.waitForStarted());
    // The simulator waits on the type's lock row held here.
    bool esperando = false;
    // Bounded so that a program that never reaches the lock fails the test instead of hanging it:
    // 3000 rounds of 10 ms are about 30 seconds plus the queries. It also stops early when the
    // process ends.
    for (int i = 0; i < 3000 && !esperando && p.state() == QProcess::Running; ++i) {
        // Looks for the waiting insert in the server's process list and leaves out this
        // connection, whose own query contains the same text.
        esperando = KyScalar(*outra, QStringLiteral(R"(
                        SELECT COUNT(*)
                          FROM information_schema.PROCESSLIST
                         WHERE Id <> CONNECTION_ID()
                           AND Info LIKE 'INSERT INTO BloqueioNumeracao%')"))
                        .toInt()
                    > 0;
        if (!esperando)
            QThread::msleep(10);
    }
    ASSERT_TRUE(esperando) << p.readAllStandardError().toStdString();
    // Must come after the wait has been seen and before the commit, so that the 9 becomes visible
    // at the moment the lock is released.
    KyExecSQL(*outra, QStringLiteral("INSERT INTO Alp (Tipo, Numero, Confirmada) VALUES ('Televenda', 9, 1)"));
    outra->Commit();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(numero(QStringLiteral("SELECT Numero FROM Alp WHERE Id = ") + QString::number(id)), 10);
}

TEST_F(RetornoTest, TheSimulatorNamesItselfInTheThreeParameters)
{
    // Two of the three rows are removed and SistemaConfPassagem is left as it is, yet afterwards
    // all three must carry the simulator's value.
    exec({QStringLiteral("DELETE FROM Parametro WHERE Nome IN ('SistemaAlpTef', 'SistemaTEF')")});
    ASSERT_EQ(QProcess::execute(simulador(), {QStringLiteral("--registrar"), QStringLiteral("--config=") + ini}), 0);
    // The canonical path is absolute and has symbolic links resolved, so the expected value does
    // not depend on how the test names the simulator.
    const QString valor = QFileInfo(simulador()).canonicalFilePath() + QStringLiteral(" --config=") + ini;
    // Ordering inside GROUP_CONCAT makes the joined text the same on each run, so one comparison
    // covers the names, the values and the absence of other Sistema rows.
    EXPECT_EQ(texto(QStringLiteral("SELECT GROUP_CONCAT(Nome, '=', Valor ORDER BY Nome SEPARATOR '|') FROM Parametro"
                                   " WHERE Nome LIKE 'Sistema%'")),
              QStringLiteral("SistemaAlpTef=") + valor + QStringLiteral("|SistemaConfPassagem=") + valor
                  + QStringLiteral("|SistemaTEF=") + valor);
}

} // namespace
} // namespace pagamentoTeste
