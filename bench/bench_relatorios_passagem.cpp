// The web-sold tickets report and the reservation-centre totals over one sale month of 300,000
// legacy tickets, against the same statements sent bare over Connector/C in the same run with
// their rows copied into a plain table (goal: within 1.3x), and against the statements they
// replaced, which read every ticket of the month through the sale-date key, one table page a
// ticket, sent bare in turns with the program (goal: a third of their time, and the month within
// 10 s). All four statements are checked to give the same rows, cell for cell, before any is timed.
#include "Alternado.h"
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "KyDBClient.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "RelPassagemMarcadaCentral.h"
#include "RelPassagemWEB.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times two ticket reports, each through the program's own call and as bare SQL text on a separate
// client connection. The main function fills the tables, connects the module, renders both
// statements with their bind values written in, and derives an older form of each by text
// substitution. It then compares the rows and stops with exit code 1 on a difference, so no timing
// starts on unequal work. The benchmark functions take no arguments of their own, so they read the
// module pointer and the four statement strings kept here, which must be set before the benchmarks
// run.
TDM* Modulo = nullptr;
std::string SqlWeb, SqlCentral, SqlWebAntes, SqlCentralAntes;

// Today's statement from the program's: every ticket of the sale dates through the key "Venda",
// the centres by their ids, read in the key's order with the server's own switches.
std::string Antes(std::string sql)
{
    // Replaces every occurrence, resuming the search after the inserted text so that a replacement
    // containing the searched text cannot loop forever. Text that is not found leaves the
    // statement as it was, without any error.
    const auto trocar = [&sql](const std::string& de, const std::string& para) {
        for (std::size_t i = sql.find(de); i != std::string::npos; i = sql.find(de, i + para.size()))
            sql.replace(i, de.size(), para);
    };
    // The erased length is the position of " FOR " plus its five characters, so what remains
    // starts at the statement proper and runs without the per-statement settings.
    if (sql.rfind("SET STATEMENT ", 0) == 0)
        sql.erase(0, sql.find(" FOR ") + 5);
    for (const char* chave : {"IX_MVDQA50_VendaTipo", "IX_MVDQA50_ConfirmanteVenda", "IX_MVDQA50_AgenciaVenda"})
        trocar(std::string("FORCE INDEX (") + chave + ")", "FORCE INDEX (Venda)");
    // These texts must match the generated SQL character for character, ids included: they are the
    // centres 1 and 2 that central() asks for, so a change there needs the same change here.
    trocar("P.Agencia IN (SELECT Codigo FROM Seccionamento WHERE Id IN (1, 2))", "Confirmante.Id IN (1, 2)");
    trocar("P.CodAgExt IN (SELECT Codigo FROM Seccionamento WHERE Id IN (1, 2))", "Emitente.Id IN (1, 2)");
    return sql;
}

void preparar()
{
    // Order matters: the complement and surcharge rows are selected from the tickets' ids, so the
    // tickets must be in first, and ANALYZE comes last so that the optimizer's statistics describe
    // the filled tables.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1), (2, 'SC', 'Santa"
                       " Catarina', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT seq, CONCAT('CIDADE ', seq), 1 + seq % 2"
                       " FROM seq_1_to_20"),
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo) SELECT seq, LPAD(seq, 4, '0'),"
            " CONCAT('AGENCIA ', seq), 1 + seq % 20, 'Agência' FROM seq_1_to_40"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo) VALUES"
                       " (99, '9993', 'INTERNET', 1, 'Agência')"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (5, 'ANTT')"),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
            " PoderConcedente_Id, Sentido) SELECT seq, LPAD(seq, 5, '0'), 1, 2, 5, 'Norte' FROM seq_1_to_30"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD) VALUES (1, 'CV'), (2, 'LE')"),
        // A month of sales: every third ticket sold on the web, the rest of the other kinds; a
        // reservation centre (agency 1 or 2) confirmed a tenth of them.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, CodAgExt, Agencia, CodEmb,
                                       CodOrig, Desemb, CodDes, Categ, Venda, Viagem, Saida, HorInic, HorPart,
                                       TipoBilh, SitBilh, Tarifa, Seguro, TaxaEmb, Pedagio, Poltrona, NomePass)
            SELECT '00001', '       BPE', '    1', LPAD(seq, 10, '0'), LPAD(1 + seq % 30, 5, '0'), 1 + seq % 2,
                   IF(seq % 97 = 0, '9993', LPAD(1 + seq % 40, 4, '0')), IF(seq % 10 = 0, LPAD(1 + seq % 2, 4, '0'), NULL),
                   LPAD(1 + seq % 40, 4, '0'), LPAD(1 + seq % 40, 4, '0'), LPAD(1 + (seq + 7) % 40, 4, '0'),
                   LPAD(1 + (seq + 7) % 40, 4, '0'), IF(seq % 5 = 0, 'LE', 'CV'),
                   DATE_ADD('2031-05-01', INTERVAL seq % 31 DAY), DATE_ADD('2031-05-03', INTERVAL seq % 31 DAY),
                   DATE_ADD('2031-05-03', INTERVAL seq % 31 DAY), '07:00', '07:00',
                   IF(seq % 3 = 0, '15', ELT(1 + seq % 9, '01', '02', '03', '04', '07', '11', '12', '23', '08')),
                   'N', 50 + seq % 100, 2.10, 5.50, 1.20, IF(seq % 7 = 0, NULL, LPAD(1 + seq % 44, 2, '0')),
                   CONCAT('PASSAGEIRO ', seq)
              FROM seq_1_to_300000)"),
        QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)"
                       " SELECT Id, 3.50, 1.00 FROM RoDaz.MVDQA50 WHERE Id % 6 = 0"),
        QStringLiteral("INSERT INTO VendaPagamentoAcrescimo (Passagem_Id, Valor) SELECT Id, 4.00 FROM RoDaz.MVDQA50"
                       " WHERE Id % 9 = 0"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MVDQA50Complemento, VendaPagamentoAcrescimo"),
    });
}

// Both ends are needed to cover the data: preparar() adds 0 to 30 days to 1 May, so the sales fall
// on 1 to 31 May and the period takes in all 300,000 tickets.
TParametrosRelPassagem mes()
{
    TParametrosRelPassagem p;
    p.DataVendaInicial = TDateTime::fromDate(2031, 5, 1);
    p.DataVendaFinal = TDateTime::fromDate(2031, 5, 31);
    return p;
}

TParametrosCentral central()
{
    TParametrosCentral p;
    p.Principal = mes();
    p.Centrais = {1, 2};
    return p;
}

// The statement's rows copied into a plain table, a null cell as "\\N".
std::vector<std::vector<std::string>> tabela(MYSQL* m, const std::string& sql)
{
    // A failed statement ends the process, since an empty table in its place could pass for a very
    // fast run.
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    // Fetches the whole result to the client at once, which makes the row count known for the
    // reserve below and leaves the connection free for the next statement.
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned colunas = mysql_num_fields(res);
    std::vector<std::vector<std::string>> t;
    t.reserve(mysql_num_rows(res));
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        // The lengths belong to the row just fetched, so they are asked for again on each pass;
        // with them a cell holding a zero byte is copied whole.
        const unsigned long* len = mysql_fetch_lengths(res);
        std::vector<std::string>& linha = t.emplace_back(colunas);
        for (unsigned c = 0; c < colunas; ++c)
            linha[c] = row[c] ? std::string(row[c], len[c]) : std::string("\\N");
    }
    mysql_free_result(res);
    return t;
}

// Connecting and closing stay outside the timed loop. Each iteration covers the query, the copy
// into the table and the table's release, as the temporary dies at the end of its statement.
void bare(benchmark::State& state, const std::string& sql)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(tabela(m, sql).data());
    mysql_close(m);
}

// The program and today's statement sent bare, in turns.
template <typename Programa> void antes(benchmark::State& state, const char* nome, const std::string& sql, Programa p)
{
    MYSQL* m = bareConnect("qbx");
    // Both sides are handed over as functions returning milliseconds. The program's side uses the
    // module's connection, and only the second side uses the one opened here.
    alternateSides(
        state, nome, [&] { return millisecondsOf(p); },
        [&] { return millisecondsOf([&] { benchmark::DoNotOptimize(tabela(m, sql).data()); }); });
    mysql_close(m);
}

// The dataset is declared outside the loop and reused by every iteration, so the row counter tells
// what the last load left in it. Agency 9993 is the one preparar() names INTERNET.
void BM_Web_Sistema(benchmark::State& state)
{
    TKyClientDataSet l;
    for (auto _ : state)
        CarregarPassagensWEB(Modulo->ConnectionLeitura, mes(), QStringLiteral("9993"), l);
    state.counters["linhas"] = l.RecordCount();
}

void BM_Web_Bare(benchmark::State& state)
{
    bare(state, SqlWeb);
}

void BM_Central_Sistema(benchmark::State& state)
{
    TKyClientDataSet t;
    for (auto _ : state)
        TotalizarCentral(Modulo->ConnectionLeitura, central(), t);
    // This count includes the grand total, so it is one more than the number of groups.
    state.counters["linhas"] = t.RecordCount();
}

void BM_Central_Bare(benchmark::State& state)
{
    bare(state, SqlCentral);
}

void BM_Web_Antes(benchmark::State& state)
{
    TKyClientDataSet l;
    antes(state, "BM_Web_Antes", SqlWebAntes,
          [&] { CarregarPassagensWEB(Modulo->ConnectionLeitura, mes(), QStringLiteral("9993"), l); });
}

void BM_Central_Antes(benchmark::State& state)
{
    TKyClientDataSet t;
    antes(state, "BM_Central_Antes", SqlCentralAntes,
          [&] { TotalizarCentral(Modulo->ConnectionLeitura, central(), t); });
}

// Each text takes two numbers in this order: the milliseconds, then the ratio to the bare side.
const BenchPair Pares[] = {
    {"BM_Web_Sistema", BM_Web_Sistema, "BM_Web_Bare", BM_Web_Bare,
     "Web-sold tickets of a sale month of 300,000 tickets into the report's list: %.1f ms, %.2fx the bare"
     " statement and its plain table (goal: within 1.3x)\n"},
    {"BM_Central_Sistema", BM_Central_Sistema, "BM_Central_Bare", BM_Central_Bare,
     "Reservation-centre totals of a sale month of 300,000 tickets into the totals list: %.1f ms, %.2fx the bare"
     " statement and its plain table (goal: within 1.3x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being constructed, so this has to be set
    // before it; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    // The module lives on main's stack, and the pointer stays valid for the benchmarks because
    // they all run before main returns.
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));

    MYSQL* m = bareConnect("qbx");
    const TConsultaRel web = SqlPassagensWEB(mes(), QStringLiteral("9993"));
    // The bare side sends plain text with no parameters, so the bind values are written into the
    // SQL. Antes() also depends on this, as it searches for the ids as literals.
    SqlWeb = comLiterais(m, web.Sql, web.Binds);
    const TConsultaRel c = SqlTotalCentral(central());
    SqlCentral = comLiterais(m, c.Sql, c.Binds);
    TKyClientDataSet l, t;
    // The program's own results are checked by row count alone; the cell-by-cell comparison is
    // between the new and old bare statements.
    CarregarPassagensWEB(dm.ConnectionLeitura, mes(), QStringLiteral("9993"), l);
    TotalizarCentral(dm.ConnectionLeitura, central(), t);
    SqlWebAntes = Antes(SqlWeb);
    SqlCentralAntes = Antes(SqlCentral);
    const auto linhasWeb = tabela(m, SqlWeb), linhasCentral = tabela(m, SqlCentral);
    // Comparing the vectors also compares row order, so the old statement must return its rows in
    // the same sequence, not just the same set.
    const bool iguais = linhasWeb == tabela(m, SqlWebAntes) && linhasCentral == tabela(m, SqlCentralAntes);
    mysql_close(m);
    // The totals list holds the grand total besides the groups.
    if (!iguais || SqlWebAntes == SqlWeb || SqlCentralAntes == SqlCentral || l.RecordCount() != int(linhasWeb.size())
        || linhasWeb.empty() || t.RecordCount() != int(linhasCentral.size()) + 1 || linhasCentral.empty()) {
        // Besides differing rows, two cases that would otherwise pass end here: an old statement
        // identical to the new one, meaning no substitution matched and the statement would be
        // timed against itself, and empty results, which compare equal but measure nothing. With 2
        // groups the totals list must hold 3 rows.
        std::fprintf(stderr,
                     "the program reads %d and %d rows, the bare statements %zu and %zu, today's statements %s\n",
                     l.RecordCount(), t.RecordCount(), linhasWeb.size(), linhasCentral.size(),
                     iguais ? "the same rows" : "other rows");
        return 1;
    }
    // The name given here is the one the benchmark passes to alternateSides and the one
    // printAlternated is asked for below, so the three must be changed together.
    registerAlternated("BM_Web_Antes", BM_Web_Antes);
    registerAlternated("BM_Central_Antes", BM_Central_Antes);
    RatioReporter reporter;
    runPairs(Pares, &reporter);
    printAlternated(reporter, "BM_Web_Antes",
                    "Web-sold tickets of a sale month of 300,000 tickets: %.0f ms, %.2fx today's statement that reads"
                    " every ticket of the month (goal: within 0.33x, and within 10 s)\n");
    printAlternated(reporter, "BM_Central_Antes",
                    "Reservation-centre totals of a sale month of 300,000 tickets: %.0f ms, %.2fx today's statement"
                    " that reads every ticket of the month twice (goal: within 0.33x, and within 10 s)\n");
    // A missed time goal does not change the exit code; the goals appear only in the printed text.
    return 0;
}
