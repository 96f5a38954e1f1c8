// The transported revenue statement: the four results over two selling companies and a web
// portal (the portal's share wholly its own, no key in any column), the tickets left out by kind,
// situation and sale; MVP3's halves to the even digit; the form's checks and pages.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyJvWizard.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBDateTimePicker.h"
#include "ReceitaTransportada.h"
#include "uDemoReceitaTransportada.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using kyforms::Erro;

// The tests pass this connection both to the loaders and to their own inserts, so the two work
// through the same data module.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

TDateTime Dia(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

// Fixture for the loaders and for the form. Each test starts from a reset database holding two
// selling companies, one portal section and four trips. Tickets are not part of SetUp: a test that
// needs them calls Vendas itself, and the two tests of pure calculation do without.
class ReceitaTransportada : public ::testing::Test {
protected:
    // The data module stays up for the whole suite and is released after its last test, while
    // forms are freed after each test by TearDown.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    // Rows are inserted after the rows they refer to: people and sections before the line, the
    // line before its schedule, the schedule before the trips. Company 1 is the carrier, 2 and 3
    // sell for it, and section 9 differs from section 1 by having a key, which is what marks it as
    // the portal. The four trips share one line and time and differ by date, so the day given to a
    // ticket decides which trip situation it meets.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIACAO A LTDA', 'VIA A'),"
            " (2, 'Juridica', 'AGENCIA B LTDA', 'AG B'), (3, 'Juridica', 'AGENCIA C LTDA', 'AG C')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001'), (2, '00002'), (3, '00003')",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (1, '0001', 'JOINVILLE', 'Agência'),"
            " (9, '0009', 'PORTAL WEB', 'Agência')",
            "UPDATE Seccionamento SET ApiKey = 'segredo-do-portal' WHERE Id = 9",
            "INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'NORMAL')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
            " VALUES (1, '00100', 1, 1, 9, 'Rodoviário')",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '08:00')",
            "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES (1, 1, '2025-03-10', '08:00'),"
            " (2, 1, '2025-03-11', '08:00'), (3, 1, '2025-03-12', '08:00'), (4, 1, '2025-03-13', '08:00')",
            "INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao) VALUES (1, 'Normal', '2025-01-01')",
            // The 12th's trip was cancelled (its newest row); the 13th's has no situation at all.
            "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (1, 'Normal', '2025-01-01'),"
            " (2, 'Normal', '2025-01-01'), (3, 'Normal', '2025-01-01'), (3, 'Cancelada', '2025-03-01')",
        });
    }

    // The defaults describe an ordinary counted ticket, so a call names only what departs from it.
    // Designated initializers must follow the order of declaration, so moving a field here breaks
    // the calls that name it.
    struct TVenda {
        const char* Codigo;
        const char* Dia;
        double Tarifa;
        const char* Emissor = "0001";
        double Intermediacao = 0, TaxaServico = 0, Desconto = 0;
        const char* Sit = "N";
        const char* Tipo = "01";
        int Poltrona = 1;
    };
    static int Vender(const TVenda& v)
    {
        // The counter runs on across tests although the database is reset, so ticket numbers are
        // never reused within a run. The discount item finds its ticket by number, which makes
        // this matter.
        static int numero = 0;
        // Every ticket is sold on 20 February and travels in March. As the tests ask for March and
        // still find them, the period is compared with the departure and not with the sale. The
        // ticket holds no trip Id; line, direction, date and time are what tie it to a trip.
        KyExecSQL(C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin,
            Sentido, Venda, Viagem, Saida, HorInic, TipoBilh, SitBilh, Tarifa, Poltrona, Empresa)
            VALUES (:Codigo, LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), LPAD(:N, 10, '0'), :Emissor, '00100', '1',
                    '2025-02-20', :Dia, :Dia, '08:00', :Tipo, :Sit, :Tarifa, :Poltrona, '00001'))"),
                  {{"Codigo", QString::fromLatin1(v.Codigo)},
                   {"N", QString::number(++numero)},
                   {"Emissor", QString::fromLatin1(v.Emissor)},
                   {"Dia", QString::fromLatin1(v.Dia)},
                   {"Tipo", QString::fromLatin1(v.Tipo)},
                   {"Sit", QString::fromLatin1(v.Sit)},
                   {"Tarifa", v.Tarifa},
                   {"Poltrona", v.Poltrona}});
        // This must run on the same connection and before the next insert, because LAST_INSERT_ID
        // belongs to the connection and the complement below would replace it.
        const int id = KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        // A ticket without fees gets no complement row at all, so the totals also prove that a
        // missing row counts as zero: the plain sale of 50 still yields 50.
        if (v.Intermediacao != 0 || v.TaxaServico != 0)
            KyExecSQL(C(),
                      QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor,"
                                     " IntermediacaoValor) VALUES (:Id, :T, :I)"),
                      {{"Id", id}, {"T", v.TaxaServico}, {"I", v.Intermediacao}});
        // The item repeats the ticket's own key, with model and series trimmed of the padding they
        // carry in the ticket table. The company written is the selling one, taken from Codigo.
        if (v.Desconto != 0)
            KyExecSQL(C(),
                      QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete,"
                                     " Tipo, ValorDesconto) SELECT 1, Codigo, TRIM(Modelo), TRIM(Serie), Bilhete,"
                                     " 'Autorizado', :V FROM RoDaz.MVDQA50 WHERE Id = :Id"),
                      {{"Id", id}, {"V", v.Desconto}});
        return id;
    }
    // Four tickets count. The first gives the operator 100 + 5 = 105 and the seller 10, the second
    // gives the operator 50, and the third 40 - 4 = 36. The fourth is issued by section 0009, so
    // its 60 goes entirely to the portal and its intermediation of 7 adds nothing. The uncounted
    // ones cost 900 each, so a single one slipping in would show in any total.
    static void Vendas()
    {
        Vender({.Codigo = "00002", .Dia = "2025-03-10", .Tarifa = 100, .Intermediacao = 10, .TaxaServico = 5});
        Vender({.Codigo = "00003", .Dia = "2025-03-10", .Tarifa = 50});
        Vender({.Codigo = "00002", .Dia = "2025-03-11", .Tarifa = 40, .Desconto = 4});
        // The issuer outweighs the company here: Codigo is still 00002, yet the sale is the
        // portal's.
        Vender({.Codigo = "00002", .Dia = "2025-03-11", .Tarifa = 60, .Emissor = "0009", .Intermediacao = 7});
        // Not counted: cancelled, a type left out, no seat outside the conductor's series, a
        // cancelled trip, a trip without any situation.
        Vender({.Codigo = "00002", .Dia = "2025-03-10", .Tarifa = 900, .Sit = "C"});
        Vender({.Codigo = "00002", .Dia = "2025-03-10", .Tarifa = 900, .Tipo = "04"});
        Vender({.Codigo = "00002", .Dia = "2025-03-10", .Tarifa = 900, .Poltrona = 0});
        Vender({.Codigo = "00002", .Dia = "2025-03-12", .Tarifa = 900});
        Vender({.Codigo = "00002", .Dia = "2025-03-13", .Tarifa = 900});
    }
    // The seller's code is left unset, which takes in all parties, and the options for other trip
    // situations keep their defaults.
    static TParametrosReceitaTransportada Marco()
    {
        return {.Transportadora_Codigo = QStringLiteral("00001"),
                .Transportadora_Id = 1,
                .DataInicial = Dia(2025, 3, 1),
                .DataFinal = Dia(2025, 3, 31)};
    }
    // Joins the visible fields of each row as they are displayed, so the expected texts also fix
    // the column order, the visibility and the number format. It moves the cursor through the
    // whole set, and a caller that needs a given row must position it again.
    static QStringList Linhas(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (int i = 0; i < d.FieldCount(); ++i)
                if (d.FieldAt(i).Visible())
                    c << d.FieldAt(i).DisplayText();
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(ReceitaTransportada, TheFourResultsSplitTheRevenueBetweenTheOperatorAndItsSellers)
{
    Vendas();
    TKyClientDataSet d;
    CarregarMVP1(d, C(), Marco());
    // The 10th adds two tickets: 105 + 50 = 155 for the operator and 10 for the seller, 165 in
    // all. The 11th has 36 for the operator and the portal's 60, 96 in all.
    EXPECT_EQ(Linhas(d), (QStringList{"10/03/2025|155,00|10,00|165,00", "11/03/2025|36,00|60,00|96,00"}));
    // The carrier's code is in the result but hidden, which is why Linhas does not show it and it
    // is read by name.
    EXPECT_EQ(d.FieldByName(QStringLiteral("Transportadora_Codigo")).AsString(), QStringLiteral("00001"));

    // One column per party, in the order of the parties; a date sold by several parties is one row.
    TKyClientDataSet d2;
    // Party columns are numbered from 0 in their field names and carry the party's name as label:
    // 0 is company 00002, 1 is 00003 and 2 the portal.
    ASSERT_EQ(CarregarMVP2(d2, C(), Marco()), 4);
    EXPECT_EQ(d2.FieldByName(QStringLiteral("ReceitaDaAgenciadora_0")).DisplayLabel(),
              QStringLiteral("00002 - AGENCIA B LTDA"));
    EXPECT_EQ(d2.FieldByName(QStringLiteral("ReceitaDaAgenciadora_2")).DisplayLabel(),
              QStringLiteral("0009 - PORTAL WEB"));
    // The columns are date, operator, the three parties and total. A party without a share on a
    // date shows 0,00 and not a blank, as 00003 does on both days.
    EXPECT_EQ(Linhas(d2),
              (QStringList{"10/03/2025|155,00|10,00|0,00|0,00|165,00", "11/03/2025|36,00|0,00|0,00|60,00|96,00"}));

    // The same dataset is loaded again, and the old rows must give way to the new ones. The shares
    // here rest on the bare fares, without fees or discount: 00002 has 100 + 40 = 140 of 250,
    // which is 56 %, while MVP1 totals 165 + 96 = 261 for the same tickets.
    CarregarMVP3(d, C(), Marco());
    EXPECT_EQ(Linhas(d), (QStringList{"00002 - AGENCIA B LTDA|140,00|56,00 %", "00003 - AGENCIA C LTDA|50,00|20,00 %",
                                      "0009 - PORTAL WEB|60,00|24,00 %"}));

    CarregarMVP4(d, C(), Marco());
    ASSERT_EQ(d.RecordCount(), 4);
    // The portal's ticket comes last in MVP4, and its row shows the split: nothing for the
    // operator, the full 60 for the portal.
    d.Last();
    EXPECT_EQ(d.FieldByName(QStringLiteral("Agenciadora")).AsString(), QStringLiteral("0009 - PORTAL WEB"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("ValorOperadora")).AsCurrency(), Currency(0));
    EXPECT_EQ(d.FieldByName(QStringLiteral("ValorAgenciadora")).AsCurrency(), Currency(60));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Operadora")).AsString(), QStringLiteral("00001 - VIACAO A LTDA"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("TipoBilhete")).AsString(), QStringLiteral("01 - NORMAL"));
    // The portal's key is nowhere in the result nor in what the query selects.
    for (d.First(); !d.Eof(); d.Next())
        for (int i = 0; i < d.FieldCount(); ++i)
            EXPECT_FALSE(d.FieldAt(i).AsString().contains(QLatin1String("segredo")));
    // The lookahead lets the column name appear only when " IS NOT NULL" follows at once. The
    // query may thus ask whether a section has a key, but any other use of the column, such as
    // listing it, fails the test.
    EXPECT_FALSE(SqlPassagensTransportadas().contains(QRegularExpression(QStringLiteral("ApiKey(?! IS NOT NULL)"))));
}

TEST_F(ReceitaTransportada, FiltersByPartySituationAndTheVoucherBehindATicket)
{
    Vendas();
    TParametrosReceitaTransportada p = Marco();
    TKyClientDataSet d;
    // Four characters: the portal section; five: a selling company.
    p.Agenciadora_Codigo = QStringLiteral("0009");
    // Only the portal's sale is left, so the 36 of the same day disappears and the row falls from
    // 96 to 60.
    CarregarMVP1(d, C(), p);
    EXPECT_EQ(Linhas(d), (QStringList{"11/03/2025|0,00|60,00|60,00"}));
    p.Agenciadora_Codigo = QStringLiteral("00003");
    CarregarMVP1(d, C(), p);
    EXPECT_EQ(Linhas(d), (QStringList{"10/03/2025|50,00|0,00|50,00"}));
    // Another operating company carries none of them.
    p = Marco();
    p.Transportadora_Codigo = QStringLiteral("00002");
    CarregarMVP1(d, C(), p);
    EXPECT_TRUE(d.IsEmpty());
    // The cancelled trip's ticket only when asked for; the trip without situation needs every option.
    p = Marco();
    p.IncluirCancelada = true;
    // The four usual tickets plus the one of the 12th, whose trip has a cancelled row newer than
    // its normal one.
    CarregarMVP4(d, C(), p);
    EXPECT_EQ(d.RecordCount(), 5);
    // With the remaining options on as well, the ticket of the 13th joins in and makes six.
    // Cancelled alone was not enough for it, as the count of five above shows.
    p.IncluirBloqueada = p.IncluirConcluida = p.IncluirParalisado = true;
    CarregarMVP4(d, C(), p);
    EXPECT_EQ(d.RecordCount(), 6);

    // A ticket issued in exchange for a selling company's voucher belongs to the voucher's company.
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Venda) VALUES (500, '00003',"
        " LPAD('VOUCHER', 10, ' '), '    1', '0000000500', '2025-02-01')",
        "INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
        " SELECT 500, Id, 3 FROM RoDaz.MVDQA50 WHERE Tarifa = 40",
    });
    // The ticket of 40 was sold by 00002, but link type 3 ties it to voucher 500 of company 00003,
    // so it must now be listed under 00003. The voucher's model is stored padded to ten characters
    // and is expected back without the blanks.
    CarregarMVP4(d, C(), Marco());
    d.First();
    int achados = 0;
    for (; !d.Eof(); d.Next())
        if (d.FieldByName(QStringLiteral("PassagemOriginal_Bilhete")).AsString() == QLatin1String("0000000500")) {
            ++achados;
            EXPECT_EQ(d.FieldByName(QStringLiteral("Agenciadora")).AsString(),
                      QStringLiteral("00003 - AGENCIA C LTDA"));
            EXPECT_EQ(d.FieldByName(QStringLiteral("PassagemOriginal_Modelo")).AsString(), QStringLiteral("VOUCHER"));
        }
    // Without this count the loop would pass even if no row carried the voucher's number.
    EXPECT_EQ(achados, 1);
}

// The percentage is rounded to two decimals, though Currency holds four. 1/32 is 3.125 % and goes
// down to 3.12, because 2 is even; 3/32 is 9.375 % and goes up to 9.38, because 8 is even.
// Rounding halves upwards would give 3.13 for the first.
TEST_F(ReceitaTransportada, SharesRoundHalvesToTheEvenDigit)
{
    struct Caso {
        int Parte, Total;
        const char* Esperado;
    };
    for (const Caso& c : {Caso{1, 32, "3.1200"}, Caso{3, 32, "9.3800"}, Caso{1, 8, "12.5000"}, Caso{2, 3, "66.6700"},
                          Caso{5, 5, "100.0000"}, Caso{0, 7, "0.0000"}}) {
        const std::optional<Currency> p = PercentualReceita(Currency(c.Parte), Currency(c.Total));
        ASSERT_TRUE(p) << c.Parte << "/" << c.Total;
        // Raw values are compared, so the check is exact and does not depend on how the number is
        // formatted.
        EXPECT_EQ(p->raw(), Currency::parse(QString::fromLatin1(c.Esperado))->raw()) << c.Parte << "/" << c.Total;
    }
    // With a total of zero there is no percentage, and the result is empty instead of a division
    // by zero.
    EXPECT_FALSE(PercentualReceita(Currency(3), Currency(0)));
}

// The parties' dates overlap only in part: X sells on b and c, Y on a and b. Rows keep the order
// in which dates first turn up, so they come as b, c, a and are not sorted. Date b merges both
// parties: operator 1 + 4 = 5, parties 10 and 40, total 55. Date a was never sold by X, whose
// column is still there and holds zero.
TEST_F(ReceitaTransportada, MVP2FindsEachDateOnceWhateverTheParty)
{
    const QDate a(2025, 3, 1), b(2025, 3, 2), c(2025, 3, 3);
    const TMVP2 r = PivotarMVP2({{"X", "OP", b, Currency(1), Currency(10)},
                                 {"X", "OP", c, Currency(2), Currency(20)},
                                 {"Y", "OP", a, Currency(3), Currency(30)},
                                 {"Y", "OP", b, Currency(4), Currency(40)}});
    EXPECT_EQ(r.Agenciadoras, (QStringList{"X", "Y"}));
    ASSERT_EQ(r.Linhas.size(), 3u);
    EXPECT_EQ(r.Linhas[0].Data, b);
    EXPECT_EQ(r.Linhas[0].ReceitaDaOperadora, Currency(5));
    ASSERT_GE(r.Linhas[0].ReceitaDaAgenciadora.size(), 2u);
    EXPECT_EQ(*r.Linhas[0].ReceitaDaAgenciadora[1], Currency(40));
    EXPECT_EQ(r.Linhas[0].ReceitaPaga, Currency(55));
    EXPECT_EQ(r.Linhas[2].Data, a);
    ASSERT_FALSE(r.Linhas[2].ReceitaDaAgenciadora.empty());
    EXPECT_EQ(*r.Linhas[2].ReceitaDaAgenciadora[0], Currency(0));
}

// Walks the wizard from its parameter page to the last result. Erro gives the message of a refused
// step, or nullopt when the step went through.
TEST_F(ReceitaTransportada, TheFormChecksItsParametersAndFillsEachPage)
{
    Vendas();
    TFDemoReceitaTransportada* f = ExibirDemoReceitaTransportada();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de receitas transportadas"));
    EXPECT_LE(f->width(), 1120);
    EXPECT_EQ(f->edtDataInicial->Date(), TDateTime::today());

    // A code of another length is refused with a warning and the edit keeps what it had.
    f->edtAgenciadora_Codigo->setText(QStringLiteral("0009"));
    f->edtAgenciadora_Codigo->Validate();
    EXPECT_EQ(f->edtAgenciadora_Nome->Text(), QStringLiteral("PORTAL WEB"));
    {
        // The refusal arrives as a message box and not as an error, so it is collected by this
        // object while the block lasts.
        kyforms::Mensagens m;
        f->edtAgenciadora_Codigo->setText(QStringLiteral("123"));
        f->edtAgenciadora_Codigo->Validate();
        EXPECT_EQ(m.textos, (QStringList{"Favor informar corretamente os dados da agenciadora."}));
        EXPECT_EQ(f->edtAgenciadora_Nome->Text(), QStringLiteral("PORTAL WEB"));
    }
    // The portal filter has to go before the pages are loaded, otherwise MVP4 could not reach its
    // four tickets further down.
    f->edtAgenciadora_Codigo->setText(QString());

    f->edtTransportadora_Codigo->setText(QStringLiteral("77"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Favor informar uma operadora \"transportadora\""));
    f->edtTransportadora_Codigo->setText(QStringLiteral("1"));
    // The checks are provoked one at a time. December to March runs forward but crosses a year; 1
    // April to 31 March stays within 2025 but runs backwards. After each refusal the wizard is
    // still on its first page.
    f->edtDataInicial->setDate(Dia(2024, 12, 20));
    f->edtDataFinal->setDate(Dia(2025, 3, 31));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("As datas de saída informadas devem estar dentro do mesmo ano."));
    f->edtDataInicial->setDate(Dia(2025, 4, 1));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    f->edtDataInicial->setDate(Dia(2025, 3, 1));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->MVP1.Pagina);
    EXPECT_EQ(f->MVP1.Dados->RecordCount(), 2);
    // The code typed as 1 has been completed to five digits on the way to the first result.
    EXPECT_EQ(f->edtTransportadora_Codigo->Text(), QStringLiteral("00001"));
    // Each step forward loads the page it arrives at, so the results are checked in the wizard's
    // own order.
    for (TFDemoReceitaTransportada::TResultado* r : {&f->MVP2, &f->MVP3, &f->MVP4}) {
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
        EXPECT_EQ(f->Assistente->activePage(), r->Pagina);
        EXPECT_FALSE(r->Dados->IsEmpty());
    }
    EXPECT_EQ(f->MVP4.Dados->RecordCount(), 4);
    EXPECT_NE(f->findChild<QAction*>(QStringLiteral("mniExportarXLSMVP4")), nullptr);
}

} // namespace

namespace {

// The demo's trips of 40 and 41 days back: per day the demo company's own sale, the selling
// company's and the portal's, the portal's wholly its own.
TEST(ReceitaTransportadaDemo, TheDemoSplitsTwoDaysBetweenThreeParties)
{
    kyforms::DmDeTeste();
    KyTestDb::instance().loadDemo();
    const QDate hoje = QDate::currentDate();
    TParametrosReceitaTransportada p;
    p.Transportadora_Codigo = QStringLiteral("00001");
    p.DataInicial = TDateTime::fromQDate(hoje.addDays(-41));
    p.DataFinal = TDateTime::fromQDate(hoje.addDays(-40));
    // The form accepts only periods within one year. Run on 10 February, the two days would be 31
    // December and 1 January, so the period shrinks to the first of them.
    if (p.DataInicial.toQDate().year() != p.DataFinal.toQDate().year())
        p.DataFinal = p.DataInicial;
    TKyClientDataSet d;
    CarregarMVP3(d, C(), p);
    QStringList partes;
    // Five characters tell a company from a section: a company code fills them, while the portal's
    // four digits are followed by the blank before the dash, hence "0091 " in the list below.
    for (d.First(); !d.Eof(); d.Next())
        partes << d.FieldByName(QStringLiteral("Agenciadora")).AsString().left(5);
    for (const char* parte : {"00001", "00091", "0091 "})
        EXPECT_TRUE(partes.contains(QLatin1String(parte))) << parte;
    p.Agenciadora_Codigo = QStringLiteral("0091");
    CarregarMVP4(d, C(), p);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(d.IsEmpty());
    for (d.First(); !d.Eof(); d.Next()) {
        EXPECT_EQ(d.FieldByName(QStringLiteral("ValorOperadora")).AsCurrency(), Currency(0));
        EXPECT_EQ(d.FieldByName(QStringLiteral("ValorAgenciadora")).AsCurrency(),
                  d.FieldByName(QStringLiteral("ValorTotal")).AsCurrency());
    }
    // This test has no fixture, so it releases the data module itself.
    kyforms::LiberarDmDeTeste();
}

} // namespace
