// The passengers per schedule statement offscreen: its pages, the checks of the parameters page in
// their order, a line clearing company and authority, the run to the results with the trips
// following the schedule row, the trip buttons' table and the colours, and the opener the
// schedule lookups call under the statement's name, modal on the departure.

#include "operacional_apoio.h"

#include "KyDBGrid.h"
#include "KyFileSizeLimit.h"
#include "KyGolden.h"
#include "KyGuiTest.h"
#include "KyJvWizard.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uConsHorarioAlvos.h"
#include "uDemoIAP.h"
#include "uDemoPasHorario.h"
#include "uDemonstrativosOperacionais.h"
#include "uServicos.h"

#include <QPushButton>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace operacional {
namespace {

// The workbook as the distribution's reader sees it, one line per cell, merge, width and height.
QByteArray LerPlanilhaIAP(const QString& Arquivo)
{
    // The script goes to the interpreter as one argument and Arquivo as the next, which it reads
    // as sys.argv[1]. No shell is in between, so a path with blanks or quotes needs no escaping.
    QProcess leitor;
    leitor.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
def colour(i):
    rgb = book.colour_map.get(i)
    return 'auto' if rgb is None else '%02X%02X%02X' % rgb
out = []
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        fill = colour(xf.background.pattern_colour_index) if xf.background.fill_pattern == 1 else 'none'
        value = ('%g' % cell.value) if cell.ctype == xlrd.XL_CELL_NUMBER else cell.value
        borders = xf.border.left_line_style + xf.border.right_line_style + xf.border.top_line_style \
            + xf.border.bottom_line_style
        out.append('R%dC%d %s|%s|%s %d%s|fill %s|align %d,%d|borders %d' % (
            r + 1, c + 1, value, book.format_map[xf.format_key].format_str, font.name, font.height // 20,
            ' bold' if font.bold else '', fill, xf.alignment.hor_align, xf.alignment.vert_align, borders))
for r1, r2, c1, c2 in sorted(sheet.merged_cells):
    out.append('merged R%d:R%d C%d:C%d' % (r1 + 1, r2, c1 + 1, c2))
for c in sorted(sheet.colinfo_map):
    out.append('column %d width %d' % (c + 1, sheet.colinfo_map[c].width))
for r in sorted(sheet.rowinfo_map):
    out.append('row %d height %d' % (r + 1, sheet.rowinfo_map[r].height))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)PY"),
                                                      Arquivo});
    leitor.waitForFinished(30000);
    const QByteArray erro = leitor.readAllStandardError();
    // Whatever is on the error stream replaces the listing. A Python traceback then lands in the
    // comparison with the golden file and shows its cause there, instead of an empty or partial
    // listing.
    return erro.isEmpty() ? leitor.readAllStandardOutput() : erro;
}

// Each test starts with the statement already open and every schedule on a map of 40 seats. Trips
// and tickets are left to the tests, because the checks of the parameters need none.
class TelaPas : public Operacional {
protected:
    void SetUp() override
    {
        // The base goes first: the statements below update and select from Horario, so they only
        // reach schedules that already exist by then.
        Operacional::SetUp();
        // seq_1_to_40 is a MariaDB sequence table, one row per number, which gives the map its
        // seats 1 to 40. The status is dated 2025-01-01, ahead of the March trips the tests add.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ MAPA 40')",
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_40",
            "UPDATE Horario SET VizoPoltrona_Id = 1",
            "INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao) SELECT Id, 'Normal', '2025-01-01'"
            " FROM Horario",
        });
        // The opener is fetched by its name on the next line, so the registration has to come
        // before it.
        RegistrarDemonstrativosOperacionais();
        Abridor(QStringLiteral("ExibirDemoPasHorario"))();
        // The opener hands back nothing used here, so the form is looked up by its type. A fatal
        // failure in SetUp keeps GoogleTest from running the test body, which is why the tests use
        // f without checking it.
        f = FindForm<TFDemoPasHorario>();
        ASSERT_NE(f, nullptr);
    }

    // Adds one ticket from 0001 to 0003. numero makes both the ticket number and the seat: 5 gives
    // 0000000005 and 05. Calls within a test need different numbers to stay different tickets, and
    // numbers of at most two digits, since LPAD cuts longer ones. data fills both Viagem and
    // Saida.
    static void Bilhete(const char* linha, const char* data, const char* hora, double tarifa, int numero)
    {
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb, Desemb,"
                 " Sentido, Viagem, Saida, HorInic, Poltrona, TipoBilh, Tarifa, SitBilh)"
                 " VALUES ('00001', 'BPE', '1', LPAD(:N, 10, '0'), :L, '0001', '0003', '0001', '0003', '1', :D, :D, :H,"
                 " LPAD(:N, 2, '0'), '01', :T, 'N')"),
             {{"N", numero},
              {"L", QString::fromLatin1(linha)},
              {"D", QString::fromLatin1(data)},
              {"H", QString::fromLatin1(hora)},
              {"T", tarifa}});
    }
    void Partidas()
    {
        Viagem(1, 3, "Normal");
        Viagem(2, 4, "Normal");
        Viagem(4, 3, "Normal");
        Bilhete("00100", "2025-03-03", "08:00", 100, 1);
        Bilhete("00100", "2025-03-04", "08:00", 80, 2);
        Bilhete("00200", "2025-03-03", "09:00", 50, 3);
    }

    // Found in SetUp and not owned by the fixture. The last test frees the forms through
    // kyforms::LiberarForms() and must not touch f afterwards.
    TFDemoPasHorario* f = nullptr;
};

TEST_F(TelaPas, PagesAndTheChecksOfTheParametersInOrder)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de passagens por horário"));
    QStringList titulos;
    for (WizardPage* p : {f->pagMestre, f->pagTipoRmd, f->pagGrupoLinha, f->pagGrupoAgencia, f->pagDemo})
        titulos << p->title();
    EXPECT_EQ(titulos, (QStringList{"Parâmetros", "Tipo de RMD", "Grupo de linhas", "Agências", "Demonstrativo"}));
    EXPECT_EQ(f->pagDemo->subtitle(), QStringLiteral("Dados estatísticos de passagens por horário."));
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Finish)->text(), QStringLiteral("Imprimir"));
    EXPECT_LE(f->width(), 1120);
    EXPECT_LE(f->height(), 600);
    EXPECT_EQ(f->edtViagem_DataSaidaInicial->AsDate(), TDateTime::today());
    EXPECT_FALSE(f->chkCalcularAproveitamento->isChecked());

    // A line clears and locks company and authority and passes over the line page.
    f->edtEmpresa_Codigo->setText(QStringLiteral("00001"));
    // Company and authority are filled before the line is, so that finding them empty afterwards
    // proves the line cleared them.
    f->edtPoderConcedente_Id->setText(QStringLiteral("1"));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    // The code is typed short and read back as 00100 after the validation. Emptying the box
    // further down is expected to unlock the company without a call to Validate().
    f->edtLinha_Codigo->Validate();
    EXPECT_EQ(f->edtLinha_Codigo->Text(), QStringLiteral("00100"));
    EXPECT_TRUE(f->edtEmpresa_Codigo->Text().isEmpty());
    EXPECT_TRUE(f->edtPoderConcedente_Id->Text().isEmpty());
    EXPECT_TRUE(f->edtEmpresa_Codigo->ReadOnly());
    EXPECT_FALSE(f->pagGrupoLinha->isEnabled());
    f->edtLinha_Codigo->setText(QString());
    EXPECT_FALSE(f->edtEmpresa_Codigo->ReadOnly());
    EXPECT_TRUE(f->pagGrupoLinha->isEnabled());

    // Each message with the focus on the control of the check that failed.
    struct Caso {
        // Texts as typed into the boxes, an empty one leaving its box blank. Every case sets all
        // five, so nothing carries over from the case before.
        const char *linha, *de, *ate, *empresa, *poder;
        const char* mensagem;
        // Null where the case makes no statement about the focus.
        TKyEdit* foco;
    };
    TKyEdit* const inicial = f->edtViagem_DataSaidaInicial;
    // A case can break more than one rule to show which check comes first: the second has a blank
    // start date and the unknown company 9, and the date is reported. Codes are padded before the
    // lookup, so 9 is reported as 00009, while the backslash comes back as typed. The dates of
    // December and January are in order and fail only for lying in two years.
    for (const Caso& c : std::initializer_list<Caso>{
             {"0'1", "01/03/2025", "31/03/2025", "", "", "Linha não cadastrada ou indisponível: 0'1",
              f->edtLinha_Codigo},
             {"", "", "31/03/2025", "9", "", "O campo 'Data saída inicial' não pode ficar em branco.", inicial},
             {"", "01/03/2025", "", "", "", "O campo 'Data saída final' não pode ficar em branco.",
              f->edtViagem_DataSaidaFinal},
             {"", "02/03/2025", "01/03/2025", "", "", "Período inválido.", inicial},
             {"", "15/12/2024", "10/01/2025", "", "", "As datas de saída informadas devem estar dentro do mesmo ano.",
              nullptr},
             {"", "01/03/2025", "01/03/2025", "9", "", "Empresa não cadastrada ou indisponível: 00009",
              f->edtEmpresa_Codigo},
             {"", "01/03/2025", "01/03/2025", "\\", "", "Empresa não cadastrada ou indisponível: \\",
              f->edtEmpresa_Codigo},
             {"", "01/03/2025", "01/03/2025", "", "77", "Poder concedente não cadastrado ou indisponível: 77",
              f->edtPoderConcedente_Id},
         }) {
        // The focus elsewhere first, so that a message that moves none is seen.
        f->edtViagem_HoraSaida->Editor()->setFocus();
        f->edtLinha_Codigo->setText(QString::fromUtf8(c.linha));
        f->edtViagem_DataSaidaInicial->setText(QString::fromUtf8(c.de));
        f->edtViagem_DataSaidaFinal->setText(QString::fromUtf8(c.ate));
        f->edtEmpresa_Codigo->setText(QString::fromUtf8(c.empresa));
        f->edtPoderConcedente_Id->setText(QString::fromUtf8(c.poder));
        // Erro yields an optional message. A case that raises nothing gives nullopt, which equals
        // no text, so a check that lets the page pass fails here.
        EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QString::fromUtf8(c.mensagem)) << c.mensagem;
        EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
        if (c.foco) {
            EXPECT_EQ(f->focusWidget(), c.foco->Editor()) << c.mensagem;
        }
    }
    // One day passes.
    f->edtEmpresa_Codigo->setText(QString());
    f->edtPoderConcedente_Id->setText(QString());
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagTipoRmd);
}

TEST_F(TelaPas, ResultsWithTheTripsOfTheScheduleRowAndTheButtons)
{
    Partidas();
    // Dia counts days of March 2025, as the period in the message below shows.
    f->edtViagem_DataSaidaInicial->setAsDate(Dia(1));
    f->edtViagem_DataSaidaFinal->setAsDate(Dia(31));
    f->chkCalcularIAPHorario->setChecked(true);
    // Has to exist before the page changes: reaching the results shows one message, which this
    // answers with OK and keeps for the checks below.
    KyMessageResponder ok{mrOk};
    // Jumps straight to the last page, past the RMD types and the two group pages, and the
    // parameters still have to pass.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    ASSERT_EQ(ok.shown().size(), 1);
    EXPECT_TRUE(ok.shown().front().text.startsWith(QStringLiteral("Período consultado: 01/03/2025 à 31/03/2025")));
    // Two lines: a schedule row and a line total each, then the grand total.
    ASSERT_EQ(f->cdsHorario->RecordCount(), 5);
    EXPECT_TRUE(f->cdsHorario->FieldByName("IAP").Visible());
    f->cdsHorario->First();
    EXPECT_EQ(f->cdsViagem->RecordCount(), 2) << "the 08:00 key's two trips";
    f->cdsHorario->Next();
    EXPECT_EQ(f->cdsViagem->RecordCount(), 0) << "a line total shows none";
    f->cdsHorario->Last();
    EXPECT_EQ(f->cdsViagem->RecordCount(), 3) << "the grand total shows every trip";

    // "Atualizar" reads again, the lists replaced.
    Bilhete("00200", "2025-03-03", "09:00", 25, 4);
    f->navHorarioAtualizar->click();
    f->cdsHorario->Last();
    // 100 + 80 + 50 + 25. Had the second reading been added to the first, the total would be
    // larger than 255.
    EXPECT_EQ(f->cdsHorario->FieldByName("Receita").AsFloat(), 255.0);

    // The trip buttons: shown with the menu item and the ticket screen, enabled with a trip.
    struct Caso {
        // Input and expected result, both filled by position. Reordering the flags in either
        // structure would change what the rows below mean without any compile error.
        TEntradaBotoesPasHorario e;
        TEstadoBotoesPasHorario r;
    };
    // Compares flag by flag, so a flag added to TEstadoBotoesPasHorario goes unchecked until it is
    // added here too.
    const auto igual = [](const TEstadoBotoesPasHorario& a, const TEstadoBotoesPasHorario& b) {
        return a.PassagensVisivel == b.PassagensVisivel && a.PassagensHabilitado == b.PassagensHabilitado
               && a.DetalhesVisivel == b.DetalhesVisivel && a.DetalhesHabilitado == b.DetalhesHabilitado;
    };
    // The first row has every input on and every output on; the others switch inputs off. Without
    // the first input the result is true, false, true, false, and without the second and fifth all
    // four are off.
    for (const Caso& c : std::initializer_list<Caso>{
             {{true, true, true, true, true, true}, {true, true, true, true}},
             {{false, true, true, true, true, true}, {true, false, true, false}},
             {{true, true, true, false, true, true}, {false, false, true, true}},
             {{true, false, true, true, false, true}, {false, false, false, false}},
             {{true, true, false, true, true, false}, {true, false, true, false}},
         })
        EXPECT_TRUE(igual(EstadoBotoesPasHorario(c.e), c.r));
    // The revenue use's colours at their boundaries.
    for (const auto& [v, cor] : std::initializer_list<std::pair<Variant, int>>{
             {Variant(49.99), -1}, {Variant(50.0), 0}, {Variant(69.99), 0}, {Variant(70.0), 1}, {Variant(), 0}})
        EXPECT_EQ(CorAproveitamento(v), cor) << v.toString().toStdString();
}

TEST_F(TelaPas, IapOpensOnTheScheduleRowWithItsMap)
{
    Exec(QStringLiteral("INSERT INTO HorarioItem (Horario_Id, ComplementoRota_Id) VALUES (1, 1), (1, 2), (1, 3)"));
    Partidas();
    // Third ticket of the first schedule row, next to tickets 1 and 2 from Partidas(), hence the 3
    // passengers expected below. It shares the departure of ticket 1.
    Bilhete("00100", "2025-03-03", "08:00", 40, 5);
    f->edtViagem_DataSaidaInicial->setAsDate(Dia(1));
    f->edtViagem_DataSaidaFinal->setAsDate(Dia(31));
    // Unchecked so that the dialog's own box can be seen to follow it.
    f->chkViagemCancelada->setChecked(false);
    KyMessageResponder ok{mrOk};
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }), std::nullopt);
    f->cdsHorario->First();
    EXPECT_TRUE(f->navHorarioIAP->isVisibleTo(f));
    f->cdsHorario->Next();
    EXPECT_FALSE(f->navHorarioIAP->isVisibleTo(f)) << "a line total has no IAP";
    // The click below opens the IAP of the current row, so the list has to be back on a schedule
    // row. The seat count is later compared with this same row.
    f->cdsHorario->First();

    // The dialog is closed inside the callback, so what it showed is copied out here and compared
    // after the click returns.
    QString titulo, linha, passagens, poltronas, iap, tela, arquivo;
    QStringList campos, celulas;
    // Both start as the opposite of what is expected, so the test also fails if the dialog never
    // comes up.
    bool desabilitado = true, cancelada = true;
    QSize tamanho;
    // Removes its folder when it goes out of scope, so it lives in the test body, where the
    // exported files are read after the dialog has closed.
    QTemporaryDir pasta;
    std::optional<QString> falha;
    // Armed before the click, because the click does not return until the modal dialog is closed.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFDemoIAP*>(w);
        if (!d)
            return;
        titulo = d->windowTitle();
        linha = d->edtLinha_Codigo->Text() + QLatin1Char(' ') + d->edtLinha_Descricao->Text();
        cancelada = d->chkViagemCancelada->isChecked();
        DataSet* g = d->GridDemo->DataSource()->DataSet();
        for (const auto& c : g->Fields())
            campos << c->FieldName();
        // Flattens the grid row by row. A null becomes a dot, so the empty texts expected below
        // are known to be empty values and not nulls.
        for (g->First(); !g->Eof(); g->Next())
            for (const auto& c : g->Fields())
                celulas << (c->IsNull() ? QStringLiteral(".") : c->AsString());
        passagens = d->edtQuantPassagens->Text();
        poltronas = d->edtQuantPoltronas->Text();
        iap = d->edtResultadoIAP->Text();
        // The first bar is dereferenced below. Without one the dialog still has to be closed
        // before leaving, or the click that opened it would not return.
        if (d->Mapa().Faixas.empty() || d->Mapa().Faixas[0].empty()) {
            ADD_FAILURE() << "the map has no lane";
            sendKey(d, Qt::Key_Escape);
            return;
        }
        // The order counts: this colour is read with the box as the dialog opened, the next one
        // after checking it. The box stays checked for the exports, so the golden files carry the
        // table's colour.
        tela = d->CorDaBarra(*d->Mapa().Faixas[0][0], true);
        d->chkVizoColorido->setChecked(true);
        arquivo = d->CorDaBarra(*d->Mapa().Faixas[0][0], false);
        desabilitado = !d->pagGraficoIAP->isEnabled();
        tamanho = d->frameGeometry().size();
        d->ExportarHTML(pasta.filePath(QStringLiteral("DemonstrativoIAP.html")));
        d->ExportarExcel(pasta.filePath(QStringLiteral("DemonstrativoIAP.xls")));
        falha = Erro([&] { d->ExportarHTML(pasta.filePath(QStringLiteral("nao/existe.html"))); });
        // Both again on a disk that takes only part of them: refused with the cause, the files whole.
        KyExpectRefusedOnAFullDisk(pasta.path(), [&] {
            return Erro([&] { d->ExportarHTML(pasta.filePath(QStringLiteral("DemonstrativoIAP.html"))); })
                .value_or(QString());
        });
        KyExpectRefusedOnAFullDisk(pasta.path(), [&] {
            return Erro([&] { d->ExportarExcel(pasta.filePath(QStringLiteral("DemonstrativoIAP.xls"))); })
                .value_or(QString());
        });
        sendKey(d, Qt::Key_Escape); // closes it
    });
    f->navHorarioIAP->click();
    EXPECT_EQ(titulo, QStringLiteral("Demonstrativo IAP"));
    EXPECT_EQ(linha, QStringLiteral("00100 ") + DM->Linha_Descricao(QStringLiteral("00100")));
    EXPECT_FALSE(cancelada) << "the statement's boxes are copied";
    EXPECT_EQ(campos, (QStringList{"0001", "0002", "0003"}));
    // The row's three tickets over its two trips ride 0001-0003: one bar, its passengers in its
    // first column.
    EXPECT_EQ(celulas, (QStringList{"3", "", ""}));
    EXPECT_EQ(passagens, QStringLiteral("3"));
    EXPECT_EQ(poltronas, QString::number(f->cdsHorario->FieldByName("QtdPoltrona").AsInteger()));
    EXPECT_FALSE(iap.isEmpty());
    EXPECT_EQ(tela, QStringLiteral("008080"));
    EXPECT_EQ(arquivo, CorIAP(1));
    EXPECT_FALSE(desabilitado);
    EXPECT_LE(tamanho.width(), 1366);
    EXPECT_LE(tamanho.height(), 768);

    // The page in the charset it declares, the bar on the table's colour (the box was checked);
    // the workbook read back: cells, formats, fonts, fills, alignment, merges, widths and heights.
    QFile html(pasta.filePath(QStringLiteral("DemonstrativoIAP.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    ExpectGolden(html.readAll(), QStringLiteral("reports/operations/tests/golden/demo_iap.html"));
    // The workbook is compared through its listing and not byte by byte, so only what
    // LerPlanilhaIAP prints is covered by this golden file.
    ExpectGolden(LerPlanilhaIAP(pasta.filePath(QStringLiteral("DemonstrativoIAP.xls"))),
                 QStringLiteral("reports/operations/tests/golden/demo_iap_xls.txt"));
    // A folder that is not there: an error and no file.
    EXPECT_TRUE(falha.has_value());
}

TEST_F(TelaPas, TheLookupsOpenTheStatementOnTheDeparture)
{
    Partidas();
    ASSERT_TRUE(TServico<TAbrirDemoPassagens>::Registrado(QStringLiteral("TFDemoPasHorario")));
    // A value no record count can have, so a dialog that never appears is not mistaken for an
    // empty statement.
    int linhas = -1;
    QString linha;
    // SetUp left a statement open. It goes first, so that the one met below is the one the service
    // opens.
    kyforms::LiberarForms();
    whenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TFDemoPasHorario*>(w)) {
            linhas = d->cdsHorario->RecordCount();
            linha = d->edtLinha_Codigo->Text();
            d->close();
        }
    });
    KyMessageResponder ok{mrOk};
    // Only ticket 2 lies on March 4 at 08:00. With a single line the list ends on its line total,
    // without the grand total the two-line run has.
    TServico<TAbrirDemoPassagens>::Obter(QStringLiteral("TFDemoPasHorario"))
        .Abrir(QStringLiteral("00100"), QStringLiteral("Ida"), Dia(4), Dia(4), TDateTime::fromTime(8, 0));
    EXPECT_EQ(linha, QStringLiteral("00100"));
    EXPECT_EQ(linhas, 2) << "one departure: its schedule row and the line total";
}

} // namespace
} // namespace operacional
