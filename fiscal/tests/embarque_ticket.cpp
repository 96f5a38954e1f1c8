// The boarding-ticket stock: the range checks, the confirmation (two workstations over the same
// numbers), the CSV import and the stock query's limit and intervals.

#include "EstoqueTicketEmbarque.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "fiscal_apoio.h"

#include <QThread>

#include <thread>

namespace fiscal {
namespace {

// Fixture for the ticket stock. Its helpers write rows straight to the tables, past the checks of
// the form and of the confirmation, so a test can also lay down states that those would refuse.
class TicketEmbarqueTeste : public FiscalTeste {
protected:
    // An open entry of section 0001 boarding at 0002: numbered (0) or alphanumeric (1).
    static int Entrada(int id, int tipoEntrada = 0)
    {
        // The same value is bound to both :Tipo places, so TipoImpressao and TipoEntrada agree in
        // these rows. The id comes from the caller, which lets the tests name their entries by
        // fixed numbers.
        Exec(QStringLiteral(
                 "INSERT INTO TicketEmbarque (Id, DataHoraRegistro, Seccionamento_Id, Seccionamento_Id_Embarque,"
                 " TipoImpressao, TipoEntrada, Confirmado, Usuario_Id)"
                 " VALUES (:Id, '2026-11-02 09:00:00', 1, 2, :Tipo, :Tipo, 0, 7)"),
             {{"Id", id}, {"Tipo", tipoEntrada}});
        return id;
    }
    static void Faixa(int entrada, int de, int ate)
    {
        // Stored without going through ConferirFaixaTicketEmbarque. That is how a test can store a
        // range whose numbers are already in stock.
        Exec(QStringLiteral(
                 "INSERT INTO TicketEmbarqueItem (TicketEmbarque_Id, NumeroInicial, NumeroFinal, ValorUnitario)"
                 " VALUES (:E, :De, :Ate, 0.5)"),
             {{"E", entrada}, {"De", de}, {"Ate", ate}});
    }
    static int Estoque(const QString& filtro = QStringLiteral("1 = 1"))
    {
        // The filter is pasted into the SQL text as it stands, so it must be a complete condition.
        // The default, 1 = 1, counts the whole stock.
        return KyScalar(C(), QStringLiteral("SELECT COUNT(*) FROM TicketEmbarqueEstoque WHERE ") + filtro).toInt();
    }
};

TEST_F(TicketEmbarqueTeste, FaixasEComparacaoNumerica)
{
    Entrada(1);
    Faixa(1, 1, 100);
    Faixa(1, 900, 1000);
    struct Caso {
        const char* de;
        const char* ate;
        const char* erro; // nullptr: accepted
    };
    // All cases are checked against the stored 1-100 and 900-1000. 101-200 passes because it
    // starts one past 100 and ends before 900, while 100-200 fails on the single shared number
    // 100. 1-123456789 would also overlap 1-100, yet it gets the length message, so length is
    // judged before overlap. With nine digits at both ends, the message about the initial number
    // comes first.
    const Caso casos[] = {
        {"101", "200", nullptr},
        {"100", "200", "O intervalo informado está duplicado."},
        {"99", "99", "O intervalo informado está duplicado."},
        // 1000 is above 999 as a number, though "1000" sorts before "999" as text.
        {"1000", "1200", "O intervalo informado está duplicado."},
        {"1001", "99999999", nullptr},
        {"1", "123456789", "Número final não pode ser maior que 8 caracteres!"},
        {"123456789", "123456789", "Número inicial não pode ser maior que 8 caracteres!"},
        {"200", "150", "Intervalo inválido."},
    };
    for (const Caso& c : casos) {
        // The third argument is the id of the range being edited. With 0 no stored range is left
        // out of the comparison, which is why 100-200 meets 1-100.
        const auto erro = ConferirFaixaTicketEmbarque(C(), 1, 0, QLatin1String(c.de), QLatin1String(c.ate));
        // No error and a null erro both become an empty string, so one comparison serves the
        // accepted and the refused cases.
        EXPECT_EQ(erro.value_or(QString()), c.erro ? QString::fromUtf8(c.erro) : QString()) << c.de << "-" << c.ate;
    }
    // The range being edited does not meet itself.
    const int id = KyScalar(C(), QStringLiteral("SELECT Id FROM TicketEmbarqueItem WHERE NumeroInicial = 1")).toInt();
    // 1-150 covers the stored 1-100 and stops short of 900. It is accepted only because the id of
    // that stored row is passed and the row is skipped.
    EXPECT_FALSE(ConferirFaixaTicketEmbarque(C(), 1, id, QStringLiteral("1"), QStringLiteral("150")));
}

TEST_F(TicketEmbarqueTeste, ConfirmacaoDeFaixas)
{
    Entrada(1);
    // An entry without ranges and an entry that does not exist are told apart: entry 1 was
    // inserted just above, entry 9 never was.
    EXPECT_EQ(Erro([] { ConfirmarTicketEmbarque(C(), 1); }), QStringLiteral("Este registro não possui itens."));
    EXPECT_EQ(Erro([] { ConfirmarTicketEmbarque(C(), 9); }), QStringLiteral("Nenhum registro encontrado."));
    // Both ends of a range count: 1-2500 gives 2500 tickets and 3000-3000 gives one, hence the
    // total of 2501 below.
    Faixa(1, 1, 2500);
    Faixa(1, 3000, 3000);
    qint64 perguntas = 0;
    // The callback receives the tickets done so far and the total, and returning true lets the
    // work go on. Four calls for 2501 tickets show that it is not asked ticket by ticket.
    const TConfirmacaoTicketEmbarque r = ConfirmarTicketEmbarque(C(), 1, [&](qint64, qint64 total) {
        EXPECT_EQ(total, 2501);
        ++perguntas;
        return true;
    });
    EXPECT_TRUE(r.Registradas.empty());
    EXPECT_EQ(r.Inseridos, 2501);
    EXPECT_EQ(perguntas, 4) << "one question a batch of a thousand";
    // The filter spans the gap from 2501 to 2999 as well, so a count of exactly 2501 shows that no
    // ticket was made between the two ranges.
    EXPECT_EQ(Estoque(QStringLiteral("TicketEmbarque_Id = 1 AND TicketNumero BETWEEN 1 AND 3000")), 2501);
    EXPECT_EQ(Erro([] { ConfirmarTicketEmbarque(C(), 1); }), QStringLiteral("Este registro já foi confirmado."));

    // A range that meets the stock is listed and nothing is confirmed; a cancel leaves nothing.
    Entrada(2);
    // Entry 1 has put 1-2500 in stock, so 2400-2600 collides on the 101 numbers from 2400 to 2500.
    // 5000-5100 is free.
    Faixa(2, 2400, 2600);
    Faixa(2, 5000, 5100);
    // A collision is returned in Registradas and not thrown, so a caller must look at that list
    // before taking the entry as confirmed. The progress callback is optional and is left out
    // here.
    const TConfirmacaoTicketEmbarque d = ConfirmarTicketEmbarque(C(), 2);
    ASSERT_EQ(d.Registradas.size(), 1u);
    // The listed range keeps the limits it was typed with, 2400 to 2600, and is not cut down to
    // the numbers that collide.
    EXPECT_EQ(d.Registradas[0].NumeroInicial, 2400);
    EXPECT_EQ(d.Registradas[0].NumeroFinal, 2600);
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Confirmado FROM TicketEmbarque WHERE Id = 2")).toInt(), 0);
    Entrada(3);
    Faixa(3, 10000, 12000);
    // The range holds 2001 tickets. The callback agrees until 2000 or more are reported done and
    // then returns false, which surfaces as EAbort after work has already been done. The two
    // checks below require that work to be undone along with the confirmation flag.
    EXPECT_THROW(ConfirmarTicketEmbarque(C(), 3, [](qint64 feitos, qint64) { return feitos < 2000; }), EAbort);
    EXPECT_EQ(Estoque(QStringLiteral("TicketEmbarque_Id = 3")), 0);
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Confirmado FROM TicketEmbarque WHERE Id = 3")).toInt(), 0);
}

TEST_F(TicketEmbarqueTeste, DuasEstacoesConfirmamOsMesmosNumeros)
{
    Entrada(1);
    Faixa(1, 1, 100);
    Entrada(2);
    // The two ranges share 57 to 100, enough for the second confirmation to collide although most
    // of its numbers are free.
    Faixa(2, 57, 300);
    // Each workstation needs a connection of its own, because transactions and the locks they hold
    // belong to a connection.
    auto a = KyTestDb::instance().connect();
    auto b = KyTestDb::instance().connect();
    // The test opens this transaction itself, so the tickets of the first confirmation stay
    // uncommitted until the thread calls Commit.
    a->StartTransaction();
    EXPECT_TRUE(ConfirmarTicketEmbarque(*a, 1).Registradas.empty());
    // The second waits on the first's numbers and, once they are committed, finds them in stock.
    std::thread primeira([&] {
        // The commit has to come from another thread, since this test's own thread is blocked
        // inside the second confirmation. The half second gives that confirmation time to start
        // while the numbers are still uncommitted.
        QThread::msleep(500);
        a->Commit();
    });
    const TConfirmacaoTicketEmbarque r = ConfirmarTicketEmbarque(*b, 2);
    // The join must come before the ASSERT below, which returns from the test on failure.
    // Destroying a thread that is still joinable would end the whole process.
    primeira.join();
    ASSERT_EQ(r.Registradas.size(), 1u);
    EXPECT_EQ(r.Registradas[0].NumeroInicial, 57);
    // The stock holds the 100 tickets of entry 1 alone. The free numbers 101 to 300 of entry 2
    // were not inserted either, and the sum below shows just one of the two entries confirmed.
    EXPECT_EQ(Estoque(), 100);
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT SUM(Confirmado) FROM TicketEmbarque")).toInt(), 1);
}

TEST_F(TicketEmbarqueTeste, ImportacaoCsv)
{
    Entrada(1, 1);
    Entrada(2, 1);
    // This ticket belongs to entry 2 while the import below is for entry 1, so a duplicate is
    // looked for in the whole stock and not just within one entry.
    Exec(QStringLiteral("INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) VALUES (2, 'QR-0002')"));
    // The text starts with a UTF-8 byte order mark, uses CRLF and ends in a blank line. The
    // literal is split after each \x87 because a hex escape takes every hex digit that follows,
    // and the letter A would be read as part of it.
    const QByteArray csv = "\xEF\xBB\xBFticket,valor\r\nQR-0001,1\r\nQR-0002,1\r\nQR-\xC3\x87"
                           "A\xC3\x87"
                           "A,1\r\nQR-0001,2\r\n\r\n";
    const QStringList tickets = TicketsDoCsv(csv);
    // The parser drops the mark, the header, the second column and the blank line, but keeps the
    // repeated QR-0001. Finding duplicates is left to the import.
    EXPECT_EQ(tickets, (QStringList{"QR-0001", "QR-0002", QStringLiteral("QR-ÇAÇA"), "QR-0001"}));
    // Plain LF, a single column and a last line without a line break are accepted too.
    EXPECT_EQ(TicketsDoCsv("ticket\nA1\nB2"), (QStringList{"A1", "B2"}));
    const TImportacaoTicketEmbarque r = ImportarTicketsEmbarque(C(), 1, tickets);
    // Of the four tickets, QR-0001 and QR-ÇAÇA go in. QR-0002 is already in stock and the second
    // QR-0001 repeats a line of the same file, so these two are reported in file order and do not
    // stop the import.
    EXPECT_EQ(r.Inseridos, 2);
    EXPECT_EQ(r.Duplicados, (QStringList{"QR-0002", "QR-0001"}));
    EXPECT_EQ(Estoque(QStringLiteral("TicketEmbarque_Id = 1 AND Ticket = 'QR-ÇAÇA'")), 1);
    // A second import on the same connection sees none of the first one's lines.
    const TImportacaoTicketEmbarque r2 = ImportarTicketsEmbarque(C(), 2, {QStringLiteral("QR-0009")});
    EXPECT_EQ(r2.Inseridos, 1);
    EXPECT_TRUE(r2.Duplicados.isEmpty());
    // Confirmed: no import; an alphanumeric entry confirms without new rows.
    ConfirmarTicketEmbarque(C(), 1);
    EXPECT_EQ(Erro([] { ImportarTicketsEmbarque(C(), 1, {QStringLiteral("X")}); }),
              QStringLiteral("Este registro já foi confirmado."));
    EXPECT_EQ(Estoque(QStringLiteral("TicketEmbarque_Id = 1")), 2);
    // A failure of the import itself is the import's, whatever its text says, and leaves nothing.
    Exec(QStringLiteral("CREATE TRIGGER TRG_Teste_Estoque BEFORE INSERT ON TicketEmbarqueEstoque FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nenhum registro encontrado.'"));
    // A refusal such as the one for a confirmed entry arrives bare, while a database failure
    // carries the import's prefix. The prefix here shows that the two are told apart by something
    // other than the text.
    EXPECT_EQ(Erro([] { ImportarTicketsEmbarque(C(), 2, {QStringLiteral("QR-0010")}); }),
              QStringLiteral("Problemas ao importar dados do estoque: SQL Error: Nenhum registro encontrado."));
    EXPECT_EQ(Estoque(QStringLiteral("Ticket = 'QR-0010'")), 0);
}

TEST_F(TicketEmbarqueTeste, ConsultaEmIntervalosLimitada)
{
    Entrada(1);
    // The seq_X_to_Y tables are MariaDB's sequence engine: they yield the numbers from X to Y
    // without being created. Here they leave gaps in the numbering after 10 and after 25.
    Exec(
        QStringLiteral("INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 1, seq FROM seq_1_to_10"));
    Exec(QStringLiteral(
        "INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 1, seq FROM seq_20_to_25"));
    Exec(QStringLiteral(
        "INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 1, seq FROM seq_100_to_1300"));
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, SitBilh) VALUES"
                        " (1, '00001', '       BPE', '  001', '0000000001', 'C')"));
    // Passagem_Id links ticket 3 to the sale above, whose SitBilh is C. One ticket thus serves for
    // both the used and the cancelled flag.
    Exec(QStringLiteral("UPDATE TicketEmbarqueEstoque SET Passagem_Id = 1 WHERE Ticket = '3'"));
    // Fields that are not named keep their defaults and do not filter. Between 1 and 30 there are
    // ten tickets and then six, 16 in all.
    auto r = ConsultarEstoqueTicket(C(), {.NumeroInicial = 1, .NumeroFinal = 30});
    ASSERT_EQ(r->RecordCount(), 16);
    QList<int> intervalos;
    for (r->First(); !r->Eof(); r->Next())
        intervalos << r->FieldByName(QStringLiteral("Intervalo")).AsInteger();
    // Intervalo numbers the runs of consecutive tickets from 0. Positions 0 to 9 hold tickets 1 to
    // 10, and position 10 holds ticket 20, where the next run begins.
    EXPECT_EQ(intervalos.first(), 0);
    EXPECT_EQ(intervalos.at(9), 0);
    EXPECT_EQ(intervalos.at(10), 1) << "20 follows 10";
    // Two steps from the first row reach ticket 3 only when the order is numeric. Sorted as text,
    // 10 would come second and this row would be ticket 2.
    r->First();
    r->Next();
    r->Next();
    EXPECT_TRUE(r->FieldByName(QStringLiteral("Utilizado")).AsBoolean());
    EXPECT_TRUE(r->FieldByName(QStringLiteral("Cancelado")).AsBoolean());
    EXPECT_EQ(r->FieldByName(QStringLiteral("Passagem_Id")).AsInteger(), 1);
    // Numbers, not texts: 100 and up come after 25; at most a thousand rows.
    EXPECT_EQ(ConsultarEstoqueTicket(C(), {})->RecordCount(), kMaxLinhasEstoqueTicket);
    // Both ends are included: 9 and 10, then 20 to 25, then 100 make nine rows.
    EXPECT_EQ(ConsultarEstoqueTicket(C(), {.NumeroInicial = 9, .NumeroFinal = 100})->RecordCount(), 9);
    // The corrected last number leaves a thousand numbers counting both ends, 1 to 1000. An
    // interval that already fits gives an empty result, meaning that the typed number stands.
    EXPECT_EQ(FinalPermitidoEstoqueTicket(1, 5000), 1000);
    EXPECT_FALSE(FinalPermitidoEstoqueTicket(1, 1000));
    // Unused and cancelled: nothing (an unused ticket has no sale to be cancelled).
    EXPECT_EQ(ConsultarEstoqueTicket(C(), {.Utilizado = 0, .Cancelado = 1})->RecordCount(), 0);
    EXPECT_EQ(ConsultarEstoqueTicket(C(), {.Utilizado = 1})->RecordCount(), 1);
    EXPECT_EQ(ConsultarEstoqueTicket(C(), {.Embarque_Codigo = QStringLiteral("0003")})->RecordCount(), 0);
}

} // namespace
} // namespace fiscal

#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uFormConsTicketEmbarqueEstoque.h"

namespace fiscal {
namespace {

TEST_F(TicketEmbarqueTeste, TelaDeConsultaComIntervalos)
{
    Entrada(1);
    Exec(
        QStringLiteral("INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 1, seq FROM seq_1_to_10"));
    Exec(QStringLiteral(
        "INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 1, seq FROM seq_20_to_25"));
    TFormConsTicketEmbarqueEstoque* form = ExibirFormConsTicketEmbarqueEstoque();
    EXPECT_EQ(form->edtEmbarque_Codigo->Text(), QStringLiteral("0001"));
    // The form opens filtered by boarding point 0001, but the entry boards at 0002. The code is
    // cleared so that the search can find its tickets.
    form->edtEmbarque_Codigo->setText(QString());
    // Changing to the result page is what runs the search, so a missing field is reported as an
    // exception out of setActivePage.
    EXPECT_EQ(Erro([form] { form->Assistente->setActivePage(form->pagResultado); }),
              QStringLiteral("O campo 'N° inicial' não pode ficar em branco."));
    form->edtNumeroInicial->setText(QStringLiteral("1"));
    form->edtNumeroFinal->setText(QStringLiteral("5000"));
    // This object collects the message boxes, so it must exist before the page change that shows
    // one.
    kyforms::Mensagens caixas;
    form->Assistente->setActivePage(form->pagResultado);
    EXPECT_EQ(caixas.textos,
              QStringList{QStringLiteral(
                  "O intervalo informado é maior que o permitido.\rSerá considerado o intervalo de 1 a 1000.")});
    // The reduced limit is written back to the field, so the user sees the interval that was
    // really searched.
    EXPECT_EQ(form->edtNumeroFinal->Text(), QStringLiteral("1000"));
    ASSERT_EQ(form->Resultado()->RecordCount(), 16);
    EXPECT_TRUE(form->lblStatus->text().endsWith(QStringLiteral(" 16 registro(s)")));
    // Row 3 is ticket 3, inside the first run. Next goes to 20, the start of the second run, and a
    // further Next stays there because no run follows. Previous goes to 1, the start of the run
    // before, and not to 10, its last ticket.
    form->Resultado()->setRecNo(3);
    form->navResultadoProximo->Click();
    EXPECT_EQ(form->Resultado()->FieldByName(QStringLiteral("Ticket")).AsString(), QStringLiteral("20"));
    form->navResultadoProximo->Click();
    EXPECT_EQ(form->Resultado()->FieldByName(QStringLiteral("Ticket")).AsString(), QStringLiteral("20"));
    form->navResultadoAnterior->Click();
    EXPECT_EQ(form->Resultado()->FieldByName(QStringLiteral("Ticket")).AsString(), QStringLiteral("1"));
    EXPECT_FALSE(form->navResultadoDetalhes->isEnabled());
    // A QR code names one ticket; the last number is not asked for.
    form->Assistente->setActivePage(form->pagMestre);
    form->cbxTipo->setItemIndex(1);
    form->TipoChange();
    EXPECT_TRUE(form->eEmbarqueAlfaNumerico());
    // In Qt isHidden looks at the widget's own state, whereas isVisible would also be false merely
    // because a parent is not shown.
    EXPECT_TRUE(form->edtNumeroFinal->isHidden());
}

} // namespace
} // namespace fiscal

#include "KyZDataSet.h"
#include "uFormTicketEmbarque.h"

namespace fiscal {
namespace {

TEST_F(TicketEmbarqueTeste, TelaDeEntradaComFaixasEGuarda)
{
    TFormTicketEmbarque* form = ExibirFormTicketEmbarque();
    DataSet& m = *form->dsMestre;
    m.Append();
    // Setting the code as text runs the lookup that fills Embarque_Nome, before anything is saved.
    m.FieldByName(QStringLiteral("Embarque_Codigo")).setText(QStringLiteral("0002"));
    EXPECT_EQ(m.FieldByName(QStringLiteral("Embarque_Nome")).AsString(), QStringLiteral("RODOVIARIA PONTA GROSSA"));
    // A QR code starts alphanumeric; a bar code takes numbers only.
    m.FieldByName(QStringLiteral("TipoImpressao")).setAsInteger(1);
    EXPECT_EQ(m.FieldByName(QStringLiteral("TipoEntrada")).AsInteger(), 1);
    m.FieldByName(QStringLiteral("TipoImpressao")).setAsInteger(0);
    EXPECT_EQ(m.FieldByName(QStringLiteral("TipoEntrada")).AsInteger(), 0);
    // The ranges hang on a saved entry, so the page for them is tested after this Post. The stock
    // page stays closed for this unconfirmed numbered entry.
    m.Post();
    EXPECT_TRUE(form->pagItem->isPageEnabled());
    EXPECT_FALSE(form->pagEstoque->isPageEnabled());
    form->Assistente->setActivePage(form->pagItem);
    DataSet& itens = *form->dsItem;
    itens.Append();
    itens.FieldByName(QStringLiteral("NumeroInicial")).setAsInteger(1);
    itens.FieldByName(QStringLiteral("NumeroFinal")).setAsInteger(100);
    // The raw value counts ten-thousandths, so 5000 is 0.50. With 100 - 1 + 1 = 100 tickets the
    // total comes to 50.
    itens.FieldByName(QStringLiteral("ValorUnitario")).setAsCurrency(Currency::fromRaw(5000));
    itens.Post();
    EXPECT_EQ(itens.FieldByName(QStringLiteral("Quantidade")).AsInteger(), 100);
    EXPECT_EQ(itens.FieldByName(QStringLiteral("ValorTotal")).AsCurrency(), Currency(50));
    itens.Append();
    itens.FieldByName(QStringLiteral("NumeroInicial")).setAsInteger(100);
    itens.FieldByName(QStringLiteral("NumeroFinal")).setAsInteger(200);
    itens.FieldByName(QStringLiteral("ValorUnitario")).setAsCurrency(Currency(1));
    EXPECT_EQ(Erro([&] { itens.Post(); }), QStringLiteral("O intervalo informado está duplicado."));
    // The refused Post leaves the new row pending, so it has to be dropped before the dataset is
    // used for anything else.
    itens.Cancel();

    // "No" to the question confirms nothing; once confirmed elsewhere, nothing of it changes.
    kyforms::Mensagens caixas(mrNo);
    form->Confirmar();
    EXPECT_EQ(caixas.textos.size(), 1);
    EXPECT_EQ(Estoque(), 0);
    const int id = form->EntradaAtual();
    // The confirmation bypasses the form, as if another workstation had made it. The datasets are
    // not told, so the refusals below cannot rest on what the form had loaded earlier.
    ConfirmarTicketEmbarque(C(), id);
    EXPECT_EQ(Estoque(), 100);
    EXPECT_EQ(Erro([&] { itens.Append(); }), QStringLiteral("Este registro já foi confirmado."));
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_EQ(Erro([&] { m.Edit(); }), QStringLiteral("Este registro já foi confirmado."));
    EXPECT_EQ(Erro([&] { m.Delete(); }), QStringLiteral("Este registro já foi confirmado."));
}

} // namespace
} // namespace fiscal

#include "RelatorioEmbarques.h"

namespace fiscal {
namespace {

// Fixture for the boarding report: one confirmed trip with a boarding opened at one stop and none
// at the next, plus rows that must stay out of the totals.
class RelatorioEmbarquesTeste : public FiscalTeste {
protected:
    void SetUp() override
    {
        // The base must run first, because the rows below refer to records that are not inserted
        // here, such as person 10 and sections 1 to 3.
        FiscalTeste::SetUp();
        // The boarded items point at sales 1 to 8, which are inserted only further down. The
        // driver is assigned from the first stop of the trip to the third, which makes him the
        // driver at 0002 too.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id)"
                           " VALUES (1, '00700', 10, 1, 3)"),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '07:00')"),
            QStringLiteral("INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (1, 1), (2, 2), (3, 3)"),
            // The trip of the 10th, confirmed, and the one of the 11th, not.
            QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, Confirmado) VALUES"
                           " (1, 1, '2026-11-10', '07:00', 1), (2, 1, '2026-11-11', '07:00', 0)"),
            QStringLiteral("INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal, Ativa) VALUES"
                           " (1, 1, 1, 0, 1), (2, 1, 2, 60, 1), (3, 1, 3, 120, 0), (4, 2, 1, 0, 1)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (50, 'Física', 'MOTORISTA UM'),"
                           " (51, 'Física', 'AGENTE ABRIU')"),
            QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (50, 'M001'), (51, 'A001')"),
            QStringLiteral(
                "INSERT INTO Usuarios (IdUser, Nome, Login, Pessoa_Id_Funcionario) VALUES (8, 'Agente', 'AG', 51)"),
            QStringLiteral(
                "INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                " VALUES (1, 3, 50)"),
            // Opened at 0001 with 8 tickets boarded; never opened at 0002.
            QStringLiteral(
                "INSERT INTO Embarque (Id, Viagem_Id, agencia_id, Tipo, DataHoraAbertura, UsuarioAbertura_Id)"
                " VALUES (1, 1, 1, 'Agência', '2026-11-10 06:30:00', 8)"),
            QStringLiteral("INSERT INTO embarqueitem (embarque_id, mvdqa50_id) SELECT 1, seq FROM seq_1_to_8"),
        });
        // The counter lives outside the lambda, so ids run on from call to call. The first call
        // must be the one for 0001 on the 10th: its sales get ids 1 to 10, of which 1 to 8 are the
        // boarded ones.
        int id = 0;
        const auto bilhetes = [&id](int n, const char* embarque, const char* dia, const char* modelo = "BPE",
                                    const char* situacao = "N", const char* tipo = "00") {
            for (int i = 0; i < n; ++i) {
                ++id;
                // The seat comes from the id, so id 1 gets seat 02 and id 25, the last one, seat
                // 26. No seat repeats within the data.
                Exec(QStringLiteral(
                         "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, Saida,"
                         " HorInic, Viagem, Poltrona, CodEmb, SitBilh, TipoBilh) VALUES (:Id, '00001',"
                         " LPAD(:Modelo, 10, ' '), '  001', LPAD(:Id, 10, '0'), '00700', '1', :Dia, '07:00', :Dia,"
                         " LPAD(:Id MOD 40 + 1, 2, '0'), :Embarque, :Situacao, :Tipo)"),
                     {{"Id", id},
                      {"Modelo", QString::fromLatin1(modelo)},
                      {"Dia", QString::fromLatin1(dia)},
                      {"Embarque", QString::fromLatin1(embarque)},
                      {"Situacao", QString::fromLatin1(situacao)},
                      {"Tipo", QString::fromLatin1(tipo)}});
            }
        };
        bilhetes(10, "0001", "2026-11-10");
        bilhetes(5, "0002", "2026-11-10");
        // Never counted: a reservation, a cancelled ticket, type 04, an inactive stop, an unconfirmed trip.
        bilhetes(1, "0001", "2026-11-10", "RESERVA");
        bilhetes(1, "0001", "2026-11-10", "BPE", "C");
        bilhetes(1, "0002", "2026-11-10", "BPE", "N", "04");
        bilhetes(3, "0003", "2026-11-10");
        bilhetes(4, "0001", "2026-11-11");
    }
};

TEST_F(RelatorioEmbarquesTeste, PorMotoristaEPorLinha)
{
    const TResultadoEmbarques r = CarregarEmbarques(
        C(), {.DataInicial = TDateTime::fromDate(2026, 11, 1), .DataFinal = TDateTime::fromDate(2026, 11, 30)});
    // One detail row per stop that counts: 0001 with ten tickets and 0002 with five.
    ASSERT_EQ(r.Detalhes->RecordCount(), 2);
    QStringList linhas;
    for (r.Resumo->First(); !r.Resumo->Eof(); r.Resumo->Next()) {
        QStringList l;
        for (const char* c : {"Linha_Codigo", "horario", "Tipo", "UsuarioAbriu", "naoAbriuEmbarque", "embarcado",
                              "naoEmbarcado", "totalBilhetes", "quebra"})
            l << r.Resumo->FieldByName(QLatin1String(c)).AsString();
        l << QString::number(r.Resumo->FieldByName(QStringLiteral("Efetividade")).AsFloat(), 'f', 2);
        linhas << l.join(QLatin1Char('|'));
    }
    // Driver rows and line rows come mixed in one summary. In the totals the two passengers who
    // missed an opened boarding leave the divisor, but the five of the unopened stop remain: 8 /
    // (15 - 2) = 61.54%. The last field, quebra, is 1 just on the two total rows.
    EXPECT_EQ(linhas, (QStringList{
                          // 8 of 10 boarded where the agent opened: 8 / (10 - 2) = 100%.
                          "||Agência|A001 - Agente|0|8|2|10|0|100.00",
                          "00700|07:00|||5|8|2|15|0|61.54",
                          // Never opened: all under "Não Abriu Embarque", under the driver at the stop.
                          "||Aplicativo|M001 - MOTORISTA UM|5|0|0|5|0|0.00",
                          "|||Total|5|8|2|15|1|61.54",
                          "||||5|8|2|15|1|61.54",
                      }))
        << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(EfetividadeEmbarque(8, 10, 2), 100.0);
    EXPECT_EQ(EfetividadeEmbarque(0, 10, 0), 0.0);
    // "Volta" and another time find nothing.
    EXPECT_EQ(CarregarEmbarques(C(), {.DataInicial = TDateTime::fromDate(2026, 11, 1),
                                      .DataFinal = TDateTime::fromDate(2026, 11, 30),
                                      .Sentido = 2})
                  .Detalhes->RecordCount(),
              0);
}

} // namespace
} // namespace fiscal

#include "uRelEmbarque.h"

namespace fiscal {
namespace {

TEST_F(RelatorioEmbarquesTeste, TelaComDetalhesDoResumo)
{
    TFRelEmbarque* form = ExibirRelEmbarque();
    form->edtDataInicial->setDate(TDateTime::fromDate(2026, 11, 1));
    form->edtDataFinal->setDate(TDateTime::fromDate(2026, 11, 30));
    form->edtLinha_Codigo->setText(QStringLiteral("99999"));
    // The line is checked when the page changes, so an unknown code stops the report before any
    // result is shown.
    EXPECT_EQ(Erro([form] { form->Assistente->setActivePage(form->pagMotorista); }),
              QStringLiteral("Seccionamento não disponível na linha: 99999"));
    form->edtLinha_Codigo->setText(QStringLiteral("00700"));
    form->Assistente->setActivePage(form->pagMotorista);
    // The form splits the summary in two: index 0 has the three driver rows, index 1 the two line
    // rows.
    ASSERT_EQ(form->Resumo(0)->RecordCount(), 3);
    EXPECT_EQ(form->Detalhe(0)->RecordCount(), 1);
    EXPECT_EQ(form->Detalhe(0)->FieldByName(QStringLiteral("QtdEmbarque")).AsInteger(), 8);
    // The detail follows the current row of the summary. Moving from the agency row to the
    // driver's row changes it from the 8 boarded at 0001 to the 5 not boarded at 0002.
    form->Resumo(0)->Next();
    EXPECT_EQ(form->Detalhe(0)->FieldByName(QStringLiteral("QtdPassagemNaoEmbarcada")).AsInteger(), 5);
    form->Assistente->setActivePage(form->pagLinha);
    ASSERT_EQ(form->Resumo(1)->RecordCount(), 2);
    EXPECT_EQ(form->Detalhe(1)->RecordCount(), 2) << "both stops of the 07:00";
}

} // namespace
} // namespace fiscal
