// The result grid's commands over a statement's volume: 100,000 rows of 60 columns (integers,
// money, dates, texts) in a grid with a footer ("Total Geral:" and the money sums) and grouped by
// agency with one group collapsed. "Copiar todos os registros" builds its text against the same
// text built over a plain table of the same rows; the xlsx export of the grouped and footed view
// against libxlsxwriter alone writing the same cells. Needs no server.
#include "BenchSupport.h"
#include "ClientDataSet.h"
#include "DataSource.h"
#include "DateTime.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Rows = 100000;
constexpr int Inteiros = 20, Moedas = 20, Datas = 10, Textos = 10;
constexpr int Colunas = Inteiros + Moedas + Datas + Textos;
constexpr int Agencias = 40;

QString nome(const char* prefixo, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i + 1, 2, 10, QLatin1Char('0'));
}

// The rows, as a plain table holds them: the agency (first text column) groups them.
struct Plano {
    std::vector<std::vector<Variant>> linhas;
};

const Plano& plano()
{
    static const Plano p = [] {
        Plano p;
        p.linhas.reserve(Rows);
        const TDateTime inicio = TDateTime::fromDate(2026, 1, 1);
        for (int r = 0; r < Rows; ++r) {
            std::vector<Variant> l;
            l.reserve(Colunas);
            for (int c = 0; c < Inteiros; ++c)
                l.emplace_back(r * (c + 1) % 100000);
            for (int c = 0; c < Moedas; ++c)
                l.emplace_back(Currency::fromRaw(std::int64_t(r % 9973) * 125 * (c + 1)));
            for (int c = 0; c < Datas; ++c)
                l.emplace_back(inicio.addDays((r + c) % 365));
            l.emplace_back(QStringLiteral("AGÊNCIA %1").arg(r % Agencias, 3, 10, QLatin1Char('0')));
            for (int c = 1; c < Textos; ++c)
                l.emplace_back(QStringLiteral("Texto %1 da coluna %2").arg(r % 997).arg(c));
            p.linhas.push_back(std::move(l));
        }
        return p;
    }();
    return p;
}

QString alvo(const char* arquivo)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(arquivo));
}

// The grid as a screen builds it, with its footer, grouping and commands.
struct Grade {
    TKyClientDataSet ds;
    DataSource fonte;
    QWidget janela;
    TKyDBGrid* grade = nullptr;
    TKyDBGridFooter* rodape = nullptr;
    TKyAgrupamentoGrade* grupos = nullptr;
    TKyGridComandos* comandos = nullptr;
    std::vector<QByteArray> nomes;

    Grade()
    {
        std::vector<TKyCampoMemoria> campos;
        for (int c = 0; c < Colunas; ++c) {
            const char* prefixo = c < Inteiros            ? "Inteiro"
                                  : c < Inteiros + Moedas ? "Valor"
                                  : c < Colunas - Textos  ? "Data"
                                                          : "Texto";
            const int i = c < Inteiros            ? c
                          : c < Inteiros + Moedas ? c - Inteiros
                          : c < Colunas - Textos  ? c - Inteiros - Moedas
                                                  : c - Colunas + Textos;
            nomes.push_back(nome(prefixo, i).toLatin1());
            const TFieldType tipo = c < Inteiros            ? ftInteger
                                    : c < Inteiros + Moedas ? ftCurrency
                                    : c < Colunas - Textos  ? ftDate
                                                            : ftString;
            campos.push_back({.Nome = nomes.back().constData(), .Tipo = tipo, .Tamanho = tipo == ftString ? 40 : 0});
        }
        std::vector<std::vector<Variant>> registros = plano().linhas;
        ds.Criar(campos, std::move(registros));
        for (int c = Inteiros; c < Inteiros + Moedas; ++c)
            ds.FieldByName(QString::fromLatin1(nomes[std::size_t(c)])).setDisplayFormat(QStringLiteral("#,##0.00"));
        fonte.setDataSet(&ds);
        auto* layout = new QVBoxLayout(&janela);
        grade = new TKyDBGrid(&janela);
        grade->setObjectName(QStringLiteral("cxGridDados"));
        grade->setDataSource(&fonte);
        layout->addWidget(grade);
        rodape = new TKyDBGridFooter(grade, &janela);
        layout->addWidget(rodape);
        rodape->SetText(QStringLiteral("Inteiro01"), QStringLiteral("Total Geral:"));
        for (int c = Inteiros; c < Inteiros + Moedas; ++c)
            rodape->SetSum(QString::fromLatin1(nomes[std::size_t(c)]), QStringLiteral("#,##0.00"));
        grupos = KyAgrupamentoGrade(*grade);
        for (int c = Inteiros; c < Inteiros + Moedas; ++c)
            grupos->Grupos().SetSoma(QString::fromLatin1(nomes[std::size_t(c)]),
                                     QStringLiteral("Total pago: #,##0.00"));
        comandos = KyComandosGrade(*grade, "popDados", rodape);
        comandos->SetAgrupamento(grupos);
        // Grouped by agency (the shown tree is the screen's, not the export's work), one group collapsed.
        grupos->Grupos().SetNiveis({QStringLiteral("Texto01")});
        grupos->Grupos().Recolher(QStringLiteral("AGÊNCIA 007"), true);
    }
};

Grade& grade()
{
    static Grade g;
    return g;
}

std::vector<TKyGridCopyColumn> colunasCopia()
{
    std::vector<TKyGridCopyColumn> c;
    for (const QByteArray& n : grade().nomes)
        c.push_back({QString::fromLatin1(n), QString::fromLatin1(n)});
    return c;
}

QString textoCelula(const Variant& v, int coluna)
{
    if (coluna < Inteiros)
        return QString::number(v.toInt());
    if (coluna < Inteiros + Moedas)
        return FormatCurr(QStringLiteral("#,##0.00"), v.toCurrency());
    if (coluna < Colunas - Textos)
        return FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.toDateTime());
    return v.toString();
}

// The same text over the plain rows.
QString copiaPlana()
{
    QStringList linhas;
    QStringList titulos;
    for (const QByteArray& n : grade().nomes)
        titulos << QString::fromLatin1(n);
    linhas << titulos.join(QLatin1Char('\t'));
    QStringList valores;
    for (const std::vector<Variant>& l : plano().linhas) {
        valores.clear();
        for (int c = 0; c < Colunas; ++c)
            valores << textoCelula(l[std::size_t(c)], c);
        linhas << valores.join(QLatin1Char('\t'));
    }
    return linhas.join(QStringLiteral("\r\n"));
}

// The same cells by libxlsxwriter alone: the groups in order with their sums, the records of the
// open ones, the footer.
void bibliotecaSozinha()
{
    const Plano& p = plano();
    std::map<QString, std::vector<int>> porAgencia;
    const int colAgencia = Inteiros + Moedas + Datas;
    for (int r = 0; r < Rows; ++r)
        porAgencia[p.linhas[std::size_t(r)][colAgencia].toString()].push_back(r);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray caminho = alvo("sozinha.xlsx").toUtf8();
    lxw_workbook* book = workbook_new_opt(caminho.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Plan1");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* moeda = workbook_add_format(book);
    format_set_num_format(moeda, "#,##0.00");
    lxw_format* data = workbook_add_format(book);
    format_set_num_format(data, "dd/mm/yyyy");
    for (int c = 0; c < Colunas; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), grade().nomes[std::size_t(c)].constData(), bold);
    lxw_row_t linha = 1;
    std::vector<Currency> total(Moedas);
    for (const auto& [agencia, registros] : porAgencia) {
        std::vector<Currency> somas(Moedas);
        for (int r : registros)
            for (int c = 0; c < Moedas; ++c)
                somas[std::size_t(c)] += p.linhas[std::size_t(r)][std::size_t(Inteiros + c)].toCurrency();
        const QByteArray titulo = QStringLiteral("Texto01: %1 (%2)").arg(agencia).arg(registros.size()).toUtf8();
        worksheet_write_string(sheet, linha, 0, titulo.constData(), nullptr);
        for (int c = 0; c < Moedas; ++c) {
            const QByteArray s =
                (QStringLiteral("Total pago: ") + FormatCurr(QStringLiteral("#,##0.00"), somas[std::size_t(c)]))
                    .toUtf8();
            worksheet_write_string(sheet, linha, lxw_col_t(Inteiros + c), s.constData(), nullptr);
            total[std::size_t(c)] += somas[std::size_t(c)];
        }
        ++linha;
        if (agencia == QStringLiteral("AGÊNCIA 007"))
            continue;
        for (int r : registros) {
            const std::vector<Variant>& l = p.linhas[std::size_t(r)];
            for (int c = 0; c < Colunas; ++c) {
                const Variant& v = l[std::size_t(c)];
                if (c < Inteiros)
                    worksheet_write_number(sheet, linha, lxw_col_t(c), v.toInt(), nullptr);
                else if (c < Inteiros + Moedas)
                    worksheet_write_number(sheet, linha, lxw_col_t(c), v.toCurrency().toDouble(), moeda);
                else if (c < Colunas - Textos)
                    worksheet_write_number(sheet, linha, lxw_col_t(c), v.toDateTime().value(), data);
                else
                    worksheet_write_string(sheet, linha, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            }
            ++linha;
        }
    }
    worksheet_write_string(sheet, linha, 0, "Total Geral:", nullptr);
    for (int c = 0; c < Moedas; ++c)
        worksheet_write_number(sheet, linha, lxw_col_t(Inteiros + c), total[std::size_t(c)].toDouble(), moeda);
    if (workbook_close(book) != LXW_NO_ERROR)
        std::abort();
}

void BM_Comandos_CopiarTodos(benchmark::State& state)
{
    const auto colunas = colunasCopia();
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyAllText(grade().ds, colunas));
}

void BM_ModeloPlano_CopiarTodos(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(copiaPlana());
}

void BM_Comandos_XlsxAgrupadoComRodape(benchmark::State& state)
{
    for (auto _ : state)
        if (!grade().comandos->ExportTo(alvo("comandos.xlsx")))
            std::abort();
}

void BM_Libxlsxwriter_XlsxAgrupadoComRodape(benchmark::State& state)
{
    for (auto _ : state)
        bibliotecaSozinha();
}

BENCHMARK(BM_Comandos_CopiarTodos)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ModeloPlano_CopiarTodos)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Comandos_XlsxAgrupadoComRodape)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Libxlsxwriter_XlsxAgrupadoComRodape)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    grade();
    // Both texts equal before anything is timed, and the grouped export's rows as the plain one's.
    if (CopyAllText(grade().ds, colunasCopia()) != copiaPlana()) {
        std::fprintf(stderr, "copy all differs from the plain text\n");
        return 1;
    }
    const GridExportSource fonte = grade().comandos->ExportSource();
    const int esperadas = Agencias + Rows - Rows / Agencias + 1;
    if (fonte.rowCount != esperadas) {
        std::fprintf(stderr, "grouped export has %d rows, expected %d\n", fonte.rowCount, esperadas);
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copia = reporter.time("BM_Comandos_CopiarTodos"), plana = reporter.time("BM_ModeloPlano_CopiarTodos");
    if (copia > 0 && plana > 0)
        std::printf("copy all of 100,000 x 60: %.0f ms, %.3fx of the plain text (goals: within 1.2x, under 1 s)\n",
                    copia, copia / plana);
    const double xlsx = reporter.time("BM_Comandos_XlsxAgrupadoComRodape"),
                 sozinha = reporter.time("BM_Libxlsxwriter_XlsxAgrupadoComRodape");
    if (xlsx > 0 && sozinha > 0)
        std::printf("grouped and footed xlsx export of 100,000 x 60: %.3fx of libxlsxwriter alone (goal: within 2x)\n",
                    xlsx / sozinha);
    return 0;
}
