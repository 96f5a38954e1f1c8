// Report templates: what a template file may hold (and the refusals of a broken one), the layout
// of data bands over pages with their heading repeated, filters and conditions, page tokens and
// field formats, memos, and the template names that may not leave the templates' folder.

#include "ClientDataSet.h"
#include "ReportTemplate.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// 40 rows of "Tipo" A or B and minutes 0 to 39, with a date-time.
void Linhas(ClientDataSet& ds)
{
    // Creates the dataset with its rows in one step. Even rows carry a lower-case "a" and odd ones
    // "B", while the template filters on "A", so a filter that minded case would find nothing. The
    // minutes grow by 35 a row, from 0 to 1365, and row 2 has no date-time.
    ds.FieldDefs().Add(QStringLiteral("Tipo"), ftString, 5);
    ds.FieldDefs().Add(QStringLiteral("Minutos"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Saida"), ftDateTime);
    std::vector<std::vector<Variant>> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({Variant(QString(i % 2 ? QStringLiteral("B") : QStringLiteral("a"))), Variant(i * 35),
                        i == 2 ? Variant::null() : Variant(TDateTime::fromDateTime(2026, 3, 10, 8, i))});
    ds.CreateDataSetFrom(std::move(rows));
}

// One template that touches most features: a memo in the page header, page tokens in the footer,
// and a filtered data band with its own heading. "[[" stands for a literal "[", and "[Falta]"
// names a field that the dataset doesn't have. Heights are in millimetres.
const char* const KModelo = R"({
 "formato": "modelo-relatorio/1", "titulo": "Teste",
 "pagina": {"largura": 100, "altura": 100, "margens": [10, 10, 10, 10]},
 "bandas": [
  {"tipo": "cabecalhoPagina", "altura": 10, "objetos": [{"tipo": "memo", "nome": "mmTitulo", "texto": "padrão"}]},
  {"tipo": "rodapePagina", "altura": 10, "objetos": [{"tipo": "texto", "texto": "[#Pagina]/[#Paginas] [[x]"}]},
  {"tipo": "dados", "dados": "Linhas", "altura": 10, "filtro": {"campo": "Tipo", "op": "=", "valor": "A"},
   "cabecalho": {"altura": 5, "objetos": [{"tipo": "texto", "texto": "Cabeçalho"}]},
   "objetos": [{"tipo": "texto", "texto": "[Minutos:min] [Saida:hh:nn] [Falta]"},
               {"tipo": "texto", "texto": "grande", "quando": {"campo": "Minutos", "op": ">", "valor": "500"}},
               {"tipo": "caixa", "l": 10, "a": 5}]}
 ]})";

std::vector<QString> Textos(const ReportPage& p)
{
    // Keeps only the texts, in the order they have on the page, so the boxes of the data band
    // don't shift the indexes that the tests use.
    std::vector<QString> r;
    for (const ReportItem& i : p.items)
        if (i.kind == ReportObject::Kind::Text)
            r.push_back(i.text);
    return r;
}

} // namespace

TEST(ReportTemplate, DataBandsOverPagesWithTheirHeading)
{
    ReportTemplate t;
    QString erro;
    ASSERT_TRUE(t.loadFromJson(KModelo, erro)) << erro.toStdString();
    EXPECT_EQ(t.memoNames(), QStringList{QStringLiteral("mmTitulo")});
    ClientDataSet ds;
    Linhas(ds);
    // Puts the cursor on a row that is neither first nor last, so the check after rendering shows
    // that walking through the rows gave the position back.
    ds.setRecNo(7);
    t.setDataSet(QStringLiteral("Linhas"), &ds);
    // Page body 100 - 10 - 10 - header 10 - footer 10 = 60 mm: the heading and 5 rows a page, so
    // the 20 rows of type "a" (whatever the case) take 4 pages.
    ReportRendering r = t.render();
    ASSERT_EQ(r.pages.size(), 4U);
    EXPECT_EQ(ds.RecNo(), 7);
    const std::vector<QString> primeira = Textos(r.pages[0]);
    ASSERT_GE(primeira.size(), 4u);
    EXPECT_EQ(primeira.front(), QStringLiteral("padrão"));
    EXPECT_EQ(primeira[1], QStringLiteral("Cabeçalho"));
    // The row of 0 minutes and 08:00; the missing field gives an empty text, so the blank before
    // it remains at the end. The next "a" row has 70 minutes and no date-time, which leaves two
    // blanks after "01:10".
    EXPECT_EQ(primeira[2], QStringLiteral("00:00 08:00 "));
    EXPECT_EQ(primeira[3], QStringLiteral("01:10  "));
    EXPECT_EQ(primeira.back(), QStringLiteral("1/4 [x]"));
    // Row 20 (700 minutes) has the conditional text; the next page starts under its heading again.
    const std::vector<QString> terceira = Textos(r.pages[2]);
    ASSERT_GE(terceira.size(), 4u);
    EXPECT_EQ(terceira[1], QStringLiteral("Cabeçalho"));
    // Five rows a page put filtered rows 10 to 14 on the third page. The first of them is dataset
    // row 20, with 20 × 35 = 700 minutes, or 11:40. Being above 500, it also gets the conditional
    // text right after its own.
    EXPECT_EQ(terceira[2], QStringLiteral("11:40 08:20 "));
    EXPECT_EQ(terceira[3], QStringLiteral("grande"));
    ASSERT_FALSE(Textos(r.pages[3]).empty());
    EXPECT_EQ(Textos(r.pages[3]).back(), QStringLiteral("4/4 [x]"));

    t.setMemoText(QStringLiteral("mmTitulo"), QStringLiteral("Título"));
    // Without rows a report is still one page with heading and footer, and the band's heading is
    // printed too. The memo now shows the text that was set in place of the template's default.
    ds.EmptyDataSet();
    r = t.render();
    ASSERT_EQ(r.pages.size(), 1U);
    EXPECT_EQ(Textos(r.pages[0]),
              (std::vector<QString>{QStringLiteral("Título"), QStringLiteral("Cabeçalho"), QStringLiteral("1/1 [x]")}));
    QString e;
    // A document without pages can't become a PDF: saving must return false and give a reason.
    EXPECT_FALSE(PagedSavePdf(ReportDocument(ReportRendering{}), QDir::temp().filePath(QStringLiteral("x.pdf")), e));
    EXPECT_FALSE(e.isEmpty());
}

// A data band shaded on its even rows (over the pages, not per page) under its texts, a block
// on its one row, and the differences of two fields of the row: minutes of two moments (across
// midnight, early, one missing), two numbers, a moment and a number.
TEST(ReportTemplate, ShadedRowsAndDifferencesOfFields)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Prevista"), ftDateTime);
    ds.FieldDefs().Add(QStringLiteral("Realizada"), ftDateTime);
    ds.FieldDefs().Add(QStringLiteral("Qtd"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Km"), ftFloat);
    // Moments in one month, given by day, hour and minute, keep the rows below readable. The
    // fourth row runs from 23:50 to 00:20 of the next day and must give 30 minutes, not a negative
    // number.
    const auto h = [](int dia, int hora, int minuto) {
        return Variant(TDateTime::fromDateTime(2025, 3, dia, hora, minuto));
    };
    ds.CreateDataSetFrom({{h(10, 8, 0), h(10, 8, 10), Variant(7), Variant(2.5)},
                          {h(10, 8, 0), h(10, 7, 55), Variant(3), Variant(10.0)},
                          {h(10, 8, 0), Variant::null(), Variant(1), Variant::null()},
                          {h(10, 23, 50), h(11, 0, 20), Variant(0), Variant(1.25)},
                          {h(10, 8, 0), h(10, 9, 5), Variant(2), Variant(0.0)}});
    ReportTemplate t;
    QString erro;
    ASSERT_TRUE(t.loadFromJson(R"({"formato": "modelo-relatorio/1",
     "pagina": {"largura": 100, "altura": 60, "margens": [10, 10, 5, 10]},
     "bandas": [
      {"tipo": "bloco", "altura": 5, "fundo": {"cor": "#C0DCC0", "linhas": "impares"},
       "objetos": [{"tipo": "texto", "texto": "Bloco"}]},
      {"tipo": "dados", "dados": "Linhas", "altura": 10, "fundo": {"cor": "#D3D3D3", "linhas": "pares"},
       "objetos": [{"tipo": "texto", "texto": "[Realizada-Prevista]|[Realizada-Prevista:min]|[Qtd-Km]|[Qtd-Qtd]|[Km-Qtd:0.00]|[Realizada-Qtd]|[Falta-Qtd]"},
                   {"tipo": "caixa", "l": 10, "a": 5}]}]})",
                               erro))
        << erro.toStdString();
    t.setDataSet(QStringLiteral("Linhas"), &ds);
    const ReportRendering r = t.render();
    // 60 - 10 - 10 = 40 mm: the block and three rows, then two.
    ASSERT_EQ(r.pages.size(), 2U);
    // Texts, filled backgrounds and framed boxes are gathered over all the pages, so the expected
    // lists run on across the page break.
    std::vector<QString> textos;
    std::vector<std::pair<double, QColor>> fundos;
    int molduras = 0;
    for (const ReportPage& p : r.pages)
        for (const ReportItem& i : p.items) {
            if (i.kind == ReportObject::Kind::Text)
                textos.push_back(i.text);
            else if (i.kind == ReportObject::Kind::Box && i.fill.isValid()) {
                EXPECT_FALSE(i.frame);
                // A background spans the width between the side margins: it starts at 10 and is
                // 100 - 10 - 5 = 85 wide. It has a fill and no frame, which tells it from the
                // template's own box.
                EXPECT_EQ(i.mm.left(), 10);
                EXPECT_EQ(i.mm.width(), 85);
                fundos.emplace_back(i.mm.top(), i.fill);
            } else if (i.kind == ReportObject::Kind::Box) {
                molduras += i.frame ? 1 : 0;
            }
        }
    // In the first row the moments are 10 minutes apart, 7 - 2,5 is 4,5 and 2,5 - 7 with two
    // decimals is -4,50. A moment minus a number, or a field that is missing, gives an empty text.
    // In the third row only a field minus itself has both values, hence the lone 0.
    EXPECT_EQ(textos, (std::vector<QString>{QStringLiteral("Bloco"), QStringLiteral("10|00:10|4,5|0|-4,50||"),
                                            QStringLiteral("-5|-00:05|-7|0|7,00||"), QStringLiteral("|||0|||"),
                                            QStringLiteral("30|00:30|-1,25|0|1,25||"),
                                            QStringLiteral("65|01:05|2|0|-2,00||")}));
    // The block on page 1; rows 2 (page 1, under the block and row 1) and 4 (page 2's first).
    EXPECT_EQ(fundos,
              (std::vector<std::pair<double, QColor>>{
                  {10, QColor(0xC0, 0xDC, 0xC0)}, {25, QColor(0xD3, 0xD3, 0xD3)}, {10, QColor(0xD3, 0xD3, 0xD3)}}));
    EXPECT_EQ(molduras, 5);
}

TEST(ReportTemplate, ABrokenTemplateIsRefused)
{
    struct Caso {
        const char* json;
        const char* erro;
    };
    for (
        const Caso& c : std::initializer_list<Caso>{
            {"{", "modelo de impressão inválido: "},
            {R"({"formato": "outro"})", "modelo de impressão inválido: formato desconhecido"},
            {R"({"formato": "modelo-relatorio/1", "bandas": [{"tipo": "script"}]})",
             "modelo de impressão inválido: tipo de banda desconhecido: \"script\""},
            {R"({"formato": "modelo-relatorio/1", "bandas": [{"tipo": "bloco", "objetos": [{"tipo": "imagem"}]}]})",
             "modelo de impressão inválido: tipo de objeto desconhecido: \"imagem\""},
            {R"({"formato": "modelo-relatorio/1", "bandas": [{"tipo": "dados"}]})",
             "modelo de impressão inválido: banda de dados sem \"dados\""},
            {R"({"formato": "modelo-relatorio/1", "bandas": [{"tipo": "bloco", "filtro": {"campo": "x", "op": "~"}}]})",
             "modelo de impressão inválido: condição inválida em \"filtro\""},
            {R"({"formato": "modelo-relatorio/1", "bandas": [{"tipo": "bloco", "altura": "10"}]})",
             "modelo de impressão inválido: o valor de \"altura\" deve ser um número"},
            {R"({"formato": "modelo-relatorio/1", "bandas": [{"tipo": "bloco", "fundo": {"cor": "cinza"}}]})",
             "modelo de impressão inválido: cor inválida em \"fundo\": \"cinza\""},
            {R"({"formato": "modelo-relatorio/1", "bandas": [{"tipo": "bloco", "fundo": {"cor": "#D3D3D3",)"
             R"( "linhas": "terças"}}]})",
             "modelo de impressão inválido: linhas desconhecidas em \"fundo\": \"terças\""},
        }) {
        ReportTemplate t;
        QString erro;
        // A good template is loaded first, so the empty memo list at the end shows that a refused
        // load also drops what was loaded before, and doesn't leave the old template in use.
        ASSERT_TRUE(t.loadFromJson(KModelo, erro));
        EXPECT_FALSE(t.loadFromJson(c.json, erro)) << c.json;
        // Compared as a prefix because the first case goes on with a reason that the table doesn't
        // spell out.
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.erro))) << erro.toStdString();
        EXPECT_TRUE(t.memoNames().isEmpty());
    }
}

TEST(ReportTemplate, TemplateNamesStayInTheirFolder)
{
    ReportSetTemplateFolder(QStringLiteral("/opt/modelos"));
    EXPECT_EQ(ReportTemplatePath(QStringLiteral("FICHA.json")), QStringLiteral("/opt/modelos/FICHA.json"));
    // An empty path is the refusal. Parent steps, absolute paths, subfolders, backslashes and a
    // drive prefix are all refused, the last two even where the system would take them as plain
    // characters of a file name.
    for (const char* nome : {"", "..", "../FICHA.json", "/etc/passwd", "sub/FICHA.json", "..\\FICHA.json", "C:FICHA"})
        EXPECT_TRUE(ReportTemplatePath(QString::fromLatin1(nome)).isEmpty()) << nome;
    // A relative folder belongs to the program's folder, wherever the program was started from.
    const QString programa = QCoreApplication::applicationDirPath();
    // The working folder is moved elsewhere so that a relative folder resolved against it would
    // give a different path. It belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    ReportSetTemplateFolder(QStringLiteral("modelos"));
    EXPECT_EQ(ReportTemplatePath(QStringLiteral("FICHA.json")), programa + QStringLiteral("/modelos/FICHA.json"));
    // An empty setting means the program's own folder, and the setting is left that way when the
    // test ends.
    ReportSetTemplateFolder(QString());
    EXPECT_EQ(ReportTemplateFolder(), programa);
    QDir::setCurrent(antes);
}
