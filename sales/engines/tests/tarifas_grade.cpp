// The computed fare grid on the sale fixture's fares (line 00010 São Paulo - Ponta Grossa -
// Curitiba): every cell as the sale's fare engine prices the same stretch, the stops of a line of
// two route pieces (one run backwards, one stop on both), the column letters, the file names, and
// the screen's grid saved as a spreadsheet read back and as an HTML page against its golden file.

#include "GradeTarifa.h"
#include "KyFileSizeLimit.h"
#include "KyTarifaTS.h"
#include "uAbridores.h"
#include "uCadastrosTarifa.h"
#include "uRelTarifaGrade.h"

#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "engines_support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Each row of the grid as "code|cell|cell...", "-" for an empty cell.
QStringList linhasGrade(DataSet& g)
{
    // The walk moves the dataset's own cursor and leaves it past the last row, so a test that
    // reads a cell afterwards calls First() again.
    QStringList r;
    for (g.First(); !g.Eof(); g.Next()) {
        QStringList l{g.FieldByName("Codigo").AsString()};
        // Fields 0 and 1 are Nome and Codigo, so the stop columns start at 2. A null cell gives
        // "-" where a fare of zero would give a number, and Currency's text drops trailing zeros:
        // 32.50 reads "32.5" in the expected rows.
        for (int i = 2; i < g.FieldCount(); ++i)
            l << (g.FieldAt(i).IsNull() ? QStringLiteral("-") : g.FieldAt(i).AsCurrency().toString());
        r << l.join(QLatin1Char('|'));
    }
    return r;
}

// The names in field order, joined by spaces, so that one comparison covers which stops became
// columns, their order and the two fixed fields before them.
QString nomesCampos(DataSet& g)
{
    QStringList r;
    for (int i = 0; i < g.FieldCount(); ++i)
        r << g.FieldAt(i).FieldName();
    return r.join(QLatin1Char(' '));
}

// Adds the fare network to the sale fixture's database and holds the grid under test; the screen's
// fixture builds on it with the same data.
class GradeTarifaTest : public VendaTest {
protected:
    void SetUp() override
    {
        // The base goes first because the fare rows are inserted over the sale data it prepares.
        VendaTest::SetUp();
        // A resource sells a journey as another; the grid shows each itinerary's own fare.
        exec(redeTarifas({.recurso = true}));
    }

    void TearDown() override
    {
        // Forms are released before the base tears down, so that none outlives the data it was
        // opened on.
        kyforms::LiberarForms();
        VendaTest::TearDown();
    }

    // Refilled by every MontarGradeTarifa call of a test. The columns are rebuilt with the rows,
    // since a call for a line without stops leaves just Nome and Codigo after an earlier one had
    // five fields.
    TKyClientDataSet grade;
};

struct CasoCelulas {
    const char* nome;
    const char* preparo; // statements separated by ";"
    int tipoVeiculo;
    int ano, mes, dia;
    // 0 prices a cell from the row's stop to the column's, 1 from the column's stop back to the
    // row's.
    int sentido;
    const char* linha0001; // the only row with itineraries: to 0004, then to 0002
};

// 0001-0004: 250 km asphalt and 50 dirt; 0001-0002: 300 and 100. Type 01 in the first validity:
// 32.50 and 45.00; type 02: 39.00 and 54.00 with a manual outbound fare of 57.05 on 0001-0002.
const CasoCelulas casosCelulas[] = {
    {"computed", "", 1, 2024, 1, 1, 0, "0001|-|32.5|45"},
    {"manual fare not grossed up, computed one grossed up by SP's 12 %", "UPDATE PoderConcedente SET IncideICMS = 1", 2,
     2024, 1, 1, 0, "0001|-|44.32|57.05"},
    {"minimum fare of the validity as the floor", "", 1, 2024, 6, 1, 0, "0001|-|50|50"},
    {"return by the final section's state, PR's 19.5 %", "UPDATE PoderConcedente SET IncideICMS = 1", 1, 2024, 1, 1, 1,
     "0001|-|40.37|55.9"},
    {"manual return fare", "UPDATE PoderConcedente SET IncideICMS = 1;UPDATE TarifaManual SET ValorVolta = 58.4", 2,
     2024, 1, 1, 1, "0001|-|48.45|58.4"},
    {"the line's ICMS state over the section's",
     "UPDATE PoderConcedente SET IncideICMS = 1;UPDATE Linha SET UF_Id_ICMS = 1", 1, 2024, 1, 1, 1,
     "0001|-|36.93|51.14"},
    {"one decimal where the authority rounds", "UPDATE PoderConcedente SET IncideICMS = 1, Arredonda = 1", 1, 2024, 1,
     1, 0, "0001|-|36.9|51.1"},
};

TEST_F(GradeTarifaTest, CadaCelulaComoOMotorDaVendaCobraOTrecho)
{
    for (const CasoCelulas& c : casosCelulas) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so each starts by undoing the settings an earlier one may
        // have left: the tax flag, the rounding, the manual return fare and the line's own tax
        // state.
        QStringList sql{QStringLiteral("UPDATE PoderConcedente SET IncideICMS = 0, Arredonda = 0"),
                        QStringLiteral("UPDATE TarifaManual SET ValorVolta = NULL"),
                        QStringLiteral("UPDATE Linha SET UF_Id_ICMS = NULL")};
        // The case's statements follow the resets in the list and so prevail over them. An empty
        // preparo adds none, and since the text is cut at every semicolon, a statement must not
        // hold one inside a literal.
        for (const QString& s : QString::fromUtf8(c.preparo).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            sql << s;
        exec(sql);
        // The same date goes to the grid as its validity and to the sale as its day of operation;
        // with different dates the two could price from different validities, as the floor of 50
        // in the June case shows.
        const TDateTime data = TDateTime::fromDate(c.ano, c.mes, c.dia);
        MontarGradeTarifa(dm.Connection,
                          {.Linha_Codigo = QStringLiteral("00010"),
                           .Sentido = c.sentido,
                           .TipoVeiculo_Id = c.tipoVeiculo,
                           .DataVigencia = data},
                          grade);
        // The columns follow the route and not the codes: 0004 lies between 0001 and 0002. They
        // stay in this order for the return cases too; the direction changes the fares alone.
        EXPECT_EQ(nomesCampos(grade), QStringLiteral("Nome Codigo 0001 0004 0002"));
        // The cells under the diagonal and on it are empty, and so is 0004 x 0002, a stretch for
        // which this line has no itinerary.
        EXPECT_EQ(linhasGrade(grade), (QStringList{QString::fromLatin1(c.linha0001), QStringLiteral("0004|-|-|-"),
                                                   QStringLiteral("0002|-|-|-")}));

        // The sale prices the journey of the cell's direction: from the row's stop outbound, to it
        // on the return.
        TKyTarifaTS t;
        // Filled once per case with what its cells have in common; the loop below changes nothing
        // but the stops.
        TConsultaTarifa consulta;
        consulta.Connection = &dm.Connection;
        consulta.Linha = QStringLiteral("00010");
        consulta.TipoVeiculo = c.tipoVeiculo;
        consulta.DataOperacao = data;
        // linhasGrade left the cursor at the end. The first row, 0001, is the one with fares, so
        // it alone is compared with the sale.
        grade.First();
        for (int i = 2; i < grade.FieldCount(); ++i) {
            if (grade.FieldAt(i).IsNull())
                continue;
            // With sentido 1 the ends change places: the cell of row 0001 and column 0004 is
            // priced as the journey 0004 to 0001.
            const QString de = c.sentido == 0 ? QStringLiteral("0001") : grade.FieldAt(i).FieldName();
            const QString para = c.sentido == 0 ? grade.FieldAt(i).FieldName() : QStringLiteral("0001");
            // Boarding and alighting are put at the ends of the journey, so the sale prices the
            // whole stretch the cell stands for.
            consulta.Origem = consulta.Embarque = de;
            consulta.Destino = consulta.Desembarque = para;
            // Stops the test when the search fails, because comparing Tarifa() after a failed
            // search would prove nothing about the cell.
            ASSERT_TRUE(t.Busca(consulta)) << t.MsgErro().toStdString();
            // Compared without tolerance: the grid has to round exactly as the sale does, or a
            // passenger would be quoted one fare and charged another.
            EXPECT_EQ(grade.FieldAt(i).AsCurrency(), t.Tarifa()) << de.toStdString() << " x " << para.toStdString();
        }
    }
}

// Line 00020 over two route pieces: Curitiba back to Ponta Grossa along the first route, then
// Ponta Grossa to Londrina along a second one that also passes a stop no itinerary of the line
// uses.
TEST_F(GradeTarifaTest, AsParadasDosTrechosNaOrdemEmQueAparecem)
{
    // The first new piece runs from stop 14 to 13 of route 1, that is, backwards; the second runs
    // 21 to 23 and passes 22, the São Paulo stop. The inserted itineraries both work out at 0.20 a
    // km: 350 km give the 70 and 250 km the 50 expected below, while the 20 of 0002 x 0004 belongs
    // to an itinerary not inserted here.
    exec({QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (2, 'Ponta Grossa - Londrina')"),
          QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso) VALUES"
                         " (21, 2, 4, 0, 0), (22, 2, 1, 100, 60), (23, 2, 3, 250, 200)"),
          QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                         " ComplementoRotaFinal_Id) VALUES (2, 2, 1, 14, 13), (3, 2, 2, 21, 23)"),
          QStringLiteral("INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id,"
                         " Position) VALUES (5, 2, 2, 3, 2), (6, 2, 4, 3, 3)"),
          QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES"
                         " (5, 3, 350), (6, 3, 250)")});
    MontarGradeTarifa(
        dm.Connection,
        {.Linha_Codigo = QStringLiteral("00020"), .TipoVeiculo_Id = 1, .DataVigencia = TDateTime::fromDate(2024, 1, 1)},
        grade);
    EXPECT_EQ(nomesCampos(grade), QStringLiteral("Nome Codigo 0002 0004 0003"))
        << "Ponta Grossa once, where the backwards piece met it; São Paulo not at all";
    EXPECT_EQ(linhasGrade(grade), (QStringList{"0002|-|20|70", "0004|-|-|50", "0003|-|-|-"}));
    // Back to the first row, since linhasGrade has run past the last one.
    grade.First();
    EXPECT_EQ(grade.FieldByName("Nome").AsString(), QStringLiteral("Rodoviária Curitiba"));
    // The stop columns are created at run time, so their number format and width have to be set by
    // the build itself; the code of the stop is the field's name.
    EXPECT_EQ(grade.FieldByName("0004").DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(grade.FieldByName("0004").DisplayWidth(), 6);

    // A line without route pieces has no stops.
    exec({QStringLiteral("DELETE FROM ItinerarioLinhaRota WHERE Linha_Id = 2")});
    // Built without a date as well, and into the dataset that still holds the previous grid, whose
    // columns and rows must both be gone afterwards.
    MontarGradeTarifa(dm.Connection,
                      {.Linha_Codigo = QStringLiteral("00020"), .TipoVeiculo_Id = 1, .DataVigencia = std::nullopt},
                      grade);
    EXPECT_EQ(nomesCampos(grade), QStringLiteral("Nome Codigo"));
    EXPECT_EQ(grade.RecordCount(), 0);
}

TEST(GradeTarifaArquivo, LetrasDasColunasENomesDosArquivos)
{
    // Column letters count in base 26 without a zero digit, so the values to watch are those
    // around a carry: 26 is Z and 27 AA, 702 (26 x 26 + 26) is ZZ and 703 AAA. 0 is no column and
    // gives an empty text.
    const std::pair<int, const char*> letras[] = {{1, "A"},   {26, "Z"},  {27, "AA"},  {28, "AB"},   {29, "AC"},
                                                  {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
    for (auto [n, l] : letras)
        EXPECT_EQ(LetraColunaPlanilha(n), QString::fromLatin1(l)) << n;

    // The folder may come with or without its final slash and one separator results. Each
    // character a file name cannot hold on some system becomes one underscore, the seven after "a"
    // giving seven, while dots stay: "../a\b" ends as ".._a_b", a plain name inside the folder.
    const std::tuple<const char*, const char*, const char*, const char*> nomes[] = {
        {"/tmp/x/", "00010", ".xls", "/tmp/x/tarifas_00010.xls"},
        {"/tmp/x", "00010", ".html", "/tmp/x/tarifas_00010.html"},
        {"/tmp/x/", "../a\\b", ".html", "/tmp/x/tarifas_.._a_b.html"},
        {"/tmp/x/", "a:*?\"<>|", ".xls", "/tmp/x/tarifas_a_______.xls"},
    };
    for (auto [pasta, codigo, extensao, esperado] : nomes)
        EXPECT_EQ(NomeArquivoGradeTarifa(QString::fromLatin1(pasta), QString::fromLatin1(codigo),
                                         QString::fromLatin1(extensao)),
                  QString::fromLatin1(esperado));
}

// ---- The screen

class TelaGradeTarifaTest : public GradeTarifaTest {
protected:
    void SetUp() override
    {
        GradeTarifaTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so nothing is saved to a
        // folder that could not be created.
        ASSERT_TRUE(pasta.isValid());
        // At the console the folder browser opens on the whole computer.
        qputenv("ClientName", "Console");
        // Names that a page must escape, and a line code that holds a path separator.
        exec({QStringLiteral("UPDATE Seccionamento SET Nome = 'Rodoviária \"Tietê\" & <SP>' WHERE Id = 1"),
              QStringLiteral("UPDATE Pessoa SET Nome = 'Viação Teste & Filhos <Ltda>' WHERE Id = 10"),
              QStringLiteral("UPDATE Linha SET Codigo = '10/01' WHERE Id = 1")});
    }

    // Saves the grid through "Salvar": the option, then the test's folder.
    void salvar(TFRelTarifaGrade* form, int opcao)
    {
        // Copied into the callbacks by value, as they run later, while the windows are open.
        const QString folder = pasta.path();
        // The answer is registered before the click because the click opens a modal window and
        // does not come back until that window is closed.
        whenModal([folder, opcao](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Exportar para"));
            const QList<QRadioButton*> opcoes = w->findChildren<QRadioButton*>();
            // The buttons are indexed just below, so a different number must leave the callback
            // here.
            ASSERT_EQ(opcoes.size(), 2);
            EXPECT_EQ(opcoes[0]->text(), QStringLiteral("Arquivo do Excel"));
            EXPECT_TRUE(opcoes[0]->isChecked());
            EXPECT_EQ(opcoes[1]->text(), QStringLiteral("Página em HTML"));
            // opcao is the index of the button in the window: 0 the spreadsheet, 1 the HTML page.
            opcoes[opcao]->click();
            whenModal(
                [folder](QWidget* d) {
                    auto* escolha = qobject_cast<QFileDialog*>(d);
                    ASSERT_NE(escolha, nullptr);
                    // accept is a protected slot of QFileDialog, so it is called by name through
                    // the meta-object once the folder is selected.
                    escolha->selectFile(folder);
                    QMetaObject::invokeMethod(escolha, "accept");
                },
                w);
            // Confirmed last: the folder browser follows from this click, and its callback has to
            // be waiting by then.
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
        form->navGradeSalvar->Click();
        kyforms::Processar();
    }

    // Removed with its contents when the fixture is destroyed, so each test starts with an empty
    // folder.
    QTemporaryDir pasta;
};

// Follows a user from the menu's opener to the two files: filter, refusal of an incomplete filter,
// grid, both saves, both saves refused on a full disk, and the files' contents. The order matters,
// as the contents are read after the refused saves and so also prove that these left the first
// files as they were.
TEST_F(TelaGradeTarifaTest, AGradeDaTelaSalvaEmPlanilhaEEmPagina)
{
    // Openers are looked up by name, so they are registered before Abridor is asked for one.
    RegistrarCadastrosTarifa();
    Abridor(QStringLiteral("ExibirRelTarifaGrade"))();
    auto* form = FindForm<TFRelTarifaGrade>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ExibirRelTarifaGrade(), form) << "one instance";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Consultar grade de tarifa calculada"));
    EXPECT_TRUE(form->edtEmpresa_Codigo->ReadOnly());
    // Asked relative to the form, which answers for the field's own state whether or not the form
    // itself is on the screen.
    EXPECT_FALSE(form->edtSeccInicial_Codigo->isVisibleTo(form));
    EXPECT_EQ(form->cbxSentido->Text(), QStringLiteral("Ida"));
    form->edtLinha_Codigo->setText(QStringLiteral("10/01"));
    // The company is not typed by the user: validating the line fills it, which is why its field
    // is read-only.
    form->edtLinha_Codigo->Validate();
    EXPECT_EQ(form->edtEmpresa_Codigo->Text(), QStringLiteral("00001"));
    // indexOf gives -1 for a date that is not in the list; the text is asserted afterwards so that
    // a missing validity is noticed here and not as wrong fares later.
    form->cbxDataVigencia->setItemIndex(form->cbxDataVigencia->Items().indexOf(QStringLiteral("01/01/2024")));
    ASSERT_EQ(form->cbxDataVigencia->Text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(erroDe([&] { form->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Tipo de veículo' não pode ficar em branco."));
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    form->edtTipoVeiculo_Id->setText(QStringLiteral("1"));
    form->edtTipoVeiculo_Id->Validate();
    ASSERT_EQ(erroDe([&] { form->Assistente->selectNextPage(); }), QString());
    EXPECT_EQ(form->Assistente->activePage(), form->pgGrade);
    // The fares of the "computed" case above: changing the line's code and names must not change a
    // price.
    EXPECT_EQ(linhasGrade(*form->CDSGrade), (QStringList{"0001|-|32.5|45", "0004|-|-|-", "0002|-|-|-"}));

    kyforms::Mensagens caixas;
    // The page first and the workbook second, each reporting success once, so two equal messages
    // are expected.
    salvar(form, 1);
    salvar(form, 0);
    EXPECT_EQ(caixas.erros, QStringList());
    EXPECT_EQ(caixas.textos, (QStringList{"Operação concluída com sucesso.", "Operação concluída com sucesso."}));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"tarifas_10_01.html", "tarifas_10_01.xls"}))
        << "the line's separator kept inside the folder, nothing left aside";
    // Saved again on a disk that takes only part of them: refused with the cause, both files whole.
    for (const int opcao : {0, 1})
        KyExpectRefusedOnAFullDisk(pasta.path(), [&] {
            // A collector of its own for each refused save, so that a success message shown in
            // spite of the failure is caught here and not mixed with the two above.
            kyforms::Mensagens falhas;
            const QString erro = erroDe([&] { salvar(form, opcao); });
            EXPECT_EQ(falhas.textos, QStringList());
            return erro;
        });

    QFile pagina(pasta.filePath(QStringLiteral("tarifas_10_01.html")));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    QFile esperada(KyTestDb::sourceDir() + QStringLiteral("/sales/engines/tests/data/grade_tarifa.html"));
    ASSERT_TRUE(esperada.open(QIODevice::ReadOnly));
    // Compared byte by byte, line ends and encoding included, so an intended change to the page
    // needs the golden file changed with it.
    EXPECT_EQ(pagina.readAll(), esperada.readAll());

    // Every cell of the workbook as "A1 kind value|format|font points[|bold][|ruled]", then its
    // merged ranges and how many columns have a width of their own, read by the distribution's
    // reader.
    QProcess leitor;
    // The script goes in through -c and finds the workbook's path in sys.argv[1]. formatting_info
    // is what makes xlrd load fonts, borders and merged ranges; it keeps font heights in
    // twentieths of a point, hence the division by 20. Letters made with chr(65 + c) reach Z,
    // enough for the five columns here.
    leitor.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
out = []
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        kind = {xlrd.XL_CELL_NUMBER: 'number', xlrd.XL_CELL_BLANK: 'blank'}.get(cell.ctype, 'text')
        b = xf.border
        ruled = all(s == 1 for s in (b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style))
        out.append('%s%d %s %s|%s|%s %d%s%s' % (chr(65 + c), r + 1, kind, repr(cell.value) if kind == 'number' else cell.value,
                   book.format_map[xf.format_key].format_str, font.name, font.height // 20,
                   '|bold' if font.bold else '', '|ruled' if ruled else ''))
for r1, r2, c1, c2 in sorted(sheet.merged_cells):
    out.append('merged %d:%d %d:%d' % (r1, r2, c1, c2))
out.append('widths %d' % sum(1 for c in range(sheet.ncols) if c in sheet.colinfo_map and sheet.colinfo_map[c].width > 0))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)PY"),
                                                      pasta.filePath(QStringLiteral("tarifas_10_01.xls"))});
    // False when the interpreter cannot be started as well as when it runs over 30 seconds.
    ASSERT_TRUE(leitor.waitForFinished(30000));
    // A Python error would leave its traceback here, which tells more than the mismatch of an
    // empty output below.
    EXPECT_EQ(leitor.readAllStandardError(), QByteArray());
    // A stretch without fare is still written, as a blank cell with number format and border; left
    // out altogether, it would be missing from the list and break the ruled table.
    const QString vazia = QStringLiteral("blank |0.00|Arial Narrow 6|ruled");
    // Merged ranges count from 0 and exclude their end: "0:1 0:5" is row 1 over columns A to E.
    // Row 6 does not appear because it separates the heading from the table and holds no cell.
    EXPECT_EQ(
        QString::fromUtf8(leitor.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList{
            "A1 text Grade de tarifas|General|Courier New 12|bold",
            "A2 text Empresa: 00001  Viação Teste & Filhos <Ltda>|General|Courier New 10|bold",
            "A3 text Linha..: 10/01  Rodoviária \"Tietê\" & <SP> x Rodoviária Curitiba|General|Courier New 10|bold",
            "A4 text Veículo: 1  Convencional|General|Courier New 10|bold",
            "A5 text Data...: 01/01/2024|General|Courier New 10|bold",
            "A7 text Nome|General|Arial Narrow 6|bold|ruled",
            "B7 text Codigo|General|Arial Narrow 6|bold|ruled",
            "C7 text 0001|General|Arial Narrow 6|bold|ruled",
            "D7 text 0004|General|Arial Narrow 6|bold|ruled",
            "E7 text 0002|General|Arial Narrow 6|bold|ruled",
            "A8 text Rodoviária \"Tietê\" & <SP>|General|Arial Narrow 6|ruled",
            "B8 text 0001|General|Arial Narrow 6|bold|ruled",
            "C8 " + vazia,
            "D8 number 32.5|0.00|Arial Narrow 6|ruled",
            "E8 number 45.0|0.00|Arial Narrow 6|ruled",
            "A9 text Ponta Grossa|General|Arial Narrow 6|ruled",
            "B9 text 0004|General|Arial Narrow 6|bold|ruled",
            "C9 " + vazia,
            "D9 " + vazia,
            "E9 " + vazia,
            "A10 text Rodoviária Curitiba|General|Arial Narrow 6|ruled",
            "B10 text 0002|General|Arial Narrow 6|bold|ruled",
            "C10 " + vazia,
            "D10 " + vazia,
            "E10 " + vazia,
            "merged 0:1 0:5",
            "merged 1:2 0:5",
            "merged 2:3 0:5",
            "merged 3:4 0:5",
            "merged 4:5 0:5",
            "widths 5",
        }));
}

TEST_F(TelaGradeTarifaTest, UmaGravacaoQueFalhaDizPorqueENaoDizSucesso)
{
    TFRelTarifaGrade* form = ExibirRelTarifaGrade();
    form->edtLinha_Codigo->setText(QStringLiteral("10/01"));
    form->edtLinha_Codigo->Validate();
    form->edtTipoVeiculo_Id->setText(QStringLiteral("1"));
    form->edtTipoVeiculo_Id->Validate();
    ASSERT_EQ(erroDe([&] { form->Assistente->selectNextPage(); }), QString());
    // The file's place is taken by a folder.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("tarifas_10_01.xls")));
    kyforms::Mensagens caixas;
    // Option 0, the workbook, whose name is the one the folder now occupies.
    const QString erro = erroDe([&] { salvar(form, 0); });
    // The beginning alone is compared; the folder is a temporary one with a different path on each
    // run.
    EXPECT_TRUE(
        erro.startsWith(QStringLiteral("Erro ao instanciar o MS-Excel.\r\n\r\nNão foi possível gravar o arquivo")))
        << erro.toStdString();
    EXPECT_EQ(caixas.textos, QStringList());
}

} // namespace
