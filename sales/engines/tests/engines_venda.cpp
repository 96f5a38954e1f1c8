// The data module's sale and ticket services against the private server.

#include "engines_support.h"
#include "KyTestDescontos.h"

#include "ClientDataSet.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KyTravas.h"
#include "uRegistros.h"

#include <QPushButton>
#include <QTest>

#include <thread>

namespace {

// Two tickets of company 00001 on forms BPR/1 (numbers 123 and 124, both in stock), the second
// one linked to the first; ticket 123 issued at agency 0002.
class ServicosVendaTest : public VendaTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the product row below points at company person 10, which no
        // statement here inserts.
        VendaTest::SetUp();
        // Rows go in parent first: form model and series, product, its number range, the single
        // numbers, the tickets and last their link. The ticket rows keep their key padded, model
        // to 10 characters, series to 5 and number to 10 digits, so the tests can pass short forms
        // such as BPR, 1 and 123 and see whether they still match. Ticket 123 is row 70 and stock
        // item 1, ticket 124 is row 71 and stock item 2.
        exec({
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'BPR')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '1')"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa) VALUES (1, 'P1', "
                           "'Bilhete', 'Impresso', 10)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, "
                           "NumeroInicial, NumeroFinal, Tipo, SubTipo)"
                           " VALUES (1, 1, 1, 1, 1000, 'Passagem', 'Normal')"),
            QStringLiteral("INSERT INTO ProdutoIndividual (Id, Produto_Id, Numero) VALUES (1, 1, 123), (2, 1, 124)"),
            QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, SitBilh) VALUES"
                           " (70, '00001', '       BPR', '    1', '0000000123', '0002', 'N'),"
                           " (71, '00001', '       BPR', '    1', '0000000124', '0003', 'N')"),
            QStringLiteral(
                "INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada) VALUES (70, 71)"),
        });
    }
};

TEST_F(ServicosVendaTest, ASaleIsOpenedAtTheAgencysLocalTimeAndFoundUntilConfirmed)
{
    // Fixes NOW() for this connection at half past midnight, so that an hour's difference changes
    // the date too: 2024-05-10 00:30 at the server is 2024-05-09 23:30 at the agency.
    dm.Connection.ExecuteDirect(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2024-05-10 00:30:00')"));
    // Here the agency goes in as its id, 2, while the lookups further down name the same agency by
    // its code, 0002.
    const int venda = dm.GravarVenda(QStringLiteral("Passagem"), 2, 31);
    // Stops the test on a failed insert, since the id is pasted into the query that follows. The
    // user, 57 in the expected text, is not an argument and so has to come from the data module.
    ASSERT_GT(venda, 0);
    // Curitiba is an hour behind the server: the sale belongs to the day before.
    EXPECT_EQ(
        texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro, Seccionamento_Id,"
                  " Pessoa_Id_Vendedor, Usuarios_Id) FROM Venda WHERE Id = ")
              + QString::number(venda)),
        QStringLiteral("Passagem|0|2024-05-09|2024-05-09|23:30:00|2|31|57"));

    // The first lookup matches on everything; each of the next three changes one value, the kind,
    // the agency or the seller, and must get 0, the answer for no open sale.
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Passagem"), QStringLiteral("0002"), 31), venda);
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Reserva"), QStringLiteral("0002"), 31), 0);
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Passagem"), QStringLiteral("0001"), 31), 0);
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Passagem"), QStringLiteral("0002"), 32), 0);
    // The first sale is still open, so two now match the same kind, agency and seller, and the
    // lookup has to choose between them.
    const int nova = dm.GravarVenda(QStringLiteral("Passagem"), 2, 31);
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Passagem"), QStringLiteral("0002"), 31), nova) << "the newest";
    // Confirms both sales: with only the newest confirmed, the older one would still be open and
    // could be returned instead of 0.
    exec({QStringLiteral("UPDATE Venda SET Confirmada = 1")});
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Passagem"), QStringLiteral("0002"), 31), 0);
}

TEST_F(ServicosVendaTest, ItemsOfASaleNameTheTicketAndItsFormAndMarkItsTicketsAsInAnOpenSale)
{
    const int venda = dm.GravarVenda(QStringLiteral("Passagem"), 2, 31);
    // The model has a stray leading space and neither series nor number is padded, yet the item
    // must reach ticket row 70 and stock item 1.
    dm.GravarVendaItem(venda, QStringLiteral("00001"), QStringLiteral(" BPR"), QStringLiteral("1"),
                       QStringLiteral("123"));
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT(MVDQA50_Id, '|', ProdutoIndividual_Id) FROM VendaItem")),
              QStringLiteral("70|1"));
    // A number that is not an integer raises the conversion error before anything is stored; the
    // count that follows still finds only the first item.
    EXPECT_EQ(erroDe([&] {
                  dm.GravarVendaItem(venda, QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"),
                                     QStringLiteral("12A"));
              }),
              QStringLiteral("'12A' não é um valor inteiro válido"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM VendaItem")), 1);

    // Reservation items can be added by ticket id or by the printed key. The key form gets 00123
    // and must find row 70, so leading zeros in the number do not matter.
    dm.GravarVendaItemReserva(venda, 71);
    dm.GravarVendaItemReserva(venda, QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"),
                              QStringLiteral("00123"));
    // Ordering by the item's own Id makes the text show the order of insertion, 71 and then 70.
    EXPECT_EQ(texto(QStringLiteral("SELECT GROUP_CONCAT(MVDQA50_Id ORDER BY Id) FROM VendaItemReserva")),
              QStringLiteral("71,70"));

    // Ticket 123 counts because it is a plain item of the open sale. Ticket 124 is in the same
    // sale only as a reservation item, and that is not enough.
    EXPECT_TRUE(dm.VerificaVendaItemTransferencia(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"),
                                                  QStringLiteral("123")));
    EXPECT_FALSE(dm.VerificaVendaItemTransferencia(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"),
                                                   QStringLiteral("124")));
    // The fiscal printer path names the ticket itself.
    const int outra = dm.GravarVenda(QStringLiteral("ECF"), 2, 31);
    // The same question about ticket 124 now turns true through this row alone; it belongs to a
    // second open sale and points straight at ticket row 71.
    exec({QStringLiteral("INSERT INTO VendaItemECF (Venda_Id, MVDQA50_Id) VALUES (%1, 71)").arg(outra)});
    EXPECT_TRUE(dm.VerificaVendaItemTransferencia(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"),
                                                  QStringLiteral("124")));
    // Both sales are closed at once, so neither the plain item of 123 nor the printer item of 124
    // may hold its ticket any longer.
    exec({QStringLiteral("UPDATE Venda SET Confirmada = 1")});
    for (const char* n : {"123", "124"})
        EXPECT_FALSE(dm.VerificaVendaItemTransferencia(QStringLiteral("00001"), QStringLiteral("BPR"),
                                                       QStringLiteral("1"), QString::fromLatin1(n)))
            << "a confirmed sale: " << n;
}

TEST_F(ServicosVendaTest, TicketsFoundByTheirPaddedKey)
{
    // The company is padded as well: 1 finds the ticket stored under 00001. Number 125 lies within
    // the product's range but has no ticket row, which gives 0 and no error.
    EXPECT_EQ(dm.PegarPassagemID(QStringLiteral("1"), QStringLiteral("BPR"), QStringLiteral("1"), 123), 70);
    EXPECT_EQ(dm.PegarPassagemID(QStringLiteral("1"), QStringLiteral("BPR"), QStringLiteral("1"), 125), 0);
    // The answer is the id of the issuing agency, 2 for code 0002, and not the code itself; a key
    // without a ticket, here series 2, gives 0.
    EXPECT_EQ(dm.ValidarAgenciaEmitentePassagem(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"),
                                                QStringLiteral("123")),
              2);
    EXPECT_EQ(dm.ValidarAgenciaEmitentePassagem(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("2"),
                                                QStringLiteral("123")),
              0);

    TImpresso impresso;
    // The result says whether a linked ticket exists and the first argument receives it. ASSERT
    // keeps the field checks from running on a record that was not filled.
    ASSERT_TRUE(dm.VerificarPassagemVinculada(impresso, 70));
    EXPECT_EQ(impresso.Id, 71);
    EXPECT_EQ(impresso.Empresa_Codigo, QStringLiteral("00001"));
    // The codes come back padded as the row stores them, while the number is given both as text
    // and as an integer.
    EXPECT_EQ(impresso.Modelo_Codigo, QStringLiteral("       BPR"));
    EXPECT_EQ(impresso.Serie_Codigo, QStringLiteral("    1"));
    EXPECT_EQ(impresso.Bilhete_NumeroStr, QStringLiteral("0000000124"));
    EXPECT_EQ(impresso.Bilhete_Numero, 124);
    TImpresso nenhum;
    // The link is followed one way only: 71 is the linked side of the pair and leads to no further
    // ticket.
    EXPECT_FALSE(dm.VerificarPassagemVinculada(nenhum, 71));
    // Cancels the principal ticket; its link row stays in place, so the false that follows comes
    // from the ticket's state.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = 70")});
    EXPECT_FALSE(dm.VerificarPassagemVinculada(nenhum, 70)) << "a cancelled ticket";
    // The same record went through both failed calls and must still equal a fresh one, so a caller
    // can rely on the output being untouched when the answer is false.
    EXPECT_EQ(nenhum, TImpresso{});
}

// ---- Reservation numbers

void gravarReserva(SqlConnection& c, int numero, const char* operador)
{
    // Pads the key as the ticket rows keep it, so 5701 is stored as 0000005701. The row is written
    // through the connection passed in, which lets each test decide whose transaction holds the
    // number.
    KyExecSQL(c, QStringLiteral(R"(
        INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Operador)
        VALUES ('00001', LPAD('RESERVA', 10, ' '), LPAD('99999', 5, ' '), LPAD(:Bilhete, 10, '0'), :Operador))"),
              {{"Bilhete", numero}, {"Operador", QString::fromLatin1(operador)}});
}

TEST_F(ServicosVendaTest, ReservationNumbersStartAtTheUsersIdAndSkipNumbersOthersHold)
{
    // User 57 starts at 5701. Asking without a writer reserves nothing, which is why the next call
    // gets 5701 again.
    EXPECT_EQ(dm.GerarNumBilheteReserva(QStringLiteral("00001")), 5701);
    // With a transaction already open the number and its ticket belong to it, and the caller
    // commits. The duplicate test further down covers the other case, where none is open.
    dm.Connection.StartTransaction();
    EXPECT_EQ(
        dm.GerarNumBilheteReserva(QStringLiteral("00001"), [&](int n) { gravarReserva(dm.Connection, n, "Z31"); }),
        5701);
    dm.Connection.Commit();
    // 5701 is now held by a committed ticket, so the same user moves on to 5702.
    EXPECT_EQ(dm.GerarNumBilheteReserva(QStringLiteral("00001")), 5702);
    // Another operator's ticket at the next number.
    gravarReserva(dm.Connection, 5702, "Z32");
    // Two numbers in a row are taken, so the search has to go on past 5702 and 5703; stepping
    // forward only once would give a number in use.
    gravarReserva(dm.Connection, 5703, "Z32");
    EXPECT_EQ(dm.GerarNumBilheteReserva(QStringLiteral("00001")), 5704);
}

TEST_F(ServicosVendaTest, TwoWorkstationsTakingNumbersAtOnceGetDifferentOnes)
{
    // The transaction has to be open before the number is taken, because the series' lock must
    // last until the commit below; otherwise both workstations could read 5701 as free.
    dm.Connection.StartTransaction();
    const int primeiro = dm.GerarNumBilheteReserva(QStringLiteral("00001"));

    // The second workstation waits for the series' lock until the first has written its ticket.
    int segundo = 0;
    // An exception that leaves a std::thread function ends the whole process, so the thread keeps
    // the message here and the main thread checks it after the join.
    QString erroSegundo;
    // The thread opens a connection of its own, since the wait can only arise between two separate
    // server sessions.
    std::thread outra([&] {
        try {
            SqlConnection c;
            c.setParams(KyTestDb::instance().tcpParams());
            // With read committed, each statement sees what has been committed by then, so the
            // search made after the wait finds the first workstation's 5701.
            c.setTransactIsolationLevel(TransactionIsolation::ReadCommitted);
            c.Connect();
            c.StartTransaction();
            // The static form is told the connection, operator and user id instead of taking them
            // from the data module. No writer is given, so the ticket is written on the next line,
            // inside the same transaction.
            segundo = TDM::GerarNumBilheteReserva(c, QStringLiteral("00001"), QStringLiteral("Z31"), 57, {});
            gravarReserva(c, segundo, "Z31");
            c.Commit();
        } catch (const Exception& e) {
            erroSegundo = e.message();
        }
    });
    // Writes the first ticket and then commits. Whether the thread reaches the lock before or
    // after this point, it has to end with 5702.
    gravarReserva(dm.Connection, primeiro, "Z31");
    dm.Connection.Commit();
    // The join comes before any check because the thread writes segundo and erroSegundo without
    // other synchronisation.
    outra.join();
    // Checked first, so a failure inside the thread shows its message and not merely a wrong
    // number.
    EXPECT_EQ(erroSegundo, QString());
    EXPECT_EQ(primeiro, 5701);
    EXPECT_EQ(segundo, 5702);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(DISTINCT Bilhete) FROM RoDaz.MVDQA50 WHERE Operador = 'Z31'")), 2);
}

// The second workstation's transaction (the server's own isolation) has read before the first
// commits: it waits at the series' lock, seen on the server, and takes the number after the one
// just committed.
TEST_F(ServicosVendaTest, ANumberAfterAnEarlierReadFollowsTheOneJustCommitted)
{
    // This transaction stays open until the commit callback further down, which keeps 5701 written
    // but not yet committed while the second workstation asks.
    dm.Connection.StartTransaction();
    const int primeiro =
        dm.GerarNumBilheteReserva(QStringLiteral("00001"), [&](int n) { gravarReserva(dm.Connection, n, "Z31"); });
    // Two more sessions are needed: outra plays the second workstation and sonda is handed to the
    // helper next to it, free to query the server while outra is blocked.
    auto outra = KyTestDb::instance().connect();
    auto sonda = KyTestDb::instance().connect();
    outra->StartTransaction();
    // This read comes before the first commit. Under repeatable read it fixes the transaction's
    // snapshot, and plain reads made later would go on missing ticket 5701.
    KyScalar(*outra, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50"));
    int segundo = 0;
    // The first callback is the second workstation's work and the second one is the commit that
    // lets it continue.
    const KySegundaEstacao estacao = KyNaSegundaEstacao(
        *outra, *sonda,
        [&] {
            segundo = TDM::GerarNumBilheteReserva(*outra, QStringLiteral("00001"), QStringLiteral("Z31"), 57,
                                                  [&](int n) { gravarReserva(*outra, n, "Z31"); });
        },
        [&] { dm.Connection.Commit(); });
    // Without this check the test would also pass if the two ran one after the other, which proves
    // nothing about the lock.
    EXPECT_TRUE(estacao.esperou) << "the second never waited for the series' lock";
    EXPECT_EQ(estacao.erro, QString());
    EXPECT_EQ(primeiro, 5701);
    EXPECT_EQ(segundo, 5702);
}

TEST_F(ServicosVendaTest, AWriteMeetingADuplicateTakesTheNextNumber)
{
    int chamadas = 0;
    // No transaction is open here, so the call has to start and commit its own. The writer may run
    // more than once and gets the number to use each time.
    const int n = dm.GerarNumBilheteReserva(QStringLiteral("00001"), [&](int numero) {
        // Only on the first call, operator X takes the very number just offered, so the write that
        // follows meets a duplicate. That makes 5701 fail and 5702 succeed, in two calls.
        if (++chamadas == 1)
            exec(
                {QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Operador) VALUES"
                                " ('00001', LPAD('RESERVA', 10, ' '), LPAD('99999', 5, ' '), LPAD('%1', 10, '0'), 'X')")
                     .arg(numero)});
        gravarReserva(dm.Connection, numero, "Z31");
    });
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(n, 5702);
    EXPECT_FALSE(dm.Connection.InTransaction()) << "its own transaction, committed";
    // Operator Z31 must hold exactly one ticket at 5702, the number returned, stored with its
    // leading zeros.
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Operador = 'Z31' AND Bilhete = '0000005702'")),
        1);
}

// ---- RMD number

TEST(GerarNumRmd, PiecesOfTheSaleAddedUp)
{
    // The sale date is a real date value and the rest are codes as text. An empty TDateTime stands
    // for a sale without a date and adds nothing to the sum.
    struct Caso {
        TDateTime venda;
        const char *tipoBilhete, *tipoLinha, *classe, *tipoSI, *agenciaOrigem, *agenciaEmissora, *esperado;
    };
    // The date is day, month and last digit of the year. First row: 1250 + 10054 + 12 + 34 =
    // 11350, padded to 011350. Third row: 325 + 31129 + 999999 + 999999 = 2031452, cut to 203145.
    // In the last row type 04 gives six zeros although date and agencies are filled.
    const Caso casos[] = {
        // 01 + 2 + 5 + 0 = 1250; 10/05/2024 -> 10054; + 12 + 34.
        {TDateTime::fromDate(2024, 5, 10), "01", "2", "05", " ", "0012", "0034", "011350"},
        // Type 02: line kind, last digits of class and sale kind (372); no date; a code not a number counts 0.
        {TDateTime(), "02", "3", "07", "12", "1", "x", "000373"},
        // Class 03: the type stays 03 (325); a sum of seven digits keeps its first six.
        {TDateTime::fromDate(2019, 12, 31), "03", "2", "03", "5", "999999", "999999", "203145"},
        // Type 03 of any other class counts as 01.
        {TDateTime(), "03", "4", "05", "", "", "", "001450"},
        {TDateTime::fromDate(2024, 5, 10), "04", "2", "05", "1", "12", "34", "000000"},
    };
    for (const Caso& c : casos) {
        const auto s = [](const char* t) { return QString::fromLatin1(t); };
        // The failure text names the ticket type and the class because those two choose the rule
        // applied.
        EXPECT_EQ(TDM::GerarNumRmd(c.venda, s(c.tipoBilhete), s(c.tipoLinha), s(c.classe), s(c.tipoSI),
                                   s(c.agenciaOrigem), s(c.agenciaEmissora)),
                  s(c.esperado))
            << c.tipoBilhete << " " << c.classe;
    }
}

TEST_F(ServicosVendaTest, TheDatasetFormWritesTheRmdOnlyWithoutModelAndSeries)
{
    ClientDataSet ds;
    for (const char* nome :
         {"ModRmd", "SerieRmd", "Class", "TipoSI", "CodOAg", "CodAgExt", "TipLin", "TipoBilh", "NumRmd"})
        ds.FieldDefs().Add(QString::fromLatin1(nome), ftString, 10);
    ds.FieldDefs().Add(QStringLiteral("Venda"), ftDateTime);
    ds.CreateDataSet();
    // The record is never posted: it stays in insert state, where the calls below can still assign
    // NumRmd.
    ds.Append();
    ds.FieldByName(QStringLiteral("Venda")).setAsDateTime(TDateTime::fromDateTime(2024, 5, 10, 14, 5));
    // The same sale as the first case above, with the agency codes unpadded and a time on the
    // date; neither may change the number. ModRmd and SerieRmd are left unset.
    for (const auto& [nome, valor] : {std::pair{"Class", "05"},
                                      {"TipoSI", ""},
                                      {"CodOAg", "12"},
                                      {"CodAgExt", "34"},
                                      {"TipLin", "2"},
                                      {"TipoBilh", "01"}})
        ds.FieldByName(QString::fromLatin1(nome)).setAsString(QString::fromLatin1(valor));
    dm.GerarNumRmd(ds);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NumRmd")).AsString(), QStringLiteral("011350"));
    // Empties the number first, so a second calculation would be noticed. Only the series is then
    // filled, which shows that one of the two fields is enough to stop it.
    ds.FieldByName(QStringLiteral("NumRmd")).setAsString(QString());
    ds.FieldByName(QStringLiteral("SerieRmd")).setAsString(QStringLiteral("A"));
    dm.GerarNumRmd(ds);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NumRmd")).AsString(), QString());
}

// ---- Trip motives

TEST_F(ServicosVendaTest, TripMotivesByDescriptionIdAndList)
{
    // With no motives in the table both defaults answer 0 and raise nothing.
    EXPECT_EQ(dm.PegarMotivo_Id_Default(), 0);
    EXPECT_EQ(dm.PegarMotivo_Defeult_Acompanhante(), 0);
    // Two descriptions begin with the word for a companion, so the companion default has a choice
    // to make: it must return 3, the child's companion, and not 2.
    exec({QStringLiteral(
        "INSERT INTO ViagemMotivoTipo (Id, Codigo, Descricao) VALUES (1, '01', 'Lazer'),"
        " (2, '02', 'Acompanhante de idoso'), (3, '03', 'Acompanhante de criança'), (4, '04', 'Trabalho')")});
    EXPECT_EQ(dm.PegarMotivo_Codigo(QStringLiteral("Trabalho")), 4);
    // An unknown description falls back to motive 1, the same one the general default gives.
    EXPECT_EQ(dm.PegarMotivo_Codigo(QStringLiteral("Estudo")), 1) << "no motive has it";
    EXPECT_EQ(dm.PegarMotivo_Descricao(2), QStringLiteral("Acompanhante de idoso"));
    // An unknown id is treated differently from an unknown description: it raises an error that
    // names the id.
    EXPECT_EQ(erroDe([&] { dm.PegarMotivo_Descricao(9); }),
              QStringLiteral("Viagem motivo tipo não encontrado ou indisponível: 9"));
    EXPECT_EQ(dm.PegarMotivo_Descricao_Default(), QStringLiteral("Lazer"));
    EXPECT_EQ(dm.PegarMotivo_Id_Default(), 1);
    EXPECT_EQ(dm.PegarMotivo_Defeult_Acompanhante(), 3);

    // The handler is set before the call because PegarMotivo_Lista does not return until its
    // dialog is closed.
    whenModal([](QWidget* w) {
        auto* dialogo = qobject_cast<QDialog*>(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Motivo da viagem"));
        auto* grid = w->findChild<TKyDBGrid*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), 4);
        // Rows count from 0, so index 3 is the fourth motive, Trabalho; a double click on it both
        // chooses and accepts.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(3, 1)).center());
        // Closes the dialog if the click has not done so, so a failed choice ends in a failed
        // check instead of a test that hangs.
        if (dialogo)
            closeIfOpen(*dialogo);
    });
    const TViagemMotivoTipo escolhido = dm.PegarMotivo_Lista();
    EXPECT_EQ(escolhido.Id, 4);
    EXPECT_EQ(escolhido.Codigo, QStringLiteral("04"));
    EXPECT_EQ(escolhido.Descricao, QStringLiteral("Trabalho"));

    whenModal([](QWidget* w) {
        w->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
        if (auto* dialogo = qobject_cast<QDialog*>(w))
            closeIfOpen(*dialogo);
    });
    // Cancelling gives an empty motive, so a caller can tell it from a choice by comparing with a
    // default record.
    EXPECT_EQ(dm.PegarMotivo_Lista(), TViagemMotivoTipo{});
}

// ---- Requisitioned tickets

TEST_F(ServicosVendaTest, RequisitionedTicketRowsFromTheCurrentTicket)
{
    // The dataset holds two sets of fields for the same facts, such as CodOrig and Origem_Codigo
    // or Tarifa and TarifaTela. They get different values below, so the stored rows show which set
    // each call has read.
    ClientDataSet ds;
    for (const char* nome :
         {"Codigo", "Empresa", "Modelo", "Serie", "Bilhete", "CodOrig", "CodDes", "CodEmb", "Desemb", "CodLin",
          "CodAgExt", "Origem_Codigo", "Destino_Codigo", "Embarque_Codigo", "Desembarque_Codigo", "Linha_Codigo"})
        ds.FieldDefs().Add(QString::fromLatin1(nome), ftString, 10);
    for (const char* nome :
         {"Tarifa", "Seguro", "Pedagio", "Balsa", "TaxaEmb", "TarifaTela", "Adicional", "TaxaEmbarque"})
        ds.FieldDefs().Add(QString::fromLatin1(nome), ftCurrency);
    ds.FieldDefs().Add(QStringLiteral("Venda"), ftDateTime);
    ds.CreateDataSet();
    ds.Append();
    // The key as typed: written as the ticket row keeps it, the form the requisitions look it up by.
    const std::pair<const char*, const char*> textos[] = {{"Codigo", "1"},
                                                          {"Empresa", "00001"},
                                                          {"Modelo", "BPR"},
                                                          {"Serie", "1"},
                                                          {"Bilhete", "123"},
                                                          {"CodOrig", "0001"},
                                                          {"CodDes", "0002"},
                                                          {"CodEmb", "0001"},
                                                          {"Desemb", "0004"},
                                                          {"CodLin", "00010"},
                                                          {"CodAgExt", "0002"},
                                                          {"Origem_Codigo", "0003"},
                                                          {"Destino_Codigo", "0002"},
                                                          {"Embarque_Codigo", "0003"},
                                                          {"Desembarque_Codigo", "0002"},
                                                          {"Linha_Codigo", "00020"}};
    for (const auto& [nome, valor] : textos)
        ds.FieldByName(QString::fromLatin1(nome)).setAsString(QString::fromLatin1(valor));
    const std::pair<const char*, const char*> valores[] = {
        {"Tarifa", "100.00"}, {"Seguro", "2.50"},      {"Pedagio", "3.10"},   {"Balsa", "1.05"},
        {"TaxaEmb", "4.75"},  {"TarifaTela", "35.00"}, {"Adicional", "0.90"}, {"TaxaEmbarque", "2.00"}};
    for (const auto& [nome, valor] : valores)
        ds.FieldByName(QString::fromLatin1(nome)).setAsCurrency(reais(valor));
    // The time of day is there to be dropped: both stored rows keep just the date, 2024-05-10.
    ds.FieldByName(QStringLiteral("Venda")).setAsDateTime(TDateTime::fromDateTime(2024, 5, 10, 9, 15));
    ds.Post();

    // An empty contract comes first; its two ids must be stored as NULL, which the query prints as
    // N.
    TContrato contrato;
    dm.GravarPassagemTemp(ds, contrato);
    // The second row is written with contract 8 and itinerary 3, so the same two columns must now
    // be filled.
    contrato.Id = 8;
    contrato.Itinerario_Id = 3;
    dm.GravarPassagemTempAberta(ds, contrato);
    // CONCAT_WS leaves NULL values out, which would shift the columns after them, so those that
    // may be NULL are printed as N. The offset added at the end picks the first or the second row
    // written.
    const QString colunas = QStringLiteral(
        "SELECT CONCAT_WS('|', IFNULL(Contrato_Id, 'N'), IFNULL(PassagemRequisitadaItinerario_Id, 'N'), A50Codigo,"
        " IFNULL(A50cEmpresa, 'N'), A50cModelo, A50cSerie, A50cBilhete, A50cCodOrig, A50cCodDes, A50cCodEmb, "
        "A50cCodDesemb, A50cCodLin,"
        " A50cCodAgExt, A50nTarifa, Seguro, Adicionais, TaxaEmbarque, ValorDesconto, ValorAcrescimo, DataVenda, "
        "Situacao)"
        " FROM PassagemTemp ORDER BY Id LIMIT 1 OFFSET ");
    // The first call reads the ticket's own fields. Toll and ferry are added up as the extras,
    // 3.10 + 1.05 = 4.15, and the boarding fee is TaxaEmb, 4.75.
    EXPECT_EQ(texto(colunas + QStringLiteral("0")),
              QStringLiteral("N|N|00001|00001|       BPR|    1|0000000123|0001|0002|0001|0004|00010|0002|100.00|2.50|"
                             "4.15|4.75|0.00|0.00|2024-05-10|Normal"));
    // The second call reads the other set: fare 35.00, extras 0.90 straight from Adicional and
    // boarding fee 2.00. The company column stays NULL here, though A50Codigo is still written.
    EXPECT_EQ(texto(colunas + QStringLiteral("1")),
              QStringLiteral("8|3|00001|N|       BPR|    1|0000000123|0003|0002|0003|0002|00020|0002|35.00|2.50|0.90|"
                             "2.00|0.00|0.00|2024-05-10|Normal"));
}

// ---- Discounts computed here

TEST(CalcularDescontoProgressivo, SuccessiveDiscountsCombineAndTruncateToCents)
{
    struct Caso {
        const char *a, *b, *esperado;
    };
    // The second discount applies to what the first leaves: 10 and 10 give 10 + 9 = 19. With 15
    // and 12.5 it is 15 + 10.625 = 25.625, cut to 25.62. A discount of 100 on either side gives
    // 100.
    const Caso casos[] = {
        {"10", "10", "19.00"},
        {"0", "0", "0.00"},
        {"100", "37", "100.00"},
        {"37", "100", "100.00"},
        {"15", "12.5", "25.62"},
        // 99.9801 x 50 / 100 = 49.99005 rounds to the even 49.9900, not up: 50.0099 truncates to 50.00.
        {"0.0199", "50", "50.00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TDM::CalcularDescontoProgressivo(reais(c.a), reais(c.b)), reais(c.esperado)) << c.a << " " << c.b;
}

TEST_F(ServicosVendaTest, NetFareAndRefundFineFromTheServersRoutines)
{
    // The percentage applies after the resource discount: 100.00 - 20.00 = 80.00, and 10 % of that
    // is 8.00.
    TDesctoProgressivo d;
    d.Tarifa = reais("100.00");
    d.DescRecurso = reais("20.00");
    d.DesctoEfetivo.TipoTarifa = QStringLiteral("Cheia");
    d.DesctoEfetivo.Percentagem = reais("10");
    dm.CalcularDesconto(d);
    EXPECT_EQ(d.Tarifa, reais("100.00"));
    EXPECT_EQ(d.DescEfetivo, reais("8.00")) << "10 % of the fare less the resource discount, on the receipt";
    // The record is used again, which works because the first call left the fare at 100.00. For
    // the net kind the 8.00 comes off the fare itself and the separate discount goes back to zero.
    d.DesctoEfetivo.TipoTarifa = QStringLiteral("Líquida");
    dm.CalcularDesconto(d);
    EXPECT_EQ(d.Tarifa, reais("92.00"));
    EXPECT_EQ(d.DescEfetivo, Currency());

    EXPECT_EQ(dm.DescontoCalculaMulta(reais("200.00")), Currency()) << "no fine configured";
    // The percentage is stored with a decimal comma and must be read as 5.5: 200.00 x 5.5 / 100 =
    // 11.00.
    exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('PercentualMultaDevolucao', '5,5')")});
    EXPECT_EQ(dm.DescontoCalculaMulta(reais("200.00")), reais("11.00"));
}

TEST_F(ServicosVendaTest, DynamicPricingAndPromotionalSpecialSeats)
{
    exec({
        QStringLiteral(
            "INSERT INTO Precificacao (Id, Descricao, Confirmado) VALUES (1, 'DINAMICA', 1), (2, 'PENDENTE', 0)"),
        QStringLiteral(
            "INSERT INTO PrecificacaoLinha (Precificacao_Id, Linha_Id, Tipo) VALUES (1, 1, 'Regra'), (2, 2, 'Regra')"),
        QStringLiteral("INSERT INTO PrecificacaoAgencia (Precificacao_Id, Seccionamento_Id_Agencia, Tipo) VALUES (1, "
                       "3, 'Exceção')"),
    });
    // Called once the rule rows are in and before the first question about them; the special seats
    // below keep the same order.
    KyFrequenciaVendaPrecificacoes();
    // Dates and stretch stay the same for each question, so the line and the agency alone decide
    // the answers.
    const auto precificado = [&](const char* linha, const char* agencia) {
        return dm.ePrecificacao(TDateTime::fromDate(2024, 5, 10), TDateTime::fromDate(2024, 5, 20),
                                QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0001"),
                                QStringLiteral("0002"), QString::fromLatin1(agencia), QString::fromLatin1(linha), 0, 0,
                                1);
    };
    EXPECT_TRUE(precificado("00010", "0002"));
    EXPECT_FALSE(precificado("00010", "0003")) << "an excepted agency";
    EXPECT_FALSE(precificado("00020", "0002")) << "only a pending rule";

    // Seats 12 and 3 belong to ticket type 20, whose sale rule is confirmed. Seat 9 belongs to
    // type 21, whose rule is not, so it must not be counted.
    exec({
        // A trip's special seats hang on the trip.
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida) VALUES (40, 1, '2024-05-20')"),
        QStringLiteral(
            "INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (1, '20', 'Promoção'), (2, '21', 'Outra')"),
        QStringLiteral("INSERT INTO VendaBilhete (Id, TipoBilhete_Id, Confirmado) VALUES (1, 1, 1), (2, 2, 0)"),
        QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Id, Viagem_Id, Tipo, Quantidade, VendaBilhete_Id) VALUES"
                       " (1, 40, 'Ação promocional', 2, 1), (2, 40, 'Ação promocional', 1, 2)"),
        QStringLiteral("INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona) VALUES (1, 12), "
                       "(1, 3), (2, 9)"),
    });
    KyFrequenciaVendaConfiguracoes();
    const TDateTime dia = TDateTime::fromDate(2024, 5, 20);
    EXPECT_EQ(dm.QtdPoltronaEspecial_AcaoPromocional(40, QStringLiteral("0002"), QStringLiteral("20"), dia), 2);
    // The seats are sorted and written with two digits, although 12 was inserted before 3. The
    // last argument chooses between a comma list and one seat per line, where the final seat has a
    // line break as well.
    EXPECT_EQ(dm.ListaPoltronaEspecial_AcaoPromocional(40, QStringLiteral("0002"), QStringLiteral("20"), dia, false),
              QStringLiteral("03, 12"));
    EXPECT_EQ(dm.ListaPoltronaEspecial_AcaoPromocional(40, QStringLiteral("0002"), QStringLiteral("20"), dia, true),
              QStringLiteral("03\r\n12\r\n"));
    EXPECT_EQ(dm.QtdPoltronaEspecial_AcaoPromocional(40, QStringLiteral("0002"), QStringLiteral("21"), dia), 0)
        << "not in force";
    // A trip without special seats, here one that does not exist, gives an empty list and no
    // error.
    EXPECT_EQ(dm.ListaPoltronaEspecial_AcaoPromocional(41, QStringLiteral("0002"), QStringLiteral("20"), dia, false),
              QString());
}

} // namespace
