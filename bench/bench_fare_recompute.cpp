// The statements that value tickets again, over 50,000 tickets each on the demo operator's fares,
// against their bare baseline in the same run: the gratuities statement (the fare of each ticket's
// line, stretch, category and sale date) and the pass-trips report with "Buscar tarifas e
// descontos" (the fare and the effective discount at the travel date), each against its main
// SELECT sent bare plus one engine call per distinct key, asked uncached; and the planned against
// realised fare statement (the fare computed in SQL once per distinct stretch) against its
// statements sent bare. Each program side is run once before timing and its engine calls counted.
#include "BenchSupport.h"
#include "DataModule.h"
#include "DemoGratuidades.h"
#include "DemoPasDiferencaTarifa.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "RecalculoTarifa.h"
#include "RelPassePorViagem.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Written three times, once for each batch, so the tickets table gains 150,000 rows. The report
// texts in Pares and the Bilhete ranges are literals: a new size needs new texts, and a range
// holds up to 999,999 tickets.
constexpr int Passagens = 50000;
// Adding seq % 25 to the first of the month gives the 1st to the 25th, so the dates stay inside
// the periods asked for below. As 25 shares no factor with the 2 and 4 that pick stretch and
// category, each day meets each combination.
constexpr int Dias = 25;
// Borrowed from main, where the module lives on the stack. It must be set and connected before
// parametrosDiferenca or a benchmark runs.
TDM* Modulo = nullptr;
// Filled by main from the first program run, so the bare side replays the very text the program
// sent and cannot drift from it.
std::string SqlGratuidades, SqlPasses;
std::vector<std::string> SqlDiferenca;
// 100 keys: 25 days x 2 stretches x 2 categories. ChavesPasses gets 50, as the May tickets have a
// single category.
std::vector<TTrechoRecalculo> ChavesGratuidades;
std::vector<TPassagemRecalculo> ChavesPasses;

TDateTime Dia(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

// The two stretches of line 00100 the tickets travel, by index.
const char* const Origens[] = {"0011", "0010"};
// Index 0 is the stretch of the tickets with even seq, 0011 to 0014, and index 1 that of the odd
// ones, 0010 to 0011. The pairs must match the IF() terms in preparar.
const char* const Destinos[] = {"0014", "0011"};

// Adds three batches of tickets that differ in month, number range and ticket kind, then lists the
// keys they contain. The loops at the end repeat in C++ what the INSERT computes from seq: change
// one and the other must follow, or the bare side asks for fares that no ticket needs.
void preparar()
{
    scaleBufferPool();
    // Must come before the inserts: the bench agency copies its Localidade_Id from Seccionamento
    // '0011', and without that row the INSERT ... SELECT would add nothing and raise no error.
    KyTestDb::instance().loadDemo();
    // Template of one batch. The ten values go in with a single arg call, which fills the places
    // in one pass, so a percent sign inside a value, as in seq % 6, is not taken for a place.
    // Sale, travel and departure share one date. In the June batch seq 7 gives ticket '0090000007'
    // on 0010 to 0011, dated seven days after the first, June 8.
    const QString bilhetes = QStringLiteral(R"(
        INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                                   Sentido, Venda, Viagem, Saida, HorInic, TipoBilh, SitBilh, Tarifa, Categ, NomePass,
                                   Poltrona)
        SELECT '00001', LPAD(%1, 10, ' '), LPAD(%2, 5, ' '), LPAD(%3 + seq, 10, '0'), 'B901', '00100',
               IF(seq % 2 = 0, '0011', '0010'), IF(seq % 2 = 0, '0014', '0011'),
               IF(seq % 2 = 0, '0011', '0010'), IF(seq % 2 = 0, '0014', '0011'), '1',
               DATE_ADD('%4', INTERVAL seq % %5 DAY), DATE_ADD('%4', INTERVAL seq % %5 DAY),
               DATE_ADD('%4', INTERVAL seq % %5 DAY), '%6', %7, 'N', %8, %9, CONCAT('PASSAGEIRO ', seq), 1
          FROM seq_1_to_%10)");
    // Order matters: persons come before the passes that name them, and tickets before
    // PessoaPassePassagem, which reads their Ids. 990001 + Id % 100 lands on 990001 to 990100,
    // exactly the passes made from seq 1 to 100. ANALYZE goes last so the optimizer plans with
    // statistics of the filled tables. In the June batch seq 12 gives kind '11' at 20.00 in
    // category 03, and seq 11 a PASSE of kind '05' at 0 in category 05.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Codigo, Nome, Tipo, Localidade_Id) SELECT 'B901', 'AGENCIA BENCH',"
                       " 'Agência', Localidade_Id FROM Seccionamento WHERE Codigo = '0011'"),
        // Gratuities of June: the benefit kinds, partial elderly at 20.00, categories 03 and 05.
        bilhetes.arg(QStringLiteral("IF(seq % 6 = 5, 'PASSE', 'BPR')"), QStringLiteral("IF(seq % 6 = 5, 'S/N', '1')"),
                     QStringLiteral("90000000"), QStringLiteral("2026-06-01"), QString::number(Dias),
                     QStringLiteral("08:00"), QStringLiteral("ELT(1 + seq % 6, '11', '06', '08', '10', '16', '05')"),
                     QStringLiteral("IF(seq % 12 = 0, 20, 0)"), QStringLiteral("IF((seq DIV 2) % 2 = 0, '03', '05')"),
                     QString::number(Passagens)),
        // Pass trips of May, a hundred beneficiaries of one institution.
        bilhetes.arg(QStringLiteral("'PASSE'"), QStringLiteral("'S/N'"), QStringLiteral("91000000"),
                     QStringLiteral("2026-05-01"), QString::number(Dias), QStringLiteral("08:00"),
                     QStringLiteral("'05'"), QStringLiteral("0"), QStringLiteral("'03'"), QString::number(Passagens)),
        // Planned against realised fares of July, none with a stored real fare.
        bilhetes.arg(QStringLiteral("'BPR'"), QStringLiteral("'1'"), QStringLiteral("92000000"),
                     QStringLiteral("2026-07-01"), QString::number(Dias), QStringLiteral("03:17"),
                     QStringLiteral("'01'"), QStringLiteral("50"), QStringLiteral("'03'"), QString::number(Passagens)),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (990000, 'Juridica', 'INSTITUTO BENCH')"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) SELECT 990000 + seq, 'Fisica', CONCAT('BENEFICIARIO ',"
                       " seq) FROM seq_1_to_100"),
        QStringLiteral("INSERT INTO PessoaPasse (Id, Numero, Tipo, Pessoa_Id_Instituicao, Pessoa_Id_Beneficiario,"
                       " Confirmado) SELECT 990000 + seq, CONCAT('B', seq), 'Normal', 990000, 990000 + seq, 1"
                       " FROM seq_1_to_100"),
        QStringLiteral("INSERT INTO PessoaPassePassagem (PessoaPasse_Id, MVDQA50_Id) SELECT 990001 + Id % 100, Id"
                       " FROM RoDaz.MVDQA50 WHERE Bilhete BETWEEN '0091000001' AND '0091999999'"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, PessoaPassePassagem"),
    });
    // The distinct keys the engines are asked for, as the tickets were written.
    for (int d = 0; d < Dias; ++d)
        for (int s = 0; s < 2; ++s) {
            // Holds s by reference, so it is good for this turn of the loop. Boarding and
            // alighting repeat origin and destination, as in the tickets.
            const auto trecho = [&](const char* categoria, TDateTime data) {
                return TTrechoRecalculo{.Linha = QStringLiteral("00100"),
                                        .Origem = QString::fromLatin1(Origens[s]),
                                        .Destino = QString::fromLatin1(Destinos[s]),
                                        .Embarque = QString::fromLatin1(Origens[s]),
                                        .Desembarque = QString::fromLatin1(Destinos[s]),
                                        .Categoria = QString::fromLatin1(categoria),
                                        .Data = data};
            };
            // (seq DIV 2) % 2 splits each stretch between both categories: seq 4 falls in 03 and
            // seq 2 in 05, both on the even stretch.
            for (const char* c : {"03", "05"})
                ChavesGratuidades.push_back(trecho(c, Dia(2026, 6, 1).addDays(d)));
            const TDateTime maio = Dia(2026, 5, 1).addDays(d);
            // Sale and departure fall on the same day at 08:00, as the May batch was written.
            ChavesPasses.push_back({.Trecho = trecho("03", maio),
                                    .DataVenda = maio,
                                    .DataSaida = maio,
                                    .HoraSaida = TDateTime::fromTime(8, 0),
                                    .Sentido = QStringLiteral("Ida")});
        }
}

// Agency and period enclose the June batch. The captured run and the timed runs both take their
// parameters from here, so they ask for the same tickets.
TParametrosDemoGratuidades parametrosGratuidades()
{
    TParametrosDemoGratuidades p;
    p.Agencia_Codigo = QStringLiteral("B901");
    p.DataInicial = Dia(2026, 6, 1);
    p.DataFinal = Dia(2026, 6, 30);
    p.ModelosCortesia = QStringLiteral("CORTESIA");
    return p;
}

TParametrosPassePorViagem parametrosPasses()
{
    TParametrosPassePorViagem p;
    p.Instituicao_Id = QStringLiteral("990000");
    p.DataInicial = Dia(2026, 5, 1);
    p.DataFinal = Dia(2026, 5, 31);
    return p;
}

// Reads Parametro through Modulo, so each call costs a query. In main it runs inside the logged
// section, and leituras drops that query because it does not name MVDQA50.
TParametrosDiferencaTarifa parametrosDiferenca()
{
    TParametrosDiferencaTarifa p;
    p.DataVendaInicial = Dia(2026, 7, 1);
    p.DataVendaFinal = Dia(2026, 7, 31);
    p.ComHora = true;
    // The departure time of the July batch; the other two batches leave at 08:00.
    p.HoraSaida = TDateTime::fromTime(3, 17);
    p.CodigoPaisBrasil =
        KyScalar(Modulo->Connection, QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'CodigoPaisBrasil'"))
            .toString();
    return p;
}

// The program's statements that read the tickets, as the server's log keeps them.
std::vector<std::string> leituras(const std::vector<std::string>& sql)
{
    // Order and repeats are kept, which the replay in BM_Diferenca_Bare needs: a CREATE has to
    // come before the statements that read its table. A DROP that names just the temporary table
    // falls out here.
    std::vector<std::string> r;
    for (const std::string& s : sql)
        if (s.find("MVDQA50") != std::string::npos)
            r.push_back(s);
    return r;
}

void BM_Gratuidades_Sistema(benchmark::State& state)
{
    TKyClientDataSet d;
    for (auto _ : state) {
        // A new engine each round, so fares that one engine remembers are gone for the next. With
        // a shared one, later rounds could skip the searches being measured.
        TRecalculoTarifa r({.Conexao = &Modulo->Connection, .BuscarAdicionalLista = true});
        benchmark::DoNotOptimize(ProcessarDemoGratuidades(d, Modulo->Connection, r, parametrosGratuidades()).Geral);
    }
}

void BM_Gratuidades_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareFetch(m, SqlGratuidades.c_str()));
        // Same options as the program side apart from Memoria, so both ask for the same kind of
        // fare. A round makes 100 searches on the module's connection, while the SELECT goes
        // through m.
        TRecalculoTarifa r({.Conexao = &Modulo->Connection, .BuscarAdicionalLista = true, .Memoria = false});
        for (const TTrechoRecalculo& t : ChavesGratuidades)
            benchmark::DoNotOptimize(r.Tarifa(t).Tarifa);
    }
    mysql_close(m);
}

void BM_Passes_Sistema(benchmark::State& state)
{
    TKyClientDataSet d;
    for (auto _ : state) {
        // The report reads through ConnectionLeitura, so the engine is given that connection both
        // here and on the bare side.
        TRecalculoTarifa r({.Conexao = &Modulo->ConnectionLeitura});
        benchmark::DoNotOptimize(GerarPassePorViagem(d, Modulo->ConnectionLeitura, parametrosPasses(), &r));
    }
}

void BM_Passes_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareFetch(m, SqlPasses.c_str()));
        TRecalculoTarifa r({.Conexao = &Modulo->ConnectionLeitura, .Memoria = false});
        for (const TPassagemRecalculo& p : ChavesPasses)
            benchmark::DoNotOptimize(r.ValorComDesconto(p));
    }
    mysql_close(m);
}

void BM_Diferenca_Sistema(benchmark::State& state)
{
    TKyClientDataSet h, v;
    // Built outside the loop because it queries the database; inside, that lookup would be timed
    // too.
    const TParametrosDiferencaTarifa p = parametrosDiferenca();
    for (auto _ : state) {
        ProcessarDemoPasDiferencaTarifa(h, v, Modulo->Connection, p);
        benchmark::DoNotOptimize(h.RecordCount());
    }
}

void BM_Diferenca_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        bareFetch(m, "SELECT 1");
        // The temporary table outlives a round because the connection stays open, so it has to go
        // before the captured CREATE makes it again. IF EXISTS covers the first round.
        mysql_query(m, "DROP TEMPORARY TABLE IF EXISTS DiferencaTarifaCalculada");
        // Replays the statements in logged order. The rfind from the first non-blank character
        // succeeds just when the text begins with CREATE: in "\n  CREATE ..." that character is at
        // 3 and so is the match. Such a statement returns no rows and is simply executed; the
        // others are fetched.
        for (const std::string& s : SqlDiferenca)
            if (s.rfind("CREATE", s.find_first_not_of(" \n")) != std::string::npos
                && s.find("CREATE") < s.find("SELECT")) {
                // Without its table the statements that follow would time errors, so a failed
                // CREATE ends the process.
                if (mysql_real_query(m, s.c_str(), (unsigned long)s.size()) != 0)
                    std::abort();
            } else
                benchmark::DoNotOptimize(bareFetch(m, s.c_str()));
    }
    mysql_close(m);
}

// Each text takes two numbers in this order: milliseconds, then the ratio to the bare side. The
// conversions must keep that order and their floating-point type.
const BenchPair Pares[] = {
    {"BM_Gratuidades_Sistema", BM_Gratuidades_Sistema, "BM_Gratuidades_Bare", BM_Gratuidades_Bare,
     "Gratuities statement of a month, 50,000 tickets valued by the fare engine: %.1f ms, %.2fx its bare SELECT"
     " and one uncached fare search per distinct key (goal: within 3x)\n"},
    {"BM_Passes_Sistema", BM_Passes_Sistema, "BM_Passes_Bare", BM_Passes_Bare,
     "Pass-trips report with fares and discounts, 50,000 tickets: %.1f ms, %.2fx its bare SELECT and one uncached"
     " fare and discount search per distinct key (goal: within 3x)\n"},
    {"BM_Diferenca_Sistema", BM_Diferenca_Sistema, "BM_Diferenca_Bare", BM_Diferenca_Bare,
     "Planned against realised fares, 50,000 tickets: %.1f ms, %.2fx its statements sent bare (goal: within 3x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    // Has to precede the QApplication, which picks its platform plugin when constructed. Offscreen
    // lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));

    // Each program side once: its rows, its engine calls, and the statements it sent.
    int chamadasGratuidades = 0, chamadasTarifaPasses = 0, chamadasDescontoPasses = 0, passes = 0;
    Currency geral;
    // Total and call count go to outer variables, since data set and engine end with the lambda.
    // The engine is made for this run and read after it, so its count covers this run alone.
    const std::vector<std::string> g = leituras(sqlExecutado([&] {
        TKyClientDataSet d;
        TRecalculoTarifa r({.Conexao = &dm.Connection, .BuscarAdicionalLista = true});
        geral = ProcessarDemoGratuidades(d, dm.Connection, r, parametrosGratuidades()).Geral;
        chamadasGratuidades = r.ChamadasTarifa();
    }));
    const std::vector<std::string> p = leituras(sqlExecutado([&] {
        TKyClientDataSet d;
        TRecalculoTarifa r({.Conexao = &dm.ConnectionLeitura});
        passes = GerarPassePorViagem(d, dm.ConnectionLeitura, parametrosPasses(), &r);
        chamadasTarifaPasses = r.ChamadasTarifa();
        chamadasDescontoPasses = r.ChamadasDesconto();
    }));
    int linhasDiferenca = 0;
    SqlDiferenca = leituras(sqlExecutado([&] {
        TKyClientDataSet h, v;
        ProcessarDemoPasDiferencaTarifa(h, v, dm.Connection, parametrosDiferenca());
        linhasDiferenca = h.RecordCount();
    }));
    // A statement that matched no tickets would look fast, so it stops the bench here. The pass
    // trips must be exactly 50,000, which also catches lost or doubled rows. The test also keeps
    // empty lists away from maior.
    if (g.empty() || p.empty() || SqlDiferenca.size() < 2 || passes != Passagens || geral <= Currency()
        || linhasDiferenca == 0) {
        std::fprintf(stderr, "the statements read nothing: %zu %zu %zu statements, %d passes, %d rows\n", g.size(),
                     p.size(), SqlDiferenca.size(), passes, linhasDiferenca);
        return 1;
    }
    // Takes the longest text as the main SELECT, so a short side query on the tickets table is not
    // chosen; on a tie the first wins. The list must not be empty, as max_element would then
    // return end().
    const auto maior = [](const std::vector<std::string>& v) {
        return *std::max_element(v.begin(), v.end(),
                                 [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    };
    SqlGratuidades = maior(g);
    SqlPasses = maior(p);
    MYSQL* m = bareConnect("qbx");
    const long long distintas =
        bareResult(m, "SELECT COUNT(*) FROM (SELECT DISTINCT CodOrig, CodDes, Categ, Venda FROM RoDaz.MVDQA50"
                      " WHERE Bilhete BETWEEN '0092000001' AND '0092999999') AS k")
            .rows;
    // Counted from the tickets, not from the program's work: 2 stretches x 1 category x 25 dates
    // gives 50. COUNT(DISTINCT ...) skips rows with a NULL among its columns, and the July batch
    // fills all four.
    const BareResult calculadas =
        bareResult(m, "SELECT COUNT(DISTINCT CodOrig, CodDes, Categ, Venda) FROM RoDaz.MVDQA50"
                      " WHERE Bilhete BETWEEN '0092000001' AND '0092999999'");
    mysql_close(m);
    (void)distintas;
    std::printf("Engine calls: gratuities %d fare searches for %d tickets (%zu keys); pass trips %d fare and %d"
                " discount searches for %d tickets (%zu keys); planned against realised %s fares computed in SQL"
                " for %d tickets\n",
                chamadasGratuidades, Passagens, ChavesGratuidades.size(), chamadasTarifaPasses, chamadasDescontoPasses,
                passes, ChavesPasses.size(), calculadas.first.c_str(), Passagens);
    // Comes last because the benchmarks read the globals filled above and use dm, which is still
    // alive here.
    runPairs(Pares);
    return 0;
}
