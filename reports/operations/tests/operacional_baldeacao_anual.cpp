// The yearly transfer report on the database: the reason x month pivot with its classifications,
// "PROBLEMAS MECÂNICOS", "TOTAL", means and shares under each filter, the parameter compared
// ignoring case or naming no row, and the missing parameter.

#include "baldeacao_apoio.h"

#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "RelBaldeacaoAnual.h"
#include "uAbridores.h"
#include "uDemonstrativosOperacionais.h"
#include "uPaginaAgencias.h"
#include "uRSImprimirZeos.h"
#include "uRelBaldeacaoAnual.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace baldeacao {
namespace {

// Field names of the pivot in calendar order, not captions: September and October are "Sete" and
// "Outu" here, while the grid shows SET and OUT.
const char* const Meses[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Sete", "Outu", "Nov", "Dez"};

// A null gives "-", so an empty mean or share differs from a zero. Two decimals are always written
// first, which guarantees a point: 1.50 becomes 1.5 and 100.00 becomes 100, without the zeros of
// the whole part being lost.
QString Numero(const Field& f)
{
    return f.IsNull() ? QStringLiteral("-")
                      : QString::number(f.AsFloat(), 'f', 2).remove(QRegularExpression("\\.?0+$"));
}

// Each row as "label|months with transfers|Total|Media|TotalPerc|MecPerc".
QStringList Linhas(TKyClientDataSet& d)
{
    QStringList r;
    for (d.First(); !d.Eof(); d.Next()) {
        // Months at zero are left out, so a row with nothing in any month has an empty second
        // part, as in "PROBLEMAS MECÂNICOS||0|-|0|-".
        QStringList meses;
        for (int m = 0; m < 12; ++m)
            if (const double q = d.FieldByName(QLatin1String(Meses[m])).AsFloat(); q != 0)
                meses << QStringLiteral("%1:%2").arg(QLatin1String(Meses[m])).arg(q);
        r << QStringList{d.FieldByName("Motivo").AsString(), meses.join(u' '),
                         Numero(d.FieldByName("Total")),     Numero(d.FieldByName("Media")),
                         Numero(d.FieldByName("TotalPerc")), Numero(d.FieldByName("MecPerc"))}
                 .join(u'|');
    }
    return r;
}

// Records five transfers that count in 2025. They carry six reason rows, because the one of 20
// March has two reasons, and the report counts reason rows: its total is 6.
class BaldeacaoAnual : public Baldeacoes {
protected:
    void SetUp() override
    {
        // The base empties and refills the database, so it has to run before any transfer is
        // recorded.
        Baldeacoes::SetUp();
        Baldeacao({.Data = Dia(5, 3), .SubTipos = {1}});
        // Counts once under reason 3 and once under reason 7. The classification goes to the first
        // reason only, so FREIO appears under 03.
        Baldeacao({.Data = Dia(20, 3), .Seccionamento = 2, .Motivos = {3, 7}, .SubTipos = {2}});
        Baldeacao({.Data = Dia(10, 5), .SubTipos = {1}});
        // This transfer and the next share line, stop, vehicle and reason and differ in EmTrecho,
        // which is what the "on the road" case tells apart: January stays, June goes.
        Baldeacao({.Data = Dia(15, 1), .Horario = 2, .Seccionamento = 3, .Veiculo = 2, .Motivos = {1}, .EmTrecho = 1});
        Baldeacao({.Data = Dia(1, 6), .Horario = 2, .Seccionamento = 3, .Veiculo = 2, .Motivos = {1}});
        // Left out: a cancelled assignment, and the days either side of the year.
        Baldeacao({.Data = Dia(8, 8), .Cancelada = true});
        // The last day before 2025 and the first day after it, to catch a period that is one day
        // too wide at either end.
        Baldeacao({.Data = Dia(31, 12, 2024)});
        Baldeacao({.Data = Dia(1, 1, 2026)});
    }
    TParametrosBaldeacaoAnual Parametros() const
    {
        TParametrosBaldeacaoAnual p;
        p.Ano = 2025;
        return p;
    }
    TKyClientDataSet dados;
};

// Loads the same transfers under one filter or parameter after another and compares the whole
// pivot as text.
TEST_F(BaldeacaoAnual, PivotPerFilterAndParameter)
{
    // The mechanical row is the total without the parameter's reason: 6 - 2 = 4. For reason 03,
    // the share of the total is 3 / 6 = 50 and the mechanical share 3 / 4 = 75, so TOTAL reaches 6
    // / 4 = 150. The mean of a reason row divides by the months that have transfers: 3 over March
    // and May is 1.5. Classification rows split their reason (1 + 2 = 3) and are not added to the
    // total again.
    const QStringList completo = {
        "01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1 Jun:1|2|1|33.33|50",
        "03 - PANE MECÂNICA|Mar:2 Mai:1|3|1.5|50|75",
        "   3.1 - FREIO|Mar:1|1|1|16.67|25",
        "   3.2 - MOTOR|Mar:1 Mai:1|2|1|33.33|50",
        "07 - PANE ELÉTRICA|Mar:1|1|1|16.67|25",
        "PROBLEMAS MECÂNICOS|Mar:3 Mai:1|4|2|66.67|100",
        "TOTAL|Jan:1 Mar:3 Mai:1 Jun:1|6|3|100|150",
    };
    struct Caso {
        const char* nome;
        // Changes a fresh set of parameters, so a case states only what differs from the plain
        // 2025 report.
        std::function<void(TParametrosBaldeacaoAnual&)> ajuste;
        // Null leaves the parameter as SetUp wrote it; other texts are stored before the load and
        // replaced by the usual one after it.
        const char* parametro;
        QStringList linhas;
    };
    const std::vector<Caso> casos = {
        {"analítico", [](auto&) {}, nullptr, completo},
        {"sintético",
         [](auto& p) { p.Analitico = false; },
         nullptr,
         {completo[0], completo[1], completo[4], completo[5], completo[6]}},
        {"parameter matching ignoring case", [](auto&) {}, "01 - troca de veículo programada", completo},
        {"parameter naming no row: the mechanical row is the total",
         [](auto& p) { p.Analitico = false; },
         "99 - NADA",
         {"01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1 Jun:1|2|1|33.33|33.33", "03 - PANE MECÂNICA|Mar:2 Mai:1|3|1.5|50|50",
          "07 - PANE ELÉTRICA|Mar:1|1|1|16.67|16.67", "PROBLEMAS MECÂNICOS|Jan:1 Mar:3 Mai:1 Jun:1|6|1.5|100|100",
          "TOTAL|Jan:1 Mar:3 Mai:1 Jun:1|6|1|100|100"}},
        // No mechanical month: its mean and every mechanical share are left empty.
        {"vehicle 2001 only: no mechanical transfer",
         [](auto& p) { p.Filtro.Veiculo_Id = 2; },
         nullptr,
         {"01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1 Jun:1|2|1|100|-", "PROBLEMAS MECÂNICOS||0|-|0|-",
          "TOTAL|Jan:1 Jun:1|2|1|100|-"}},
        {"state SC",
         [](auto& p) { p.Filtro.UF = QStringLiteral("SC"); },
         nullptr,
         {"01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1 Jun:1|2|1|100|-", "PROBLEMAS MECÂNICOS||0|-|0|-",
          "TOTAL|Jan:1 Jun:1|2|1|100|-"}},
        {"state as a LIKE pattern",
         [](auto& p) { p.Filtro.UF = QStringLiteral("S%"); },
         nullptr,
         {"01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1 Jun:1|2|1|100|-", "PROBLEMAS MECÂNICOS||0|-|0|-",
          "TOTAL|Jan:1 Jun:1|2|1|100|-"}},
        {"federal lines",
         [](auto& p) { p.Filtro.TipoLinha = 2; },
         nullptr,
         {"01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1 Jun:1|2|1|100|-", "PROBLEMAS MECÂNICOS||0|-|0|-",
          "TOTAL|Jan:1 Jun:1|2|1|100|-"}},
        {"state lines, sintético",
         [](auto& p) {
             p.Filtro.TipoLinha = 1;
             p.Analitico = false;
         },
         nullptr,
         {"03 - PANE MECÂNICA|Mar:2 Mai:1|3|1.5|75|75", "07 - PANE ELÉTRICA|Mar:1|1|1|25|25",
          "PROBLEMAS MECÂNICOS|Mar:3 Mai:1|4|2|100|100", "TOTAL|Mar:3 Mai:1|4|2|100|100"}},
        {"on the road",
         [](auto& p) { p.Filtro.EmTrecho = 1; },
         nullptr,
         {"01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1|1|1|100|-", "PROBLEMAS MECÂNICOS||0|-|0|-", "TOTAL|Jan:1|1|1|100|-"}},
        {"parcel vehicles",
         [](auto& p) { p.Filtro.TipoVeiculo = 2; },
         nullptr,
         {"01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1 Jun:1|2|1|100|-", "PROBLEMAS MECÂNICOS||0|-|0|-",
          "TOTAL|Jan:1 Jun:1|2|1|100|-"}},
        {"direction Sul",
         [](auto& p) { p.Filtro.Sentido = QStringLiteral("Sul"); },
         nullptr,
         {"01 - TROCA DE VEÍCULO PROGRAMADA|Jan:1 Jun:1|2|1|100|-", "PROBLEMAS MECÂNICOS||0|-|0|-",
          "TOTAL|Jan:1 Jun:1|2|1|100|-"}},
        {"one stop",
         [](auto& p) { p.Filtro.Seccionamentos = {2}; },
         nullptr,
         {"03 - PANE MECÂNICA|Mar:1|1|1|50|50", "   3.1 - FREIO|Mar:1|1|1|50|50", "07 - PANE ELÉTRICA|Mar:1|1|1|50|50",
          "PROBLEMAS MECÂNICOS|Mar:2|2|2|100|100", "TOTAL|Mar:2|2|2|100|100"}},
        {"one reason",
         [](auto& p) { p.Filtro.MotivoBaldeacao_Id = 3; },
         nullptr,
         {"03 - PANE MECÂNICA|Mar:2 Mai:1|3|1.5|100|100", "   3.1 - FREIO|Mar:1|1|1|33.33|33.33",
          "   3.2 - MOTOR|Mar:1 Mai:1|2|1|66.67|66.67", "PROBLEMAS MECÂNICOS|Mar:2 Mai:1|3|1.5|100|100",
          "TOTAL|Mar:2 Mai:1|3|1|100|100"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.parametro)
            Exec(QStringLiteral("UPDATE Parametro SET Valor = :V WHERE Nome = 'MotivoBaldeacao'"),
                 {{"V", QString::fromUtf8(c.parametro)}});
        TParametrosBaldeacaoAnual p = Parametros();
        c.ajuste(p);
        // The same data set is used for all the cases, so each load also has to replace the rows
        // of the one before.
        CarregarBaldeacaoAnual(dados, C(), p);
        EXPECT_EQ(Linhas(dados), c.linhas);
        // Put back because the cases with a null parameter rely on the usual value.
        if (c.parametro)
            Exec(QStringLiteral("UPDATE Parametro SET Valor = '01 - TROCA DE VEÍCULO PROGRAMADA'"
                                " WHERE Nome = 'MotivoBaldeacao'"));
    }
    // These checks read what the last case, "one reason", left loaded; a case added after it would
    // change them. Its first row is reason 3 with two transfers in March. DisplayText carries the
    // decimal comma and the percent sign, which Linhas does not see.
    EXPECT_TRUE(dados.ReadOnly());
    dados.First();
    EXPECT_EQ(dados.FieldByName("Id").AsInteger(), 3);
    EXPECT_EQ(dados.FieldByName("Mar").DisplayText(), QStringLiteral("2"));
    EXPECT_EQ(dados.FieldByName("Media").DisplayText(), QStringLiteral("1,50"));
    EXPECT_EQ(dados.FieldByName("TotalPerc").DisplayText(), QStringLiteral("100,00%"));
}

TEST_F(BaldeacaoAnual, EmptyYearHostileStateAndMissingParameter)
{
    TParametrosBaldeacaoAnual p = Parametros();
    // A load that succeeds comes first, so the empty data set checked after the failure shows that
    // the former rows were cleared.
    CarregarBaldeacaoAnual(dados, C(), p);
    ASSERT_FALSE(dados.IsEmpty());
    p.Ano = 2023;
    EXPECT_EQ(Erro([&] { CarregarBaldeacaoAnual(dados, C(), p); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_TRUE(dados.IsEmpty());
    p.Ano = 2025;
    // A quote, a backslash and a percent sign have to reach the statement as plain data: the
    // answer expected is the ordinary "no record" message and not an SQL error.
    p.Filtro.UF = QStringLiteral("'\\%");
    EXPECT_EQ(Erro([&] { CarregarBaldeacaoAnual(dados, C(), p); }), QStringLiteral("Nenhum registro encontrado."));
    // Comes last because the parameter is gone from here on; the next SetUp writes it again.
    Exec(QStringLiteral("DELETE FROM Parametro WHERE Nome = 'MotivoBaldeacao'"));
    EXPECT_EQ(Erro([&] { CarregarBaldeacaoAnual(dados, C(), Parametros()); }),
              QStringLiteral("Parametro não configurado: MotivoBaldeacao"));
}

} // namespace
} // namespace baldeacao

namespace baldeacao {
namespace {

// ---- The screen ----

class TelaBaldeacaoAnual : public BaldeacaoAnual {
protected:
    // Opens the form by its registered name, so the registration is exercised along with the
    // screen.
    void SetUp() override
    {
        BaldeacaoAnual::SetUp();
        RegistrarDemonstrativosOperacionais();
        Abridor(QStringLiteral("ExibirRelBaldeacaoAnual"))();
        f = FindForm<TFRelBaldeacaoAnual>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use f
        // without checking it.
        ASSERT_NE(f, nullptr);
        // The year of the recorded transfers, so the results don't depend on the current date.
        f->edtAno->setValue(2025);
    }
    TFRelBaldeacaoAnual* f = nullptr;
};

// Walks through the look-ups, the page changes, the visible columns and the colours in one go;
// each part starts from the fields the part before has left.
TEST_F(TelaBaldeacaoAnual, ChecksThePivotAndItsColours)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de baldeações anual"));
    QStringList titulos;
    for (WizardPage* p : {f->pagMestre, f->FSecc->pagAgencias, f->pagRelatorio})
        titulos << p->title();
    EXPECT_EQ(titulos, (QStringList{"Parâmetros", "Seccionamentos", "Relatório"}));
    EXPECT_EQ(f->edtAno->Value(), 2025);

    // The look-ups: a reason typed is found active or not; unknown codes refused on their field.
    f->edtMotivo->setText(QStringLiteral("99"));
    EXPECT_EQ(Erro([&] { f->edtMotivo->Validate(); }),
              QStringLiteral("Motivo da baldeação não cadastrado ou indisponível: 99"));
    // Reason 9 is stored with Ativo 0 and is still accepted, unlike 99, which has no row.
    f->edtMotivo->setText(QStringLiteral("9"));
    f->edtMotivo->Validate();
    EXPECT_EQ(f->edtMotivo_Descricao->Text(), QStringLiteral("INATIVO"));
    // Cleared so that the reason doesn't narrow the pivot loaded further down.
    f->edtMotivo->setText(QString());
    f->edtMotivo->Validate();
    f->edtUF->setText(QStringLiteral("X'"));
    EXPECT_EQ(Erro([&] { f->edtUF->Validate(); }),
              QStringLiteral("Unidade federativa não cadastrada ou indisponível: X'"));
    // The text is matched as a pattern and then replaced by the code found: "S%" becomes SC.
    f->edtUF->setText(QStringLiteral("S%"));
    f->edtUF->Validate();
    EXPECT_EQ(f->edtUF->Text() + u'/' + f->edtUF_Descricao->Text(), QStringLiteral("SC/SANTA CATARINA"));
    f->edtUF->setText(QString());
    f->edtUF->Validate();
    f->edtVeiculo_Codigo->setText(QStringLiteral("9%"));
    EXPECT_EQ(Erro([&] { f->edtVeiculo_Codigo->Validate(); }),
              QStringLiteral("Veículo não cadastrado ou indisponível: 9%"));
    f->edtVeiculo_Codigo->setText(QStringLiteral("2001"));
    f->edtVeiculo_Codigo->Validate();
    EXPECT_EQ(f->Veiculo_Id(), 2);
    EXPECT_EQ(f->edtVeiculo_Placa->Text(), QStringLiteral("BBB-0002"));

    // The kept vehicle narrows the pivot; forward from the stops page builds it.
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // The first step only reaches the stops page; this second one builds the pivot.
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagRelatorio);
    // The programmed exchange, the mechanical row and the total, as in the case of vehicle 2001
    // above.
    EXPECT_EQ(f->cdsDados->RecordCount(), 3);

    f->Assistente->setActivePage(f->pagMestre);
    // Validating the empty code has to drop the id kept for the vehicle; the seven rows expected
    // below depend on it.
    f->edtVeiculo_Codigo->setText(QString());
    f->edtVeiculo_Codigo->Validate();
    f->edtAno->setValue(2023);
    f->Assistente->selectNextPage();
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    // The failed load keeps the wizard on the stops page, so correcting the year and stepping
    // forward once is enough.
    EXPECT_EQ(f->Assistente->activePage(), f->FSecc->pagAgencias);
    f->edtAno->setValue(2025);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->cdsDados->RecordCount(), 7);
    // The helper columns (id, order, transfer UF, origin) stay out of the grid, also after a reload.
    QStringList colunas;
    // Takes the last line of each caption, so a heading written over several lines is compared by
    // its own part only.
    for (TColumn* c : f->GridDemo->Columns())
        if (c->Visible())
            colunas << c->TitleCaption().section(u'\n', -1);
    EXPECT_EQ(colunas, (QStringList{"Motivo", "JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT",
                                    "NOV", "DEZ", "Média", "Total", "Total %", "Mecânica %"}));

    // Reason and mechanical rows green, a classification row as the grid draws it, the total black:
    // each cell's commonest colour.
    f->GridDemo->resize(1200, 400);
    // Makes TOTAL the current record, so rows 1, 2 and 5 are sampled while they are not the
    // current one.
    f->cdsDados->Last();
    QStringList cores;
    // Counted from zero in the full pivot: 1 is reason 03, 2 its classification FREIO, 5 the
    // mechanical row and 6 TOTAL.
    for (int r : {1, 2, 5, 6}) {
        const QRect rect = f->GridDemo->visualRect(
            f->GridDemo->model()->index(r, f->GridDemo->FindColumn(QStringLiteral("Jan"))->Index()));
        const QImage image = f->GridDemo->viewport()->grab(rect).toImage();
        std::map<QRgb, int> n;
        // The alpha byte is masked off before counting. The text covers fewer pixels than the
        // background, so the commonest colour is that of the cell.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                ++n[image.pixel(x, y) & 0xFFFFFF];
        const auto maior = std::max_element(n.begin(), n.end(), [](auto& x, auto& y) { return x.second < y.second; });
        cores << QColor(maior->first).name();
    }
    EXPECT_EQ(cores[0], QStringLiteral("#c0dcc0"));
    EXPECT_NE(cores[1], QStringLiteral("#c0dcc0"));
    EXPECT_EQ(cores[2], QStringLiteral("#c0dcc0"));
    EXPECT_EQ(cores[3], QStringLiteral("#000000"));
}

// "Exportar" writes the SYLK text or the HTML page with the grid's colours; "Imprimir" hands the
// rows to report 170.
TEST_F(TelaBaldeacaoAnual, ExportsAndPrintsAsReport170)
{
    // Jumps over the stops page, and the change of page alone has to load the pivot: the seven
    // rows are checked next.
    f->Assistente->setActivePage(f->pagRelatorio);
    ASSERT_EQ(f->cdsDados->RecordCount(), 7);
    QTemporaryDir pasta;
    const QString xls = QDir(pasta.path()).filePath(QStringLiteral("BaldeacaoAnual.xls"));
    const QString html = QDir(pasta.path()).filePath(QStringLiteral("BaldeacaoAnual.html"));
    f->Exportar(xls, false);
    f->Exportar(html, true);
    QFile a(xls), b(html);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The two files differ in encoding: this one is read as Latin-1 and the page below as UTF-8.
    // The accent in "MECÂNICOS" would not match if this one were read the other way.
    const QString sylk = QString::fromLatin1(a.readAll());
    EXPECT_TRUE(sylk.startsWith(QStringLiteral("ID;PKY\r\n")));
    EXPECT_TRUE(sylk.contains(QStringLiteral(";K\"PROBLEMAS MECÂNICOS\"")));
    // The same green that the screen test finds in the reason rows.
    EXPECT_TRUE(sylk.contains(QStringLiteral("P;CC0DCC0")));
    const QString pagina = QString::fromUtf8(b.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("border=\"4\"")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<td bgcolor=\"#000000\"><b><font color=\"#FFFFFF\">TOTAL</font></b>")))
        << pagina.toStdString();

    // Printing needs report 170 to be defined. Its statement gives one row without a Motivo
    // column, so the seven reasons collected below can only come from the rows of the screen.
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, TotalLinhas,"
        " `SQL`, Bloqueio) VALUES (170, 'Baldeações anual', '', 6, 1, 1, 80, 66, 'SELECT 1 AS Nada', 0)")});
    int numero = 0;
    QStringList motivos;
    // Set up before the click, because a modal window holds up the test until it is closed.
    whenModal([&](QWidget* w) {
        auto* janela = qobject_cast<TFRSImprimirZeos*>(w);
        // Another dialog that comes up first is dismissed, so that it can't block the test.
        if (!janela) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(-1);
            return;
        }
        // Number and reasons are copied out while the window is open; the checks run after it has
        // been cancelled.
        numero = janela->Layout().Numero;
        if (DataSet* ds = janela->DataSet())
            for (ds->First(); !ds->Eof(); ds->Next())
                motivos << ds->FieldByName("Motivo").AsString();
        janela->btnCancelar->click();
    });
    // The result is not looked at: what counts is what the print window held before it was
    // cancelled.
    Erro([&] { f->btnImprimirClick(); });
    EXPECT_EQ(numero, 170);
    EXPECT_EQ(motivos.size(), 7);
    // value() gives an empty string when there are fewer rows, so a short list fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(motivos.value(6), QStringLiteral("TOTAL"));
}

// The vehicle's search given up keeps the vehicle typed before and the id the pivot is narrowed by.
TEST_F(TelaBaldeacaoAnual, AVehicleSearchGivenUpKeepsTheVehicle)
{
    // Lives until the end of the test, so it covers the search opened below.
    kyforms::AjustesBuscaTemporarios buscas;
    f->edtVeiculo_Codigo->setText(QStringLiteral("2001"));
    f->edtVeiculo_Codigo->Validate();
    // Prepared before ButtonClick opens the search: it looks for 2001 and then leaves by the
    // cancel button.
    kyforms::EscolherNaBusca(QStringLiteral("2001"), "BtnCancel");
    f->edtVeiculo_Codigo->ButtonClick();
    EXPECT_EQ(f->edtVeiculo_Codigo->Text() + u'/' + f->edtVeiculo_Placa->Text(), QStringLiteral("2001/BBB-0002"));
    EXPECT_EQ(f->Veiculo_Id(), 2);
    // Going on to the result shows that the kept id still reaches the filter, beyond the texts
    // left in the fields.
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->cdsDados->RecordCount(), 3) << "the vehicle's rows only";
}

} // namespace
} // namespace baldeacao
