// The manual fare table over one line of 51 stops with 1,250 itineraries and 4 vehicle types
// (5,000 grid rows) in one validity: the grid's load against the bare SELECT it runs; "Salvar" of
// 1,000 changed rows (dataset posts with their audit rows) against a bare loop of the same
// UPDATEs in one transaction, and against the save's own statements sent bare, checked first to
// write the same fares and audit rows; and the import of the grid's own 5,000-row sheet.
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "ModuloBench.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyTestDb.h"
#include "Exception.h"
#include "KyZDataSet.h"
#include "TarifasManuais.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Paradas = 51;
constexpr int Itinerarios = 1250;
constexpr int Tipos = 4;
constexpr int Linhas = Itinerarios * Tipos;
constexpr int Alteradas = 1000;

TDM* dm = nullptr;
QString planilha;

void prepararDados()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (1, 'PR', 'Paraná', 1, 19.5),"
                       " (2, 'SC', 'Santa Catarina', 1, 17)"),
        QStringLiteral("INSERT INTO UFEquivalenciaICMS (UF_Id, UF_Id_Destino, ICMS) VALUES (1, 2, 12), (2, 1, 12),"
                       " (1, 1, 19.5), (2, 2, 17)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'Curitiba', 1, 0),"
                       " (2, 'Joinville', 2, 0)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id)"
                       " SELECT seq, LPAD(seq, 4, '0'), CONCAT('Parada ', seq), 'Agência', 1 + seq MOD 2"
                       " FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (1, 'Juridica', 'VIACAO BENCH',"
                       " 'VIACAO BENCH', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '07401')"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, IncideICMS) VALUES (1, 'Bench', 1)"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " PoderConcedente_Id) VALUES (1, 'R0001', 1, 1, %1, 1)")
            .arg(Paradas),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
                       " SELECT seq, LPAD(seq, 2, '0'), CONCAT('Tipo ', seq), CONCAT('T', seq) FROM seq_1_to_%1")
            .arg(Tipos),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id)"
                       " SELECT seq, 1, seq FROM seq_1_to_%1")
            .arg(Tipos),
        QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo)"
                       " SELECT seq, 1, seq, CONCAT('R-', seq) FROM seq_1_to_%1")
            .arg(Tipos),
        QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (1, 'Asfalto'), (2, 'Terra')"),
        QStringLiteral(
            "INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (1, 1, 1), (2, 1, 2)"),
        QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData) VALUES"
                       " (1, 1, '2031-01-01'), (2, 1, '2030-01-01')"),
        QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                       " PisoPoderConcedente_Id, Valor)"
                       " SELECT v.seq, t.seq, p.seq, 0.15 + t.seq * 0.03 + p.seq * 0.05"
                       " FROM seq_1_to_2 v, seq_1_to_%1 t, seq_1_to_2 p")
            .arg(Tipos),
        QStringLiteral(
            "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
            " SELECT 1, a.seq, b.seq, a.seq * 100 + b.seq FROM seq_1_to_%1 a JOIN seq_1_to_%1 b ON b.seq > a.seq"
            " ORDER BY a.seq, b.seq LIMIT %2")
            .arg(Paradas)
            .arg(Itinerarios),
        QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)"
                       " SELECT i.Id, p.seq, (i.SeccionamentoFinal_Id - i.SeccionamentoInicial_Id) * 25"
                       " * IF(p.seq = 1, 0.8, 0.2) FROM ItinerarioLinha i, seq_1_to_2 p"),
        QStringLiteral("INSERT INTO TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa)"
                       " SELECT seq, 9999, 4.5, '2030-06-01' FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO TipoAdicionalTarifa (Id, Descricao, Seguro) VALUES (1, 'Bordo', 0)"),
        QStringLiteral(
            "INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id, Valor,"
            " Ida, Volta) SELECT 1, Id, 1, 2.5, 1, 0 FROM ItinerarioLinha WHERE Id MOD 3 = 0"),
        // Manual fares on the first itineraries of every type: the rows the save changes.
        QStringLiteral("INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
                       " ValorVolta, ValorIdaReferencial, ValorVoltaReferencial)"
                       " SELECT 1, p.seq, i.Id, 50, 51, 52, 53"
                       " FROM (SELECT Id FROM ItinerarioLinha ORDER BY Id LIMIT %2) AS i, seq_1_to_%1 p")
            .arg(Tipos)
            .arg(Alteradas / Tipos),
    });
}

TFiltroTarifaManual filtro()
{
    TFiltroTarifaManual f;
    f.PoderConcedente_Id = 1;
    f.Linha_Codigo = QStringLiteral("R0001");
    f.DataVigencia = TDateTime::fromDate(2031, 1, 1);
    return f;
}

// The load's statement with its values written in, for the bare client.
std::string sqlBare()
{
    SqlBinds binds;
    QString sql = SqlTarifasManuais(filtro(), binds);
    for (const SqlBind& b : binds) {
        const QString valor = b.value.type() == Variant::Type::DateTime
                                  ? QStringLiteral("'2031-01-01'")
                                  : QStringLiteral("'%1'").arg(b.value.toString());
        sql.replace(QLatin1Char(':') + QString::fromLatin1(b.name), valor);
    }
    return sql.toStdString();
}

void BM_Carga_Sistema(benchmark::State& state)
{
    TKyClientDataSet cds;
    PrepararCdsTarifaManual(cds);
    for (auto _ : state) {
        CarregarTarifasManuais(dm->Connection, filtro(), cds);
        if (cds.RecordCount() != Linhas)
            std::abort();
    }
}

void BM_Carga_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    const std::string sql = sqlBare();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}

// The fares of the rows with a manual fare, each run another value.
// The outward fare of every row with a manual fare set to the value, as the clerk types it.
void editar(TKyClientDataSet& cds, int valor)
{
    for (cds.First(); !cds.Eof(); cds.Next())
        if (cds.FieldByName("TarifaManualAtualVolta").AsCurrency() > Currency()) {
            cds.Edit();
            cds.FieldByName("TarifaIda").setAsCurrency(Currency(valor));
            cds.Post();
        }
}

int salvar(TKyZDataSet& ds, TKyClientDataSet& cds)
{
    int salvas = 0;
    try {
        salvas = SalvarTarifasManuais(ds, cds);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    }
    if (salvas != Alteradas) {
        std::fprintf(stderr, "saved %d\n", salvas);
        std::abort();
    }
    return salvas;
}

void BM_Salvar_Sistema(benchmark::State& state)
{
    TKyClientDataSet cds;
    PrepararCdsTarifaManual(cds);
    CarregarTarifasManuais(dm->Connection, filtro(), cds);
    TKyZDataSet ds;
    ds.setConnection(&dm->Connection);
    PrepararDsTarifaManual(ds);
    // Runs of the program's passes follow one another: each writes a value the last did not. The
    // values lie apart from the bare side's (60-109) and the capture's, which a run may load: a
    // value equal to the loaded one is no change, and nothing would be saved.
    static int rodada = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editar(cds, 110 + ++rodada % 50);
        state.ResumeTiming();
        salvar(ds, cds);
    }
}

// Two saves of the program, each statement with its values written in: the second writes back the
// value the first replaced, so replayed in turn every run changes every row.
std::vector<std::string> ComandosSalvar[2];

// The fares of the table and the number of audit rows, to compare the two sides' writes.
std::string estadoGravado(MYSQL* m)
{
    const char* sql = "SELECT CONCAT((SELECT MD5(GROUP_CONCAT(Id, ':', ValorIda, ':', ValorVolta, ':',"
                      " ValorIdaReferencial, ':', ValorVoltaReferencial ORDER BY Id)) FROM TarifaManual), '/',"
                      " (SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'TarifaManual'))";
    if (mysql_query(m, sql) != 0)
        std::abort();
    MYSQL_RES* res = mysql_store_result(m);
    MYSQL_ROW row = mysql_fetch_row(res);
    std::string r = row && row[0] ? row[0] : "";
    mysql_free_result(res);
    return r;
}

// The program's two saves captured and replayed bare from the same starting state: the fares and
// the audit rows come out the same.
bool capturarSalvar()
{
    MYSQL* m = bareConnect("qbx");
    TKyClientDataSet cds;
    PrepararCdsTarifaManual(cds);
    CarregarTarifasManuais(dm->Connection, filtro(), cds);
    TKyZDataSet ds;
    ds.setConnection(&dm->Connection);
    PrepararDsTarifaManual(ds);
    const std::string inicio = estadoGravado(m);
    for (int i = 0; i < 2; ++i) {
        editar(cds, 98 + i);
        ComandosSalvar[i] = capturarComandos(dm->Connection, [&] { salvar(ds, cds); });
    }
    const std::string programa = estadoGravado(m);
    // Back to the starting fares (the audit rows stay, and are counted from there).
    editar(cds, 50);
    salvar(ds, cds);
    const std::string volta = estadoGravado(m);
    for (const auto& comandos : ComandosSalvar)
        repetirComandos(m, comandos);
    const std::string bare = estadoGravado(m);
    mysql_close(m);
    // The audit counts of both sides grow by the same number of rows from their starting points.
    const auto md5 = [](const std::string& e) { return e.substr(0, e.find('/')); };
    const auto linhas = [](const std::string& e) { return std::atoll(e.substr(e.find('/') + 1).c_str()); };
    const bool igual = md5(programa) == md5(bare) && md5(inicio) != md5(programa)
                       && linhas(programa) - linhas(inicio) == linhas(bare) - linhas(volta)
                       && linhas(programa) > linhas(inicio);
    if (!igual)
        std::fprintf(stderr, "the replayed save differs: program %s from %s, bare %s from %s\n", programa.c_str(),
                     inicio.c_str(), bare.c_str(), volta.c_str());
    return igual;
}

// The program's own statements of a save sent bare: the lock read, the audit rows and the update.
void BM_Salvar_MesmasInstrucoes(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    int vez = 0;
    for (auto _ : state)
        repetirComandos(m, ComandosSalvar[vez++ % 2]);
    state.counters["statements"] = double(ComandosSalvar[0].size());
    mysql_close(m);
}

void BM_Salvar_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    std::vector<int> itinerarios;
    {
        if (mysql_query(m, "SELECT DISTINCT ItinerarioLinha_Id FROM TarifaManual ORDER BY 1") != 0)
            std::abort();
        MYSQL_RES* res = mysql_store_result(m);
        while (MYSQL_ROW row = mysql_fetch_row(res))
            itinerarios.push_back(std::atoi(row[0]));
        mysql_free_result(res);
    }
    int rodada = 0;
    for (auto _ : state) {
        ++rodada;
        if (mysql_query(m, "START TRANSACTION") != 0)
            std::abort();
        for (int i : itinerarios)
            for (int p = 1; p <= Tipos; ++p) {
                const std::string sql = "UPDATE TarifaManual SET ValorIda = " + std::to_string(60 + rodada % 50)
                                        + ", ValorVolta = 51, ValorIdaReferencial = 52, ValorVoltaReferencial = 53"
                                          " WHERE VigenciaTarifa_Id = 1 AND PrefixoLinha_Id = "
                                        + std::to_string(p) + " AND ItinerarioLinha_Id = " + std::to_string(i);
                if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0)
                    std::abort();
            }
        if (mysql_query(m, "COMMIT") != 0)
            std::abort();
    }
    mysql_close(m);
}

void BM_Importar(benchmark::State& state)
{
    TKyClientDataSet cds;
    PrepararCdsTarifaManual(cds);
    CarregarTarifasManuais(dm->Connection, filtro(), cds);
    for (auto _ : state)
        if (ImportarTarifaManual(planilha, cds) != Linhas)
            std::abort();
}

// Both sides of each ratio as medians of five runs, interleaved (initInterleaved): run one after
// the other, a burst of the shared machine's load fell on one side alone.
void emPares(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(0.5)->UseRealTime()->Repetitions(5);
    b->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Carga_Sistema)->Apply(emPares);
BENCHMARK(BM_Carga_Bare)->Apply(emPares);
BENCHMARK(BM_Salvar_Sistema)->Apply(emPares);
BENCHMARK(BM_Salvar_Bare)->Apply(emPares);
BENCHMARK(BM_Salvar_MesmasInstrucoes)->Apply(emPares);
BENCHMARK(BM_Importar)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    QTemporaryDir pasta;
    {
        TDM modulo;
        dm = &modulo;
        conectarModuloBench(modulo);
        {
            TKyClientDataSet cds;
            PrepararCdsTarifaManual(cds);
            CarregarTarifasManuais(modulo.Connection, filtro(), cds);
            planilha = pasta.filePath(QStringLiteral("tarifas.xlsx"));
            ExportarTarifaManual(cds, planilha);
        }
        if (!capturarSalvar())
            return 1;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double cs = reporter.time("BM_Carga_Sistema"), cb = reporter.time("BM_Carga_Bare");
        const double ss = reporter.time("BM_Salvar_Sistema"), sb = reporter.time("BM_Salvar_Bare");
        const double im = reporter.time("BM_Importar");
        if (cs > 0 && cb > 0)
            std::printf("Grid load              %.3fx of the bare SELECT of its 5,000 rows (goal: within 2x)\n",
                        cs / cb);
        if (ss > 0 && sb > 0)
            std::printf("Save of 1,000 rows     %.3fx of the bare UPDATE loop in one transaction (goal: within 3x)\n",
                        ss / sb);
        if (const double sm = reporter.time("BM_Salvar_MesmasInstrucoes"); ss > 0 && sm > 0)
            std::printf("                       %.3fx of its own %zu statements sent bare, checked to write the same"
                        " fares and audit rows\n",
                        ss / sm, ComandosSalvar[0].size());
        if (im > 0)
            std::printf("Import of 5,000 rows   %.0f ms (goal: under 2,000 ms)\n", im);
        dm = nullptr;
    }
    KyTestDb::shutdown();
    return 0;
}
