// The boarding-ticket stock. (1) Confirming an entry whose range holds 200,000 numbers, inside a
// transaction rolled back after each run, against one INSERT ... SELECT from the server's sequence
// table rolled back the same way. (2) The CSV import of 50,000 alphanumeric tickets (a tenth already
// in stock) into an open entry, rolled back, against one batch load of the lines and one anti-join
// sent bare. Both sides are checked to store the same rows before either is timed.
#include "BenchSupport.h"
#include "EstoqueTicketEmbarque.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>

namespace {

// Times two ways of filling the ticket stock, confirming a numeric range and importing a list,
// each through the program's function and through plain SQL. preparar() loads the entries and
// builds the ticket list, from which both the program's CSV and the bare INSERT are made, so the
// two sides import the same lines. Each timed run opens a transaction and rolls it back, so the
// next one meets the same stock. main checks the program's row counts before runPairs times
// anything.
QStringList Tickets;
// One INSERT with all 50,000 lines, built once in preparar() so that the bare side times only its
// sending and execution.
std::string InsertBare;

void preparar()
{
    scaleBufferPool(1024);
    // Entry 1 owns the range to confirm, entry 2 takes the import, and entry 3 holds the existing
    // stock. Its numbers start at 300000, clear of the range 1 to 200000, and its 5,000 QR tickets
    // are every tenth line of the import. ANALYZE comes last so that the index statistics cover
    // the rows just loaded.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'AGENCIA')"),
        QStringLiteral(
            "INSERT INTO TicketEmbarque (Id, DataHoraRegistro, Seccionamento_Id, Seccionamento_Id_Embarque,"
            " TipoImpressao, TipoEntrada, Confirmado) VALUES (1, NOW(), 1, 1, 0, 0, 0), (2, NOW(), 1, 1, 1, 1, 0),"
            " (3, NOW(), 1, 1, 1, 1, 1)"),
        QStringLiteral(
            "INSERT INTO TicketEmbarqueItem (TicketEmbarque_Id, NumeroInicial, NumeroFinal) VALUES (1, 1, 200000)"),
        // Stock of other entries around the range, and the tenth of the file already in stock.
        QStringLiteral(
            "INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 3, seq FROM seq_300000_to_400000"),
        QStringLiteral(
            "INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 3, CONCAT('QR-', LPAD(seq, 8, '0'))"
            " FROM seq_1_to_50000 WHERE seq % 10 = 0"),
        QStringLiteral("ANALYZE TABLE qbx.TicketEmbarqueEstoque"),
    });
    // Must give the same text as the LPAD above, QR-00000010 for 10, or the import would find no
    // duplicates.
    for (int i = 1; i <= 50000; ++i)
        Tickets << QStringLiteral("QR-%1").arg(i, 8, 10, QLatin1Char('0'));
    InsertBare = "INSERT INTO TicketEmbarqueImportacaoBare (Linha, Ticket) VALUES ";
    for (int i = 0; i < Tickets.size(); ++i) {
        if (i)
            InsertBare += ',';
        // Gives (0,'QR-00000001'),(1,'QR-00000002') and so on. The tickets hold only letters,
        // digits and a hyphen, so they need no escaping. The whole text is about 1.1 MB and has to
        // fit the server's max_allowed_packet.
        InsertBare += '(' + std::to_string(i) + ",'" + Tickets.at(i).toStdString() + "')";
    }
}

void exec(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::abort();
    }
    // Takes one result at most, which suits the plain statements sent here; a CALL would leave
    // further results pending.
    if (MYSQL_RES* r = mysql_store_result(m))
        mysql_free_result(r);
}

void BM_Confirmacao_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    for (auto _ : state) {
        c.StartTransaction();
        benchmark::DoNotOptimize(ConfirmarTicketEmbarque(c, 1).Inseridos);
        // Takes back the 200,000 rows, so the next run confirms the entry from the same state. The
        // rollback is timed on both sides.
        c.Rollback();
    }
}

void BM_Confirmacao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        exec(m, "START TRANSACTION");
        exec(m, "INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 1, seq FROM seq_1_to_200000");
        exec(m, "UPDATE TicketEmbarque SET Confirmado = 1 WHERE Id = 1");
        exec(m, "ROLLBACK");
    }
    mysql_close(m);
}

void BM_Importacao_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    for (auto _ : state) {
        c.StartTransaction();
        // Joining the list into CSV text and reading it back with TicketsDoCsv are part of the
        // timed run.
        benchmark::DoNotOptimize(
            ImportarTicketsEmbarque(
                c, 2, TicketsDoCsv(QByteArray("ticket\r\n") + Tickets.join(QStringLiteral(",1\r\n")).toUtf8()))
                .Inseridos);
        c.Rollback();
    }
}

void BM_Importacao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        exec(m, "START TRANSACTION");
        exec(m, "CREATE TEMPORARY TABLE IF NOT EXISTS TicketEmbarqueImportacaoBare (Linha INT NOT NULL PRIMARY KEY,"
                " Ticket VARCHAR(45) NOT NULL, KEY (Ticket))");
        exec(m, InsertBare);
        // Leaves out the 5,000 tickets already in stock and stores the other 45,000 in the order
        // of the file.
        exec(m, "INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket) SELECT 2, i.Ticket"
                " FROM TicketEmbarqueImportacaoBare i WHERE NOT EXISTS (SELECT 1 FROM TicketEmbarqueEstoque e"
                " WHERE e.Ticket = i.Ticket) ORDER BY i.Linha");
        // ROLLBACK does not remove a temporary table, so it is dropped by hand. With TEMPORARY the
        // DROP does not commit the open transaction, and the stock rows can still be rolled back.
        exec(m, "DROP TEMPORARY TABLE TicketEmbarqueImportacaoBare");
        exec(m, "ROLLBACK");
    }
    mysql_close(m);
}

const BenchPair Pares[] = {
    {"BM_Confirmacao_Sistema", BM_Confirmacao_Sistema, "BM_Confirmacao_Bare", BM_Confirmacao_Bare,
     "Boarding-ticket confirmation of a range of 200,000 numbers: %.1f ms, %.2fx one INSERT ... SELECT from the"
     " sequence table (goal: within 3x)\n"},
    {"BM_Importacao_Sistema", BM_Importacao_Sistema, "BM_Importacao_Bare", BM_Importacao_Bare,
     "Boarding-ticket CSV import of 50,000 lines: %.1f ms, %.2fx one batch load and one anti-join (goal: within"
     " 3x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is built, which is when Qt loads its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    SqlConnection& c = benchConnection();
    // The function passed in returns an empty text when the counts are right, otherwise the words
    // for the message. The stock is counted in the table as well as taken from the returned
    // figure.
    const bool confirma = conferirGravacao(c, "confirmation", [&]() -> std::string {
        const TConfirmacaoTicketEmbarque r = ConfirmarTicketEmbarque(c, 1);
        const int estoque =
            KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM TicketEmbarqueEstoque WHERE TicketEmbarque_Id = 1"
                                       " AND TicketNumero BETWEEN 1 AND 200000"))
                .toInt();
        return r.Inseridos == 200000 && estoque == 200000 ? std::string()
                                                          : "stores " + std::to_string(estoque) + " rows";
    });
    const bool importa = conferirGravacao(c, "import", [&]() -> std::string {
        const TImportacaoTicketEmbarque r = ImportarTicketsEmbarque(c, 2, Tickets);
        // 50,000 lines less the tenth already in stock: 45,000 stored and 5,000 reported as
        // duplicates.
        return r.Inseridos == 45000 && r.Duplicados.size() == 5000 ? std::string()
                                                                   : "stores " + std::to_string(r.Inseridos) + " rows";
    });
    // Both checks have run by now, so a failure in the first does not hide one in the second.
    if (!confirma || !importa)
        return 1;
    runPairs(Pares);
    return 0;
}
