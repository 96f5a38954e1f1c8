// The TotalBus ticket import of a file of 10,000 lines (read, checked, numbered, written with their
// history and identity) against the import as it was (a series routine call, two checks and five
// writes a line; TotalBusHoje.h, with its series routine) and against a bare loop over Connector/C
// sending that old path's statements for each line: the series routine and its result, the two
// existence checks, the ticket row, its identity and its history entry (the ticket row locked, its
// order read, the entry written). Every side runs inside a transaction that is rolled back, so
// every iteration starts from the same rows; the program and the old path must write the same
// rows, cell for cell, before anything is timed.
#include "BenchSupport.h"
#include "KyCodePage.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "ModuloBench.h"
#include "TotalBusImportacao.h"
#include "TotalBusHoje.h"
#include "TotalBusLeitura.h"

#include <QApplication>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>

namespace {

// Rows in the generated file, not counting its header. The check in main demands this exact count
// from both imports, and the report texts in Pares spell out 10,000 by hand, so they have to be
// edited along with it.
constexpr int Linhas = 10000;

// Builds the whole file in memory as Windows-1252 bytes: a header, then one row of 24 fields per
// ticket. Field positions matter, because the bare loop picks out 9 (seat), 10 (passenger), 12
// (document) and 15 (ticket number) by index.
QByteArray Arquivo()
{
    // The bare loop passes over this row by starting at index 1, and the count demanded in main
    // leaves no room for it to be imported as a ticket.
    QByteArray a = "EMPRESA;AGENCIA;...\r\n";
    // Seats cycle through 1 to 46 while numbers and documents stay unique, so no row repeats
    // another ticket. For i = 46 the row has seat 1, passenger and number 47 and document 1000046.
    for (int i = 0; i < Linhas; ++i)
        a += StringToWin1252(QStringLiteral("1;501;01/03/2025 10:00:00;05/03/2025 08:00:00;05/03/2025 08:30:00;100;1;"
                                            "502;503;%1;Passageiro %2;RG;%3;41999990000;A1;%2;2550;450;125;0;0;"
                                            "Leito;Normal;Venda de internet\r\n")
                                 .arg(1 + i % 46)
                                 .arg(i + 1)
                                 .arg(1000000 + i));
    return a;
}

// Seeds the places, agencies and line the file refers to, and creates the old path's series
// routine. It has to run outside the measured transactions, since CREATE PROCEDURE commits
// implicitly and the rollbacks must leave these rows in place.
void preparar()
{
    // The agencies' GlobusCodigoReferencia values 501, 502 and 503 are the file's codes, and they
    // lead to 0010, 0011 and 0017, the codes the bare loop writes directly. The routine locks the
    // counter row, takes the next number and steps over those already used: a counter at 0 yields
    // 0000000001 in series 0010, padded to five characters. Its temporary table does not commit
    // the caller's transaction, so a rollback also undoes the counter.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9601, 'PR', 'PARANÁ', 1),"
                       " (9602, 'SC', 'SANTA CATARINA', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9611, 'PONTA GROSSA', 9601),"
                       " (9612, 'FLORIANÓPOLIS', 9602)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, GlobusCodigoReferencia)"
                       " VALUES (9701, '0010', 'PONTA GROSSA', 'Agência', 9611, '501'), (9702, '0011', 'CURITIBA',"
                       " 'Agência', 9611, '502'), (9703, '0017', 'FLORIANÓPOLIS', 'Agência', 9612, '503')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo) VALUES"
                       " (9800, '00100', 9701, 9703, 'Rodoviário')"),
        QStringLiteral(
            R"(CREATE OR REPLACE PROCEDURE qbx.Bench_CalcularSerieBilheteHoje(IN pAgencia VARCHAR(10), IN pEmpresa VARCHAR(5),
                                                          IN pModelo VARCHAR(10))
    MODIFIES SQL DATA
BEGIN
    DECLARE vAgencia VARCHAR(10) DEFAULT TRIM(IFNULL(pAgencia, ''));
    DECLARE vEmpresa VARCHAR(5) DEFAULT TRIM(IFNULL(pEmpresa, ''));
    DECLARE vModelo VARCHAR(10) DEFAULT TRIM(IFNULL(pModelo, ''));
    DECLARE vSerie VARCHAR(5);
    DECLARE vNumero INT;
    -- Emptied rather than dropped: dropping a temporary table makes the server load and parse
    -- again every routine the session calls next.
    CREATE TEMPORARY TABLE IF NOT EXISTS Bench_CalcularSerieBilheteHoje (Serie VARCHAR(5) NOT NULL, Bilhete VARCHAR(10) NOT NULL);
    DELETE FROM Bench_CalcularSerieBilheteHoje;
    IF vAgencia = '' OR vEmpresa = '' OR vModelo = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Informe a agência, a empresa e o modelo da série do bilhete.';
    END IF;
    IF UPPER(vModelo) = 'RESERVA' THEN
        INSERT INTO qbx.BloqueioNumeracao (Nome) VALUES (CONCAT('Reserva:', vEmpresa))
            ON DUPLICATE KEY UPDATE Nome = VALUES(Nome);
    END IF;
    -- An existing row is locked exclusively at once, so two callers never upgrade a shared lock.
    INSERT INTO qbx.SerieBilheteContador (Agencia, Empresa, Modelo, Serie, Ultimo)
    VALUES (vAgencia, vEmpresa, vModelo, LEFT(vAgencia, 5), 0)
        ON DUPLICATE KEY UPDATE Ultimo = Ultimo;
    SELECT TRIM(Serie), Ultimo + 1 INTO vSerie, vNumero
      FROM qbx.SerieBilheteContador
     WHERE Agencia = vAgencia AND Empresa = vEmpresa AND Modelo = vModelo
       FOR UPDATE;
    IF vSerie = '' OR vSerie = '99999' THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Série inválida para a agência: a série 99999 é das reservas dos terminais de venda.';
    END IF;
    WHILE EXISTS(SELECT 1
                   FROM RoDaz.MVDQA50
                  WHERE Codigo = vEmpresa AND Modelo = LPAD(vModelo, 10, ' ') AND Serie = LPAD(vSerie, 5, ' ')
                    AND Bilhete = LPAD(vNumero, 10, '0')) DO
        SET vNumero = vNumero + 1;
    END WHILE;
    UPDATE qbx.SerieBilheteContador
       SET Ultimo = vNumero
     WHERE Agencia = vAgencia AND Empresa = vEmpresa AND Modelo = vModelo;
    INSERT INTO Bench_CalcularSerieBilheteHoje (Serie, Bilhete) VALUES (LPAD(vSerie, 5, ' '), LPAD(vNumero, 10, '0'));
END)"),
    });
}

// What the benchmark functions need from main, held here because the library passes them nothing
// but their State.
struct Programa {
    // Borrowed from main, whose local data module outlives the runs. It is null until main sets
    // it, and the program and old-path functions dereference it without a test.
    TDM* Dm = nullptr;
    // The file from Arquivo, built once so that generating it is never part of a measured time.
    QByteArray Bytes;
    int Importados = 0;
};
// The one shared instance, created on the first call. Main must fill Dm and Bytes before the
// benchmarks run.
Programa& programa()
{
    static Programa p;
    return p;
}

// Times reading, preparing and importing the file, together with opening and rolling back the
// transaction.
void BM_ImportacaoTotalBus_Sistema(benchmark::State& state)
{
    Programa& p = programa();
    SqlConnection& c = p.Dm->Connection;
    // Obtained before the loop, so its cost stays out of the timing. The calls below take just
    // TipoLinha from it and leave Registrar empty, whereas the check in main passes the whole
    // object.
    const totalbus::TServicosImportacao servicos = totalbus::ServicosDoDataModule(*p.Dm);
    for (auto _ : state) {
        c.StartTransaction();
        // New datasets in each iteration, so no row of the previous import is carried into this
        // one.
        TKyClientDataSet pre, imp;
        totalbus::CarregarArquivo(p.Bytes, {.SeparadorCampo = QLatin1Char(';')}, pre);
        totalbus::PrepararImportacao(c, {.TipoLinha = servicos.TipoLinha, .Registrar = {}}, pre, imp, {});
        p.Importados =
            totalbus::ImportarPassagens(c, {.TipoLinha = servicos.TipoLinha, .Registrar = {}}, imp, {}).Importados;
        // Removes the tickets and puts the series counter back. Without it the next iteration
        // would meet the same TotalBus numbers already imported.
        c.Rollback();
    }
}

// Uses the same file reader as the program's side, so the two differ only in the preparing and
// importing steps.
void BM_ImportacaoTotalBus_Hoje(benchmark::State& state)
{
    Programa& p = programa();
    SqlConnection& c = p.Dm->Connection;
    const totalbus::TServicosImportacao servicos = totalbus::ServicosDoDataModule(*p.Dm);
    for (auto _ : state) {
        c.StartTransaction();
        TKyClientDataSet pre, imp;
        totalbus::CarregarArquivo(p.Bytes, {.SeparadorCampo = QLatin1Char(';')}, pre);
        totalbus_hoje::PrepararImportacao(c, {.TipoLinha = servicos.TipoLinha, .Registrar = {}}, pre, imp, {});
        p.Importados =
            totalbus_hoje::ImportarPassagens(c, {.TipoLinha = servicos.TipoLinha, .Registrar = {}}, imp, {}).Importados;
        c.Rollback();
    }
}

// What an import wrote, every column but the ids and the times of the import, the identity by its
// ticket's key: one text a row, in the tickets' key order.
QStringList Escrito(SqlConnection& c)
{
    // The four queries below append to one list in a fixed order, each with its own ORDER BY, so
    // two runs can be compared index by index.
    QStringList r;
    const auto ler = [&](const QString& sql) {
        const auto q = KyOpenQuery(c, sql);
        for (; !q->Eof(); q->Next()) {
            QStringList linha;
            for (int i = 0; i < q->FieldCount(); ++i)
                linha << q->FieldAt(i).AsString();
            r << linha.join(QLatin1Char('|'));
        }
    };
    // Takes the column list from the schema, so a column added to the table is compared without
    // touching this code. Id is left out because a rolled back insert still uses up its generated
    // id, which makes the ids of two runs differ.
    const QString colunas =
        KyOpenQuery(c, QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION) FROM"
                                      " information_schema.COLUMNS WHERE TABLE_SCHEMA = 'RoDaz' AND TABLE_NAME ="
                                      " 'MVDQA50' AND COLUMN_NAME <> 'Id'"))
            ->FieldAt(0)
            .AsString();
    ler(QStringLiteral("SELECT %1 FROM RoDaz.MVDQA50 ORDER BY Codigo, Modelo, Serie, Bilhete").arg(colunas));
    // The history's time is the server's at each run.
    ler(QStringLiteral("SELECT cCodigo, cMod, cSerie, cBilhet, cOrdem, REGEXP_REPLACE(mOp, 'Data e hora[^\\r\\n]*', '')"
                       " FROM RoDaz.MZVDA63"
                       " ORDER BY cCodigo, cMod, cSerie, cBilhet, cOrdem"));
    // Joins back to the ticket and shows its key in place of MVDQA50_Id, which would differ
    // between runs for the same ticket.
    ler(QStringLiteral("SELECT P.Codigo, P.Modelo, P.Serie, P.Bilhete, T.Empresa, T.Serie, T.Numero FROM"
                       " PassagemTotalBus T JOIN RoDaz.MVDQA50 P ON P.Id = T.MVDQA50_Id"
                       " ORDER BY P.Codigo, P.Modelo, P.Serie, P.Bilhete"));
    // The counters are compared too, so both paths must leave the numbering at the same point for
    // the next import.
    ler(QStringLiteral("SELECT Agencia, Empresa, Modelo, Serie, Ultimo FROM SerieBilheteContador"
                       " ORDER BY Agencia, Empresa, Modelo"));
    return r;
}

// Runs a statement whose rows are of no interest and aborts the process on an error, so a failed
// statement can't pass for a fast one.
void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    if (MYSQL_RES* r = mysql_store_result(m))
        mysql_free_result(r);
    // A CALL sends a further result after its own work. Until it is taken, the client refuses the
    // next query on this connection as out of sync.
    while (mysql_next_result(m) == 0)
        if (MYSQL_RES* r = mysql_store_result(m))
            mysql_free_result(r);
}

// Returns the first row as text, with NULL turned into an empty string, or an empty vector when
// there is no row. It does not look for further results, so it suits a plain SELECT and not a
// CALL.
std::vector<std::string> linha(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    std::vector<std::string> r;
    // Fetches the complete result, which leaves the connection free for the next statement even
    // though one row is used.
    MYSQL_RES* res = mysql_store_result(m);
    if (MYSQL_ROW row = res ? mysql_fetch_row(res) : nullptr)
        for (unsigned i = 0; i < mysql_num_fields(res); ++i)
            r.emplace_back(row[i] ? row[i] : "");
    if (res)
        mysql_free_result(res);
    return r;
}

// Makes a quoted SQL literal, escaped by the rules of the connection's character set: O'A becomes
// 'O\'A'.
std::string q(MYSQL* m, const std::string& s)
{
    // Escaping can double each byte and adds a terminator, so three characters need room for
    // seven. The resize then cuts the text to the length really written.
    std::string out(s.size() * 2 + 1, '\0');
    out.resize(mysql_real_escape_string(m, out.data(), s.c_str(), (unsigned long)s.size()));
    return "'" + out + "'";
}

// The same statements for each line, the translations known once, the file read by a plain split.
void BM_ImportacaoTotalBus_Bare(benchmark::State& state)
{
    // A connection of its own with qbx as the default schema, which is where the unqualified table
    // and routine names below resolve.
    MYSQL* m = bareConnect("qbx");
    const QByteArray bytes = programa().Bytes;
    for (auto _ : state) {
        executar(m, "START TRANSACTION");
        // The split stays inside the timed loop because the other sides also read the file in
        // every iteration.
        const QList<QByteArray> linhas = bytes.split('\n');
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const QList<QByteArray> f = linhas[i].trimmed().split(';');
            // The file ends in a line break, so the last piece is empty and splits into a single
            // field. It is skipped here.
            if (f.size() < 24)
                continue;
            // The routine returns nothing directly: it leaves the pair in its temporary table,
            // which costs a second round trip to read. The number comes from the RESERVA sequence,
            // though the ticket is stored under BLOQUEIOTB.
            executar(m, "CALL Bench_CalcularSerieBilheteHoje('0010', '00001', \"RESERVA\")");
            const auto reserva = linha(m, "SELECT Serie, Bilhete FROM Bench_CalcularSerieBilheteHoje");
            const std::string serie = reserva[0], bilhete = reserva[1];
            // The answers of both existence checks are dropped, since the generated rows hold no
            // duplicates. They are sent for the cost of the round trip.
            linha(m, "SELECT EXISTS(SELECT * FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = 'BLOQUEIOTB'"
                     " AND Serie = "
                         + q(m, serie) + " AND Bilhete = " + q(m, bilhete) + ")");
            // Pads the number to ten digits, so 47 becomes 0000000047. It needs at most ten digits
            // to start with; the longest here, 10000, has five.
            const std::string numero = std::string(10 - f[15].size(), '0') + f[15].toStdString();
            linha(m, "SELECT EXISTS(SELECT * FROM PassagemTotalBus WHERE Empresa = '00001' AND Serie = 'A1'"
                     " AND Numero = "
                         + q(m, numero) + ")");
            // Everything that is equal in all rows is written as a literal, already translated:
            // the file's 2550, 450 and 125 are cents and appear as 25.50, 4.50 and 1.25.
            executar(m,
                     "INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, Venda, Hora, Saida, HorInic,"
                     " Viagem, HorPart, CodLin, Linha, Sentido, CodOrig, CodEmb, CodDes, Desemb, Poltrona, Categ,"
                     " Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, CodAgExt, Agencia, TipoBilh, SitBilh, NomePass,"
                     " NumDoc, OrgExp, Fone, Operador, OperConf, OperResv, OpDigit, TipoSI, Tipo, DataCaixa, ExcBag,"
                     " Desconto, Acres, MotViag, DataDigit, Class, TipLin) VALUES ('00001', '00001', 'BLOQUEIOTB', "
                         + q(m, serie) + ", " + q(m, bilhete)
                         + ", '2025-03-01', '10:00:00', '2025-03-05', '08:00:00', '2025-03-05', '08:30:00', '00100',"
                           " '00100', '1', '0011', '0011', '0017', '0017', "
                         + q(m, f[9].toStdString()) + ", '03', 25.50, 1.25, 4.50, 0, 0, '0010', '0010', '15', 'N', "
                         + q(m, f[10].toUpper().toStdString()) + ", " + q(m, f[12].toStdString())
                         + ", 'RG', '41999990000', '000100', '000100', '000100', '000100', 'TB', '', '1900-01-01', 0,"
                           " 0, 0, 0, '2025-03-01', '02', '3')");
            // Must be read before the next statement on this connection, which would replace the
            // value.
            const std::string id = std::to_string(mysql_insert_id(m));
            executar(m, "INSERT INTO PassagemTotalBus (MVDQA50_Id, Empresa, Serie, Numero) VALUES (" + id
                            + ", '00001', 'A1', " + q(m, numero) + ")");
            linha(m, "SELECT Codigo, Modelo, Serie, Bilhete FROM RoDaz.MVDQA50 WHERE Id = " + id + " FOR UPDATE");
            // cOrdem is text, so entries that aren't plain digits count as 0 in the maximum. The
            // result is not used: a ticket inserted just above has no history yet, and its entry
            // goes in as 01.
            linha(m, "SELECT MAX(IF(TRIM(cOrdem) REGEXP '^[0-9]+$', CAST(TRIM(cOrdem) AS UNSIGNED), 0)) FROM"
                     " RoDaz.MZVDA63 WHERE cCodigo = '00001' AND cMod = 'BLOQUEIOTB' AND cSerie = "
                         + q(m, serie) + " AND cBilhet = " + q(m, bilhete) + " FOR UPDATE");
            executar(m, "INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES ('00001',"
                        " 'BLOQUEIOTB', "
                            + q(m, serie) + ", " + q(m, bilhete)
                            + ", '01', 'Operacao.....: Passagem importada do TotalBus')");
        }
        // One rollback for the whole file, so the next iteration reserves the same numbers again.
        executar(m, "ROLLBACK");
    }
    mysql_close(m);
}

// Each text takes the first side's time and then its ratio to the second side. The old path comes
// first in one pair, where a larger ratio is better, and the program comes first in the other,
// where a smaller one is.
const BenchPair Pares[] = {
    {"BM_ImportacaoTotalBus_Hoje", BM_ImportacaoTotalBus_Hoje, "BM_ImportacaoTotalBus_Sistema",
     BM_ImportacaoTotalBus_Sistema,
     "TotalBus import of 10,000 lines by the old path (a series call, two checks and five writes a line): %.2f ms,"
     " %.2fx the program (goal: at least 3x)\n"},
    {"BM_ImportacaoTotalBus_Sistema", BM_ImportacaoTotalBus_Sistema, "BM_ImportacaoTotalBus_Bare",
     BM_ImportacaoTotalBus_Bare,
     "TotalBus import of 10,000 lines (read, check, reserve, insert): %.2f ms (goal: within 10 s), %.2fx the bare"
     " loop of the old path's statements over Connector/C (goal: within 1.5x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being constructed, so this has to come
    // first. It lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    TKySession& s = GetSession();
    // The session's agency is the one seeded for the file's code 501, and the same 0010 that the
    // bare loop passes to the series routine.
    s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0010"));
    s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("PONTA GROSSA"));
    programa().Dm = &dm;
    programa().Bytes = Arquivo();
    // The program and the old path must write every line, and the same rows, before either is timed.
    {
        SqlConnection& c = dm.Connection;
        QStringList escrito[2];
        // Side 0 is the program and side 1 the old path. Each gets its own transaction, so the
        // second starts from the rows the first one found.
        for (int lado = 0; lado < 2; ++lado) {
            c.StartTransaction();
            TKyClientDataSet pre, imp;
            totalbus::CarregarArquivo(programa().Bytes, {.SeparadorCampo = QLatin1Char(';')}, pre);
            int n = 0;
            if (lado == 0) {
                totalbus::PrepararImportacao(c, totalbus::ServicosDoDataModule(dm), pre, imp, {});
                n = totalbus::ImportarPassagens(c, totalbus::ServicosDoDataModule(dm), imp, {}).Importados;
            } else {
                totalbus_hoje::PrepararImportacao(c, totalbus::ServicosDoDataModule(dm), pre, imp, {});
                n = totalbus_hoje::ImportarPassagens(c, totalbus::ServicosDoDataModule(dm), imp, {}).Importados;
            }
            // Read on the importing connection before the rollback, since the rows are never
            // committed and are gone after it.
            escrito[lado] = Escrito(c);
            c.Rollback();
            if (n != Linhas) {
                std::fprintf(stderr, "the %s imported %d of %d lines\n", lado == 0 ? "program" : "old path", n, Linhas);
                return 1;
            }
        }
        // Prints just the first row that differs. When one list is merely a longer version of the
        // other, no row is printed and the two counts tell the difference.
        if (escrito[0] != escrito[1]) {
            for (qsizetype i = 0; i < std::min(escrito[0].size(), escrito[1].size()); ++i)
                if (escrito[0][i] != escrito[1][i]) {
                    std::fprintf(stderr, "row %lld differs:\n  program:  %s\n  old path: %s\n", (long long)i,
                                 escrito[0][i].toUtf8().constData(), escrito[1][i].toUtf8().constData());
                    break;
                }
            std::fprintf(stderr, "the program wrote %lld rows, the old path %lld\n", (long long)escrito[0].size(),
                         (long long)escrito[1].size());
            return 1;
        }
    }
    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
