// The benefit statements against hand-written bare statements over Connector/C in the same run.
// The free tickets not boarded: one sale month of 100,000 tickets of every benefit kind with
// 300,000 history rows, a third of them unmarked as not boarded, read with the history EXISTS
// through the history's key and filled into the report's in-memory list. The free-and-partial
// statement: another sale month of 300,000 tickets of every kind, each with its complement, on a
// line with its prefix and state line, read through the forced sale-date index with the result
// dressed and summed. Each against the same statement sent bare and its rows copied into a plain
// table; both sides are checked to read the same rows before either is timed.
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "GratuidadesNaoEmbarcadas.h"
#include "GratuitasParciais.h"
#include "KyDBClient.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Points to the module that lives in main, which must set it before the pairs run. The benchmark
// functions receive nothing but their state, so the module and the two statements below reach them
// through globals.
TDM* Modulo = nullptr;
// Filled by main from the program's own statements with the bound values written in. They are
// empty until then, so the bare benchmarks depend on main having built them first.
std::string SqlBare;
std::string SqlBareParciais;

// Both months share the ticket table and are kept apart by their sale dates, March and May 2031.
// In the second, tickets go from sections H001-H005 to H006-H010, and every fourth one lands at
// H005 instead. Ticket 7 runs from H003 to H008, across the states. Ticket 8 boards at H004 and
// lands at H005, a stretch that ItinerarioLinha holds for the state line (9924 to 9925).
void preparar()
{
    scaleBufferPool();
    // The statements of the list build on each other, sections before tickets. Seats and
    // unmarkings are both dealt by seq % 3, so the combinations occur side by side: ticket 3 has
    // no seat and an unmarking, ticket 4 has seat 05 and an unmarking, ticket 5 has neither. The
    // benefit type goes by seq % 8 and the zero fare by seq % 16, so ticket 16 is free and ticket
    // 8, of the same type, costs 40.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) SELECT 9900 + seq,"
                       " CONCAT('G', LPAD(seq, 3, '0')), CONCAT('SECAO GRATUIDADE ', seq) FROM seq_1_to_10"),
        // Every benefit type and the normal one; a seat still held on every third ticket.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodOrig, CodDes, Venda, TipoBilh,
                                       Tarifa, NomePass, Poltrona, SitBilh)
            SELECT '09901', '    BENCHG', '    1', LPAD(seq, 10, '0'), CONCAT('G', LPAD(1 + seq % 10, 3, '0')),
                   CONCAT('G', LPAD(1 + seq % 10, 3, '0')), CONCAT('G', LPAD(1 + (seq + 3) % 10, 3, '0')),
                   DATE_ADD('2031-03-01', INTERVAL seq % 31 DAY),
                   ELT(1 + seq % 8, '11', '06', '08', '09', '10', '16', '18', '01'), IF(seq % 16 = 0, 0, 40),
                   CONCAT('PASSAGEIRO GRATUIDADE ', seq), IF(seq % 3 = 1, LPAD(1 + seq % 46, 2, '0'), NULL), 'N'
              FROM seq_1_to_100000)"),
        // Three history entries each; the second one of a third of the tickets the unmarking.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
            SELECT '09901', '    BENCHG', '    1', LPAD(t.seq, 10, '0'), LPAD(k.seq, 2, '0'),
                   CONCAT('Operação.....: ', IF(k.seq = 2 AND t.seq % 3 <> 2, 'Desmarcação (não embarcada)',
                                                ELT(k.seq, 'Confirmação de venda', 'Dados do passageiro',
                                                    'Transferência')),
                          '\r\nSeccionamento: G001 - SECAO GRATUIDADE 1\r\nUsuário......: 000901 - FULANO\r\n',
                          'Data e hora..: 05/03/2031 10:00:00 (Servidor)')
              FROM seq_1_to_100000 AS t JOIN seq_1_to_3 AS k)"),
    });
    // The free-and-partial statement's month: two states, ten sections with their localities, a
    // federal line with its prefix and a state line over part of it.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9901, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9901, 'PR', 'Paraná', 9901),"
                       " (9902, 'SC', 'Santa Catarina', 9901)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT 9900 + seq, CONCAT('CIDADE ', seq),"
                       " IF(seq <= 5, 9901, 9902) FROM seq_1_to_10"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) SELECT 9920 + seq,"
                       " CONCAT('H', LPAD(seq, 3, '0')), CONCAT('SECAO PARCIAL ', seq), 9900 + seq FROM seq_1_to_10"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (9901, 'ANTT'), (9902, 'DER-PR')"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                       " (9901, 'Juridica', 'VIACAO BENCH', 'BENCH', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9901, '09902')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " PoderConcedente_Id) VALUES (9901, 'BL001', 9901, 9921, 9930, 9901),"
                       " (9902, 'BL002', 9901, 9921, 9925, 9902)"),
        QStringLiteral("INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) VALUES (9901, 9902)"),
        QStringLiteral(
            "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id)"
            " SELECT 9902, 9920 + a.seq, 9920 + b.seq FROM seq_1_to_5 a JOIN seq_1_to_5 b WHERE a.seq < b.seq"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD) VALUES (9901, '03')"),
        QStringLiteral(
            "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (9901, 9901, 9901)"),
        QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT)"
                       " VALUES (9901, 9901, 'P-BL001', 'ANTT-BL001')"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodAgExt, CodOrig, CodDes, CodEmb, Desemb,
                                       Venda, Hora, Viagem, TipoBilh, Tarifa, Tipo, NomePass, Poltrona, SitBilh, Categ,
                                       Operador)
            SELECT '09902', '       BPR', '    1', LPAD(seq, 10, '0'), 'BL001', CONCAT('H', LPAD(1 + seq % 10, 3, '0')),
                   CONCAT('H', LPAD(1 + seq % 5, 3, '0')), CONCAT('H', LPAD(6 + seq % 5, 3, '0')),
                   CONCAT('H', LPAD(1 + seq % 5, 3, '0')), CONCAT('H', LPAD(IF(seq % 4 = 0, 5, 6 + seq % 5), 3, '0')),
                   DATE_ADD('2031-05-01', INTERVAL seq % 31 DAY), '10:00', DATE_ADD('2031-06-01', INTERVAL seq % 30 DAY),
                   ELT(1 + seq % 9, '11', '10', '05', '17', '18', '06', '08', '22', '01'), IF(seq % 3 = 0, 0, 35),
                   IF(seq % 7 = 0, 5, NULL), CONCAT('PASSAGEIRO PARCIAL ', seq), IF(seq % 5 = 0, NULL, '10'), 'N',
                   '03', '000901'
              FROM seq_1_to_300000)"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor, DescontoBeneficio)
            SELECT Id, 1.5, 2, 20 FROM RoDaz.MVDQA50 WHERE Codigo = '09902')"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MZVDA63, RoDaz.MVDQA50Complemento"),
    });
}

TParametrosGratuitasParciais parametrosParciais()
{
    // The fixture spreads the sales by seq % 31 from 1 May, so these dates take in the 300,000
    // tickets. The same function feeds the statement built for the bare client, the check and the
    // timed load, which keeps them all on the same question. Fields not named here keep their
    // defaults.
    return {.VendaInicial = TDateTime::fromDate(2031, 5, 1),
            .VendaFinal = TDateTime::fromDate(2031, 5, 31),
            .NovaEmissao = false};
}

TParametrosGratuidades parametros()
{
    // Same arrangement for March: ticket 31 is sold on the 1st and ticket 30 on the 31st. The
    // options left at their defaults decide whether rows are dropped after the read, and the row
    // comparison in main relies on none being dropped.
    return {.DataInicial = TDateTime::fromDate(2031, 3, 1), .DataFinal = TDateTime::fromDate(2031, 3, 31)};
}

void BM_Gratuidades_Sistema(benchmark::State& state)
{
    int linhas = 0;
    // The loaded result is a temporary, so each pass times the statement, the filling of the list
    // and its release. Only the row count outlives it.
    for (auto _ : state)
        linhas = CarregarGratuidadesNaoEmbarcadas(Modulo->ConnectionLeitura, parametros()).Passagens->RecordCount();
    // Shown beside the time, so that a run over a different number of rows can be told from a
    // slower one.
    state.counters["linhas"] = linhas;
}

void BM_Gratuidades_Bare(benchmark::State& state)
{
    // Opened before the loop and closed after it, so connecting is not part of the bare time.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        // An error aborts the run: an early failure would otherwise pass for a very fast
        // statement.
        if (mysql_real_query(m, SqlBare.c_str(), (unsigned long)SqlBare.size()) != 0)
            std::abort();
        // Brings the whole result to the client at once, which is also what makes mysql_num_rows
        // complete for the reserve below. With an unbuffered read the count would not be known
        // yet.
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned colunas = mysql_num_fields(res);
        std::vector<std::vector<std::string>> tabela;
        tabela.reserve(mysql_num_rows(res));
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            // The lengths belong to the row just fetched and must be asked for again after each
            // fetch. Copying by length keeps texts that contain zero bytes whole and saves a
            // search for the end.
            const unsigned long* len = mysql_fetch_lengths(res);
            // The new row starts with one empty string per column, so a null column is simply left
            // empty and is not distinguished from an empty text.
            std::vector<std::string>& linha = tabela.emplace_back(colunas);
            for (unsigned c = 0; c < colunas; ++c)
                if (row[c])
                    linha[c].assign(row[c], len[c]);
        }
        // The values have been copied into tabela by now, so the result can go. Both this and the
        // table's own release at the end of the pass are inside the time.
        mysql_free_result(res);
        benchmark::DoNotOptimize(tabela.data());
    }
    mysql_close(m);
}

void BM_Parciais_Sistema(benchmark::State& state)
{
    // The last pass's ticket count, kept for the counter. This load goes through the module's
    // Connection, whereas the other statement uses ConnectionLeitura.
    int linhas = 0;
    // Times the whole load, sums included. Quantidade is the figure main has already compared with
    // the bare statement's rows, so both sides of the pair handle the same number of tickets.
    for (auto _ : state)
        linhas = CarregarGratuitasParciais(Modulo->Connection, parametrosParciais()).Quantidade;
    state.counters["linhas"] = linhas;
}

void BM_Parciais_Bare(benchmark::State& state)
{
    // Same method as the other bare run: connection outside the time, buffered result, each value
    // copied by its length into a plain table. Any change to one of the two loops belongs in the
    // other as well, or the two ratios stop being comparable.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        if (mysql_real_query(m, SqlBareParciais.c_str(), (unsigned long)SqlBareParciais.size()) != 0)
            std::abort();
        // The 300,000 rows are held twice for a while, in the client library's buffer and in
        // tabela, until the result is freed at the end of the pass.
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned colunas = mysql_num_fields(res);
        std::vector<std::vector<std::string>> tabela;
        tabela.reserve(mysql_num_rows(res));
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            std::vector<std::string>& linha = tabela.emplace_back(colunas);
            for (unsigned c = 0; c < colunas; ++c)
                if (row[c])
                    linha[c].assign(row[c], len[c]);
        }
        mysql_free_result(res);
        benchmark::DoNotOptimize(tabela.data());
    }
    mysql_close(m);
}

// Each entry gives the program's benchmark, the bare one and the sentence to print. The sentence
// is a printf format with two floating-point conversions, first the milliseconds and then the
// ratio, so a new entry must keep both in that order. The goals appear only as text and are not
// enforced here.
const BenchPair Pares[] = {
    {"BM_Gratuidades_Sistema", BM_Gratuidades_Sistema, "BM_Gratuidades_Bare", BM_Gratuidades_Bare,
     "Free tickets not boarded of a sale month, 100,000 tickets with 300,000 history rows, into the report's list:"
     " %.1f ms, %.2fx the bare statement and its plain table (goal: within 1.2x)\n"},
    {"BM_Parciais_Sistema", BM_Parciais_Sistema, "BM_Parciais_Bare", BM_Parciais_Bare,
     "Free and partial tickets of a sale month, 300,000 tickets through the forced sale-date index, into the"
     " statement's result with its sums: %.1f ms, %.2fx the bare statement and its plain table (goal: within 1.3x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    // The data must be in place before the module and the checks read it, and the tables are
    // analysed at its end, so the plans rest on the filled tables.
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    // The module is a local of main and outlives the benchmarks, since runPairs returns before it
    // is destroyed.
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));

    MYSQL* m = bareConnect("qbx");
    const TSqlGratuidades consulta = SqlGratuidadesNaoEmbarcadas(parametros());
    // Taken from the very statement and binds that the program builds for these parameters, so a
    // change to the program's SQL reaches the bare side without any edit here.
    SqlBare = comLiterais(m, consulta.Sql, consulta.Binds);
    // The elderly partial and free tickets are both ticked: nothing is dropped after the read.
    const long long sistema =
        CarregarGratuidadesNaoEmbarcadas(dm.ConnectionLeitura, parametros()).Passagens->RecordCount();
    // Runs the bare statement once before the timings. Besides the count, this shows that the text
    // with its literals is accepted by the server.
    const long long bare = bareResult(m, SqlBare).rows;
    mysql_close(m);
    // Zero rows fail too: two empty results would agree and the benchmark would time nothing. The
    // message carries the full statement so that it can be run by hand.
    if (sistema != bare || sistema == 0) {
        std::fprintf(stderr, "the program reads %lld rows, the bare statement %lld:\n%s\n", sistema, bare,
                     SqlBare.c_str());
        return 1;
    }
    {
        MYSQL* b = bareConnect("qbx");
        const TSqlGratuitasParciais parciais = SqlGratuitasParciais(parametrosParciais(), 183421);
        SqlBareParciais = comLiterais(b, parciais.Sql, parciais.Binds);
        // The load reports one ticket for each row it reads, so its count can be held directly
        // against the rows of the bare statement.
        const long long sistemaParciais = CarregarGratuitasParciais(dm.Connection, parametrosParciais()).Quantidade;
        const long long bareParciais = bareResult(b, SqlBareParciais).rows;
        mysql_close(b);
        // The same rule as for the first pair: a difference or an empty month ends the run with
        // exit code 1 before anything is timed.
        if (sistemaParciais != bareParciais || sistemaParciais == 0) {
            std::fprintf(stderr, "the statement reads %lld rows, the bare one %lld:\n%s\n", sistemaParciais,
                         bareParciais, SqlBareParciais.c_str());
            return 1;
        }
    }
    // Reached only when both checks have passed, with the two statements and the module pointer
    // already set.
    runPairs(Pares);
    return 0;
}
