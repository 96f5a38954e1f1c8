// The composition of stored reports against golden files: each case is a layout and its rows; the
// expected page model, text file and printer bytes sit in tests/golden/<case>.*. With
// KY_UPDATE_GOLDEN set the files are written from the output instead (then read them by eye).

#include "KyDBClient.h"
#include "KyTestDb.h"
#include "QtPrinters.h"
#include "RsCompositor.h"
#include "SqlQuery.h"
#include "TextPrint.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The path ends in a slash, so callers append the file name straight onto it.
QString goldenDir()
{
    return KyTestDb::sourceDir() + QStringLiteral("/reports/engine/tests/golden/");
}

// A file that cannot be opened reads as an empty array. A missing golden file therefore shows up
// as a difference from the output, not as an error of its own.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The page model as text: one line per run and box, in the order they were placed.
QByteArray modelo(const TextJob& job)
{
    QString out;
    // The index counts from 0, while the heading and the call to expanded() use page numbers from
    // 1. That number is handed over because the text of a run may depend on the page it lands on.
    for (std::size_t p = 0; p < job.pages().size(); ++p) {
        out += QStringLiteral("== página %1\n").arg(p + 1);
        const TextJobPage& page = job.pages()[p];
        for (const TextRun& r : page.runs) {
            QString flags;
            flags += r.style.bold ? QLatin1Char('N') : QLatin1Char('-');
            flags += r.style.italic ? QLatin1Char('I') : QLatin1Char('-');
            flags += r.style.expanded ? QLatin1Char('E') : QLatin1Char('-');
            // Flags, colour and text go in through one arg() call, which replaces its markers in a
            // single pass. Chained calls would take a "%1" inside a report's own text for a
            // marker. The seven dashes for a run without a colour are as wide as a "#rrggbb" name,
            // so the columns stay aligned.
            out += QStringLiteral("L%1 x=%2 cpi=%3 %4 %5 «%6»\n")
                       .arg(r.line, 2)
                       .arg(r.x, 7, 'f', 2)
                       .arg(r.cpi, 2)
                       .arg(flags, r.color().isValid() ? r.color().name() : QStringLiteral("-------"),
                            job.expanded(r, int(p) + 1));
        }
        // Boxes follow the runs of their page, so a change to a frame moves no run lines in the
        // golden file.
        for (const TextBox& b : page.boxes)
            out += QStringLiteral("box L%1-%2 x=%3-%4 %5\n")
                       .arg(b.top)
                       .arg(b.bottom)
                       .arg(b.left, 0, 'f', 2)
                       .arg(b.right, 0, 'f', 2)
                       .arg(b.doubleLine ? QStringLiteral("dupla") : QStringLiteral("simples"));
    }
    return out.toUtf8();
}

// One golden case. The layout and the rows are functions, so each test builds fresh ones and
// cannot see what another did to them. The name is both the stem of the golden files and the
// suffix of the test name, so it must be unique and hold just what GoogleTest accepts there:
// letters, digits and underscores.
struct Caso {
    const char* nome;
    std::function<TRsLayout()> layout;
    std::function<void(TKyClientDataSet&)> linhas;
};

// Builds a printable field on the given band, which is stored in Quebra. The title starts out
// equal to the field name; a caller that wants another heading overwrites it afterwards, as "Cód."
// does for Codigo.
TRsElemento campo(int banda, const char* nome, int linha, int coluna, int tamanho, const char* mascara = "")
{
    TRsElemento e;
    e.NomeCampo = QString::fromUtf8(nome);
    e.TituloCampo = QString::fromUtf8(nome);
    e.MascCampo = QString::fromUtf8(mascara);
    e.SizeCampo = tamanho;
    e.Linha = linha;
    e.Coluna = coluna;
    e.Imprimir = true;
    e.Quebra = banda;
    return e;
}

// A fixed text is a field element with Tipo "L" whose text sits in the title. The number makes the
// name, so 2 gives "Label2"; the layouts here give each of their labels a different one.
TRsElemento label(int banda, int numero, const char* texto, int linha, int coluna, int tamanho)
{
    TRsElemento e = campo(banda, "", linha, coluna, tamanho);
    e.NomeCampo = QStringLiteral("Label%1").arg(numero);
    e.TituloCampo = QString::fromUtf8(texto);
    e.Tipo = QStringLiteral("L");
    return e;
}

// An element that stays in the layout's list with its band and field name but is not to be
// printed. It is parked at line and column 999, so a composer that ignored Imprimir would disturb
// the golden pages.
TRsElemento naoColocado(int banda, const char* nome)
{
    TRsElemento e = campo(banda, nome, 999, 999, 10);
    e.Imprimir = false;
    return e;
}

TRsLayout base(const char* titulo, const char* subtitulo)
{
    TRsLayout l;
    l.Codigo = 7;
    l.Numero = 7;
    l.Titulo = QString::fromUtf8(titulo);
    l.SubTitulo = QString::fromUtf8(subtitulo);
    return l;
}

// 75 agencies' sales of one day: eleven pages of twenty lines.
void linhasSimples(TKyClientDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("Codigo"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 40);
    ds.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
    ds.FieldDefs().Add(QStringLiteral("Data"), ftDate);
    // The part before the "$" names the column that the value styles, row by row: bold for Nome
    // here, a colour for Valor below.
    ds.FieldDefs().Add(QStringLiteral("Nome$Negrito"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Valor$Cor"), ftString, 20);
    ds.CreateDataSet();
    for (int i = 1; i <= 75; ++i) {
        ds.Append();
        ds.FieldByName("Codigo").setAsInteger(i);
        ds.FieldByName("Nome").setAsString(i == 3 ? QStringLiteral("AGÊNCIA SÃO JOSÉ")
                                                  : QStringLiteral("AGÊNCIA %1").arg(i));
        // The amount is built in whole cents and then divided, so no binary fraction enters it:
        // row 1 gives 1003 / 100 = 10.03 and row 75 gives 750.03.
        ds.FieldByName("Valor").setAsCurrency(Currency(i * 1000 + 3) / 100);
        // Row 5 keeps its date unset, which covers a null cell. The remainder plus 1 stays within
        // days 1 to 28: row 1 falls on the 2nd, row 28 on the 1st.
        if (i != 5)
            ds.FieldByName("Data").setAsDateTime(TDateTime::fromDate(2026, 12, (i % 28) + 1));
        // Rows 10, 20 and so on up to 70 are bold. Row 70 is also a multiple of 7, so it carries
        // bold and colour together.
        ds.FieldByName("Nome$Negrito").setAsInteger(i % 10 == 0 ? 1 : 0);
        ds.FieldByName("Valor$Cor").setAsString(i < 0 || i % 7 == 0 ? QStringLiteral("clRed") : QString());
        ds.Post();
    }
}

TRsLayout layoutSimples()
{
    TRsLayout l = base("Vendas por agência", "Vendas do dia por agência");
    l.TotalLinhas = 20;
    TRsElemento valor = campo(rbDetalhe, "Valor", 0, 40, 12, "###,##0.00");
    valor.Totalizar = 1;
    TRsElemento codigo = campo(rbDetalhe, "Codigo", 0, 1, 6);
    codigo.TituloCampo = QStringLiteral("Cód.");
    TRsElemento data = campo(rbDetalhe, "Data", 0, 56, 10, "dd/mm/yyyy");
    data.Totalizar = 2;
    data.Contar = QStringLiteral("C");
    // A field the rows do not have prints "*ERRO*".
    TRsElemento ausente = campo(rbDetalhe, "Situacao", 0, 70, 8);
    // The list also holds an unprinted element on a break band although this layout sets no break
    // fields, and a footer text with a page macro, whose result differs from page to page.
    l.Elementos = {codigo,
                   campo(rbDetalhe, "Nome", 0, 8, 30),
                   valor,
                   data,
                   ausente,
                   naoColocado(rbQuebra1, "Nome"),
                   label(rbRodape, 1, "Fim do relatório - página &PAGE&", 0, 1, 40)};
    return l;
}

// Sales by state and city (level 1), agency (level 2) and kind (level 3); agency empty in one
// city, so its level-2 header prints nothing.
void linhasQuebras(TKyClientDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("UF"), ftString, 2);
    ds.FieldDefs().Add(QStringLiteral("Cidade"), ftString, 30);
    ds.FieldDefs().Add(QStringLiteral("Agencia"), ftString, 30);
    ds.FieldDefs().Add(QStringLiteral("Tipo"), ftString, 10);
    ds.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
    ds.FieldDefs().Add(QStringLiteral("Taxa"), ftBCD);
    ds.FieldDefs().Add(QStringLiteral("Qtde"), ftInteger);
    ds.CreateDataSet();
    // Amounts and rates are whole cents and are divided by 100 when loaded: 12050 becomes 120.50.
    struct R {
        const char* uf;
        const char* cidade;
        const char* agencia;
        const char* tipo;
        int centavos;
        int taxa;
        int qtde;
    };
    // Rows with equal break keys stand next to each other, and a new row must keep that order or a
    // group would be split in two. The two identical CENTRO rows are deliberate data: both count,
    // giving 90.50 in Valor.
    const R rows[] = {
        {"PR", "CURITIBA", "RODOFERROVIÁRIA", "NORMAL", 12050, 500, 3},
        {"PR", "CURITIBA", "RODOFERROVIÁRIA", "NORMAL", 8000, 300, 2},
        {"PR", "CURITIBA", "RODOFERROVIÁRIA", "IDOSO", 0, 0, 1},
        {"PR", "CURITIBA", "CENTRO", "NORMAL", 4525, 100, 1},
        {"PR", "CURITIBA", "CENTRO", "NORMAL", 4525, 100, 1},
        {"PR", "LONDRINA", "", "NORMAL", 15000, 700, 4},
        {"PR", "LONDRINA", "", "NORMAL", 5000, 200, 1},
        {"SC", "JOINVILLE", "TERMINAL", "NORMAL", 9999, 1, 2},
        {"SC", "JOINVILLE", "TERMINAL", "ESTUDANTE", 5000, 250, 2},
        {"SC", "JOINVILLE", "TERMINAL", "ESTUDANTE", 5001, 250, 3},
        {"SC", "JOINVILLE", "TERMINAL", "ESTUDANTE", 5002, 250, 1},
        {"SC", "JOINVILLE", "TERMINAL", "ESTUDANTE", 5003, 250, 5},
        {"SC", "JOINVILLE", "TERMINAL", "ESTUDANTE", 5004, 250, 2},
        {"SC", "JOINVILLE", "TERMINAL", "ESTUDANTE", 5005, 250, 2},
    };
    for (const R& r : rows) {
        ds.Append();
        ds.FieldByName("UF").setAsString(QString::fromUtf8(r.uf));
        ds.FieldByName("Cidade").setAsString(QString::fromUtf8(r.cidade));
        ds.FieldByName("Agencia").setAsString(QString::fromUtf8(r.agencia));
        ds.FieldByName("Tipo").setAsString(QString::fromUtf8(r.tipo));
        ds.FieldByName("Valor").setAsCurrency(Currency(r.centavos) / 100);
        ds.FieldByName("Taxa").setAsCurrency(Currency(r.taxa) / 100);
        ds.FieldByName("Qtde").setAsInteger(r.qtde);
        ds.Post();
    }
}

// Three nested break levels with headers, footers and totals. layoutNovaPagina and the long run
// below start from this layout, so a change here alters their pages as well as those of the
// "quebras" case.
TRsLayout layoutQuebras()
{
    TRsLayout l = base("Vendas por cidade", "Vendas por UF, cidade, agência e tipo");
    l.TotalLinhas = 34;
    l.Fonte = 1;
    l.QteColunas = 80;
    l.FonteQuebra[4] = 3; // the detail at 17 cpi: 136 columns
    // Several fields can form one level. Entries 0 and 1 together are level 1, entry 4 is level 2
    // and entry 6 is level 3. Going from PR/CURITIBA to PR/LONDRINA is thus a level-1 break
    // although the state stays the same.
    l.Quebra[0] = QStringLiteral("UF");
    l.Quebra[1] = QStringLiteral("Cidade");
    l.Espaco[0] = 3;
    l.Quebra[4] = QStringLiteral("Agencia");
    l.Quebra[6] = QStringLiteral("Tipo");
    l.LinQuebra = {2, 1, 1};
    l.ImpRodape = {true, true, false, true};
    l.RepeteQuebraPagina[0] = true;
    l.TituloColunaQuebra[0] = true;

    TRsElemento valor = campo(rbDetalhe, "Valor", 0, 60, 14, "###,##0.00");
    valor.Totalizar = 1;
    // Shares slot 1 with Valor: both show the sum of the two.
    TRsElemento taxa = campo(rbDetalhe, "Taxa", 0, 80, 14, "###,##0.00");
    // For Curitiba, Valor adds up to 291.00 and Taxa to 10.00, so the shared slot reaches 301.00.
    taxa.Totalizar = 1;
    TRsElemento qtde = campo(rbDetalhe, "Qtde", 0, 100, 14, "##0.00");
    qtde.Totalizar = 2;
    qtde.Contar = QStringLiteral("M");
    TRsElemento tipo = campo(rbDetalhe, "Tipo", 0, 20, 12);
    tipo.Totalizar = 3;
    tipo.Contar = QStringLiteral("C");
    TRsElemento cidade = campo(rbQuebra1, "Cidade", 0, 20, 30);
    cidade.Negrito = true;
    TRsElemento uf = campo(rbQuebra1, "UF", 0, 10, 2);
    uf.Cor = 0x0000FF; // red in the stored encoding
    TRsElemento ufRodape = campo(rbRodape, "Cidade", 0, 40, 30);
    ufRodape.Direita = true;
    // The rule in the level-1 header asks for 999 columns, far beyond the 80 of the page, so the
    // golden file also pins how an oversized rule is fitted. Agencia appears both in its header
    // and in the detail.
    l.Elementos = {label(rbQuebra1, 1, "UF:", 0, 1, 3),
                   uf,
                   cidade,
                   label(rbQuebra1, 2, "&LINHA(F)&", 1, 1, 999),
                   label(rbQuebra2, 3, "Agência:", 0, 3, 8),
                   campo(rbQuebra2, "Agencia", 0, 12, 30),
                   label(rbQuebra3, 4, "Tipo:", 0, 6, 5),
                   campo(rbQuebra3, "Tipo", 0, 12, 10),
                   label(rbRodape, 5, "Última cidade:", 0, 1, 14),
                   ufRodape,
                   campo(rbDetalhe, "Agencia", 0, 1, 18),
                   tipo,
                   valor,
                   taxa,
                   qtde,
                   naoColocado(rbDetalhe, "UF")};
    return l;
}

// The same breaks with a page change at level 1. The level-1 repetition and the first two footer
// flags are switched off, so the difference from "quebras" lies in paging and footers, not in the
// rows.
TRsLayout layoutNovaPagina()
{
    TRsLayout l = layoutQuebras();
    l.NewPage[0] = true;
    l.ImpRodape = {false, false, false, true};
    l.RepeteQuebraPagina[0] = false;
    return l;
}

// One receipt per passenger.
void linhasDocumento(TKyClientDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 40);
    ds.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
    ds.CreateDataSet();
    // Values in cents, picked for their wording when written out: 1234.50, exactly one, just over
    // two million with one cent, and zero.
    const std::pair<const char*, int> rows[] = {
        {"JOÃO DA SILVA", 123450}, {"MARIA APARECIDA", 100}, {"JOSÉ CONCEIÇÃO", 200000001}, {"ANA", 0}};
    for (const auto& [nome, centavos] : rows) {
        ds.Append();
        ds.FieldByName("Nome").setAsString(QString::fromUtf8(nome));
        ds.FieldByName("Valor").setAsCurrency(Currency(centavos) / 100);
        ds.Post();
    }
}

TRsLayout layoutDocumento()
{
    TRsLayout l = base("Recibo", "Recibo de passagem");
    l.Documento = true;
    l.TotalLinhas = 24;
    l.LPP = 8;
    l.LinDetalhe = 8;
    TRsElemento nome = campo(rbDetalhe, "Nome", 2, 4, 40);
    nome.Centralizado = true;
    nome.Negrito = true;
    nome.Italico = true;
    // Valor is placed twice, once in words and once in digits. The asterisks after the words mask
    // fill the rest of the field: by the table in the last test, 2,00 in 20 columns gives "DOIS
    // REAIS" and ten asterisks.
    l.Elementos = {label(rbDetalhe, 1, "&BOX(6,F)&", 0, 2, 60),
                   label(rbDetalhe, 2, "&TITULO& emitido em &DATA& às &HORA&", 1, 4, 50),
                   nome,
                   campo(rbDetalhe, "Valor", 3, 4, 56, "<<Extenso>>**"),
                   campo(rbDetalhe, "Valor", 4, 4, 14, "###,##0.00"),
                   label(rbDetalhe, 3, "&LINHA(T)&", 6, 1, 999)};
    return l;
}

// GoogleTest finds this through the namespace of Caso and uses it to show the parameter. Without
// it a failure would dump the raw bytes of the struct.
void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << caso.nome;
}

class ComposicaoGolden : public ::testing::TestWithParam<Caso> {};

// Composes the rows held in memory and compares the page model, the plain text and the printer
// bytes, all taken from the same finished job.
TEST_P(ComposicaoGolden, PaginasTextoEBytes)
{
    const Caso& caso = GetParam();
    const TRsLayout layout = caso.layout();
    TKyClientDataSet linhas;
    caso.linhas(linhas);

    TextJob job;
    // The date and time are fixed because the receipt prints them through macros; the current
    // clock would make the golden files differ on every run.
    TRsContexto contexto{QStringLiteral("VIAÇÃO DEMONSTRAÇÃO LTDA"), QStringLiteral("Tramela"),
                         QDateTime(QDate(2026, 12, 16), QTime(9, 5))};
    TRsCompositor compositor(layout, linhas, job, contexto);
    // The order matters: open the job, compose, then finish it, and take the outputs after that. A
    // failed composition ends the test before anything is compared or written.
    compositor.AbrirTrabalho();
    ASSERT_TRUE(compositor.Compor());
    job.finish();

    const QString nome = QString::fromUtf8(caso.nome);
    const std::pair<QString, QByteArray> saidas[] = {
        {nome + QStringLiteral(".modelo"), modelo(job)},
        {nome + QStringLiteral(".txt"), TextJobPlainText(job)},
        {nome + QStringLiteral(".escp"), TextJobEscp(job)},
    };
    for (const auto& [arquivo, bytes] : saidas) {
        // In this mode the output replaces the golden file and the comparison is skipped, so a
        // pass proves nothing about the pages. The server test below has no such branch and still
        // compares.
        if (qEnvironmentVariableIsSet("KY_UPDATE_GOLDEN")) {
            QDir().mkpath(goldenDir());
            QFile f(goldenDir() + arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            continue;
        }
        const QByteArray esperado = readAll(goldenDir() + arquivo);
        // The actual output is kept in the temporary directory under the golden file's name, so
        // the two can be compared with a diff tool.
        if (bytes != esperado) {
            QFile f(QDir::temp().filePath(arquivo));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
        // Comparing inside EXPECT_TRUE keeps whole pages and printer bytes out of the failure
        // message. The check is not fatal, so the remaining outputs of the case are still
        // examined.
        EXPECT_TRUE(bytes == esperado) << arquivo.toStdString() << " differs; actual in "
                                       << QDir::temp().filePath(arquivo).toStdString();
    }
}

// The case's rows written to a table of the private server and read back by a query: the
// composer then reads the fetched cells straight, and must give the very pages the rows in memory
// give.
std::unique_ptr<SqlQuery> noServidor(TKyClientDataSet& ds, SqlConnection& c)
{
    // The three lists grow together, one entry per field in field order. The table, the INSERT and
    // the SELECT rely on that shared order.
    QStringList colunas, marcas, nomes;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Field& f = ds.FieldAt(i);
        const TFieldType t = f.DataType();
        // Types other than integer, decimal and date become VARCHAR(60), wide enough for the
        // longest text declared here, 40. Two decimals hold the cents exactly.
        const char* tipo = t == ftInteger ? "INT" : t == ftBCD ? "DECIMAL(15,2)" : t == ftDate ? "DATE" : "VARCHAR(60)";
        nomes << QLatin1Char('`') + f.FieldName() + QLatin1Char('`');
        colunas << nomes.last() + QLatin1Char(' ') + QLatin1String(tipo);
        // Parameters are named by position, since field names such as "Nome$Negrito" are no good
        // as parameter names.
        marcas << QStringLiteral(":p%1").arg(i);
    }
    // The cases share one table name but have different columns, so the table is rebuilt for each.
    // Two cases must not run against the same server at once.
    c.ExecuteDirect(QStringLiteral("DROP TABLE IF EXISTS kytest.Linhas"));
    // A table has no row order of its own. Ordem records the position in memory so that the SELECT
    // can restore it. It comes first because the INSERT names no columns.
    c.ExecuteDirect(QStringLiteral("CREATE TABLE kytest.Linhas (Ordem INT PRIMARY KEY, %1)").arg(colunas.join(u',')));
    SqlQuery ins;
    ins.setConnection(&c);
    ins.setSQL(QStringLiteral("INSERT INTO kytest.Linhas VALUES (:ordem, %1)").arg(marcas.join(u',')));
    int ordem = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ins.ParamByName("ordem").setAsInteger(++ordem);
        for (int i = 0; i < ds.FieldCount(); ++i) {
            Param& p = ins.ParamByName(QStringLiteral("p%1").arg(i));
            // The type is set explicitly because a null value, such as the date of row 5, does not
            // tell which type it stands for.
            p.setDataType(ds.FieldAt(i).DataType());
            p.setValue(ds.FieldAt(i).Value());
        }
        ins.ExecSQL();
    }
    auto q = std::make_unique<SqlQuery>();
    q->setConnection(&c);
    // Ordem sorts the rows but is not selected, so the query has the same fields in the same order
    // as the rows in memory.
    q->setSQL(QStringLiteral("SELECT %1 FROM kytest.Linhas ORDER BY Ordem").arg(nomes.join(u',')));
    q->Open();
    // The query keeps using the connection, which must outlive it. The caller declares the
    // connection first, so it is destroyed last.
    return q;
}

TEST_P(ComposicaoGolden, AsLinhasDoServidorDaoAsMesmasPaginas)
{
    const Caso& caso = GetParam();
    const TRsLayout layout = caso.layout();
    TKyClientDataSet memoria;
    caso.linhas(memoria);
    // The database has to exist before the next line can connect to it.
    KyTestDb::instance().exec({QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest")});
    const std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect(QStringLiteral("kytest"));
    const std::unique_ptr<SqlQuery> linhas = noServidor(memoria, *c);
    // Stops early if rows were lost on the way, which would otherwise appear as a puzzling
    // difference in the pages.
    ASSERT_EQ(linhas->RecordCount(), memoria.RecordCount());

    TextJob job;
    TRsCompositor compositor(layout, *linhas, job,
                             {QStringLiteral("VIAÇÃO DEMONSTRAÇÃO LTDA"), QStringLiteral("Tramela"),
                              QDateTime(QDate(2026, 12, 16), QTime(9, 5))});
    compositor.AbrirTrabalho();
    ASSERT_TRUE(compositor.Compor());
    job.finish();
    const QString nome = QString::fromUtf8(caso.nome);
    // The golden files are the reference here too, so rows from the server and rows from memory
    // are held to the same pages.
    EXPECT_EQ(modelo(job), readAll(goldenDir() + nome + QStringLiteral(".modelo")));
    EXPECT_TRUE(TextJobPlainText(job) == readAll(goldenDir() + nome + QStringLiteral(".txt")));
}

// Each of the four cases runs through both tests above. The last argument names the instances
// after the case instead of a number, so one can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Relatorios, ComposicaoGolden,
                         ::testing::Values(Caso{"simples", layoutSimples, linhasSimples},
                                           Caso{"quebras", layoutQuebras, linhasQuebras},
                                           Caso{"novapagina", layoutNovaPagina, linhasQuebras},
                                           Caso{"documento", layoutDocumento, linhasDocumento}),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// A run long enough to have its detail cells formatted ahead on other cores gives the very pages
// it gives with each cell formatted at its row: amounts (negative ones too), whole numbers, dates
// (some null), texts with accents, null and a line macro, style and colour columns, breaks and
// totals, over more blocks of rows than cores.
TEST(ComposicaoLonga, FormatadaAdianteDaAsMesmasPaginas)
{
    // Valor runs from -3.00 to 16.99: row 1 gives (1 - 300) / 100 = -2.99. The cast is needed
    // because the sequence is unsigned and the subtraction would otherwise go below zero. Tipo
    // differs between neighbouring rows, so the level-3 break falls on every row. UF reaches 'SP'
    // at row 9000 alone, since 9000 DIV 3000 is 3.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest"), QStringLiteral("DROP TABLE IF EXISTS kytest.Longa"),
         QStringLiteral("CREATE TABLE kytest.Longa (Ordem INT PRIMARY KEY, UF CHAR(2), Cidade VARCHAR(30),"
                        " Agencia VARCHAR(30), Tipo VARCHAR(20), Valor DECIMAL(15,2), Taxa DECIMAL(15,2), Qtde INT,"
                        " Data DATE, `Agencia$Negrito` INT, `Valor$Cor` VARCHAR(20))"),
         QStringLiteral(
             "INSERT INTO kytest.Longa SELECT seq, ELT(1 + seq DIV 3000, 'PR', 'SC', 'RS', 'SP'),"
             " CONCAT('CIDADE ', seq DIV 500), IF(seq % 97 = 0, NULL, IF(seq % 89 = 0, 'AGÊNCIA SÃO JOSÉ',"
             " CONCAT('AGENCIA ', seq DIV 50))), IF(seq % 101 = 0, '&LINHA(F)&', ELT(1 + seq % 3,"
             " 'NORMAL', 'IDOSO', 'ESTUDANTE')), (CAST(seq % 2000 AS SIGNED) - 300) / 100, (seq % 70) / 100, seq % 9,"
             " IF(seq % 53 = 0, NULL, DATE_ADD('2026-01-01', INTERVAL seq % 365 DAY)), seq % 10 = 0,"
             " IF(seq % 7 = 0, 'clRed', NULL) FROM seq_1_to_9000")});
    const std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect(QStringLiteral("kytest"));
    SqlQuery linhas;
    linhas.setConnection(c.get());
    linhas.setSQL(QStringLiteral("SELECT * FROM kytest.Longa ORDER BY Ordem"));
    linhas.Open();
    ASSERT_EQ(linhas.RecordCount(), 9000);

    TRsLayout layout = layoutQuebras();
    // The two extra columns use the free space on the right: Qtde ends at column 113, Data takes
    // 116 to 125 and Ordem 128 to 133, within the 136 columns of the detail.
    layout.Elementos.push_back(campo(rbDetalhe, "Data", 0, 116, 10, "dd/mm/yyyy"));
    layout.Elementos.push_back(campo(rbDetalhe, "Ordem", 0, 128, 6));
    // Composes the whole report with the given setting and returns its model and text by value, as
    // the job ends with the call. Both runs use the same open query.
    const auto compor = [&](int nucleos) {
        TextJob job;
        TRsCompositor compositor(layout, linhas, job,
                                 {QStringLiteral("VIAÇÃO DEMONSTRAÇÃO LTDA"), QStringLiteral("Tramela"),
                                  QDateTime(QDate(2026, 12, 16), QTime(9, 5))});
        compositor.NucleosAdiante = nucleos;
        compositor.AbrirTrabalho();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(compositor.Compor());
        job.finish();
        return std::pair{modelo(job), TextJobPlainText(job)};
    };
    // Reading ahead moves no cursor: the rows' scroll handlers run as often either way.
    int rolagens = 0;
    linhas.AfterScroll = [&rolagens](DataSet&) { ++rolagens; };
    const auto naLinha = compor(0);
    // Takes the count of the first run and resets it to zero, so the second run is counted by
    // itself.
    const int rolagensNaLinha = std::exchange(rolagens, 0);
    const auto adiante = compor(3);
    // Form feeds stand for pages. 9000 detail lines at 34 a page already need 265, and the break
    // headers push it past 300. The check also keeps two empty outputs from passing as equal.
    EXPECT_GT(naLinha.second.count('\f'), 300);
    EXPECT_TRUE(adiante.first == naLinha.first);
    EXPECT_TRUE(adiante.second == naLinha.second);
    // Shows that the handler really ran, at least once per row; otherwise the equality below could
    // hold with two zeros.
    EXPECT_GE(rolagensNaLinha, 9000);
    EXPECT_EQ(rolagens, rolagensNaLinha);
}

TEST(FormatarValor, Mascaras)
{
    struct C {
        const char* mascara;
        const char* valor;
        int tamanho;
        const char* esperado;
    };
    // Comma and point are both read as the decimal mark. Short numbers are padded to the width of
    // the mask, ten here, and longer ones outgrow it. A second section serves negatives, so -3,25
    // becomes "(3,3)". With a size, words are padded or cut to it: 1234 takes 41 characters, so 45
    // adds four spaces and 20 cuts after the second "E ".
    const C casos[] = {
        {"###,##0.00", "1234,5", 0, "  1.234,50"},
        {"###,##0.00", "1234.5", 0, "  1.234,50"},
        {"###,##0.00", "1234567,891", 0, "1.234.567,89"},
        {"###,##0.00", "0,005", 0, "      0,01"}, // half away from zero
        {"###,##0.00", "-0,005", 0, "     -0,01"},
        {"###,##0.00", "abc", 0, "      0,00"}, // unreadable: 0
        {"###,##0.00", "", 0, "      0,00"},
        {"##0000", "12", 0, "  0012"},
        {"0.0;(0.0)", "-3,25", 0, "(3,3)"},
        {"dd/mm/yyyy", "16/12/2026", 0, "16/12/2026"},
        {"dd/mm/yyyy", "2026-12-16", 0, "16/12/2026"},
        {"hh:mm", "16/12/2026 09:05:00", 0, "09:05"},
        {"dd/mm/yy hh:mm", "16/12/2026 23:59", 0, "16/12/26 23:59"},
        {"<<Extenso>>", "1,00", 0, "UM REAL"},
        {"<<Extenso>>", "1234", 45, "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS    "},
        {"<<Extenso>>", "1234", 20, "UM MIL E DUZENTOS E "},
        {"<<Extenso>>**", "2,00", 20, "DOIS REAIS**********"},
        {"<<Extenso>>**", "xyz", 15, "ZERO REAIS*****"},
    };
    for (const C& c : casos)
        EXPECT_EQ(TRsCompositor::FormatarValor(QString::fromUtf8(c.mascara), QString::fromUtf8(c.valor), c.tamanho),
                  QString::fromUtf8(c.esperado))
            << c.mascara << " " << c.valor;
    // A date mask over a text that is no date fails; the caller prints the plain text.
    EXPECT_THROW(TRsCompositor::FormatarValor(QStringLiteral("dd/mm/yyyy"), QStringLiteral("amanhã"), 10), Exception);
}

} // namespace
