// The small sales reports, in one run on the demo operator:
// (1) the rebooking page of the penalty statement for one month over 50,000 ticket history rows,
//     then over 5,000,000 (five entries a ticket, every tenth ticket rebooked, 100 months), the same
//     month both times and, over the large history, its first month too: the time must not grow
//     with the whole history;
// (2) the courtesy report over 5,000 courtesy tickets against 5,000 bare fare-procedure calls
//     (Proc_ConsTarifa with its result read) on Connector/C: goal within 1.5x; the report asks the
//     fare engine once per stretch and sale day, so beside it the engine asked ticket by ticket with
//     its add-on list, as the report once did, against the same calls;
// (3) the combo sales of 500 agents against a single bare pass over the rows of its two
//     statements: goal within 1.2x.
#include "BenchSupport.h"
#include "KyDBClient.h"
#include "KyTarifaTS.h"
#include "LiberacaoCortesia.h"
#include "ModuloBench.h"
#include "MultaDevolucaoRemarcacao.h"
#include "VendaCombo.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <initializer_list>

namespace {

constexpr int PassagensPorMes = 10000;
constexpr int EntradasPorPassagem = 5;
constexpr int Cortesias = 5000;
constexpr int Agentes = 500;

void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.substr(0, 200).c_str(), mysql_error(m));
        std::abort();
    }
    if (MYSQL_RES* r = mysql_store_result(m))
        mysql_free_result(r);
    while (mysql_next_result(m) == 0)
        if (MYSQL_RES* r = mysql_store_result(m))
            mysql_free_result(r);
}

std::vector<std::vector<std::string>> linhas(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    std::vector<std::vector<std::string>> r;
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned n = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        std::vector<std::string> l;
        for (unsigned c = 0; c < n; ++c)
            l.emplace_back(row[c] ? row[c] : "");
        r.push_back(std::move(l));
    }
    mysql_free_result(res);
    while (mysql_next_result(m) == 0)
        if (MYSQL_RES* x = mysql_store_result(m))
            mysql_free_result(x);
    return r;
}

// Tickets De to Ate of the history (ten thousand a month, the first ones the latest month,
// December 2030), each with five history entries, every tenth rebooked on its sale day.
void GerarHistorico(MYSQL* m, int De, int Ate)
{
    const std::string faixa = " FROM seq_" + std::to_string(De) + "_to_" + std::to_string(Ate);
    const std::string mes = std::to_string(PassagensPorMes);
    executar(m, "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, Venda, SitBilh,"
                " TipoBilh, Tarifa, Seguro) SELECT 5000000 + seq, '00001', LPAD('BPR', 10, ' '), LPAD('RB', 5, ' '),"
                " LPAD(seq, 10, '0'), LPAD(9700 + seq % 20, 4, '0'), '00100',"
                " DATE_ADD(DATE_SUB('2030-12-01', INTERVAL (seq - 1) DIV "
                    + mes + " MONTH), INTERVAL seq % 28 DAY), 'N', '01', 100, 1" + faixa);
    executar(m, "INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)"
                " SELECT p.Codigo, p.Modelo, p.Serie, p.Bilhete, LPAD(o.seq, 2, '0'),"
                " CONCAT('Operação.....: ', IF(o.seq = 3 AND (p.Id - 5000000) % 10 = 0, 'Remarcação de passagem',"
                " 'Confirmação de passagem (Tramela ZoriDiruvi)'), CHAR(13, 10), 'Seccionamento: ', p.CodAgExt,"
                " ' - AGENCIA ', p.CodAgExt, CHAR(13, 10), 'Usuário......: 000010 - ANA', CHAR(13, 10),"
                " 'Data e hora..: ', DATE_FORMAT(p.Venda, '%d/%m/%Y'), ' 10:00:00 (Servidor)')"
                " FROM RoDaz.MVDQA50 p JOIN seq_1_to_"
                    + std::to_string(EntradasPorPassagem) + " o WHERE p.Id BETWEEN " + std::to_string(5000000 + De)
                    + " AND " + std::to_string(5000000 + Ate));
    executar(m, "INSERT INTO Venda (Id, Tipo, Confirmada, DataRegistro) SELECT p.Id, 'Venda', 1, p.Venda"
                " FROM RoDaz.MVDQA50 p WHERE p.Id BETWEEN "
                    + std::to_string(5000000 + De) + " AND " + std::to_string(5000000 + Ate)
                    + " AND (p.Id - 5000000) % 10 = 0");
    executar(m, "INSERT INTO VendaRemarcacao (Venda_Id, Mvdqa50_Id, Valor) SELECT Id, Id, 15 FROM Venda WHERE Id"
                " BETWEEN "
                    + std::to_string(5000000 + De) + " AND " + std::to_string(5000000 + Ate));
    executar(m, "ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MZVDA63, Venda, VendaRemarcacao");
}

TParametrosMultaDevolucao Mes(int Ano, int Mes_)
{
    const TDateTime de = TDateTime::fromDate(Ano, Mes_, 1);
    return {.DataInicial = de, .DataFinal = TDateTime::fromQDate(de.toQDate().addMonths(1).addDays(-1))};
}

// The rebookings each case found, kept by the case: interleaved, the case run last is any of them.
int FRemarcacoes50mil = 0, FRemarcacoes5mi = 0, FRemarcacoesPrimeiroMes = 0;

void Remarcacao(benchmark::State& state, TParametrosMultaDevolucao P, int& Linhas)
{
    TKyClientDataSet d;
    for (auto _ : state)
        ProcessarMultaRemarcacao(d, benchConnection(), P);
    d.Last();
    Linhas = d.FieldByName("Quantidade").AsInteger();
}

const TParametrosCortesia SCortesia = {.Agencia_Codigo = QStringLiteral("9801"),
                                       .DataInicial = TDateTime::fromDate(2026, 11, 1),
                                       .DataFinal = TDateTime::fromDate(2026, 11, 25)};
// The bare calls: each courtesy ticket's line, stretch, vehicle type and sale day.
std::vector<std::string> FChamadas;
Currency FTotalCortesia, FTotalBare;

void BM_Cortesia_Relatorio(benchmark::State& state)
{
    TKyClientDataSet d;
    for (auto _ : state)
        ProcessarCortesia(d, benchConnection(), SCortesia);
    FTotalCortesia = Currency();
    for (d.First(); !d.Eof(); d.Next())
        FTotalCortesia += d.FieldByName("Tarifa").AsCurrency();
}

// The engine's requests of the tickets, one each, as the bare calls.
std::vector<TConsultaTarifa> FPedidos;
Currency FTotalMotor;
int FBuscasCortesia = 0;

void BM_Cortesia_Motor(benchmark::State& state)
{
    TKyTarifaTS t;
    for (auto _ : state) {
        Currency total;
        for (const TConsultaTarifa& p : FPedidos)
            if (t.Busca(p))
                total += t.Tarifa() + t.Seguro() + t.TaxaEmbarque() + t.Adicional() - t.DescontoRecurso();
        FTotalMotor = total;
    }
}

void BM_Cortesia_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        double total = 0;
        for (const std::string& c : FChamadas) {
            executar(m, c);
            const auto r = linhas(m, "SELECT Mensagem, Tarifa + Seguro + TaxaEmbarque + Adicional + Pedagio"
                                     " - DescontoRecurso FROM Proc_ConsTarifa");
            if (!r.empty() && r[0][0] == "OK")
                total += std::atof(r[0][1].c_str());
        }
        FTotalBare = Currency::fromDouble(total);
    }
    mysql_close(m);
}

const TParametrosVendaCombo SCombo = {.Agencia_Codigo = QStringLiteral("9802"),
                                      .Agente_Codigo = QString(),
                                      .DataInicial = TDateTime::fromDate(2026, 10, 1),
                                      .DataFinal = TDateTime::fromDate(2026, 10, 31)};
std::vector<std::string> FSqlCombo;
int FLinhasCombo = 0;

// The client's own processor time, in ms: what the load on the server does not move.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_Combo_Relatorio(benchmark::State& state)
{
    TKyClientDataSet d;
    const double cpu = CpuMs();
    for (auto _ : state)
        ProcessarVendaCombo(d, benchConnection(), SCombo);
    state.counters["CpuComboPrograma"] = (CpuMs() - cpu) / double(state.iterations());
    FLinhasCombo = d.RecordCount();
}

void BM_Combo_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    const double cpu = CpuMs();
    for (auto _ : state)
        for (const std::string& s : FSqlCombo)
            benchmark::DoNotOptimize(bareFetch(m, s.c_str()));
    state.counters["CpuComboBare"] = (CpuMs() - cpu) / double(state.iterations());
    mysql_close(m);
}

void Registrar(const char* Nome, std::function<void(benchmark::State&)> F, int Iteracoes, int Repeticoes = 3)
{
    benchmark::RegisterBenchmark(Nome, std::move(F))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(Iteracoes)
        ->Repetitions(Repeticoes)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool(2048);
    KyTestDb::instance().loadDemo();
    TDM dm;
    conectarModuloBench(dm);
    MYSQL* m = bareConnect("qbx");

    // (2) Courtesy tickets on line 00100 over a few of its stretches, sold on 25 days.
    executar(m, "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb,"
                " Desemb, Sentido, Venda, Saida, HorInic, TipoBilh, Categ, Tarifa, NomePass, SitBilh)"
                " SELECT '00001', LPAD('66', 10, ' '), LPAD('CT', 5, ' '), LPAD(seq, 10, '0'), '9801', '00100',"
                " ELT(1 + seq % 3, '0011', '0011', '0012'), ELT(1 + seq % 3, '0014', '0012', '0014'),"
                " ELT(1 + seq % 3, '0011', '0011', '0012'), ELT(1 + seq % 3, '0014', '0012', '0014'), '1',"
                " DATE_ADD('2026-11-01', INTERVAL seq % 25 DAY), DATE_ADD('2026-11-03', INTERVAL seq % 25 DAY),"
                " '08:00', '01', '03', 0, 'CONVIDADO', 'N' FROM seq_1_to_"
                    + std::to_string(Cortesias));
    for (const auto& c : linhas(
             m, "SELECT p.CodLin, p.CodOrig, p.CodDes, p.CodEmb, p.Desemb, t.Id, p.Venda, p.Categ FROM RoDaz.MVDQA50 p"
                " JOIN TipoVeiculo t ON t.CategoriaZVD = p.Categ WHERE p.CodAgExt = '9801' ORDER BY p.Venda")) {
        FChamadas.push_back("CALL Proc_ConsTarifa('" + c[0] + "', '" + c[1] + "', '" + c[2] + "', '" + c[3] + "', '"
                            + c[4] + "', " + c[5] + ", '" + c[6] + "', 1, 1)");
        const auto q = [&](int i) { return QString::fromStdString(c[i]); };
        FPedidos.push_back({.Connection = &benchConnection(),
                            .Linha = q(0),
                            .Origem = q(1),
                            .Destino = q(2),
                            .Embarque = q(3),
                            .Desembarque = q(4),
                            .Categoria = q(7),
                            .DataOperacao = TDateTime::fromQDate(QDate::fromString(q(6), Qt::ISODate)),
                            .BuscarLinhaEstadual = true,
                            .BuscarAdicionalLista = true});
    }
    {
        TKyClientDataSet d;
        benchConnection().OnTrace = [](const QString& sql) {
            FBuscasCortesia += sql.contains(QStringLiteral("CALL Proc_ConsTarifa("));
        };
        ProcessarCortesia(d, benchConnection(), SCortesia);
        benchConnection().OnTrace = {};
    }

    // (3) 500 agents selling at one agency: twenty outbound tickets and ten returns each.
    executar(m, "INSERT INTO Pessoa (Id, Tipo, Nome) SELECT 800000 + seq, 'Fisica', CONCAT('AGENTE ', seq)"
                " FROM seq_1_to_"
                    + std::to_string(Agentes));
    executar(m, "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) SELECT 800000 + seq,"
                " CONCAT('B', seq), LPAD(900000 + seq, 6, '0') FROM seq_1_to_"
                    + std::to_string(Agentes));
    executar(m, "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb,"
                " Desemb, Sentido, Venda, TipoBilh, Tarifa, Seguro, TaxaEmb, SitBilh, Operador)"
                " SELECT '00001', LPAD('BPR', 10, ' '), LPAD('CB', 5, ' '), LPAD(seq, 10, '0'), '9802', '00100',"
                " IF(seq % 3 = 0, '0014', '9802'), IF(seq % 3 = 0, '9802', '0014'), IF(seq % 3 = 0, '0014', '9802'),"
                " IF(seq % 3 = 0, '9802', '0014'), IF(seq % 3 = 0, '2', '1'), DATE_ADD('2026-10-01', INTERVAL seq % 30"
                " DAY), '01', 50 + seq % 40, 1, 2, 'N', LPAD(900001 + seq % "
                    + std::to_string(Agentes) + ", 6, '0') FROM seq_1_to_" + std::to_string(Agentes * 30));
    executar(m, "ANALYZE TABLE RoDaz.MVDQA50, Pessoa, PessoaFuncionario");
    {
        TKyClientDataSet d;
        FSqlCombo = sqlExecutado([&] { ProcessarVendaCombo(d, benchConnection(), SCombo); });
    }

    // (1) The latest month's history alone.
    GerarHistorico(m, 1, PassagensPorMes);
    Registrar(
        "BM_Remarcacao_Historico50mil", [](benchmark::State& s) { Remarcacao(s, Mes(2030, 12), FRemarcacoes50mil); },
        5);
    Registrar("BM_Cortesia_Relatorio", BM_Cortesia_Relatorio, 1);
    Registrar("BM_Cortesia_Motor", BM_Cortesia_Motor, 1);
    Registrar("BM_Cortesia_Bare", BM_Cortesia_Bare, 1);
    // Both sides are mostly the server's reading, which the shared machine's load moves by a fifth
    // from one repetition to the next: many short repetitions, interleaved, for their medians.
    Registrar("BM_Combo_Relatorio", BM_Combo_Relatorio, 2, 21);
    Registrar("BM_Combo_Bare", BM_Combo_Bare, 2, 21);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();

    // The 99 months before it: 5,000,000 history rows in all.
    const int total = 5000000 / EntradasPorPassagem;
    for (int de = PassagensPorMes + 1; de <= total; de += 100000)
        GerarHistorico(m, de, std::min(total, de + 99999));
    Registrar(
        "BM_Remarcacao_Historico5mi", [](benchmark::State& s) { Remarcacao(s, Mes(2030, 12), FRemarcacoes5mi); }, 5);
    Registrar(
        "BM_Remarcacao_Historico5mi_PrimeiroMes",
        [](benchmark::State& s) { Remarcacao(s, Mes(2022, 9), FRemarcacoesPrimeiroMes); }, 5);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto linha = [&](const char* texto, const char* programa, const char* base, double meta) {
        const double p = reporter.time(programa), b = reporter.time(base);
        if (p > 0 && b > 0)
            std::printf("%s: %.1f ms, %.2fx (goal: within %.1fx)\n", texto, p, p / b, meta);
    };
    // Only what ran is told: a case a filter left out has no time, and its 0 ms or its missing count
    // would read as a figure.
    const double pequeno = reporter.time("BM_Remarcacao_Historico50mil"),
                 grande = reporter.time("BM_Remarcacao_Historico5mi"),
                 primeiro = reporter.time("BM_Remarcacao_Historico5mi_PrimeiroMes");
    const int mesPequeno = FRemarcacoes50mil, mesGrande = FRemarcacoes5mi;
    if (pequeno > 0 && grande > 0)
        std::printf("Rebooking page, December 2030 (%d rebookings): %.1f ms over 50,000 history rows, %.1f ms over"
                    " 5,000,000 (%.2fx; %d rebookings both times: %s)\n",
                    mesPequeno, pequeno, grande, grande / pequeno, mesGrande,
                    mesPequeno == mesGrande ? "same" : "DIFFERENT");
    else if (pequeno > 0)
        std::printf("Rebooking page, December 2030 (%d rebookings): %.1f ms over 50,000 history rows\n", mesPequeno,
                    pequeno);
    else if (grande > 0)
        std::printf("Rebooking page, December 2030 (%d rebookings): %.1f ms over 5,000,000 history rows\n", mesGrande,
                    grande);
    if (primeiro > 0)
        std::printf("Rebooking page, its first month over 5,000,000 history rows (%d rebookings): %.1f ms\n",
                    FRemarcacoesPrimeiroMes, primeiro);
    linha("Courtesy report over 5,000 tickets against 5,000 bare Proc_ConsTarifa calls", "BM_Cortesia_Relatorio",
          "BM_Cortesia_Bare", 1.5);
    const auto rodou = [&](std::initializer_list<const char*> casos) {
        return std::all_of(casos.begin(), casos.end(), [&](const char* c) { return reporter.time(c) > 0; });
    };
    if (rodou({"BM_Cortesia_Relatorio", "BM_Cortesia_Bare", "BM_Cortesia_Motor"}))
        std::printf("  priced total %.2f, bare %.2f, the engine ticket by ticket %.2f; %d fare look-ups by the"
                    " report\n",
                    FTotalCortesia.toDouble(), FTotalBare.toDouble(), FTotalMotor.toDouble(), FBuscasCortesia);
    if (const double m = reporter.time("BM_Cortesia_Motor"), b = reporter.time("BM_Cortesia_Bare"); m > 0 && b > 0)
        std::printf("  the fare engine ticket by ticket with its add-on list: %.1f ms, %.2fx the bare calls\n", m,
                    m / b);
    linha("Combo sales of 500 agents against one bare pass over its statements' rows", "BM_Combo_Relatorio",
          "BM_Combo_Bare", 1.2);
    if (rodou({"BM_Combo_Relatorio", "BM_Combo_Bare"}))
        std::printf("  combo rows: %d; the client's processor time per run: %.2f ms, bare %.2f ms\n", FLinhasCombo,
                    reporter.counters["CpuComboPrograma"], reporter.counters["CpuComboBare"]);
    mysql_close(m);
    KyTestDb::shutdown();
    return 0;
}
