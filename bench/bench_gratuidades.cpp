// The free tickets not boarded against a hand-written bare statement over Connector/C in the same
// run: one sale month of 100,000 tickets of every benefit kind with 300,000 history rows, a third
// of them unmarked as not boarded, read with the history EXISTS through the history's key and
// filled into the report's in-memory list, against the same statement sent bare and its rows
// copied into a plain table. Both sides are checked to read the same rows before either is timed.
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "GratuidadesNaoEmbarcadas.h"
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

TDM* Modulo = nullptr;
std::string SqlBare;

void preparar()
{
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
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MZVDA63"),
    });
}

TParametrosGratuidades parametros()
{
    return {.DataInicial = TDateTime::fromDate(2031, 3, 1), .DataFinal = TDateTime::fromDate(2031, 3, 31)};
}

void BM_Gratuidades_Sistema(benchmark::State& state)
{
    int linhas = 0;
    for (auto _ : state)
        linhas = CarregarGratuidadesNaoEmbarcadas(Modulo->ConnectionLeitura, parametros()).Passagens->RecordCount();
    state.counters["linhas"] = linhas;
}

void BM_Gratuidades_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        if (mysql_real_query(m, SqlBare.c_str(), (unsigned long)SqlBare.size()) != 0)
            std::abort();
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

const BenchPair Pares[] = {
    {"BM_Gratuidades_Sistema", BM_Gratuidades_Sistema, "BM_Gratuidades_Bare", BM_Gratuidades_Bare,
     "Free tickets not boarded of a sale month, 100,000 tickets with 300,000 history rows, into the report's list:"
     " %.1f ms, %.2fx the bare statement and its plain table (goal: within 1.2x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));

    MYSQL* m = bareConnect("qbx");
    const TSqlGratuidades consulta = SqlGratuidadesNaoEmbarcadas(parametros());
    SqlBare = comLiterais(m, consulta.Sql, consulta.Binds);
    // The elderly partial and free tickets are both ticked: nothing is dropped after the read.
    const long long sistema =
        CarregarGratuidadesNaoEmbarcadas(dm.ConnectionLeitura, parametros()).Passagens->RecordCount();
    const long long bare = bareResult(m, SqlBare).rows;
    mysql_close(m);
    if (sistema != bare || sistema == 0) {
        std::fprintf(stderr, "the program reads %lld rows, the bare statement %lld:\n%s\n", sistema, bare,
                     SqlBare.c_str());
        return 1;
    }
    runPairs(Pares);
    return 0;
}
