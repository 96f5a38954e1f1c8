// The BP-e statement and the XML export over the document store. (1) The emission-date statement of
// a month of 100,000 stored documents (authorised ones with their legacy tickets, a tenth cancelled
// with their events) into its in-memory result, against its five statements sent bare over
// Connector/C with their rows copied into plain tables. (2) The boarding-date export of 50,000 of
// them into a folder tree, against a bare loop that reads the same rows and writes the same bytes
// under the same names. Both sides are checked to give the same rows (and files) before either is timed.
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "DemonstrativoBPe.h"
#include "ExportacaoXmlBPe.h"
#include "KyDBClient.h"
#include "KyTestDb.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Filled by main with the statement texts, their binds already written in as literals, before
// runPairs starts. BM_Demonstrativo_Bare only reads it, and an empty list would make it time
// nothing.
std::vector<std::string> SqlBare;
// Paths of the two QTemporaryDir objects held by main, which remove the folders when main returns.
QString PastaPrograma, PastaBare;

// Document n has access key n and transaction n because the inserts share seq. Emissions are 25
// seconds apart and boarding comes a day later, so document 100,000 is emitted at 2031-05-29
// 22:26:40. The last digit of seq picks the situation: 0 gives CANCELADO with an event one hour
// after emission, 1 gives NAO_EMBARQUE, 2 to 9 give AUTORIZADO. The row counts that main demands
// depend on these figures.
void preparar()
{
    scaleBufferPool(2048);
    // Places, keys and transactions go in before the documents that refer to their ids. ANALYZE
    // comes last so that the optimiser's statistics describe the loaded tables and not empty ones.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')"),
        QStringLiteral(
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANÁ', 1), (2, 'SC', 'SANTA CATARINA', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1), (2, 'JOINVILLE', 2)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (1, '0001', 'CURITIBA', 1),"
                       " (2, '0002', 'JOINVILLE', 2)"),
        QStringLiteral("INSERT INTO BPe.UF (CodigoIBGE, Sigla) VALUES ('41', 'PR'), ('42', 'SC')"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodOrig, CodDes, Venda,
                                       TipoBilh, SitBilh)
            SELECT seq, '00001', '00001', '       BPE', '  001', LPAD(seq, 10, '0'), '0001', '0001',
                   IF(seq % 3 = 0, '0002', '0001'), '2031-05-01', '00', 'N'
              FROM seq_1_to_100000)"),
        QStringLiteral("INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, Protocolo) SELECT seq, 1, seq, 1"
                       " FROM seq_1_to_100000"),
        QStringLiteral("INSERT INTO BPe.ChaveAcesso (Id, IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico,"
                       " DigitoVerificador) SELECT seq, '41', '3105', '48271369000165', 1, seq, seq, '0'"
                       " FROM seq_1_to_100000"),
        QStringLiteral(R"(
            INSERT INTO BPe.Transacao (Id, ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem,
                                       RetornoWebservice)
            SELECT seq, seq, 'BPE', 1, 100, TIMESTAMPADD(SECOND, seq * 25, '2031-05-01 00:00:00'),
                   CONCAT('<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe">',
                          '<infBPe versao="1.00"><ide><cUF>41</cUF><serie>1</serie><nBP>', seq, '</nBP>',
                          '<dhEmi>2031-05-01T10:00:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ>',
                          '<xNome>VIAÇÃO DE TESTE LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit>',
                          '<infPassagem><cLocOrig>4106902</cLocOrig><xLocOrig>CURITIBA</xLocOrig>',
                          '<cLocDest>4209102</cLocDest><xLocDest>JOINVILLE</xLocDest>',
                          '<dhEmb>2031-05-02T10:00:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>',
                          100 + seq % 50, '.00</vBP><vDesconto>0.00</vDesconto><vPgto>', 100 + seq % 50,
                          '.00</vPgto><Comp><tpComp>01</tpComp><vComp>', 100 + seq % 50, '.00</vComp></Comp>',
                          '<Comp><tpComp>02</tpComp><vComp>4.50</vComp></Comp></infValorBPe><imp><ICMS><ICMS',
                          IF(seq % 7 = 0, '20', '00'), '><CST>', IF(seq % 7 = 0, '20', '00'), '</CST><vBC>',
                          80 + seq % 50, '.00</vBC><pICMS>17.00</pICMS><vICMS>13.60</vICMS></ICMS',
                          IF(seq % 7 = 0, '20', '00'), '></ICMS></imp></infBPe></BPe>'),
                   '<retBPe><infProt><dhRecbto>2031-05-01T10:00:30-03:00</dhRecbto></infProt></retBPe>'
              FROM seq_1_to_100000)"),
        QStringLiteral(R"(
            INSERT INTO BPe.BPe (Id, ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque)
            SELECT seq, seq, seq, IF(seq % 10 = 0, 'CANCELADO', IF(seq % 10 = 1, 'NAO_EMBARQUE', 'AUTORIZADO')),
                   TIMESTAMPADD(SECOND, seq * 25, '2031-05-01 00:00:00'),
                   TIMESTAMPADD(SECOND, seq * 25 + 86400, '2031-05-01 00:00:00')
              FROM seq_1_to_100000)"),
        QStringLiteral(R"(
            INSERT INTO BPe.Evento (ChaveAcesso_Id, Transacao_Id, TipoEvento, DataHoraRegistro)
            SELECT seq, NULL, 'CANCELAMENTO', TIMESTAMPADD(SECOND, seq * 25 + 3600, '2031-05-01 00:00:00')
              FROM seq_1_to_100000 WHERE seq % 10 = 0)"),
        QStringLiteral(
            "ANALYZE TABLE BPe.BPe, BPe.Transacao, BPe.ChaveAcesso, BPe.Evento, qbx.VendaItemBPe, RoDaz.MVDQA50"),
    });
}

// The range has to enclose every seeded emission, 1 to 29 May, because main accepts exactly
// 100,000 rows. Both sides of the statement take their dates from here.
TParametrosDemoBPe parametros()
{
    return {.DataInicial = TDateTime::fromDate(2031, 5, 1), .DataFinal = TDateTime::fromDate(2031, 6, 30)};
}

// Only the folder varies. The dates, CNPJ and state are repeated as literals in kSqlExportBare, so
// a change here needs the same change there or main stops on the comparison.
TParametrosXmlBPe parametrosXml(const QString& pasta)
{
    // The boarding dates of the first 50,000 documents.
    return {.Periodo = TPeriodoBPe::Embarque,
            .DataInicial = TDateTime::fromDate(2031, 5, 2),
            .DataFinal = TDateTime::fromDate(2031, 5, 15),
            .CNPJ = QStringLiteral("48271369000165"),
            .UFSigla = QStringLiteral("PR"),
            .Pasta = pasta};
}

void BM_Demonstrativo_Sistema(benchmark::State& state)
{
    int linhas = 0;
    for (auto _ : state)
        linhas = CarregarDemoBPe(benchConnection(), parametros())->RecordCount();
    state.counters["linhas"] = linhas;
}

// One iteration sends the whole list in SqlBare, so its time compares with one complete call of
// CarregarDemoBPe. The connection is opened and closed outside the loop and is not timed.
void BM_Demonstrativo_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (const std::string& sql : SqlBare) {
            // A failed statement ends the program, since a shortened pass would otherwise show up
            // as a good time.
            if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0)
                std::abort();
            MYSQL_RES* res = mysql_store_result(m);
            const unsigned colunas = mysql_num_fields(res);
            std::vector<std::vector<std::string>> tabela;
            // mysql_store_result has already brought the whole result to the client, so the row
            // count is known here and the table grows without reallocating.
            tabela.reserve(mysql_num_rows(res));
            while (MYSQL_ROW row = mysql_fetch_row(res)) {
                const unsigned long* len = mysql_fetch_lengths(res);
                // The row starts as empty strings, and a NULL column is simply left that way, so
                // NULL and an empty text look the same in the table.
                std::vector<std::string>& linha = tabela.emplace_back(colunas);
                for (unsigned c = 0; c < colunas; ++c)
                    if (row[c])
                        linha[c].assign(row[c], len[c]);
            }
            mysql_free_result(res);
            // Keeps the compiler from dropping the copies, which nothing else reads.
            benchmark::DoNotOptimize(tabela.data());
        }
    mysql_close(m);
}

// exportarBare reads the columns by position, 0 to 4, so their order is fixed. The state filter in
// WHERE discards rows without a matching UF. With boarding one day after emission, the range takes
// documents 1 to 48,383; number 48,384 boards at midnight of 16 May and is left out.
const char* const kSqlExportBare = R"(
    SELECT Chave.CNPJ, Chave.IBGEUF, Chave.Chave, Doc.Situacao, Msg.Mensagem
      FROM BPe.BPe AS Doc
      JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
      LEFT JOIN BPe.UF AS UFBPe ON UFBPe.CodigoIBGE = Chave.IBGEUF
      LEFT JOIN BPe.Transacao AS Msg ON Msg.Id = Doc.Transacao_Id
     WHERE Doc.DataHoraEmbarque BETWEEN '2031-05-02 00:00:00' AND '2031-05-15 23:59:59'
       AND LPAD(Chave.CNPJ, 14, '0') = '48271369000165' AND UFBPe.Sigla = 'PR'
     ORDER BY Chave.CNPJ, Chave.IBGEUF, Doc.DataHoraEmbarque, Doc.Id)";

// The bare side of the export: the rows, the folders once, one file per row with its bytes.
int exportarBare(MYSQL* m, const QString& pasta)
{
    if (mysql_real_query(m, kSqlExportBare, (unsigned long)std::strlen(kSqlExportBare)) != 0)
        std::abort();
    // Rows are streamed, not stored, so the messages are never all in memory at once. The
    // connection accepts no other statement until the loop has read to the end and the result is
    // freed, which matters because callers reuse it.
    MYSQL_RES* res = mysql_use_result(m);
    int arquivos = 0;
    QString feita;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* len = mysql_fetch_lengths(res);
        // Gives CNPJ/state code/situation under the root, for instance
        // 48271369000165/41/AUTORIZADO.
        const QString dir = pasta + QLatin1Char('/') + QString::fromUtf8(row[0], int(len[0])) + QLatin1Char('/')
                            + QString::fromUtf8(row[1], int(len[1])) + QLatin1Char('/')
                            + QString::fromUtf8(row[3], int(len[3]));
        // Only the last folder is remembered. The rows are not sorted by situation, so a folder
        // can come round again, and mkpath then succeeds on the existing one.
        if (dir != feita) {
            QDir().mkpath(dir);
            feita = dir;
        }
        const QByteArray nome =
            (dir + QLatin1Char('/') + QString::fromUtf8(row[2], int(len[2])) + QStringLiteral(".xml")).toLocal8Bit();
        // Binary mode keeps the bytes as stored, and opening for writing truncates, so repeated
        // passes over the same folder replace the files instead of appending.
        FILE* f = std::fopen(nome.constData(), "wb");
        if (!f)
            std::abort();
        // Uses the length reported by the server and not a terminating zero. The seed gives each
        // document a transaction with a message, so this column is filled.
        std::fwrite(row[4], 1, len[4], f);
        std::fclose(f);
        ++arquivos;
    }
    mysql_free_result(res);
    return arquivos;
}

void BM_ExportacaoXml_Sistema(benchmark::State& state)
{
    int arquivos = 0;
    for (auto _ : state)
        arquivos = ExportarXmlBPe(benchConnection(), parametrosXml(PastaPrograma)).Arquivos;
    state.counters["arquivos"] = arquivos;
}

// Writes into the folder main already filled during its check, so the timed passes overwrite
// existing files.
void BM_ExportacaoXml_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(exportarBare(m, PastaBare));
    mysql_close(m);
}

// Each format takes the milliseconds first and the ratio second, and has to keep both placeholders
// in that order.
const BenchPair Pares[] = {
    {"BM_Demonstrativo_Sistema", BM_Demonstrativo_Sistema, "BM_Demonstrativo_Bare", BM_Demonstrativo_Bare,
     "BP-e statement by emission date over 100,000 stored documents into its result: %.1f ms, %.2fx its five"
     " statements sent bare into plain tables (goal: within 1.3x)\n"},
    {"BM_ExportacaoXml_Sistema", BM_ExportacaoXml_Sistema, "BM_ExportacaoXml_Bare", BM_ExportacaoXml_Bare,
     "BP-e XML export of 50,000 documents into the folder tree: %.1f ms, %.2fx a bare loop writing the same bytes"
     " (goal: within 1.5x)\n"},
};

// Every file of the tree with its bytes, relative to the root.
std::map<QString, QByteArray> arvore(const QString& raiz)
{
    std::map<QString, QByteArray> r;
    QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString n = it.next();
        QFile f(n);
        f.open(QIODevice::ReadOnly);
        // Cutting the root off leaves keys such as /48271369000165/41/CANCELADO/name.xml, so trees
        // under two different roots can be compared with a plain map comparison. Folders without
        // files leave no trace in the map.
        r[n.mid(raiz.size())] = f.readAll();
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    QTemporaryDir programa, bare;
    PastaPrograma = programa.path();
    PastaBare = bare.path();

    MYSQL* m = bareConnect("qbx");
    long long linhasBare = 0;
    for (const TSqlDemoBPe& s : SqlDemoBPe(parametros())) {
        // mysql_real_query takes plain text and has no parameters, so the bind values are written
        // into the statement here, outside the timed part.
        SqlBare.push_back(comLiterais(m, s.Sql, s.Binds));
        linhasBare += bareResult(m, SqlBare.back()).rows;
    }
    const long long linhas = CarregarDemoBPe(benchConnection(), parametros())->RecordCount();
    // Equal counts alone would also pass if both sides read nothing, hence the fixed total as
    // well. The bare figure is the sum over all the statements.
    if (linhas != linhasBare || linhas != 100000) {
        std::fprintf(stderr, "the statement reads %lld rows, the bare statements %lld\n", linhas, linhasBare);
        return 1;
    }
    const int arquivos = ExportarXmlBPe(benchConnection(), parametrosXml(PastaPrograma)).Arquivos;
    const int arquivosBare = exportarBare(m, PastaBare);
    mysql_close(m);
    // The floor of 45,000 sits below the 48,383 documents the range selects. The trees, the costly
    // part, are read only when the counts already agree.
    if (arquivos != arquivosBare || arquivos < 45000 || arvore(PastaPrograma) != arvore(PastaBare)) {
        std::fprintf(stderr, "the export writes %d files, the bare loop %d, or their trees differ\n", arquivos,
                     arquivosBare);
        return 1;
    }
    runPairs(Pares);
    return 0;
}
