// The promotional seat usage statement: offers, tickets, revenue and usage per trip under the
// rules that name seats, the schedule, line and grand totals, the tickets left out, a trip under
// two rules, the colour thresholds, and the trip menu's discount rule.

#include "recalculo_apoio.h"

#include "DemoAproveitamentoPoltronas.h"
#include "DemoPasHorario.h"
#include "KyJvWizard.h"
#include "KywwDBDateTimePicker.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uConsHorarioServicos.h"
#include "uDemoAproveitamentoPoltronasPromocionais.h"

#include <QAction>
#include <QMenu>

namespace recalculo {
namespace {

using kyforms::Erro;

// Records the filters it is asked to show instead of opening a rule form, so the form test can
// check which rule the trip menu asked for and that a disabled item asks for none.
class RegraDupla : public TExibirRegraDesconto {
public:
    void Exibir(const QString& Filtro) override { Filtros << Filtro; }
    QStringList Filtros;
};

// Shares its rules, trips and tickets between the tests of the suite, while the two result
// datasets are new for each test.
class Poltronas : public Recalculo {
protected:
    static void SetUpTestSuite()
    {
        Recalculo::SetUpTestSuite();
        // Rules left unconfirmed, so no sale of the other suites takes them: A with four seats, B
        // with two, C with none; trips of the tests' own time on both demo lines.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Desconto (Descricao, Percentagem, PermitirDesctoPoltrona) VALUES ('TESTE POLTRONAS A', 10, 1),"
            " ('TESTE POLTRONAS B', 10, 1), ('TESTE POLTRONAS C', 10, 1)",
            "INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona) SELECT d.Id, p.P FROM Desconto d"
            " JOIN (SELECT 1 AS P UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) p"
            " WHERE d.Descricao = 'TESTE POLTRONAS A' OR (d.Descricao = 'TESTE POLTRONAS B' AND p.P <= 2)",
            "INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida) SELECT h.Id, d.D, '03:17' FROM"
            " (SELECT MIN(Horario.Id) AS Id FROM Horario JOIN Linha ON Linha.Id = Horario.Linha_Id"
            "   WHERE Linha.Codigo = '00100') h"
            " JOIN (SELECT '2026-03-02' AS D UNION ALL SELECT '2026-03-03' UNION ALL SELECT '2026-03-04') d",
            "INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida) SELECT MIN(Horario.Id), '2026-03-02', '03:17'"
            " FROM Horario JOIN Linha ON Linha.Id = Horario.Linha_Id WHERE Linha.Codigo = '00200'",
        });
    }
    // Contar is used here to read the Id itself, not a number of rows. The letter completes the
    // description inserted by SetUpTestSuite, so the tests need not know which Ids the database
    // gave out.
    static int Regra(const char* letra)
    {
        return kyforms::Contar(
            QStringLiteral("SELECT Id FROM Desconto WHERE Descricao = 'TESTE POLTRONAS %1'").arg(QLatin1String(letra)));
    }
    // Line and date alone could also match other trips of the same line; the odd departure time
    // 03:17 is what singles out the ones inserted by SetUpTestSuite.
    static int Viagem(const char* linha, const char* data)
    {
        return kyforms::Contar(QStringLiteral("SELECT Viagem.Id FROM Viagem JOIN Horario ON Horario.Id ="
                                              " Viagem.Horario_Id JOIN Linha ON Linha.Id = Horario.Linha_Id"
                                              " WHERE Linha.Codigo = '%1' AND Viagem.DataSaida = '%2'"
                                              " AND Viagem.HoraSaida = '03:17'")
                                   .arg(QLatin1String(linha), QLatin1String(data)));
    }
    // A ticket sold in February on the trip, under the rule (none: 0).
    static void Promocional(int viagem, int regra, TBilheteTeste b = {})
    {
        // Sale date and hour are set here whatever the caller passed, so each ticket falls inside
        // the period of Fevereiro and carries the hour of the suite's trips.
        b.Venda = Dia(2026, 2, 10);
        b.Hora = "03:17";
        const int id = Vender(b);
        // The complement row is what ties the ticket to its trip and rule. A regra of 0 is written
        // as NULL, which gives a ticket on the trip with no rule at all.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Viagem_Id, Desconto_Id)"
                                 " VALUES (:P, :V, :D)"),
                  {{"P", id}, {"V", viagem}, {"D", regra > 0 ? Variant(regra) : Variant()}});
    }
    static TParametrosVendaLinha Fevereiro()
    {
        TParametrosVendaLinha p;
        p.DataVendaInicial = Dia(2026, 2, 1);
        p.DataVendaFinal = Dia(2026, 2, 28);
        return p;
    }
    // Flattens a dataset into one string per row, so a whole result can be compared at once. Trip
    // rows read code|weekday|date and the others break|code|description|trips; both end in
    // offers|seats|revenue|usage. Revenue and usage are taken as displayed text, so their
    // formatting is checked too.
    static QStringList Linhas(TKyClientDataSet& d, bool viagens)
    {
        QStringList r;
        // The loop leaves the dataset past its last row, so a caller that needs a current row
        // afterwards has to move it back.
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            if (!viagens)
                c << d.FieldByName("Quebra").AsString();
            c << d.FieldByName("Linha_Codigo").AsString();
            if (viagens)
                c << d.FieldByName("Viagem_DiaSaida").AsString() << d.FieldByName("Viagem_DataSaida").DisplayText();
            else
                c << d.FieldByName("Linha_Descricao").AsString() << d.FieldByName("QtdViagens").AsString();
            c << d.FieldByName("QtdOfertas").AsString() << d.FieldByName("QtdPoltronas").AsString()
              << d.FieldByName("ReceitaPoltronas").DisplayText() << d.FieldByName("Aproveitamento").DisplayText();
            r << c.join(u'|');
        }
        return r;
    }
    static void Vendas()
    {
        // The tickets stay in the database from one test to the next, and more than one test calls
        // Vendas. Without the flag a second call would sell everything again and double the
        // expected seats and revenue.
        static bool vendidas = false;
        if (vendidas)
            return;
        vendidas = true;
        const int a = Regra("A"), b = Regra("B"), c = Regra("C");
        const int v1 = Viagem("00100", "2026-03-02"), v2 = Viagem("00100", "2026-03-03"),
                  v3 = Viagem("00100", "2026-03-04"), v4 = Viagem("00200", "2026-03-02");
        Promocional(v1, a);
        Promocional(v1, a);
        Promocional(v1, a, {.Desconto = 2.5});
        // Never counted: the excluded types and situations, a rule without seats, no rule.
        for (const char* tipo : {"04", "08", "13", "24", "25", "27"})
            Promocional(v1, a, {.TipoBilh = tipo});
        Promocional(v1, a, {.SitBilh = "C"});
        Promocional(v1, c);
        Promocional(v1, 0);
        Promocional(v2, a);
        Promocional(v2, a);
        // Two rules on one trip: tickets and offers of both.
        Promocional(v3, a);
        // The trip then offers the four seats of A plus the two of B, so its two tickets make 2 of
        // 6, or 33,33%.
        Promocional(v3, b);
        Promocional(v4, a, {.Linha = "00200", .Orig = "0010", .Des = "0012"});
    }
    // The schedule rows and the trips under them. Both are filled by one
    // ProcessarDemoAproveitamentoPoltronas call, and FiltrarViagensAproveitamento narrows viagem
    // to the current row of horario.
    TKyClientDataSet horario, viagem;
};

TEST_F(Poltronas, UsagePerTripScheduleAndLineWithTheTicketsLeftOut)
{
    Vendas();
    TParametrosVendaLinha p = Fevereiro();
    ProcessarDemoAproveitamentoPoltronas(horario, viagem, C(), p);
    // The expected descriptions are read from the database, so the test does not depend on the
    // stop names of the demo lines.
    const auto descricao = [](const char* linha) {
        return kyforms::Texto(QStringLiteral("SELECT CONCAT(o.Nome, ' x ', d.Nome) FROM Linha JOIN Seccionamento o"
                                             " ON o.Id = Linha.SeccionamentoOrigem_Id JOIN Seccionamento d"
                                             " ON d.Id = Linha.SeccionamentoDestino_Id WHERE Linha.Codigo = '%1'")
                                  .arg(QLatin1String(linha)));
    };
    const QString d1 = descricao("00100"), d2 = descricao("00200");
    EXPECT_EQ(Linhas(horario, false),
              (QStringList{"0|00100|" + d1 + "|3|14|7|67,50|50,00%", "1||Total da linha|3|14|7|67,50|50,00%",
                           "0|00200|" + d2 + "|1|4|1|10,00|25,00%", "1||Total da linha|1|4|1|10,00|25,00%",
                           "2||Total geral|4|18|8|77,50|44,44%"}));
    horario.First();
    EXPECT_EQ(Linhas(viagem, true),
              (QStringList{"00100|SEG|02/03/2026|4|3|27,50|75,00%", "00100|TER|03/03/2026|4|2|20,00|50,00%",
                           "00100|QUA|04/03/2026|6|2|20,00|33,33%"}));
    viagem.Last();
    // The trip of the 4th was sold under A and B but has one row, which carries the lower of the
    // two rule Ids.
    EXPECT_EQ(viagem.FieldByName("Desconto_Id").AsInteger(), std::min(Regra("A"), Regra("B")));
    // A total row shows no trip; the next schedule its own.
    horario.Next();
    // Called after each move of horario, because the expected trips depend on its current row:
    // none on the line total, one on the schedule of 00200.
    FiltrarViagensAproveitamento(horario, viagem);
    EXPECT_EQ(viagem.RecordCount(), 0);
    horario.Next();
    FiltrarViagensAproveitamento(horario, viagem);
    EXPECT_EQ(viagem.RecordCount(), 1);

    // One line: no grand total. Hostile codes are only values.
    p.Linha_Codigo = QStringLiteral("00200");
    ProcessarDemoAproveitamentoPoltronas(horario, viagem, C(), p);
    // What remains is the schedule row and its line total.
    EXPECT_EQ(horario.RecordCount(), 2);
    // A quote or a backslash pasted into the SQL text would break the statement, and a percent
    // sign would match every line in a LIKE. The plain message for no records shows that none of
    // this happens.
    for (const char* hostil : {"0'1", "0\\1", "%"}) {
        p.Linha_Codigo = QString::fromLatin1(hostil);
        EXPECT_EQ(Erro([&] { ProcessarDemoAproveitamentoPoltronas(horario, viagem, C(), p); }),
                  QStringLiteral("Nenhum registro encontrado."));
    }
}

// The demo's two rules at its Joinville agency, sold 50 days ago.
TEST_F(Poltronas, TheDemoShowsBothRulesOnItsTrips)
{
    TParametrosVendaLinha p;
    // Both ends are the same day, so the period covers that single day.
    p.DataVendaInicial = p.DataVendaFinal = TDateTime::today().addDays(-50);
    ProcessarDemoAproveitamentoPoltronas(horario, viagem, C(), p);
    QStringList l = Linhas(horario, false);
    // Drops the first three parts, break, code and description, and keeps
    // trips|offers|seats|revenue|usage. The grand total then follows from the two schedules: 3 + 1
    // trips, 13 + 4 offers, 9 + 1 seats and 755,50 + 84,50 of revenue.
    for (QString& r : l)
        r = r.section(u'|', 3);
    EXPECT_EQ(l, (QStringList{"3|13|9|755,50|69,23%", "3|13|9|755,50|69,23%", "1|4|1|84,50|25,00%",
                              "1|4|1|84,50|25,00%", "4|17|10|840,00|58,82%"}));
}

TEST_F(Poltronas, UsageRoundingAndColours)
{
    struct Caso {
        int Poltronas, Ofertas;
        double Valor;
        int Cor;
    };
    // Usage is rounded to two decimals, so 2 of 3 gives 66.67 and 1 of 6 gives 16.67.
    for (const Caso& c : std::vector<Caso>{
             {3, 4, 75, 1}, {2, 4, 50, 0}, {1, 4, 25, -1}, {2, 3, 66.67, 0}, {1, 6, 16.67, -1}, {7, 10, 70, 1}}) {
        const Variant v = AproveitamentoPoltronas(c.Poltronas, c.Ofertas);
        EXPECT_DOUBLE_EQ(v.toDouble(), c.Valor) << c.Poltronas << "/" << c.Ofertas;
        EXPECT_EQ(CorAproveitamento(v), c.Cor) << c.Poltronas << "/" << c.Ofertas;
    }
    // No offers: no usage.
    EXPECT_TRUE(AproveitamentoPoltronas(0, 0).isNullOrUnassigned());
    // Pins both thresholds from each side: 70 and above gives 1, from 50 up to just under 70 gives
    // 0, and below 50 gives -1.
    for (auto [valor, cor] : {std::pair{70.0, 1}, {69.99, 0}, {50.0, 0}, {49.99, -1}})
        EXPECT_EQ(CorAproveitamento(Variant(valor)), cor) << valor;
}

TEST_F(Poltronas, FormShowsTheTripsAndOpensTheirRule)
{
    Vendas();
    // The opener is looked up by name in the next line, so the form has to be registered before
    // that.
    RegistrarDemoAproveitamentoPoltronasPromocionais();
    ASSERT_TRUE(bool(Abridor(QStringLiteral("ExibirDemoAproveitamentoPoltronasPromocionais"))));
    TFPrincipal janela;
    QAction* regras = janela.ItemMenu(QStringLiteral("mniRegraDesconto"));
    if (!regras) {
        // The menu tree is built for a signed-in user; the item stands alone here.
        regras = new QAction(&janela);
        // ItemMenu is expected to find the action by this object name among the children of the
        // window, which the assertion below confirms before the form relies on it.
        regras->setObjectName(QStringLiteral("mniRegraDesconto"));
    }
    ASSERT_EQ(janela.ItemMenu(QStringLiteral("mniRegraDesconto")), regras);
    TFDemoAproveitamentoPoltronasPromocionais* f = ExibirDemoAproveitamentoPoltronasPromocionais();
    EXPECT_EQ(f->edtViagem_DataVendaFinal->Date(), TDateTime::today());
    f->edtViagem_DataVendaInicial->setDate(Dia(2026, 2, 1));
    f->edtViagem_DataVendaFinal->setDate(Dia(2026, 1, 31));
    // Showing the result page builds the statement, so a period that ends before it starts is
    // refused at this step.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }), QStringLiteral("Período inválido."));
    f->edtViagem_DataVendaFinal->setDate(Dia(2026, 2, 28));
    f->edtLinha_Codigo->setText(QStringLiteral("00100"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    // One schedule and its line total, since a single line has no grand total.
    ASSERT_EQ(f->cdsHorario->RecordCount(), 2);
    EXPECT_EQ(f->cdsViagem->RecordCount(), 3);

    // Hidden while the rules registry is not offered, whatever the main menu says.
    regras->setVisible(true);
    regras->setEnabled(true);
    f->AjustarMenuViagem();
    EXPECT_FALSE(f->mniDetalheRegraDescontoPoltrona->isVisible());
    // The registry takes ownership through the unique_ptr; the raw pointer is kept only to read
    // the recorded filters and must not be used once the service is removed.
    auto* dupla = new RegraDupla;
    TServico<TExibirRegraDesconto>::Registrar(std::unique_ptr<TExibirRegraDesconto>(dupla));
    struct Caso {
        bool Visivel, Habilitado, EsperaVisivel, EsperaHabilitado;
    };
    // With the service registered the trip item copies the main menu item: shown but greyed when
    // that one is disabled, and neither shown nor enabled when that one is hidden, even if it is
    // enabled.
    for (const Caso& c :
         std::vector<Caso>{{true, true, true, true}, {true, false, true, false}, {false, true, false, false}}) {
        regras->setVisible(c.Visivel);
        regras->setEnabled(c.Habilitado);
        f->AjustarMenuViagem();
        EXPECT_EQ(f->mniDetalheRegraDescontoPoltrona->isVisible(), c.EsperaVisivel);
        EXPECT_EQ(f->mniDetalheRegraDescontoPoltrona->isEnabled(), c.EsperaHabilitado);
    }
    regras->setVisible(true);
    regras->setEnabled(false);
    // Calls the handler directly, past the greyed menu item, so the handler itself has to check
    // the permission and open nothing.
    f->mniDetalheRegraDescontoPoltronaClick();
    EXPECT_TRUE(dupla->Filtros.isEmpty());
    regras->setEnabled(true);
    // The first trip is the one of 2 March, sold under rule A, so the filter must name that rule's
    // Id.
    f->cdsViagem->First();
    f->mniDetalheRegraDescontoPoltronaClick();
    EXPECT_EQ(dupla->Filtros, QStringList{QStringLiteral("Desconto.Id = %1").arg(Regra("A"))});
    // A total row: no trip, the item disabled.
    f->cdsHorario->Last();
    f->AjustarMenuViagem();
    EXPECT_FALSE(f->mniDetalheRegraDescontoPoltrona->isEnabled());
    // The registry is shared by the whole program, so the service is taken out again before other
    // tests can meet it.
    TServico<TExibirRegraDesconto>::Remover();
}

} // namespace
} // namespace recalculo
