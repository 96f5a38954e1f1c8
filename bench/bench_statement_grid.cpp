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
#include "FormatsPadded.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "XlsxSameCells.h"

#include <QApplication>
#include <QFile>
#include <QVBoxLayout>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

// Times two grid commands, copying all records as text and exporting to xlsx, against hand-written
// code that produces the same output from the same rows. One set of rows is built once; the grid
// side takes a copy of it into its dataset, while the reference side reads it directly, and both
// sides take the column names from the grid object. Before any timing, the program compares the
// two texts, the export's row count and the cells of both workbooks, and ends with an error if
// they differ. The grid is built after the application object, because it holds widgets, and
// before the timed loops, so its construction is not measured.
constexpr int Rows = 100000;
constexpr int Inteiros = 20, Moedas = 20, Datas = 10, Textos = 10;
// Columns lie in this fixed order, and the code below tells a column's kind from its index alone:
// 0-19 integers, 20-39 amounts, 40-49 dates, 50-59 texts. Changing a count moves every later
// boundary.
constexpr int Colunas = Inteiros + Moedas + Datas + Textos;
// Divides Rows exactly, 2,500 records to each agency; the row count expected in main relies on it.
constexpr int Agencias = 40;

// Numbers from one with two digits, so ("Texto", 0) gives "Texto01". The footer, the grouping and
// the group titles spell such names out literally and must keep to this form.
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
            // The product is taken before the remainder and stays within int: the largest is
            // 99,999 * 20 = 1,999,980, which leaves 99,980.
            for (int c = 0; c < Inteiros; ++c)
                l.emplace_back(r * (c + 1) % 100000);
            for (int c = 0; c < Moedas; ++c)
                l.emplace_back(Currency::fromRaw(std::int64_t(r % 9973) * 125 * (c + 1)));
            // Offsets run from 0 to 364, so the dates stay within 2026.
            for (int c = 0; c < Datas; ++c)
                l.emplace_back(inicio.addDays((r + c) % 365));
            // Row 47 falls in "AGÊNCIA 007". The three-digit padding makes text order equal
            // numeric order, which the sorted map in bibliotecaSozinha turns into the order of the
            // groups.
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
    // One directory for the whole run, removed when the static is destroyed at exit. A repeated
    // name gives the same path, so each timed iteration writes over the file of the one before.
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(arquivo));
}

// The grid as a screen builds it, with its footer, grouping and commands.
struct Grade {
    // Members are destroyed in reverse order, so the window, with the grid and footer it owns,
    // goes before the data source and dataset they show.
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
            // Position within the column's own kind: column 45 gives 45 - 40 = 5, named "Data06",
            // and column 50 gives 50 - 60 + 10 = 0, named "Texto01".
            const int i = c < Inteiros            ? c
                          : c < Inteiros + Moedas ? c - Inteiros
                          : c < Colunas - Textos  ? c - Inteiros - Moedas
                                                  : c - Colunas + Textos;
            nomes.push_back(nome(prefixo, i).toLatin1());
            const TFieldType tipo = c < Inteiros            ? ftInteger
                                    : c < Inteiros + Moedas ? ftCurrency
                                    : c < Colunas - Textos  ? ftDate
                                                            : ftString;
            // Nome points into the byte array kept in nomes. Growth of that vector moves the
            // arrays but not their heap data, so the pointers gathered here still hold when Criar
            // reads them.
            campos.push_back({.Nome = nomes.back().constData(), .Tipo = tipo, .Tamanho = tipo == ftString ? 40 : 0});
        }
        // A copy, since Criar takes the rows by move and the reference side still needs the
        // originals.
        std::vector<std::vector<Variant>> registros = plano().linhas;
        ds.Criar(campos, std::move(registros));
        // The same picture as in copiaPlana; with another one the texts compared in main would
        // differ.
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
        // The export then keeps this group's heading and sums but leaves out its 2,500 records,
        // while the copy of all records still includes them. bibliotecaSozinha skips the same
        // agency by name, so the two literals must change together.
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
    // The same name fills both strings of a column, which lets the heading line match the one
    // copiaPlana writes from nomes.
    for (const QByteArray& n : grade().nomes)
        c.push_back({QString::fromLatin1(n), QString::fromLatin1(n)});
    return c;
}

// The same text over the plain rows, written into one buffer: the numbers' digits, the amounts
// and dates by their pictures, the texts as they are.
QString copiaPlana()
{
    const QString moeda = QStringLiteral("#,##0.00"), data = QStringLiteral("dd/mm/yyyy");
    QString texto;
    // Room for 72 million characters, an estimate of twelve per cell, to spare repeated regrowth
    // while appending.
    texto.reserve(qsizetype(Rows) * Colunas * 12);
    for (std::size_t c = 0; c < grade().nomes.size(); ++c) {
        if (c)
            texto += QLatin1Char('\t');
        texto += QLatin1StringView(grade().nomes[c]);
    }
    for (const std::vector<Variant>& l : plano().linhas) {
        // The break goes before each record, so the text ends without one after the last.
        texto += QLatin1StringView("\r\n");
        for (int c = 0; c < Colunas; ++c) {
            if (c)
                texto += QLatin1Char('\t');
            const Variant& v = l[std::size_t(c)];
            // Each branch reads the stored type directly and dereferences it unchecked, so the
            // boundaries must match the order in which plano() filled the row.
            if (c < Inteiros) {
                char digitos[24];
                // A 64-bit integer needs at most 20 characters with its sign. to_chars writes no
                // terminator, hence the length taken from the end pointer.
                const auto fim = std::to_chars(digitos, digitos + sizeof digitos, *v.get<std::int64_t>()).ptr;
                texto += QLatin1StringView(digitos, fim - digitos);
            } else if (c < Inteiros + Moedas) {
                AppendCurrPadded(texto, moeda, *v.get<Currency>(), 0);
            } else if (c < Colunas - Textos) {
                AppendDateTime(texto, data, *v.get<TDateTime>());
            } else {
                texto += *v.get<QString>();
            }
        }
    }
    return texto;
}

// The same cells by libxlsxwriter alone: the groups in order with their sums, the records of the
// open ones, the footer.
void bibliotecaSozinha(const QString& arquivo)
{
    const Plano& p = plano();
    // Keys come out sorted by agency, and the row numbers within each stay ascending because they
    // are added in row order.
    std::map<QString, std::vector<int>> porAgencia;
    const int colAgencia = Inteiros + Moedas + Datas;
    for (int r = 0; r < Rows; ++r)
        porAgencia[p.linhas[std::size_t(r)][colAgencia].toString()].push_back(r);
    lxw_workbook_options options{};
    // In this mode the library flushes a row once a later one is begun, so rows must be written
    // strictly downwards; linha only ever grows.
    options.constant_memory = LXW_TRUE;
    const QByteArray caminho = arquivo.toUtf8();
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
        // The sums need a pass of their own before any record is written, because they belong to
        // the heading row above the records.
        std::vector<Currency> somas(Moedas);
        for (int r : registros)
            for (int c = 0; c < Moedas; ++c)
                somas[std::size_t(c)] += p.linhas[std::size_t(r)][std::size_t(Inteiros + c)].toCurrency();
        const QByteArray titulo = QStringLiteral("Texto01: %1 (%2)").arg(agencia).arg(registros.size()).toUtf8();
        worksheet_write_string(sheet, linha, 0, titulo.constData(), nullptr);
        for (int c = 0; c < Moedas; ++c) {
            // Group sums are written as text with their prefix, unlike the footer's, which are
            // numbers with a format. The cell comparison in main depends on this difference.
            const QByteArray s =
                (QStringLiteral("Total pago: ") + FormatCurr(QStringLiteral("#,##0.00"), somas[std::size_t(c)]))
                    .toUtf8();
            worksheet_write_string(sheet, linha, lxw_col_t(Inteiros + c), s.constData(), nullptr);
            // Added before the collapsed group is skipped, so the footer's total covers its
            // records too.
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
    // Here linha is 1 + 40 headings + 97,500 records = 97,541, counted from zero.
    worksheet_write_string(sheet, linha, 0, "Total Geral:", nullptr);
    for (int c = 0; c < Moedas; ++c)
        worksheet_write_number(sheet, linha, lxw_col_t(Inteiros + c), total[std::size_t(c)].toDouble(), moeda);
    // Closing is what writes the file out, so a failure shows only here; aborting keeps a failed
    // write from being timed as a success.
    if (workbook_close(book) != LXW_NO_ERROR)
        std::abort();
}

void BM_Comandos_CopiarTodos(benchmark::State& state)
{
    // Built outside the loop, so the column list is not part of the measured time.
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
        bibliotecaSozinha(alvo("sozinha.xlsx"));
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    grade();
    // Both texts equal before anything is timed, and the grouped export's cells as the plain one's.
    if (CopyAllText(grade().ds, colunasCopia()) != copiaPlana()) {
        std::fprintf(stderr, "copy all differs from the plain text\n");
        return 1;
    }
    const GridExportSource fonte = grade().comandos->ExportSource();
    // 40 group headings + 100,000 records - 2,500 of the collapsed group + 1 footer = 97,541. The
    // column titles are not in this count, hence the extra row in the cell comparison below.
    const int esperadas = Agencias + Rows - Rows / Agencias + 1;
    if (fonte.rowCount != esperadas) {
        std::fprintf(stderr, "grouped export has %d rows, expected %d\n", fonte.rowCount, esperadas);
        return 1;
    }
    if (!grade().comandos->ExportTo(alvo("conferir-comandos.xlsx")))
        return 1;
    bibliotecaSozinha(alvo("conferir-sozinha.xlsx"));
    if (!xlsxSameCells(alvo("conferir-comandos.xlsx"), alvo("conferir-sozinha.xlsx"), esperadas + 1)) {
        std::fprintf(stderr, "the grouped export and libxlsxwriter alone wrote different cells\n");
        return 1;
    }
    QFile::remove(alvo("conferir-comandos.xlsx"));
    QFile::remove(alvo("conferir-sozinha.xlsx"));
    // In each pair the grid's command comes first and its reference second; the text's two figures
    // are the command's milliseconds and its ratio to the reference.
    const BenchPair pares[] = {
        {"BM_Comandos_CopiarTodos", BM_Comandos_CopiarTodos, "BM_ModeloPlano_CopiarTodos", BM_ModeloPlano_CopiarTodos,
         "copy all of 100,000 x 60: %.0f ms, %.3fx of the plain text (goals: within 1.2x, under 1 s)\n"},
        {"BM_Comandos_XlsxAgrupadoComRodape", BM_Comandos_XlsxAgrupadoComRodape,
         "BM_Libxlsxwriter_XlsxAgrupadoComRodape", BM_Libxlsxwriter_XlsxAgrupadoComRodape,
         "grouped and footed xlsx export of 100,000 x 60: %.0f ms, %.3fx of libxlsxwriter alone (goal: within 2x)\n"},
    };
    runPairs(pares);
    return 0;
}
