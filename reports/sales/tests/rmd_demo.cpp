// The RMD sales by line: the declared ranges (one with a gap, one item per line type, two
// agencies' items of one line) against the number-by-number reading of the ticket table, the
// line-type filter, the row total without the toll; the form's checks, rebuild only on a change,
// its totals boxes; the print of a page and a half as golden text pages; and the registration
// the RMD screen calls, opening one statement and bringing it forward after.

#include "receita_apoio.h"

#include "DemoVendaPasRMDLinha.h"
#include "KyGolden.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "TextPrint.h"
#include "uDemoVendaPasRMDLinha.h"
#include "uDemonstrativosVenda.h"

#include <QDateTime>

namespace receita {
namespace {

using kyforms::Erro;

// Fixture with a small RMD and its tickets, whose amounts are low enough to add up by hand.
// PorNumero gives the expected rows by a slow, separate route, so the statement is not checked
// against its own query. Rows are compared as text in order, which means the statement must also
// sort by line code.
class Rmd : public Receita {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, since the inserts below point at the company and
        // agencies by fixed Ids.
        Receita::SetUp();
        // RMD 3 lies one day past Marco's period, so its item tests the date limit. The Municipal
        // item runs from 9 down to 5: its range is empty and must match no ticket.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, DataVenda) VALUES"
            " (1, 1, 1, '2025-03-10'), (2, 1, 2, '2025-03-11'), (3, 1, 1, '2025-04-01')",
            // 1 to 3 Federal (2 is missing), 10 to 10 Estadual, 20 to 21 at the other agency.
            "INSERT INTO RMDItem (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal) VALUES"
            " (1, 'Federal', 'BPR', '1', '1', '3'), (1, 'Estadual', 'BPR', '1', '10', '10'),"
            " (2, 'Federal', 'BPR', '1', '20', '21'), (3, 'Federal', 'BPR', '1', '30', '30'),"
            " (1, 'Municipal', 'BPR', '1', '9', '5')",
        });
        Vender({.Linha = "00100",
                .Venda = Dia(2025, 3, 10),
                .Tarifa = 100,
                .Seguro = 2,
                .Pedagio = 5,
                .Bilhete = "0000000001"});
        Vender({.Linha = "00100",
                .Venda = Dia(2025, 3, 10),
                .Tarifa = 50,
                .SitBilh = "C",
                .ExcBag = 10,
                .Bilhete = "0000000003"});
        Vender({.Linha = "00200", .Venda = Dia(2025, 3, 10), .Tarifa = 30, .Bilhete = "0000000010"});
        Vender({.Linha = "00100",
                .Venda = Dia(2025, 3, 11),
                .Tarifa = 40,
                .Balsa = 1,
                .Agencia = "0002",
                .Bilhete = "0000000020"});
        // Open-dated: not counted.
        Vender({.Linha = "00100",
                .Venda = Dia(2025, 3, 11),
                .Tarifa = 40,
                .Agencia = "0002",
                .Marcada = false,
                .Bilhete = "0000000021"});
        // Ticket 30 exists and is declared, so only the April date of its RMD keeps it out of the
        // March rows.
        Vender({.Linha = "00100", .Venda = Dia(2025, 4, 1), .Tarifa = 70, .Bilhete = "0000000030"});
        Vender({.Linha = "00100", .Venda = Dia(2025, 3, 1), .Tarifa = 70, .Bilhete = "0000000006"});
    }
    // Whole of March with the three line types on and company, agency and state left unset. Tests
    // start from this and narrow one thing at a time.
    static TParametrosVendaRMDLinha Marco()
    {
        TParametrosVendaRMDLinha p;
        p.DataInicial = Dia(2025, 3, 1);
        p.DataFinal = Dia(2025, 3, 31);
        p.Municipal = p.Estadual = p.Federal = true;
        return p;
    }
    // Joins the fields of a row with bars in data set order, so a column added or moved in the
    // statement changes the expected strings. The cursor is left at the end; call First before
    // reading a field afterwards.
    static QStringList Linhas_(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const auto& f : d.Fields())
                c << f->AsString();
            r << c.join(u'|');
        }
        return r;
    }
    // The statement as read number by number, each ticket of each item looked up on its own.
    static QStringList PorNumero(const TParametrosVendaRMDLinha& p)
    {
        // Keyed by line code. QMap iterates in key order, which gives the sorted rows the
        // statement is compared with.
        QMap<QString, QList<double>> linhas;
        // The period is tested on the RMD's date, not on the ticket's. Agency and state are not
        // read here, so the result is comparable only for parameters that leave them empty.
        auto itens = KyOpenQuery(C(), QStringLiteral(R"(SELECT PessoaEmpresa.Codigo, RMDItem.Modelo, RMDItem.Serie,
               RMDItem.NumeroInicial, RMDItem.NumeroFinal, RMDItem.TipoLinha
          FROM RMDItem JOIN RMD ON RMD.Id = RMDItem.RMD_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = RMD.Pessoa_Id_Empresa
         WHERE RMD.DataVenda BETWEEN :I AND :F)"),
                                 {{"I", p.DataInicial, ftDate}, {"F", p.DataFinal, ftDate}});
        for (itens->First(); !itens->Eof(); itens->Next()) {
            const QString tipo = itens->FieldByName("TipoLinha").AsString();
            if (!((tipo == QLatin1String("Municipal") && p.Municipal)
                  || (tipo == QLatin1String("Estadual") && p.Estadual)
                  || (tipo == QLatin1String("Federal") && p.Federal)))
                continue;
            // Both ends are included: 1 to 3 looks up three numbers, 10 to 10 one. With 9 to 5 the
            // condition fails at once and nothing is looked up.
            for (int n = itens->FieldByName("NumeroInicial").AsInteger();
                 n <= itens->FieldByName("NumeroFinal").AsInteger(); ++n) {
                // The ticket table is matched on padded text: model to 10 and series to 5 with
                // spaces on the left, number to 10 with zeros. Number 3 becomes 0000000003;
                // without the padding the lookup would miss.
                auto t =
                    KyOpenQuery(C(), QStringLiteral(R"(SELECT Viagem, CodLin, Tarifa, Seguro, Balsa, Pedagio, ExcBag
                      FROM RoDaz.MVDQA50 WHERE Codigo = :C AND Modelo = :M AND Serie = :S AND Bilhete = :B)"),
                                {{"C", itens->FieldByName("Codigo").AsString()},
                                 {"M", itens->FieldByName("Modelo").AsString().rightJustified(10)},
                                 {"S", itens->FieldByName("Serie").AsString().rightJustified(5)},
                                 {"B", QString::number(n).rightJustified(10, u'0')}});
                // A declared number without a ticket, such as 2, and a ticket without a trip, such
                // as the open-dated 21, are both passed over without failing.
                if (t->Eof() || t->FieldByName("Viagem").IsNull())
                    continue;
                QList<double>& l = linhas[t->FieldByName("CodLin").AsString()];
                // operator[] creates an empty list for a line seen for the first time; it needs
                // its six slots before the additions below index into it.
                if (l.isEmpty())
                    l = {0, 0, 0, 0, 0, 0};
                // Slot 0 counts tickets; slots 1 to 5 hold fare, insurance, ferry, toll and
                // baggage in the order of the loop below.
                l[0] += 1;
                int i = 1;
                for (const char* f : {"Tarifa", "Seguro", "Balsa", "Pedagio", "ExcBag"})
                    l[i++] += t->FieldByName(f).AsFloat();
            }
        }
        QStringList r;
        for (auto it = linhas.cbegin(); it != linhas.cend(); ++it) {
            const QList<double>& l = *it;
            QStringList c{it.key()};
            for (double v : l)
                c << QString::number(v).replace(u'.', u',');
            c << QString::number(l[1] + l[2] + l[3] + l[5]).replace(u'.', u',');
            r << c.join(u'|');
        }
        return r;
    }
    // Reused by successive runs within a test, so each run has to replace the rows of the one
    // before.
    TKyClientDataSet demo;
};

TEST_F(Rmd, RangesJoinedAsTheNumberByNumberReading)
{
    for (const auto& [nome, ajuste] :
         std::vector<std::pair<const char*, std::function<void(TParametrosVendaRMDLinha&)>>>{
             {"every type", [](auto&) {}},
             {"Federal", [](auto& p) { p.Municipal = p.Estadual = false; }},
             {"Estadual", [](auto& p) { p.Municipal = p.Federal = false; }},
         }) {
        TParametrosVendaRMDLinha p = Marco();
        ajuste(p);
        ProcessarDemoVendaPasRMDLinha(demo, C(), p);
        EXPECT_EQ(Linhas_(demo), PorNumero(p)) << nome;
    }
    ProcessarDemoVendaPasRMDLinha(demo, C(), Marco());
    // The cancelled ticket 3 counts (its situation is not read); 2 is missing; the toll is out of
    // the total; both agencies' tickets of 00100 in one row.
    EXPECT_EQ(Linhas_(demo), (QStringList{"00100|3|190|2|1|5|10|203", "00200|1|30|0|0|0|0|30"}));
    // Sums over the rows: 3 + 1 = 4 tickets and 203 + 30 = 233.
    const TTotaisVendaRMDLinha t = TotaisVendaRMDLinha(demo);
    EXPECT_EQ(t.Quantidade, 4);
    EXPECT_EQ(TextoTotal(t.Total), QStringLiteral("233"));
    EXPECT_EQ(TextoTotal(Currency::fromDouble(1234.5)), QStringLiteral("1234,5"));

    // The quote inside the agency code must reach the query as plain text. The run then ends in
    // the ordinary message for no rows, where a broken statement would give another error.
    TParametrosVendaRMDLinha p = Marco();
    p.Agencia_Codigo = QStringLiteral("0'1");
    EXPECT_EQ(Erro([&] { ProcessarDemoVendaPasRMDLinha(demo, C(), p); }),
              QStringLiteral("Nenhum registro encontrado."));
    p = Marco();
    p.UF_Sigla = QStringLiteral("PR");
    EXPECT_EQ(Erro([&] { ProcessarDemoVendaPasRMDLinha(demo, C(), p); }),
              QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(Rmd, PrintOfAPageAndAHalfAsGoldenPages)
{
    // 70 lines with one declared ticket each.
    QStringList sql{"INSERT INTO RMDItem (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal) VALUES"
                    " (1, 'Federal', 'BPR', '1', '1000', '1069')"};
    KyTestDb::instance().exec(sql);
    for (int i = 0; i < 70; ++i) {
        const QByteArray linha = QByteArray::number(50000 + i),
                         bilhete = QByteArray::number(1000 + i).rightJustified(10, '0');
        Vender({.Linha = linha.constData(), .Venda = Dia(2025, 3, 10), .Tarifa = 10.5, .Bilhete = bilhete.constData()});
    }
    TParametrosVendaRMDLinha p = Marco();
    p.Estadual = false;
    ProcessarDemoVendaPasRMDLinha(demo, C(), p);
    TextJob RD;
    // A fixed clock keeps the printed text the same on every run; with the real time the golden
    // file could not match.
    RD.setClock(QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)));
    ImprimirDemoVendaPasRMDLinha(RD, demo,
                                 {.Empresa_Codigo = QStringLiteral("00001"),
                                  .Empresa_Nome = QStringLiteral("VIA A"),
                                  .Agencia_Codigo = {},
                                  .Agencia_Nome = {},
                                  .UF_Sigla = QStringLiteral("SC"),
                                  .UF_Nome = QStringLiteral("SANTA CATARINA"),
                                  .DataInicial = p.DataInicial,
                                  .DataFinal = p.DataFinal},
                                 p);
    ASSERT_EQ(RD.pages().size(), 2u);
    ExpectGolden(TextJobPlainText(RD), QStringLiteral("reports/sales/tests/golden/vendas_rmd_linha.txt"));
}

// Walks the form in order: opening, a refused move, the first build, a return without changes and
// a return with one. Each step relies on the page and rows left by the one before.
TEST_F(Rmd, FormChecksRebuildsOnAChangeAndOpensOnceThroughTheService)
{
    RegistrarDemoVendaPasRMDLinha();
    ExibirDemoVendaPasRMDLinha();
    auto* f = FindForm<TFDemoVendaPasRMDLinha>();
    ASSERT_NE(f, nullptr);
    ExibirDemoVendaPasRMDLinha();
    EXPECT_EQ(FindForm<TFDemoVendaPasRMDLinha>(), f) << "a second call brings the same one forward";
    EXPECT_FALSE(f->pagGrupoAgencia->isEnabled());
    kyforms::Direito("actNaoRestringirSetor", true);
    f->edtEmpresa_Codigo->setText(QStringLiteral("00001"));
    f->edtUF_Sigla->setText(QStringLiteral("SC"));
    f->edtDataInicial->setAsDate(Dia(2025, 3, 1));
    f->edtDataFinal->setAsDate(Dia(2025, 3, 31));
    // Everything but the line type is filled in, so this message can only come from that check.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Tipo de Linha' não pode ficar em branco."));
    f->chkItemFederal->setChecked(true);
    // ASSERT leaves the test when a page refuses the move, so the loop cannot go on trying the
    // same page.
    while (f->Assistente->activePage() != f->pagDemo)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 1);
    EXPECT_EQ(f->edtTotalGeral->Text(), QStringLiteral("203"));
    EXPECT_EQ(f->edtTotPedagio->Text(), QStringLiteral("5"));
    // Back and forward with nothing changed keeps the rows; a box changed builds again.
    f->cdsDemo->Edit();
    // 99 is a marker no build would produce: the real count is 3. If it survives the trip back and
    // forward, the rows were kept.
    f->cdsDemo->FieldByName("QtdPassagem").setAsInteger(99);
    f->cdsDemo->Post();
    f->Assistente->setActivePage(f->pagMestre);
    f->Assistente->selectNextPage();
    f->cdsDemo->First();
    EXPECT_EQ(f->cdsDemo->FieldByName("QtdPassagem").AsInteger(), 99);
    f->Assistente->setActivePage(f->pagMestre);
    f->chkItemEstadual->setChecked(true);
    f->Assistente->selectNextPage();
    EXPECT_EQ(f->cdsDemo->RecordCount(), 2);
}

} // namespace
} // namespace receita
