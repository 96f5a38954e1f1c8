// "Exportar TXT" of the fiscal bookkeeping export over the statements' volume (VolumeDemonstrativos.h
// with its sales, the vouchers turned back into fiscal tickets): one state and one month, about
// 40,000 tickets of 100 fields each, from the query to the file closed (the listing loaded as the
// screen loads it, the records built, the file written aside and moved into place), against the
// same SELECT fetched by a bare Connector/C client with the same lines formatted by a plain loop
// and written to a file; goal within 1.5x. Both files are compared byte for byte before timing.
#include "BenchSupport.h"
#include "EscritaFiscal.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"
#include "uKitDemonstrativo.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cinttypes>

namespace {

using namespace volumeDemonstrativos;

QTemporaryDir* FPasta = nullptr;
int FLinhas = 0;

TParametrosEscritaFiscal Parametros()
{
    return {.UF_Sigla = QStringLiteral("PR"),
            .DataInicial = TDateTime::fromDate(2030, 3, 1),
            .DataFinal = TDateTime::fromDate(2030, 3, 31)};
}

QString Arquivo(const char* Nome)
{
    return FPasta->filePath(QString::fromLatin1(Nome));
}

std::string SqlLiteral(const QString& Sql, SqlBinds binds)
{
    QString sql = Sql;
    std::sort(binds.begin(), binds.end(),
              [](const SqlBind& a, const SqlBind& b) { return std::strlen(a.name) > std::strlen(b.name); });
    for (const SqlBind& b : binds) {
        QString valor = b.value.toString();
        if (b.type == ftDate)
            valor = b.value.toDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd"));
        sql.replace(QLatin1Char(':') + QLatin1String(b.name), QLatin1Char('\'') + valor + QLatin1Char('\''));
    }
    return sql.toStdString();
}

void exportar()
{
    TKyClientDataSet dados;
    PrepararDadosEscritaFiscal(dados);
    SqlBinds binds;
    const QString sql = SqlEscritaFiscal(Parametros(), binds);
    std::vector<std::vector<Variant>> linhas;
    FLinhas = CarregarDemonstrativo(
        DM->ConnectionLeitura, sql, binds, {},
        [&linhas, leitor = TLeitorEscritaFiscal()](const DataSet& q) mutable { linhas.push_back(leitor(q)); });
    dados.AppendRecords(std::move(linhas));
    GravarArquivoEscritaFiscal(Arquivo("PR-sistema.txt"), ArquivoEscritaFiscal(dados));
}

void BM_EscritaFiscal_Sistema(benchmark::State& state)
{
    for (auto _ : state)
        exportar();
}

// "ddmmyy" of a "yyyy-mm-dd" text.
void data(std::string& out, const char* v)
{
    if (!v || std::strlen(v) < 10)
        return;
    out.append(v + 8, 2).append(v + 5, 2).append(v + 2, 2);
}

// A whole number of a digits-only text, without its leading zeros.
void inteiro(std::string& out, const char* v)
{
    while (*v == '0' && v[1])
        ++v;
    out += v;
}

// A decimal text with exactly n decimals (the server gives at least that many).
void valor(std::string& out, const char* v, int n)
{
    if (!v) {
        out += n == 2 ? "0.00" : "0.0000";
        return;
    }
    const char* ponto = std::strchr(v, '.');
    if (!ponto) {
        out += v;
        out += n == 2 ? ".00" : ".0000";
        return;
    }
    out.append(v, std::size_t(ponto - v) + 1 + std::size_t(n));
}

void campo(std::string& out, const char* texto, bool primeiro = false)
{
    if (!primeiro)
        out += ',';
    out += '"';
    if (texto)
        out += texto;
    out += '"';
}

void repetir(std::string& out, int n, const char* texto)
{
    for (int i = 0; i < n; ++i)
        campo(out, texto);
}

std::size_t exportarBare(MYSQL* m, const std::string& sql, const char* nome)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::abort();
    }
    MYSQL_RES* res = mysql_store_result(m);
    std::string out;
    std::string t;
    // Codigo, Modelo, Serie, Bilhete, DataVenda, DataViagem, Tarifa, TipoBilhete, ValorPassagem,
    // UFOrigem, UFDestino, ICMSEstadual, ValorICMS, CFOP, IBGE origem, destino, emitente, Situacao.
    while (MYSQL_ROW r = mysql_fetch_row(res)) {
        campo(out, "1", true);
        t.clear(), inteiro(t, r[0]), campo(out, t.c_str());
        campo(out, "6050");
        campo(out, r[13]);
        campo(out, "01");
        t.clear(), inteiro(t, r[3]), campo(out, t.c_str()), campo(out, t.c_str());
        campo(out, "13");
        campo(out, "BPR");
        campo(out, r[2]);
        t.clear(), data(t, r[4]), campo(out, t.c_str()), campo(out, t.c_str());
        campo(out, r[9]), campo(out, r[10]), campo(out, r[16]);
        campo(out, "N"), campo(out, "N"), campo(out, r[17]), campo(out, "V"), campo(out, "C"), campo(out, "");
        t.clear(), valor(t, r[11], 4), campo(out, t.c_str());
        t.clear(), valor(t, r[6], 2), campo(out, t.c_str()), campo(out, t.c_str());
        t.clear(), valor(t, r[12], 2), campo(out, t.c_str());
        repetir(out, 14, "0.00");
        campo(out, "0"), campo(out, "N");
        repetir(out, 2, "00000000");
        repetir(out, 13, "");
        campo(out, "00000000");
        repetir(out, 4, "");
        repetir(out, 6, "0.00");
        repetir(out, 4, "");
        campo(out, "0.00"), campo(out, "");
        repetir(out, 2, "0.0000");
        repetir(out, 7, "");
        repetir(out, 5, "0.00");
        repetir(out, 4, "");
        repetir(out, 3, "0.00");
        repetir(out, 2, "");
        campo(out, r[14]), campo(out, r[15]);
        repetir(out, 2, "");
        out += "\r\n";
    }
    mysql_free_result(res);
    FILE* f = std::fopen(nome, "wb");
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
    return out.size();
}

void BM_EscritaFiscal_Bare(benchmark::State& state)
{
    SqlBinds binds;
    // The statement first: its binds are filled as it is built.
    const QString consulta = SqlEscritaFiscal(Parametros(), binds);
    const std::string sql = SqlLiteral(consulta, binds);
    const QByteArray nome = Arquivo("PR-bare.txt").toLocal8Bit();
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(exportarBare(m, sql, nome.constData()));
    mysql_close(m);
}

QByteArray ler(const QString& Nome)
{
    QFile f(Nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar(true);
    GerarVendas();
    // The vouchers back to fiscal tickets; seven of the fifteen localities in Paraná (12.5 % ICMS),
    // each with its IBGE code.
    QStringList preparo =
        EmFatias(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Modelo = 'BPR' WHERE Id BETWEEN :De AND :Ate"), Passagens);
    preparo << QStringLiteral("UPDATE Localidade SET UF_Id = IF(Id <= 7, 1, 2), CodigoIBGE = 4100000 + Id")
            << QStringLiteral("UPDATE UF SET ICMSSaida = 12.5")
            << QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, Localidade, UF");
    KyTestDb::instance().exec(preparo);
    QTemporaryDir pasta;
    FPasta = &pasta;
    TDM dm;
    conectarModuloBench(dm);
    // Both sides write the same bytes before either is timed.
    exportar();
    {
        SqlBinds binds;
        const QString consulta = SqlEscritaFiscal(Parametros(), binds);
        const std::string sql = SqlLiteral(consulta, binds);
        MYSQL* m = bareConnect("qbx");
        exportarBare(m, sql, Arquivo("PR-bare.txt").toLocal8Bit().constData());
        mysql_close(m);
    }
    const QByteArray sistema = ler(Arquivo("PR-sistema.txt")), bare = ler(Arquivo("PR-bare.txt"));
    if (sistema != bare || FLinhas < 30000) {
        std::fprintf(stderr, "escritafiscal: %d tickets; the files differ (%" PRIdPTR " and %" PRIdPTR " bytes)\n",
                     FLinhas, std::intptr_t(sistema.size()), std::intptr_t(bare.size()));
        std::abort();
    }
    for (const auto& [nome, funcao] : {std::pair{"BM_EscritaFiscal_Sistema", &BM_EscritaFiscal_Sistema},
                                       std::pair{"BM_EscritaFiscal_Bare", &BM_EscritaFiscal_Bare}})
        benchmark::RegisterBenchmark(nome, funcao)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double s = reporter.time("BM_EscritaFiscal_Sistema"), b = reporter.time("BM_EscritaFiscal_Bare");
    if (s > 0 && b > 0)
        std::printf("Fiscal bookkeeping export, one state and one month of %d tickets: %.0f ms, %.2fx the bare SELECT"
                    " with its lines formatted and written (goal: within 1.5x)\n",
                    FLinhas, s, s / b);
    FPasta = nullptr;
    KyTestDb::shutdown();
    return 0;
}
